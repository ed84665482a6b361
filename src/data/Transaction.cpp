#include "data/Transaction.h"

#include "base/DatabaseFailure.h"
#include "base/ErrorText.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace Transaction {

namespace {

// The driver is the one object every copy of a connection shares: it carries the mark of
// the work under way.
constexpr char ACTIVE_PROPERTY[] = "kalvioTransactionActive";

struct ActiveMark
{
    explicit ActiveMark(QSqlDatabase &db)
        : driver(db.driver())
    {
        if (driver)
            driver->setProperty(ACTIVE_PROPERTY, true);
    }
    ~ActiveMark()
    {
        if (driver)
            driver->setProperty(ACTIVE_PROPERTY, false);
    }
    QSqlDriver *driver;
};

Outcome<> inOwnTransaction(QSqlDatabase &db, const Work &work)
{
    Outcome<> outcome = [&] {
        const ActiveMark mark(db);
        return work();
    }();
    if (!outcome) {
        db.rollback();
        return outcome;
    }
    if (!db.commit()) {
        Outcome<> commitFailed = databaseFailure(db.lastError());
        db.rollback();
        for (const QString &note : outcome.notes())
            commitFailed.addNote(note);
        return commitFailed;
    }
    return outcome;
}

} // namespace

bool active(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver && driver->property(ACTIVE_PROPERTY).toBool();
}

Outcome<> run(const QSqlDatabase &database, const Work &work)
{
    QSqlDatabase db = database;
    if (!db.transaction())
        return databaseFailure(db.lastError());
    return inOwnTransaction(db, work);
}

Outcome<> runOrJoin(const QSqlDatabase &database, const Work &work)
{
    QSqlDatabase db = database;
    // The driver refuses a second transaction on a connection that has one: the work then
    // belongs to the caller's. A connection that cannot start one at all fails in the work.
    if (!db.transaction())
        return work();
    return inOwnTransaction(db, work);
}

Outcome<> runTakingTurns(const QSqlDatabase &db, const Work &work)
{
    if (active(db))
        return work();
    constexpr int ATTEMPTS = 5;
    for (int attempt = 1;; ++attempt) {
        const Outcome<> outcome = run(db, work);
        if (outcome || attempt == ATTEMPTS || !ErrorText::isUpdateConflict(outcome.original()))
            return outcome;
    }
}

Outcome<> read(const QSqlDatabase &database, const Work &work)
{
    QSqlDatabase db = database;
    if (!db.transaction())
        return databaseFailure(db.lastError());
    const Outcome<> outcome = work();
    db.rollback();
    return outcome;
}

} // namespace Transaction
