// Export and import of 1,000 students with two half-years of data in every student table,
// against the engine's floor: the same rows inserted with prepared statements in one
// transaction. The import reads, decrypts, inflates and checks the archive on top of that.
#include "ExchangeFixture.h"

#include "students/ExchangeArchive.h"
#include "students/StudentExchange.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace exchangefixture;

namespace {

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
