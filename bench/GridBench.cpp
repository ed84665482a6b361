#include "BenchSupport.h"

#include "app/Session.h"
#include "config/Settings.h"
#include "data/DataModule.h"
#include "grids/widgets/GridPage.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const GridMember &englisch56()
{
    for (const GridMember &m : GRIDS)
        if (m.caption == u"Englisch 5/6")
            return m;
    return GRIDS.front();
}

// An open data module with one student as the current pair, and the largest grid page
// (19 × 7 cells) of that student in a shown window.
struct GridFixture
{
    benchsupport::Installation installation { 1 };
    Settings settings;
    Session session;
    DataModule dm { settings, session };
    std::unique_ptr<GridPage> page;

    bool open()
    {
        if (!dm.create(installation.environment()))
            return false;
        QSqlQuery q(dm.database());
        if (!q.exec(u"select first 1 ID from SCHUELER order by ID"_s) || !q.next())
            return false;
        session.SCHUELER_ID = q.value(0).toInt();
        session.SCHULJAHR = u"2021/22-1"_s;
        page = std::make_unique<GridPage>(settings, session, dm.database(), englisch56());
        page->resize(1211, 766);
        page->show();
        page->showPage();
        // The window must be exposed before anything is painted.
        QApplication::processEvents();
        return page->cell(19, 7) != nullptr;
    }
};

// Showing "Englisch 5/6" again, as switching to its sub-tab does: the old grid is destroyed,
// the record looked up and 4 headings, 19 column headings and 133 cells built.
void BM_BuildEnglisch56(benchmark::State &state)
{
    GridFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("grid page did not open");
        return;
    }
    for (auto _ : state) {
        fixture.page->showPage();
        // Layout and paint happen before the user sees the page.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BuildEnglisch56)->Unit(benchmark::kMillisecond);

// Counts the paint events of the widgets it watches, so the benchmark can show that the
// repaint really painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// One click on a cell with text and the repaint of the cell it recolours.
void BM_ClickCell(benchmark::State &state)
{
    GridFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("grid page did not open");
        return;
    }
    QLabel *cell = nullptr;
    for (int c = 1; c <= 19 && !cell; ++c)
        if (!fixture.page->cell(c, 1)->text().isEmpty())
            cell = fixture.page->cell(c, 1);
    if (!cell) {
        state.SkipWithError("the catalogue has no item in row 1");
        return;
    }
    PaintCounter counter;
    cell->installEventFilter(&counter);
    const QPointF centre(cell->width() / 2.0, cell->height() / 2.0);
    const QPointF global = cell->mapToGlobal(centre);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &press);
        QApplication::sendEvent(cell, &release);
        cell->repaint();
    }
    state.counters["paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
    if (!fixture.page->hasPendingChanges())
        state.SkipWithError("the clicks changed nothing");
}
BENCHMARK(BM_ClickCell)->Unit(benchmark::kMicrosecond);

} // namespace
