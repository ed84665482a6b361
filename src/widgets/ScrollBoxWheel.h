#pragma once

#include <QObject>

class QScrollArea;

// The mouse-wheel rule of the rating and grid pages' scroll boxes: only the box under the
// pointer scrolls, and only up and down, up for a wheel turned away from the user and down
// for one turned towards the user. One notch moves the box by the desktop's lines per notch,
// a scroll step each, as in any other program; a finer wheel or a touch pad moves its share
// of a notch. One instance serves any number of boxes.
class ScrollBoxWheel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Applies the rule to the box (its viewport receives the wheel events).
    void install(QScrollArea *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
