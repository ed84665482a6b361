#pragma once

#include "grids/CellText.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

// One box of a competency grid: a cell, a heading or a column heading. It paints its own
// background, border and text (see CellText for how the text is broken), keeps no text
// document, and a text that does not fit is offered whole as tooltip; the accessible name is
// always the whole text. A cell given an activation is a stop for the keyboard and is
// activated by a left click, Space or Enter. The widget that it is a child of owns it.
class GridCell final : public QWidget
{
    Q_OBJECT

public:
    explicit GridCell(QWidget *parent = nullptr);

    // Column and row of a cell (1-based); for a heading its number and row 0.
    void setPosition(int column, int row);
    int column() const { return m_column; }
    int row() const { return m_row; }

    void setText(const QString &text);
    const QString &text() const { return m_text; }

    // handler, when set, makes the cell a keyboard stop that it calls on each activation;
    // without one the cell is inert.
    void setActivation(std::function<void(GridCell *)> handler);
    bool isActivatable() const { return bool(m_activate); }
    void activate();

    // Whether the text, laid out in the cell, does not fit, and how it is laid out.
    bool isClipped() const { return textFit().clipped; }
    const CellText::Fit &textFit() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF textRoom() const;
    void dropFit();
    static void drawLines(QPainter &painter, const CellText::Fit &fit, const QRectF &room);

    int m_column = 0;
    int m_row = 0;
    QString m_text;
    std::function<void(GridCell *)> m_activate;
    // Laid out when first needed (the first paint or tooltip), not when the grid is built.
    mutable std::optional<CellText::Fit> m_fit;
};

// Grid cells that no grid shows at the moment, for the next grid to take instead of creating
// new ones. Cells given back stay children of the widget they were in (hidden and without
// name) until another takes them; a cell destroyed with its widget simply leaves the pool.
class GridCellPool
{
public:
    GridCellPool() = default;
    GridCellPool(const GridCellPool &) = delete;
    GridCellPool &operator=(const GridCellPool &) = delete;

    // A hidden cell that is a child of parent: a pooled one, preferably one already there,
    // or a new one.
    GridCell *take(QWidget *parent);
    // Hides the cell, drops its name, its activation and its tooltip, and keeps it.
    void give(GridCell *cell);
    int size() const { return int(m_cells.size()); }

    // The page whose cells are built from the pool: one page at a time holds them, and a
    // page about to build its own asks the one before to give its cells up.
    QObject *holder() const { return m_holder; }
    void setHolder(QObject *page) { m_holder = page; }

private:
    std::vector<QPointer<GridCell>> m_cells;
    QPointer<QObject> m_holder;
};
