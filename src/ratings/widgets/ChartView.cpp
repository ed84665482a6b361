#include "ratings/widgets/ChartView.h"

#include <QPainter>

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    // Chart::paint covers its whole rect, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::setData(const Chart::Data &data)
{
    m_data = data;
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
    Chart::paint(painter, QRectF(rect()), m_data);
}
