#include "widgets/ScreenFit.h"
#include "app/widgets/DesktopLook.h"
#include "app/widgets/HelpWindow.h"
#include "app/widgets/InfoWindow.h"
#include "config/widgets/SettingsWindow.h"
#include "ratings/widgets/ChartView.h"
#include "ratings/widgets/RatingPage.h"
#include "students/widgets/StudentAdminWindow.h"
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

struct FitCase
{
    const char *name;
    QRect frame;
    QRect available;
    QSize minimum;
    QRect expected;
};

TEST(ScreenFitRule, PutsAWindowInsideTheAvailableArea)
{
    const FitCase cases[] = {
        {"fitsAlready", {100, 100, 800, 600}, {0, 0, 1280, 800}, {}, {100, 100, 800, 600}},
        {"tooWide", {10, 10, 1340, 720}, {0, 0, 1280, 770}, {}, {0, 10, 1280, 720}},
        {"tooLarge", {0, 0, 1540, 921}, {0, 30, 1280, 770}, {}, {0, 30, 1280, 770}},
        {"beyondBottomRight", {900, 500, 600, 400}, {0, 0, 1280, 800}, {}, {680, 400, 600, 400}},
        {"leftOfAnAreaNotAtTheOrigin", {0, 0, 500, 500}, {1980, 0, 1860, 1080}, {}, {1980, 0, 500, 500}},
        {"minimumWiderThanTheArea", {50, 0, 1540, 921}, {0, 0, 1280, 800}, {1400, 300}, {0, 0, 1400, 800}},
    };
    for (const FitCase &c : cases)
        EXPECT_EQ(ScreenFit::fitted(c.frame, c.available, c.minimum), c.expected) << c.name;
}

TEST(ScreenFitScreen, IsTheScreenTheTestWasStartedFor)
{
    const QString wanted = qEnvironmentVariable("KALVIO_TEST_SCREEN");
    if (wanted.isEmpty())
        GTEST_SKIP() << "no screen size asked for";
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(u"%1x%2"_s.arg(size.width()).arg(size.height()), wanted);
}

// The room a button's style leaves for its caption, less the style's button margin (half of
// it on either side: without it the caption touches the frame and its last letter looks cut).
int captionRoom(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - margin;
}

void expectButtonsShowWholeCaptions(const QWidget *root, const QString &where)
{
    for (const QPushButton *button : root->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(root) || button->text().isEmpty())
            continue;
        // The mark of the keyboard letter is drawn as an underline, not as a character.
        const QString shown = QString(button->text()).remove(u'&');
        EXPECT_GE(captionRoom(button), button->fontMetrics().horizontalAdvance(shown))
            << where.toStdString() << ": " << button->text().toStdString();
    }
}

void expectInsideScreen(const QWidget *window, const QString &what)
{
    EXPECT_TRUE(available().contains(window->frameGeometry()))
        << what.toStdString() << " " << window->frameGeometry().width() << "x" << window->frameGeometry().height()
        << "+" << window->frameGeometry().x() << "+" << window->frameGeometry().y();
}

// The main window as the program starts it, with the program's look, fonts and window
// rule, and students with long names.
class ScreenFitTest : public testsupport::MainWindowFixture
{
protected:
    static void SetUpTestSuite()
    {
        DesktopLook::apply();
        // The font size of a Debian desktop (GNOME: 11 points), larger than the offscreen
        // default, as the teacher's laptop shows the program.
        QFont font = QApplication::font();
        font.setPointSize(11);
        QApplication::setFont(font);
    }

    void SetUp() override
    {
        settings.KLASSENUNTERSCHEIDUNG = true;
        settings.SELBSTVERSORGUNG_ANZEIGEN = true;
        addStudent(u"Maximiliane"_s, u"Wolkenstein-Trostberg"_s, u"O3"_s);
        addStudent(u"Ida"_s, u"Ay"_s, u"U1"_s);
    }

    void start()
    {
        window().showMaximized();
        window().selectStudent();
        QApplication::processEvents();
    }

    // The window started with the page "Zuverlässigkeit" in front.
    RatingPage *firstRatingPageInFront()
    {
        start();
        window().pageControl()->setCurrentIndex(1);
        window().subPageControl(1)->setCurrentIndex(0);
        QApplication::processEvents();
        return qobject_cast<RatingPage *>(window().page(1, 0));
    }
};

TEST_F(ScreenFitTest, TheMainWindowOpensInsideTheScreenMaximisedRestoredAndAtItsDrawnSize)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    expectInsideScreen(&window(), u"maximiert"_s);
    // The teacher restores the window: on a desktop the window manager frames and places it
    // a moment later.
    window().showNormal();
    std::ignore = QTest::qWaitFor(
        [&] { return !window().isMaximized() && available().contains(window().frameGeometry()); }, 3000);
    expectInsideScreen(&window(), u"wiederhergestellt"_s);
    // The drawn size (1540 × 921) is larger than a laptop screen.
    window().hide();
    window().resize(1540, 921);
    window().show();
    std::ignore =
        QTest::qWaitFor([&] { return window().isVisible() && available().contains(window().frameGeometry()); }, 3000);
    expectInsideScreen(&window(), u"gezeichnete Größe"_s);
}

TEST_F(ScreenFitTest, EveryWindowOpensInsideTheScreenWithWholeButtonCaptions)
{
    start();
    struct WindowCase
    {
        const char *name;
        QKeyCombination keys;
        QWidget *expected;
    };
    const WindowCase cases[] = {
        {"Schülerverwaltung", Qt::CTRL | Qt::SHIFT | Qt::Key_S, window().studentAdministration()},
        {"Einstellungen", Qt::CTRL | Qt::Key_Comma, window().settingsWindow()},
        {"Hilfe", QKeyCombination(Qt::Key_F1), window().helpWindow()},
    };
    for (const WindowCase &c : cases) {
        QWidget *opened = nullptr;
        QTimer::singleShot(0, [&] {
            opened = QApplication::activeModalWidget();
            if (!opened)
                return;
            expectInsideScreen(opened, QString::fromUtf8(c.name));
            expectButtonsShowWholeCaptions(opened, QString::fromUtf8(c.name));
            opened->close();
        });
        QApplication::setActiveWindow(&window());
        QTest::keyClick(&window(), c.keys.key(), c.keys.keyboardModifiers());
        EXPECT_EQ(opened, c.expected) << c.name;
    }
}

TEST_F(ScreenFitTest, PagesScrollWhereTheyAreTallerAndShowWholeButtonCaptions)
{
    start();
    // The pages of "Allgemein" and of the rating areas.
    for (int tab = 0; tab <= 4; ++tab) {
        window().pageControl()->setCurrentIndex(tab);
        QTabWidget *subPages = window().subPageControl(tab);
        for (int sub = 0; sub < subPages->count(); ++sub) {
            subPages->setCurrentIndex(sub);
            QApplication::processEvents();
            const QWidget *sheet = subPages->currentWidget();
            const QString where = subPages->tabText(sub);
            expectButtonsShowWholeCaptions(sheet, where);
            for (const QScrollArea *scroll : sheet->findChildren<QScrollArea *>()) {
                if (!scroll->isVisibleTo(sheet) || !scroll->widget())
                    continue;
                const int hidden = scroll->widget()->height() - scroll->viewport()->height();
                // Whatever does not fit can be scrolled to.
                EXPECT_GE(scroll->verticalScrollBar()->maximum(), hidden) << where.toStdString();
                EXPECT_TRUE(sheet->rect().contains(QRect(scroll->mapTo(sheet, QPoint()), scroll->size())))
                    << where.toStdString();
            }
        }
    }
}

// Buttons and fields: what the teacher clicks or types into.
bool isControl(const QWidget *widget)
{
    if (qobject_cast<const QAbstractButton *>(widget))
        return !qobject_cast<const QTabBar *>(widget->parentWidget());
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QTextEdit *>(widget);
}

// The line edit of an editable drop-down or a date field belongs to it.
bool isPartOfAnotherControl(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        if (isControl(up) || qobject_cast<const QAbstractItemView *>(up))
            return true;
    return false;
}

QScrollArea *scrollBoxAround(const QWidget *widget, const QWidget *root)
{
    for (QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        if (auto *box = qobject_cast<QScrollArea *>(up))
            return box;
    return nullptr;
}

// Each button and field of the sheet lies in the visible part of the window, or inside a
// scroll box where scrolling up and down alone brings it into view.
void expectControlsReachableWithoutSidewaysScrolling(const QWidget *sheet, const QString &where)
{
    const QRect window = sheet->window()->rect();
    for (const QWidget *control : sheet->findChildren<QWidget *>()) {
        if (!isControl(control) || !control->isVisibleTo(sheet) || isPartOfAnotherControl(control, sheet))
            continue;
        const std::string what =
            (where + u": "_s + control->objectName() + u" "_s + control->accessibleName()).toStdString();
        const QScrollArea *box = scrollBoxAround(control, sheet);
        if (!box) {
            const QRect place(control->mapTo(sheet->window(), QPoint()), control->size());
            EXPECT_TRUE(window.contains(place)) << what << " at " << place.x() << "," << place.y();
            continue;
        }
        const QWidget *content = box->widget();
        const QRect place(control->mapTo(content, QPoint()), control->size());
        const QRect boxPlace(box->mapTo(sheet->window(), QPoint()), box->size());
        EXPECT_TRUE(window.contains(boxPlace)) << what << " (Rollbereich)";
        EXPECT_LE(place.right(), box->viewport()->width() - 1) << what << " x=" << place.x();
        EXPECT_LE(place.bottom(), box->viewport()->height() - 1 + box->verticalScrollBar()->maximum())
            << what << " y=" << place.y();
    }
}

TEST_F(ScreenFitTest, EveryButtonAndFieldOfEveryPageIsReachedWithoutSidewaysScrolling)
{
    start();
    for (int tab = 0; tab < window().pageControl()->count(); ++tab) {
        window().pageControl()->setCurrentIndex(tab);
        QTabWidget *subPages = window().subPageControl(tab);
        for (int sub = 0; sub < subPages->count(); ++sub) {
            subPages->setCurrentIndex(sub);
            QApplication::processEvents();
            expectControlsReachableWithoutSidewaysScrolling(
                subPages->currentWidget(), window().pageControl()->tabText(tab) + u" / "_s + subPages->tabText(sub));
        }
    }
}

// Values of the length a school has: each shows whole on the master-data page. Longer ones
// show their beginning and, on pointing at them, the whole value.
TEST_F(ScreenFitTest, TheMasterDataPageShowsWholeValuesAndLooksReadOnlyWhereItIs)
{
    const QString longest =
        u"Dr. Maximiliane Wolkenstein-Trostberg und Friedrich-Wilhelm von Hohenzollern-Sigmaringen (Eltern)"_s;
    const std::pair<const char16_t *, QString> typical[] = {
        {u"ERZIEHUNGSB", u"Martina Mustermann-Schulz (Mutter)"_s},
        {u"SCHULPFLICHTBEGINN", u"2021/22"_s},
        {u"KIGA", u"Städtische Kita Sonnenblume"_s},
        {u"ANSCHRIFT", u"Lindenstraße 12, 45127 Essen"_s},
        {u"KONFESSION", u"römisch-katholisch"_s},
    };
    for (const auto &[column, value] : typical)
        db.exec(u"update SCHUELER set %1 = ?"_s.arg(QString::fromUtf16(column)), {value});
    db.exec(u"update SCHUELER set ERZIEHUNGSB2 = ?"_s, {longest});
    start();
    window().pageControl()->setCurrentIndex(0);
    window().subPageControl(0)->setCurrentIndex(0);
    QApplication::processEvents();
    QWidget *page = window().subPageControl(0)->currentWidget();
    for (const auto &[column, value] : typical) {
        auto *line = page->findChild<QLineEdit *>(QString::fromUtf16(column));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), value);
        const int room = line->contentsRect().width() - 2 * line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        EXPECT_LE(line->fontMetrics().horizontalAdvance(value), room) << QString::fromUtf16(column).toStdString();
        EXPECT_EQ(line->palette().color(QPalette::Base), line->palette().color(QPalette::Window));
    }
    auto *cut = page->findChild<QLineEdit *>(u"ERZIEHUNGSB2"_s);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->cursorPosition(), 0) << "the beginning is in view";
    EXPECT_EQ(cut->toolTip(), longest);
    // What the teacher may change still looks like a field.
    auto *teacher = page->findChild<QLineEdit *>(u"LEHRER1"_s);
    ASSERT_NE(teacher, nullptr);
    EXPECT_NE(teacher->palette().color(QPalette::Base), teacher->palette().color(QPalette::Window));
}

// One notch of the wheel moves a page as far as in any other program: the lines a notch
// scrolls on this desktop, at the height of a line of text.
TEST_F(ScreenFitTest, OneWheelNotchMovesAPageByTheDesktopsLinesPerNotch)
{
    RatingPage *page = firstRatingPageInFront();
    ASSERT_NE(page, nullptr);
    QScrollArea *box = page->scrollBox();
    QScrollBar *bar = box->verticalScrollBar();
    if (bar->maximum() == 0)
        GTEST_SKIP() << "the page fits without scrolling";
    bar->setValue(0);
    const QPoint middle = box->viewport()->rect().center();
    QWheelEvent notch(middle, box->viewport()->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &notch);
    const int expected = QApplication::wheelScrollLines() * page->fontMetrics().lineSpacing();
    EXPECT_GE(bar->value(), std::min(expected, bar->maximum()));
}

TEST_F(ScreenFitTest, TheStudentListShowsWholeColumnTitlesWithoutSidewaysScrolling)
{
    start();
    auto *grid = child<QTableView>(u"DBGrid1"_s);
    int shown = 0;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        ++shown;
        EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column))
            << grid->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ScreenFitTest, TheRatingChartAndGoalBoxesSpanThePageAndTheButtonsStayAboveIt)
{
    RatingPage *page = firstRatingPageInFront();
    ASSERT_NE(page, nullptr);
    const QScrollArea *scroll = page->scrollBox();
    const int room = scroll->viewport()->width();
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(page->chartView()->geometry().right() + 1 + 8, room);
    // The goal boxes share the width: the last ends where the chart ends.
    const auto *evaluation = page->findChild<QPlainTextEdit *>(u"EVALUATION"_s);
    ASSERT_NE(evaluation, nullptr);
    EXPECT_EQ(evaluation->geometry().right(), page->chartView()->geometry().right());
    if (available().width() >= 1900) {
        EXPECT_GT(page->chartView()->width(), 1027) << "a large screen gives the chart more than its drawn width";
    }
    // Saving needs no scrolling at all.
    const auto *save = page->findChild<QPushButton *>(u"ButtonSpeichern"_s);
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(scroll->isAncestorOf(save));
}

} // namespace
