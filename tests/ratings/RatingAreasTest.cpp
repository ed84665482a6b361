#include "ratings/RatingAreas.h"

#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace RatingAreas;

namespace {

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

QStringList split(std::u16string_view joined)
{
    return joined.empty() ? QStringList() : str(joined).split(u'|');
}

QStringList labelsOf(std::span<const RatingItem> items, bool chart)
{
    QStringList result;
    for (const RatingItem &item : items)
        result.append(str(chart ? item.chartLabel : item.label));
    return result;
}

// The areas as the teachers know them, in tab order; labels joined by "|".
// The short list is Leistungsbereitschaft's at level "Unterstufe".
struct ExpectedArea
{
    std::u16string_view page;
    std::u16string_view caption;
    std::u16string_view table;
    std::u16string_view key;
    std::u16string_view chartTitle;
    int items;
    std::u16string_view pageLabels;
    std::u16string_view chartLabels;
    std::u16string_view unterstufePageLabels;
    std::u16string_view unterstufeChartLabels;
};

// clang-format off
const ExpectedArea EXPECTED[] = {
    {u"Arbeitsverhalten", u"Zuverlässigkeit", u"ZUVERLAESSIGKEIT", u"Zuverlässigkeit", u"Zuverlässigkeit", 10,
     u"regelmäßiger Schulbesuch|Pünktlichkeit|Erledigung Aufgaben|Gewissenhaftigkeit|Ordnung/Sorgfalt|Umgang Arbeitsmaterialien|Vollständigkeit Arbeitsmaterialien|Organisation|Hausaufgaben|Übernahme Pflichten",
     u"Schulbesuch|Pünktlichkeit|Erledigung\rAufgaben|Gewissenhaft|Ordnung|Umgang\rArbeitsm.|Vollständigkeit\rArbeitsm.|Organisation|Hausaufgaben|Pflichten",
     u"", u""},
    {u"Arbeitsverhalten", u"Mitarbeit", u"MITARBEIT", u"Mitarbeit", u"Mitarbeit", 7,
     u"aktive Mitarbeit|schriftliche Beiträge|mündliche Beiträge|Arbeit beginnen/beenden|Ideen|Lerninhalte speichern|Fachlehrern",
     u"aktive Mitarbeit|schriftliche\rBeiträge|mündliche\rBeiträge|Arbeit beginnen|Ideen|Lerninhalte speichern|Fachlehrern",
     u"", u""},
    {u"Arbeitsverhalten", u"Leistungsbereitschaft", u"LEISTUNG", u"Leistungsbereitschaft", u"Leistungsbereitschaft", 10,
     u"Organisation Arbeitsmaterialien|Konzentration/Ausdauer|neue Lerninhalte|Lernstrategien entdecken|eigenständiges Arbeiten|Anwendung Lernstrategien|Lernstrategien übertragen|Schwächen wahrnehmen|Schwächen benennen|an Schwächen arbeiten",
     u"Organisation\rArbeitsmaterialien|Konzentration\rAusdauer|neue Lerninhalte|Lernstrategien\rentdecken|eingenständiges\rArbeiten|Anwendung\rLernstrategien|Lernstrategien\rübertragen|Schwächen\rwahrnehmen|Schwächen\rbenennen|an Schwächen\rarbeiten",
     u"Konzentration/Ausdauer|neue Lerninhalte|Anwendung Lernstrategien|Schwächen wahrnehmen|Schwächen benennen|an Schwächen arbeiten", u"Konzentration/Ausdauer|neue Lerninhalte|Anwendung\rLernstrategien|Schwächen wahrnehmen|Schwächen benennen|an Schwächen arbeiten"},
    {u"Arbeitsverhalten", u"Frustrationstoleranz", u"TOLERANZ", u"Toleranz", u"Frustrationstoleranz", 4,
     u"Akzeptanz bei Zurückweisung|ruhig bleiben|Aggressionen Mitmenschen|Aggressionen Gegenstände",
     u"Akzeptanz bei\rZurückweisung|ruhig bleiben|Aggressionen Mitmenschen|Aggressionen Gegenstände",
     u"", u""},
    {u"Arbeitsverhalten", u"Selbstständigkeit", u"SELBSTSTAENDIGKEIT", u"Selbstständigkeit", u"Selbstständigkeit", 8,
     u"Ziele setzen|Ziele umsetzen|Aufgaben selbstständig bearbeiten|Hilfe einfordern|Hilfe annehmen|Hilfe umsetzen|Arbeiten kontrollieren|verbessern",
     u"Ziele setzen|Ziele umsetzen|Aufgaben\rbearbeiten|Hilfe einfordern|Hilfe annehmen|Hilfe umsetzen|Arbeiten\rkontrollieren|verbessern",
     u"", u""},
    {u"Sozialverhalten", u"Kooperationsfähigkeit", u"KOOPERATION", u"Kooperation", u"Kooperationsfähigkeit", 6,
     u"Aktive Mitarbeit in der Gruppe|Bedürfnisse zurückstellen|verschiedene Perspektiven akzeptieren|rücksichtsvoll/tolerant|Verantwortung übernehmen|Kompromisse eingehen",
     u"Mitarbeit|Bedürfnisse|Perspektiven|tolerant|Verantwortung|Kompromisse",
     u"", u""},
    {u"Sozialverhalten", u"Kommunikationsfähigkeit", u"KOMMUNIKATION", u"Kommunikation", u"Kommunikationsfähigkeit", 8,
     u"freundlich/höflich|respektvoll|Kontaktaufnahme|Klassengemeinschaft integriert|Verantwortung für Klasse|angemessene Meinungsäußerung|Gesprächsregeln|Umgang Gesprächspartner",
     u"freundlich|respektvoll|Kontaktaufn.|Klassengem.|Verantwortung|Meinung|Gesprächsregeln|Umgang\rGesprächspartner",
     u"", u""},
    {u"Sozialverhalten", u"Regelverhalten", u"REGELVERHALTEN", u"Regelverhalten", u"Regelverhalten", 5,
     u"akzeptieren|Einhaltung strukturierte Situationen|Einhaltung offene Situationen|Selbststeuerung|Respekt gegenüber Lehrern",
     u"Akzeptanz|Einhaltung\rstr. Situationen|Einhaltung\ro. Situationen|Selbststeuerung|Respekt gegenüber Lehrern",
     u"", u""},
    {u"Sozialverhalten", u"Konfliktverhalten", u"KONFLIKT", u"Konfliktverhalten", u"Konfliktverhalten", 3,
     u"Konflikte erkennen|gewaltfrei lösen|heraushalten",
     u"Konflikte erkennen|gewaltfrei lösen|heraushalten",
     u"", u""},
    {u"Sozialverhalten", u"Reflexionsfähigkeit", u"REFLEXION", u"Reflexion", u"Reflexionsfähigkeit", 4,
     u"Kritik annehmen/umsetzen|Kritik angemessen äußern|Kompromissbereitschaft|Konfliktlösestrategien",
     u"Kritik annehmen|Kritik äußern|Kompromissbereitschaft|Konfliktlösestrategien",
     u"", u""},
    {u"Emotionalität", u"Emotionalität", u"EMOTION1", u"Emotion1", u"Emotionalität", 10,
     u"ausgeglichene Stimmungslage|Antrieb/Eigeninitiative|positives Selbstbild|realistische Selbsteinschätzung|Selbstvertrauen/Selbstwirksamkeit|Empathiefähigkeit|Gefühle erkennen/benennen|Gefühlsregulation|eigene Bedürfnisse benennen|Impulskontrolle",
     u"Stimmung|Antrieb|Selbstbild|Selbst-\reinschätzung|Selbstvertrauen|Empathie|Gefühle\rer/benennen|Regulation|Bedürfnisse\rbenennen|Impulskontrolle",
     u"", u""},
    {u"Selbstversorgung", u"Kleidung", u"KLEIDUNG", u"Kleidung", u"Kleidung", 4,
     u"saubere Kleidung|Wetter angemessen|Anlass angemessen|alleine anziehen",
     u"saubere Kleidung|Wetter angemessen|Anlass angemessen|alleine anziehen",
     u"", u""},
    {u"Selbstversorgung", u"Ernährung", u"ERNAEHRUNG", u"Ernährung", u"Ernährung", 4,
     u"Frühstück vollständig|kennt gesunde Ernährung|ernährt sich ausgewogen|Orientierung in Küche",
     u"Frühstück vollständig|kennt gesunde Ernährung|ernährt sich ausgewogen|Orientierung in Küche",
     u"", u""},
    {u"Selbstversorgung", u"Sexualität", u"SEXUALITAET", u"Sexualität", u"Sexualität", 5,
     u"angemessene Kontaktaufnahme|angemessener Abstand|Achtsamkeit mit Körper|Körperpflege|respektvolle Sprache",
     u"angemessene Kontaktaufnahme|angemessener Abstand|Achtsamkeit mit Körper|Körperpflege|respektvolle Sprache",
     u"", u""},
    {u"Selbstversorgung", u"Verkehr", u"VERKEHR", u"Verkehr", u"Verkehr", 5,
     u"Selbstständigkeit Schulweg|Fahrradfahren|Verkehrsregeln|Aufmerksamkeit|Orientierung",
     u"Selbstständigkeit Schulweg|Fahrradfahren|Verkehrsregeln|Aufmerksamkeit|Orientierung",
     u"", u""},
    {u"Selbstversorgung", u"Freizeit", u"FREIZEIT", u"Freizeit", u"Freizeitverhalten", 6,
     u"Freunde treffen|aktive Freizeitgestaltung|Vereinsmitgliedschaft|Medienkonsum|Vorsicht in sozialen Netzwerken|ausreichend Schlaf",
     u"Freunde treffen|aktive Freizeitgestaltung|Vereinsmitgliedschaft|Medienkomsum|Vorsicht in sozialen Netzwerken|ausreichend Schlaf",
     u"", u""},
    {u"Selbstversorgung", u"Haushalt", u"HAUSHALT", u"Haushalt", u"Haushalt", 3,
     u"weiß sich in Notsituationen zu helfen|im Haushalt helfen|selbstständiges Einkaufen",
     u"weiß sich in Notsituationen zu helfen|im Haushalt helfen|selbstständiges Einkaufen",
     u"", u""},
};
// clang-format on

const ExpectedArea &expected(const RatingArea &area)
{
    for (const ExpectedArea &e : EXPECTED)
        if (e.caption == area.caption)
            return e;
    ADD_FAILURE() << "no expected area " << str(area.caption).toStdString();
    return EXPECTED[0];
}

// ---------------------------------------------------------------------------------------
// The table of areas

TEST(RatingAreasTable, ListsTheSeventeenAreasInTabOrderWithTheirNames)
{
    ASSERT_EQ(AREAS.size(), std::size(EXPECTED));
    for (size_t i = 0; i < AREAS.size(); ++i) {
        const RatingArea &area = AREAS[i];
        const ExpectedArea &e = EXPECTED[i];
        SCOPED_TRACE(str(e.caption).toStdString());
        EXPECT_EQ(str(area.page), str(e.page));
        EXPECT_EQ(str(area.caption), str(e.caption));
        EXPECT_EQ(str(area.table), str(e.table));
        EXPECT_EQ(str(area.key), str(e.key));
        EXPECT_EQ(str(area.chartTitle), str(e.chartTitle));
    }
}

TEST(RatingAreasTable, ItemsCarryTheDocumentedPageAndChartLabels)
{
    for (const RatingArea &area : AREAS) {
        const ExpectedArea &e = expected(area);
        SCOPED_TRACE(str(e.caption).toStdString());
        EXPECT_EQ(int(area.items.size()), e.items);
        EXPECT_EQ(labelsOf(area.items, false), split(e.pageLabels));
        EXPECT_EQ(labelsOf(area.items, true), split(e.chartLabels));
        EXPECT_EQ(labelsOf(area.unterstufeItems, false), split(e.unterstufePageLabels));
        EXPECT_EQ(labelsOf(area.unterstufeItems, true), split(e.unterstufeChartLabels));
        EXPECT_LE(area.items.size(), size_t(MAX_ITEMS));
    }
}

TEST(RatingAreasTable, RoutineNamesFollowTheTableNames)
{
    // The routines are named after the table in mixed case, with the umlauts written out.
    const std::pair<std::u16string_view, std::u16string_view> stems[] = {
        {u"ZUVERLAESSIGKEIT", u"Zuverlaessigkeit"},
        {u"MITARBEIT", u"Mitarbeit"},
        {u"LEISTUNG", u"Leistung"},
        {u"TOLERANZ", u"Toleranz"},
        {u"SELBSTSTAENDIGKEIT", u"Selbststaendigkeit"},
        {u"KOOPERATION", u"Kooperation"},
        {u"KOMMUNIKATION", u"Kommunikation"},
        {u"REGELVERHALTEN", u"Regelverhalten"},
        {u"KONFLIKT", u"Konflikt"},
        {u"REFLEXION", u"Reflexion"},
        {u"EMOTION1", u"Emotion1"},
        {u"KLEIDUNG", u"Kleidung"},
        {u"ERNAEHRUNG", u"Ernaehrung"},
        {u"SEXUALITAET", u"Sexualitaet"},
        {u"VERKEHR", u"Verkehr"},
        {u"FREIZEIT", u"Freizeit"},
        {u"HAUSHALT", u"Haushalt"},
    };
    ASSERT_EQ(std::size(stems), AREAS.size());
    for (size_t i = 0; i < AREAS.size(); ++i) {
        EXPECT_EQ(str(AREAS[i].table), str(stems[i].first));
        EXPECT_EQ(str(AREAS[i].showRoutine), str(stems[i].second) + u"_showExecute"_s);
        EXPECT_EQ(str(AREAS[i].chartRoutine), str(stems[i].second) + u"_Grafik_anzeigen"_s);
    }
}

// The areas fill the sub-pages of the top-level page they name, in table order.
TEST(RatingAreasTable, EveryAreaSitsOnThePageItNamesInTableOrder)
{
    const std::pair<std::u16string_view, MainTab> pages[] = {{u"Arbeitsverhalten", MainTab::Arbeitsverhalten},
                                                             {u"Sozialverhalten", MainTab::Sozialverhalten},
                                                             {u"Emotionalität", MainTab::Emotionalitaet},
                                                             {u"Selbstversorgung", MainTab::Selbstversorgung}};
    int next[MAIN_TAB_COUNT] = {};
    for (const RatingArea &area : AREAS) {
        SCOPED_TRACE(str(area.caption).toStdString());
        const auto *page =
            std::find_if(std::begin(pages), std::end(pages), [&area](const auto &p) { return p.first == area.page; });
        ASSERT_NE(page, std::end(pages));
        EXPECT_EQ(area.place.tab, page->second);
        EXPECT_EQ(area.place.subTab, next[area.place.tabIndex()]++);
        EXPECT_TRUE(str(area.sheetName).startsWith(u"Tab"_s));
    }
}

// The chart labels of an area at hand are those its key looks up.
TEST(RatingAreasTable, ChartLabelsOfAnAreaAreThoseOfItsKey)
{
    for (const RatingArea &area : AREAS)
        for (const QString &stufe : {u"Unterstufe"_s, u"Mittelstufe"_s})
            EXPECT_EQ(chartLabels(area, stufe), hole_Textfelder(str(area.key), stufe)) << str(area.key).toStdString();
}

TEST(RatingAreasTable, TablesAreTheRatingTablesOfTheSchemaInTheSameOrder)
{
    for (size_t i = 0; i < AREAS.size(); ++i) {
        EXPECT_EQ(str(AREAS[i].table).compare(str(Schema::RATING_TABLES[i]), Qt::CaseInsensitive), 0)
            << str(AREAS[i].table).toStdString();
        const Schema::Table *table = Schema::findTable(str(AREAS[i].table));
        ASSERT_NE(table, nullptr) << str(AREAS[i].table).toStdString();
        for (int n = 1; n <= MAX_ITEMS; ++n) {
            EXPECT_GE(table->indexOf(teacherColumn(n)), 0);
            EXPECT_GE(table->indexOf(studentColumn(n)), 0);
        }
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stufe.toStdString());
        const QStringList labels = pageLabels(*area, c.stufe);
        EXPECT_EQ(labels.size(), c.items);
        EXPECT_EQ(labels.indexOf(u"Konzentration/Ausdauer"_s) + 1, c.konzentration);
        EXPECT_EQ(hole_Textfelder(u"Leistungsbereitschaft"_s, c.stufe).size(), c.items);
    }
}

TEST(RatingAreasLevel, OtherAreasIgnoreTheLevel)
{
    for (const RatingArea &area : AREAS) {
        if (area.dependsOnLevel())
            continue;
        EXPECT_EQ(pageLabels(area, u"Unterstufe"), pageLabels(area, u"Mittelstufe")) << str(area.caption).toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// hole_Textfelder

TEST(RatingAreasLabels, HoleTextfelderGivesTheChartLabelsOfEveryKey)
{
    testsupport::MessageCapture messages;
    for (const ExpectedArea &e : EXPECTED) {
        Outcome<> outcome;
        EXPECT_EQ(hole_Textfelder(str(e.key), u"Mittelstufe"_s, &outcome), split(e.chartLabels))
            << str(e.key).toStdString();
        EXPECT_TRUE(outcome.ok());
    }
    EXPECT_EQ(hole_Textfelder(u"Leistungsbereitschaft"_s, u"Unterstufe"_s), split(EXPECTED[2].unterstufeChartLabels));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST(RatingAreasLabels, UnknownKeyGivesNoLabelsAndAFailure)
{
    // Captions and table names are not keys.
    for (const QString &key : {u"Frustrationstoleranz"_s, u"TOLERANZ"_s, u"Emotionalität"_s, QString()}) {
        testsupport::MessageCapture messages;
        Outcome<> outcome;
        EXPECT_TRUE(hole_Textfelder(key, QString(), &outcome).isEmpty());
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.text(), u"hole_Felder "_s + key + u" nicht gefunden"_s);
        // Shown by the caller, never here.
        EXPECT_TRUE(messages.messages().isEmpty());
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
        QString typed;
        QVariant value;
    } cases[] = {
        {u"1"_s, 1},           {u"2"_s, 2}, {u"3"_s, 3}, {u"4"_s, 4}, {u" 3 "_s, 3}, {QString(), QVariant()},
        {u"  "_s, QVariant()},
    };
    for (const auto &c : cases) {
        QVariant value = u"unberührt"_s;
        QString error;
        EXPECT_TRUE(parseRating(c.typed, &value, &error)) << c.typed.toStdString();
        EXPECT_EQ(value.isNull(), c.value.isNull()) << c.typed.toStdString();
        if (!c.value.isNull()) {
            EXPECT_EQ(value.toInt(), c.value.toInt()) << c.typed.toStdString();
        }
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST(RatingAreasRating, RefusesEverythingElseWithAGermanMessage)
{
    for (const QString &typed : {u"0"_s, u"5"_s, u"9"_s, u"-1"_s, u"12"_s, u"+2"_s, u"02"_s, u"3.0"_s, u"2,5"_s, u"x"_s,
                                 u"gut"_s, u"٣"_s, u"1 2"_s}) {
        QVariant value = u"unberührt"_s;
        QString error;
        EXPECT_FALSE(parseRating(typed, &value, &error)) << typed.toStdString();
        EXPECT_EQ(value.toString(), u"unberührt"_s) << typed.toStdString();
        EXPECT_TRUE(error.contains(u"Bewertung"_s)) << error.toStdString();
        EXPECT_TRUE(error.contains(typed.trimmed())) << error.toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// Half-years of the comparison

TEST(RatingAreasComparison, OffersTheTwentyTwoHalfYearsFrom2020To2031)
{
    const QStringList halfYears = comparisonHalfYears();
    ASSERT_EQ(halfYears.size(), 22);
    EXPECT_EQ(halfYears.first(), u"2020/21-1"_s);
    EXPECT_EQ(halfYears.at(1), u"2020/21-2"_s);
    EXPECT_EQ(halfYears.at(2), u"2021/22-1"_s);
    EXPECT_EQ(halfYears.at(19), u"2029/30-2"_s);
    EXPECT_EQ(halfYears.last(), u"2030/31-2"_s);
    const QRegularExpression key(u"^\\d{4}/\\d{2}-[12]$"_s);
    for (const QString &h : halfYears)
        EXPECT_TRUE(key.match(h).hasMatch()) << h.toStdString();
}

} // namespace
