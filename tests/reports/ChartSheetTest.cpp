#include "PdfText.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "ratings/RatingAreas.h"
#include "ratings/widgets/RatingPage.h"
#include "reports/ChartSheet.h"
#include "reports/CompositeReport.h"
#include "reports/PdfWriter.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/TextLayout.h"
#include "reports/widgets/FormOutput.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

constexpr double TOLERANCE_MM = 0.6;
// The sheet: A4 landscape, margins 5 mm, a page header of 26 mm, then the title band.
constexpr double MARGIN = 5;
constexpr double BAND_TOP = MARGIN + 26;

const QStringList TEACHER_STUDENT {};
const QStringList FOUR_HALF_YEARS {u"2020/21-1"_s, u"2020/21-2"_s, u"2021/22-1"_s, u"2021/22-2"_s};
const QStringList TWO_HALF_YEARS {u"2020/21-1"_s, u"2021/22-1"_s, QString(), QString()};

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The items of a prepared page of one kind.
template <typename T> QList<T> itemsOf(const PreparedPage &page)
{
    QList<T> found;
    for (const Item &item : page.items)
        if (const auto *t = std::get_if<T>(&item))
            found.append(*t);
    return found;
}

// The text item whose top-left corner lies at (left, top) on the sheet, if any.
std::optional<TextItem> textAt(const PreparedPage &page, double left, double top)
{
    for (const TextItem &t : itemsOf<TextItem>(page))
        if (std::abs(t.rectMm.left() - left) < 1e-6 && std::abs(t.rectMm.top() - top) < 1e-6)
            return t;
    return std::nullopt;
}

// The legend: where each entry's square and text sit on the sheet and the square's colour.
struct LegendPlace
{
    QPointF square;
    QPointF text;
    QColor colour;
};
const LegendPlace LEGEND[] = {
    {{MARGIN + 10, BAND_TOP + 75}, {MARGIN + 20.1, BAND_TOP + 74.7}, QColor(255, 0, 0)},
    {{MARGIN + 58, BAND_TOP + 75}, {MARGIN + 68, BAND_TOP + 75}, QColor(0, 0, 255)},
    {{MARGIN + 107.7, BAND_TOP + 75}, {MARGIN + 118, BAND_TOP + 75}, QColor(0, 128, 0)},
    {{MARGIN + 155, BAND_TOP + 75}, {MARGIN + 164.3, BAND_TOP + 75}, QColor(255, 255, 0)},
};

// Per legend entry: whether its square is printed, and its text (nullopt: the text is not
// printed at all; an empty text is printed empty).
struct Legend
{
    QList<bool> squares;
    QList<std::optional<QString>> texts;
};

Legend legendOf(const PreparedPage &page)
{
    Legend legend;
    for (const LegendPlace &place : LEGEND) {
        bool square = false;
        for (const ShapeItem &s : itemsOf<ShapeItem>(page))
            if (s.rectMm == QRectF(place.square, QSizeF(5, 5))) {
                square = true;
                EXPECT_EQ(s.fill, place.colour);
            }
        legend.squares.append(square);
        const std::optional<TextItem> text = textAt(page, place.text.x(), place.text.y());
        legend.texts.append(text ? std::optional<QString>(text->text) : std::nullopt);
    }
    return legend;
}

// A teacher-and-student chart of Konfliktverhalten as the page draws it.
Chart::Data konfliktChart()
{
    const RatingAreas::RatingArea *area = RatingAreas::findByTable(u"KONFLIKT");
    return Chart::teacherAndStudent(str(area->chartTitle), RatingAreas::chartLabels(*area, u""), {3, 2, 1}, {2, 2, 4});
}

class ChartSheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    void SetUp() override
    {
        student = db.addStudent(u"Lena"_s, u"Muster"_s);
        pair.SCHUELER_ID = student;
        pair.SCHUELER_VORNAME = u"Lena"_s;
        pair.SCHUELER_NAME = u"Muster"_s;
        pair.SCHULJAHR = u"2020/21-1"_s;
        session.PFAD = db.folder().path();
        settings.SCHULJAHR_SYSTEM = u"2020/21-1"_s;
        settings.SCHULE = u"Astrid-Lindgren-Schule"_s;
        settings.LOGO = QString();
    }

    void insert(const QString &table, const QList<std::pair<QString, QVariant>> &values)
    {
        Record row(db.database(), table);
        row.append();
        row.setValue(u"SCHUELER_ID"_s, student);
        row.setValue(u"SCHULJAHR"_s, pair.SCHULJAHR);
        for (const auto &[column, value] : values)
            row.setValue(column, value);
        ASSERT_TRUE(testsupport::succeeded(row.post()));
    }

    PreparedReport prepare(const QString &table, const Chart::Data &chart, const QStringList &slVergleich)
    {
        const ChartSheetArea *area = chartSheetArea(table);
        EXPECT_NE(area, nullptr);
        const Outcome<PreparedReport> prepared = prepareChartSheet(db.database(), settings, session, pair, *area,
                                                                   str(area->buttonTitle), chart, slVergleich);
        EXPECT_TRUE(prepared.ok()) << prepared.text().toStdString();
        return prepared.ok() ? prepared.value() : PreparedReport {};
    }

    QString writeOut(const PreparedReport &prepared)
    {
        pdf = db.folder().file(u"grafik%1.pdf"_s.arg(++printed));
        EXPECT_TRUE(testsupport::succeeded(writePdf(prepared, pdf)));
        return pdf;
    }

    QList<pdftext::Page> print(const QString &table, const Chart::Data &chart, const QStringList &slVergleich)
    {
        return pdftext::read(writeOut(prepare(table, chart, slVergleich)));
    }

    testsupport::TestDatabase db;
    Settings settings;
    Session session;
    CurrentPair pair;
    int student = 0;
    QString pdf;
    int printed = 0;
};

struct Placement
{
    const char16_t *phrase;
    double left;
    double top;
};

TEST_F(ChartSheetTest, TextsStandAtTheirPlacesOnALandscapeSheet)
{
    insert(u"KONFLIKT"_s,
           {{u"FELDL1"_s, 3},
            {u"FOERDERBEREICH"_s, u"Streit"_s},
            {u"FOERDERZIEL"_s, u"friedlich"_s},
            {u"MASSNAHMEN"_s, u"Rollenspiel"_s},
            {u"EVALUATION"_s, u"offen"_s},
            {u"BEMERKUNG"_s, u"Bemerkungstext"_s}});
    const QList<pdftext::Page> pages = print(u"KONFLIKT"_s, konfliktChart(), TEACHER_STUDENT);
    ASSERT_EQ(pages.size(), 1);
    const pdftext::Page &page = pages[0];
    EXPECT_NEAR(page.widthMm, 297, TOLERANCE_MM);
    EXPECT_NEAR(page.heightMm, 210, TOLERANCE_MM);

    const Placement placements[] = {
        {u"Astrid-Lindgren-Schule", MARGIN + 10, MARGIN + 1},
        {u"Förderschule der Stadt XXX", MARGIN + 10, MARGIN + 9},
        {u"Sozialverhalten: Konfliktverhalten", MARGIN + 10, BAND_TOP + 82.1},
        {u"Förderbereich:", MARGIN + 10, BAND_TOP + 92},
        {u"Förderziel:", MARGIN + 75, BAND_TOP + 92},
        {u"Maßnahmen:", MARGIN + 140, BAND_TOP + 92},
        {u"Evaluation:", MARGIN + 205, BAND_TOP + 92},
        {u"Streit", MARGIN + 10, BAND_TOP + 99},
        {u"friedlich", MARGIN + 75, BAND_TOP + 99},
        {u"Rollenspiel", MARGIN + 140, BAND_TOP + 99},
        {u"offen", MARGIN + 205, BAND_TOP + 99},
        {u"Bemerkung:", MARGIN + 5, BAND_TOP + 125},
        {u"Bemerkungstext", MARGIN + 5, BAND_TOP + 131},
    };
    for (const Placement &p : placements) {
        SCOPED_TRACE(str(p.phrase).toStdString());
        const QRectF word = page.find(str(p.phrase));
        ASSERT_FALSE(word.isNull()) << page.text().toStdString();
        EXPECT_NEAR(word.left(), p.left, TOLERANCE_MM);
        EXPECT_NEAR(word.top(), p.top, TOLERANCE_MM);
    }
    // The student with the full half-year key, centred over 190 mm from 40 mm.
    const QRectF name = page.find(u"Lena Muster 2020/21-1"_s);
    ASSERT_FALSE(name.isNull());
    EXPECT_NEAR(name.top(), BAND_TOP, 1.5);
    const QRectF last = page.find(u"2020/21-1"_s);
    EXPECT_NEAR((name.left() + last.right()) / 2, MARGIN + 40 + 95, 1.0);
    // The template's title never shows.
    EXPECT_TRUE(page.find(u"Konfliktfähigkeit:"_s).isNull());
}

// The legend follows what the chart shows: teacher against student, or the compared
// half-years (a square only for a filled choice, the text always printed).
TEST_F(ChartSheetTest, LegendFollowsTheChart)
{
    const struct
    {
        const char *name;
        QStringList slVergleich;
        Legend expected;
    } cases[] = {
        {"teacher and student",
         TEACHER_STUDENT,
         {{true, true, false, false}, {u"Lehrer"_s, u"Schüler"_s, std::nullopt, std::nullopt}}},
        {"four half-years",
         FOUR_HALF_YEARS,
         {{true, true, true, true}, {u"2020/21-1"_s, u"2020/21-2"_s, u"2021/22-1"_s, u"2021/22-2"_s}}},
        {"two filled series",
         TWO_HALF_YEARS,
         {{true, true, false, false}, {u"2020/21-1"_s, u"2021/22-1"_s, QString(), QString()}}},
        {"a gap between the choices",
         {u"2020/21-1"_s, QString(), u"2021/22-1"_s, QString()},
         {{true, false, true, false}, {u"2020/21-1"_s, QString(), u"2021/22-1"_s, QString()}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PreparedReport prepared = prepare(u"KONFLIKT"_s, konfliktChart(), c.slVergleich);
        ASSERT_EQ(prepared.pages.size(), 1);
        const Legend legend = legendOf(prepared.pages[0]);
        EXPECT_EQ(legend.squares, c.expected.squares);
        EXPECT_EQ(legend.texts, c.expected.texts);

        // What a reader of the PDF sees.
        const QList<pdftext::Page> pages = pdftext::read(writeOut(prepared));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].count(u"Lehrer"_s), c.slVergleich.isEmpty() ? 1 : 0);
        EXPECT_EQ(pages[0].count(u"Schuljahr"_s), 0);
        QStringList legendWords;
        for (const pdftext::Word &word : pages[0].words)
            if (std::abs(word.rectMm.top() - (BAND_TOP + 75)) < 1.0)
                legendWords.append(word.text);
        QStringList filled = c.slVergleich;
        filled.removeAll(QString());
        const QStringList expectedWords = c.slVergleich.isEmpty() ? QStringList {u"Lehrer"_s, u"Schüler"_s} : filled;
        EXPECT_EQ(legendWords, expectedWords);
    }
}

// One sheet printed after another keeps nothing of the earlier legend: the same report,
// filled for a comparison and then for teacher against student, and the other way round.
TEST_F(ChartSheetTest, LegendOfAnEarlierPrintDoesNotStay)
{
    const struct
    {
        const char *name;
        QStringList first;
        QStringList second;
    } cases[] = {
        {"comparison, then plain", FOUR_HALF_YEARS, TEACHER_STUDENT},
        {"plain, then comparison", TEACHER_STUDENT, TWO_HALF_YEARS},
        {"four, then two half-years", FOUR_HALF_YEARS, TWO_HALF_YEARS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Report report = chartSheetLayout(session.PFAD);
        ChartSheetContent content;
        content.chart = konfliktChart();
        content.slVergleich = c.first;
        fillChartSheet(report, content);
        const PreparedReport first = report.prepare();
        content.slVergleich = c.second;
        fillChartSheet(report, content);
        const PreparedReport second = report.prepare();

        ChartSheetContent fresh = content;
        Report freshReport = chartSheetLayout(session.PFAD);
        fillChartSheet(freshReport, fresh);
        const Legend expected = legendOf(freshReport.prepare().pages.at(0));
        const Legend legend = legendOf(second.pages.at(0));
        EXPECT_EQ(legend.squares, expected.squares);
        EXPECT_EQ(legend.texts, expected.texts);
        EXPECT_NE(legendOf(first.pages.at(0)).texts, legend.texts);
    }
}

// The chart is painter commands in the PDF, no image; only the school logo is one. It fills
// its 287 × 60 mm frame under the student's name, drawn at 1085 × 227 report pixels.
TEST_F(ChartSheetTest, ChartIsAVectorPictureFillingItsFrame)
{
    const RatingAreas::RatingArea *area = RatingAreas::findByTable(u"ZUVERLAESSIGKEIT");
    QVariantList ratings(10, 3);
    const Chart::Data chart =
        Chart::teacherAndStudent(str(area->chartTitle), RatingAreas::chartLabels(*area, u""), ratings, ratings);
    const PreparedReport prepared = prepare(u"ZUVERLAESSIGKEIT"_s, chart, TEACHER_STUDENT);
    const QList<PictureItem> pictures = itemsOf<PictureItem>(prepared.pages.at(0));
    const auto chartPicture =
        std::find_if(pictures.begin(), pictures.end(), [](const PictureItem &p) { return !p.drawing.isNull(); });
    ASSERT_NE(chartPicture, pictures.end());
    EXPECT_EQ(chartPicture->rectMm, QRectF(MARGIN, BAND_TOP + 12, 287, 60));
    EXPECT_FALSE(chartPicture->keepAspect);
    EXPECT_EQ(chartPicture->drawing.size, QSizeF(1085, 227));

    writeOut(prepared);
    EXPECT_EQ(pdftext::images(pdf), QStringList {});
    const QList<pdftext::Page> pages = pdftext::read(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Title and labels are text of the PDF, spread over the frame's width and inside it.
    const QRectF title = pages[0].find(u"Zuverlässigkeit"_s);
    ASSERT_FALSE(title.isNull()) << pages[0].text().toStdString();
    EXPECT_NEAR(title.center().x(), MARGIN + 287 / 2.0, 3);
    const QRectF firstLabel = pages[0].find(u"Schulbesuch"_s);
    const QRectF lastLabel = pages[0].find(u"Hausaufgaben"_s);
    // Letters are not joined into ligatures: a search for a label with "fl" finds it.
    EXPECT_FALSE(pages[0].find(u"Pflichten"_s).isNull()) << pages[0].text().toStdString();
    ASSERT_FALSE(firstLabel.isNull()) << pages[0].text().toStdString();
    ASSERT_FALSE(lastLabel.isNull()) << pages[0].text().toStdString();
    EXPECT_LT(firstLabel.left(), MARGIN + 40);
    EXPECT_GT(lastLabel.right(), MARGIN + 230);
    for (const QRectF &word : {title, firstLabel, lastLabel}) {
        EXPECT_GE(word.top(), BAND_TOP + 12 - 0.1);
        EXPECT_LE(word.bottom(), BAND_TOP + 72 + 0.1);
        EXPECT_LE(word.right(), MARGIN + 287);
    }

    // With a logo the file holds exactly one image: the logo.
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(0, 90, 160));
    ASSERT_TRUE(logo.save(db.folder().file(u"logo.png"_s), "PNG"));
    settings.LOGO = u"logo.png"_s;
    writeOut(prepare(u"ZUVERLAESSIGKEIT"_s, chart, TEACHER_STUDENT));
    EXPECT_EQ(pdftext::images(pdf).size(), 1);
}

// The bars of the printed chart are where the painter puts them for the frame: rendered
// from the PDF, the red teacher bar of rating 4 reaches higher than the blue one of 1.
TEST_F(ChartSheetTest, PrintedBarsShowTheRatings)
{
    const RatingAreas::RatingArea *area = RatingAreas::findByTable(u"KONFLIKT");
    const Chart::Data chart =
        Chart::teacherAndStudent(str(area->chartTitle), RatingAreas::chartLabels(*area, u""), {4, 0, 0}, {1, 0, 0});
    writeOut(prepare(u"KONFLIKT"_s, chart, TEACHER_STUDENT));
    const QString prefix = db.folder().file(u"seite"_s);
    pdftext::run(u"pdftoppm"_s, {u"-r"_s, u"127"_s, u"-png"_s, pdf, prefix});
    QImage sheet(prefix + u"-1.png"_s);
    ASSERT_FALSE(sheet.isNull());
    const double pxPerMm = 127 / 25.4;
    // Topmost row of the frame where a colour shows.
    auto topOf = [&](const QColor &colour) {
        for (int y = int((BAND_TOP + 12) * pxPerMm); y < int((BAND_TOP + 72) * pxPerMm); ++y)
            for (int x = int(MARGIN * pxPerMm); x < int((MARGIN + 287) * pxPerMm); ++x)
                if (sheet.pixelColor(x, y) == colour)
                    return y / pxPerMm;
        return -1.0;
    };
    const double red = topOf(QColor(255, 0, 0));
    const double blue = topOf(QColor(0, 0, 255));
    ASSERT_GT(red, 0);
    ASSERT_GT(blue, 0);
    // Rating 4 against 1 over an axis of 4: the red bar is three times as high above the
    // base line, so its top lies well above the blue one's.
    EXPECT_LT(red + 20, blue);
}

// A long goal text takes the room it needs; the remark and its heading move down below it
// and the sheet grows instead of breaking.
TEST_F(ChartSheetTest, LongGoalTextGrowsAndPushesTheRemarkDown)
{
    // The column holds 200 characters: short lines make the tallest text it can hold.
    QStringList lines;
    for (int i = 1; i <= 25; ++i)
        lines.append(u"Satz%1"_s.arg(i));
    const QString longGoal = lines.join(u'\n');
    ASSERT_LE(longGoal.size(), 200);
    insert(u"KONFLIKT"_s, {{u"FOERDERZIEL"_s, longGoal}, {u"BEMERKUNG"_s, u"Bemerkungstext"_s}});
    const QList<pdftext::Page> pages = print(u"KONFLIKT"_s, konfliktChart(), TEACHER_STUDENT);
    ASSERT_EQ(pages.size(), 1);
    const pdftext::Page &page = pages[0];
    const QRectF lastGoalWord = page.find(u"Satz25"_s);
    const QRectF heading = page.find(u"Bemerkung:"_s);
    const QRectF remark = page.find(u"Bemerkungstext"_s);
    ASSERT_FALSE(lastGoalWord.isNull());
    ASSERT_FALSE(heading.isNull());
    ASSERT_FALSE(remark.isNull());
    EXPECT_GT(lastGoalWord.bottom(), BAND_TOP + 99 + 25 + 10); // well beyond its design height
    EXPECT_GT(heading.top(), lastGoalWord.bottom());
    EXPECT_GT(remark.top(), heading.bottom());
    EXPECT_NEAR(heading.left(), MARGIN + 5, TOLERANCE_MM);
    // Every goal word lies in the goal's column, none in the remark's lines.
    for (const pdftext::Word &word : page.words)
        if (word.text.startsWith(u"Satz"_s)) {
            EXPECT_GE(word.rectMm.left(), MARGIN + 75 - TOLERANCE_MM);
            EXPECT_LE(word.rectMm.right(), MARGIN + 135 + TOLERANCE_MM);
            EXPECT_LT(word.rectMm.bottom(), heading.top());
        }
    // The remark reaches the band's end; the sheet grew to hold it.
    EXPECT_GT(page.heightMm, 210);
    EXPECT_NEAR(page.widthMm, 297, TOLERANCE_MM);
}

// The remark prints whole on the A4 sheet, down to its bottom margin: one of eight lines at
// its own size, one of sixteen lines as long as its column allows at a smaller size. No line
// is cut in half or hidden. (Goal texts long enough to need more make the sheet grow.)
TEST_F(ChartSheetTest, LongRemarkPrintsWholeFirstSmallerThenOnMoreRoom)
{
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(u"select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r join RDB$FIELDS f on "
                       "f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE where r.RDB$RELATION_NAME = 'KONFLIKT' and "
                       "r.RDB$FIELD_NAME = 'BEMERKUNG'"_s));
    ASSERT_TRUE(q.next());
    const int longest = q.value(0).toInt();
    const auto remarkOf = [](int lines, int length) {
        QStringList parts;
        for (int i = 1; i <= lines; ++i)
            parts.append(u"Zeile%1 löst Streit mit Worten und holt Hilfe"_s.arg(i));
        QString text = parts.join(u'\n');
        // The last line takes up what the column has left.
        while (length > 0 && text.size() < length)
            text += u" ja"_s;
        return length > 0 ? text.left(length) : text;
    };
    const struct
    {
        const char *what;
        QString remark;
        bool ownSize;
    } cases[] = {
        {"acht Zeilen", remarkOf(8, 0), true},
        {"sechzehn Zeilen, so lang wie die Spalte", remarkOf(16, longest), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.remark.size(), longest);
        db.exec(u"delete from KONFLIKT"_s);
        insert(u"KONFLIKT"_s, {{u"BEMERKUNG"_s, c.remark}});
        const PreparedReport prepared = prepare(u"KONFLIKT"_s, konfliktChart(), TEACHER_STUDENT);
        const QList<TextItem> texts = itemsOf<TextItem>(prepared.pages.at(0));
        const auto remark =
            std::find_if(texts.cbegin(), texts.cend(), [](const TextItem &t) { return t.name == u"Memo9"_s; });
        ASSERT_NE(remark, texts.cend());
        EXPECT_FALSE(remark->cut);
        EXPECT_EQ(remark->font.pointSize == 10, c.ownSize) << remark->font.pointSize;
        EXPECT_GE(remark->font.pointSize, READABLE_FLOOR_PT);

        const QList<pdftext::Page> pages = pdftext::read(writeOut(prepared));
        ASSERT_EQ(pages.size(), 1);
        const QRectF heading = pages[0].find(u"Bemerkung:"_s);
        ASSERT_FALSE(heading.isNull());
        QList<pdftext::Word> words;
        for (const pdftext::Word &w : pages[0].words)
            if (w.rectMm.top() > heading.bottom())
                words.append(w);
        EXPECT_TRUE(pdftext::printsWhole(c.remark, words, false));
        for (const pdftext::Word &w : std::as_const(words))
            EXPECT_LE(w.rectMm.bottom(), pages[0].heightMm - MARGIN + TOLERANCE_MM) << w.text.toStdString();
        EXPECT_NEAR(pages[0].heightMm, 210, TOLERANCE_MM);
    }
}

// The page's print prints even without a record: an empty goal entry and remark.
TEST_F(ChartSheetTest, PrintWithoutRecordShowsEmptyTexts)
{
    const QList<pdftext::Page> pages = print(u"HAUSHALT"_s, Chart::Data {u"Haushalt"_s, {}}, TEACHER_STUDENT);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages[0].find(u"Haushalt"_s).isNull());
    EXPECT_FALSE(pages[0].find(u"Bemerkung:"_s).isNull());
}

// The titles of both routines, letter for letter, through what each prints.
TEST_F(ChartSheetTest, TitlesOfThePageAndOfThePrintOfAllForms)
{
    const struct
    {
        const char16_t *table;
        const char16_t *pageTitle;
        const char16_t *allTitle;
    } cases[] = {
        {u"ZUVERLAESSIGKEIT", u"Arbeitsverhalten: Zuverlässigkeit", u"Arbeitsverhalten: Zuverlässigkeit"},
        {u"MITARBEIT", u"Arbeitsverhalten: Mitarbeit", u"Arbeitsverhalten: Mitarbeit"},
        {u"LEISTUNG", u"Arbeitsverhalten: Leistungsbereitschaft", u"Arbeitsverhalten: Leistungsbereitschaft"},
        {u"TOLERANZ", u"Arbeitsverhalten: Frustrationstoleranz", u"Arbeitsverhalten: Frustrationstoleranz"},
        {u"SELBSTSTAENDIGKEIT", u"Arbeitsverhalten: Selbstständigkeit", u"Arbeitsverhalten: Selbstständigkeit"},
        {u"KOOPERATION", u"Sozialverhalten: Kooperationsfähigkeit", u"Sozialverhalten: Kooperationsfähigkeit"},
        {u"KOMMUNIKATION", u"Sozialverhalten: Kommunikationsfähigkeit", u"Sozialverhalten: Kommunikationsfähigkeit"},
        {u"REGELVERHALTEN", u"Sozialverhalten: Regelverhalten", u"Sozialverhalten: Regelverhalten"},
        {u"KONFLIKT", u"Sozialverhalten: Konfliktverhalten", u"Sozialverhalten: Konfliktverhalten"},
        {u"REFLEXION", u"Sozialverhalten: Reflexionsfähigkeit", u"Sozialverhalten: Reflexionsfähigkeit"},
        {u"EMOTION1", u"Emotionalität", u"Emotionalität"},
        {u"KLEIDUNG", u"Kleidung", u"Selbstversorgung: Kleidung"},
        {u"ERNAEHRUNG", u"Ernährung", u"Selbstversorgung: Ernährung"},
        {u"SEXUALITAET", u"Sexualität", u"Selbstversorgung: Sexualitaet"},
        {u"VERKEHR", u"Verkehr", u"Selbstversorgung: Verkehr"},
        {u"FREIZEIT", u"Freizeitverhalten", u"Selbstversorgung: Freizeit"},
        {u"HAUSHALT", u"Haushalt", u"Selbstversorgung: Haushalt"},
    };
    ASSERT_EQ(std::size(cases), std::size(CHART_SHEET_AREAS));
    const QPointF titlePlace(MARGIN + 10, BAND_TOP + 82.1);
    CompositeReport composite;
    QList<PreparedReport> previews;
    testsupport::MessageCapture messages;
    const FormSource source {db.database(), settings, session};
    const FormOutput preview = FormOutput::preview([&previews](const PreparedReport &r) { previews.append(r); });
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(str(c.table).toStdString());
        // Both routines print in the order of the table.
        EXPECT_EQ(str(CHART_SHEET_AREAS[i].table), str(c.table));
        insert(str(c.table), {{u"FELDL1"_s, 2}});

        const FormRequest request {FormId::ChartSheet, pair, QString(), str(c.table),
                                   ChartSnapshot {str(c.table), Chart::Data {}, {}}};
        printForm(source, request, preview);
        ASSERT_EQ(previews.size(), int(i) + 1);
        const std::optional<TextItem> pageTitle = textAt(previews.last().pages.at(0), titlePlace.x(), titlePlace.y());
        ASSERT_TRUE(pageTitle);
        EXPECT_EQ(pageTitle->text, str(c.pageTitle));

        EXPECT_TRUE(printForm(source, {FormId::StoredChartSheet, pair, QString(), str(c.table)},
                              FormOutput::collect(composite)));
        ASSERT_EQ(composite.pageCount(), int(i) + 2);
        const std::optional<TextItem> allTitle =
            textAt(composite.report().pages.last(), titlePlace.x(), titlePlace.y());
        ASSERT_TRUE(allTitle);
        EXPECT_EQ(allTitle->text, str(c.allTitle));
    }
    EXPECT_EQ(messages.texts(), QStringList {});
}

// The print of all forms skips an area without a record or whose teacher's first rating is
// empty or 0, and prints the others with teacher against student drawn from the record.
TEST_F(ChartSheetTest, PrintOfAllFormsSkipsUnratedAreas)
{
    insert(u"KONFLIKT"_s, {{u"FELDL1"_s, 3}, {u"FELDS1"_s, 2}, {u"FOERDERZIEL"_s, u"friedlich"_s}});
    insert(u"MITARBEIT"_s, {{u"FELDS1"_s, 4}, {u"FOERDERZIEL"_s, u"mitarbeiten"_s}});
    insert(u"KLEIDUNG"_s, {{u"FELDL1"_s, 0}, {u"FELDL2"_s, 4}});
    // The same student's record of another half-year does not count.
    pair.SCHULJAHR = u"2021/22-1"_s;
    insert(u"HAUSHALT"_s, {{u"FELDL1"_s, 4}});
    pair.SCHULJAHR = u"2020/21-1"_s;

    CompositeReport composite;
    testsupport::MessageCapture messages;
    const FormSource source {db.database(), settings, session};
    QStringList printed;
    for (const ChartSheetArea &area : CHART_SHEET_AREAS)
        if (printForm(source, {FormId::StoredChartSheet, pair, QString(), str(area.table)},
                      FormOutput::collect(composite)))
            printed.append(str(area.table));
    EXPECT_EQ(printed, QStringList {u"KONFLIKT"_s});
    ASSERT_EQ(composite.pageCount(), 2); // the composite's empty first page and the sheet
    EXPECT_EQ(messages.texts(), QStringList {});

    composite.deletePage(0);
    const QString file = db.folder().file(u"alle.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(composite.report(), file)));
    const QList<pdftext::Page> pages = pdftext::read(file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages[0].find(u"heraushalten"_s).isNull()) << pages[0].text().toStdString();
    EXPECT_FALSE(pages[0].find(u"friedlich"_s).isNull());
    EXPECT_EQ(pages[0].count(u"Lehrer"_s), 1);
    EXPECT_EQ(pages[0].count(u"Schüler"_s), 1);
    EXPECT_TRUE(pages[0].find(u"mitarbeiten"_s).isNull());
}

// "Druck" on a rating page of the main window previews the sheet of what the page shows:
// teacher against student, then the comparison the user chose, then teacher against
// student again after "anzeigen".
class ChartSheetWindowTest : public testsupport::MainWindowFixture
{
protected:
    void insertRating(int student, const QString &schuljahr, int teacher, const QString &goal)
    {
        Record row(db.database(), u"KONFLIKT"_s);
        row.append();
        row.setValue(u"SCHUELER_ID"_s, student);
        row.setValue(u"SCHULJAHR"_s, schuljahr);
        row.setValue(u"FELDL1"_s, teacher);
        row.setValue(u"FOERDERZIEL"_s, goal);
        ASSERT_TRUE(testsupport::succeeded(row.post()));
    }

    QPushButton *button(QWidget *parent, const QString &name)
    {
        QPushButton *found = testsupport::findButton(*parent, name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
};

TEST_F(ChartSheetWindowTest, DruckOnARatingPagePreviewsTheChartAsShown)
{
    const int student = addStudent(u"Tom"_s, u"Becker"_s);
    insertRating(student, u"2020/21-1"_s, 2, u"früheres Ziel"_s);
    insertRating(student, u"2021/22-1"_s, 3, u"jetziges Ziel"_s);
    QList<PreparedReport> previews;
    window().setPreview([&previews](const PreparedReport &r) { previews.append(r); });
    window().show();
    window().selectStudent();
    const PagePlace place {MainTab::Sozialverhalten, 3};
    window().subPageControl(place.tabIndex())->setCurrentIndex(place.subTab);
    window().pageControl()->setCurrentIndex(place.tabIndex());
    QApplication::processEvents();
    auto *page = qobject_cast<RatingPage *>(window().page(place.tabIndex(), place.subTab));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->area().table, u"KONFLIKT");

    const QPointF titlePlace(MARGIN + 10, BAND_TOP + 82.1);
    auto druck = [&] {
        const qsizetype before = previews.size();
        QTest::mouseClick(button(page, u"ButtonDruck"_s), Qt::LeftButton);
        EXPECT_EQ(previews.size(), before + 1);
        EXPECT_EQ(messages.texts(), QStringList {});
        return previews.isEmpty() ? PreparedReport {} : previews.last();
    };

    PreparedReport sheet = druck();
    ASSERT_EQ(sheet.pages.size(), 1);
    EXPECT_EQ(sheet.pages[0].sizeMm, QSizeF(297, 210));
    EXPECT_EQ(textAt(sheet.pages[0], titlePlace.x(), titlePlace.y())->text, u"Sozialverhalten: Konfliktverhalten"_s);
    EXPECT_EQ(textAt(sheet.pages[0], MARGIN + 40, BAND_TOP)->text, u"Tom Becker 2021/22-1"_s);
    EXPECT_EQ(textAt(sheet.pages[0], MARGIN + 75, BAND_TOP + 99)->text, u"jetziges Ziel"_s);
    Legend legend = legendOf(sheet.pages[0]);
    EXPECT_EQ(legend.texts, (QList<std::optional<QString>> {u"Lehrer"_s, u"Schüler"_s, std::nullopt, std::nullopt}));

    // A comparison of two half-years, chosen on the page.
    QTest::mouseClick(button(page, u"ButtonVergleich"_s), Qt::LeftButton);
    page->halfYearChoice(1)->setCurrentText(u"2020/21-1"_s);
    page->halfYearChoice(3)->setCurrentText(u"2021/22-1"_s);
    QTest::mouseClick(button(page->comparisonPanel(), u"ButtonVergleichAnzeigen"_s), Qt::LeftButton);
    sheet = druck();
    legend = legendOf(sheet.pages.at(0));
    EXPECT_EQ(legend.squares, (QList<bool> {true, false, true, false}));
    EXPECT_EQ(legend.texts, (QList<std::optional<QString>> {u"2020/21-1"_s, QString(), u"2021/22-1"_s, QString()}));

    // "anzeigen" beside "Druck" brings back teacher against student, and so does the sheet.
    QTest::mouseClick(button(page, u"ButtonAnzeigen"_s), Qt::LeftButton);
    sheet = druck();
    legend = legendOf(sheet.pages.at(0));
    EXPECT_EQ(legend.squares, (QList<bool> {true, true, false, false}));
    EXPECT_EQ(legend.texts, (QList<std::optional<QString>> {u"Lehrer"_s, u"Schüler"_s, std::nullopt, std::nullopt}));
}

} // namespace
