#include "reports/RtfWriter.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A text-heavy report of 20 pages like the print of all forms: a school header with logo
// and line on every page, a footer with the page number, and thirty boxed text fields of
// several lines per page, a third of them centred vertically.
report::PreparedReport twentyPages()
{
    QImage logo(300, 150, QImage::Format_RGB32);
    logo.fill(QColor(40, 90, 160));
    const QString paragraph = u"Jürgen übt das sinnentnehmende Lesen kurzer Texte. Er benennt Größen und Maße, "
                              u"ordnet Zahlen bis 1.000 und löst Sachaufgaben mit Geldbeträgen in Euro (€).\n"_s;

    report::PreparedReport report;
    report.title = u"Alle Formulare"_s;
    for (int n = 1; n <= 20; ++n) {
        report::PreparedPage page;
        report::TextItem school;
        school.rectMm = QRectF(10, 10, 150, 7);
        school.text = u"Förderschule der Stadt Köln"_s;
        school.font = {u"Arial"_s, 14, true};
        school.region = report::Region::PageHeader;
        report::PictureItem picture;
        picture.rectMm = QRectF(170, 10, 30, 20);
        picture.image = logo;
        picture.region = report::Region::PageHeader;
        report::LineItem rule;
        rule.fromMm = QPointF(10, 36);
        rule.toMm = QPointF(200, 36);
        rule.region = report::Region::PageHeader;
        report::TextItem footer;
        footer.rectMm = QRectF(150, 285, 50, 5);
        footer.text = u"Seite %1/20"_s.arg(n);
        footer.region = report::Region::PageFooter;
        page.items = {school, picture, rule, footer};
        for (int field = 0; field < 30; ++field) {
            report::TextItem text;
            text.rectMm = QRectF(10 + (field % 2) * 95, 40 + (field / 2) * 16, 90, 15);
            text.text = paragraph.repeated(1 + field % 3);
            text.hAlign = report::HAlign::Justify;
            text.vAlign = field % 3 == 0 ? report::VAlign::Center : report::VAlign::Top;
            text.frame.visible = true;
            page.items.append(text);
        }
        report.pages.append(page);
    }
    return report;
}

// The whole RTF file of the report written to disk, as the composite output does.
void BM_WriteRtfTwentyPages(benchmark::State &state)
{
    const report::PreparedReport report = twentyPages();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"alle.rtf"_s);
    for (auto _ : state) {
        if (const Outcome<> written = report::writeRtf(report, path); !written)
            state.SkipWithError(written.text().toUtf8().constData());
    }
}
BENCHMARK(BM_WriteRtfTwentyPages)->Unit(benchmark::kMillisecond);

} // namespace
