#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

namespace Schema {
struct Table;
}

// One row of one table, edited in place: the buffer behind every data page. It is loaded
// by key or by the current pair (SCHUELER_ID + SCHULJAHR), changed field by field, and
// then posted (saved and committed on its own) or cancelled. Only tables and columns of the
// program's own layout are accepted; every value goes to the database as a bound parameter.
// Database failures come back as false with the client's error text; a failed post keeps
// the pending change so that nothing typed is lost.
class Record
{
public:
    enum class State {
        Inactive, // no row loaded
        Browse, // a stored row, unchanged
        Edit, // a stored row with pending changes
        Insert, // a new row not yet stored
    };

    // table must be a table of the program's layout (any letter case).
    Record(const QSqlDatabase &database, const QString &table);

    const Schema::Table &table() const { return *m_table; }
    State state() const { return m_state; }
    bool hasPendingChanges() const { return m_state == State::Edit || m_state == State::Insert; }
    const QString &lastError() const { return m_error; }

    // Loads the row with this ID. False when there is none (then Inactive) or on error.
    bool loadById(int id);
    // Loads the first row (lowest ID) of the pair; false when there is none or on error.
    bool loadByPair(int schuelerId, const QString &schuljahr);
    // Loads the first row (lowest ID) of the student, whatever its SCHULJAHR: for the
    // tables that keep one row per student. False when there is none or on error.
    bool loadByStudent(int schuelerId);
    // Loads the pair's row, or stores a new empty one with just the pair when there is
    // none. created tells which happened. False only on a database error.
    bool findOrCreate(int schuelerId, const QString &schuljahr, bool *created = nullptr);

    // Starts a new, empty row (state Insert). Columns the caller does not set stay NULL
    // unless the database gives them a default.
    void append();

    QVariant value(QStringView column) const;
    QVariant value(int position) const;
    // Changes a field; a stored row goes into Edit. An unknown column is a programming
    // error and is ignored with a warning. Equal values leave the state alone.
    void setValue(QStringView column, const QVariant &value);
    void setValue(int position, const QVariant &value);
    int id() const { return value(0).toInt(); }

    // Stores pending changes. On success the row is in Browse; on failure the change stays
    // pending and lastError() holds the client's text. Texts longer than their column are
    // refused before anything is sent.
    bool post();
    // Drops pending changes (a new row is dropped entirely).
    void cancel();
    // Reads the stored row again (dropping pending changes).
    bool refresh();
    // Deletes the stored row; the buffer becomes Inactive.
    bool remove();

private:
    bool loadWhere(const QString &condition, const QVariantList &values);
    int positionOf(QStringView column) const;

    QSqlDatabase m_db;
    const Schema::Table *m_table;
    State m_state = State::Inactive;
    QVector<QVariant> m_values;
    QVector<QVariant> m_stored;
    QString m_error;
};
