#include "data/Record.h"

#include "base/ErrorText.h"
#include "data/Schema.h"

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
    q.prepare(u"SELECT %1 FROM %2 WHERE %3 ORDER BY ID ROWS 1"_s.arg(m_table->columnNames().join(u", "), m_table->name,
                                                                     condition));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        m_error = ErrorText::explained(q.lastError().text());
        return false;
    }
    if (!q.next()) {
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

    // The statement runs in its own scope: the driver commits a statement that returns
    // rows only when its query object is finished, and the row is read back afterwards.
    {
        QSqlQuery q(m_db);
        QStringList columns;
        QVariantList values;
        if (m_state == State::Insert) {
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
            q.prepare(columns.isEmpty() ? u"INSERT INTO %1 DEFAULT VALUES RETURNING ID"_s.arg(m_table->name)
                                        : u"INSERT INTO %1 (%2) VALUES (%3) RETURNING ID"_s.arg(
                                            m_table->name, columns.join(u", "), marks.join(u", ")));
        } else {
            for (qsizetype i = 1; i < m_values.size(); ++i) {
                if (sameValue(m_values.at(i), m_stored.at(i)))
                    continue;
                columns.append(m_table->columns.at(i).name + u" = ?"_s);
                values.append(m_values.at(i));
            }
            if (columns.isEmpty()) {
                m_state = State::Browse;
                return true;
            }
            values.append(m_values.at(0));
            q.prepare(u"UPDATE %1 SET %2 WHERE ID = ?"_s.arg(m_table->name, columns.join(u", ")));
        }
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            m_error = ErrorText::explained(q.lastError().text());
            return false;
        }
        if (m_state == State::Insert && q.next())
            m_values[0] = q.value(0);
    }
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
