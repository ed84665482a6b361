#pragma once

#include "reports/engine/Prepared.h"

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace report {

// The outputs the page "Extras" offers under "Ausgabe".
enum class TAusgabe { drucken = 0, pdf = 1, word = 2 };

// The file output of prepared reports: the save dialog (through FileDialogs), the PDF or
// RTF writer, and then opening the file or confirming it. Failures reach the user as German
// message boxes (through Messages); a cancelled dialog ends silently. The opening of the
// file is replaceable, so that tests do not start other programs.
class ReportOutput
{
public:
    // Opens a written file in the program the system associates with its type; false when
    // that failed.
    using FileOpener = std::function<bool(const QString &path)>;

    // parent: the window the save dialog and the progress window belong to; pfad: the data
    // folder whose settings file remembers the folder of the last PDF or RTF file.
    explicit ReportOutput(QWidget *parent = nullptr, const QString &pfad = QString());

    void setFileOpener(FileOpener opener);

    // The save dialog for the kind (pdf or word): default extension, filter, overwrite
    // question; it proposes name (a file name without extension, see
    // FileFolders::safeFileName; none when empty) with the kind's extension, in the folder
    // of the last PDF or RTF file. Empty when cancelled (or kind is drucken).
    QString chooseFile(TAusgabe kind, const QString &name = QString()) const;

    // Writes the report with the kind's writer; a failure is shown with the writer's own
    // text. Nothing is confirmed. True when the file has been written.
    bool write(TAusgabe kind, const PreparedReport &report, const QString &path) const;

    // write(), then with direktOeffnen the file is opened, otherwise "PDF ist erstellt
    // worden" or "RTF ist erstellt worden" is shown, both only when the file was written.
    // For a written file: with direktOeffnen the file is opened, otherwise "PDF ist erstellt
    // worden" or "RTF ist erstellt worden" is shown.
    void announce(TAusgabe kind, const QString &path, bool direktOeffnen) const;

    bool writeAndAnnounce(TAusgabe kind, const PreparedReport &report, const QString &path, bool direktOeffnen) const;

    // The whole file output: chooseFile() with the report's file name, then
    // writeAndAnnounce(). False when cancelled or not written.
    bool save(TAusgabe kind, const PreparedReport &report, bool direktOeffnen) const;

private:
    QPointer<QWidget> m_parent;
    QString m_pfad;
    FileOpener m_opener;
};

} // namespace report
