/*
 * Times the way from a filled form to a PDF file: a Report receives variables, flags and rows,
 * prepare() lays it out as a PreparedReport, and writePdf stores that. Most forms are filled from
 * literals in memory; the supplement sheet alone reads its content from a database, which its
 * benchmark fills first. The report fonts are installed before any layout, either by the benchmark
 * or by layOutAndWrite. What counts as measured time differs: the text page is built once before
 * the loop, while the other forms are built anew in each iteration.
 */
#include "BenchSupport.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "ratings/RatingAreas.h"
#include "reports/ChartSheet.h"
#include "reports/EnvironmentSheet.h"
#include "reports/MasterDataSheet.h"
#include "reports/PdfWriter.h"
#include "reports/SupplementSheet.h"
#include "reports/SupportPlan.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/Report.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// The two literals join into one string of 162 characters. The longest cut taken from it here is
// left(120), so each cut has its full length; a shorter text would quietly shrink the forms.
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
    // The half-year alternates between 1 and 2, giving 43 rows of each. The length of
    // FOERDERBEREICH runs from 60 to 99 characters and starts again at row 40, so that
    // neighbouring blocks do not all wrap alike.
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
    // The bracketed name is the variable set at the end of this function. It occurs six times in a
    // paragraph and so sixty times on the page, which makes its replacement part of the measured
    // work.
    for (int i = 0; i < 6; ++i)
        paragraph += u"[SCHUELER] besucht die Schule regelmäßig und pünktlich und erledigt Aufgaben gewissenhaft. "_s;
    // Paragraphs are 25 high and start 26.5 apart, which leaves a gap of 1.5. The last one starts
    // at 2 + 9 * 26.5 = 240.5 and ends at 265.5, within the 270 given to the band.
    for (int i = 0; i < 10; ++i) {
        ReportObject o =
            text(u"Memo%1"_s.arg(i), QRectF(10, 2 + i * 26.5, 170, 25), paragraph, arial(10), HAlign::Justify);
        title.objects.append(o);
    }
    // The band is copied into the page and the page into the report, so each must be complete
    // before it is handed on; later changes to title or page would not reach the report.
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
        // Building the 86 rows is inside the loop and therefore part of the time, unlike in the
        // text page benchmark.
        Report report = fullSupportPlan();
        const PreparedReport prepared = report.prepare();
        pages = int(prepared.pages.size());
        if (!writePdf(prepared, path))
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
    // Built once and prepared again in each iteration, so the time covers layout and writing only.
    Report report = textHeavyPage();
    for (auto _ : state) {
        const PreparedReport prepared = report.prepare();
        if (!writePdf(prepared, path))
            state.SkipWithError("PDF not written");
    }
    // One pass counts as one item, so the reported rate is the number of layouts with their PDF
    // files per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextHeavyPagesPerSecond)->Unit(benchmark::kMillisecond);

// The supplement sheet of a student rated 4 in every item (the longest words of most
// gaps): the master data and the ten rating records read from the database, both pages
// laid out and written to PDF.
void BM_SupplementSheetPdf(benchmark::State &state)
{
    installReportFonts();
    benchsupport::Installation installation {1};
    Settings settings;
    Session session;
    DataModule dm;
    if (!Startup::run(settings, session, dm, installation.environment(), benchsupport::TELL)) {
        state.SkipWithError("no database");
        return;
    }
    // This query is reused for the inserts below. The ID and names must be copied into pair before
    // the next prepare, which discards the current result.
    QSqlQuery q(dm.database());
    CurrentPair pair;
    if (!q.exec(u"select first 1 ID, VORNAME, NAME from SCHUELER order by ID"_s) || !q.next()) {
        state.SkipWithError("no student");
        return;
    }
    pair.SCHUELER_ID = q.value(0).toInt();
    pair.SCHUELER_VORNAME = q.value(1).toString();
    pair.SCHUELER_NAME = q.value(2).toString();
    pair.SCHULJAHR = u"2021/22-1"_s;
    // From here on ok gathers the result of each step, so that a single test after the loop covers
    // all inserts. The && keeps later statements from running once one has failed.
    bool ok = q.prepare(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, STUFE, BEMERKUNG1, BEMERKUNG2) "
                        u"values (?, ?, 'Mittelstufe', ?, ?)"_s);
    // Values are bound by position, so their order must match the four question marks; STUFE is a
    // literal in the statement and takes none.
    for (const QVariant &value : QVariantList {pair.SCHUELER_ID, pair.SCHULJAHR, GOAL_TEXT, GOAL_TEXT})
        q.addBindValue(value);
    ok = ok && q.exec();
    for (const SheetArea &area : SHEET_AREAS) {
        QString columns = u"SCHUELER_ID, SCHULJAHR"_s;
        QString values = u"?, ?"_s;
        // Columns and values must grow in step. Each area ends with twelve columns, of which the
        // first two use placeholders and FELDL1 to FELDL10 get the literal 4.
        for (int i = 1; i <= 10; ++i) {
            columns += u", FELDL%1"_s.arg(i);
            values += u", 4"_s;
        }
        const QString table = QString::fromUtf16(area.table.data(), qsizetype(area.table.size()));
        // Table and column names cannot be bound as parameters, so they are put into the statement
        // text; only the student and the half-year are bound.
        ok = ok && q.prepare(u"insert into %1 (%2) values (%3)"_s.arg(table, columns, values));
        q.addBindValue(pair.SCHUELER_ID);
        q.addBindValue(pair.SCHULJAHR);
        ok = ok && q.exec();
    }
    if (!ok) {
        state.SkipWithError("sheet data not stored");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"beiblatt.pdf"_s);
    for (auto _ : state) {
        // The sheet is looked up through pair, so the rows above had to be stored under the same
        // student and half-year. Reading them again is part of each iteration.
        const Outcome<std::optional<PreparedReport>> sheet =
            prepareSupplementSheet(dm.database(), settings, session, pair);
        if (!sheet || !sheet.value() || !writePdf(*sheet.value(), path))
            state.SkipWithError("sheet not written");
    }
}
BENCHMARK(BM_SupplementSheetPdf)->Unit(benchmark::kMillisecond);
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
    // Ratings cycle through 1 to 4 in opposite directions: the teacher list starts 1, 2, 3, 4, 1
    // and the student list 4, 3, 2, 1, 4. The two values of an item add up to 5 and so always
    // differ, which gives each pair of bars unequal lengths.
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
        // Layout and filling are repeated for each file, while content, including its chart, is
        // prepared once outside the loop and only read here.
        Report report = chartSheetLayout(QString());
        fillChartSheet(report, content);
        const PreparedReport prepared = report.prepare();
        if (!writePdf(prepared, path))
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_ChartSheet)->Unit(benchmark::kMillisecond);
// The master-data sheet with every value filled, three focuses and twelve school years.
Report fullMasterDataSheet()
{
    Report report = masterDataSheetLayout(QString());
    report.setVariable(u"SCHULE"_s, u"Astrid-Lindgren-Schule"_s);
    report.setVariable(u"SCHULTEXT1"_s, u"Förderschule der Stadt XXX"_s);
    report.setVariable(u"SCHUELER"_s, u"Lena Muster"_s);
    report.setVariable(u"GEBURTSDATUM"_s, u"04.03.2012"_s);
    report.setVariable(u"SCHULJAHR"_s, u"2020/21-1"_s);
    // Both texts are derived from the same list of three codes separated by blanks, so the two
    // calls should be changed together.
    report.setVariable(u"SCHWERPUNKT"_s, schwerpunktOf(u"L ES SQ"_s));
    report.setVariable(u"GESETZ"_s, gesetzOf(u"L ES SQ"_s));
    report.setFlag(u"ERSTELLT_AM"_s, true);
    Row record;
    // The same 40 characters go into each of these columns, even those for a class or a date. The
    // sheet needs filled fields here, not meaningful ones.
    for (const QString &column : {u"GEBURTSORT"_s,
                                  u"MUTTERSPRACHE"_s,
                                  u"ANSCHRIFT"_s,
                                  u"TELEFONNUMMERN"_s,
                                  u"FOERDERSCHWERPUNKT"_s,
                                  u"BILDUNGSGANG"_s,
                                  u"KONFESSION"_s,
                                  u"EMAIL"_s,
                                  u"ERZIEHUNGSB"_s,
                                  u"ANSCHRIFT_ERZ1"_s,
                                  u"TELEFONNUMMER_ERZ1"_s,
                                  u"ERZIEHUNGSB2"_s,
                                  u"ANSCHRIFT_ERZ2"_s,
                                  u"TELEFONNUMMER_ERZ2"_s,
                                  u"VORMUND"_s,
                                  u"HELFER"_s,
                                  u"LEHRER1"_s,
                                  u"LEHRER2"_s,
                                  u"SCHULLEITUNG"_s,
                                  u"KLASSE"_s,
                                  u"SCHULJAHR"_s,
                                  u"KIGA"_s,
                                  u"SCHULPFLICHTBEGINN"_s,
                                  u"SCHULPFLICHTENDE"_s,
                                  u"BMASSNAHMEN"_s,
                                  u"MEDIKAMENTE"_s,
                                  u"TESTERGEBNISSE"_s,
                                  u"STUFE"_s})
        record.insert(column, GOAL_TEXT.left(40));
    record.insert(u"MIGRATIONSHINTERGRUND"_s, 1);
    report.setRows(u"RDStammdaten"_s, {record});
    QList<Row> years;
    // The first row is year 1 with 2010/11 and class 1a, the last is year 12 with 2021/22. The
    // class number starts again after 10a, so rows 11 and 12 show 1a and 2a.
    for (int i = 0; i < 12; ++i)
        years.append(Row {{u"SBJ"_s, QString::number(i + 1)},
                          {u"SCHULJAHR"_s, u"20%1/%2"_s.arg(10 + i).arg(11 + i)},
                          {u"KLASSE"_s, u"%1a"_s.arg(i % 10 + 1)},
                          {u"LEHRER1"_s, u"Frau Klein"_s},
                          {u"LEHRER2"_s, u"Herr Groß"_s},
                          {u"SCHULE"_s, GOAL_TEXT.left(40)},
                          {u"BESONDERHEITEN"_s, GOAL_TEXT.left(60)}});
    report.setRows(u"RDSchuljahre"_s, years);
    return report;
}

// The environment analysis with all six texts at their full 3,000 characters and twenty
// life-history rows.
Report fullEnvironmentSheet()
{
    Report report = environmentSheetLayout(QString());
    report.setVariable(u"SCHULE"_s, u"Astrid-Lindgren-Schule"_s);
    report.setVariable(u"SCHUELER"_s, u"Lena Muster 2020/21-1"_s);
    report.setFlag(u"ERSTELLT_AM"_s, true);
    QString full;
    // Each round adds 163 characters, the text and a blank. After 18 rounds there are 2,934, so a
    // 19th brings 3,097 and truncate cuts the surplus. The loop ends only because GOAL_TEXT plus
    // the blank is never empty.
    while (full.size() < 3000)
        full += GOAL_TEXT + u' ';
    full.truncate(3000);
    Row texts;
    for (const QString &column : {u"FAMILIE2"_s, u"WOHNSITUATION2"_s, u"ZUSAMMENARBEIT2"_s, u"FREIZEIT2"_s,
                                  u"FOERDERUNG_AS2"_s, u"TESTERGEBNIS2"_s})
        texts.insert(column, full);
    report.setRows(u"RDUmfeld"_s, {texts});
    QList<Row> life;
    // Ages run from 0 to 15 and start again at row 16. MASSNAHME grows by one character per row,
    // from 60 to 79, so the rows differ in length.
    for (int i = 0; i < 20; ++i)
        life.append(Row {{u"ALTER_"_s, QString::number(i % 16)},
                         {u"EREIGNIS"_s, GOAL_TEXT.left(100)},
                         {u"MASSNAHME"_s, GOAL_TEXT.left(60 + i)}});
    report.setRows(u"RDLebenslauf"_s, life);
    return report;
}

// Lays out the form made by make and writes it as a PDF, once per iteration.
void layOutAndWrite(benchmark::State &state, Report (*make)())
{
    installReportFonts();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    int pages = 0;
    for (auto _ : state) {
        // The form is made inside the loop, so its construction counts towards the time. A fresh
        // Report also keeps one iteration from working on what prepare() may have left in the
        // last.
        Report report = make();
        const PreparedReport prepared = report.prepare();
        pages = int(prepared.pages.size());
        if (!writePdf(prepared, path))
            state.SkipWithError("PDF not written");
    }
    // Taken from the last iteration; it stays 0 if the loop body never ran.
    state.counters["pages"] = pages;
}

// The builder is passed as a plain function pointer, so it must take no arguments and return the
// finished Report by value.
void BM_MasterDataSheetFull(benchmark::State &state)
{
    layOutAndWrite(state, &fullMasterDataSheet);
}
BENCHMARK(BM_MasterDataSheetFull)->Unit(benchmark::kMillisecond);

// Six texts of 3,000 characters make long running text the main load here, in contrast to the many
// short fields of the master-data sheet.
void BM_EnvironmentSheetFullTexts(benchmark::State &state)
{
    layOutAndWrite(state, &fullEnvironmentSheet);
}
BENCHMARK(BM_EnvironmentSheetFullTexts)->Unit(benchmark::kMillisecond);

} // namespace
