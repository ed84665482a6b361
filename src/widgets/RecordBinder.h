#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class DateField;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class Record;

// Binds input widgets to the columns of one Record: refresh() shows the record's values,
// every change of a bound field (typed, pasted, or set through the accessibility interface
// as voice input does) goes straight into the record (which then has a pending change).
// Text fields stop at their column's length, so nothing typed is refused at save time.
// Flags are stored as 1 and 0. The binder does not own the widgets or the record.
class RecordBinder : public QObject
{
    Q_OBJECT

public:
    explicit RecordBinder(Record &record, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &column);
    void bind(QPlainTextEdit *edit, const QString &column, int maxLength = 0);
    // Editable or not: the text is the value.
    void bind(QComboBox *box, const QString &column);
    void bind(QCheckBox *box, const QString &column);
    // An empty field is a null date.
    void bind(DateField *field, const QString &column);
    // Read-only display of a column.
    void bind(QLabel *label, const QString &column);

    // Shows the record's current values (without marking anything as changed).
    void refresh();
    // The name the user knows a column's field by: its accessible name or the text of its
    // label; the column's name when no field is bound to it.
    QString labelOf(const QString &column) const;
    // Makes every bound input read-only (or editable again).
    void setReadOnly(bool readOnly);

signals:
    // A bound field changed other than by refresh().
    void edited(const QString &column);

private:
    struct Binding
    {
        QWidget *widget;
        QString column;
        std::function<void()> show;
        std::function<void(bool)> setReadOnly;
    };

    void store(const QString &column, const QVariant &value);
    int limitOf(const QString &column) const;

    Record &m_record;
    QList<Binding> m_bindings;
    bool m_refreshing = false;
};
