/*
 * Tests the ladder of schema steps that brings an older Firebird database up to version 1.4.2. An
 * older database is made by taking the current Schema::tables() and undoing each entry of
 * changes() that is newer than the wanted version; olderStatements() turns the result into SQL.
 * The fixture runs those statements, fills in rows, calls SchemaUpgrade::run through upgrade() and
 * then looks at the layout, the rows, the settings file and the captured messages. readLayout()
 * and differences() compare an upgraded database with a freshly created one. The tests that go
 * through Startup::run work with their own folders and connections, since the program opens the
 * database itself there.
 */
#include "data/SchemaUpgrade.h"
#include "app/Startup.h"
#include "base/Cp1252.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "data/DataModule.h"
#include "data/FirebirdFile.h"
#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// GoogleTest finds PrintTo by argument-dependent lookup, so the function has to stand in the
// namespace of QString. These macros open that namespace when Qt is built with one and expand to
// nothing otherwise. A QStringList is printed element by element and so uses the same function.
QT_BEGIN_NAMESPACE
// Readable test failures for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Upper-case names as Schema::tables() and the system tables give them. olderStatements()
// recognises the English tables by this list, so a table left out here would be created in layouts
// that are older than it.
const QStringList ENGLISH = {u"ENGLISCH1"_s, u"ENGLISCH2"_s, u"ENGLISCH3"_s, u"ENGLISCH4"_s,
                             u"ENGLISCH5"_s, u"ENGLISCH6"_s, u"ENGLISCH7"_s};

QStringList secondSupportSetTables()
{
    // Thirteen tables, each of which gets four columns from step 1.1.0 in changes(). The layout
    // test walks the same list to work out the column order it expects after an upgrade.
    return {u"DEUTSCH10"_s,  u"DEUTSCH12"_s, u"DEUTSCH34"_s,  u"DEUTSCH56"_s,   u"DEUTSCH78"_s,
            u"DEUTSCH910"_s, u"MATHEZR10"_s, u"MATHEZR100"_s, u"MATHEZR1000"_s, u"MATHEU"_s,
            u"MATHE56"_s,    u"MATHE78"_s,   u"MATHE910"_s};
}

// What a step of the ladder changed in the layout, so that an older layout can be written
// by taking it back from the current one: a column the step added (olderType empty), or a
// column whose type it changed (olderType is the type before).
struct Change
{
    // The step that made the change. A layout whose version sorts before it gets the older form, a
    // layout of this version or a later one gets the current form.
    QString version;
    QString table;
    QString column;
    // Empty means that the column did not exist before the step. The text goes into CREATE TABLE
    // as it stands, so it must be a complete column type.
    QString olderType;
};

// Lists every difference olderStatements() has to undo. A new step that adds or changes a column
// needs its entries here; without them the older layouts would already contain the result of the
// step and the tests would no longer show whether it works.
QList<Change> changes()
{
    // One entry per column is assumed. If two entries matched the same column, olderStatements()
    // would let the later one in the list win, so a column changed by two steps could not be
    // described by simply adding a second entry in version order.
    QList<Change> list {
        {u"1.0.3"_s, u"FOERDERZIEL"_s, u"FOERDERART"_s, u"VARCHAR(30)"_s},
        {u"1.1.1"_s, u"SCHULJAHRE"_s, u"KLASSE"_s, u"VARCHAR(2)"_s},
        {u"1.1.3"_s, u"SCHUELER"_s, u"KLASSE"_s, {}},
        {u"1.1.5"_s, u"STAMMDATEN"_s, u"BEIBLATT_DATUM"_s, {}},
        {u"1.1.9"_s, u"STAMMDATEN"_s, u"SCHULLEITUNG"_s, {}},
        {u"1.1.9"_s, u"UMFELD"_s, u"FOERDERUNG_AS"_s, {}},
        {u"1.2.5"_s, u"SCHULJAHRE"_s, u"SBJ"_s, u"VARCHAR(1)"_s},
        {u"1.2.8"_s, u"STAMMDATEN"_s, u"GESPERRT"_s, {}},
        {u"1.2.9"_s, u"STAMMDATEN"_s, u"BEMERKUNG1"_s, u"VARCHAR(200)"_s},
        {u"1.2.9"_s, u"STAMMDATEN"_s, u"BEMERKUNG2"_s, u"VARCHAR(200)"_s},
        {u"1.3.4"_s, u"SCHUELER"_s, u"SCHULLEITUNG"_s, {}},
    };
    for (const QString &table : secondSupportSetTables())
        for (const QString &column : {u"FOERDERBEREICH2"_s, u"FOERDERZIEL2"_s, u"MASSNAHMEN2"_s, u"EVALUATION2"_s})
            list.append({u"1.1.0"_s, table, column, {}});
    // SCHUELER and STAMMDATEN received most of their later columns together. SCHULLEITUNG is the
    // exception: STAMMDATEN has it from 1.1.9, SCHUELER from 1.3.4, which is why it stands in the
    // fixed list above.
    for (const QString &table : {u"SCHUELER"_s, u"STAMMDATEN"_s}) {
        for (const QString &column :
             {u"BILDUNGSGANG"_s, u"ERZIEHUNGSB2"_s, u"ANSCHRIFT_ERZ1"_s, u"ANSCHRIFT_ERZ2"_s, u"TELEFONNUMMER_ERZ1"_s,
              u"TELEFONNUMMER_ERZ2"_s, u"MUTTERSPRACHE"_s, u"MIGRATIONSHINTERGRUND"_s})
            list.append({u"1.1.9"_s, table, column, {}});
        for (const QString &column : {u"LOGO"_s, u"SCHULE"_s, u"SCHULTEXT1"_s, u"SCHULTEXT2"_s, u"SCHULTEXT3"_s})
            list.append({u"1.3.4"_s, table, column, {}});
        list.append({u"1.3.7"_s, table, u"IHELFER"_s, {}});
        list.append({u"1.3.9"_s, table, u"EMAIL"_s, {}});
        list.append({u"1.4.2"_s, table, u"BMASSNAHMEN"_s, {}});
    }
    for (const QString &column : {u"FOERDERBEREICH"_s, u"FOERDERZIEL"_s, u"MASSNAHMEN"_s, u"EVALUATION"_s})
        list.append({u"1.1.9"_s, u"FOERDERZIEL"_s, column, u"VARCHAR(150)"_s});
    for (const QString &column : {u"FAMILIE2"_s, u"WOHNSITUATION2"_s, u"ZUSAMMENARBEIT2"_s, u"FREIZEIT2"_s,
                                  u"FOERDERUNG_AS2"_s, u"TESTERGEBNIS2"_s})
        list.append({u"1.2.2"_s, u"UMFELD"_s, column, {}});
    // The names are views on UTF-16 text and are converted with their explicit size, because a
    // view need not end in a zero character. They are put in upper case because olderStatements()
    // compares them exactly with table.name.
    for (std::u16string_view rating : Schema::RATING_TABLES)
        list.append({u"1.3.4"_s,
                     QString::fromUtf16(rating.data(), qsizetype(rating.size())).toUpper(),
                     u"ENTWICKLUNGSVERLAUF"_s,
                     {}});
    return list;
}

// A database layout as an older version of the program left it.
struct OlderLayout
{
    QString version; // the "Convert" that goes with it; empty: older than every step
    // English tables of an early version: sections 1 to 15 only, and no key generator and
    // trigger for the last two.
    bool earlyEnglishTables = false;
};

// Tells whether a layout was left before the given step was taken. The comparison is by
// characters, which gives version order as long as every number has one digit: "1.2.9" sorts
// before "1.3.4", but "1.10.0" would sort before "1.2.0". Equal versions give false, since a
// layout of 1.1.1 already contains what step 1.1.1 did.
bool before(const QString &layoutVersion, const QString &stepVersion)
{
    return layoutVersion.isEmpty() || layoutVersion < stepVersion;
}

// Builds the statements that create an empty database of the given layout, in the order they must
// run: domains first because column types name them, then for each table the table itself, its
// generator and the trigger that uses the generator.
QStringList olderStatements(const OlderLayout &layout)
{
    const QList<Change> all = changes();
    // Step 1.1.0 widened the domain D_BEMERKUNG from 400 to 600 characters. That is a change of a
    // domain and not of a column, so it is handled here and has no entry in changes().
    QStringList statements {
        u"CREATE DOMAIN D_FOERDER AS VARCHAR(200)"_s,
        before(layout.version, u"1.1.0"_s) ? u"CREATE DOMAIN D_BEMERKUNG AS VARCHAR(400)"_s
                                           : u"CREATE DOMAIN D_BEMERKUNG AS VARCHAR(600)"_s,
        u"CREATE DOMAIN D_STRING100 AS VARCHAR(100)"_s,
        u"CREATE DOMAIN D_BOOLEAN_N AS SMALLINT"_s,
        u"CREATE DOMAIN D_DATE AS DATE"_s,
    };
    for (const Schema::Table &table : Schema::tables()) {
        const bool english = ENGLISH.contains(table.name);
        // Step 1.1.1 creates the English tables, so an older layout has neither the tables nor
        // their generators and triggers. Leaving the loop body here skips all three.
        if (english && before(layout.version, u"1.1.1"_s))
            continue;
        QStringList columns;
        for (const Schema::Column &column : table.columns) {
            QString type = column.type;
            bool present = true;
            // Example for layout 1.1.0: SCHUELER.KLASSE was added by 1.1.3 and is left out,
            // SCHULJAHRE.SBJ was changed by 1.2.5 and becomes VARCHAR(1), and
            // FOERDERZIEL.FOERDERART was changed by 1.0.3, which is not newer, and keeps its
            // current type.
            for (const Change &change : all) {
                if (change.table == table.name && change.column == column.name
                    && before(layout.version, change.version)) {
                    // An empty olderType makes the column absent; type is then empty too, but it
                    // is not used for a column that is left out.
                    present = !change.olderType.isEmpty();
                    type = change.olderType;
                }
            }
            // The section number is read from the column name: "FELD16_3" gives "FELD16" up to the
            // underscore and 16 after the first four letters, so the column is left out, while
            // "FELD15_8" stays.
            if (english && layout.earlyEnglishTables && column.name.startsWith(u"FELD"_s)
                && column.name.section(u'_', 0, 0).mid(4).toInt() > 15)
                present = false;
            if (present)
                columns.append(column.name + u' ' + type);
        }
        // ID is the primary key in every table. The constraint needs a NOT NULL column, which
        // comes from the type text of the schema.
        columns.append(u"CONSTRAINT PK_%1 PRIMARY KEY (ID)"_s.arg(table.name));
        statements.append(u"CREATE TABLE %1 (%2)"_s.arg(table.name, columns.join(u", ")));
        // The two tables exist in this layout, but inserting into them needs an explicit ID until
        // the ladder has supplied generator and trigger.
        if (layout.earlyEnglishTables && (table.name == u"ENGLISCH6"_s || table.name == u"ENGLISCH7"_s))
            continue;
        statements.append(u"CREATE GENERATOR GEN_%1_ID"_s.arg(table.name));
        // Name, type, position 10 and active state are part of what readLayout() reports about a
        // trigger. They have to agree with those of a new database, otherwise the comparison would
        // report a difference that no step caused. The body hands out a key when none is given.
        statements.append(u"CREATE TRIGGER %1_BI FOR %1 ACTIVE BEFORE INSERT POSITION 10 AS "
                          u"BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_%1_ID, 1); END"_s.arg(table.name));
    }
    return statements;
}

// A text as the older layout stored it: scrambled in the 8-bit code page.
QString scrambled(const QString &text)
{
    // The scrambling works on single bytes, so the text goes to the 8-bit code page first and
    // comes back as a string afterwards. Characters the code page lacks cannot make the round
    // trip, so test names have to stay within it.
    return fromCp1252(verschluesseln(toCp1252(text)));
}

// The layout a database reports through its system tables. Columns in position order as
// "NAME type"; the type is a domain name or the base type with length and character set.
struct Layout
{
    // Keyed by table name. The map keeps its keys sorted, which gives differences() a fixed order
    // of tables.
    QMap<QString, QStringList> tables;
    QStringList domains;
    QStringList generators;
    QStringList triggers;
};

// Runs a query and returns its first column as trimmed text, one entry per row. System tables pad
// names with blanks, so without trimming comparisons by name would fail. A null becomes an empty
// string, and a failed query is reported as a test failure and gives an empty list.
QStringList column(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    QStringList result;
    while (q.next())
        result.append(q.value(0).toString().trimmed());
    return result;
}

// Reads the layout from Firebird's system tables and skips system objects, so that what remains
// was created by the statements of the program or of the test. Indexes, constraints and trigger
// bodies are not read; a test that depends on them has to ask for them separately.
Layout readLayout(QSqlDatabase db)
{
    // Turns the numeric field type into a readable name. rdb$character_length counts characters
    // and not bytes, so VARCHAR(600) reads the same in UTF8 and NONE and the character set stands
    // beside it. A blob without a character set needs the coalesce, because joining text with null
    // gives null and would lose the whole entry. A type not listed still appears with its number.
    const QString baseType =
        u"case f.rdb$field_type when 7 then 'SMALLINT' when 8 then 'INTEGER' when 12 then 'DATE' "
        u"when 37 then 'VARCHAR(' || f.rdb$character_length || ') ' || trim(cs.rdb$character_set_name) "
        u"when 261 then 'BLOB SUB_TYPE ' || f.rdb$field_sub_type || coalesce(' ' || trim(cs.rdb$character_set_name), "
        u"'') "
        u"else 'type ' || f.rdb$field_type end"_s;
    Layout layout;
    for (const QString &table : column(
             db, u"select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0) = 0 order by 1"_s)) {
        // A column declared with a plain type gets an implicit domain whose name starts with RDB$;
        // for those the base type is written out. A column declared with a named domain shows the
        // domain's name, whose definition is compared through the domains list. NOT NULL and the
        // default follow, so KLASSE of SCHUELER may read "KLASSE VARCHAR(3) UTF8".
        layout.tables.insert(
            table,
            column(db,
                   u"select trim(rf.rdb$field_name) || ' ' || "
                   u"case when rf.rdb$field_source starting with 'RDB$' then "_s
                       + baseType
                       + u" else trim(rf.rdb$field_source) end || "
                         u"case when rf.rdb$null_flag = 1 then ' NOT NULL' else '' end || "
                         u"coalesce(' ' || upper(cast(rf.rdb$default_source as varchar(100))), '') "
                         u"from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                         u"left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
                         u"where rf.rdb$relation_name = ? order by rf.rdb$field_position"_s,
                   {table}));
    }
    // Reads the domains whose names start with D_, the prefix used by the CREATE DOMAIN statements
    // above. The implicit RDB$ domains carry generated names that differ between databases and
    // would make the comparison useless.
    layout.domains = column(db,
                            u"select trim(f.rdb$field_name) || ' ' || "_s + baseType
                                + u" from rdb$fields f left join rdb$character_sets cs "
                                  u"on cs.rdb$character_set_id = f.rdb$character_set_id "
                                  u"where f.rdb$field_name starting with 'D_' order by 1"_s);
    layout.generators = column(db,
                               u"select rdb$generator_name from rdb$generators "
                               u"where coalesce(rdb$system_flag, 0) = 0 order by 1"_s);
    // One entry holds name, table, type, position and the inactive flag. A trigger that was
    // created for another event, in another position or switched off therefore counts as different
    // although its name is right.
    layout.triggers = column(db,
                             u"select trim(rdb$trigger_name) || ' ' || trim(rdb$relation_name) || ' ' || "
                             u"rdb$trigger_type || ' ' || rdb$trigger_sequence || ' ' || "
                             u"coalesce(rdb$trigger_inactive, 0) from rdb$triggers "
                             u"where coalesce(rdb$system_flag, 0) = 0 order by 1"_s);
    return layout;
}

// The failure is recorded with EXPECT, because ASSERT cannot be used in a function that returns a
// value. A caller goes on with a closed connection, and its first statement fails as well.
QSqlDatabase openDatabase(const QString &connection, const QString &path)
{
    QSqlDatabase db = testsupport::openDatabase(connection, path);
    EXPECT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    return db;
}

// Every row of every table of the program, one line each in key order, every value written
// out (bytes in hexadecimal), so that two dumps differ when a single byte does.
QStringList allRows(QSqlDatabase db)
{
    QStringList lines;
    for (const Schema::Table &table : Schema::tables()) {
        // "select *" includes every column the table has at this moment, so a column added between
        // two dumps changes the line of each row of that table, not just changed values.
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(u"select * from %1 order by ID"_s.arg(table.name))) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                // Null is written as a word of its own, so a null that became an empty text is
                // noticed. Binary values are told apart by their type and go to hexadecimal, which
                // avoids decoding them as text.
                values.append(v.isNull()                                ? u"<null>"_s
                                  : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                        : v.toString());
            }
            lines.append(table.name + u": "_s + values.join(u" | "_s));
        }
    }
    return lines;
}

// The layout of a database the program creates today.
const Layout &currentLayout()
{
    // Created at the first call and kept for the rest of the run, so the fresh database is built
    // once for all comparisons. The layout is plain data and does not depend on the folder or the
    // connection, both of which end with the lambda.
    static const Layout layout = [] {
        testsupport::TempFolder folder;
        testsupport::createDatabase(folder.file(u"SCHULE.FDB"_s));
        const QString connection = u"fresh-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        Layout result;
        {
            // The inner block ends the life of db before removeDatabase() is called. Qt requires
            // that no QSqlDatabase object still refers to a connection when it is removed.
            QSqlDatabase db = openDatabase(connection, folder.file(u"SCHULE.FDB"_s));
            result = readLayout(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return result;
    }();
    return layout;
}

// The entries of a column or domain list that describe name.
QStringList described(const QStringList &entries, const QString &name)
{
    QStringList result;
    for (const QString &e : entries)
        if (e.section(u' ', 0, 0) == name)
            result.append(e);
    return result;
}

QStringList names(const QStringList &entries)
{
    QStringList result;
    for (const QString &e : entries)
        result.append(e.section(u' ', 0, 0));
    return result;
}

// The differences between two layouts, one line each.
QStringList differences(const Layout &upgraded, const Layout &fresh)
{
    QStringList lines;
    for (const QString &table : fresh.tables.keys()) {
        if (!upgraded.tables.contains(table)) {
            lines.append(table + u": missing"_s);
            continue;
        }
        const QStringList &have = upgraded.tables.value(table);
        const QStringList &want = fresh.tables.value(table);
        for (const QString &c : want)
            if (!have.contains(c))
                lines.append(table + u": fresh "_s + c + u", upgraded "_s
                             + described(have, c.section(u' ', 0, 0)).join(u"; "_s));
        // Looks for the name and not for the whole entry. A column that exists on both sides with
        // different types was already reported by the loop before and would otherwise appear
        // twice.
        for (const QString &c : have)
            if (described(want, c.section(u' ', 0, 0)).isEmpty())
                lines.append(table + u": extra "_s + c);
        // A missing or extra column also makes the name lists unequal, so such a fault produces an
        // order line in addition to its own line.
        if (names(have) != names(want))
            lines.append(table + u": order "_s + names(have).join(u' '));
    }
    for (const QString &table : upgraded.tables.keys())
        if (!fresh.tables.contains(table))
            lines.append(table + u": extra table"_s);
    for (const QString &d : fresh.domains)
        if (!upgraded.domains.contains(d))
            lines.append(u"domain: fresh "_s + d + u", upgraded "_s
                         + described(upgraded.domains, d.section(u' ', 0, 0)).join(u"; "_s));
    if (upgraded.generators != fresh.generators)
        lines.append(u"generators: "_s + upgraded.generators.join(u' '));
    if (upgraded.triggers != fresh.triggers)
        lines.append(u"triggers: "_s + upgraded.triggers.join(u' '));
    return lines;
}

// Holds one database file, its connection and the settings of one test. A test first calls
// createOlder() or createCurrent(), then works through exec(), rows() and upgrade(). The tests use
// the same connection for preparing, upgrading and checking.
class SchemaUpgradeTest : public ::testing::Test
{
protected:
    void TearDown() override { closeDatabase(); }

    QString databasePath() const { return folder.file(u"SCHULE.FDB"_s); }

    // Creates the empty file and runs the whole layout in one transaction. The ASSERT macros leave
    // this function only, not the test that called it, which is why several tests check a column
    // count right afterwards. A refused statement is reported by exec() and the loop goes on.
    void createOlder(const OlderLayout &layout)
    {
        ASSERT_TRUE(testsupport::succeeded(FirebirdFile::create(databasePath())));
        db = openDatabase(connection, databasePath());
        ASSERT_TRUE(db.transaction());
        for (const QString &statement : olderStatements(layout))
            exec(statement);
        ASSERT_TRUE(db.commit());
    }

    void createCurrent()
    {
        testsupport::createDatabase(databasePath());
        db = openDatabase(connection, databasePath());
    }

    // May be called more than once: a test that uses several databases calls it after each one,
    // and TearDown calls it again, when db is already invalid.
    void closeDatabase()
    {
        if (!db.isValid())
            return;
        db.close();
        // Assigning an empty object drops the fixture's reference to the connection. This has to
        // happen before removeDatabase(), which otherwise finds the connection still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }

    // Returns the first value of the first row, or an invalid QVariant when the statement has no
    // result. "insert ... returning ID" therefore gives the new key. A refused statement adds a
    // failure but does not end the test; its value reads as 0 through toInt().
    QVariant exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.isSelect() && q.next() ? q.value(0) : QVariant();
    }

    // The caller gives the number of columns it selected. The values keep their types and nulls,
    // unlike those of column(), so dates and nulls can be checked.
    QList<QVariantList> rows(const QString &sql, int columns)
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        QList<QVariantList> result;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < columns; ++i)
                row.append(q.value(i));
            result.append(row);
        }
        return result;
    }

    // The argument is the version the settings claim, which need not fit the database that was
    // created; some tests depend on just that. A false result means that the ladder stopped, and
    // the error is then found in messages.
    bool upgrade(const QString &convert)
    {
        settings.CONVERT = convert;
        // Shown as the start of the program shows it.
        return Messages::show(SchemaUpgrade::run(db, settings, folder.path(), &Messages::information));
    }

    // Reads the file and not the settings object, because the two can differ when storing fails. A
    // missing file has its own text; QSettings alone would return an empty value and hide the
    // difference from an empty Convert.
    QString storedConvert() const
    {
        if (!QFile::exists(folder.file(u"Einstellungen.ini"_s)))
            return u"<no file>"_s;
        return QSettings(folder.file(u"Einstellungen.ini"_s), QSettings::IniFormat)
            .value(u"System/Convert"_s)
            .toString();
    }

    // Gives 0 for a table that does not exist, so the tests also use it to show that a table has
    // not been created yet.
    int columnCount(const QString &table)
    {
        return exec(u"select count(*) from rdb$relation_fields where rdb$relation_name = ?"_s, {table}).toInt();
    }

    // Supplies the folder for both SCHULE.FDB and Einstellungen.ini. It is declared before db and
    // is therefore destroyed after it.
    testsupport::TempFolder folder;
    testsupport::MessageCapture messages;
    Settings settings;
    // Connection names are global to the process. A new UUID for each fixture object keeps tests
    // from replacing each other's connection.
    QString connection = u"upgrade-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db;
};

const QString SCHOOL_DATA_MESSAGE = u"Bitte Logo und Text der Schule unter Einstellungen anpassen!"_s;

TEST(SchemaUpgradeRules, ladderHasTheNineteenStepsInVersionOrder)
{
    const QStringList versions = SchemaUpgrade::stepVersions();
    EXPECT_EQ(versions,
              (QStringList {u"1.0.3"_s, u"1.0.6"_s, u"1.0.7"_s, u"1.1.0"_s, u"1.1.1"_s, u"1.1.3"_s, u"1.1.5"_s,
                            u"1.1.9"_s, u"1.2.0"_s, u"1.2.1"_s, u"1.2.2"_s, u"1.2.4"_s, u"1.2.5"_s, u"1.2.8"_s,
                            u"1.2.9"_s, u"1.3.4"_s, u"1.3.7"_s, u"1.3.9"_s, u"1.4.2"_s}));
    // Ties the last step to the version of the schema. A new step and a new Schema::VERSION have
    // to come together, or this check fails.
    EXPECT_EQ(versions.last(), QString::fromUtf16(Schema::VERSION));
}

TEST(SchemaUpgradeRules, stepRunsWhenTheStoredVersionIsEmptyOrSortsBeforeIt)
{
    // The cases include stored texts that are no full version. "1" is the beginning of "1.0.3" and
    // sorts before it, a blank sorts before any digit, and "2" sorts after every step that starts
    // with 1, so no step would be due.
    struct Case
    {
        QString stored;
        QString step;
        bool due;
    };
    const Case cases[] = {
        {{}, u"1.0.3"_s, true},
        {u"1.0.3"_s, u"1.0.3"_s, false},
        {u"1.0.3"_s, u"1.0.6"_s, true},
        {u"1.2.9"_s, u"1.3.4"_s, true},
        {u"1.3.4"_s, u"1.2.9"_s, false},
        {u"1.4.2"_s, u"1.4.2"_s, false},
        // Plain text order: a value that is no version at all still compares by its characters.
        {u"2"_s, u"1.4.2"_s, false},
        {u"1"_s, u"1.0.3"_s, true},
        {u" "_s, u"1.0.3"_s, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SchemaUpgrade::isDue(c.stored, c.step), c.due)
            << "stored '" << c.stored.toStdString() << "', step " << c.step.toStdString();
}

// The name is replaced inside longer identifiers as well, which is how one template yields table,
// trigger, generator and key names. The comparison is case-sensitive, and two names side by side
// are both replaced: "CONVERTCONVERT" becomes "TT".
TEST(SchemaUpgradeRules, templateReplacesEveryUpperCaseConvertAndNothingElse)
{
    EXPECT_EQ(SchemaUpgrade::applyTemplate(u"CREATE OR ALTER TRIGGER CONVERT_BI FOR CONVERT AS "
                                           u"NEW.ID = GEN_ID(GEN_CONVERT_ID,1); PK_CONVERT",
                                           u"ENGLISCH3"),
              u"CREATE OR ALTER TRIGGER ENGLISCH3_BI FOR ENGLISCH3 AS NEW.ID = GEN_ID(GEN_ENGLISCH3_ID,1); "
              u"PK_ENGLISCH3"_s);
    EXPECT_EQ(SchemaUpgrade::applyTemplate(u"Convert convert CONVERTCONVERT", u"T"), u"Convert convert TT"_s);
}

TEST_F(SchemaUpgradeTest, databaseOfTheOldestLayoutBecomesTheCurrentOne)
{
    createOlder({});
    // Confirms the starting point. UMFELD has seven entries in changes(), so the oldest layout
    // shows 8 columns, and the English tables must not exist yet.
    ASSERT_EQ(columnCount(u"UMFELD"_s), 8);
    ASSERT_EQ(columnCount(u"ENGLISCH1"_s), 0);

    // Students as the oldest layout stored them: names and address scrambled, birth dates
    // moved by the layout's offset. The address "52 Ring" scrambles to two code-0 characters.
    struct Student
    {
        QString vorname;
        QString name;
        QVariant anschrift;
        QVariant born;
    };
    const Student students[] = {
        {u"Anna"_s, u"Müller"_s, u"52 Ring"_s, QDate(2012, 3, 5)},
        {u"Jürgen"_s, u"Weiß-Öztürk"_s, u"Lange Straße 7"_s, QDate(2010, 12, 31)},
        {u"Zoë"_s, u"Ng"_s, QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QDate>())},
    };
    QList<int> ids;
    for (const Student &s : students) {
        // The date is moved forward by the offset that the ladder has to take off again. The null
        // date of the third student stays null, which checks that the step does not invent a date.
        const QVariant stored =
            s.born.isNull() ? s.born : QVariant(s.born.toDate().addDays(SchemaUpgrade::OLD_BIRTH_DATE_OFFSET_DAYS));
        const QVariant anschrift = s.anschrift.isNull() ? s.anschrift : QVariant(scrambled(s.anschrift.toString()));
        ids.append(exec(u"insert into SCHUELER (VORNAME, NAME, ANSCHRIFT, GEBURTSDATUM, ARCHIVIERT) "
                        u"values (?, ?, ?, ?, 0) returning ID"_s,
                        {scrambled(s.vorname), scrambled(s.name), anschrift, stored})
                       .toInt());
        exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, VORNAME, NAME, ANSCHRIFT, GEBURTSDATUM) "
             u"values (?, '2009/10-1', ?, ?, ?, ?)"_s,
             {ids.last(), scrambled(s.vorname), scrambled(s.name), anschrift, stored});
    }
    // Makes sure that the database really returns the two code-0 characters. If they were lost on
    // the way in, the check of the restored address would test something else.
    ASSERT_EQ(exec(u"select ANSCHRIFT from SCHUELER where ID = ?"_s, {ids.at(0)}).toString(), scrambled(u"52 Ring"_s));
    ASSERT_EQ(scrambled(u"52 Ring"_s).left(2), QString(2, QChar(0)));

    // Environment rows: two for the first student, three for the second, one for the third.
    const QByteArray family = u"Großeltern – „Oma“ € ✓ 漢"_s.toUtf8();
    // The owners are mixed on purpose of the check: the first rows of the three students stand at
    // positions 0, 1 and 3 of this list, and these are the IDs expected to remain after the
    // ladder.
    const int umfeldOwners[] = {ids.at(0), ids.at(1), ids.at(0), ids.at(2), ids.at(1), ids.at(1)};
    QList<int> umfeldIds;
    // FAMILIE gets UTF-8 bytes with the owner's ID at the end, so the text also shows to which
    // student a row belongs. TESTERGEBNIS is bound as a string.
    for (int owner : umfeldOwners)
        umfeldIds.append(exec(u"insert into UMFELD (SCHUELER_ID, SCHULJAHR, FAMILIE, WOHNSITUATION, TESTERGEBNIS) "
                              u"values (?, '2009/10-1', ?, ?, ?) returning ID"_s,
                              {owner, family + QByteArray::number(owner), QByteArray("Wohnung"), u"Test für ✓"_s})
                             .toInt());

    // Short columns with text in them.
    exec(u"insert into FOERDERZIEL (SCHUELER_ID, FOERDERART) values (?, 'Arbeitsverhalten')"_s, {ids.at(0)});
    exec(u"insert into KOOPERATION (SCHUELER_ID, SCHULJAHR, BEMERKUNG) values (?, '2009/10-1', ?)"_s,
         {ids.at(0), u"Größere Ruhe"_s});
    exec(u"insert into SCHULJAHRE (SCHUELER_ID, SBJ, KLASSE) values (?, '3', '4a')"_s, {ids.at(0)});

    // The settings file holds the previous step while a step shows its message.
    QStringList shown;
    QString convertDuringMessage;
    // Replaces the capture of the fixture with one that also reads the settings file while the
    // message is being shown. That is the one moment at which the state between two steps can be
    // seen from outside.
    const Messages::Handler previous = Messages::setHandler([&](Messages::Kind, const QString &text, Messages::Answer) {
        shown.append(text);
        convertDuringMessage = storedConvert();
        return false;
    });
    const bool ok = upgrade(QString());
    // The handler refers to local variables, so it is taken back before the ASSERT, which may
    // leave the test and end their lives.
    Messages::setHandler(previous);
    ASSERT_TRUE(ok) << shown.join(u'\n').toStdString();

    EXPECT_EQ(shown, QStringList {SCHOOL_DATA_MESSAGE});
    // The message belongs to step 1.0.7, so 1.0.6 must already be in the file: each step is stored
    // when it is complete and not at the end of the ladder.
    EXPECT_EQ(convertDuringMessage, u"1.0.6"_s);
    EXPECT_EQ(settings.CONVERT, u"1.4.2"_s);
    EXPECT_EQ(storedConvert(), u"1.4.2"_s);

    // Names, address and birth date restored; the digest over the restored values.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Student &s = students[i];
        const auto row = rows(u"select VORNAME, NAME, ANSCHRIFT, GEBURTSDATUM, HASHWERT from SCHUELER where ID = "_s
                                  + QString::number(ids.at(i)),
                              5);
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(row[0][0].toString(), s.vorname);
        EXPECT_EQ(row[0][1].toString(), s.name);
        EXPECT_EQ(row[0][2].toString(), s.anschrift.toString());
        EXPECT_EQ(row[0][2].isNull(), s.anschrift.isNull());
        EXPECT_EQ(row[0][3].toDate(), s.born.toDate());
        // Without a birth date the digest covers the two names alone, "ZoëNg" for the third
        // student. The check with the literal "AnnaMüller05.03.2012" below pins the order of the
        // parts and the date format independently of this loop.
        const QString date = s.born.isNull() ? QString() : s.born.toDate().toString(u"dd.MM.yyyy"_s);
        EXPECT_EQ(row[0][4].toString(), Hashwert_8(QString(s.vorname + s.name + date)));
        const auto sheet = rows(u"select VORNAME, NAME, ANSCHRIFT, GEBURTSDATUM from STAMMDATEN where SCHUELER_ID = "_s
                                    + QString::number(ids.at(i)),
                                4);
        ASSERT_EQ(sheet.size(), 1);
        EXPECT_EQ(sheet[0][0].toString(), s.vorname);
        EXPECT_EQ(sheet[0][1].toString(), s.name);
        EXPECT_EQ(sheet[0][3].toDate(), s.born.toDate());
    }
    EXPECT_EQ(exec(u"select HASHWERT from SCHUELER where ID = ?"_s, {ids.at(0)}).toString(),
              Hashwert_8(u"AnnaMüller05.03.2012"));

    // One environment row per student: the first one each had; its texts moved to the 8-bit
    // columns with '?' for what they cannot hold (beyond ISO8859_1).
    EXPECT_EQ(column(db, u"select ID from UMFELD order by ID"_s),
              (QStringList {QString::number(umfeldIds.at(0)), QString::number(umfeldIds.at(1)),
                            QString::number(umfeldIds.at(3))}));
    const auto env = rows(u"select FAMILIE2, WOHNSITUATION2, ZUSAMMENARBEIT2, FOERDERUNG_AS2, TESTERGEBNIS2 "
                          u"from UMFELD where ID = "_s
                              + QString::number(umfeldIds.at(0)),
                          5);
    ASSERT_EQ(env.size(), 1);
    // Six characters become '?': the dash, both quotation marks, the euro sign, the tick and the
    // Chinese character. The "ß" exists in ISO8859_1 and stays, and the student's ID follows the
    // last replacement.
    EXPECT_EQ(env[0][0].toString(), u"Großeltern ? ?Oma? ? ? ?"_s + QString::number(ids.at(0)));
    EXPECT_EQ(env[0][1].toString(), u"Wohnung"_s);
    EXPECT_TRUE(env[0][2].isNull());
    // No older column was filled for these two, so null has to arrive as null and not as an empty
    // text.
    EXPECT_TRUE(env[0][3].isNull());
    EXPECT_EQ(env[0][4].toString(), u"Test für ?"_s);

    // Texts in the widened columns are kept, and the columns take their new lengths.
    EXPECT_EQ(exec(u"select BEMERKUNG from KOOPERATION"_s).toString(), u"Größere Ruhe"_s);
    EXPECT_EQ(exec(u"select FOERDERART from FOERDERZIEL"_s).toString(), u"Arbeitsverhalten"_s);
    // The updates are checks in themselves, because exec() reports a text that does not fit. Each
    // is too long for the older type: 50 characters against 30, 600 against 400, three against two
    // for KLASSE and two against one for SBJ.
    exec(u"update FOERDERZIEL set FOERDERART = ?"_s, {QString(50, u'x')});
    exec(u"update KOOPERATION set BEMERKUNG = ?"_s, {QString(600, u'x')});
    exec(u"update SCHULJAHRE set KLASSE = 'ABC', SBJ = '12'"_s);
    // Keys of the English tables the ladder created come from their generators.
    EXPECT_EQ(exec(u"insert into ENGLISCH7 (SCHUELER_ID, FELD19_8) values (?, 2) returning ID"_s, {ids.at(0)}).toInt(),
              1);
}

// The ladder's result next to a database the program creates today. What the ladder
// leaves different is listed with its reason; anything else is a fault of a step.
TEST_F(SchemaUpgradeTest, upgradedLayoutMatchesTheCurrentOneExceptForWhatTheLadderDeclaresOtherwise)
{
    // Pairs an older layout with the lines differences() is expected to return for it. An empty
    // list demands a complete match.
    struct Case
    {
        OlderLayout layout;
        QStringList expected;
    };

    QStringList secondSetOrder;
    for (const QString &table : secondSupportSetTables()) {
        // The second set of support texts is added at the end, after BEMERKUNG, while a new
        // database has BEMERKUNG last.
        QStringList order = names(currentLayout().tables.value(table));
        // BEMERKUNG is removed first and the place of FOERDERBEREICH2 is looked up afterwards, so
        // the index belongs to the shortened list. A fresh order ending in "EVALUATION2 BEMERKUNG"
        // becomes one in which BEMERKUNG stands directly before the second set.
        order.removeOne(u"BEMERKUNG"_s);
        order.insert(order.indexOf(u"FOERDERBEREICH2"_s), u"BEMERKUNG"_s);
        secondSetOrder.append(table + u": order "_s + order.join(u' '));
    }
    QStringList earlyEnglishOrder;
    for (const QString &table : ENGLISH) {
        // Sections 16 to 19 come after the support texts and BEMERKUNG.
        QStringList order = names(currentLayout().tables.value(table));
        // The late columns keep their order among themselves and move to the end as a group, which
        // is where ALTER TABLE ADD puts them when no position is given.
        const QStringList late = order.filter(QRegularExpression(u"^FELD(16|17|18|19)_"_s));
        for (const QString &n : late)
            order.removeOne(n);
        earlyEnglishOrder.append(table + u": order "_s + (order + late).join(u' '));
    }

    // The ladder declares three columns and one domain CHARACTER SET NONE where a new
    // database uses its default character set: the domain takes it, as do the columns the
    // ladder adds; a changed column keeps the character set it had.
    const QString bemerkungDomain =
        u"domain: fresh D_BEMERKUNG VARCHAR(600) UTF8, upgraded D_BEMERKUNG VARCHAR(600) NONE"_s;
    const QString schuelerKlasse = u"SCHUELER: fresh KLASSE VARCHAR(3) UTF8, upgraded KLASSE VARCHAR(3) NONE"_s;

    // Each layout starts between different steps. From 1.1.0 the domain and the second set are
    // already current and the English tables are made whole, which leaves KLASSE of SCHUELER. At
    // 1.2.9 that column exists too, in its current form, so nothing may differ.
    const Case cases[] = {
        {{}, QStringList {schuelerKlasse} + secondSetOrder + QStringList {bemerkungDomain}},
        {{u"1.1.0"_s}, {schuelerKlasse}},
        {{u"1.1.1"_s, true}, earlyEnglishOrder + QStringList {schuelerKlasse}},
        {{u"1.2.9"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            "layout of "
            + (c.layout.version.isEmpty() ? std::string("the oldest version") : c.layout.version.toStdString()));
        createOlder(c.layout);
        ASSERT_TRUE(upgrade(c.layout.version)) << messages.texts().join(u'\n').toStdString();
        QStringList expected = c.expected;
        QStringList actual = differences(readLayout(db), currentLayout());
        // The expected lines are grouped by reason and the actual ones by table, so both are
        // sorted before they are compared.
        expected.sort();
        actual.sort();
        EXPECT_EQ(actual, expected) << actual.join(u'\n').toStdString();
        // The connection is closed before its file is deleted, and the settings file goes as well.
        // The next case then starts with its own layout and without a stored version from the one
        // before.
        closeDatabase();
        QFile::remove(databasePath());
        QFile::remove(folder.file(u"Einstellungen.ini"_s));
    }
}

TEST_F(SchemaUpgradeTest, earlyEnglishTablesGetTheirLastSectionsAndMissingGeneratorsOnce)
{
    createOlder({u"1.1.1"_s, true});
    // With the generator at 5 the trigger gives the inserted row the key 6. The insert after the
    // upgrade must therefore get 7; a generator that was made again or reset would start from 1.
    exec(u"set generator GEN_ENGLISCH1_ID to 5"_s);
    exec(u"insert into ENGLISCH1 (SCHUELER_ID, FELD15_8) values (1, 3)"_s);
    // Sections 16 to 19 have eight columns each, so 32 of the 164 columns are absent here.
    ASSERT_EQ(columnCount(u"ENGLISCH1"_s), 132);

    ASSERT_TRUE(upgrade(u"1.1.1"_s)) << messages.texts().join(u'\n').toStdString();

    for (const QString &table : ENGLISH)
        EXPECT_EQ(columnCount(table), 164) << table.toStdString();
    // The existing generator was neither made again nor reset; the new ones start at 1.
    EXPECT_EQ(exec(u"insert into ENGLISCH1 (SCHUELER_ID) values (1) returning ID"_s).toInt(), 7);
    // ENGLISCH6 had no generator in this layout. A key of 1 shows that the ladder created both the
    // generator and the trigger that uses it.
    EXPECT_EQ(exec(u"insert into ENGLISCH6 (SCHUELER_ID) values (1) returning ID"_s).toInt(), 1);
    EXPECT_EQ(exec(u"select FELD15_8 from ENGLISCH1 where ID = 6"_s).toInt(), 3);
    EXPECT_EQ(messages.texts(), QStringList {});
}

// Step 1.1.1 creates the tables with all 19 sections here, while the later addition of sections 16
// to 19 finds them present and must leave them alone. Trying to add an existing column would be
// refused by the database and stop the ladder.
TEST_F(SchemaUpgradeTest, fromOneOneZeroTheEnglishTablesAreMadeWholeAndTheSectionGuardSkipsThem)
{
    createOlder({u"1.1.0"_s});
    ASSERT_TRUE(upgrade(u"1.1.0"_s)) << messages.texts().join(u'\n').toStdString();
    for (const QString &table : ENGLISH) {
        EXPECT_EQ(columnCount(table), 164) << table.toStdString();
        EXPECT_EQ(column(db,
                         u"select rdb$field_name from rdb$relation_fields where rdb$relation_name = ? "
                         u"and rdb$field_name starting with 'FELD19_'"_s,
                         {table})
                      .size(),
                  8);
    }
    // Steps before 1.1.1 did not run again: no message of step 1.0.7.
    EXPECT_EQ(messages.texts(), QStringList {});
    EXPECT_EQ(storedConvert(), u"1.4.2"_s);
    // The tables the ladder made are read by student and half-year through their index.
    for (const QString &table : ENGLISH)
        EXPECT_EQ(column(db,
                         u"select rdb$index_name from rdb$indices where rdb$relation_name = ? "
                         u"and rdb$index_name starting with 'IX_'"_s,
                         {table}),
                  QStringList {u"IX_"_s + table})
            << table.toStdString();
}

TEST_F(SchemaUpgradeTest, fromOneTwoNineOnlyTheLastFourStepsRun)
{
    createOlder({u"1.2.9"_s});
    // Data that an earlier step would change if it ran again.
    const int id = exec(u"insert into SCHUELER (VORNAME, NAME, GEBURTSDATUM) values (?, ?, ?) returning ID"_s,
                        {scrambled(u"Ida"_s), u"Kern"_s, QDate(2011, 1, 2)})
                       .toInt();
    exec(u"insert into UMFELD (SCHUELER_ID, FAMILIE) values (?, ?)"_s, {id, QByteArray("eins")});
    exec(u"insert into UMFELD (SCHUELER_ID, FAMILIE) values (?, ?)"_s, {id, QByteArray("zwei")});

    ASSERT_TRUE(upgrade(u"1.2.9"_s)) << messages.texts().join(u'\n').toStdString();

    EXPECT_EQ(storedConvert(), u"1.4.2"_s);
    EXPECT_EQ(messages.texts(), QStringList {});
    // The name is still scrambled, the date is unmoved, the digest is null and both environment
    // rows remain. Each of these would be different if one of the earlier data steps had run on
    // this database.
    EXPECT_EQ(exec(u"select VORNAME from SCHUELER"_s).toString(), scrambled(u"Ida"_s));
    EXPECT_EQ(exec(u"select GEBURTSDATUM from SCHUELER"_s).toDate(), QDate(2011, 1, 2));
    EXPECT_TRUE(exec(u"select HASHWERT from SCHUELER"_s).isNull());
    EXPECT_EQ(exec(u"select count(*) from UMFELD"_s).toInt(), 2);
    EXPECT_TRUE(exec(u"select FAMILIE2 from UMFELD"_s).isNull());
    // What the four steps add.
    EXPECT_EQ(columnCount(u"SCHUELER"_s), 44);
    EXPECT_EQ(columnCount(u"STAMMDATEN"_s), 53);
    EXPECT_EQ(columnCount(u"HAUSHALT"_s), 29);
}

// The layout is the oldest one although the settings say 1.4.2. The database has no version record
// of its own here, so the settings decide: no table is changed and not even the settings file is
// written.
TEST_F(SchemaUpgradeTest, currentVersionRunsNothing)
{
    createOlder({});
    exec(u"insert into SCHUELER (VORNAME) values (?)"_s, {scrambled(u"Ole"_s)});
    ASSERT_TRUE(upgrade(u"1.4.2"_s));
    EXPECT_EQ(messages.texts(), QStringList {});
    EXPECT_EQ(storedConvert(), u"<no file>"_s);
    EXPECT_EQ(settings.CONVERT, u"1.4.2"_s);
    EXPECT_EQ(exec(u"select VORNAME from SCHUELER"_s).toString(), scrambled(u"Ole"_s));
    EXPECT_EQ(columnCount(u"UMFELD"_s), 8);
    EXPECT_EQ(columnCount(u"ENGLISCH1"_s), 0);
}

TEST_F(SchemaUpgradeTest, refusedStatementStopsTheLadderAtTheLastCompletedStepAndTheNextStartGoesOn)
{
    // The layout of 1.2.9, except that STAMMDATEN already has EMAIL: steps 1.3.4 and 1.3.7
    // complete, the first statement of step 1.3.9 succeeds and the second is refused.
    createOlder({u"1.2.9"_s});
    exec(u"ALTER TABLE STAMMDATEN ADD EMAIL VARCHAR(60)"_s);

    EXPECT_FALSE(upgrade(u"1.2.9"_s));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
    const QString firstText = messages.texts().first();
    EXPECT_TRUE(firstText.contains(u"EMAIL"_s)) << firstText.toStdString();
    // The refused step is 1.3.9, so the value stays at the step before it, in memory and in the
    // file alike. Storing 1.3.9 here would make the next start skip a step that had not been
    // completed.
    EXPECT_EQ(settings.CONVERT, u"1.3.7"_s);
    EXPECT_EQ(storedConvert(), u"1.3.7"_s);
    // The statement before the refused one was committed on its own; the next step did not run.
    EXPECT_EQ(columnCount(u"SCHUELER"_s), 43);
    EXPECT_EQ(column(db, u"select rdb$field_name from rdb$relation_fields where rdb$field_name = 'BMASSNAHMEN'"_s),
              QStringList {});

    // The database keeps the last completed step itself.
    EXPECT_EQ(exec(u"select gen_id(SCHEMA_VERSION, 0) from rdb$database"_s).toLongLong(), 10307);

    // At the next start both columns of step 1.3.9 are there: the step is passed over and the
    // ladder goes on, also when the settings file names an older step.
    messages.clear();
    EXPECT_TRUE(upgrade(u"1.2.9"_s)) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList {});
    EXPECT_EQ(storedConvert(), u"1.4.2"_s);
    EXPECT_EQ(columnCount(u"SCHUELER"_s), 44);
    EXPECT_EQ(exec(u"select gen_id(SCHEMA_VERSION, 0) from rdb$database"_s).toLongLong(), 10402);
}

// The step that restores the scrambled data changes several tables and has to succeed or fail as a
// whole. If the students were kept while the sheets failed, the next run would treat names and
// dates that are already restored as scrambled ones.
TEST_F(SchemaUpgradeTest, brokenOffUnscramblingChangesNoRowAndRunsWholeNextTime)
{
    createOlder({u"1.0.3"_s});
    const int id = exec(u"insert into SCHUELER (VORNAME, NAME, GEBURTSDATUM) values (?, ?, ?) returning ID"_s,
                        {scrambled(u"Tom"_s), scrambled(u"Eck"_s),
                         QDate(2012, 1, 1).addDays(SchemaUpgrade::OLD_BIRTH_DATE_OFFSET_DAYS)})
                       .toInt();
    // The sheet row is needed for the refusal: the trigger created below acts per row, so an
    // update of an empty table would not raise the exception.
    exec(u"insert into STAMMDATEN (SCHUELER_ID, VORNAME) values (?, ?)"_s, {id, scrambled(u"Tom"_s)});
    // The master-data sheets, restored after the students, refuse the change.
    exec(u"CREATE EXCEPTION E_NEIN 'gesperrt'"_s);
    exec(u"CREATE TRIGGER STAMMDATEN_NEIN FOR STAMMDATEN BEFORE UPDATE AS BEGIN EXCEPTION E_NEIN; END"_s);

    EXPECT_FALSE(upgrade(u"1.0.3"_s));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(u"gesperrt"_s)) << messages.texts().first().toStdString();
    EXPECT_EQ(settings.CONVERT, u"1.0.3"_s);
    // The students were processed before the failure, so a scrambled name and a null digest show
    // that their changes were rolled back together with those of the sheets.
    EXPECT_EQ(exec(u"select VORNAME from SCHUELER"_s).toString(), scrambled(u"Tom"_s));
    EXPECT_TRUE(exec(u"select HASHWERT from SCHUELER"_s).isNull());

    // Removes the obstacle and nothing else. The second run starts from untouched rows and must
    // deliver the plain names and the right date.
    exec(u"DROP TRIGGER STAMMDATEN_NEIN"_s);
    messages.clear();
    EXPECT_TRUE(upgrade(u"1.0.3"_s)) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(exec(u"select VORNAME from SCHUELER"_s).toString(), u"Tom"_s);
    EXPECT_EQ(exec(u"select NAME from SCHUELER"_s).toString(), u"Eck"_s);
    EXPECT_EQ(exec(u"select GEBURTSDATUM from SCHUELER"_s).toDate(), QDate(2012, 1, 1));
    EXPECT_EQ(exec(u"select VORNAME from STAMMDATEN"_s).toString(), u"Tom"_s);
}

// A database of the current layout, whatever the settings file says and whether or not it
// keeps its version itself (a database made by an earlier program does not): no step runs,
// no row changes by a single byte, and database and settings file say 1.4.2 afterwards.
// The rows are such that every step that changes rows would show: scrambled-looking names
// and a digest the unscrambling would recompute, an empty digest, two environment rows of one
// student, and old environment columns next to the new ones.
TEST_F(SchemaUpgradeTest, currentDatabaseKeepsEveryRowWhateverTheSettingsFileSays)
{
    struct Case
    {
        const char *name;
        const char *settingsFile; // nullptr: no settings file
        // False drops the SCHEMA_VERSION generator after the rows are inserted, so that the start
        // finds a current layout without a version record.
        bool keepsItsVersion;
    };
    const Case cases[] = {
        {"no settings file", nullptr, true},
        {"empty Convert", "[System]\r\nConvert=\r\n", true},
        {"Convert=1.0.0", "[System]\r\nConvert=1.0.0\r\n", true},
        {"no settings file, made by an earlier program", nullptr, false},
        {"empty Convert, made by an earlier program", "[System]\r\nConvert=\r\n", false},
        {"Convert=1.0.0, made by an earlier program", "[System]\r\nConvert=1.0.0\r\n", false},
        {"Convert=1.2.1, made by an earlier program", "[System]\r\nConvert=1.2.1\r\n", false},
    };
    testsupport::TempFolder root;
    for (const QString &sub : {u"prog"_s, u"appdata/Kalvio"_s, u"install"_s})
        QDir(root.path()).mkpath(sub);
    // Startup::run gets its folders from this structure, so the test works in the temporary folder
    // and on no real installation. The database and the settings file are expected in the Kalvio
    // folder below appdata.
    const Startup::Environment environment {root.file(u"prog/"_s), root.file(u"appdata/"_s), root.file(u"install/"_s),
                                            0};
    const QString data = root.file(u"appdata/Kalvio/"_s);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed at the start of each case. A settings file left from the case
        // before would turn "no settings file" into another case.
        QFile::remove(data + u"SCHULE.FDB"_s);
        QFile::remove(data + u"Einstellungen.ini"_s);
        testsupport::createDatabase(data + u"SCHULE.FDB"_s);
        QStringList before;
        {
            // The rows are written through a separate connection that is closed and removed before
            // the program starts. The nested blocks end the query and the database object before
            // removeDatabase().
            const QString connection = u"current-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
            {
                QSqlDatabase current = openDatabase(connection, data + u"SCHULE.FDB"_s);
                QSqlQuery q(current);
                // Runs one statement and returns the first value of its result, which is how the
                // inserts pass on the new ID. Statements without a result give an empty value.
                const auto run = [&](const QString &sql, const QVariantList &values = {}) {
                    q.prepare(sql);
                    for (const QVariant &v : values)
                        q.addBindValue(v);
                    EXPECT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
                    return q.next() ? q.value(0) : QVariant();
                };
                const QVariant anna =
                    run(u"insert into SCHUELER (VORNAME, NAME, ANSCHRIFT, GEBURTSDATUM, HASHWERT) "
                        u"values (?, ?, ?, ?, ?) returning ID"_s,
                        {u"Anna"_s, u"Müller"_s, u"Lange Straße 7"_s, QDate(2012, 3, 5), u"0A1B2C3D"_s});
                const QVariant ben = run(u"insert into SCHUELER (VORNAME, NAME, GEBURTSDATUM) values (?, ?, ?) "
                                         u"returning ID"_s,
                                         {u"Ben"_s, u"Öztürk"_s, QDate(2011, 1, 2)});
                run(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, VORNAME, NAME, GEBURTSDATUM) "
                    u"values (?, '2024/25-1', ?, ?, ?)"_s,
                    {anna, u"Anna"_s, u"Müller"_s, QDate(2012, 3, 5)});
                run(u"insert into UMFELD (SCHUELER_ID, FAMILIE, FAMILIE2) values (?, ?, ?)"_s,
                    {anna, QByteArray("alte Familie"), u"Familie, wie sie heute gilt"_s});
                run(u"insert into UMFELD (SCHUELER_ID, FAMILIE) values (?, ?)"_s, {anna, QByteArray("zweite")});
                run(u"insert into UMFELD (SCHUELER_ID, FAMILIE) values (?, ?)"_s, {ben, QByteArray("nur alt")});
                if (!c.keepsItsVersion)
                    run(u"DROP GENERATOR SCHEMA_VERSION"_s);
                // Taken after the last change made by the test, so every later difference comes
                // from the start of the program. The local list hides the function of the same
                // name inside this loop.
                before = allRows(current);
                current.close();
            }
            QSqlDatabase::removeDatabase(connection);
        }
        if (c.settingsFile) {
            ASSERT_TRUE(root.writeFile(u"appdata/Kalvio/Einstellungen.ini"_s, c.settingsFile));
        }

        messages.clear();
        Settings started;
        Session session;
        {
            // The module lives in a block of its own, so it is gone before the next case replaces
            // the database file.
            DataModule module;
            ASSERT_TRUE(Startup::run(started, session, module, environment, {&Messages::information, &Messages::error}))
                << messages.texts().join(u'\n').toStdString();
            EXPECT_EQ(messages.texts(), QStringList {});
            const QStringList after = allRows(module.database());
            EXPECT_EQ(after, before) << after.join(u'\n').toStdString();
            QSqlQuery q(module.database());
            ASSERT_TRUE(q.exec(u"select gen_id(SCHEMA_VERSION, 0) from rdb$database"_s) && q.next());
            // Also demanded where the generator was dropped, so the start has to create the record
            // again and set it to the current version.
            EXPECT_EQ(q.value(0).toLongLong(), 10402);
        }
        EXPECT_EQ(started.CONVERT, u"1.4.2"_s);
        EXPECT_EQ(QSettings(data + u"Einstellungen.ini"_s, QSettings::IniFormat).value(u"System/Convert"_s),
                  u"1.4.2"_s);
    }
}

// A step counts as done when its version is stored. If storing fails, going on would widen the gap
// between database and settings, so the ladder reports an error and stops.
TEST_F(SchemaUpgradeTest, unwritableSettingsStopTheLadderAfterTheStepThatCouldNotBeStored)
{
    createOlder({u"1.3.7"_s});
    // A folder where the settings file should be cannot be replaced by a file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Einstellungen.ini"_s));
    EXPECT_FALSE(upgrade(u"1.3.7"_s));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
    // The layout of 1.3.7 has 42 columns in this table; EMAIL makes 43, and BMASSNAHMEN would make
    // 44.
    EXPECT_EQ(columnCount(u"SCHUELER"_s), 43); // 1.3.9 ran, 1.4.2 did not
}

TEST(SchemaUpgradeStart, dataModuleBringsAnOlderDatabaseUpToDateAndPutsAnOlderSettingsFileRight)
{
    testsupport::TempFolder root;
    testsupport::MessageCapture messages;
    for (const QString &sub : {u"prog"_s, u"appdata/Kalvio"_s, u"install"_s})
        QDir(root.path()).mkpath(sub);
    const Startup::Environment environment {root.file(u"prog/"_s), root.file(u"appdata/"_s), root.file(u"install/"_s),
                                            0};
    const QString data = root.file(u"appdata/Kalvio/"_s);
    {
        // Creates the database without the fixture, because Startup::run opens it through its own
        // module. The connection used here has to be closed and removed before the first start.
        ASSERT_TRUE(testsupport::succeeded(FirebirdFile::create(data + u"SCHULE.FDB"_s)));
        const QString connection = u"older-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase db = openDatabase(connection, data + u"SCHULE.FDB"_s);
            QSqlQuery q(db);
            for (const QString &statement : olderStatements({u"1.2.9"_s}))
                ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    ASSERT_TRUE(root.writeFile(u"appdata/Kalvio/Einstellungen.ini"_s, "[System]\r\nConvert=1.2.9\r\n"));

    // The first start upgrades, the second finds nothing to do.
    for (int start = 1; start <= 2; ++start) {
        // Settings, session and module are made anew in each round, as in a real start, so the
        // second round knows the result of the first through the files alone.
        SCOPED_TRACE(start);
        Settings settings;
        Session session;
        DataModule module;
        ASSERT_TRUE(Startup::run(settings, session, module, environment, {&Messages::information, &Messages::error}))
            << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(settings.CONVERT, u"1.4.2"_s);
        QSqlQuery q(module.database());
        // The table has no rows; the query succeeds as soon as the three columns exist. They come
        // from steps 1.4.2, 1.3.9 and 1.3.7, all newer than the layout created here.
        EXPECT_TRUE(q.exec(u"select BMASSNAHMEN, EMAIL, IHELFER from STAMMDATEN"_s))
            << q.lastError().text().toStdString();
        EXPECT_EQ(messages.texts(), QStringList {});
    }

    // A settings file that names an older version than the database has: the database's own
    // record wins, nothing runs again and the settings file is put right.
    ASSERT_TRUE(root.writeFile(u"appdata/Kalvio/Einstellungen.ini"_s, "[System]\r\nConvert=1.3.9\r\n"));
    Settings settings;
    Session session;
    DataModule module;
    EXPECT_TRUE(Startup::run(settings, session, module, environment, {&Messages::information, &Messages::error}));
    EXPECT_TRUE(module.isOpen());
    EXPECT_EQ(messages.texts(), QStringList {});
    EXPECT_EQ(settings.CONVERT, u"1.4.2"_s);
    EXPECT_EQ(QSettings(data + u"Einstellungen.ini"_s, QSettings::IniFormat).value(u"System/Convert"_s), u"1.4.2"_s);
}

} // namespace
