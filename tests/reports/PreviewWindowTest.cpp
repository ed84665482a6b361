// Tests the preview window offscreen: the whole page in view on opening and after resizing,
// page navigation, zoom, what the page shows, printing through the print dialog (to a PDF
// printer, read back with pdftotext) and the exports.
#include "reports/widgets/PreviewWindow.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::PreviewWindow;

namespace {

// Both items are placed in millimetres: the text ends 30 mm from the top, the square is centred.
// On 210 x 297 the square covers 85 to 125 mm across and 128.5 to 168.5 mm down, so the two never
// overlap on the sizes used here.
report::PreparedPage page(const QSizeF &sizeMm, const QString &text)
{
    report::TextItem item;
    item.rectMm = QRectF(20, 20, 150, 10);
    item.text = text;
    // A black square in the middle of the page shows where the page is painted.
    report::ShapeItem square;
    square.rectMm = QRectF(sizeMm.width() / 2 - 20, sizeMm.height() / 2 - 20, 40, 40);
    square.fill = Qt::black;
    report::PreparedPage p;
    p.sizeMm = sizeMm;
    p.items = {item, square};
    return p;
}

// The middle page is landscape so that the fitting modes meet both shapes in one report. Each page
// carries a text of its own, by which the print and export tests tell the pages apart.
report::PreparedReport threePages()
{
    report::PreparedReport report;
    report.title = u"Vorschautest"_s;
    report.pages = {page({210, 297}, u"Stammdatenblatt Seite eins"_s),
                    page({297, 210}, u"Förderplan quer Seite zwei"_s), page({210, 297}, u"Kindumfeld Seite drei"_s)};
    return report;
}

// Each test gets a fresh window that is already showing the first of three pages. The tests drive
// it through its named actions and measure the page widget against the scroll area's viewport.
class PreviewWindowTest : public ::testing::Test
{
protected:
    PreviewWindowTest()
    {
        window.setReport(threePages());
        window.resize(900, 700);
        window.show();
        // EXPECT and not ASSERT: the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The children are found by object name. findChild gives null when a name no longer
        // matches, and room() and view() would then dereference it.
        scroll = window.findChild<QScrollArea *>(u"Seitenansicht"_s);
        pageNumber = window.findChild<QSpinBox *>(u"Seitennummer"_s);
    }

    // The widget inside the scroll area has the size of the shown page in pixels, so its
    // proportions and zoom can be measured directly.
    QWidget *view() const { return scroll->widget(); }
    // The viewport's size leaves out visible scroll bars, so it is the space a page really has.
    QSize room() const { return scroll->viewport()->size(); }
    QAction *action(const QString &name) const { return window.findChild<QAction *>(name); }

    // The page in view fills the room in one direction and fits in the other.
    void expectWholePageInView()
    {
        // Resizing and changing the zoom mode may leave layout events pending; the sizes are only
        // meaningful once these are handled.
        QCoreApplication::processEvents();
        const QSize shown = view()->size();
        EXPECT_LE(shown.width(), room().width());
        EXPECT_LE(shown.height(), room().height());
        // One direction has to come within 20 pixels of the room, the other may stay far below. In
        // a room of 900 x 600 a portrait page 590 high is only about 417 wide and still passes by
        // its height.
        EXPECT_TRUE(shown.width() >= room().width() - 20 || shown.height() >= room().height() - 20)
            << shown.width() << "x" << shown.height() << " in " << room().width() << "x" << room().height();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    }

    // Declared before the window, so it is constructed first and destroyed last and covers the
    // window's whole life.
    testsupport::MessageCapture messages;
    PreviewWindow window;
    // Both pointers refer to children owned by the window and are valid only as long as it lives.
    QScrollArea *scroll = nullptr;
    QSpinBox *pageNumber = nullptr;
};

TEST_F(PreviewWindowTest, OpensWithTheWholeFirstPageInView)
{
    EXPECT_EQ(window.windowTitle(), u"Vorschau"_s);
    EXPECT_EQ(window.pageCount(), 3);
    EXPECT_EQ(window.currentPage(), 0);
    EXPECT_EQ(window.zoomMode(), PreviewWindow::ZoomMode::WholePage);
    EXPECT_EQ(pageNumber->text(), u"Seite 1 von 3"_s);
    expectWholePageInView();
    // A4 portrait keeps its proportions.
    EXPECT_NEAR(double(view()->height()) / view()->width(), 297.0 / 210.0, 0.01);

    // A wide, low window makes the height the limit, and the page has to be fitted again without
    // any action being triggered.
    window.resize(1200, 500);
    expectWholePageInView();
}

TEST_F(PreviewWindowTest, ThePageIsPaintedAtItsScale)
{
    const QImage shown = view()->grab().toImage();
    // Taken from the grabbed image and not from the widget, so a device pixel ratio above 1
    // cancels out. An image 420 pixels wide gives 2 pixels per mm, and the point (105, 148.5)
    // falls on pixel (210, 297).
    const double pixelsPerMm = shown.width() / 210.0;
    const auto pixelAt = [&](double xMm, double yMm) {
        return shown.pixelColor(int(xMm * pixelsPerMm), int(yMm * pixelsPerMm));
    };
    // The probes lie 8.5 mm above and 15 mm left of the square's edges, so small rounding does not
    // matter while a wrong scale or offset does.
    EXPECT_EQ(pixelAt(105, 148.5), QColor(Qt::black)) << "inside the square";
    EXPECT_EQ(pixelAt(105, 120), QColor(Qt::white)) << "above the square";
    EXPECT_EQ(pixelAt(70, 148.5), QColor(Qt::white)) << "left of the square";
}

TEST_F(PreviewWindowTest, NavigatesThroughThePages)
{
    struct Step
    {
        std::function<void()> act;
        // Counted from 0 like currentPage(), whereas the spin box counts from 1.
        int expectedPage;
    };
    // The steps build on one another, each starting on the page the one before left, so their
    // order matters. Setting the spin box to 3 gives index 2; the out-of-range indexes 7 and -3
    // end on the last and first page.
    const QList<Step> steps {
        {[&] { action(u"Nächste Seite"_s)->trigger(); }, 1},
        {[&] { action(u"Nächste Seite"_s)->trigger(); }, 2},
        {[&] { action(u"Nächste Seite"_s)->trigger(); }, 2}, // stays on the last page
        {[&] { action(u"Erste Seite"_s)->trigger(); }, 0},
        {[&] { action(u"Vorherige Seite"_s)->trigger(); }, 0}, // stays on the first page
        {[&] { action(u"Letzte Seite"_s)->trigger(); }, 2},
        {[&] { action(u"Vorherige Seite"_s)->trigger(); }, 1},
        {[&] { pageNumber->setValue(3); }, 2},
        {[&] { window.setCurrentPage(7); }, 2},
        {[&] { window.setCurrentPage(-3); }, 0},
    };
    for (int n = 0; n < steps.size(); ++n) {
        SCOPED_TRACE(n);
        steps[n].act();
        const int expected = steps[n].expectedPage;
        EXPECT_EQ(window.currentPage(), expected);
        EXPECT_EQ(pageNumber->text(), u"Seite %1 von 3"_s.arg(expected + 1));
        // Actions that lead nowhere are disabled: both backward ones on index 0, both forward ones
        // on index 2.
        EXPECT_EQ(action(u"Erste Seite"_s)->isEnabled(), expected > 0);
        EXPECT_EQ(action(u"Vorherige Seite"_s)->isEnabled(), expected > 0);
        EXPECT_EQ(action(u"Nächste Seite"_s)->isEnabled(), expected < 2);
        EXPECT_EQ(action(u"Letzte Seite"_s)->isEnabled(), expected < 2);
    }
}

TEST_F(PreviewWindowTest, TheLandscapePageIsAlsoWholeInView)
{
    window.nextPage();
    expectWholePageInView();
    // The ratio is width to height here, the reverse of the portrait check. The tolerance covers
    // rounding to whole pixels.
    EXPECT_NEAR(double(view()->width()) / view()->height(), 297.0 / 210.0, 0.01);
}

TEST_F(PreviewWindowTest, ZoomsInStepsAndBackToFittingModes)
{
    const double whole = window.zoom();
    action(u"Vergrößern"_s)->trigger();
    EXPECT_EQ(window.zoomMode(), PreviewWindow::ZoomMode::Factor);
    const double larger = window.zoom();
    EXPECT_GT(larger, whole);
    action(u"Vergrößern"_s)->trigger();
    EXPECT_GT(window.zoom(), larger);
    const QSize big = view()->size();
    action(u"Verkleinern"_s)->trigger();
    // One step back gives exactly the zoom of the step before, so zooming out retraces the steps
    // of zooming in.
    EXPECT_DOUBLE_EQ(window.zoom(), larger);
    EXPECT_LT(view()->width(), big.width());

    // A fixed zoom stays when the window changes its size.
    window.resize(700, 600);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(window.zoom(), larger);

    // Zooming stops at its smallest and largest step.
    for (int n = 0; n < 20; ++n)
        window.zoomOut();
    // Twenty calls have to be enough to reach the end of the steps; one more call must then leave
    // the zoom unchanged. The same holds for zooming in below.
    const double smallest = window.zoom();
    window.zoomOut();
    EXPECT_DOUBLE_EQ(window.zoom(), smallest);
    for (int n = 0; n < 20; ++n)
        window.zoomIn();
    const double largest = window.zoom();
    window.zoomIn();
    EXPECT_DOUBLE_EQ(window.zoom(), largest);
    EXPECT_GT(largest, smallest * 10);

    action(u"Seitenbreite"_s)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.zoomMode(), PreviewWindow::ZoomMode::PageWidth);
    EXPECT_LE(view()->width(), room().width());
    EXPECT_GE(view()->width(), room().width() - 20);
    EXPECT_GT(view()->height(), room().height()) << "a portrait page is taller than the window at its width";

    action(u"Ganze Seite"_s)->trigger();
    EXPECT_EQ(window.zoomMode(), PreviewWindow::ZoomMode::WholePage);
    expectWholePageInView();
}

// The "-" argument sends the text to standard output. A tool that cannot be started, takes over 30
// seconds or returns an error fails the test, and the empty result then contains none of the
// expected texts either.
QString pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed";
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

TEST_F(PreviewWindowTest, PrintsThePagesChosenInThePrintDialog)
{
    struct Case
    {
        QPrinter::PrintRange range;
        // Page numbers counted from 1, used with PageRange; the other ranges leave them at 0.
        int from, to;
        QStringList expected;
    };
    const QStringList texts {u"Stammdatenblatt Seite eins"_s, u"Förderplan quer Seite zwei"_s,
                             u"Kindumfeld Seite drei"_s};
    const QList<Case> cases {
        {QPrinter::AllPages, 0, 0, texts},
        {QPrinter::PageRange, 2, 3, texts.mid(1)},
        {QPrinter::CurrentPage, 0, 0, texts.mid(1, 1)}, // the preview shows page 2
    };
    // Index 1 is the second page, which gives the CurrentPage case an answer different from the
    // first page.
    window.setCurrentPage(1);
    testsupport::TempFolder folder;
    for (int n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        const QString path = folder.file(u"druck%1.pdf"_s.arg(n));
        // This function takes the place of the dialog: it sets up the printer as a user would and
        // returns true for accepted. It captures by reference, so the action has to be triggered
        // within the same round of the loop.
        window.setPrintDialog([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPrintRange(cases[n].range);
            printer.setFromTo(cases[n].from, cases[n].to);
            return true;
        });
        action(u"Drucken"_s)->trigger();
        const QString printed = pdfText(path);
        // Compares presence with expectation for all three texts, so a page printed without being
        // chosen fails as well as a missing one.
        for (const QString &text : texts)
            EXPECT_EQ(printed.contains(text), cases[n].expected.contains(text)) << text.toStdString();
        for (qsizetype i = 1; i < cases[n].expected.size(); ++i)
            EXPECT_LT(printed.indexOf(cases[n].expected[i - 1]), printed.indexOf(cases[n].expected[i]));
    }
    EXPECT_TRUE(messages.messages().isEmpty());

    // A cancelled print dialog prints nothing.
    const QString never = folder.file(u"nie.pdf"_s);
    // The printer is fully set up before false is returned, so only the return value can keep the
    // file from being written.
    window.setPrintDialog([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(never);
        return false;
    });
    window.print();
    EXPECT_FALSE(QFileInfo::exists(never));
}

TEST_F(PreviewWindowTest, ExportsToPdfAndRtfWithoutConfirmation)
{
    testsupport::TempFolder folder;
    QString chosen;
    testsupport::FileDialogCapture dialogs;
    // The answer reads chosen at the time the dialog is asked for, so each step below sets the
    // path first and then starts the export.
    dialogs.answerWith([&](const testsupport::FileDialogCapture::Dialog &) { return chosen; });

    chosen = folder.file(u"vorschau.pdf"_s);
    action(u"PDF speichern"_s)->trigger();
    EXPECT_TRUE(pdfText(chosen).contains(u"Kindumfeld Seite drei"_s));

    chosen = folder.file(u"vorschau.rtf"_s);
    action(u"RTF speichern"_s)->trigger();
    EXPECT_TRUE(folder.readFile(u"vorschau.rtf"_s).startsWith("{\\rtf1"));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'|').toStdString();

    // A failed export shows the writer's error; a cancelled one nothing.
    chosen = folder.file(u"fehlt/vorschau.rtf"_s);
    window.exportRtf();
    // ASSERT, because the next lines index the first message.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(u"Die RTF-Datei"_s));
    // An empty path is the answer of a cancelled file dialog. The count stays at 1, the message of
    // the failed export before it.
    chosen.clear();
    window.exportPdf();
    EXPECT_EQ(messages.messages().size(), 1);
}

TEST(PreviewWindowEmpty, AReportWithoutPagesShowsNothingAndOffersNothing)
{
    PreviewWindow window;
    window.setReport({});
    window.show();
    EXPECT_EQ(window.pageCount(), 0);
    // With no pages the index is -1, not 0, and moving forward must not change that.
    EXPECT_EQ(window.currentPage(), -1);
    for (const QString &name : {u"Drucken"_s, u"PDF speichern"_s, u"RTF speichern"_s, u"Nächste Seite"_s})
        EXPECT_FALSE(window.findChild<QAction *>(name)->isEnabled()) << name.toStdString();
    window.nextPage();
    EXPECT_EQ(window.currentPage(), -1);
}

} // namespace
