#pragma once

#include "base/Outcome.h"
#include "reports/engine/Report.h"

#include <QSqlDatabase>
#include <QString>

struct Settings;
struct Session;
struct CurrentPair;

// The support plan (RFoerderziel): a landscape table of a student's support goals of one
// school year (FOERDERZIEL_JAHR, "2021/22"), one block per goal, with the signature
// date and lines. The goals pass through the work table FOERDERZIEL, which keeps the rows
// of each student's last printed plan.
namespace report {

// The layout of the plan; pfad completes a relative logo name.
Report supportPlanLayout(const QString &pfad);

// Replaces the rows of the pair's student in FOERDERZIEL with the goals of the school year
// foerderzielJahr and gives them back as read in the same transaction, in ID order: exactly
// this student's rows, whatever other copies of the program print meanwhile. On failure
// nothing is changed.
Outcome<QList<Row>> fillSupportGoals(const QSqlDatabase &db, const Settings &settings, const CurrentPair &pair,
                                     const QString &foerderzielJahr);

// Sets the plan's variables from the settings, the pair and the student's master-data
// record of the half-year, and binds RDFoerderziel to goals (from fillSupportGoals).
Outcome<> fillSupportPlan(Report &report, const QSqlDatabase &db, const Settings &settings, const CurrentPair &pair,
                          const QList<Row> &goals);

// The name a save dialog proposes for the plan of the current pair, without extension:
// "Foerderplan_<Vorname>_<Name>_<Schuljahr>_<Halbjahr>", e.g.
// "Foerderplan_Anna_Muster_2024-25_1" for 2024/25-1 (see FileFolders::safeFileName).
QString supportPlanFileName(const CurrentPair &pair);

// drucke_Foerderziele without its output step: fills the work table, builds and fills the
// plan and lays it out, named by supportPlanFileName(). A failure carries the database's
// text.
Outcome<PreparedReport> prepareSupportPlan(const QSqlDatabase &db, const Settings &settings, const Session &session,
                                           const CurrentPair &pair, const QString &foerderzielJahr);

} // namespace report
