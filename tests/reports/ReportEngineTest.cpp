#include "PdfText.h"

#include "reports/PdfWriter.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/Report.h"
#include "reports/engine/TextLayout.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// Keeps the order of the page's items and returns copies, so the result does not depend on the
// page living on.
QList<TextItem> textsOf(const PreparedPage &page)
{
    QList<TextItem> texts;
    for (const Item &item : page.items)
        if (const auto *t = std::get_if<TextItem>(&item))
            texts.append(*t);
    return texts;
}

// The text item of a page whose text is exactly text; fails the test when there is none.
TextItem textItem(const PreparedPage &page, const QString &text)
{
    // The first match wins, so tests look up texts that are unique on their page. The comparison
    // is with the prepared text, after variables have been replaced.
    for (const TextItem &t : textsOf(page))
        if (t.text == text)
            return t;
    // The test goes on with a default item after this failure, so further expectations on it may
    // fail as well.
    ADD_FAILURE() << "no text item " << text.toStdString();
    return {};
}

// Unlike textItem this reports no failure, which makes it fit for checking that a text is absent.
bool hasText(const PreparedPage &page, const QString &text)
{
    for (const TextItem &t : textsOf(page))
        if (t.text == text)
            return true;
    return false;
}

// A one-page report whose title band holds one text object.
Report titleReport(const QString &content)
{
    Report report;
    ReportPage page = ReportPage::a4Portrait(u"Page1"_s);
    Band title;
    title.name = u"Title"_s;
    title.kind = BandKind::Title;
    title.heightMm = 20;
    title.objects = {text(u"Memo1"_s, QRectF(0, 0, 100, 10), content)};
    page.bands = {title};
    report.pages = {page};
    return report;
}

// A report with page header, one data band of 10 mm per row and page footer, on A4 with
// margins 10: 277 mm between the header (20 mm) and the footer (7 mm) leave room for 25 rows.
Report listReport(int rowCount)
{
    // The body is 297 - 10 - 10 - 20 - 7 = 250 mm high, which is where the 25 rows come from.
    // Changing any of these heights shifts the page counts and positions expected in many tests.
    Report report(u"Liste"_s);
    ReportPage page = ReportPage::a4Portrait(u"Page1"_s);
    Band header = makeBand(u"Header"_s, BandKind::PageHeader, 20);
    header.objects = {text(u"HeaderText"_s, QRectF(0, 0, 100, 8), u"Kopf"_s)};
    Band data = makeBand(u"Data"_s, BandKind::MasterData, 10);
    // The names here differ in case from those used when the rows are set below ("Rows" and
    // "rows", "NAME" and "name"), so each use of this report also relies on lookups that ignore
    // case.
    data.dataSet = u"Rows"_s;
    data.objects = {fieldText(u"Name"_s, QRectF(0, 0, 100, 8), u"NAME"_s)};
    Band footer = makeBand(u"Footer"_s, BandKind::PageFooter, 7);
    // [TotalPages] is known only after a full layout, so this footer makes prepare() lay the
    // report out twice. Tests that count hook calls have to allow for that.
    footer.objects = {text(u"PageNo"_s, QRectF(0, 0, 100, 5), u"Seite [Page]/[TotalPages]"_s)};
    page.bands = {header, data, footer};
    report.pages = {page};
    QList<Row> rows;
    for (int i = 1; i <= rowCount; ++i)
        rows.append(Row {{u"name"_s, u"Zeile %1"_s.arg(i)}});
    report.setRows(u"rows"_s, rows);
    return report;
}

class ReportEngineTest : public ::testing::Test
{
protected:
    // Runs before the first test of a suite. GrowTest and SplitTest inherit it and are suites of
    // their own, so it is called again for them.
    static void SetUpTestSuite() { installReportFonts(); }
};

struct SubstitutionCase
{
    const char16_t *text;
    const char16_t *expected;
};

TEST_F(ReportEngineTest, SubstitutesVariablesWithoutCaseAndWithoutReEvaluation)
{
    // An unknown name stays as written, brackets included, while a variable set to an empty text
    // vanishes with its brackets. With doubled brackets only the inner pair counts, and a bracket
    // that is never closed is plain text.
    const SubstitutionCase cases[] = {
        {u"[SCHULE]", u"Astrid-Lindgren-Schule"},
        {u"[schule] und [Schule]", u"Astrid-Lindgren-Schule und Astrid-Lindgren-Schule"},
        {u"[G5] geht", u"er geht"},
        {u"Wert: [TRICK]", u"Wert: [SCHULE] am [Date]"}, // inserted text is never looked at again
        {u"[UNBEKANNT] bleibt", u"[UNBEKANNT] bleibt"},
        {u"[[SCHULE]]", u"[Astrid-Lindgren-Schule]"},
        {u"offen [SCHULE", u"offen [SCHULE"},
        {u"am [Date]", u"am 05.03.2021"},
        {u"[LEER]|", u"|"},
        {u"[FLAG]", u"True"},
    };
    Report report;
    // The names are set in a mix of upper and lower case that differs from most of the table's
    // spellings, so a match has to ignore case.
    report.setVariable(u"Schule"_s, u"Astrid-Lindgren-Schule"_s);
    report.setVariable(u"g5"_s, u"er"_s);
    // The value itself looks like two placeholders. If the result were scanned again, the school's
    // name and the date would appear in it.
    report.setVariable(u"trick"_s, u"[SCHULE] am [Date]"_s);
    report.setVariable(u"LEER"_s, QString());
    report.setFlag(u"flag"_s, true);
    report.setPrintDate(QDate(2021, 3, 5));
    for (const SubstitutionCase &c : cases)
        EXPECT_EQ(report.substitute(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST_F(ReportEngineTest, VariablesAndFlagsAreReadBackWithoutCase)
{
    Report report;
    report.setFlag(u"Erstellt_am"_s, true);
    report.setVariable(u"Datum"_s, u"01.02.2021"_s);
    EXPECT_TRUE(report.flag(u"ERSTELLT_AM"_s));
    // A flag that was never set reads as false instead of being an error.
    EXPECT_FALSE(report.flag(u"UNTERSCHRIFT_SCHULLEITUNG"_s));
    EXPECT_EQ(report.variable(u"datum"_s).toString(), u"01.02.2021"_s);
    // Setting the flag under another spelling changes the same entry and does not add a second
    // one.
    report.setFlag(u"ERSTELLT_AM"_s, false);
    EXPECT_FALSE(report.flag(u"erstellt_am"_s));
}

TEST_F(ReportEngineTest, PreparedTextIsPlacedInsideTheMargins)
{
    Report report = titleReport(u"Hallo [NAME]"_s);
    report.setVariable(u"NAME"_s, u"Welt"_s);
    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 1);
    const TextItem item = textItem(prepared.pages[0], u"Hallo Welt"_s);
    // The object lies at (0, 0) in the first band, so its position is just the margins of 10 mm.
    EXPECT_EQ(item.rectMm, QRectF(10, 10, 100, 10));
}

TEST_F(ReportEngineTest, FieldValuesArePrintedVerbatim)
{
    Report report = listReport(2);
    // The variable exists on purpose: if field values went through substitution, this text would
    // replace [SCHULE] in the first row.
    report.setVariable(u"SCHULE"_s, u"nicht einsetzen"_s);
    // Replaces the rows set by listReport. The second value is a QDate, which is printed as day,
    // month and year with leading zeros.
    report.setRows(u"Rows"_s, {Row {{u"NAME"_s, u"[SCHULE] und [Page]"_s}}, Row {{u"NAME"_s, QDate(2020, 8, 1)}}});
    const PreparedReport prepared = report.prepare();
    EXPECT_TRUE(hasText(prepared.pages[0], u"[SCHULE] und [Page]"_s));
    EXPECT_TRUE(hasText(prepared.pages[0], u"01.08.2020"_s));
}

TEST_F(ReportEngineTest, FindByNameChangesTheTemplate)
{
    Report report = titleReport(u"alt"_s);
    ASSERT_EQ(report.findObject(u"Nichtda"_s), nullptr);
    // The pointer leads into the report's own template, so the changes below act on the next
    // prepare(). It must not be kept across changes to the lists of pages, bands or objects.
    ReportObject *memo = report.findObject(u"memo1"_s);
    ASSERT_NE(memo, nullptr);
    memo->text = u"neu"_s;
    memo->fill = QColor(255, 140, 0);
    memo->rectMm.moveLeft(81);
    memo->rectMm.setWidth(78);

    PreparedReport prepared = report.prepare();
    TextItem item = textItem(prepared.pages[0], u"neu"_s);
    // The left edge is the new offset of 81 mm plus the margin of 10 mm.
    EXPECT_EQ(item.rectMm, QRectF(91, 10, 78, 10));
    EXPECT_EQ(item.fill, QColor(255, 140, 0));

    // The same report is prepared a second time: a change to the template shows in the new result,
    // and an invisible object yields no item at all.
    report.findObject(u"Memo1"_s)->visible = false;
    prepared = report.prepare();
    EXPECT_TRUE(textsOf(prepared.pages[0]).isEmpty());
}

TEST_F(ReportEngineTest, PictureObjectTakesTheImageSetByName)
{
    Report report = titleReport(u"x"_s);
    report.pages[0].bands[0].objects.append(picture(u"Picture1"_s, QRectF(150, 0, 40, 20)));
    QImage image(80, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    report.findObject(u"Picture1"_s)->picture = image;
    const PreparedReport prepared = report.prepare();
    // Points into prepared, which therefore has to stay alive and unchanged until the last check.
    const PictureItem *found = nullptr;
    for (const Item &item : prepared.pages[0].items)
        if (const auto *p = std::get_if<PictureItem>(&item))
            found = p;
    ASSERT_NE(found, nullptr);
    // The image keeps its 80 x 20 pixels although the object is 40 x 20 mm: fitting it into the
    // rectangle is left to whoever draws the item, guided by keepAspect.
    EXPECT_EQ(found->image.size(), QSize(80, 20));
    EXPECT_TRUE(found->keepAspect);
    EXPECT_EQ(found->rectMm, QRectF(160, 10, 40, 20));
}

TEST_F(ReportEngineTest, HooksRunBeforeEachPrintAndMayChangeObjectsAndVariables)
{
    Report report = listReport(3);
    int bandCalls = 0;
    QStringList seenByReportHook;
    // The fill is set for every row, yellow or invalid, so the result for row 3 does not depend on
    // whether a change made for row 2 lasts.
    report.findBand(u"Data"_s)->beforePrint = [&](Band &band, Report &r) {
        ++bandCalls;
        // The current row is already set when the band's hook runs.
        band.objects[0].fill =
            r.fieldValue(u"Rows"_s, u"NAME"_s).toString() == u"Zeile 2"_s ? QColor(Qt::yellow) : QColor();
    };
    // The hook puts a placeholder into the text and only then sets its variable. "Kopf von Hook"
    // can appear only if substitution happens after the hook has returned.
    report.findObject(u"HeaderText"_s)->beforePrint = [](ReportObject &object, Report &r) {
        object.text = u"Kopf von [WER]"_s;
        r.setVariable(u"WER"_s, u"Hook"_s);
    };
    // This hook belongs to the whole report and receives objects of several bands, in addition to
    // any hook of their own.
    report.beforePrintObject = [&](ReportObject &object, Report &) { seenByReportHook.append(object.name); };

    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 1);
    // Two passes (the footer shows [TotalPages]) of three rows each.
    EXPECT_EQ(bandCalls, 6);
    EXPECT_TRUE(hasText(prepared.pages[0], u"Kopf von Hook"_s));
    EXPECT_FALSE(textItem(prepared.pages[0], u"Zeile 1"_s).fill.isValid());
    EXPECT_EQ(textItem(prepared.pages[0], u"Zeile 2"_s).fill, QColor(Qt::yellow));
    EXPECT_FALSE(textItem(prepared.pages[0], u"Zeile 3"_s).fill.isValid());
    EXPECT_TRUE(seenByReportHook.contains(u"HeaderText"_s));
    EXPECT_TRUE(seenByReportHook.contains(u"PageNo"_s));
    // Three rows in each of the two passes, as for the band's hook.
    EXPECT_EQ(seenByReportHook.count(u"Name"_s), 6);
}

TEST_F(ReportEngineTest, HookCanHideAnObject)
{
    Report report = listReport(2);
    report.findObject(u"Name"_s)->beforePrint = [](ReportObject &object, Report &r) {
        // Visibility is assigned for both outcomes; setting only false would leave it open whether
        // row 2 is shown again.
        object.visible = r.fieldValue(u"Rows"_s, u"NAME"_s).toString() != u"Zeile 1"_s;
    };
    const PreparedReport prepared = report.prepare();
    EXPECT_FALSE(hasText(prepared.pages[0], u"Zeile 1"_s));
    EXPECT_TRUE(hasText(prepared.pages[0], u"Zeile 2"_s));
}

// Band of 30 mm: a text growing from its design height of 10 mm, an object under it in
// the same column, one under it in another column, one stretched to the band's bottom.
class GrowTest : public ReportEngineTest
{
protected:
    // The growing text covers 5 to 15 mm of the band and 0 to 60 mm across. Objects starting at 16
    // mm or lower within that width have to move with it; "Beside" starts at 70 mm and has to
    // stay. "BelowBelow" ends lowest, at 27 mm, and so decides how tall the grown band becomes.
    Report growReport(const QString &content)
    {
        Report report;
        ReportPage page = ReportPage::a4Portrait(u"Page1"_s);
        Band data = makeBand(u"Data"_s, BandKind::MasterData, 30);
        data.canGrow = true;
        data.dataSet = u"D"_s;
        ReportObject grow = fieldText(u"Grow"_s, QRectF(0, 5, 60, 10), u"TEXT"_s);
        grow.autoHeight = true;
        ReportObject stretch = text(u"Stretch"_s, QRectF(150, 5, 20, 10), u"S"_s);
        // The design height of 10 mm is only a starting value here: the bottom edge follows the
        // band, the top stays at 5 mm.
        stretch.stretchToBand = true;
        data.objects = {
            grow,
            text(u"Below"_s, QRectF(10, 16, 40, 5), u"darunter"_s),
            text(u"Beside"_s, QRectF(70, 16, 40, 5), u"daneben"_s),
            text(u"BelowBelow"_s, QRectF(0, 22, 40, 5), u"ganz unten"_s),
            stretch,
        };
        Band after = makeBand(u"After"_s, BandKind::Footer, 10);
        after.objects = {text(u"Next"_s, QRectF(0, 0, 40, 5), u"danach"_s)};
        page.bands = {data, after};
        report.pages = {page};
        report.setRows(u"D"_s, {Row {{u"TEXT"_s, content}}});
        return report;
    }
};

TEST_F(GrowTest, GrownTextPushesObjectsBelowAndTheNextBandDown)
{
    QString longText;
    for (int i = 0; i < 12; ++i)
        longText += u"Ein langer Satz über das Lernen. "_s;
    // Measured with the default font and the object's width of 60 mm, which have to match what the
    // object uses for the exact comparison below to hold.
    const double needed = textHeightMm(longText, FontSpec {}, 60, true);
    ASSERT_GT(needed, 25); // the text needs well over its design height of 10 mm
    // Every shift in this test is this one number. A text needing 30 mm grows by 20, so "darunter"
    // moves from 26 to 46 mm on the sheet.
    const double growth = needed - 10;

    Report report = growReport(longText);
    // The page is copied out, because the prepared report is a temporary that is gone after this
    // statement.
    const PreparedPage page = report.prepare().pages.at(0);
    const TextItem grown = textItem(page, longText);
    EXPECT_NEAR(grown.rectMm.top(), 15, 1e-6);
    EXPECT_NEAR(grown.rectMm.height(), needed, 1e-6);
    EXPECT_NEAR(textItem(page, u"darunter"_s).rectMm.top(), 10 + 16 + growth, 1e-6);
    EXPECT_NEAR(textItem(page, u"ganz unten"_s).rectMm.top(), 10 + 22 + growth, 1e-6);
    EXPECT_NEAR(textItem(page, u"daneben"_s).rectMm.top(), 10 + 16, 1e-6);
    // The band ends under its lowest object; the stretched object reaches down to there.
    const double bandHeight = 22 + growth + 5;
    // Growth is over 15 mm here, so the new height of 27 mm plus growth exceeds the design height
    // of 30 mm. With a growth of 20 the band is 47 mm high and the next one starts at 57 mm.
    EXPECT_NEAR(textItem(page, u"S"_s).rectMm.bottom(), 10 + bandHeight, 1e-6);
    EXPECT_NEAR(textItem(page, u"danach"_s).rectMm.top(), 10 + bandHeight, 1e-6);
}

TEST_F(GrowTest, ShortTextShrinksButTheBandKeepsItsDesignHeight)
{
    Report report = growReport(u"kurz"_s);
    const PreparedPage page = report.prepare().pages.at(0);
    const TextItem shrunk = textItem(page, u"kurz"_s);
    EXPECT_LT(shrunk.rectMm.height(), 10);
    EXPECT_GT(shrunk.rectMm.height(), 3);
    // Shrinking does not pull anything up: objects below move only when the text grows past its
    // design height.
    EXPECT_NEAR(textItem(page, u"darunter"_s).rectMm.top(), 10 + 16, 1e-6);
    EXPECT_NEAR(textItem(page, u"danach"_s).rectMm.top(), 10 + 30, 1e-6);
    // The band stays 30 mm high and the object starts at 5 mm, which leaves 25 mm.
    EXPECT_NEAR(textItem(page, u"S"_s).rectMm.height(), 25, 1e-6);
}

TEST_F(ReportEngineTest, EmptyAutoHeightTextTakesNoRoom)
{
    Report report = titleReport(QString());
    report.findObject(u"Memo1"_s)->autoHeight = true;
    const PreparedPage page = report.prepare().pages.at(0);
    // The empty text still yields an item; only its height becomes zero.
    ASSERT_EQ(textsOf(page).size(), 1);
    EXPECT_EQ(textsOf(page).at(0).rectMm.height(), 0);
}

// A row count and the number of sheets it has to produce.
struct PageBreakCase
{
    int rows;
    int pages;
};

TEST_F(ReportEngineTest, RowsBreakIntoPagesWithHeaderFooterAndTotalPages)
{
    // 25 rows of 10 mm fit between header and footer of a page.
    const PageBreakCase cases[] = {{0, 1}, {1, 1}, {25, 1}, {26, 2}, {50, 2}, {51, 3}};
    for (const PageBreakCase &c : cases) {
        Report report = listReport(c.rows);
        const PreparedReport prepared = report.prepare();
        // ASSERT, because the checks below index the sheets and build the footer text from the
        // expected count.
        ASSERT_EQ(prepared.pages.size(), c.pages) << c.rows << " rows";
        int rowsSeen = 0;
        for (int p = 0; p < prepared.pages.size(); ++p) {
            const PreparedPage &page = prepared.pages[p];
            EXPECT_EQ(page.sizeMm, QSizeF(210, 297));
            EXPECT_EQ(textItem(page, u"Kopf"_s).rectMm.top(), 10);
            // Page numbers count from 1. The total is right on the first sheet already, which only
            // the second layout pass makes possible.
            const TextItem footer = textItem(page, u"Seite %1/%2"_s.arg(p + 1).arg(c.pages));
            // The footer keeps to the bottom margin at 280 mm however few rows the sheet holds.
            EXPECT_NEAR(footer.rectMm.top(), 297 - 10 - 7, 1e-6);
            EXPECT_EQ(footer.region, Region::PageFooter);
            for (const TextItem &t : textsOf(page)) {
                if (!t.text.startsWith(u"Zeile"_s))
                    continue;
                ++rowsSeen;
                EXPECT_EQ(t.region, Region::Body);
                // The body starts at 30 mm, below the margin of 10 and the header of 20.
                EXPECT_GE(t.rectMm.top(), 30 - 1e-6);
                // Adds the band's 10 mm and not the text's 8 mm, since the whole row has to end
                // above the footer.
                EXPECT_LE(t.rectMm.top() + 10, 297 - 10 - 7 + 1e-6) << t.text.toStdString();
            }
        }
        // Counted over all sheets, so a row lost or printed twice at a break changes the sum.
        EXPECT_EQ(rowsSeen, c.rows);
        if (c.rows > 25) {
            // The first row of the second sheet stands directly under the repeated header.
            EXPECT_NEAR(textItem(prepared.pages[1], u"Zeile 26"_s).rectMm.top(), 30, 1e-6);
        }
    }
}

TEST_F(ReportEngineTest, ReportPagesStartOnTheirOwnSheetAndCanBeSwitchedOff)
{
    Report report = titleReport(u"eins"_s);
    // The second argument is the margin of 5 mm, so the text at (3, 0) is expected at (8, 5).
    ReportPage second = ReportPage::a4Landscape(u"Page2"_s, 5);
    Band title = makeBand(u"Title2"_s, BandKind::Title, 10);
    title.objects = {text(u"Memo2"_s, QRectF(3, 0, 50, 5), u"zwei [Page]"_s)};
    second.bands = {title};
    report.pages.append(second);

    PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 2);
    EXPECT_EQ(prepared.pages[1].sizeMm, QSizeF(297, 210));
    // [Page] goes on counting across report pages and does not restart with the second one.
    EXPECT_EQ(textItem(prepared.pages[1], u"zwei 2"_s).rectMm.topLeft(), QPointF(8, 5));

    // A hidden report page yields no sheet and uses up no number, so the remaining one becomes
    // sheet 1.
    report.findPage(u"Page1"_s)->visible = false;
    prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 1);
    EXPECT_TRUE(hasText(prepared.pages[0], u"zwei 1"_s));
}

TEST_F(ReportEngineTest, BandStartingANewPageBreaksOnlyAfterContent)
{
    Report report = listReport(2);
    Band summary = makeBand(u"Summary"_s, BandKind::Summary, 10);
    summary.startNewPage = true;
    summary.objects = {text(u"Sum"_s, QRectF(0, 0, 50, 5), u"Summe"_s)};
    // Index 2 puts the summary between the data band and the page footer.
    report.pages[0].bands.insert(2, summary);
    PreparedReport prepared = report.prepare();
    // Two rows leave 230 mm of the body free, so the second sheet can come only from startNewPage.
    ASSERT_EQ(prepared.pages.size(), 2);
    EXPECT_NEAR(textItem(prepared.pages[1], u"Summe"_s).rectMm.top(), 30, 1e-6);
    EXPECT_TRUE(hasText(prepared.pages[1], u"Seite 2/2"_s));

    // Without rows the sheet holds nothing but its header when the summary comes up. A break there
    // would leave an empty first sheet, so none is made.
    report.setRows(u"Rows"_s, {});
    prepared = report.prepare();
    EXPECT_EQ(prepared.pages.size(), 1);
}

TEST_F(ReportEngineTest, ReportWithoutTotalPagesIsLaidOutOnce)
{
    Report report = listReport(3);
    // Removes the only use of [TotalPages], so a single pass is enough and the hook below runs
    // three times, not six.
    report.findObject(u"PageNo"_s)->text = u"Seite [Page#]"_s;
    int calls = 0;
    report.findBand(u"Data"_s)->beforePrint = [&](Band &, Report &) { ++calls; };
    const PreparedReport prepared = report.prepare();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(hasText(prepared.pages[0], u"Seite 1"_s));
}

// A page with header (20 mm) and footer (7 mm) on A4 with margins 10: the body runs from 30
// to 280 mm. A filler band of 100 mm, then a band that may split, holding a caption, a
// growing text with an object beside it and one below it, a framed box stretched to the
// band's bottom, and a band after it.
class SplitTest : public ReportEngineTest
{
protected:
    // Margin 10 plus header 20. Together with the bottom edge this gives a body of 250 mm.
    static constexpr double BODY_TOP = 30;
    static constexpr double BODY_BOTTOM = 297 - 10 - 7;
    static constexpr double TEXT_WIDTH = 120;

    // With the default filler the split band starts at 130 mm and its text at 140 mm, leaving 140
    // mm for the first piece. The filler height thus controls how much room remains, and stretch
    // makes the text reach for the band's bottom as well as grow.
    static Report splitReport(const QString &content, double fillerMm = 100, bool stretch = false)
    {
        Report report;
        ReportPage page = ReportPage::a4Portrait(u"Page1"_s);
        Band header = makeBand(u"Header"_s, BandKind::PageHeader, 20);
        header.objects = {text(u"HeaderText"_s, QRectF(0, 0, 100, 8), u"Kopf [Page]"_s)};
        Band filler = makeBand(u"Filler"_s, BandKind::Title, fillerMm);
        filler.objects = {text(u"FillerText"_s, QRectF(0, 0, 50, 5), u"Anfang"_s)};
        Band split = makeBand(u"Split"_s, BandKind::Summary, 40);
        split.canGrow = true;
        split.canSplit = true;
        ReportObject grow = text(u"Grow"_s, QRectF(0, 10, TEXT_WIDTH, 10), content);
        grow.autoHeight = true;
        grow.hAlign = HAlign::Justify;
        // A stretched text may get a rectangle taller than its lines, so tests measure the text
        // itself where they need its real end.
        grow.stretchToBand = stretch;
        ReportObject box = shape(u"Box"_s, QRectF(185, 0, 5, 10));
        box.stretchToBand = true;
        split.objects = {
            text(u"Caption"_s, QRectF(0, 0, 100, 7), u"Überschrift"_s, arial(12, true)),
            grow,
            text(u"Beside"_s, QRectF(130, 10, 40, 5), u"daneben"_s),
            text(u"Below"_s, QRectF(0, 25, 40, 5), u"darunter"_s),
            box,
        };
        Band after = makeBand(u"After"_s, BandKind::PageFooter, 7);
        // Using [TotalPages] makes each of these reports go through two passes, so the splitting
        // has to give the same result twice from the same template.
        after.objects = {text(u"FooterText"_s, QRectF(0, 0, 100, 5), u"Fuß [Page]/[TotalPages]"_s)};
        page.bands = {header, filler, split, after};
        report.pages = {page};
        return report;
    }

    // The pieces of the growing text in page order (the items that are neither of the
    // other objects' texts).
    static QList<std::pair<int, TextItem>> pieces(const PreparedReport &prepared)
    {
        // The growing text is recognised by exclusion, so test content must not equal one of these
        // texts. A new object in splitReport has to be added here, or it counts as a piece.
        static const QStringList others {u"Überschrift"_s, u"daneben"_s, u"darunter"_s, u"Anfang"_s};
        QList<std::pair<int, TextItem>> list;
        for (int p = 0; p < prepared.pages.size(); ++p)
            for (const TextItem &t : textsOf(prepared.pages[p]))
                if (t.region == Region::Body && !others.contains(t.text))
                    list.append({p, t});
        return list;
    }
};

// The sentences are numbered so that a lost, repeated or swapped line shows up when the pieces are
// compared. Each one ends in a blank, the last included.
QString sentences(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += u"Satz %1 erzählt vom Lernen im Alltag der Klasse. "_s.arg(i);
    return text;
}

struct SplitCase
{
    const char *what;
    QString content;
    // Expected number of sheets, which is also the number of pieces of the text.
    int pages;
    bool stretch = false; // the text also reaches down to the band's bottom
};

TEST_F(SplitTest, TextContinuesLineByLineWithoutLossInsideTheBody)
{
    QString paragraphs;
    // Uses CR LF line ends and adds a blank line after every seventh paragraph, eight in all, so
    // cuts may fall next to empty lines.
    for (int i = 1; i <= 60; ++i)
        paragraphs += u"Absatz %1 mit kurzem Inhalt.\r\n"_s.arg(i) + (i % 7 == 0 ? u"\r\n"_s : QString());
    // The 6000 letters without a blank offer no place to wrap between words, so lines and the page
    // cut have to break inside the word.
    const SplitCase cases[] = {
        {"short text, no split", sentences(3), 1},
        {"running text over two pages", sentences(120), 2},
        {"running text over three pages", sentences(200), 3},
        {"paragraphs and blank lines", paragraphs, 2},
        {"one word wider than the box", QString(6000, u'x'), 2},
        {"stretched text over two pages", sentences(120), 2, true},
        {"stretched text over three pages", sentences(200), 3, true},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.what);
        Report report = splitReport(c.content, 100, c.stretch);
        const PreparedReport prepared = report.prepare();
        ASSERT_EQ(prepared.pages.size(), c.pages);

        // The pieces put together give the text again: no line lost or repeated.
        const QList<std::pair<int, TextItem>> parts = pieces(prepared);
        QString joined;
        int previousPage = -1;
        for (const auto &[p, item] : parts) {
            // Page indexes have to rise strictly, which rules out two pieces on one sheet.
            // Together with the count checked below, each sheet has exactly one.
            EXPECT_GT(p, previousPage) << "one piece per page";
            previousPage = p;
            joined += item.text + u'\n';
            // Each piece fits its box, and the box stays inside the page's body.
            EXPECT_LE(textHeightMm(item.text, item.font, item.rectMm.width(), true), item.rectMm.height() + 1e-6);
            EXPECT_GE(item.rectMm.top(), BODY_TOP - 1e-6);
            EXPECT_LE(item.rectMm.bottom(), BODY_BOTTOM + 1e-6);
        }
        static const QRegularExpression blanks(u"\\s+"_s);
        // (A word wider than the box is broken inside, so compare the letters in order.)
        QString expected = c.content;
        // All white space is dropped, because a cut may fall at a blank or line end and a line
        // feed was added after each piece. remove() changes the string in place, hence the copy of
        // the case's content.
        EXPECT_EQ(joined.remove(blanks).toStdString(), expected.remove(blanks).toStdString());
        ASSERT_EQ(parts.size(), c.pages);
        if (c.pages > 1) {
            // The first piece starts where the band put it; each later one at the top of the body.
            EXPECT_NEAR(parts[0].second.rectMm.top(), 10 + 20 + 100 + 10, 1e-6);
            for (qsizetype i = 1; i < parts.size(); ++i)
                EXPECT_NEAR(parts[i].second.rectMm.top(), BODY_TOP, 1e-6);
        }

        for (int p = 0; p < prepared.pages.size(); ++p) {
            const PreparedPage &page = prepared.pages[p];
            EXPECT_TRUE(hasText(page, u"Kopf %1"_s.arg(p + 1)));
            EXPECT_NEAR(textItem(page, u"Fuß %1/%2"_s.arg(p + 1).arg(c.pages)).rectMm.top(), BODY_BOTTOM, 1e-6);
            for (const Item &item : page.items) {
                if (const auto *box = std::get_if<ShapeItem>(&item)) {
                    // The box is stretched to the bottom of a band that may run over several
                    // sheets, so each part of it has to end with the body too.
                    EXPECT_LE(box->rectMm.bottom(), BODY_BOTTOM + 1e-6);
                }
            }
        }

        // Beside the text on the first sheet; below its last line on the last sheet.
        EXPECT_NEAR(textItem(prepared.pages[0], u"daneben"_s).rectMm.top(), 10 + 20 + 100 + 10, 1e-6);
        const TextItem &last = parts.last().second;
        // Measured from the text and not from the rectangle, because a stretched piece may have
        // room left under its last line.
        const double lastBottom = last.rectMm.top() + textHeightMm(last.text, last.font, TEXT_WIDTH, true);
        const TextItem below = textItem(prepared.pages.last(), u"darunter"_s);
        // The design leaves 5 mm between the text's bottom at 20 mm and this object at 25 mm, and
        // that gap is kept. On a single sheet the object never rises above its design place: with
        // the text ending at 148 mm it stays at 155, with 160 it moves to 165. On a later sheet
        // only the gap counts.
        const double belowTop = c.pages == 1 ? std::max(130.0 + 25, lastBottom + 5) : lastBottom + 5;
        EXPECT_NEAR(below.rectMm.top(), belowTop, 1e-6);
    }
}

TEST_F(SplitTest, CutFallsBetweenLinesAndJoinsWithoutDoublingAWord)
{
    const QString content = sentences(120);
    Report report = splitReport(content);
    const QList<std::pair<int, TextItem>> parts = pieces(report.prepare());
    ASSERT_EQ(parts.size(), 2);
    // Exactly the text: the first piece ends where the second begins.
    EXPECT_EQ(parts[0].second.text + parts[1].second.text, content);
    // The blank at the cut belongs to the first piece, so the second one starts with a word and
    // not with an indent.
    const QString &tail = parts[1].second.text;
    EXPECT_FALSE(tail.startsWith(u' '));
    // Cut inside the paragraph: the first piece's last line is justified too, the text's end is not.
    EXPECT_TRUE(parts[0].second.justifyLastLine);
    EXPECT_FALSE(parts[1].second.justifyLastLine);
    // The first piece fills the page down to within one line of the body's bottom.
    const double lineMm = textHeightMm(u"x"_s, FontSpec {}, TEXT_WIDTH, true);
    // If a further line had fitted, it would have been taken into the first piece, so less than
    // one line height may remain free.
    EXPECT_GT(parts[0].second.rectMm.top() + textHeightMm(parts[0].second.text, FontSpec {}, TEXT_WIDTH, true),
              BODY_BOTTOM - lineMm);
}

// An object below the cut moves to the next sheet and names that sheet's number, in the
// prepared pages and in the PDF.
TEST_F(SplitTest, PageNumberBelowTheCutIsThatOfTheSheetItLandsOn)
{
    Report report = splitReport(sentences(120));
    report.findObject(u"Below"_s)->text = u"darunter auf Seite [Page]"_s;
    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 2);
    EXPECT_TRUE(hasText(prepared.pages[1], u"darunter auf Seite 2"_s));
    EXPECT_FALSE(hasText(prepared.pages[1], u"darunter auf Seite 1"_s));

    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"seiten.pdf"_s);
    ASSERT_TRUE(writePdf(prepared, pdf).ok());
    const QList<pdftext::Page> pages = pdftext::read(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].count(u"darunter auf Seite 2"_s), 1) << pages[1].text().toStdString();
    EXPECT_EQ(pages[0].count(u"darunter"_s) + pages[1].count(u"Seite 1"_s), 0);
}

TEST_F(SplitTest, BandThatFitsAnEmptyPageMovesThereWhole)
{
    // 200 mm filler leave 50 mm; the band needs about 70 mm, less than an empty page.
    Report report = splitReport(sentences(20), 200);
    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 2);
    const QList<std::pair<int, TextItem>> parts = pieces(prepared);
    ASSERT_EQ(parts.size(), 1);
    // The only piece is on the second sheet, although the band may split and 50 mm were free on
    // the first.
    EXPECT_EQ(parts[0].first, 1);
    EXPECT_EQ(parts[0].second.text, sentences(20));
    // The caption is the band's first object. Finding it at the top of the body shows that no part
    // of the band was left behind.
    EXPECT_NEAR(textItem(prepared.pages[1], u"Überschrift"_s).rectMm.top(), BODY_TOP, 1e-6);
}

TEST_F(SplitTest, PictureTallerThanThePageIsCutAtTheBody)
{
    Report report = splitReport(u"kurz"_s, 0);
    Band *split = report.findBand(u"Split"_s);
    // With no filler the band starts at 30 mm, so the picture starts at 50 mm and would reach 450
    // mm, far beyond the body's end at 280 mm and too tall for any sheet.
    ReportObject tall = picture(u"Tall"_s, QRectF(130, 20, 40, 400));
    split->objects.append(tall);
    const PreparedReport prepared = report.prepare();
    // One or two sheets are both accepted; what counts is that the picture ends inside the body.
    ASSERT_GE(prepared.pages.size(), 1);
    ASSERT_LE(prepared.pages.size(), 2);
    int pictures = 0;
    for (const PreparedPage &page : prepared.pages)
        for (const Item &item : page.items) {
            if (const auto *p = std::get_if<PictureItem>(&item)) {
                ++pictures;
                EXPECT_LE(p->rectMm.bottom(), BODY_BOTTOM + 1e-6);
            }
        }
    // The picture appears once and is not repeated or continued on a following sheet.
    EXPECT_EQ(pictures, 1);
}

TEST_F(ReportEngineTest, CheckBoxFollowsItsField)
{
    Report report;
    ReportPage page = ReportPage::a4Portrait(u"Page1"_s);
    Band data = makeBand(u"Data"_s, BandKind::MasterData, 10);
    data.dataSet = u"D"_s;
    data.objects = {checkBox(u"Box"_s, QRectF(5, 0, 5, 5), u"FLAG"_s)};
    page.bands = {data};
    report.pages = {page};
    // The three values stand for a number, a text and a missing value: 1 ticks the box, "F" and
    // null leave it empty.
    report.setRows(u"D"_s, {Row {{u"FLAG"_s, 1}}, Row {{u"FLAG"_s, u"F"_s}}, Row {{u"FLAG"_s, QVariant()}}});
    const PreparedReport prepared = report.prepare();
    QList<bool> checked;
    for (const Item &item : prepared.pages[0].items)
        if (const auto *box = std::get_if<CheckBoxItem>(&item))
            checked.append(box->checked);
    // The round brackets keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(checked, (QList<bool> {true, false, false}));
}

} // namespace

// A page that grows: a band that does not fit makes the sheet taller, an object beyond the
// right margin makes it wider; without the flag the same content breaks onto a new sheet.
TEST_F(ReportEngineTest, GrowingPageTakesTallAndWideContentOnOneSheet)
{
    struct Case
    {
        const char *name;
        bool grow;
        int rows;
        // Up to 190 mm fits between the margins of A4 portrait, so 150 changes nothing while 250
        // needs a sheet of 10 + 250 + 10 = 270 mm.
        double objectRight; // right edge of an extra title object, from the left margin
        int sheets;
        QSizeF firstSheetMm;
    };
    // 25 rows fit between header (20 mm) and footer (7 mm); each further row needs 10 mm.
    const Case cases[] = {
        {"fits, grows nothing", true, 25, 150, 1, {210, 297}},
        {"taller by 15 rows", true, 40, 150, 1, {210, 297 + 150}},
        {"wider for an object", true, 3, 250, 1, {10 + 250 + 10, 297}},
        {"taller and wider", true, 26, 300, 1, {10 + 300 + 10, 297 + 10}},
        {"breaks without the flag", false, 40, 250, 2, {210, 297}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Report report = listReport(c.rows);
        report.pages[0].growInsteadOfBreaking = c.grow;
        // The band has no height, so it takes no room from the rows and the limit of 25 stays
        // valid.
        Band title = makeBand(u"Title"_s, BandKind::Title, 0);
        // Even an empty text without height counts for the width: only its right edge matters.
        title.objects = {text(u"Wide"_s, QRectF(c.objectRight - 40, 0, 40, 0), QString())};
        report.pages[0].bands.insert(1, title);

        const PreparedReport prepared = report.prepare();
        ASSERT_EQ(prepared.pages.size(), c.sheets);
        const PreparedPage &sheet = prepared.pages[0];
        EXPECT_NEAR(sheet.sizeMm.width(), c.firstSheetMm.width(), 1e-6);
        // Each row beyond 25 adds 10 mm: 40 rows give 297 + 150 = 447 mm, 26 rows give 307 mm.
        EXPECT_NEAR(sheet.sizeMm.height(), c.firstSheetMm.height(), 1e-6);
        // The page footer sits at the bottom of the sheet as grown, and shows its sheet count.
        const TextItem footer = textItem(sheet, u"Seite 1/%1"_s.arg(c.sheets));
        EXPECT_NEAR(footer.rectMm.top(), sheet.sizeMm.height() - 10 - 7, 1e-6);
        if (c.grow && c.rows > 0) {
            const TextItem last = textItem(sheet, u"Zeile %1"_s.arg(c.rows));
            // Rows follow one another without a gap. Row 40 starts at 30 + 390 = 420 mm and ends
            // at 430 mm, just where the footer of the 447 mm sheet begins.
            EXPECT_NEAR(last.rectMm.top(), 30 + (c.rows - 1) * 10, 1e-6);
            EXPECT_LE(last.rectMm.top() + 10, footer.rectMm.top() + 1e-6);
        }
    }
}

// The next report page starts on paper of its own size again after a sheet grew.
TEST_F(ReportEngineTest, GrowingPageLeavesTheNextReportPageItsPaper)
{
    // Five rows more than fit, so the first sheet has to grow by 50 mm.
    Report report = listReport(30);
    report.pages[0].growInsteadOfBreaking = true;
    ReportPage second = ReportPage::a4Portrait(u"Page2"_s);
    second.bands = {makeBand(u"Title2"_s, BandKind::Title, 10, {text(u"M"_s, QRectF(0, 0, 50, 5), u"zwei"_s)})};
    report.pages.append(second);
    const PreparedReport prepared = report.prepare();
    ASSERT_EQ(prepared.pages.size(), 2);
    EXPECT_NEAR(prepared.pages[0].sizeMm.height(), 297 + 50, 1e-6);
    // Compared exactly and not within a tolerance, as this size comes straight from the second
    // report page.
    EXPECT_EQ(prepared.pages[1].sizeMm, QSizeF(210, 297));
}

// A vector picture set on a picture object reaches the prepared page with its drawing; an
// image set on the same object is kept but the drawing is what the outputs draw.
// A picture whose frame reaches past the right margin ends at the margin, the picture against
// it with its aspect kept; one inside the margins keeps its frame and stands at its left.
TEST_F(ReportEngineTest, PictureBeyondTheRightMarginEndsAtIt)
{
    QImage wide(600, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const struct
    {
        double left;
        double right; // of the frame on the page
        bool againstTheMargin;
    } cases[] = {{148, 200, true}, {130, 189, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        Report report;
        ReportPage page = ReportPage::a4Portrait(u"Page1"_s);
        ReportObject logo = picture(u"Logo"_s, QRectF(c.left - 10, 0, 59, 24));
        logo.picture = wide;
        page.bands = {makeBand(u"Title"_s, BandKind::Title, 30, {logo})};
        report.pages = {page};
        const PreparedReport prepared = report.prepare();
        const PictureItem *item = nullptr;
        for (const Item &i : prepared.pages[0].items)
            if (const auto *p = std::get_if<PictureItem>(&i))
                item = p;
        ASSERT_NE(item, nullptr);
        EXPECT_DOUBLE_EQ(item->rectMm.left(), c.left);
        EXPECT_DOUBLE_EQ(item->rectMm.right(), c.right);
        const QRectF target = item->targetMm();
        EXPECT_NEAR(target.width() / target.height(), 6.0, 1e-9);
        EXPECT_NEAR(c.againstTheMargin ? target.right() : target.left(), c.againstTheMargin ? 200 : c.left, 1e-9);
    }
}

// A vector picture set on a picture object reaches the prepared page with its drawing; an
// image set on the same object is kept but the drawing is what the outputs draw.
TEST_F(ReportEngineTest, PictureObjectCarriesAVectorDrawing)
{
    Report report = titleReport(u"x"_s);
    Band &title = report.pages[0].bands[0];
    title.objects.append(picture(u"Bild"_s, QRectF(20, 5, 100, 10), false));
    int drawn = 0;
    // The picture consists of a draw function and its own size. The function only counts its
    // calls, so the test can tell whether it was run.
    report.findObject(u"Bild"_s)->drawing = VectorPicture {[&drawn](QPainter &, const QRectF &) { ++drawn; }, {50, 5}};
    const PreparedPage page = report.prepare().pages.at(0);
    const PictureItem *item = nullptr;
    for (const Item &i : page.items)
        if (const auto *p = std::get_if<PictureItem>(&i))
            item = p;
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->drawing.isNull());
    EXPECT_EQ(item->drawing.size, QSizeF(50, 5));
    // With a drawing set, the source size is that of the drawing.
    EXPECT_EQ(item->sourceSize(), QSizeF(50, 5));
    // The rectangle comes from the object, 20 + 10 and 5 + 10 mm, and is not reduced to the
    // drawing's 50 x 5.
    EXPECT_EQ(item->rectMm, QRectF(30, 15, 100, 10));
    EXPECT_EQ(drawn, 0); // laying out draws nothing; the outputs do
}
