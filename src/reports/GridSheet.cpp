#include "reports/GridSheet.h"

#include "base/FileFolders.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "reports/PrintConventions.h"
#include "reports/engine/TextLayout.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

constexpr double SLOT_LEFT = 3;
constexpr double SLOT_WIDTH = 39;
// The seventh column heading stands a millimetre right of its item boxes.
constexpr double SEVENTH_COLUMN_HEADING_LEFT = 238;
constexpr double COLUMN_HEADING_TOP = 15;
constexpr double COLUMN_HEADING_HEIGHT = 10;
constexpr double ITEM_TOP = 26;
constexpr double ITEM_HEIGHT = 18;
constexpr double HEADING_TOP = 8;
constexpr double HEADING_HEIGHT = 7;

// The heading boxes as the template holds them: page, left edge and width.
struct HeadingBoxPlace
{
    int page;
    double leftMm;
    double widthMm;
};
constexpr std::array<HeadingBoxPlace, HEADING_BOXES> HEADING_BOX_PLACES {{
    {1, 3, 78},
    {1, 81, 78},
    {1, 159, 79},
    {2, 3, 78},
    {2, 81, 78},
    {3, 3, 78},
}};

// What differs between the three pages of the template.
struct SheetPage
{
    QMarginsF marginsMm;
    double headerHeightMm;
    double footerHeightMm; // the footer band stands at the bottom of the printable area
    double studentWidthMm;
    double titleLeftMm;
    double titleWidthMm;
    double schoolLeftMm;
    double schoolWidthMm;
    double footerTopMm; // of the footer's texts within their band
};
constexpr std::array<SheetPage, SHEET_PAGES> SHEET_PAGE_LAYOUT {{
    {{10, 5, 10, 5}, 179, 0, 78, 81, 125, 2, 117, -4},
    {{10, 10, 10, 10}, 163, 6, 84, 89, 97, 1, 105, 0},
    {{10, 10, 10, 10}, 163, 6, 84, 90, 97, 1, 105, 0},
}};

constexpr int pageOfSlot(int slot)
{
    return (slot - 1) / SLOTS_PER_PAGE + 1;
}

constexpr int positionOfSlot(int slot)
{
    return (slot - 1) % SLOTS_PER_PAGE + 1;
}

// The layout table and GRIDS describe the same grids in the same order, and every column a
// sheet prints has a place in the catalogue.
consteval bool layoutsMatchGrids()
{
    for (std::size_t i = 0; i < GRIDS.size(); ++i) {
        const GridSheetLayout &layout = GRID_SHEETS[i];
        if (layout.caption != GRIDS[i].caption || layout.pages < 1 || layout.pages > SHEET_PAGES)
            return false;
        for (const SlotRun &run : layout.columns)
            if (run.count < 0 || run.count > SLOTS_PER_PAGE || (run.count > 0 && run.first < 1)
                || run.first + run.count - 1 > Catalogue::MAX_COLUMNS)
                return false;
        for (int h = 0; h < layout.headingCount; ++h) {
            const SheetHeading &heading = layout.headingArray[size_t(h)];
            if (heading.box < 1 || heading.box > HEADING_BOXES || heading.heading < 1
                || heading.heading > GRIDS[i].headingCount)
                return false;
        }
    }
    return true;
}
static_assert(layoutsMatchGrids());

QString text16(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

ReportObject *object(Report &sheet, const QString &name)
{
    ReportObject *o = sheet.findObject(name);
    Q_ASSERT_X(o, "fillGridSheet", "object missing from the template");
    return o;
}

// Sets a box's text, place and fill.
void setBox(Report &sheet, const QString &name, const QString &content, const QRectF &rectMm,
            const QColor &fill = QColor())
{
    if (ReportObject *o = object(sheet, name)) {
        o->text = content;
        o->rectMm = rectMm;
        o->fill = fill;
    }
}

// Every text of the sheet takes a smaller size before it is cut: the catalogues' items,
// headings and titles were written for the screen and are longer than their print boxes.
ReportObject fitted(ReportObject object)
{
    object.fitMinPointSize = READABLE_FLOOR_PT;
    return object;
}

} // namespace

QColor gridPrintColour(const QVariant &level)
{
    bool ok = false;
    const int value = level.isNull() ? 0 : level.toInt(&ok);
    if (!ok || value < 1 || value > GridModel::MAX_LEVEL)
        return QColor();
    return QColor(GRID_PRINT_COLOURS[size_t(value)]);
}

int GridSheetLayout::columnInSlot(int slot) const
{
    if (slot < 1 || slot > SHEET_SLOTS)
        return 0;
    const SlotRun &run = columns[size_t(pageOfSlot(slot) - 1)];
    const int k = positionOfSlot(slot);
    return k <= run.count ? run.first + k - 1 : 0;
}

QString headingBoxName(int box)
{
    return u"Ueberschrift%1"_s.arg(box);
}

QString columnHeadingName(int slot)
{
    return u"kUeberschrift%1"_s.arg(slot);
}

QString itemBoxName(int slot, int row)
{
    return u"Feld%1%2"_s.arg(slot).arg(row);
}

QRectF columnHeadingRect(int slot)
{
    const int k = positionOfSlot(slot);
    const double left = k == SLOTS_PER_PAGE ? SEVENTH_COLUMN_HEADING_LEFT : SLOT_LEFT + SLOT_WIDTH * (k - 1);
    return QRectF(left, COLUMN_HEADING_TOP, SLOT_WIDTH, COLUMN_HEADING_HEIGHT);
}

QRectF itemBoxRect(int slot, int row)
{
    const int k = positionOfSlot(slot);
    return QRectF(SLOT_LEFT + SLOT_WIDTH * (k - 1), ITEM_TOP + ITEM_HEIGHT * (row - 1), SLOT_WIDTH, ITEM_HEIGHT);
}

QRectF headingBoxRect(int box)
{
    const HeadingBoxPlace &place = HEADING_BOX_PLACES[size_t(box - 1)];
    return QRectF(place.leftMm, HEADING_TOP, place.widthMm, HEADING_HEIGHT);
}

Report gridSheetTemplate()
{
    Report sheet(u"Kompetenzraster"_s);
    for (int p = 1; p <= SHEET_PAGES; ++p) {
        const SheetPage &layout = SHEET_PAGE_LAYOUT[size_t(p - 1)];
        ReportPage page = ReportPage::a4Landscape(u"Page%1"_s.arg(p));
        page.marginsMm = layout.marginsMm;

        Band header = makeBand(u"PageHeader%1"_s.arg(p), BandKind::PageHeader, layout.headerHeightMm);
        header.objects += {
            fitted(text(u"Schueler%1"_s.arg(p), QRectF(3, 0, layout.studentWidthMm, 6), u"[SCHUELER]"_s, arial(14))),
            fitted(text(u"Fach%1"_s.arg(p), QRectF(layout.titleLeftMm, 0, layout.titleWidthMm, 6), u"[FACH]"_s,
                        arial(14), HAlign::Center)),
        };
        for (int box = 1; box <= HEADING_BOXES; ++box)
            if (HEADING_BOX_PLACES[size_t(box - 1)].page == p)
                header.objects.append(
                    fitted(text(headingBoxName(box), headingBoxRect(box), QString(), arial(14, true))));
        for (int slot = (p - 1) * SLOTS_PER_PAGE + 1; slot <= p * SLOTS_PER_PAGE; ++slot) {
            header.objects.append(fitted(
                text(columnHeadingName(slot), columnHeadingRect(slot), QString(), arial(11, true), HAlign::Center)));
            for (int row = 1; row <= SHEET_ROWS; ++row) {
                ReportObject item =
                    fitted(text(itemBoxName(slot, row), itemBoxRect(slot, row), QString(), arial(8), HAlign::Center));
                item.frame.visible = true;
                header.objects.append(item);
            }
        }
        if (p == 1)
            header.objects.append(
                fitted(text(u"Bemerkung"_s, QRectF(3, 153, 273, 26), u"Bemerkung: [Bemerkung]"_s, arial(11))));

        Band footer = makeBand(u"PageFooter%1"_s.arg(p), BandKind::PageFooter, layout.footerHeightMm);
        footer.objects.append(text(u"Schule%1"_s.arg(p),
                                   QRectF(layout.schoolLeftMm, layout.footerTopMm, layout.schoolWidthMm, 5),
                                   u"[SCHULE]"_s, arial(10)));
        if (p == 1) {
            // Like every other form's footer, the date shows only with "Erstellt am".
            ReportObject date = text(u"Datum"_s, QRectF(138, layout.footerTopMm, 37, 5), u"erstellt am [Date]"_s);
            date.beforePrint = [](ReportObject &self, Report &report) { self.visible = report.flag(u"ERSTELLT_AM"_s); };
            footer.objects.append(date);
        }
        footer.objects.append(text(u"Seite%1"_s.arg(p), QRectF(238, layout.footerTopMm, 38, 5),
                                   u"Seite [Page]/[TotalPages]"_s, arial(10), HAlign::Right));

        page.bands = {header, footer};
        sheet.pages.append(page);
    }
    return sheet;
}

void fillGridSheet(Report &sheet, std::size_t grid, const Record &record, const Settings &settings,
                   const CurrentPair &pair)
{
    const GridMember &member = GRIDS[grid];
    const GridSheetLayout &layout = GRID_SHEETS[grid];
    const Catalogue &catalogue = member.catalogue();

    sheet.title = u"Kompetenzraster "_s + text16(member.caption);
    sheet.setVariable(u"SCHULE"_s, settings.SCHULE);
    sheet.setVariable(u"SCHUELER"_s, pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME);
    sheet.setVariable(u"FACH"_s, text16(layout.fach) + pair.SCHULJAHR + u')');
    sheet.setVariable(u"BEMERKUNG"_s, displayText(record.value(u"BEMERKUNG")));
    setFooterFlags(sheet, settings);

    // Every heading box back to its place, empty; then the grid's headings.
    for (int box = 1; box <= HEADING_BOXES; ++box)
        setBox(sheet, headingBoxName(box), QString(), headingBoxRect(box));
    for (int h = 0; h < layout.headingCount; ++h) {
        const SheetHeading &heading = layout.headingArray[size_t(h)];
        setBox(sheet, headingBoxName(heading.box), text16(catalogue.headings[size_t(heading.heading - 1)]),
               QRectF(heading.leftMm, HEADING_TOP, heading.widthMm, HEADING_HEIGHT));
    }

    // Every slot: its column's heading, items and levels, or empty without fill.
    for (int slot = 1; slot <= SHEET_SLOTS; ++slot) {
        const int column = layout.columnInSlot(slot);
        const size_t c = size_t(column - 1);
        setBox(sheet, columnHeadingName(slot), column ? text16(catalogue.columnHeadings[c]) : QString(),
               columnHeadingRect(slot));
        for (int row = 1; row <= SHEET_ROWS; ++row) {
            if (column)
                setBox(sheet, itemBoxName(slot, row), text16(catalogue.items[c][size_t(row - 1)]),
                       itemBoxRect(slot, row), gridPrintColour(record.value(GridModel::fieldName(column, row))));
            else
                setBox(sheet, itemBoxName(slot, row), QString(), itemBoxRect(slot, row));
        }
    }

    for (int p = 1; p <= SHEET_PAGES; ++p)
        sheet.pages[p - 1].visible = p <= layout.pages;
}

QString gridSheetFileName(std::size_t grid, const CurrentPair &pair)
{
    return FileFolders::safeFileName({u"Kompetenzraster"_s, text16(GRIDS[grid].caption), pair.SCHUELER_VORNAME,
                                      pair.SCHUELER_NAME, pair.SCHULJAHR.left(7), pair.SCHULJAHR.mid(8)});
}

Outcome<std::optional<PreparedReport>> prepareGridSheet(Report &sheet, const QSqlDatabase &db, const Settings &settings,
                                                        const CurrentPair &pair, std::size_t grid)
{
    Record record(db, text16(GRIDS[grid].table));
    const Outcome<bool> found = record.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR);
    if (!found)
        return Outcome<std::optional<PreparedReport>>::failure(found);
    if (!found.value())
        return std::optional<PreparedReport>();
    fillGridSheet(sheet, grid, record, settings, pair);
    PreparedReport prepared = sheet.prepare();
    prepared.fileName = gridSheetFileName(grid, pair);
    return std::optional<PreparedReport>(prepared);
}

} // namespace report
