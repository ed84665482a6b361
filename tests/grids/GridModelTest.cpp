/*
 * Checks the calculations behind the grid pages without opening a window or a database. The first
 * half feeds fixed inputs to the functions of GridModel: the step from one level to the next, the
 * colour of a level, the rectangles at several scales and the way from a cell name to its field.
 * The second half walks the GRIDS table and holds its entries against the schema, the catalogues
 * and the naming rules, so that a grid added or moved with one value out of step fails here. The
 * tests share no changing state and can run in any order.
 */
#include "grids/GridModel.h"
#include "data/Schema.h"

#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The length goes along explicitly, so the view need not end in a null character. The result is a
// copy and may outlive the view.
QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// ---------------------------------------------------------------------------------------
// Click cycle

// Where repeated clicks lead from 0 for a number of colours in use.
struct CycleCase
{
    // The raw setting, which may lie outside 3 to 6; nextLevel is expected to bring it into that
    // range itself.
    int farben;
    std::vector<int> levels; // after click 1, 2, ...; ends back at 0
};

// With a count of 4 the levels run 0, 1, 2, 3, 4 and back to 0. Counts of 0 and -4 behave like 3,
// and 100 behaves like 6, so a nonsensical setting still gives a usable cycle.
TEST(GridModelTest, clicksRunThroughTheLevelsInUseAndBackToZero)
{
    const CycleCase cases[] = {
        {2, {1, 2, 3, 0}}, // fewer than three counts as three
        {3, {1, 2, 3, 0}},          {4, {1, 2, 3, 4, 0}},       {5, {1, 2, 3, 4, 5, 0}},
        {6, {1, 2, 3, 4, 5, 6, 0}}, {7, {1, 2, 3, 4, 5, 6, 0}}, // more than six counts as six
        {0, {1, 2, 3, 0}},          {-4, {1, 2, 3, 0}},         {100, {1, 2, 3, 4, 5, 6, 0}},
    };
    for (const CycleCase &c : cases) {
        SCOPED_TRACE("Farben_Fachbereich " + std::to_string(c.farben));
        int level = 0;
        for (int expected : c.levels) {
            // The result is the input of the next round, as with real clicks. A wrong step
            // therefore also shifts the comparisons after it, and the first failure is the one to
            // look at.
            level = GridModel::nextLevel(level, c.farben);
            EXPECT_EQ(level, expected);
        }
    }
}

struct StepCase
{
    int current;
    int farben;
    int next;
};

// Two rules meet here. A level from 1 to 6 that has reached or passed the count goes to 0, so 4
// with three colours gives 0 but 4 with five colours gives 5. A value outside 0 to 6 comes back
// unchanged, so a click cannot destroy it.
TEST(GridModelTest, storedLevelsAboveTheCountGoToZeroAndOddValuesStay)
{
    // The pair 7 with 7 shows that the limit of six applies before the comparison: 7 does not
    // become a level by raising the count. 32767 and -32768 are the ends of a signed 16-bit
    // number.
    const StepCase cases[] = {
        // Levels stored while more colours were in use.
        {5, 3, 0},
        {4, 3, 0},
        {6, 3, 0},
        {6, 4, 0},
        {4, 5, 5},
        {5, 5, 0},
        {6, 6, 0},
        {6, 2, 0},
        // Values no click ever writes: left alone whatever the count.
        {-1, 3, -1},
        {-1, 6, -1},
        {7, 3, 7},
        {7, 7, 7},
        {9, 3, 9},
        {9, 6, 9},
        {32767, 6, 32767},
        {-32768, 3, -32768},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " with " + std::to_string(c.farben) + " colours");
        EXPECT_EQ(GridModel::nextLevel(c.current, c.farben), c.next);
    }
}

TEST(GridModelTest, levelColours)
{
    // A changed colour here also changes what the marks already stored look like, because the
    // database holds the level and not the colour.
    const std::pair<int, QColor> cases[] = {
        {1, QColor(255, 255, 0)}, {2, QColor(0, 255, 0)}, {3, QColor(255, 0, 255)},
        {4, QColor(255, 140, 0)}, {5, QColor(0, 0, 255)}, {6, QColor(139, 0, 0)},
    };
    for (const auto &[level, colour] : cases)
        EXPECT_EQ(GridModel::levelColour(level), colour) << level;
    // These keep the normal background.
    for (int level : {0, -1, 7, 9, 32767})
        EXPECT_FALSE(GridModel::levelColour(level).isValid()) << level;
}

// ---------------------------------------------------------------------------------------
// Geometry

struct RectCase
{
    const char *what;
    double s;
    // Calculated while the table is being built, so a crash in one of the rectangle functions
    // appears before the first comparison and without a case name.
    QRect actual;
    QRect expected;
};

TEST(GridModelTest, geometryAtDesignedAndLargerScales)
{
    using namespace GridModel;
    // The expected numbers follow from steps and sizes. At s = 1 cell 19/7 starts at 3 + 18 * 128
    // = 2307 and 368 + 6 * 75 = 818. At s = 1.25 columns step by 158 but are 160 wide, so column
    // 19 starts at 3 + 18 * 158 = 2847. A heading is as wide as its columns' steps: 7+4 takes 4 *
    // 158 = 632 and ends at 1583, where column 11 begins. The upper headings add 3 after scaling:
    // 215 * 1.25 = 268.75 becomes 269, then 272.
    const RectCase cases[] = {
        // s = 1: columns 128 apart, cells of a row touching, rows 75 apart.
        {"cell 1/1", 1.0, cellRect(1, 1, 1.0), {3, 368, 128, 70}},
        {"cell 2/1", 1.0, cellRect(2, 1, 1.0), {131, 368, 128, 70}},
        {"cell 19/7", 1.0, cellRect(19, 7, 1.0), {2307, 818, 128, 70}},
        {"column heading 1", 1.0, columnHeadingRect(1, 1.0), {3, 293, 128, 70}},
        {"column heading 14", 1.0, columnHeadingRect(14, 1.0), {1667, 293, 128, 70}},
        {"heading 1+6", 1.0, headingRect({1, 6}, 1.0), {3, 218, 768, 70}},
        {"heading 14+6", 1.0, headingRect({14, 6}, 1.0), {1667, 218, 768, 70}},
        {"heading 8+1", 1.0, headingRect({8, 1}, 1.0), {899, 218, 128, 70}},
        // s = 1.25: 70 * s = 87.5 and 518 * s = 647.5 go up to the even 88 and 648, but
        // 818 * s = 1022.5 goes down to 1022; 215 * s = 268.75 and 293 * s = 366.25 round
        // normally.
        {"cell 1/1", 1.25, cellRect(1, 1, 1.25), {3, 460, 160, 88}},
        {"cell 2/2", 1.25, cellRect(2, 2, 1.25), {161, 554, 160, 88}},
        {"cell 3/3", 1.25, cellRect(3, 3, 1.25), {319, 648, 160, 88}},
        {"cell 19/7", 1.25, cellRect(19, 7, 1.25), {2847, 1022, 160, 88}},
        {"column heading 2", 1.25, columnHeadingRect(2, 1.25), {161, 366, 160, 88}},
        {"heading 7+4", 1.25, headingRect({7, 4}, 1.25), {951, 272, 632, 88}},
        // s = 1.5: 215 * s = 322.5 goes down to 322, 293 * s = 439.5 up to 440, row 2 at
        // 664.5 down to 664, row 4 at 889.5 up to 890.
        {"heading 1+3", 1.5, headingRect({1, 3}, 1.5), {3, 325, 564, 105}},
        {"column heading 3", 1.5, columnHeadingRect(3, 1.5), {379, 440, 192, 105}},
        {"cell 1/2", 1.5, cellRect(1, 2, 1.5), {3, 664, 192, 105}},
        {"cell 1/4", 1.5, cellRect(1, 4, 1.5), {3, 890, 192, 105}},
    };
    for (const RectCase &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what << " at s = " << c.s;
}

// At s = 1 cell 1 covers 3 to 130 and cell 2 starts at 131. At s = 1.25 cell 1 reaches 162 while
// cell 2 starts at 161, so the two overlap and no gap opens between them.
TEST(GridModelTest, neighbouringCellsTouchAtDesignedScaleAndOverlapWhenLarger)
{
    // Stops one short of the last column, because the body asks for column c + 1.
    for (int c = 1; c < Catalogue::MAX_COLUMNS; ++c) {
        // QRect::right is left + width - 1, the last pixel inside the rectangle, hence the + 1 for
        // a cell that touches without overlapping.
        EXPECT_EQ(GridModel::cellRect(c + 1, 1, 1.0).left(), GridModel::cellRect(c, 1, 1.0).right() + 1) << c;
        for (double s : {1.25, 1.5, 2.0})
            EXPECT_LE(GridModel::cellRect(c + 1, 1, s).left(), GridModel::cellRect(c, 1, s).right()) << c << " " << s;
    }
}

// Follows the path from a place to a cell name and from that name to the field. Row 8 takes part
// because the table has fields for it, although no grid shows that row.
TEST(GridModelTest, cellNamesLeadToTheirFields)
{
    const struct
    {
        int column;
        int row;
        const char16_t *name;
        const char16_t *field;
    } cases[] = {
        {1, 1, u"Rich1_1", u"Feld1_1"},
        {3, 2, u"Rich3_2", u"Feld3_2"},
        {19, 8, u"Rich19_8", u"Feld19_8"},
        {10, 7, u"Rich10_7", u"Feld10_7"},
    };
    const Schema::Table *english = Schema::findTable(u"ENGLISCH3");
    ASSERT_NE(english, nullptr);
    for (const auto &c : cases) {
        const QString name = GridModel::cellName(c.column, c.row);
        EXPECT_EQ(name, QString::fromUtf16(c.name));
        const QString field = GridModel::fieldOfCell(name);
        EXPECT_EQ(field, QString::fromUtf16(c.field));
        // The two ways to a field name have to agree in their letters but may differ in case.
        EXPECT_EQ(field.compare(GridModel::fieldName(c.column, c.row), Qt::CaseInsensitive), 0);
        // A result below 0 means the column is missing. Asking for 3 instead of 0 also rejects a
        // match with one of the first three columns, which are not cells.
        EXPECT_GE(english->indexOf(field), 3) << field.toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// Member table

TEST(GridModelTest, familiesHoldTheirGridsInSubTabOrder)
{
    const std::pair<GridFamily, int> families[] = {
        {GridFamily::Deutsch, 6}, {GridFamily::Mathe, 7}, {GridFamily::Sprache, 8}, {GridFamily::Englisch, 5}};
    // 6 + 7 + 8 + 5 = 26, so a grid of a family missing from the list above cannot slip through:
    // either this total or one of the family counts fails.
    ASSERT_EQ(GRIDS.size(), 26u);
    for (const auto &[family, count] : families) {
        int seen = 0;
        for (const GridMember &m : GRIDS) {
            if (m.family != family)
                continue;
            // The index in the family must equal the number of members already met, so the order
            // inside GRIDS is the order of the sub-tabs. Moving an entry moves its page.
            EXPECT_EQ(GridModel::indexInFamily(m), seen) << str(m.caption).toStdString();
            ++seen;
        }
        EXPECT_EQ(seen, count) << GridModel::familyCaption(family).toStdString();
    }
    EXPECT_EQ(GridModel::familyCaption(GridFamily::Sprache), u"Sprache"_s);
    EXPECT_EQ(GridModel::familyCaption(GridFamily::Englisch), u"Englisch"_s);
}

// Counts for each column how many headings lie over it. Headings 1+6 and 14+6, for example, cover
// columns 1 to 6 and 14 to 19, and others must fill 7 to 13.
TEST(GridModelTest, headingsSpanEveryColumnOnce)
{
    for (const GridMember &m : GRIDS) {
        SCOPED_TRACE(str(m.caption).toStdString());
        ASSERT_GE(m.headingCount, 1);
        ASSERT_LE(m.headingCount, Catalogue::MAX_HEADINGS);
        // Columns count from 1, so index 0 stays unused and the entry after the last column is
        // spare.
        std::vector<int> covered(size_t(m.columns) + 2, 0);
        for (const GridHeading &h : m.headings()) {
            EXPECT_GE(h.width, 1);
            for (int c = h.start; c < h.start + h.width; ++c) {
                // These two checks stop the test instead of merely recording a failure, because
                // the next line would otherwise write outside the vector.
                ASSERT_GE(c, 1);
                ASSERT_LE(c, m.columns) << "heading beyond the grid's columns";
                ++covered[size_t(c)];
            }
        }
        // A count of 0 is a gap in the headings and a count of 2 an overlap.
        for (int c = 1; c <= m.columns; ++c)
            EXPECT_EQ(covered[size_t(c)], 1) << "column " << c;
        // In heading order from left to right.
        for (size_t k = 1; k < m.headings().size(); ++k)
            EXPECT_GT(m.headings()[k].start, m.headings()[k - 1].start);
    }
}

// Ties the size of each grid to its table. A grid given one more column or row fails here until
// the table has the matching fields, before a page tries to read or write them.
TEST(GridModelTest, everyShownCellHasItsColumnInTheGridTable)
{
    for (const GridMember &m : GRIDS) {
        SCOPED_TRACE(str(m.caption).toStdString());
        const Schema::Table *table = Schema::findTable(m.table);
        // A null table would be dereferenced below. The assertion ends the whole test, so grids
        // later in the list go unchecked until this one is put right.
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->scope, Schema::Scope::PerYear);
        EXPECT_LE(m.columns, Catalogue::MAX_COLUMNS);
        EXPECT_LE(m.rows, 7) << "row 8 is never shown";
        for (int c = 1; c <= m.columns; ++c)
            for (int r = 1; r <= m.rows; ++r)
                EXPECT_GE(table->indexOf(GridModel::fieldName(c, r)), 0) << c << "/" << r;
        // The page offers a second goal entry exactly where the table can store one.
        EXPECT_EQ(m.hasSecondGoalEntry(), table->indexOf(u"FOERDERBEREICH2") >= 0);
        // These fields belong to the goal entry and the remark. Unlike FOERDERBEREICH2 they are
        // required of every grid table, the speech tables included.
        for (const char16_t *column : {u"FOERDERBEREICH", u"FOERDERZIEL", u"MASSNAHMEN", u"EVALUATION", u"BEMERKUNG"})
            EXPECT_GE(table->indexOf(column), 0) << QString::fromUtf16(column).toStdString();
    }
}

// A grid's place and the family it belongs to must agree: the page is found by its place,
// the table layout and the carry-over by its family.
TEST(GridModelTest, everyGridSitsOnItsFamilysTabInTableOrder)
{
    const std::pair<GridFamily, MainTab> tabs[] = {{GridFamily::Deutsch, MainTab::Deutsch},
                                                   {GridFamily::Mathe, MainTab::Mathe},
                                                   {GridFamily::Sprache, MainTab::Sprache},
                                                   {GridFamily::Englisch, MainTab::Englisch}};
    for (const GridMember &m : GRIDS) {
        SCOPED_TRACE(str(m.caption).toStdString());
        const auto *tab =
            std::find_if(std::begin(tabs), std::end(tabs), [&m](const auto &t) { return t.first == m.family; });
        // Ends the test when the family is not in the list; tab would then point past the array
        // and must not be read.
        ASSERT_NE(tab, std::end(tabs));
        EXPECT_EQ(m.place.tab, tab->second);
        // Sub-tabs count from 0 within their tab, as indexInFamily does.
        EXPECT_EQ(m.place.subTab, GridModel::indexInFamily(m));
        EXPECT_TRUE(str(m.sheetName).startsWith(u"Tab"_s));
    }
}

TEST(GridModelTest, gridsAreDistinctAndNamedAlike)
{
    // Sets drop duplicates, so a value used by two grids leaves a set with fewer than 26 entries
    // and the size checks at the end notice it. They tell that something is shared but not by
    // whom.
    QSet<QString> tables, captions, scrollBoxes, showRoutines;
    // Compared by address: two grids must not lead to the same catalogue object. Two catalogues
    // with equal contents would pass.
    QSet<const Catalogue *> catalogues;
    for (const GridMember &m : GRIDS) {
        SCOPED_TRACE(str(m.caption).toStdString());
        tables.insert(str(m.table));
        captions.insert(str(m.caption));
        scrollBoxes.insert(str(m.scrollBox));
        showRoutines.insert(str(m.showRoutine));
        catalogues.insert(&m.catalogue());
        EXPECT_TRUE(str(m.showRoutine).endsWith(u"_showExecute"));
        // Catalogue and print routine carry the same grid name.
        const QString grid = str(m.catalogueRoutine).mid(5);
        // mid(5) cuts five characters whatever they are, so this line proves that they were
        // "hole_". For hole_Englisch3 the rest is Englisch3, and the print routine must then be
        // drucke_Englisch3.
        EXPECT_EQ(str(m.catalogueRoutine), u"hole_"_s + grid);
        EXPECT_EQ(str(m.printRoutine), u"drucke_"_s + grid);
        // The family's table layout decides the carry-over routine.
        const bool speech = m.family == GridFamily::Sprache;
        const bool english = m.family == GridFamily::Englisch;
        // Speech grids need uebernehme_vorjahr3 and English ones uebernehme_vorjahr4; German and
        // maths share the third routine. A grid moved to another family needs its routine changed
        // as well.
        EXPECT_TRUE(m.carryOver
                    == (speech        ? &CarryOver::uebernehme_vorjahr3
                            : english ? &CarryOver::uebernehme_vorjahr4
                                      : &CarryOver::uebernehme_vorjahr));
    }
    EXPECT_EQ(tables.size(), 26);
    EXPECT_EQ(captions.size(), 26);
    EXPECT_EQ(scrollBoxes.size(), 26);
    EXPECT_EQ(showRoutines.size(), 26);
    EXPECT_EQ(catalogues.size(), 26);
}

TEST(GridModelTest, cellFontByGrid)
{
    for (const GridMember &m : GRIDS) {
        const int index = GridModel::indexInFamily(m);
        // The first three speech grids, index 0 to 2, use 18 points and the later ones 10; the
        // other families use 8.
        const int expected = m.family != GridFamily::Sprache ? 8 : index < 3 ? 18 : 10;
        EXPECT_EQ(m.cellPointSize, expected) << str(m.caption).toStdString();
    }
}

TEST(GridModelTest, theEnglishGridForYearsFiveAndSixUsesAllColumns)
{
    // The loop does not stop at a match, which makes no difference as long as captions are
    // distinct. The pointer leads into GRIDS and stays valid after the loop.
    const GridMember *found = nullptr;
    for (const GridMember &m : GRIDS)
        if (m.caption == u"Englisch 5/6")
            found = &m;
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->table == u"ENGLISCH3");
    EXPECT_EQ(found->columns, 19);
    EXPECT_EQ(found->rows, 7);
    // Compares the function itself and does not call it, while m.catalogue() in the tests above
    // calls it to get the contents.
    EXPECT_TRUE(found->catalogue == &hole_Englisch3);
}

} // namespace
