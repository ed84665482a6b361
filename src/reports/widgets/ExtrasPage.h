#pragma once

#include "data/Record.h"
#include "reports/widgets/FormOutput.h"
#include "reports/widgets/ReportOutput.h"
#include "widgets/RecordPage.h"

#include <functional>

class CompositeReport;

class DateField;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class RecordBinder;

namespace report {

// The page "Extras": the remarks and the signature date of the supplement sheet, kept in
// the half-year's master-data record (STAMMDATEN), the output choices "Ausgabe" and
// "direkt öffnen", the supplement sheet itself, the print-all buttons and the carry-over
// of all data from the previous half-year. Controls stand where the page has always had
// them; the page owns its record buffer, the main window owns the page.
class ExtrasPage : public RecordPage
{
    Q_OBJECT

public:
    // The page's prints keep the teacher's answer about a placeholder school header in session.
    ExtrasPage(Settings &settings, Session &session, const QSqlDatabase &database, QWidget *parent = nullptr);
    ~ExtrasPage() override;

    // Where the page's prints go: the supplement sheet's preview, and the composite that
    // collects the print of all forms into a file. Without a composite nothing is printed.
    void setPrintTargets(FormOutput::Show preview, CompositeReport *composite)
    {
        m_preview = std::move(preview);
        m_composite = composite;
    }
    // The file output of the page's prints; tests replace its file opener.
    ReportOutput &reportOutput() { return m_output; }

    // Finds or creates the pair's master-data record and shows its remarks and date.
    void showPage() override;

    // The chosen output: "drucken", "PDF" or "RTF(Word)".
    TAusgabe ausgabe() const;
    // "direkt öffnen": "Ja".
    bool direktOeffnen() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage();
    // The remarks and the row of large buttons keep their drawn sizes where they fit and
    // narrow with a narrow page, so that nothing needs sideways scrolling.
    void fitToWidth(int width);
    void dateChanged();
    void printSheet();
    // "Drucker einrichten": false when cancelled; the chosen printer becomes IPRINTER.
    bool choosePrinter();
    // "alle Formulare" (BitBtn1Click) and "alle Formulare/alle Schüler" (BitBtn2Click).
    void printAll(bool allStudents);
    void takeOverAll();

    Session &m_printSession; // the page's session, for the answer its prints keep
    ReportOutput m_output;
    FormOutput::Show m_preview;
    CompositeReport *m_composite = nullptr;

    QPlainTextEdit *m_bemerkung1 = nullptr;
    QPlainTextEdit *m_bemerkung2 = nullptr;
    DateField *m_datum = nullptr;
    QList<QRadioButton *> m_ausgabe;
    QRadioButton *m_oeffnenJa = nullptr;
    QList<QPushButton *> m_largeButtons;
};

} // namespace report
