#include "ratings/RatingAreas.h"
#include "reports/ChartSheet.h"
#include "reports/PdfWriter.h"
#include "reports/SupportPlan.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/Report.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

const QString GOAL_TEXT = u"Lena übt, Arbeitsaufträge in ruhiger Umgebung zu beginnen und mit kleinen Hilfen zu Ende "
                          u"zu führen; sie nutzt dazu den Wochenplan und bespricht ihre Fortschritte."_s;

// The largest plan: every goal area with a goal in both half-years.
Report fullSupportPlan()
{
    Report report = supportPlanLayout(QString());
    report.setVariable(u"SCHULE"_s, u"Astrid-Lindgren-Schule"_s);
    report.setVariable(u"SCHULTEXT1"_s, u"Förderschule der Stadt XXX"_s);
    report.setVariable(u"SCHUELER"_s, u"Lena Muster 2020/21"_s);
    report.setVariable(u"DATUM"_s, u"01.02.2021"_s);
    report.setFlag(u"UNTERSCHRIFT_SCHULLEITUNG"_s, true);
    report.setFlag(u"ERSTELLT_AM"_s, true);
    QList<Row> rows;
    for (int i = 0; i < 86; ++i)
        rows.append(Row {{u"FOERDERART"_s, u"Arbeitsverhalten: Zuverlässigkeit 2020/21-%1"_s.arg(i % 2 + 1)},
                         {u"FOERDERBEREICH"_s, GOAL_TEXT.left(60 + i % 40)},
                         {u"FOERDERZIEL"_s, GOAL_TEXT},
                         {u"MASSNAHMEN"_s, GOAL_TEXT.left(120)},
                         {u"EVALUATION"_s, GOAL_TEXT.left(90)}});
    report.setRows(u"RDFoerderziel"_s, rows);
    return report;
}

// A portrait page of ten justified paragraphs, as the supplement sheet prints them.
Report textHeavyPage()
{
    Report report(u"Text"_s);
    ReportPage page = ReportPage::a4Portrait(u"Page1"_s);
    Band title = makeBand(u"Title"_s, BandKind::Title, 270);
    QString paragraph;
    for (int i = 0; i < 6; ++i)
        paragraph += u"[SCHUELER] besucht die Schule regelmäßig und pünktlich und erledigt Aufgaben gewissenhaft. "_s;
    for (int i = 0; i < 10; ++i) {
        ReportObject o =
            text(u"Memo%1"_s.arg(i), QRectF(10, 2 + i * 26.5, 170, 25), paragraph, arial(10), HAlign::Justify);
        title.objects.append(o);
    }
    page.bands = {title};
    report.pages = {page};
    report.setVariable(u"SCHUELER"_s, u"Lena"_s);
    return report;
}

void BM_SupportPlan86Blocks(benchmark::State &state)
{
    installReportFonts();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"plan.pdf"_s);
    int pages = 0;
    for (auto _ : state) {
        Report report = fullSupportPlan();
        const PreparedReport prepared = report.prepare();
        pages = int(prepared.pages.size());
        if (!writePdf(prepared, path, nullptr))
            state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_SupportPlan86Blocks)->Unit(benchmark::kMillisecond);

void BM_TextHeavyPagesPerSecond(benchmark::State &state)
{
    installReportFonts();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"text.pdf"_s);
    Report report = textHeavyPage();
    for (auto _ : state) {
        const PreparedReport prepared = report.prepare();
        if (!writePdf(prepared, path, nullptr))
            state.SkipWithError("PDF not written");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextHeavyPagesPerSecond)->Unit(benchmark::kMillisecond);

// One chart sheet of the largest area (ten items, twenty bars, a four-year comparison legend)
// with every goal text filled, laid out and written to PDF with its chart as vector picture.
void BM_ChartSheet(benchmark::State &state)
{
    installReportFonts();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"grafik.pdf"_s);
    const RatingAreas::RatingArea &area = *RatingAreas::findByTable(u"ZUVERLAESSIGKEIT");
    QVariantList teacher;
    QVariantList student;
    for (int n = 0; n < 10; ++n) {
        teacher.append(n % 4 + 1);
        student.append(4 - n % 4);
    }
    ChartSheetContent content;
    content.header.SCHULE = u"Astrid-Lindgren-Schule"_s;
    content.header.SCHULTEXT1 = u"Förderschule der Stadt XXX"_s;
    content.SCHUELER = u"Lena Muster 2020/21-1"_s;
    content.title = u"Arbeitsverhalten: Zuverlässigkeit"_s;
    content.record = Row {{u"FOERDERBEREICH"_s, GOAL_TEXT.left(120)},
                          {u"FOERDERZIEL"_s, GOAL_TEXT},
                          {u"MASSNAHMEN"_s, GOAL_TEXT},
                          {u"EVALUATION"_s, GOAL_TEXT.left(90)},
                          {u"BEMERKUNG"_s, GOAL_TEXT + u' ' + GOAL_TEXT}};
    content.chart =
        Chart::teacherAndStudent(u"Zuverlässigkeit"_s, RatingAreas::chartLabels(area, u""), teacher, student);
    content.slVergleich = {u"2020/21-1"_s, u"2020/21-2"_s, u"2021/22-1"_s, u"2021/22-2"_s};
    for (auto _ : state) {
        Report report = chartSheetLayout(QString());
        fillChartSheet(report, content);
        const PreparedReport prepared = report.prepare();
        if (!writePdf(prepared, path, nullptr))
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_ChartSheet)->Unit(benchmark::kMillisecond);

} // namespace
