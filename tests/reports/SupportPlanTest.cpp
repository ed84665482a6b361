#include "PdfText.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "reports/CompositeReport.h"
#include "reports/PdfWriter.h"
#include "reports/PrintConventions.h"
#include "reports/SupportPlan.h"
#include "reports/engine/Fonts.h"
#include "reports/widgets/FormOutput.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <barrier>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

constexpr double TOLERANCE_MM = 0.5;
// Carlito's line starts with its Windows ascent (0.952 em) at the top of the box, while the
// PDF declares the font's ascent as 0.750 em; the reader's word box of a goal heading
// (Calibri 12 pt) thus starts 0.202 em lower than the object.
constexpr double HEADING_WORD_OFFSET_MM = 0.202 * 12 * 25.4 / 72;
// The plan's page: A4 landscape with 10 mm margins; bands from the top margin.
constexpr double MARGIN = 10;
constexpr double DATA_TOP = MARGIN + 56; // first goal block
constexpr double PAGE_FOOTER_TOP = 210 - 10 - 6;

class SupportPlanTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    void SetUp() override
    {
        student = db.addStudent(u"Lena"_s, u"Muster"_s);
        useStudent(student, u"Lena"_s, u"Muster"_s);
        pair.SCHULJAHR = u"2020/21-1"_s;
        foerderzielJahr = u"2020/21"_s;
        session.PFAD = db.folder().path();
        settings.SCHULJAHR_SYSTEM = u"2020/21-1"_s;
        settings.SCHULE = u"Astrid-Lindgren-Schule"_s;
        settings.LOGO = QString();
    }

    void useStudent(int id, const QString &vorname, const QString &name)
    {
        pair.SCHUELER_ID = id;
        pair.SCHUELER_VORNAME = vorname;
        pair.SCHUELER_NAME = name;
    }

    int insert(const QString &table, const QList<std::pair<QString, QVariant>> &values)
    {
        Record row(db.database(), table);
        row.append();
        for (const auto &[column, value] : values)
            row.setValue(column, value);
        EXPECT_TRUE(testsupport::succeeded(row.post()));
        return row.id();
    }

    void addGoal(const QString &table, const QString &bereich, const QString &ziel = u"Ziel"_s,
                 const QString &schuljahr = u"2020/21-1"_s, int schueler = 0)
    {
        insert(table,
               {{u"SCHUELER_ID"_s, schueler ? schueler : student},
                {u"SCHULJAHR"_s, schuljahr},
                {u"FOERDERBEREICH"_s, bereich},
                {u"FOERDERZIEL"_s, ziel},
                {u"MASSNAHMEN"_s, u"Maßnahme"_s},
                {u"EVALUATION"_s, u"Evaluation offen"_s}});
    }

    void addStammdaten(const QList<std::pair<QString, QVariant>> &values)
    {
        QList<std::pair<QString, QVariant>> all {{u"SCHUELER_ID"_s, student}, {u"SCHULJAHR"_s, pair.SCHULJAHR}};
        all += values;
        insert(u"STAMMDATEN"_s, all);
    }

    // Prints the plan as a PDF and reads it back.
    QList<pdftext::Page> printPlan()
    {
        const Outcome<PreparedReport> prepared =
            prepareSupportPlan(db.database(), settings, session, pair, foerderzielJahr);
        EXPECT_TRUE(prepared.ok()) << prepared.text().toStdString();
        pdf = db.folder().file(u"plan%1.pdf"_s.arg(++printed));
        EXPECT_TRUE(testsupport::succeeded(writePdf(prepared.ok() ? prepared.value() : PreparedReport {}, pdf)));
        return pdftext::read(pdf);
    }

    void saveImage(const QString &name, const char *format)
    {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(QColor(0, 90, 160));
        ASSERT_TRUE(image.save(db.folder().file(name), format));
    }

    testsupport::TestDatabase db;
    Settings settings;
    Session session;
    CurrentPair pair;
    QString foerderzielJahr;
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

TEST_F(SupportPlanTest, TextsStandAtTheirPlaces)
{
    addStammdaten({{u"FOERDER_DATUM"_s, QDate(2021, 2, 1)}});
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Pünktlichkeit"_s, u"Kommt pünktlich"_s);
    settings.ERSTELLT_AM = true;

    const QList<pdftext::Page> pages = printPlan();
    ASSERT_EQ(pages.size(), 1);
    const pdftext::Page &page = pages[0];
    EXPECT_NEAR(page.widthMm, 297, TOLERANCE_MM);
    EXPECT_NEAR(page.heightMm, 210, TOLERANCE_MM);

    const double footerTop = DATA_TOP + 33;
    const Placement placements[] = {
        {u"Astrid-Lindgren-Schule", MARGIN + 9, MARGIN + 0},
        {u"Förderschule der Stadt XXX", MARGIN + 9, MARGIN + 9},
        {u"Förderbereich", MARGIN + 1, MARGIN + 50},
        {u"Förderziel", MARGIN + 70, MARGIN + 50},
        {u"Maßnahmen", MARGIN + 141, MARGIN + 50},
        {u"Evaluation", MARGIN + 210, MARGIN + 50}, // in line with the other headings
        {u"Arbeitsverhalten: Zuverlässigkeit 2020/21-1", MARGIN + 5, DATA_TOP + 2 + HEADING_WORD_OFFSET_MM},
        {u"Pünktlichkeit", MARGIN + 1, DATA_TOP + 9},
        {u"Kommt pünktlich", MARGIN + 70, DATA_TOP + 9},
        {u"Maßnahme", MARGIN + 141, DATA_TOP + 9},
        {u"Evaluation offen", MARGIN + 210, DATA_TOP + 9},
        {u"01.02.2021", MARGIN + 5, footerTop + 10},
        {u"erstellt am", MARGIN + 1, PAGE_FOOTER_TOP},
    };
    for (const Placement &p : placements) {
        const QString phrase = QString::fromUtf16(p.phrase);
        const QRectF word = page.find(phrase);
        ASSERT_FALSE(word.isNull()) << phrase.toStdString() << " in: " << page.text().toStdString();
        EXPECT_NEAR(word.left(), p.left, TOLERANCE_MM) << phrase.toStdString();
        EXPECT_NEAR(word.top(), p.top, TOLERANCE_MM) << phrase.toStdString();
    }

    // Centred titles, the student with the school year without its half.
    const QRectF title = page.find(u"Primäre"_s);
    EXPECT_NEAR(title.top(), MARGIN + 28, TOLERANCE_MM);
    const QRectF student = page.find(u"Lena Muster 2020/21"_s);
    ASSERT_FALSE(student.isNull()) << page.text().toStdString();
    EXPECT_NEAR(student.top(), MARGIN + 37, TOLERANCE_MM);
    const QRectF studentEnd = page.find(u"2020/21"_s);
    EXPECT_NEAR((student.left() + studentEnd.right()) / 2, MARGIN + 75 + 65, TOLERANCE_MM);

    // The school text's three lines stand one under the other.
    const double line1 = page.find(u"Förderschule"_s).top();
    const double line2 = page.find(u"Förderschwerpunkte:"_s).top();
    const double line3 = page.find(u"Lernen, Emotionale"_s).top();
    EXPECT_GT(line2, line1 + 4);
    EXPECT_NEAR(line3 - line2, line2 - line1, 0.1);
    EXPECT_LT(line3 + 5, MARGIN + 9 + 16 + TOLERANCE_MM);

    // Signature blocks: the line, and the caption under it.
    EXPECT_EQ(page.count(u"___________________________"_s), 2);
    const QRectF teacherLine = page.find(u"___________________________"_s);
    EXPECT_NEAR(teacherLine.left(), MARGIN + 40, TOLERANCE_MM);
    const QRectF headLine = page.find(u"___________________________"_s, 1);
    EXPECT_NEAR(headLine.left(), MARGIN + 112, TOLERANCE_MM);
    const QRectF caption = page.find(u"Unterschrift Schulleitung"_s);
    EXPECT_NEAR(caption.left(), MARGIN + 112, TOLERANCE_MM);
    EXPECT_GT(caption.top(), headLine.top() + 3);

    // Page number right-aligned at the bottom.
    const QRectF pageNo = page.find(u"Seite 1/1"_s);
    ASSERT_FALSE(pageNo.isNull());
    EXPECT_NEAR(pageNo.top(), PAGE_FOOTER_TOP, TOLERANCE_MM);
    EXPECT_NEAR(page.find(u"1/1"_s).right(), MARGIN + 238 + 38, TOLERANCE_MM);
}

TEST_F(SupportPlanTest, ManyGoalsGiveTwoPagesWithTheirPageNumbers)
{
    addStammdaten({});
    // Body from 66 to 194 mm: three blocks of 33 mm per page.
    const QString tables[] = {u"ZUVERLAESSIGKEIT"_s, u"MITARBEIT"_s, u"LEISTUNG"_s, u"TOLERANZ"_s, u"KOOPERATION"_s};
    for (const QString &table : tables)
        addGoal(table, u"Bereich "_s + table);
    settings.ERSTELLT_AM = true;

    const QList<pdftext::Page> pages = printPlan();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_FALSE(pages[0].find(u"Seite 1/2"_s).isNull()) << pages[0].text().toStdString();
    EXPECT_FALSE(pages[1].find(u"Seite 2/2"_s).isNull()) << pages[1].text().toStdString();
    const QString today = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    for (const pdftext::Page &page : pages) {
        EXPECT_FALSE(page.find(u"Astrid-Lindgren-Schule"_s).isNull());
        EXPECT_FALSE(page.find(u"Primäre Förderziele"_s).isNull());
        EXPECT_FALSE(page.find(u"erstellt am "_s + today).isNull()) << page.text().toStdString();
    }
    // Three blocks on page 1, in the order of the goal areas; the fourth opens page 2.
    EXPECT_NEAR(pages[0].find(u"Bereich LEISTUNG"_s).top(), DATA_TOP + 2 * 33 + 9, TOLERANCE_MM);
    EXPECT_TRUE(pages[0].find(u"Bereich TOLERANZ"_s).isNull());
    EXPECT_NEAR(pages[1].find(u"Arbeitsverhalten: Frustrationstoleranz"_s).top(), DATA_TOP + 2 + HEADING_WORD_OFFSET_MM,
                TOLERANCE_MM)
        << pages[1].text().toStdString();
    EXPECT_NEAR(pages[1].find(u"Bereich KOOPERATION"_s).top(), DATA_TOP + 33 + 9, TOLERANCE_MM);
    // The footer with the signatures follows the last block.
    EXPECT_TRUE(pages[0].find(u"Unterschrift"_s).isNull());
    EXPECT_FALSE(pages[1].find(u"Unterschrift"_s).isNull());
}

TEST_F(SupportPlanTest, LongGoalGrowsItsBlockAndPushesTheNextDown)
{
    addStammdaten({});
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines.append(u"Schritt%1"_s.arg(i));
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Kurz"_s, lines.join(u'\n'));
    addGoal(u"MITARBEIT"_s, u"Danach"_s);

    const QList<pdftext::Page> pages = printPlan();
    ASSERT_EQ(pages.size(), 1);
    const pdftext::Page &page = pages[0];
    const QRectF first = page.find(u"Schritt1"_s);
    const QRectF last = page.find(u"Schritt10"_s);
    EXPECT_NEAR(first.top(), DATA_TOP + 9, TOLERANCE_MM);
    const double lineStep = (last.top() - first.top()) / 9;
    EXPECT_GT(lineStep, 3.5);
    // The text's bottom is beyond the design bottom of its block (9 + 19 of 33 mm).
    const double textBottom = last.top() + lineStep;
    ASSERT_GT(textBottom, DATA_TOP + 33 + 5);
    // The next block starts where the grown one ends.
    EXPECT_NEAR(page.find(u"Arbeitsverhalten: Mitarbeit"_s).top(), textBottom + 2 + HEADING_WORD_OFFSET_MM,
                TOLERANCE_MM);
    EXPECT_NEAR(page.find(u"Danach"_s).top(), textBottom + 9, TOLERANCE_MM);
    // Texts beside the grown one stay at their place.
    EXPECT_NEAR(page.find(u"Kurz"_s).top(), DATA_TOP + 9, TOLERANCE_MM);
}

TEST_F(SupportPlanTest, GoalTallerThanAPageContinuesOnTheNextPage)
{
    addStammdaten({});
    // 33 short lines (within the 200 characters of a goal) need more than the 128 mm between
    // page header and page footer.
    QStringList goal;
    QStringList measures;
    for (int i = 1; i <= 33; ++i) {
        goal.append(u"Z%1"_s.arg(i));
        measures.append(u"M%1"_s.arg(i));
    }
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Lang"_s, goal.join(u'\n'));
    Record row(db.database(), u"ZUVERLAESSIGKEIT"_s);
    ASSERT_TRUE(testsupport::valueOf(row.loadByPair(student, pair.SCHULJAHR)));
    row.setValue(u"MASSNAHMEN", measures.join(u"\r\n"_s));
    ASSERT_TRUE(testsupport::succeeded(row.post()));
    addGoal(u"MITARBEIT"_s, u"Danach"_s);

    const QList<pdftext::Page> pages = printPlan();
    ASSERT_EQ(pages.size(), 2);
    for (const QStringList &column : {goal, measures}) {
        int lastPage = 0;
        double lastTop = 0;
        for (const QString &word : column) {
            int found = 0;
            for (int p = 0; p < pages.size(); ++p) {
                const int count = pages[p].count(word);
                if (count == 0)
                    continue;
                found += count;
                const QRectF rect = pages[p].find(word);
                // In order, inside the body: under the page header, above the page footer.
                EXPECT_TRUE(p > lastPage || rect.top() > lastTop) << word.toStdString();
                EXPECT_GE(rect.top(), DATA_TOP - TOLERANCE_MM) << word.toStdString();
                EXPECT_LE(rect.bottom(), PAGE_FOOTER_TOP + TOLERANCE_MM) << word.toStdString();
                lastPage = p;
                lastTop = rect.top();
            }
            EXPECT_EQ(found, 1) << word.toStdString();
        }
        EXPECT_EQ(lastPage, 1);
    }
    // Both columns start on page 1 and continue at the top of page 2's body.
    EXPECT_NEAR(pages[0].find(u"Z1"_s).top(), DATA_TOP + 9, TOLERANCE_MM);
    EXPECT_NEAR(pages[0].find(u"M1"_s).top(), DATA_TOP + 9, TOLERANCE_MM);
    for (const pdftext::Page &page : pages)
        EXPECT_FALSE(page.find(u"Primäre Förderziele"_s).isNull());
    EXPECT_FALSE(pages[1].find(u"Seite 2/2"_s).isNull());
    // The next block follows the continued one.
    const QRectF next = pages[1].find(u"Danach"_s);
    ASSERT_FALSE(next.isNull()) << pages[1].text().toStdString();
    EXPECT_GT(next.top(), pages[1].find(u"Z33"_s).bottom());
}

struct FlagCase
{
    bool flag;
    int signatureLines;
    bool headCaption;
};

TEST_F(SupportPlanTest, HeadTeacherSignatureOnlyWithItsSetting)
{
    addStammdaten({});
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Pünktlichkeit"_s);
    for (const FlagCase &c : {FlagCase {true, 2, true}, FlagCase {false, 1, false}}) {
        settings.UNTERSCHRIFT_SCHULLEITUNG = c.flag;
        const QList<pdftext::Page> pages = printPlan();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].count(u"___________________________"_s), c.signatureLines) << c.flag;
        EXPECT_EQ(!pages[0].find(u"Unterschrift Schulleitung"_s).isNull(), c.headCaption) << c.flag;
        EXPECT_EQ(pages[0].count(u"Unterschrift"_s), c.headCaption ? 2 : 1);
    }
}

TEST_F(SupportPlanTest, CreationDateOnlyWithItsSetting)
{
    addStammdaten({});
    for (const bool flag : {false, true}) {
        settings.ERSTELLT_AM = flag;
        const QList<pdftext::Page> pages = printPlan();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].find(u"erstellt am"_s).isNull(), !flag) << flag;
        EXPECT_FALSE(pages[0].find(u"Seite 1/1"_s).isNull());
    }
}

TEST_F(SupportPlanTest, StudentWithoutGoalsPrintsHeaderAndFooter)
{
    const QList<pdftext::Page> pages = printPlan(); // no master data either: no date
    ASSERT_EQ(pages.size(), 1);
    for (const QString &caption : {u"Förderbereich"_s, u"Förderziel"_s, u"Maßnahmen"_s, u"Evaluation"_s})
        EXPECT_FALSE(pages[0].find(caption).isNull()) << caption.toStdString();
    EXPECT_EQ(pages[0].count(u"___________________________"_s), 2);
    EXPECT_NEAR(pages[0].find(u"___________________________"_s).top(), DATA_TOP + 12, TOLERANCE_MM);
    EXPECT_EQ(pages[0].text().count(QRegularExpression(u"\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d"_s)), 0);
}

struct LogoCase
{
    const char16_t *logo; // setting value; files made below
    bool printed;
};

TEST_F(SupportPlanTest, LogoFollowsTheLogoRule)
{
    addStammdaten({});
    saveImage(u"logo.png"_s, "PNG");
    saveImage(u"Schullogo.PnG"_s, "PNG");
    saveImage(u"bild.jpeg"_s, "JPEG");
    saveImage(u"logo.gif"_s, "PNG"); // a picture, but its name has no picture extension
    ASSERT_TRUE(db.folder().writeFile(u"kaputt.png"_s, "kein Bild"));

    const LogoCase cases[] = {
        {u"logo.png", true}, {u"Schullogo.PnG ", true}, {u"  bild.jpeg", true}, {u"logo.gif", false},
        {u"", false},        {u"kaputt.png", false},    {u"fehlt.png", false},
    };
    for (const LogoCase &c : cases) {
        settings.LOGO = QString::fromUtf16(c.logo);
        const QList<pdftext::Page> pages = printPlan();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_FALSE(pages[0].find(u"Primäre Förderziele"_s).isNull()) << settings.LOGO.toStdString();
        const QStringList images = pdftext::images(pdf);
        EXPECT_EQ(images.size(), c.printed ? 1 : 0) << settings.LOGO.toStdString() << "\n"
                                                    << images.join(u'\n').toStdString();
        if (c.printed && images.size() == 1) {
            const QStringList columns = images[0].split(u' ', Qt::SkipEmptyParts);
            ASSERT_GE(columns.size(), 5);
            EXPECT_EQ(columns[3], u"120"_s); // width
            EXPECT_EQ(columns[4], u"60"_s); // height
        }
    }

    // An absolute name is taken as it is.
    settings.LOGO = db.folder().file(u"logo.png"_s);
    printPlan();
    EXPECT_EQ(pdftext::images(pdf).size(), 1);
}

TEST(LogoRuleTest, PictureExtensionsInAnyCase)
{
    const std::pair<const char16_t *, bool> cases[] =
        {
            {u"a.jpg", true}, {u"a.JPEG", true}, {u"a.Png ", true}, {u"a.bmp", true},
            {u"a.wmf", true}, {u"a.EMF", true},  {u"a.ico", true},  {u"a.gif", false},
            {u"", false},     {u"png", false},   {u"a.pngx", true}, // "contains", as the rule reads
        };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(isLogoName(QString::fromUtf16(name)), expected) << QString::fromUtf16(name).toStdString();
}

struct HeaderCase
{
    bool klassenunterscheidung;
    const char16_t *schule; // printed school name, empty: none
    const char16_t *schultext1;
};

TEST_F(SupportPlanTest, HeaderComesFromSettingsOrTheClassRecord)
{
    addStammdaten({{u"SCHULE"_s, QString()},
                   {u"SCHULTEXT1"_s, u"Klasse 5b der Schule am Park"_s},
                   {u"SCHULTEXT2"_s, u"Zweite Zeile"_s},
                   {u"KLASSE"_s, u"5b"_s},
                   {u"LOGO"_s, u" klasse.PNG"_s}});
    saveImage(u"klasse.PNG"_s, "PNG"); // a bare name: in the data folder
    settings.KLASSE = u"7a"_s;
    const HeaderCase cases[] = {
        {false, u"Astrid-Lindgren-Schule", u"Förderschule der Stadt XXX"},
        {true, u"", u"Klasse 5b der Schule am Park"},
    };
    for (const HeaderCase &c : cases) {
        settings.KLASSENUNTERSCHEIDUNG = c.klassenunterscheidung;
        Record stammdaten(db.database(), u"STAMMDATEN"_s);
        ASSERT_TRUE(testsupport::valueOf(stammdaten.loadByPair(student, pair.SCHULJAHR)));
        const SchoolHeader header = schoolHeader(settings, &stammdaten);
        EXPECT_EQ(header.SCHULE, QString::fromUtf16(c.schule));
        EXPECT_EQ(header.KLASSE, c.klassenunterscheidung ? u"5b"_s : u"7a"_s);

        const QList<pdftext::Page> pages = printPlan();
        ASSERT_EQ(pages.size(), 1);
        const QRectF text1 = pages[0].find(QString::fromUtf16(c.schultext1));
        ASSERT_FALSE(text1.isNull()) << pages[0].text().toStdString();
        EXPECT_NEAR(text1.top(), MARGIN + 9, TOLERANCE_MM);
        EXPECT_EQ(pages[0].find(u"Astrid-Lindgren-Schule"_s).isNull(), c.klassenunterscheidung);
        // The name's line holds the name and nothing else.
        QStringList nameLine;
        for (const pdftext::Word &w : pages[0].words)
            if (w.rectMm.top() < MARGIN + 5)
                nameLine.append(w.text);
        EXPECT_EQ(nameLine.join(u' '), QString::fromUtf16(c.schule));
        // The setting names no logo; the class record does.
        EXPECT_EQ(pdftext::images(pdf).size(), c.klassenunterscheidung ? 1 : 0);
    }
}

// The work table holds each student's last printed plan: a print replaces only the rows of
// its own student (so that prints on a shared server never mix, see below).
TEST_F(SupportPlanTest, WorkTableHoldsEachStudentsLastPrintedPlan)
{
    const int other = db.addStudent(u"Tim"_s, u"Beispiel"_s);
    const int third = db.addStudent(u"Ole"_s, u"Dritter"_s);
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Lenas Ziel A"_s);
    addGoal(u"MITARBEIT"_s, u"Lenas Ziel B"_s);
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Tims Ziel"_s, u"Ziel"_s, u"2020/21-1"_s, other);
    db.exec(u"insert into FOERDERZIEL (SCHUELER_ID, FOERDERART) values (?, ?)"_s, {third, u"alt"_s});

    printPlan();
    printPlan();
    EXPECT_EQ(db.count(u"FOERDERZIEL"_s), 3);
    EXPECT_EQ(db.count(u"FOERDERZIEL"_s, u"SCHUELER_ID = ?"_s, {student}), 2);
    EXPECT_EQ(db.count(u"FOERDERZIEL"_s, u"SCHUELER_ID = ?"_s, {third}), 1);

    useStudent(other, u"Tim"_s, u"Beispiel"_s);
    const QList<pdftext::Page> pages = printPlan();
    EXPECT_EQ(db.count(u"FOERDERZIEL"_s), 4);
    EXPECT_EQ(db.count(u"FOERDERZIEL"_s, u"SCHUELER_ID = ?"_s, {other}), 1);
    EXPECT_EQ(db.exec(u"select FOERDERBEREICH from FOERDERZIEL where SCHUELER_ID = ?"_s, {other}).toString(),
              u"Tims Ziel"_s);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].find(u"Lenas"_s).isNull());
    EXPECT_FALSE(pages[0].find(u"Tim Beispiel 2020/21"_s).isNull());
}

TEST_F(SupportPlanTest, WorkTableRowsFollowTheGoalOrderWithPrintHeadings)
{
    addGoal(u"MITARBEIT"_s, u"Zweites"_s);
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Erstes"_s, u"Ziel"_s, u"2020/21-2"_s);
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Nullte"_s);
    ASSERT_TRUE(testsupport::succeeded(fillSupportGoals(db.database(), settings, pair, foerderzielJahr)));
    QStringList stored;
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(u"select FOERDERART, FOERDERBEREICH from FOERDERZIEL order by ID"_s));
    while (q.next())
        stored.append(q.value(0).toString() + u'|' + q.value(1).toString());
    EXPECT_EQ(stored,
              (QStringList {u"Arbeitsverhalten: Zuverlässigkeit 2020/21-1|Nullte"_s,
                            u"Arbeitsverhalten: Mitarbeit 2020/21-1|Zweites"_s,
                            u"Arbeitsverhalten: Zuverlässigkeit 2020/21-2|Erstes"_s}));
}

TEST_F(SupportPlanTest, EnglishGoalsOnlyWithTheEnglishPages)
{
    addGoal(u"ENGLISCH1"_s, u"Vokabeln"_s);
    for (const bool english : {false, true}) {
        settings.ENGLISCH_Anzeigen = english;
        const QList<pdftext::Page> pages = printPlan();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(!pages[0].find(u"Vokabeln"_s).isNull(), english);
        EXPECT_EQ(!pages[0].find(u"Englisch 1/2 2020/21-1"_s).isNull(), english);
    }
}

// Two teachers print the plans of two students at the same time, again and again, on the
// school's server (each with a connection of its own): every plan holds exactly its own
// student's goals, and every print succeeds or says that it failed.
TEST_F(SupportPlanTest, PrintsOfTwoClientsAtOnceNeverMixTheirGoals)
{
    testsupport::ServerDatabase server;
    KALVIO_REQUIRE_SERVER(server);
    constexpr int PRINTS = 15;
    int students[2] = {0, 0};
    {
        QSqlDatabase setup = server.open(u"einrichten"_s);
        ASSERT_TRUE(setup.isOpen()) << setup.lastError().text().toStdString();
        for (int which = 0; which < 2; ++which) {
            QSqlQuery q(setup);
            ASSERT_TRUE(
                q.exec(u"INSERT INTO SCHUELER (VORNAME, NAME) VALUES ('Kind%1', 'X') RETURNING ID"_s.arg(which)));
            ASSERT_TRUE(q.next());
            students[which] = q.value(0).toInt();
            q.finish();
            for (int goal = 0; goal < 3; ++goal) {
                QSqlQuery add(setup);
                add.prepare(u"INSERT INTO ZUVERLAESSIGKEIT (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL) "
                            u"VALUES (?, ?, ?, 'Ziel')"_s);
                add.addBindValue(students[which]);
                add.addBindValue(pair.SCHULJAHR);
                add.addBindValue(u"Ziel %1 von Kind%2"_s.arg(goal).arg(which));
                ASSERT_TRUE(add.exec()) << add.lastError().text().toStdString();
            }
        }
        setup.close();
    }
    QSqlDatabase::removeDatabase(u"einrichten"_s);

    std::barrier start(2);
    QStringList faults[2];
    testsupport::runTwoCopies([&server](const QString &name) { return server.open(name); },
                              [&](int which, QSqlDatabase &db) {
                                  CurrentPair own = pair;
                                  own.SCHUELER_ID = students[which];
                                  for (int print = 0; print < PRINTS; ++print) {
                                      start.arrive_and_wait();
                                      const Outcome<QList<Row>> goals =
                                          fillSupportGoals(db, settings, own, foerderzielJahr);
                                      if (!goals) {
                                          faults[which].append(u"Fehler: "_s + goals.text());
                                          continue;
                                      }
                                      QStringList areas;
                                      for (const Row &row : goals.value())
                                          areas.append(row.value(u"FOERDERBEREICH"_s).toString());
                                      const QString ownGoals =
                                          u"Ziel 0 von Kind%1|Ziel 1 von Kind%1|Ziel 2 von Kind%1"_s.arg(which);
                                      if (areas.join(u'|') != ownGoals)
                                          faults[which].append(areas.join(u'|'));
                                  }
                              });
    EXPECT_TRUE(faults[0].isEmpty()) << faults[0].join(u'\n').toStdString();
    EXPECT_TRUE(faults[1].isEmpty()) << faults[1].join(u'\n').toStdString();
}

// The output step: preview, collecting into the composite, or printing.
class SupportPlanOutputTest : public SupportPlanTest
{
protected:
    CompositeReport composite;
    QList<PreparedReport> previews;
};

TEST_F(SupportPlanOutputTest, PreviewCollectOrPrint)
{
    addGoal(u"ZUVERLAESSIGKEIT"_s, u"Pünktlichkeit"_s);
    testsupport::MessageCapture messages;
    const FormSource source {db.database(), settings, session};
    const FormRequest plan {FormId::SupportPlan, pair, foerderzielJahr};

    printForm(source, plan, FormOutput::preview([this](const PreparedReport &r) { previews.append(r); }));
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].pages.size(), 1);
    EXPECT_EQ(composite.pageCount(), 1);

    printForm(source, plan, FormOutput::collect(composite));
    EXPECT_EQ(previews.size(), 1);
    ASSERT_EQ(composite.pageCount(), 2);
    EXPECT_EQ(composite.report().pages[1].sizeMm, QSizeF(297, 210));
    EXPECT_TRUE(messages.texts().isEmpty());

    // No print queue here: the printer number is beyond the list, so nothing is printed.
    settings.IPRINTER = 99;
    printForm(source, plan, FormOutput::printer(settings.IPRINTER));
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(composite.pageCount(), 2);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(u"Drucker"_s)) << messages.texts()[0].toStdString();
}

} // namespace
