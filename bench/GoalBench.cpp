/*
 * Times how long collectGoals takes to gather one student's goals for a school year, once with the
 * screen's options and once with the print options. Both benchmarks go through collectYear, which
 * takes the database from the shared GoalData behind data(). Starting up and filling the tables
 * happen on the first call, before the timed loop, so they don't count in the result. A failed
 * build leaves ready false, and each benchmark then skips with an error.
 */
#include "BenchSupport.h"

#include "app/Startup.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/DataModule.h"
#include "goals/GoalAreas.h"
#include "goals/GoalCollection.h"

#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int STUDENTS = 1000;
const QStringList HALF_YEARS {u"2020/21-1"_s, u"2020/21-2"_s, u"2021/22-1"_s, u"2021/22-2"_s};

// A database of 1,000 students with a filled goal entry (and, in the subject tables, a
// second one) for every student, goal table and half-year of two school years: 172,000
// goal records. Built once for all benchmarks of the program.
struct GoalData
{
    // Declared first, so it is constructed before the members below and destroyed after them,
    // outlasting the data module that works on it.
    benchsupport::Installation installation {STUDENTS};
    Settings settings;
    Session session;
    DataModule dm;
    QList<int> students;
    bool ready = false;

    GoalData()
    {
        // The && keeps fill() from running on a database that did not start up.
        ready = Startup::run(settings, session, dm, installation.environment(), benchsupport::TELL) && fill();
    }

    bool fill()
    {
        QSqlDatabase db = dm.database();
        {
            QSqlQuery q(db);
            if (!q.exec(u"SELECT ID FROM SCHUELER ORDER BY ID"_s))
                return false;
            while (q.next())
                students.append(q.value(0).toInt());
        }
        // The count guarantees that collectYear can index the list by STUDENTS. It is tested
        // before the transaction opens, so a wrong count leaves nothing to roll back.
        if (students.size() != STUDENTS || !db.transaction())
            return false;
        for (const GoalArea &area : GOAL_AREAS) {
            const QString table = QString::fromUtf16(area.table.data(), qsizetype(area.table.size()));
            const bool second = area.number >= FIRST_SUBJECT_AREA;
            QSqlQuery q(db);
            // A table name can't be a bound value, so it is put into the text; each statement is
            // prepared once per table and then run for 4 half-years x 1,000 students.
            q.prepare(second ? u"INSERT INTO %1 (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL, MASSNAHMEN, "
                               u"EVALUATION, FOERDERBEREICH2, FOERDERZIEL2, MASSNAHMEN2, EVALUATION2) "
                               u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(table)
                             : u"INSERT INTO %1 (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL, MASSNAHMEN, "
                               u"EVALUATION) VALUES (?, ?, ?, ?, ?, ?)"_s.arg(table));
            for (const QString &halfYear : HALF_YEARS) {
                for (int id : std::as_const(students)) {
                    // Values bind by position and must follow the column list: 2 + 4 = 6 for one
                    // entry, 2 + 2 x 4 = 10 for two.
                    q.addBindValue(id);
                    q.addBindValue(halfYear);
                    for (int entry = 0; entry < (second ? 2 : 1); ++entry) {
                        q.addBindValue(u"Bereich %1 %2"_s.arg(area.number).arg(entry));
                        q.addBindValue(u"Ziel: eine Beschreibung von mittlerer Länge für die Zeile"_s);
                        q.addBindValue(u"Maßnahmen: Übungen im Unterricht und zu Hause"_s);
                        q.addBindValue(u"Evaluation: Beobachtung"_s);
                    }
                    if (!q.exec()) {
                        // Undoes the rows of all tables, since they share one transaction.
                        db.rollback();
                        return false;
                    }
                }
            }
        }
        return db.commit();
    }
};

GoalData &data()
{
    // Built on the first call; a failed build is kept too, not tried again.
    static GoalData instance;
    return instance;
}

// What the support-goals page gathers for one tab: one student's whole school year,
// 43 areas in both half-years, 122 rows, with the whole-year setting on.
void collectYear(benchmark::State &state, const GoalCollectionOptions &options)
{
    GoalData &d = data();
    if (!d.ready) {
        state.SkipWithError("goal data could not be built");
        return;
    }
    GoalQuery query;
    query.SCHUELER_ID = d.students.at(STUDENTS / 2);
    // The year without the "-1" or "-2" that the stored half-years carry.
    query.FOERDERZIEL_JAHR = u"2021/22"_s;
    query.SCHUELER_SPRACHE = true;
    qsizetype rows = 0;
    for (auto _ : state) {
        const Outcome<QList<GoalRow>> goals = collectGoals(d.dm.database(), query, options);
        if (!goals) {
            state.SkipWithError(goals.text().toUtf8().constData());
            return;
        }
        rows = goals->size();
        benchmark::DoNotOptimize(goals);
    }
    state.counters["rows"] = double(rows);
}

void BM_CollectGoalsScreen(benchmark::State &state)
{
    collectYear(state, screenGoalOptions());
}
BENCHMARK(BM_CollectGoalsScreen)->Unit(benchmark::kMillisecond);

void BM_CollectGoalsPrint(benchmark::State &state)
{
    collectYear(state, printGoalOptions(true));
}
BENCHMARK(BM_CollectGoalsPrint)->Unit(benchmark::kMillisecond);

} // namespace
