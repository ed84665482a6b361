#include "data/Record.h"

#include "base/ErrorText.h"
#include "data/FbClient.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace {

// Values the database reports in another form than the one the program set (an integer
// as a long long, a NULL of another type) still count as equal.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b || a.toString() == b.toString();
}

} // namespace

Record::Record(const QSqlDatabase &database, const QString &table)
    : m_db(database)
    , m_table(Schema::findTable(table))
{
    Q_ASSERT_X(m_table, "Record", "table outside the program's layout");
    m_values.resize(m_table->columns.size());
    m_stored = m_values;
}

int Record::positionOf(QStringView column) const
{
    return m_table->indexOf(column);
}

bool Record::loadWhere(const QString &condition, const QVariantList &values)
{
    m_error.clear();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A failed prepare, execution or fetch is an error, never "no row": a page would create
    // an empty record over a read failure. Qt gives some of them (a closed connection)
    // without a text.
    const auto readFailed = [this, &q] {
        const QString text = q.lastError().text().trimmed();
        m_error = text.isEmpty() ? u"Die Datenbank konnte nicht gelesen werden (keine Verbindung)."_s
                                 : ErrorText::explained(text);
        return false;
    };
    if (!q.prepare(u"SELECT %1 FROM %2 WHERE %3 ORDER BY ID ROWS 1"_s.arg(m_table->columnNames().join(u", "),
                                                                          m_table->name, condition)))
        return readFailed();
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return readFailed();
    if (!q.next()) {
        if (q.lastError().isValid())
            return readFailed();
        m_state = State::Inactive;
        m_values.fill(QVariant());
        m_stored = m_values;
        return false;
    }
    for (qsizetype i = 0; i < m_values.size(); ++i)
        m_values[i] = q.value(int(i));
    m_stored = m_values;
    m_state = State::Browse;
    return true;
}

bool Record::loadById(int id)
{
    return loadWhere(u"ID = ?"_s, {id});
}

bool Record::loadByPair(int schuelerId, const QString &schuljahr)
{
    return loadWhere(u"SCHUELER_ID = ? AND SCHULJAHR = ?"_s, {schuelerId, schuljahr});
}

bool Record::loadByStudent(int schuelerId)
{
    return loadWhere(u"SCHUELER_ID = ?"_s, {schuelerId});
}

bool Record::findOrCreate(int schuelerId, const QString &schuljahr, bool *created)
{
    if (created)
        *created = false;
    if (loadByPair(schuelerId, schuljahr))
        return true;
    if (!m_error.isEmpty())
        return false;
    append();
    setValue(u"SCHUELER_ID", schuelerId);
    setValue(u"SCHULJAHR", schuljahr);
    if (!post())
        return false;
    if (created)
        *created = true;
    return true;
}

void Record::append()
{
    m_values.fill(QVariant());
    m_stored = m_values;
    m_state = State::Insert;
}

QVariant Record::value(QStringView column) const
{
    return value(positionOf(column));
}

QVariant Record::value(int position) const
{
    return position >= 0 && position < m_values.size() ? m_values.at(position) : QVariant();
}

void Record::setValue(QStringView column, const QVariant &value)
{
    const int position = positionOf(column);
    if (position < 0) {
        qWarning() << "Record: no column" << column << "in" << m_table->name;
        return;
    }
    setValue(position, value);
}

void Record::setValue(int position, const QVariant &value)
{
    if (position < 0 || position >= m_values.size() || m_state == State::Inactive)
        return;
    if (sameValue(m_values.at(position), value) && m_values.at(position).isNull() == value.isNull())
        return;
    m_values[position] = value;
    if (m_state == State::Browse)
        m_state = State::Edit;
}

bool Record::post()
{
    m_error.clear();
    if (!hasPendingChanges())
        return true;

    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const Schema::Column &column = m_table->columns.at(i);
        const int limit = column.maxLength();
        if (limit > 0 && m_values.at(i).toString().size() > limit) {
            m_error = u"Der Text im Feld %1 ist länger als %2 Zeichen und wurde nicht gespeichert."_s.arg(column.name)
                          .arg(limit);
            return false;
        }
    }

    QString sql;
    QVariantList values;
    if (m_state == State::Insert) {
        QStringList columns;
        for (qsizetype i = 1; i < m_values.size(); ++i) {
            if (m_values.at(i).isNull())
                continue; // leaves database defaults in force
            columns.append(m_table->columns.at(i).name);
            values.append(m_values.at(i));
        }
        QStringList marks(columns.size(), u"?"_s);
        if (!m_values.at(0).isNull()) {
            columns.prepend(u"ID"_s);
            marks.append(u"?"_s);
            values.prepend(m_values.at(0));
        }
        sql = columns.isEmpty() ? u"INSERT INTO %1 DEFAULT VALUES RETURNING ID"_s.arg(m_table->name)
                                : u"INSERT INTO %1 (%2) VALUES (%3) RETURNING ID"_s.arg(
                                    m_table->name, columns.join(u", "), marks.join(u", "));
    } else {
        QStringList assignments;
        for (qsizetype i = 1; i < m_values.size(); ++i) {
            if (sameValue(m_values.at(i), m_stored.at(i)))
                continue;
            assignments.append(m_table->columns.at(i).name + u" = ?"_s);
            values.append(m_values.at(i));
        }
        if (assignments.isEmpty()) {
            m_state = State::Browse;
            return true;
        }
        values.append(m_values.at(0));
        sql = u"UPDATE %1 SET %2 WHERE ID = ?"_s.arg(m_table->name, assignments.join(u", "));
    }

    QString error;
    const auto failed = [this, &error] {
        m_error = ErrorText::explained(error);
        return false;
    };
    QVariant newId;
    if (Transaction::active(m_db)) {
        // Part of a larger work (a carry-over of all tables): the statement joins its
        // transaction, whose owner commits or rolls back.
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            error = q.lastError().text();
            return failed();
        }
        if (m_state == State::Insert && q.next())
            newId = q.value(0);
    } else {
        // A save of its own runs in a transaction whose handle stays ours: Qt's driver
        // forgets its transaction when a commit fails, and the engine would keep it open until
        // the connection ends. Texts go to the engine whole, so that one too long for its
        // column (a column of character set NONE counts bytes, and "ä" takes two) is refused
        // rather than cut. A failure rolls back (the transaction's destructor) and keeps the edit.
        FbClient::Transaction transaction(m_db);
        FbClient::Statement statement(transaction);
        if (!transaction.start(&error) || !statement.prepare(sql, &error))
            return failed();
        for (int i = 0; i < values.size(); ++i)
            if (!statement.bind(i, values.at(i), &error))
                return failed();
        if (!statement.execute(&error))
            return failed();
        if (m_state == State::Insert)
            newId = statement.value(0);
        if (!transaction.commit(&error))
            return failed();
    }
    if (newId.isValid())
        m_values[0] = newId;
    return refresh();
}

void Record::cancel()
{
    if (m_state == State::Insert) {
        m_values.fill(QVariant());
        m_stored = m_values;
        m_state = State::Inactive;
        return;
    }
    m_values = m_stored;
    if (m_state == State::Edit)
        m_state = State::Browse;
}

bool Record::refresh()
{
    if (m_values.at(0).isNull()) {
        cancel();
        return true;
    }
    const int id = m_values.at(0).toInt();
    if (loadById(id))
        return true;
    if (m_error.isEmpty())
        m_error = u"Der Datensatz %1 in %2 existiert nicht mehr."_s.arg(id).arg(m_table->name);
    return false;
}

bool Record::remove()
{
    m_error.clear();
    if (m_state == State::Insert || m_state == State::Inactive) {
        cancel();
        return true;
    }
    QSqlQuery q(m_db);
    q.prepare(u"DELETE FROM %1 WHERE ID = ?"_s.arg(m_table->name));
    q.addBindValue(m_stored.at(0));
    if (!q.exec()) {
        m_error = ErrorText::explained(q.lastError().text());
        return false;
    }
    m_values.fill(QVariant());
    m_stored = m_values;
    m_state = State::Inactive;
    return true;
}
