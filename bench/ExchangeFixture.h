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

struct Fixture
{
    QTemporaryDir folder;
    QString emptyDatabase; // the layout without rows
    QString sourceDatabase; // 1,000 students with their rows
    QString archive; // the export of all of them

    Fixture();
};

Fixture &fixture();

// The checked rows of entry index of the student table list from the archive.
QList<QVariantList> readTable(const ExchangeArchive::Reader &reader, int index);

// A fresh copy of a database file for one iteration.
QString copyOf(const QString &database, const QString &name);

} // namespace exchangefixture
