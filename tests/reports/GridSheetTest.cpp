#include "PdfText.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "grids/GridModel.h"
#include "reports/CompositeReport.h"
#include "reports/GridSheet.h"
#include "reports/PdfWriter.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/TextLayout.h"
#include "reports/widgets/FormOutput.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

constexpr double TOLERANCE_MM = 0.5;
constexpr double MARGIN_LEFT = 10;
const QString SCHULJAHR = u"2020/21-1"_s;

// Where the header band of a page begins and where the footer's texts stand, on the page.
double bandTop(int page)
{
    return page == 1 ? 5 : 10;
}
double footerTextTop(int page)
{
    return page == 1 ? 210 - 5 - 4 : 210 - 10 - 6;
}

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

std::size_t gridIndex(const QString &caption)
{
    for (std::size_t i = 0; i < GRIDS.size(); ++i)
        if (str(GRIDS[i].caption) == caption)
            return i;
    ADD_FAILURE() << "no grid " << caption.toStdString();
    return 0;
}

QString withoutBlanks(QString s)
{
    s.remove(QRegularExpression(u"\\s"_s));
    return s;
}

// The extent of the first line of words.
QRectF firstLine(const QList<pdftext::Word> &words)
{
    QRectF line;
    for (const pdftext::Word &w : words)
        if (std::abs(w.rectMm.top() - words.first().rectMm.top()) < 1)
            line = line.isNull() ? w.rectMm : line.united(w.rectMm);
    return line;
}

enum class Align { Left, Center };

// A box of the sheet shows the start of its text (all of it when it fits), its first line
// at the box's top, left-aligned or centred; an empty box shows nothing.
void expectBox(const pdftext::Page &page, const QRectF &boxOnPage, const QString &expected, Align align,
               const std::string &what)
{
    const QList<pdftext::Word> words = pdftext::wordsIn(page, boxOnPage);
    QString shown;
    for (const pdftext::Word &w : words)
        shown += w.text;
    const QString wanted = withoutBlanks(expected);
    if (wanted.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty()) << what << ": " << shown.toStdString();
        return;
    }
    ASSERT_FALSE(shown.isEmpty()) << what << ": nothing, expected " << expected.toStdString();
    EXPECT_TRUE(wanted.startsWith(shown)) << what << ": " << shown.toStdString() << " / " << expected.toStdString();
    const QRectF line = firstLine(words);
    EXPECT_NEAR(line.top(), boxOnPage.top(), TOLERANCE_MM) << what;
    if (align == Align::Left) {
        EXPECT_NEAR(line.left(), boxOnPage.left(), TOLERANCE_MM) << what;
    } else {
        EXPECT_NEAR(line.center().x(), boxOnPage.center().x(), TOLERANCE_MM) << what;
    }
}

QRectF onPage(const QRectF &inBand, int page)
{
    return inBand.translated(MARGIN_LEFT, bandTop(page));
}

// A colour as the eye takes it, for a mark of the print.
QString colourName(QRgb rgb)
{
    return QColor(rgb).name();
}

// The colour most of the box shows (text covers little of it), sampled on a raster inside
// its edges.
QRgb boxColour(const QImage &image, const QRectF &boxOnPage)
{
    const double pixelsPerMm = image.width() / 297.0;
    QMap<QRgb, int> counts;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const double x = boxOnPage.left() + 1.5 + (boxOnPage.width() - 3) * i / 7;
            const double y = boxOnPage.top() + 1.5 + (boxOnPage.height() - 3) * j / 7;
            ++counts[image.pixel(int(x * pixelsPerMm), int(y * pixelsPerMm)) | 0xff000000];
        }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    return best;
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6
        && std::abs(qBlue(a) - qBlue(b)) <= 6;
}

class GridSheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    void SetUp() override
    {
        student = db.addStudent(u"Lena"_s, u"Muster"_s);
        pair.SCHUELER_ID = student;
        pair.SCHUELER_VORNAME = u"Lena"_s;
        pair.SCHUELER_NAME = u"Muster"_s;
        pair.SCHULJAHR = SCHULJAHR;
        settings.SCHULE = u"Astrid-Lindgren-Schule"_s;
    }

    // Stores the pair's record of the grid with the given fields.
    void addRecord(const QString &caption, const QList<std::pair<QString, QVariant>> &values = {})
    {
        Record row(db.database(), str(GRIDS[gridIndex(caption)].table));
        row.append();
        row.setValue(u"SCHUELER_ID", student);
        row.setValue(u"SCHULJAHR", SCHULJAHR);
        for (const auto &[column, value] : values)
            row.setValue(column, value);
        ASSERT_TRUE(testsupport::succeeded(row.post()));
    }

    PreparedReport prepare(Report &sheet, const QString &caption)
    {
        const Outcome<std::optional<PreparedReport>> prepared =
            prepareGridSheet(sheet, db.database(), settings, pair, gridIndex(caption));
        EXPECT_TRUE(testsupport::succeeded(prepared));
        EXPECT_TRUE(prepared && prepared.value()) << "no record of " << caption.toStdString();
        return prepared && prepared.value() ? *prepared.value() : PreparedReport {};
    }

    QString writeFile(const PreparedReport &prepared)
    {
        const QString pdf = db.folder().file(u"raster%1.pdf"_s.arg(++printed));
        EXPECT_TRUE(testsupport::succeeded(writePdf(prepared, pdf)));
        return pdf;
    }

    // The sheet of the grid (on template when given, else on a fresh one) as a PDF read back.
    QList<pdftext::Page> print(const QString &caption, Report *sheet = nullptr)
    {
        Report fresh = gridSheetTemplate();
        pdf = writeFile(prepare(sheet ? *sheet : fresh, caption));
        return pdftext::read(pdf);
    }

    // A page of the last PDF as a picture.
    QImage render(int page) { return pdftext::render(pdf, page, 60, db.folder().file(u"seite"_s)); }

    testsupport::TestDatabase db;
    Settings settings;
    CurrentPair pair;
    int student = 0;
    QString pdf;
    int printed = 0;
};

// One grid of each family, as its sheet is laid out: the grid columns in the slots of each
// page (0: blank slot) and the heading boxes with their catalogue heading and left edge.
struct HeadingPlace
{
    int box;
    int heading;
    double left;
    double width;
};
struct FamilyCase
{
    const char16_t *caption;
    const char16_t *fach;
    int pages;
    int columns[3][7];
    QList<HeadingPlace> headings;
};

const FamilyCase FAMILY_CASES[] = {
    {u"RS 1-10",
     u"Deutsch: Rechtschreibung 1-10 (2020/21-1)",
     2,
     {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {}}, // columns 9-14 have no texts
     {{1, 1, 3, 78}, {2, 2, 81, 78}, {3, 3, 198, 79}, {4, 4, 3, 78}}},
    {u"Deutsch 5/6",
     u"Deutsch 5-6 (2020/21-1)",
     3,
     {{1, 2, 3, 4, 5, 0, 0}, {6, 7, 8, 9, 0, 0, 0}, {10, 11, 12, 13, 14, 15, 0}},
     {{1, 1, 3, 78}, {2, 2, 120, 78}, {4, 3, 3, 78}, {6, 4, 3, 78}}},
    {u"Mathe 9/10",
     u"Mathe 9-10 (2020/21-1)",
     2,
     {{1, 2, 3, 4, 5, 6, 0}, {7, 8, 9, 10, 11, 12, 0}, {}},
     {{1, 1, 3, 78}, {2, 2, 159, 78}, {4, 3, 3, 78}, {5, 4, 159, 78}}},
    {u"Phonetik I", u"Sprache: Phonetik I(2020/21-1)", 1, {{1, 2, 3, 4, 5, 6, 7}, {}, {}}, {{1, 1, 3, 78}}},
    {u"Phonologie", u"Sprache: Phonologie (2020/21-1)", 1, {{1, 2, 3, 0, 0, 0, 0}, {}, {}}, {{1, 1, 3, 117}}},
    {u"Englisch 3/4",
     u"Englisch 3/4(2020/21-1)",
     3,
     {{1, 2, 3, 4, 5, 6, 0}, {7, 8, 9, 10, 11, 12, 13}, {14, 15, 0, 0, 0, 0, 0}},
     {{1, 1, 3, 273}, {4, 2, 3, 78}, {5, 3, 81, 195}, {6, 4, 3, 78}}},
};

int pageOfBox(int box)
{
    return box <= 3 ? 1 : box <= 5 ? 2 : 3;
}

TEST_F(GridSheetTest, EveryObjectShowsItsTextAtItsPlace)
{
    settings.ERSTELLT_AM = true;
    const QString today = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    for (const FamilyCase &c : FAMILY_CASES) {
        const QString caption = str(c.caption);
        SCOPED_TRACE(caption.toStdString());
        addRecord(caption, {{u"BEMERKUNG"_s, u"Liest gern vor."_s}});
        const Catalogue &catalogue = GRIDS[gridIndex(caption)].catalogue();

        const QList<pdftext::Page> pages = print(caption);
        ASSERT_EQ(pages.size(), c.pages);
        for (int p = 1; p <= c.pages; ++p) {
            SCOPED_TRACE(p);
            const pdftext::Page &page = pages[p - 1];
            EXPECT_NEAR(page.widthMm, 297, TOLERANCE_MM);
            EXPECT_NEAR(page.heightMm, 210, TOLERANCE_MM);

            const QRectF student = page.find(u"Lena Muster"_s);
            ASSERT_FALSE(student.isNull()) << page.text().toStdString();
            EXPECT_NEAR(student.left(), MARGIN_LEFT + 3, TOLERANCE_MM);
            EXPECT_NEAR(student.top(), bandTop(p), TOLERANCE_MM);
            const double titleLeft[] = {81, 89, 90};
            const double titleWidth[] = {125, 97, 97};
            expectBox(page, onPage(QRectF(titleLeft[p - 1], 0, titleWidth[p - 1], 6), p), str(c.fach), Align::Center,
                      "title");

            // The heading row holds the grid's headings of this page and nothing else.
            int headingWords = 0;
            for (const HeadingPlace &h : c.headings) {
                if (pageOfBox(h.box) != p)
                    continue;
                const QRectF box = onPage(QRectF(h.left, 8, h.width, 7), p);
                expectBox(page, box, str(catalogue.headings[size_t(h.heading - 1)]), Align::Left,
                          "heading " + std::to_string(h.heading));
                headingWords += int(pdftext::wordsIn(page, box).size());
            }
            EXPECT_EQ(pdftext::wordsIn(page, onPage(QRectF(0, 8, 277, 7), p)).size(), headingWords);

            for (int k = 1; k <= 7; ++k) {
                const int slot = (p - 1) * 7 + k;
                const int column = c.columns[p - 1][k - 1];
                const std::string where = "slot " + std::to_string(slot);
                expectBox(page, onPage(columnHeadingRect(slot), p),
                          column ? str(catalogue.columnHeadings[size_t(column - 1)]) : QString(), Align::Center,
                          where + " heading");
                for (int row = 1; row <= 7; ++row)
                    expectBox(page, onPage(itemBoxRect(slot, row), p),
                              column ? str(catalogue.items[size_t(column - 1)][size_t(row - 1)]) : QString(),
                              Align::Center, where + " row " + std::to_string(row));
            }

            if (p == 1) {
                expectBox(page, onPage(QRectF(3, 153, 273, 26), p), u"Bemerkung: Liest gern vor."_s, Align::Left,
                          "remark");
                const QRectF date = page.find(u"erstellt am "_s + today);
                ASSERT_FALSE(date.isNull()) << page.text().toStdString();
                EXPECT_NEAR(date.left(), MARGIN_LEFT + 138, TOLERANCE_MM);
                EXPECT_NEAR(date.top(), footerTextTop(p), TOLERANCE_MM);
            } else {
                EXPECT_TRUE(page.find(u"Bemerkung:"_s).isNull());
                EXPECT_TRUE(page.find(u"erstellt"_s).isNull());
            }
            const QRectF school = page.find(u"Astrid-Lindgren-Schule"_s);
            ASSERT_FALSE(school.isNull());
            EXPECT_NEAR(school.left(), MARGIN_LEFT + (p == 1 ? 2 : 1), TOLERANCE_MM);
            EXPECT_NEAR(school.top(), footerTextTop(p), TOLERANCE_MM);
            const QString number = u"%1/%2"_s.arg(p).arg(c.pages);
            const QRectF seite = page.find(u"Seite "_s + number);
            ASSERT_FALSE(seite.isNull()) << page.text().toStdString();
            EXPECT_NEAR(seite.top(), footerTextTop(p), TOLERANCE_MM);
            EXPECT_NEAR(page.find(number).right(), MARGIN_LEFT + 238 + 38, TOLERANCE_MM);
        }
    }
}

// Where particular columns land: "RS 1-10" prints column 8 and six empty columns on page 2;
// "Englisch 3/4" and "Englisch 9/10" print column 13 as the seventh column of page 2.
TEST_F(GridSheetTest, ColumnsLandInTheirSlots)
{
    struct Case
    {
        const char16_t *caption;
        int page;
        QList<int> columns; // of slots 1..7 of the page; 0: nothing printed
    };
    const Case cases[] = {
        {u"RS 1-10", 2, {8, 0, 0, 0, 0, 0, 0}},
        {u"Englisch 3/4", 2, {7, 8, 9, 10, 11, 12, 13}},
        {u"Englisch 9/10", 2, {7, 8, 9, 10, 11, 12, 13}},
        {u"Englisch 9/10", 3, {14, 15, 16, 17, 18, 0, 0}},
    };
    for (const Case &c : cases) {
        const QString caption = str(c.caption);
        SCOPED_TRACE(caption.toStdString());
        if (db.count(str(GRIDS[gridIndex(caption)].table)) == 0)
            addRecord(caption);
        const Catalogue &catalogue = GRIDS[gridIndex(caption)].catalogue();
        const QList<pdftext::Page> pages = print(caption);
        ASSERT_GE(pages.size(), c.page);
        for (int k = 1; k <= 7; ++k) {
            const int slot = (c.page - 1) * 7 + k;
            const int column = c.columns[k - 1];
            const QList<pdftext::Word> heading =
                pdftext::wordsIn(pages[c.page - 1], onPage(columnHeadingRect(slot), c.page));
            const QList<pdftext::Word> item = pdftext::wordsIn(pages[c.page - 1], onPage(itemBoxRect(slot, 1), c.page));
            EXPECT_EQ(heading.isEmpty(), column == 0) << k;
            EXPECT_EQ(item.isEmpty(), column == 0) << k;
            if (column && !heading.isEmpty()) {
                EXPECT_TRUE(str(catalogue.columnHeadings[size_t(column - 1)]).startsWith(heading.first().text)) << k;
            }
        }
    }
}

// The heading boxes a grid uses take its heading's place and width; the others print empty
// at the template's place.
TEST_F(GridSheetTest, HeadingBoxesTakeTheGridsPlaceAndWidth)
{
    struct Case
    {
        const char16_t *caption;
        QList<std::pair<int, QRectF>> boxes; // box, place in its band
    };
    const Case cases[] = {
        {u"RS 1-10",
         {{1, {3, 8, 78, 7}},
          {2, {81, 8, 78, 7}},
          {3, {198, 8, 79, 7}},
          {4, {3, 8, 78, 7}},
          {5, {81, 8, 78, 7}},
          {6, {3, 8, 78, 7}}}},
        {u"Mathe 9/10",
         {{1, {3, 8, 78, 7}}, {2, {159, 8, 78, 7}}, {3, {159, 8, 79, 7}}, {4, {3, 8, 78, 7}}, {5, {159, 8, 78, 7}}}},
        {u"Englisch 5/6", {{1, {3, 8, 234, 7}}, {4, {3, 8, 156, 7}}, {5, {159, 8, 117, 7}}, {6, {3, 8, 234, 7}}}},
        {u"Phonologie", {{1, {3, 8, 117, 7}}, {2, {81, 8, 78, 7}}, {3, {159, 8, 79, 7}}}},
    };
    Report sheet = gridSheetTemplate();
    for (const Case &c : cases) {
        const QString caption = str(c.caption);
        SCOPED_TRACE(caption.toStdString());
        addRecord(caption);
        prepare(sheet, caption);
        for (const auto &[box, rect] : c.boxes) {
            const ReportObject *o = sheet.findObject(headingBoxName(box));
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->rectMm, rect) << box;
        }
    }
}

// Levels 1..6 print in their colours whatever the number of levels in use; null, 0 and any
// other value print without fill.
TEST_F(GridSheetTest, LevelsPrintInTheirColours)
{
    settings.Farben_Fachbereich = 3;
    const QRgb white = qRgb(255, 255, 255);
    const struct
    {
        int column;
        int row;
        QVariant level;
        QRgb colour;
    } cases[] = {
        {1, 1, QVariant(), white},
        {1, 2, 0, white},
        {1, 3, 1, qRgb(255, 255, 0)},
        {1, 4, 2, qRgb(192, 220, 192)},
        {1, 5, 3, qRgb(255, 0, 255)},
        {1, 6, 4, qRgb(255, 140, 0)},
        {1, 7, 5, qRgb(0, 0, 255)},
        {2, 1, 6, qRgb(139, 0, 0)},
        {2, 2, 7, white},
        {2, 3, -1, white},
        {2, 4, 100, white},
    };
    QList<std::pair<QString, QVariant>> fields;
    for (const auto &c : cases)
        fields.append({GridModel::fieldName(c.column, c.row), c.level});
    addRecord(u"Phonetik I"_s, fields);

    const QList<pdftext::Page> pages = print(u"Phonetik I"_s);
    ASSERT_EQ(pages.size(), 1);
    const QImage image = render(1);
    ASSERT_FALSE(image.isNull());
    for (const auto &c : cases) {
        const QRgb seen = boxColour(image, onPage(itemBoxRect(c.column, c.row), 1));
        EXPECT_TRUE(near(seen, c.colour)) << c.level.toString().toStdString() << ": " << colourName(seen).toStdString()
                                          << " instead of " << colourName(c.colour).toStdString();
        EXPECT_EQ(gridPrintColour(c.level).isValid(), c.colour != white) << c.level.toString().toStdString();
    }
}

// Printed right after "Deutsch 5/6" on the same template, "Deutsch 1/2" looks exactly as on
// a fresh one: heading 2 back at 81 mm, two pages, no mark or text of the first print.
TEST_F(GridSheetTest, NothingOfAnEarlierPrintShowsThrough)
{
    QList<std::pair<QString, QVariant>> everyCellBlue;
    for (int column = 1; column <= 15; ++column)
        for (int row = 1; row <= 7; ++row)
            everyCellBlue.append({GridModel::fieldName(column, row), 5});
    addRecord(u"Deutsch 5/6"_s, everyCellBlue);
    addRecord(u"Deutsch 1/2"_s);

    Report sheet = gridSheetTemplate();
    ASSERT_EQ(print(u"Deutsch 5/6"_s, &sheet).size(), 3);
    const QList<pdftext::Page> reused = print(u"Deutsch 1/2"_s, &sheet);
    ASSERT_EQ(reused.size(), 2);

    const Catalogue &deutsch12 = GRIDS[gridIndex(u"Deutsch 1/2"_s)].catalogue();
    const QString heading2 = str(deutsch12.headings[1]);
    const QRectF word = reused[0].find(heading2.split(u' ').first());
    ASSERT_FALSE(word.isNull()) << heading2.toStdString();
    EXPECT_NEAR(word.left(), MARGIN_LEFT + 81, TOLERANCE_MM);
    for (int p = 1; p <= 2; ++p) {
        const QImage image = render(p);
        for (int slot = (p - 1) * 7 + 1; slot <= p * 7; ++slot)
            for (int row = 1; row <= 7; ++row)
                EXPECT_TRUE(near(boxColour(image, onPage(itemBoxRect(slot, row), p)), qRgb(255, 255, 255)))
                    << "slot " << slot << " row " << row;
    }

    const QList<pdftext::Page> fresh = print(u"Deutsch 1/2"_s);
    ASSERT_EQ(fresh.size(), reused.size());
    for (int p = 0; p < fresh.size(); ++p) {
        ASSERT_EQ(fresh[p].words.size(), reused[p].words.size()) << p;
        for (int i = 0; i < fresh[p].words.size(); ++i) {
            EXPECT_EQ(fresh[p].words[i].text, reused[p].words[i].text);
            EXPECT_EQ(fresh[p].words[i].rectMm, reused[p].words[i].rectMm);
        }
    }
}

// What a prepared page holds, for comparing prints.
QStringList dump(const PreparedReport &report)
{
    QStringList lines;
    for (const PreparedPage &page : report.pages) {
        lines.append(u"page"_s);
        for (const Item &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item))
                lines.append(u"%1 %2 %3 %4 | %5 | %6 %7"_s.arg(t->rectMm.x())
                                 .arg(t->rectMm.y())
                                 .arg(t->rectMm.width())
                                 .arg(t->rectMm.height())
                                 .arg(t->text, t->fill.isValid() ? t->fill.name() : u"-"_s)
                                 .arg(t->frame.visible));
    }
    return lines;
}

// Every grid printed on a template that has served all the others before it (in both
// orders) gives the pages a fresh template gives.
TEST_F(GridSheetTest, OneTemplateServesEveryGridInAnyOrder)
{
    for (std::size_t i = 0; i < GRIDS.size(); ++i) {
        QList<std::pair<QString, QVariant>> fields {{u"BEMERKUNG"_s, u"Bemerkung %1"_s.arg(i)}};
        for (int row = 1; row <= 7; ++row)
            fields.append({GridModel::fieldName(1, row), int(row + i) % 7});
        addRecord(str(GRIDS[i].caption), fields);
    }
    QList<std::size_t> order;
    for (std::size_t i = 0; i < GRIDS.size(); ++i)
        order.append(i);
    for (int pass = 0; pass < 2; ++pass) {
        Report sheet = gridSheetTemplate();
        for (const std::size_t i : std::as_const(order)) {
            const QString caption = str(GRIDS[i].caption);
            Report fresh = gridSheetTemplate();
            EXPECT_EQ(dump(prepare(sheet, caption)), dump(prepare(fresh, caption))) << caption.toStdString();
        }
        std::reverse(order.begin(), order.end());
    }
}

// A long remark is cut at the edge of its box: nothing of it below the header band (179 mm).
TEST_F(GridSheetTest, LongRemarkIsCutAtItsBox)
{
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines.append(u"Zeile%1"_s.arg(i));
    addRecord(u"ZR bis 10"_s, {{u"BEMERKUNG"_s, lines.join(u'\n')}});

    const QList<pdftext::Page> pages = print(u"ZR bis 10"_s);
    ASSERT_EQ(pages.size(), 2);
    const double boxBottom = bandTop(1) + 153 + 26;
    EXPECT_FALSE(pages[0].find(u"Zeile1"_s).isNull());
    for (const pdftext::Word &w : pages[0].words)
        if (w.text.startsWith(u"Zeile"_s)) {
            EXPECT_LE(w.rectMm.bottom(), boxBottom + TOLERANCE_MM) << w.text.toStdString();
        }
    EXPECT_TRUE(pages[0].find(u"Zeile12"_s).isNull());
    // The last line shown says that the remark goes on.
    const QRegularExpression marked(u"^Zeile\\d+\u2026$"_s);
    int marks = 0;
    for (const pdftext::Word &w : pages[0].words)
        marks += marked.match(w.text).hasMatch();
    EXPECT_EQ(marks, 1) << pages[0].text().toStdString();

    // On the page as printed: white between the box and the footer.
    EXPECT_EQ(pdftext::inkIn(render(1), 297,
                             QRectF(QPointF(MARGIN_LEFT + 3, boxBottom + 0.7),
                                    QPointF(MARGIN_LEFT + 276, footerTextTop(1) - 0.5))),
              0);
}

// Every text of every grid (title, headings, column headings, items) prints whole inside
// its box, in the order of its words and broken only between words; a text reported as cut
// ends in the mark. The catalogues are longer than the boxes at the designed sizes: texts
// take a smaller size down to the readable floor.
TEST_F(GridSheetTest, EveryCatalogueTextPrintsWholeInItsBoxOrMarkedAsCut)
{
    pair.SCHUELER_VORNAME = u"Maximiliane-Josephine"_s;
    pair.SCHUELER_NAME = u"Wolkenstein-Trostberg"_s;
    int cuts = 0;
    for (std::size_t g = 0; g < GRIDS.size(); ++g) {
        const QString caption = str(GRIDS[g].caption);
        SCOPED_TRACE(caption.toStdString());
        addRecord(caption);
        const GridSheetLayout &layout = GRID_SHEETS[g];
        const Catalogue &catalogue = GRIDS[g].catalogue();
        Report sheet = gridSheetTemplate();
        const PreparedReport prepared = prepare(sheet, caption);
        pdf = writeFile(prepared);
        const QList<pdftext::Page> pages = pdftext::read(pdf);
        ASSERT_EQ(pages.size(), layout.pages);

        struct Box
        {
            QString name;
            QRectF inBand;
            QString text;
            int page;
        };
        QList<Box> boxes;
        const double titleLeft[] = {81, 89, 90};
        const double titleWidth[] = {125, 97, 97};
        for (int p = 1; p <= layout.pages; ++p)
            boxes.append({u"Fach%1"_s.arg(p), QRectF(titleLeft[p - 1], 0, titleWidth[p - 1], 6),
                          str(layout.fach) + SCHULJAHR + u')', p});
        for (int h = 0; h < layout.headingCount; ++h) {
            const SheetHeading &heading = layout.headingArray[size_t(h)];
            boxes.append({headingBoxName(heading.box), QRectF(heading.leftMm, 8, heading.widthMm, 7),
                          str(catalogue.headings[size_t(heading.heading - 1)]), pageOfBox(heading.box)});
        }
        for (int slot = 1; slot <= layout.pages * 7; ++slot) {
            const int column = layout.columnInSlot(slot);
            if (column == 0)
                continue;
            const int p = (slot - 1) / 7 + 1;
            boxes.append({columnHeadingName(slot), columnHeadingRect(slot),
                          str(catalogue.columnHeadings[size_t(column - 1)]), p});
            for (int row = 1; row <= 7; ++row)
                boxes.append({itemBoxName(slot, row), itemBoxRect(slot, row),
                              str(catalogue.items[size_t(column - 1)][size_t(row - 1)]), p});
        }

        for (const Box &box : std::as_const(boxes)) {
            if (box.text.isEmpty())
                continue;
            const TextItem *item = nullptr;
            for (const Item &i : prepared.pages[box.page - 1].items)
                if (const auto *t = std::get_if<TextItem>(&i); t && t->name == box.name)
                    item = t;
            ASSERT_NE(item, nullptr) << box.name.toStdString();
            cuts += item->cut;
            const QRectF onSheet = onPage(box.inBand, box.page);
            const QList<pdftext::Word> words = pdftext::wordsIn(pages[box.page - 1], onSheet);
            EXPECT_TRUE(pdftext::printsWhole(box.text, words, item->cut)) << box.name.toStdString();
            for (const pdftext::Word &w : words)
                EXPECT_TRUE(
                    onSheet.adjusted(-TOLERANCE_MM, -TOLERANCE_MM, TOLERANCE_MM, TOLERANCE_MM).contains(w.rectMm))
                    << box.name.toStdString() << ": " << w.text.toStdString() << " reaches out of its box";
            EXPECT_GE(item->font.pointSize, READABLE_FLOOR_PT) << box.name.toStdString();
        }
    }
    // At the floor every catalogue text has room.
    EXPECT_EQ(cuts, 0);
}

// "erstellt am" with the date prints on page 1 only when "Erstellt am" is on, as on every
// other form.
TEST_F(GridSheetTest, CreationDateFollowsItsSetting)
{
    addRecord(u"Deutsch 3/4"_s);
    const QString today = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    for (const bool erstelltAm : {false, true}) {
        SCOPED_TRACE(erstelltAm);
        settings.ERSTELLT_AM = erstelltAm;
        const QList<pdftext::Page> pages = print(u"Deutsch 3/4"_s);
        ASSERT_EQ(pages.size(), 3);
        EXPECT_EQ(pages[0].count(u"erstellt am "_s + today), erstelltAm ? 1 : 0);
        EXPECT_EQ(pages[1].count(u"erstellt"_s) + pages[2].count(u"erstellt"_s), 0);
    }
}

// The pages printed per grid, and the grid that each page's "Druck" previews.
constexpr int PAGES_PER_GRID[] = {2, 2, 3, 3, 3, 3, 2, 2, 1, 2, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3};
static_assert(std::size(PAGES_PER_GRID) == GRIDS.size());

class GridPrintTest : public GridSheetTest
{
protected:
    // The grid's sheet, as "Druck" (preview) or the print-all run (collect) asks for it.
    bool print(const GridMember &member, const FormOutput &output)
    {
        return printForm({db.database(), settings, session}, {FormId::GridSheet, pair, QString(), str(member.table)},
                         output);
    }
    FormOutput preview()
    {
        return FormOutput::preview([this](const PreparedReport &pages) { previews.append(pages); });
    }

    Session session;
    CompositeReport composite;
    QList<PreparedReport> previews;
    testsupport::MessageCapture messages;
};

TEST_F(GridPrintTest, DruckOfEveryGridPreviewsItsOwnSheet)
{
    for (std::size_t i = 0; i < GRIDS.size(); ++i)
        addRecord(str(GRIDS[i].caption));
    for (std::size_t i = 0; i < GRIDS.size(); ++i) {
        const QString caption = str(GRIDS[i].caption);
        SCOPED_TRACE(caption.toStdString());
        previews.clear();
        print(GRIDS[i], preview());
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(previews[0].title, u"Kompetenzraster "_s + caption);
        EXPECT_EQ(previews[0].pages.size(), PAGES_PER_GRID[i]);
        bool titled = false;
        for (const Item &item : previews[0].pages[0].items)
            if (const auto *t = std::get_if<TextItem>(&item))
                titled = titled || (t->name == u"Fach1"_s && t->text.endsWith(u"(2020/21-1)"_s));
        EXPECT_TRUE(titled);
        EXPECT_EQ(previews[0].fileName, gridSheetFileName(i, pair));
    }
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(composite.pageCount(), 1);
}

// Without a record of the pair, neither "Druck" nor the print-all run's calls output
// anything, and nothing is said.
TEST_F(GridPrintTest, GridWithoutRecordPrintsNothing)
{
    addRecord(u"Deutsch 3/4"_s);
    pair.SCHULJAHR = u"2020/21-2"_s; // the record is of the first half-year
    composite.prepare();
    for (const GridMember &member : GRIDS) {
        EXPECT_FALSE(print(member, preview()));
        EXPECT_FALSE(print(member, FormOutput::collect(composite)));
    }
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(composite.pageCount(), 1);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// The print-all run collects the sheets of all 26 grids behind the composite's empty page.
TEST_F(GridPrintTest, EveryGridCollectsItsPagesIntoTheComposite)
{
    int expected = 1;
    for (std::size_t i = 0; i < GRIDS.size(); ++i) {
        addRecord(str(GRIDS[i].caption));
        expected += PAGES_PER_GRID[i];
    }
    composite.prepare();
    for (const GridMember &member : GRIDS)
        EXPECT_TRUE(print(member, FormOutput::collect(composite)));
    EXPECT_EQ(composite.pageCount(), expected);
    EXPECT_TRUE(previews.isEmpty());

    // The preview leaves the composite alone.
    print(GRIDS[0], preview());
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(composite.pageCount(), expected);
}

// A database that fails is reported, and nothing is output.
TEST_F(GridPrintTest, DatabaseFailureIsReported)
{
    addRecord(u"Mathe 7/8"_s);
    QSqlDatabase connection = db.database();
    connection.close();
    EXPECT_FALSE(print(GRIDS[gridIndex(u"Mathe 7/8"_s)], preview()));
    EXPECT_TRUE(previews.isEmpty());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().first().startsWith(u"Das Kompetenzraster konnte nicht gedruckt werden:\n"_s))
        << messages.texts().first().toStdString();
}

} // namespace
