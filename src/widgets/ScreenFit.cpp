#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <map>

namespace ScreenFit {

QRect fitted(const QRect &frame, const QRect &available, const QSize &minimumFrame)
{
    if (!available.isValid())
        return frame;
    const int width = std::max(std::min(frame.width(), available.width()), minimumFrame.width());
    const int height = std::max(std::min(frame.height(), available.height()), minimumFrame.height());
    int left = std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - width));
    int top = std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() + 1 - height));
    return {left, top, width, height};
}

void fitIntoScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // The window manager's frame (title bar, borders) belongs inside the screen too.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QSize decoration(frame.width() - inner.width(), frame.height() - inner.height());
    const QRect place = fitted(frame, screen->availableGeometry(), window->minimumSizeHint() + decoration);
    if (place == frame)
        return;
    if (window->isMaximized() || window->isFullScreen())
        return;
    window->resize(place.size() - decoration);
    window->move(place.topLeft());
}

namespace {

// The window manager frames and places a window after it is shown, or after it leaves the
// maximised state, and only then is its frame known: for a moment after either, every move
// and resize of the window is checked once more. A window the user moves later is left
// where the user puts it.
constexpr int SETTLING_MS = 1500;
const char *const SETTLING_PROPERTY = "screenFitSettlingUntil";

bool isFittedWindow(const QWidget *widget)
{
    // Menus, drop-down lists and tool tips place themselves.
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

class ShowFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType() || !isFittedWindow(static_cast<QWidget *>(watched)))
            return QObject::eventFilter(watched, event);
        auto *widget = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Show:
            settle(widget);
            break;
        case QEvent::WindowStateChange:
            if (!(widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
                settle(widget);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (QDateTime::currentMSecsSinceEpoch() < widget->property(SETTLING_PROPERTY).toLongLong())
                fitIntoScreen(widget);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void settle(QWidget *widget)
    {
        widget->setProperty(SETTLING_PROPERTY, QDateTime::currentMSecsSinceEpoch() + SETTLING_MS);
        fitIntoScreen(widget);
    }
};

} // namespace

void install()
{
    static ShowFilter *filter = nullptr;
    if (filter)
        return;
    filter = new ShowFilter(qApp);
    qApp->installEventFilter(filter);
}

int widthForText(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The style's button margin (half on either side) keeps the caption off the frame.
    // The mark of the keyboard letter ("&Speichern") is drawn as an underline.
    int needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'))
        + button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    return button->width() + std::max(0, needed - contents.width());
}

void widenToText(const QList<QPushButton *> &buttons)
{
    // Rows by their top edge, each from left to right.
    std::map<std::pair<const QWidget *, int>, QList<QPushButton *>> rows;
    for (QPushButton *button : buttons)
        rows[{button->parentWidget(), button->y()}].append(button);
    for (auto &[key, row] : rows) {
        std::sort(row.begin(), row.end(), [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
        // The gaps of the drawn layout stay as they were.
        QList<int> gaps;
        for (qsizetype i = 1; i < row.size(); ++i)
            gaps.append(std::max(0, row.at(i)->x() - row.at(i - 1)->geometry().right() - 1));
        for (qsizetype i = 0; i < row.size(); ++i) {
            QPushButton *button = row.at(i);
            if (i > 0) {
                const int earliest = row.at(i - 1)->geometry().right() + 1 + gaps.at(i - 1);
                if (button->x() < earliest)
                    button->move(earliest, button->y());
            }
            button->resize(widthForText(button), button->height());
        }
    }
}

} // namespace ScreenFit
