#pragma once

#include "data/Schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace ExchangeArchive {
class Reader;
}

// The databases and the archive that the exchange benchmarks share: 1,000 students with two
// half-years of data in every student table, made once per program.
namespace exchangefixture {

inline constexpr int STUDENTS = 1000;
inline const QString PASSWORD = QStringLiteral("mondx2b6");

// Ends the program with the reason on standard error: a benchmark without its data is void.
[[noreturn]] void fail(const QString &what);

// The table at position index of the student table list.
const Schema::Table &tableAt(int index);
// The archive entry of the table at index, spelt as the export names it.
QString entryAt(int index);

// A connection of its own to the database file at path.
class Connection
{
public:
    explicit Connection(const QString &path);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    QSqlDatabase database() const;

private:
    QString m_name;
};

// Inserts rows into table, every column but ID, with one prepared statement.
void insertRows(const QSqlDatabase &db, const Schema::Table &table, const QList<QVariantList> &rows);

// The engine's floor for writing rows: tables[i] (rows of the table at position i of the
// student table list, every column) inserted with the Firebird client API on the handle of
// db, one statement prepared per table, values bound in place, in one transaction of its own
// that is committed. Only the work of the client library and the engine is left.
void insertRowsClientApi(const QSqlDatabase &db, const QList<QList<QVariantList>> &tables);

// The peak resident memory of the process since the last reset(), in MB above the resident
// memory at that reset (Linux: VmHWM, reset through clear_refs).
class PeakMemory
{
public:
    void reset();
    double mb() const;

private:
    qint64 m_startKb = 0;
};

// The CPU time the process has spent, in seconds.
double processCpuSeconds();

struct Fixture
{
    QTemporaryDir folder;
    QString emptyDatabase; // the layout without rows
    QString sourceDatabase; // 1,000 students with their rows
    QString archive; // the export of all of them

    explicit Fixture(int students = STUDENTS);
};

// The fixture of 1,000 students, or of another number made on first use.
Fixture &fixture(int students = STUDENTS);

// The checked rows of entry index of the student table list from the archive.
QList<QVariantList> readTable(const ExchangeArchive::Reader &reader, int index);

// A fresh copy of a database file for one iteration.
QString copyOf(const QString &database, const QString &name);

} // namespace exchangefixture
