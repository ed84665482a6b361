#pragma once

#include "reports/engine/Prepared.h"

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace report {

// The outputs the page "Extras" offers under "Ausgabe".
enum class TAusgabe { drucken = 0, pdf = 1, word = 2 };

// The file output of prepared reports: the save dialog, the PDF or RTF writer, and then
// opening the file or confirming it. Failures reach the user as German message boxes
// (through Messages); a cancelled dialog ends silently. The dialog and the opening of the
// file are replaceable, so that tests neither block on a dialog nor start other programs.
class ReportOutput
{
public:
    // Returns the chosen file, or an empty text when the user cancelled.
    using FileChooser = std::function<QString(TAusgabe kind)>;
    // Opens a written file in the program the system associates with its type; false when
    // that failed.
    using FileOpener = std::function<bool(const QString &path)>;

    // parent: the window the save dialog and the progress window belong to.
    explicit ReportOutput(QWidget *parent = nullptr);

    void setFileChooser(FileChooser chooser);
    void setFileOpener(FileOpener opener);

    // The save dialog for the kind (pdf or word): default extension, filter, overwrite
    // question, no preset folder or name. Empty when cancelled (or kind is drucken).
    QString chooseFile(TAusgabe kind) const;

    // Writes the report with the kind's writer; a failure is shown with the writer's own
    // text. Nothing is confirmed. True when the file has been written.
    bool write(TAusgabe kind, const PreparedReport &report, const QString &path) const;

    // write(), then with direktOeffnen the file is opened, otherwise "PDF ist erstellt
    // worden" or "RTF ist erstellt worden" is shown, both only when the file was written.
    bool writeAndAnnounce(TAusgabe kind, const PreparedReport &report, const QString &path, bool direktOeffnen) const;

    // The whole file output: chooseFile(), then writeAndAnnounce(). False when cancelled
    // or not written.
    bool save(TAusgabe kind, const PreparedReport &report, bool direktOeffnen) const;

private:
    QPointer<QWidget> m_parent;
    FileChooser m_chooser;
    FileOpener m_opener;
};

} // namespace report
