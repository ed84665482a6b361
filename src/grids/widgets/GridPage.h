#pragma once

#include "app/widgets/DataPage.h"
#include "data/Record.h"
#include "grids/GridModel.h"

#include <array>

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
// drops them; a refused save shows the database client's text and keeps the edit.
class GridPage : public DataPage
{
    Q_OBJECT

public:
    // member must outlive the page (an entry of GRIDS does). wheel, when given, takes the
    // page's scroll box into the scroll boxes' shared wheel rule.
    GridPage(Settings &settings, Session &session, const QSqlDatabase &database, const GridMember &member,
        ScrollBoxWheel *wheel = nullptr, QWidget *parent = nullptr);

    // The grid's show routine: finds or creates the current pair's record and builds the
    // grid anew for it.
    void showPage() override;
    bool hasPendingChanges() const override;
    // "Speichern".
    bool post() override;
    // "Abbruch": drops pending changes and builds the grid from the stored record.
    void cancel() override;

    // Destroys the headings, column headings and cells of the grid shown.
    void loesche_RiArray();

    const GridMember &member() const { return m_member; }
    const Record &record() const { return RiTable; }
    QScrollArea *scrollBox() const { return m_scrollBox; }
    // The cell of column 1..19, row 1..8, or nullptr where none is built.
    QLabel *cell(int column, int row) const;

signals:
    // "Druck": the record is saved; the grid is to be printed with preview.
    void printRequested();

private:
    void buildFixedElements();
    void buildGoalEntry(QWidget *parent, int index);
    QPushButton *addButton(const QString &caption, const QString &name, const QRect &place);
    void fitContent();

    void DM_create_ueberschrift(int anzahl, int spalte, int breite, const QString &inhalt);
    void DM_create_ueberschrift2(int spalte, const QString &inhalt);
    void DM_create_klein(int spalte, int zeile, const QString &inhalt);
    void RiArray_Click(QLabel *cell);
    void showLevel(QLabel *cell, int level);

    void print();
    void takeOverPreviousYear();
    void toggleSecondGoalEntry();

    const GridMember &m_member;
    Record RiTable;
    RecordBinder *m_binder = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_secondGoalEntry = nullptr;

    std::array<QLabel *, Catalogue::MAX_HEADINGS> RiArray_DM_Ueberschrift {};
    std::array<QLabel *, Catalogue::MAX_COLUMNS> RiArray_DM_Ueberschrift2 {};
    std::array<std::array<QLabel *, Catalogue::MAX_ROWS>, Catalogue::MAX_COLUMNS> RiArray_DM {};
};
