// Checks the six German catalogues against their grids' layout and a hand-typed sample
// of their texts.

#include "grids/Catalogue.h"

#include <QString>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Routine = const Catalogue &(*)();

// Failure messages show UTF-8 in quotes, so a lost trailing blank is visible.
std::string utf8(std::u16string_view text)
{
    // The size is handed over because a string_view need not be null-terminated; without it the
    // conversion would read on to the next null character.
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}

// Everything expected of one catalogue apart from the wording of its items, and the parameter of
// the GermanCatalogueTest tests.
struct GridCase
{
    // Printed as it stands in failure messages; the test name is made from its letters and digits
    // alone.
    const char *caption;
    Routine routine;
    // Must equal the number of columnHeadings and of itemCounts. The tests assert both before they
    // index those lists by column.
    int columns;
    // No entry of itemCounts may exceed this; the item test stops if one does.
    int rows;
    // Listed in slot order from the first heading on; slots past the end of the list have to be
    // empty in the catalogue.
    std::vector<std::u16string_view> headings;
    std::vector<std::u16string_view> columnHeadings;
    // counted from row 1, as no German column leaves a gap
    std::vector<int> itemCounts;
    // (column, row); such a blank belongs to the text
    std::set<std::pair<int, int>> trailingBlanks;
};

// Picked up by GoogleTest through the type's namespace, so a failing parameter shows as its
// caption and not as raw bytes.
void PrintTo(const GridCase &grid, std::ostream *out)
{
    *out << grid.caption;
}

// The local static is built on the first call, which keeps it independent of the order in which
// globals are initialised, and the returned reference stays valid until the program ends.
const std::vector<GridCase> &gridCases()
{
    // In the first entry, column 5 has 4 items, so its rows 1 to 4 are filled and the rest are
    // empty. The pairs {7, 2} and {8, 7} say that column 7, row 2 and column 8, row 7 end in a
    // blank; an empty list says that no item of the grid does.
    static const std::vector<GridCase> cases{
        {"RS 1-10", hole_Deutsch10, 8, 7,
         {u"alphabetische Strategie", u"orthographische Strategie", u"morphematische Strategie",
          u"wortübergreifende Strategie"},
         {u"Schreiben", u"Sprachwissen", u"Besonderheiten", u"Regelwissen", u"Groß- und Kleinschreibung",
          u"Sprachbausteine", u"Stammschreibung", u"Regelwissen"},
         {6, 6, 5, 6, 4, 5, 7, 7},
         {{7, 2}, {8, 7}}},
        {"Deutsch 1/2", hole_Deutsch12, 12, 6,
         {u"Sprache untersuchen", u"mündliches Sprachhandeln", u"Lesen", u"schriftliches Sprachhandeln"},
         {u"Wörter", u"Laute", u"Gesprächsregeln", u"Zu anderen sprechen", u"Leseprozess", u"Leseverständnis",
          u"Laut-Buchstaben Zuordnung", u"Lautgetreues Schreiben", u"Schrift", u"Texte scheiben",
          u"Strategiewissen I", u"Strategiewissen II"},
         {5, 5, 5, 5, 6, 6, 5, 6, 6, 5, 5, 4},
         {}},
        {"Deutsch 3/4", hole_Deutsch34, 15, 7,
         {u"Sprache untersuchen", u"mündliches Sprachhandeln", u"Lesen", u"schriftliches Sprachhandeln"},
         {u"Satzglieder", u"Zeitformen", u"Wörter, Sätze, Texte", u"Wortarten", u"Gesprächsregeln",
          u"Zu anderen sprechen", u"Leseprozess", u"Leseverstehen", u"Laut-Buchstaben-Zuordnung", u"Schrift",
          u"Medienkompetenz", u"Texte schreiben", u"Textkompetenz", u"Strategiewissen I",
          u"Strategiewissen II"},
         {5, 4, 5, 5, 2, 5, 6, 5, 5, 4, 4, 5, 5, 5, 3},
         {}},
        {"Deutsch 5/6", hole_Deutsch56, 15, 6,
         {u"Sprache untersuchen", u"mündliches Sprachhandeln", u"Lesen", u"schriftliches Sprachhandeln"},
         {u"Zeitformen", u"Wörter, Sätze, Texte", u"Wortarten + Satzglieder", u"Gesprächsregeln",
          u"Zu anderen sprechen", u"Leseprozess", u"Leseverstehen", u"Lesestrategien", u"Umgang mit Texten",
          u"Textplanung", u"Textformulierung", u"Testüberarbeitung", u"Texte schreiben", u"Medienkompetenz",
          u"Strategiewissen"},
         {4, 4, 5, 4, 5, 6, 3, 4, 5, 3, 3, 6, 6, 4, 5},
         {}},
        {"Deutsch 7/8", hole_Deutsch78, 15, 6,
         {u"Sprache untersuchen", u"mündliches Sprachhandeln", u"Lesen", u"schriftliches Sprachhandeln"},
         {u"sprachliche Funktionen", u"sprachliche Strukturen", u"Wortarten + Satzglieder", u"Gesprächsregeln",
          u"zu anderen sprechen", u"Leseprozess", u"Lesestrategien", u"Umgang mit Sachtexten",
          u"Umgang mit literarischen Texten", u"Textplanung", u"Textformulierung", u"Textüberarbeitung",
          u"Texte schreiben", u"Textanalyse", u"Medienkompetenz"},
         {4, 4, 6, 4, 5, 6, 5, 5, 5, 4, 5, 5, 5, 4, 5},
         {}},
        {"Deutsch 9/10", hole_Deutsch910, 14, 6,
         {u"Sprache untersuchen", u"mündliches Sprachhandeln", u"Lesen", u"schriftliches Sprachhandeln"},
         {u"sprachliche Funktionen", u"sprachliche Strukturen", u"Wortarten + Satzglieder", u"Sprechen + Zuhören",
          u"Gespräche führen", u"Leseprozess", u"Lesestrategien", u"Umgang mit Sachtexten",
          u"Umgang mit literarischen Texten", u"Schreiben als Prozess", u"standardisierte Texte schreiben",
          u"argumentative Texte schreiben", u"Texte analysieren", u"Medienkompetenz"},
         {5, 5, 4, 6, 6, 6, 4, 4, 6, 4, 4, 4, 6, 5},
         {}},
    };
    return cases;
}

// Holds no state; each TEST_P runs once per entry of gridCases(), four tests for six grids, or 24
// runs.
class GermanCatalogueTest : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(GermanCatalogueTest, HeadingsMatchTheGrid)
{
    const GridCase &grid = GetParam();
    const Catalogue &catalogue = grid.routine();

    // The number of filled slots is compared apart from the texts. If four are filled and the
    // first four match, nothing can be left in a later slot, so the loop below need not look
    // there.
    int used = 0;
    for (std::u16string_view heading : catalogue.headings)
        used += heading.empty() ? 0 : 1;
    // Does not abort, so the headings are still compared one by one and the message can show which
    // one is off.
    EXPECT_EQ(used, int(grid.headings.size()));
    for (std::size_t k = 0; k < grid.headings.size(); ++k)
        EXPECT_EQ(utf8(catalogue.headings[k]), utf8(grid.headings[k])) << "heading " << k + 1;
}

TEST_P(GermanCatalogueTest, EveryColumnOfTheBlockHasItsHeadingAndNoneBeyond)
{
    const GridCase &grid = GetParam();
    const Catalogue &catalogue = grid.routine();
    // Must abort on a mismatch: the loop reads grid.columnHeadings[c - 1] for every column up to
    // grid.columns.
    ASSERT_EQ(int(grid.columnHeadings.size()), grid.columns);

    // Covers the columns beyond the block too, where any heading is an error and is printed with
    // the column number.
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        std::u16string_view heading = catalogue.columnHeadings[c - 1];
        if (c <= grid.columns)
            EXPECT_EQ(utf8(heading), utf8(grid.columnHeadings[c - 1])) << "column " << c;
        else
            EXPECT_TRUE(heading.empty()) << "column " << c << ": " << utf8(heading);
    }
}

TEST_P(GermanCatalogueTest, ItemsFillEachColumnFromTheTopAndStayInsideTheBlock)
{
    const GridCase &grid = GetParam();
    const Catalogue &catalogue = grid.routine();
    // Guards the itemCounts lookup below in the same way; a list that is too short would be read
    // past its end.
    ASSERT_EQ(int(grid.itemCounts.size()), grid.columns);

    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        // Columns beyond the block expect 0 items, so the row loop then demands that all their
        // slots are empty.
        const int expected = c <= grid.columns ? grid.itemCounts[c - 1] : 0;
        ASSERT_LE(expected, grid.rows) << "column " << c;
        // Runs to MAX_ROWS and not to grid.rows, so text below the block is found as well.
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r) {
            std::u16string_view item = catalogue.items[c - 1][r - 1];
            // Filled and expected must agree in each slot. For a count of 4, an empty row 2 fails
            // and so does a text in row 5, which the message prints.
            EXPECT_EQ(!item.empty(), r <= expected) << "column " << c << ", row " << r << ": " << utf8(item);
        }
    }
}

// Blanks at the start, doubled blanks and other white space are refused in all texts. A blank at
// the end is refused in headings and, for items, allowed exactly at the places the grid lists.
TEST_P(GermanCatalogueTest, BlanksOnlyWhereTheCatalogueHasThem)
{
    const GridCase &grid = GetParam();
    const Catalogue &catalogue = grid.routine();

    // Leaves out the trailing blank on purpose, since items may have one; the callers deal with
    // it.
    auto checkInside = [](std::u16string_view text) {
        // Unused slots are empty, and front() on an empty view is undefined.
        if (text.empty())
            return;
        EXPECT_NE(text.front(), u' ') << utf8(text);
        EXPECT_EQ(text.find(u"  "), std::u16string_view::npos) << utf8(text);
        EXPECT_EQ(text.find_first_of(u"\t\r\n\u00a0"), std::u16string_view::npos) << utf8(text);
    };
    for (std::u16string_view heading : catalogue.headings) {
        checkInside(heading);
        // The test for empty comes first, so back() is never called on an unused slot.
        EXPECT_FALSE(!heading.empty() && heading.back() == u' ') << utf8(heading);
    }
    for (std::u16string_view heading : catalogue.columnHeadings) {
        checkInside(heading);
        EXPECT_FALSE(!heading.empty() && heading.back() == u' ') << utf8(heading);
    }

    // Collects where blanks were found instead of checking item by item.
    std::set<std::pair<int, int>> trailingBlanks;
    for (int c = 1; c <= Catalogue::MAX_COLUMNS; ++c) {
        for (int r = 1; r <= Catalogue::MAX_ROWS; ++r) {
            std::u16string_view item = catalogue.items[c - 1][r - 1];
            checkInside(item);
            // The order of the two conditions matters, as back() needs at least one character.
            if (!item.empty() && item.back() == u' ')
                trailingBlanks.insert({c, r});
        }
    }
    // Comparing whole sets fails for a blank that was lost as well as for one that was added, and
    // the message lists both sets of places.
    EXPECT_EQ(trailingBlanks, grid.trailingBlanks);
}

// The second argument takes the cases from gridCases(), and the lambda turns each caption into a
// legal test name.
INSTANTIATE_TEST_SUITE_P(AllGrids, GermanCatalogueTest, ::testing::ValuesIn(gridCases()),
                         [](const ::testing::TestParamInfo<GridCase> &info) {
                             // GoogleTest allows only letters, digits and underscores here, so the
                             // rest is dropped: "RS 1-10" becomes "RS110" and "Deutsch 9/10"
                             // becomes "Deutsch910". Captions must still differ after that,
                             // because test names have to be unique.
                             std::string name;
                             // Walks to the terminating null. The cast to unsigned char is needed
                             // because std::isalnum is undefined for negative values, which a
                             // plain char may hold.
                             for (const char *p = info.param.caption; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// One item text with its place. Column headings are compared in full elsewhere, so they have no
// entries of this kind.
struct Sample
{
    Routine routine;
    int column;
    // Counted from 1 like the column; 0 has no special meaning here and would index before the
    // first item.
    int row;
    std::u16string_view text;
};

// First and last statements of several columns, every statement with a trailing blank, an
// ellipsis, a missing full stop or a slip of the pen, and both "Regelwissen" columns of
// "RS 1-10".
TEST(GermanCatalogueTexts, SampleStatementsAreKeptLetterForLetter)
{
    // Entries must repeat the catalogue's text exactly, down to a missing full stop or three dots
    // in place of an ellipsis character. An intended change of wording has to be made here too.
    const std::vector<Sample> samples{
        {hole_Deutsch10, 1, 1, u"Ich kann Buchstaben-Kombinationen schreiben."},
        {hole_Deutsch10, 1, 6, u"Ich schreibe Funktionswörter richtig."},
        {hole_Deutsch10, 2, 4, u"Ich weiß welcher Laut welchen Buchstaben entspricht."},
        {hole_Deutsch10, 4, 1, u"Ich kann Wörter mit i / ie richtig schreiben."},
        {hole_Deutsch10, 4, 4, u"Ich beherrsche die Schreibung der s-Laute. (s-ss-ß)"},
        {hole_Deutsch10, 4, 6, u"Ich beherrsche das Dehnungs-h."},
        {hole_Deutsch10, 6, 1, u"Ich kenne wichtige Vorsilben und schreibe sie richtig auf. (vor-, ver-…)"},
        {hole_Deutsch10, 6, 2,
         u"Ich kenne wichtige Endungen bei Nomen und schreibe sie richtig auf. (-ung, -nis, -heit, -keit...)"},
        {hole_Deutsch10, 7, 2, u"Ich kann aus Wortstämmen und Wortbausteinen neue Wörter bilden. "},
        {hole_Deutsch10, 7, 7, u"Ich steigere Adjektive richtig."},
        {hole_Deutsch10, 8, 1, u"Ich setze einen Punkt am Ende des Satzes."},
        {hole_Deutsch10, 8, 6, u"Ich setze Kommata richtig. (z.B. bei Aufzählungen, nach dass-Sätzen)"},
        {hole_Deutsch10, 8, 7, u"Ich wende die Zitatregeln richtig an. "},

        {hole_Deutsch12, 1, 1, u"Ich halte Wortgrenzen ein."},
        {hole_Deutsch12, 3, 5, u"Ich spreche vollständige Sätze"},
        {hole_Deutsch12, 5, 4, u"Ich kann lauttreue Wörter lesen (z.B. Dose, Mama…)"},
        {hole_Deutsch12, 7, 2,
         u"Ich kann Dauerkonsonanten schreiben und kenne den passenden Lauten (z.B. m,f,l,n,w,r,s)"},
        {hole_Deutsch12, 8, 6, u"Ich unterscheide ähnlich klingende Laute."},
        {hole_Deutsch12, 10, 4, u"Ich überarbeite meinen Text unter Anleitung."},
        {hole_Deutsch12, 12, 4, u"Ich nutze Wortbausteine (Wortstamm, Vorsilben, Endung) als Schreibhilfe."},

        {hole_Deutsch34, 1, 1, u"Ich wende die Umstellprobe an."},
        {hole_Deutsch34, 5, 2, u"Ich spreche vor und zu anderen."},
        {hole_Deutsch34, 8, 2, u"Ich kann kurze altersgemäße Texte lesen und Fragen beantworten."},
        {hole_Deutsch34, 9, 5,
         u"Ich kann schwierige Buchstabenverbindungen und kenne den passenden Laut. (z.B. v,x,c,qu,ng,nk)"},
        {hole_Deutsch34, 11, 2, u"Ich wähle Bücher /Texte aus und erzähle über den Inhalt."},
        {hole_Deutsch34, 15, 2, u"Ich finde Wörter im Wörterbuch"},
        {hole_Deutsch34, 15, 3, u"Ich kontrolliere mit dem Wörterbuch bzw. korrigiere."},

        {hole_Deutsch56, 1, 1, u"Ich erkenne Zeitform Präsens und wende es richtig an."},
        {hole_Deutsch56, 9, 2,
         u"Ich kann Informationen aus diskontinuierlichen Texten entnehmen. (Grafik, Tabelle…)"},
        {hole_Deutsch56, 9, 4, u"Ich untersuche Merkmale verschiedener literarischer Texte. (Handlung, Figuren...)"},
        {hole_Deutsch56, 12, 6, u"Ich verwende an markierten Stellen treffende Ausdrücke mit Hilfe eines Wörterbuchs."},
        {hole_Deutsch56, 13, 4, u"Ich schreibe eigene Gedichte. (Elfchen, Parallelgdicht, Haiku …)"},
        {hole_Deutsch56, 15, 5, u"Ich kontrolliere mit dem Wörterbuch und korrigiere Fehlschreibungen."},

        {hole_Deutsch78, 2, 2, u"Ich kenne passende Formulierungen für formelle Gesprächssituationen"},
        {hole_Deutsch78, 3, 6, u"Ich kann weitere Satzglieder fragengeleitet ermitteln."},
        {hole_Deutsch78, 4, 2,
         u"Ich äußere meine Meinung sachlich und berücksichtige Bedürfnisse und Meinungen anderer."},
        {hole_Deutsch78, 9, 4,
         u"Ich kann handlungsorientierte Aufträge zu literarischen Texten umsetzen (Comic / Hörspiel erstellen, "
         u"Standbild entwerfen …)."},
        {hole_Deutsch78, 11, 5, u"Ich verwende verschiedene Satzanfänge und Überleitungen."},
        {hole_Deutsch78, 14, 1,
         u"Ich kenne den Aufbau einer Zeitung und kann mich orientieren. (Aufbau, Ressorts, Schlagzeile, "
         u"Bildunterschrift …)"},
        {hole_Deutsch78, 15, 5, u"Ich kenne Vor- und Nachteile sozialer Medien und achte auf einen angemessenen Umgang."},

        {hole_Deutsch910, 1, 1, u"Ich kenne Unterschiede zwischen Alltags- und Bildungssprache."},
        {hole_Deutsch910, 7, 1,
         u"Ich kann Strategien vor dem Leseprozess anwenden (Leseerwartung formulieren, Grafiken / Überschriften "
         u"deuten, Textsorte bestimmen)."},
        {hole_Deutsch910, 10, 1,
         u"Ich wende verschiedene Möglichkeiten der Textplanung an (Cluster, Mind-Map. Stichwörter, "
         u"Internetrecherche)."},
        {hole_Deutsch910, 12, 3,
         u"Ich kann Argumente und Gegenargumente in einer Erörterung beispielhaft erklären, entkräften und/oder "
         u"verknüpfen."},
        {hole_Deutsch910, 13, 5,
         u"Ich kann literarische Texte umformen bzw. weiterführen (Perspektivwechsel, Comic, Zeitsprung …)."},
        {hole_Deutsch910, 14, 5, u"Ich achte auf einen angemessenen Umgang mit sozialen Medien."},
    };

    // Every sample is compared even after a failure. Column 7, row 2 reads items[6][1], and the
    // message gives the counts from 1 as in the table.
    for (const Sample &sample : samples)
        EXPECT_EQ(utf8(sample.routine().items[sample.column - 1][sample.row - 1]), utf8(sample.text))
            << "column " << sample.column << ", row " << sample.row;
}

// Guards against the source being read in another character set: written with escapes,
// these do not depend on how either file was decoded.
TEST(GermanCatalogueTexts, NonAsciiLettersAreSingleUtf16Units)
{
    EXPECT_EQ(hole_Deutsch10().headings[3], std::u16string_view(u"wort\u00fcbergreifende Strategie"));
    EXPECT_EQ(hole_Deutsch10().columnHeadings[4], std::u16string_view(u"Gro\u00df- und Kleinschreibung"));
    EXPECT_EQ(hole_Deutsch12().items[4][3], std::u16string_view(u"Ich kann lauttreue W\u00f6rter lesen (z.B. Dose, Mama\u2026)"));
}

} // namespace
