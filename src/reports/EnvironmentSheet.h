#pragma once

#include "base/Outcome.h"
#include "reports/engine/Report.h"

#include <QSqlDatabase>
#include <QString>

struct Settings;
struct Session;
struct CurrentPair;

// The child-environment analysis (RKindumfeld), "Kind-Umfeld-Analyse": the six environment
// texts of the student's UMFELD row on the first page (continued over as many pages as long
// texts need), the life history (LEBENSLAUF) as a table on the next.
namespace report {

// The layout of the analysis; pfad completes a relative logo name.
Report environmentSheetLayout(const QString &pfad);

// Sets the variables from the settings, the pair and the pair's STAMMDATEN record (for the
// school header) and binds RDUmfeld (the student's UMFELD row; none when there is none) and
// RDLebenslauf (the student's LEBENSLAUF rows in ID order). A failure when the database
// fails.
Outcome<> fillEnvironmentSheet(Report &report, const QSqlDatabase &db, const Settings &settings,
                               const CurrentPair &pair);

// The name a save dialog proposes: "Kind-Umfeld-Analyse_<Vorname>_<Name>_<Schuljahr>_<Halbjahr>".
QString environmentSheetFileName(const CurrentPair &pair);

// drucke_KindUmfeld without its output step: builds, fills and lays out the analysis.
Outcome<PreparedReport> prepareEnvironmentSheet(const QSqlDatabase &db, const Settings &settings,
                                                const Session &session, const CurrentPair &pair);

} // namespace report
