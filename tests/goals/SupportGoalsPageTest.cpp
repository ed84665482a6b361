/*
 * Tests the support goals page against a test database holding one student. The fixture keeps the
 * database, captured messages, settings, session and the current pair of student and half-year;
 * each test stores goals or dates there, calls showFor, then reads the page's tabs, rows and
 * pickers, or the database after an edit. The page is built only at the first call of page(), so
 * settings and session can be prepared before it exists. Tabs are addressed in two ways: by index
 * from 0 in the tab widget, and by a number from 19 on in the page's own accessors, so index 5 is
 * tab 24.
 */
#include "goals/widgets/SupportGoalsPage.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

#include "widgets/DateField.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Compared with the whole list of captured messages, so a second message, or a change of one
// letter, fails the test.
const QString MESSAGE = u"Bitte legen Sie das Schulpflichtsbeginnjahr für den Schüler fest"_s;

class SupportGoalsPageTest : public ::testing::Test
{
protected:
    // Runs before each test and leaves the page unbuilt. With start 2015/16 and half-year
    // 2020/21-1 the page opens on tab 24, the number many tests below use directly.
    void SetUp() override
    {
        pair.SCHUELER_ID = db.addStudent(u"Ada"_s, u"Lovelace"_s);
        pair.SCHULJAHR = u"2020/21-1"_s;
        setStart(u"2015/16"_s);
    }

    // Takes a QVariant so that NULL can be stored as well as text. Tests call showFor afterwards
    // to bring the new start onto the page.
    void setStart(const QVariant &start)
    {
        db.exec(u"UPDATE SCHUELER SET SCHULPFLICHTBEGINN = ? WHERE ID = ?"_s, {start, pair.SCHUELER_ID});
    }

    // The table name goes in through arg() because SQL cannot bind an identifier; the values are
    // bound. The other three texts derive from bereich, so "Rechnen" gives "Rechnen Ziel", and a
    // test can tell from a box's text which column and which goal it shows.
    void storeGoal(const QString &table, const QString &schuljahr, const QString &bereich)
    {
        db.exec(u"INSERT INTO %1 (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL, MASSNAHMEN, EVALUATION) "
                u"VALUES (?, ?, ?, ?, ?, ?)"_s.arg(table),
                {pair.SCHUELER_ID, schuljahr, bereich, bereich + u" Ziel"_s, bereich + u" Maßnahmen"_s,
                 bereich + u" Evaluation"_s});
    }

    // The date may be a null variant: the half-year then has a record without a signature date,
    // which is a different case from having no record.
    int storeSignatureDate(const QString &schuljahr, const QVariant &date)
    {
        return db
            .exec(u"INSERT INTO STAMMDATEN (SCHUELER_ID, SCHULJAHR, FOERDER_DATUM) VALUES (?, ?, ?) RETURNING ID"_s,
                  {pair.SCHUELER_ID, schuljahr, date})
            .toInt();
    }

    QVariant signatureDate(const QString &schuljahr)
    {
        return db.exec(u"SELECT FOERDER_DATUM FROM STAMMDATEN WHERE SCHUELER_ID = ? AND SCHULJAHR = ?"_s,
                       {pair.SCHUELER_ID, schuljahr});
    }

    // Builds and shows the page at the first call and returns the same one afterwards, so state
    // carries over between calls within a test. It has to be shown because some tests check
    // visibility and send mouse clicks and keys. A test that needs a fresh page resets m_page
    // first.
    SupportGoalsPage &page()
    {
        if (!m_page) {
            m_page = std::make_unique<SupportGoalsPage>(settings, session, db.database());
            m_page->resize(900, 700);
            m_page->show();
        }
        return *m_page;
    }

    QStringList captions()
    {
        QStringList result;
        for (int k = 0; k < page().yearTabs()->count(); ++k)
            result.append(page().yearTabs()->tabText(k));
        return result;
    }

    // Every heading label of the page, wherever it is placed.
    QList<QLabel *> rowLabels()
    {
        QList<QLabel *> result;
        // Searches the widget tree instead of asking headingLabels(), so a label left behind after
        // its row was dropped from the page's lists is still counted.
        for (QLabel *label : page().findChildren<QLabel *>())
            if (label->objectName().startsWith(u"LaArray"))
                result.append(label);
        return result;
    }

    testsupport::TestDatabase db;
    testsupport::MessageCapture messages;
    Settings settings;
    Session session;
    CurrentPair pair;
    // Declared last and so destroyed first: the page is gone before the database, settings and
    // session it was constructed with.
    std::unique_ptr<SupportGoalsPage> m_page;
};

TEST_F(SupportGoalsPageTest, tabsCountFromTheStartOfCompulsorySchooling)
{
    const struct
    {
        QString start;
        QString schuljahr;
        QString firstCaption;
        QString lastCaption;
        // Expected tab number: 19 plus the years since the start, held between 19 and 30. 2020/21
        // with start 2015/16 gives 19 + 5 = 24; 2030/31 with start 2005/06 would be 44 and stays
        // at 30. The half-year suffix plays no part.
        int tab;
    } cases[] = {
        {u"2015/16"_s, u"2020/21-1"_s, u"2015/16"_s, u"2026/27"_s, 24},
        {u"2015/16"_s, u"2015/16-2"_s, u"2015/16"_s, u"2026/27"_s, 19},
        {u"2005/06"_s, u"2007/08-2"_s, u"2005/06"_s, u"2016/17"_s, 21},
        {u"2009/10"_s, u"2020/21-2"_s, u"2009/10"_s, u"2020/21"_s, 30},
        // More than eleven years on: the last tab, though its year is earlier.
        {u"2005/06"_s, u"2030/31-1"_s, u"2005/06"_s, u"2016/17"_s, 30},
        // Before the start: no tab of its own, the first one is shown.
        {u"2015/16"_s, u"2012/13-1"_s, u"2015/16"_s, u"2026/27"_s, 19},
    };
    // One page goes through all cases, so each showFor must replace the captions and the selected
    // tab of the case before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toStdString() + ' ' + c.schuljahr.toStdString());
        setStart(c.start);
        pair.SCHULJAHR = c.schuljahr;
        page().showFor(pair);
        EXPECT_TRUE(messages.texts().isEmpty());
        const QStringList shown = captions();
        ASSERT_EQ(shown.size(), SupportGoalsPage::YEAR_TABS);
        EXPECT_EQ(shown.first(), c.firstCaption);
        EXPECT_EQ(shown.last(), c.lastCaption);
        EXPECT_EQ(page().yearTabs()->currentIndex(), c.tab - SupportGoalsPage::FIRST_TAB);
        EXPECT_EQ(page().yearTabs()->currentWidget()->objectName(), u"TabSheet%1"_s.arg(c.tab));
        // The year of the goals is the caption of the selected tab, not the year of the pair: for
        // 2030/31-1 it is 2016/17.
        EXPECT_EQ(page().foerderzielJahr(), shown.at(c.tab - SupportGoalsPage::FIRST_TAB));
    }
    // The pair is still the last case's 2012/13-1; the captions depend on the start alone and run
    // on for twelve years.
    setStart(u"2005/06"_s);
    page().showFor(pair);
    EXPECT_EQ(captions(),
              (QStringList {u"2005/06"_s, u"2006/07"_s, u"2007/08"_s, u"2008/09"_s, u"2009/10"_s, u"2010/11"_s,
                            u"2011/12"_s, u"2012/13"_s, u"2013/14"_s, u"2014/15"_s, u"2015/16"_s, u"2016/17"_s}));
}

TEST_F(SupportGoalsPageTest, missingOrMalformedStartIsReportedAndClearsTheRows)
{
    storeGoal(u"ZUVERLAESSIGKEIT"_s, u"2020/21-1"_s, u"Pünktlichkeit"_s);
    storeSignatureDate(u"2020/21-1"_s, QDate(2021, 2, 3));
    // Captions used when the start cannot be read: twelve years from 2010/11, whatever the
    // half-year of the pair.
    const QStringList fallback {u"2010/11"_s, u"2011/12"_s, u"2012/13"_s, u"2013/14"_s, u"2014/15"_s, u"2015/16"_s,
                                u"2016/17"_s, u"2017/18"_s, u"2018/19"_s, u"2019/20"_s, u"2020/21"_s, u"2021/22"_s};

    // 1995/96 has the right form and is reported all the same, so the form alone does not make a
    // start valid.
    for (const QVariant &start :
         {QVariant(u"15/16"_s), QVariant(u"1995/96"_s), QVariant(), QVariant(u""_s), QVariant(u"2015/1"_s)}) {
        SCOPED_TRACE(start.toString().toStdString());
        // Each round begins with a valid start and one visible row. Without it the rows would
        // already be gone after the first bad value, and the checks for empty lists would prove
        // nothing in later rounds.
        setStart(u"2015/16"_s);
        page().showFor(pair);
        ASSERT_EQ(page().headingLabels().size(), 1);
        ASSERT_EQ(page().yearTabs()->currentIndex(), 5);
        // Drops the message of the previous round, so the comparison below sees only what this
        // start causes.
        messages.clear();

        setStart(start);
        page().showFor(pair);
        EXPECT_EQ(messages.texts(), QStringList {MESSAGE});
        EXPECT_EQ(captions(), fallback);
        EXPECT_TRUE(page().headingLabels().isEmpty());
        EXPECT_TRUE(rowLabels().isEmpty());
        EXPECT_TRUE(page().bereichBoxes().isEmpty());
        // Nothing else changes: the tab, the year of the goals and the date stay.
        EXPECT_EQ(page().yearTabs()->currentIndex(), 5);
        // The year is kept from the last valid showing, while the caption of tab index 5 now reads
        // 2015/16. Caption and year differ here on purpose.
        EXPECT_EQ(page().foerderzielJahr(), u"2020/21"_s);
        EXPECT_EQ(page().datePicker(24)->date(), QDate(2021, 2, 3));
    }
}

TEST_F(SupportGoalsPageTest, rowsFollowTheChosenTabAndExistOnce)
{
    storeGoal(u"ZUVERLAESSIGKEIT"_s, u"2020/21-1"_s, u"Pünktlichkeit"_s);
    storeGoal(u"MATHEZR100"_s, u"2020/21-2"_s, u"Rechnen"_s);
    storeGoal(u"MITARBEIT"_s, u"2017/18-2"_s, u"Melden"_s);

    page().showFor(pair);
    // Both half-years of 2020/21 belong to the one tab, so a goal from each gives two rows; each
    // heading names its own half-year.
    ASSERT_EQ(page().headingLabels().size(), 2);
    EXPECT_EQ(page().headingLabels().at(0)->text(), u"Zuverlässigkeit 2020/21-1"_s);
    EXPECT_EQ(page().headingLabels().at(1)->text(), u"ZR bis 100 2020/21-2"_s);
    EXPECT_EQ(page().bereichBoxes().at(1)->toPlainText(), u"Rechnen"_s);
    EXPECT_EQ(page().zielBoxes().at(1)->toPlainText(), u"Rechnen Ziel"_s);
    EXPECT_EQ(page().massnahmenBoxes().at(1)->toPlainText(), u"Rechnen Maßnahmen"_s);
    EXPECT_EQ(page().evaluationBoxes().at(1)->toPlainText(), u"Rechnen Evaluation"_s);
    for (QTextEdit *box : page().bereichBoxes())
        EXPECT_TRUE(box->isReadOnly());
    // A QPointer turns null when its object is destroyed. No event loop runs between the tab
    // change and the checks below, so the old widgets must be deleted at once; hiding them or
    // calling deleteLater() would fail.
    const QPointer<QLabel> old = page().headingLabels().at(0);
    const QPointer<QTextEdit> oldBox = page().evaluationBoxes().at(0);
    EXPECT_EQ(old->parentWidget(), page().scrollBox(24)->widget());

    // The user picks the tab of 2017/18: its rows, on its scroll box.
    page().yearTabs()->setCurrentIndex(2);
    EXPECT_EQ(page().foerderzielJahr(), u"2017/18"_s);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(oldBox.isNull());
    ASSERT_EQ(page().headingLabels().size(), 1);
    EXPECT_EQ(page().headingLabels().at(0)->text(), u"Mitarbeit 2017/18-2"_s);
    EXPECT_EQ(page().headingLabels().at(0)->parentWidget(), page().scrollBox(21)->widget());
    EXPECT_EQ(page().scrollBox(21)->objectName(), u"ScrollBox21"_s);
    // The object names differ in spelling, a small b here and a capital one in ScrollBox21.
    // Lookups by name are case-sensitive, so both spellings are pinned.
    EXPECT_EQ(page().scrollBox(19)->objectName(), u"Scrollbox19"_s);

    // Built twice: still one set of rows.
    page().erstelle_Foerderziele(24);
    page().erstelle_Foerderziele(24);
    EXPECT_EQ(rowLabels().size(), 2);
    // Two rows of four boxes each. Counting over the whole page also finds boxes the lists no
    // longer hold.
    EXPECT_EQ(page().findChildren<QTextEdit *>().size(), 8);
    for (const QList<QTextEdit *> *boxes :
         {&page().bereichBoxes(), &page().zielBoxes(), &page().massnahmenBoxes(), &page().evaluationBoxes()})
        EXPECT_EQ(boxes->size(), 2);

    EXPECT_EQ(page().findChild<QLabel *>(u"KeineFoerderziele"_s), nullptr);

    // A year without goals: no rows at all, and a note where goals are written.
    page().yearTabs()->setCurrentIndex(11);
    EXPECT_TRUE(rowLabels().isEmpty());
    EXPECT_TRUE(page().findChildren<QTextEdit *>().isEmpty());
    const auto *note = page().findChild<QLabel *>(u"KeineFoerderziele"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisibleTo(&page()));
    EXPECT_TRUE(note->text().contains(u"Bewertungsseiten"_s));
    EXPECT_EQ(note->parentWidget(), page().scrollBox(page().yearTabs()->currentIndex() + 19)->widget());
    // Back to a year with goals: the note goes.
    page().yearTabs()->setCurrentIndex(2);
    EXPECT_EQ(page().findChild<QLabel *>(u"KeineFoerderziele"_s), nullptr);
}

TEST_F(SupportGoalsPageTest, halfYearSettingReachesTheRows)
{
    storeGoal(u"ZUVERLAESSIGKEIT"_s, u"2020/21-1"_s, u"eins"_s);
    storeGoal(u"ZUVERLAESSIGKEIT"_s, u"2020/21-2"_s, u"zwei"_s);
    settings.FOERDERZIELE_JAHR = false;
    // The pair stays at 2020/21-1, yet the row of 2020/21-2 is expected: with FOERDERZIELE_JAHR
    // off, the half-year comes from this setting.
    settings.SCHULJAHR_SYSTEM = u"2020/21-2"_s;
    page().showFor(pair);
    ASSERT_EQ(page().headingLabels().size(), 1);
    EXPECT_EQ(page().headingLabels().at(0)->text(), u"Zuverlässigkeit 2020/21-2"_s);
}

TEST_F(SupportGoalsPageTest, signatureDateIsLoadedForTheActiveTabAndStoredForTheCurrentHalfYear)
{
    storeSignatureDate(u"2020/21-1"_s, QDate(2021, 3, 4));
    storeSignatureDate(u"2017/18-1"_s, QDate(2018, 1, 1));
    // Read before showFor as the reference value. The record of 2017/18-1 holds a date, but the
    // picker of tab 21 must not take it while tab 24 is the active one.
    const QDate untouched = page().datePicker(21)->date();

    page().showFor(pair);
    EXPECT_EQ(page().datePicker(24)->date(), QDate(2021, 3, 4));
    EXPECT_EQ(page().datePicker(21)->date(), untouched);
    EXPECT_EQ(page().datePicker(24)->objectName(), u"FZDateTimePicker6"_s);

    // A picker on the tab of a past year still changes the current half-year's record.
    page().yearTabs()->setCurrentIndex(2);
    page().datePicker(21)->setDate(QDate(2021, 6, 30));
    EXPECT_EQ(signatureDate(u"2020/21-1"_s).toDate(), QDate(2021, 6, 30));
    EXPECT_EQ(signatureDate(u"2017/18-1"_s).toDate(), QDate(2018, 1, 1));
    // Changing tabs does not reload the picker.
    EXPECT_EQ(page().datePicker(24)->date(), QDate(2021, 3, 4));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SupportGoalsPageTest, showingTheDateWritesNothing)
{
    // The picker shows a date from before; the half-year has no master data yet. Showing
    // its empty date must neither create a record nor store anything.
    {
        // Keeps this preparing setDate from being taken for an edit and stored. The braces end the
        // blocking before showFor, which has to avoid writing by itself.
        const QSignalBlocker quiet(page().datePicker(24));
        page().datePicker(24)->setDate(QDate(2020, 9, 1));
    }
    page().showFor(pair);
    // The picker's minimum date stands for "no date".
    EXPECT_EQ(page().datePicker(24)->date(), page().datePicker(24)->minimumDate());
    EXPECT_EQ(db.count(u"STAMMDATEN"_s), 0);

    // From here on the half-year has a record with an empty date, so an edit has a row to update.
    storeSignatureDate(u"2020/21-1"_s, QVariant(QMetaType::fromType<QDate>()));
    page().datePicker(24)->setDate(QDate(2020, 9, 1));
    EXPECT_EQ(signatureDate(u"2020/21-1"_s).toDate(), QDate(2020, 9, 1));
    // Back to the empty date: the record holds no date again.
    page().datePicker(24)->setDate(page().datePicker(24)->minimumDate());
    EXPECT_TRUE(signatureDate(u"2020/21-1"_s).isNull());
    // Still one record: emptying the date clears the field and does not delete the row.
    EXPECT_EQ(db.count(u"STAMMDATEN"_s), 1);
}

// The signature date as the teacher gives it: typed as digits into the empty picker, or
// picked in the calendar, which opens at today; emptied again with Delete.
TEST_F(SupportGoalsPageTest, signatureDateIsTypedIntoTheEmptyPickerAndEmptiedAgain)
{
    storeSignatureDate(u"2020/21-1"_s, QVariant(QMetaType::fromType<QDate>()));
    page().showFor(pair);
    DateField *picker = page().datePicker(24);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->text().trimmed().isEmpty());

    // Five pixels from the right edge, at half height, lies the drop-down button that opens the
    // calendar.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 5, picker->height() / 2));
    ASSERT_TRUE(picker->calendarWidget()->isVisible());
    EXPECT_EQ(picker->calendarWidget()->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(picker->calendarWidget()->monthShown(), QDate::currentDate().month());
    // Closes the calendar without picking a day. Opening it at today's month must not count as
    // choosing a date, so the record stays empty.
    picker->calendarWidget()->window()->hide();
    EXPECT_TRUE(signatureDate(u"2020/21-1"_s).isNull());

    picker->setFocus(Qt::TabFocusReason);
    // Eight digits without dots: the picker spreads them over day, month and year, so 18122026
    // becomes 18.12.2026.
    QTest::keyClicks(picker, u"18122026"_s);
    EXPECT_EQ(picker->text(), u"18.12.2026"_s);
    EXPECT_EQ(signatureDate(u"2020/21-1"_s).toDate(), QDate(2026, 12, 18));

    // Delete clears the whole date only because everything is selected first.
    QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_TRUE(picker->text().trimmed().isEmpty());
    EXPECT_TRUE(signatureDate(u"2020/21-1"_s).isNull());
    EXPECT_EQ(db.count(u"STAMMDATEN"_s), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(SupportGoalsPageTest, everyPrintButtonAsksForThePrintOfTheActiveYear)
{
    page().showFor(pair);
    // Watches from before the tab change, so the count of one below also shows that changing tabs
    // requests no print.
    QSignalSpy spy(&page(), &SupportGoalsPage::printRequested);
    page().yearTabs()->setCurrentIndex(3);
    page().printButton(22)->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(page().foerderzielJahr(), u"2018/19"_s);
    EXPECT_EQ(spy.at(0).at(0).toString(), u"2018/19"_s);
    EXPECT_EQ(page().printButton(22)->objectName(), u"Button31"_s);
    EXPECT_EQ(page().printButton(22)->text(), u"Druck"_s);
}

TEST_F(SupportGoalsPageTest, rowGeometryFollowsTheScreenScale)
{
    // One goal in each of four tables gives four rows, enough to show that rounding does not add
    // up from row to row.
    for (const char *table : {"ZUVERLAESSIGKEIT", "MITARBEIT", "LEISTUNG", "TOLERANZ"})
        storeGoal(QString::fromLatin1(table), u"2020/21-1"_s, QString::fromLatin1(table));

    const struct
    {
        double scale;
        // 33 + round(108 * r * scale): the first 33 pixels are not scaled. At 1.125, row 1 is 33 +
        // 122 = 155 (from 121.5) and row 3 is 33 + 364 = 397 (from 364.5).
        int labelTops[4];
        // 33 + round((19 + 108 * r) * scale), rounded once from the sum and not added to the
        // label's rounded top. At 1.125, row 3 is 33 + round(385.875) = 419, which is 22 below its
        // label, while row 0 is 21 below.
        int boxTops[4];
        // The first column stays at 3 at every scale; the others are 200, 400 and 600 times the
        // scale. The box size of 185 by 89 is not scaled either.
        int boxLefts[4];
    } cases[] = {
        {1.0, {33, 141, 249, 357}, {52, 160, 268, 376}, {3, 200, 400, 600}},
        {1.25, {33, 168, 303, 438}, {57, 192, 327, 462}, {3, 250, 500, 750}},
        // 121.5 and 364.5: halves go to the even neighbour.
        {1.125, {33, 155, 276, 397}, {54, 176, 297, 419}, {3, 225, 450, 675}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        session.fSkalierung = c.scale;
        // Without the reset, page() would return the page built for the previous scale.
        m_page.reset();
        page().showFor(pair);
        ASSERT_EQ(page().headingLabels().size(), 4);
        for (int r = 0; r < 4; ++r) {
            QLabel *label = page().headingLabels().at(r);
            EXPECT_EQ(label->pos(), QPoint(3, c.labelTops[r])) << r;
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(label->font().pointSize(), 12);
            const QTextEdit *boxes[] = {page().bereichBoxes().at(r), page().zielBoxes().at(r),
                                        page().massnahmenBoxes().at(r), page().evaluationBoxes().at(r)};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(boxes[i]->geometry(), QRect(c.boxLefts[i], c.boxTops[r], 185, 89)) << r << ' ' << i;
                EXPECT_EQ(boxes[i]->palette().color(QPalette::Base),
                          page().palette().color(QPalette::Active, QPalette::Highlight));
            }
        }
        // The top strip scales with the screen as a whole; a label wider than its place in
        // this font pushes picker and button right by the same amount, never under the picker.
        const auto s = [&c](int v) { return int(std::nearbyint(v * c.scale)); };
        // Pixels by which a label overruns the picker's scaled place, or 0 if it fits.
        // QRect::right() is the last pixel inside the label, so + 4 leaves three free pixels: a
        // label ending at 103 with the picker due at 100 gives 7 and puts the picker at 107. A
        // label that is not found gives -1.
        const auto push = [this, &s](const char *label, int pickerLeft) {
            const QLabel *l = page().findChild<QLabel *>(QString::fromLatin1(label));
            return l ? std::max(0, l->geometry().right() + 4 - s(pickerLeft)) : -1;
        };
        const int push19 = push("Label207", 100);
        const int push28 = push("Label209", 100);
        // A missing label stops the test here, before its -1 could shift the expected geometry.
        ASSERT_GE(push19, 0);
        ASSERT_GE(push28, 0);
        EXPECT_EQ(page().datePicker(19)->geometry(), QRect(s(100) + push19, s(3), s(130), s(21)));
        EXPECT_EQ(page().datePicker(29)->geometry().left(), s(101) + push("Label210", 101));
        EXPECT_EQ(page().printButton(28)->geometry(), QRect(s(252) + push28, s(3), s(82), s(25)));
        EXPECT_GT(page().datePicker(19)->geometry().left(),
                  page().findChild<QLabel *>(u"Label207"_s)->geometry().right());
        // The scroll box reaches the last row.
        EXPECT_GE(page().scrollBox(24)->widget()->height(), c.boxTops[3] + 89);
    }
}

} // namespace
