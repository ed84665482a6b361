#include "widgets/ScrollBoxWheel.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A wheel reports its turn in eighths of a degree; a notch is 15 degrees.
constexpr int NOTCH = 120;
// The part of a notch a finer wheel has turned but the box has not yet moved.
const char *const REST_PROPERTY = "wheelRest";

} // namespace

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
    const int turned =
        delta * QApplication::wheelScrollLines() * bar->singleStep() + box->property(REST_PROPERTY).toInt();
    const int moved = turned / NOTCH;
    box->setProperty(REST_PROPERTY, turned - moved * NOTCH);
    bar->setValue(bar->value() - moved);
    // The box's own wheel handling would scroll sideways as well, and again.
    return true;
}
