#include "PdfText.h"

#include "reports/CompositeReport.h"
#include "reports/PdfWriter.h"
#include "reports/RtfWriter.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/PagePainter.h"
#include "reports/engine/Report.h"
#include "reports/widgets/PrinterOutput.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// Slack allowed either way when a position or page size is compared. The Carlito offset below
// comes to about 0.855 mm (0.202 × 12 pt × 25.4 / 72), which is more than this slack, so it has to
// be added to the expected top and cannot be absorbed here.
constexpr double TOLERANCE_MM = 0.5;
// Carlito's line starts with its Windows ascent (0.952 em) at the top of the box, while the
// PDF declares the font's ascent as 0.750 em; the reader's word box thus starts 0.202 em
// lower than the object.
constexpr double CARLITO_12PT_WORD_OFFSET_MM = 0.202 * 12 * 25.4 / 72;

// The rectangle is an absolute position on the page, as no band or margin is involved. Fields not
// set here keep the defaults of TextItem.
TextItem textAt(const QRectF &rectMm, const QString &content, const FontSpec &font = {})
{
    TextItem item;
    item.rectMm = rectMm;
    item.text = content;
    item.font = font;
    return item;
}

PictureItem pictureAt(const QRectF &rectMm, const QImage &image, bool keepAspect)
{
    PictureItem item;
    item.rectMm = rectMm;
    item.image = image;
    item.keepAspect = keepAspect;
    return item;
}

// Makes a finished page without running the layout. The text box starts 10 mm from the left and
// top edges, so a test can expect the first word at x = 10 whatever the paper size.
PreparedPage pageWith(const QSizeF &sizeMm, const QString &content)
{
    PreparedPage page;
    page.sizeMm = sizeMm;
    page.items = {textAt(QRectF(10, 10, 80, 5), content)};
    return page;
}

// The fonts are installed once, before the first test of the suite, because the expected positions
// and font names depend on them. GoogleTest creates a new fixture object for each test, so each
// test gets its own folder member.
class PdfOutputTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    testsupport::TempFolder folder;
};

// A landscape page with texts in the three mapped families and in three alignments.
Report fontReport()
{
    Report report(u"Schriftprobe"_s);
    // The 10 mm margin is the constant 10 in the expected positions: an object at x = 9 in a band
    // stands at 19 mm on the page. A4 landscape leaves 277 mm between the margins, and the
    // rightmost object ends at 238 + 38 = 276.
    ReportPage page = ReportPage::a4Landscape(u"Page1"_s, 10);
    FontSpec calibri {u"Calibri"_s, 12, false, true, true};
    FontSpec tahoma {u"Tahoma"_s, 10};
    // A single title band starts at the top margin, so an object's y within the band plus 10 is
    // its y on the page. Changing a rectangle here means changing the numbers in the position
    // tests for both the PDF writer and the printer.
    page.bands = {makeBand(u"Title"_s, BandKind::Title, 100,
                           {
                               text(u"A"_s, QRectF(9, 0, 105, 7), u"Arialzeile links"_s, arial(14, true)),
                               text(u"B"_s, QRectF(5, 20, 162, 5), u"Calibrizeile kursiv"_s, calibri),
                               text(u"C"_s, QRectF(1, 30, 60, 5), u"Tahomazeile"_s, tahoma),
                               text(u"D"_s, QRectF(238, 40, 38, 5), u"Rechtsbündig"_s, arial(10), HAlign::Right),
                               text(u"E"_s, QRectF(75, 50, 130, 6), u"Mitte"_s, arial(14), HAlign::Center),
                           })};
    report.pages = {page};
    return report;
}

TEST_F(PdfOutputTest, TextsStandWhereTheLayoutPutsThem)
{
    Report report = fontReport();
    const QString pdf = folder.file(u"probe.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(report.prepare(), pdf)));

    const QList<pdftext::Page> pages = pdftext::read(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].widthMm, 297, TOLERANCE_MM);
    EXPECT_NEAR(pages[0].heightMm, 210, TOLERANCE_MM);

    // Holds the first word of a left-aligned text with the place of its box on the page. The first
    // word is enough, as its left edge is the left edge of the object.
    struct Expected
    {
        const char16_t *word;
        double left;
        double top;
    };
    // Each sum is margin plus object offset. Calibrizeile is expected at a top of 10 + 20 + 0.855
    // = 30.855 mm, while the other two need no correction within the tolerance.
    const Expected left[] = {
        {u"Arialzeile", 10 + 9, 10 + 0},
        {u"Calibrizeile", 10 + 5, 10 + 20 + CARLITO_12PT_WORD_OFFSET_MM},
        {u"Tahomazeile", 10 + 1, 10 + 30},
    };
    for (const Expected &e : left) {
        const QRectF word = pages[0].find(QString::fromUtf16(e.word));
        // A word that was not found comes back as a null rectangle. Stopping here names the
        // missing word instead of reporting two misleading distances from zero.
        ASSERT_FALSE(word.isNull()) << QString::fromUtf16(e.word).toStdString();
        EXPECT_NEAR(word.left(), e.left, TOLERANCE_MM) << QString::fromUtf16(e.word).toStdString();
        EXPECT_NEAR(word.top(), e.top, TOLERANCE_MM) << QString::fromUtf16(e.word).toStdString();
    }
    // With right alignment the left edge depends on the width of the text, so the right edge is
    // compared: 10 + 238 + 38 = 286 mm. A missing word would yield 0 and fail as well.
    const QRectF right = pages[0].find(u"Rechtsbündig"_s);
    EXPECT_NEAR(right.right(), 10 + 238 + 38, TOLERANCE_MM);
    const QRectF centred = pages[0].find(u"Mitte"_s);
    // The 65 is half of the box width of 130 mm, which puts the centre at 150 mm.
    EXPECT_NEAR(centred.center().x(), 10 + 75 + 65, TOLERANCE_MM);
}

// A box that clips its text shows only the lines that fit whole, and the file holds no more:
// a reader searching or copying the PDF finds no word the paper does not show, and no line
// is sliced at the box's bottom. The last line shown ends in the mark of the cut. A box that
// does not clip keeps every word.
TEST_F(PdfOutputTest, ClippedTextLeavesNoHiddenWordsInTheFile)
{
    QStringList words;
    for (int n = 1; n <= 60; ++n)
        words.append(u"wort%1"_s.arg(n));
    const struct
    {
        const char *name;
        bool clip;
        VAlign vAlign;
    } cases[] = {{"clipped", true, VAlign::Top}, {"not clipped", false, VAlign::Top}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Report report(u"Abschnitt"_s);
        ReportPage page = ReportPage::a4Portrait(u"Page1"_s, 10);
        // Two lines and most of a third (which starts inside and ends below the box).
        ReportObject box = text(u"Memo1"_s, QRectF(0, 0, 60, 10), words.join(u' '), arial(10));
        box.clip = c.clip;
        box.vAlign = c.vAlign;
        page.bands = {makeBand(u"Title"_s, BandKind::Title, 12, {box})};
        report.pages = {page};
        const QString pdf = folder.file(u"clip.pdf"_s);
        ASSERT_TRUE(testsupport::succeeded(writePdf(report.prepare(), pdf)));
        const QList<pdftext::Page> pages = pdftext::read(pdf);
        ASSERT_EQ(pages.size(), 1);
        QStringList printed;
        double lowest = 0;
        for (const pdftext::Word &word : pages[0].words) {
            printed.append(word.text);
            lowest = std::max(lowest, word.rectMm.bottom());
        }
        if (!c.clip) {
            EXPECT_EQ(printed, words);
            continue;
        }
        // The words shown are the text's beginning, in order, and all stand inside the box.
        ASSERT_GE(printed.size(), 3);
        EXPECT_LT(printed.size(), words.size());
        ASSERT_TRUE(printed.last().endsWith(QChar(0x2026))) << printed.join(u' ').toStdString();
        printed.last().chop(1);
        EXPECT_EQ(printed, words.mid(0, printed.size()));
        EXPECT_LE(lowest, 10 + 10 + TOLERANCE_MM);
        // On paper, too: no strip of glyph tops below the box.
        const QImage image = pdftext::render(pdf, 1, 150, folder.file(u"clip"_s));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(pdftext::inkIn(image, 210, QRectF(10, 20.2, 60, 5)), 0);
        EXPECT_GT(pdftext::inkIn(image, 210, QRectF(10, 10, 60, 10)), 0);
    }
}

TEST_F(PdfOutputTest, JustifiedTextFillsItsLinesExceptTheLast)
{
    Report report(u"Blocksatz"_s);
    ReportPage page = ReportPage::a4Portrait(u"Page1"_s);
    // The paragraph has to wrap at least once at 100 mm width, and its last line has to stay short
    // and end in Schluss. A new wording must keep both properties or the checks below lose their
    // meaning.
    const QString paragraph = u"Anton besucht die Schule regelmäßig und pünktlich. Er erledigt Aufgaben im Unterricht "
                              u"vollständig und immer gewissenhaft. Schluss"_s;
    // The box runs from 10 to 110 mm within the band. With the page's left margin that makes 20 to
    // 120 mm on paper, the two edges compared below.
    page.bands = {makeBand(u"Title"_s, BandKind::Title, 50,
                           {text(u"P"_s, QRectF(10, 0, 100, 30), paragraph, arial(10), HAlign::Justify)})};
    report.pages = {page};
    const QString pdf = folder.file(u"block.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(report.prepare(), pdf)));
    const QList<pdftext::Page> pages = pdftext::read(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Group the words into lines by their top.
    QList<QList<pdftext::Word>> lines;
    for (const pdftext::Word &w : pages[0].words) {
        // A word opens a new line when its top is more than 1 mm away from that of the current
        // line's first word. This relies on the words arriving line by line, since a word is
        // compared with the latest line and no earlier one.
        if (lines.isEmpty() || std::abs(lines.last().first().rectMm.top() - w.rectMm.top()) > 1)
            lines.append(QList<pdftext::Word>());
        lines.last().append(w);
    }
    // With a single line the loop would find no justified line, because the last one is exempt
    // from the right-edge check.
    ASSERT_GE(lines.size(), 2);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].first().rectMm.left(), 20, TOLERANCE_MM);
        // Lines before the last must reach the right edge of the box at 120 mm, which is what
        // justifying does to them.
        if (i + 1 < lines.size()) {
            EXPECT_NEAR(lines[i].last().rectMm.right(), 120, TOLERANCE_MM) << i;
        }
    }
    EXPECT_EQ(lines.last().last().text, u"Schluss"_s);
    // The last line must end at least 10 mm short of the box edge at 120, so stretching it like
    // the others would fail.
    EXPECT_LT(lines.last().last().rectMm.right(), 110);
}

TEST_F(PdfOutputTest, FontsAreTheMetricTwinsAndEmbedded)
{
    Report report = fontReport();
    const QString pdf = folder.file(u"fonts.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(report.prepare(), pdf)));
    // pdffonts prints a heading and a row of dashes first, and mid(2) drops both.
    const QStringList lines = pdftext::tool(u"pdffonts"_s, pdf).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // The names are compared whole or after the "+" of a subset tag, so LiberationSans-Bold does
    // not count as a match for LiberationSans.
    for (const char16_t *family : {u"LiberationSans-Bold", u"LiberationSans", u"Carlito-Italic"}) {
        const QString name = QString::fromUtf16(family);
        bool found = false;
        for (const QString &line : lines) {
            // A font type such as "CID TrueType" contains a blank and splits into two columns, so
            // positions counted from the left would shift. Only the name is taken from the front.
            const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
            // Subsets may carry a tag: "ABCDEF+LiberationSans".
            if (columns.isEmpty() || (columns[0] != name && !columns[0].endsWith(u'+' + name)))
                continue;
            found = true;
            // name type encoding emb sub uni object ID: "emb" is the fourth column from the end.
            EXPECT_EQ(columns.at(columns.size() - 5), u"yes"_s) << line.toStdString();
        }
        EXPECT_TRUE(found) << name.toStdString() << " not in\n" << lines.join(u'\n').toStdString();
    }
}

TEST_F(PdfOutputTest, DocumentCarriesTitleCreatorAndVersion)
{
    Report report = fontReport();
    const QString pdf = folder.file(u"info.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(report.prepare(), pdf)));
    const QString info = pdftext::tool(u"pdfinfo"_s, pdf);
    // The title is the name that fontReport() gives its Report. pdfinfo pads its labels with
    // blanks, so the pattern accepts any run of them.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+Schriftprobe"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Creator:\\s+Kalvio"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"PDF version:\\s+1.6"_s))) << info.toStdString();
    // The line break after the 1 keeps counts such as 10 or 12 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s))) << info.toStdString();
}

TEST_F(PdfOutputTest, PagesKeepTheirOwnPaperSize)
{
    PreparedReport report;
    // An upright page is followed by a landscape one, so a writer that applied the first page's
    // size to the whole file would fail on the second width.
    report.pages = {pageWith(QSizeF(210, 297), u"hoch"_s), pageWith(QSizeF(297, 210), u"quer"_s)};
    const QString pdf = folder.file(u"sizes.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(report, pdf)));
    const QList<pdftext::Page> pages = pdftext::read(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_NEAR(pages[0].widthMm, 210, TOLERANCE_MM);
    EXPECT_NEAR(pages[1].widthMm, 297, TOLERANCE_MM);
    EXPECT_EQ(pages[0].text(), u"hoch"_s);
    EXPECT_EQ(pages[1].text(), u"quer"_s);
    // Checks that the change of paper size leaves scale and origin alone: the text still starts 10
    // mm from the left edge.
    EXPECT_NEAR(pages[1].find(u"quer"_s).left(), 10, TOLERANCE_MM);
}

TEST_F(PdfOutputTest, UnwritableTargetGivesAGermanMessageAndNoFile)
{
    // A regular file takes the place where the path needs a folder. Opening the target therefore
    // fails whatever rights the user running the test has.
    ASSERT_TRUE(folder.writeFile(u"kein_ordner"_s, "x"));
    const QString pdf = folder.file(u"kein_ordner/plan.pdf"_s);
    Report report = fontReport();
    const Outcome<> written = writePdf(report.prepare(), pdf);
    const QString error = written.text();
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(u"Die PDF-Datei "_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"konnte nicht geschrieben werden"_s)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A disk without room for the file: the write fails with the German reason and the file that
// was there keeps its bytes, for both file outputs. A small report lies whole in the write
// buffer until the end, where a lost failure would leave an empty file reported as written.
TEST_F(PdfOutputTest, AFullDiskFailsInGermanAndKeepsThePreviousFile)
{
    // Pairs a writer with its target name. The std::function gives both writers one signature, so
    // the same steps run for PDF and RTF.
    struct Case
    {
        const char *name;
        QString file;
        std::function<Outcome<>(const PreparedReport &, const QString &)> write;
    };
    const Case cases[] = {
        {"pdf", u"plan.pdf"_s, [](const PreparedReport &r, const QString &p) { return writePdf(r, p); }},
        {"rtf", u"plan.rtf"_s, [](const PreparedReport &r, const QString &p) { return writeRtf(r, p); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SmallDisk disk(256 * 1024);
        // GTEST_SKIP returns from the test function, so where the small disk cannot be mounted,
        // the remaining cases are skipped too.
        if (!disk.isMounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        QFile previous(disk.file(c.file));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("vorher");
        previous.close();
        // Has to come after the previous file is written and closed, as that file needs room on
        // the same disk.
        disk.fill(1024);

        Report report = fontReport();
        const Outcome<> written = c.write(report.prepare(), disk.file(c.file));
        EXPECT_FALSE(written);
        EXPECT_TRUE(written.text().contains(u"Der Datenträger ist voll."_s)) << written.text().toStdString();
        // The listing below expects a single file on the disk, so what fill() took up is released
        // before the folder is examined.
        disk.unfill();
        ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
        EXPECT_EQ(previous.readAll(), QByteArray("vorher"));
        // Hidden files are listed as well, so a temporary file left behind by the failed write
        // would be noticed even if its name starts with a dot.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList {c.file});
    }
}

TEST_F(PdfOutputTest, RewritingReplacesTheFileWhole)
{
    const QString pdf = folder.file(u"neu.pdf"_s);
    ASSERT_TRUE(folder.writeFile(u"neu.pdf"_s, "alter Inhalt"));
    Report report = fontReport();
    ASSERT_TRUE(testsupport::succeeded(writePdf(report.prepare(), pdf)));
    // The header must be the very first bytes, so neither output appended to the old content nor a
    // file left as it was would pass.
    EXPECT_TRUE(folder.readFile(u"neu.pdf"_s).startsWith("%PDF-1.6"));
    EXPECT_EQ(pdftext::read(pdf).size(), 1);
}

// Painting onto an image: fills, frames, clipping and pictures land on the right pixels.
TEST_F(PdfOutputTest, PainterClipsFillsAndScalesPictures)
{
    // At 10 pixels per millimetre the canvas covers 100 × 100 mm, and a position of 38 mm is pixel
    // 380.
    const double pxPerMm = 10;
    QImage canvas(1000, 1000, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QImage logo(200, 100, QImage::Format_RGB32); // 2:1
    logo.fill(Qt::red);
    PreparedPage page;
    // 12 pt are 4.23 mm, so the 5 mm high box has room for the first of the four lines and the
    // others have to be cut.
    TextItem clipped = textAt(QRectF(10, 10, 30, 5), u"Zeile eins\nZeile zwei\nZeile drei\nZeile vier"_s, arial(12));
    clipped.fill = QColor(Qt::yellow);
    page.items = {
        clipped,
        pictureAt(QRectF(50, 10, 40, 40), logo, true),
        pictureAt(QRectF(50, 60, 40, 20), logo, false),
        ShapeItem {QRectF(10, 60, 20, 20), QColor(Qt::blue), Frame {}, Region::Body},
    };
    {
        // The inner block ends the painter before the canvas is read, so that painting is finished
        // when the pixels are sampled.
        QPainter painter(&canvas);
        paintPage(painter, page, pxPerMm);
    }
    auto at = [&](double xMm, double yMm) { return canvas.pixelColor(int(xMm * pxPerMm), int(yMm * pxPerMm)); };
    // The fill stays inside its box; the lines beyond the 5 mm box are cut off.
    EXPECT_EQ(at(38, 11), QColor(Qt::yellow));
    // The box ends at 10 + 30 = 40 mm, so this point lies 1 mm outside it.
    EXPECT_EQ(at(41, 11), QColor(Qt::white));
    bool inkBelow = false;
    // Rows 155 to 299 are 15.5 mm to just under 30 mm, starting half a millimetre below the box,
    // and the columns span its width. Any pixel that is not white counts, so fill running over the
    // edge is caught as well as text.
    for (int y = 155; y < 300; ++y)
        for (int x = 100; x < 400; ++x)
            inkBelow = inkBelow || canvas.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_FALSE(inkBelow);
    bool inkInside = false;
    // Searches the box itself for dark pixels. Yellow has a qGray value of 215, so the limit of
    // 100 accepts text but not the fill. Without this check a box that lost all its text would
    // pass.
    for (int y = 100; y < 150; ++y)
        for (int x = 100; x < 400; ++x)
            inkInside = inkInside || qGray(canvas.pixel(x, y)) < 100;
    EXPECT_TRUE(inkInside);
    // Keep-aspect: 40 × 20 mm at the top-left of the 40 × 40 frame, nothing below.
    EXPECT_EQ(at(70, 20), QColor(Qt::red));
    EXPECT_EQ(at(70, 40), QColor(Qt::white));
    // Stretched: the whole frame.
    EXPECT_EQ(at(89, 79), QColor(Qt::red));
    EXPECT_EQ(at(20, 70), QColor(Qt::blue));
}

TEST_F(PdfOutputTest, CompositeCollectsPagesAndDropsItsEmptyFirstPage)
{
    CompositeReport composite;
    // A new composite already counts one page, the empty one deleted below. Appending one page and
    // then two therefore gives 1 + 1 + 2 = 4.
    EXPECT_EQ(composite.pageCount(), 1);
    Report a = fontReport();
    composite.append(a.prepare());
    PreparedReport b;
    b.pages = {pageWith(QSizeF(210, 297), u"Zweite Seite"_s), pageWith(QSizeF(210, 297), u"Dritte Seite"_s)};
    composite.append(b);
    ASSERT_EQ(composite.pageCount(), 4);
    // Valid indexes run from 0 to 3 here. The one just past the end and a negative one must be
    // refused, and the three pages read back later show that neither removed anything.
    EXPECT_FALSE(composite.deletePage(4));
    EXPECT_FALSE(composite.deletePage(-1));
    ASSERT_TRUE(composite.deletePage(0));

    const QString pdf = folder.file(u"alle.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(composite.report(), pdf)));
    const QList<pdftext::Page> pages = pdftext::read(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages[0].find(u"Arialzeile links"_s).isNull());
    EXPECT_EQ(pages[1].text(), u"Zweite Seite"_s);
    EXPECT_EQ(pages[2].text(), u"Dritte Seite"_s);

    // prepare() discards the collected pages and starts again with a single empty one, so it must
    // not be called between append() and writing the file.
    composite.prepare();
    EXPECT_EQ(composite.pageCount(), 1);
    EXPECT_TRUE(composite.report().pages[0].items.isEmpty());
}

// One selection attempt: the length of the printer list, the zero-based index asked for and
// whether a name should result.
struct PrinterCase
{
    int printers;
    int index;
    bool ok;
};

TEST(PrinterSelectionTest, IndexChoosesFromTheListOrGivesAGermanMessage)
{
    // With three printers, 2 is the last valid index and 3 the first beyond it. An empty list has
    // no valid index, so 0 is refused there too.
    const PrinterCase cases[] = {
        {3, 0, true}, {3, 2, true}, {3, 3, false}, {3, -1, false}, {0, 0, false}, {0, -1, false},
    };
    for (const PrinterCase &c : cases) {
        QStringList names;
        for (int i = 0; i < c.printers; ++i)
            names.append(u"Drucker %1"_s.arg(i));
        const Outcome<QString> name = selectPrinter(names, c.index);
        EXPECT_EQ(name.ok(), c.ok) << c.printers << "/" << c.index;
        // The value is read only after a success, and a success must leave the message empty. A
        // refusal has to explain itself in the text.
        if (c.ok) {
            EXPECT_EQ(name.value(), names.at(c.index));
            EXPECT_TRUE(name.text().isEmpty());
        } else {
            EXPECT_TRUE(name.text().contains(u"Drucker"_s)) << name.text().toStdString();
        }
    }
}

// No print queue exists on the build machines: printing on a number beyond the system's
// list must refuse with the message and print nothing.
TEST(PrinterSelectionTest, MissingPrinterPrintsNothing)
{
    // The length of the list is one more than its last index, so the number is invalid whether or
    // not the machine has printers.
    const int beyond = int(QPrinterInfo::availablePrinters().size());
    PreparedReport report;
    // One blank page is enough to keep the report from being empty, so the lack of pages is no
    // reason to refuse it.
    report.pages = {PreparedPage {}};
    const Outcome<> printed = printReport(report, beyond);
    EXPECT_FALSE(printed);
    EXPECT_FALSE(printed.text().isEmpty());
}

// The printer path paints like the PDF writer: a PDF printer shows the same positions.
TEST_F(PdfOutputTest, PrinterPaintsPagesAtTheirPositions)
{
    QPrinter printer(QPrinter::HighResolution);
    // Writing to a PDF file lets the printer path run without a print queue and makes its result
    // readable with pdftext.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = folder.file(u"drucker.pdf"_s);
    printer.setOutputFileName(pdf);
    Report report = fontReport();
    ASSERT_TRUE(testsupport::succeeded(printOn(printer, report.prepare())));
    const QList<pdftext::Page> pages = pdftext::read(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The test sets no paper size or orientation on the printer, so the 297 mm must come from
    // printOn() and the prepared page.
    EXPECT_NEAR(pages[0].widthMm, 297, TOLERANCE_MM);
    const QRectF word = pages[0].find(u"Tahomazeile"_s);
    // Tahomazeile stands at 1 and 30 mm in the band. With the 10 mm margin that gives 11 and 40,
    // the same place as in the PDF writer's test.
    EXPECT_NEAR(word.left(), 11, TOLERANCE_MM);
    EXPECT_NEAR(word.top(), 40, TOLERANCE_MM);
}

} // namespace

namespace {

// A drawing of 200 × 100 units: a blue field with a red left half and a word at its centre.
VectorPicture testDrawing()
{
    // The function draws into the rectangle it is handed, and the size of 200 × 100 gives the
    // drawing its 2:1 ratio. Blue is painted first and red covers its left half, so the order of
    // the two fills matters.
    return VectorPicture {[](QPainter &painter, const QRectF &rect) {
                              painter.fillRect(rect, Qt::blue);
                              painter.fillRect(QRectF(rect.topLeft(), QSizeF(rect.width() / 2, rect.height())),
                                               Qt::red);
                              QFont font(u"Arial"_s);
                              // A pixel size is measured in the drawing's own units, so the word
                              // scales with the picture. A point size would depend on the
                              // resolution of the device.
                              font.setPixelSize(20);
                              painter.setFont(font);
                              painter.setPen(Qt::black);
                              painter.drawText(rect, Qt::AlignCenter, u"Vektor"_s);
                          },
                          {200, 100}};
}

// Fills the drawing instead of the image, so the same item type takes the vector path.
PictureItem drawingAt(const QRectF &rectMm, bool keepAspect)
{
    PictureItem item;
    item.rectMm = rectMm;
    item.drawing = testDrawing();
    item.keepAspect = keepAspect;
    return item;
}

} // namespace

// The drawing is scaled onto its frame: stretched, or fitted keeping its aspect ratio.
TEST_F(PdfOutputTest, VectorPicturesAreStretchedOrFittedOntoTheirFrame)
{
    const double pxPerMm = 10;
    QImage canvas(1000, 1000, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    PreparedPage page;
    // The first frame allows scales of 40 / 200 = 0.2 and 40 / 100 = 0.4, and the smaller one
    // gives 40 × 20 mm. In the second, 80 / 200 = 0.4 and 20 / 100 = 0.2 differ, so a drawing
    // wrongly fitted there would not fill the 80 mm and the samples near x = 89 would fail.
    page.items = {drawingAt(QRectF(10, 10, 40, 40), true), drawingAt(QRectF(10, 60, 80, 20), false)};
    {
        QPainter painter(&canvas);
        paintPage(painter, page, pxPerMm);
    }
    auto at = [&](double xMm, double yMm) { return canvas.pixelColor(int(xMm * pxPerMm), int(yMm * pxPerMm)); };
    // Fitted: 40 × 20 mm at the top of the 40 × 40 frame, red then blue, nothing below.
    EXPECT_EQ(at(11, 11), QColor(Qt::red));
    EXPECT_EQ(at(49, 11), QColor(Qt::blue));
    EXPECT_EQ(at(30, 40), QColor(Qt::white));
    // Stretched over 80 × 20 mm: red up to x = 50, blue to x = 90, nothing beyond.
    EXPECT_EQ(at(49, 79), QColor(Qt::red));
    EXPECT_EQ(at(51, 61), QColor(Qt::blue));
    EXPECT_EQ(at(89, 79), QColor(Qt::blue));
    EXPECT_EQ(at(91, 70), QColor(Qt::white));
}

// In the PDF a vector picture is drawing commands and text, not an image; a raster picture
// beside it is the file's only image.
TEST_F(PdfOutputTest, VectorPictureIsVectorContentInThePdf)
{
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::green);
    PreparedReport report;
    PreparedPage page;
    page.sizeMm = QSizeF(297, 210);
    page.items = {drawingAt(QRectF(5, 17, 287, 60), false)};
    report.pages = {page};
    const QString vectorOnly = folder.file(u"vektor.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(report, vectorOnly)));
    // A drawing that was rasterised on its way into the file would be listed here as an image.
    EXPECT_EQ(pdftext::images(vectorOnly), QStringList {});
    // Its text is text: found where the stretched drawing centres it.
    const QList<pdftext::Page> pages = pdftext::read(vectorOnly);
    ASSERT_EQ(pages.size(), 1);
    const QRectF word = pages[0].find(u"Vektor"_s);
    ASSERT_FALSE(word.isNull()) << pages[0].text().toStdString();
    // The frame's centre is at 5 + 143.5 = 148.5 mm across and 17 + 30 = 47 mm down. The wider
    // limit of 2 mm leaves room for the difference between the word's box and the centre of the
    // stretched text.
    EXPECT_NEAR(word.center().x(), 5 + 287 / 2.0, 2);
    EXPECT_NEAR(word.center().y(), 17 + 30, 2);

    // The same report is written again with just the raster picture added, so the one image found
    // in the second file must be that picture and not the drawing.
    report.pages[0].items.append(pictureAt(QRectF(5, 100, 20, 10), logo, true));
    const QString mixed = folder.file(u"gemischt.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(report, mixed)));
    EXPECT_EQ(pdftext::images(mixed).size(), 1);
}
