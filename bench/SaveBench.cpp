// A page save on the school's server: Record::post with its check that nobody changed the
// fields meanwhile, against the save as it was before the check (an UPDATE by ID, the commit
// and the read of the stored row). Needs the Firebird server on loopback that the test
// command starts (KALVIO_TEST_FB_SERVER, KALVIO_TEST_FB_PASSWORD); without it the benchmarks
// say so and measure nothing.
#include "data/FbClient.h"
#include "data/Record.h"
#include "data/Schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct ServerFixture
{
    QTemporaryDir folder;
    QSqlDatabase db;
    int rowId = 0;

    bool open(benchmark::State &state)
    {
        const QString server = qEnvironmentVariable("KALVIO_TEST_FB_SERVER");
        if (server.isEmpty()) {
            state.SkipWithError("no Firebird server on loopback (KALVIO_TEST_FB_SERVER)");
            return false;
        }
        QFile::setPermissions(folder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString path = folder.filePath(u"SCHULE.FDB"_s);
        if (const Outcome<> created = Schema::createDatabase(path); !created) {
            state.SkipWithError(created.text().toStdString().c_str());
            return false;
        }
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther);
        db = QSqlDatabase::addDatabase(u"QIBASE"_s, u"save_bench"_s);
        db.setHostName(server);
        db.setDatabaseName(path);
        db.setUserName(u"SYSDBA"_s);
        db.setPassword(qEnvironmentVariable("KALVIO_TEST_FB_PASSWORD"));
        db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
        if (!db.open()) {
            state.SkipWithError("the server database cannot be opened");
            return false;
        }
        QSqlQuery q(db);
        if (!q.exec(u"INSERT INTO UMFELD (SCHUELER_ID, SCHULJAHR) VALUES (1, '2021/22-1') RETURNING ID"_s) || !q.next())
            return false;
        rowId = q.value(0).toInt();
        return true;
    }

    ~ServerFixture()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"save_bench"_s);
    }
};

QString textOf(int round)
{
    return u"Lebt bei den Eltern, Stand %1"_s.arg(round);
}

void BM_SaveWithConflictCheck(benchmark::State &state)
{
    ServerFixture fixture;
    if (!fixture.open(state))
        return;
    Record record(fixture.db, u"UMFELD"_s);
    if (!record.loadById(fixture.rowId).ok())
        return state.SkipWithError("no row");
    int round = 0;
    for (auto _ : state) {
        record.setValue(u"FAMILIE2", textOf(++round));
        if (!record.post())
            return state.SkipWithError("the save failed");
    }
}

// The save as it was: UPDATE … WHERE ID = ? in a transaction of its own, the commit, and the
// read of the stored row that the record shows afterwards.
void BM_SaveWithoutCheck(benchmark::State &state)
{
    ServerFixture fixture;
    if (!fixture.open(state))
        return;
    Record record(fixture.db, u"UMFELD"_s);
    int round = 0;
    for (auto _ : state) {
        FbClient::Transaction transaction(fixture.db);
        FbClient::Statement statement(transaction);
        Outcome<> done = transaction.start();
        if (done)
            done = statement.prepare(u"UPDATE UMFELD SET FAMILIE2 = ? WHERE ID = ?"_s);
        if (done)
            done = statement.bind(0, textOf(++round));
        if (done)
            done = statement.bind(1, fixture.rowId);
        if (done)
            done = statement.execute();
        if (done)
            done = transaction.commit();
        if (!done || !record.loadById(fixture.rowId).ok())
            return state.SkipWithError(done.text().toStdString().c_str());
    }
}

BENCHMARK(BM_SaveWithConflictCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithoutCheck)->Unit(benchmark::kMillisecond);

} // namespace
