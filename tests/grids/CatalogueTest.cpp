// The catalogues of all grids, one table-driven test over the program's grid table: each
// catalogue has the shape of its grid (headings, headed columns, the cells that hold a
// statement), its texts have no stray blanks or broken characters, and every text is kept
// letter for letter, which a golden dump of all catalogues (tests/fixtures/catalogues.txt)
// shows. After a deliberate change of a catalogue, KALVIO_UPDATE_GOLDEN=1 writes the dump
// anew; review its difference before committing it.
#include "grids/GridModel.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Failure messages show UTF-8 in quotes, so a lost trailing blank is visible.
std::string utf8(std::u16string_view text)
{
    return '"' + QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString() + '"';
}

QString text(std::u16string_view view)
{
    return QString::fromUtf16(view.data(), qsizetype(view.size()));
}

struct CatalogueRow
{
    std::u16string_view table; // the grid's row in GRIDS
    int columns;
    int rows;
    // One string per column of the block, one character per row: 'X' where the cell holds a
    // statement, '.' where it is empty and cannot be marked.
    std::vector<std::string_view> occupied;
    // One character per column from column 1: 'X' where the catalogue sets a column heading
    // (the speech grids head some columns only, and two beyond their block).
    std::string_view headed;
    // (column, row) of the statements whose trailing blank belongs to the text.
    std::set<std::pair<int, int>> trailingBlanks;
    // Every statement is written in the first person ("Ich …").
    bool firstPerson;
};

void PrintTo(const CatalogueRow &row, std::ostream *out)
{
    *out << text(row.table).toStdString();
}

// clang-format off
const std::vector<CatalogueRow> ROWS {
        {u"DEUTSCH10", 8, 7, {"XXXXXX.", "XXXXXX.", "XXXXX..", "XXXXXX.", "XXXX...", "XXXXX..", "XXXXXXX", "XXXXXXX"}, "XXXXXXXX", {{7, 2}, {8, 7}}, false },
        {u"DEUTSCH12", 12, 6, {"XXXXX.", "XXXXX.", "XXXXX.", "XXXXX.", "XXXXXX", "XXXXXX", "XXXXX.", "XXXXXX", "XXXXXX", "XXXXX.", "XXXXX.", "XXXX.."}, "XXXXXXXXXXXX", {}, false },
        {u"DEUTSCH34", 15, 7, {"XXXXX..", "XXXX...", "XXXXX..", "XXXXX..", "XX.....", "XXXXX..", "XXXXXX.", "XXXXX..", "XXXXX..", "XXXX...", "XXXX...", "XXXXX..", "XXXXX..", "XXXXX..", "XXX...."}, "XXXXXXXXXXXXXXX", {}, false },
        {u"DEUTSCH56", 15, 6, {"XXXX..", "XXXX..", "XXXXX.", "XXXX..", "XXXXX.", "XXXXXX", "XXX...", "XXXX..", "XXXXX.", "XXX...", "XXX...", "XXXXXX", "XXXXXX", "XXXX..", "XXXXX."}, "XXXXXXXXXXXXXXX", {}, false },
        {u"DEUTSCH78", 15, 6, {"XXXX..", "XXXX..", "XXXXXX", "XXXX..", "XXXXX.", "XXXXXX", "XXXXX.", "XXXXX.", "XXXXX.", "XXXX..", "XXXXX.", "XXXXX.", "XXXXX.", "XXXX..", "XXXXX."}, "XXXXXXXXXXXXXXX", {}, false },
        {u"DEUTSCH910", 14, 6, {"XXXXX.", "XXXXX.", "XXXX..", "XXXXXX", "XXXXXX", "XXXXXX", "XXXX..", "XXXX..", "XXXXXX", "XXXX..", "XXXX..", "XXXX..", "XXXXXX", "XXXXX."}, "XXXXXXXXXXXXXX", {}, false },
        {u"MATHEZR10", 10, 5, {"XXXX.", "XXX..", "XXXXX", "XXXXX", "XXX..", "XXXXX", "XXX..", "XXX..", "XXX..", "XXXXX"}, "XXXXXXXXXX", {}, true },
        {u"MATHEZR100", 9, 6, {"XXXXXX", "XXXXX.", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXX.", "XXXXXX", "XXXXX.", "XXXXX."}, "XXXXXXXXX", {}, true },
        {u"MATHEZR1000", 7, 7, {"XXXX...", "XXXXX..", "XXXXXXX", "XXXXX..", "XXXXX..", "XXXXXXX", "XXXXXX."}, "XXXXXXX", {}, true },
        {u"MATHEU", 11, 7, {"XXXXXX.", "XXXXXX.", "XXXXXXX", "XXXXXX.", "XXXXXXX", "XXXXXXX", "XXXXX..", "XXXXXX.", "XXXX...", "XXXX...", "XXXXXX."}, "XXXXXXXXXXX", {}, true },
        {u"MATHE56", 13, 6, {"XXXXXX", "XXXX..", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XXX...", "XXXX..", "XXXXXX", "XXX...", "XXXXX.", "XXX...", "XXXXXX"}, "XXXXXXXXXXXXX", {}, true },
        {u"MATHE78", 13, 6, {"XXXXX.", "XXXX..", "XXXXXX", "XXXXX.", "XXXX..", "XXX...", "XXXXXX", "XXXXX.", "XXXXX.", "XXXXXX", "XX....", "XXXXXX", "XXXX.."}, "XXXXXXXXXXXXX", {}, true },
        {u"MATHE910", 12, 6, {"XXXXXX", "XXXXX.", "XXX...", "XXXXX.", "XXXXXX", "XX.X..", "XXXXXX", "XXXX..", "XXXX..", "XXX...", "XXXXXX", "XXXXX."}, "XXXXXXXXXXXX", {}, true },
        {u"SPRACHE1", 7, 7, {"XXXXXXX", "XX..X.X", "XX..X.X", "X...X.X", "..XX...", "..XX...", "..X...."}, ".X..X", {}, false },
        {u"SPRACHE2", 7, 7, {"XXXXXXX", "XX.XXXX", "XXXXXXX", "X.X.XXX", "..X....", "..X....", "..X...."}, ".X..X", {}, false },
        {u"SPRACHE3", 7, 7, {"XXXXXXX", "...X...", "..X....", "..X....", "XX.....", "XXX.X..", "X.X.X.."}, ".X..X", {}, false },
        {u"SPRACHE4", 7, 7, {"XXXXX..", "...X...", "...X...", ".......", "X......", "XXXXXXX", "XXXX..."}, ".X..X..XX", {}, false },
        {u"SPRACHE5", 3, 5, {"XXXXX", "XXXX.", "X...."}, "XXX", {}, false },
        {u"SPRACHE6", 6, 6, {"X.....", "XXX...", "XXXX..", "XXXXXX", "XXX...", "XX...."}, "XXXXXX", {}, false },
        {u"SPRACHE7", 3, 5, {"XXX..", "XXXXX", "XXXX."}, "XXX", {}, false },
        {u"SPRACHE8", 7, 6, {"XXXXX.", "XXX...", "XXXXX.", "XXXXX.", "XXXXXX", "XXXXXX", "XXX..."}, "XXXXXXX", {}, false },
        {u"ENGLISCH1", 14, 6, {"XXXXXX", "XXXXX.", "XXXXX.", "XXX...", "XXX...", "XX....", "XXX...", "X.....", "XX....", "XXXXX.", "XXXXX.", "X.....", "XXXX..", "XX...."}, "XXXXXXXXXXXXXX", {}, false },
        {u"ENGLISCH2", 15, 7, {"XXXXXX.", "XXXXX..", "XXXXXX.", "XXXX...", "XXXXX..", "XXX....", "XXXXXXX", "XXXX...", "XX.....", "XXX....", "XXXXXXX", "XXXXXXX", "XXX....", "XXXXXXX", "XXXX..."}, "XXXXXXXXXXXXXXX", {{7, 4}, {7, 6}}, false },
        {u"ENGLISCH3", 19, 7, {"XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXX..", "XX.....", "XXXXX..", "XXX....", "XXX....", "XX.....", "XXXXXXX", "XXXX...", "XXXXXXX", "XXXX...", "XXXX...", "XXXXXXX", "XXXXXXX", "XX.....", "XX....."}, "XXXXXXXXXXXXXXXXXXX", {}, false },
        {u"ENGLISCH4", 18, 7, {"XXX....", "XXXX...", "XXXXXX.", "XXXXXXX", "XXXXXXX", "XXX....", "XXX....", "XXXX...", "XX.....", "X......", "XXXXXXX", "XXXXXX.", "XXX....", "XXXXX..", "XXXXXX.", "XXX....", "XXXXX..", "XXX...."}, "XXXXXXXXXXXXXXXXXX", {}, false },
        {u"ENGLISCH5", 18, 7, {"XXXXX..", "XXXXX..", "XXXXX..", "XXXX...", "XXXXXX.", "XX.....", "XXXXX..", "XXXX...", "XXXX...", "XXX....", "XXXXXX.", "XXXXX..", "XXXXXXX", "XX.....", "XXXXXXX", "XXXXXX.", "X......", "XXX...."}, "XXXXXXXXXXXXXXXXXX", {}, false },
};
// clang-format on

const GridMember *gridOf(std::u16string_view table)
{
    for (const GridMember &grid : GRIDS)
        if (grid.table == table)
            return &grid;
    return nullptr;
}

TEST(CatalogueTable, EveryGridHasExactlyOneRow)
{
    ASSERT_EQ(ROWS.size(), GRIDS.size());
    for (const GridMember &grid : GRIDS) {
        int rows = 0;
        for (const CatalogueRow &row : ROWS)
            rows += row.table == grid.table ? 1 : 0;
        EXPECT_EQ(rows, 1) << text(grid.table).toStdString();
    }
}

class CatalogueTest : public ::testing::TestWithParam<CatalogueRow>
{
protected:
    const GridMember &grid() const
    {
        const GridMember *found = gridOf(GetParam().table);
        EXPECT_NE(found, nullptr);
        return found ? *found : GRIDS.front();
    }
    const Catalogue &catalogue() const { return grid().catalogue(); }
};

TEST_P(CatalogueTest, BlockAndHeadingsMatchTheGrid)
{
    const CatalogueRow &row = GetParam();
    ASSERT_NE(gridOf(row.table), nullptr);
    EXPECT_EQ(grid().columns, row.columns);
    EXPECT_EQ(grid().rows, row.rows);
    int headings = 0;
    for (int k = 0; k < Catalogue::MAX_HEADINGS; ++k) {
        // The headings are used from the first on, one per heading of the grid.
        EXPECT_EQ(catalogue().headings[k].empty(), k >= grid().headingCount) << "heading " << k + 1;
        headings += catalogue().headings[k].empty() ? 0 : 1;
    }
    EXPECT_EQ(headings, grid().headingCount);
}

TEST_P(CatalogueTest, ColumnHeadingsStandOnlyWhereTheGridHasThem)
{
    const CatalogueRow &row = GetParam();
    // Without a pattern of its own, every column of the block is headed and no other.
    const std::string headed = row.headed.empty() ? std::string(size_t(row.columns), 'X') : std::string(row.headed);
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        const bool expected = c <= int(headed.size()) && headed[size_t(c - 1)] == 'X';
        EXPECT_EQ(!catalogue().columnHeadings[c - 1].empty(), expected)
            << "column " << c << ": " << utf8(catalogue().columnHeadings[c - 1]);
    }
}

TEST_P(CatalogueTest, StatementsFillExactlyTheirCellsAndNothingStandsOutsideTheBlock)
{
    const CatalogueRow &row = GetParam();
    ASSERT_EQ(int(row.occupied.size()), row.columns);
    for (const std::string_view pattern : row.occupied)
        ASSERT_EQ(int(pattern.size()), row.rows) << pattern;
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r) {
            const bool expected =
                c <= row.columns && r <= row.rows && row.occupied[size_t(c - 1)][size_t(r - 1)] == 'X';
            const std::u16string_view item = catalogue().items[c - 1][r - 1];
            EXPECT_EQ(!item.empty(), expected) << "column " << c << ", row " << r << ": " << utf8(item);
            if (row.firstPerson && !item.empty()) {
                EXPECT_TRUE(item.starts_with(u"Ich ")) << "column " << c << ", row " << r << ": " << utf8(item);
            }
        }
    }
}

// A leading, doubled or trailing blank is a typing error unless the catalogue has it; control
// characters, no-break spaces, U+FFFD and an "Ã" (UTF-8 read as Latin-1) are broken text.
TEST_P(CatalogueTest, TextsHaveNoStrayBlanksOrBrokenCharacters)
{
    const CatalogueRow &row = GetParam();
    std::vector<std::pair<std::string, std::u16string_view>> texts;
    for (int k = 0; k < Catalogue::MAX_HEADINGS; ++k)
        texts.emplace_back("heading " + std::to_string(k + 1), catalogue().headings[k]);
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c)
        texts.emplace_back("column heading " + std::to_string(c), catalogue().columnHeadings[c - 1]);
    std::set<std::pair<int, int>> trailingBlanks;
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r) {
            const std::u16string_view item = catalogue().items[c - 1][r - 1];
            if (!item.empty() && item.back() == u' ')
                trailingBlanks.insert({c, r});
            else
                texts.emplace_back("column " + std::to_string(c) + ", row " + std::to_string(r), item);
        }
    }
    EXPECT_EQ(trailingBlanks, row.trailingBlanks);
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c)
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r)
            if (trailingBlanks.contains({c, r}))
                texts.emplace_back(
                    "column " + std::to_string(c) + ", row " + std::to_string(r) + " (trailing blank)",
                    catalogue().items[c - 1][r - 1].substr(0, catalogue().items[c - 1][r - 1].size() - 1));

    for (const auto &[where, value] : texts) {
        if (value.empty())
            continue;
        EXPECT_NE(value.front(), u' ') << where << ": " << utf8(value);
        EXPECT_NE(value.back(), u' ') << where << ": " << utf8(value);
        EXPECT_EQ(value.find(u"  "), std::u16string_view::npos) << where << ": " << utf8(value);
        for (const char16_t ch : value) {
            const bool broken = ch < 0x20 || (ch >= 0x7f && ch <= 0xa0) || ch == 0xfffd || ch == u'Ã';
            EXPECT_FALSE(broken) << where << ": U+" << std::hex << int(ch) << std::dec << " in " << utf8(value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllGrids, CatalogueTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<CatalogueRow> &info) {
                             return text(info.param.table).toStdString();
                         });

// The sound charts label their rows in column 1 with the manner of articulation; those labels
// are ordinary statements and must follow the rows of the sounds exactly.
TEST(CatalogueTexts, SoundChartsOfPlosivesToAffricatesShareTheirRowLabels)
{
    const std::u16string_view labels[] = {u"Plosiv Fortis", u"Plosiv Lenis", u"Frikativ Fortis", u"Frikativ Lenis",
                                          u"Nasal",         u"Lateral",      u"Affrikat"};
    for (const Catalogue &(*routine)() : {hole_Sprache1, hole_Sprache2, hole_Sprache3}) {
        for (int r = 1; r <= 7; ++r)
            EXPECT_EQ(utf8(routine().items[0][r - 1]), utf8(labels[r - 1])) << "row " << r;
    }
    const std::u16string_view fourth[] = {u"\u00D6ffnungslaut", u"Nasal", u"Lateral", u"Vibrant", u"Affrikat"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(utf8(hole_Sprache4().items[0][r - 1]), utf8(fourth[r - 1])) << "row " << r;
}

// Guards against the source being read in another character set: written with escapes,
// these do not depend on how either file was decoded.
TEST(CatalogueTexts, NonAsciiLettersAreSingleUtf16Units)
{
    EXPECT_EQ(hole_Deutsch10().headings[3], std::u16string_view(u"wort\u00fcbergreifende Strategie"));
    EXPECT_EQ(hole_Deutsch10().columnHeadings[4], std::u16string_view(u"Gro\u00df- und Kleinschreibung"));
    EXPECT_EQ(hole_Deutsch12().items[4][3],
              std::u16string_view(u"Ich kann lauttreue W\u00f6rter lesen (z.B. Dose, Mama\u2026)"));
}

// --- The golden dump ------------------------------------------------------------------------

// Every catalogue in the order of GRIDS: its grid, the four headings (empty ones too), then
// each headed column and each statement with its column and row. Texts stand in quotes, so
// a trailing blank shows.
QString dump()
{
    QStringList lines;
    for (const GridMember &grid : GRIDS) {
        const Catalogue &catalogue = grid.catalogue();
        lines.append(u"== %1 %2 \"%3\""_s.arg(text(grid.table), text(grid.catalogueRoutine), text(grid.caption)));
        for (int k = 0; k < Catalogue::MAX_HEADINGS; ++k)
            lines.append(u"Überschrift %1: \"%2\""_s.arg(k + 1).arg(text(catalogue.headings[k])));
        for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
            if (!catalogue.columnHeadings[c - 1].empty())
                lines.append(u"Spalte %1: \"%2\""_s.arg(c).arg(text(catalogue.columnHeadings[c - 1])));
            for (int r = 1; r <= Catalogue::MAX_ROWS; ++r)
                if (!catalogue.items[c - 1][r - 1].empty())
                    lines.append(u"  %1.%2: \"%3\""_s.arg(c).arg(r).arg(text(catalogue.items[c - 1][r - 1])));
        }
    }
    return lines.join(u'\n') + u'\n';
}

TEST(CatalogueGolden, EveryTextOfEveryCatalogueIsKeptLetterForLetter)
{
    testsupport::expectGolden(u"catalogues.txt"_s, dump());
}

} // namespace
