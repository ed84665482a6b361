#include "reports/ChartSheet.h"

#include "base/FileFolders.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "ratings/RatingAreas.h"
#include "reports/engine/TextLayout.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// The length is passed along because a string view need not end in a null character.
QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Ties the title band to the rows set in fillChartSheet: both must use this same name, or the goal
// texts and the remark find no data.
const QString DATA_SET = u"Ddrucke_alles"_s;
const QString PICTURE = u"Picture1"_s;

// The record's columns the sheet prints.
constexpr const char16_t *TEXT_COLUMNS[] = {u"FOERDERBEREICH", u"FOERDERZIEL", u"MASSNAHMEN", u"EVALUATION",
                                            u"BEMERKUNG"};

// The four legend entries: square and text, in the order of the compared series.
struct LegendEntry
{
    // Shape and memo are object names and must match those in chartSheetLayout, since setObject
    // passes over an unknown name without any message.
    const char16_t *shape;
    const char16_t *memo;
    const char16_t *templateText; // what the memo reads in the template
};
// The position in this table counts: entry k takes text k of slVergleich, and its square has bar
// colour k in the layout. Reordering one of them alone would label bars with the wrong text.
constexpr LegendEntry LEGEND[] = {
    {u"Shape1", u"Memo15", u"Lehrer"},
    {u"Shape2", u"Memo16", u"Schüler"},
    {u"Shape3", u"Memo18", u"Schuljahr"},
    {u"Shape4", u"Memo19", u"Schuljahr"},
};
// Teacher against student shows only the first two entries.
constexpr int TEACHER_STUDENT_ENTRIES = 2;

constexpr double REPORT_PIXELS_PER_MM = 96 / 25.4;

constexpr double MARGIN_MM = 5;
constexpr double HEADER_HEIGHT_MM = 26;
// The A4 landscape sheet below its page header, down to the bottom margin.
constexpr double TITLE_BAND_HEIGHT_MM = 210 - 2 * MARGIN_MM - HEADER_HEIGHT_MM;

// The four goal boxes share top and height and end at 99 + 25 = 124 mm, just above the remark's
// heading at 125. With autoHeight a longer text makes its box taller instead of being cut off.
ReportObject goalText(const QString &name, double left, double width, const QString &field)
{
    ReportObject o = fieldText(name, QRectF(left, 99, width, 25), field, arial(10));
    o.autoHeight = true;
    return o;
}

// The change runs at once, inside this call, so callers may capture their local variables by
// reference. A name that is not in the report is skipped silently.
void setObject(Report &report, const char16_t *name, const std::function<void(ReportObject &)> &change)
{
    if (ReportObject *object = report.findObject(QString::fromUtf16(name)))
        change(*object);
}

// The legend follows slVergleich: teacher and student when it is empty (also after an
// earlier comparison was printed), else one entry per compared half-year whose square shows
// only for a filled choice while its text is always shown.
void applyLegend(Report &report, const QStringList &slVergleich)
{
    // Both branches set visibility and text of all four entries, so nothing carries over from an
    // earlier state. In teacher-and-student mode k = 0 and 1 are shown, 2 and 3 hidden.
    for (int k = 0; k < int(std::size(LEGEND)); ++k) {
        const LegendEntry &entry = LEGEND[k];
        if (slVergleich.isEmpty()) {
            const bool shown = k < TEACHER_STUDENT_ENTRIES;
            setObject(report, entry.shape, [&](ReportObject &o) { o.visible = shown; });
            setObject(report, entry.memo, [&](ReportObject &o) {
                o.visible = shown;
                o.text = QString::fromUtf16(entry.templateText);
            });
        } else {
            // value() gives an empty string past the end of the list. With two texts, k = 2 and 3
            // therefore lose their squares and keep visible but blank memos.
            const QString text = slVergleich.value(k);
            setObject(report, entry.shape, [&](ReportObject &o) { o.visible = !text.isEmpty(); });
            setObject(report, entry.memo, [&](ReportObject &o) {
                o.visible = true;
                o.text = text;
            });
        }
    }
}

// Rdrucke_ChartBeforePrint: run for every object just before it is printed.
void Rdrucke_ChartBeforePrint(ReportObject &object, Report &report, const ChartSheetContent &content)
{
    // Variables and legend are set again for every object, so they are in place whichever object
    // prints first. Setting them repeatedly gives the same result.
    setHeaderVariables(report, content.header);
    report.setVariable(u"SCHUELER"_s, content.SCHUELER);
    applyLegend(report, content.slVergleich);
    if (object.name == PICTURE) {
        // The draw function captures this copy by value, so it can still paint after the hook and
        // its content are gone.
        const Chart::Data chart = content.chart;
        object.drawing.draw = [chart](QPainter &painter, const QRectF &rect) { Chart::paint(painter, rect, chart); };
        // Rounding gives whole pixels: 287 mm × 96 / 25.4 is 1084.7 and becomes 1085, and 60 mm is
        // 226.8 and becomes 227.
        object.drawing.size = QSizeF(std::round(object.rectMm.width() * REPORT_PIXELS_PER_MM),
                                     std::round(object.rectMm.height() * REPORT_PIXELS_PER_MM));
    }
}

// The header by the header rule and the sheet's student line.
Outcome<> readHeader(const QSqlDatabase &db, const Settings &settings, const CurrentPair &pair,
                     ChartSheetContent *content)
{
    Record stammdaten(db, u"STAMMDATEN"_s);
    if (const Outcome<bool> found = stammdaten.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR); !found)
        return Outcome<>::failure(found);
    content->header = schoolHeader(settings, &stammdaten);
    content->SCHUELER = isolated(pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME) + u' ' + pair.SCHULJAHR;
    return {};
}

// The row's keys are the column names that the layout's text fields ask for. A new field on the
// sheet needs its column in TEXT_COLUMNS as well.
Row textsOf(const Record &record)
{
    Row row;
    for (const char16_t *column : TEXT_COLUMNS)
        row.insert(QString::fromUtf16(column), record.value(QStringView(column)));
    return row;
}

// The order is fixed: fillChartSheet finds its objects in the finished layout, and prepare() runs
// the hook it installs. The file name takes SCHULJAHR in two parts, characters 0 to 6 and those
// from 8 on, and drops the one at index 7.
PreparedReport layOut(const Session &session, const CurrentPair &pair, const ChartSheetArea &area,
                      const ChartSheetContent &content)
{
    Report report = chartSheetLayout(session.PFAD);
    fillChartSheet(report, content);
    PreparedReport prepared = report.prepare();
    prepared.fileName = FileFolders::safeFileName({u"Grafik"_s, str(area.table), pair.SCHUELER_VORNAME,
                                                   pair.SCHUELER_NAME, pair.SCHULJAHR.left(7), pair.SCHULJAHR.mid(8)});
    return prepared;
}

} // namespace

// The result points into the constant table, so it stays valid and must not be deleted.
const ChartSheetArea *chartSheetArea(QStringView table)
{
    for (const ChartSheetArea &area : CHART_SHEET_AREAS)
        if (table.compare(area.table, Qt::CaseInsensitive) == 0)
            return &area;
    return nullptr;
}

Report chartSheetLayout(const QString &pfad)
{
    Report report(u"Grafik"_s);
    ReportPage page = ReportPage::a4Landscape(u"Page1"_s, MARGIN_MM);
    page.growInsteadOfBreaking = true;

    SchoolHeaderLayout header;
    header.heightMm = HEADER_HEIGHT_MM;
    header.nameRect = QRectF(10, 1, 119, 7);
    header.textName = u"Memo51"_s;
    header.textRect = QRectF(10, 9, 119, 16);
    header.pictureName = u"Picture2"_s;
    header.pictureRect = QRectF(242, 1, 42, 24);
    header.line = false;
    const Band pageHeader = schoolHeaderBand(header, pfad);

    // The band reaches down to the sheet's bottom margin, so that the remark has the room the
    // sheet offers before the sheet must grow.
    Band title = makeBand(u"ReportTitle2"_s, BandKind::Title, TITLE_BAND_HEIGHT_MM);
    title.canGrow = true;
    // May split like every long band; the page grows instead, so it never does.
    title.canSplit = true;
    title.dataSet = DATA_SET;
    // A long remark takes a smaller size, and only then more room than the sheet has.
    ReportObject remark =
        fieldText(u"Memo9"_s, QRectF(5, 131, 279, TITLE_BAND_HEIGHT_MM - 131), u"BEMERKUNG"_s, arial(10));
    remark.stretchToBand = true;
    remark.autoHeight = true;
    remark.fitMinPointSize = READABLE_FLOOR_PT;
    ReportObject student = text(u"Memo1"_s, QRectF(40, 0, 190, 9), u"[SCHUELER]"_s, arial(24), HAlign::Center);
    student.fitMinPointSize = READABLE_FLOOR_PT;
    title.objects = {
        student,
        picture(PICTURE, QRectF(0, 12, CHART_WIDTH_MM, CHART_HEIGHT_MM), false),
        shape(u"Shape1"_s, QRectF(10, 75, 5, 5), Chart::barColour(0)),
        text(u"Memo15"_s, QRectF(20.1, 74.7, 31, 6), u"Lehrer"_s, arial(14)),
        shape(u"Shape2"_s, QRectF(58, 75, 5, 5), Chart::barColour(1)),
        text(u"Memo16"_s, QRectF(68, 75, 31, 6), u"Schüler"_s, arial(14)),
        shape(u"Shape3"_s, QRectF(107.7, 75, 5, 5), Chart::barColour(2)),
        text(u"Memo18"_s, QRectF(118, 75, 31, 6), u"Schuljahr"_s, arial(14)),
        shape(u"Shape4"_s, QRectF(155, 75, 5, 5), Chart::barColour(3)),
        text(u"Memo19"_s, QRectF(164.3, 75, 31, 6), u"Schuljahr"_s, arial(14)),
        // The template's "Konfliktfähigkeit:" is always replaced by the area's title.
        text(u"Memo2"_s, QRectF(10, 82.1, 143, 10), u"Konfliktfähigkeit:"_s, arial(18)),
        text(u"Memo10"_s, QRectF(10, 92, 39, 5), u"Förderbereich:"_s, arial(10, true)),
        text(u"Memo11"_s, QRectF(75, 92, 39, 5), u"Förderziel:"_s, arial(10, true)),
        text(u"Memo12"_s, QRectF(140, 92, 39, 5), u"Maßnahmen:"_s, arial(10, true)),
        text(u"Memo13"_s, QRectF(205, 92, 39, 5), u"Evaluation:"_s, arial(10, true)),
        goalText(u"Memo3"_s, 10, 62, u"FOERDERBEREICH"_s),
        goalText(u"Memo4"_s, 75, 60, u"FOERDERZIEL"_s),
        goalText(u"Memo5"_s, 140, 60, u"MASSNAHMEN"_s),
        goalText(u"Memo6"_s, 205, 67, u"EVALUATION"_s),
        // As wide as the remark, so that a goal text that grows in any column moves the
        // heading down together with the remark.
        text(u"Memo14"_s, QRectF(5, 125, 279, 5), u"Bemerkung:"_s, arial(10, true)),
        remark,
    };

    page.bands = {pageHeader, title};
    report.pages = {page};
    return report;
}

// Expects a report from chartSheetLayout and must run before prepare().
void fillChartSheet(Report &report, const ChartSheetContent &content)
{
    // An empty record becomes no row at all rather than one row of empty values.
    report.setRows(DATA_SET, content.record.isEmpty() ? QList<Row> {} : QList<Row> {content.record});
    // The page header's logo is loaded by its band's hook, which runs before the object hook
    // of the header's first object: LOGO must be set before the sheet is laid out.
    setHeaderVariables(report, content.header);
    if (ReportObject *memo2 = report.findObject(u"Memo2"_s))
        memo2->text = content.title;
    // Capturing the content by value lets the caller's object go out of scope before the report is
    // prepared.
    report.beforePrintObject = [content](ReportObject &object, Report &self) {
        Rdrucke_ChartBeforePrint(object, self, content);
    };
}

// Title, chart and slVergleich pass through unchanged, and the record supplies just the texts. The
// chart and slVergleich must therefore belong together, as the legend is derived from slVergleich
// alone.
Outcome<PreparedReport> prepareChartSheet(const QSqlDatabase &db, const Settings &settings, const Session &session,
                                          const CurrentPair &pair, const ChartSheetArea &area, const QString &title,
                                          const Chart::Data &chart, const QStringList &slVergleich)
{
    ChartSheetContent content;
    if (const Outcome<> header = readHeader(db, settings, pair, &content); !header)
        return Outcome<PreparedReport>::failure(header);
    Record record(db, str(area.table));
    const Outcome<bool> found = record.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR);
    if (!found)
        return Outcome<PreparedReport>::failure(found);
    if (found.value())
        content.record = textsOf(record);
    content.title = title;
    content.chart = chart;
    content.slVergleich = slVergleich;
    return layOut(session, pair, area, content);
}

Outcome<PreparedReport> prepareChartSheetForAll(const QSqlDatabase &db, const Settings &settings,
                                                const Session &session, const CurrentPair &pair,
                                                const ChartSheetArea &area)
{
    using Prepared = Outcome<PreparedReport>;
    // Checked before any query: a table without a rating area has no labels or chart title to draw
    // from, so it is reported as a failure.
    const RatingAreas::RatingArea *rating = RatingAreas::findByTable(area.table);
    if (!rating)
        return Prepared::failure(u"Die Tabelle %1 ist keine Bewertungstabelle."_s.arg(str(area.table)));
    Record record(db, str(area.table));
    const Outcome<bool> found = record.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR);
    if (!found)
        return Prepared::failure(found);
    if (!found.value())
        return PreparedReport {};
    // The first teacher rating alone decides. NULL, 0 or text that is no number (toInt gives 0)
    // yields an empty report, even when later items are rated. This comes before readHeader, so a
    // skipped area costs no STAMMDATEN query.
    const QVariant first = record.value(RatingAreas::teacherColumn(1));
    if (first.isNull() || first.toInt() <= 0)
        return PreparedReport {};

    ChartSheetContent content;
    if (const Outcome<> header = readHeader(db, settings, pair, &content); !header)
        return Prepared::failure(header);
    // The labels depend on STUFE, and their number decides how many rating columns are read.
    // Labels, teacher and student values thus have equal length; with five labels, items 1 to 5
    // are read.
    const QStringList labels = RatingAreas::chartLabels(*rating, pair.masterData.STUFE);
    QVariantList teacher;
    QVariantList student;
    for (int n = 1; n <= labels.size(); ++n) {
        teacher.append(record.value(RatingAreas::teacherColumn(n)));
        student.append(record.value(RatingAreas::studentColumn(n)));
    }
    // slVergleich stays empty in this function, so the legend shows teacher and student, matching
    // this chart.
    content.chart = Chart::teacherAndStudent(str(rating->chartTitle), labels, teacher, student);
    content.record = textsOf(record);
    content.title = str(area.printAllTitle);
    return layOut(session, pair, area, content);
}

} // namespace report
