#include "reports/PdfWriter.h"

#include "base/ErrorText.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/PagePainter.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace report {

Outcome<> pdfFailure(const QString &path, const QString &cause)
{
    return Outcome<>::failure(
        u"Die PDF-Datei %1 konnte nicht geschrieben werden: %2"_s.arg(QDir::toNativeSeparators(path), cause));
}

Outcome<> writePdf(const PreparedReport &report, const QString &path)
{
    installReportFonts();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return pdfFailure(path, ErrorText::explained(file.errorString()));

    {
        QPdfWriter writer(&file);
        // Qt 6.4 writes PDF 1.4 or 1.6; 1.6 is the newest it offers.
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setResolution(PDF_RESOLUTION);
        writer.setTitle(report.title);
        writer.setCreator(u"Kalvio"_s);
        const QList<PreparedPage> pages = report.pages.isEmpty() ? QList<PreparedPage> {PreparedPage {}} : report.pages;
        writer.setPageLayout(pageLayoutOf(pages.first()));

        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return pdfFailure(path, u"Die PDF-Ausgabe konnte nicht begonnen werden."_s);
        }
        const double pixelsPerMm = PDF_RESOLUTION / 25.4;
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayoutOf(pages[i]));
                writer.newPage();
            }
            paintPage(painter, pages[i], pixelsPerMm);
        }
        painter.end();
    }

    // The last bytes are flushed here and checked: commit() of Qt 6.4 loses a failed flush of
    // the write buffer and would put a short file in place of the previous one.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString cause = ErrorText::explained(file.errorString());
        file.cancelWriting();
        return pdfFailure(path, cause);
    }
    if (!file.commit())
        return pdfFailure(path, ErrorText::explained(file.errorString()));
    return {};
}

} // namespace report
