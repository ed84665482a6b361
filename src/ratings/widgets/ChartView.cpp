/*
 * Keeps the last data and legend it was given and hands both to Chart::paint on each repaint;
 * setData also words the legend for screen readers.
 */
#include "ratings/widgets/ChartView.h"

#include <QPainter>

#include <iterator>

using namespace Qt::StringLiterals;

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    // Chart::paint covers its whole rect, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::setData(const Chart::Data &data, const QStringList &legend)
{
    m_data = data;
    m_legend = legend;
    static const QString COLOUR_NAMES[] = {u"rot"_s, u"blau"_s, u"grün"_s, u"gelb"_s};
    QStringList entries;
    // The position i picks the colour, so skipping an empty text does not shift later ones: {"a",
    // "", "b"} gives "a (rot), b (grün)". Entries past the fourth have no colour name and stay
    // out.
    for (qsizetype i = 0; i < legend.size() && i < qsizetype(std::size(COLOUR_NAMES)); ++i)
        if (!legend.at(i).isEmpty())
            entries.append(legend.at(i) + u" ("_s + COLOUR_NAMES[i] + u')');
    setAccessibleDescription(entries.isEmpty() ? QString() : u"Legende: "_s + entries.join(u", "_s));
    update();
}

QSize ChartView::sizeHint() const
{
    return {600, 300};
}

QSize ChartView::minimumSizeHint() const
{
    return {200, 120};
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Chart::paint(painter, QRectF(rect()), m_data, m_legend);
}
