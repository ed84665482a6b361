#include "students/StudentExchange.h"

#include "app/platform.h"
#include "config/Cp1252.h"
#include "data/Schema.h"
#include "students/ExchangeArchive.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace StudentExchange {

namespace {

const QString NOTHING_IMPORTED = u"Es wurde nichts importiert."_s;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString listEntry(int index)
{
    const std::u16string_view name = Schema::SDATENBANKEN[std::size_t(index)];
    return QString::fromUtf16(name.data(), qsizetype(name.size()));
}

// The schema's description of entry index of the student table list.
const Schema::Table &listTable(int index)
{
    const Schema::Table *table = Schema::findTable(listEntry(index));
    Q_ASSERT(table);
    return *table;
}

QString errorText(const QSqlError &error)
{
    const QString text = error.text();
    return text.trimmed().isEmpty() ? u"Keine Verbindung zur Datenbank."_s : text;
}

// The rows of one table that an export writes: those of the student studentId, or of every
// student not archived when studentId is 0. The conditions are fixed texts; the key is bound.
QString exportStatement(const Schema::Table &table, bool studentTable, int studentId)
{
    QString condition;
    if (studentTable)
        condition = studentId ? u"ID = ?"_s : u"ARCHIVIERT = 0"_s;
    else
        condition =
            studentId ? u"SCHUELER_ID = ?"_s : u"SCHUELER_ID IN (SELECT ID FROM SCHUELER WHERE ARCHIVIERT = 0)"_s;
    return u"SELECT %1 FROM %2 WHERE %3 ORDER BY ID"_s.arg(table.columnNames().join(u", "), table.name, condition);
}

bool isEmpty(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// The copy of an archive into the receiving database, table by table, with the import
// mapping from the archive's student keys to the receiving ones. Runs inside the caller's
// transaction; every failure returns false with the database client's text.
class Importer
{
public:
    explicit Importer(const QSqlDatabase &database)
        : m_db(database)
    {
    }

    // Copies the rows of one table. The student table (both flags off) is matched by
    // identity hash and fills the mapping; a table that depends on a student but not on the
    // half-year is replaced for every mapped student; the others are matched by student
    // and half-year. Rows whose student is not in the mapping are not copied.
    bool copy_Query(const QList<QVariantList> &rows, const Schema::Table &table, bool matchByHalfYear,
                    bool dependsOnStudent, QString *error);

private:
    // Column 1 (and for matched tables column 2) of a receiving row as a look-up key.
    static QString keyOf(const QVariant &first, const QVariant &second, bool byHalfYear)
    {
        return byHalfYear ? QString::number(first.toInt()) + QChar(0x1f) + second.toString() : first.toString();
    }

    bool fail(const QSqlQuery &query, QString *error)
    {
        setError(error, errorText(query.lastError()));
        return false;
    }

    bool loadKeys(const Schema::Table &table, bool byHalfYear, QHash<QString, int> *keys, QString *error);
    bool deleteMappedRows(const Schema::Table &table, QString *error);
    bool reserveKeys(const Schema::Table &table, int count, qint64 *first, QString *error);

    QSqlDatabase m_db;
    QHash<int, int> m_mapping; // student key in the archive -> key in the receiving database
};

bool Importer::loadKeys(const Schema::Table &table, bool byHalfYear, QHash<QString, int> *keys, QString *error)
{
    // One read of the whole table instead of a look-up per row; the first row of a key wins.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT ID, %1, %2 FROM %3 ORDER BY ID"_s.arg(table.columns.at(1).name, table.columns.at(2).name,
                                                               table.name)))
        return fail(q, error);
    while (q.next()) {
        if (isEmpty(q.value(1)) || (byHalfYear && isEmpty(q.value(2))))
            continue;
        keys->insert(keyOf(q.value(1), q.value(2), byHalfYear), q.value(0).toInt()); // keeps an earlier row
    }
    if (q.lastError().isValid())
        return fail(q, error);
    return true;
}

bool Importer::deleteMappedRows(const Schema::Table &table, QString *error)
{
    QSqlQuery q(m_db);
    if (!q.prepare(u"DELETE FROM %1 WHERE SCHUELER_ID = ?"_s.arg(table.name)))
        return fail(q, error);
    const QList<int> students = m_mapping.values();
    for (int student : QSet<int>(students.cbegin(), students.cend())) {
        q.bindValue(0, student);
        if (!q.exec())
            return fail(q, error);
    }
    return true;
}

bool Importer::reserveKeys(const Schema::Table &table, int count, qint64 *first, QString *error)
{
    // The generator hands out count keys at once; they are the same keys the trigger would take.
    QSqlQuery q(m_db);
    if (!q.prepare(u"SELECT GEN_ID(GEN_%1_ID, CAST(? AS BIGINT)) FROM RDB$DATABASE"_s.arg(table.name)))
        return fail(q, error);
    q.bindValue(0, count);
    if (!q.exec() || !q.next())
        return fail(q, error);
    *first = q.value(0).toLongLong() - count + 1;
    return true;
}

bool Importer::copy_Query(const QList<QVariantList> &rows, const Schema::Table &table, bool matchByHalfYear,
                          bool dependsOnStudent, QString *error)
{
    const bool replaced = dependsOnStudent && !matchByHalfYear;
    QHash<QString, int> keys; // receiving key -> ID (> 0), or -n for the n-th new row
    if (replaced ? !deleteMappedRows(table, error) : !loadKeys(table, matchByHalfYear, &keys, error))
        return false;

    struct Write
    {
        int target;
        const QVariantList *row;
        QVariant first; // column 1 as written: the hash, or the receiving student's key
    };
    QList<Write> writes;
    writes.reserve(rows.size());
    QList<std::pair<int, int>> pairs; // student key in the archive, target
    int newRows = 0;
    for (const QVariantList &row : rows) {
        if (isEmpty(row.at(1)))
            continue;
        // Rows of the replaced tables are copied even without column 2 (an age, a year of
        // schooling): the student's former rows are gone, so skipping them would lose them.
        if (!replaced && isEmpty(row.at(2)))
            continue;
        QVariant first = row.at(1);
        if (dependsOnStudent) {
            const auto student = m_mapping.constFind(row.at(1).toInt());
            if (student == m_mapping.cend())
                continue;
            first = *student;
        }
        int target = 0;
        if (replaced) {
            target = -(++newRows);
        } else {
            const QString key = keyOf(first, row.at(2), matchByHalfYear);
            const auto found = keys.constFind(key);
            if (found != keys.cend()) {
                target = *found;
            } else {
                target = -(++newRows);
                keys.insert(key, target);
            }
        }
        writes.append({target, &row, first});
        if (!dependsOnStudent && !isEmpty(row.at(0)))
            pairs.append({row.at(0).toInt(), target});
    }

    qint64 firstNew = 0;
    if (newRows > 0 && !reserveKeys(table, newRows, &firstNew, error))
        return false;
    const auto keyOfTarget = [&](int target) { return target > 0 ? target : int(firstNew - target - 1); };

    const QStringList columns = table.columnNames();
    const QStringList written = columns.mid(1);
    QSqlQuery insert(m_db);
    if (newRows > 0
        && !insert.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table.name, columns.join(u", "),
                                                                    QStringList(columns.size(), u"?"_s).join(u", "))))
        return fail(insert, error);
    QSqlQuery update(m_db);
    if (!replaced && !update.prepare(u"UPDATE %1 SET %2 = ? WHERE ID = ?"_s.arg(table.name, written.join(u" = ?, "))))
        return fail(update, error);

    QList<bool> inserted(newRows + 1, false);
    const int columnCount = int(columns.size());
    for (const Write &w : writes) {
        const bool isNew = w.target < 0 && !inserted.at(-w.target);
        QSqlQuery &q = isNew ? insert : update;
        int position = 0;
        if (isNew) {
            q.bindValue(position++, keyOfTarget(w.target));
            inserted[-w.target] = true;
        }
        q.bindValue(position++, w.first);
        for (int c = 2; c < columnCount; ++c)
            q.bindValue(position++, w.row->at(c));
        if (!isNew)
            q.bindValue(position++, keyOfTarget(w.target));
        if (!q.exec())
            return fail(q, error);
    }
    for (const auto &[source, target] : pairs)
        m_mapping.insert(source, keyOfTarget(target));
    return true;
}

// The rows of entry index of the student table list from the archive; the empty text when
// they were read, otherwise what went wrong.
QString readTable(const ExchangeArchive::Reader &archive, int index, QList<QVariantList> *rows)
{
    const QString entry = ExchangeArchive::tableEntryName(listEntry(index));
    QByteArray bytes;
    QString problem;
    switch (archive.read(entry, &bytes, &problem)) {
    case ExchangeArchive::Reader::Result::Missing:
        return u"Die Tabelle %1 fehlt im Archiv (keine Datei %2)."_s.arg(listEntry(index), entry);
    case ExchangeArchive::Reader::Result::Failed:
        return u"Die Tabelle %1 kann nicht gelesen werden: %2."_s.arg(listEntry(index), problem);
    case ExchangeArchive::Reader::Result::Read:
        break;
    }
    if (!ExchangeArchive::readTableFile(bytes, listTable(index), rows, &problem))
        return u"Die Tabelle %1 passt nicht zu dieser Datenbank: %2."_s.arg(listEntry(index), problem);
    return {};
}

} // namespace

QString studentExported(const QString &name)
{
    return u"Schüler "_s + name + u" ist exportiert worden"_s;
}

QString versionWarning(const QString &archiveVersion)
{
    return u"ACHTUNG: Die Versionsnummern sind unterschiedlich("_s + archiveVersion
           + u"), der Import könnte nicht funktionieren!"_s;
}

QString proposedFileName(int studentId, const QString &vorname, const QString &name, QDate today)
{
    const QString date = today.toString(u"dd.MM.yyyy"_s);
    if (studentId == 0)
        return u"export_"_s + date + u".zfdb"_s;
    return u"export_"_s + name + u"_"_s + vorname + u"_"_s + date + u".zfdb"_s;
}

ExportResult Export_Schueler(const QSqlDatabase &database, int studentId, const QString &target,
                             const QString &password, const Progress &progress, QString *error)
{
    // All tables are read in one snapshot, so the rows match the students read first.
    // Nothing is written: the snapshot is rolled back on every path.
    QSqlDatabase db = database;
    if (!db.transaction()) {
        setError(error, errorText(db.lastError()));
        return ExportResult::Failed;
    }
    const auto finish = [&](ExportResult result, const QString &text = {}) {
        db.rollback();
        if (!text.isEmpty())
            setError(error, text);
        return result;
    };
    const auto run = [&](QSqlQuery &q, int index) {
        q.setForwardOnly(true);
        if (!q.prepare(exportStatement(listTable(index), index == 0, studentId)))
            return false;
        if (studentId)
            q.bindValue(0, studentId);
        return q.exec();
    };

    // The students come first: without one there is no archive.
    QSqlQuery students(db);
    if (!run(students, 0) || (!students.next() && students.lastError().isValid()))
        return finish(ExportResult::Failed, errorText(students.lastError()));
    if (!students.isValid()) {
        if (studentId == 0)
            return finish(ExportResult::NoStudents);
        return finish(ExportResult::Failed, u"Der Schüler mit der ID %1 ist nicht mehr vorhanden."_s.arg(studentId));
    }

    // Every table is read while its entry is written: its rows go straight into the archive.
    const int steps = Schema::DATENBANKMAX + 1;
    struct TableStream
    {
        std::optional<QSqlQuery> query;
        std::optional<ExchangeArchive::TableFileWriter> writer;
    };
    std::vector<TableStream> streams(Schema::DATENBANKMAX);
    const auto produce = [&](int index, QByteArray *chunk, QString *failure) {
        TableStream &stream = streams[std::size_t(index)];
        QSqlQuery *rows = &students;
        if (index > 0) {
            if (!stream.query) {
                stream.query.emplace(db);
                if (!run(*stream.query, index)) {
                    *failure = errorText(stream.query->lastError());
                    return false;
                }
            }
            rows = &*stream.query;
        }
        if (!stream.writer)
            stream.writer.emplace(listTable(index), *rows);
        if (!stream.writer->next(chunk, failure)) {
            *failure = failure->trimmed().isEmpty() ? errorText(rows->lastError()) : *failure;
            return false;
        }
        if (chunk->isEmpty()) {
            stream.writer.reset();
            stream.query.reset(); // its cursor is done
            if (progress)
                progress(index + 1, steps);
        }
        return true;
    };

    const QByteArray version = platform::GetCurrentVersion().toLatin1() + "\r\n";
    QList<ExchangeArchive::Entry> entries;
    entries.append({ExchangeArchive::VERSION_ENTRY, {}, [version, given = false](QByteArray *chunk, QString *) mutable {
                        *chunk = given ? QByteArray() : version;
                        given = true;
                        return true;
                    }});
    for (int i = 0; i < Schema::DATENBANKMAX; ++i)
        entries.append({ExchangeArchive::tableEntryName(listEntry(i)),
                        {},
                        [&produce, i](QByteArray *chunk, QString *failure) { return produce(i, chunk, failure); }});

    QString failure;
    if (!ExchangeArchive::pack(target, entries, toCp1252(password), &failure))
        return finish(ExportResult::Failed, failure);
    db.rollback();
    if (progress)
        progress(steps, steps);
    return ExportResult::Exported;
}

bool importStudents(const QSqlDatabase &database, const QString &path, const QString &password,
                    const ImportHooks &hooks, QString *error)
{
    const auto failed = [&](const QString &reason) {
        setError(error, reason + u"\n"_s + NOTHING_IMPORTED);
        return false;
    };

    ExchangeArchive::Reader archive;
    QString reason;
    if (!archive.open(path, toCp1252(password), &reason))
        return failed(reason);

    QByteArray bytes;
    switch (archive.read(ExchangeArchive::VERSION_ENTRY, &bytes, &reason)) {
    case ExchangeArchive::Reader::Result::Failed:
        return failed(
            u"Die Datei %1 im Archiv kann nicht gelesen werden: %2."_s.arg(ExchangeArchive::VERSION_ENTRY, reason));
    case ExchangeArchive::Reader::Result::Read: {
        QString firstLine = QString::fromUtf8(bytes).section(u'\n', 0, 0);
        if (firstLine.endsWith(u'\r'))
            firstLine.chop(1);
        if (firstLine.startsWith(QChar(0xFEFF)))
            firstLine.remove(0, 1);
        if (firstLine != platform::GetCurrentVersion() && hooks.versionDiffers)
            hooks.versionDiffers(firstLine);
        break;
    }
    case ExchangeArchive::Reader::Result::Missing:
        break;
    }

    QSqlDatabase db = database;
    if (!db.transaction())
        return failed(errorText(db.lastError()));
    Importer importer(db);
    for (int i = 0; i < Schema::DATENBANKMAX; ++i) {
        const Schema::Table &table = listTable(i);
        QList<QVariantList> rows;
        QString problem = readTable(archive, i, &rows);
        if (problem.isEmpty()
            && !importer.copy_Query(rows, table, table.scope == Schema::Scope::PerYear,
                                    table.scope != Schema::Scope::Student, &problem))
            problem = u"Die Tabelle %1 kann nicht importiert werden: %2"_s.arg(listEntry(i), problem);
        if (!problem.isEmpty()) {
            db.rollback();
            return failed(problem);
        }
        if (hooks.progress)
            hooks.progress(i + 1, Schema::DATENBANKMAX);
    }
    if (!db.commit()) {
        const QString text = errorText(db.lastError());
        db.rollback();
        return failed(text);
    }
    return true;
}

} // namespace StudentExchange
