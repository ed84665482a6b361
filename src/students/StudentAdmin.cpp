/*
 * Guards and carries out the changes to the student table: adding, saving and deleting students,
 * recomputing their identity hashes, and the limits on adding and exporting. The limit checks
 * share withinLimit, which separates a database failure from a refusal: a refusal is a successful
 * false with its text as the note. A new student goes through startNewStudent, which only prepares
 * the record, and then saveStudent, which checks the names and writes it. Deleting and rehashing
 * touch many rows and each run inside one transaction.
 */
#include "students/StudentAdmin.h"

#include "base/DatabaseFailure.h"
#include "base/Login.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace StudentAdmin {

namespace {

// The conditions are fixed texts of this file, never input.
enum class Students { All, NotArchived };

// ARCHIVIERT = 0 does not match NULL, so a row without a value there is counted under All but not
// under NotArchived.
Outcome<int> countStudents(const QSqlDatabase &database, Students which)
{
    QSqlQuery q(database);
    q.setForwardOnly(true);
    const QString sql = which == Students::All ? u"SELECT COUNT(*) FROM SCHUELER"_s
                                               : u"SELECT COUNT(*) FROM SCHUELER WHERE ARCHIVIERT = 0"_s;
    if (!q.exec(sql) || !q.next())
        return databaseFailure<int>(q.lastError());
    return q.value(0).toInt();
}

// Whether there are at most limit students of which; false with refusal as its note when
// there are more.
Outcome<bool> withinLimit(const QSqlDatabase &database, Students which, int limit, const QString &refusal)
{
    const Outcome<int> count = countStudents(database, which);
    if (!count)
        return Outcome<bool>::failure(count);
    // A count equal to limit still passes.
    if (count.value() > limit)
        return Outcome<bool>(false).addNote(refusal);
    return true;
}

} // namespace

QStringList dependentTables()
{
    QStringList tables;
    // Starts at 1, so the entry at index 0 is left out; SPRACHE8 is added by hand after the loop.
    for (int i = 1; i < Schema::DATENBANKMAX; ++i)
        tables.append(QString::fromUtf16(Schema::SDATENBANKEN[i].data(), qsizetype(Schema::SDATENBANKEN[i].size())));
    tables.append(u"SPRACHE8"_s);
    return tables;
}

bool namesMissing(const Record &student)
{
    // Names made only of spaces count as missing, as do NULL values, which read as empty text.
    return student.value(u"VORNAME").toString().trimmed().isEmpty()
        || student.value(u"NAME").toString().trimmed().isEmpty();
}

Outcome<bool> mayAddStudent(const Settings &settings, const QSqlDatabase &database)
{
    // Once the default password is no longer in use there is no limit, and the students are not
    // counted.
    if (!Login::defaultPasswordInUse(settings))
        return true;
    // The limit is lowered by one to leave room for the student about to be added: if it were 5, 4
    // existing students would pass and 5 would be refused.
    return withinLimit(database, Students::All, DEFAULT_PASSWORD_STUDENT_LIMIT - 1, CHANGE_PASSWORD_FIRST);
}

Outcome<bool> startNewStudent(Record &student, const Settings &settings, const QSqlDatabase &database)
{
    const Outcome<bool> may = mayAddStudent(settings, database);
    // On a failure or a refusal student is not touched, so the record on display survives. The
    // explicit 0 makes the new row count as not archived.
    if (may && may.value()) {
        student.append();
        student.setValue(u"ARCHIVIERT", 0);
    }
    return may;
}

Outcome<> saveStudent(Record &student, QDate birth)
{
    if (!student.hasPendingChanges())
        return {};
    if (namesMissing(student))
        return Outcome<>::failure(NAMES_REQUIRED);
    // An invalid date is stored as NULL.
    student.setValue(u"GEBURTSDATUM", birth.isValid() ? QVariant(birth) : QVariant());
    const QVariant previousHash = student.value(u"HASHWERT");
    // The hash is made once, for a new row or one that has none. Later changes of name or birth
    // date keep it, so the student stays recognisable by the old value.
    if (student.state() == Record::State::Insert || previousHash.toString().isEmpty())
        student.setValue(u"HASHWERT",
                         identityHash(student.value(u"VORNAME").toString(), student.value(u"NAME").toString(), birth));
    if (const Outcome<> posted = student.post(); !posted) {
        // A later attempt must hash the names as they are then, not as they were now.
        student.setValue(u"HASHWERT", previousHash);
        return posted;
    }
    return {};
}

Outcome<> deleteStudent(const QSqlDatabase &database, int studentId)
{
    return Transaction::run(database, [&] {
        QSqlQuery q(database);
        // An ID that does not exist deletes nothing and still counts as success.
        q.prepare(u"DELETE FROM SCHUELER WHERE ID = ?"_s);
        q.addBindValue(studentId);
        if (!q.exec())
            return databaseFailure(q.lastError());
        for (const QString &table : dependentTables()) {
            // A table name cannot be a bound value, so it is put into the text; it comes from
            // dependentTables(), and every table listed there needs a SCHUELER_ID column.
            q.prepare(u"DELETE FROM %1 WHERE SCHUELER_ID = ?"_s.arg(table));
            q.addBindValue(studentId);
            if (!q.exec())
                return databaseFailure(q.lastError());
        }
        return Outcome<>();
    });
}

Outcome<> regenerateHashes(const QSqlDatabase &database)
{
    // Replaces every hash, including those saveStudent would keep. All rows are read into a list
    // first, and the inner block ends the reading query before the first update runs.
    return Transaction::run(database, [&] {
        struct Student
        {
            QVariant id;
            QString hash;
        };
        QList<Student> students;
        {
            QSqlQuery read(database);
            read.setForwardOnly(true);
            if (!read.exec(u"SELECT ID, VORNAME, NAME, GEBURTSDATUM FROM SCHUELER ORDER BY ID"_s))
                return databaseFailure(read.lastError());
            while (read.next())
                students.append(
                    {read.value(0),
                     identityHash(read.value(1).toString(), read.value(2).toString(), read.value(3).toDate())});
            // next() returns false both at the end and on an error; without this test a broken-off
            // reading would pass for the full list and leave the remaining students with old
            // hashes.
            if (read.lastError().isValid())
                return databaseFailure(read.lastError());
        }
        QSqlQuery write(database);
        write.prepare(u"UPDATE SCHUELER SET HASHWERT = ? WHERE ID = ?"_s);
        // The statement is prepared once and bound anew for each student, in the order of its
        // placeholders: hash, then ID.
        for (const Student &s : students) {
            write.addBindValue(s.hash);
            write.addBindValue(s.id);
            if (!write.exec())
                return databaseFailure(write.lastError());
        }
        return Outcome<>();
    });
}

Outcome<bool> mayExportAll(const QSqlDatabase &database)
{
    // Archived students do not count towards the limit, and exactly EXPORT_ALL_LIMIT students may
    // still be exported.
    return withinLimit(database, Students::NotArchived, EXPORT_ALL_LIMIT, TOO_MANY_FOR_EXPORT);
}

} // namespace StudentAdmin

// The titles must stay in the order of the selected columns.
StudentAdminList::StudentAdminList(const QSqlDatabase &database, QObject *parent)
    : SortedQueryModel(database, u"SELECT ID, VORNAME, NAME, GEBURTSDATUM FROM SCHUELER ORDER BY NAME"_s,
                       {u"ID"_s, u"Vorname"_s, u"Name"_s, u"Geburtsdatum"_s}, NAME, NO_CONNECTION, parent)
{
}
