#pragma once

#include "base/PagePlace.h"
#include "grids/Catalogue.h"
#include "students/CarryOver.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringView>
#include <array>
#include <span>
#include <string_view>

// The subject tabs that hold the competency grids.
enum class GridFamily {
    Deutsch,
    Mathe,
    Sprache,
    Englisch,
};

// One heading of a grid: the column it starts at (1-based) and how many columns it spans.
struct GridHeading
{
    int start = 0;
    int width = 0;
};

using CatalogueRoutine = const Catalogue &(*)();
using CarryOverRoutine = CarryOver::Result (*)(Record &target, const QSqlDatabase &db, int schuelerId,
                                               const QString &sjahr);

// One competency grid: where it lives in the main window, the table that stores its levels
// and goal entries, the catalogue that gives its texts, the block of cells it shows, the
// routine that takes over the previous half-year (called through a direct reference) and
// the documented names of its routines. Every grid is one row of GRIDS; the page and the
// print walk that table instead of having code per grid.
struct GridMember
{
    GridFamily family;
    std::u16string_view caption; // sub-tab caption
    std::u16string_view showRoutine; // name of the page's show routine
    std::u16string_view table;
    std::u16string_view catalogueRoutine; // name of the catalogue routine
    CatalogueRoutine catalogue;
    std::u16string_view scrollBox; // object name of the page's scroll box
    int columns;
    int rows;
    std::array<GridHeading, Catalogue::MAX_HEADINGS> headingArray;
    int headingCount;
    int cellPointSize;
    std::u16string_view printRoutine; // name of the grid's print routine
    CarryOverRoutine carryOver; // the family's routine
    PagePlace place;
    std::u16string_view sheetName; // object name of the page's sub-tab

    std::span<const GridHeading> headings() const { return {headingArray.data(), size_t(headingCount)}; }
    // Speech grids have no second goal entry, in the table as on the page.
    bool hasSecondGoalEntry() const { return family != GridFamily::Sprache; }
};

// The 26 grids, in sub-tab order within each family.
// clang-format off
inline constexpr std::array<GridMember, 26> GRIDS{{
    {GridFamily::Deutsch, u"RS 1-10", u"Deutsch_1_10_showExecute", u"DEUTSCH10", u"hole_Deutsch10", &hole_Deutsch10, u"ScrollBox3", 8, 7, {{{1, 2}, {3, 3}, {6, 2}, {8, 1}}}, 4, 8, u"drucke_Deutsch10", &CarryOver::uebernehme_vorjahr, {MainTab::Deutsch, 0}, u"TabDeutsch10"},
    {GridFamily::Deutsch, u"Deutsch 1/2", u"Deutsch_1_2_showExecute", u"DEUTSCH12", u"hole_Deutsch12", &hole_Deutsch12, u"ScrollBox14", 12, 6, {{{1, 2}, {3, 2}, {5, 2}, {7, 6}}}, 4, 8, u"drucke_Deutsch12", &CarryOver::uebernehme_vorjahr, {MainTab::Deutsch, 1}, u"TabDeutsch12"},
    {GridFamily::Deutsch, u"Deutsch 3/4", u"Deutsch_3_4_showExecute", u"DEUTSCH34", u"hole_Deutsch34", &hole_Deutsch34, u"ScrollBox15", 15, 7, {{{1, 4}, {5, 2}, {7, 2}, {9, 7}}}, 4, 8, u"drucke_Deutsch34", &CarryOver::uebernehme_vorjahr, {MainTab::Deutsch, 2}, u"TabDeutsch34"},
    {GridFamily::Deutsch, u"Deutsch 5/6", u"Deutsch_5_6_showExecute", u"DEUTSCH56", u"hole_Deutsch56", &hole_Deutsch56, u"ScrollBox32", 15, 6, {{{1, 3}, {4, 2}, {6, 4}, {10, 6}}}, 4, 8, u"drucke_Deutsch56", &CarryOver::uebernehme_vorjahr, {MainTab::Deutsch, 3}, u"TabDeutsch56"},
    {GridFamily::Deutsch, u"Deutsch 7/8", u"Deutsch_7_8_showExecute", u"DEUTSCH78", u"hole_Deutsch78", &hole_Deutsch78, u"ScrollBox33", 15, 6, {{{1, 3}, {4, 2}, {6, 4}, {10, 6}}}, 4, 8, u"drucke_Deutsch78", &CarryOver::uebernehme_vorjahr, {MainTab::Deutsch, 4}, u"TabDeutsch78"},
    {GridFamily::Deutsch, u"Deutsch 9/10", u"Deutsch_9_10_showExecute", u"DEUTSCH910", u"hole_Deutsch910", &hole_Deutsch910, u"ScrollBox34", 14, 6, {{{1, 3}, {4, 2}, {6, 4}, {10, 5}}}, 4, 8, u"drucke_Deutsch910", &CarryOver::uebernehme_vorjahr, {MainTab::Deutsch, 5}, u"TabDeutsch910"},

    {GridFamily::Mathe, u"ZR bis 10", u"Mathe_10_showExecute", u"MATHEZR10", u"hole_MatheZR10", &hole_MatheZR10, u"ScrollBox17", 10, 5, {{{1, 5}, {6, 5}}}, 2, 8, u"drucke_MatheZR10", &CarryOver::uebernehme_vorjahr, {MainTab::Mathe, 0}, u"TabMatheZR10"},
    {GridFamily::Mathe, u"ZR bis 100", u"Mathe_100_showExecute", u"MATHEZR100", u"hole_MatheZR100", &hole_MatheZR100, u"ScrollBox18", 9, 6, {{{1, 4}, {5, 5}}}, 2, 8, u"drucke_MatheZR100", &CarryOver::uebernehme_vorjahr, {MainTab::Mathe, 1}, u"TabMatheZR100"},
    {GridFamily::Mathe, u"ZR bis 1.000/1.000.000", u"Mathe_1000_showExecute", u"MATHEZR1000", u"hole_MatheZR1000", &hole_MatheZR1000, u"ScrollBox31", 7, 7, {{{1, 4}, {5, 3}}}, 2, 8, u"drucke_MatheZR1000", &CarryOver::uebernehme_vorjahr, {MainTab::Mathe, 2}, u"TabMatheZR1000"},
    {GridFamily::Mathe, u"Unterstufe", u"Mathe_U_showExecute", u"MATHEU", u"hole_MatheU", &hole_MatheU, u"ScrollBox35", 11, 7, {{{1, 5}, {6, 6}}}, 2, 8, u"drucke_MatheU", &CarryOver::uebernehme_vorjahr, {MainTab::Mathe, 3}, u"TabMatheU"},
    {GridFamily::Mathe, u"Mathe 5/6", u"Mathe_56_showExecute", u"MATHE56", u"hole_Mathe56", &hole_Mathe56, u"ScrollBox36", 13, 6, {{{1, 5}, {6, 6}, {12, 1}, {13, 1}}}, 4, 8, u"drucke_Mathe56", &CarryOver::uebernehme_vorjahr, {MainTab::Mathe, 4}, u"TabMathe56"},
    {GridFamily::Mathe, u"Mathe 7/8", u"Mathe_78_showExecute", u"MATHE78", u"hole_Mathe78", &hole_Mathe78, u"ScrollBox37", 13, 6, {{{1, 4}, {5, 3}, {8, 4}, {12, 2}}}, 4, 8, u"drucke_Mathe78", &CarryOver::uebernehme_vorjahr, {MainTab::Mathe, 5}, u"TabMathe78"},
    {GridFamily::Mathe, u"Mathe 9/10", u"Mathe_910_showExecute", u"MATHE910", u"hole_Mathe910", &hole_Mathe910, u"ScrollBox38", 12, 6, {{{1, 2}, {3, 4}, {7, 4}, {11, 2}}}, 4, 8, u"drucke_Mathe910", &CarryOver::uebernehme_vorjahr, {MainTab::Mathe, 6}, u"TabMathe910"},

    {GridFamily::Sprache, u"Phonetik I", u"Sprache1_showExecute", u"SPRACHE1", u"hole_Sprache1", &hole_Sprache1, u"ScrollBox45", 7, 7, {{{1, 7}}}, 1, 18, u"drucke_Sprache1", &CarryOver::uebernehme_vorjahr3, {MainTab::Sprache, 0}, u"TabSprache1"},
    {GridFamily::Sprache, u"Phonetik II", u"Sprache2_showExecute", u"SPRACHE2", u"hole_Sprache2", &hole_Sprache2, u"ScrollBox50", 7, 7, {{{1, 7}}}, 1, 18, u"drucke_Sprache2", &CarryOver::uebernehme_vorjahr3, {MainTab::Sprache, 1}, u"TabSprache2"},
    {GridFamily::Sprache, u"Phonetik III", u"Sprache3_showExecute", u"SPRACHE3", u"hole_Sprache3", &hole_Sprache3, u"ScrollBox51", 7, 7, {{{1, 7}}}, 1, 18, u"drucke_Sprache3", &CarryOver::uebernehme_vorjahr3, {MainTab::Sprache, 2}, u"TabSprache3"},
    {GridFamily::Sprache, u"Phonetik IV", u"Sprache4_showExecute", u"SPRACHE4", u"hole_Sprache4", &hole_Sprache4, u"ScrollBox52", 7, 7, {{{1, 7}}}, 1, 10, u"drucke_Sprache4", &CarryOver::uebernehme_vorjahr3, {MainTab::Sprache, 3}, u"TabSprache4"},
    {GridFamily::Sprache, u"Phonologie", u"Sprache5_showExecute", u"SPRACHE5", u"hole_Sprache5", &hole_Sprache5, u"ScrollBox46", 3, 5, {{{1, 3}}}, 1, 10, u"drucke_Sprache5", &CarryOver::uebernehme_vorjahr3, {MainTab::Sprache, 4}, u"TabSprache5"},
    {GridFamily::Sprache, u"Lexikalisch-semantische Ebene", u"Sprache6_showExecute", u"SPRACHE6", u"hole_Sprache6", &hole_Sprache6, u"ScrollBox47", 6, 6, {{{1, 6}}}, 1, 10, u"drucke_Sprache6", &CarryOver::uebernehme_vorjahr3, {MainTab::Sprache, 5}, u"TabSprache6"},
    {GridFamily::Sprache, u"Morphologie und Syntax", u"Sprache7_showExecute", u"SPRACHE7", u"hole_Sprache7", &hole_Sprache7, u"ScrollBox48", 3, 5, {{{1, 3}}}, 1, 10, u"drucke_Sprache7", &CarryOver::uebernehme_vorjahr3, {MainTab::Sprache, 6}, u"TabSprache7"},
    {GridFamily::Sprache, u"Pragmatisch-kommunikative Ebene", u"Sprache8_showExecute", u"SPRACHE8", u"hole_Sprache8", &hole_Sprache8, u"ScrollBox49", 7, 6, {{{1, 7}}}, 1, 10, u"drucke_Sprache8", &CarryOver::uebernehme_vorjahr3, {MainTab::Sprache, 7}, u"TabSprache8"},

    {GridFamily::Englisch, u"Englisch 1/2", u"Englisch_1_showExecute", u"ENGLISCH1", u"hole_Englisch1", &hole_Englisch1, u"ScrollBox53", 14, 6, {{{1, 6}, {7, 2}, {9, 4}, {13, 2}}}, 4, 8, u"drucke_Englisch1", &CarryOver::uebernehme_vorjahr4, {MainTab::Englisch, 0}, u"TabEnglisch1"},
    {GridFamily::Englisch, u"Englisch 3/4", u"Englisch_2_showExecute", u"ENGLISCH2", u"hole_Englisch2", &hole_Englisch2, u"ScrollBox54", 15, 7, {{{1, 6}, {7, 2}, {9, 5}, {14, 2}}}, 4, 8, u"drucke_Englisch2", &CarryOver::uebernehme_vorjahr4, {MainTab::Englisch, 1}, u"TabEnglisch2"},
    {GridFamily::Englisch, u"Englisch 5/6", u"Englisch_3_showExecute", u"ENGLISCH3", u"hole_Englisch3", &hole_Englisch3, u"ScrollBox55", 19, 7, {{{1, 6}, {7, 4}, {11, 3}, {14, 6}}}, 4, 8, u"drucke_Englisch3", &CarryOver::uebernehme_vorjahr4, {MainTab::Englisch, 2}, u"TabEnglisch3"},
    {GridFamily::Englisch, u"Englisch 7/8", u"Englisch_4_showExecute", u"ENGLISCH4", u"hole_Englisch4", &hole_Englisch4, u"ScrollBox56", 18, 7, {{{1, 6}, {7, 4}, {11, 2}, {13, 6}}}, 4, 8, u"drucke_Englisch4", &CarryOver::uebernehme_vorjahr4, {MainTab::Englisch, 3}, u"TabEnglisch4"},
    {GridFamily::Englisch, u"Englisch 9/10", u"Englisch_5_showExecute", u"ENGLISCH5", u"hole_Englisch5", &hole_Englisch5, u"ScrollBox57", 18, 7, {{{1, 6}, {7, 4}, {11, 3}, {14, 5}}}, 4, 8, u"drucke_Englisch5", &CarryOver::uebernehme_vorjahr4, {MainTab::Englisch, 4}, u"TabEnglisch5"},
}};
// clang-format on

// Levels, the click cycle and the screen geometry of the grids: everything about a grid
// page that needs no widget.
namespace GridModel {

// A cell holds a level from 0 (or null: not marked) to MAX_LEVEL. The setting
// Farben_Fachbereich chooses how many of them the click cycle passes through.
inline constexpr int MAX_LEVEL = 6;
inline constexpr int MIN_COLOURS = 3;

// The screen colour of each level; index 0 stands for "not marked" and is never painted.
inline constexpr std::array<QRgb, MAX_LEVEL + 1> LEVEL_COLOURS {
    0,
    qRgb(255, 255, 0), // yellow
    qRgb(0, 255, 0), // lime green
    qRgb(255, 0, 255), // fuchsia
    qRgb(255, 140, 0), // orange
    qRgb(0, 0, 255), // blue
    qRgb(139, 0, 0), // dark red
};
inline constexpr QRgb HEADING_COLOUR = qRgb(160, 160, 164);
inline constexpr QRgb COLUMN_HEADING_COLOUR = qRgb(192, 192, 192);
inline constexpr int HEADING_POINT_SIZE = 12;
inline constexpr int COLUMN_HEADING_POINT_SIZE = 11;

// The colour of a stored level; invalid for 0 and for values outside 1..6, which keep the
// normal background.
QColor levelColour(int level);

// The level one click makes of current when farben levels are in use (below 3 counts as
// 3, above 6 as 6). A value outside 0..6 is returned unchanged: such cells are left alone.
int nextLevel(int current, int farben);

// What a click on a cell does, for its tool tip: the colours in use in their order, as
// farben chooses them (clamped as in nextLevel).
QString clickCycleText(int farben);

// Halves go to the even neighbour, as the grid's geometry has always been rounded.
int nint(double x);

// Screen geometry at scale s (dots per inch / 96); columns and rows count from 1.
int columnLeft(int column, double s);
QRect headingRect(const GridHeading &heading, double s);
QRect columnHeadingRect(int column, double s);
QRect cellRect(int column, int row, double s);

// "Rich3_2": the object name of the cell in column 3, row 2.
QString cellName(int column, int row);
// "FELD3_2": the column of the grid table that stores the cell's level.
QString fieldName(int column, int row);
// The table column of a cell, recovered from the cell's object name ("Rich3_2" gives
// "Feld3_2"; column names are not case-sensitive).
QString fieldOfCell(QStringView cellName);

// The position of a grid among its family's sub-tabs, and the caption of the family's tab.
int indexInFamily(const GridMember &member);
QString familyCaption(GridFamily family);

} // namespace GridModel
