#include "students/StudentExchange.h"

#include "base/Cp1252.h"
#include "base/DatabaseFailure.h"
#include "base/platform.h"
#include "data/FbClient.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "students/ExchangeArchive.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>
#include <vector>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace StudentExchange {

namespace {

const QString NOTHING_IMPORTED = u"Es wurde nichts importiert."_s;
const QString CANCELLED = u"Der Import ist abgebrochen worden."_s;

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

// The bounds of the table files of an archive, in proportion to the students it carries:
// no student has more rows than this in one table, nor more bytes of one table file.
constexpr qint64 VERSION_SIZE = 64 * 1024;
constexpr qint64 ROWS_PER_STUDENT = 1000;
constexpr qint64 BYTES_PER_STUDENT = qint64(16) << 20;
constexpr qint64 BYTES_BESIDE_ROWS = qint64(1) << 20;

// The copy of an archive into the receiving database, table by table and row by row as
// the rows are read, with the import mapping from the archive's student keys to the
// receiving ones. Every look-up and write goes through the client API in the caller's
// transaction, each statement prepared once per table and bound by position; every failure
// returns false with the engine's text.
class Importer
{
public:
    explicit Importer(FbClient::Transaction &transaction)
        : m_transaction(transaction)
    {
    }

    // Hands every row of one table to the sink it is given; the result of the reading.
    using RowSource = std::function<Outcome<ExchangeArchive::TableResult>(const ExchangeArchive::RowSink &sink)>;

    // Copies the rows of one table. The student table (both flags off) is matched by
    // identity hash and fills the mapping; a table that depends on a student but not on the
    // half-year is replaced for every mapped student; the others are matched by student
    // and half-year. Rows whose student is not in the mapping are not copied. The result
    // of the reading; a database error stops it with Stopped and its failure in *databaseError.
    Outcome<ExchangeArchive::TableResult> copy_Query(const RowSource &rows, const Schema::Table &table,
                                                     bool matchByHalfYear, bool dependsOnStudent,
                                                     Outcome<> *databaseError);

private:
    // Column 1 (and for matched tables column 2) of a row as a look-up key.
    static QString keyOf(const QVariant &first, const QVariant &second, bool byHalfYear)
    {
        return byHalfYear ? QString::number(first.toInt()) + QChar(0x1f) + second.toString() : first.toString();
    }

    // Prepares sql into statement, once for the current table.
    Outcome<> prepared(std::optional<FbClient::Statement> &statement, const QString &sql)
    {
        if (statement)
            return {};
        statement.emplace(m_transaction);
        Outcome<> done = statement->prepare(sql);
        if (!done)
            statement.reset();
        return done;
    }

    Outcome<> loadKeys(const Schema::Table &table, bool byHalfYear, QHash<QString, int> *keys);
    Outcome<> deleteMappedRows(const Schema::Table &table);
    Outcome<int> newKey(const Schema::Table &table);

    FbClient::Transaction &m_transaction;
    QHash<int, int> m_mapping; // student key in the archive -> key in the receiving database
    QSet<int> m_added; // receiving keys of the students this import inserted
    std::optional<FbClient::Statement> m_generator; // of the current table
    qint64 m_nextKey = 0; // keys taken from the generator and not used yet: m_nextKey .. m_lastKey
    qint64 m_lastKey = -1;
    qint64 m_block = 0;
};

Outcome<> Importer::loadKeys(const Schema::Table &table, bool byHalfYear, QHash<QString, int> *keys)
{
    // One read of the whole table instead of a look-up per row.
    FbClient::Statement q(m_transaction);
    Outcome<> done = q.prepare(
        u"SELECT ID, %1, %2 FROM %3 ORDER BY ID"_s.arg(table.columns.at(1).name, table.columns.at(2).name, table.name));
    if (done)
        done = q.execute();
    if (!done)
        return done;
    Outcome<bool> fetched = false;
    while ((fetched = q.next()) && fetched.value()) {
        const QVariant first = q.value(1);
        const QVariant second = q.value(2);
        if (isEmpty(first) || (byHalfYear && isEmpty(second)))
            continue;
        // Rows come by rising ID: the first one of a key is the one the pages show.
        const QString key = keyOf(first, second, byHalfYear);
        if (!keys->contains(key))
            keys->insert(key, q.value(0).toInt());
    }
    if (!fetched)
        return Outcome<>::failure(fetched);
    return {};
}

Outcome<> Importer::deleteMappedRows(const Schema::Table &table)
{
    FbClient::Statement q(m_transaction);
    if (Outcome<> prepared = q.prepare(u"DELETE FROM %1 WHERE SCHUELER_ID = ?"_s.arg(table.name)); !prepared)
        return prepared;
    const QList<int> students = m_mapping.values();
    for (int student : QSet<int>(students.cbegin(), students.cend())) {
        // A student this import added has no rows yet: its key is new from the generator.
        if (m_added.contains(student))
            continue;
        Outcome<> done = q.bind(0, student);
        if (done)
            done = q.execute();
        if (!done)
            return done;
    }
    return {};
}

Outcome<int> Importer::newKey(const Schema::Table &table)
{
    if (m_nextKey > m_lastKey) {
        // The generator hands out a block of keys at once, the same keys the trigger would
        // take; the block grows with the table, so a small import leaves no large gap.
        m_block = std::clamp<qint64>(m_block * 2, 16, 4096);
        Outcome<> done =
            prepared(m_generator, u"SELECT GEN_ID(GEN_%1_ID, CAST(? AS BIGINT)) FROM RDB$DATABASE"_s.arg(table.name));
        if (done)
            done = m_generator->bind(0, m_block);
        if (done)
            done = m_generator->execute();
        if (!done)
            return Outcome<int>::failure(done);
        const Outcome<bool> row = m_generator->next();
        if (!row)
            return Outcome<int>::failure(row);
        if (!row.value())
            return Outcome<int>::failure(u"Der Zähler der Tabelle %1 gibt keinen Schlüssel."_s.arg(table.name));
        m_lastKey = m_generator->value(0).toLongLong();
        m_nextKey = m_lastKey - m_block + 1;
    }
    return int(m_nextKey++);
}

Outcome<ExchangeArchive::TableResult> Importer::copy_Query(const RowSource &rows, const Schema::Table &table,
                                                           bool matchByHalfYear, bool dependsOnStudent,
                                                           Outcome<> *databaseError)
{
    using ExchangeArchive::TableResult;
    m_nextKey = 0;
    m_lastKey = -1;
    m_block = 0;
    m_generator.reset();
    const bool replaced = dependsOnStudent && !matchByHalfYear;
    QHash<QString, int> keys; // receiving key -> ID
    *databaseError = replaced ? deleteMappedRows(table) : loadKeys(table, matchByHalfYear, &keys);
    if (!*databaseError)
        return TableResult::Stopped;

    // Both statements are prepared once for the table and bound by position.
    const QStringList columns = table.columnNames();
    std::optional<FbClient::Statement> insert;
    std::optional<FbClient::Statement> update;
    const int columnCount = int(columns.size());
    const auto fail = [databaseError](const OutcomeReport &failed) {
        *databaseError = Outcome<>::failure(failed);
        return false;
    };

    const auto copyRow = [&](const QVariantList &row) {
        if (isEmpty(row.at(1)))
            return true;
        // Rows of the replaced tables are copied even without column 2 (an age, a year of
        // schooling): the student's former rows are gone, so skipping them would lose them.
        if (!replaced && isEmpty(row.at(2)))
            return true;
        QVariant first = row.at(1);
        if (dependsOnStudent) {
            const auto student = m_mapping.constFind(row.at(1).toInt());
            if (student == m_mapping.cend())
                return true;
            first = *student;
        }
        int target = 0;
        QString key;
        if (!replaced) {
            key = keyOf(first, row.at(2), matchByHalfYear);
            target = keys.value(key, 0);
        }
        const bool isNew = target == 0;
        if (isNew) {
            const Outcome<int> made = newKey(table);
            if (!made)
                return fail(made);
            target = made.value();
        }
        std::optional<FbClient::Statement> &q = isNew ? insert : update;
        if (!q) {
            const QString statement = isNew
                ? u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table.name, columns.join(u", "),
                                                           QStringList(columns.size(), u"?"_s).join(u", "))
                : u"UPDATE %1 SET %2 = ? WHERE ID = ?"_s.arg(table.name, columns.mid(1).join(u" = ?, "));
            if (const Outcome<> done = prepared(q, statement); !done)
                return fail(done);
        }
        int position = 0;
        Outcome<> done;
        if (isNew)
            done = q->bind(position++, target);
        if (done)
            done = q->bind(position++, first);
        for (int c = 2; done && c < columnCount; ++c)
            done = q->bind(position++, row.at(c));
        if (done && !isNew)
            done = q->bind(position++, target);
        if (done)
            done = q->execute();
        if (!done)
            return fail(done);
        if (isNew && !replaced)
            keys.insert(key, target);
        if (!dependsOnStudent && !isEmpty(row.at(0)))
            m_mapping.insert(row.at(0).toInt(), target);
        if (!dependsOnStudent && isNew)
            m_added.insert(target);
        return true;
    };
    const Outcome<TableResult> result = rows(copyRow);
    m_generator.reset();
    return result;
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

Outcome<ExportResult> Export_Schueler(const QSqlDatabase &database, int studentId, const QString &target,
                                      const QString &password, const Progress &progress)
{
    // All tables are read in one snapshot, so the rows match the students read first.
    // Nothing is written: the snapshot is rolled back on every path.
    ExportResult result = ExportResult::Exported;
    const int steps = Schema::DATENBANKMAX + 1;
    const Outcome<> outcome = Transaction::read(database, [&] {
        const auto run = [&](QSqlQuery &q, int index) {
            q.setForwardOnly(true);
            if (!q.prepare(exportStatement(listTable(index), index == 0, studentId)))
                return false;
            if (studentId)
                q.bindValue(0, studentId);
            return q.exec();
        };

        // The students come first: without one there is no archive.
        QSqlQuery students(database);
        if (!run(students, 0) || (!students.next() && students.lastError().isValid()))
            return databaseFailure(students.lastError());
        if (!students.isValid()) {
            if (studentId == 0) {
                result = ExportResult::NoStudents;
                return Outcome<>();
            }
            return Outcome<>::failure(u"Der Schüler mit der ID %1 ist nicht mehr vorhanden."_s.arg(studentId));
        }

        // Every table is read while its entry is written: its rows go straight into the archive.
        struct TableStream
        {
            std::optional<QSqlQuery> query;
            std::optional<ExchangeArchive::TableFileWriter> writer;
        };
        std::vector<TableStream> streams(Schema::DATENBANKMAX);
        const auto produce = [&](int index) {
            TableStream &stream = streams[std::size_t(index)];
            QSqlQuery *rows = &students;
            if (index > 0) {
                if (!stream.query) {
                    stream.query.emplace(database);
                    if (!run(*stream.query, index))
                        return databaseFailure<QByteArray>(stream.query->lastError());
                }
                rows = &*stream.query;
            }
            if (!stream.writer)
                stream.writer.emplace(listTable(index), *rows);
            Outcome<QByteArray> chunk = stream.writer->next();
            if (!chunk)
                return chunk.text().trimmed().isEmpty() ? databaseFailure<QByteArray>(rows->lastError()) : chunk;
            if (chunk->isEmpty()) {
                stream.writer.reset();
                stream.query.reset(); // its cursor is done
                if (progress)
                    progress(index + 1, steps);
            }
            return chunk;
        };

        const QByteArray version = platform::GetCurrentVersion().toLatin1() + "\r\n";
        QList<ExchangeArchive::Entry> entries;
        entries.append({ExchangeArchive::VERSION_ENTRY, {}, [version, given = false]() mutable {
                            const QByteArray chunk = given ? QByteArray() : version;
                            given = true;
                            return Outcome<QByteArray>(chunk);
                        }});
        for (int i = 0; i < Schema::DATENBANKMAX; ++i)
            entries.append({ExchangeArchive::tableEntryName(listEntry(i)), {}, [&produce, i] { return produce(i); }});

        return ExchangeArchive::pack(target, entries, toCp1252(password));
    });
    if (!outcome)
        return Outcome<ExportResult>::failure(outcome);
    if (result == ExportResult::Exported && progress)
        progress(steps, steps);
    return result;
}

Outcome<> importStudents(const QSqlDatabase &database, const QString &path, const QString &password,
                         const ImportHooks &hooks)
{
    const auto failed = [&](const QString &reason) { return Outcome<>::failure(reason + u"\n"_s + NOTHING_IMPORTED); };

    ExchangeArchive::Reader archive;
    if (const Outcome<> opened = archive.open(path, toCp1252(password)); !opened)
        return failed(opened.text());

    const Outcome<std::optional<QByteArray>> version = archive.read(ExchangeArchive::VERSION_ENTRY, VERSION_SIZE);
    if (!version)
        return failed(u"Die Datei %1 im Archiv kann nicht gelesen werden: %2."_s.arg(ExchangeArchive::VERSION_ENTRY,
                                                                                     version.text()));
    if (version.value()) {
        QString firstLine = QString::fromUtf8(*version.value()).section(u'\n', 0, 0);
        if (firstLine.endsWith(u'\r'))
            firstLine.chop(1);
        if (firstLine.startsWith(QChar(0xFEFF)))
            firstLine.remove(0, 1);
        if (firstLine != platform::GetCurrentVersion() && hooks.versionDiffers)
            hooks.versionDiffers(firstLine);
    }

    // The work of the import is the inflated bytes of its table files; the archive states
    // their sizes, and the progress never runs past the end even if it lies.
    qint64 total = 0;
    for (int i = 0; i < Schema::DATENBANKMAX; ++i)
        total += qMax<qint64>(0, archive.statedSize(ExchangeArchive::tableEntryName(listEntry(i))));
    qint64 done = 0;
    bool cancelled = false;
    const auto advance = [&](qint64 bytes) {
        done += bytes;
        if (hooks.progress && !hooks.progress(qMin(done, total), total))
            cancelled = true;
        return !cancelled;
    };

    // The whole import is one transaction of the client API on the connection's attachment.
    FbClient::Transaction transaction(database);
    if (const Outcome<> started = transaction.start(); !started)
        return failed(started.text());
    Importer importer(transaction);
    qint64 students = 0;
    for (int i = 0; i < Schema::DATENBANKMAX; ++i) {
        const Schema::Table &table = listTable(i);
        const QString entry = ExchangeArchive::tableEntryName(listEntry(i));
        // The student table is bounded by its own rows, every other table by the students.
        ExchangeArchive::Limits limits;
        if (i == 0) {
            limits.maxBytes = BYTES_BESIDE_ROWS + BYTES_PER_STUDENT;
            limits.bytesPerRow = BYTES_PER_STUDENT;
        } else {
            limits.maxRows = students * ROWS_PER_STUDENT;
            limits.maxBytes = BYTES_BESIDE_ROWS + students * BYTES_PER_STUDENT;
        }
        Outcome<> databaseProblem;
        const Importer::RowSource rows = [&](const ExchangeArchive::RowSink &sink) {
            const ExchangeArchive::RowSink counted = [&](const QVariantList &row) {
                if (i == 0)
                    ++students;
                return sink(row);
            };
            return archive.readTable(entry, table, limits, counted, advance);
        };
        const Outcome<ExchangeArchive::TableResult> result =
            importer.copy_Query(rows, table, table.scope == Schema::Scope::PerYear,
                                table.scope != Schema::Scope::Student, &databaseProblem);
        QString reason;
        if (!result) {
            // The reading says whether the table could not be read or does not fit.
            reason = u"Die Tabelle %1 %2."_s.arg(listEntry(i), result.text());
        } else {
            switch (result.value()) {
            case ExchangeArchive::TableResult::Read:
                break;
            case ExchangeArchive::TableResult::Missing:
                reason = u"Die Tabelle %1 fehlt im Archiv (keine Datei %2)."_s.arg(listEntry(i), entry);
                break;
            case ExchangeArchive::TableResult::Stopped:
                reason = cancelled
                    ? CANCELLED
                    : u"Die Tabelle %1 kann nicht importiert werden: %2"_s.arg(listEntry(i), databaseProblem.text());
                break;
            }
        }
        if (reason.isEmpty() && !advance(0))
            reason = CANCELLED;
        if (!reason.isEmpty()) {
            transaction.rollback();
            return failed(reason);
        }
    }
    if (const Outcome<> committed = transaction.commit(); !committed) {
        transaction.rollback();
        return failed(committed.text());
    }
    return {};
}

} // namespace StudentExchange
