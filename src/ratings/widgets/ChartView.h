#pragma once

#include "ratings/Chart.h"

#include <QWidget>

// Shows a rating chart on screen with the same painter the print uses, with a legend of its
// series (the painter draws each entry's swatch in its series colour). The accessible
// description names the series and their colours for a screen reader.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);

    // legend: one text per series in series order; an empty text leaves its entry out.
    void setData(const Chart::Data &data, const QStringList &legend = {});
    const Chart::Data &data() const { return m_data; }
    const QStringList &legend() const { return m_legend; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Chart::Data m_data;
    QStringList m_legend;
};
