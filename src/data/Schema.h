#pragma once

#include "base/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

// The layout of the database SCHULE.FDB: every table with its columns, types and domains,
// the key generator and trigger of each table, the look-up indexes, and the ordered list
// of student tables. The layout is data; the statements that create it are derived from it.
namespace Schema {

// The schema version a database made by this program has (settings key "Convert").
inline constexpr char16_t VERSION[] = u"1.4.2";

// The generator in which a database keeps its own schema version, so that the version
// travels with the database file and does not hang on the settings file alone. It holds
// versionNumber() of the version; a database without it was made by an older program.
inline constexpr char16_t VERSION_GENERATOR[] = u"SCHEMA_VERSION";

// A version of the form major.minor.release as the number the generator holds
// (1.4.2 gives 10402), and back; an empty version is 0.
qint64 versionNumber(QStringView version);
QString versionText(qint64 number);

// How the rows of a table belong to a student, which decides its look-up index.
enum class Scope {
    Student, // SCHUELER itself: one row per student
    PerStudent, // several rows or one row per student, found by SCHUELER_ID
    PerYear, // one row per student and school half-year, found by SCHUELER_ID + SCHULJAHR
};

struct Column
{
    QString name;
    QString type; // SQL type or domain, as written in CREATE TABLE

    // The most characters a text column holds (domains resolved), 0 for other columns.
    int maxLength() const;
};

struct Table
{
    QString name;
    Scope scope;
    QList<Column> columns;

    QStringList columnNames() const;
    // Position of the column (any letter case), or -1.
    int indexOf(QStringView column) const;
};

// Every table of the database, in creation order.
const QList<Table> &tables();

// The table of that name (any letter case), or nullptr.
const Table *findTable(QStringView name);

// The ordered list of student tables that export, import and the schema upgrade walk.
inline constexpr int DATENBANKMAX = 49;
extern const std::array<std::u16string_view, DATENBANKMAX> SDATENBANKEN;

// The seventeen behaviour rating tables, in page order.
extern const std::array<std::u16string_view, 17> RATING_TABLES;

// Every statement that creates the domains, tables, generators, triggers and indexes.
QStringList createStatements();

// The look-up index of a table by SCHUELER_ID (and SCHULJAHR for per-year tables): its
// name and the statement that creates it. An empty name for tables without one.
struct LookupIndex
{
    QString name;
    QString statement;
};
LookupIndex lookupIndex(const Table &table);

// Creates a new local database file at path with the whole layout. Refuses to touch an
// existing file. A failure carries the database client's text and leaves no file behind.
Outcome<> createDatabase(const QString &path);

} // namespace Schema
