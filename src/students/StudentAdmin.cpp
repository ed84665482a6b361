#include "students/StudentAdmin.h"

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

const QString NO_CONNECTION = u"Keine Verbindung zur Datenbank."_s;

// Qt reports some failures (a closed connection) only as a warning, with no error text.
QString errorText(const QSqlError &error)
{
    const QString text = error.text();
    return text.trimmed().isEmpty() ? NO_CONNECTION : text;
}

void setText(QString *target, const QString &text)
{
    if (target)
        *target = text;
}

void setFlag(bool *target, bool value)
{
    if (target)
        *target = value;
}

// The conditions are fixed texts of this file, never input.
enum class Students { All, NotArchived };

int countStudents(const QSqlDatabase &database, Students which, QString *error)
{
    QSqlQuery q(database);
    q.setForwardOnly(true);
    const QString sql = which == Students::All ? u"SELECT COUNT(*) FROM SCHUELER"_s
                                               : u"SELECT COUNT(*) FROM SCHUELER WHERE ARCHIVIERT = 0"_s;
    if (!q.exec(sql) || !q.next()) {
        setText(error, errorText(q.lastError()));
        return -1;
    }
    return q.value(0).toInt();
}

// Runs work inside one transaction of the connection: committed when work succeeds,
// rolled back otherwise.
template <typename Work> bool inTransaction(const QSqlDatabase &connection, QString *error, Work work)
{
    const Outcome<> outcome = Transaction::run(connection, [&] {
        QString failure;
        return work(&failure) ? Outcome<>() : Outcome<>::failure(failure);
    });
    // The transaction's own failures keep the client's text as it is, like every other here.
    if (!outcome)
        setText(error, outcome.message().isEmpty() ? outcome.original() : outcome.message());
    return outcome.ok();
}

} // namespace

QStringList dependentTables()
{
    QStringList tables;
    for (int i = 1; i < Schema::DATENBANKMAX; ++i)
        tables.append(QString::fromUtf16(Schema::SDATENBANKEN[i].data(), qsizetype(Schema::SDATENBANKEN[i].size())));
    tables.append(u"SPRACHE8"_s);
    return tables;
}

bool namesMissing(const Record &student)
{
    return student.value(u"VORNAME").toString().trimmed().isEmpty()
        || student.value(u"NAME").toString().trimmed().isEmpty();
}

bool mayAddStudent(const Settings &settings, const QSqlDatabase &database, QString *error, bool *refused)
{
    setFlag(refused, false);
    if (!Login::defaultPasswordInUse(settings))
        return true;
    const int count = countStudents(database, Students::All, error);
    if (count < 0)
        return false;
    if (count >= DEFAULT_PASSWORD_STUDENT_LIMIT) {
        setText(error, CHANGE_PASSWORD_FIRST);
        setFlag(refused, true);
        return false;
    }
    return true;
}

bool startNewStudent(Record &student, const Settings &settings, const QSqlDatabase &database, QString *error,
                     bool *refused)
{
    if (!mayAddStudent(settings, database, error, refused))
        return false;
    student.append();
    student.setValue(u"ARCHIVIERT", 0);
    return true;
}

bool saveStudent(Record &student, QDate birth, QString *error)
{
    if (!student.hasPendingChanges())
        return true;
    if (namesMissing(student)) {
        setText(error, NAMES_REQUIRED);
        return false;
    }
    student.setValue(u"GEBURTSDATUM", birth.isValid() ? QVariant(birth) : QVariant());
    const QVariant previousHash = student.value(u"HASHWERT");
    if (student.state() == Record::State::Insert || previousHash.toString().isEmpty())
        student.setValue(u"HASHWERT",
                         identityHash(student.value(u"VORNAME").toString(), student.value(u"NAME").toString(), birth));
    if (const Outcome<> posted = student.post(); !posted) {
        // A later attempt must hash the names as they are then, not as they were now.
        student.setValue(u"HASHWERT", previousHash);
        setText(error, posted.text());
        return false;
    }
    return true;
}

bool deleteStudent(const QSqlDatabase &database, int studentId, QString *error)
{
    return inTransaction(database, error, [&](QString *failure) {
        QSqlQuery q(database);
        q.prepare(u"DELETE FROM SCHUELER WHERE ID = ?"_s);
        q.addBindValue(studentId);
        if (!q.exec()) {
            *failure = errorText(q.lastError());
            return false;
        }
        for (const QString &table : dependentTables()) {
            q.prepare(u"DELETE FROM %1 WHERE SCHUELER_ID = ?"_s.arg(table));
            q.addBindValue(studentId);
            if (!q.exec()) {
                *failure = errorText(q.lastError());
                return false;
            }
        }
        return true;
    });
}

bool regenerateHashes(const QSqlDatabase &database, QString *error)
{
    return inTransaction(database, error, [&](QString *failure) {
        struct Student
        {
            QVariant id;
            QString hash;
        };
        QList<Student> students;
        {
            QSqlQuery read(database);
            read.setForwardOnly(true);
            if (!read.exec(u"SELECT ID, VORNAME, NAME, GEBURTSDATUM FROM SCHUELER ORDER BY ID"_s)) {
                *failure = errorText(read.lastError());
                return false;
            }
            while (read.next())
                students.append(
                    {read.value(0),
                     identityHash(read.value(1).toString(), read.value(2).toString(), read.value(3).toDate())});
            if (read.lastError().isValid()) {
                *failure = errorText(read.lastError());
                return false;
            }
        }
        QSqlQuery write(database);
        write.prepare(u"UPDATE SCHUELER SET HASHWERT = ? WHERE ID = ?"_s);
        for (const Student &s : students) {
            write.addBindValue(s.hash);
            write.addBindValue(s.id);
            if (!write.exec()) {
                *failure = errorText(write.lastError());
                return false;
            }
        }
        return true;
    });
}

bool mayExportAll(const QSqlDatabase &database, QString *error, bool *refused)
{
    setFlag(refused, false);
    const int count = countStudents(database, Students::NotArchived, error);
    if (count < 0)
        return false;
    if (count > EXPORT_ALL_LIMIT) {
        setText(error, TOO_MANY_FOR_EXPORT);
        setFlag(refused, true);
        return false;
    }
    return true;
}

} // namespace StudentAdmin

StudentAdminList::StudentAdminList(const QSqlDatabase &database, QObject *parent)
    : SortedQueryModel(database, u"SELECT ID, VORNAME, NAME, GEBURTSDATUM FROM SCHUELER ORDER BY NAME"_s,
                       {u"ID"_s, u"Vorname"_s, u"Name"_s, u"Geburtsdatum"_s}, NAME, StudentAdmin::NO_CONNECTION, parent)
{
}
