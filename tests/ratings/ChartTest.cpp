// Tests the rating chart: the bars of the teacher-and-student chart and of the half-year
// comparison read from a real database, and what the painter puts into an image.
#include "ratings/Chart.h"
#include "ratings/widgets/ChartView.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Entry i names the item stored in columns FELDL(i+1) and FELDS(i+1), so the order matters. The
// three entries also fix the number of items the chart functions are asked for.
const QStringList KONFLIKT_LABELS {u"Konflikte erkennen"_s, u"gewaltfrei lösen"_s, u"heraushalten"_s};

// One bar as a test table states it, in the order in which the chart lists its bars from left to
// right.
struct ExpectedBar
{
    double value;
    int colour; // series index of barColour
    // Left as {} for a bar without a label; Qt treats a null and an empty QString as equal, so
    // either passes.
    QString label;
};

// Compares bar by bar, in order. A fatal failure here leaves only this function; the calling test
// carries on after it.
void expectBars(const Chart::Data &data, const QList<ExpectedBar> &expected)
{
    // Has to be fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(data.bars.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Adds the 1-based bar number to each failure inside the loop, which would otherwise not
        // tell the bars apart.
        SCOPED_TRACE("bar " + std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(data.bars.at(i).value, expected.at(i).value);
        EXPECT_EQ(data.bars.at(i).colour, Chart::barColour(expected.at(i).colour));
        EXPECT_EQ(data.bars.at(i).label, expected.at(i).label);
    }
}

// --- Data --------------------------------------------------------------------------------

TEST(ChartColours, AreTheFourSeriesColours)
{
    EXPECT_EQ(Chart::barColour(0), QColor(255, 0, 0));
    EXPECT_EQ(Chart::barColour(1), QColor(0, 0, 255));
    // This is the darker green that Qt calls darkGreen, not Qt::green, which is (0, 255, 0).
    EXPECT_EQ(Chart::barColour(2), QColor(0, 128, 0));
    EXPECT_EQ(Chart::barColour(3), QColor(255, 255, 0));
}

// A carriage return, a line feed and the pair of both each count as a single break.
TEST(ChartLabelLines, BreakAtEveryKindOfLineEnd)
{
    // Two cases are easy to lose in a change: an empty label gives no lines at all instead of one
    // empty line, and "\r\n" gives two lines without an empty one between them.
    const struct
    {
        QString label;
        QStringList lines;
    } cases[] = {
        {u""_s, {}},
        {u"heraushalten"_s, {u"heraushalten"_s}},
        {u"Kritik\rannehmen"_s, {u"Kritik"_s, u"annehmen"_s}},
        {u"Kritik\r\nannehmen"_s, {u"Kritik"_s, u"annehmen"_s}},
        {u"a\nb\rc"_s, {u"a"_s, u"b"_s, u"c"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(Chart::labelLines(c.label), c.lines);
    }
}

// Teacher 3 and student 2 for item 1 of Konfliktverhalten, nothing else rated, read back
// from the table as the page does.
TEST(ChartTeacherAndStudent, KonfliktverhaltenWithOneItemRated)
{
    testsupport::TestDatabase db;
    const int student = db.addStudent(u"Mia"_s, u"Berg"_s);
    // Only item 1 is given values. The remaining columns keep what the table gives them by
    // default, and the expected bars show them as 0.
    db.exec(u"INSERT INTO KONFLIKT (SCHUELER_ID, SCHULJAHR, FELDL1, FELDS1) VALUES (?, ?, ?, ?)"_s,
            {student, u"2020/21-1"_s, 3, 2});

    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(u"SELECT FELDL1, FELDL2, FELDL3, FELDS1, FELDS2, FELDS3 FROM KONFLIKT"_s));
    ASSERT_TRUE(q.next());
    // The position in the list decides the item, so the values are taken in the column order of
    // the SELECT: 0 to 2 for the teacher, 3 to 5 for the student.
    const QVariantList teacher {q.value(0), q.value(1), q.value(2)};
    const QVariantList student_ {q.value(3), q.value(4), q.value(5)};

    // Three items give six bars, teacher before student within each item. The teacher's bar has
    // colour 0 and carries the item's label; the student's has colour 1 and no label.
    const Chart::Data data = Chart::teacherAndStudent(u"Konfliktverhalten"_s, KONFLIKT_LABELS, teacher, student_);
    EXPECT_EQ(data.title, u"Konfliktverhalten");
    expectBars(data,
               {{3, 0, u"Konflikte erkennen"_s},
                {2, 1, {}},
                {0, 0, u"gewaltfrei lösen"_s},
                {0, 1, {}},
                {0, 0, u"heraushalten"_s},
                {0, 1, {}}});
}

// The labels, not the values, decide how many bars there are: one teacher value and no student
// values still give six bars, five of them 0.
TEST(ChartTeacherAndStudent, MissingValuesCountAsZero)
{
    const Chart::Data data = Chart::teacherAndStudent(u"T"_s, KONFLIKT_LABELS, {4}, {});
    expectBars(data,
               {{4, 0, KONFLIKT_LABELS[0]},
                {0, 1, {}},
                {0, 0, KONFLIKT_LABELS[1]},
                {0, 1, {}},
                {0, 0, KONFLIKT_LABELS[2]},
                {0, 1, {}}});
}

// gtest creates a new fixture object for each test, so each starts with its own database and the
// three records inserted here.
class ChartComparison : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must run before the inserts, which use this id as SCHUELER_ID.
        student = db.addStudent(u"Mia"_s, u"Berg"_s);
        const int other = db.addStudent(u"Tom"_s, u"Kern"_s);
        const QString insert =
            u"INSERT INTO KONFLIKT (SCHUELER_ID, SCHULJAHR, FELDL1, FELDL2, FELDL3, FELDS1, FELDS2, FELDS3) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s;
        // Teacher ratings are 1, 2, 3 and student ratings 4, 3, 2, so mixing up the two sides
        // shows on the first item.
        db.exec(insert, {student, u"2020/21-1"_s, 1, 2, 3, 4, 3, 2});
        // FELDL2 is null on purpose: the comparison must show a bar of value 0 for it and not
        // leave the bar out.
        db.exec(insert, {student, u"2021/22-1"_s, 4, QVariant(), 1, 1, 1, 1});
        // Another student's half-year must not show up in Mia's comparison.
        db.exec(insert, {other, u"2019/20-2"_s, 2, 2, 2, 2, 2, 2});
    }

    testsupport::TestDatabase db;
    int student = 0;
};

// Runs the comparison over the same records with different choices of half-year. Bars are grouped
// by item, and within an item follow the order of the choices.
TEST_F(ChartComparison, BarsPerItemFollowTheChoices)
{
    const struct
    {
        const char *name;
        bool teacher;
        // Four places, and the place sets the colour: choices in places 1 and 3 give colours 0 and
        // 2. An empty place gives no bar and does not shift the colours after it.
        QStringList choices;
        // Labels go with the bars of the first choice. In "first choice without record" Mia has
        // nothing for 2019/20-2, so that choice gives no bars and all the labels are missing too.
        QList<ExpectedBar> bars;
    } cases[] = {
        {"two half-years with records, teacher",
         true,
         {u"2020/21-1"_s, u""_s, u"2021/22-1"_s, u""_s},
         {{1, 0, KONFLIKT_LABELS[0]},
          {4, 2, {}},
          {2, 0, KONFLIKT_LABELS[1]},
          {0, 2, {}},
          {3, 0, KONFLIKT_LABELS[2]},
          {1, 2, {}}}},
        {"the student's ratings",
         false,
         {u"2020/21-1"_s, u""_s, u"2021/22-1"_s, u""_s},
         {{4, 0, KONFLIKT_LABELS[0]},
          {1, 2, {}},
          {3, 0, KONFLIKT_LABELS[1]},
          {1, 2, {}},
          {2, 0, KONFLIKT_LABELS[2]},
          {1, 2, {}}}},
        {"first choice without record",
         true,
         {u"2019/20-2"_s, u"2020/21-1"_s, u""_s, u"2021/22-1"_s},
         {{1, 1, {}}, {4, 3, {}}, {2, 1, {}}, {0, 3, {}}, {3, 1, {}}, {1, 3, {}}}},
        {"the same half-year twice",
         true,
         {u"2020/21-1"_s, u"2020/21-1"_s, u""_s, u""_s},
         {{1, 0, KONFLIKT_LABELS[0]},
          {1, 1, {}},
          {2, 0, KONFLIKT_LABELS[1]},
          {2, 1, {}},
          {3, 0, KONFLIKT_LABELS[2]},
          {3, 1, {}}}},
        {"all four choices",
         true,
         {u"2021/22-1"_s, u"2020/21-1"_s, u"2021/22-1"_s, u"2020/21-1"_s},
         {{4, 0, KONFLIKT_LABELS[0]},
          {1, 1, {}},
          {4, 2, {}},
          {1, 3, {}},
          {0, 0, KONFLIKT_LABELS[1]},
          {2, 1, {}},
          {0, 2, {}},
          {2, 3, {}},
          {1, 0, KONFLIKT_LABELS[2]},
          {3, 1, {}},
          {1, 2, {}},
          {3, 3, {}}}},
        {"no choice", true, {u""_s, u""_s, u""_s, u""_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A comparison without any choice also has to succeed, with a title and no bars, so
        // success is asserted for each case alike.
        const Outcome<Chart::Data> data = Chart::comparison(
            db.database(), u"KONFLIKT"_s, student, u"Konfliktverhalten"_s, KONFLIKT_LABELS, c.teacher, c.choices);
        // Fatal, because the lines after it read the value, which is there only on success.
        ASSERT_TRUE(testsupport::succeeded(data));
        EXPECT_EQ(data->title, u"Konfliktverhalten");
        expectBars(data.value(), c.bars);
    }
}

TEST_F(ChartComparison, TableNameAnyCaseAndMixedCaseTable)
{
    const Outcome<Chart::Data> data = Chart::comparison(db.database(), u"konflikt"_s, student, u"K"_s, KONFLIKT_LABELS,
                                                        true, {u"2020/21-1"_s, {}, {}, {}});
    ASSERT_TRUE(testsupport::succeeded(data));
    // One chosen half-year and three labels give one bar per item.
    EXPECT_EQ(data->bars.size(), 3);

    // Emotion1 is the one rating table spelt in mixed case in the program's list.
    db.exec(u"INSERT INTO EMOTION1 (SCHUELER_ID, SCHULJAHR, FELDS2) VALUES (?, ?, ?)"_s, {student, u"2020/21-2"_s, 3});
    // Two labels ask for FELDS1 and FELDS2 only. FELDS1 was not inserted and becomes 0, FELDS2
    // gives the bar of 3.
    const Outcome<Chart::Data> mixed = Chart::comparison(db.database(), u"Emotion1"_s, student, u"Emotionalität"_s,
                                                         {u"a"_s, u"b"_s}, false, {u"2020/21-2"_s, {}, {}, {}});
    ASSERT_TRUE(testsupport::succeeded(mixed));
    expectBars(mixed.value(), {{0, 0, u"a"_s}, {3, 0, u"b"_s}});
}

TEST_F(ChartComparison, RefusesTablesOutsideTheRatingTables)
{
    // An SQL placeholder cannot stand for a table name, so the name itself has to be checked. The
    // list has names of other tables, a rating table's name with a condition added, an unknown
    // name and an empty one.
    for (const QString &table : {u"SCHUELER"_s, u"DEUTSCH10"_s, u"KONFLIKT WHERE 1=1 --"_s, u"NOTHERE"_s, u""_s}) {
        SCOPED_TRACE(table.toStdString());
        const Outcome<Chart::Data> data = Chart::comparison(db.database(), table, student, u"T"_s, KONFLIKT_LABELS,
                                                            true, {u"2020/21-1"_s, {}, {}, {}});
        EXPECT_FALSE(data);
        // Checks the reason as well: a mere database error about a table that does not exist would
        // not pass.
        EXPECT_TRUE(data.text().contains(u"keine Bewertungstabelle"_s)) << data.text().toStdString();
    }
}

// Eleven labels need a column FELDL11, which KONFLIKT does not have. The error must name that
// column, and no shortened chart may come back.
TEST_F(ChartComparison, MoreItemsThanColumnsIsAnError)
{
    QStringList labels;
    for (int i = 1; i <= 11; ++i)
        labels.append(QString::number(i));
    const Outcome<Chart::Data> data =
        Chart::comparison(db.database(), u"KONFLIKT"_s, student, u"T"_s, labels, true, {u"2020/21-1"_s, {}, {}, {}});
    EXPECT_FALSE(data);
    EXPECT_TRUE(data.text().contains(u"FELDL11"));
}

// --- Painting ----------------------------------------------------------------------------

const QRgb OUTSIDE = qRgb(128, 128, 128);

// The chart in an image, drawn into an inset rect so that drawing outside it shows.
QImage render(const Chart::Data &data, QSize size, const QStringList &legend = {}, int dpi = 96)
{
    QImage image(size, QImage::Format_ARGB32);
    // Dots per metre are dots per inch divided by 0.0254: 96 dpi gives 3780 and 300 dpi gives
    // 11811. Font sizes in points follow this resolution.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage has undefined contents, so the fill comes before any drawing. It also sets the
    // colour by which untouched pixels are recognised.
    image.fill(OUTSIDE);
    QPainter painter(&image);
    // Leaves a border of 5 pixels on each side: a 600 by 300 image gives a chart of 590 by 290,
    // covering columns 5 to 594 and rows 5 to 294.
    Chart::paint(painter, QRectF(QPointF(5, 5), QSizeF(size) - QSizeF(10, 10)), data, legend);
    return image;
}

// Finds the series by exact colour, so pixels blended at a smoothed edge, and all text, lines and
// background in other colours, give -1.
int seriesOf(QRgb pixel)
{
    for (int s = 0; s < 4; ++s)
        if (pixel == Chart::barColour(s).rgb())
            return s;
    return -1;
}

// One bar measured in pixels. Left, right and bottom are positions inside the bar, so its width is
// right - left + 1.
struct FoundBar
{
    int series;
    int left;
    int right;
    int bottom;
    int height;
};

// The bars as they appear: runs of bar colours along the lowest row that has any, and the
// height of the colour in the column through each run's middle.
QList<FoundBar> findBars(const QImage &image)
{
    // The value -1 means that no coloured row has been found yet, and also keeps the outer loop
    // running. A legend's colours would be taken for bars here, so the callers render without one.
    int bottom = -1;
    for (int y = image.height() - 1; y >= 0 && bottom < 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (seriesOf(image.pixel(x, y)) >= 0) {
                // The break leaves only the inner loop; the outer one ends because bottom is no
                // longer negative.
                bottom = y;
                break;
            }
    QList<FoundBar> bars;
    if (bottom < 0)
        return bars;
    // The header has no step because the body moves x itself, by one pixel over a gap or past a
    // whole run of colour.
    for (int x = 0; x < image.width();) {
        const int series = seriesOf(image.pixel(x, bottom));
        if (series < 0) {
            ++x;
            continue;
        }
        // A run ends where the series changes. Bars of different colours may therefore touch, but
        // two touching bars of the same colour would count as one.
        const int left = x;
        while (x < image.width() && seriesOf(image.pixel(x, bottom)) == series)
            ++x;
        // Here x is one past the run: left 40 and x 61 give column 50. The middle stays clear of
        // the bar's edges.
        const int middle = (left + x - 1) / 2;
        int top = bottom;
        // Climbs while the colour stays the same, so anything drawn across the bar would cut its
        // measured height short.
        while (top > 0 && seriesOf(image.pixel(middle, top - 1)) == series)
            --top;
        // Both ends count: bottom 200 and top 101 make a height of 100.
        bars.append({series, left, x - 1, bottom, bottom - top + 1});
    }
    return bars;
}

// Counts dark pixels as text or lines. Red, blue and green bars have grey values of 87, 39 and 64
// and count too, while yellow with 215 does not. So does the border colour with 128, which is why
// callers keep inside the chart's rect.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 140;
}

TEST(ChartPaint, BarsHaveTheirColoursAndProportionalHeights)
{
    Chart::Data data;
    data.title = u"Mitarbeit"_s;
    // Uses all four colours, a fraction, a zero in the middle and a second bar of colour 0.
    const QList<ExpectedBar> bars {{4, 0, u"a"_s}, {3, 1, {}},   {2, 2, u"b"_s}, {1, 3, {}},
                                   {0, 0, u"c"_s}, {2.5, 1, {}}, {1, 0, {}}};
    for (const ExpectedBar &b : bars)
        data.bars.append({b.value, Chart::barColour(b.colour), b.label});

    // The last size has a higher resolution too, so that measures depending on dpi are tried along
    // with those depending on the size.
    const struct
    {
        QSize size;
        int dpi;
    } sizes[] = {{{600, 300}, 96}, {{320, 180}, 96}, {{2400, 1200}, 300}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(std::to_string(s.size.width()) + "x" + std::to_string(s.size.height()));
        const QImage image = render(data, s.size, {}, s.dpi);
        const QList<FoundBar> found = findBars(image);
        // The bar of value 0 is not drawn at all.
        ASSERT_EQ(found.size(), bars.size() - 1);
        // The first bar has the value 4, so a quarter of its height is one rating step. If it is
        // 200 pixels high, a step is 50 and the bar of 2.5 must be 125 high, give or take 3.
        const double unit = found.at(0).height / 4.0;
        // Proportions alone would also hold for tiny bars, so the highest must fill more than a
        // third of the image's height.
        EXPECT_GT(found.at(0).height, s.size.height() / 3);
        qsizetype f = 0;
        for (const ExpectedBar &b : bars) {
            if (b.value == 0)
                continue;
            // The index f moves on only for bars that are drawn, which keeps found in step with
            // bars once the zero has been skipped.
            const FoundBar &bar = found.at(f++);
            EXPECT_EQ(bar.series, b.colour);
            EXPECT_NEAR(bar.height, b.value * unit, 3.0) << "value " << b.value;
            EXPECT_EQ(bar.bottom, found.at(0).bottom);
        }
        // Bars are evenly spaced: the gap left by the bar of value 0 is one slot wide.
        const int slot = found.at(1).left - found.at(0).left;
        // found[3] has the value 1 and found[4] the value 2.5; the undrawn zero lies between them,
        // so their left edges are two slots apart.
        EXPECT_NEAR(found.at(4).left - found.at(3).left, 2 * slot, 2);

        // Rows 4 and height - 5 are the nearest ones outside the rect, rows 0 and height - 1 the
        // outermost. Each is checked over its full width.
        for (int x = 0; x < image.width(); ++x)
            for (int y : {0, 4, image.height() - 5, image.height() - 1})
                ASSERT_EQ(image.pixel(x, y), OUTSIDE) << "drawn outside its rect at " << x << "," << y;
    }
}

TEST(ChartPaint, EmptyChartShowsOnlyTitleAndAxis)
{
    const Chart::Data data {u"Konfliktverhalten"_s, {}};
    const QImage image = render(data, {600, 300});
    // The border colour counts as ink, so including the border would make each row look written
    // on.
    auto rowHasInk = [&](int y) {
        // Only inside the chart's rect: the image's border is not the chart's.
        for (int x = 5; x < image.width() - 5; ++x)
            if (isInk(image.pixel(x, y)))
                return true;
        return false;
    };
    // The title is the first text from the top; its band ends at the first blank row after it.
    int titleBand = 5;
    while (titleBand < image.height() && !rowHasInk(titleBand))
        ++titleBand;
    // With 300 rows, the title has to begin above row 75. This also catches a chart without a
    // title, where the search would stop at some lower ink.
    ASSERT_LT(titleBand, image.height() / 4) << "no title";
    while (titleBand < image.height() - 5 && rowHasInk(titleBand))
        ++titleBand;

    // Right of the axis numbers, every row below the title is either blank or a grid or
    // axis line across the plot: no bars, no labels, no value marks.
    const int from = image.width() / 5, to = image.width() * 9 / 10;
    // Counts rows of pixels, not lines: a line two pixels thick adds two.
    int lineRows = 0;
    for (int y = titleBand; y < image.height() - 5; ++y) {
        int marked = 0;
        for (int x = from; x < to; ++x) {
            const QRgb p = image.pixel(x, y);
            // Equal red, green and blue mean grey, black or white, so any bar colour fails at
            // once.
            ASSERT_EQ(qRed(p), qBlue(p)) << "coloured pixel at " << x << "," << y;
            ASSERT_EQ(qRed(p), qGreen(p)) << "coloured pixel at " << x << "," << y;
            marked += p != qRgb(255, 255, 255);
        }
        // In a 600 pixel wide image the range is columns 120 to 539, so a row must have 0 or 420
        // marked pixels. Anything between would be part of a text or a bar.
        EXPECT_TRUE(marked == 0 || marked == to - from) << "row " << y;
        lineRows += marked > 0;
    }
    // The baseline and the four grid lines.
    EXPECT_GE(lineRows, 5);
    // Five lines of one or two pixels each give 5 to 10 rows.
    EXPECT_LE(lineRows, 10);
}

TEST(ChartPaint, LabelWithLineBreaksMakesSeveralTextLines)
{
    const struct
    {
        QString label;
        int lines;
    } cases[] = {
        {u"Konflikte erkennen"_s, 1},
        {u"Konflikte\rerkennen"_s, 2},
        {u"Kritik\r\nannehmen"_s, 2},
        {u"Kritik\ranmerken\rumsetzen"_s, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // The second bar has no label, so the space below it shows whether text has been drawn
        // where none belongs.
        const Chart::Data data {u"T"_s, {{2, Chart::barColour(0), c.label}, {3, Chart::barColour(1), {}}}};
        const QImage image = render(data, {600, 300});
        const QList<FoundBar> found = findBars(image);
        ASSERT_EQ(found.size(), 2);
        const FoundBar &bar = found.at(0);

        // Bands of rows with ink under the bar, below the axis line and its tick.
        int bands = 0;
        // Remembers whether the row above had ink, so that a band is counted only where it begins.
        bool inBand = false;
        // Starts four rows below the bar to get past the axis line and its tick, and stops before
        // the border.
        for (int y = bar.bottom + 4; y < image.height() - 5; ++y) {
            bool ink = false;
            for (int x = bar.left; x <= bar.right && !ink; ++x)
                ink = isInk(image.pixel(x, y));
            // Adds 1 only on the step from a blank row to one with ink: ink, ink, blank, ink makes
            // two bands. Text lines must therefore have a blank row between them.
            bands += ink && !inBand;
            inBand = ink;
        }
        EXPECT_EQ(bands, c.lines);

        // Nothing under the unlabelled bar beside it.
        const FoundBar &other = found.at(1);
        // Looks only at the right half of this bar's width, since the first bar's label may be
        // wider than its bar and reach under the left half.
        for (int y = other.bottom + 4; y < image.height() - 5; ++y)
            for (int x = other.left + (other.right - other.left) / 2 + 1; x <= other.right; ++x)
                ASSERT_FALSE(isInk(image.pixel(x, y))) << x << "," << y;
    }
}

// The chart has no bars, so each pixel in a series colour comes from the legend. As with the bars,
// the place in the list sets the colour: texts in places 1 and 3 may show only colours 0 and 2.
TEST(ChartPaint, LegendShowsTheNonEmptyHalfYearsInTheirColours)
{
    const Chart::Data data {u"Verkehr"_s, {}};
    const QImage withLegend = render(data, {600, 300}, {u"2020/21-1"_s, u""_s, u"2021/22-1"_s, u""_s});
    // The round brackets make four zeros; braces would make a list of the two numbers 4 and 0.
    QList<int> pixels(4, 0);
    for (int y = 0; y < withLegend.height(); ++y)
        for (int x = 0; x < withLegend.width(); ++x)
            if (const int s = seriesOf(withLegend.pixel(x, y)); s >= 0)
                ++pixels[s];
    EXPECT_GT(pixels[0], 0);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_GT(pixels[2], 0);
    EXPECT_EQ(pixels[3], 0);

    // A legend of empty texts draws nothing.
    EXPECT_EQ(render(data, {600, 300}, {u""_s, u""_s, u""_s, u""_s}), render(data, {600, 300}));
}

// The test passes if each call returns; what is drawn does not matter.
TEST(ChartPaint, TinyAndEmptyRectsDoNotCrash)
{
    const Chart::Data data = Chart::teacherAndStudent(u"Haushalt"_s, KONFLIKT_LABELS, {4, 4, 4}, {4, 4, 4});
    // render takes 10 pixels off each dimension, which leaves charts of 1 by 1, 30 by 10, 5 by 390
    // and 790 by 2.
    for (const QSize size : {QSize(11, 11), QSize(40, 20), QSize(15, 400), QSize(800, 12)}) {
        const QImage image = render(data, size);
        EXPECT_FALSE(image.isNull());
    }
    QImage image(50, 50, QImage::Format_ARGB32);
    QPainter painter(&image);
    // These two calls bypass render to pass an empty rect and one of negative size.
    Chart::paint(painter, QRectF(), data);
    Chart::paint(painter, QRectF(10, 10, -5, -5), data);
}

TEST(ChartViewTest, ShowsWhatThePainterDraws)
{
    // Qt requires a QApplication to exist before a widget is created, so this test cannot run
    // under a main function without one.
    ChartView view;
    const Chart::Data data = Chart::teacherAndStudent(u"Konfliktverhalten"_s, KONFLIKT_LABELS, {3}, {2});
    view.setData(data);
    // Three labels with a teacher and a student bar each, although just one value per side is
    // given.
    EXPECT_EQ(view.data().bars.size(), 6);
    // Must match the size of the expected image below, since bar positions depend on it.
    view.resize(500, 250);

    QImage expected(500, 250, QImage::Format_ARGB32);
    // The view is expected to fill its whole area with the chart, so here there is no border and
    // the background is white.
    expected.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&expected);
        Chart::paint(painter, QRectF(0, 0, 500, 250), data);
    }
    // grab() renders the widget without showing it on screen. The conversion gives both images the
    // same pixel format.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // On a display scaled by a factor other than 1, the grabbed image would have more pixels than
    // the widget has units and fail here, before positions are compared.
    ASSERT_EQ(shown.size(), expected.size());
    const QList<FoundBar> a = findBars(shown), b = findBars(expected);
    // Of the six bars only those with the values 3 and 2 are drawn. Asserting both counts keeps
    // the loop from passing on two empty lists.
    ASSERT_EQ(a.size(), 2);
    ASSERT_EQ(b.size(), 2);
    // Only the bars are compared, not whole images, so differences in how text is rendered do not
    // matter.
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a.at(i).series, b.at(i).series);
        EXPECT_EQ(a.at(i).left, b.at(i).left);
        EXPECT_EQ(a.at(i).height, b.at(i).height);
    }
}

} // namespace
