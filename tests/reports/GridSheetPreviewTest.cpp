#include "grids/GridModel.h"
#include "grids/widgets/GridCell.h"
#include "grids/widgets/GridPage.h"
#include "reports/GridSheet.h"
#include "reports/engine/Fonts.h"
#include "reports/widgets/PreviewWindow.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class GridSheetPreviewTest : public testsupport::MainWindowFixture
{
protected:
    static void SetUpTestSuite() { report::installReportFonts(); }
};

// The teacher marks a cell of "Deutsch 5/6" and clicks "Druck": the mark is saved and the
// preview opens with the grid's three pages, the cell's box filled in its print colour.
TEST_F(GridSheetPreviewTest, DruckOnAGridPageShowsItsSheetInThePreview)
{
    const int student = addStudent(u"Mia"_s, u"Sommer"_s);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().selectStudent();
    const PagePlace place {MainTab::Deutsch, 3};
    window().subPageControl(place.tabIndex())->setCurrentIndex(place.subTab);
    window().pageControl()->setCurrentIndex(place.tabIndex());
    QApplication::processEvents();
    auto *page = qobject_cast<GridPage *>(window().page(place.tabIndex(), place.subTab));
    ASSERT_NE(page, nullptr);
    GridCell *cell = page->cell(1, 1);
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell, Qt::LeftButton);
    QTest::mouseClick(cell, Qt::LeftButton); // level 2: pale green in print

    QPushButton *druck = nullptr;
    for (QPushButton *button : page->findChildren<QPushButton *>())
        if (QString(button->text()).remove(u'&') == u"Druck"_s)
            druck = button;
    ASSERT_NE(druck, nullptr);

    int pages = -1;
    QString title;
    QColor firstBox;
    // "PDF speichern" in the preview proposes the sheet's own name, as the other forms do.
    testsupport::TempFolder folder;
    testsupport::FileDialogCapture dialogs;
    const QString chosen = folder.file(u"raster.pdf"_s);
    dialogs.answer(chosen);
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<report::PreviewWindow *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        pages = preview->pageCount();
        title = preview->report().title;
        const QRectF box = report::itemBoxRect(1, 1).translated(10, 5);
        for (const report::Item &item : preview->report().pages[0].items)
            if (const auto *text = std::get_if<report::TextItem>(&item); text && text->rectMm == box)
                firstBox = text->fill;
        if (QAction *save = preview->findChild<QAction *>(u"PDF speichern"_s))
            save->trigger();
        preview->reject();
    });
    QTest::mouseClick(druck, Qt::LeftButton);

    EXPECT_EQ(pages, 3);
    EXPECT_EQ(title, u"Kompetenzraster Deutsch 5/6"_s);
    ASSERT_EQ(dialogs.dialogs().size(), 1);
    const QString proposed = dialogs.dialogs().first().request.proposedName;
    EXPECT_TRUE(proposed.startsWith(u"Kompetenzraster_Deutsch_5-6_Mia_Sommer_"_s)) << proposed.toStdString();
    EXPECT_TRUE(proposed.endsWith(u".pdf"_s)) << proposed.toStdString();
    EXPECT_TRUE(QFileInfo(chosen).size() > 0);
    EXPECT_EQ(firstBox, QColor(192, 220, 192));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(db.exec(u"select FELD1_1 from DEUTSCH56 where SCHUELER_ID = ?"_s, {student}).toInt(), 2);
}

} // namespace
