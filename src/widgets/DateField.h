#pragma once

#include <QDate>
#include <QDateEdit>

class QFocusEvent;
class QKeyEvent;

// The date field of every page and window: a date picker that may be empty, as every date
// column of the database may be null. Empty, it shows nothing; digits typed into it fill
// day, month and year in turn ("18122026" gives 18.12.2026); its calendar opens at today,
// not at the lowest date the picker knows. Delete or Backspace over the whole text empties
// it. value() and valueChanged() speak of an invalid QDate for the empty field; date() is
// the picker's own value and of no use to callers.
class DateField : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);

    // The date shown, or an invalid date when the field is empty.
    QDate value() const;
    // Shows the date; an invalid or null date empties the field.
    void setValue(QDate date);
    bool isEmpty() const;

signals:
    // Every change of the value, typed, picked or set; invalid when the field was emptied.
    void valueChanged(QDate date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The empty field stands in a whole date while digits are typed into it; until they
    // make a date of their own, it is no value and goes again when the field is left.
    bool m_standIn = false;

    // The picker's own value that stands for the empty field: its lowest date, shown as
    // blank. No date this program keeps lies that far back.
    static QDate emptyDate();
};
