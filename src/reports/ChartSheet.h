#pragma once

#include "base/Outcome.h"
#include "ratings/Chart.h"
#include "reports/PrintConventions.h"
#include "reports/engine/Report.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <string_view>

struct Settings;
struct Session;
struct CurrentPair;

// The chart sheet (Rdrucke_Chart): one landscape sheet per behaviour rating area with the
// student, the area's rating chart as a vector picture, its legend, the area's goal entry
// and remark. One layout serves all seventeen areas; the sheet grows instead of breaking,
// so long goal texts never send the remark onto a second sheet.
namespace report {

// One rating area as its chart sheet names it, in the order the sheets print.
struct ChartSheetArea
{
    std::u16string_view table;
    std::u16string_view chart; // the on-screen chart (schart_drucken)
    std::u16string_view button; // the page's print button
    std::u16string_view buttonTitle; // Memo2 when printed from the page
    std::u16string_view printAllTitle; // Memo2 when printed with all forms
};

// clang-format off
inline constexpr ChartSheetArea CHART_SHEET_AREAS[] = {
    {u"ZUVERLAESSIGKEIT", u"Chart7", u"Button38", u"Arbeitsverhalten: Zuverlässigkeit", u"Arbeitsverhalten: Zuverlässigkeit"},
    {u"MITARBEIT", u"Chart10", u"Button42", u"Arbeitsverhalten: Mitarbeit", u"Arbeitsverhalten: Mitarbeit"},
    {u"LEISTUNG", u"Chart9", u"Button47", u"Arbeitsverhalten: Leistungsbereitschaft", u"Arbeitsverhalten: Leistungsbereitschaft"},
    {u"TOLERANZ", u"Chart8", u"Button51", u"Arbeitsverhalten: Frustrationstoleranz", u"Arbeitsverhalten: Frustrationstoleranz"},
    {u"SELBSTSTAENDIGKEIT", u"Chart6", u"Button55", u"Arbeitsverhalten: Selbstständigkeit", u"Arbeitsverhalten: Selbstständigkeit"},
    {u"KOOPERATION", u"Chart4", u"Button33", u"Sozialverhalten: Kooperationsfähigkeit", u"Sozialverhalten: Kooperationsfähigkeit"},
    {u"KOMMUNIKATION", u"Chart3", u"Button29", u"Sozialverhalten: Kommunikationsfähigkeit", u"Sozialverhalten: Kommunikationsfähigkeit"},
    {u"REGELVERHALTEN", u"Chart5", u"Button24", u"Sozialverhalten: Regelverhalten", u"Sozialverhalten: Regelverhalten"},
    {u"KONFLIKT", u"Chart2", u"Button7", u"Sozialverhalten: Konfliktverhalten", u"Sozialverhalten: Konfliktverhalten"},
    {u"REFLEXION", u"Chart1", u"Button21", u"Sozialverhalten: Reflexionsfähigkeit", u"Sozialverhalten: Reflexionsfähigkeit"},
    {u"EMOTION1", u"Chart17", u"Button181", u"Emotionalität", u"Emotionalität"},
    {u"KLEIDUNG", u"Chart11", u"Button145", u"Kleidung", u"Selbstversorgung: Kleidung"},
    {u"ERNAEHRUNG", u"Chart12", u"Button151", u"Ernährung", u"Selbstversorgung: Ernährung"},
    // The print-all title has always been written without the umlaut.
    {u"SEXUALITAET", u"Chart13", u"Button157", u"Sexualität", u"Selbstversorgung: Sexualitaet"},
    {u"VERKEHR", u"Chart14", u"Button163", u"Verkehr", u"Selbstversorgung: Verkehr"},
    {u"FREIZEIT", u"Chart15", u"Button169", u"Freizeitverhalten", u"Selbstversorgung: Freizeit"},
    {u"HAUSHALT", u"Chart16", u"Button175", u"Haushalt", u"Selbstversorgung: Haushalt"},
};
// clang-format on

// The entry of a rating table (any case), nullptr for another table.
const ChartSheetArea *chartSheetArea(QStringView table);

// The chart's frame on the sheet. The chart is drawn at the frame's size in report pixels
// (96 per inch, rounded: 1085 × 227) and stretched onto it.
inline constexpr double CHART_WIDTH_MM = 287;
inline constexpr double CHART_HEIGHT_MM = 60;

// What one sheet shows.
struct ChartSheetContent
{
    SchoolHeader header;
    QString SCHUELER; // first name, name and the half-year key
    QString title; // Memo2
    Row record; // FOERDERBEREICH, FOERDERZIEL, MASSNAHMEN, EVALUATION, BEMERKUNG; empty without record
    Chart::Data chart;
    QStringList slVergleich; // empty: teacher against student; else the four compared half-years
};

// The layout of the sheet; pfad completes a relative logo name.
Report chartSheetLayout(const QString &pfad);

// Binds the content: the record becomes the data set "Ddrucke_alles", and the before-print
// hook Rdrucke_ChartBeforePrint sets the header variables, adapts the legend to
// slVergleich and draws the chart into Picture1.
void fillChartSheet(Report &report, const ChartSheetContent &content);

// The sheet of the pair's record in area's table (empty texts when there is none) with the
// given title and chart, laid out; a failure with the client's text when the database fails.
Outcome<PreparedReport> prepareChartSheet(const QSqlDatabase &db, const Settings &settings, const Session &session,
                                          const CurrentPair &pair, const ChartSheetArea &area, const QString &title,
                                          const Chart::Data &chart, const QStringList &slVergleich);

// The sheet as the print of all forms makes it: only when the pair has a record in the
// area's table whose FELDL1 is above 0 (else a report without pages), with the print-all
// title and the teacher-and-student chart drawn afresh from that record.
Outcome<PreparedReport> prepareChartSheetForAll(const QSqlDatabase &db, const Settings &settings,
                                                const Session &session, const CurrentPair &pair,
                                                const ChartSheetArea &area);

} // namespace report
