// Export and import of 1,000 students with two half-years of data in every student table,
// against the engine's floor: the same rows inserted with prepared statements in one
// transaction. The import reads, decrypts, inflates and checks the archive on top of that.
#include "data/Schema.h"
#include "students/ExchangeArchive.h"
#include "students/StudentAdmin.h"
#include "students/StudentExchange.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr int STUDENTS = 1000;
const QString PASSWORD = u"mondx2b6"_s;
const QStringList YEARS = {u"2021/22-1"_s, u"2021/22-2"_s};

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "benchmark set-up failed: %s\n", what.toLocal8Bit().constData());
    std::exit(1);
}

const Schema::Table &tableAt(int index)
{
    const std::u16string_view name = Schema::SDATENBANKEN[std::size_t(index)];
    return *Schema::findTable(QString::fromUtf16(name.data(), qsizetype(name.size())));
}

QVariant sampleValue(const Schema::Column &column, int position, int tag)
{
    const QString type = ExchangeArchive::typeName(column);
    if (type == u"integer")
        return (tag + position) % 4 + 1;
    if (type == u"date")
        return QDate(2015, 1, 1).addDays(tag % 1000 + position);
    if (type == u"binary")
        return QByteArray("Familie ") + QByteArray::number(tag);
    const QString text = u"Text %1 für Spalte %2"_s.arg(tag).arg(position);
    return column.maxLength() > 0 ? text.left(column.maxLength()) : text;
}

// A connection of its own to the database file at path.
class Connection
{
public:
    explicit Connection(const QString &path)
        : m_name(u"bench-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, m_name);
        db.setDatabaseName(path);
        db.setUserName(u"SYSDBA"_s);
        db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
        if (!db.open())
            fail(db.lastError().text());
    }
    ~Connection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Inserts rows into table, every column but ID, with one prepared statement.
void insertRows(const QSqlDatabase &db, const Schema::Table &table, const QList<QVariantList> &rows)
{
    const QStringList columns = table.columnNames().mid(1);
    QSqlQuery q(db);
    if (!q.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table.name, columns.join(u", "),
                                                            QStringList(columns.size(), u"?"_s).join(u", "))))
        fail(q.lastError().text());
    for (const QVariantList &row : rows) {
        for (int c = 1; c < row.size(); ++c)
            q.bindValue(c - 1, row.at(c));
        if (!q.exec())
            fail(table.name + u": "_s + q.lastError().text());
    }
}

// The rows of one table for every student: the students themselves, two rows of each
// per-student table, one row per half-year of each per-year table.
QList<QVariantList> generatedRows(int index, const QList<int> &studentIds)
{
    const Schema::Table &table = tableAt(index);
    QList<QVariantList> rows;
    for (int s = 0; s < studentIds.size(); ++s) {
        const int rowsPerStudent = index == 0 ? 1 : 2;
        for (int r = 0; r < rowsPerStudent; ++r) {
            const int tag = s * 10 + r;
            QVariantList row {QVariant()};
            for (qsizetype c = 1; c < table.columns.size(); ++c)
                row.append(sampleValue(table.columns.at(c), int(c), tag));
            if (index == 0) {
                const QString vorname = u"Vorname %1"_s.arg(s);
                const QString name = u"Name %1"_s.arg(s);
                const QDate birth = QDate(2010, 1, 1).addDays(s);
                row[1] = StudentAdmin::identityHash(vorname, name, birth);
                row[2] = vorname;
                row[3] = name;
                row[4] = birth;
                row[table.indexOf(u"ARCHIVIERT")] = 0;
            } else {
                row[1] = studentIds.at(s);
                if (table.scope == Schema::Scope::PerYear || table.name == u"UMFELD")
                    row[2] = YEARS.at(r);
            }
            rows.append(row);
        }
    }
    return rows;
}

// The databases and the archive every benchmark of this program uses, made once.
struct Fixture
{
    QTemporaryDir folder;
    QString emptyDatabase; // the layout without rows
    QString sourceDatabase; // 1,000 students with their rows
    QString archive; // the export of all of them

    Fixture()
    {
        emptyDatabase = folder.filePath(u"empty.fdb"_s);
        sourceDatabase = folder.filePath(u"source.fdb"_s);
        archive = folder.filePath(u"alle.zfdb"_s);
        QString error;
        if (!Schema::createDatabase(emptyDatabase, &error))
            fail(error);
        QFile::copy(emptyDatabase, sourceDatabase);
        Connection connection(sourceDatabase);
        QSqlDatabase db = connection.database();
        db.transaction();
        QList<int> ids;
        for (int s = 0; s < STUDENTS; ++s)
            ids.append(s + 1); // the generator of a new database starts at 1
        for (int i = 0; i < Schema::DATENBANKMAX; ++i)
            insertRows(db, tableAt(i), generatedRows(i, ids));
        if (!db.commit())
            fail(db.lastError().text());
        if (StudentExchange::Export_Schueler(db, 0, archive, PASSWORD, {}, &error)
            != StudentExchange::ExportResult::Exported)
            fail(error);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The checked rows of entry index of the student table list from the archive.
QList<QVariantList> readTable(const ExchangeArchive::Reader &reader, int index)
{
    const std::u16string_view name = Schema::SDATENBANKEN[std::size_t(index)];
    QByteArray bytes;
    QList<QVariantList> rows;
    QString error;
    if (reader.read(ExchangeArchive::tableEntryName(QString::fromUtf16(name.data(), qsizetype(name.size()))), &bytes,
                    &error)
            != ExchangeArchive::Reader::Result::Read
        || !ExchangeArchive::readTableFile(bytes, tableAt(index), &rows, &error))
        fail(error);
    return rows;
}

// A fresh copy of a database file for one iteration.
QString copyOf(const QString &database, const QString &name)
{
    const QString path = QFileInfo(database).dir().filePath(name);
    QFile::remove(path);
    if (!QFile::copy(database, path))
        fail(u"copy "_s + path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

void BM_ExportAll(benchmark::State &state)
{
    Fixture &f = fixture();
    Connection connection(f.sourceDatabase);
    const QString target = f.folder.filePath(u"export.zfdb"_s);
    for (auto _ : state) {
        QString error;
        if (StudentExchange::Export_Schueler(connection.database(), 0, target, PASSWORD, {}, &error)
            != StudentExchange::ExportResult::Exported)
            state.SkipWithError(error.toLocal8Bit().constData());
    }
    state.counters["archive_MB"] = double(QFileInfo(target).size()) / (1 << 20);
}
BENCHMARK(BM_ExportAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// arg 0: into an empty database (every row new); arg 1: into the database the archive came
// from (every row found and updated).
void BM_ImportAll(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool intoSource = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = copyOf(intoSource ? f.sourceDatabase : f.emptyDatabase, u"receiving.fdb"_s);
        {
            Connection connection(path);
            state.ResumeTiming();
            QString error;
            if (!StudentExchange::importStudents(connection.database(), f.archive, PASSWORD, {}, &error))
                state.SkipWithError(error.toLocal8Bit().constData());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the rows of the archive, read and checked outside the timing, inserted table by
// table with one prepared statement each, in one transaction, into an empty database.
void BM_InsertFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    ExchangeArchive::Reader reader;
    QString error;
    if (!reader.open(f.archive, PASSWORD.toLatin1(), &error))
        fail(error);
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = copyOf(f.emptyDatabase, u"floor.fdb"_s);
        {
            Connection connection(path);
            QSqlDatabase db = connection.database();
            state.ResumeTiming();
            db.transaction();
            for (int i = 0; i < Schema::DATENBANKMAX; ++i) {
                state.PauseTiming();
                const QList<QVariantList> rows = readTable(reader, i);
                state.ResumeTiming();
                insertRows(db, tableAt(i), rows);
            }
            if (!db.commit())
                fail(db.lastError().text());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import's share that is not the database: opening, decrypting, inflating and checking
// every table file of the archive.
void BM_ReadArchive(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        ExchangeArchive::Reader reader;
        QString error;
        if (!reader.open(f.archive, PASSWORD.toLatin1(), &error))
            fail(error);
        for (int i = 0; i < Schema::DATENBANKMAX; ++i) {
            QList<QVariantList> rows = readTable(reader, i);
            benchmark::DoNotOptimize(rows);
        }
    }
}
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
