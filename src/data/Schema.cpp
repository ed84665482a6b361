/*
 * Holds the column lists of a Firebird database and turns them into table descriptions, into the
 * SQL that creates them, and into a new database file. Builder functions join the key columns with
 * the shared and the table's own lists, and tables() keeps the result of that work for the life of
 * the program. Look-ups by name and createStatements() both read that one list, so a changed
 * column list reaches both. createDatabase() comes last in the chain: it makes the file, connects
 * to it and runs the statements in order inside one transaction.
 */
#include "data/Schema.h"

#include "base/DatabaseFailure.h"
#include "base/ErrorText.h"
#include "data/FirebirdFile.h"
#include "data/Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace Schema {

namespace {

// A column as compile-time text. append() turns it into a Column with QStrings when the tables are
// built.
struct ColumnDef
{
    std::u16string_view name;
    std::u16string_view type;
};

// The names of two domains. They must match entries of DOMAINS exactly, or CREATE TABLE names an
// unknown domain and maxLength() finds no limit.
constexpr std::u16string_view FOERDER = u"D_FOERDER";
constexpr std::u16string_view BEMERKUNG = u"D_BEMERKUNG";

// Columns 3 to 31 of SCHUELER, shared in this order with STAMMDATEN.
constexpr ColumnDef PERSON_HEAD[] = {
    {u"VORNAME", u"VARCHAR(25)"},
    {u"NAME", u"VARCHAR(25)"},
    {u"GEBURTSDATUM", u"DATE"},
    {u"GEBURTSORT", u"VARCHAR(20)"},
    {u"GESCHLECHT", u"VARCHAR(8)"},
    {u"NATIONALITAET", u"VARCHAR(20)"},
    {u"KONFESSION", u"VARCHAR(20)"},
    {u"ERZIEHUNGSB", u"VARCHAR(100)"},
    {u"ERZIEHUNGSB2", u"D_STRING100"},
    {u"VORMUND", u"VARCHAR(100)"},
    {u"ANSCHRIFT", u"VARCHAR(80)"},
    {u"ANSCHRIFT_ERZ1", u"VARCHAR(80)"},
    {u"ANSCHRIFT_ERZ2", u"VARCHAR(80)"},
    {u"PARAGRAPH15", u"SMALLINT"},
    {u"FOERDERSCHWERPUNKT", u"VARCHAR(7)"},
    {u"BILDUNGSGANG", u"VARCHAR(13)"},
    {u"TELEFONNUMMER1", u"VARCHAR(35)"},
    {u"TELEFONNUMMER2", u"VARCHAR(35)"},
    {u"TELEFONNUMMER3", u"VARCHAR(35)"},
    {u"TELEFONNUMMER_ERZ1", u"VARCHAR(35)"},
    {u"TELEFONNUMMER_ERZ2", u"VARCHAR(35)"},
    {u"KIGA", u"VARCHAR(40)"},
    {u"SCHULPFLICHTBEGINN", u"VARCHAR(7)"},
    {u"SCHULPFLICHTENDE", u"VARCHAR(7)"},
};

// Follows PERSON_HEAD directly in SCHUELER, but in STAMMDATEN the six columns of STAMMDATEN_SCHOOL
// stand between the two. This is why the shared person columns are split into two lists.
constexpr ColumnDef PERSON_TAIL[] = {
    {u"HELFER", u"VARCHAR(100)"},        {u"MEDIKAMENTE", u"VARCHAR(100)"},   {u"TESTERGEBNIS1", u"VARCHAR(100)"},
    {u"TESTERGEBNIS2", u"VARCHAR(100)"}, {u"TESTERGEBNIS3", u"VARCHAR(100)"},
};

// ARCHIVIERT carries its default within the type text, which goes into CREATE TABLE as it stands.
// A row stored without a value there gets 0 instead of NULL.
constexpr ColumnDef SCHUELER_REST[] = {
    {u"KLASSE", u"VARCHAR(3)"},         {u"ARCHIVIERT", u"SMALLINT DEFAULT 0"},
    {u"MUTTERSPRACHE", u"VARCHAR(20)"}, {u"MIGRATIONSHINTERGRUND", u"D_BOOLEAN_N"},
    {u"LOGO", u"VARCHAR(100)"},         {u"SCHULLEITUNG", u"VARCHAR(20)"},
    {u"SCHULE", u"VARCHAR(32)"},        {u"SCHULTEXT1", u"VARCHAR(50)"},
    {u"SCHULTEXT2", u"VARCHAR(50)"},    {u"SCHULTEXT3", u"VARCHAR(50)"},
    {u"IHELFER", u"D_BOOLEAN_N"},       {u"EMAIL", u"VARCHAR(60)"},
    {u"BMASSNAHMEN", u"D_STRING100"},
};

constexpr ColumnDef STAMMDATEN_SCHOOL[] = {
    {u"LEHRER1", u"VARCHAR(20)"}, {u"LEHRER2", u"VARCHAR(20)"},         {u"SCHULLEITUNG", u"VARCHAR(20)"},
    {u"KLASSE", u"VARCHAR(3)"},   {u"SCHULBESUCHSJAHR", u"VARCHAR(1)"}, {u"STUFE", u"VARCHAR(11)"},
};

constexpr ColumnDef STAMMDATEN_REST[] = {
    {u"BEMERKUNG1", BEMERKUNG},      {u"BEMERKUNG2", BEMERKUNG},         {u"FOERDER_DATUM", u"DATE"},
    {u"BEIBLATT_DATUM", u"D_DATE"},  {u"MUTTERSPRACHE", u"VARCHAR(20)"}, {u"MIGRATIONSHINTERGRUND", u"D_BOOLEAN_N"},
    {u"GESPERRT", u"D_BOOLEAN_N"},   {u"LOGO", u"VARCHAR(100)"},         {u"SCHULE", u"VARCHAR(32)"},
    {u"SCHULTEXT1", u"VARCHAR(50)"}, {u"SCHULTEXT2", u"VARCHAR(50)"},    {u"SCHULTEXT3", u"VARCHAR(50)"},
    {u"IHELFER", u"D_BOOLEAN_N"},    {u"EMAIL", u"VARCHAR(60)"},         {u"BMASSNAHMEN", u"D_STRING100"},
};

// The list brings its own SCHULJAHR because the table has scope PerStudent, for which keyColumns()
// adds none. The column is therefore not part of the look-up index.
constexpr ColumnDef SCHULJAHRE_COLUMNS[] = {
    {u"SBJ", u"VARCHAR(2)"},
    {u"SCHULJAHR", u"VARCHAR(9)"},
    {u"KLASSE", u"VARCHAR(3)"},
    {u"LEHRER1", u"VARCHAR(30)"},
    {u"LEHRER2", u"VARCHAR(30)"},
    {u"SCHULE", u"VARCHAR(40)"},
    {u"BESONDERHEITEN", u"VARCHAR(60)"},
};

constexpr ColumnDef LEBENSLAUF_COLUMNS[] = {
    {u"ALTER_", u"VARCHAR(5)"},
    {u"EREIGNIS", u"VARCHAR(100)"},
    {u"MASSNAHME", u"VARCHAR(100)"},
};

// SCHULJAHR is an ordinary column here too, outside the look-up index. The six topics appear
// twice, the second time with the suffix 2 and as ISO8859_1 text; the types within the first set
// differ, so the sets can't be generated from one pattern.
constexpr ColumnDef UMFELD_COLUMNS[] = {
    {u"SCHULJAHR", u"VARCHAR(9)"},
    {u"FAMILIE", u"BLOB SUB_TYPE 0"},
    {u"WOHNSITUATION", u"BLOB SUB_TYPE 0"},
    {u"ZUSAMMENARBEIT", u"BLOB SUB_TYPE 0"},
    {u"FREIZEIT", u"BLOB SUB_TYPE 0"},
    {u"FOERDERUNG_AS", u"BLOB SUB_TYPE TEXT CHARACTER SET UTF8"},
    {u"TESTERGEBNIS", u"BLOB SUB_TYPE TEXT"},
    {u"FAMILIE2", u"BLOB SUB_TYPE 1 CHARACTER SET ISO8859_1"},
    {u"WOHNSITUATION2", u"BLOB SUB_TYPE 1 CHARACTER SET ISO8859_1"},
    {u"ZUSAMMENARBEIT2", u"BLOB SUB_TYPE 1 CHARACTER SET ISO8859_1"},
    {u"FREIZEIT2", u"BLOB SUB_TYPE 1 CHARACTER SET ISO8859_1"},
    {u"FOERDERUNG_AS2", u"BLOB SUB_TYPE 1 CHARACTER SET ISO8859_1"},
    {u"TESTERGEBNIS2", u"BLOB SUB_TYPE 1 CHARACTER SET ISO8859_1"},
};

constexpr ColumnDef FOERDERZIEL_COLUMNS[] = {
    {u"FOERDERART", u"VARCHAR(50)"}, {u"FOERDERBEREICH", FOERDER}, {u"FOERDERZIEL", FOERDER},
    {u"MASSNAHMEN", FOERDER},        {u"EVALUATION", FOERDER},
};

// Column names without suffix. appendSupportTexts() adds them in this order, and a second set
// differs only by its suffix.
constexpr std::u16string_view SUPPORT_TEXTS[] = {u"FOERDERBEREICH", u"FOERDERZIEL", u"MASSNAHMEN", u"EVALUATION"};

// A family of like tables: the competency grids share one layout that differs only in the
// number of sections and in whether a second set of support texts follows the first.
struct GridFamily
{
    // Families with fewer than eight tables leave the remaining slots as empty views, so loops
    // must stop at tableCount and not at the end of the array.
    std::u16string_view tables[8];
    int tableCount;
    int sections;
    bool secondSupportSet;
};

constexpr GridFamily GRID_FAMILIES[] = {
    {{u"SPRACHE1", u"SPRACHE2", u"SPRACHE3", u"SPRACHE4", u"SPRACHE5", u"SPRACHE6", u"SPRACHE7", u"SPRACHE8"},
     8,
     15,
     false},
    {{u"DEUTSCH10", u"DEUTSCH12", u"DEUTSCH34", u"DEUTSCH56", u"DEUTSCH78", u"DEUTSCH910"}, 6, 15, true},
    {{u"MATHEZR10", u"MATHEZR100", u"MATHEZR1000", u"MATHEU", u"MATHE56", u"MATHE78", u"MATHE910"}, 7, 15, true},
    {{u"ENGLISCH1", u"ENGLISCH2", u"ENGLISCH3", u"ENGLISCH4", u"ENGLISCH5", u"ENGLISCH6", u"ENGLISCH7"}, 7, 19, true},
};

// Each section s gives the columns FELDs_1 to FELDs_8, so a family with 15 sections has 120 cells
// and one with 19 has 152.
constexpr int CELLS_PER_SECTION = 8;
constexpr int RATING_ITEMS = 10;

// Copies the characters, so the result doesn't depend on the view. The length is passed along
// because a view need not end in a null character.
QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

void append(QList<Column> &columns, std::initializer_list<ColumnDef> defs)
{
    for (const ColumnDef &d : defs)
        columns.append({str(d.name), str(d.type)});
}

template <std::size_t N> void append(QList<Column> &columns, const ColumnDef (&defs)[N])
{
    for (const ColumnDef &d : defs)
        columns.append({str(d.name), str(d.type)});
}

// Puts the key columns first in each table. ID must stay at position 0, because Record::id() reads
// value(0). The scope decides the rest: Student has ID alone, PerStudent adds SCHUELER_ID, and
// PerYear adds SCHUELER_ID and SCHULJAHR.
QList<Column> keyColumns(Scope scope)
{
    QList<Column> columns {{u"ID"_s, u"INTEGER NOT NULL"_s}};
    if (scope != Scope::Student)
        columns.append({u"SCHUELER_ID"_s, u"INTEGER"_s});
    if (scope == Scope::PerYear)
        columns.append({u"SCHULJAHR"_s, u"VARCHAR(9)"_s});
    return columns;
}

void appendSupportTexts(QList<Column> &columns, const QString &suffix)
{
    for (std::u16string_view name : SUPPORT_TEXTS)
        columns.append({str(name) + suffix, str(FOERDER)});
}

// HASHWERT takes position 1, so VORNAME is at position 2 here but at position 3 in STAMMDATEN,
// after its three key columns. Copying between the two tables has to go by column name, not by
// position.
Table schuelerTable()
{
    Table t {u"SCHUELER"_s, Scope::Student, keyColumns(Scope::Student)};
    append(t.columns, {{u"HASHWERT", u"VARCHAR(8)"}});
    append(t.columns, PERSON_HEAD);
    append(t.columns, PERSON_TAIL);
    append(t.columns, SCHUELER_REST);
    return t;
}

Table stammdatenTable()
{
    Table t {u"STAMMDATEN"_s, Scope::PerYear, keyColumns(Scope::PerYear)};
    append(t.columns, PERSON_HEAD);
    append(t.columns, STAMMDATEN_SCHOOL);
    append(t.columns, PERSON_TAIL);
    append(t.columns, STAMMDATEN_REST);
    return t;
}

template <std::size_t N> Table perStudentTable(const QString &name, const ColumnDef (&defs)[N])
{
    Table t {name, Scope::PerStudent, keyColumns(Scope::PerStudent)};
    append(t.columns, defs);
    return t;
}

// The name is put in upper case because RATING_TABLES spells one entry as Emotion1; the table is
// thus created as EMOTION1.
Table ratingTable(std::u16string_view name)
{
    Table t {str(name).toUpper(), Scope::PerYear, keyColumns(Scope::PerYear)};
    // The prefix is the outer loop, so FELDL1 to FELDL10 take positions 3 to 12 and FELDS1 to
    // FELDS10 positions 13 to 22.
    for (const auto prefix : {u"FELDL", u"FELDS"})
        for (int i = 1; i <= RATING_ITEMS; ++i)
            t.columns.append({QString::fromUtf16(prefix) + QString::number(i), u"SMALLINT"_s});
    appendSupportTexts(t.columns, QString());
    t.columns.append({u"BEMERKUNG"_s, str(BEMERKUNG)});
    t.columns.append({u"ENTWICKLUNGSVERLAUF"_s, u"BLOB SUB_TYPE TEXT CHARACTER SET UTF8"_s});
    return t;
}

Table gridTable(std::u16string_view name, const GridFamily &family)
{
    Table t {str(name), Scope::PerYear, keyColumns(Scope::PerYear)};
    // Cells run section by section after the three key columns: FELDs_i is at position 3 + (s - 1)
    // * 8 + (i - 1), which puts FELD1_1 at 3 and FELD2_1 at 11.
    for (int s = 1; s <= family.sections; ++s)
        for (int i = 1; i <= CELLS_PER_SECTION; ++i)
            t.columns.append({u"FELD%1_%2"_s.arg(s).arg(i), u"SMALLINT"_s});
    appendSupportTexts(t.columns, QString());
    if (family.secondSupportSet)
        appendSupportTexts(t.columns, u"2"_s);
    t.columns.append({u"BEMERKUNG"_s, str(BEMERKUNG)});
    return t;
}

// The order here is the creation order and the order in which findTable() searches. It gives 51
// tables: 5 single ones, 17 rating tables, 28 grids and FOERDERZIEL.
QList<Table> buildTables()
{
    QList<Table> result {
        schuelerTable(),
        perStudentTable(u"LEBENSLAUF"_s, LEBENSLAUF_COLUMNS),
        perStudentTable(u"SCHULJAHRE"_s, SCHULJAHRE_COLUMNS),
        perStudentTable(u"UMFELD"_s, UMFELD_COLUMNS),
        stammdatenTable(),
    };
    for (std::u16string_view name : RATING_TABLES)
        result.append(ratingTable(name));
    for (const GridFamily &family : GRID_FAMILIES)
        for (int i = 0; i < family.tableCount; ++i)
            result.append(gridTable(family.tables[i], family));
    result.append(perStudentTable(u"FOERDERZIEL"_s, FOERDERZIEL_COLUMNS));
    return result;
}

// Used twice: createStatements() creates the domains from it, and maxLength() resolves a column's
// domain through it. A domain used in a column list must have an entry here.
constexpr ColumnDef DOMAINS[] = {
    {u"D_FOERDER", u"VARCHAR(200)"},
    {u"D_BEMERKUNG", u"VARCHAR(600)"},
    {u"D_STRING100", u"VARCHAR(100)"},
    {u"D_BOOLEAN_N", u"SMALLINT"},
    {u"D_DATE", u"DATE"},
};

} // namespace

const std::array<std::u16string_view, 17> RATING_TABLES = {
    u"ZUVERLAESSIGKEIT", u"MITARBEIT",      u"LEISTUNG", u"TOLERANZ",  u"SELBSTSTAENDIGKEIT", u"KOOPERATION",
    u"KOMMUNIKATION",    u"REGELVERHALTEN", u"KONFLIKT", u"REFLEXION", u"Emotion1",           u"KLEIDUNG",
    u"ERNAEHRUNG",       u"SEXUALITAET",    u"VERKEHR",  u"FREIZEIT",  u"HAUSHALT",
};

// The size is fixed by DATENBANKMAX, so the two change together: too many names don't compile,
// while too few leave empty views at the end. Emotion1 differs in case from the created table's
// name, which findTable() accepts.
const std::array<std::u16string_view, DATENBANKMAX> SDATENBANKEN = {
    u"SCHUELER",         u"LEBENSLAUF",    u"SCHULJAHRE",     u"UMFELD",      u"STAMMDATEN",
    u"ZUVERLAESSIGKEIT", u"MITARBEIT",     u"LEISTUNG",       u"TOLERANZ",    u"SELBSTSTAENDIGKEIT",
    u"KOOPERATION",      u"KOMMUNIKATION", u"REGELVERHALTEN", u"KONFLIKT",    u"REFLEXION",
    u"Emotion1",         u"KLEIDUNG",      u"ERNAEHRUNG",     u"SEXUALITAET", u"VERKEHR",
    u"FREIZEIT",         u"HAUSHALT",      u"SPRACHE1",       u"SPRACHE2",    u"SPRACHE3",
    u"SPRACHE4",         u"SPRACHE5",      u"SPRACHE6",       u"SPRACHE7",    u"DEUTSCH10",
    u"DEUTSCH12",        u"DEUTSCH34",     u"DEUTSCH56",      u"DEUTSCH78",   u"DEUTSCH910",
    u"MATHEZR10",        u"MATHEZR100",    u"MATHEZR1000",    u"MATHEU",      u"MATHE56",
    u"MATHE78",          u"MATHE910",      u"ENGLISCH1",      u"ENGLISCH2",   u"ENGLISCH3",
    u"ENGLISCH4",        u"ENGLISCH5",     u"ENGLISCH6",      u"ENGLISCH7",
};

// Replaces a domain by its base type and then reads the number from a leading VARCHAR(n).
// D_FOERDER becomes VARCHAR(200) and gives 200; D_DATE becomes DATE and gives 0, as do SMALLINT
// and the BLOB types, text BLOBs included. A 0 thus means no VARCHAR limit, not an empty column.
int Column::maxLength() const
{
    static const QRegularExpression varchar(u"^VARCHAR\\((\\d+)\\)"_s);
    QString resolved = type;
    for (const ColumnDef &d : DOMAINS)
        if (type == str(d.name))
            resolved = str(d.type);
    const QRegularExpressionMatch m = varchar.match(resolved);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int Table::indexOf(QStringView column) const
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QStringList Table::columnNames() const
{
    QStringList names;
    for (const Column &c : columns)
        names.append(c.name);
    return names;
}

// Built on the first call and never changed afterwards. Pointers from findTable(), such as the one
// a Record keeps, therefore stay valid while the program runs.
const QList<Table> &tables()
{
    static const QList<Table> all = buildTables();
    return all;
}

const Table *findTable(QStringView name)
{
    for (const Table &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The order matters: domains come before the tables whose columns use them, and each table comes
// before its trigger and index. The statements must be run one by one and not be joined and split
// at semicolons, since the trigger bodies contain some.
QStringList createStatements()
{
    QStringList statements;
    for (const ColumnDef &d : DOMAINS)
        statements.append(u"CREATE DOMAIN %1 AS %2"_s.arg(str(d.name), str(d.type)));
    for (const Table &t : tables()) {
        QStringList columns;
        for (const Column &c : t.columns)
            columns.append(c.name + u' ' + c.type);
        columns.append(u"CONSTRAINT PK_%1 PRIMARY KEY (ID)"_s.arg(t.name));
        statements.append(u"CREATE TABLE %1 (%2)"_s.arg(t.name, columns.join(u", ")));
        statements.append(u"CREATE GENERATOR GEN_%1_ID"_s.arg(t.name));
        // The trigger draws an ID from the generator only when the insert gives none. An explicit
        // ID is kept and doesn't advance the generator.
        statements.append(u"CREATE TRIGGER %1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 10 AS "
                          u"BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_%1_ID, 1); END"_s.arg(t.name));
        if (const LookupIndex index = lookupIndex(t); !index.name.isEmpty())
            statements.append(index.statement);
    }
    const QString generator = QString::fromUtf16(VERSION_GENERATOR);
    statements.append(u"CREATE GENERATOR "_s + generator);
    // Stores the version as a number, 10402 for 1.4.2, because a generator holds only an integer.
    statements.append(u"SET GENERATOR %1 TO %2"_s.arg(generator).arg(versionNumber(VERSION)));
    return statements;
}

// Each part adds two decimal digits: 1.4.2 goes from 1 to 104 to 10402. This needs exactly three
// parts, with the last two below 100; 1.100.0 would give 20000, the same as 2.0.0. A part that is
// not a number counts as 0.
qint64 versionNumber(QStringView version)
{
    qint64 number = 0;
    for (QStringView part : version.split(u'.'))
        number = number * 100 + part.toInt();
    return number;
}

// Undoes versionNumber(): 10402 / 10000 is 1, 10402 / 100 % 100 is 4 and 10402 % 100 is 2. Zero
// and negative numbers give an empty text.
QString versionText(qint64 number)
{
    if (number <= 0)
        return {};
    return u"%1.%2.%3"_s.arg(number / 10000).arg(number / 100 % 100).arg(number % 100);
}

// SCHUELER gets no index here, since its rows are found by ID, which the primary key already
// indexes. In the per-year index SCHUELER_ID comes first, so it also serves searches by student
// alone.
LookupIndex lookupIndex(const Table &t)
{
    const QString name = u"IX_"_s + t.name;
    if (t.scope == Scope::PerYear)
        return {name, u"CREATE INDEX %1 ON %2 (SCHUELER_ID, SCHULJAHR)"_s.arg(name, t.name)};
    if (t.scope == Scope::PerStudent)
        return {name, u"CREATE INDEX %1 ON %2 (SCHUELER_ID)"_s.arg(name, t.name)};
    return {};
}

Outcome<> createDatabase(const QString &path)
{
    // This check must come before everything else: a later failure deletes the file at path, which
    // would otherwise destroy a database that was already there.
    if (QFile::exists(path))
        return Outcome<>::failure(u"Die Datei %1 existiert bereits."_s.arg(path));
    if (const Outcome<> created = FirebirdFile::create(path); !created)
        return created;

    // The unique name keeps addDatabase() from replacing another open connection of the same name.
    const QString connection = u"kalvio-create-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Outcome<> outcome;
    {
        // The block ends the life of db before removeDatabase() is called. Qt requires that no
        // handle or query still uses a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, connection);
        db.setDatabaseName(path);
        db.setUserName(u"SYSDBA"_s);
        db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
        if (!db.open()) {
            outcome = databaseFailure(db.lastError());
        } else {
            outcome = Transaction::run(db, [&] {
                QSqlQuery query(db);
                // The first statement that fails ends the loop, and its text is appended to the
                // error so that the message shows which one it was.
                for (const QString &statement : createStatements()) {
                    if (!query.exec(statement))
                        return Outcome<>::failure(ErrorText::explained(query.lastError().text()) + u"\n"_s + statement);
                }
                return Outcome<>();
            });
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // Removes the half-made file only after the connection is closed and gone, because Windows
    // doesn't delete a file that is still held open.
    if (!outcome)
        QFile::remove(path);
    return outcome;
}

} // namespace Schema
