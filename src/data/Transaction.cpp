#include "data/Transaction.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace Transaction {

namespace {

// Qt reports some failures (a closed connection) only as a warning, with no error text.
Outcome failed(const QSqlError &error)
{
    const QString text = error.text();
    if (text.trimmed().isEmpty())
        return Outcome::failure(u"Keine Verbindung zur Datenbank."_s);
    return Outcome::failure(QString(), text);
}

Outcome inOwnTransaction(QSqlDatabase &db, const Work &work)
{
    Outcome outcome = work();
    if (!outcome) {
        db.rollback();
        return outcome;
    }
    if (!db.commit()) {
        Outcome commitFailed = failed(db.lastError());
        db.rollback();
        for (const QString &note : outcome.notes())
            commitFailed.addNote(note);
        return commitFailed;
    }
    return outcome;
}

} // namespace

Outcome run(const QSqlDatabase &database, const Work &work)
{
    QSqlDatabase db = database;
    if (!db.transaction())
        return failed(db.lastError());
    return inOwnTransaction(db, work);
}

Outcome runOrJoin(const QSqlDatabase &database, const Work &work)
{
    QSqlDatabase db = database;
    // The driver refuses a second transaction on a connection that has one: the work then
    // belongs to the caller's. A connection that cannot start one at all fails in the work.
    if (!db.transaction())
        return work();
    return inOwnTransaction(db, work);
}

Outcome read(const QSqlDatabase &database, const Work &work)
{
    QSqlDatabase db = database;
    if (!db.transaction())
        return failed(db.lastError());
    const Outcome outcome = work();
    db.rollback();
    return outcome;
}

} // namespace Transaction
