#pragma once

#include "base/Outcome.h"

#include <QSqlDatabase>
#include <functional>

// Work on the database that must happen completely or not at all. The work runs inside one
// transaction of the connection: committed when it succeeds, rolled back when it fails and
// when the commit itself fails, so the database never keeps half of it. The outcome is the
// work's own, or the client's text of a transaction that could not be started or committed.
namespace Transaction {

using Work = std::function<Outcome<>()>;

// db must not be inside a transaction already; if it is, the work does not run and the
// outcome is a failure.
Outcome<> run(const QSqlDatabase &db, const Work &work);

// Like run(), but when db is already inside a transaction (the caller's own), the work runs
// in that one and its owner decides about commit and rollback.
Outcome<> runOrJoin(const QSqlDatabase &db, const Work &work);

// Like runOrJoin(), for work that several copies of the program may do on the same rows at
// once (a school's server): when it runs in a transaction of its own and the engine reports
// that another transaction changed or locked the same rows meanwhile, the work runs again in
// a new transaction, which sees the other one's commit, up to a few times. The work must be
// able to run again from its start.
Outcome<> runTakingTurns(const QSqlDatabase &db, const Work &work);

// Whether db is running the work of run() or runOrJoin() now: statements on it belong to
// that transaction.
bool active(const QSqlDatabase &db);

// Reading several tables in one snapshot: the work sees the database as it was when the
// transaction began, and the transaction is rolled back whatever the work's outcome, for
// nothing was meant to be written. db must not be inside a transaction already.
Outcome<> read(const QSqlDatabase &db, const Work &work);

} // namespace Transaction
