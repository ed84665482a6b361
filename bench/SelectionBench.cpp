#include "BenchSupport.h"

#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/DataModule.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

constexpr int STUDENTS = 1000;

// One student selection on a database of 1,000 students: the current pair changes, the
// master data of the pair are found (or created on first visit) and the active page
// ("Stammblatt") is shown for it. Arg 1 visits every student once (creating its yearly
// record); arg 0 moves between students whose records exist.
void BM_SelectStudent(benchmark::State &state)
{
    const benchsupport::Installation installation(STUDENTS);
    Settings settings;
    Session session;
    DataModule dm;
    if (!Startup::run(settings, session, dm, installation.environment(), benchsupport::TELL)) {
        state.SkipWithError("data module did not open");
        return;
    }
    MainWindow window(settings, session, dm.database(), {installation.environment().appDataFolder, 1, QString()});
    if (!window.initialise()) {
        state.SkipWithError("main window did not initialise");
        return;
    }
    auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    const int rows = grid->model()->rowCount();
    const bool firstVisits = state.range(0) == 1;
    if (!firstVisits) {
        for (int row = 0; row < 20; ++row)
            grid->setCurrentIndex(grid->model()->index(row, 1));
    }
    int row = 0;
    for (auto _ : state) {
        row = firstVisits ? (row + 1) % rows : (row + 1) % 20;
        grid->setCurrentIndex(grid->model()->index(row, 1));
    }
}
BENCHMARK(BM_SelectStudent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
