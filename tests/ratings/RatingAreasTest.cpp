/*
 * Checks the table of rating areas against a golden text, the schema and its own lookups, then the
 * parser for typed ratings and the list of half-years for the comparison. dump() turns AREAS into
 * plain text with str() and shown(), and the first test compares it with a stored file. Other
 * tests walk the same table and hold two routes to the same data against each other, such as
 * chartLabels() against hole_Textfelder(). Failures come back in an Outcome, and MessageCapture
 * proves that no box opens before Messages::show(). The tests only read the table, so their order
 * does not matter.
 */
#include "ratings/RatingAreas.h"

#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace RatingAreas;

namespace {

// Copies by the length of the view, so the text needs no terminating zero.
QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Chart labels break with "\r": the dump writes it so.
QString shown(std::u16string_view label)
{
    // The replacement works on the copy made by str(), so the table keeps its real "\r". Written
    // as backslash and r, the break leaves each label on one line of the dump.
    return u'"' + str(label).replace(u'\r', u"\\r"_s) + u'"';
}

// Every area in tab order: its names, place, key, chart title, remark length and routines,
// then its items as page label and chart label (Leistungsbereitschaft's short list for
// the "Unterstufe" below), then the chart labels its key looks up at both levels.
QString dump()
{
    QStringList lines;
    for (const RatingArea &area : AREAS) {
        // The three texts fill %1 to %3 together. Each later arg() takes the lowest marker left,
        // so the sub-page goes to %4 and the sheet name to %5; swapping the calls would swap the
        // two.
        lines.append(u"== %1 \"%2\" on %3, sub-page %4 (%5)"_s.arg(str(area.table), str(area.caption), str(area.page))
                         .arg(area.place.subTab)
                         .arg(str(area.sheetName)));
        lines.append(u"key \"%1\", chart title \"%2\", remark %3"_s.arg(str(area.key), str(area.chartTitle))
                         .arg(area.bemerkungLength));
        lines.append(u"routines %1, %2"_s.arg(str(area.showRoutine), str(area.chartRoutine)));
        for (qsizetype n = 0; n < qsizetype(area.items.size()); ++n)
            lines.append(u"  %1: %2 / %3"_s.arg(n + 1).arg(str(u"\"") + str(area.items[size_t(n)].label) + u'"',
                                                           shown(area.items[size_t(n)].chartLabel)));
        // An area without a short list adds no lines here.
        for (qsizetype n = 0; n < qsizetype(area.unterstufeItems.size()); ++n)
            lines.append(u"  Unterstufe %1: %2 / %3"_s.arg(n + 1).arg(
                str(u"\"") + str(area.unterstufeItems[size_t(n)].label) + u'"',
                shown(area.unterstufeItems[size_t(n)].chartLabel)));
        // The order of the two levels is part of the golden text, so changing it changes the file.
        for (const QString &stufe : {u"Mittelstufe"_s, u"Unterstufe"_s}) {
            QStringList labels;
            for (const QString &label : hole_Textfelder(str(area.key), stufe))
                labels.append(shown(label.toStdU16String()));
            lines.append(u"hole_Textfelder %1: %2"_s.arg(stufe, labels.join(u" | "_s)));
        }
    }
    // The closing line feed belongs to the golden text too.
    return lines.join(u'\n') + u'\n';
}

// ---------------------------------------------------------------------------------------
// The table of areas

// The areas as the teachers know them, letter for letter: a reviewed golden dump.
TEST(RatingAreasTable, EveryAreaIsKeptLetterForLetter)
{
    // Must exist before dump() runs, because the label lookups in there are what could open a box.
    testsupport::MessageCapture messages;
    testsupport::expectGolden(u"rating-areas.txt"_s, dump());
    EXPECT_TRUE(messages.messages().isEmpty());
    // The rating page has MAX_ITEMS rows, so a longer list would have items without a row.
    for (const RatingArea &area : AREAS)
        EXPECT_LE(area.items.size(), size_t(MAX_ITEMS)) << str(area.table).toStdString();
}

// The areas fill the sub-pages of the top-level page they name, in table order.
TEST(RatingAreasTable, EveryAreaSitsOnThePageItNamesInTableOrder)
{
    const std::pair<std::u16string_view, MainTab> pages[] = {{u"Arbeitsverhalten", MainTab::Arbeitsverhalten},
                                                             {u"Sozialverhalten", MainTab::Sozialverhalten},
                                                             {u"Emotionalität", MainTab::Emotionalitaet},
                                                             {u"Selbstversorgung", MainTab::Selbstversorgung}};
    // One counter per top-level page. The first area met on a page must have subTab 0, the next
    // one 1, and so on, so a gap, a repeat or a changed order in the table fails.
    int next[MAIN_TAB_COUNT] = {};
    for (const RatingArea &area : AREAS) {
        SCOPED_TRACE(str(area.caption).toStdString());
        const auto *page =
            std::find_if(std::begin(pages), std::end(pages), [&area](const auto &p) { return p.first == area.page; });
        // Has to stop the test here, since the next line reads through the pointer.
        ASSERT_NE(page, std::end(pages));
        EXPECT_EQ(area.place.tab, page->second);
        EXPECT_EQ(area.place.subTab, next[area.place.tabIndex()]++);
        EXPECT_TRUE(str(area.sheetName).startsWith(u"Tab"_s));
    }
}

// The chart labels of an area at hand are those its key looks up.
TEST(RatingAreasTable, ChartLabelsOfAnAreaAreThoseOfItsKey)
{
    // Labels can be had from the area itself or through its key. Both levels are compared because
    // one area has two lists.
    for (const RatingArea &area : AREAS)
        for (const QString &stufe : {u"Unterstufe"_s, u"Mittelstufe"_s})
            EXPECT_EQ(chartLabels(area, stufe), hole_Textfelder(str(area.key), stufe)) << str(area.key).toStdString();
}

TEST(RatingAreasTable, TablesAreTheRatingTablesOfTheSchemaInTheSameOrder)
{
    // One index serves both tables, so an area added to AREAS needs its table at the same position
    // in RATING_TABLES. Upper and lower case may differ between the two.
    for (size_t i = 0; i < AREAS.size(); ++i) {
        EXPECT_EQ(str(AREAS[i].table).compare(str(Schema::RATING_TABLES[i]), Qt::CaseInsensitive), 0)
            << str(AREAS[i].table).toStdString();
        const Schema::Table *table = Schema::findTable(str(AREAS[i].table));
        ASSERT_NE(table, nullptr) << str(AREAS[i].table).toStdString();
        // Columns are required up to MAX_ITEMS even where the area has fewer items: the record is
        // the same shape for each area, and only the number of rows in use differs.
        for (int n = 1; n <= MAX_ITEMS; ++n) {
            EXPECT_GE(table->indexOf(teacherColumn(n)), 0);
            EXPECT_GE(table->indexOf(studentColumn(n)), 0);
        }
        // Comparing addresses shows that the lookups return the entry of AREAS itself, not a copy.
        // The lower-case name shows that the lookup by table ignores case.
        EXPECT_EQ(findByTable(str(AREAS[i].table).toLower()), &AREAS[i]);
        EXPECT_EQ(findByKey(str(AREAS[i].key)), &AREAS[i]);
    }
}

TEST(RatingAreasTable, RemarkIsShorterOnlyOnKonfliktverhalten)
{
    for (const RatingArea &area : AREAS)
        EXPECT_EQ(area.bemerkungLength, area.caption == u"Konfliktverhalten" ? 400 : 600)
            << str(area.caption).toStdString();
}

// ---------------------------------------------------------------------------------------
// Leistungsbereitschaft by level

TEST(RatingAreasLevel, LeistungsbereitschaftHasSixItemsOnlyInTheUnterstufe)
{
    // Found by key, not by caption; the result is null for an unknown key, hence the check before
    // it is used.
    const RatingArea *area = findByKey(u"Leistungsbereitschaft");
    ASSERT_NE(area, nullptr);
    const struct
    {
        QString stufe;
        int items;
        int konzentration; // the item number of "Konzentration/Ausdauer", so its column
    } cases[] = {
        {u"Unterstufe"_s, 6, 1},
        {QString(), 10, 2},
        {u"Mittelstufe"_s, 10, 2},
        {u"Oberstufe"_s, 10, 2},
        // The level is compared as written.
        {u"unterstufe"_s, 10, 2},
    };
    // Only the exact text "Unterstufe" selects the short list. A missing level falls back to the
    // ten items like any other text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stufe.toStdString());
        const QStringList labels = pageLabels(*area, c.stufe);
        EXPECT_EQ(labels.size(), c.items);
        // indexOf() gives -1 for a missing label, which becomes 0 here and matches neither
        // expected number. In the short list the label is first, so it uses column 1; in the long
        // list it uses column 2.
        EXPECT_EQ(labels.indexOf(u"Konzentration/Ausdauer"_s) + 1, c.konzentration);
        EXPECT_EQ(hole_Textfelder(u"Leistungsbereitschaft"_s, c.stufe).size(), c.items);
    }
}

TEST(RatingAreasLevel, OtherAreasIgnoreTheLevel)
{
    for (const RatingArea &area : AREAS) {
        // The area with two lists is left to the test above.
        if (area.dependsOnLevel())
            continue;
        EXPECT_EQ(pageLabels(area, u"Unterstufe"), pageLabels(area, u"Mittelstufe")) << str(area.caption).toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// hole_Textfelder

TEST(RatingAreasLabels, HoleTextfelderKnowsEveryKey)
{
    testsupport::MessageCapture messages;
    for (const RatingArea &area : AREAS) {
        // A fresh outcome for each key keeps an earlier result from hiding a later one.
        Outcome<> outcome;
        EXPECT_FALSE(hole_Textfelder(str(area.key), u"Mittelstufe"_s, &outcome).isEmpty())
            << str(area.key).toStdString();
        EXPECT_TRUE(outcome.ok());
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST(RatingAreasLabels, UnknownKeyGivesNoLabelsAndAFailure)
{
    // Captions and table names are not keys.
    for (const QString &key : {u"Frustrationstoleranz"_s, u"TOLERANZ"_s, u"Emotionalität"_s, QString()}) {
        // Created anew for each key, so the count of exactly one message below holds for this key
        // alone.
        testsupport::MessageCapture messages;
        Outcome<> outcome;
        EXPECT_TRUE(hole_Textfelder(key, QString(), &outcome).isEmpty());
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.text(), u"hole_Felder "_s + key + u" nicht gefunden"_s);
        // Shown by the caller, never here.
        EXPECT_TRUE(messages.messages().isEmpty());
        // The same outcome now goes through the display step, which must turn it into one error
        // box with the text unchanged.
        Messages::show(outcome);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
        EXPECT_EQ(messages.messages().first().text, u"hole_Felder "_s + key + u" nicht gefunden"_s);
    }
}

// ---------------------------------------------------------------------------------------
// Typed ratings

TEST(RatingAreasRating, AcceptsOneToFourAndEmpty)
{
    const struct
    {
        // A null value stands for an empty rating, which is a success and not a refusal.
        QString typed;
        QVariant value;
    } cases[] = {
        {u"1"_s, 1},           {u"2"_s, 2}, {u"3"_s, 3}, {u"4"_s, 4}, {u" 3 "_s, 3}, {QString(), QVariant()},
        {u"  "_s, QVariant()},
    };
    for (const auto &c : cases) {
        const Outcome<QVariant> value = parseRating(c.typed);
        ASSERT_TRUE(testsupport::succeeded(value)) << c.typed.toStdString();
        EXPECT_EQ(value->isNull(), c.value.isNull()) << c.typed.toStdString();
        // A null variant would convert to 0, so the number is compared only where one is expected.
        if (!c.value.isNull()) {
            EXPECT_EQ(value->toInt(), c.value.toInt()) << c.typed.toStdString();
        }
    }
}

TEST(RatingAreasRating, RefusesEverythingElseWithAGermanMessage)
{
    // Several of these would pass a plain conversion to a number: "+2" and "02" both give 2, and
    // "٣" is a digit in Unicode. Only the bare characters 1 to 4 count, and a space inside the
    // text is not removed as one at the ends is.
    for (const QString &typed : {u"0"_s, u"5"_s, u"9"_s, u"-1"_s, u"12"_s, u"+2"_s, u"02"_s, u"3.0"_s, u"2,5"_s, u"x"_s,
                                 u"gut"_s, u"٣"_s, u"1 2"_s}) {
        const Outcome<QVariant> value = parseRating(typed);
        const QString error = value.text();
        // An Outcome converts to false when it holds a failure.
        EXPECT_FALSE(value) << typed.toStdString();
        EXPECT_TRUE(error.contains(u"Bewertung"_s)) << error.toStdString();
        EXPECT_TRUE(error.contains(typed.trimmed())) << error.toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// Half-years of the comparison

TEST(RatingAreasComparison, OffersTheTwentyTwoHalfYearsFrom2020To2031)
{
    // In the school year 2025/26 the list reaches five years ahead, to 2030/31.
    const QStringList halfYears = comparisonHalfYears(QDate(2026, 7, 31));
    // Eleven school years of two halves make 22. The year with offset k sits at 2k and 2k+1, so
    // index 19 is the second half of 2020 + 9, that is 2029/30-2. The last day of July still
    // counts to the school year that began in 2025.
    ASSERT_EQ(halfYears.size(), 22);
    EXPECT_EQ(halfYears.first(), u"2020/21-1"_s);
    EXPECT_EQ(halfYears.at(1), u"2020/21-2"_s);
    EXPECT_EQ(halfYears.at(2), u"2021/22-1"_s);
    EXPECT_EQ(halfYears.at(19), u"2029/30-2"_s);
    EXPECT_EQ(halfYears.last(), u"2030/31-2"_s);
    // Tests the shape of each entry only; the sequence is fixed by the entries compared above.
    const QRegularExpression key(u"^\\d{4}/\\d{2}-[12]$"_s);
    for (const QString &h : halfYears)
        EXPECT_TRUE(key.match(h).hasMatch()) << h.toStdString();
}

} // namespace
