#include "BenchSupport.h"

#include "app/Startup.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/DataModule.h"
#include "grids/widgets/GridPage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

const GridMember &grid(std::u16string_view caption)
{
    for (const GridMember &m : GRIDS)
        if (m.caption == caption)
            return m;
    return GRIDS.front();
}

const GridMember &englisch56()
{
    return grid(u"Englisch 5/6");
}

// The process's peak resident memory in megabytes, where the system tells it.
double peakMegabytes()
{
#ifdef Q_OS_LINUX
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
#endif
    return 0;
}

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Runs a benchmark's floor beside its work, both timed in process CPU time, and reports the
// ratio of their medians as the counter "ratio". The floor runs with the benchmark's timer
// paused, so the benchmark's own figure is the work alone.
class FloorRatio
{
public:
    void floor(benchmark::State &state, const std::function<void()> &run)
    {
        state.PauseTiming();
        const double start = cpuSeconds();
        run();
        m_floor.push_back(cpuSeconds() - start);
        state.ResumeTiming();
    }

    void work(const std::function<void()> &run)
    {
        const double start = cpuSeconds();
        run();
        m_work.push_back(cpuSeconds() - start);
    }

    void report(benchmark::State &state) const
    {
        const double floor = median(m_floor);
        state.counters["ratio"] = floor > 0 ? median(m_work) / floor : 0;
        state.counters["floor_ms"] = floor * 1000;
    }

private:
    std::vector<double> m_floor;
    std::vector<double> m_work;
};

// The floor of a grid page: the same headings, column headings and items as plain word-wrapped
// labels with the same fonts and places, in a scroll box of the page's size, each build
// deleting the labels of the build before, shown and painted.
class PlainLabels
{
public:
    explicit PlainLabels(const GridMember &member)
        : m_member(member)
    {
        m_window.resize(1211, 766);
        m_window.setFrameShape(QFrame::NoFrame);
        m_content = new QWidget(&m_window);
        m_window.setWidget(m_content);
        const QRect last = GridModel::cellRect(member.columns, member.rows, 1.0);
        m_content->resize(last.right() + 9, last.bottom() + 9);
        m_window.show();
        QApplication::processEvents();
    }

    void build()
    {
        qDeleteAll(m_labels);
        m_labels.clear();
        const Catalogue &catalogue = m_member.catalogue();
        QFont headingFont = m_window.font();
        headingFont.setPointSize(GridModel::HEADING_POINT_SIZE);
        headingFont.setBold(true);
        QFont columnFont = m_window.font();
        columnFont.setPointSize(GridModel::COLUMN_HEADING_POINT_SIZE);
        QFont cellFont = m_window.font();
        cellFont.setPointSize(m_member.cellPointSize);
        int k = 0;
        for (const GridHeading &heading : m_member.headings()) {
            add(text(catalogue.headings[size_t(k)]), headingFont, GridModel::headingRect(heading, 1.0));
            ++k;
        }
        for (int c = 1; c <= m_member.columns; ++c)
            add(text(catalogue.columnHeadings[size_t(c - 1)]), columnFont, GridModel::columnHeadingRect(c, 1.0));
        for (int c = 1; c <= m_member.columns; ++c)
            for (int r = 1; r <= m_member.rows; ++r)
                add(text(catalogue.items[size_t(c - 1)][size_t(r - 1)]), cellFont, GridModel::cellRect(c, r, 1.0));
        QApplication::processEvents();
    }

    int labels() const { return int(m_labels.size()); }

private:
    void add(const QString &text, const QFont &font, const QRect &place)
    {
        auto *label = new QLabel(text, m_content);
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(place);
        label->show();
        m_labels.push_back(label);
    }

    const GridMember &m_member;
    QScrollArea m_window;
    QWidget *m_content = nullptr;
    std::vector<QLabel *> m_labels;
};

// An open data module with one student as the current pair, and grid pages of that student
// in shown windows, sharing their cells as the main window's grid pages do.
struct GridFixture
{
    benchsupport::Installation installation {1};
    Settings settings;
    Session session;
    CurrentPair pair;
    DataModule dm;
    GridCellPool pool;

    bool open()
    {
        if (!Startup::run(settings, session, dm, installation.environment(), benchsupport::TELL))
            return false;
        QSqlQuery q(dm.database());
        if (!q.exec(u"select first 1 ID from SCHUELER order by ID"_s) || !q.next())
            return false;
        pair.SCHUELER_ID = q.value(0).toInt();
        pair.SCHULJAHR = u"2021/22-1"_s;
        return true;
    }

    std::unique_ptr<GridPage> openPage(const GridMember &member)
    {
        auto page = std::make_unique<GridPage>(settings, session, dm.database(), member, nullptr, &pool);
        page->resize(1211, 766);
        page->show();
        page->showFor(pair);
        // The window must be exposed before anything is painted.
        QApplication::processEvents();
        return page;
    }
};

// The floor alone: 156 plain labels of "Englisch 5/6" deleted, created, shown and painted.
void BM_GridPlainLabelFloor(benchmark::State &state)
{
    PlainLabels floor(englisch56());
    for (auto _ : state)
        floor.build();
    state.counters["labels"] = floor.labels();
    state.counters["peak_mb"] = peakMegabytes();
}
BENCHMARK(BM_GridPlainLabelFloor)->Unit(benchmark::kMillisecond);

// Showing "Englisch 5/6" again, as a new pair or "Abbruch" does: the record looked up and 4
// headings, 19 column headings and 133 cells built for it, laid out and painted.
void BM_GridShowAgainEnglisch56(benchmark::State &state)
{
    GridFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("data module did not open");
        return;
    }
    auto page = fixture.openPage(englisch56());
    if (!page->cell(19, 7)) {
        state.SkipWithError("grid page did not build");
        return;
    }
    PlainLabels floor(englisch56());
    FloorRatio ratio;
    for (auto _ : state) {
        ratio.floor(state, [&] { floor.build(); });
        ratio.work([&] {
            page->showPage();
            QApplication::processEvents();
        });
    }
    ratio.report(state);
    state.counters["peak_mb"] = peakMegabytes();
}
BENCHMARK(BM_GridShowAgainEnglisch56)->Unit(benchmark::kMillisecond);

// Switching to the sub-tab "Englisch 5/6" from "Englisch 9/10", as the main window does: the
// grid shown before, its page hidden by then, gives up its cells, then "Englisch 5/6" is
// built, laid out and painted.
void BM_GridSwitchToEnglisch56(benchmark::State &state)
{
    GridFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("data module did not open");
        return;
    }
    auto page = fixture.openPage(englisch56());
    auto other = fixture.openPage(grid(u"Englisch 9/10"));
    if (!page->cell(19, 7) || !other->cell(18, 7)) {
        state.SkipWithError("grid pages did not build");
        return;
    }
    // Only one sub-tab is visible at a time.
    other->hide();
    PlainLabels floor(englisch56());
    FloorRatio ratio;
    for (auto _ : state) {
        state.PauseTiming();
        page->loesche_RiArray();
        other->showPage();
        QApplication::processEvents();
        state.ResumeTiming();
        ratio.floor(state, [&] { floor.build(); });
        ratio.work([&] {
            other->loesche_RiArray();
            page->showPage();
            QApplication::processEvents();
        });
    }
    ratio.report(state);
    state.counters["peak_mb"] = peakMegabytes();
    if (!page->cell(19, 7))
        state.SkipWithError("the grid was not built");
}
BENCHMARK(BM_GridSwitchToEnglisch56)->Unit(benchmark::kMillisecond);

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

void click(QWidget *widget)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// One click on a cell with text and the repaint of the cell it recolours. Its floor is a
// plain label of the same size whose background colour changes and that is repainted.
void BM_GridClickCell(benchmark::State &state)
{
    GridFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("data module did not open");
        return;
    }
    auto page = fixture.openPage(englisch56());
    QWidget *cell = nullptr;
    for (int c = 1; c <= 19 && !cell; ++c)
        if (!page->cell(c, 1)->text().isEmpty())
            cell = page->cell(c, 1);
    if (!cell) {
        state.SkipWithError("the catalogue has no item in row 1");
        return;
    }
    QScrollArea floorWindow;
    auto *label = new QLabel(page->cell(1, 1)->text());
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setFixedSize(cell->size());
    floorWindow.setWidget(label);
    floorWindow.show();
    QApplication::processEvents();
    int floorLevel = 0;

    PaintCounter counter;
    cell->installEventFilter(&counter);
    FloorRatio ratio;
    for (auto _ : state) {
        ratio.floor(state, [&] {
            QPalette p = label->palette();
            p.setColor(QPalette::Window, GridModel::levelColour(floorLevel = floorLevel % 3 + 1));
            label->setPalette(p);
            label->repaint();
        });
        ratio.work([&] {
            click(cell);
            cell->repaint();
        });
    }
    ratio.report(state);
    state.counters["paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
    if (!page->hasPendingChanges())
        state.SkipWithError("the clicks changed nothing");
}
BENCHMARK(BM_GridClickCell)->Unit(benchmark::kMicrosecond);

} // namespace
