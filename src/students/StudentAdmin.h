#pragma once

#include "base/IdentityHash.h"
#include "base/Outcome.h"
#include "data/SortedQueryModel.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Record;
struct Settings;

// The rules of the student administration that need no window: the identity hash, saving
// a student record, the limit on new students while a default password is in use, deleting
// a student with all its rows, new identity hashes for everyone, and the export limit.
// Nothing here shows a message: a function that fails returns false with a German text
// in *error, either the refusal of a rule or the database client's own text.
namespace StudentAdmin {

inline const QString NAMES_REQUIRED =
    QStringLiteral("Schüler kann nicht gespeichert werden: Vorname/Name sind Pflichtfelder");
inline const QString CHANGE_PASSWORD_FIRST = QStringLiteral("Sie müssen zuerst das Passwort ändern!");
inline const QString TOO_MANY_FOR_EXPORT = QStringLiteral("Es können nicht mehr als 1.000 Schüler exportiert werden!");

// While a default password is in use, a new student is refused once SCHUELER holds this many rows.
inline constexpr int DEFAULT_PASSWORD_STUDENT_LIMIT = 4;
// "Exportiere alle Schüler" refuses more students than this.
inline constexpr int EXPORT_ALL_LIMIT = 1000;

// The identity hash of a student (see base/IdentityHash.h).
using ::identityHash;

// The tables whose rows belong to a student apart from SCHUELER itself: the student tables
// after SCHUELER in their documented order, then SPRACHE8.
QStringList dependentTables();

// True when the record's first name or name is empty (blanks alone count as empty).
bool namesMissing(const Record &student);

// Whether a new student may be started: false, with CHANGE_PASSWORD_FIRST as its note, while
// a default password is in use and SCHUELER already holds DEFAULT_PASSWORD_STUDENT_LIMIT rows
// or more (archived included). A failure when the database cannot count.
Outcome<bool> mayAddStudent(const Settings &settings, const QSqlDatabase &database);

// mayAddStudent, then (when true) an empty new row in student (state Insert) with
// ARCHIVIERT = 0, so that the new student shows in the main window's list without relying on
// a default.
Outcome<bool> startNewStudent(Record &student, const Settings &settings, const QSqlDatabase &database);

// Saves the student record: birth becomes GEBURTSDATUM (an invalid date stores NULL); a new
// record, or one whose HASHWERT is empty, gets the identity hash of its names and birth;
// a record that has a hash keeps it. Missing names refuse the save with NAMES_REQUIRED
// before anything changes. A database failure keeps the pending change in the record.
// A record without pending changes is left alone.
Outcome<> saveStudent(Record &student, QDate birth);

// Deletes the student row and the student's rows in every dependentTables() table in one
// transaction: on any failure everything is rolled back and the student stays whole.
Outcome<> deleteStudent(const QSqlDatabase &database, int studentId);

// Sets HASHWERT of every student to the identity hash of its current names and birth date,
// in one transaction.
Outcome<> regenerateHashes(const QSqlDatabase &database);

// Whether "Exportiere alle Schüler" may go on: false, with TOO_MANY_FOR_EXPORT as its note,
// when more than EXPORT_ALL_LIMIT students are not archived. A failure as for mayAddStudent.
Outcome<bool> mayExportAll(const QSqlDatabase &database);

} // namespace StudentAdmin

// The student administration's list: every student, archived ones included, with the titles
// of its grid, sorted by NAME until another column is chosen; loading, sorting and failure
// behave as in SortedQueryModel.
class StudentAdminList : public SortedQueryModel
{
    Q_OBJECT

public:
    enum Column { ID, VORNAME, NAME, GEBURTSDATUM, ColumnCount };

    explicit StudentAdminList(const QSqlDatabase &database, QObject *parent = nullptr);
};
