/*
 * Drives the main window and checks what a change of student, half-year or page does to the
 * current pair, the banner, the title and the pages. A test first prepares database and settings,
 * then calls window(), which builds the window once and puts recording pages on two places, and
 * then initialise() and selectStudent(). From there it moves the grid, the half-year box or the
 * tabs and reads what the recording pages saw. Window and pages share the fixture's database,
 * settings and session, so whatever the window reads at its start has to be set before the first
 * window() call.
 */
#include "app/widgets/MainWindow.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "support/TestSupport.h"
#include "widgets/DataPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A page that records what the frame asks of it: every show with the pair it saw, and
// every save of its pending edit.
class RecordingPage : public DataPage
{
public:
    // The line edit gives the page a child that can take the focus, which the test on leaving a
    // page needs. Page and layout own it.
    RecordingPage(Settings &settings, Session &session, const QSqlDatabase &db)
        : DataPage(settings, session, db)
        , edit(new QLineEdit(this))
    {
        (new QVBoxLayout(this))->addWidget(edit);
    }

    void showPage() override
    {
        // Written at the moment of the show, so an entry also proves that the pair had been handed
        // over before. Student 2 in the first half-year gives "2 2021/22-1".
        shows.append(u"%1 %2"_s.arg(m_pair.SCHUELER_ID).arg(m_pair.SCHULJAHR));
        if (onShow)
            onShow();
    }
    bool hasPendingChanges() const override { return pending; }
    // Counts the save and reports success. cancel() clears the same flag without counting, so
    // posts tells a saved edit from a discarded one.
    bool post() override
    {
        ++posts;
        pending = false;
        return true;
    }
    void cancel() override { pending = false; }

    QLineEdit *edit;
    QStringList shows;
    // Optional hook that runs inside the show, for checks on what is already true at that moment.
    std::function<void()> onShow;
    bool pending = false;
    int posts = 0;
};

// The main window on a real database with three students (listed by name: Becker,
// Krause, Schmidt), with recording pages on "Stammblatt" and "Mitarbeit".
class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        becker = db.addStudent(u"Tom"_s, u"Becker"_s);
        // Becker is the only student given a gender, and his support codes are not those of speech
        // support. Krause below is the opposite case on both points, so one change of row flips
        // the banner's wording and the speech tab.
        db.exec(u"update SCHUELER set GESCHLECHT = 'männlich', FOERDERSCHWERPUNKT = 'L ES' where ID = ?"_s, {becker});
        krause = db.addStudent(u"Mia"_s, u"Krause"_s);
        db.exec(u"update SCHUELER set FOERDERSCHWERPUNKT = 'SQ ES' where ID = ?"_s, {krause});
        schmidt = db.addStudent(u"Lena"_s, u"Schmidt"_s);

        // The logo setting names a file that really exists. If writing it fails, the fatal
        // assertion ends the set-up and the test body does not run.
        ASSERT_TRUE(db.folder().writeFile(u"logo.png"_s, "png"));
        settings.LOGO = db.folder().file(u"logo.png"_s);
        settings.SCHULJAHR_SYSTEM = u"2021/22-1"_s;
        settings.LEHRER1 = u"Frau Lehrer"_s;
        settings.KLASSE = u"3a"_s;
        settings.IPRINTER = 0;
        session.PFAD = db.folder().path();
        session.VERSIONSNUMMER = u"Version 1.4.2"_s;
    }

    MainWindow &window()
    {
        // Built on first use, so that a test can still change settings or rows beforehand. Until
        // then masterData and mitarbeit are null, and a test has to call window() before it
        // touches them.
        if (!m_window) {
            m_window = std::make_unique<MainWindow>(
                settings, session, db.database(),
                MainWindow::Environment {db.folder().file(u"ProgramData/"_s), 1, QString()});
            masterData = new RecordingPage(settings, session, db.database());
            m_window->setPage(0, 0, masterData);
            mitarbeit = new RecordingPage(settings, session, db.database());
            m_window->setPage(1, 1, mitarbeit);
        }
        return *m_window;
    }

    QTableView *grid() { return window().findChild<QTableView *>(u"DBGrid1"_s); }
    QComboBox *years() { return window().findChild<QComboBox *>(u"ComboBox5"_s); }
    QString banner() { return window().findChild<QLabel *>(u"Panel1"_s)->text(); }
    // The row counts in the list's current order, so it shifts when students are added or
    // archived. Moving the current index is enough to change the student; selectStudent() is not
    // needed again.
    void selectRow(int row) { grid()->setCurrentIndex(grid()->model()->index(row, 1)); }

    testsupport::TestDatabase db;
    testsupport::MessageCapture messages;
    Settings settings;
    Session session;
    // Declared after the database, settings and session, so it is destroyed before the objects it
    // works on.
    std::unique_ptr<MainWindow> m_window;
    RecordingPage *masterData = nullptr;
    RecordingPage *mitarbeit = nullptr;
    int becker = 0, krause = 0, schmidt = 0;
};

TEST_F(NavigationTest, selectionMakesRowAndHalfYearTheCurrentPair)
{
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    // isHidden() and not isVisible(): the window itself is not shown here, so isVisible() would be
    // false for every child, whatever the selection did.
    EXPECT_FALSE(window().pageControl()->isHidden());
    EXPECT_EQ(window().currentPair().SCHUELER_ID, becker);
    EXPECT_EQ(window().currentPair().SCHUELER_VORNAME, u"Tom"_s);
    EXPECT_EQ(window().currentPair().SCHUELER_NAME, u"Becker"_s);
    EXPECT_EQ(window().currentPair().SCHULJAHR, u"2021/22-1"_s);
    EXPECT_EQ(banner(), u"Schüler: Tom Becker   Schuljahr: 2021/22-1"_s);
    EXPECT_EQ(window().windowTitle(), u"Tom Becker – 2021/22-1 – Kalvio (%1)"_s.arg(session.VERSIONSNUMMER));
    // Becker's codes are "L ES"; Krause's "SQ ES" set the flag further down.
    EXPECT_FALSE(window().currentPair().SCHUELER_SPRACHE);

    // The first selection has already shown the page for Becker. Without clearing, the exact
    // comparison below would find that entry too.
    masterData->shows.clear();
    selectRow(1); // Krause: no gender, speech support
    EXPECT_EQ(window().currentPair().SCHUELER_ID, krause);
    EXPECT_EQ(banner(), u"Schülerin: Mia Krause   Schuljahr: 2021/22-1"_s);
    EXPECT_EQ(window().windowTitle(), u"Mia Krause – 2021/22-1 – Kalvio (%1)"_s.arg(session.VERSIONSNUMMER));
    EXPECT_TRUE(window().currentPair().SCHUELER_SPRACHE);
    EXPECT_TRUE(window().pageControl()->isTabVisible(5));
    // "Stammblatt" is the active page: its show routine runs once for the new pair.
    EXPECT_EQ(masterData->shows, QStringList {u"%1 2021/22-1"_s.arg(krause)});

    // Going back to Becker shows that the tab is hidden again and not merely revealed once.
    selectRow(0);
    EXPECT_FALSE(window().pageControl()->isTabVisible(5));
}

TEST_F(NavigationTest, withoutHalfYearTheUserIsAskedToChooseAndNothingChanges)
{
    settings.SCHULJAHR_SYSTEM = u"2019/20-2"_s; // not offered in the list
    ASSERT_TRUE(window().initialise());
    // Drops whatever initialise() may have said, so that the one expected text can only come from
    // selectStudent().
    messages.clear();
    const CurrentPair before = window().currentPair();
    window().selectStudent();
    EXPECT_EQ(messages.texts(), QStringList {u"Bitte Schüler und Schuljahr auswählen"_s});
    EXPECT_EQ(window().currentPair(), before);
    EXPECT_TRUE(banner().isEmpty());
}

TEST_F(NavigationTest, emptyStudentListSelectsNothingAndSaysNothing)
{
    // Emptied before the window is built, so the list never holds a row. Unlike a missing
    // half-year, this case gives no message.
    db.exec(u"delete from SCHUELER"_s);
    ASSERT_TRUE(window().initialise());
    messages.clear();
    window().selectStudent();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(window().pageControl()->isHidden());
}

TEST_F(NavigationTest, halfYearChangeIsStoredBeforeThePageLoadsIt)
{
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    QString storedWhenShown;
    // Reads the stored value while the page is being shown. A look at the file after the change
    // could not tell whether storing or loading came first.
    masterData->onShow = [&] {
        storedWhenShown = QSettings(session.PFAD + u"Einstellungen.ini"_s, QSettings::IniFormat)
                              .value(u"System/Schuljahr"_s)
                              .toString();
    };
    const int index = years()->findText(u"2022/23-2"_s);
    years()->setCurrentIndex(index);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex(), so the
    // test emits it itself.
    emit years()->activated(index);
    EXPECT_EQ(settings.SCHULJAHR_SYSTEM, u"2022/23-2"_s);
    EXPECT_EQ(storedWhenShown, u"2022/23-2"_s);
    EXPECT_EQ(window().currentPair().SCHULJAHR, u"2022/23-2"_s);
    EXPECT_EQ(window().windowTitle(), u"Tom Becker – 2022/23-2 – Kalvio (%1)"_s.arg(session.VERSIONSNUMMER));
    EXPECT_EQ(masterData->shows.last(), u"%1 2022/23-2"_s.arg(becker));
}

// Whatever page is in front, the selection makes sure the pair's master data exist and
// hands their level and lock to the page with the pair.
TEST_F(NavigationTest, masterDataOfThePairExistBeforeAnyPageIsShown)
{
    // Only Krause gets a record in advance, locked and with a level. Becker has none, so the two
    // rows cover making a record and loading an existing one.
    db.exec(
        u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, GESPERRT, STUFE) values (?, '2021/22-1', 1, 'Oberstufe')"_s,
        {krause});
    ASSERT_TRUE(window().initialise());
    // The sub-page is set before its main tab comes to the front, so "Mitarbeit" is the active
    // page when the first student is selected.
    window().subPageControl(1)->setCurrentIndex(1);
    window().pageControl()->setCurrentIndex(1);
    window().selectStudent();
    // "Stammblatt" is a recording page here: only the selection itself can have made the row.
    EXPECT_EQ(db.count(u"STAMMDATEN"_s, u"SCHUELER_ID = ? and SCHULJAHR = ?"_s, {becker, u"2021/22-1"_s}), 1);
    EXPECT_EQ(mitarbeit->shows.last(), u"%1 2021/22-1"_s.arg(becker));
    EXPECT_FALSE(mitarbeit->pair().masterData.GESPERRT);

    selectRow(1);
    EXPECT_EQ(mitarbeit->shows.last(), u"%1 2021/22-1"_s.arg(krause));
    EXPECT_TRUE(mitarbeit->pair().masterData.GESPERRT);
    EXPECT_EQ(mitarbeit->pair().masterData.STUFE, u"Oberstufe"_s);
    EXPECT_EQ(window().currentPair(), mitarbeit->pair());
    // Counted over all half-years: the record inserted above was used, and no second one was added
    // beside it.
    EXPECT_EQ(db.count(u"STAMMDATEN"_s, u"SCHUELER_ID = ?"_s, {krause}), 1);
}

TEST_F(NavigationTest, pageChangesRunTheShowRoutineOfTheActiveSubPage)
{
    settings.ENGLISCH_Anzeigen = false;
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    QSignalSpy shown(&window(), &MainWindow::pageShown);
    const struct
    {
        int tab;
        int sub;
        // Name of the show routine expected as the first argument of pageShown.
        const char16_t *routine;
    } cases[] = {
        {1, 2, u"Leistung_showExecute"},     {1, 1, u"Mitarbeit_showExecute"},  {2, 4, u"Reflexion_showExecute"},
        {6, 0, u"Deutsch_1_10_showExecute"}, {7, 3, u"Mathe_U_showExecute"},    {0, 3, u"Beiblatt_showExecute"},
        {3, 0, u"Emotion1_showExecute"},     {7, 2, u"Mathe_1000_showExecute"},
    };
    for (const auto &c : cases) {
        shown.clear();
        // Sub-page first, then main tab. For the second case tab 1 is already in front, so there
        // the change of sub-page alone has to run the routine.
        window().subPageControl(c.tab)->setCurrentIndex(c.sub);
        window().pageControl()->setCurrentIndex(c.tab);
        ASSERT_FALSE(shown.isEmpty()) << c.tab << "/" << c.sub;
        // Only the last signal counts, since the two index changes of one case may each announce a
        // page.
        EXPECT_EQ(shown.last().at(0).toString(), QString::fromUtf16(c.routine));
    }
    // Only the case 1/1 reaches this page. In the case 1/2 the sub-page was switched before tab 1
    // came forward, so "Mitarbeit" was not shown in passing.
    EXPECT_EQ(mitarbeit->shows.size(), 1);

    // With English switched off, its show routines never run.
    shown.clear();
    window().pageControl()->setCurrentIndex(8);
    window().subPageControl(8)->setCurrentIndex(2);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(NavigationTest, leavingAPageSavesItsPendingEditAndOnlyThen)
{
    ASSERT_TRUE(window().initialise());
    window().show();
    window().selectStudent();
    // Focus events reach the widgets only in an active window; without this wait, moving the focus
    // below would save nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    masterData->edit->setFocus();
    masterData->pending = false;
    // First pass with nothing pending: losing the focus alone must not write.
    grid()->setFocus();
    EXPECT_EQ(masterData->posts, 0);

    masterData->edit->setFocus();
    masterData->pending = true;
    grid()->setFocus();
    EXPECT_EQ(masterData->posts, 1);
    EXPECT_FALSE(masterData->pending);
}

TEST_F(NavigationTest, changingTheStudentSavesTheEditOfThePreviousOne)
{
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    // No focus moves in this test, so the save has to come from the change of row itself.
    masterData->pending = true;
    selectRow(2);
    EXPECT_EQ(masterData->posts, 1);
    EXPECT_EQ(window().currentPair().SCHUELER_ID, schmidt);
}

// After the student administration the child in front stays in front while the list still
// has it; otherwise the first listed student is.
TEST_F(NavigationTest, afterTheStudentAdministrationTheCurrentStudentStaysOrTheFirstListedIsCurrent)
{
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    selectRow(2);
    ASSERT_EQ(window().currentPair().SCHUELER_ID, schmidt);
    // Abel sorts before Becker, so Schmidt moves from row 2 to row 3 once the list is reloaded.
    // She stays current only if she is found by her ID and not by her row.
    const int anton = db.addStudent(u"Anton"_s, u"Abel"_s);
    window().studentAdministrationClosed();
    EXPECT_EQ(window().currentPair().SCHUELER_ID, schmidt);

    // Archiving takes Schmidt off the list, and the first listed student is now Abel.
    db.exec(u"update SCHUELER set ARCHIVIERT = 1 where ID = ?"_s, {schmidt});
    window().studentAdministrationClosed();
    EXPECT_EQ(window().currentPair().SCHUELER_ID, anton);
    EXPECT_EQ(banner(), u"Schülerin: Anton Abel   Schuljahr: 2021/22-1"_s);
}

TEST_F(NavigationTest, gridAndRatingPagesAreMadeOnTheirFirstVisitAndOnlyOnce)
{
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    QWidget *sheet = window().subPageControl(7)->widget(4);
    // The sheet is searched directly, because page() makes a page that does not exist yet and
    // would spoil the check. The same holds for the unvisited rating sheet at the end.
    EXPECT_EQ(sheet->findChildren<DataPage *>().size(), 0);
    window().subPageControl(7)->setCurrentIndex(4);
    window().pageControl()->setCurrentIndex(7);
    window().pageControl()->setCurrentIndex(0);
    window().pageControl()->setCurrentIndex(7);
    EXPECT_EQ(sheet->findChildren<DataPage *>().size(), 1);
    EXPECT_EQ(window().page(7, 4), sheet->findChild<DataPage *>());
    // Two visits to the page, but one record in the whole table.
    EXPECT_EQ(db.count(u"MATHE56"_s), 1);
    EXPECT_EQ(window().subPageControl(2)->widget(3)->findChildren<DataPage *>().size(), 0);
}

TEST_F(NavigationTest, switchingGridSubPagesLeavesOnlyTheShownGridBuilt)
{
    ASSERT_TRUE(window().initialise());
    window().selectStudent();
    // Counts the cells named "Rich1_1" in a page: 1 while its grid is built, 0 after the grid was
    // taken down. The page itself remains in both cases.
    const auto cellsOf = [this](int tab, int sub) {
        return window().page(tab, sub)->findChildren<QWidget *>(u"Rich1_1"_s).size();
    };
    window().subPageControl(6)->setCurrentIndex(0);
    window().pageControl()->setCurrentIndex(6);
    EXPECT_EQ(cellsOf(6, 0), 1);
    window().subPageControl(6)->setCurrentIndex(3);
    EXPECT_EQ(cellsOf(6, 0), 0);
    EXPECT_EQ(cellsOf(6, 3), 1);
    // Leaving by the main tab takes the grid down just as a change of sub-page does. Tab 7 still
    // stands on its first sub-page, so that grid is built instead.
    window().pageControl()->setCurrentIndex(7);
    EXPECT_EQ(cellsOf(6, 3), 0);
    EXPECT_EQ(cellsOf(7, 0), 1);
    // The pages of the grid tables store the pair's record on their first visit.
    EXPECT_EQ(db.count(u"DEUTSCH56"_s, u"SCHUELER_ID = ? and SCHULJAHR = ?"_s, {becker, u"2021/22-1"_s}), 1);
}

} // namespace
