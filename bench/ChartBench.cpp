#include "BenchSupport.h"

#include "ratings/Chart.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The largest teacher-and-student chart: ten items, twenty bars, labels of two lines.
Chart::Data twentyBars()
{
    QStringList labels;
    QVariantList teacher, student;
    for (int n = 1; n <= 10; ++n) {
        labels.append(u"Merkmal %1\rzweite Zeile"_s.arg(n));
        teacher.append(n % 4 + 1);
        student.append((n + 2) % 5);
    }
    return Chart::teacherAndStudent(u"Leistungsbereitschaft"_s, labels, teacher, student);
}

// One redraw of the chart as a page shows it after a rating has been left.
void BM_RedrawChart(benchmark::State &state)
{
    const Chart::Data data = twentyBars();
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (auto _ : state) {
        Chart::paint(painter, QRectF(0, 0, 600, 300), data);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RedrawChart)->Unit(benchmark::kMicrosecond);

} // namespace
