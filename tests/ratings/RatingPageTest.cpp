/*
 * Drives a real RatingPage against a test database and compares three places after each step: the
 * widgets, the stored row and the bars of the chart. The fixture owns the database, settings,
 * session, current pair and comparison list; openPage() builds a page on them and shows the pair,
 * which creates its row if there is none. Edits are made through the drop-downs and text fields,
 * and a rating is saved once its drop-down loses the focus. Tests change the pair or the session
 * first and then show or open the page, because that is when the page reads them. Messages are
 * captured and answered by the test instead of the user.
 */
#include "ratings/widgets/RatingPage.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "ratings/widgets/ChartView.h"
#include "support/TestSupport.h"
#include "widgets/ScrollBoxWheel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using RatingAreas::RatingArea;

namespace {

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Searches by caption, not by key or table name. An unknown caption fails the test but still
// returns the first area, so the caller has a valid reference to go on with.
const RatingArea &area(std::u16string_view caption)
{
    for (const RatingArea &a : RatingAreas::AREAS)
        if (a.caption == caption)
            return a;
    ADD_FAILURE() << "no area " << str(caption).toStdString();
    return RatingAreas::AREAS.front();
}

// A new fixture is made for each test, so rows, triggers and messages do not carry over. Pages are
// locals of the test bodies and therefore go before the members they were given.
class RatingPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The row needs a student to belong to. The half-year is a first half, so the one before
        // it is 2020/21-2, which the carry-over tests rely on.
        pair.SCHUELER_ID = db.addStudent(u"Ada"_s, u"Lovelace"_s);
        pair.SCHULJAHR = u"2021/22-1"_s;
    }

    // Focus changes reach the widgets only in an active window, and saving depends on them, so the
    // page is shown and activated before anything else. showFor() comes last and loads the pair as
    // it is at that moment: set STUFE, GESPERRT or SCHULJAHR before this call.
    std::unique_ptr<RatingPage> openPage(std::u16string_view caption, ScrollBoxWheel *wheel = nullptr)
    {
        auto page = std::make_unique<RatingPage>(settings, session, db.database(), area(caption), slVergleich, wheel);
        page->resize(1100, 760);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        page->showFor(pair);
        return page;
    }

    // Reads the database, not the page, so an unsaved edit does not show up here. Table and column
    // become part of the statement because names cannot be bound; the values are bound. Without a
    // half-year it uses the one in pair at the time of the call, which moves along when a test
    // changes pair.
    QVariant stored(const RatingPage &page, const QString &column, const QString &schuljahr = QString()) const
    {
        return db.exec(
            u"select %1 from %2 where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(column, str(page.area().table)),
            {pair.SCHUELER_ID, schuljahr.isEmpty() ? pair.SCHULJAHR : schuljahr});
    }

    // Counts over the student's half-years, not only the current one.
    int rows(const RatingPage &page) const
    {
        return db.count(str(page.area().table), u"SCHUELER_ID = ?"_s, {pair.SCHUELER_ID});
    }

    // Inserts the bare key first and then fills in the columns, so a test names only those it
    // needs and the rest stay NULL. Use it for a half-year that has no row yet: showing the page
    // creates one as well.
    void storeRow(std::u16string_view table, const QString &schuljahr, const QString &assignments,
                  const QVariantList &values) const
    {
        db.exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR) values (?, ?)"_s.arg(str(table)),
                {pair.SCHUELER_ID, schuljahr});
        // The placeholders are filled from left to right, so the values of the assignments must
        // come before the two of the where clause.
        QVariantList all = values;
        all << pair.SCHUELER_ID << schuljahr;
        db.exec(u"update %1 set %2 where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(str(table), assignments), all);
    }

    // Types into the drop-down as the user does and then moves the focus elsewhere.
    static void typeAndLeave(RatingPage &page, QComboBox *box, const QString &typed)
    {
        // Backspace on the selected text does the clearing. With an empty "typed" no further key
        // is sent, so this is also how a rating is emptied.
        box->setFocus(Qt::TabFocusReason);
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(box->lineEdit(), typed);
        leave(page);
    }

    // Moving the focus is what makes the page check and save the rating. The remark serves as the
    // other field, so the page must not be locked: a disabled field cannot take the focus. Pending
    // events are then run before the caller looks at the database.
    static void leave(RatingPage &page)
    {
        auto *elsewhere = page.findChild<QPlainTextEdit *>(u"BEMERKUNG"_s);
        elsewhere->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    static QPushButton *button(const QWidget &parent, const QString &caption)
    {
        return testsupport::findButton(parent, caption);
    }

    // A missing button ends only this helper, not the test that called it; the test is marked as
    // failed and goes on.
    static void press(QWidget &parent, const QString &caption)
    {
        QPushButton *b = button(parent, caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The bars come teacher, then student, item by item: item n has its teacher at 2(n - 1) and
    // its student at 2(n - 1) + 1. In a comparison the bars of an item stand for the chosen
    // half-years instead.
    static QList<double> heights(const RatingPage &page)
    {
        QList<double> result;
        for (const Chart::Bar &bar : page.chartView()->data().bars)
            result.append(bar.value);
        return result;
    }

    // The label decides whether a row counts, and both drop-downs must agree with it, so a
    // half-hidden row fails. Asking relative to the page ignores whether the row is scrolled into
    // view.
    static int visibleRows(const RatingPage &page)
    {
        int shown = 0;
        for (int n = 1; n <= RatingAreas::MAX_ITEMS; ++n) {
            const bool label = page.itemLabel(n)->isVisibleTo(&page);
            EXPECT_EQ(page.teacherRating(n)->isVisibleTo(&page), label) << n;
            EXPECT_EQ(page.studentRating(n)->isVisibleTo(&page), label) << n;
            shown += label ? 1 : 0;
        }
        return shown;
    }

    testsupport::TestDatabase db;
    testsupport::MessageCapture messages;
    Settings settings;
    Session session;
    CurrentPair pair;
    // The page works on this very list, so tests can watch a comparison begin and end here.
    QStringList slVergleich;
};

// ---------------------------------------------------------------------------------------
// Showing the page

TEST_F(RatingPageTest, ShowingCreatesTheEmptyRecordOfThePairOnce)
{
    auto page = openPage(u"Zuverlässigkeit");
    // Opening alone has created the row; nothing was typed or saved.
    ASSERT_EQ(rows(*page), 1);
    EXPECT_EQ(stored(*page, u"SCHULJAHR"_s).toString(), u"2021/22-1"_s);
    for (const QString &column :
         {u"FELDL1"_s, u"FELDS10"_s, u"BEMERKUNG"_s, u"FOERDERZIEL"_s, u"ENTWICKLUNGSVERLAUF"_s})
        EXPECT_TRUE(stored(*page, column).isNull()) << column.toStdString();
    EXPECT_FALSE(page->hasPendingChanges());

    // Showing the same pair again must find the row instead of adding one. Another half-year is
    // another row, which brings the count to 2.
    page->showFor(pair);
    EXPECT_EQ(rows(*page), 1);
    pair.SCHULJAHR = u"2021/22-2"_s;
    page->showFor(pair);
    EXPECT_EQ(rows(*page), 2);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_F(RatingPageTest, ShowsOneRowPerItemWithTheItemLabels)
{
    // The first and the last label together with the number of rows catch a list that is shifted
    // or cut off.
    const struct
    {
        std::u16string_view caption;
        int rows;
        QString first;
        QString last;
    } cases[] = {
        {u"Haushalt", 3, u"weiß sich in Notsituationen zu helfen"_s, u"selbstständiges Einkaufen"_s},
        {u"Kleidung", 4, u"saubere Kleidung"_s, u"alleine anziehen"_s},
        {u"Ernährung", 4, u"Frühstück vollständig"_s, u"Orientierung in Küche"_s},
        {u"Sexualität", 5, u"angemessene Kontaktaufnahme"_s, u"respektvolle Sprache"_s},
        {u"Verkehr", 5, u"Selbstständigkeit Schulweg"_s, u"Orientierung"_s},
        {u"Freizeit", 6, u"Freunde treffen"_s, u"ausreichend Schlaf"_s},
        {u"Konfliktverhalten", 3, u"Konflikte erkennen"_s, u"heraushalten"_s},
        {u"Mitarbeit", 7, u"aktive Mitarbeit"_s, u"Fachlehrern"_s},
        {u"Emotionalität", 10, u"ausgeglichene Stimmungslage"_s, u"Impulskontrolle"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.caption).toStdString());
        auto page = openPage(c.caption);
        EXPECT_EQ(visibleRows(*page), c.rows);
        EXPECT_EQ(page->itemLabel(1)->text(), c.first);
        EXPECT_EQ(page->itemLabel(c.rows)->text(), c.last);
        EXPECT_EQ(page->teacherRating(1)->accessibleName(), c.first + u" Lehrer"_s);
        EXPECT_EQ(page->studentRating(1)->accessibleName(), c.first + u" Schüler"_s);
        // An empty rating draws a bar of height 0: two bars per item, all flat.
        EXPECT_EQ(heights(*page), QList<double>(2 * c.rows, 0.0));
        EXPECT_EQ(page->chartView()->data().title, str(area(c.caption).chartTitle));
    }
}

TEST_F(RatingPageTest, LeistungsbereitschaftChoosesItsItemsByLevel)
{
    // Set before the page opens, because the level is read when the pair is shown.
    pair.masterData.STUFE = u"Unterstufe"_s;
    auto page = openPage(u"Leistungsbereitschaft");
    EXPECT_EQ(visibleRows(*page), 6);
    EXPECT_EQ(page->itemLabel(1)->text(), u"Konzentration/Ausdauer"_s);
    typeAndLeave(*page, page->teacherRating(1), u"3"_s);
    EXPECT_EQ(stored(*page, u"FELDL1"_s).toInt(), 3);
    // Six items with two bars each. The short list keeps the slash in its chart label, while the
    // long list further down has a "\r" there.
    EXPECT_EQ(page->chartView()->data().bars.size(), 12);
    EXPECT_EQ(page->chartView()->data().bars.at(0).label, u"Konzentration/Ausdauer"_s);

    // The same page, shown again for another level, takes the other list at once.
    pair.masterData.STUFE = u"Mittelstufe"_s;
    page->showFor(pair);
    EXPECT_EQ(visibleRows(*page), 10);
    EXPECT_EQ(page->itemLabel(2)->text(), u"Konzentration/Ausdauer"_s);
    // The same label is row 2 now and is stored in FELDL2. Columns follow the row number, not the
    // label, so the 3 saved in FELDL1 stays and belongs to the first item of the longer list.
    typeAndLeave(*page, page->teacherRating(2), u"4"_s);
    EXPECT_EQ(stored(*page, u"FELDL2"_s).toInt(), 4);
    EXPECT_EQ(stored(*page, u"FELDL1"_s).toInt(), 3);
    EXPECT_EQ(page->chartView()->data().bars.size(), 20);
    EXPECT_EQ(page->chartView()->data().bars.at(2).label, u"Konzentration\rAusdauer"_s);
}

// ---------------------------------------------------------------------------------------
// Ratings

TEST_F(RatingPageTest, RatingsAreStoredInTheirColumnsWhenTheDropDownIsLeft)
{
    auto page = openPage(u"Konfliktverhalten");
    // Picked from the list: in the record at once, saved when the drop-down is left.
    QComboBox *teacher = page->teacherRating(1);
    // The drop-down needs the focus first, or there would be nothing to leave later on.
    teacher->setFocus(Qt::TabFocusReason);
    teacher->setCurrentIndex(teacher->findText(u"3"_s));
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test sends it by hand.
    emit teacher->activated(teacher->currentIndex());
    EXPECT_TRUE(page->hasPendingChanges());
    // The edit is pending on the page, but the database does not have it until the focus moves.
    EXPECT_TRUE(stored(*page, u"FELDL1"_s).isNull());
    leave(*page);
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(stored(*page, u"FELDL1"_s).toInt(), 3);

    typeAndLeave(*page, page->studentRating(1), u"2"_s);
    EXPECT_EQ(stored(*page, u"FELDS1"_s).toInt(), 2);
    // Column FELDS3 is the student's rating of item 3, which is bar 2 * (3 - 1) + 1 = 5, the last
    // of the six.
    typeAndLeave(*page, page->studentRating(3), u"4"_s);
    EXPECT_EQ(stored(*page, u"FELDS3"_s).toInt(), 4);
    EXPECT_TRUE(stored(*page, u"FELDL3"_s).isNull());

    // The chart follows each left drop-down: teacher and student per item, labels under the
    // teacher's bars.
    EXPECT_EQ(heights(*page), (QList<double> {3, 2, 0, 0, 0, 4}));
    // Even positions are teacher bars and carry the label; position 1 is a student bar and has
    // none.
    const QList<Chart::Bar> &bars = page->chartView()->data().bars;
    EXPECT_EQ(bars.at(0).label, u"Konflikte erkennen"_s);
    EXPECT_EQ(bars.at(2).label, u"gewaltfrei lösen"_s);
    EXPECT_EQ(bars.at(4).label, u"heraushalten"_s);
    EXPECT_TRUE(bars.at(1).label.isEmpty());

    // Emptying a rating stores NULL.
    typeAndLeave(*page, page->studentRating(3), QString());
    EXPECT_TRUE(stored(*page, u"FELDS3"_s).isNull());
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_F(RatingPageTest, TypedRatingsOtherThanOneToFourAreRefusedAndNotStored)
{
    auto page = openPage(u"Regelverhalten");
    // Gives the refusals below a stored value to fall back to, next to a rating that is still
    // empty.
    typeAndLeave(*page, page->teacherRating(2), u"2"_s);
    ASSERT_EQ(stored(*page, u"FELDL2"_s).toInt(), 2);

    for (const QString &typed : {u"5"_s, u"0"_s, u"12"_s, u"-1"_s, u"x"_s, u"3,5"_s}) {
        SCOPED_TRACE(typed.toStdString());
        // Cleared for each text, so the count of two means one message per drop-down. A refusal
        // reported twice would fail here.
        messages.clear();
        // One over a stored rating, one over an empty one.
        typeAndLeave(*page, page->teacherRating(2), typed);
        typeAndLeave(*page, page->studentRating(4), typed);
        ASSERT_EQ(messages.messages().size(), 2) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(messages.messages().at(0).kind, Messages::Kind::Error);
        EXPECT_TRUE(messages.messages().at(0).text.contains(typed));
        EXPECT_EQ(stored(*page, u"FELDL2"_s).toInt(), 2);
        EXPECT_TRUE(stored(*page, u"FELDS4"_s).isNull());
        // The drop-down returns to what is stored, and so nothing is left pending: 2 for the
        // teacher, empty for the student.
        EXPECT_EQ(page->teacherRating(2)->currentText(), u"2"_s);
        EXPECT_EQ(page->studentRating(4)->currentText(), QString());
        EXPECT_FALSE(page->hasPendingChanges());
    }

    // Typed and saved by "Speichern" without leaving first: refused the same way.
    messages.clear();
    QComboBox *box = page->studentRating(1);
    // Set without focus or keys, so no leaving has checked it yet and post() has to do so itself.
    box->setEditText(u"7"_s);
    // Succeeds although the rating is refused: the bad text is dropped and does not hold up the
    // rest of the record.
    ASSERT_TRUE(page->post());
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(stored(*page, u"FELDS1"_s).isNull());
    EXPECT_EQ(box->currentText(), QString());
}

TEST_F(RatingPageTest, LeavingARatingEndsAComparisonAndRedrawsTeacherAgainstStudent)
{
    // Both rows exist before the page opens, so showing loads the second one instead of creating
    // an empty record.
    storeRow(u"REFLEXION", u"2020/21-1"_s, u"FELDL1 = ?, FELDL2 = ?"_s, {1, 2});
    storeRow(u"REFLEXION", u"2021/22-1"_s, u"FELDL1 = ?, FELDS1 = ?"_s, {4, 3});
    auto page = openPage(u"Reflexionsfähigkeit");
    EXPECT_EQ(heights(*page), (QList<double> {4, 3, 0, 0, 0, 0, 0, 0}));

    // The caption names a button that swaps the two panels, so the choices can be reached only
    // after this press.
    press(*page, u"Vergleich"_s);
    EXPECT_TRUE(page->developmentPanel()->isHidden());
    EXPECT_TRUE(page->comparisonPanel()->isVisible());
    // Choices 2 and 4 stay empty on purpose, to show that a gap is allowed and keeps its place.
    page->halfYearChoice(1)->setCurrentText(u"2020/21-1"_s);
    page->halfYearChoice(3)->setCurrentText(u"2021/22-1"_s);
    // Searched for within the comparison panel, not on the whole page.
    press(*page->comparisonPanel(), u"anzeigen"_s);
    EXPECT_EQ(slVergleich, (QStringList {u"2020/21-1"_s, QString(), u"2021/22-1"_s, QString()}));
    // A copy, so it still describes the comparison after the chart is redrawn.
    const QList<Chart::Bar> compared = page->chartView()->data().bars;
    // Four items with one bar for each of the two filled choices. Item 1 has 1 and 4, item 2 has 2
    // and nothing. The student's 3 is absent, because "Auswahl" stands on the teacher.
    ASSERT_EQ(compared.size(), 8);
    EXPECT_EQ(heights(*page), (QList<double> {1, 4, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(compared.at(0).colour, QColor(255, 0, 0));
    // The colour goes by the number of the choice and not by the position of the bar: the second
    // bar belongs to choice 3 and takes the third colour.
    EXPECT_EQ(compared.at(1).colour, QColor(0, 128, 0));
    EXPECT_EQ(compared.at(0).label, u"Kritik annehmen"_s);

    // Leaving the drop-down saves the 1, empties the comparison list and brings back teacher
    // against student. The new value is the student of item 2, so it appears at position 3.
    typeAndLeave(*page, page->studentRating(2), u"1"_s);
    EXPECT_TRUE(slVergleich.isEmpty());
    EXPECT_EQ(heights(*page), (QList<double> {4, 3, 0, 1, 0, 0, 0, 0}));

    // Showing again clears the four choices but keeps "Auswahl".
    page->findChild<QRadioButton *>(u"AuswahlSchueler"_s)->setChecked(true);
    page->showFor(pair);
    for (int q = 1; q <= RatingPage::HALF_YEAR_CHOICES; ++q)
        EXPECT_TRUE(page->halfYearChoice(q)->currentText().isEmpty()) << q;
    EXPECT_TRUE(page->findChild<QRadioButton *>(u"AuswahlSchueler"_s)->isChecked());
    // Pressing once more brings the development panel back.
    press(*page, u"Vergleich"_s);
    EXPECT_FALSE(page->developmentPanel()->isHidden());
}

// Whether the chart on screen shows a pixel of the colour in its upper band, where the
// title and the legend are and no bar reaches.
bool legendShows(const RatingPage &page, const QColor &colour)
{
    // Looks at drawn pixels, since the list of legend names alone does not prove that anything is
    // painted. Only an exact match of the colour counts, so the blended edges of letters do not.
    // For an image 500 pixels high, rows 0 to 99 are searched.
    const QImage image = page.chartView()->grab().toImage();
    for (int y = 0; y < image.height() / 5; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST_F(RatingPageTest, TheChartOnScreenHasALegendLikeThePrint)
{
    // Gives the comparison an earlier half-year with a bar to draw.
    storeRow(u"REFLEXION", u"2020/21-1"_s, u"FELDL1 = ?"_s, {2});
    auto page = openPage(u"Reflexionsfähigkeit");
    EXPECT_EQ(page->chartView()->legend(), (QStringList {u"Lehrer"_s, u"Schüler"_s}));
    EXPECT_EQ(page->chartView()->accessibleDescription(), u"Legende: Lehrer (rot), Schüler (blau)"_s);
    EXPECT_TRUE(legendShows(*page, Chart::barColour(0)));
    EXPECT_TRUE(legendShows(*page, Chart::barColour(1)));
    // The third colour must be missing now, or finding it during the comparison would prove
    // nothing.
    EXPECT_FALSE(legendShows(*page, Chart::barColour(2)));

    // A comparison names its half-years in their colours; empty choices are left out.
    press(*page, u"Vergleich"_s);
    page->halfYearChoice(1)->setCurrentText(u"2020/21-1"_s);
    page->halfYearChoice(3)->setCurrentText(u"2021/22-1"_s);
    press(*page->comparisonPanel(), u"anzeigen"_s);
    // The legend takes over the list with its empty entries, so a name keeps the index that picks
    // its colour. Only the spoken description skips the empty ones.
    EXPECT_EQ(page->chartView()->legend(), slVergleich);
    EXPECT_EQ(page->chartView()->accessibleDescription(), u"Legende: 2020/21-1 (rot), 2021/22-1 (grün)"_s);
    EXPECT_TRUE(legendShows(*page, Chart::barColour(2)));
    // The second colour belongs to choice 2, which is empty, so it must be gone although it was
    // there for the student before.
    EXPECT_FALSE(legendShows(*page, Chart::barColour(1)));
}

// Started in the school year 2025/26, the list reaches five years ahead, to 2030/31; started
// in August 2031, to 2036/37.
TEST_F(RatingPageTest, ComparisonOffersEmptyAndTheTwentyTwoHalfYears)
{
    // The counts include the empty entry: 22 + 1 = 23, and for 17 school years from 2020/21 to
    // 2036/37, 34 + 1 = 35. The first of August already belongs to the new school year.
    const struct
    {
        QDate day;
        int count;
        QString last;
    } cases[] = {
        {QDate(2026, 3, 1), 23, u"2030/31-2"_s},
        {QDate(2031, 8, 1), 35, u"2036/37-2"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        // Must be set before the page is built, since the choices are filled from it and not from
        // today's date.
        session.startedAt = QDateTime(c.day, QTime(8, 0));
        auto page = openPage(u"Verkehr");
        for (int q = 1; q <= RatingPage::HALF_YEAR_CHOICES; ++q) {
            QComboBox *box = page->halfYearChoice(q);
            ASSERT_EQ(box->count(), c.count);
            // The empty entry comes first and lets the user clear a choice; the half-years follow
            // from index 1.
            EXPECT_TRUE(box->itemText(0).isEmpty());
            EXPECT_EQ(box->itemText(1), u"2020/21-1"_s);
            EXPECT_EQ(box->itemText(c.count - 1), c.last);
            EXPECT_TRUE(box->isEditable());
        }
        // A new page compares the teacher's ratings unless told otherwise.
        EXPECT_TRUE(page->findChild<QRadioButton *>(u"AuswahlLehrer"_s)->isChecked());
    }
}

// ---------------------------------------------------------------------------------------
// Lock, texts, buttons

TEST_F(RatingPageTest, TheLockDisablesInputsButNotTheButtons)
{
    // The lock is part of the pair and is read when the pair is shown.
    pair.masterData.GESPERRT = true;
    auto page = openPage(u"Kooperationsfähigkeit");
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(page->teacherRating(n)->isEnabled()) << n;
        EXPECT_FALSE(page->studentRating(n)->isEnabled()) << n;
    }
    for (const QString &name : {u"BEMERKUNG"_s, u"ENTWICKLUNGSVERLAUF"_s, u"FOERDERBEREICH"_s, u"FOERDERZIEL"_s,
                                u"MASSNAHMEN"_s, u"EVALUATION"_s})
        EXPECT_FALSE(page->findChild<QPlainTextEdit *>(name)->isEnabled()) << name.toStdString();
    for (QPushButton *b : page->findChildren<QPushButton *>())
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    // The comparison only reads, so its choices stay usable under the lock.
    EXPECT_TRUE(page->halfYearChoice(1)->isEnabled());

    // Changing the pair alone does nothing to the page. The lock is lifted by showing the pair
    // again, on the same page object.
    pair.masterData.GESPERRT = false;
    page->showFor(pair);
    EXPECT_TRUE(page->teacherRating(1)->isEnabled());
    EXPECT_TRUE(page->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s)->isEnabled());
}

TEST_F(RatingPageTest, ALockedNewHalfYearTakesNothingFromTheFocusedDropDown)
{
    auto page = openPage(u"Kommunikationsfähigkeit");
    typeAndLeave(*page, page->teacherRating(1), u"3"_s);
    page->teacherRating(1)->setFocus(Qt::TabFocusReason);
    // Without the focus on this drop-down the test would prove nothing: losing it is what normally
    // saves a rating.
    ASSERT_TRUE(page->teacherRating(1)->hasFocus());

    // Disabling the focused drop-down moves the focus while the new record is loaded.
    pair.SCHULJAHR = u"2021/22-2"_s;
    pair.masterData.GESPERRT = true;
    page->showFor(pair);
    QApplication::processEvents();
    // The old 3 must not be written into the new half-year when the focus jumps. The first check
    // reads the new row through the changed pair, the second names the old half-year to show that
    // its value is still there.
    EXPECT_TRUE(stored(*page, u"FELDL1"_s).isNull());
    EXPECT_EQ(stored(*page, u"FELDL1"_s, u"2021/22-1"_s).toInt(), 3);
    EXPECT_EQ(page->teacherRating(1)->currentText(), QString());
    EXPECT_FALSE(page->hasPendingChanges());
}

TEST_F(RatingPageTest, TextsStopAtTheirLimit)
{
    const struct
    {
        std::u16string_view caption;
        QString column;
        int limit;
    } cases[] = {
        {u"Zuverlässigkeit", u"BEMERKUNG"_s, 600},
        {u"Konfliktverhalten", u"BEMERKUNG"_s, 400},
        {u"Emotionalität", u"ENTWICKLUNGSVERLAUF"_s, 3000},
    };
    // The limit of the remark depends on the area, so it has to be tested on more than one page.
    for (const auto &c : cases) {
        SCOPED_TRACE(str(c.caption).toStdString());
        auto page = openPage(c.caption);
        auto *edit = page->findChild<QPlainTextEdit *>(c.column);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Inserted in one go, 50 characters over the limit. The text is cut to fit and not
        // refused, so 650 become 600. The umlaut takes two bytes in UTF-8, which shows that
        // characters are counted and not bytes.
        edit->insertPlainText(QString(c.limit + 50, u'ä'));
        EXPECT_EQ(edit->toPlainText().size(), c.limit);
        press(*page, u"Speichern"_s);
        // The database must take the full length too; a column shorter than the field would show
        // up here.
        EXPECT_EQ(stored(*page, c.column).toString(), QString(c.limit, u'ä'));
    }
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

TEST_F(RatingPageTest, AbbruchDropsTheUnsavedChanges)
{
    // Stored values are needed so that the cancel has something other than empty fields to return
    // to.
    storeRow(u"MITARBEIT", pair.SCHULJAHR, u"FELDL1 = ?, BEMERKUNG = ?"_s, {2, u"gespeichert"_s});
    auto page = openPage(u"Mitarbeit");
    auto *remark = page->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s);
    EXPECT_EQ(remark->toPlainText(), u"gespeichert"_s);
    remark->setFocus();
    QTest::keyClicks(remark, u" und neu"_s);
    QComboBox *teacher = page->teacherRating(1);
    teacher->setCurrentIndex(teacher->findText(u"4"_s));
    // As above, the signal stands for the user's choice. The drop-down is not left, so the 4 is
    // still unsaved.
    emit teacher->activated(teacher->currentIndex());
    ASSERT_TRUE(page->hasPendingChanges());

    // Takes back the field, the drop-down and the chart together. The stored row is checked as
    // well, because a cancel that saved first would look the same on the flag alone.
    press(*page, u"Abbruch"_s);
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(remark->toPlainText(), u"gespeichert"_s);
    EXPECT_EQ(teacher->currentText(), u"2"_s);
    EXPECT_EQ(stored(*page, u"BEMERKUNG"_s).toString(), u"gespeichert"_s);
    EXPECT_EQ(stored(*page, u"FELDL1"_s).toInt(), 2);
    EXPECT_EQ(heights(*page).value(0), 2.0);
}

TEST_F(RatingPageTest, LeavingThePageSavesTheEdit)
{
    auto page = openPage(u"Freizeit");
    auto *goal = page->findChild<QPlainTextEdit *>(u"FOERDERZIEL"_s);
    goal->setFocus();
    QTest::keyClicks(goal, u"Vereinssport"_s);
    // Neither this rating nor the text is left by a change of focus, so leavePage() has to collect
    // both before it saves.
    page->studentRating(4)->setEditText(u"3"_s);
    page->leavePage();
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(stored(*page, u"FOERDERZIEL"_s).toString(), u"Vereinssport"_s);
    EXPECT_EQ(stored(*page, u"FELDS4"_s).toInt(), 3);
}

TEST_F(RatingPageTest, ARefusedSaveShowsTheClientTextAndKeepsTheEdit)
{
    auto page = openPage(u"Haushalt");
    db.exec(u"create exception E_ABGELEHNT 'Speichern abgelehnt'"_s);
    // The trigger fires on updates only. The empty row was already inserted by opening the page,
    // so the save is the first statement it refuses.
    db.exec(u"create trigger T_ABGELEHNT for HAUSHALT before update as begin exception E_ABGELEHNT; end"_s);
    auto *remark = page->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s);
    remark->setFocus();
    QTest::keyClicks(remark, u"neu"_s);
    press(*page, u"Speichern"_s);
    // A failed save is reported once, with the text of the database exception in it.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.messages().first().text.contains(u"Speichern abgelehnt"_s))
        << messages.messages().first().text.toStdString();
    // The edit stays on screen and pending, so the user loses nothing and can save again later.
    EXPECT_TRUE(page->hasPendingChanges());
    EXPECT_EQ(remark->toPlainText(), u"neu"_s);
    EXPECT_TRUE(stored(*page, u"BEMERKUNG"_s).isNull());
}

TEST_F(RatingPageTest, UebernahmeVorjahrCopiesThePreviousHalfYear)
{
    // The name says year, but the source is the half-year before: a first half takes the second
    // half of the previous school year, a second half takes the first half of the same one.
    const struct
    {
        QString current;
        QString previous;
    } cases[] = {
        {u"2021/22-1"_s, u"2020/21-2"_s},
        {u"2021/22-2"_s, u"2021/22-1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        storeRow(u"SELBSTSTAENDIGKEIT", c.previous, u"FELDL1 = ?, FELDS8 = ?, BEMERKUNG = ?"_s,
                 {2, 4, u"aus dem Vorjahr"_s});
        // The current row has a remark to be replaced and a rating the previous row lacks, which
        // tells replacing from merging.
        storeRow(u"SELBSTSTAENDIGKEIT", c.current, u"BEMERKUNG = ?, FELDL2 = ?"_s, {u"schon geschrieben"_s, 3});
        pair.SCHULJAHR = c.current;
        // The lock keeps the user from typing, not the carry-over from copying.
        pair.masterData.GESPERRT = true;
        auto page = openPage(u"Selbstständigkeit");

        // The answer is queued before the click, because the question is asked during it. After a
        // "no" the current row must be unchanged.
        messages.answerNext(false);
        press(*page, u"Übernahme Vorjahr"_s);
        EXPECT_EQ(stored(*page, u"FELDL2"_s).toInt(), 3);

        // Drops the question of the refused round, so that exactly one message is left to compare.
        messages.clear();
        messages.answerNext(true);
        press(*page, u"Übernahme Vorjahr"_s);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().first().text, u"Wollen Sie die Daten aus dem Vorjahr übernehmen?"_s);
        EXPECT_EQ(stored(*page, u"FELDL1"_s).toInt(), 2);
        EXPECT_EQ(stored(*page, u"FELDS8"_s).toInt(), 4);
        // Empty fields are copied as well: the 3 gives way to the NULL of the previous half-year.
        EXPECT_TRUE(stored(*page, u"FELDL2"_s).isNull());
        EXPECT_EQ(stored(*page, u"BEMERKUNG"_s).toString(), u"aus dem Vorjahr"_s);
        // Shown again: the copied values on screen and in the chart.
        EXPECT_EQ(page->findChild<QPlainTextEdit *>(u"BEMERKUNG"_s)->toPlainText(), u"aus dem Vorjahr"_s);
        EXPECT_EQ(page->teacherRating(1)->currentText(), u"2"_s);
        EXPECT_EQ(heights(*page).value(0), 2.0);
        // Position 15 is 2 * (8 - 1) + 1, the student's rating of item 8, stored in FELDS8.
        EXPECT_EQ(heights(*page).value(15), 4.0);
        EXPECT_FALSE(page->hasPendingChanges());
        // The second case stores 2021/22-1 again, this time as the previous half-year, so the rows
        // of the first case must go.
        db.exec(u"delete from SELBSTSTAENDIGKEIT"_s);
    }
}

// What the carry-over reports reaches the user as the right kind of box: the missing previous
// half-year as information, a refused write as an error with the client's text.
TEST_F(RatingPageTest, UebernahmeVorjahrShowsItsNoteAsInformationAndAFailureAsError)
{
    auto page = openPage(u"Ernährung");
    messages.answerNext(true);
    press(*page, u"Übernahme Vorjahr"_s);
    // Message 0 is the question itself, message 1 is the result, which is why the checks look at
    // index 1.
    ASSERT_EQ(messages.messages().size(), 2) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.messages().at(1).kind, Messages::Kind::Information);
    EXPECT_EQ(messages.messages().at(1).text, u"Es liegt kein Vorjahr für vor."_s);

    // Now there is a half-year to copy, so the carry-over gets as far as writing. This row has to
    // be stored before the trigger exists, which refuses inserts too.
    storeRow(page->area().table, u"2020/21-2"_s, u"FELDL1 = ?"_s, {2});
    db.exec(u"create exception E_KAPUTT 'Schreiben verboten'"_s);
    db.exec(u"create trigger KAPUTT for %1 before insert or update as begin exception E_KAPUTT; end"_s.arg(
        str(page->area().table)));
    // The trigger stays in force, so the failure comes from the copying and not from reading the
    // previous half-year.
    messages.clear();
    messages.answerNext(true);
    press(*page, u"Übernahme Vorjahr"_s);
    ASSERT_EQ(messages.messages().size(), 2) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.messages().at(1).kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.messages().at(1).text.contains(u"Schreiben verboten"_s))
        << messages.messages().at(1).text.toStdString();
}

TEST_F(RatingPageTest, UebernahmeVorjahrWithoutPreviousHalfYearChangesNothing)
{
    auto page = openPage(u"Ernährung");
    // Leaves a saved value in the row that an empty copy would wipe out.
    typeAndLeave(*page, page->teacherRating(1), u"1"_s);
    messages.answerNext(true);
    press(*page, u"Übernahme Vorjahr"_s);
    EXPECT_TRUE(messages.texts().contains(u"Es liegt kein Vorjahr für vor."_s))
        << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(*page, u"FELDL1"_s).toInt(), 1);
    // No row was created for the half-year that does not exist; only the current one is there.
    EXPECT_EQ(rows(*page), 1);
}

TEST_F(RatingPageTest, DruckAsksForThePrint)
{
    auto page = openPage(u"Sexualität");
    // Connected before the click, or the signal would be missed. The page only asks for the print
    // and leaves it to the receiver.
    QSignalSpy spy(page.get(), &RatingPage::printRequested);
    press(*page, u"Druck"_s);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(RatingPageTest, EveryInputAndButtonHasAGermanName)
{
    auto page = openPage(u"Zuverlässigkeit");
    QStringList names;
    // Searches at any depth, so the fields inside the panels are included. Labels and plain
    // containers are skipped because they take no input.
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!qobject_cast<QComboBox *>(w) && !qobject_cast<QPlainTextEdit *>(w) && !qobject_cast<QAbstractButton *>(w))
            continue;
        EXPECT_FALSE(w->accessibleName().trimmed().isEmpty()) << w->objectName().toStdString();
        names << w->accessibleName();
    }
    // Ratings are named by item and side, such as "Pünktlichkeit Lehrer", since the label of the
    // row is a separate widget.
    for (const QString &expected :
         {u"Speichern"_s, u"Abbruch"_s, u"anzeigen"_s, u"Druck"_s, u"Übernahme Vorjahr"_s, u"Vergleich"_s, u"Lehrer"_s,
          u"Schüler"_s, u"Bemerkung"_s, u"Entwicklungsverlauf"_s, u"Förderbereich"_s, u"Förderziel"_s, u"Maßnahmen"_s,
          u"Evaluation"_s, u"Pünktlichkeit Lehrer"_s})
        EXPECT_TRUE(names.contains(expected)) << expected.toStdString();
}

TEST_F(RatingPageTest, TheScrollBoxFollowsTheSharedWheelRule)
{
    // Declared before the page that is given its address, so it is destroyed after it.
    ScrollBoxWheel wheel;
    auto page = std::make_unique<RatingPage>(settings, session, db.database(), area(u"Mitarbeit"), slVergleich, &wheel);
    // Much smaller than in openPage(), so that the content does not fit and there is something to
    // scroll.
    page->resize(400, 300);
    page->show();
    page->showFor(pair);
    QScrollBar *bar = page->scrollBox()->verticalScrollBar();
    // With no range the expected value would be 0 and the check would pass without any scrolling.
    ASSERT_GT(bar->maximum(), 0);
    QWidget *viewport = page->scrollBox()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // A notch is 120 units and negative means towards the user, so -360 is three notches down.
    // With 3 lines per notch and a step of 20 that would be 3 * 3 * 20 = 180, or the end of the
    // bar if it comes sooner.
    QWheelEvent towardsUser(at, viewport->mapToGlobal(at), {}, {0, -360}, Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &towardsUser);
    // Three notches.
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), 3 * QApplication::wheelScrollLines() * bar->singleStep()));
}

} // namespace
