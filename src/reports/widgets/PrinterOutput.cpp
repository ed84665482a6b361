/*
 * Turns a position in the system's printer list into a printer and paints a prepared report on it.
 * printReport collects the printer names, has selectPrinter check the index, builds a
 * high-resolution QPrinter and hands it to printOn, which leads one QPainter through the pages.
 * Errors travel back as Outcome failures with German text, and nothing is shown here.
 */
#include "reports/widgets/PrinterOutput.h"

#include "reports/engine/Fonts.h"
#include "reports/engine/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace report {

Outcome<QString> selectPrinter(const QStringList &printerNames, int index)
{
    if (index >= 0 && index < printerNames.size())
        return printerNames.at(index);
    // The message counts printers from 1, so index 2 reads as Nr. 3.
    return Outcome<QString>::failure(printerNames.isEmpty()
                                         ? u"Es ist kein Drucker eingerichtet. Der Druck ist nicht möglich."_s
                                         : u"Der eingestellte Drucker (Nr. %1) ist nicht vorhanden. Bitte wählen Sie "
                                           u"unter Einstellungen einen Drucker aus."_s.arg(index + 1));
}

Outcome<> printOn(QPrinter &printer, const PreparedReport &report)
{
    installReportFonts();
    // A report without pages succeeds without starting a print job.
    if (report.pages.isEmpty())
        return {};
    printer.setFullPage(true);
    printer.setDocName(report.title);
    // The first page's layout must be set before begin(); later pages set theirs just before
    // newPage(), which starts the sheet with it.
    printer.setPageLayout(pageLayoutOf(report.pages.first()));
    QPainter painter;
    if (!painter.begin(&printer))
        return Outcome<>::failure(u"Der Drucker %1 konnte nicht gestartet werden."_s.arg(printer.printerName()));
    // At 1200 dots per inch this gives 1200 / 25.4, about 47.2 pixels per millimetre.
    const double pixelsPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            printer.setPageLayout(pageLayoutOf(report.pages[i]));
            printer.newPage();
        }
        paintPage(painter, report.pages[i], pixelsPerMm);
    }
    if (!painter.end())
        return Outcome<>::failure(u"Der Drucker %1 hat den Druck nicht angenommen."_s.arg(printer.printerName()));
    return {};
}

Outcome<> printReport(const PreparedReport &report, int index)
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    QStringList names;
    for (const QPrinterInfo &info : printers)
        names.append(info.printerName());
    const Outcome<QString> name = selectPrinter(names, index);
    if (!name)
        return Outcome<>::failure(name);
    // names was filled in the order of printers, so the index that selectPrinter accepted is also
    // in range here.
    QPrinter printer(printers.at(index), QPrinter::HighResolution);
    return printOn(printer, report);
}

} // namespace report
