// Tests of the speech-and-language catalogues: the shape of every grid, its headings and
// column headings, which cells hold a statement, and a sample of the statement texts.
#include "grids/Catalogue.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Gives both gtest comparisons and failure messages a readable form. The length is passed on
// because a view need not end in a null character; without it, the conversion would search for a
// terminator. An empty view becomes an empty string, so an unset text compares equal to an
// expected empty one.
std::string utf8(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}

// Pairs a column heading with its place. A column without an entry is expected to have an empty
// heading.
struct HeadedColumn
{
    // Counted from 1, so it belongs to index column - 1 of the catalogue's columnHeadings.
    int column;
    std::u16string_view text;
};

// The expected shape of one catalogue. Shown columns and rows form the block starting at column 1,
// row 1; the tests expect each cell outside that block to be empty.
struct GridCase
{
    const char *name;
    // A function pointer instead of a Catalogue, so listing the cases builds no catalogue; each
    // test calls it for itself.
    const Catalogue &(*routine)();
    // Limits statements, not column headings: Sprache4 shows 7 columns, yet has headings for
    // columns 8 and 9.
    int columns;
    int rows;
    // In slot order from the first heading. Slots after the last entry are expected to be empty.
    std::vector<std::u16string_view> headings;
    // Every column heading the catalogue sets, including those beyond the shown columns.
    std::vector<HeadedColumn> columnHeadings;
    // One string per shown column, one character per shown row: 'X' where the cell holds a
    // statement, '.' where it is empty and inert.
    std::vector<std::string_view> occupied;
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// GridCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const GridCase &grid, std::ostream *out)
{
    *out << grid.name;
}

// The list is a static inside a function, so it is built on the first call and is ready whenever
// the test registration asks for it, whatever the order in which globals are initialised. The
// views in it point to string literals, which live as long as the program.
const std::vector<GridCase> &gridCases()
{
    // Each pattern is a column read from top to bottom, so the block looks turned on its side. The
    // second pattern of Sprache1, "XX..X.X", says that column 2 has statements in rows 1, 2, 5 and
    // 7. A new grid needs as many patterns as columns, and as many characters in each pattern as
    // rows.
    static const std::vector<GridCase> cases = {
        {"Sprache1", hole_Sprache1, 7, 7, {u"Phonetik I"}, {{2, u"bilabial"}, {5, u"labiodental"}},
         {"XXXXXXX", "XX..X.X", "XX..X.X", "X...X.X", "..XX...", "..XX...", "..X...."}},
        {"Sprache2", hole_Sprache2, 7, 7, {u"Phonetik II"}, {{2, u"dentoalveolar"}, {5, u"palatoalveolar"}},
         {"XXXXXXX", "XX.XXXX", "XXXXXXX", "X.X.XXX", "..X....", "..X....", "..X...."}},
        {"Sprache3", hole_Sprache3, 7, 7, {u"Phonetik III"}, {{2, u"palatal"}, {5, u"velar"}},
         {"XXXXXXX", "...X...", "..X....", "..X....", "XX.....", "XXX.X..", "X.X.X.."}},
        {"Sprache4", hole_Sprache4, 7, 7, {u"Phonetik IV"},
         {{2, u"uvular"}, {5, u"unlok"}, {8, u"Silbenstrukturen"}, {9, u"Orofacialer Bereich"}},
         {"XXXXX..", "...X...", "...X...", ".......", "X......", "XXXXXXX", "XXXX..."}},
        {"Sprache5", hole_Sprache5, 3, 5, {u"Phonologie"},
         {{1, u"Wort und Silbenstruktur"}, {2, u"Substitutionsprozesse"}, {3, u"Harmonisierungsprozesse"}},
         {"XXXXX", "XXXX.", "X...."}},
        {"Sprache6", hole_Sprache6, 6, 6, {u"Lexikalisch-semantische Ebene"},
         {{1, u"Verhalten(wenn Wort fehlt)"},
          {2, u"Vermeidungsstrategien"},
          {3, u"Ersetzung von Wörtern durch"},
          {4, u"Strategie - normale Entwicklung"},
          {5, u"Wortschatz"},
          {6, u"Klassifizierung/ Oberbegriffe"}},
         {"X.....", "XXX...", "XXXX..", "XXXXXX", "XXX...", "XX...."}},
        {"Sprache7", hole_Sprache7, 3, 5, {u"Morphologie und Syntax"},
         {{1, u"Morphologische Fähigkeiten"}, {2, u"Syntaktische Fähigkeiten"}, {3, u"Komplexe Syntax"}},
         {"XXX..", "XXXXX", "XXXX."}},
        {"Sprache8", hole_Sprache8, 7, 6, {u"Pragmatisch-kommunikative Ebene"},
         {{1, u"Sprechfreude I"},
          {2, u"Sprechfreude II"},
          {3, u"Kind schweigt"},
          {4, u"Stimmgebung"},
          {5, u"Redefluss I"},
          {6, u"Redefluss II"},
          {7, u"Besonderheiten"}},
         {"XXXXX.", "XXX...", "XXXXX.", "XXXXX.", "XXXXXX", "XXXXXX", "XXX..."}},
    };
    return cases;
}

// Adds no state of its own; it hands one GridCase to each TEST_P below, so each of these tests
// runs once per grid and a failure names the grid.
class SpeechCatalogueShape : public ::testing::TestWithParam<GridCase>
{
};

// Walks over all heading slots, not just the listed ones, so a surplus heading in the catalogue
// fails as well as a missing one.
TEST_P(SpeechCatalogueShape, HeadingsMatchTheGrid)
{
    const GridCase &grid = GetParam();
    const Catalogue &catalogue = grid.routine();
    // The loop stops at MAX_HEADINGS, so a case listing more headings than that would have its
    // surplus silently ignored. The assertion ends the test first.
    ASSERT_LE(grid.headings.size(), std::size_t(Catalogue::MAX_HEADINGS));
    for (int k = 0; k < Catalogue::MAX_HEADINGS; ++k) {
        // With one listed heading, k = 0 expects its text and each later k expects an empty view,
        // which also keeps the index inside the list.
        const std::u16string_view expected = k < int(grid.headings.size()) ? grid.headings[k] : std::u16string_view();
        EXPECT_EQ(utf8(catalogue.headings[k]), utf8(expected)) << "heading " << k + 1;
    }
}

// Checks each column the catalogue can hold, so a heading set in the wrong column fails twice:
// once where it is missing and once where it stands.
TEST_P(SpeechCatalogueShape, ColumnHeadingsStandOnlyWhereTheGridHasThem)
{
    const GridCase &grid = GetParam();
    const Catalogue &catalogue = grid.routine();
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        // Starts empty and stays so if no entry names column c. If two entries named the same
        // column, the later one would count.
        std::u16string_view expected;
        for (const HeadedColumn &headed : grid.columnHeadings)
            if (headed.column == c)
                expected = headed.text;
        EXPECT_EQ(utf8(catalogue.columnHeadings[c - 1]), utf8(expected)) << "column " << c;
    }
}

// Compares the catalogue's whole cell array with the pattern. A statement outside the shown block
// is therefore found too, not just a gap inside it.
TEST_P(SpeechCatalogueShape, StatementsFillExactlyTheDocumentedCells)
{
    const GridCase &grid = GetParam();
    const Catalogue &catalogue = grid.routine();
    // These size checks must come before the loop: the patterns are indexed without a range check
    // there, so a missing or short pattern would be read past its end.
    ASSERT_EQ(int(grid.occupied.size()), grid.columns);
    for (std::string_view pattern : grid.occupied)
        ASSERT_EQ(int(pattern.size()), grid.rows) << pattern;
    // Columns and rows count from 1, as in the messages and the sample table; each array access
    // subtracts 1.
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        int expectedCount = 0;
        int count = 0;
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r) {
            // Evaluated before the pattern is touched. For Sprache5, with 3 columns and 5 rows, c
            // = 4 makes this false, and the && in the next line then skips occupied[3], which does
            // not exist.
            const bool inBlock = c <= grid.columns && r <= grid.rows;
            // Any character other than a capital 'X' counts as an empty cell. In Sprache5, column
            // 2 is "XXXX.", so row 4 must be filled and row 5 empty.
            const bool expected = inBlock && grid.occupied[c - 1][r - 1] == 'X';
            const bool present = !catalogue.items[c - 1][r - 1].empty();
            EXPECT_EQ(present, expected) << "column " << c << ", row " << r << ": \""
                                         << utf8(catalogue.items[c - 1][r - 1]) << '"';
            // A bool adds 0 or 1, so both sums count the filled cells of this column.
            expectedCount += expected;
            count += present;
        }
        // Helps to read the cell failures above: equal totals with failing cells mean that a
        // statement has moved within the column, different totals that one is missing or surplus.
        EXPECT_EQ(count, expectedCount) << "statements in column " << c;
    }
}

// None of the speech texts starts or ends with a blank or holds two blanks in a row, so any
// such blank is a typing slip.
TEST_P(SpeechCatalogueShape, TextsHaveNoStrayBlanks)
{
    const GridCase &grid = GetParam();
    const Catalogue &catalogue = grid.routine();
    // Collects each text with a description of its place, so that one loop can apply the same
    // checks to headings, column headings and items. Only views are stored; the characters stay in
    // the catalogue.
    std::vector<std::pair<std::string, std::u16string_view>> texts;
    for (int k = 0; k < Catalogue::MAX_HEADINGS; ++k)
        texts.emplace_back("heading " + std::to_string(k + 1), catalogue.headings[k]);
    // Goes to the catalogue's full size, so texts beyond the shown columns, such as the headings
    // of columns 8 and 9 in Sprache4, are checked as well.
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        texts.emplace_back("column heading " + std::to_string(c), catalogue.columnHeadings[c - 1]);
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r)
            texts.emplace_back("item " + std::to_string(c) + "/" + std::to_string(r), catalogue.items[c - 1][r - 1]);
    }
    for (const auto &[where, text] : texts) {
        // An empty slot is normal here and must be skipped, since front() and back() are undefined
        // on an empty view.
        if (text.empty())
            continue;
        EXPECT_NE(text.front(), u' ') << where << ": \"" << utf8(text) << '"';
        EXPECT_NE(text.back(), u' ') << where << ": \"" << utf8(text) << '"';
        // Runs of three or more blanks contain two in a row and fail as well. Only the ordinary
        // space is looked for, not tabs or no-break spaces.
        EXPECT_EQ(text.find(u"  "), std::u16string_view::npos) << where << ": \"" << utf8(text) << '"';
    }
}

// The name of the grid becomes the last part of the test name, as in
// AllGrids/SpeechCatalogueShape.HeadingsMatchTheGrid/Sprache1. gtest demands names that are unique
// and made of ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllGrids, SpeechCatalogueShape, ::testing::ValuesIn(gridCases()),
                         [](const ::testing::TestParamInfo<GridCase> &info) { return std::string(info.param.name); });

// One sampled cell and its exact text. Column and row count from 1 and must lie within the
// catalogue's array, since the test indexes it unchecked.
struct TextCase
{
    const char *grid;
    const Catalogue &(*routine)();
    int column;
    int row;
    std::u16string_view text;
};

// Prints the cell's position in place of the struct's raw bytes, and like the overload above is
// found through the namespace of its type.
void PrintTo(const TextCase &sample, std::ostream *out)
{
    *out << sample.grid << " column " << sample.column << ", row " << sample.row;
}

// The symbols and letters outside ASCII are written as escapes here, so that the check does
// not depend on how the compiler reads this file and catches a symbol mistyped as its look-alike.
const TextCase textCases[] = {
    {"Sprache1", hole_Sprache1, 1, 1, u"Plosiv Fortis"},
    {"Sprache1", hole_Sprache1, 1, 4, u"Frikativ Lenis"},
    {"Sprache1", hole_Sprache1, 1, 7, u"Affrikat"},
    {"Sprache1", hole_Sprache1, 2, 1, u"p"},
    {"Sprache1", hole_Sprache1, 2, 7, u"pf"},
    {"Sprache1", hole_Sprache1, 4, 5, u"m"},
    {"Sprache1", hole_Sprache1, 5, 3, u"f"},
    {"Sprache1", hole_Sprache1, 6, 4, u"v"},
    {"Sprache1", hole_Sprache1, 7, 3, u"f"},

    {"Sprache2", hole_Sprache2, 1, 6, u"Lateral"},
    {"Sprache2", hole_Sprache2, 2, 4, u"z"},
    {"Sprache2", hole_Sprache2, 3, 3, u"s"},
    {"Sprache2", hole_Sprache2, 4, 7, u"ts"},
    {"Sprache2", hole_Sprache2, 5, 3, u"\u222B"},
    {"Sprache2", hole_Sprache2, 6, 3, u"\u222B"},
    {"Sprache2", hole_Sprache2, 7, 3, u"\u222B"},

    {"Sprache3", hole_Sprache3, 1, 2, u"Plosiv Lenis"},
    {"Sprache3", hole_Sprache3, 2, 4, u"j"},
    {"Sprache3", hole_Sprache3, 3, 3, u"\u03DB"},
    {"Sprache3", hole_Sprache3, 4, 3, u"\u03DB"},
    {"Sprache3", hole_Sprache3, 5, 2, u"g"},
    {"Sprache3", hole_Sprache3, 6, 3, u"\u03C7"},
    {"Sprache3", hole_Sprache3, 6, 5, u"\u03B7"},
    {"Sprache3", hole_Sprache3, 7, 1, u"k"},
    {"Sprache3", hole_Sprache3, 7, 3, u"\u03C7"},
    {"Sprache3", hole_Sprache3, 7, 5, u"\u03B7"},

    {"Sprache4", hole_Sprache4, 1, 1, u"\u00D6ffnungslaut"},
    {"Sprache4", hole_Sprache4, 1, 4, u"Vibrant"},
    {"Sprache4", hole_Sprache4, 1, 5, u"Affrikat"},
    {"Sprache4", hole_Sprache4, 2, 4, u"R"},
    {"Sprache4", hole_Sprache4, 3, 4, u"R"},
    {"Sprache4", hole_Sprache4, 5, 1, u"h"},
    {"Sprache4", hole_Sprache4, 6, 1, u"KV"},
    {"Sprache4", hole_Sprache4, 6, 2, u"VK"},
    {"Sprache4", hole_Sprache4, 6, 4, u"KKV"},
    {"Sprache4", hole_Sprache4, 6, 5, u"KVKK"},
    {"Sprache4", hole_Sprache4, 6, 6, u"KKVK"},
    {"Sprache4", hole_Sprache4, 6, 7, u"KKVKK"},
    {"Sprache4", hole_Sprache4, 7, 1, u"Eingeschr\u00E4nkte Motorik der Sprechwerkzeuge (Lippen, Zunge, Gaumen)"},
    {"Sprache4", hole_Sprache4, 7, 2, u"Organische Ver\u00E4nderungen im Mund- und Gesichtsbereich"},
    {"Sprache4", hole_Sprache4, 7, 4, u"Zahnbesonderheiten"},

    {"Sprache5", hole_Sprache5, 1, 1, u"Auslassung unbetonter Silben"},
    {"Sprache5", hole_Sprache5, 1, 2, u"Vereinfachung mehrsilbiger W\u00F6rter"},
    {"Sprache5", hole_Sprache5, 1, 5, u"Auslassung initialer Konsonanten"},
    {"Sprache5", hole_Sprache5, 2, 1, u"Plosivierung"},
    {"Sprache5", hole_Sprache5, 2, 4, u"Alveolarisierung"},
    {"Sprache5", hole_Sprache5, 3, 1, u"Assimilation"},

    {"Sprache6", hole_Sprache6, 1, 1, u"R\u00FCckgriff auf Verst\u00E4ndigungsm\u00F6glichkeiten der vorsprachlichen Kommunikation."},
    {"Sprache6", hole_Sprache6, 2, 3, u"Ausweichende Antworten"},
    {"Sprache6", hole_Sprache6, 3, 2, u"Andere W\u00F6rter des semantischen Feldes"},
    {"Sprache6", hole_Sprache6, 3, 3, u"Lautlich \u00E4hnliche W\u00F6rter"},
    {"Sprache6", hole_Sprache6, 4, 1, u"Kind fragt nach"},
    {"Sprache6", hole_Sprache6, 4, 3, u"H\u00F6rerinitiierte Korrekturen"},
    {"Sprache6", hole_Sprache6, 4, 4, u"\u00DCbernahme von Fremdkorrekturen"},
    {"Sprache6", hole_Sprache6, 4, 6, u"Definitionen"},
    {"Sprache6", hole_Sprache6, 5, 2, u"Altersentsprechend (passiv)"},
    {"Sprache6", hole_Sprache6, 6, 1, u"Kann Klassifizierungsmerkmale finden"},
    {"Sprache6", hole_Sprache6, 6, 2, u"Verwendet Oberbegriffe"},

    {"Sprache7", hole_Sprache7, 1, 1, u"st-Markierung"},
    {"Sprache7", hole_Sprache7, 1, 3, u"Dativmarkierung"},
    {"Sprache7", hole_Sprache7, 2, 2, u"Struktur: Subjekt-Pr\u00E4dikat-Objekt"},
    {"Sprache7", hole_Sprache7, 2, 4, u"Gebrauch von Pr\u00E4positionen"},
    {"Sprache7", hole_Sprache7, 2, 5, u"Gebrauch von Konjunktionen"},
    {"Sprache7", hole_Sprache7, 3, 1, u"Relativsatz"},
    {"Sprache7", hole_Sprache7, 3, 4, u"Temporalsatz"},

    {"Sprache8", hole_Sprache8, 1, 1, u"Kind nimmt Gespr\u00E4chsangebote an"},
    {"Sprache8", hole_Sprache8, 1, 4, u"Kind reagiert auf Ansprache nur mimisch-gestisch"},
    {"Sprache8", hole_Sprache8, 1, 5, u"Kind reagiert auf Ansprache nicht"},
    {"Sprache8", hole_Sprache8, 2, 1, u"Kind \u00E4u\u00DFert sich spontan"},
    {"Sprache8", hole_Sprache8, 2, 3, u"H\u00E4lt Sprecher-H\u00F6rerwechsel ein"},
    {"Sprache8", hole_Sprache8, 3, 3, u"Gegen\u00FCber bestimmten Personen"},
    {"Sprache8", hole_Sprache8, 3, 4, u"Regelm\u00E4\u00DFig wiederkehrend"},
    {"Sprache8", hole_Sprache8, 3, 5, u"Zeigt unbewegten Gesichts- und K\u00F6rperausdruck"},
    {"Sprache8", hole_Sprache8, 4, 1, u"Lautst\u00E4rke"},
    {"Sprache8", hole_Sprache8, 4, 5, u"Modulation"},
    {"Sprache8", hole_Sprache8, 5, 1, u"Wiederholung von Lauten und Silben"},
    {"Sprache8", hole_Sprache8, 5, 3, u"\u00DCberhastetes Sprachtempo"},
    {"Sprache8", hole_Sprache8, 5, 6, u"Dehnung von mehr als einer Sekunde Dauer"},
    {"Sprache8", hole_Sprache8, 6, 1, u"Stille Pausen (Satzanfang oder im Satz)"},
    {"Sprache8", hole_Sprache8, 6, 3, u"Verspannungen/Mitbewegungen"},
    {"Sprache8", hole_Sprache8, 6, 6, u"Soziales Vermeidungsverhalten"},
    {"Sprache8", hole_Sprache8, 7, 1, u"Autistische Z\u00FCge"},
    {"Sprache8", hole_Sprache8, 7, 3, u"St\u00F6rungsbewusstsein"},
};

// Carries one TextCase per run, so each sampled cell is a test of its own and one wrong text does
// not hide the others.
class SpeechCatalogueText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(SpeechCatalogueText, StatementIsKeptLetterForLetter)
{
    const TextCase &sample = GetParam();
    // Turns the 1-based position into indexes: column 2, row 4 of Sprache7 is items[1][3].
    const std::u16string_view actual = sample.routine().items[sample.column - 1][sample.row - 1];
    // Compared as UTF-16 first, so a look-alike symbol cannot pass through a lossy conversion.
    EXPECT_TRUE(actual == sample.text) << sample.grid << " column " << sample.column << ", row " << sample.row
                                       << ": \"" << utf8(actual) << "\" instead of \"" << utf8(sample.text) << '"';
}

INSTANTIATE_TEST_SUITE_P(Samples, SpeechCatalogueText, ::testing::ValuesIn(textCases),
                         [](const ::testing::TestParamInfo<TextCase> &info) {
                             // Grid, column and row make the name, for example Sprache4_6_7.
                             // Listing the same cell twice would give two tests the same name,
                             // which gtest rejects.
                             return std::string(info.param.grid) + "_" + std::to_string(info.param.column) + "_"
                                 + std::to_string(info.param.row);
                         });

// The sound charts label their rows in column 1 with the manner of articulation; those labels
// are ordinary statements and must follow the rows of the sounds exactly.
TEST(SpeechCatalogue, SoundChartsOfPlosivesToAffricatesShareTheirRowLabels)
{
    // In row order, so labels[0] belongs to row 1. The loop below runs to 7, the length of this
    // array, and both must change together.
    const std::u16string_view labels[] = {u"Plosiv Fortis", u"Plosiv Lenis", u"Frikativ Fortis", u"Frikativ Lenis",
                                          u"Nasal", u"Lateral", u"Affrikat"};
    // The braces form a list of function pointers, which works because the three routines have the
    // same signature.
    for (const Catalogue &(*routine)() : {hole_Sprache1, hole_Sprache2, hole_Sprache3}) {
        for (int r = 1; r <= 7; ++r)
            EXPECT_EQ(utf8(routine().items[0][r - 1]), utf8(labels[r - 1])) << "row " << r;
    }
    // The fourth chart has its own row order, with an additional first row and "Vibrant", and
    // without the split into Fortis and Lenis, so it cannot share the seven labels above. Its rows
    // 6 and 7 have no label.
    const std::u16string_view fourth[] = {u"\u00D6ffnungslaut", u"Nasal", u"Lateral", u"Vibrant", u"Affrikat"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(utf8(hole_Sprache4().items[0][r - 1]), utf8(fourth[r - 1])) << "row " << r;
}

} // namespace
