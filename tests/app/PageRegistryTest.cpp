/*
 * Checks the page registry against the main window built from it: each entry's place, sheet, page,
 * show routine and print. Most tests select the student with selectStudent(), bring a sub-page to
 * the front with showSubPage() and then work its controls as a user would. Prints are caught by a
 * callback given to setPreview(), which collects the prepared reports so that their titles, pages
 * and texts can be read. Other tests follow the current pair from the master-data page to the
 * rating pages, both those already made and those shown later.
 */
#include "app/widgets/PageRegistry.h"
#include "base/Messages.h"
#include "ratings/RatingAreas.h"
#include "reports/ChartSheet.h"
#include "reports/Forms.h"
#include "reports/SupplementSheet.h"
#include "reports/engine/Prepared.h"
#include "support/MainWindowFixture.h"
#include "widgets/DataPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// A string view need not end in a null character, so its length is passed along.
QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The main window built from the page registry, with one student.
class PageRegistryTest : public testsupport::MainWindowFixture
{
protected:
    void SetUp() override { student = addStudent(u"Tom"_s, u"Becker"_s); }

    // Sets the sub-page while its tab may still be behind, so that bringing the tab forward shows
    // the wanted page at once. Pending events are then handled, so that a test finds the page
    // settled.
    void showSubPage(int tab, int sub)
    {
        window().subPageControl(tab)->setCurrentIndex(sub);
        window().pageControl()->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // Searches only the sheet of the given sub-page, because many pages have a button with this
    // text. Call showSubPage() for the same place first, and check the result for null.
    QPushButton *druck(int tab, int sub)
    {
        return testsupport::findButton(*window().subPageControl(tab)->widget(sub), u"Druck"_s,
                                       testsupport::Shown::Only);
    }

    int student = 0;
};

TEST_F(PageRegistryTest, everyEntryHasOnePlaceAndTheTabsHaveNoGaps)
{
    const QList<PageRegistry::Entry> &entries = PageRegistry::entries();
    // Four general pages, seventeen rating areas, twenty-six grids.
    EXPECT_EQ(entries.size(), 4 + 17 + 26);
    // Tab and sub-page together identify a place; insert() returns false in second when two
    // entries claim the same one.
    std::set<std::pair<int, int>> places;
    QSet<QString> showRoutines;
    QSet<QString> sheetNames;
    for (const PageRegistry::Entry &entry : entries) {
        SCOPED_TRACE(entry.caption.toStdString());
        EXPECT_TRUE(places.insert({entry.place.tabIndex(), entry.place.subTab}).second);
        EXPECT_FALSE(showRoutines.contains(entry.showRoutine));
        showRoutines.insert(entry.showRoutine);
        EXPECT_FALSE(sheetNames.contains(entry.sheetName));
        sheetNames.insert(entry.sheetName);
        EXPECT_TRUE(entry.showRoutine.endsWith(u"_showExecute"_s));
        // Rating pages print their chart as shown; they and the grids name their table.
        const bool perTable = entry.form == report::FormId::ChartSheet || entry.form == report::FormId::GridSheet;
        // The chart source exists for chart sheets and for no other form, while the table name is
        // needed by chart sheets and grid sheets alike.
        EXPECT_EQ(bool(entry.chartOf), entry.form == report::FormId::ChartSheet);
        EXPECT_EQ(entry.table.isEmpty(), !perTable);
        // Compares addresses, not contents: entryAt() has to return the element of this very list,
        // so that entries can be told apart by pointer.
        EXPECT_EQ(PageRegistry::entryAt(entry.place), &entry);
    }
    // Uniqueness was checked above; this is the other half. A tab with five sub-pages needs
    // entries for 0 to 4, as a missing one would leave a sub-page without an entry.
    for (int tab = 0; tab < MAIN_TAB_COUNT; ++tab) {
        const int count = PageRegistry::subPageCount(MainTab(tab));
        EXPECT_GT(count, 0) << tab;
        for (int sub = 0; sub < count; ++sub)
            EXPECT_TRUE(places.contains({tab, sub})) << tab << "/" << sub;
    }
}

TEST_F(PageRegistryTest, everyEntryBuildsItsPageInTheSubPageOfItsPlace)
{
    QTabWidget *tabs = window().pageControl();
    // Fatal, since the loop below uses the tab number as an index into both the widget and the
    // table of tabs.
    ASSERT_EQ(tabs->count(), MAIN_TAB_COUNT);
    for (int tab = 0; tab < MAIN_TAB_COUNT; ++tab) {
        EXPECT_EQ(tabs->widget(tab)->objectName(), str(PageRegistry::TABS[size_t(tab)].objectName));
        EXPECT_EQ(window().subPageControl(tab)->count(), PageRegistry::subPageCount(MainTab(tab))) << tab;
    }
    for (const PageRegistry::Entry &entry : PageRegistry::entries()) {
        SCOPED_TRACE(entry.caption.toStdString());
        const int tab = entry.place.tabIndex();
        const int sub = entry.place.subTab;
        QTabWidget *subPages = window().subPageControl(tab);
        QWidget *sheet = subPages->widget(sub);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->objectName(), entry.sheetName);
        EXPECT_EQ(subPages->tabText(sub), entry.caption);
        EXPECT_EQ(window().entry(tab, sub), &entry);
        DataPage *page = window().page(tab, sub);
        // An entry without a maker still has its named and captioned sheet, but asking for its
        // page gives null.
        if (!entry.make) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(sheet->isAncestorOf(page));
        // Asking for a page makes it if needed. The second call has to return the same object, or
        // edits and the handed-over pair would be split between two pages.
        EXPECT_EQ(window().page(tab, sub), page) << "made once";
    }
}

TEST_F(PageRegistryTest, showingASubPageRunsTheShowRoutineOfItsEntry)
{
    window().selectStudent();
    QSignalSpy shown(&window(), &MainWindow::pageShown);
    for (const PageRegistry::Entry *entry :
         {PageRegistry::entryAt({MainTab::Sozialverhalten, 2}), PageRegistry::entryAt({MainTab::Mathe, 5}),
          PageRegistry::entryAt({MainTab::Allgemein, 1})}) {
        // Null would mean that no entry is registered for the place.
        ASSERT_NE(entry, nullptr);
        shown.clear();
        showSubPage(entry->place.tabIndex(), entry->place.subTab);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last().at(0).toString(), entry->showRoutine);
        // The page was made only after the student had been selected, so it must receive the
        // current pair when it is made or shown.
        EXPECT_EQ(window().page(entry->place.tabIndex(), entry->place.subTab)->pair(), window().currentPair());
    }
}

// "Druck" on every kind of page shows the page's form in the preview, and nothing else.
TEST_F(PageRegistryTest, druckOfEveryKindOfPageReachesItsPrint)
{
    window().selectStudent();
    QList<report::PreparedReport> previews;
    // Keeps a copy of each report, so it can be examined after the click has returned.
    window().setPreview([&previews](const report::PreparedReport &pages) { previews.append(pages); });
    const struct
    {
        const char *name;
        PagePlace place;
        const char16_t *preview; // title of the preview
        const char16_t *firstText; // how a text of the preview's first page begins; none: not checked
    } cases[] = {
        {"master data", {MainTab::Allgemein, 0}, u"Stammblatt", u"Individueller Kalvio"},
        {"environment", {MainTab::Allgemein, 1}, u"Kind-Umfeld-Analyse", u"Kind-Umfeld-Analyse   Tom Becker"},
        {"rating", {MainTab::Sozialverhalten, 3}, u"Grafik", nullptr},
        {"grid", {MainTab::Deutsch, 2}, u"Kompetenzraster Deutsch 3/4", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        showSubPage(c.place.tabIndex(), c.place.subTab);
        QPushButton *button = druck(c.place.tabIndex(), c.place.subTab);
        ASSERT_NE(button, nullptr);
        messages.clear();
        // Cleared after the page is shown and right before the click, so that messages and
        // previews belong to the click alone.
        previews.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // A page with unsaved data asks about them first; the print follows.
        QStringList informations;
        // Questions are left out, because a page may ask whether to save. Any other kind of
        // message means that the print was refused or went wrong.
        for (const auto &message : messages.messages())
            if (message.kind != Messages::Kind::Question)
                informations.append(message.text);
        EXPECT_TRUE(informations.isEmpty()) << informations.join(u" | "_s).toStdString();
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(previews[0].title, str(c.preview));
        if (!c.firstText)
            continue;
        // Reached only by the two cases with a first text, and both of these forms have two pages.
        ASSERT_EQ(previews[0].pages.size(), 2);
        QStringList firstPage;
        // A page mixes several kinds of items; get_if gives null for those that are not text.
        for (const report::Item &item : previews[0].pages[0].items)
            if (const auto *text = std::get_if<report::TextItem>(&item))
                firstPage.append(text->text);
        const QString firstText = QString::fromUtf16(c.firstText);
        // Any text of the page may match, so the check does not depend on the order of the items.
        // Only the beginning is compared, since the line may go on after it.
        EXPECT_TRUE(std::any_of(firstPage.cbegin(), firstPage.cend(), [&](const QString &text) {
            return text.startsWith(firstText);
        })) << firstPage.join(u" | "_s).toStdString();
    }

    // "Extras" has no button "Druck": the page's print preview reaches its entry, the supplement
    // sheet, which first wants the level of the half-year.
    showSubPage(0, 3);
    messages.clear();
    window().findChild<QAction *>(u"DruckvorschauSeite"_s)->trigger();
    // No level was chosen for this student, so the message about it is the only result.
    EXPECT_EQ(messages.texts(), QStringList {str(report::STUFE_FEHLT)});
}

// The pages made so far follow the selection while hidden: a new level on "Stammblatt"
// reaches the rating page whose items depend on it, and another student reaches every page.
TEST_F(PageRegistryTest, madePagesFollowTheSelectionWhileHidden)
{
    // With this second student the list has exactly two rows, on which the switch further down
    // relies.
    addStudent(u"Mia"_s, u"Adam"_s);
    window().selectStudent();
    const int first = window().currentPair().SCHUELER_ID;
    const PagePlace leistung {MainTab::Arbeitsverhalten, 2};
    showSubPage(leistung.tabIndex(), leistung.subTab);
    // The pointer is kept while the page goes behind "Stammblatt", so the later checks look at the
    // same hidden page.
    DataPage *rating = window().page(leistung.tabIndex(), leistung.subTab);
    ASSERT_NE(rating, nullptr);

    showSubPage(0, 0);
    auto *stufe = window().page(0, 0)->findChild<QComboBox *>(u"STUFE"_s);
    ASSERT_NE(stufe, nullptr);
    stufe->setCurrentText(u"Unterstufe"_s);
    // Saving is what passes the level on: first to the window's current pair, then to the rating
    // page that is not in front.
    ASSERT_TRUE(window().page(0, 0)->post());
    EXPECT_EQ(window().currentPair().masterData.STUFE, u"Unterstufe"_s);
    EXPECT_EQ(rating->pair().masterData.STUFE, u"Unterstufe"_s);

    // The other row of the list.
    auto *grid = child<QTableView>(u"DBGrid1"_s);
    // With two rows, 1 minus the current row is always the other one: 0 becomes 1 and 1 becomes 0.
    // The test therefore need not know which student is listed first.
    grid->setCurrentIndex(grid->model()->index(1 - grid->currentIndex().row(), 1));
    QApplication::processEvents();
    const int other = window().currentPair().SCHUELER_ID;
    ASSERT_NE(other, first);
    EXPECT_EQ(rating->pair().SCHUELER_ID, other);
    EXPECT_EQ(rating->pair(), window().currentPair());
    EXPECT_EQ(messages.texts(), QStringList {});
}

// "Druck" on every rating page previews one sheet titled with the page's area.
TEST_F(PageRegistryTest, druckOnEachRatingPagePreviewsItsChartSheet)
{
    QList<report::PreparedReport> previews;
    window().setPreview([&previews](const report::PreparedReport &r) { previews.append(r); });
    window().selectStudent();
    // The places come from the table of rating areas, so this also shows that they agree with
    // where the registry put the pages.
    for (const RatingAreas::RatingArea &area : RatingAreas::AREAS) {
        SCOPED_TRACE(str(area.table).toStdString());
        showSubPage(area.place.tabIndex(), area.place.subTab);
        QPushButton *button = druck(area.place.tabIndex(), area.place.subTab);
        ASSERT_NE(button, nullptr);
        previews.clear();
        messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // Stricter than the test over all kinds of pages: an untouched rating page must not even
        // ask a question.
        EXPECT_EQ(messages.texts(), QStringList {});
        ASSERT_EQ(previews.size(), 1);
        ASSERT_EQ(previews[0].pages.size(), 1);
        QStringList texts;
        for (const report::Item &item : previews[0].pages[0].items)
            if (const auto *t = std::get_if<report::TextItem>(&item))
                texts.append(t->text);
        // Looked up by table name. The title expected on the sheet comes from the report's own
        // table, not from the page's caption.
        const report::ChartSheetArea *sheet = report::chartSheetArea(area.table);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(texts.contains(str(sheet->buttonTitle))) << texts.join(u" | "_s).toStdString();
    }
}

// A change made on "Stammblatt" is saved on "Ja" to "Daten speichern?" and is what the
// previewed master-data sheet prints, on both of its pages' sheets.
TEST_F(PageRegistryTest, druckOnStammblattSavesFirstAndPreviewsTheSheet)
{
    window().selectStudent();
    QList<report::PreparedReport> previews;
    window().setPreview([&previews](const report::PreparedReport &pages) { previews.append(pages); });
    showSubPage(0, 0);
    auto *stufe = window().page(0, 0)->findChild<QComboBox *>(u"STUFE"_s);
    ASSERT_NE(stufe, nullptr);
    stufe->setFocus();
    // The End key picks the last entry as a user would, which leaves an unsaved change on the
    // page. The level is not posted here, so that the click has something to ask about.
    QTest::keyClick(stufe, Qt::Key_End);
    ASSERT_EQ(stufe->currentText(), u"Oberstufe"_s);
    messages.clear();
    // The answer has to be ready before the click, because the question is asked and answered
    // while the click is being handled.
    messages.answerNext(true);
    QTest::mouseClick(druck(0, 0), Qt::LeftButton);

    EXPECT_EQ(messages.texts(), QStringList {u"Daten speichern?"_s});
    ASSERT_EQ(previews.size(), 1);
    const report::PreparedReport &sheet = previews[0];
    ASSERT_EQ(sheet.pages.size(), 2);
    // Texts are kept apart by page, since the level and the name belong on the first and the
    // remarks on the second.
    QStringList texts[2];
    for (int p = 0; p < 2; ++p)
        for (const report::Item &item : sheet.pages[p].items)
            if (const auto *text = std::get_if<report::TextItem>(&item))
                texts[p].append(text->text);
    EXPECT_TRUE(texts[0].contains(u"Oberstufe"_s)) << texts[0].join(u" | "_s).toStdString();
    EXPECT_TRUE(texts[0].contains(u"Tom Becker"_s));
    EXPECT_TRUE(texts[1].contains(u"Besonderheiten"_s));
    EXPECT_TRUE(std::any_of(texts[1].cbegin(), texts[1].cend(),
                            [](const QString &t) { return t.startsWith(u"Im Schuljahr "_s); }));

    // Reads the record back from the database, because the preview alone could have been printed
    // from the unsaved input.
    QSqlQuery query(db.database());
    ASSERT_TRUE(query.prepare(u"SELECT STUFE FROM STAMMDATEN WHERE SCHUELER_ID = ? AND SCHULJAHR = ?"_s));
    query.addBindValue(student);
    query.addBindValue(window().currentPair().SCHULJAHR);
    ASSERT_TRUE(query.exec());
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), u"Oberstufe"_s);
}

// The lock ticked on "Stammblatt" travels with the pair to the rating pages shown afterwards.
TEST_F(PageRegistryTest, lockSetOnTheMasterDataReachesTheRatingPagesShownLater)
{
    // The window has to be active, because the lock is handed on when its check box loses the
    // focus, and without an active window no focus events arrive.
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().selectStudent();
    showSubPage(0, 0);
    auto *gesperrt = window().page(0, 0)->findChild<QCheckBox *>(u"GESPERRT"_s);
    ASSERT_NE(gesperrt, nullptr);
    // Starting unlocked is a precondition: the space key toggles the box, so from a locked record
    // it would take the lock away.
    ASSERT_FALSE(window().currentPair().masterData.GESPERRT);
    gesperrt->setFocus();
    QTest::keyClick(gesperrt, Qt::Key_Space);
    ASSERT_TRUE(gesperrt->isChecked());

    // Leaving the field is what hands the lock on.
    auto *stufe = window().page(0, 0)->findChild<QComboBox *>(u"STUFE"_s);
    ASSERT_NE(stufe, nullptr);
    stufe->setFocus();
    EXPECT_TRUE(window().currentPair().masterData.GESPERRT);

    // This rating page was not visited before, so it gets the lock with the pair when it is made
    // and shown, not by an update to an existing page.
    showSubPage(1, 0);
    DataPage *rating = window().page(1, 0);
    ASSERT_NE(rating, nullptr);
    EXPECT_TRUE(rating->pair().masterData.GESPERRT);
    EXPECT_EQ(rating->pair().SCHUELER_ID, student);
}

} // namespace
