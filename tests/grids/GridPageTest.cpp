#include "grids/widgets/GridPage.h"

#include "app/Session.h"
#include "app/widgets/ScrollBoxWheel.h"
#include "config/Settings.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString str(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

const GridMember &grid(std::u16string_view caption)
{
    for (const GridMember &m : GRIDS)
        if (m.caption == caption)
            return m;
    ADD_FAILURE() << "no grid " << str(caption).toStdString();
    return GRIDS.front();
}

struct Position
{
    int column;
    int row;
};

// The first shown cell of the grid whose catalogue item is empty (wantText false) or not.
std::optional<Position> findItem(const GridMember &m, bool wantText)
{
    const Catalogue &catalogue = m.catalogue();
    for (int c = 1; c <= m.columns; ++c)
        for (int r = 1; r <= m.rows; ++r)
            if (catalogue.items[size_t(c - 1)][size_t(r - 1)].empty() != wantText)
                return Position { c, r };
    return std::nullopt;
}

const QColor YELLOW(255, 255, 0);
const QColor LIME(0, 255, 0);
const QColor FUCHSIA(255, 0, 255);
const QColor ORANGE(255, 140, 0);
const QColor BLUE(0, 0, 255);
const QColor DARK_RED(139, 0, 0);

class GridPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session.SCHUELER_ID = db.addStudent(u"Ada"_s, u"Lovelace"_s);
        session.SCHULJAHR = u"2021/22-1"_s;
    }

    std::unique_ptr<GridPage> openPage(const GridMember &member, ScrollBoxWheel *wheel = nullptr)
    {
        auto page = std::make_unique<GridPage>(settings, session, db.database(), member, wheel);
        page->resize(1211, 766);
        page->show();
        page->showPage();
        return page;
    }

    // The level stored in the database for the current pair, null as an invalid variant.
    QVariant stored(const GridMember &m, Position p) const
    {
        return db.exec(u"select %1 from %2 where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(
                           GridModel::fieldName(p.column, p.row), str(m.table)),
            { session.SCHUELER_ID, session.SCHULJAHR });
    }

    void store(const GridMember &m, Position p, const QVariant &level, const QString &schuljahr = QString()) const
    {
        const QString year = schuljahr.isEmpty() ? session.SCHULJAHR : schuljahr;
        const QString field = GridModel::fieldName(p.column, p.row);
        if (db.count(str(m.table), u"SCHUELER_ID = ? and SCHULJAHR = ?"_s, { session.SCHUELER_ID, year }) == 0)
            db.exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR) values (?, ?)"_s.arg(str(m.table)),
                { session.SCHUELER_ID, year });
        db.exec(u"update %1 set %2 = ? where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(str(m.table), field),
            { level, session.SCHUELER_ID, year });
    }

    static GridCell *cellAt(const GridPage &page, Position p)
    {
        return page.findChild<GridCell *>(GridModel::cellName(p.column, p.row));
    }

    // The colour the cell really shows, read from the rendered grid inside the cell's
    // border, left of where any text can stand.
    static QColor shown(QWidget *cell)
    {
        QWidget *grid = cell->parentWidget();
        const QPoint at = cell->mapTo(grid, QPoint(1, cell->height() / 2));
        return grid->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
    }

    QColor unmarked(const GridPage &page) const { return page.palette().color(QPalette::Base); }

    static QPushButton *button(const QWidget &page, const QString &caption)
    {
        for (QPushButton *b : page.findChildren<QPushButton *>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }

    static void press(const QWidget &page, const QString &caption)
    {
        QPushButton *b = button(page, caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    testsupport::TestDatabase db;
    testsupport::MessageCapture messages;
    Settings settings;
    Session session;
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
        for (GridCell *label : page->findChildren<GridCell *>()) {
            cells += label->objectName().startsWith(u"Rich");
            headings += label->objectName().startsWith(u"Ueberschrift");
            columnHeadings += label->objectName().startsWith(u"Spaltenueberschrift");
        }
        EXPECT_EQ(cells, m.columns * m.rows);
        EXPECT_EQ(headings, m.headingCount);
        EXPECT_EQ(columnHeadings, m.columns);

        for (int c = 1; c <= m.columns; ++c) {
            for (int r = 1; r <= m.rows; ++r) {
                GridCell *cell = cellAt(*page, { c, r });
                ASSERT_NE(cell, nullptr) << c << "/" << r;
                EXPECT_EQ(cell, page->cell(c, r));
                EXPECT_EQ(cell->text(), str(catalogue.items[size_t(c - 1)][size_t(r - 1)])) << c << "/" << r;
                EXPECT_EQ(cell->accessibleName(), cell->text());
                EXPECT_EQ(cell->accessibleDescription(), u"0"_s);
                EXPECT_EQ(cell->geometry(), GridModel::cellRect(c, r, 1.0));
                EXPECT_EQ(cell->font().pointSize(), m.cellPointSize);
                EXPECT_TRUE(cell->isVisible());
            }
            // Row 8, and rows beyond the grid's, exist in the table but never on screen.
            EXPECT_EQ(cellAt(*page, { c, m.rows + 1 }), nullptr);
            auto *columnHeading = page->findChild<GridCell *>(u"Spaltenueberschrift%1"_s.arg(c));
            ASSERT_NE(columnHeading, nullptr);
            EXPECT_EQ(columnHeading->text(), str(catalogue.columnHeadings[size_t(c - 1)]));
            EXPECT_EQ(columnHeading->geometry(), GridModel::columnHeadingRect(c, 1.0));
            EXPECT_EQ(columnHeading->font().pointSize(), 11);
            EXPECT_FALSE(columnHeading->font().bold());
            EXPECT_EQ(columnHeading->palette().color(QPalette::Window), QColor(192, 192, 192));
        }
        EXPECT_EQ(cellAt(*page, { m.columns + 1, 1 }), nullptr);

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
        EXPECT_TRUE(page->scrollBox()->widget()->rect().contains(last));
        EXPECT_EQ(page->scrollBox()->objectName(), str(m.scrollBox));
    }
}

TEST_F(GridPageTest, aFirstVisitStoresARecordWithOnlyThePair)
{
    const GridMember &m = grid(u"Deutsch 3/4");
    auto page = openPage(m);
    ASSERT_EQ(
        db.count(str(m.table), u"SCHUELER_ID = ? and SCHULJAHR = ?"_s, { session.SCHUELER_ID, session.SCHULJAHR }), 1);
    EXPECT_FALSE(page->hasPendingChanges());
    const Record &record = page->record();
    for (int p = 3; p < record.table().columns.size(); ++p)
        EXPECT_TRUE(record.value(p).isNull()) << record.table().columns.at(p).name.toStdString();
    for (GridCell *cell : page->findChildren<GridCell *>()) {
        if (cell->objectName().startsWith(u"Rich")) {
            EXPECT_EQ(cell->palette().color(QPalette::Window), unmarked(*page)) << cell->objectName().toStdString();
        }
    }
    // Shown again: the same record, not a second one.
    page->showPage();
    EXPECT_EQ(db.count(str(m.table), u"SCHUELER_ID = ?"_s, { session.SCHUELER_ID }), 1);
}

TEST_F(GridPageTest, largerScalePlacesGridAndFixedElementsByTheScale)
{
    session.fSkalierung = 1.25;
    const GridMember &m = grid(u"Englisch 5/6");
    auto page = openPage(m);
    EXPECT_EQ(page->cell(19, 7)->geometry(), GridModel::cellRect(19, 7, 1.25));
    EXPECT_EQ(page->cell(19, 7)->geometry(), QRect(2847, 1022, 160, 88));
    EXPECT_EQ(page->findChild<GridCell *>(u"Ueberschrift3"_s)->geometry(), GridModel::headingRect({ 11, 3 }, 1.25));
    EXPECT_EQ(button(*page, u"Druck"_s)->geometry(), QRect(904, 134, 195, 31));
}

TEST_F(GridPageTest, fixedElementsStandWhereThePageLayoutPutsThem)
{
    struct Case
    {
        const char16_t *grid;
        const char16_t *button;
        QRect place; // nothing: no such button
    };
    const Case cases[] = {
        { u"RS 1-10", u"Druck", { 723, 107, 156, 25 } },
        { u"RS 1-10", u"Übernahme Vorjahr", { 723, 134, 156, 25 } },
        { u"RS 1-10", u"Speichern", { 724, 160, 75, 25 } },
        { u"RS 1-10", u"Abbruch", { 804, 160, 75, 25 } },
        { u"RS 1-10", u"weiteren Förderbereich", { 723, 186, 156, 25 } },
        { u"Phonetik I", u"Druck", { 738, 122, 156, 25 } },
        { u"Phonetik I", u"Übernahme Vorjahr", { 738, 153, 156, 25 } },
        { u"Phonetik I", u"Speichern", { 738, 184, 75, 25 } },
        { u"Phonetik I", u"Abbruch", { 819, 184, 75, 25 } },
        { u"Phonetik I", u"weiteren Förderbereich", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.grid).toStdString() + " " + QString::fromUtf16(c.button).toStdString());
        auto page = openPage(grid(c.grid));
        QPushButton *b = button(*page, QString::fromUtf16(c.button));
        if (c.place.isNull()) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), c.place);
    }
    auto german = openPage(grid(u"RS 1-10"));
    EXPECT_EQ(german->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s)->geometry(), QRect(7, 131, 714, 78));
    EXPECT_EQ(
        german->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->parentWidget()->geometry(), QRect(232, 22, 220, 84));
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
    const Case cases[] = {
        { 3, { YELLOW, LIME, FUCHSIA, QColor() } },
        { 6, { YELLOW, LIME, FUCHSIA, ORANGE, BLUE, DARK_RED, QColor() } },
        { 2, { YELLOW, LIME, FUCHSIA, QColor() } },
        { 9, { YELLOW, LIME, FUCHSIA, ORANGE, BLUE, DARK_RED, QColor() } },
    };
    const GridMember &m = grid(u"Englisch 5/6");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    for (const Case &c : cases) {
        SCOPED_TRACE("Farben_Fachbereich " + std::to_string(c.farben));
        settings.Farben_Fachbereich = c.farben;
        auto page = openPage(m);
        GridCell *cell = cellAt(*page, *item);
        ASSERT_NE(cell, nullptr);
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
        EXPECT_TRUE(stored(m, *item).isNull());
        QTest::mouseClick(cell, Qt::LeftButton);
        page->leavePage();
        EXPECT_FALSE(page->hasPendingChanges());
        EXPECT_EQ(stored(m, *item).toInt(), 1);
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
    QTest::keyClick(cell, Qt::Key_Space);
    EXPECT_EQ(page->record().value(GridModel::fieldName(item->column, item->row)).toInt(), 1);
    EXPECT_EQ(cell->palette().color(QPalette::Window), YELLOW);
}

TEST_F(GridPageTest, storedLevelsShowTheirColourWhateverTheCount)
{
    struct Case
    {
        QVariant level;
        QColor shows; // invalid: unmarked
        int afterClick; // with three colours
    };
    const Case cases[] = {
        { 5, BLUE, 0 },
        { 6, DARK_RED, 0 },
        { 3, FUCHSIA, 0 },
        { 2, LIME, 3 },
        { 9, QColor(), 9 },
        { -1, QColor(), -1 },
        { 0, QColor(), 1 },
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
        EXPECT_EQ(cell->accessibleDescription(), c.level.toString());
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(2, 2));
        const int twice = GridModel::nextLevel(c.afterClick, 3);
        EXPECT_EQ(page->record().value(GridModel::fieldName(item->column, item->row)).toInt(), twice);
        // A value no click writes survives untouched, and the page has nothing to save.
        if (c.afterClick == c.level.toInt()) {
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
        if ((item = findItem(m, false))) {
            withEmpty = &m;
            break;
        }
    }
    if (!withEmpty)
        GTEST_SKIP() << "no catalogue has an empty item";
    store(*withEmpty, *item, 2);
    auto page = openPage(*withEmpty);
    GridCell *cell = cellAt(*page, *item);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->text().isEmpty());
    // The stored level still shows.
    EXPECT_EQ(shown(cell), LIME);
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
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->setPlainText(u"Lesen üben"_s);
    EXPECT_EQ(shown(cellAt(*page, *item)), FUCHSIA);

    press(*page, u"Abbruch"_s);
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(shown(cellAt(*page, *item)), YELLOW);
    EXPECT_TRUE(page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->toPlainText().isEmpty());
    EXPECT_EQ(stored(m, *item).toInt(), 1);

    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->setPlainText(u"Lesen üben"_s);
    press(*page, u"Speichern"_s);
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(stored(m, *item).toInt(), 2);
    EXPECT_EQ(db.exec(u"select FOERDERZIEL from DEUTSCH12 where SCHUELER_ID = ?"_s, { session.SCHUELER_ID }).toString(),
        u"Lesen üben"_s);
}

TEST_F(GridPageTest, aRefusedSaveShowsTheClientsTextAndKeepsTheMarks)
{
    const GridMember &m = grid(u"Englisch 5/6");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    const QString field = GridModel::fieldName(item->column, item->row);
    db.exec(u"alter table ENGLISCH3 add constraint KEINE_MARKE check (%1 is null)"_s.arg(field));
    auto page = openPage(m);

    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    page->leavePage();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().first().contains(u"KEINE_MARKE"_s)) << messages.texts().first().toStdString();
    EXPECT_TRUE(page->hasPendingChanges());
    EXPECT_EQ(shown(cellAt(*page, *item)), YELLOW);

    // Showing the page again must not drop the mark either.
    messages.clear();
    page->showPage();
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(page->hasPendingChanges());

    db.exec(u"alter table ENGLISCH3 drop constraint KEINE_MARKE"_s);
    messages.clear();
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
    session.SCHULJAHR = u"2021/22-2"_s;
    page->showPage();
    EXPECT_EQ(shown(cellAt(*page, *item)), unmarked(*page));
    EXPECT_EQ(stored(m, *item).toInt(), 0);
    session.SCHULJAHR = u"2021/22-1"_s;
    EXPECT_EQ(stored(m, *item).toInt(), 1);
}

TEST_F(GridPageTest, druckSavesAndAsksForThePrint)
{
    const GridMember &m = grid(u"ZR bis 100");
    const std::optional<Position> item = findItem(m, true);
    if (!item)
        GTEST_SKIP() << "the catalogue has no item yet";
    auto page = openPage(m);
    QSignalSpy printed(page.get(), &GridPage::printRequested);
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    press(*page, u"Druck"_s);
    EXPECT_EQ(printed.count(), 1);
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
    page->leavePage();
    page->hide();
    page->show();
    page->showPage();
    press(*page, u"Abbruch"_s);
    page->showPage();

    QHash<QString, int> names;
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
    EXPECT_EQ(cells, 19 * 7);
    if (item) {
        EXPECT_EQ(shown(cellAt(*page, *item)), YELLOW);
    }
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
    QWidget *top = page->childAt(inRemark);
    EXPECT_TRUE(top && top != remark && !remark->isAncestorOf(top));
    QTest::keyClicks(second, u"Zweites Ziel"_s);
    press(*page, u"weiteren Förderbereich"_s);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(page->record().value(u"FOERDERZIEL2").toString(), u"Zweites Ziel"_s);
    page->leavePage();
    EXPECT_EQ(
        db.exec(u"select FOERDERZIEL2 from DEUTSCH910 where SCHUELER_ID = ?"_s, { session.SCHUELER_ID }).toString(),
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
        EXPECT_NE(page->findChild<QPlainTextEdit *>(u"FOERDERBEREICH"_s), nullptr);
        EXPECT_TRUE(messages.messages().isEmpty());
    }
}

TEST_F(GridPageTest, goalEntryAndRemarkShowTheRecordAndStopAtTheirLength)
{
    const GridMember &m = grid(u"Phonologie");
    db.exec(
        u"insert into SPRACHE5 (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, EVALUATION, BEMERKUNG) values (?, ?, ?, ?, ?)"_s,
        { session.SCHUELER_ID, session.SCHULJAHR, u"Lautbildung"_s, u"gut"_s, u"Bemerkt"_s });
    auto page = openPage(m);
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"FOERDERBEREICH"_s)->toPlainText(), u"Lautbildung"_s);
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"EVALUATION"_s)->toPlainText(), u"gut"_s);
    auto *remark = page->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s);
    EXPECT_EQ(remark->toPlainText(), u"Bemerkt"_s);
    remark->setPlainText(QString(700, u'x'));
    EXPECT_EQ(remark->toPlainText().size(), 600);
    auto *goal = page->findChild<QPlainTextEdit *>(u"MASSNAHMEN"_s);
    goal->setPlainText(QString(250, u'y'));
    EXPECT_EQ(goal->toPlainText().size(), 200);
    page->leavePage();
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
    store(m, *item, 4, u"2020/21-2"_s);
    db.exec(u"update ENGLISCH1 set FOERDERZIEL = ? where SCHULJAHR = ?"_s, { u"Vokabeln"_s, u"2020/21-2"_s });
    auto page = openPage(m);

    messages.answerNext(false);
    press(*page, u"Übernahme Vorjahr"_s);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Question);
    EXPECT_EQ(messages.texts().first(), u"Wollen Sie die Daten aus dem Vorjahr übernehmen?"_s);
    EXPECT_EQ(shown(cellAt(*page, *item)), unmarked(*page));

    messages.clear();
    messages.answerNext(true);
    press(*page, u"Übernahme Vorjahr"_s);
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(shown(cellAt(*page, *item)), ORANGE);
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s)->toPlainText(), u"Vokabeln"_s);
    EXPECT_EQ(stored(m, *item).toInt(), 4);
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
    EXPECT_EQ(messages.texts(),
        QStringList({ u"Wollen Sie die Daten aus dem Vorjahr übernehmen?"_s, u"Es liegt kein Vorjahr vor"_s }));
    EXPECT_EQ(shown(cellAt(*page, *item)), YELLOW);
    QTest::mouseClick(cellAt(*page, *item), Qt::LeftButton);
    EXPECT_EQ(shown(cellAt(*page, *item)), LIME);
    page->leavePage();
    EXPECT_EQ(stored(m, *item).toInt(), 2);
}

// ---------------------------------------------------------------------------------------
// Scrolling

TEST_F(GridPageTest, theWheelMovesTheGridOneStep)
{
    ScrollBoxWheel wheel;
    auto page = std::make_unique<GridPage>(settings, session, db.database(), grid(u"Englisch 9/10"), &wheel);
    page->resize(800, 400);
    page->show();
    page->showPage();
    QScrollBar *bar = page->scrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), bar->singleStep());
    QWidget *viewport = page->scrollBox()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent towardsUser(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &towardsUser);
    EXPECT_EQ(bar->value(), bar->singleStep());
}

} // namespace
