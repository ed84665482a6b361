// Tests of the five English competency-grid catalogues: their shape and their exact texts.
#include "grids/Catalogue.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Routine = const Catalogue &(*)();

// Comparing converted strings lets a failure show readable text instead of code units. The length
// is passed along because a string_view need not end in a null character.
std::string utf8(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())).toStdString();
}

// Expected outline of one catalogue and the parameter of the EnglishCatalogue tests. It holds
// counts and the block headings in full; the wording of single items is left to the samples.
struct GridShape
{
    // Used unchanged as the last part of the test name, so it must be unique and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char *name; // test name, after the sub-tab caption
    // Serves both to fetch the catalogue and, by its address, as the key that ties samples to this
    // grid.
    Routine routine;
    int columns;
    // Upper limit for every entry of itemsPerColumn; a larger entry aborts the item test as a
    // mistake in this table.
    int rows;
    std::vector<std::u16string_view> headings;
    // One entry per column, from the left. As columns have no gaps, the count alone tells which
    // rows are filled: 5 means rows 1 to 5.
    std::vector<int> itemsPerColumn;
    // Sum of the lengths of all item texts, so that a lost or added character anywhere shows.
    int itemCharacters;
};

// When a catalogue text changes in length, itemCharacters must change with it, and so must the
// column's count when an item comes or goes. The first grid, for example, has 14 counts that add
// up to 47 items, whose lengths together make 2748 UTF-16 units.
const GridShape shapes[] = {
    {"Englisch_1_2", hole_Englisch1, 14, 6,
     {u"Kommunikation – sprachliches Handeln", u"Interkulturelles Lernen",
      u"Verfügbarkeit von sprachlichen Mitteln", u"Methoden"},
     {6, 5, 5, 3, 3, 2, 3, 1, 2, 5, 5, 1, 4, 2},
     2748},
    {"Englisch_3_4", hole_Englisch2, 15, 7,
     {u"Kommunikation – sprachliches Handeln", u"Interkulturelles Lernen",
      u"Verfügbarkeit von sprachlichen Mitteln", u"Methoden"},
     {6, 5, 6, 4, 5, 3, 7, 4, 2, 3, 7, 7, 3, 7, 4},
     4391},
    {"Englisch_5_6", hole_Englisch3, 19, 7,
     {u"Kommunikative Kompetenzen", u"Interkulturelle Kompetenzen", u"Methodische Kompetenzen",
      u"Kompetenzen zur Verfügbarkeit von sprachlichen Mitteln und Sprachbewusstheit"},
     {7, 7, 7, 7, 5, 2, 5, 3, 3, 2, 7, 4, 7, 4, 4, 7, 7, 2, 2},
     5080},
    {"Englisch_7_8", hole_Englisch4, 18, 7,
     {u"Kommunikative Kompetenzen", u"Interkulturelle Kompetenzen", u"Methodische Kompetenzen",
      u"Kompetenzen zur Verfügbarkeit von sprachlichen Mitteln und sprachlicher Korrektheit"},
     {3, 4, 6, 7, 7, 3, 3, 4, 2, 1, 7, 6, 3, 5, 6, 3, 5, 3},
     4667},
    {"Englisch_9_10", hole_Englisch5, 18, 7,
     {u"Kommunikative Kompetenzen", u"Interkulturelle Kompetenzen", u"Methodische Kompetenzen",
      u"Kompetenzen zur Verfügbarkeit von sprachlichen Mitteln und sprachlicher Korrektheit"},
     {5, 5, 5, 4, 6, 2, 5, 4, 4, 3, 6, 5, 7, 2, 7, 6, 1, 3},
     5011},
};

// GoogleTest finds this overload through the namespace of GridShape and prints the name in place
// of a dump of the object's bytes.
void PrintTo(const GridShape &shape, std::ostream *out)
{
    *out << shape.name;
}

// Row 0 marks a column heading.
struct Sample
{
    Routine routine;
    // Counted from 1, as in the failure messages; the array index is one less.
    int column;
    int row;
    // Must equal the catalogue text to the last character, unusual spellings, missing full stops
    // and trailing blanks included. A change on one side only makes the comparison fail.
    std::u16string_view text;
};

// The table does two jobs: each entry is compared with the catalogue at its place, and the entries
// also form the list of texts allowed to hold unusual characters. A new item with an ellipsis or a
// typographic dash therefore needs an entry here as well.
const Sample samples[] = {
    {hole_Englisch1, 2, 0, u"Sprechen- an Gesprächen teilnehmen"},
    {hole_Englisch1, 3, 0, u"Sprechen – zusammenhängendes Sprechen"},
    {hole_Englisch1, 7, 0, u"Lebenswelten erschließen und vergleichen"},
    {hole_Englisch1, 13, 0, u"Lernstrategien/Arbeitstechniken"},
    {hole_Englisch1, 14, 0, u"Experimentieren und Reflektieren über Sprache"},
    {hole_Englisch1, 1, 1, u"Ich kann mit Hilfe vertrauten Hörtexten Informationen entnehmen."},
    {hole_Englisch1, 1, 6, u"Ich kann darauf gestisch und mimisch reagieren."},
    {hole_Englisch1, 3, 3, u"Ich trage kurze belkannte Sätze auswendig vor."},
    {hole_Englisch1, 4, 1, u"Ich erkenne einzelne Wörter im Schriftlind und weiß deren Bedeutung."},
    {hole_Englisch1, 8, 1, u"Ich kenne einfache Verhaltensweisen in Begegnungssituationen."},
    {hole_Englisch1, 11, 2,
     u"Ich kann Personen, Gegenstände und Orte benennen und beschreiben (in der 1- und 3. Person)."},
    {hole_Englisch1, 11, 3, u"Ich kenne die regelmäßige Pluralform der Nomen."},
    {hole_Englisch1, 12, 1, u"Ich schreibe nach Vorlage einzelne Wörter richtig."},
    {hole_Englisch1, 14, 1, u"Ich aktiviere mein Weltwissen zur Erschließung von sprachlichen Kontexten."},
    {hole_Englisch1, 14, 2, u"Ich nutze Klangtechniken zum Deutschen."},

    {hole_Englisch2, 3, 0, u"Sprechen – zusammenhängendes Sprechen"},
    {hole_Englisch2, 11, 0, u"Grammatik I"},
    {hole_Englisch2, 12, 0, u"Grammatik II"},
    {hole_Englisch2, 14, 0, u"Lernstrategien und Arbeitstechniken/Medien"},
    {hole_Englisch2, 15, 0, u"Experimentieren und Reflektieren über Sprache"},
    {hole_Englisch2, 1, 1,
     u"Ich verstehe Äußerungen und Hörtexte mit vertrautem Wortschatz und kann ihnen "
     u"Detailinformationen entnehmen."},
    {hole_Englisch2, 1, 6, u"Ich reagiere darauf entsprechend gestisch und mimisch."},
    {hole_Englisch2, 3, 1, u"Ich kann mich nach Vorbereitung mitteilen auch selbstständig konstruierte Sätze)."},
    {hole_Englisch2, 7, 4, u"Ich setze mich mit englischsprachigen Kinderbüchern auseinander. "},
    {hole_Englisch2, 7, 5, u"Ich weiß, dass in GB viele Menschen aus anderen Kulturen leben."},
    {hole_Englisch2, 7, 6, u"Ich vergleiche das mit meiner Lebenswelt. "},
    {hole_Englisch2, 7, 7, u"Ich weiß in welchen Teilen der Welt man sich auf Englisch verständigen kann."},
    {hole_Englisch2, 11, 7, u"adverbs (time, frequency, manner)"},
    {hole_Englisch2, 12, 1, u"prepositions (time, place)"},
    {hole_Englisch2, 12, 3, u"gerund (i like swimming) und present continuous (He´s swimming)"},
    {hole_Englisch2, 12, 5, u"modals (can, have got, munst, would (like))"},
    {hole_Englisch2, 12, 7, u"Ich kann einfache Satzverbindungen herstellen (and/or, but, because)."},
    {hole_Englisch2, 15, 3, u"Ich kann Ähnlichkeiten und Unterschiede zwischen Englisch und Deutsch herausfinden."},
    {hole_Englisch2, 15, 4, u"Ich experimentiere mit Sprache und erschließe mir dadurch Regelmäßigkeiten."},

    {hole_Englisch3, 3, 0, u"Sprechen: an Gesprächen teilnehmen"},
    {hole_Englisch3, 7, 0, u"Lebensplanung und Teilhabe am gesellschaftlichen Leben"},
    {hole_Englisch3, 13, 0, u"Selbstständiges und kooperatives Sprachlernen"},
    {hole_Englisch3, 19, 0, u"Sprachbewusstheit"},
    {hole_Englisch3, 1, 1, u"Ich kann Aufforderungen, Fragen, Erklärungen verstehen."},
    {hole_Englisch3, 1, 7, u"Ich kann Mitteilungen zu Uhrzeiten verstehen."},
    {hole_Englisch3, 3, 3, u"Ich kann Begrüßen und Verabschieden."},
    {hole_Englisch3, 4, 5,
     u"Ich kann Lebenssituationen im Alltag beschreiben (Tagesablauf, Freizeitverhalten, "
     u"schulische Tätigkeiten, .. )."},
    {hole_Englisch3, 5, 5, u"Bilder und graphische Elemente als Sprach- und Schreibanlass nutzen."},
    {hole_Englisch3, 10, 1,
     u"Ich kann fiktive Begegnungssituationen bewältigen (kultursp. "
     u"Verhaltensweisen/Höflichkeitskonventionen)."},
    {hole_Englisch3, 11, 1,
     u"Ich kann unterschiedliche Lese/Hörtechniken einsetzen(statements, multiple choice, "
     u"sentence completion)."},
    {hole_Englisch3, 13, 5, u"Ich kann kurze Phasen in Partner-&Gruppenarbeit in englischer Sprache übernehmen."},
    {hole_Englisch3, 16, 7, u"clauses of comparision"},
    {hole_Englisch3, 17, 7,
     u"Ich kann einfache Strukturen identifizieren, Regelformulierungen verstehen und anwenden."},
    {hole_Englisch3, 19, 1, u"Ich kann sprachliche Regelmäßigkeiten und Abweichungen entdecken."},
    {hole_Englisch3, 19, 2, u"Ich kann sprachliche Phänomene mit sprachlichen Mitteln im Deutschen erkennen."},

    {hole_Englisch4, 12, 0, u"Selbstständiges und kooperatives Sprachlernen"},
    {hole_Englisch4, 13, 0, u"Aussprache und Intonation"},
    {hole_Englisch4, 18, 0, u"Sprachbewusstheit"},
    {hole_Englisch4, 1, 1, u"Ich kann Hauptpunkte von Gesprächen und Diskussionen verstehen."},
    {hole_Englisch4, 1, 3, u"Ich kann Kernaussagen von Durchsagen und Mitteilungen (Bahnhof) verstehen."},
    {hole_Englisch4, 2, 4,
     u"Ich kann in Texten (Liedtext, Gedicht,…)den emotionalen Gehalt und die Grundhaltung verstehen."},
    {hole_Englisch4, 5, 7,
     u"Ich kann eigene Textentwürfe verfassen (Geschichten, Gedichte, Lieder, Werbeanzeigen, …)"},
    {hole_Englisch4, 6, 3, u"Ich kann deutsche Informationen sinngemäß auf Englisch wiedergeben."},
    {hole_Englisch4, 10, 1, u"Ich kann das gelernte Repertoire im Umfeld und auf Reisen anwenden und erweitern."},
    {hole_Englisch4, 11, 4, u"Ich kann eine geleitete Internetrecherche durchführen"},
    {hole_Englisch4, 11, 7,
     u"Ich kann komplexere Textformate erstellen (summary, Pro-und Kontra-Argumentation, "
     u"Bewerbung, Lebenslauf)."},
    {hole_Englisch4, 15, 4, u"Verbote/Erlaubnis, Aufforderungen, Bitten, Wünsche, Erwartungen ausdrücken"},
    {hole_Englisch4, 16, 1, u"relativ clauses"},
    {hole_Englisch4, 16, 3, u"conditional clauses I"},
    {hole_Englisch4, 18, 3, u"Ich kann Hypothesen zu unbekannten grammatikalischen Strukturen bilden."},

    {hole_Englisch5, 11, 0, u"Umgang mit Texten/Medien I"},
    {hole_Englisch5, 16, 0, u"Grammatik"},
    {hole_Englisch5, 17, 0, u"Orthographie"},
    {hole_Englisch5, 1, 1, u"Ich kann den Argumentationen und Diskussionen im classroom discourse folgen."},
    {hole_Englisch5, 1, 5, u"Ich kann Beschreibungen von Abläufen im beruflichen Umfeld verstehen."},
    {hole_Englisch5, 7, 1,
     u"Ich kenne mich aus mit und kann es auf Englisch wiedergeben: Partnerschaft und Beziehung."},
    {hole_Englisch5, 8, 4,
     u"Ich kann meine Erkenntnisse über andere Wertesysteme gezielt nutzen(Verständnis/Toleranz)."},
    {hole_Englisch5, 12, 2,
     u"Ich kann verschiedenen Techniken als Unterstützung nutzen (Stichworte, Gliederung, "
     u"Visualisierung)"},
    {hole_Englisch5, 13, 4, u"Ich kann meinen Lernweg und-erfolg dokumentieren und einschätzen."},
    {hole_Englisch5, 13, 7, u"Ich kann bei Schwierigkeiten Gespräche aufrechterhalten."},
    {hole_Englisch5, 15, 1, u"Mein Wortschatz ist ausreichend groß."},
    {hole_Englisch5, 16, 6, u"conditional clauses III nur rezeptiv"},
    {hole_Englisch5, 17, 1, u"Ich kann typische Wortbausteine als Rechtschreibhilfen nutzen."},
    {hole_Englisch5, 18, 3, u"Ich kann meine Kommunikation selbstständig planen."},
};

// The only texts whose trailing blank belongs to them.
const std::set<std::u16string_view> textsWithTrailingBlank = {
    u"Ich setze mich mit englischsprachigen Kinderbüchern auseinander. ",
    u"Ich vergleiche das mit meiner Lebenswelt. ",
};

// Accepts printable ASCII, 0x20 to 0x7e, and the seven German letters listed. The en dash, the
// ellipsis character and the acute accent in "He´s" fall outside, as does a no-break space, which
// looks just like a plain one.
bool isPlainGerman(char16_t c)
{
    return (c >= 0x20 && c < 0x7f) || std::u16string_view(u"äöüÄÖÜß").find(c) != std::u16string_view::npos;
}

// Carries no state of its own; every TEST_P below runs once for each entry of shapes, so five
// tests and five grids give 25 runs.
class EnglishCatalogue : public ::testing::TestWithParam<GridShape>
{
};

TEST_P(EnglishCatalogue, HeadingsAreExactlyTheGridsOwn)
{
    const GridShape &shape = GetParam();
    const Catalogue &catalogue = shape.routine();
    // Runs over all slots and not just the expected ones: past the end of the list the expected
    // text is empty, so a surplus heading fails too.
    for (int k = 0; k < Catalogue::MAX_HEADINGS; ++k) {
        const std::u16string_view expected = k < int(shape.headings.size()) ? shape.headings[k] : u"";
        EXPECT_EQ(utf8(catalogue.headings[k]), utf8(expected)) << "heading " << k + 1;
    }
}

// One comparison covers both directions. With 14 columns, column 14 must have a heading because 14
// > 14 is false, and column 15 must have none.
TEST_P(EnglishCatalogue, EveryColumnOfTheBlockHasAHeadingAndNoOtherDoes)
{
    const GridShape &shape = GetParam();
    const Catalogue &catalogue = shape.routine();
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c)
        EXPECT_EQ(catalogue.columnHeadings[c - 1].empty(), c > shape.columns) << "column " << c;
}

// Every column is filled from row 1 without gaps, and nothing stands outside the block.
TEST_P(EnglishCatalogue, ItemsFillTheirColumnsFromTheTopInsideTheBlock)
{
    const GridShape &shape = GetParam();
    // Has to stop the test on a mismatch, because the loop below indexes itemsPerColumn by every
    // column up to shape.columns.
    ASSERT_EQ(int(shape.itemsPerColumn.size()), shape.columns);
    const Catalogue &catalogue = shape.routine();
    int characters = 0;
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        // Columns right of the block expect 0 items, which makes any text found there a failure.
        const int expectedCount = c <= shape.columns ? shape.itemsPerColumn[c - 1] : 0;
        ASSERT_LE(expectedCount, shape.rows) << "column " << c;
        // Goes on to MAX_ROWS, beyond the grid's own rows, so that an item below the block is
        // noticed.
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r) {
            const std::u16string_view item = catalogue.items[c - 1][r - 1];
            // With an expected count of 5, rows 1 to 5 must hold text and row 6 onwards must be
            // empty; a gap in row 3 fails as surely as an extra item in row 6.
            EXPECT_EQ(item.empty(), r > expectedCount) << "column " << c << ", row " << r;
            characters += int(item.size());
        }
    }
    // The sum catches a character lost or added in items that no sample covers. It cannot see one
    // letter swapped for another, nor two changes that cancel out.
    EXPECT_EQ(characters, shape.itemCharacters);
}

TEST_P(EnglishCatalogue, NoTextHasStrayBlanksOrControlCharacters)
{
    const Catalogue &catalogue = GetParam().routine();
    // Only views are gathered here; the characters stay in the catalogue that the reference above
    // points to.
    std::vector<std::u16string_view> texts(catalogue.headings.begin(), catalogue.headings.end());
    texts.insert(texts.end(), catalogue.columnHeadings.begin(), catalogue.columnHeadings.end());
    for (const auto &column : catalogue.items)
        texts.insert(texts.end(), column.begin(), column.end());
    for (const std::u16string_view text : texts) {
        // Unused slots are gathered along with the rest and must be skipped first, since front()
        // and back() are undefined on an empty view.
        if (text.empty())
            continue;
        EXPECT_NE(text.front(), u' ') << utf8(text);
        EXPECT_EQ(text.find(u"  "), std::u16string_view::npos) << utf8(text);
        // Only the listed texts may end in a blank. If one of them lost its blank, it would no
        // longer match the set and would pass here; the sample comparison and the character sum
        // catch that case.
        EXPECT_EQ(text.back() == u' ', textsWithTrailingBlank.contains(text)) << utf8(text);
        // Tabs and line breaks lie below 0x20 and fail here.
        for (const char16_t c : text)
            EXPECT_GE(c, 0x20) << utf8(text);
    }
}

// A dash, ellipsis or accent is easily typed as its plain look-alike, so every text that has
// one must be among the texts checked letter for letter.
TEST_P(EnglishCatalogue, EveryTextWithUnusualCharactersIsChecked)
{
    const GridShape &shape = GetParam();
    const Catalogue &catalogue = shape.routine();
    // Block headings count as checked from the start, because HeadingsAreExactlyTheGridsOwn
    // compares each of them in full.
    std::set<std::u16string_view> checked(shape.headings.begin(), shape.headings.end());
    // Only samples of the same grid count, so a text sampled for one catalogue does not vouch for
    // the same text in another.
    for (const Sample &sample : samples)
        if (sample.routine == shape.routine)
            checked.insert(sample.text);

    auto verify = [&](std::u16string_view text) {
        for (const char16_t c : text) {
            if (!isPlainGerman(c)) {
                // Looks the text up by its content, not its place; that it stands in the right
                // column and row is checked by SampledTextsMatchLetterForLetter.
                EXPECT_TRUE(checked.contains(text)) << utf8(text);
                // One unusual character is enough to demand a sample, so the text is reported once
                // and not for each such character.
                return;
            }
        }
    };
    for (const auto text : catalogue.columnHeadings)
        verify(text);
    for (const auto &column : catalogue.items)
        for (const auto text : column)
            verify(text);
}

INSTANTIATE_TEST_SUITE_P(Grids, EnglishCatalogue, ::testing::ValuesIn(shapes),
                         [](const ::testing::TestParamInfo<GridShape> &info) { return std::string(info.param.name); });

// Finds the name by comparing function addresses, for failure messages only.
const char *gridName(Routine routine)
{
    for (const GridShape &shape : shapes)
        if (shape.routine == routine)
            return shape.name;
    // Reached when a sample names a routine that has no entry in shapes; the message then still
    // gives column and row.
    return "?";
}

// Not parameterised, because every sample brings its own routine. The expectation does not abort,
// so one run reports all texts that differ.
TEST(EnglishCatalogueTexts, SampledTextsMatchLetterForLetter)
{
    for (const Sample &sample : samples) {
        const Catalogue &catalogue = sample.routine();
        // Row 0 has to be told apart before indexing, as row - 1 would be -1 there. Column 11, row
        // 2 reads items[10][1], while column 11, row 0 reads columnHeadings[10].
        const std::u16string_view actual = sample.row == 0 ? catalogue.columnHeadings[sample.column - 1]
                                                           : catalogue.items[sample.column - 1][sample.row - 1];
        EXPECT_EQ(utf8(actual), utf8(sample.text))
            << gridName(sample.routine) << ", column " << sample.column << ", row " << sample.row;
    }
}

} // namespace
