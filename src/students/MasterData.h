#pragma once

#include "base/Outcome.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "data/StudentRowsModel.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

// The yearly copy of a student's master data (STAMMDATEN) and the student's school career
// (SCHULJAHRE): what the page "Stammblatt" shows and the page "Extras" relies on.
namespace MasterData {

// How a copied value is carried over.
enum class Conversion {
    AsIs,
    Date, // NULL stays NULL
    Number, // NULL becomes 0
};

// Where a column of the yearly record comes from; the class distinction of the settings
// (KLASSENUNTERSCHEIDUNG) decides between the student row and the settings.
enum class Source {
    Student, // always from the student row
    StudentOrSetting, // with class distinction from the student row, without from the setting
    StudentOrKept, // with class distinction from the student row, without left as it is
    KeptOrSetting, // with class distinction left as it is, without from the setting
};

struct CopiedColumn
{
    std::u16string_view name; // the same name in SCHUELER and STAMMDATEN
    Source source;
    Conversion conversion = Conversion::AsIs;
    QString Settings::*setting = nullptr; // for StudentOrSetting and KeptOrSetting
};

// Every column that copying the master data writes, in the order of copying.
inline constexpr CopiedColumn COPIED_COLUMNS[] = {
    {u"VORNAME", Source::Student},
    {u"NAME", Source::Student},
    {u"GEBURTSDATUM", Source::Student, Conversion::Date},
    {u"GEBURTSORT", Source::Student},
    {u"ANSCHRIFT", Source::Student},
    {u"ANSCHRIFT_ERZ1", Source::Student},
    {u"ANSCHRIFT_ERZ2", Source::Student},
    {u"ERZIEHUNGSB", Source::Student},
    {u"ERZIEHUNGSB2", Source::Student},
    {u"VORMUND", Source::Student},
    {u"TELEFONNUMMER1", Source::Student},
    {u"TELEFONNUMMER2", Source::Student},
    {u"TELEFONNUMMER3", Source::Student},
    {u"TELEFONNUMMER_ERZ1", Source::Student},
    {u"TELEFONNUMMER_ERZ2", Source::Student},
    {u"FOERDERSCHWERPUNKT", Source::Student},
    {u"GESCHLECHT", Source::Student},
    {u"PARAGRAPH15", Source::Student},
    {u"BILDUNGSGANG", Source::Student},
    {u"KIGA", Source::Student},
    {u"SCHULPFLICHTBEGINN", Source::Student},
    {u"SCHULPFLICHTENDE", Source::Student},
    {u"HELFER", Source::Student},
    {u"MEDIKAMENTE", Source::Student},
    {u"TESTERGEBNIS1", Source::Student},
    {u"TESTERGEBNIS2", Source::Student},
    {u"TESTERGEBNIS3", Source::Student},
    {u"MUTTERSPRACHE", Source::Student},
    {u"MIGRATIONSHINTERGRUND", Source::Student},
    {u"KONFESSION", Source::Student},
    {u"IHELFER", Source::Student, Conversion::Number},
    {u"EMAIL", Source::Student},
    {u"BMASSNAHMEN", Source::Student},
    {u"KLASSE", Source::StudentOrSetting, Conversion::AsIs, &Settings::KLASSE},
    {u"SCHULLEITUNG", Source::StudentOrSetting, Conversion::AsIs, &Settings::SCHULLEITUNG},
    {u"LOGO", Source::StudentOrKept},
    {u"SCHULE", Source::StudentOrKept},
    {u"SCHULTEXT1", Source::StudentOrKept},
    {u"SCHULTEXT2", Source::StudentOrKept},
    {u"SCHULTEXT3", Source::StudentOrKept},
    {u"LEHRER1", Source::KeptOrSetting, Conversion::AsIs, &Settings::LEHRER1},
    {u"LEHRER2", Source::KeptOrSetting, Conversion::AsIs, &Settings::LEHRER2},
};

// The three levels a yearly record can have (or none, while it is empty).
inline constexpr std::u16string_view STUFEN[] = {u"Unterstufe", u"Mittelstufe", u"Oberstufe"};

// Copies the student row (SCHUELER.ID = pair.SCHUELER_ID) into stammdaten, a STAMMDATEN
// record that is loaded or new (an inactive record is started as a new row), and saves it.
// SCHUELER_ID and SCHULJAHR become the pair's, BEIBLATT_DATUM the program's start
// date and GESPERRT 0; STUFE, BEMERKUNG1/2 and FOERDER_DATUM stay as they were. Settings
// texts longer than their column are cut to fit.
// A failure carries a German text or the database client's text; the copied values then
// stay pending in stammdaten.
Outcome<> uebernehme_Stammdaten(Record &stammdaten, const QSqlDatabase &database, const Settings &settings,
                                const Session &session, const CurrentPair &pair);

// Loads the pair's STAMMDATEN row into stammdaten, or appends one and copies the master
// data into it (pending changes in stammdaten are dropped); a second copy of the program
// showing the same new half-year at the same time finds this row (Record::findOrCreate). Returns the record's level and
// lock (GESPERRT exactly when GESPERRT = 1). A failure carries the database's text;
// stammdaten is then empty, and the pair has no lock and no level.
Outcome<LevelAndLock> Stammdaten_showExecute(Record &stammdaten, const QSqlDatabase &database, const Settings &settings,
                                             const Session &session, const CurrentPair &pair);

// Level and lock as the record holds them.
LevelAndLock levelAndLockOf(const Record &stammdaten);

enum class RefreshResult {
    Copied,
    Locked, // the half-year is locked: nothing was copied, the outcome's note says so
};

// "Stammdaten aktualisieren": copies the master data again unless the pair is locked.
Outcome<RefreshResult> Stammdaten_aktualisieren(Record &stammdaten, const QSqlDatabase &database,
                                                const Settings &settings, const Session &session,
                                                const CurrentPair &pair);

// The text shown when a locked half-year is to be refreshed.
inline constexpr char16_t GESPERRT_MELDUNG[] = u"Schüler ist gesperrt";

// The school-attendance year that follows a row's SBJ text: its number plus 1, where a
// text that is no number counts as 0.
int nextSchulbesuchsjahr(const QString &sbj);

// The school year of a half-year key ("2021/22-1" gives "2021/22").
QString schoolYearOf(const QString &halfYear);

} // namespace MasterData

// The school-career list of one student (the SCHULJAHRE rows of a SCHUELER_ID) for the
// page's grid. Rows added by addYear() and addEmptyRow() and rows removed by deleteRow()
// are saved at once; edits stay pending until submitAll() or revertAll().
class SchoolCareerModel : public StudentRowsModel
{
    Q_OBJECT

public:
    // The grid's columns in display order.
    static constexpr GridColumn COLUMNS[] = {
        {u"SBJ", u"SPJ"},
        {u"SCHULJAHR", u"Schuljahr"},
        {u"KLASSE", u"Klasse"},
        {u"LEHRER1", u"1. K-Lehrer"},
        {u"LEHRER2", u"2. K-Lehrer"},
        {u"SCHULE", u"Schule"},
        {u"BESONDERHEITEN", u"Besonderheiten"},
    };

    explicit SchoolCareerModel(const QSqlDatabase &database, QObject *parent = nullptr);

    QString sbj(int row) const { return value(row, u"SBJ").toString(); }

    // "neues Jahr hinzufügen": appends and saves a row for the school year of the half-year
    // schuljahr with the
    // next attendance year after the one of selectedRow (-1: none) and class, teachers and
    // school from the settings. Gives the new row's position.
    Outcome<int> addYear(int selectedRow, const Settings &settings, const QString &schuljahr);
    // "leere Zeile hinzufügen": the same with only attendance year and school year.
    Outcome<int> addEmptyRow(int selectedRow, const QString &schuljahr);

private:
    Outcome<int> appendRow(int selectedRow, const Settings *settings, const QString &schuljahr);
};
