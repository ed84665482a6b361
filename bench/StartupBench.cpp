#include "BenchSupport.h"

#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/DataModule.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int STUDENTS = 1000;

const benchsupport::Installation &installation()
{
    static const benchsupport::Installation instance(STUDENTS);
    return instance;
}

// Creating the data module: data folder, settings read and written, the start counter,
// opening the embedded database.
void BM_OpenDataModule(benchmark::State &state)
{
    const auto &inst = installation();
    for (auto _ : state) {
        state.PauseTiming();
        inst.resetSettings();
        Settings settings;
        Session session;
        state.ResumeTiming();
        DataModule dm;
        if (!Startup::run(settings, session, dm, inst.environment(), benchsupport::TELL))
            state.SkipWithError("data module did not open");
    }
}
BENCHMARK(BM_OpenDataModule)->Unit(benchmark::kMillisecond);

// Building the main window on an open database: frame, pages, student list of 1,000 rows.
void BM_BuildMainWindow(benchmark::State &state)
{
    const auto &inst = installation();
    inst.resetSettings();
    Settings settings;
    Session session;
    DataModule dm;
    if (!Startup::run(settings, session, dm, inst.environment(), benchsupport::TELL)) {
        state.SkipWithError("data module did not open");
        return;
    }
    const MainWindow::Environment windowEnvironment {inst.environment().appDataFolder, 1, QString()};
    for (auto _ : state) {
        MainWindow window(settings, session, dm.database(), windowEnvironment);
        if (!window.initialise())
            state.SkipWithError("main window did not initialise");
    }
}
BENCHMARK(BM_BuildMainWindow)->Unit(benchmark::kMillisecond);

// The whole start as the user waits for it: data module, then the main window.
void BM_StartUp(benchmark::State &state)
{
    const auto &inst = installation();
    for (auto _ : state) {
        state.PauseTiming();
        inst.resetSettings();
        Settings settings;
        Session session;
        state.ResumeTiming();
        DataModule dm;
        if (!Startup::run(settings, session, dm, inst.environment(), benchsupport::TELL)) {
            state.SkipWithError("data module did not open");
            break;
        }
        MainWindow window(settings, session, dm.database(), {inst.environment().appDataFolder, 1, QString()});
        if (!window.initialise())
            state.SkipWithError("main window did not initialise");
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

} // namespace
