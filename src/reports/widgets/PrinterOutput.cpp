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

namespace {

} // namespace

bool selectPrinter(const QStringList &printerNames, int index, QString *printerName, QString *error)
{
    if (index < 0 || index >= printerNames.size()) {
        if (error) {
            *error = printerNames.isEmpty()
                ? u"Es ist kein Drucker eingerichtet. Der Druck ist nicht möglich."_s
                : u"Der eingestellte Drucker (Nr. %1) ist nicht vorhanden. Bitte wählen Sie unter "
                  u"Einstellungen einen Drucker aus."_s.arg(index + 1);
        }
        return false;
    }
    if (printerName)
        *printerName = printerNames.at(index);
    return true;
}

bool printOn(QPrinter &printer, const PreparedReport &report, QString *error)
{
    installReportFonts();
    if (report.pages.isEmpty())
        return true;
    printer.setFullPage(true);
    printer.setDocName(report.title);
    printer.setPageLayout(pageLayoutOf(report.pages.first()));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = u"Der Drucker %1 konnte nicht gestartet werden."_s.arg(printer.printerName());
        return false;
    }
    const double pixelsPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            printer.setPageLayout(pageLayoutOf(report.pages[i]));
            printer.newPage();
        }
        paintPage(painter, report.pages[i], pixelsPerMm);
    }
    return painter.end();
}

bool printReport(const PreparedReport &report, int index, QString *error)
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    QStringList names;
    for (const QPrinterInfo &info : printers)
        names.append(info.printerName());
    QString name;
    if (!selectPrinter(names, index, &name, error))
        return false;
    QPrinter printer(printers.at(index), QPrinter::HighResolution);
    return printOn(printer, report, error);
}

} // namespace report
