#pragma once

#include "base/Outcome.h"
#include "grids/GridModel.h"
#include "reports/engine/Report.h"

#include <QColor>
#include <QRectF>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

class Record;
struct Settings;
struct CurrentPair;

// The competency-grid sheet (RDeutschMathe): one template of three A4 landscape pages shared
// by all 26 grids. Each page has seven slots, columns of a heading and seven item boxes;
// a grid's layout row says which grid column goes into which slot, which pages print and
// where its headings stand. Every print sets every object of the pages it prints, so one
// template serves print after print without anything of an earlier grid showing through.
namespace report {

// The print colour of each level; index 0 ("not marked") is never filled. Level 2 prints
// pale green where the screen shows lime green; the others print as on the screen.
inline constexpr std::array<QRgb, GridModel::MAX_LEVEL + 1> GRID_PRINT_COLOURS {
    0,
    qRgb(255, 255, 0), // yellow
    qRgb(192, 220, 192), // pale green
    qRgb(255, 0, 255), // fuchsia
    qRgb(255, 140, 0), // orange
    qRgb(0, 0, 255), // blue
    qRgb(139, 0, 0), // dark red
};

// The fill of an item box for a stored level: invalid (no fill) for null, 0, and every
// value outside 1..6, whatever the number of levels the click cycle uses.
QColor gridPrintColour(const QVariant &level);

inline constexpr int SHEET_PAGES = 3;
inline constexpr int SLOTS_PER_PAGE = 7;
inline constexpr int SHEET_SLOTS = SHEET_PAGES * SLOTS_PER_PAGE;
inline constexpr int SHEET_ROWS = 7;
inline constexpr int HEADING_BOXES = 6;

// The grid columns of one page: first, first + 1, … in its first slots, the other slots
// blank. count 0: the page holds no column.
struct SlotRun
{
    int first = 0;
    int count = 0;
};

// A heading box that carries a heading of the grid's catalogue (heading 1..4), with its
// left edge and width in millimetres.
struct SheetHeading
{
    int box = 0; // Ueberschrift<box>
    int heading = 0;
    double leftMm = 0;
    double widthMm = 0;
};

// How one grid prints: its title text (before the half-year), how many pages it prints,
// its columns per page and its headings.
struct GridSheetLayout
{
    std::u16string_view caption; // the grid's caption in GRIDS
    std::u16string_view fach;
    int pages;
    std::array<SlotRun, SHEET_PAGES> columns;
    std::array<SheetHeading, Catalogue::MAX_HEADINGS> headingArray;
    int headingCount;

    // The grid column printed in slot (1..21); 0 for a blank slot.
    int columnInSlot(int slot) const;
};

// One row per grid, in the order of GRIDS.
// clang-format off
inline constexpr std::array<GridSheetLayout, GRIDS.size()> GRID_SHEETS{{
    {u"RS 1-10", u"Deutsch: Rechtschreibung 1-10 (", 2, {{{1, 7}, {8, 7}, {}}}, {{{1, 1, 3, 78}, {2, 2, 81, 78}, {3, 3, 198, 79}, {4, 4, 3, 78}}}, 4},
    {u"Deutsch 1/2", u"Deutsch 1-2 (", 2, {{{1, 6}, {7, 7}, {}}}, {{{1, 1, 3, 78}, {2, 2, 81, 78}, {3, 3, 159, 79}, {4, 4, 3, 78}}}, 4},
    {u"Deutsch 3/4", u"Deutsch 3-4 (", 3, {{{1, 6}, {7, 2}, {9, 7}}}, {{{1, 1, 3, 78}, {2, 2, 159, 78}, {4, 3, 3, 78}, {6, 4, 3, 78}}}, 4},
    {u"Deutsch 5/6", u"Deutsch 5-6 (", 3, {{{1, 5}, {6, 4}, {10, 6}}}, {{{1, 1, 3, 78}, {2, 2, 120, 78}, {4, 3, 3, 78}, {6, 4, 3, 78}}}, 4},
    {u"Deutsch 7/8", u"Deutsch 7-8 (", 3, {{{1, 5}, {6, 4}, {10, 6}}}, {{{1, 1, 3, 78}, {2, 2, 120, 78}, {4, 3, 3, 78}, {6, 4, 3, 78}}}, 4},
    {u"Deutsch 9/10", u"Deutsch 9-10 (", 3, {{{1, 5}, {6, 4}, {10, 5}}}, {{{1, 1, 3, 78}, {2, 2, 120, 78}, {4, 3, 3, 78}, {6, 4, 3, 78}}}, 4},

    {u"ZR bis 10", u"Mathe: Zahlenraum bis 10 (", 2, {{{1, 5}, {6, 5}, {}}}, {{{1, 1, 3, 78}, {4, 2, 3, 78}}}, 2},
    {u"ZR bis 100", u"Mathe: Zahlenraum bis 100 (", 2, {{{1, 4}, {5, 5}, {}}}, {{{1, 1, 3, 78}, {4, 2, 3, 78}}}, 2},
    {u"ZR bis 1.000/1.000.000", u"Mathe: Zahlenraum bis 1.000/1 Mio. (", 1, {{{1, 7}, {}, {}}}, {{{1, 1, 3, 78}, {2, 2, 159, 78}}}, 2},
    {u"Unterstufe", u"Mathe: Unterstufe (", 2, {{{1, 5}, {6, 6}, {}}}, {{{1, 1, 3, 78}, {4, 2, 3, 78}}}, 2},
    {u"Mathe 5/6", u"Mathe 5/6 (", 3, {{{1, 5}, {6, 7}, {13, 1}}}, {{{1, 1, 3, 78}, {4, 2, 3, 78}, {5, 3, 237, 78}, {6, 4, 3, 78}}}, 4},
    {u"Mathe 7/8", u"Mathe 7-8 (", 2, {{{1, 7}, {8, 6}, {}}}, {{{1, 1, 3, 78}, {2, 2, 159, 78}, {4, 3, 3, 78}, {5, 4, 159, 78}}}, 4},
    {u"Mathe 9/10", u"Mathe 9-10 (", 2, {{{1, 6}, {7, 6}, {}}}, {{{1, 1, 3, 78}, {2, 2, 159, 78}, {4, 3, 3, 78}, {5, 4, 159, 78}}}, 4},

    {u"Phonetik I", u"Sprache: Phonetik I(", 1, {{{1, 7}, {}, {}}}, {{{1, 1, 3, 78}}}, 1},
    {u"Phonetik II", u"Sprache: Phonetik II(", 1, {{{1, 7}, {}, {}}}, {{{1, 1, 3, 78}}}, 1},
    {u"Phonetik III", u"Sprache: Phonetik III(", 1, {{{1, 7}, {}, {}}}, {{{1, 1, 3, 78}}}, 1},
    {u"Phonetik IV", u"Sprache: Phonetik IV(", 1, {{{1, 7}, {}, {}}}, {{{1, 1, 3, 78}}}, 1},
    {u"Phonologie", u"Sprache: Phonologie (", 1, {{{1, 3}, {}, {}}}, {{{1, 1, 3, 117}}}, 1},
    {u"Lexikalisch-semantische Ebene", u"Sprache: Lexikalisch-semantische Ebene (", 1, {{{1, 6}, {}, {}}}, {{{1, 1, 3, 78}}}, 1},
    {u"Morphologie und Syntax", u"Sprache: Morphologie und Syntax (", 1, {{{1, 7}, {}, {}}}, {}, 0},
    {u"Pragmatisch-kommunikative Ebene", u"Sprache: Pragmatisch-kommunikative Ebene (", 1, {{{1, 7}, {}, {}}}, {}, 0},

    {u"Englisch 1/2", u"Englisch 1/2(", 3, {{{1, 6}, {7, 6}, {13, 2}}}, {{{1, 1, 3, 234}, {4, 2, 3, 78}, {5, 3, 81, 156}, {6, 4, 3, 78}}}, 4},
    {u"Englisch 3/4", u"Englisch 3/4(", 3, {{{1, 6}, {7, 7}, {14, 2}}}, {{{1, 1, 3, 273}, {4, 2, 3, 78}, {5, 3, 81, 195}, {6, 4, 3, 78}}}, 4},
    {u"Englisch 5/6", u"Englisch 5/6(", 3, {{{1, 6}, {7, 7}, {14, 6}}}, {{{1, 1, 3, 234}, {4, 2, 3, 156}, {5, 3, 159, 117}, {6, 4, 3, 234}}}, 4},
    {u"Englisch 7/8", u"Englisch 7/8(", 3, {{{1, 6}, {7, 6}, {13, 6}}}, {{{1, 1, 3, 234}, {4, 2, 3, 156}, {5, 3, 159, 78}, {6, 4, 3, 234}}}, 4},
    {u"Englisch 9/10", u"Englisch 9/10(", 3, {{{1, 6}, {7, 7}, {14, 5}}}, {{{1, 1, 3, 234}, {4, 2, 3, 156}, {5, 3, 159, 78}, {6, 4, 3, 234}}}, 4},
}};
// clang-format on

// Object names of the template.
QString headingBoxName(int box); // "Ueberschrift3"
QString columnHeadingName(int slot); // "kUeberschrift12"
QString itemBoxName(int slot, int row); // "Feld111": slot 11, row 1

// Where the objects of a slot stand, in millimetres within their page's header band.
QRectF columnHeadingRect(int slot);
QRectF itemBoxRect(int slot, int row);
// The place of a heading box in the template, before a print moves it.
QRectF headingBoxRect(int box);

// The template with its three pages, all boxes empty.
Report gridSheetTemplate();

// Sets every object of the template for the grid at position grid of GRIDS from the pair's
// record of that grid (record): variables, headings, column headings, item texts and fills,
// the boxes a page leaves blank, and which pages print.
void fillGridSheet(Report &sheet, std::size_t grid, const Record &record, const Settings &settings,
                   const CurrentPair &pair);

// The name a save dialog proposes: "Kompetenzraster_<grid>_<Vorname>_<Name>_<Schuljahr>_<Halbjahr>".
QString gridSheetFileName(std::size_t grid, const CurrentPair &pair);

// The grid print without its output step: reads the pair's record of the grid, fills the
// template sheet (which may have served an earlier print) and lays it out. No sheet when the
// pair has no record of the grid (nothing is printed); a failure when the database fails.
Outcome<std::optional<PreparedReport>> prepareGridSheet(Report &sheet, const QSqlDatabase &db, const Settings &settings,
                                                        const CurrentPair &pair, std::size_t grid);

} // namespace report
