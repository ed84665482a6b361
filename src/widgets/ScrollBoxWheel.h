#pragma once

#include <QObject>

class QScrollArea;

// The mouse-wheel rule of the rating and grid pages' scroll boxes: every wheel event over
// a box moves it by exactly one scroll step, up for a wheel turned away from the user and
// down for one turned towards the user, however far the wheel was turned. One instance
// serves any number of boxes.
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
