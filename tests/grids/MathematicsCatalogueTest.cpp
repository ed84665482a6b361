// Checks the seven mathematics grid catalogues: their shape, headings and sample statements.

#include "grids/Catalogue.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// UTF-8 so that a failing comparison prints the umlauts readably.
std::string utf8(std::u16string_view text)
{
    // The size is passed explicitly because a string view need not end in a terminating zero.
    // QChar wraps one UTF-16 code unit, so the char16_t data can be read through a QChar pointer
    // without converting it first. An empty view gives an empty std::string, so an unused
    // catalogue entry compares equal to an expected u"".
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())).toStdString();
}

// Expected outline of one catalogue. The parameterised tests below walk the real catalogue and
// compare it with these values, so a grid that gains a column, a row or a statement needs its
// entry in shapes() changed as well. Columns and rows count from 1 here, while the vectors are
// indexed from 0.
struct GridShape
{
    // Becomes the last part of the test's name, so it has to be unique among the entries and
    // consist of letters, digits and underscores, as GoogleTest demands of parameter names.
    const char *name;
    // Holding the function instead of its result means that building the table calls no catalogue
    // routine. The call happens inside a running test, through catalogue().
    const Catalogue &(*routine)();
    // Width of the used block. The vectors columnHeadings and lastRow must both have exactly this
    // many entries, since they are indexed by column.
    int columns;
    // Height of the used block, which in each entry equals the largest value in lastRow. A single
    // column may end earlier.
    int rows;
    // Only the headings in use are listed, in order. Positions after the last one are expected to
    // be empty in the catalogue.
    std::vector<std::u16string_view> headings;
    // Entry c - 1 belongs to column c. Equal texts are allowed: MatheZR1000 has
    // "Addition/Subtraktion" in columns 3 and 6, so a heading alone does not identify a column.
    std::vector<std::u16string_view> columnHeadings;
    // Per column, the last row that holds a statement.
    std::vector<int> lastRow;
    // (column, row) entries left empty although a later row of the same column is used.
    std::vector<std::pair<int, int>> gaps;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// GridShape. Without it, a parameter would be printed as a dump of its raw bytes.
void PrintTo(const GridShape &shape, std::ostream *out) { *out << shape.name; }

// The function-local static is built on the first call, so test registration gets a finished table
// whatever the order in which static objects are initialised. The views inside point to string
// literals, which live as long as the program, so copies of an entry stay valid.
const std::vector<GridShape> &shapes()
{
    // Reading an entry: MatheZR10 is 10 columns by 5 rows, and its second lastRow value is 3, so
    // column 2 must have text in rows 1 to 3 and none from row 4 on. In Mathe910, column 6 ends at
    // row 4 with a gap at (6, 3), which leaves statements in rows 1, 2 and 4.
    static const std::vector<GridShape> table {
        { "MatheZR10", hole_MatheZR10, 10, 5, { u"Pränumerik", u"Zahlenraum bis 10" },
            { u"Visumotorische Koordination", u"Figur-Grund-Diskrimination", u"Wahrnehmung",
                u"Klassifikation/Seriation", u"Invarianz", u"Zählen", u"Menge-Zahl-Zuordnung", u"Zahlbeziehungen",
                u"Mengen-zerlegung", u"Addition und Subtraktion" },
            { 4, 3, 5, 5, 3, 5, 3, 3, 3, 5 }, {} },
        { "MatheZR100", hole_MatheZR100, 9, 6, { u"Zahlenraum bis 20", u"Zahlenraum bis 100" },
            { u"Zählen", u"Zahldarstellung", u"Zahlbeziehungen", u"Rechenoperationen", u"ZR bis 100 erfassen",
                u"Addition/Subtraktion ohne Zehnerübergang", u"Addition/Subtraktion mit Zehnerübergang", u"1 x 1",
                u"1 : 1" },
            { 6, 5, 6, 6, 6, 5, 6, 5, 5 }, {} },
        { "MatheZR1000", hole_MatheZR1000, 7, 7, { u"Zahlenraum bis 1.000", u"Zahlenraum bis 1.000.000" },
            { u"Orientierung im ZR", u"Zahlendarstellung", u"Addition/Subtraktion", u"Multiplikation/Division",
                u"ZR bis 1.000.000 erfassen", u"Addition/Subtraktion", u"Multiplikation/Division" },
            { 4, 5, 7, 5, 5, 7, 6 }, {} },
        { "MatheU", hole_MatheU, 11, 7, { u"Sachrechnen", u"Geometrie" },
            { u"Gewicht", u"Länge", u"Uhrzeit", u"Geld", u"Daten", u"Formen", u"Körper", u"Flächen", u"Symmetrie",
                u"Zeichnen", u"Orientierung" },
            { 6, 6, 7, 6, 7, 7, 5, 6, 4, 4, 6 }, {} },
        { "Mathe56", hole_Mathe56, 13, 6, { u"Arithmetik/Algebra", u"Geometrie", u"Funktionen", u"Stochastik" },
            { u"Bruchrechnung I", u"Bruchrechnung II", u"Größen I", u"Größen II", u"Dezimalzahlen", u"Formen",
                u"Formen KS", u"Körper", u"Berechnungen Formen/Körper", u"Winkel", u"Längen", u"Zuordnungen",
                u"Statistik" },
            { 6, 4, 6, 6, 6, 6, 3, 4, 6, 3, 5, 3, 6 }, {} },
        { "Mathe78", hole_Mathe78, 13, 6, { u"Arithmetik/Algebra", u"Geometrie", u"Funktionen", u"Stochastik" },
            { u"Bruchrechnung I", u"Bruchrechnung II", u"Rationale Zahlen", u"Gleichungen", u"Formen", u"Körper",
                u"Berechnungen Formen/Körper", u"Zuordnungen I", u"Zuordnungen II", u"Prozentrechnung I",
                u"Prozentrechnung II", u"Statistik", u"Wahrscheinlichkeitsrechnung" },
            { 5, 4, 6, 5, 4, 3, 6, 5, 5, 6, 2, 6, 4 }, {} },
        { "Mathe910", hole_Mathe910, 12, 6, { u"Arithmetik/Algebra", u"Geometrie", u"Funktionen", u"Stochastik" },
            { u"Potenzrechnung", u"Gleichungen", u"Formen", u"Körper", u"Berechnungen Formen/Körper I",
                u"Berechnungen Formen/Körper II", u"Zuordnungen I", u"Zuordnungen II", u"Prozentrechnung/Zinsrechnung",
                u"Zinsrechnung", u"Statistik", u"Wahrscheinlichkeitsrechnung" },
            { 6, 5, 3, 5, 6, 4, 6, 4, 4, 3, 6, 5 }, { { 6, 3 } } },
    };
    return table;
}

// Runs each TEST_P below once for each entry of shapes(): six tests by seven grids give 42 cases.
// The helpers translate between the 1-based positions of the table and the 0-based arrays of the
// catalogue, so the tests can speak in columns and rows as their failure messages do.
class MathematicsCatalogueShape : public testing::TestWithParam<GridShape>
{
protected:
    // Calls the routine again on each use. Code that takes begin() and end() from two separate
    // calls depends on both returning a reference to the same object.
    const Catalogue &catalogue() const { return GetParam().routine(); }
    // The outer index is the column and the inner one the row, each reduced by one: item(6, 3)
    // reads items[5][2]. No range check is added here, so callers must stay within 1 to
    // MAX_COLUMNS and 1 to MAX_ROWS.
    std::u16string_view item(int column, int row) const { return catalogue().items[column - 1][row - 1]; }
    bool isGap(int column, int row) const
    {
        // A linear search is enough, as the list is empty for all grids but Mathe910, which has a
        // single gap.
        for (const auto &gap : GetParam().gaps) {
            if (gap.first == column && gap.second == row)
                return true;
        }
        return false;
    }
};

TEST_P(MathematicsCatalogueShape, HeadingsInOrderAndNoMore)
{
    const GridShape &shape = GetParam();
    // The loop below stops at MAX_HEADINGS, so a longer expected list would have its surplus
    // entries silently ignored. Stopping here makes that a failure.
    ASSERT_LE(shape.headings.size(), std::size_t(Catalogue::MAX_HEADINGS));
    // Runs over all heading positions, not just the expected ones. With two expected headings,
    // positions 0 and 1 are compared with text and the later ones with an empty string, which
    // catches a surplus heading.
    for (int k = 0; k < Catalogue::MAX_HEADINGS; ++k) {
        const std::u16string_view expected = k < int(shape.headings.size()) ? shape.headings[k] : u"";
        EXPECT_EQ(utf8(catalogue().headings[k]), utf8(expected)) << "heading " << k + 1;
    }
}

TEST_P(MathematicsCatalogueShape, EveryColumnOfTheBlockHasItsHeadingAndNoOtherColumnHasOne)
{
    const GridShape &shape = GetParam();
    // ASSERT rather than EXPECT, because the loop reads columnHeadings[c - 1] for each c up to
    // columns and a shorter vector would be read past its end.
    ASSERT_EQ(int(shape.columnHeadings.size()), shape.columns);
    // lastRow is not read in this test. The check concerns the table itself, because the test of
    // the items indexes lastRow by column in the same way.
    ASSERT_EQ(int(shape.lastRow.size()), shape.columns);
    // Going on to MAX_COLUMNS is what proves the second half of the test's name: a column beyond
    // the block must have an empty heading.
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        const std::u16string_view expected = c <= shape.columns ? shape.columnHeadings[c - 1] : u"";
        EXPECT_EQ(utf8(catalogue().columnHeadings[c - 1]), utf8(expected)) << "column " << c;
        if (c <= shape.columns) {
            // The comparison above would also pass if the expected and the actual heading were
            // both empty. This line rules that out for columns inside the block.
            EXPECT_FALSE(catalogue().columnHeadings[c - 1].empty()) << "column " << c;
        }
    }
}

TEST_P(MathematicsCatalogueShape, ItemsFillEachColumnDownToItsLastStatement)
{
    const GridShape &shape = GetParam();
    for (int c = 1; c <= shape.columns; ++c) {
        // A last row below the block would contradict NothingStandsOutsideTheBlock, which demands
        // empty entries there. The mistake would lie in the table, so the test ends at once.
        ASSERT_LE(shape.lastRow[c - 1], shape.rows) << "column " << c;
        int count = 0;
        // Rows are followed to MAX_ROWS instead of to the end of the block, so text after a
        // column's last statement is noticed wherever it stands.
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r) {
            // For column 6 of Mathe910, with last row 4 and a gap at row 3, this gives true, true,
            // false, true and then false for the remaining rows.
            const bool expectText = r <= shape.lastRow[c - 1] && !isGap(c, r);
            EXPECT_EQ(!item(c, r).empty(), expectText) << "column " << c << ", row " << r;
            // Counts what the catalogue really holds, independently of expectText, for the total
            // checked after the loop.
            count += item(c, r).empty() ? 0 : 1;
        }
        // Only the gaps of the current column count; the lambda captures c by value and compares
        // it with the column of each pair.
        const auto gapsInColumn
            = std::count_if(shape.gaps.begin(), shape.gaps.end(), [c](const auto &gap) { return gap.first == c; });
        // Checks the gap list as well as the catalogue. A gap entered twice, or one placed after
        // the last row, leaves the row checks above unaffected but is subtracted here. If (6, 3)
        // stood twice for Mathe910, the column would hold 3 statements against an expected 4 - 2 =
        // 2.
        EXPECT_EQ(count, shape.lastRow[c - 1] - int(gapsInColumn)) << "column " << c;
    }
}

TEST_P(MathematicsCatalogueShape, NothingStandsOutsideTheBlock)
{
    const GridShape &shape = GetParam();
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r) {
            // Takes in the columns to the right of the block at full height and the rows beneath
            // it. For MatheZR10 both (11, 1) and (3, 6) qualify. The columns to the right matter
            // most, since the test of the items stops at the last column of the block.
            if (c > shape.columns || r > shape.rows) {
                EXPECT_TRUE(item(c, r).empty()) << "column " << c << ", row " << r << ": " << utf8(item(c, r));
            }
        }
    }
}

// The catalogue has no text with a leading, trailing or doubled blank, so any such blank is a typing error.
TEST_P(MathematicsCatalogueShape, TextsHaveNoStrayBlanksOrBrokenCharacters)
{
    // Gathers views, not copies of the texts, from the whole catalogue. Headings, column headings
    // and items then pass through the same checks, including entries outside the block.
    std::vector<std::u16string_view> texts(catalogue().headings.begin(), catalogue().headings.end());
    texts.insert(texts.end(), catalogue().columnHeadings.begin(), catalogue().columnHeadings.end());
    // The items are nested by column, so each column's rows are appended in turn to give one flat
    // list.
    for (const auto &column : catalogue().items)
        texts.insert(texts.end(), column.begin(), column.end());

    for (const std::u16string_view text : texts) {
        // Unused entries are legitimate here, and front() and back() must not be called on an
        // empty view.
        if (text.empty())
            continue;
        EXPECT_NE(text.front(), u' ') << utf8(text);
        EXPECT_NE(text.back(), u' ') << utf8(text);
        // Searching for two adjacent blanks also finds longer runs, since those contain such a
        // pair.
        EXPECT_EQ(text.find(u"  "), std::u16string_view::npos) << utf8(text);
        // Looks at single UTF-16 units. An "ä" is stored in UTF-8 as the bytes C3 A4; read as
        // Latin-1 these become "Ã" and "¤", so the first of the two gives the mistake away.
        for (const char16_t ch : text) {
            // Control characters, no-break spaces and U+FFFD, and a "Ã" from UTF-8 read as Latin-1.
            const bool broken = ch < 0x20 || (ch >= 0x7f && ch <= 0xa0) || ch == 0xfffd || ch == u'Ã';
            // The cast to int makes the stream print the code as a number, in hexadecimal through
            // std::hex. That identifies characters which would be invisible in the text printed
            // after it.
            EXPECT_FALSE(broken) << "U+" << std::hex << int(ch) << " in " << utf8(text);
        }
    }
}

TEST_P(MathematicsCatalogueShape, EveryItemIsAFirstPersonStatement)
{
    const GridShape &shape = GetParam();
    for (int c = 1; c <= shape.columns; ++c) {
        for (int r = 1; r <= shape.rows; ++r) {
            // Gaps and the unused ends of short columns are skipped. Whether an entry may be empty
            // is decided by the test of the items.
            if (!item(c, r).empty()) {
                // The blank belongs to the prefix, so a longer word that merely begins with "Ich"
                // does not pass. Nothing after the prefix is examined.
                EXPECT_TRUE(item(c, r).starts_with(u"Ich "))
                    << "column " << c << ", row " << r << ": " << utf8(item(c, r));
            }
        }
    }
}

// ValuesIn copies the entries of shapes(), and the lambda replaces the default numeric suffix by
// the grid's name. A case is then called
// AllGrids/MathematicsCatalogueShape.HeadingsInOrderAndNoMore/MatheZR10, which can be used in a
// test filter.
INSTANTIATE_TEST_SUITE_P(AllGrids, MathematicsCatalogueShape, testing::ValuesIn(shapes()),
    [](const testing::TestParamInfo<GridShape> &info) { return std::string(info.param.name); });

// One cell of one catalogue with its expected wording. The shape tests show only that a cell is
// filled and begins correctly; a sample pins the text itself and thereby also shows that it stands
// in the right column and row.
struct Sample
{
    const Catalogue &(*routine)();
    // Label for the failure message only. The grid that is really read is chosen by routine, so
    // the two have to be kept in step by hand.
    const char *grid;
    // Column and row count from 1, as in GridShape.
    int column;
    int row;
    // An empty text is a valid expectation and means that the cell must be empty.
    std::u16string_view text;
};

// A plain TEST, because each sample names its own routine and needs no parameter. The comparison
// is exact down to punctuation: some statements end without a full stop, and adding one on either
// side alone makes the test fail.
TEST(MathematicsCatalogueTexts, SampleStatementsAreExact)
{
    // One statement per line and never split, so that every text can be searched for and compared whole.
    // clang-format off
    const std::vector<Sample> samples {
        { hole_MatheZR10, "ZR bis 10", 1, 1, u"Ich kann Linien/Wege nachspuren." },
        { hole_MatheZR10, "ZR bis 10", 1, 4, u"Ich kann mit Legeplättchen Figuren auslegen und aufkleben." },
        { hole_MatheZR10, "ZR bis 10", 3, 1,
            u"Ich kann Formen in unterschiedlichen Größen, Lagen erkennen, heraussuchen und anmalen." },
        { hole_MatheZR10, "ZR bis 10", 3, 2,
            u"Ich kann in einer vorgegebenen Reihe gleiche oder „falsche“ Figuren wiederfinden." },
        { hole_MatheZR10, "ZR bis 10", 3, 5, u"Ich kann links, rechts, oben und unten benennen." },
        { hole_MatheZR10, "ZR bis 10", 4, 3, u"Ich kann Gegenstände nach der Größe ordnen." },
        { hole_MatheZR10, "ZR bis 10", 6, 1, u"Ich kann automatisiert vorwärts und rückwärts zählen." },
        { hole_MatheZR10, "ZR bis 10", 8, 1, u"Ich kann Mengen nach „mehr“ und „weniger“ unterscheiden." },
        { hole_MatheZR10, "ZR bis 10", 8, 2,
            u"Ich kennen die Relationszeichen und setze sie bei Mengenvergleichen richtig ein." },
        { hole_MatheZR10, "ZR bis 10", 9, 2, u"Ich kann alle Zerlegungs-möglichkeiten finden und darstellen." },
        { hole_MatheZR10, "ZR bis 10", 10, 5, u"Ich nutze und löse Tausch-, Nachbar-, Umkehraufgaben." },

        { hole_MatheZR100, "ZR bis 100", 1, 1, u"Ich kann automatisiert vorwärts und rückwärts zählen." },
        { hole_MatheZR100, "ZR bis 100", 1, 6, u"Ich kann in Schritten vorwärts/rückwärts zählen." },
        { hole_MatheZR100, "ZR bis 100", 2, 4,
            u"Ich kenne die Zehner – Einer – Struktur und kann daraus Zahlen ableiten." },
        { hole_MatheZR100, "ZR bis 100", 3, 6,
            u"Ich kenn die vier Aufgaben aus dem Teil-Ganzes-Schema und nutze sie für Rechenoperationen." },
        { hole_MatheZR100, "ZR bis 100", 4, 3,
            u"Ich kann Zehneranalogien herstellen und damit Additions-/ Subtraktionsaufgaben lösen." },
        { hole_MatheZR100, "ZR bis 100", 7, 1, u"Ich kann Plusaufgaben mit Übergang bei den Einerzahlen rechnen." },
        { hole_MatheZR100, "ZR bis 100", 7, 6, u"Ich kann Aufgaben bis 100 flexibel lösen." },
        { hole_MatheZR100, "ZR bis 100", 9, 1,
            u"Ich kann Zusammenhänge zwischen Multiplikation und Division herstellen." },
        { hole_MatheZR100, "ZR bis 100", 9, 5, u"Ich kann Aufgaben des 1:1 flexibel lösen." },

        { hole_MatheZR1000, "ZR bis 1.000", 1, 1,
            u"Ich kann Zahlen lesen und schreiben, zerlegen, bündeln und darstellen (HZE)." },
        { hole_MatheZR1000, "ZR bis 1.000", 1, 4, u"Ich kann Zahlen vergleichen und der Größe nach sortieren." },
        { hole_MatheZR1000, "ZR bis 1.000", 2, 4,
            u"Ich kenne die Zehner – Einer – Struktur und kann daraus Zahlen ableiten." },
        { hole_MatheZR1000, "ZR bis 1.000", 3, 7, u"Ich kann die schriftliche Subtraktion." },
        { hole_MatheZR1000, "ZR bis 1.000", 4, 2,
            u"Ich kann die Aufgaben des 10er/ 100er /1000er Einmaleins flexibel lösen." },
        { hole_MatheZR1000, "ZR bis 1.000", 5, 1,
            u"Ich kann Zahlen lesen und schreiben, zerlegen, bündeln und im Stellenwertsystem erfassen (M HT ZT T H Z E)." },
        { hole_MatheZR1000, "ZR bis 1.000", 5, 3,
            u"Ich kann Vorgänger, Nachfolger und Nachbarzehner /-hunderter/ -tausender bestimmen." },
        { hole_MatheZR1000, "ZR bis 1.000", 5, 4, u"Ich kann Zahlen vergleichen und der Größe nach sortieren." },
        { hole_MatheZR1000, "ZR bis 1.000", 6, 7, u"Ich kann schriftlich mit Dezimalzahlen rechnen (-)." },
        { hole_MatheZR1000, "ZR bis 1.000", 7, 6, u"Ich kann Überschlagen (Kontrollfunktion)." },

        { hole_MatheU, "Unterstufe", 1, 1, u"Ich habe eine realistische Vorstellung von Gewichten." },
        { hole_MatheU, "Unterstufe", 3, 1, u"Ich kann den Tageszeiten, Jahreszeiten, Monate, Tage ordnen." },
        { hole_MatheU, "Unterstufe", 3, 7, u"Ich kann eine Zeitspanne berechnen." },
        { hole_MatheU, "Unterstufe", 5, 7, u"Ich kann Wahrscheinlichkeiten schätzen." },
        { hole_MatheU, "Unterstufe", 7, 1, u"Ich kann Körper benennen (Kugel, Quader, Würfel)." },
        { hole_MatheU, "Unterstufe", 8, 6, u"Ich kann mit Maßstäben umgehen." },
        { hole_MatheU, "Unterstufe", 10, 4, u"Ich weiß was „parallel“ bedeutet." },
        { hole_MatheU, "Unterstufe", 11, 2,
            u"Ich kenne an, auf, hinter, neben, in, über, unter, vor und zwischen." },
        { hole_MatheU, "Unterstufe", 11, 6, u"Ich kann Pläne anfertigen." },

        { hole_Mathe56, "Mathe 5/6", 1, 1,
            u"Ich kann einfache Bruchteile an Objekten, durch Symbole etc. darstellen." },
        { hole_Mathe56, "Mathe 5/6", 1, 6, u"Ich kann mit einfachen Brüchen subtrahieren." },
        { hole_Mathe56, "Mathe 5/6", 1, 2, u"Ich kann Brüche als Größe deuten." },
        { hole_Mathe56, "Mathe 5/6", 2, 4,
            u"Ich kann Prozentzahlen als andere Darstellungsform von Brüchen deuten." },
        { hole_Mathe56, "Mathe 5/6", 4, 2, u"Ich kann Gewichtsangaben in die verschiedenen Einheiten umwandeln" },
        { hole_Mathe56, "Mathe 5/6", 5, 4, u"Ich kann Dezimalzahlen subtrahieren" },
        { hole_Mathe56, "Mathe 5/6", 5, 2, u"Ich kann Dezimalzahlen der Größe nach ordnen." },
        { hole_Mathe56, "Mathe 5/6", 6, 2,
            u"Ich kann mit den Grundbegriffen der ebenen Geometrie arbeiten (Punkt, Gerade...)" },
        { hole_Mathe56, "Mathe 5/6", 7, 1, u"Ich weiß, wie das ebene Koordinatensystem angelegt ist." },
        { hole_Mathe56, "Mathe 5/6", 9, 1, u"Ich weiß, was ein Flächeninhalt und der Umfang ist." },
        { hole_Mathe56, "Mathe 5/6", 10, 1, u"Ich kenne die verschiedenen Winkelarten (spitz, stumpf, ...)." },
        { hole_Mathe56, "Mathe 5/6", 11, 4, u"Ich kann eine Figur vergrößern (Maßstab)." },
        { hole_Mathe56, "Mathe 5/6", 11, 5, u"Ich kann eine Figur verkleinern (Maßstab)." },
        { hole_Mathe56, "Mathe 5/6", 12, 2,
            u"Ich kann Zahlzusammenhänge und Zahl- bzw. Größenbeziehungen in Tabellen und Diagrammen darstellen." },
        // Rows 1 and 3 carry the same statement; both are the catalogue's own wording.
        { hole_Mathe56, "Mathe 5/6", 12, 1,
            u"Ich kann einfache Zusammenhänge zwischen Zahlen und Größen lesen und interpretieren." },
        { hole_Mathe56, "Mathe 5/6", 12, 3,
            u"Ich kann einfache Zusammenhänge zwischen Zahlen und Größen lesen und interpretieren." },
        { hole_Mathe56, "Mathe 5/6", 13, 3, u"Ich kann gesammelte Daten in (Säulen-) Diagrammen darstellen." },
        { hole_Mathe56, "Mathe 5/6", 13, 6, u"Ich kann relative Häufigkeiten bestimmen." },

        { hole_Mathe78, "Mathe 7/8", 1, 1, u"Ich kann zwei Brüche gleichnamig machen." },
        { hole_Mathe78, "Mathe 7/8", 1, 5,
            u"Ich kann die Subtraktion von zwei ungleichnamigen Brüchen in konkreten Sachsituationen durchführen." },
        { hole_Mathe78, "Mathe 7/8", 4, 2, u"Ich weiß wie ich eine Gleichung umformen kann." },
        { hole_Mathe78, "Mathe 7/8", 5, 4, u"Ich kann Dreiecke mit gegebenen Winkel- und Seitenmaßen zeichnen." },
        { hole_Mathe78, "Mathe 7/8", 6, 2, u"Ich kann Schrägbilder von Würfeln und Quadern anfertigen." },
        { hole_Mathe78, "Mathe 7/8", 9, 1,
            u"Ich kann Zweisätze berechnen (Einheit – Mehrheit bzw. Mehrheit – Einheit)." },
        { hole_Mathe78, "Mathe 7/8", 11, 2, u"Ich kann den Prozentsatz mit der entsprechenden Formel berechnen." },
        { hole_Mathe78, "Mathe 7/8", 12, 2,
            u"Ich kann einem Diagramm (Säulen-, Balken-, Kreisdiagramm) Informationen entnehmen." },
        { hole_Mathe78, "Mathe 7/8", 13, 4,
            u"Ich kann mit Hilfe relativer Wahrscheinlichkeiten Chancen und Risiken beurteilen." },

        { hole_Mathe910, "Mathe 9/10", 1, 1,
            u"Ich kann Potenzen darstellen (Zehnerpotenz, Potenzen mit ganzzahligen Exponenten)." },
        { hole_Mathe910, "Mathe 9/10", 1, 5, u"Ich kenne die Potenzgesetze" },
        { hole_Mathe910, "Mathe 9/10", 3, 1, u"Ich weiß, was ein Maßstab ist und wofür er verwendet wird." },
        { hole_Mathe910, "Mathe 9/10", 3, 2, u"Ich kann einfache Figuren maßstabsgetreu vergrößern." },
        { hole_Mathe910, "Mathe 9/10", 3, 3, u"Ich kann einfache Figuren maßstabsgetreu verkleinern." },
        { hole_Mathe910, "Mathe 9/10", 4, 1,
            u"Ich kann Körper (Prismen, Zylinder, Py-ramiden, Kegel und Kugel) erkennen, benennen und beschreiben." },
        { hole_Mathe910, "Mathe 9/10", 6, 1, u"Ich weiß wozu ich den Satz des Pythagoras nutzen kann." },
        { hole_Mathe910, "Mathe 9/10", 6, 2, u"Ich kenne die Winkelfunktionen Sinus, Kosinus und Tangens." },
        { hole_Mathe910, "Mathe 9/10", 6, 3, u"" },
        { hole_Mathe910, "Mathe 9/10", 6, 4,
            u"Ich kann die Winkelfunktionen Sinus, Kosinus und Tangens zur Berechnung in einem Dreieck anwenden." },
        { hole_Mathe910, "Mathe 9/10", 7, 3, u"Ich kann Funktionen in Wertetabellen, darstellen." },
        { hole_Mathe910, "Mathe 9/10", 12, 3,
            u"Ich kann ein Baumdiagramm zeichnen und weiß wofür ich diese Darstellungsweise nutze." },
        { hole_Mathe910, "Mathe 9/10", 12, 5,
            u"Ich kann zweistellige Zufallsexperimente in einem Baumdiagramm darstellen." },
    };
    // clang-format on

    for (const Sample &sample : samples) {
        // Subtracts one from column and row itself, as the fixture's item() is not available in a
        // plain TEST. The sample for Mathe 9/10 at column 6, row 3 reads items[5][2] and expects
        // an empty text, matching the gap listed in shapes(). EXPECT lets the loop continue, so
        // one run reports all the samples that differ, each with its grid and position.
        EXPECT_EQ(utf8(sample.routine().items[sample.column - 1][sample.row - 1]), utf8(sample.text))
            << sample.grid << ", column " << sample.column << ", row " << sample.row;
    }
}

} // namespace
