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
        area.show();
        area.verticalScrollBar()->setValue(200);
    }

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

TEST(ScrollBoxWheel, everyWheelEventMovesExactlyOneStepWhateverTheTurn)
{
    Box box;
    ScrollBoxWheel rule;
    rule.install(&box.area);
    const struct
    {
        int angle;
        int moved;
    } cases[] = {{120, -7}, {480, -7}, {15, -7}, {-120, 7}, {-960, 7}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(box.wheel(c.angle), c.moved) << c.angle;
}

TEST(ScrollBoxWheel, withoutTheRuleTheBoxScrollsFurtherAndPointerOutsideIsIgnored)
{
    Box plain;
    EXPECT_GT(plain.wheel(-480), 7) << "a plain box scrolls by more than one step";

    Box box;
    ScrollBoxWheel rule;
    rule.install(&box.area);
    // Outside the box the rule stays out of the way.
    EXPECT_GT(box.wheel(-120, {500, 500}), 7);
}

} // namespace
