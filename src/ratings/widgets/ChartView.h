#pragma once

#include "ratings/Chart.h"

#include <QWidget>

// Shows a rating chart on screen with the same painter the print uses.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);

    void setData(const Chart::Data &data);
    const Chart::Data &data() const { return m_data; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Chart::Data m_data;
};
