#pragma once

#include "base/Outcome.h"
#include "base/PagePlace.h"
#include "ratings/Chart.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <array>
#include <span>
#include <string_view>

// The seventeen behaviour rating areas as one constant table: where each area's page sits,
// its table and chart key, its items with their page and chart labels, and the names of
// its show and chart routines. The page, the chart and the prints walk this table instead
// of having code per area. No widgets here.
namespace RatingAreas {

// Columns FELDL1 … FELDL10 and FELDS1 … FELDS10: no area has more items.
inline constexpr int MAX_ITEMS = 10;
inline constexpr int LOWEST_RATING = 1;
inline constexpr int HIGHEST_RATING = 4;

inline constexpr int ENTWICKLUNGSVERLAUF_LENGTH = 3000;
inline constexpr int BEMERKUNG_LENGTH = 600;
// Konfliktverhalten's remark box has always been the shorter one.
inline constexpr int SHORT_BEMERKUNG_LENGTH = 400;

// The level at which Leistungsbereitschaft has its short item list.
inline constexpr std::u16string_view UNTERSTUFE = u"Unterstufe";

struct RatingItem
{
    std::u16string_view label; // beside the two ratings on the page
    std::u16string_view chartLabel; // under the bars; "\r" breaks it into two lines
};

struct RatingArea
{
    std::u16string_view page; // top-level page of the main window
    std::u16string_view caption; // tab caption
    std::u16string_view table;
    std::u16string_view key; // names the area to the chart routines
    std::span<const RatingItem> items;
    // Only Leistungsbereitschaft: the items at level "Unterstufe" (then items holds the
    // list of every other level, an empty one included).
    std::span<const RatingItem> unterstufeItems;
    std::u16string_view chartTitle;
    std::u16string_view showRoutine;
    std::u16string_view chartRoutine;
    // The remark is shorter on some pages than its column.
    int bemerkungLength;
    PagePlace place;
    std::u16string_view sheetName; // object name of the page's sub-tab

    bool dependsOnLevel() const { return !unterstufeItems.empty(); }
    // The items the area has for a student at that level (STUFE).
    std::span<const RatingItem> itemsFor(QStringView stufe) const
    {
        return dependsOnLevel() && stufe == UNTERSTUFE ? unterstufeItems : items;
    }
};

// clang-format off
inline constexpr RatingItem ZUVERLAESSIGKEIT_ITEMS[] = {
    {u"regelmäßiger Schulbesuch", u"Schulbesuch"},
    {u"Pünktlichkeit", u"Pünktlichkeit"},
    {u"Erledigung Aufgaben", u"Erledigung\rAufgaben"},
    {u"Gewissenhaftigkeit", u"Gewissenhaft"},
    {u"Ordnung/Sorgfalt", u"Ordnung"},
    {u"Umgang Arbeitsmaterialien", u"Umgang\rArbeitsm."},
    {u"Vollständigkeit Arbeitsmaterialien", u"Vollständigkeit\rArbeitsm."},
    {u"Organisation", u"Organisation"},
    {u"Hausaufgaben", u"Hausaufgaben"},
    {u"Übernahme Pflichten", u"Pflichten"},
};
inline constexpr RatingItem MITARBEIT_ITEMS[] = {
    {u"aktive Mitarbeit", u"aktive Mitarbeit"},
    {u"schriftliche Beiträge", u"schriftliche\rBeiträge"},
    {u"mündliche Beiträge", u"mündliche\rBeiträge"},
    {u"Arbeit beginnen/beenden", u"Arbeit beginnen"},
    {u"Ideen", u"Ideen"},
    {u"Lerninhalte speichern", u"Lerninhalte speichern"},
    {u"Fachlehrern", u"Fachlehrern"},
};
// "eingenständiges" is the chart's own spelling and stays as it is.
inline constexpr RatingItem LEISTUNG_ITEMS[] = {
    {u"Organisation Arbeitsmaterialien", u"Organisation\rArbeitsmaterialien"},
    {u"Konzentration/Ausdauer", u"Konzentration\rAusdauer"},
    {u"neue Lerninhalte", u"neue Lerninhalte"},
    {u"Lernstrategien entdecken", u"Lernstrategien\rentdecken"},
    {u"eigenständiges Arbeiten", u"eingenständiges\rArbeiten"},
    {u"Anwendung Lernstrategien", u"Anwendung\rLernstrategien"},
    {u"Lernstrategien übertragen", u"Lernstrategien\rübertragen"},
    {u"Schwächen wahrnehmen", u"Schwächen\rwahrnehmen"},
    {u"Schwächen benennen", u"Schwächen\rbenennen"},
    {u"an Schwächen arbeiten", u"an Schwächen\rarbeiten"},
};
inline constexpr RatingItem LEISTUNG_UNTERSTUFE_ITEMS[] = {
    {u"Konzentration/Ausdauer", u"Konzentration/Ausdauer"},
    {u"neue Lerninhalte", u"neue Lerninhalte"},
    {u"Anwendung Lernstrategien", u"Anwendung\rLernstrategien"},
    {u"Schwächen wahrnehmen", u"Schwächen wahrnehmen"},
    {u"Schwächen benennen", u"Schwächen benennen"},
    {u"an Schwächen arbeiten", u"an Schwächen arbeiten"},
};
inline constexpr RatingItem TOLERANZ_ITEMS[] = {
    {u"Akzeptanz bei Zurückweisung", u"Akzeptanz bei\rZurückweisung"},
    {u"ruhig bleiben", u"ruhig bleiben"},
    {u"Aggressionen Mitmenschen", u"Aggressionen Mitmenschen"},
    {u"Aggressionen Gegenstände", u"Aggressionen Gegenstände"},
};
inline constexpr RatingItem SELBSTSTAENDIGKEIT_ITEMS[] = {
    {u"Ziele setzen", u"Ziele setzen"},
    {u"Ziele umsetzen", u"Ziele umsetzen"},
    {u"Aufgaben selbstständig bearbeiten", u"Aufgaben\rbearbeiten"},
    {u"Hilfe einfordern", u"Hilfe einfordern"},
    {u"Hilfe annehmen", u"Hilfe annehmen"},
    {u"Hilfe umsetzen", u"Hilfe umsetzen"},
    {u"Arbeiten kontrollieren", u"Arbeiten\rkontrollieren"},
    {u"verbessern", u"verbessern"},
};
inline constexpr RatingItem KOOPERATION_ITEMS[] = {
    {u"Aktive Mitarbeit in der Gruppe", u"Mitarbeit"},
    {u"Bedürfnisse zurückstellen", u"Bedürfnisse"},
    {u"verschiedene Perspektiven akzeptieren", u"Perspektiven"},
    {u"rücksichtsvoll/tolerant", u"tolerant"},
    {u"Verantwortung übernehmen", u"Verantwortung"},
    {u"Kompromisse eingehen", u"Kompromisse"},
};
inline constexpr RatingItem KOMMUNIKATION_ITEMS[] = {
    {u"freundlich/höflich", u"freundlich"},
    {u"respektvoll", u"respektvoll"},
    {u"Kontaktaufnahme", u"Kontaktaufn."},
    {u"Klassengemeinschaft integriert", u"Klassengem."},
    {u"Verantwortung für Klasse", u"Verantwortung"},
    {u"angemessene Meinungsäußerung", u"Meinung"},
    {u"Gesprächsregeln", u"Gesprächsregeln"},
    {u"Umgang Gesprächspartner", u"Umgang\rGesprächspartner"},
};
inline constexpr RatingItem REGELVERHALTEN_ITEMS[] = {
    {u"akzeptieren", u"Akzeptanz"},
    {u"Einhaltung strukturierte Situationen", u"Einhaltung\rstr. Situationen"},
    {u"Einhaltung offene Situationen", u"Einhaltung\ro. Situationen"},
    {u"Selbststeuerung", u"Selbststeuerung"},
    {u"Respekt gegenüber Lehrern", u"Respekt gegenüber Lehrern"},
};
inline constexpr RatingItem KONFLIKT_ITEMS[] = {
    {u"Konflikte erkennen", u"Konflikte erkennen"},
    {u"gewaltfrei lösen", u"gewaltfrei lösen"},
    {u"heraushalten", u"heraushalten"},
};
inline constexpr RatingItem REFLEXION_ITEMS[] = {
    {u"Kritik annehmen/umsetzen", u"Kritik annehmen"},
    {u"Kritik angemessen äußern", u"Kritik äußern"},
    {u"Kompromissbereitschaft", u"Kompromissbereitschaft"},
    {u"Konfliktlösestrategien", u"Konfliktlösestrategien"},
};
inline constexpr RatingItem EMOTION1_ITEMS[] = {
    {u"ausgeglichene Stimmungslage", u"Stimmung"},
    {u"Antrieb/Eigeninitiative", u"Antrieb"},
    {u"positives Selbstbild", u"Selbstbild"},
    {u"realistische Selbsteinschätzung", u"Selbst-\reinschätzung"},
    {u"Selbstvertrauen/Selbstwirksamkeit", u"Selbstvertrauen"},
    {u"Empathiefähigkeit", u"Empathie"},
    {u"Gefühle erkennen/benennen", u"Gefühle\rer/benennen"},
    {u"Gefühlsregulation", u"Regulation"},
    {u"eigene Bedürfnisse benennen", u"Bedürfnisse\rbenennen"},
    {u"Impulskontrolle", u"Impulskontrolle"},
};
inline constexpr RatingItem KLEIDUNG_ITEMS[] = {
    {u"saubere Kleidung", u"saubere Kleidung"},
    {u"Wetter angemessen", u"Wetter angemessen"},
    {u"Anlass angemessen", u"Anlass angemessen"},
    {u"alleine anziehen", u"alleine anziehen"},
};
inline constexpr RatingItem ERNAEHRUNG_ITEMS[] = {
    {u"Frühstück vollständig", u"Frühstück vollständig"},
    {u"kennt gesunde Ernährung", u"kennt gesunde Ernährung"},
    {u"ernährt sich ausgewogen", u"ernährt sich ausgewogen"},
    {u"Orientierung in Küche", u"Orientierung in Küche"},
};
inline constexpr RatingItem SEXUALITAET_ITEMS[] = {
    {u"angemessene Kontaktaufnahme", u"angemessene Kontaktaufnahme"},
    {u"angemessener Abstand", u"angemessener Abstand"},
    {u"Achtsamkeit mit Körper", u"Achtsamkeit mit Körper"},
    {u"Körperpflege", u"Körperpflege"},
    {u"respektvolle Sprache", u"respektvolle Sprache"},
};
inline constexpr RatingItem VERKEHR_ITEMS[] = {
    {u"Selbstständigkeit Schulweg", u"Selbstständigkeit Schulweg"},
    {u"Fahrradfahren", u"Fahrradfahren"},
    {u"Verkehrsregeln", u"Verkehrsregeln"},
    {u"Aufmerksamkeit", u"Aufmerksamkeit"},
    {u"Orientierung", u"Orientierung"},
};
// "Medienkomsum" is the chart's own spelling and stays as it is.
inline constexpr RatingItem FREIZEIT_ITEMS[] = {
    {u"Freunde treffen", u"Freunde treffen"},
    {u"aktive Freizeitgestaltung", u"aktive Freizeitgestaltung"},
    {u"Vereinsmitgliedschaft", u"Vereinsmitgliedschaft"},
    {u"Medienkonsum", u"Medienkomsum"},
    {u"Vorsicht in sozialen Netzwerken", u"Vorsicht in sozialen Netzwerken"},
    {u"ausreichend Schlaf", u"ausreichend Schlaf"},
};
inline constexpr RatingItem HAUSHALT_ITEMS[] = {
    {u"weiß sich in Notsituationen zu helfen", u"weiß sich in Notsituationen zu helfen"},
    {u"im Haushalt helfen", u"im Haushalt helfen"},
    {u"selbstständiges Einkaufen", u"selbstständiges Einkaufen"},
};

// The areas in tab order; the top-level pages follow each other in this order as well.
inline constexpr std::array<RatingArea, 17> AREAS{{
    {u"Arbeitsverhalten", u"Zuverlässigkeit", u"ZUVERLAESSIGKEIT", u"Zuverlässigkeit", ZUVERLAESSIGKEIT_ITEMS, {}, u"Zuverlässigkeit", u"Zuverlaessigkeit_showExecute", u"Zuverlaessigkeit_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Arbeitsverhalten, 0}, u"TabZuverlaessigkeit"},
    {u"Arbeitsverhalten", u"Mitarbeit", u"MITARBEIT", u"Mitarbeit", MITARBEIT_ITEMS, {}, u"Mitarbeit", u"Mitarbeit_showExecute", u"Mitarbeit_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Arbeitsverhalten, 1}, u"TabMitarbeit"},
    {u"Arbeitsverhalten", u"Leistungsbereitschaft", u"LEISTUNG", u"Leistungsbereitschaft", LEISTUNG_ITEMS, LEISTUNG_UNTERSTUFE_ITEMS, u"Leistungsbereitschaft", u"Leistung_showExecute", u"Leistung_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Arbeitsverhalten, 2}, u"TabLeistung"},
    {u"Arbeitsverhalten", u"Frustrationstoleranz", u"TOLERANZ", u"Toleranz", TOLERANZ_ITEMS, {}, u"Frustrationstoleranz", u"Toleranz_showExecute", u"Toleranz_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Arbeitsverhalten, 3}, u"TabToleranz"},
    {u"Arbeitsverhalten", u"Selbstständigkeit", u"SELBSTSTAENDIGKEIT", u"Selbstständigkeit", SELBSTSTAENDIGKEIT_ITEMS, {}, u"Selbstständigkeit", u"Selbststaendigkeit_showExecute", u"Selbststaendigkeit_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Arbeitsverhalten, 4}, u"TabSelbststaendigkeit"},
    {u"Sozialverhalten", u"Kooperationsfähigkeit", u"KOOPERATION", u"Kooperation", KOOPERATION_ITEMS, {}, u"Kooperationsfähigkeit", u"Kooperation_showExecute", u"Kooperation_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Sozialverhalten, 0}, u"TabKooperation"},
    {u"Sozialverhalten", u"Kommunikationsfähigkeit", u"KOMMUNIKATION", u"Kommunikation", KOMMUNIKATION_ITEMS, {}, u"Kommunikationsfähigkeit", u"Kommunikation_showExecute", u"Kommunikation_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Sozialverhalten, 1}, u"TabKommunikation"},
    {u"Sozialverhalten", u"Regelverhalten", u"REGELVERHALTEN", u"Regelverhalten", REGELVERHALTEN_ITEMS, {}, u"Regelverhalten", u"Regelverhalten_showExecute", u"Regelverhalten_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Sozialverhalten, 2}, u"TabRegelverhalten"},
    {u"Sozialverhalten", u"Konfliktverhalten", u"KONFLIKT", u"Konfliktverhalten", KONFLIKT_ITEMS, {}, u"Konfliktverhalten", u"Konflikt_showExecute", u"Konflikt_Grafik_anzeigen", SHORT_BEMERKUNG_LENGTH, {MainTab::Sozialverhalten, 3}, u"TabKonflikt"},
    {u"Sozialverhalten", u"Reflexionsfähigkeit", u"REFLEXION", u"Reflexion", REFLEXION_ITEMS, {}, u"Reflexionsfähigkeit", u"Reflexion_showExecute", u"Reflexion_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Sozialverhalten, 4}, u"TabReflexion"},
    {u"Emotionalität", u"Emotionalität", u"EMOTION1", u"Emotion1", EMOTION1_ITEMS, {}, u"Emotionalität", u"Emotion1_showExecute", u"Emotion1_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Emotionalitaet, 0}, u"TabEmotion1"},
    {u"Selbstversorgung", u"Kleidung", u"KLEIDUNG", u"Kleidung", KLEIDUNG_ITEMS, {}, u"Kleidung", u"Kleidung_showExecute", u"Kleidung_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Selbstversorgung, 0}, u"TabKleidung"},
    {u"Selbstversorgung", u"Ernährung", u"ERNAEHRUNG", u"Ernährung", ERNAEHRUNG_ITEMS, {}, u"Ernährung", u"Ernaehrung_showExecute", u"Ernaehrung_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Selbstversorgung, 1}, u"TabErnaehrung"},
    {u"Selbstversorgung", u"Sexualität", u"SEXUALITAET", u"Sexualität", SEXUALITAET_ITEMS, {}, u"Sexualität", u"Sexualitaet_showExecute", u"Sexualitaet_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Selbstversorgung, 2}, u"TabSexualitaet"},
    {u"Selbstversorgung", u"Verkehr", u"VERKEHR", u"Verkehr", VERKEHR_ITEMS, {}, u"Verkehr", u"Verkehr_showExecute", u"Verkehr_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Selbstversorgung, 3}, u"TabVerkehr"},
    {u"Selbstversorgung", u"Freizeit", u"FREIZEIT", u"Freizeit", FREIZEIT_ITEMS, {}, u"Freizeitverhalten", u"Freizeit_showExecute", u"Freizeit_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Selbstversorgung, 4}, u"TabFreizeit"},
    {u"Selbstversorgung", u"Haushalt", u"HAUSHALT", u"Haushalt", HAUSHALT_ITEMS, {}, u"Haushalt", u"Haushalt_showExecute", u"Haushalt_Grafik_anzeigen", BEMERKUNG_LENGTH, {MainTab::Selbstversorgung, 5}, u"TabHaushalt"},
}};
// clang-format on

// The area with that key ("Toleranz", "Emotion1", …), or nullptr.
const RatingArea *findByKey(QStringView key);
// The area with that table name (any letter case), or nullptr.
const RatingArea *findByTable(QStringView table);

// The chart labels of the area's items at level stufe, in item order. An unknown key gives
// an empty list and, in *outcome (if given), the failure "hole_Felder <key> nicht gefunden"
// for the caller to show.
QStringList hole_Textfelder(const QString &key, const QString &stufe, Outcome<> *outcome = nullptr);

// The chart labels of the area's items at level stufe, in item order (hole_Textfelder for
// an area already at hand).
QStringList chartLabels(const RatingArea &area, QStringView stufe);

// The page labels of the area's items at level stufe, in item order.
QStringList pageLabels(const RatingArea &area, QStringView stufe);

// FELDL<item> (teacher) and FELDS<item> (student), item counted from 1.
QString teacherColumn(int item);
QString studentColumn(int item);

// Reads a rating as typed into a drop-down: empty (or blanks) means not rated (a null
// value), "1" … "4" the rating. Anything else is refused with the German text for the user.
Outcome<QVariant> parseRating(const QString &typed);

// The half-years offered for a comparison on the day today: the main window's half-years.
QStringList comparisonHalfYears(QDate today);

} // namespace RatingAreas
