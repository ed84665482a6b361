#pragma once

#include "base/Outcome.h"
#include "reports/engine/Report.h"

#include <QSqlDatabase>
#include <QString>

struct Settings;
struct Session;
struct CurrentPair;

// The master-data sheet (RStammdaten), "Individueller Kalvio": two portrait pages, the
// student's master data of the half-year on the first, the school-year history with the
// statement of the continuing need for support and its legal basis on the second.
namespace report {

// The names of the support focuses of a FOERDERSCHWERPUNKT ("L ES" gives "Lernen und
// Emotionale und soziale Entwicklung"): one to three different codes L, ES, SQ separated by
// single blanks; anything else gives an empty text.
QString schwerpunktOf(const QString &foerderschwerpunkt);

// The legal texts of a FOERDERSCHWERPUNKT, joined in the order of its codes: up to three
// times the first letter of the rest decides (L, E, S; any other adds nothing), then the
// rest after its first blank follows.
QString gesetzOf(const QString &foerderschwerpunkt);

// The layout of the sheet; pfad completes a relative logo name.
Report masterDataSheetLayout(const QString &pfad);

// Sets the sheet's variables from the settings, the pair and the pair's STAMMDATEN record
// and binds RDStammdaten (that record; no row when there is none) and RDSchuljahre (the
// student's SCHULJAHRE rows in ID order). A failure when the database fails.
Outcome<> fillMasterDataSheet(Report &report, const QSqlDatabase &db, const Settings &settings,
                              const CurrentPair &pair);

// The name a save dialog proposes: "Stammblatt_<Vorname>_<Name>_<Schuljahr>_<Halbjahr>".
QString masterDataSheetFileName(const CurrentPair &pair);

// drucke_Stammdaten without its output step: builds, fills and lays out the sheet.
Outcome<PreparedReport> prepareMasterDataSheet(const QSqlDatabase &db, const Settings &settings, const Session &session,
                                               const CurrentPair &pair);

} // namespace report
