/*
 * Draws one grid box, answers its tooltip, mouse and keyboard events, tells screen readers about
 * it, and recycles boxes through a pool. Painting and the clipping test share a text fit that is
 * computed on demand and cached until text, font or size changes. Click, key press and accessible
 * press all end in activate(), which runs the handler that the grid page installs. Between uses
 * the pool holds hidden boxes by guarded pointer, so take() sorts out destroyed ones before it
 * hands one out.
 */
#include "grids/widgets/GridCell.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Room between the border and the text.
constexpr int TEXT_INSET_X = 3;
constexpr int TEXT_INSET_Y = 2;

// What a screen reader gets of a grid box: the whole text as name, the level (for a cell) as
// description, and for a cell the press action that a click or Space performs. The cell's
// object name ("Rich3_2") is its identifier, from which Qt's platform bridges build the
// automation id.
class GridCellAccessible final : public QAccessibleWidget
{
public:
    explicit GridCellAccessible(GridCell *cell)
        : QAccessibleWidget(cell, QAccessible::Button)
    {
    }

    QAccessible::Role role() const override
    {
        // Asked anew on each query, because a pooled cell can gain or lose its activation while
        // this interface lives.
        return cell()->isActivatable() ? QAccessible::Button : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return CellText::readable(cell()->text());
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (cell()->isActivatable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && cell()->isActivatable())
            cell()->activate();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    GridCell *cell() const { return static_cast<GridCell *>(widget()); }
};

// Null for other classes lets Qt go on looking for a matching factory. The class name is checked
// before the cast, which relies on it.
QAccessibleInterface *gridCellAccessible(const QString &className, QObject *object)
{
    if (className == "GridCell"_L1 && object && object->isWidgetType())
        return new GridCellAccessible(static_cast<GridCell *>(object));
    return nullptr;
}

} // namespace

GridCell::GridCell(QWidget *parent)
    : QWidget(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(gridCellAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // The whole box is painted, background included, whatever the style.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GridCell::setPosition(int column, int row)
{
    // The page's click handler reads these back to find the record field, so they must be set anew
    // whenever a cell is reused.
    m_column = column;
    m_row = row;
}

void GridCell::setText(const QString &text)
{
    // An unchanged text keeps its fit, so refilling a grid in place does not lay out every cell
    // again.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(CellText::readable(text));
    dropFit();
    update();
}

void GridCell::setActivation(std::function<void(GridCell *)> handler)
{
    m_activate = std::move(handler);
    // A keyboard stop, and a click takes the focus into the page, so that leaving the page
    // afterwards saves the marks.
    setFocusPolicy(m_activate ? Qt::StrongFocus : Qt::NoFocus);
}

void GridCell::activate()
{
    if (m_activate)
        m_activate(this);
}

// The reference points into the cache: it holds only until the next dropFit().
const CellText::Fit &GridCell::textFit() const
{
    if (!m_fit)
        m_fit = CellText::fit(m_text, font(), textRoom().size());
    return *m_fit;
}

QRectF GridCell::textRoom() const
{
    // A box of 100 by 40 pixels leaves 94 by 36 for the text.
    return QRectF(rect().adjusted(TEXT_INSET_X, TEXT_INSET_Y, -TEXT_INSET_X, -TEXT_INSET_Y));
}

void GridCell::dropFit()
{
    m_fit.reset();
}

bool GridCell::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Only a text that the cell cuts off needs a tooltip.
        if (!m_text.isEmpty() && isClipped()) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), CellText::readable(m_text), this, rect());
        } else {
            QToolTip::hideText();
            // Ignored although handled, so that Qt offers the tooltip request to the parent
            // widget.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void GridCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::Mid));
    // A one-pixel outline extends one pixel past its rectangle's size; without the -1 the right
    // and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    if (!m_text.isEmpty()) {
        const CellText::Fit &fit = textFit();
        const QRectF room = textRoom();
        painter.setClipRect(room);
        painter.setFont(fit.font);
        painter.setPen(colours.color(QPalette::WindowText));
        if (fit.layout) {
            fit.layout->draw(&painter, room.topLeft());
        } else {
            drawLines(painter, fit, room);
        }
        // The focus frame starts 2 pixels in, the text room 3 from the left, so the clip would cut
        // off its sides.
        painter.setClipping(false);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void GridCell::drawLines(QPainter &painter, const CellText::Fit &fit, const QRectF &room)
{
    qreal top = room.top();
    for (const CellText::Line &line : fit.lines) {
        if (top >= room.bottom())
            break;
        // A word wider than the cell shows its beginning rather than its middle.
        const Qt::Alignment align = line.width > room.width() ? Qt::AlignLeft : Qt::AlignHCenter;
        painter.drawText(QRectF(room.left(), top, std::max(room.width(), line.width), fit.lineHeight), align,
                         line.text);
        top += fit.lineHeight;
    }
}

void GridCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing the button outside the box after pressing on it does not activate.
    if (m_activate && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    else
        QWidget::mouseReleaseEvent(event);
}

void GridCell::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool activating = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // A held key counts once; its repeats would otherwise run the level through its cycle.
    if (m_activate && activating && !event->isAutoRepeat())
        activate();
    else
        QWidget::keyPressEvent(event);
}

void GridCell::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        dropFit();
    QWidget::changeEvent(event);
}

void GridCell::resizeEvent(QResizeEvent *event)
{
    dropFit();
    QWidget::resizeEvent(event);
}

GridCell *GridCellPool::take(QWidget *parent)
{
    // Pointers of destroyed cells have become null; they must go before the search below
    // dereferences each entry.
    m_cells.erase(std::remove(m_cells.begin(), m_cells.end(), nullptr), m_cells.end());
    if (m_cells.empty())
        return new GridCell(parent);
    // One already in place saves the move.
    auto it = std::find_if(m_cells.rbegin(), m_cells.rend(),
                           [parent](const QPointer<GridCell> &c) { return c->parentWidget() == parent; });
    GridCell *cell = it != m_cells.rend() ? it->data() : m_cells.back().data();
    // A reverse iterator's base() lies one past its element: for a match at index 1, base() is
    // index 2 and prev() gives 1 again. The cell is fetched first because erasing invalidates the
    // iterator.
    m_cells.erase(it != m_cells.rend() ? std::prev(it.base()) : std::prev(m_cells.end()));
    if (cell->parentWidget() != parent)
        cell->setParent(parent);
    return cell;
}

void GridCellPool::give(GridCell *cell)
{
    // A page gives back its whole arrays, unfilled entries included.
    if (!cell)
        return;
    cell->hide();
    cell->setObjectName(QString());
    // The handler captures its page, so a waiting cell must not keep it; this also takes the cell
    // out of the tab order.
    cell->setActivation(nullptr);
    m_cells.emplace_back(cell);
}
