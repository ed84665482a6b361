#include "widgets/ScreenFit.h"
#include "app/widgets/DesktopLook.h"
#include "app/widgets/InfoWindow.h"
#include "config/widgets/SettingsWindow.h"
#include "ratings/widgets/ChartView.h"
#include "ratings/widgets/RatingPage.h"
#include "students/widgets/StudentAdminWindow.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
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
        EXPECT_GE(captionRoom(button), button->fontMetrics().horizontalAdvance(button->text()))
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
};

TEST_F(ScreenFitTest, TheMainWindowOpensInsideTheScreenMaximisedAndAtItsDrawnSize)
{
    start();
    expectInsideScreen(&window(), u"maximiert"_s);
    window().showNormal();
    // The drawn size (1540 × 921) is larger than a laptop screen.
    window().hide();
    window().resize(1540, 921);
    window().show();
    QApplication::processEvents();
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
        {"Info", QKeyCombination(Qt::Key_F1), window().infoWindow()},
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

TEST_F(ScreenFitTest, TheRatingChartKeepsItsDrawnWidthOrUsesALargerScreen)
{
    start();
    window().pageControl()->setCurrentIndex(1);
    window().subPageControl(1)->setCurrentIndex(0);
    QApplication::processEvents();
    auto *page = qobject_cast<RatingPage *>(window().page(1, 0));
    ASSERT_NE(page, nullptr);
    const int drawnWidth = 1027;
    const QScrollArea *scroll = page->scrollBox();
    const int room = scroll->viewport()->width();
    EXPECT_EQ(page->chartView()->width(), std::max(drawnWidth, room - page->chartView()->x() - 8));
    if (available().width() >= 1900) {
        EXPECT_GT(page->chartView()->width(), drawnWidth);
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    }
    // The chart lies wholly on the scrolled content.
    EXPECT_LE(page->chartView()->geometry().right(), scroll->widget()->width());
}

} // namespace
