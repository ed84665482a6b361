#include "widgets/ScrollBoxWheel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

void ScrollBoxWheel::install(QScrollArea *box)
{
    box->viewport()->installEventFilter(this);
}

bool ScrollBoxWheel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *viewport = qobject_cast<QWidget *>(watched);
    auto *box = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
    if (!box)
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // Only the box under the pointer scrolls.
    if (!viewport->rect().contains(wheel->position().toPoint()))
        return false;
    const int delta = wheel->angleDelta().y();
    if (delta == 0)
        return false;
    QScrollBar *bar = box->verticalScrollBar();
    bar->setValue(bar->value() + (delta > 0 ? -bar->singleStep() : bar->singleStep()));
    // The box's own wheel handling would scroll by several steps more.
    return true;
}
