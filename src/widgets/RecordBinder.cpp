/*
 * Ties form widgets to the columns of one Record. For an input widget, bind() connects its change
 * signal to store(), which writes the record and emits edited(); each bind() also appends a
 * Binding whose closures show the record's value and switch read-only. refresh() runs the show
 * closures, so the form follows the record when that is called and not by itself. Labels only
 * display.
 */
#include "widgets/RecordBinder.h"

#include "data/Record.h"
#include "data/Schema.h"
#include "widgets/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

RecordBinder::RecordBinder(Record &record, QObject *parent)
    : QObject(parent)
    , m_record(record)
{
}

int RecordBinder::limitOf(const QString &column) const
{
    // An unknown column gives 0, which the callers take as "no limit" and leave the widget's
    // length alone.
    const int position = m_record.table().indexOf(column);
    return position < 0 ? 0 : m_record.table().columns.at(position).maxLength();
}

void RecordBinder::store(const QString &column, const QVariant &value)
{
    // Widgets also signal changes made by the program; without this guard refresh() would write
    // the shown values back and report them as edits.
    if (m_refreshing)
        return;
    m_record.setValue(column, value);
    emit edited(column);
}

void RecordBinder::bind(QLineEdit *edit, const QString &column)
{
    if (const int limit = limitOf(column))
        edit->setMaxLength(limit);
    // Every change of the text, not only typing: assistive tools and voice input set the
    // text through the accessibility interface, which edits nothing by keyboard.
    connect(edit, &QLineEdit::textChanged, this, [this, column](const QString &text) { store(column, text); });
    m_bindings.append({edit, column, [this, edit, column] { edit->setText(m_record.value(column).toString()); },
                       [edit](bool ro) { edit->setReadOnly(ro); }});
}

void RecordBinder::bind(QPlainTextEdit *edit, const QString &column, int maxLength)
{
    // A maxLength above 0 wins over the column's own limit. QPlainTextEdit has no length setting,
    // so the handler below enforces it.
    const int limit = maxLength > 0 ? maxLength : limitOf(column);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, column, limit] {
        if (m_refreshing)
            return;
        QString text = edit->toPlainText();
        if (limit > 0 && text.size() > limit) {
            // The field stops at the limit: what was just typed or pasted is cut where it
            // went in, so the text that was there stays whole.
            const int cursor = edit->textCursor().position();
            const int excess = int(text.size()) - limit;
            // With limit 10, "XYZW" pasted into "abcdefgh" after "abc" gives 12 characters, cursor
            // 7 and excess 2; from is 5, "ZW" goes and "abcXYdefgh" stays. If the excess is larger
            // than the cursor position, from stops at 0 and truncate() cuts the rest off the end.
            const int from = qMax(0, cursor - excess);
            text.remove(from, cursor - from);
            text.truncate(limit);
            // setPlainText() would emit textChanged and enter this handler again. It also moves
            // the cursor to the start, so the cursor is put back where the cut was made.
            const QSignalBlocker blocker(edit);
            edit->setPlainText(text);
            QTextCursor at = edit->textCursor();
            at.setPosition(qMin(from, int(text.size())));
            edit->setTextCursor(at);
        }
        store(column, text);
    });
    m_bindings.append({edit, column, [this, edit, column] { edit->setPlainText(m_record.value(column).toString()); },
                       [edit](bool ro) { edit->setReadOnly(ro); }});
}

void RecordBinder::bind(QComboBox *box, const QString &column)
{
    if (box->isEditable()) {
        if (const int limit = limitOf(column))
            box->lineEdit()->setMaxLength(limit);
        connect(box, &QComboBox::editTextChanged, this, [this, column](const QString &text) { store(column, text); });
    } else {
        connect(box, &QComboBox::currentTextChanged, this,
                [this, column](const QString &text) { store(column, text); });
    }
    m_bindings.append({box, column,
                       [this, box, column] {
                           // A value that is not among the items gives index -1 and leaves a fixed
                           // box without a selection; the record keeps its value, as store()
                           // ignores changes during refresh().
                           const QString value = m_record.value(column).toString();
                           if (box->isEditable())
                               box->setEditText(value);
                           else
                               box->setCurrentIndex(box->findText(value));
                       },
                       [box](bool ro) { box->setEnabled(!ro); }});
}

void RecordBinder::bind(QCheckBox *box, const QString &column)
{
    connect(box, &QCheckBox::toggled, this, [this, column](bool on) { store(column, on ? 1 : 0); });
    // Only 1 shows as checked; null and other numbers show as unchecked. A check box has no
    // read-only mode, so it is disabled instead.
    m_bindings.append({box, column, [this, box, column] { box->setChecked(m_record.value(column).toInt() == 1); },
                       [box](bool ro) { box->setEnabled(!ro); }});
}

void RecordBinder::bind(DateField *field, const QString &column)
{
    connect(field, &DateField::valueChanged, this, [this, column](QDate date) {
        // An emptied field is stored as a null value that still has the type QDate.
        store(column, date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>()));
    });
    m_bindings.append({field, column, [this, field, column] { field->setValue(m_record.value(column).toDate()); },
                       [field](bool ro) { field->setReadOnly(ro); }});
}

void RecordBinder::bind(QLabel *label, const QString &column)
{
    m_bindings.append({label, column,
                       [this, label, column] {
                           const QVariant v = m_record.value(column);
                           // QVariant would turn a date into ISO text such as 2026-12-18, so dates
                           // are formatted here as 18.12.2026.
                           label->setText(v.typeId() == QMetaType::QDate ? v.toDate().toString(u"dd.MM.yyyy"_s)
                                                                         : v.toString());
                       },
                       [](bool) {}});
}

QString RecordBinder::labelOf(const QString &column) const
{
    // If a binding has neither an accessible name nor a buddy label, the search goes on with
    // further bindings of the column; the column name itself is the last resort.
    for (const Binding &binding : m_bindings) {
        if (binding.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        if (!binding.widget->accessibleName().isEmpty())
            return binding.widget->accessibleName();
        // The label the field was given as its buddy, without its mnemonic and colon.
        for (const QLabel *label : binding.widget->window()->findChildren<QLabel *>()) {
            if (label->buddy() == binding.widget)
                return label->text().remove(u'&').remove(u':').trimmed();
        }
    }
    return column;
}

void RecordBinder::refresh()
{
    m_refreshing = true;
    for (const Binding &b : m_bindings)
        b.show();
    m_refreshing = false;
}

void RecordBinder::setReadOnly(bool readOnly)
{
    // Reaches only the widgets bound so far; one bound later keeps its own state until the next
    // call.
    for (const Binding &b : m_bindings)
        b.setReadOnly(readOnly);
}
