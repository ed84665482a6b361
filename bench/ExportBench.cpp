// The export of all students against its floor, both measured in CPU time of this process
// and its children: the floor reads the same rows with the same statements through the
// Firebird client API (fetching every value and every blob, converting nothing), and the
// `zip` tool packs the same table files at the same compression level with the same
// password. Each benchmark reports the ratio work / floor as the counter "ratio" and the
// peak resident memory during the export as "peak_mb".
//
// 1,000 students run by default; KALVIO_BENCH_LARGE=1 adds 10,000 students (the fixture's
// rows copied nine times with new students).
#include "ExchangeFixture.h"

#include "students/ExchangeArchive.h"
#include "students/StudentExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <ibase.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <memory>
#include <vector>

extern char **environ;

using namespace Qt::StringLiterals;
using namespace exchangefixture;

namespace {

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double cpuSeconds(const rusage &r)
{
    return seconds(r.ru_utime) + seconds(r.ru_stime);
}

double processCpuSeconds()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return cpuSeconds(r);
}

// Linux keeps the peak resident size of a process; writing 5 to clear_refs starts it anew.
void resetPeakMemory()
{
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double memoryMegabytes(const char *field)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The statement of the export for every student not archived.
QByteArray exportStatement(int index)
{
    const Schema::Table &table = tableAt(index);
    const QString condition =
        index == 0 ? u"ARCHIVIERT = 0"_s : u"SCHUELER_ID IN (SELECT ID FROM SCHUELER WHERE ARCHIVIERT = 0)"_s;
    return u"SELECT %1 FROM %2 WHERE %3 ORDER BY ID"_s.arg(table.columnNames().join(u", "), table.name, condition)
        .toUtf8();
}

QString clientError(const ISC_STATUS *status)
{
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    QStringList lines;
    while (fb_interpret(buffer, sizeof buffer, &cursor))
        lines.append(QString::fromLocal8Bit(buffer));
    return lines.join(u'\n');
}

// The read floor: the rows of every student table through the client API, in one
// read-only snapshot, as the export reads them.
class ClientReader
{
public:
    explicit ClientReader(const QString &path)
    {
        const QByteArray user = "SYSDBA";
        const QByteArray charset = "UTF8";
        QByteArray dpb;
        dpb.append(char(isc_dpb_version1));
        dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
        dpb.append(char(isc_dpb_lc_ctype)).append(char(charset.size())).append(charset);
        const QByteArray name = QFile::encodeName(path);
        if (isc_attach_database(m_status, 0, name.constData(), &m_db, short(dpb.size()), dpb.constData()))
            fail(clientError(m_status));
    }

    ~ClientReader() { isc_detach_database(m_status, &m_db); }

    // Reads every row; the number of bytes fetched.
    qint64 readAll()
    {
        isc_tr_handle transaction = 0;
        const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
        if (isc_start_transaction(m_status, &transaction, 1, &m_db, short(sizeof tpb), tpb))
            fail(clientError(m_status));
        qint64 bytes = 0;
        for (int i = 0; i < Schema::DATENBANKMAX; ++i)
            bytes += readTable(transaction, exportStatement(i));
        isc_commit_transaction(m_status, &transaction);
        return bytes;
    }

private:
    qint64 readTable(isc_tr_handle &transaction, const QByteArray &statement)
    {
        isc_stmt_handle stmt = 0;
        if (isc_dsql_allocate_statement(m_status, &m_db, &stmt))
            fail(clientError(m_status));
        const int columns = 200;
        std::unique_ptr<char[]> sqldaBytes(new char[XSQLDA_LENGTH(columns)]());
        XSQLDA *sqlda = reinterpret_cast<XSQLDA *>(sqldaBytes.get());
        sqlda->version = SQLDA_VERSION1;
        sqlda->sqln = columns;
        if (isc_dsql_prepare(m_status, &transaction, &stmt, 0, statement.constData(), SQL_DIALECT_V6, sqlda))
            fail(clientError(m_status));
        if (sqlda->sqld > sqlda->sqln)
            fail(u"too many columns"_s);
        std::vector<std::vector<char>> data(std::size_t(sqlda->sqld));
        std::vector<short> nulls(std::size_t(sqlda->sqld));
        for (int c = 0; c < sqlda->sqld; ++c) {
            XSQLVAR &var = sqlda->sqlvar[c];
            data[std::size_t(c)].resize(std::size_t(var.sqllen) + 2);
            var.sqldata = data[std::size_t(c)].data();
            var.sqlind = &nulls[std::size_t(c)];
        }
        if (isc_dsql_execute(m_status, &transaction, &stmt, SQL_DIALECT_V6, nullptr))
            fail(clientError(m_status));
        qint64 bytes = 0;
        ISC_STATUS fetched = 0;
        char segment[16384];
        while ((fetched = isc_dsql_fetch(m_status, &stmt, SQL_DIALECT_V6, sqlda)) == 0) {
            for (int c = 0; c < sqlda->sqld; ++c) {
                const XSQLVAR &var = sqlda->sqlvar[c];
                if (*var.sqlind < 0)
                    continue;
                if ((var.sqltype & ~1) != SQL_BLOB) {
                    bytes += var.sqllen;
                    continue;
                }
                isc_blob_handle blob = 0;
                if (isc_open_blob2(m_status, &m_db, &transaction, &blob, reinterpret_cast<ISC_QUAD *>(var.sqldata), 0,
                                   nullptr))
                    fail(clientError(m_status));
                unsigned short length = 0;
                ISC_STATUS got = 0;
                while ((got = isc_get_segment(m_status, &blob, &length, sizeof segment, segment)) == 0
                       || m_status[1] == isc_segment)
                    bytes += length;
                isc_close_blob(m_status, &blob);
            }
        }
        if (fetched != 100)
            fail(clientError(m_status));
        isc_dsql_free_statement(m_status, &stmt, DSQL_drop);
        return bytes;
    }

    ISC_STATUS_ARRAY m_status {};
    isc_db_handle m_db = 0;
};

// The compression floor: the `zip` tool packs files (in this order) into zipPath; its CPU time.
double zipCpuSeconds(const QString &zipPath, const QStringList &files)
{
    QFile::remove(zipPath);
    QList<QByteArray> arguments {"zip",
                                 "-q",
                                 "-X",
                                 "-j",
                                 "-P",
                                 PASSWORD.toLatin1(),
                                 "-" + QByteArray::number(ExchangeArchive::COMPRESSION_LEVEL),
                                 QFile::encodeName(zipPath)};
    for (const QString &file : files)
        arguments.append(QFile::encodeName(file));
    std::vector<char *> argv;
    for (QByteArray &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "zip", nullptr, nullptr, argv.data(), environ) != 0)
        fail(u"zip cannot be started"_s);
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(u"zip failed"_s);
    return cpuSeconds(usage);
}

// A database with 10,000 students: the fixture's 1,000 and nine copies of them, each with
// its own students and all their rows.
QString largeDatabase()
{
    static const QString path = [] {
        Fixture &f = fixture();
        const QString large = copyOf(f.sourceDatabase, u"source-10000.fdb"_s);
        Connection connection(large);
        QSqlDatabase db = connection.database();
        db.transaction();
        QSqlQuery q(db);
        const auto exec = [&](const QString &statement, const QVariantList &values = {}) {
            if (!q.prepare(statement))
                fail(q.lastError().text());
            for (qsizetype i = 0; i < values.size(); ++i)
                q.bindValue(int(i), values.at(i));
            if (!q.exec())
                fail(q.lastError().text());
        };
        for (int copy = 1; copy < 10; ++copy) {
            const QStringList students = tableAt(0).columnNames().mid(1);
            exec(u"INSERT INTO SCHUELER (%1) SELECT %1 FROM SCHUELER WHERE ID <= ? ORDER BY ID"_s.arg(
                     students.join(u", ")),
                 {STUDENTS});
            exec(u"SELECT MIN(ID), MAX(ID) FROM SCHUELER WHERE ID > ?"_s, {copy * STUDENTS});
            if (!q.next() || q.value(0).toInt() != copy * STUDENTS + 1 || q.value(1).toInt() != (copy + 1) * STUDENTS)
                fail(u"the students of a copy did not get the keys that follow"_s);
            for (int i = 1; i < Schema::DATENBANKMAX; ++i) {
                const QStringList columns = tableAt(i).columnNames().mid(2);
                exec(
                    u"INSERT INTO %1 (SCHUELER_ID, %2) SELECT SCHUELER_ID + ?, %2 FROM %1 WHERE SCHUELER_ID <= ?"_s.arg(
                        tableAt(i).name, columns.join(u", ")),
                    {copy * STUDENTS, STUDENTS});
            }
        }
        if (!db.commit())
            fail(db.lastError().text());
        return large;
    }();
    return path;
}

// The table files of an archive, unpacked by unzip into a folder of their own, in the
// archive's order.
QStringList unpacked(const QString &archive, const QString &folder)
{
    QDir(folder).removeRecursively();
    if (QProcess::execute(u"unzip"_s, {u"-q"_s, u"-P"_s, PASSWORD, archive, u"-d"_s, folder}) != 0)
        fail(u"unzip "_s + archive);
    QStringList files {QDir(folder).filePath(ExchangeArchive::VERSION_ENTRY)};
    for (int i = 0; i < Schema::DATENBANKMAX; ++i)
        files.append(QDir(folder).filePath(entryAt(i)));
    // zip passes over a missing file with a warning only, which would shrink the floor.
    for (const QString &file : files)
        if (!QFileInfo::exists(file))
            fail(u"not in the archive: "_s + file);
    return files;
}

// arg: the number of students.
void BM_ExportAll(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString database = state.range(0) == STUDENTS ? f.sourceDatabase : largeDatabase();
    const QString target = f.folder.filePath(u"export.zfdb"_s);
    Connection connection(database);
    ClientReader reader(database);

    double work = 0;
    double readFloor = 0;
    double zipFloor = 0;
    double peak = 0;
    double before = 0;
    QStringList files;
    for (auto _ : state) {
        before = memoryMegabytes("VmRSS:");
        resetPeakMemory();
        const double start = processCpuSeconds();
        const Outcome<StudentExchange::ExportResult> exported =
            StudentExchange::Export_Schueler(connection.database(), 0, target, PASSWORD, {});
        if (!exported || exported.value() != StudentExchange::ExportResult::Exported)
            state.SkipWithError(exported.text().toLocal8Bit().constData());
        work += processCpuSeconds() - start;
        peak = std::max(peak, memoryMegabytes("VmHWM:"));

        state.PauseTiming();
        if (files.isEmpty())
            files = unpacked(target, f.folder.filePath(u"files"_s));
        const double readStart = processCpuSeconds();
        benchmark::DoNotOptimize(reader.readAll());
        readFloor += processCpuSeconds() - readStart;
        zipFloor += zipCpuSeconds(f.folder.filePath(u"floor.zip"_s), files);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["ratio"] = work / (readFloor + zipFloor);
    state.counters["peak_mb"] = peak;
    state.counters["rss_before_mb"] = before;
    state.counters["work_cpu_ms"] = work / n * 1000;
    state.counters["floor_read_cpu_ms"] = readFloor / n * 1000;
    state.counters["floor_zip_cpu_ms"] = zipFloor / n * 1000;
    state.counters["archive_MB"] = double(QFileInfo(target).size()) / (1 << 20);
    state.counters["zip_archive_MB"] = double(QFileInfo(f.folder.filePath(u"floor.zip"_s)).size()) / (1 << 20);
}
BENCHMARK(BM_ExportAll)->Arg(STUDENTS)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program's compression alone against the zip tool's: the table files of the export,
// held in memory, packed by the archive writer through the same streamed entries the export
// uses (same level, same password), against `zip` packing the same files. Counters: ratio
// (CPU of the writer over the zip tool's), the archive sizes of both.
void BM_ExportCompression(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString exported = f.folder.filePath(u"compression-source.zfdb"_s);
    {
        Connection connection(f.sourceDatabase);
        const Outcome<StudentExchange::ExportResult> done =
            StudentExchange::Export_Schueler(connection.database(), 0, exported, PASSWORD, {});
        if (!done || done.value() != StudentExchange::ExportResult::Exported)
            fail(done.text());
    }
    const QStringList files = unpacked(exported, f.folder.filePath(u"compression-files"_s));
    QList<QByteArray> contents;
    for (const QString &file : files) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            fail(u"read "_s + file);
        contents.append(in.readAll());
    }
    const QString target = f.folder.filePath(u"compression.zfdb"_s);
    const QString floorTarget = f.folder.filePath(u"compression-floor.zip"_s);

    double work = 0;
    double floor = 0;
    for (auto _ : state) {
        // Each entry hands out its bytes in pieces of 64 KB, as the export's rows arrive.
        QList<qsizetype> offsets(contents.size(), 0);
        QList<ExchangeArchive::Entry> entries;
        for (qsizetype i = 0; i < files.size(); ++i)
            entries.append({QFileInfo(files.at(i)).fileName(), {}, [&, i] {
                                const QByteArray chunk = contents.at(i).mid(offsets[i], 65536);
                                offsets[i] += chunk.size();
                                return Outcome<QByteArray>(chunk);
                            }});
        const double start = processCpuSeconds();
        if (const Outcome<> packed = ExchangeArchive::pack(target, entries, PASSWORD.toLatin1()); !packed)
            state.SkipWithError(packed.text().toLocal8Bit().constData());
        work += processCpuSeconds() - start;
        state.PauseTiming();
        floor += zipCpuSeconds(floorTarget, files);
        state.ResumeTiming();
    }
    state.counters["ratio"] = work / floor;
    state.counters["work_cpu_ms"] = work / double(state.iterations()) * 1000;
    state.counters["zip_cpu_ms"] = floor / double(state.iterations()) * 1000;
    state.counters["archive_MB"] = double(QFileInfo(target).size()) / (1 << 20);
    state.counters["zip_archive_MB"] = double(QFileInfo(floorTarget).size()) / (1 << 20);
}
BENCHMARK(BM_ExportCompression)->Unit(benchmark::kMillisecond)->Iterations(5);

const bool LARGE = [] {
    if (qEnvironmentVariableIntValue("KALVIO_BENCH_LARGE") == 1)
        benchmark::RegisterBenchmark("BM_ExportAll", BM_ExportAll)
            ->Arg(10 * STUDENTS)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace
