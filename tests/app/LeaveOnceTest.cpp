#include "widgets/LeaveOnce.h"

#include "app/widgets/MainWindow.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "support/TestSupport.h"
#include "widgets/DataPage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::MessageCapture;
using Reply = MessageCapture::Reply;

namespace {

const QString SAVE_QUESTION = u"Daten speichern?"_s;
const QString TYPED = u"Notiz von heute"_s; // typed key by key: ASCII only

// The main window with its real pages on a real database, driven by mouse and keyboard;
// every message is a real modal box that takes the focus, as it does for the user.
class Scene
{
public:
    Scene()
    {
        first = db.addStudent(u"Tom"_s, u"Becker"_s);
        second = db.addStudent(u"Mia"_s, u"Krause"_s);
        EXPECT_TRUE(db.folder().writeFile(u"logo.png"_s, "png"));
        settings.LOGO = db.folder().file(u"logo.png"_s);
        settings.SCHULJAHR_SYSTEM = u"2021/22-1"_s;
        settings.KLASSENUNTERSCHEIDUNG = true;
        settings.IPRINTER = 0;
        session.PFAD = db.folder().path();
        session.VERSIONSNUMMER = u"Version 1.4.2"_s;
        messages.showRealBoxes();

        window =
            std::make_unique<MainWindow>(settings, session, db.database(),
                                         MainWindow::Environment {db.folder().file(u"ProgramData/"_s), 1, QString()});
        EXPECT_TRUE(window->initialise());
        window->resize(1600, 1000);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->selectStudent();
        EXPECT_EQ(window->currentPair().SCHUELER_ID, first);
        messages.clear();
    }

    ~Scene()
    {
        // Whatever is still pending is dropped without a box while the window goes.
        db.database().open();
        messages.answerNext(false);
    }

    static QTabBar *tabBar(QTabWidget *tabs)
    {
        return tabs->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    }

    static void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabBar(tabs);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCoreApplication::processEvents();
    }

    // Opens a sub-page as the user does: the top tab, then the sub-page's tab.
    DataPage *open(int tab, int sub)
    {
        if (window->pageControl()->currentIndex() != tab)
            clickTab(window->pageControl(), tab);
        if (window->subPageControl(tab)->currentIndex() != sub)
            clickTab(window->subPageControl(tab), sub);
        DataPage *page = window->page(tab, sub);
        EXPECT_TRUE(page && page->isVisible()) << tab << "/" << sub;
        return page;
    }

    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QWidget *target = widget;
        if (auto *view = qobject_cast<QAbstractScrollArea *>(widget))
            target = view->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, 8));
        QCoreApplication::processEvents();
    }

    static void clickButton(DataPage *page, const QString &caption)
    {
        QPushButton *button = testsupport::findButton(*page, caption, testsupport::Shown::Only);
        ASSERT_NE(button, nullptr) << "no button " << caption.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    static void typeInto(QWidget *field, const QString &text)
    {
        click(field);
        ASSERT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()))
            << field->objectName().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    QTableView *studentGrid() const { return window->findChild<QTableView *>(u"DBGrid1"_s); }

    // A click on a row of the student list (the row of the student shown: the focus goes
    // into the list and nothing is loaded).
    void clickStudentRow(int row)
    {
        QTableView *grid = studentGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
        QCoreApplication::processEvents();
    }

    qsizetype questions() const { return messages.count(Messages::Kind::Question, SAVE_QUESTION); }
    qsizetype errors() const { return messages.count(Messages::Kind::Error); }

    testsupport::TestDatabase db;
    MessageCapture messages;
    Settings settings;
    Session session;
    std::unique_ptr<MainWindow> window;
    int first = 0, second = 0;
};

// Each page that keeps edits: how the user makes one, whether leaving asks, and where the
// edit is stored (the value for the first student).
struct PageCase
{
    const char *name;
    int tab;
    int sub;
    std::function<void(DataPage *)> edit;
    QString field; // the field typed into, if any
    bool asks;
    const char16_t *storedSql;
    QString expected;
};

QString fieldText(const QWidget *field)
{
    if (auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(field))
        return text->toPlainText();
    ADD_FAILURE() << "no text field";
    return QString();
}

std::function<void(DataPage *)> typeIn(const QString &name)
{
    return [name](DataPage *page) { Scene::typeInto(page->findChild<QWidget *>(name), TYPED); };
}

const std::vector<PageCase> &pageCases()
{
    static const std::vector<PageCase> cases = {
        {"environment text", 0, 1, typeIn(u"FAMILIE2"_s), u"FAMILIE2"_s, true,
         u"select FAMILIE2 from UMFELD where SCHUELER_ID = ?", TYPED},
        {"life history", 0, 1,
         [](DataPage *page) {
             Scene::clickButton(page, u"neues Ereignis hinzufügen"_s);
             QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
         },
         QString(), true, u"select ALTER_ from LEBENSLAUF where SCHUELER_ID = ?", u"7"_s},
        {"school career", 0, 0,
         [](DataPage *page) {
             // The new row is stored at once; what is typed into it is the edit.
             Scene::clickButton(page, u"leere Zeile hinzufügen"_s);
             auto *grid = page->findChild<QTableView *>();
             const QModelIndex klasse = grid->model()->index(grid->currentIndex().row(), 2);
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(klasse).center());
             ASSERT_TRUE(grid->hasFocus());
             // The first key opens the cell's editor, which takes the next.
             for (const char key : {'4', 'b'})
                 QTest::keyClick(QApplication::focusWidget(), key);
         },
         QString(), true, u"select KLASSE from SCHULJAHRE where SCHUELER_ID = ?", u"4b"_s},
        {"master data", 0, 0, typeIn(u"LEHRER1"_s), u"LEHRER1"_s, false,
         u"select LEHRER1 from STAMMDATEN where SCHUELER_ID = ? and SCHULJAHR = '2021/22-1'", TYPED},
        {"rating", 1, 1, typeIn(u"BEMERKUNG"_s), u"BEMERKUNG"_s, false,
         u"select BEMERKUNG from MITARBEIT where SCHUELER_ID = ? and SCHULJAHR = '2021/22-1'", TYPED},
        {"grid", 6, 1, typeIn(u"BEMERKUNG"_s), u"BEMERKUNG"_s, false,
         u"select BEMERKUNG from DEUTSCH12 where SCHUELER_ID = ? and SCHULJAHR = '2021/22-1'", TYPED},
    };
    return cases;
}

// Leaving by a click on another student, or on another top tab, asks at most once, and
// "Ja" (the question's default, taken with Enter) saves.
TEST(LeaveOnceTest, leavingAPageAsksAtMostOnceAndSaves)
{
    for (const PageCase &c : pageCases()) {
        for (const bool byTab : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byTab ? ", left by a tab" : ", left by the student list"));
            Scene scene;
            DataPage *page = scene.open(c.tab, c.sub);
            ASSERT_NE(page, nullptr);
            c.edit(page);
            ASSERT_TRUE(page->hasPendingChanges() || c.name == std::string("school career"));

            scene.messages.answerNextWithEnter();
            if (byTab)
                Scene::clickTab(scene.window->pageControl(), c.tab == 0 ? 2 : 0);
            else
                scene.clickStudentRow(1);
            EXPECT_EQ(scene.questions(), c.asks ? 1 : 0) << scene.messages.texts().join(u'\n').toStdString();
            EXPECT_EQ(scene.errors(), 0) << scene.messages.texts().join(u'\n').toStdString();
            EXPECT_EQ(scene.db.exec(QString::fromUtf16(c.storedSql), {scene.first}).toString(), c.expected);
            EXPECT_EQ(scene.window->currentPair().SCHUELER_ID, byTab ? scene.first : scene.second);
        }
    }
}

// "Nein" drops the edit; the next leave after a new edit asks once more, and only once.
TEST(LeaveOnceTest, afterNeinTheNextLeaveAsksOnceAgain)
{
    Scene scene;
    DataPage *page = scene.open(0, 1);
    auto *field = page->findChild<QPlainTextEdit *>(u"FAMILIE2"_s);
    Scene::typeInto(field, TYPED);
    scene.messages.answerNext(false);
    scene.clickStudentRow(0);
    EXPECT_EQ(scene.questions(), 1);
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_FALSE(page->hasPendingChanges());

    Scene::typeInto(field, u"zweiter Versuch"_s);
    scene.messages.answerNext(true);
    // Into the school-year drop-down, then the list: one leave, one question.
    Scene::click(scene.window->findChild<QComboBox *>(u"ComboBox5"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    scene.clickStudentRow(0);
    EXPECT_EQ(scene.questions(), 2) << scene.messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(scene.db.exec(u"select FAMILIE2 from UMFELD where SCHUELER_ID = ?"_s, {scene.first}).toString(),
              u"zweiter Versuch"_s);
}

// With the connection gone, leaving any page shows one message and keeps the edit; focus
// changes afterwards retry nothing. Back in the page, "Speichern" saves once the database
// is there again.
TEST(LeaveOnceTest, aFailedSaveOnLeavingShowsOneMessageAndIsNotRetriedByFocusChanges)
{
    for (const PageCase &c : pageCases()) {
        SCOPED_TRACE(c.name);
        Scene scene;
        DataPage *page = scene.open(c.tab, c.sub);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        scene.db.database().close();

        scene.messages.answerNextWithEnter();
        scene.clickStudentRow(0);
        EXPECT_EQ(scene.questions(), c.asks ? 1 : 0) << scene.messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(scene.errors(), 1) << scene.messages.texts().join(u'\n').toStdString();

        // More focus changes in the frame: into the list, the school-year drop-down, back.
        scene.clickStudentRow(0);
        Scene::click(scene.window->findChild<QComboBox *>(u"ComboBox5"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        scene.clickStudentRow(0);
        QTest::keyClick(scene.studentGrid(), Qt::Key_Tab);
        EXPECT_EQ(scene.messages.messages().size(), c.asks ? 2 : 1) << scene.messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(page->hasPendingChanges() || c.name == std::string("school career"));
        if (!c.field.isEmpty()) {
            EXPECT_EQ(fieldText(page->findChild<QWidget *>(c.field)), TYPED);
        }
        ASSERT_TRUE(scene.db.database().open());
        EXPECT_NE(scene.db.exec(QString::fromUtf16(c.storedSql), {scene.first}).toString(), c.expected);
    }
}

// A save that fails when the teacher picks another student keeps the edit and the student
// on the screen: the list goes back to the student the edit belongs to. Once the database is
// back, coming back to the field and picking the other student again saves and moves on.
TEST(LeaveOnceTest, aFailedSaveKeepsTheStudentAndTheEdit)
{
    for (const PageCase &c : pageCases()) {
        SCOPED_TRACE(c.name);
        Scene scene;
        DataPage *page = scene.open(c.tab, c.sub);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        scene.db.database().close();

        scene.messages.answerNextWithEnter();
        scene.clickStudentRow(1);
        EXPECT_EQ(scene.errors(), 1) << scene.messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(scene.window->currentPair().SCHUELER_ID, scene.first);
        EXPECT_EQ(scene.studentGrid()->currentIndex().row(), 0);
        EXPECT_TRUE(page->hasPendingChanges());
        if (!c.field.isEmpty()) {
            EXPECT_EQ(fieldText(page->findChild<QWidget *>(c.field)), TYPED);
        }

        // Picked once more while the save cannot succeed: still the same student and edit.
        scene.clickStudentRow(1);
        EXPECT_EQ(scene.window->currentPair().SCHUELER_ID, scene.first);
        EXPECT_TRUE(page->hasPendingChanges());

        if (c.field.isEmpty())
            continue;
        ASSERT_TRUE(scene.db.database().open());
        Scene::click(page->findChild<QWidget *>(c.field));
        scene.messages.answerNextWithEnter();
        scene.clickStudentRow(1);
        EXPECT_EQ(scene.window->currentPair().SCHUELER_ID, scene.second);
        EXPECT_EQ(scene.db.exec(QString::fromUtf16(c.storedSql), {scene.first}).toString(), c.expected);
    }
}

// The reported loop: "Speichern" with the connection gone. One error box, no question, the
// text stays; "Speichern" again saves once the database is back.
TEST(LeaveOnceTest, aFailingSpeichernShowsOneErrorAndTheUserCanRetry)
{
    const struct
    {
        const char *name;
        int tab;
        int sub;
        QString field;
        const char16_t *storedSql;
    } cases[] = {
        {"environment", 0, 1, u"FAMILIE2"_s, u"select FAMILIE2 from UMFELD where SCHUELER_ID = ?"},
        {"rating", 1, 1, u"BEMERKUNG"_s,
         u"select BEMERKUNG from MITARBEIT where SCHUELER_ID = ? and SCHULJAHR = '2021/22-1'"},
        {"grid", 6, 1, u"BEMERKUNG"_s,
         u"select BEMERKUNG from DEUTSCH12 where SCHUELER_ID = ? and SCHULJAHR = '2021/22-1'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        DataPage *page = scene.open(c.tab, c.sub);
        auto *field = page->findChild<QPlainTextEdit *>(c.field);
        Scene::typeInto(field, TYPED);
        scene.db.database().close();

        Scene::clickButton(page, u"Speichern"_s);
        EXPECT_EQ(scene.messages.messages().size(), 1) << scene.messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(scene.errors(), 1);
        EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(field->toPlainText(), TYPED);
        EXPECT_TRUE(page->hasPendingChanges());

        ASSERT_TRUE(scene.db.database().open());
        Scene::clickButton(page, u"Speichern"_s);
        EXPECT_EQ(scene.messages.messages().size(), 1) << scene.messages.texts().join(u'\n').toStdString();
        EXPECT_FALSE(page->hasPendingChanges());
        EXPECT_EQ(scene.db.exec(QString::fromUtf16(c.storedSql), {scene.first}).toString(), TYPED);
    }
}

} // namespace
