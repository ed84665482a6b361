#include "data/SchemaUpgrade.h"

#include "base/Cp1252.h"
#include "base/ErrorText.h"
#include "base/IdentityHash.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SchemaUpgrade {

namespace {

struct Context
{
    QSqlDatabase db;
    QStringList notes; // for the user, shown before a failure
    Tell tell; // tells the user at once, when given
};

// A row-by-row step or another piece of work that is more than a statement.
using Routine = Outcome<> (*)(Context &);

enum class Kind {
    Run, // run sql
    EachTable, // for each table in turn: apply every template of statements and run it
    IfShorter, // open sql; when the declared length of table.column is below limit, run statements
    IfFewerColumns, // open sql; when its result has fewer than limit columns, run statements
    IfColumnMissing, // for each table: a block that runs the template sql only when column is missing
    IfNoGenerator, // for each table without GEN_<table>_ID: apply every template of statements and run it
    Call, // routine
};

struct Action
{
    Kind kind;
    QString sql;
    QStringList statements;
    QStringList tables;
    QString table;
    QString column;
    int limit = 0;
    Routine routine = nullptr;
};

// What a step leaves in the layout, as the system tables show it: the table with these
// columns (or just the table, when columns is empty), each of the given domain or at least
// the given declared length when those are set.
struct Check
{
    QString table;
    QStringList columns;
    QString domain;
    int minLength = 0;
};

struct Step
{
    QString version;
    QList<Action> actions;
    // The step's change, when the layout shows it. A step without one changes only rows, the
    // order of columns or nothing in the database: it belongs to the layout before the next
    // step that has one.
    QList<Check> present = {};
};

Check columns(const QString &table, const QStringList &names)
{
    return {table, names, {}, 0};
}
Check table(const QString &name)
{
    return {name, {}, {}, 0};
}
Check ofDomain(const QString &table, const QStringList &names, const QString &domain)
{
    return {table, names, domain, 0};
}
Check atLeast(const QString &table, const QString &column, int length)
{
    return {table, {column}, {}, length};
}

QList<Check> forEach(const QStringList &tables, const QStringList &names)
{
    QList<Check> checks;
    for (const QString &t : tables)
        checks.append(names.isEmpty() ? table(t) : columns(t, names));
    return checks;
}

Action run(const QString &sql)
{
    return {Kind::Run, sql, {}, {}, {}, {}, 0, nullptr};
}

Action eachTable(const QStringList &tables, const QStringList &templates)
{
    return {Kind::EachTable, {}, templates, tables, {}, {}, 0, nullptr};
}

Action ifShorter(const QString &query, const QString &table, const QString &column, int limit, const QString &sql)
{
    return {Kind::IfShorter, query, {sql}, {}, table, column, limit, nullptr};
}

Action ifFewerColumns(const QString &query, int limit, const QStringList &statements)
{
    return {Kind::IfFewerColumns, query, statements, {}, {}, {}, limit, nullptr};
}

Action ifColumnMissing(const QStringList &tables, const QString &column, const QString &statementTemplate)
{
    return {Kind::IfColumnMissing, statementTemplate, {}, tables, {}, column, 0, nullptr};
}

Action ifNoGenerator(const QStringList &tables, const QStringList &templates)
{
    return {Kind::IfNoGenerator, {}, templates, tables, {}, {}, 0, nullptr};
}

Action call(Routine routine)
{
    return {Kind::Call, {}, {}, {}, {}, {}, 0, routine};
}

// --- Table lists -------------------------------------------------------------------------

const QStringList GERMAN = {u"DEUTSCH10"_s, u"DEUTSCH12"_s, u"DEUTSCH34"_s,
                            u"DEUTSCH56"_s, u"DEUTSCH78"_s, u"DEUTSCH910"_s};
const QStringList MATHEMATICS = {u"MATHEZR10"_s, u"MATHEZR100"_s, u"MATHEZR1000"_s, u"MATHEU"_s,
                                 u"MATHE56"_s,   u"MATHE78"_s,    u"MATHE910"_s};
const QStringList ENGLISH = {u"ENGLISCH1"_s, u"ENGLISCH2"_s, u"ENGLISCH3"_s, u"ENGLISCH4"_s,
                             u"ENGLISCH5"_s, u"ENGLISCH6"_s, u"ENGLISCH7"_s};

// Entries 6 to 22 of the student table list: the behaviour rating tables.
QStringList behaviourTables()
{
    QStringList tables;
    for (std::size_t i = 5; i < 22; ++i)
        tables.append(QString::fromUtf16(Schema::SDATENBANKEN[i].data(), qsizetype(Schema::SDATENBANKEN[i].size())));
    return tables;
}

// --- Statement templates -------------------------------------------------------------------

QString cellColumns(int firstSection, int lastSection, const QString &prefix)
{
    QStringList columns;
    for (int s = firstSection; s <= lastSection; ++s)
        for (int i = 1; i <= 8; ++i)
            columns.append(u"%1Feld%2_%3 smallint"_s.arg(prefix).arg(s).arg(i));
    return columns.join(u',');
}

QString createTableTemplate()
{
    return u"CREATE TABLE CONVERT (ID INTEGER NOT NULL,Schueler_id INTEGER,Schuljahr VARCHAR(9),"_s
        + cellColumns(1, 19, QString())
        + u",Foerderbereich D_FOERDER,Foerderziel D_FOERDER,Massnahmen D_FOERDER,Evaluation D_FOERDER,"
          u"Foerderbereich2 D_FOERDER,Foerderziel2 D_FOERDER,Massnahmen2 D_FOERDER,Evaluation2 D_FOERDER,"
          u"Bemerkung D_BEMERKUNG,CONSTRAINT PK_CONVERT PRIMARY KEY (ID));"_s;
}

const QString CREATE_GENERATOR = u"CREATE GENERATOR GEN_CONVERT_ID;"_s;
const QString RESET_GENERATOR = u"SET GENERATOR GEN_CONVERT_ID TO 0;"_s;
const QString TRIGGER = u"CREATE OR ALTER TRIGGER CONVERT_BI FOR CONVERT ACTIVE BEFORE INSERT POSITION 10 AS "
                        u"BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_CONVERT_ID,1); END;"_s;
const QString SECOND_SUPPORT_SET = u"ALTER TABLE CONVERT ADD FOERDERBEREICH2 D_FOERDER, ADD Foerderziel2 D_FOERDER, "
                                   u"ADD Massnahmen2 D_FOERDER, ADD Evaluation2 D_FOERDER"_s;

QString englishSectionsTemplate()
{
    return u"ALTER TABLE CONVERT "_s + cellColumns(16, 19, u"add "_s);
}

QString quoted(QString text)
{
    return u'\'' + text.replace(u'\'', u"''"_s) + u'\'';
}

// The block that adds a statement's columns only to a table that lacks the column.
// Table and column names come from the ladder's own lists.
QString guardedBlock(const QString &table, const QString &column, const QString &statement)
{
    return u"EXECUTE block as BEGIN if (not exists(select 1 from RDB$RELATION_FIELDS rf where "
           u"rf.RDB$RELATION_NAME = "_s
        + quoted(table) + u" and rf.RDB$FIELD_NAME = "_s + quoted(column) + u"))"_s + u"then execute statement "_s
        + quoted(statement) + u"; END"_s;
}

// --- Running statements ------------------------------------------------------------------

QString clientText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return ErrorText::explained(text.isEmpty() ? error.text() : text);
}

// Runs one statement; without an explicit transaction the driver commits it on its own,
// so the next statement sees a column or table it created.
Outcome<> execute(Context &c, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(c.db);
    bool ok = false;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok)
        return Outcome<>::failure(clientText(q.lastError()));
    return {};
}

// Opens a query and reads all its rows into rows (none when rows is null). The query is
// closed on return, so that no open cursor holds a table the next statement changes.
Outcome<> readRows(Context &c, const QString &sql, const QVariantList &values, QList<QVariantList> *rows,
                   int *columnCount = nullptr)
{
    QSqlQuery q(c.db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!ok || !q.exec())
        return Outcome<>::failure(clientText(q.lastError()));
    const int columns = q.record().count();
    if (columnCount)
        *columnCount = columns;
    // A query that is only opened for a test is not fetched.
    while (rows && q.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row.append(q.value(i));
        rows->append(row);
    }
    return {};
}

// The declared length in characters of a text column (0 for other columns). The driver's
// field length counts bytes, which for a UTF8 column is four times the declared length.
Outcome<> declaredLength(Context &c, const QString &table, const QString &column, int *length)
{
    QList<QVariantList> rows;
    if (Outcome<> done =
            readRows(c,
                     u"select coalesce(f.rdb$character_length, f.rdb$field_length / cs.rdb$bytes_per_character) "
                     u"from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                     u"left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
                     u"where rf.rdb$relation_name = ? and rf.rdb$field_name = ?"_s,
                     {table, column}, &rows);
        !done)
        return done;
    *length = rows.isEmpty() ? 0 : rows.first().value(0).toInt();
    return {};
}

Outcome<> executeAll(Context &c, const QStringList &statements)
{
    for (const QString &sql : statements)
        if (Outcome<> done = execute(c, sql); !done)
            return done;
    return {};
}

Outcome<> executeTemplates(Context &c, const QStringList &templates, const QString &table)
{
    for (const QString &t : templates)
        if (Outcome<> done = execute(c, applyTemplate(t, table)); !done)
            return done;
    return {};
}

Outcome<> perform(Context &c, const Action &a)
{
    switch (a.kind) {
    case Kind::Run:
        return execute(c, a.sql);
    case Kind::EachTable:
        for (const QString &table : a.tables)
            if (Outcome<> done = executeTemplates(c, a.statements, table); !done)
                return done;
        return {};
    case Kind::IfShorter: {
        int length = 0;
        Outcome<> read = readRows(c, a.sql, {}, nullptr);
        if (read)
            read = declaredLength(c, a.table, a.column, &length);
        if (!read)
            return read;
        return length >= a.limit ? Outcome<>() : executeAll(c, a.statements);
    }
    case Kind::IfFewerColumns: {
        int columns = 0;
        if (Outcome<> read = readRows(c, a.sql, {}, nullptr, &columns); !read)
            return read;
        return columns >= a.limit ? Outcome<>() : executeAll(c, a.statements);
    }
    case Kind::IfColumnMissing:
        for (const QString &table : a.tables)
            if (Outcome<> done = execute(c, guardedBlock(table, a.column, applyTemplate(a.sql, table))); !done)
                return done;
        return {};
    case Kind::IfNoGenerator:
        for (const QString &table : a.tables) {
            QList<QVariantList> rows;
            if (Outcome<> done = readRows(c, u"SELECT count (*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"_s,
                                          {u"GEN_"_s + table + u"_ID"_s}, &rows);
                !done)
                return done;
            if (rows.value(0).value(0).toInt() == 0)
                if (Outcome<> made = executeTemplates(c, a.statements, table); !made)
                    return made;
        }
        return {};
    case Kind::Call:
        return a.routine(c);
    }
    return Outcome<>::failure(u"Der Schritt ist unbekannt."_s);
}

// --- Row-by-row steps ----------------------------------------------------------------------

QVariant unscrambled(const QVariant &scrambled)
{
    if (scrambled.isNull())
        return scrambled;
    return fromCp1252(entschluesseln(toCp1252(scrambled.toString())));
}

// The older layout stored names and address scrambled and the birth date moved by a fixed
// number of days; every row is restored, SCHUELER also gets its identity digest.
Outcome<> unscramble(Context &c, const QString &table, bool withHash)
{
    QList<QVariantList> rows;
    if (Outcome<> done = readRows(
            c, u"SELECT ID, VORNAME, NAME, ANSCHRIFT, GEBURTSDATUM FROM %1 ORDER BY ID"_s.arg(table), {}, &rows);
        !done)
        return done;
    const QString update = u"UPDATE %1 SET VORNAME = ?, NAME = ?, ANSCHRIFT = ?, GEBURTSDATUM = ?%2 WHERE ID = ?"_s.arg(
        table, withHash ? u", HASHWERT = ?"_s : QString());
    for (const QVariantList &row : rows) {
        const QVariant vorname = unscrambled(row.at(1));
        const QVariant name = unscrambled(row.at(2));
        const QVariant anschrift = unscrambled(row.at(3));
        const QVariant born =
            row.at(4).isNull() ? row.at(4) : QVariant(row.at(4).toDate().addDays(-OLD_BIRTH_DATE_OFFSET_DAYS));
        QVariantList values {vorname, name, anschrift, born};
        if (withHash)
            values.append(identityHash(vorname.toString(), name.toString(), born.toDate()));
        values.append(row.at(0));
        if (Outcome<> done = execute(c, update, values); !done)
            return done;
    }
    return {};
}

// Unlike every other step, this one cannot run twice over the same rows: a second run would
// scramble again what the first restored. So its rows change together or not at all, and a
// step that broke off leaves the data as the older layout had them for the next start.
Outcome<> unscrambleStudents(Context &c)
{
    return Transaction::run(c.db, [&] {
        Outcome<> done = unscramble(c, u"SCHUELER"_s, true);
        if (done)
            done = unscramble(c, u"STAMMDATEN"_s, false);
        return done;
    });
}

Outcome<> askForSchoolData(Context &c)
{
    const QString text = u"Bitte Logo und Text der Schule unter Einstellungen anpassen!"_s;
    if (c.tell)
        c.tell(text);
    else
        c.notes.append(text);
    return {};
}

Outcome<> fillMissingHashes(Context &c)
{
    QList<QVariantList> rows;
    if (Outcome<> done = readRows(c,
                                  u"SELECT ID, VORNAME, NAME, GEBURTSDATUM FROM SCHUELER "
                                  u"WHERE HASHWERT IS NULL OR HASHWERT = '' ORDER BY ID"_s,
                                  {}, &rows);
        !done)
        return done;
    for (const QVariantList &row : rows) {
        const QString hash = identityHash(row.at(1).toString(), row.at(2).toString(), row.at(3).toDate());
        if (Outcome<> done = execute(c, u"UPDATE SCHUELER SET HASHWERT = ? WHERE ID = ?"_s, {hash, row.at(0)}); !done)
            return done;
    }
    return {};
}

// The text of an old environment column for its 8-bit successor: the stored bytes read as
// UTF-8, every character the 8-bit code page cannot hold replaced by '?'. The new columns
// are ISO8859_1, which lacks the code page's typographic characters (euro sign, curly
// quotes, dashes); the database refuses them, so they become '?' as well.
QVariant eightBitText(const QVariant &stored)
{
    if (stored.isNull())
        return QVariant(QMetaType::fromType<QString>());
    QString text = fromCp1252(toCp1252(
        stored.typeId() == QMetaType::QByteArray ? QString::fromUtf8(stored.toByteArray()) : stored.toString()));
    for (QChar &c : text)
        if (c.unicode() > 0xFF)
            c = u'?';
    return text;
}

// The four binary columns and the two text columns of the environment analysis move to
// the 8-bit text columns the screens use; the two text columns are copied as text. A row
// that has any text in the new columns already is the screens' and stays as it is, so that
// a step that broke off can run again without undoing what the teacher wrote since.
Outcome<> copyEnvironmentTexts(Context &c)
{
    QList<QVariantList> rows;
    if (Outcome<> done =
            readRows(c,
                     u"SELECT ID, FAMILIE, WOHNSITUATION, ZUSAMMENARBEIT, FREIZEIT, FOERDERUNG_AS, TESTERGEBNIS "
                     u"FROM UMFELD WHERE FAMILIE2 IS NULL AND WOHNSITUATION2 IS NULL AND ZUSAMMENARBEIT2 IS NULL "
                     u"AND FREIZEIT2 IS NULL AND FOERDERUNG_AS2 IS NULL AND TESTERGEBNIS2 IS NULL ORDER BY ID"_s,
                     {}, &rows);
        !done)
        return done;
    for (const QVariantList &row : rows) {
        QVariantList values;
        for (qsizetype i = 1; i < row.size(); ++i)
            values.append(eightBitText(row.at(i)));
        values.append(row.at(0));
        if (Outcome<> done =
                execute(c,
                        u"UPDATE UMFELD SET FAMILIE2 = ?, WOHNSITUATION2 = ?, ZUSAMMENARBEIT2 = ?, FREIZEIT2 = ?, "
                        u"FOERDERUNG_AS2 = ?, TESTERGEBNIS2 = ? WHERE ID = ?"_s,
                        values);
            !done)
            return done;
    }
    return {};
}

// --- The ladder ----------------------------------------------------------------------------

QStringList umfeldTextColumns()
{
    QStringList statements;
    for (const QString &column : {u"Familie2"_s, u"Wohnsituation2"_s, u"Zusammenarbeit2"_s, u"Freizeit2"_s,
                                  u"Foerderung_AS2"_s, u"Testergebnis2"_s})
        statements.append(u"ALTER TABLE UMFELD ADD %1 BLOB sub_type 1 character set ISO8859_1"_s.arg(column));
    return statements;
}

// Columns that steps 1.1.9 and 1.3.4 add to both SCHUELER and STAMMDATEN.
const QStringList PARENT_COLUMNS = {u"BILDUNGSGANG"_s,   u"ERZIEHUNGSB2"_s,         u"ANSCHRIFT_ERZ1"_s,
                                    u"ANSCHRIFT_ERZ2"_s, u"TELEFONNUMMER_ERZ1"_s,   u"TELEFONNUMMER_ERZ2"_s,
                                    u"MUTTERSPRACHE"_s,  u"MIGRATIONSHINTERGRUND"_s};
const QStringList SCHOOL_COLUMNS = {u"LOGO"_s, u"SCHULE"_s, u"SCHULTEXT1"_s, u"SCHULTEXT2"_s, u"SCHULTEXT3"_s};

QList<Step> buildLadder()
{
    return {
        {u"1.0.3"_s,
         {ifShorter(u"SELECT FOERDERART from FOERDERZIEL"_s, u"FOERDERZIEL"_s, u"FOERDERART"_s, 50,
                    u"ALTER TABLE FOERDERZIEL ALTER COLUMN FOERDERART TYPE VARCHAR(50) CHARACTER SET NONE"_s)},
         {atLeast(u"FOERDERZIEL"_s, u"FOERDERART"_s, 50)}},
        {u"1.0.6"_s, {call(unscrambleStudents)}},
        {u"1.0.7"_s, {call(askForSchoolData)}},
        {u"1.1.0"_s,
         {ifShorter(u"SELECT BEMERKUNG from KOOPERATION"_s, u"KOOPERATION"_s, u"BEMERKUNG"_s, 600,
                    u"ALTER DOMAIN D_BEMERKUNG TYPE VARCHAR(600) CHARACTER SET NONE"_s),
          eachTable(GERMAN, {SECOND_SUPPORT_SET}), eachTable(MATHEMATICS, {SECOND_SUPPORT_SET})},
         forEach(GERMAN + MATHEMATICS, {u"FOERDERBEREICH2"_s, u"FOERDERZIEL2"_s, u"MASSNAHMEN2"_s, u"EVALUATION2"_s})},
        {u"1.1.1"_s,
         {ifShorter(u"SELECT KLASSE from SCHULJAHRE"_s, u"SCHULJAHRE"_s, u"KLASSE"_s, 3,
                    u"ALTER TABLE SCHULJAHRE ALTER COLUMN KLASSE TYPE VARCHAR(3) CHARACTER SET NONE"_s),
          eachTable(ENGLISH, {createTableTemplate(), CREATE_GENERATOR, RESET_GENERATOR, TRIGGER})},
         forEach(ENGLISH, {})},
        {u"1.1.3"_s,
         {ifColumnMissing(ENGLISH, u"FELD18_8"_s, englishSectionsTemplate()),
          run(u"ALTER TABLE SCHUELER ADD Klasse VARCHAR(3) CHARACTER SET NONE"_s)},
         {columns(u"SCHUELER"_s, {u"KLASSE"_s})}},
        {u"1.1.5"_s,
         {run(u"ALTER TABLE STAMMDATEN ADD Beiblatt_Datum d_Date"_s)},
         {columns(u"STAMMDATEN"_s, {u"BEIBLATT_DATUM"_s})}},
        {u"1.1.9"_s,
         {run(u"ALTER TABLE STAMMDATEN ADD Schulleitung VARCHAR(20), ADD Bildungsgang VARCHAR(13), "
              u"ADD Erziehungsb2 D_STRING100, ADD Anschrift_Erz1 VARCHAR(80),ADD Anschrift_Erz2 VARCHAR(80), "
              u"ADD Telefonnummer_Erz1 VARCHAR(35), ADD Telefonnummer_Erz2 VARCHAR(35), "
              u"ADD Muttersprache VARCHAR(20), ADD Migrationshintergrund D_BOOLEAN_N"_s),
          run(u"ALTER TABLE SCHUELER ADD Bildungsgang VARCHAR(13), ADD Erziehungsb2 D_STRING100, "
              u"ADD Anschrift_Erz1 VARCHAR(80), ADD Anschrift_Erz2 VARCHAR(80),ADD Telefonnummer_Erz1 "
              u"VARCHAR(35), "
              u"ADD Telefonnummer_Erz2 VARCHAR(35), ADD Muttersprache VARCHAR(20), "
              u"ADD Migrationshintergrund D_BOOLEAN_N"_s),
          run(u"ALTER TABLE UMFELD ADD Foerderung_AS BLOB sub_type text character set utf8"_s),
          run(u"ALTER TABLE FOERDERZIEL ALTER COLUMN Foerderbereich TYPE D_FOERDER, "
              u"ALTER COLUMN Foerderziel TYPE D_FOERDER, ALTER COLUMN Massnahmen TYPE D_FOERDER, "
              u"ALTER COLUMN Evaluation TYPE D_FOERDER"_s)},
         {columns(u"STAMMDATEN"_s, PARENT_COLUMNS + QStringList {u"SCHULLEITUNG"_s}),
          columns(u"SCHUELER"_s, PARENT_COLUMNS), columns(u"UMFELD"_s, {u"FOERDERUNG_AS"_s}),
          ofDomain(u"FOERDERZIEL"_s, {u"FOERDERBEREICH"_s, u"FOERDERZIEL"_s, u"MASSNAHMEN"_s, u"EVALUATION"_s},
                   u"D_FOERDER"_s)}},
        {u"1.2.0"_s,
         {run(u"ALTER TABLE STAMMDATEN ALTER Erziehungsb2 POSITION 12, ALTER Anschrift_Erz1 POSITION 15, "
              u"ALTER Anschrift_Erz2 POSITION 16,ALTER Bildungsgang POSITION 19, "
              u"ALTER Telefonnummer_Erz1 POSITION 23, ALTER Telefonnummer_Erz2 POSITION 24, "
              u"ALTER Schulleitung POSITION 30"_s),
          run(u"ALTER TABLE SCHUELER ALTER Erziehungsb2 POSITION 11, ALTER Anschrift_Erz1 POSITION 14, "
              u"ALTER Anschrift_Erz2 POSITION 15,ALTER Bildungsgang POSITION 18, "
              u"ALTER Telefonnummer_Erz1 POSITION 22, ALTER Telefonnummer_Erz2 POSITION 23, "
              u"ALTER Klasse POSITION 32"_s),
          run(u"ALTER TABLE UMFELD ALTER Foerderung_AS POSITION 8"_s)}},
        {u"1.2.1"_s, {call(fillMissingHashes)}},
        {u"1.2.2"_s,
         {ifFewerColumns(u"SELECT * from UMFELD"_s, 10, umfeldTextColumns()), call(copyEnvironmentTexts),
          ifNoGenerator(ENGLISH, {CREATE_GENERATOR, TRIGGER})}},
        {u"1.2.4"_s,
         {run(u"DELETE FROM UMFELD t1 WHERE EXISTS (SELECT 1 FROM UMFELD t2 WHERE t1.Schueler_id = t2.Schueler_id "
              u"AND t1.RDB$DB_KEY > t2.RDB$DB_KEY);"_s)}},
        {u"1.2.5"_s,
         {run(u"ALTER TABLE SCHULJAHRE ALTER COLUMN SBJ TYPE VARCHAR(2) CHARACTER SET NONE"_s)},
         {atLeast(u"SCHULJAHRE"_s, u"SBJ"_s, 2)}},
        {u"1.2.8"_s,
         {run(u"ALTER TABLE STAMMDATEN ADD GESPERRT D_BOOLEAN_N"_s)},
         {columns(u"STAMMDATEN"_s, {u"GESPERRT"_s})}},
        {u"1.2.9"_s,
         {run(u"ALTER TABLE STAMMDATEN ALTER COLUMN BEMERKUNG1 TYPE D_BEMERKUNG"_s),
          run(u"ALTER TABLE STAMMDATEN ALTER COLUMN BEMERKUNG2 TYPE D_BEMERKUNG"_s)},
         {ofDomain(u"STAMMDATEN"_s, {u"BEMERKUNG1"_s, u"BEMERKUNG2"_s}, u"D_BEMERKUNG"_s)}},
        {u"1.3.4"_s,
         {run(u"ALTER TABLE STAMMDATEN ADD LOGO VARCHAR(100), ADD SCHULE VARCHAR(32), ADD SCHULTEXT1 VARCHAR(50), "
              u"ADD SCHULTEXT2 VARCHAR(50), ADD SCHULTEXT3 VARCHAR(50)"_s),
          run(u"ALTER TABLE SCHUELER ADD LOGO VARCHAR(100), ADD SCHULLEITUNG VARCHAR(20), ADD SCHULE "
              u"VARCHAR(32), "
              u"ADD SCHULTEXT1 VARCHAR(50), ADD SCHULTEXT2 VARCHAR(50), ADD SCHULTEXT3 VARCHAR(50)"_s),
          eachTable(behaviourTables(),
                    {u"ALTER TABLE CONVERT ADD Entwicklungsverlauf BLOB sub_type text "
                     u"character set utf8"_s})},
         QList<Check> {columns(u"STAMMDATEN"_s, SCHOOL_COLUMNS),
                       columns(u"SCHUELER"_s, SCHOOL_COLUMNS + QStringList {u"SCHULLEITUNG"_s})}
             + forEach(behaviourTables(), {u"ENTWICKLUNGSVERLAUF"_s})},
        {u"1.3.7"_s,
         {run(u"ALTER TABLE SCHUELER ADD iHelfer D_BOOLEAN_N"_s),
          run(u"ALTER TABLE Stammdaten ADD iHelfer D_BOOLEAN_N"_s)},
         forEach({u"SCHUELER"_s, u"STAMMDATEN"_s}, {u"IHELFER"_s})},
        {u"1.3.9"_s,
         {run(u"ALTER TABLE SCHUELER ADD email VARCHAR(60)"_s), run(u"ALTER TABLE Stammdaten ADD email VARCHAR(60)"_s)},
         forEach({u"SCHUELER"_s, u"STAMMDATEN"_s}, {u"EMAIL"_s})},
        {u"1.4.2"_s,
         {run(u"ALTER TABLE SCHUELER ADD bMassnahmen D_STRING100"_s),
          run(u"ALTER TABLE Stammdaten ADD bMassnahmen D_STRING100"_s)},
         forEach({u"SCHUELER"_s, u"STAMMDATEN"_s}, {u"BMASSNAHMEN"_s})},
    };
}

Outcome<> addMissingLookupIndexes(Context &c)
{
    for (const Schema::Table &table : Schema::tables()) {
        const Schema::LookupIndex index = Schema::lookupIndex(table);
        if (index.name.isEmpty())
            continue;
        QSqlQuery query(c.db);
        query.prepare(u"select (select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?), "
                      u"(select count(*) from RDB$INDICES where RDB$INDEX_NAME = ?) from RDB$DATABASE"_s);
        query.addBindValue(table.name.toUpper());
        query.addBindValue(index.name.toUpper());
        if (!query.exec() || !query.next())
            return Outcome<>::failure(clientText(query.lastError()));
        const bool tableExists = query.value(0).toInt() > 0;
        const bool indexExists = query.value(1).toInt() > 0;
        query.finish();
        if (tableExists && !indexExists)
            if (Outcome<> made = execute(c, index.statement); !made)
                return made;
    }
    return {};
}

// The columns of the database's own tables as the system tables describe them.
struct LayoutInfo
{
    struct Field
    {
        QString source; // domain, or the system's name for an inline type
        int length = 0; // declared characters of a text column
    };
    QHash<QString, Field> fields; // by "TABLE.COLUMN"
    QSet<QString> tables;

    bool holds(const Check &check) const
    {
        const QString table = check.table.toUpper();
        if (!tables.contains(table))
            return false;
        for (const QString &column : check.columns) {
            const auto field = fields.constFind(table + u'.' + column.toUpper());
            if (field == fields.constEnd() || (!check.domain.isEmpty() && field->source != check.domain)
                || field->length < check.minLength)
                return false;
        }
        return true;
    }

    bool holds(const Step &step) const
    {
        return std::all_of(step.present.begin(), step.present.end(), [this](const Check &c) { return holds(c); });
    }
};

Outcome<> readLayout(Context &c, LayoutInfo *layout)
{
    QList<QVariantList> rows;
    if (Outcome<> done =
            readRows(c,
                     u"select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), trim(rf.rdb$field_source), "
                     u"coalesce(f.rdb$character_length, f.rdb$field_length / cs.rdb$bytes_per_character, 0) "
                     u"from rdb$relation_fields rf join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                     u"join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                     u"left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
                     u"where coalesce(r.rdb$system_flag, 0) = 0"_s,
                     {}, &rows);
        !done)
        return done;
    for (const QVariantList &row : rows) {
        const QString table = row.at(0).toString();
        layout->tables.insert(table);
        layout->fields.insert(table + u'.' + row.at(1).toString(), {row.at(2).toString(), row.at(3).toInt()});
    }
    return {};
}

const QString VERSION_GENERATOR = QString::fromUtf16(Schema::VERSION_GENERATOR);

// The version the database keeps itself; *exists is false for a database made by an older
// program, which keeps none.
Outcome<> readRecordedVersion(Context &c, bool *exists, QString *version)
{
    QList<QVariantList> rows;
    if (Outcome<> done = readRows(c, u"SELECT count(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"_s,
                                  {VERSION_GENERATOR}, &rows);
        !done)
        return done;
    *exists = rows.value(0).value(0).toInt() > 0;
    if (!*exists)
        return {};
    rows.clear();
    // The name comes from the program's own constant.
    if (Outcome<> done = readRows(c, u"SELECT GEN_ID(%1, 0) FROM RDB$DATABASE"_s.arg(VERSION_GENERATOR), {}, &rows);
        !done)
        return done;
    *version = Schema::versionText(rows.value(0).value(0).toLongLong());
    return {};
}

Outcome<> recordVersion(Context &c, bool *exists, const QString &version)
{
    if (!*exists) {
        if (Outcome<> done = execute(c, u"CREATE GENERATOR "_s + VERSION_GENERATOR); !done)
            return done;
        *exists = true;
    }
    return execute(c, u"SET GENERATOR %1 TO %2"_s.arg(VERSION_GENERATOR).arg(Schema::versionNumber(version)));
}

const QList<Step> &ladder()
{
    static const QList<Step> steps = buildLadder();
    return steps;
}

} // namespace

QStringList stepVersions()
{
    QStringList versions;
    for (const Step &step : ladder())
        versions.append(step.version);
    return versions;
}

bool isDue(QStringView stored, QStringView stepVersion)
{
    return stored.isEmpty() || stored.compare(stepVersion) < 0;
}

QString applyTemplate(QStringView statementTemplate, QStringView table)
{
    return statementTemplate.toString().replace(u"CONVERT"_s, table.toString(), Qt::CaseSensitive);
}

namespace {

// The ladder on context's connection; a failure with the text of the step that failed.
Outcome<> climb(Context &context, Settings &settings, const QString &pfad)
{
    // The database's own record wins over the settings file: the file may be missing, empty
    // or belong to another database, for a database file alone is copied to another computer.
    bool recorded = false;
    QString recordedVersion;
    if (Outcome<> read = readRecordedVersion(context, &recorded, &recordedVersion); !read)
        return read;
    QString reached = recorded ? recordedVersion : settings.CONVERT;

    // Stores how far the database is, in the database and in the settings file. A step that
    // is done but not recorded would run again at the next start and fail there; the ladder
    // stops rather than widen that gap.
    const auto store = [&](const QString &version) {
        if (!recorded || recordedVersion != version) {
            if (Outcome<> recordedNow = recordVersion(context, &recorded, version); !recordedNow)
                return recordedNow;
            recordedVersion = version;
        }
        if (settings.CONVERT == version)
            return Outcome<>();
        settings.CONVERT = version;
        return schreibeconfig(settings, pfad);
    };

    const QList<Step> &steps = ladder();
    const bool anyDue =
        std::any_of(steps.begin(), steps.end(), [&](const Step &step) { return isDue(reached, step.version); });

    // Which changes the database shows already, read once before any step changes it. A step
    // whose change is there is passed over; a step that only changes rows or column order runs
    // only on a layout that no later step has touched, so that the rows of a newer database
    // are never treated as those of an older one (the unscrambling would garble every name).
    LayoutInfo layout;
    QString newestPresent;
    if (anyDue) {
        if (Outcome<> read = readLayout(context, &layout); !read)
            return read;
        for (const Step &step : steps)
            if (!step.present.isEmpty() && layout.holds(step))
                newestPresent = step.version;
    }

    bool stepsRan = false;
    for (const Step &step : steps) {
        if (!isDue(reached, step.version))
            continue;
        const bool alreadyThere = step.present.isEmpty() ? step.version < newestPresent : layout.holds(step);
        if (!alreadyThere) {
            stepsRan = true;
            for (const Action &action : step.actions) {
                if (Outcome<> done = perform(context, action); !done)
                    return done;
            }
        }
        reached = step.version;
        if (!alreadyThere)
            if (Outcome<> stored = store(reached); !stored)
                return stored;
    }
    if (Outcome<> stored = store(reached); !stored)
        return stored;

    // Tables the ladder made, and those of old layouts, may lack the look-up indexes that
    // keep reading a student's half-year from scanning the table.
    if (stepsRan)
        return addMissingLookupIndexes(context);
    return {};
}

} // namespace

Outcome<> run(QSqlDatabase db, Settings &settings, const QString &pfad, const Tell &tell)
{
    Context context {db, {}, tell};
    Outcome<> outcome = climb(context, settings, pfad);
    for (const QString &note : std::as_const(context.notes))
        outcome.addNote(note);
    return outcome;
}

} // namespace SchemaUpgrade
