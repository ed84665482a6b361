#include "BenchSupport.h"

#include "app/Startup.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/DataModule.h"
#include "ratings/RatingAreas.h"
#include "ratings/widgets/ChartView.h"
#include "ratings/widgets/RatingPage.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Zuverlässigkeit: ten items, so twenty bars, the most any area draws.
const RatingAreas::RatingArea &zuverlaessigkeit()
{
    return RatingAreas::AREAS.front();
}

// An open data module with one student as the current pair and the rating page of
// Zuverlässigkeit in a shown window.
struct RatingFixture
{
    benchsupport::Installation installation {1};
    Settings settings;
    Session session;
    CurrentPair pair;
    DataModule dm;
    QStringList slVergleich;
    std::unique_ptr<RatingPage> page;

    bool open()
    {
        if (!Startup::run(settings, session, dm, installation.environment(), benchsupport::TELL))
            return false;
        QSqlQuery q(dm.database());
        if (!q.exec(u"select first 1 ID from SCHUELER order by ID"_s) || !q.next())
            return false;
        pair.SCHUELER_ID = q.value(0).toInt();
        pair.SCHULJAHR = u"2021/22-1"_s;
        page = std::make_unique<RatingPage>(settings, session, dm.database(), zuverlaessigkeit(), slVergleich);
        page->resize(1100, 760);
        page->show();
        page->showFor(pair);
        QApplication::processEvents();
        return page->chartView()->data().bars.size() == 20;
    }

    bool removeRecord()
    {
        QSqlQuery q(dm.database());
        q.prepare(u"delete from ZUVERLAESSIGKEIT where SCHUELER_ID = ?"_s);
        q.addBindValue(pair.SCHUELER_ID);
        return q.exec();
    }
};

// Switching to the tab of a half-year that already has its record: look-up, ratings and
// texts shown, chart drawn and painted.
void BM_ShowRatingPage(benchmark::State &state)
{
    RatingFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("rating page did not open");
        return;
    }
    for (auto _ : state) {
        fixture.page->showPage();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowRatingPage)->Unit(benchmark::kMillisecond);

// The first visit of a half-year: the record is created and saved before it is shown.
void BM_ShowRatingPageCreatingTheRecord(benchmark::State &state)
{
    RatingFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("rating page did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!fixture.removeRecord()) {
            state.SkipWithError("record could not be removed");
            break;
        }
        state.ResumeTiming();
        fixture.page->showPage();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowRatingPageCreatingTheRecord)->Unit(benchmark::kMillisecond);

} // namespace
