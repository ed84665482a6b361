#pragma once

#include "base/Outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace Schema {
struct Table;
}

// One row of one table, edited in place: the buffer behind every data page. It is loaded
// by key or by the current pair (SCHUELER_ID + SCHULJAHR), changed field by field, and
// then posted (saved and committed on its own) or cancelled. Only tables and columns of the
// program's own layout are accepted; every value goes to the database as a bound parameter.
// Database failures come back as failed outcomes with the client's text; a failed post keeps
// the pending change so that nothing typed is lost.
//
// Several copies of the program may share the database (a school's server). A save only
// writes a field that nobody else has changed since this record read it: when another copy
// changed one of the fields edited here, the save is refused as a conflict, names the fields
// and keeps both texts (this record's edit, theirs()), and the caller decides with
// keepTheirs() or overwriteTheirs(). Fields edited only by the other copy stay theirs.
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

    // The loads give whether a row was found; when none is, the record is Inactive.
    // Loads the row with this ID.
    Outcome<bool> loadById(int id);
    // Loads the first row (lowest ID) of the pair.
    Outcome<bool> loadByPair(int schuelerId, const QString &schuljahr);
    // Loads the first row (lowest ID) of the student, whatever its SCHULJAHR: for the
    // tables that keep one row per student.
    Outcome<bool> loadByStudent(int schuelerId);

    // Sets the values of a new row besides its pair, before it is stored.
    using Fill = std::function<Outcome<>(Record &)>;
    // Loads the pair's row, or stores a new one with the pair (and what fill sets) when
    // there is none; the outcome tells whether it was created now. A second copy of the
    // program doing the same for the same student at the same time finds this row instead
    // of storing its own: the creators of one student take turns.
    Outcome<bool> findOrCreate(int schuelerId, const QString &schuljahr, const Fill &fill = {});
    // The same for the tables with one row per student (loadByStudent); a new row gets
    // schuljahr as its SCHULJAHR.
    Outcome<bool> findOrCreateForStudent(int schuelerId, const QString &schuljahr, const Fill &fill = {});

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

    // Stores pending changes. On success the row is in Browse and holds what is stored now
    // (the other copies' changes to other fields included); on failure the change stays
    // pending. Texts longer than their column are refused before anything is sent.
    Outcome<> post();
    // Drops pending changes (a new row is dropped entirely).
    void cancel();
    // Reads the stored row again (dropping pending changes).
    Outcome<> refresh();
    // Deletes the stored row; the buffer becomes Inactive.
    Outcome<> remove();

    // After a post refused for a conflict: the columns edited here that another copy of the
    // program has changed since this record read them (empty otherwise), and what it stored.
    const QStringList &conflicts() const { return m_conflicts; }
    QVariant theirs(QStringView column) const;
    // Ends a conflict: the conflicting fields take the other copy's values (the edits of
    // other fields stay pending), or the next post writes this record's values over them.
    void keepTheirs();
    void overwriteTheirs();

private:
    Outcome<bool> loadWhere(const QString &condition, const QVariantList &values);
    Outcome<bool> findOrCreateWhere(const QString &condition, const QVariantList &values, int schuelerId,
                                    const QString &schuljahr, const Fill &fill);
    enum class Written { Yes, Unchanged, NotAsRead };
    // One attempt to store the pending change.
    Outcome<Written> write();
    // After an update that found its row changed: the conflicting columns, or none when the
    // other copy stored what was typed here.
    Outcome<> conflictOrGone();
    void rebaseOnTheirs(bool keepTheirs);
    int positionOf(QStringView column) const;

    QSqlDatabase m_db;
    const Schema::Table *m_table;
    State m_state = State::Inactive;
    QVector<QVariant> m_values;
    QVector<QVariant> m_stored;
    QStringList m_conflicts;
    QVector<QVariant> m_theirs;
};
