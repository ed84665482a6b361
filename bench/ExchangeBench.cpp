// Export and import of 1,000 students with two half-years of data in every student table,
// against the engine's floor: the same rows inserted with the Firebird client API, one
// prepared statement per table, in one transaction. The import reads, decrypts, inflates and
// checks the archive on top of that and matches every row against the receiving database.
#include "ExchangeFixture.h"

#include "students/ExchangeArchive.h"
#include "students/StudentExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <map>

using namespace Qt::StringLiterals;
using namespace exchangefixture;

namespace {

// The checked rows of every table of an archive, read outside any timing.
QList<QList<QVariantList>> archiveTables(const QString &archive)
{
    ExchangeArchive::Reader reader;
    if (const Outcome<> opened = reader.open(archive, PASSWORD.toLatin1()); !opened)
        fail(opened.text());
    QList<QList<QVariantList>> tables;
    for (int i = 0; i < Schema::DATENBANKMAX; ++i)
        tables.append(readTable(reader, i));
    return tables;
}

// The floor of an import of the fixture of students: its rows, read and checked outside the
// timing, inserted with the Firebird client API into an empty database (insertRowsClientApi).
// In CPU seconds; *peakMb (when given) receives the growth of the resident memory while the
// rows are written, which is the engine's own share (the rows are read before).
double measureClientApiFloor(int students, double *peakMb = nullptr)
{
    Fixture &f = fixture(students);
    const QList<QList<QVariantList>> tables = archiveTables(f.archive);
    const QString path = copyOf(f.emptyDatabase, u"clientfloor.fdb"_s);
    double seconds = 0;
    {
        Connection connection(path);
        PeakMemory memory;
        memory.reset();
        const double start = processCpuSeconds();
        insertRowsClientApi(connection.database(), tables);
        seconds = processCpuSeconds() - start;
        if (peakMb)
            *peakMb = std::max(*peakMb, memory.mb());
    }
    QFile::remove(path);
    return seconds;
}

// The peak of the memory the process holds through malloc while an import runs, sampled at
// every step of its progress: the program's own data (rows, look-ups, inflated blocks) and
// Qt's. The engine keeps its pages and transaction in pools of its own outside malloc, so the
// difference to the resident growth (peak_mb) is the engine's share.
class HeapSampler
{
public:
    HeapSampler()
        : m_start(inUse())
    {
    }
    bool advance(qint64, qint64)
    {
        m_peak = std::max(m_peak, inUse());
        return true;
    }
    double peakMb() const { return double(std::max(m_peak, m_start) - m_start) / (1 << 20); }

private:
    static std::size_t inUse()
    {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }
    std::size_t m_start;
    std::size_t m_peak = 0;
};

// The floor measured once per number of students.
double clientApiFloorSeconds(int students)
{
    static std::map<int, double> measured;
    const auto known = measured.find(students);
    if (known != measured.end())
        return known->second;
    return measured[students] = measureClientApiFloor(students);
}

// The receiving database with forced writes switched off, as gfix does it.
void writeAsynchronously(const QString &path)
{
    QProcess gfix;
    gfix.start(u"gfix"_s, {u"-user"_s, u"SYSDBA"_s, u"-write"_s, u"async"_s, path});
    if (!gfix.waitForFinished(60000) || gfix.exitCode() != 0)
        fail(u"gfix: "_s + QString::fromLocal8Bit(gfix.readAllStandardError()));
}

// arg into_source 0: into an empty database (every row new); 1: into the database the archive
// came from (every row found and updated). arg students: the number of students. arg
// forced_writes 0: the receiving database writes asynchronously (what the import would gain
// if it could switch forced writes off; it does not). Counters: ratio, the CPU time of the
// import over that of the client-API floor, which runs before every import on the same
// machine load (the machine is shared, so a floor measured once drifts); peak_mb, the growth
// of the resident memory of the process during the import; floor_peak_mb, that growth while
// the floor writes the same rows (the engine's own memory for one transaction of them);
// heap_peak_mb, the growth of the memory held through malloc during the import (HeapSampler).
void BM_ImportAll(benchmark::State &state)
{
    const int students = int(state.range(1));
    Fixture &f = fixture(students);
    const bool intoSource = state.range(0) == 1;
    const bool forcedWrites = state.range(2) != 0;
    double cpu = 0;
    double floor = 0;
    double peak = 0;
    double floorPeak = 0;
    double heapPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += measureClientApiFloor(students, &floorPeak);
        const QString path = copyOf(intoSource ? f.sourceDatabase : f.emptyDatabase, u"receiving.fdb"_s);
        if (!forcedWrites)
            writeAsynchronously(path);
        {
            Connection connection(path);
            PeakMemory memory;
            memory.reset();
            const double start = processCpuSeconds();
            state.ResumeTiming();
            HeapSampler heap;
            const StudentExchange::ImportHooks hooks {
                {}, [&heap](qint64 done, qint64 total) { return heap.advance(done, total); }};
            if (const Outcome<> imported =
                    StudentExchange::importStudents(connection.database(), f.archive, PASSWORD, hooks);
                !imported)
                state.SkipWithError(imported.text().toLocal8Bit().constData());
            state.PauseTiming();
            cpu += processCpuSeconds() - start;
            peak = std::max(peak, memory.mb());
            heapPeak = std::max(heapPeak, heap.peakMb());
        }
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["ratio"] = cpu / floor;
    state.counters["floor_ms"] = floor / double(state.iterations()) * 1000;
    state.counters["peak_mb"] = peak;
    state.counters["floor_peak_mb"] = floorPeak;
    state.counters["heap_peak_mb"] = heapPeak;
}
BENCHMARK(BM_ImportAll)
    ->Args({0, STUDENTS, 1})
    ->Args({1, STUDENTS, 1})
    ->Args({0, STUDENTS, 0})
    ->ArgNames({"into_source", "students", "forced_writes"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// 10,000 students into an empty database, with forced writes on and off: the fixture alone takes
// many minutes, so the variants are registered only when KALVIO_BENCH_LARGE is set
// (KALVIO_BENCH_LARGE=1 ExchangeBench --benchmark_filter=Large);
// a number above 1 is the number of students instead.
int largeStudents()
{
    const int students = qEnvironmentVariableIntValue("KALVIO_BENCH_LARGE");
    return students > 1 ? students : 10 * STUDENTS;
}
const bool LARGE_REGISTERED = [] {
    if (qEnvironmentVariableIsEmpty("KALVIO_BENCH_LARGE"))
        return false;
    benchmark::RegisterBenchmark("BM_ImportAllLarge", BM_ImportAll)
        ->Args({0, largeStudents(), 1})
        ->Args({0, largeStudents(), 0})
        ->ArgNames({"into_source", "students", "forced_writes"})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return true;
}();

// The floor through the program's own driver: the same rows inserted with one prepared
// statement per table through Qt, in one transaction; its ratio is against the client API.
void BM_InsertFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    const double floor = clientApiFloorSeconds(STUDENTS);
    const QList<QList<QVariantList>> tables = archiveTables(f.archive);
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = copyOf(f.emptyDatabase, u"floor.fdb"_s);
        {
            Connection connection(path);
            QSqlDatabase db = connection.database();
            const double start = processCpuSeconds();
            state.ResumeTiming();
            db.transaction();
            for (int i = 0; i < Schema::DATENBANKMAX; ++i)
                insertRows(db, tableAt(i), tables.at(i));
            if (!db.commit())
                fail(db.lastError().text());
            state.PauseTiming();
            cpu += processCpuSeconds() - start;
        }
        state.ResumeTiming();
    }
    state.counters["ratio"] = cpu / double(state.iterations()) / floor;
}
BENCHMARK(BM_InsertFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// The client-API floor itself, timed like the others (its ratio is 1 by construction).
void BM_InsertFloorClientApi(benchmark::State &state)
{
    Fixture &f = fixture();
    const double floor = clientApiFloorSeconds(STUDENTS);
    const QList<QList<QVariantList>> tables = archiveTables(f.archive);
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = copyOf(f.emptyDatabase, u"clientfloor.fdb"_s);
        {
            Connection connection(path);
            const double start = processCpuSeconds();
            state.ResumeTiming();
            insertRowsClientApi(connection.database(), tables);
            state.PauseTiming();
            cpu += processCpuSeconds() - start;
        }
        state.ResumeTiming();
    }
    state.counters["ratio"] = cpu / double(state.iterations()) / floor;
}
BENCHMARK(BM_InsertFloorClientApi)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import's share that is not the database: opening, decrypting, inflating and checking
// every table file of the archive, row by row as the import reads them; its ratio is against
// the client-API floor of writing the same rows.
void BM_ImportReadArchive(benchmark::State &state)
{
    Fixture &f = fixture();
    const double floor = clientApiFloorSeconds(STUDENTS);
    double cpu = 0;
    double peak = 0;
    for (auto _ : state) {
        PeakMemory memory;
        memory.reset();
        const double start = processCpuSeconds();
        ExchangeArchive::Reader reader;
        if (const Outcome<> opened = reader.open(f.archive, PASSWORD.toLatin1()); !opened)
            fail(opened.text());
        qint64 rows = 0;
        for (int i = 0; i < Schema::DATENBANKMAX; ++i) {
            const Outcome<ExchangeArchive::TableResult> read = reader.readTable(entryAt(i), tableAt(i), {},
                                                                                [&](const QVariantList &row) {
                                                                                    benchmark::DoNotOptimize(row);
                                                                                    ++rows;
                                                                                    return true;
                                                                                },
                                                                                {});
            if (!read || read.value() != ExchangeArchive::TableResult::Read)
                fail(read.text());
        }
        benchmark::DoNotOptimize(rows);
        cpu += processCpuSeconds() - start;
        peak = std::max(peak, memory.mb());
    }
    state.counters["ratio"] = cpu / double(state.iterations()) / floor;
    state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_ImportReadArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
