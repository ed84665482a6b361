/*
 * Drives real grid pages against a test database and compares three views of a cell: its level in
 * the page's record, its rendered colour and the value in the table. A level travels from the
 * table into the record when showFor runs, changes there with clicks or keys, and returns to the
 * table when the page saves, is left or gets another pair. Most tests open a page through the
 * fixture, act on it as a user would and then read these views. Settings and the session's scale
 * are set before a page is built. Tests that need a catalogue text skip themselves when the grid
 * has none.
 */
#include "grids/widgets/GridPage.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "support/TestSupport.h"
#include "widgets/ScrollBoxWheel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The unnamed namespace keeps this helper local, so it does not clash with the one of the same
// name in the model tests when both are linked together.
QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// An unknown caption records a failure but still returns a real grid, since a reference cannot be
// empty. The test runs on with the first grid and is already marked as failed.
const GridMember &grid(std::u16string_view caption)
{
    for (const GridMember &m : GRIDS)
        if (m.caption == caption)
            return m;
    ADD_FAILURE() << "no grid " << str(caption).toStdString();
    return GRIDS.front();
}

// Column and row count from 1, as in the cell names. The catalogue's arrays count from 0, hence
// the - 1 wherever an item is looked up.
struct Position
{
    int column;
    int row;
};

// The first shown cell of the grid whose catalogue item is empty (wantText false) or not.
std::optional<Position> findItem(const GridMember &m, bool wantText)
{
    // Goes down each column before moving right, which is also the order of the Tab key. The test
    // in the loop is true when "is empty" and wantText differ: a filled item with wantText true,
    // an empty one with false.
    const Catalogue &catalogue = m.catalogue();
    for (int c = 1; c <= m.columns; ++c)
        for (int r = 1; r <= m.rows; ++r)
            if (catalogue.items[size_t(c - 1)][size_t(r - 1)].empty() != wantText)
                return Position {c, r};
    return std::nullopt;
}

// Levels 1 to 6 in this order. They are written out and not taken from GridModel::levelColour, so
// a changed colour there makes these tests fail instead of changing their expectation.
const QColor YELLOW(255, 255, 0);
const QColor LIME(0, 255, 0);
const QColor FUCHSIA(255, 0, 255);
const QColor ORANGE(255, 140, 0);
const QColor BLUE(0, 0, 255);
const QColor DARK_RED(139, 0, 0);

// gtest builds a new fixture object for each test, so a changed setting, scale or pair does not
// reach the next one. Inside a test they stay changed, which matters where several cases run in a
// loop.
class GridPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pair.SCHUELER_ID = db.addStudent(u"Ada"_s, u"Lovelace"_s);
        pair.SCHULJAHR = u"2021/22-1"_s;
    }

    // Builds the page, shows it and then gives it the pair, which loads the record. The caller
    // owns the page; as a local of the test it is destroyed before the fixture's database and
    // settings, which it was given.
    std::unique_ptr<GridPage> openPage(const GridMember &member, ScrollBoxWheel *wheel = nullptr)
    {
        auto page = std::make_unique<GridPage>(settings, session, db.database(), member, wheel);
        page->resize(1211, 766);
        page->show();
        page->showFor(pair);
        return page;
    }

    // The level stored in the database for the current pair, null as an invalid variant.
    QVariant stored(const GridMember &m, Position p) const
    {
        // Table and field names go into the text because placeholders can stand for values only.
        // The pair is read at the moment of the call, so a test that changes pair.SCHULJAHR also
        // changes which record this looks at.
        return db.exec(u"select %1 from %2 where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(
                           GridModel::fieldName(p.column, p.row), str(m.table)),
                       {pair.SCHUELER_ID, pair.SCHULJAHR});
    }

    // Writes past the page, straight into the table. An empty schuljahr means the current pair's
    // half-year, and a null level removes a mark.
    void store(const GridMember &m, Position p, const QVariant &level, const QString &schuljahr = QString()) const
    {
        const QString year = schuljahr.isEmpty() ? pair.SCHULJAHR : schuljahr;
        const QString field = GridModel::fieldName(p.column, p.row);
        // The update below changes nothing when no row exists, so a missing row is first inserted
        // with only the pair. A second insert for the same pair would give two records.
        if (db.count(str(m.table), u"SCHUELER_ID = ? and SCHULJAHR = ?"_s, {pair.SCHUELER_ID, year}) == 0)
            db.exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR) values (?, ?)"_s.arg(str(m.table)),
                    {pair.SCHUELER_ID, year});
        db.exec(u"update %1 set %2 = ? where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(str(m.table), field),
                {level, pair.SCHUELER_ID, year});
    }

    static GridCell *cellAt(const GridPage &page, Position p)
    {
        // Searches by object name, a different way from GridPage::cell, and gives null when no
        // such cell exists.
        return page.findChild<GridCell *>(GridModel::cellName(p.column, p.row));
    }

    // The colour the cell really shows, read from the rendered grid inside the cell's
    // border, left of where any text can stand.
    static QColor shown(QWidget *cell)
    {
        QWidget *grid = cell->parentWidget();
        const QPoint at = cell->mapTo(grid, QPoint(1, cell->height() / 2));
        // Renders one pixel of the parent together with its children. This shows what ends up on
        // the screen, whereas the palette only tells what the cell was asked to paint.
        return grid->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
    }

    // Taken from the page's palette and not fixed as white, so the comparison holds under any
    // desktop colours.
    QColor unmarked(const GridPage &page) const { return page.palette().color(QPalette::Base); }

    static QPushButton *button(const QWidget &page, const QString &caption)
    {
        return testsupport::findButton(page, caption);
    }

    // A failed assertion in a helper leaves only the helper. The test goes on after a missing
    // button, and later failures may just follow from that.
    static void press(const QWidget &page, const QString &caption)
    {
        QPushButton *b = button(page, caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Tab from the first cell with an item visits the others column by column, and only them.
    static void expectKeyboardStopsColumnByColumn(const GridPage &page, const GridMember &m)
    {
        // Cells without text are left out: they take no focus and so must not be stops.
        std::vector<QWidget *> expected;
        for (int c = 1; c <= m.columns; ++c)
            for (int r = 1; r <= m.rows; ++r)
                if (!page.cell(c, r)->text().isEmpty())
                    expected.push_back(page.cell(c, r));
        ASSERT_FALSE(expected.empty());
        // The focus chain is a ring through the widgets of the window. The walk starts at the
        // first expected cell and ends on reaching it again, so this cell has to be entered
        // beforehand.
        std::vector<QWidget *> stops {expected.front()};
        // The ring also holds hidden widgets and ones that take no focus. The filter keeps the
        // cells a user can reach with Tab, and a stray one left from another grid would show up as
        // an extra stop.
        for (QWidget *w = expected.front()->nextInFocusChain(); w != expected.front(); w = w->nextInFocusChain())
            if (qobject_cast<GridCell *>(w) && w->focusPolicy() == Qt::StrongFocus && !w->isHidden())
                stops.push_back(w);
        EXPECT_EQ(stops, expected);
    }

    // Members are destroyed in reverse order, so the database goes last, after the settings and
    // the session.
    testsupport::TestDatabase db;
    // Collects the messages a page raises and supplies the answer to the next question, so the
    // tests can check texts and replies without a user.
    testsupport::MessageCapture messages;
    Settings settings;
    Session session;
    CurrentPair pair;
};

// ---------------------------------------------------------------------------------------
// Building

TEST_F(GridPageTest, everyGridBuildsItsCellsAndHeadingsFromItsCatalogue)
{
    for (const GridMember &m : GRIDS) {
        SCOPED_TRACE(str(m.caption).toStdString());
        auto page = openPage(m);
        const Catalogue &catalogue = m.catalogue();

        int cells = 0;
        int headings = 0;
        int columnHeadings = 0;
        // Adding a bool counts 1 for a match. The names do not get mixed up:
        // "Spaltenueberschrift1" does not begin with "Ueberschrift".
        for (GridCell *label : page->findChildren<GridCell *>()) {
            cells += label->objectName().startsWith(u"Rich");
            headings += label->objectName().startsWith(u"Ueberschrift");
            columnHeadings += label->objectName().startsWith(u"Spaltenueberschrift");
        }
        // The totals find superfluous cells, while the loops below find missing or wrong ones.
        // Neither check replaces the other.
        EXPECT_EQ(cells, m.columns * m.rows);
        EXPECT_EQ(headings, m.headingCount);
        EXPECT_EQ(columnHeadings, m.columns);

        for (int c = 1; c <= m.columns; ++c) {
            for (int r = 1; r <= m.rows; ++r) {
                GridCell *cell = cellAt(*page, {c, r});
                ASSERT_NE(cell, nullptr) << c << "/" << r;
                EXPECT_EQ(cell, page->cell(c, r));
                EXPECT_EQ(cell->text(), str(catalogue.items[size_t(c - 1)][size_t(r - 1)])) << c << "/" << r;
                EXPECT_EQ(cell->accessibleName(), cell->text());
                // A new record holds null in its cell fields, yet the cell reports level 0, so
                // null and 0 look alike to the user.
                EXPECT_EQ(cell->accessibleDescription(), u"0"_s);
                EXPECT_EQ(cell->geometry(), GridModel::cellRect(c, r, 1.0));
                EXPECT_EQ(cell->font().pointSize(), m.cellPointSize);
                EXPECT_TRUE(cell->isVisible());
            }
            // Row 8, and rows beyond the grid's, exist in the table but never on screen.
            EXPECT_EQ(cellAt(*page, {c, m.rows + 1}), nullptr);
            auto *columnHeading = page->findChild<GridCell *>(u"Spaltenueberschrift%1"_s.arg(c));
            ASSERT_NE(columnHeading, nullptr);
            EXPECT_EQ(columnHeading->text(), str(catalogue.columnHeadings[size_t(c - 1)]));
            EXPECT_EQ(columnHeading->geometry(), GridModel::columnHeadingRect(c, 1.0));
            EXPECT_EQ(columnHeading->font().pointSize(), 11);
            EXPECT_FALSE(columnHeading->font().bold());
            EXPECT_EQ(columnHeading->palette().color(QPalette::Window), QColor(192, 192, 192));
        }
        EXPECT_EQ(cellAt(*page, {m.columns + 1, 1}), nullptr);

        for (int k = 1; k <= m.headingCount; ++k) {
            auto *heading = page->findChild<GridCell *>(u"Ueberschrift%1"_s.arg(k));
            ASSERT_NE(heading, nullptr) << k;
            EXPECT_EQ(heading->text(), str(catalogue.headings[size_t(k - 1)]));
            EXPECT_EQ(heading->geometry(), GridModel::headingRect(m.headings()[size_t(k - 1)], 1.0));
            EXPECT_EQ(heading->font().pointSize(), 12);
            EXPECT_TRUE(heading->font().bold());
            EXPECT_EQ(heading->palette().color(QPalette::Window), QColor(160, 160, 164));
        }

        // The page scrolls to every cell.
        const QRect last = GridModel::cellRect(m.columns, m.rows, 1.0);
        // The content widget must enclose the bottom right cell, otherwise the scroll bars would
        // end before it.
        EXPECT_TRUE(page->scrollBox()->widget()->rect().contains(last));
        EXPECT_EQ(page->scrollBox()->objectName(), str(m.scrollBox));
    }
}

TEST_F(GridPageTest, aFirstVisitStoresARecordWithOnlyThePair)
{
    const GridMember &m = grid(u"Deutsch 3/4");
    auto page = openPage(m);
    // Opening the page has inserted the row although nothing was entered. Later tests rely on this
    // when they read a null level from an existing record.
    ASSERT_EQ(db.count(str(m.table), u"SCHUELER_ID = ? and SCHULJAHR = ?"_s, {pair.SCHUELER_ID, pair.SCHULJAHR}), 1);
    EXPECT_FALSE(page->hasPendingChanges());
    const Record &record = page->record();
    // Positions 0 to 2 are left out because they identify the record. The columns after them have
    // to be null and not 0 or empty text.
    for (int p = 3; p < record.table().columns.size(); ++p)
        EXPECT_TRUE(record.value(p).isNull()) << record.table().columns.at(p).name.toStdString();
    for (GridCell *cell : page->findChildren<GridCell *>()) {
        if (cell->objectName().startsWith(u"Rich")) {
            EXPECT_EQ(cell->palette().color(QPalette::Window), unmarked(*page)) << cell->objectName().toStdString();
        }
    }
    // Shown again: the same record, not a second one.
    page->showFor(pair);
    // Counts by student alone, so a stray record under another half-year would be noticed too.
    EXPECT_EQ(db.count(str(m.table), u"SCHUELER_ID = ?"_s, {pair.SCHUELER_ID}), 1);
}

TEST_F(GridPageTest, largerScalePlacesGridAndFixedElementsByTheScale)
{
    // Has to be set before the page is built, since its elements are placed by this scale.
    session.fSkalierung = 1.25;
    const GridMember &m = grid(u"Englisch 5/6");
    auto page = openPage(m);
    EXPECT_EQ(page->cell(19, 7)->geometry(), GridModel::cellRect(19, 7, 1.25));
    // The line above compares the page with the model; this one fixes the numbers, so a mistake
    // common to both cannot hide. 818 * 1.25 = 1022.5 rounds to the even 1022.
    EXPECT_EQ(page->cell(19, 7)->geometry(), QRect(2847, 1022, 160, 88));
    EXPECT_EQ(page->findChild<GridCell *>(u"Ueberschrift3"_s)->geometry(), GridModel::headingRect({11, 3}, 1.25));
    // The remark's place on RS 1-10 at scale 1 is 7, 131, 714, 78. Times 1.25 that gives 8.75,
    // 163.75, 892.5 and 97.5, rounded to 9, 164, 892 and 98, with halves going to the even number
    // as in the grid.
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s)->geometry(), QRect(9, 164, 892, 98));
}

TEST_F(GridPageTest, fixedElementsStandWhereThePageLayoutPutsThem)
{
    // The buttons stand in one row above the scroll box, left to right in this order.
    struct Case
    {
        const char16_t *grid;
        QStringList buttons;
    };
    const Case cases[] = {
        {u"RS 1-10", {u"Speichern"_s, u"Abbruch"_s, u"Übernahme Vorjahr"_s, u"Druck"_s, u"weiteren Förderbereich"_s}},
        {u"Phonetik I", {u"Speichern"_s, u"Abbruch"_s, u"Übernahme Vorjahr"_s, u"Druck"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.grid).toStdString());
        auto page = openPage(grid(c.grid));
        QList<QPushButton *> row = page->findChildren<QPushButton *>();
        // Buttons inside the scroll box are not part of the row and would disturb both the order
        // and the height comparison.
        row.removeIf([&](const QPushButton *b) { return page->scrollBox()->isAncestorOf(b); });
        // findChildren does not return widgets by position, so the row is sorted by x before its
        // captions are compared from left to right.
        std::sort(row.begin(), row.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
        QStringList captions;
        for (const QPushButton *b : row) {
            captions.append(b->text());
            EXPECT_EQ(b->y(), row.first()->y());
            // The mapped point is the first pixel below the button. The + 1 lets it equal the top
            // of the scroll box, so the two may touch but not overlap.
            EXPECT_LT(b->mapTo(page.get(), QPoint(0, b->height())).y(), page->scrollBox()->y() + 1);
        }
        EXPECT_EQ(captions, c.buttons);
    }
    auto german = openPage(grid(u"RS 1-10"));
    // The German and the speech layout both end at 721, 7 + 714 and 3 + 718. The speech remark
    // starts further left and is wider by the same 4 pixels.
    EXPECT_EQ(german->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s)->geometry(), QRect(7, 131, 714, 78));
    EXPECT_EQ(german->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->parentWidget()->geometry(),
              QRect(232, 22, 220, 84));
    auto speech = openPage(grid(u"Phonetik I"));
    EXPECT_EQ(speech->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s)->geometry(), QRect(3, 131, 718, 78));
}

// ---------------------------------------------------------------------------------------
// Clicks

TEST_F(GridPageTest, clicksCycleThroughTheColoursInUse)
{
    struct Case
    {
        int farben;
        std::vector<QColor> colours; // after click 1, 2, ...
    };
    // An invalid colour stands for the cell without a mark at the end of the cycle. The counts 2
    // and 9 repeat the lists of 3 and 6, which shows that the page also limits the setting.
    const Case cases[] = {
        {3, {YELLOW, LIME, FUCHSIA, QColor()}},
        {6, {YELLOW, LIME, FUCHSIA, ORANGE, BLUE, DARK_RED, QColor()}},
        {2, {YELLOW, LIME, FUCHSIA, QColor()}},
        {9, {YELLOW, LIME, FUCHSIA, ORANGE, BLUE, DARK_RED, QColor()}},
    };
    const GridMember &m = grid(u"Englisch 5/6");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    for (const Case &c : cases) {
        SCOPED_TRACE("Farben_Fachbereich " + std::to_string(c.farben));
        // Set before the page opens, so that both the cycle and the tool tip are built for this
        // count.
        settings.Farben_Fachbereich = c.farben;
        auto page = openPage(m);
        GridCell *cell = cellAt(*page, *item);
        ASSERT_NE(cell, nullptr);
        // Its tool tip names the colours of the cycle, the last one only when it is in use.
        EXPECT_TRUE(cell->toolTip().contains(u"gelb, hellgrün, pink"_s)) << cell->toolTip().toStdString();
        // Seven entries are six colours and the final unmarked state, so dark red, level 6,
        // belongs in the text just then.
        EXPECT_EQ(cell->toolTip().contains(u"dunkelrot"_s), c.colours.size() == 7) << cell->toolTip().toStdString();
        int clicks = 0;
        for (const QColor &expected : c.colours) {
            QTest::mouseClick(cell, Qt::LeftButton);
            ++clicks;
            const QColor colour = expected.isValid() ? expected : unmarked(*page);
            EXPECT_EQ(shown(cell), colour) << "click " << clicks;
            EXPECT_EQ(cell->accessibleDescription(), QString::number(expected.isValid() ? clicks : 0));
        }
        // The marks stay in the buffer until the page is left.
        EXPECT_TRUE(page->hasPendingChanges());
        // The click back to 0 still counts as a change, since the record holds 0 where the table
        // has null. The table itself has not been touched.
        EXPECT_TRUE(stored(m, *item).isNull());
        // The cycle ended at 0. One more click gives level 1, a value that tells a real save from
        // an untouched field.
        QTest::mouseClick(cell, Qt::LeftButton);
        page->leavePage();
        EXPECT_FALSE(page->hasPendingChanges());
        EXPECT_EQ(stored(m, *item).toInt(), 1);
        // The next case expects a null level in the same field, so the stored mark has to go.
        store(m, *item, QVariant());
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(GridPageTest, theSpaceKeyMarksLikeAClick)
{
    const GridMember &m = grid(u"Mathe 5/6");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    auto page = openPage(m);
    GridCell *cell = cellAt(*page, *item);
    // The key event goes straight to the cell, so it need not have the focus. The way through the
    // focus is tested separately below.
    QTest::keyClick(cell, Qt::Key_Space);
    EXPECT_EQ(page->record().value(GridModel::fieldName(item->column, item->row)).toInt(), 1);
    EXPECT_EQ(cell->palette().color(QPalette::Window), YELLOW);
}

// The keyboard's way: Tab moves the focus from cell to cell, and Space, Return and Enter on the
// focused cell mark it as a click does; "Speichern" or leaving the page stores the marks.
TEST_F(GridPageTest, spaceAndEnterOnTheFocusedCellMarkItAndTheMarkIsStored)
{
    struct Case
    {
        Qt::Key key;
        int presses;
        bool bySpeichern; // else by leaving the page
    };
    // The number of presses is also the level expected. It stays at 3 or below because those
    // levels exist under any setting, so the default count does not matter.
    const Case cases[] = {
        {Qt::Key_Space, 1, true},
        {Qt::Key_Return, 2, false},
        {Qt::Key_Enter, 3, true},
    };
    const GridMember &m = grid(u"Deutsch 3/4");
    const std::optional<Position> first = findItem(m, true);
    if (!first)
        GTEST_SKIP() << "the catalogue has no item yet";
    for (const Case &c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        auto page = openPage(m);
        // A widget gets the keyboard focus only in the active window. Without this, focusWidget
        // would not be the cell and the key presses below would have no target.
        QApplication::setActiveWindow(page.get());
        GridCell *start = cellAt(*page, *first);
        start->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), start);
        // The next stop is the next cell with an item, column by column.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *next = qobject_cast<GridCell *>(QApplication::focusWidget());
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, start);
        EXPECT_FALSE(next->text().isEmpty());
        // The place is asked of the cell that was reached, because the next item depends on which
        // catalogue entries are filled.
        const Position p {next->column(), next->row()};
        EXPECT_EQ(next->objectName(), GridModel::cellName(p.column, p.row));
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(shown(next), GridModel::levelColour(c.presses));
        EXPECT_EQ(next->accessibleDescription(), QString::number(c.presses));
        // Both ways of storing have yet to run, so a value here would mean that a key press writes
        // to the table at once.
        EXPECT_TRUE(stored(m, p).isNull());
        if (c.bySpeichern)
            press(*page, u"Speichern"_s);
        else
            page->leavePage();
        EXPECT_EQ(stored(m, p).toInt(), c.presses);
        // Tab only passed through the first cell, and passing through must not mark it.
        EXPECT_TRUE(stored(m, *first).isNull());
        // Clears the mark for the next case, which begins with the same cells and expects null
        // again.
        store(m, p, QVariant());
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A screen reader finds each cell by its name, reads its item and level, and presses it.
TEST_F(GridPageTest, cellsTellScreenReadersTheirNameItemAndLevel)
{
    const GridMember &m = grid(u"Englisch 5/6");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    // Stored before the page opens, so the description has to come from the database and not from
    // a click.
    store(m, *item, 2);
    auto page = openPage(m);
    GridCell *cell = cellAt(*page, *item);
    // Qt keeps and owns this interface, so the test does not delete it. Its texts are asked for
    // anew with each call and follow the cell's state.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(cell);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->object()->objectName(), GridModel::cellName(item->column, item->row));
    EXPECT_EQ(reader->text(QAccessible::Name),
              str(m.catalogue().items[size_t(item->column - 1)][size_t(item->row - 1)]));
    EXPECT_EQ(reader->text(QAccessible::Description), u"2"_s);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    EXPECT_TRUE(reader->state().focusable);
    QAccessibleActionInterface *actions = reader->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press has to take the same way as a click: level 2 becomes 3, which is within the cycle
    // under any count, and the change is saved on leaving.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(reader->text(QAccessible::Description), u"3"_s);
    EXPECT_EQ(shown(cell), FUCHSIA);
    page->leavePage();
    EXPECT_EQ(stored(m, *item).toInt(), 3);

    // Headings are read, not pressed.
    QAccessibleInterface *heading =
        QAccessible::queryAccessibleInterface(page->findChild<GridCell *>(u"Ueberschrift1"_s));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role(), QAccessible::StaticText);
    EXPECT_EQ(heading->text(QAccessible::Name), str(m.catalogue().headings[0]));
    EXPECT_FALSE(heading->state().focusable);
    // The heading is the same kind of widget as a cell, so the press action has to be withheld
    // from it explicitly.
    EXPECT_FALSE(heading->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// A text that the cell cuts off is offered whole as tooltip when the pointer rests on it; a
// text that fits has none.
TEST_F(GridPageTest, aClippedCellShowsItsWholeTextAsTooltip)
{
    const GridMember &m = grid(u"Englisch 5/6");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    const QString whole = u"Ich kann einen Satz lesen, der viel zu lang für dieses Kästchen ist, und verstehe ihn "
                          u"trotzdem, weil er ganz im Tooltip steht; auch wenn er noch länger wird und dabei "
                          u"mehr Zeilen braucht, als das Kästchen bei kleinerer Schrift hat."_s;
    auto page = openPage(m);
    struct Case
    {
        GridCell *cell;
        QString text;
        bool clipped;
    };
    GridCell *cell = cellAt(*page, *item);
    const QString own = cell->text();
    // Both cases use one cell, the short text first, so the second also shows that the clipping is
    // judged again after setText.
    const Case cases[] = {
        {cell, own, false},
        {cell, whole, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        c.cell->setText(c.text);
        page->scrollBox()->ensureWidgetVisible(c.cell);
        // The tool tip belongs to the whole application. One left from the case before would make
        // the next check pass or fail wrongly.
        QToolTip::hideText();
        const QPoint at = c.cell->rect().center();
        QHelpEvent hover(QEvent::ToolTip, at, c.cell->mapToGlobal(at));
        // The event is delivered at once, without waiting for the delay after which a resting
        // pointer would cause it.
        QApplication::sendEvent(c.cell, &hover);
        EXPECT_EQ(c.cell->isClipped(), c.clipped);
        // The cell's toolTip property names the colours, as the click test shows, yet hovering
        // over a text that fits brings up no tip. The property alone therefore does not decide
        // what appears.
        EXPECT_EQ(QToolTip::isVisible(), c.clipped);
        EXPECT_EQ(QToolTip::text(), c.clipped ? c.text : QString());
        EXPECT_EQ(c.cell->accessibleName(), c.text);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.cell)->text(QAccessible::Name), c.text);
    }
    QToolTip::hideText();
}

TEST_F(GridPageTest, storedLevelsShowTheirColourWhateverTheCount)
{
    struct Case
    {
        QVariant level;
        QColor shows; // invalid: unmarked
        int afterClick; // with three colours
    };
    // With three colours, 5 shows blue but goes to 0 and then 1, while 2 goes to 3 and then 0. The
    // values 9 and -1 have no colour and stay as they are through both clicks.
    const Case cases[] = {
        {5, BLUE, 0},     {6, DARK_RED, 0},   {3, FUCHSIA, 0},  {2, LIME, 3},
        {9, QColor(), 9}, {-1, QColor(), -1}, {0, QColor(), 1},
    };
    settings.Farben_Fachbereich = 3;
    const GridMember &m = grid(u"Englisch 5/6");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    for (const Case &c : cases) {
        SCOPED_TRACE("stored " + c.level.toString().toStdString());
        store(m, *item, c.level);
        auto page = openPage(m);
        GridCell *cell = cellAt(*page, *item);
        EXPECT_EQ(shown(cell), c.shows.isValid() ? c.shows : unmarked(*page));
        // The description gives the stored number even where no colour stands for it, so 9 reads
        // as "9" on an unmarked cell.
        EXPECT_EQ(cell->accessibleDescription(), c.level.toString());
        QTest::mouseClick(cell, Qt::LeftButton);
        // A second click at another point of the cell counts like the first in its centre.
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(2, 2));
        const int twice = GridModel::nextLevel(c.afterClick, 3);
        EXPECT_EQ(page->record().value(GridModel::fieldName(item->column, item->row)).toInt(), twice);
        // A value no click writes survives untouched, and the page has nothing to save.
        if (c.afterClick == c.level.toInt()) {
            // Reached for 9 and -1 only. A click that returns the same value must not mark the
            // record as changed, or leaving the page would write it for nothing.
            EXPECT_FALSE(page->hasPendingChanges());
        }
        page->leavePage();
        EXPECT_EQ(stored(m, *item).toInt(), twice);
    }
}

TEST_F(GridPageTest, anEmptyItemGivesAnEmptyCellThatClicksDoNotChange)
{
    const GridMember *withEmpty = nullptr;
    std::optional<Position> item;
    for (const GridMember &m : GRIDS) {
        // The assignment inside the condition is intended: it keeps the place found and tests at
        // once whether there is one. The loop ends at the first grid with an empty item.
        if ((item = findItem(m, false))) {
            withEmpty = &m;
            break;
        }
    }
    if (!withEmpty)
        GTEST_SKIP() << "no catalogue has an empty item";
    // A cell without a text can still hold a level, for instance if its item was removed after the
    // mark was stored.
    store(*withEmpty, *item, 2);
    auto page = openPage(*withEmpty);
    GridCell *cell = cellAt(*page, *item);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->text().isEmpty());
    // The stored level still shows.
    EXPECT_EQ(shown(cell), LIME);
    // Mouse and keyboard are tried together. If either worked, level 2 would move to 3 and the
    // cell would turn from green to pink.
    QTest::mouseClick(cell, Qt::LeftButton);
    QTest::keyClick(cell, Qt::Key_Space);
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(shown(cell), LIME);
}

// ---------------------------------------------------------------------------------------
// Saving and discarding

TEST_F(GridPageTest, abbruchRestoresTheStoredColoursAndSpeichernStores)
{
    const GridMember &m = grid(u"Deutsch 1/2");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    store(m, *item, 1);
    auto page = openPage(m);
    // Starting at the stored 1, two clicks lead over 2 to 3, which is the pink checked before
    // Abbruch.
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->setPlainText(u"Lesen üben"_s);
    EXPECT_EQ(shown(cellAt(*page, *item)), FUCHSIA);

    press(*page, u"Abbruch"_s);
    EXPECT_FALSE(page->hasPendingChanges());
    // The colour of the stored level 1 returns, not the unmarked state: Abbruch goes back to the
    // last saved record and does not empty the page.
    EXPECT_EQ(shown(cellAt(*page, *item)), YELLOW);
    EXPECT_TRUE(page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->toPlainText().isEmpty());
    EXPECT_EQ(stored(m, *item).toInt(), 1);

    // One click must now lead to 2. Had Abbruch only repainted the cell and kept 3 in the record,
    // the click would go on from there and the stored value below would differ.
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->setPlainText(u"Lesen üben"_s);
    press(*page, u"Speichern"_s);
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(stored(m, *item).toInt(), 2);
    EXPECT_EQ(db.exec(u"select FOERDERZIEL from DEUTSCH12 where SCHUELER_ID = ?"_s, {pair.SCHUELER_ID}).toString(),
              u"Lesen üben"_s);
}

TEST_F(GridPageTest, aRefusedSaveShowsTheClientsTextAndKeepsTheMarks)
{
    const GridMember &m = grid(u"Englisch 5/6");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    const QString field = GridModel::fieldName(item->column, item->row);
    // Makes the database refuse any level in this field. Null stays allowed, so opening the page
    // can still insert its record and the save alone fails.
    db.exec(u"alter table ENGLISCH3 add constraint KEINE_MARKE check (%1 is null)"_s.arg(field));
    auto page = openPage(m);

    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    page->leavePage();
    // Stops the test when there is no message, since first() on an empty list would be invalid.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
    // The constraint's name can come only from the database's own error, so its presence proves
    // that the text is passed on and not replaced by a general one.
    EXPECT_TRUE(messages.texts().first().contains(u"KEINE_MARKE"_s)) << messages.texts().first().toStdString();
    EXPECT_TRUE(page->hasPendingChanges());
    EXPECT_EQ(shown(cellAt(*page, *item)), YELLOW);

    // Showing the page again must not drop the mark either.
    messages.clear();
    // showFor first tries to save what is pending. The constraint refuses it again, which gives a
    // second message, and the record must not be reloaded over the unsaved mark.
    page->showFor(pair);
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(page->hasPendingChanges());

    db.exec(u"alter table ENGLISCH3 drop constraint KEINE_MARKE"_s);
    messages.clear();
    // With the constraint gone the same mark is saved without a new click, so it really was kept
    // in the record and not just in the colour.
    press(*page, u"Speichern"_s);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(stored(m, *item).toInt(), 1);
}

TEST_F(GridPageTest, aNewPairSavesTheOldPairsMarksFirst)
{
    const GridMember &m = grid(u"Mathe 7/8");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    auto page = openPage(m);
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    // Only the test's pair changes here. The page still holds the first half-year and has to save
    // the mark under that one when showFor brings the new pair.
    pair.SCHULJAHR = u"2021/22-2"_s;
    page->showFor(pair);
    EXPECT_EQ(shown(cellAt(*page, *item)), unmarked(*page));
    // stored now looks at the second half-year. A null level also converts to 0, so this says that
    // the mark did not land there, not that a 0 was written.
    EXPECT_EQ(stored(m, *item).toInt(), 0);
    pair.SCHULJAHR = u"2021/22-1"_s;
    EXPECT_EQ(stored(m, *item).toInt(), 1);
}

TEST_F(GridPageTest, druckSavesAndAsksForThePrint)
{
    const GridMember &m = grid(u"ZR bis 100");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    auto page = openPage(m);
    // Connected before the button is pressed, as a spy records only signals sent after it was
    // made.
    QSignalSpy printed(page.get(), &GridPage::printRequested);
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    press(*page, u"Druck"_s);
    EXPECT_EQ(printed.count(), 1);
    // The page only asks for the print by a signal. The mark has to be in the table as well, so
    // that a print made from the database includes it.
    EXPECT_EQ(stored(m, *item).toInt(), 1);
}

// ---------------------------------------------------------------------------------------
// Rebuilding

TEST_F(GridPageTest, leavingAndReturningBuildsEveryControlOnce)
{
    const GridMember &m = grid(u"Englisch 5/6");
    auto page = openPage(m);
    const std::optional<Position> item = findItem(m, true);
    if (item)
        QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    // Goes through leaving, hiding, a second visit, Abbruch and a third visit in a row. A step
    // that built controls without removing the old ones would leave names twice.
    page->leavePage();
    page->hide();
    page->show();
    page->showFor(pair);
    press(*page, u"Abbruch"_s);
    page->showFor(pair);

    QHash<QString, int> names;
    // A name not yet in the hash starts at 0. Objects without a name gather under the empty one
    // and do not disturb the lookups below.
    for (QObject *child : page->findChildren<QObject *>())
        ++names[child->objectName()];
    for (int c = 1; c <= 19; ++c) {
        EXPECT_EQ(names.value(u"Spaltenueberschrift%1"_s.arg(c)), 1) << c;
        for (int r = 1; r <= 7; ++r)
            EXPECT_EQ(names.value(GridModel::cellName(c, r)), 1) << c << "/" << r;
    }
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(names.value(u"Ueberschrift%1"_s.arg(k)), 1) << k;
    int cells = 0;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.key().startsWith(u"Rich"))
            cells += it.value();
    // The loops above look up 19 * 7 = 133 known names. The sum over all names that begin with
    // "Rich" also finds cells outside that range.
    EXPECT_EQ(cells, 19 * 7);
    if (item) {
        // Leaving the page stored level 1, so the later Abbruch returns to yellow and not to the
        // unmarked state.
        EXPECT_EQ(shown(cellAt(*page, *item)), YELLOW);
    }
}

// Grid pages pass their cells on to each other: the cells a grid gives up are the next grid's,
// with that grid's names, places, texts, fonts, colours and clicks, and nothing of the grid
// before.
TEST_F(GridPageTest, theNextGridTakesTheCellsTheGridBeforeGaveUp)
{
    // Declared before both pages and so destroyed after them, because each page was given its
    // address.
    GridCellPool pool;
    const GridMember &before = grid(u"Englisch 5/6");
    const GridMember &next = grid(u"Phonologie");
    const std::optional<Position> marked = findItem(before, true);
    const std::optional<Position> item = findItem(next, true);
    if (!marked || !item)
        GTEST_SKIP() << "the catalogues have no items yet";
    // Marks the first grid wherever the second has a cell. A reused cell that kept its old level
    // would then show pink and be noticed in the loop below.
    for (int c = 1; c <= next.columns; ++c)
        for (int r = 1; r <= next.rows; ++r)
            store(before, {c, r}, 3);
    auto first = std::make_unique<GridPage>(settings, session, db.database(), before, nullptr, &pool);
    auto second = std::make_unique<GridPage>(settings, session, db.database(), next, nullptr, &pool);
    first->resize(1211, 766);
    first->show();
    first->showFor(pair);
    // Remembered only to recognise the same widgets later. The pointers are compared and not
    // followed, since ownership changes from here on.
    std::vector<GridCell *> cellsBefore;
    for (int c = 1; c <= before.columns; ++c)
        for (int r = 1; r <= before.rows; ++r)
            cellsBefore.push_back(first->cell(c, r));

    first->hide();
    // Gives the cells to the pool. The page then has none until its next showFor, so cell returns
    // null and a search by name finds nothing.
    first->loesche_RiArray();
    EXPECT_EQ(first->cell(1, 1), nullptr);
    EXPECT_EQ(first->findChildren<GridCell *>(u"Rich1_1"_s).size(), 0);
    second->resize(1211, 766);
    second->show();
    second->showFor(pair);

    const Catalogue &catalogue = next.catalogue();
    int reused = 0;
    for (int c = 1; c <= next.columns; ++c) {
        for (int r = 1; r <= next.rows; ++r) {
            SCOPED_TRACE(std::to_string(c) + "/" + std::to_string(r));
            GridCell *cell = second->cell(c, r);
            ASSERT_NE(cell, nullptr);
            // Adds 1 when this widget was among those of the first page. The sum must later equal
            // the number of cells, so none may have been built anew while the pool still had some.
            reused += std::find(cellsBefore.begin(), cellsBefore.end(), cell) != cellsBefore.end();
            EXPECT_EQ(cell, cellAt(*second, {c, r}));
            EXPECT_EQ(cell->column(), c);
            EXPECT_EQ(cell->row(), r);
            EXPECT_EQ(cell->text(), str(catalogue.items[size_t(c - 1)][size_t(r - 1)]));
            EXPECT_EQ(cell->geometry(), GridModel::cellRect(c, r, 1.0));
            // Phonologie uses 10 points and the English grid 8, so a cell that kept its former
            // font would fail here.
            EXPECT_EQ(cell->font().pointSize(), 10);
            EXPECT_EQ(cell->accessibleDescription(), u"0"_s);
            EXPECT_EQ(shown(cell), unmarked(*second));
            // A cell may change from filled to empty on its way to another grid, so the focus
            // policy has to be set again each time and not just when a cell is made.
            EXPECT_EQ(cell->focusPolicy(), cell->text().isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
            EXPECT_TRUE(cell->isVisible());
        }
    }
    EXPECT_EQ(reused, next.columns * next.rows);
    // Cells the smaller grid did not need stay hidden and take no room on its page.
    EXPECT_EQ(second->findChildren<GridCell *>(QString(), Qt::FindDirectChildrenOnly).size()
                  - second->findChildren<GridCell *>(u"Rich"_s).size(),
              0);
    // This grid has fewer than seven rows. If the unused cells still took up space, the content
    // would reach down to row 7 and scroll into emptiness.
    EXPECT_LT(second->scrollBox()->widget()->height(), GridModel::cellRect(1, 7, 1.0).bottom());

    // The keyboard's way runs through the cells with items column by column, whatever
    // grid the cells came from.
    expectKeyboardStopsColumnByColumn(*second, next);

    // A heading is never a stop or a mark, even in a cell that was one.
    auto *heading = second->findChild<GridCell *>(u"Ueberschrift1"_s);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->focusPolicy(), Qt::NoFocus);
    // A widget that was a cell with a click handler may now be a heading. The click must not reach
    // a field, so the page has nothing to save.
    QTest::mouseClick(heading, Qt::LeftButton);
    EXPECT_FALSE(second->hasPendingChanges());

    // A click marks the field of the cell's own grid and place.
    QTest::mouseClick(second->cell(item->column, item->row), Qt::LeftButton);
    second->leavePage();
    EXPECT_EQ(stored(next, *item).toInt(), 1);
    // The same place exists in the first grid's table, where the level 3 from the start must
    // survive. A click still bound to the former grid would have changed it.
    EXPECT_EQ(stored(before, *item).toInt(), 3);

    // Back to the first grid: every cell again, its marks from the database.
    second->hide();
    second->loesche_RiArray();
    first->show();
    first->showFor(pair);
    EXPECT_EQ(shown(first->cell(item->column, item->row)), FUCHSIA);
    // The last cell lies outside the smaller grid, so this shows that the hidden leftovers were
    // taken up again with their proper text.
    EXPECT_EQ(first->cell(before.columns, before.rows)->text(),
              str(before.catalogue().items[size_t(before.columns - 1)][size_t(before.rows - 1)]));
    EXPECT_EQ(first->findChildren<GridCell *>(u"Rich1_1"_s).size(), 1);
    expectKeyboardStopsColumnByColumn(*first, before);
    // A page destroyed takes its cells with it; the pool forgets them.
    second.reset();
    // The second page has just been destroyed with the widgets it owned. Giving up and rebuilding
    // the cells must not bring back a pointer to one of those.
    first->loesche_RiArray();
    first->showFor(pair);
    EXPECT_NE(first->cell(before.columns, before.rows), nullptr);
}

TEST_F(GridPageTest, weitererFoerderbereichTogglesTheSecondGoalEntry)
{
    const GridMember &m = grid(u"Deutsch 9/10");
    auto page = openPage(m);
    auto *second = page->findChild<QPlainTextEdit *>(u"FOERDERZIEL2"_s);
    ASSERT_NE(second, nullptr);
    auto *remark = page->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s);
    EXPECT_FALSE(second->isVisible());
    press(*page, u"weiteren Förderbereich"_s);
    EXPECT_TRUE(second->isVisible());
    // It lies over the remark.
    const QPoint inRemark = remark->mapTo(page.get(), remark->rect().center());
    // childAt gives the topmost visible child at the centre of the remark. isAncestorOf is false
    // for the widget itself, so the remark and the widgets inside it are excluded by separate
    // conditions.
    QWidget *top = page->childAt(inRemark);
    EXPECT_TRUE(top && top != remark && !remark->isAncestorOf(top));
    QTest::keyClicks(second, u"Zweites Ziel"_s);
    press(*page, u"weiteren Förderbereich"_s);
    EXPECT_FALSE(second->isVisible());
    // Hiding the entry keeps what was typed: the text is already in the record and is saved on
    // leaving, although the entry is no longer visible.
    EXPECT_EQ(page->record().value(u"FOERDERZIEL2").toString(), u"Zweites Ziel"_s);
    page->leavePage();
    EXPECT_EQ(db.exec(u"select FOERDERZIEL2 from DEUTSCH910 where SCHUELER_ID = ?"_s, {pair.SCHUELER_ID}).toString(),
              u"Zweites Ziel"_s);
}

TEST_F(GridPageTest, speechPagesHaveNoSecondGoalEntry)
{
    for (const GridMember &m : GRIDS) {
        if (m.family != GridFamily::Sprache)
            continue;
        SCOPED_TRACE(str(m.caption).toStdString());
        auto page = openPage(m);
        EXPECT_EQ(button(*page, u"weiteren Förderbereich"_s), nullptr);
        EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"FOERDERBEREICH2"_s), nullptr);
        // The first entry must be found under its name, which shows that the null above comes from
        // a missing second entry and not from a search that finds nothing.
        EXPECT_NE(page->findChild<QPlainTextEdit *>(u"FOERDERBEREICH"_s), nullptr);
        EXPECT_TRUE(messages.messages().isEmpty());
    }
}

TEST_F(GridPageTest, goalEntryAndRemarkShowTheRecordAndStopAtTheirLength)
{
    const GridMember &m = grid(u"Phonologie");
    // Inserted before the page opens, so that the page takes up an existing record instead of
    // adding an empty one.
    db.exec(
        u"insert into SPRACHE5 (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, EVALUATION, BEMERKUNG) values (?, ?, ?, ?, ?)"_s,
        {pair.SCHUELER_ID, pair.SCHULJAHR, u"Lautbildung"_s, u"gut"_s, u"Bemerkt"_s});
    auto page = openPage(m);
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"FOERDERBEREICH"_s)->toPlainText(), u"Lautbildung"_s);
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"EVALUATION"_s)->toPlainText(), u"gut"_s);
    auto *remark = page->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s);
    EXPECT_EQ(remark->toPlainText(), u"Bemerkt"_s);
    remark->setPlainText(QString(700, u'x'));
    // 700 characters are cut to 600 here and 250 to 200 in the goal entry. The limit holds for
    // text set by program as well as for typing.
    EXPECT_EQ(remark->toPlainText().size(), 600);
    auto *goal = page->findChild<QPlainTextEdit *>(u"MASSNAHMEN"_s);
    goal->setPlainText(QString(250, u'y'));
    EXPECT_EQ(goal->toPlainText().size(), 200);
    page->leavePage();
    // The shortened texts have to fit their columns, so saving them on leaving brings no error
    // message.
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// ---------------------------------------------------------------------------------------
// Taking over the previous half-year

TEST_F(GridPageTest, uebernahmeVorjahrCopiesAfterYesAndRebuilds)
{
    const GridMember &m = grid(u"Englisch 1/2");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    // The half-year before 2021/22-1 is 2020/21-2, across the change of school year. The call also
    // creates the row that the update in the next line needs.
    store(m, *item, 4, u"2020/21-2"_s);
    db.exec(u"update ENGLISCH1 set FOERDERZIEL = ? where SCHULJAHR = ?"_s, {u"Vokabeln"_s, u"2020/21-2"_s});
    auto page = openPage(m);

    // The answer is set before the button is pressed, because the question is asked and answered
    // while press is still running.
    messages.answerNext(false);
    press(*page, u"Übernahme Vorjahr"_s);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Question);
    EXPECT_EQ(messages.texts().first(), u"Wollen Sie die Daten aus dem Vorjahr übernehmen?"_s);
    // After No the cell is unchanged, and the question was the one message raised.
    EXPECT_EQ(shown(cellAt(*page, *item)), unmarked(*page));

    messages.clear();
    messages.answerNext(true);
    press(*page, u"Übernahme Vorjahr"_s);
    EXPECT_EQ(messages.messages().size(), 1);
    // Level 4 is copied as it was and shows orange, even if fewer than four colours are in use.
    EXPECT_EQ(shown(cellAt(*page, *item)), ORANGE);
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->toPlainText(), u"Vokabeln"_s);
    // The copied level is in the table at once, without Speichern. Abbruch would therefore not
    // bring back the state before the takeover.
    EXPECT_EQ(stored(m, *item).toInt(), 4);
    // The takeover rebuilds the grid, and a second cell of this name would mean that the old ones
    // were left in place.
    EXPECT_EQ(page->findChildren<GridCell *>(GridModel::cellName(item->column, item->row)).size(), 1);
}

TEST_F(GridPageTest, uebernahmeVorjahrWithoutPreviousRecordLeavesThePageWorking)
{
    const GridMember &m = grid(u"Phonetik II");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    auto page = openPage(m);
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    messages.answerNext(true);
    press(*page, u"Übernahme Vorjahr"_s);
    // The question comes first and the lack of an earlier record is reported after Yes. The list
    // fixes both texts and their order.
    EXPECT_EQ(messages.texts(),
              QStringList({u"Wollen Sie die Daten aus dem Vorjahr übernehmen?"_s, u"Es liegt kein Vorjahr vor"_s}));
    // The mark set before the attempt is still there, and the next click goes on from 1 to 2, so
    // record and cells still belong together after the failed takeover.
    EXPECT_EQ(shown(cellAt(*page, *item)), YELLOW);
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    EXPECT_EQ(shown(cellAt(*page, *item)), LIME);
    page->leavePage();
    EXPECT_EQ(stored(m, *item).toInt(), 2);
}

// ---------------------------------------------------------------------------------------
// Scrolling

TEST_F(GridPageTest, theWheelMovesTheGridByTheDesktopsLinesPerNotch)
{
    // Lives longer than the page, which gets its address: locals are destroyed in reverse order.
    ScrollBoxWheel wheel;
    auto page = std::make_unique<GridPage>(settings, session, db.database(), grid(u"Englisch 9/10"), &wheel);
    // Small enough for the grid not to fit. The check of the scroll range below relies on this,
    // because without a range the bar could not move.
    page->resize(800, 400);
    page->show();
    page->showFor(pair);
    QScrollBar *bar = page->scrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), bar->singleStep());
    QWidget *viewport = page->scrollBox()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // Qt counts 120 units for a notch, so -360 is three notches towards the user, which scrolls
    // down. The pixel distance is left empty, as for an ordinary mouse wheel.
    QWheelEvent towardsUser(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
    // Sent to the viewport, where a real wheel event over the grid arrives. With a desktop setting
    // of 3 lines, three notches make 9 single steps, or fewer if the bar reaches its end first.
    QApplication::sendEvent(viewport, &towardsUser);
    // Three notches.
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), 3 * QApplication::wheelScrollLines() * bar->singleStep()));
}

} // namespace
