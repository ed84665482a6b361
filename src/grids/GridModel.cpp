/*
 * Turns a grid position into what a page needs to draw and store it: rectangles, object names,
 * table columns, colours and the next level after a click. The functions keep no state and can be
 * called in any order; what they share are the pixel constants below, the GRIDS table and the
 * limits in the header. Horizontal positions go through columnLeft and each scaled size through
 * nint, so headings, column headings and cells line up at a given scale. Columns, rows and levels
 * count from 1, with level 0 for an unmarked cell.
 */
#include "grids/GridModel.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The designed sizes at 96 dots per inch; the 8-pixel gap and the 3-pixel margins were
// never scaled, and the screen layout depends on that.
constexpr int COLUMN_WIDTH = 120;
constexpr int COLUMN_GAP = 8;
constexpr int MARGIN = 3;
constexpr int BOX_WIDTH = 128;
constexpr int BOX_HEIGHT = 70;
constexpr int HEADING_TOP = 215;
constexpr int COLUMN_HEADING_TOP = 293;
// A box is 70 high, so the step of 75 leaves 5 pixels between rows. Row 1 starts one step below
// the column headings, at 293 + 75 = 368 at scale 1.
constexpr int ROW_STEP = 75;

} // namespace

namespace GridModel {

QColor levelColour(int level)
{
    // Level 0 has to leave here too: its table entry is 0, and fromRgb ignores alpha, so it would
    // come out as opaque black instead of an invalid colour.
    if (level < 1 || level > MAX_LEVEL)
        return {};
    return QColor::fromRgb(LEVEL_COLOURS[size_t(level)]);
}

int nextLevel(int current, int farben)
{
    // Tested before the wrap below, which would otherwise turn an unknown stored value such as 9
    // into 0 on the first click.
    if (current < 0 || current > MAX_LEVEL)
        return current;
    // With farben 4 the cycle runs 0, 1, 2, 3, 4, 0; a stored 6 goes straight to 0. With farben 1
    // the clamp gives 3.
    const int inUse = std::clamp(farben, MIN_COLOURS, MAX_LEVEL);
    // A stored level above the count in use (the setting was lowered) also goes back to 0.
    return current < inUse ? current + 1 : 0;
}

QString clickCycleText(int farben)
{
    // The names of LEVEL_COLOURS 1 to 6.
    static constexpr std::u16string_view NAMES[MAX_LEVEL] = {u"gelb",   u"hellgrün", u"pink",
                                                             u"orange", u"blau",     u"dunkelrot"};
    const int inUse = std::clamp(farben, MIN_COLOURS, MAX_LEVEL);
    QStringList names;
    // NAMES has no entry for level 0, so level 1 reads index 0. With farben 3 the list is "gelb,
    // hellgrün, pink". A new or reordered level colour needs the same change in NAMES, or the tip
    // names the wrong colours.
    for (int level = 1; level <= inUse; ++level)
        names.append(QString::fromUtf16(NAMES[level - 1].data(), qsizetype(NAMES[level - 1].size())));
    return u"Ein Klick setzt die nächste Farbe: %1; nach der letzten ist das Feld wieder leer."_s.arg(
        names.join(u", "_s));
}

int nint(double x)
{
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5
    // gives 2 and 3.5 gives 4. std::round would give 3 for the first and shift some boxes by a
    // pixel.
    return int(std::nearbyint(x));
}

int columnLeft(int column, double s)
{
    const int steps = column - 1;
    // Scaled widths and unscaled gaps are added before the one rounding, so errors don't build up
    // from column to column. Column 3 at scale 1.25: 2 * 120 * 1.25 + 2 * 8 = 316, plus the margin
    // makes 319.
    return nint(steps * COLUMN_WIDTH * s + steps * COLUMN_GAP) + MARGIN;
}

QRect headingRect(const GridHeading &heading, double s)
{
    // A heading's width includes one gap per spanned column, so it ends where the next heading
    // begins. {3, 3} at scale 1 starts at 259 and is 384 wide, ending at 643, which is
    // columnLeft(6, 1).
    return {columnLeft(heading.start, s), nint(HEADING_TOP * s) + MARGIN,
            nint(heading.width * COLUMN_WIDTH * s + heading.width * COLUMN_GAP), nint(BOX_HEIGHT * s)};
}

QRect columnHeadingRect(int column, double s)
{
    // The top takes no margin here, unlike in headingRect; cellRect counts its rows from this same
    // top.
    return {columnLeft(column, s), nint(COLUMN_HEADING_TOP * s), nint(BOX_WIDTH * s), nint(BOX_HEIGHT * s)};
}

QRect cellRect(int column, int row, double s)
{
    // The whole offset is scaled and then rounded once. Row 2 at scale 1.5 lies at (150 + 293) *
    // 1.5 = 664.5, which goes to the even 664.
    return {columnLeft(column, s), nint((ROW_STEP * row + COLUMN_HEADING_TOP) * s), nint(BOX_WIDTH * s),
            nint(BOX_HEIGHT * s)};
}

QString cellName(int column, int row)
{
    return u"Rich%1_%2"_s.arg(column).arg(row);
}

QString fieldName(int column, int row)
{
    return u"FELD%1_%2"_s.arg(column).arg(row);
}

QString fieldOfCell(QStringView cellName)
{
    QString field = u"Feld"_s;
    // Skips the four letters of "Rich" and takes up to five characters, enough for two digits on
    // both sides of the underscore: "Rich19_7" gives "Feld19_7". A name of four characters or
    // fewer gives just "Feld". A change to the prefix in cellName must be matched here.
    field.append(cellName.mid(4, 5));
    return field;
}

int indexInFamily(const GridMember &member)
{
    int index = 0;
    // The table name identifies the grid, and only members of the same family ahead of it are
    // counted, so the order of GRIDS decides the result. MATHEZR100 gives 1, since MATHEZR10 is
    // the one Mathe row before it. A table that isn't in GRIDS gives -1.
    for (const GridMember &m : GRIDS) {
        if (m.table == member.table)
            return index;
        if (m.family == member.family)
            ++index;
    }
    return -1;
}

QString familyCaption(GridFamily family)
{
    // With no default branch, a compiler can warn when a new family has no caption here. A value
    // outside the enumerators falls through to the null string.
    switch (family) {
    case GridFamily::Deutsch:
        return u"Deutsch"_s;
    case GridFamily::Mathe:
        return u"Mathe"_s;
    case GridFamily::Sprache:
        return u"Sprache"_s;
    case GridFamily::Englisch:
        return u"Englisch"_s;
    }
    return {};
}

} // namespace GridModel
