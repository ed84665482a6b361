#pragma once

#include "data/Record.h"
#include "grids/GridModel.h"
#include "grids/widgets/GridCell.h"
#include "widgets/RecordPage.h"

#include <array>
#include <memory>

class PageButtonBar;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class RecordBinder;
class ScrollBoxWheel;

// The page of one competency grid: the goal entry and remark of the current pair's record
// above, the grid's headings and coloured cells below, built at run time from the grid's
// catalogue. One class serves all 26 grids, driven by the grid's row of GRIDS. The page owns
// its record buffer and every control it builds; the main window owns the page. Clicks and
// typing stay in the buffer until the page is left, "Speichern" is pressed or "Abbruch"
// drops them; a refused save shows the database client's text and keeps the edit. Showing
// the page again reuses its cells; cells the page gives up go to a pool from which the next
// grid built takes them.
class GridPage : public RecordPage
{
    Q_OBJECT

public:
    // member must outlive the page (an entry of GRIDS does). wheel, when given, takes the
    // page's scroll box into the scroll boxes' shared wheel rule. pool, when given, is shared
    // with the other grid pages and must outlive the page; without one the page keeps its own.
    GridPage(Settings &settings, const Session &session, const QSqlDatabase &database, const GridMember &member,
             ScrollBoxWheel *wheel = nullptr, GridCellPool *pool = nullptr, QWidget *parent = nullptr);
    ~GridPage() override;

    // The grid's show routine: finds or creates the current pair's record and builds the
    // grid anew for it.
    void showPage() override;

    // Takes the headings, column headings and cells of the grid shown off the page (into the
    // pool, for the next grid built) and empties the arrays.
    void loesche_RiArray();

    const GridMember &member() const { return m_member; }
    QScrollArea *scrollBox() const { return m_scrollBox; }
    // The cell of column 1..19, row 1..8, or nullptr where none is built.
    GridCell *cell(int column, int row) const;

protected:
    // After "Abbruch": the grid built from the stored record.
    void showStored() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFixedElements();
    void buildGoalEntry(QWidget *parent, int index);
    // A button of the row above the scroll box; the keyboard goes from the last one into the grid.
    QPushButton *addButton(const QString &caption, const QString &name);
    // The first goal entry keeps its drawn places where the page is wide enough; on a narrow
    // page its four frames share the width, so that no field needs sideways scrolling.
    void fitGoalEntryToWidth(int room);
    void fitContent();

    void DM_create_ueberschrift(int anzahl, int spalte, int breite, const QString &inhalt);
    void DM_create_ueberschrift2(int spalte, const QString &inhalt);
    void DM_create_klein(int spalte, int zeile, const QString &inhalt);
    GridCell *placeBox(GridCell *&entry, const QString &name, const QString &text, const QFont &font,
                       const QRect &place, const QPalette &colours);
    void orderKeyboardStops();
    void RiArray_Click(GridCell *cell);
    void showLevel(GridCell *cell, int level);

    void print();
    void takeOverPreviousYear();
    void toggleSecondGoalEntry();

    const GridMember &m_member;
    QScrollArea *m_scrollBox = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_secondGoalEntry = nullptr;

    std::unique_ptr<GridCellPool> m_ownPool;
    GridCellPool *m_pool = nullptr;
    bool m_cellsTaken = false; // cells came from the pool in the build under way
    QWidget *m_lastFixedControl = nullptr;
    PageButtonBar *m_buttons = nullptr;
    struct GoalFieldParts
    {
        QLabel *label = nullptr;
        QFrame *frame = nullptr;
        QPlainTextEdit *box = nullptr;
    };
    QList<GoalFieldParts> m_firstGoalEntry;
    // One palette per level (index 0 for unmarked and for values outside the scale), one for
    // headings and one for column headings, shared by every box that shows them.
    std::array<QPalette, GridModel::MAX_LEVEL + 1> m_levelPalettes;
    QPalette m_headingPalette;
    QPalette m_columnHeadingPalette;
    QFont m_headingFont;
    QFont m_columnHeadingFont;
    QFont m_cellFont;
    QString m_cellTip; // what a click on a cell does, for the colours in use

    std::array<GridCell *, Catalogue::MAX_HEADINGS> RiArray_DM_Ueberschrift {};
    std::array<GridCell *, Catalogue::MAX_COLUMNS> RiArray_DM_Ueberschrift2 {};
    std::array<std::array<GridCell *, Catalogue::MAX_ROWS>, Catalogue::MAX_COLUMNS> RiArray_DM {};
};
