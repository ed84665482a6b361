#include "data/Record.h"

#include "base/DatabaseFailure.h"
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

const QString PAIR_CONDITION = u"SCHUELER_ID = ? AND SCHULJAHR = ?"_s;
const QString STUDENT_CONDITION = u"SCHUELER_ID = ?"_s;

// How often a save is tried again after finding that another copy stored exactly its values.
constexpr int SAVE_ATTEMPTS = 3;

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

Outcome<bool> Record::loadWhere(const QString &condition, const QVariantList &values)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A failed prepare, execution or fetch is an error, never "no row": a page would create
    // an empty record over a read failure. Qt gives some of them (a closed connection)
    // without a text.
    const auto readFailed = [&q] {
        const QString text = q.lastError().text().trimmed();
        if (text.isEmpty())
            return Outcome<bool>::failure(u"Die Datenbank konnte nicht gelesen werden (keine Verbindung)."_s);
        return Outcome<bool>::failure(QString(), text);
    };
    if (!q.prepare(u"SELECT %1 FROM %2 WHERE %3 ORDER BY ID ROWS 1"_s.arg(m_table->columnNames().join(u", "),
                                                                          m_table->name, condition)))
        return readFailed();
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return readFailed();
    m_conflicts.clear();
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

Outcome<bool> Record::loadById(int id)
{
    return loadWhere(u"ID = ?"_s, {id});
}

Outcome<bool> Record::loadByPair(int schuelerId, const QString &schuljahr)
{
    return loadWhere(PAIR_CONDITION, {schuelerId, schuljahr});
}

Outcome<bool> Record::loadByStudent(int schuelerId)
{
    return loadWhere(STUDENT_CONDITION, {schuelerId});
}

Outcome<bool> Record::findOrCreate(int schuelerId, const QString &schuljahr, const Fill &fill)
{
    return findOrCreateWhere(PAIR_CONDITION, {schuelerId, schuljahr}, schuelerId, schuljahr, fill);
}

Outcome<bool> Record::findOrCreateForStudent(int schuelerId, const QString &schuljahr, const Fill &fill)
{
    return findOrCreateWhere(STUDENT_CONDITION, {schuelerId}, schuelerId, schuljahr, fill);
}

Outcome<bool> Record::findOrCreateWhere(const QString &condition, const QVariantList &values, int schuelerId,
                                        const QString &schuljahr, const Fill &fill)
{
    const Outcome<bool> found = loadWhere(condition, values);
    if (!found)
        return found;
    if (found.value())
        return false;

    // The table has no unique key on the pair, so two copies of the program could both find
    // nothing and both store a row. The creator locks the student's row first: a second
    // creator waits for the first one's commit, is told of the concurrent update, and looks
    // again in a new transaction, where it finds the first one's row.
    bool created = false;
    const Outcome<> done = Transaction::runTakingTurns(m_db, [&]() -> Outcome<> {
        created = false;
        QSqlQuery lock(m_db);
        lock.prepare(u"SELECT ID FROM SCHUELER WHERE ID = ? WITH LOCK"_s);
        lock.addBindValue(schuelerId);
        // A row is locked when it is fetched.
        if (!lock.exec() || (!lock.next() && lock.lastError().isValid()))
            return databaseFailure(lock.lastError());
        lock.finish();
        const Outcome<bool> again = loadWhere(condition, values);
        if (!again)
            return Outcome<>::failure(again);
        if (again.value())
            return {};
        append();
        setValue(u"SCHUELER_ID", schuelerId);
        setValue(u"SCHULJAHR", schuljahr);
        if (fill) {
            if (const Outcome<> filled = fill(*this); !filled)
                return filled;
        }
        const Outcome<> posted = post();
        created = posted.ok();
        return posted;
    });
    if (done)
        return created;
    // What the failed transaction stored is gone: the buffer holds no row of it.
    m_values.fill(QVariant());
    m_stored = m_values;
    m_state = State::Inactive;
    return Outcome<bool>::failure(done);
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

Outcome<> Record::post()
{
    m_conflicts.clear();
    if (!hasPendingChanges())
        return {};

    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const Schema::Column &column = m_table->columns.at(i);
        const int limit = column.maxLength();
        if (limit > 0 && m_values.at(i).toString().size() > limit)
            return Outcome<>::failure(
                u"Der Text im Feld %1 ist länger als %2 Zeichen und wurde nicht gespeichert."_s.arg(column.name)
                    .arg(limit));
    }

    for (int attempt = 1;; ++attempt) {
        const Outcome<Written> written = write();
        if (!written)
            return Outcome<>::failure(written);
        if (written.value() == Written::Yes)
            return refresh();
        if (written.value() == Written::Unchanged) {
            m_state = State::Browse;
            return {};
        }
        // The row is not as this record read it: another copy of the program changed it.
        const Outcome<> conflict = conflictOrGone();
        if (!conflict || attempt == SAVE_ATTEMPTS)
            return conflict.ok() ? Outcome<>::failure(u"Der Datensatz wird gerade an einem anderen Platz geändert. "
                                                      u"Bitte speichern Sie noch einmal."_s)
                                 : conflict;
    }
}

Outcome<Record::Written> Record::write()
{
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
        // Each changed field is written only where it still holds what this record read, so
        // that a change another copy of the program stored meanwhile is never overwritten
        // unseen. The check costs no round trip: no row comes back when it fails.
        QStringList assignments;
        QStringList unchanged;
        QVariantList loaded;
        for (qsizetype i = 1; i < m_values.size(); ++i) {
            if (sameValue(m_values.at(i), m_stored.at(i)))
                continue;
            const QString &name = m_table->columns.at(i).name;
            assignments.append(name + u" = ?"_s);
            values.append(m_values.at(i));
            unchanged.append(name + u" IS NOT DISTINCT FROM ?"_s);
            loaded.append(m_stored.at(i));
        }
        if (assignments.isEmpty())
            return Written::Unchanged;
        values.append(m_values.at(0));
        values.append(loaded);
        sql = u"UPDATE %1 SET %2 WHERE ID = ? AND %3 RETURNING ID"_s.arg(m_table->name, assignments.join(u", "),
                                                                         unchanged.join(u" AND "));
    }

    QVariant returnedId;
    if (Transaction::active(m_db)) {
        // Part of a larger work (a carry-over of all tables): the statement joins its
        // transaction, whose owner commits or rolls back.
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            return databaseFailure<Written>(q.lastError());
        if (q.next())
            returnedId = q.value(0);
    } else {
        // A save of its own runs in a transaction whose handle stays ours: Qt's driver
        // forgets its transaction when a commit fails, and the engine would keep it open until
        // the connection ends. Texts go to the engine whole, so that one too long for its
        // column (a column of character set NONE counts bytes, and "ä" takes two) is refused
        // rather than cut. A failure rolls back (the transaction's destructor) and keeps the edit.
        FbClient::Transaction transaction(m_db);
        FbClient::Statement statement(transaction);
        const auto written = [&] {
            Outcome<> step = transaction.start();
            if (step)
                step = statement.prepare(sql);
            for (int i = 0; step && i < values.size(); ++i)
                step = statement.bind(i, values.at(i));
            if (step)
                step = statement.execute();
            if (step) {
                returnedId = statement.value(0);
                step = transaction.commit();
            }
            return step;
        }();
        if (!written)
            return Outcome<Written>::failure(written);
    }
    // An update that found its row as it was read returns its ID; one that did not, NULL.
    if (returnedId.isNull())
        return Written::NotAsRead;
    m_values[0] = returnedId;
    return Written::Yes;
}

Outcome<> Record::conflictOrGone()
{
    const int id = m_values.at(0).toInt();
    Record current(m_db, m_table->name);
    const Outcome<bool> found = current.loadById(id);
    if (!found)
        return Outcome<>::failure(found);
    if (!found.value())
        return Outcome<>::failure(
            u"Der Datensatz ist inzwischen an einem anderen Platz gelöscht worden; die Änderung wurde nicht "
            u"gespeichert."_s);
    m_theirs = current.m_values;
    for (qsizetype i = 1; i < m_values.size(); ++i) {
        if (sameValue(m_values.at(i), m_stored.at(i)))
            continue;
        if (sameValue(m_theirs.at(i), m_values.at(i)))
            m_stored[i] = m_theirs.at(i); // stored elsewhere just as typed here
        else if (!sameValue(m_theirs.at(i), m_stored.at(i)))
            m_conflicts.append(m_table->columns.at(i).name);
    }
    if (m_conflicts.isEmpty())
        return {};
    return Outcome<>::failure(
        u"Das Feld %1 ist inzwischen an einem anderen Platz geändert worden."_s.arg(m_conflicts.join(u", "_s)));
}

QVariant Record::theirs(QStringView column) const
{
    const int position = positionOf(column);
    return position >= 0 && position < m_theirs.size() ? m_theirs.at(position) : QVariant();
}

void Record::rebaseOnTheirs(bool keepTheirs)
{
    if (m_conflicts.isEmpty())
        return;
    for (qsizetype i = 1; i < m_values.size(); ++i) {
        const bool editedHere = !sameValue(m_values.at(i), m_stored.at(i));
        m_stored[i] = m_theirs.at(i);
        if (!editedHere || (keepTheirs && m_conflicts.contains(m_table->columns.at(i).name)))
            m_values[i] = m_theirs.at(i);
    }
    m_conflicts.clear();
}

void Record::keepTheirs()
{
    rebaseOnTheirs(true);
}

void Record::overwriteTheirs()
{
    rebaseOnTheirs(false);
}

void Record::cancel()
{
    m_conflicts.clear();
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

Outcome<> Record::refresh()
{
    if (m_values.at(0).isNull()) {
        cancel();
        return {};
    }
    const int id = m_values.at(0).toInt();
    const Outcome<bool> found = loadById(id);
    if (!found)
        return Outcome<>::failure(found);
    if (!found.value())
        return Outcome<>::failure(u"Der Datensatz %1 in %2 existiert nicht mehr."_s.arg(id).arg(m_table->name));
    return {};
}

Outcome<> Record::remove()
{
    if (m_state == State::Insert || m_state == State::Inactive) {
        cancel();
        return {};
    }
    QSqlQuery q(m_db);
    q.prepare(u"DELETE FROM %1 WHERE ID = ?"_s.arg(m_table->name));
    q.addBindValue(m_stored.at(0));
    if (!q.exec())
        return databaseFailure(q.lastError());
    m_values.fill(QVariant());
    m_stored = m_values;
    m_state = State::Inactive;
    return {};
}
