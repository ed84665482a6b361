// Tests of the date field every page uses, typed into and clicked as the teacher does.
#include "widgets/DateField.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// GoogleTest builds a new fixture for each test, so no date, focus or read-only state carries over
// from one test to the next. Within a test the loops share one field, which is why they reset it
// themselves.
class DateFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_field.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_field));
        m_field.setFocus(Qt::TabFocusReason);
    }

    // Trimmed, so a field that displays only blanks counts as showing nothing.
    QString shown() const { return m_field.text().trimmed(); }

    DateField m_field;
};

TEST_F(DateFieldTest, StartsEmptyAndShowsNothing)
{
    EXPECT_TRUE(m_field.isEmpty());
    EXPECT_FALSE(m_field.value().isValid());
    EXPECT_EQ(shown(), QString());
    m_field.setValue(QDate(2026, 12, 18));
    EXPECT_EQ(shown(), u"18.12.2026"_s);
    // 1 January 1900 stands for "no date" just as an invalid QDate does: setting either must clear
    // the 18.12.2026 shown before.
    for (const QDate &none : {QDate(), QDate(1900, 1, 1)}) {
        m_field.setValue(none);
        EXPECT_TRUE(m_field.isEmpty());
        EXPECT_EQ(shown(), QString());
    }
}

TEST_F(DateFieldTest, DigitsTypedIntoTheEmptyFieldFillDayMonthAndYear)
{
    // Day and month are typed before the year, so 31 has to be accepted before the month is known,
    // and 29.02. before 2028 shows that it is a leap year.
    const struct
    {
        QString typed;
        QDate date;
    } cases[] = {
        {u"18122026"_s, QDate(2026, 12, 18)}, {u"31122026"_s, QDate(2026, 12, 31)},
        {u"29022028"_s, QDate(2028, 2, 29)},  {u"01011999"_s, QDate(1999, 1, 1)},
        {u"09032014"_s, QDate(2014, 3, 9)},   {u"30112031"_s, QDate(2031, 11, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Emptied before the spy is attached, so the spy records only what the typing causes.
        m_field.setValue(QDate());
        QSignalSpy changes(&m_field, &DateField::valueChanged);
        QTest::keyClicks(&m_field, c.typed);
        EXPECT_EQ(m_field.value(), c.date);
        EXPECT_EQ(shown(), c.date.toString(u"dd.MM.yyyy"_s));
        // Typing may signal more than once on the way, so only the last value is compared. The
        // assertion stops the test before last() is called on an empty list, which is undefined.
        ASSERT_FALSE(changes.isEmpty());
        EXPECT_EQ(changes.last().at(0).toDate(), c.date);
    }
}

// Left before the digits make a date, the field is empty again: it never shows a date that
// nobody typed and that its record does not hold.
TEST_F(DateFieldTest, FieldLeftBeforeTheTypedDigitsMakeADateStaysEmpty)
{
    // A widget has keyboard focus only while its window is active. Without this wait hasFocus()
    // could fail, and clearFocus() would not be a real leaving of the field.
    m_field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_field));
    // "1" could already be read as a day, while "0" can only begin one; neither may leave a date
    // behind.
    for (const QString &typed : {u"1"_s, u"0"_s}) {
        SCOPED_TRACE(typed.toStdString());
        m_field.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_field.hasFocus());
        QSignalSpy changes(&m_field, &DateField::valueChanged);
        QTest::keyClicks(&m_field, typed);
        m_field.clearFocus();
        EXPECT_TRUE(m_field.isEmpty());
        EXPECT_EQ(shown(), QString());
        // Signals are allowed here as long as none of them carries a valid date, since a listener
        // could store it.
        for (const QList<QVariant> &change : changes)
            EXPECT_FALSE(change.at(0).toDate().isValid()) << change.at(0).toDate().toString().toStdString();
    }
}

TEST_F(DateFieldTest, DeleteOrBackspaceOverTheWholeDateEmptiesTheField)
{
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        m_field.setValue(QDate(2026, 12, 18));
        QSignalSpy changes(&m_field, &DateField::valueChanged);
        QTest::keyClick(&m_field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_field, key);
        EXPECT_TRUE(m_field.isEmpty());
        EXPECT_EQ(shown(), QString());
        // Exactly one signal, carrying an invalid date: the deletion must arrive as a single
        // change, not section by section.
        ASSERT_EQ(changes.size(), 1);
        EXPECT_FALSE(changes.at(0).at(0).toDate().isValid());
        // And it takes a new date at once.
        QTest::keyClicks(&m_field, u"01022027"_s);
        // Day first: 01022027 is 1 February, not 2 January.
        EXPECT_EQ(m_field.value(), QDate(2027, 2, 1));
    }
}

TEST_F(DateFieldTest, CalendarOpensAtTodayWhileEmptyElseAtTheDate)
{
    const QDate today = QDate::currentDate();
    const struct
    {
        QDate value;
        int year;
        int month;
    } cases[] = {
        {QDate(), today.year(), today.month()},
        {QDate(2014, 3, 9), 2014, 3},
    };
    for (const auto &c : cases) {
        m_field.setValue(c.value);
        // Five pixels from the right edge, at half height, is where the click has to land to open
        // the calendar.
        QTest::mouseClick(&m_field, Qt::LeftButton, {}, QPoint(m_field.width() - 5, m_field.height() / 2));
        QCalendarWidget *calendar = m_field.calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->yearShown(), c.year);
        EXPECT_EQ(calendar->monthShown(), c.month);
        // The popup is a window of its own; hiding it lets the next round open it again with its
        // own month.
        calendar->window()->hide();
        // Looking is no change.
        EXPECT_EQ(m_field.value(), c.value);
    }
}

TEST_F(DateFieldTest, ReadOnlyFieldTakesNothing)
{
    m_field.setReadOnly(true);
    QTest::keyClicks(&m_field, u"18122026"_s);
    EXPECT_TRUE(m_field.isEmpty());
    // Read-only blocks the user, not the program: setValue still works, and the date it sets must
    // then survive select-all and Delete.
    m_field.setValue(QDate(2026, 12, 18));
    QTest::keyClick(&m_field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&m_field, Qt::Key_Delete);
    EXPECT_EQ(m_field.value(), QDate(2026, 12, 18));
}

} // namespace
