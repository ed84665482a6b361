/*
 * Checks how far a wheel turn scrolls a box once ScrollBoxWheel is installed on it, and which
 * wheel events it keeps to itself. Synthetic events go straight to the viewport, and the change of
 * the scroll bar's value is the result.
 */
#include "widgets/ScrollBoxWheel.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A box with content five times its height, scrolled to the middle.
struct Box
{
    Box()
    {
        area.resize(200, 100);
        auto *content = new QWidget;
        content->setFixedSize(180, 500);
        area.setWidget(content);
        area.verticalScrollBar()->setSingleStep(7);
        // Shown before the value is set, because the scroll bar clamps to its range, which is
        // settled only once the area is laid out.
        area.show();
        area.verticalScrollBar()->setValue(200);
    }

    // Returns the pixels moved, positive towards the end of the content; a positive angle
    // therefore gives a negative result.
    int wheel(int angle, QPoint at = {50, 50})
    {
        const int before = area.verticalScrollBar()->value();
        QWheelEvent event(at, area.viewport()->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &event);
        return area.verticalScrollBar()->value() - before;
    }

    QScrollArea area;
};

TEST(ScrollBoxWheel, aNotchMovesTheDesktopsLinesPerNotchAndAFinerWheelItsShare)
{
    // With three lines per notch this is 21 pixels. An eighth of a notch is then 2.625, so cutting
    // each event to 2 would total 16 instead of 21: fractions must carry over.
    const int notch = QApplication::wheelScrollLines() * 7;
    const struct
    {
        const char *name;
        QList<int> angles;
        int moved;
    } cases[] = {
        {"one notch away from the user", {120}, -notch},
        {"one notch towards the user", {-120}, notch},
        {"four notches at once", {-480}, 4 * notch},
        {"eight eighths of a notch", {15, 15, 15, 15, 15, 15, 15, 15}, -notch},
        {"back and forth", {-120, 120}, 0},
        {"no turn", {0}, 0},
    };
    for (const auto &c : cases) {
        // A new box and rule for each case, so neither position nor leftover fraction reaches the
        // next.
        Box box;
        ScrollBoxWheel rule;
        rule.install(&box.area);
        int moved = 0;
        for (int angle : c.angles)
            moved += box.wheel(angle);
        EXPECT_EQ(moved, c.moved) << c.name;
    }
}

// Counts the wheel events that reach the box past the rule.
struct WheelSpy : QObject
{
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen += event->type() == QEvent::Wheel;
        return false;
    }
    int seen = 0;
};

TEST(ScrollBoxWheel, aPointerOutsideTheBoxIsLeftToTheBoxItself)
{
    Box box;
    WheelSpy spy;
    // Filters run last installed first: the rule sees the event before the spy.
    box.area.viewport()->installEventFilter(&spy);
    ScrollBoxWheel rule;
    rule.install(&box.area);
    box.wheel(-120);
    EXPECT_EQ(spy.seen, 0) << "inside, the rule moves the box and keeps the event";
    // The point lies outside the 200 by 100 box, yet the event is still delivered to its viewport.
    box.wheel(-120, {500, 500});
    EXPECT_EQ(spy.seen, 1);
}

} // namespace
