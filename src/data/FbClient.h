#pragma once

#include "base/Outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

// The Firebird client API on the attachment of an open connection of Qt's Firebird driver,
// for bulk work where the driver's cost per call would dominate: a transaction of its own,
// statements prepared once and bound by position. No second attachment is made, so the
// work sees the same database and the same connection character set (UTF8, as every
// connection of the program is opened). Failures come back as an Outcome with the engine's
// message text as its original; nothing here shows a message. The connection must stay open while a
// Transaction or a Statement on it lives.
namespace FbClient {

class Transaction
{
public:
    // Takes the attachment of database; start() begins the work.
    explicit Transaction(const QSqlDatabase &database);
    // Rolls back what was started and not committed.
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Starts a read-write transaction with the engine's defaults (concurrency, wait). A
    // failure when the connection is not an open Firebird connection or the engine refuses.
    Outcome<> start();
    Outcome<> commit();
    // Undoes everything done in the transaction; does nothing when none is active.
    void rollback();
    bool isActive() const;

private:
    friend class Statement;
    struct Private;
    std::unique_ptr<Private> d;
};

// One statement prepared in a transaction, with its parameters bound by position. Values
// stay bound until they are bound again.
class Statement
{
public:
    // The transaction must be started before prepare() and outlive the statement.
    explicit Statement(Transaction &transaction);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares sql with ? for its parameters. A statement may be prepared once only.
    Outcome<> prepare(const QString &sql);
    int parameterCount() const;
    int columnCount() const;

    // Binds the parameter at position (from 0) for the next execute(); a parameter never
    // bound is NULL. A null QVariant, a null QString, QByteArray or QDate is NULL (an empty
    // text that is not null is an empty text), as Qt's driver binds them; integer parameters take numbers, date
    // parameters dates, text parameters texts (VARCHAR, sent as UTF-8, other values as their text), blob parameters a
    // QByteArray as bytes or a text as UTF-8 (written into a new blob in the transaction at once). A text longer than
    // its column is sent whole, so that the engine refuses it with its own message. A failure when the value does not
    // fit the parameter's type.
    Outcome<> bind(int position, const QVariant &value);

    // Runs the statement with the bound values; a select opens its rows for next(), a
    // statement with RETURNING gives its one row to value() at once.
    Outcome<> execute();

    // Moves to the next row of an executed select: true on a row, false after the last.
    Outcome<bool> next();

    // The column of the current row: a null QVariant for NULL, int for SMALLINT and
    // INTEGER, qint64 for BIGINT, QString for VARCHAR and text blobs, QDate for dates,
    // QByteArray for other blobs. A blob is read when asked
    // for; an unreadable blob or a type the program does not use gives a null QVariant.
    QVariant value(int column) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace FbClient
