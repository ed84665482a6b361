#include "widgets/DateField.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

DateField::DateField(QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(u"dd.MM.yyyy"_s);
    setCalendarPopup(true);
    setMinimumDate(emptyDate());
    // A blank that is not empty: an empty special text would switch the special value off.
    setSpecialValueText(u" "_s);
    setDate(emptyDate());
    calendarWidget()->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        m_standIn = false;
        emit valueChanged(date == emptyDate() ? QDate() : date);
    });
}

QDate DateField::emptyDate()
{
    return QDate(1900, 1, 1);
}

QDate DateField::value() const
{
    return isEmpty() ? QDate() : date();
}

void DateField::setValue(QDate date)
{
    setDate(date.isValid() && date > emptyDate() ? date : emptyDate());
}

bool DateField::isEmpty() const
{
    return date() == emptyDate();
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const bool wholeTextSelected = lineEdit()->selectedText() == lineEdit()->text();
    if (!isEmpty() && wholeTextSelected && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        setValue(QDate());
        selectAll();
        event->accept();
        return;
    }
    if (isEmpty() && !event->text().isEmpty() && event->text().front().isDigit()) {
        // The blank holds no sections to type into: a whole date stands in for it, quietly,
        // and the digit replaces its day; day, month and year then follow as they are typed.
        // The picker shortens a day that its month lacks at once, so the stand-in must allow
        // every day and month: the first of January of a leap year.
        int leapYear = QDate::currentDate().year();
        while (!QDate::isLeapYear(leapYear))
            --leapYear;
        {
            const QSignalBlocker quiet(this);
            setDate(QDate(leapYear, 1, 1));
        }
        m_standIn = true;
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    QDateEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    QDateEdit::focusOutEvent(event);
    // A field left before the typed digits made a date shows no date it does not hold.
    if (m_standIn) {
        const QSignalBlocker quiet(this);
        setDate(emptyDate());
        m_standIn = false;
    }
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    // An empty field's calendar would open in 1900.
    if (event->type() == QEvent::Show && watched == calendarWidget() && isEmpty()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}
