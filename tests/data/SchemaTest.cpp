/*
 * Checks the database that Schema creates from two sides: against the declarations in Schema
 * itself, and against names, types, places and counts written out here as literals. The fixture
 * gives each of its tests a new database file and its own connection, and its helpers turn rows of
 * the Firebird system tables into plain strings, so that a whole table can be compared at once.
 * Tests that need only the lists in memory, or that look at how the file is created, are plain
 * TEST cases without that database. They have suite names of their own because googletest does not
 * allow TEST and TEST_F in one suite.
 */
#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A freshly created database, opened through the same driver the program uses.
class SchemaTest : public ::testing::Test
{
protected:
    // A failed assertion here makes googletest skip the test body, so the tests can rely on an
    // open database. TearDown still runs.
    void SetUp() override
    {
        testsupport::createDatabase(folder.file(u"SCHULE.FDB"_s));
        db = testsupport::openDatabase(connection, folder.file(u"SCHULE.FDB"_s));
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    }

    void TearDown() override
    {
        db.close();
        // The handle must let go of the connection before removeDatabase(), otherwise Qt warns
        // that the connection is still in use. For the same reason the queries are local to the
        // helpers and test bodies and are gone by now.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }

    // Returns the first field of every row. Names in the system tables are padded with blanks,
    // hence the trimming. A failed query is recorded as a test failure and gives an empty list, so
    // a caller that expects an empty list still cannot pass by accident.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do
        // not compile in a function that returns one.
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList result;
        while (q.next())
            result.append(q.value(0).toString().trimmed());
        return result;
    }

    // Returns the first field of the first row and ignores further rows. Having no row at all
    // counts as a failure, but a null field does not: it comes back as a null QVariant, which
    // callers can test for.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

    // The columns of a table as the database reports them: "NAME TYPE", the type being a
    // domain name or the base type with length and character set.
    QStringList storedColumns(const QString &table)
    {
        QSqlQuery q(db);
        // The character set needs a left join: numbers and dates have none, and an inner join
        // would drop those columns from the list. Sorting by position makes the list index the
        // column's place less one.
        q.prepare(u"select rf.rdb$field_name, rf.rdb$field_source, f.rdb$field_type, f.rdb$character_length, "
                  u"f.rdb$field_sub_type, cs.rdb$character_set_name, coalesce(rf.rdb$null_flag, 0), "
                  u"rf.rdb$default_source "
                  u"from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                  u"left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
                  u"where rf.rdb$relation_name = ? order by rf.rdb$field_position"_s);
        q.addBindValue(table);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList result;
        while (q.next()) {
            const QString name = q.value(0).toString().trimmed();
            const QString source = q.value(1).toString().trimmed();
            QString type;
            // A column declared with a base type gets a domain that Firebird names itself,
            // beginning with RDB$. Only those are spelled out from their parts; a named domain
            // such as D_DATE is reported by its name alone.
            if (!source.startsWith(u"RDB$"))
                type = source;
            else {
                const QString charset = q.value(5).toString().trimmed();
                switch (q.value(2).toInt()) {
                case 7:
                    type = u"SMALLINT"_s;
                    break;
                case 8:
                    type = u"INTEGER"_s;
                    break;
                case 12:
                    type = u"DATE"_s;
                    break;
                case 37:
                    // The length is counted in characters, not bytes: a VARCHAR(8) in UTF8 is
                    // reported as 8, although it may take 32 bytes.
                    type = u"VARCHAR(%1) %2"_s.arg(q.value(3).toInt()).arg(charset);
                    break;
                case 261:
                    type = u"BLOB SUB_TYPE %1"_s.arg(q.value(4).toInt());
                    // Only the text subtype carries a character set, so a binary column stays at
                    // "BLOB SUB_TYPE 0".
                    if (q.value(4).toInt() == 1)
                        type += u' ' + charset;
                    break;
                default:
                    // An unexpected type keeps its number, so the comparison fails with a readable
                    // hint.
                    type = u"type %1"_s.arg(q.value(2).toInt());
                }
            }
            if (q.value(6).toInt() == 1)
                type += u" NOT NULL"_s;
            // The stored source includes the keyword itself, so "default 0" on a SMALLINT gives
            // "SMALLINT DEFAULT 0". As it is put in upper case here, a declared default has to be
            // in upper case to match.
            const QString defaultSource = q.value(7).toString().trimmed();
            if (!defaultSource.isEmpty())
                type += u' ' + defaultSource.toUpper();
            result.append(name + u' ' + type);
        }
        return result;
    }

    // Declared before the handle and therefore destroyed after it, since members go in reverse
    // order.
    testsupport::TempFolder folder;
    // Qt keeps connections in a list for the whole process, by name. A new name for each fixture
    // object keeps the tests from replacing one another's connection.
    QString connection = QUuid::createUuid().toString();
    QSqlDatabase db;
};

// The declared type in the form storedColumns() reports it for a database whose default
// character set is UTF8.
QString expectedType(QString declared)
{
    // This has to come before the match below, which knows only the numeric form. "BLOB SUB_TYPE
    // TEXT" becomes "BLOB SUB_TYPE 1" and then gains " UTF8"; with "CHARACTER SET ISO8859_1"
    // behind it, it becomes "BLOB SUB_TYPE 1 ISO8859_1" and stays so.
    declared.replace(u"SUB_TYPE TEXT"_s, u"SUB_TYPE 1"_s);
    declared.replace(u"CHARACTER SET "_s, QString());
    // Anchored at both ends, so that a type already naming its character set does not get a second
    // one.
    static const QRegularExpression plainText(u"^(VARCHAR\\(\\d+\\)|BLOB SUB_TYPE 1)$"_s);
    if (plainText.match(declared).hasMatch())
        declared += u" UTF8"_s;
    return declared;
}

// Comparing whole lists covers number, order, names and types of the columns together. It cannot
// notice a mistake in the declaration that the database shares; the literals in the next two tests
// are there for that.
TEST_F(SchemaTest, everyTableIsStoredExactlyAsDeclared)
{
    for (const Schema::Table &table : Schema::tables()) {
        QStringList expected;
        for (const Schema::Column &c : table.columns)
            expected.append(c.name + u' ' + expectedType(c.type));
        EXPECT_EQ(storedColumns(table.name), expected) << table.name.toStdString();
    }
}

TEST_F(SchemaTest, columnCountsAndPlacesMatchTheDocumentedLayout)
{
    struct Case
    {
        const char16_t *table;
        int columns;
        int position; // 1-based
        const char16_t *column;
        const char16_t *type;
    };
    const Case cases[] = {
        {u"SCHUELER", 44, 2, u"HASHWERT", u"VARCHAR(8) UTF8"},
        {u"SCHUELER", 44, 11, u"ERZIEHUNGSB2", u"D_STRING100"},
        {u"SCHUELER", 44, 16, u"PARAGRAPH15", u"SMALLINT"},
        {u"SCHUELER", 44, 33, u"ARCHIVIERT", u"SMALLINT DEFAULT 0"},
        {u"SCHUELER", 44, 35, u"MIGRATIONSHINTERGRUND", u"D_BOOLEAN_N"},
        {u"SCHUELER", 44, 44, u"BMASSNAHMEN", u"D_STRING100"},
        {u"STAMMDATEN", 53, 33, u"STUFE", u"VARCHAR(11) UTF8"},
        {u"STAMMDATEN", 53, 42, u"BEIBLATT_DATUM", u"D_DATE"},
        {u"STAMMDATEN", 53, 45, u"GESPERRT", u"D_BOOLEAN_N"},
        {u"SCHULJAHRE", 9, 3, u"SBJ", u"VARCHAR(2) UTF8"},
        {u"LEBENSLAUF", 5, 3, u"ALTER_", u"VARCHAR(5) UTF8"},
        {u"UMFELD", 15, 4, u"FAMILIE", u"BLOB SUB_TYPE 0"},
        {u"UMFELD", 15, 15, u"TESTERGEBNIS2", u"BLOB SUB_TYPE 1 ISO8859_1"},
        {u"FOERDERZIEL", 7, 3, u"FOERDERART", u"VARCHAR(50) UTF8"},
        {u"ZUVERLAESSIGKEIT", 29, 23, u"FELDS10", u"SMALLINT"},
        {u"EMOTION1", 29, 29, u"ENTWICKLUNGSVERLAUF", u"BLOB SUB_TYPE 1 UTF8"},
        {u"KONFLIKT", 29, 28, u"BEMERKUNG", u"D_BEMERKUNG"},
        {u"DEUTSCH910", 132, 123, u"FELD15_8", u"SMALLINT"},
        {u"MATHEZR1000", 132, 128, u"FOERDERBEREICH2", u"D_FOERDER"},
        {u"SPRACHE8", 128, 128, u"BEMERKUNG", u"D_BEMERKUNG"},
        {u"SPRACHE1", 128, 124, u"FOERDERBEREICH", u"D_FOERDER"},
        {u"ENGLISCH7", 164, 155, u"FELD19_8", u"SMALLINT"},
        {u"ENGLISCH1", 164, 164, u"BEMERKUNG", u"D_BEMERKUNG"},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromUtf16(c.table);
        const QStringList stored = storedColumns(table);
        // Must stop the test on a mismatch, because at() below may not be called with an index
        // beyond the list.
        ASSERT_EQ(stored.size(), c.columns) << table.toStdString();
        // Places count from 1 and the list from 0: ARCHIVIERT at place 33 is read from index 32.
        EXPECT_EQ(stored.at(c.position - 1), QString::fromUtf16(c.column) + u' ' + QString::fromUtf16(c.type))
            << table.toStdString();
    }
}

TEST_F(SchemaTest, masterDataSheetColumnsAreInTheirDocumentedOrder)
{
    // The pieces are joined by the compiler, so each one but the last must end in a blank, or two
    // names would run together.
    const QString documented =
        u"ID SCHUELER_ID SCHULJAHR VORNAME NAME GEBURTSDATUM GEBURTSORT GESCHLECHT "
        u"NATIONALITAET KONFESSION ERZIEHUNGSB ERZIEHUNGSB2 VORMUND ANSCHRIFT ANSCHRIFT_ERZ1 "
        u"ANSCHRIFT_ERZ2 PARAGRAPH15 FOERDERSCHWERPUNKT BILDUNGSGANG TELEFONNUMMER1 "
        u"TELEFONNUMMER2 TELEFONNUMMER3 TELEFONNUMMER_ERZ1 TELEFONNUMMER_ERZ2 KIGA "
        u"SCHULPFLICHTBEGINN SCHULPFLICHTENDE LEHRER1 LEHRER2 SCHULLEITUNG KLASSE "
        u"SCHULBESUCHSJAHR STUFE HELFER MEDIKAMENTE TESTERGEBNIS1 TESTERGEBNIS2 TESTERGEBNIS3 "
        u"BEMERKUNG1 BEMERKUNG2 FOERDER_DATUM BEIBLATT_DATUM MUTTERSPRACHE MIGRATIONSHINTERGRUND "
        u"GESPERRT LOGO SCHULE SCHULTEXT1 SCHULTEXT2 SCHULTEXT3 IHELFER EMAIL BMASSNAHMEN"_s;
    EXPECT_EQ(column(u"select rdb$field_name from rdb$relation_fields where rdb$relation_name = 'STAMMDATEN' "
                     u"order by rdb$field_position"_s)
                  .join(u' '),
              documented);
}

TEST_F(SchemaTest, domainsHaveTheirTypes)
{
    // Each line is name, type code and character length, with the codes storedColumns() uses:
    // "D_BEMERKUNG 37 600" is a VARCHAR(600). Without the coalesce the missing length of a date
    // would turn the whole line into null. STARTING WITH takes the underscore literally, where
    // LIKE would accept any character.
    EXPECT_EQ(column(u"select trim(f.rdb$field_name) || ' ' || f.rdb$field_type || ' ' || "
                     u"coalesce(f.rdb$character_length, 0) from rdb$fields f "
                     u"where f.rdb$field_name starting with 'D_' order by 1"_s),
              (QStringList {u"D_BEMERKUNG 37 600"_s, u"D_BOOLEAN_N 7 0"_s, u"D_DATE 12 0"_s, u"D_FOERDER 37 200"_s,
                            u"D_STRING100 37 100"_s}));
}

// Walks the tables found in the database, not the declared ones, so that a table nobody declared
// is noticed too.
TEST_F(SchemaTest, everyTableHasKeyGeneratorTriggerAndLookupIndex)
{
    const QStringList userTables =
        column(u"select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0) = 0 order by 1"_s);
    // The same total as in the scope test below: 1 student table, 4 per student and 46 per year.
    EXPECT_EQ(userTables.size(), 51);
    for (const QString &table : userTables) {
        const std::string t = table.toStdString();
        EXPECT_EQ(scalar(u"select trim(rdb$index_name) from rdb$relation_constraints "
                         u"where rdb$relation_name = ? and rdb$constraint_type = 'PRIMARY KEY'"_s,
                         {table})
                      .toString(),
                  u"PK_"_s + table)
            << t;
        EXPECT_EQ(column(u"select s.rdb$field_name from rdb$relation_constraints c join rdb$index_segments s "
                         u"on s.rdb$index_name = c.rdb$index_name "
                         u"where c.rdb$relation_name = ? and c.rdb$constraint_type = 'PRIMARY KEY'"_s,
                         {table}),
                  QStringList {u"ID"_s})
            << t;
        // Counting always yields a row, so a missing generator shows up as 0 instead of as a query
        // without result.
        EXPECT_EQ(scalar(u"select count(*) from rdb$generators where rdb$generator_name = ?"_s,
                         {u"GEN_"_s + table + u"_ID"_s})
                      .toInt(),
                  1)
            << t;
        // Type 1 is "before insert"; an inactive trigger has the flag 1.
        EXPECT_EQ(scalar(u"select rdb$relation_name || ' ' || rdb$trigger_type || ' ' || rdb$trigger_sequence || "
                         u"' ' || coalesce(rdb$trigger_inactive, 0) from rdb$triggers where rdb$trigger_name = ?"_s,
                         {table + u"_BI"_s})
                      .toString()
                      .simplified(),
                  table + u" 1 10 0"_s)
            << t;

        const Schema::Table *declared = Schema::findTable(table);
        ASSERT_NE(declared, nullptr) << t;
        // Stays empty for the student table itself, which must then have no index besides its key.
        QStringList expectedIndex;
        if (declared->scope == Schema::Scope::PerYear)
            expectedIndex = {u"SCHUELER_ID"_s, u"SCHULJAHR"_s};
        else if (declared->scope == Schema::Scope::PerStudent)
            expectedIndex = {u"SCHUELER_ID"_s};
        // Collects the columns of all remaining indexes of the table, so a second index would
        // lengthen the list and fail the comparison.
        EXPECT_EQ(column(u"select s.rdb$field_name from rdb$indices i join rdb$index_segments s "
                         u"on s.rdb$index_name = i.rdb$index_name where i.rdb$relation_name = ? "
                         u"and i.rdb$index_name not starting with 'PK_' and i.rdb$index_name not starting with 'RDB$' "
                         u"order by s.rdb$field_position"_s,
                         {table}),
                  expectedIndex)
            << t;
    }
}

TEST(SchemaScopes, perYearAndPerStudentTablesAreTheDocumentedOnes)
{
    QStringList student, perStudent, perYear;
    for (const Schema::Table &t : Schema::tables()) {
        switch (t.scope) {
        case Schema::Scope::Student:
            student.append(t.name);
            break;
        case Schema::Scope::PerStudent:
            perStudent.append(t.name);
            break;
        case Schema::Scope::PerYear:
            perYear.append(t.name);
            break;
        }
    }
    EXPECT_EQ(student, QStringList {u"SCHUELER"_s});
    // Compared as a list, so the order in which Schema::tables() names these four counts as well.
    EXPECT_EQ(perStudent, (QStringList {u"LEBENSLAUF"_s, u"SCHULJAHRE"_s, u"UMFELD"_s, u"FOERDERZIEL"_s}));
    // STAMMDATEN, the 17 rating tables and the 28 grid tables.
    EXPECT_EQ(perYear.size(), 1 + 17 + 28);
    // Worth its own check because the student table list leaves SPRACHE8 out, as tested further
    // down, while it still has to be a table per year.
    EXPECT_TRUE(perYear.contains(u"SPRACHE8"_s));
    EXPECT_TRUE(perYear.contains(u"EMOTION1"_s));
}

// With the generator at 41, the first insert must get 42. The second brings its own 1000, which
// must be stored as it is and must not advance the generator.
TEST_F(SchemaTest, insertWithoutIdTakesTheGeneratorsNextValueAndAnExplicitIdIsKept)
{
    for (const char16_t *name : {u"SCHUELER", u"STAMMDATEN", u"KONFLIKT", u"ENGLISCH7", u"FOERDERZIEL"}) {
        const QString table = QString::fromUtf16(name);
        const std::string t = table.toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"set generator GEN_%1_ID to 41"_s.arg(table))) << q.lastError().text().toStdString();
        // Only this one column is filled, so all others except the ID have to accept null or bring
        // a default.
        const QString idColumn = table == u"SCHUELER"_s ? u"VORNAME"_s : u"SCHUELER_ID"_s;
        const QVariant value = table == u"SCHUELER"_s ? QVariant(u"Anna"_s) : QVariant(7);
        q.prepare(u"insert into %1 (%2) values (?) returning ID"_s.arg(table, idColumn));
        q.addBindValue(value);
        ASSERT_TRUE(q.exec() && q.next()) << t << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toInt(), 42) << t;

        // Preparing again discards the earlier binding, so the value is bound once more.
        q.prepare(u"insert into %1 (ID, %2) values (1000, ?) returning ID"_s.arg(table, idColumn));
        q.addBindValue(value);
        ASSERT_TRUE(q.exec() && q.next()) << t << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toInt(), 1000) << t;
        // A step of 0 reads the generator without moving it.
        EXPECT_EQ(scalar(u"select gen_id(GEN_%1_ID, 0) from rdb$database"_s.arg(table)).toInt(), 42) << t;
    }
}

TEST_F(SchemaTest, newStudentIsNotArchived)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"insert into SCHUELER (VORNAME, NAME) values ('Ben', 'Berg')"_s));
    EXPECT_EQ(scalar(u"select ARCHIVIERT from SCHUELER"_s).toInt(), 0);
    // Needed beside the check above, since toInt() also gives 0 for null and a lost default would
    // go unnoticed.
    EXPECT_FALSE(scalar(u"select ARCHIVIERT from SCHUELER"_s).isNull());
}

TEST(SchemaList, studentTableListHoldsFortyNineExistingTablesWithoutSprache8AndFoerderziel)
{
    // Stops the test if the size is wrong, as the fixed indexes below reach up to 42.
    ASSERT_EQ(Schema::SDATENBANKEN.size(), 49u);
    QStringList names;
    for (std::u16string_view name : Schema::SDATENBANKEN) {
        // A string view need not end in a zero character, so its length is passed along.
        const QString n = QString::fromUtf16(name.data(), qsizetype(name.size()));
        EXPECT_NE(Schema::findTable(n), nullptr) << n.toStdString();
        names.append(n.toUpper());
    }
    // Returns how many entries were removed, so 0 means that all names differ. They were put in
    // upper case before, so two spellings of one name count as a duplicate.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_FALSE(names.contains(u"SPRACHE8"_s));
    EXPECT_FALSE(names.contains(u"FOERDERZIEL"_s));
    EXPECT_EQ(names.mid(0, 5),
              (QStringList {u"SCHUELER"_s, u"LEBENSLAUF"_s, u"SCHULJAHRE"_s, u"UMFELD"_s, u"STAMMDATEN"_s}));
    // These indexes pin the order: an entry moved from the front to the back would shift the names
    // between, though size and content stayed the same.
    EXPECT_EQ(names.at(15), u"EMOTION1"_s);
    EXPECT_EQ(names.at(22), u"SPRACHE1"_s);
    EXPECT_EQ(names.at(29), u"DEUTSCH10"_s);
    EXPECT_EQ(names.at(35), u"MATHEZR10"_s);
    EXPECT_EQ(names.at(42), u"ENGLISCH1"_s);
}

TEST(SchemaCreate, refusesToOverwriteAnExistingFile)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.writeFile(u"SCHULE.FDB"_s, "keep me"));
    const Outcome<> created = Schema::createDatabase(folder.file(u"SCHULE.FDB"_s));
    EXPECT_FALSE(created);
    // The message matters as much as the result: RestoreProcess, for one, takes an empty text for
    // success.
    EXPECT_FALSE(created.text().isEmpty());
    EXPECT_EQ(folder.readFile(u"SCHULE.FDB"_s), QByteArray("keep me"));
}

TEST(SchemaCreate, folderNameWithQuoteCannotChangeTheStatement)
{
    testsupport::TempFolder folder;
    // A single quote ends a string literal in SQL, so this path only works if it reaches the
    // database as pure data. The check for the exact file name shows that nothing was cut off or
    // altered.
    const QString path = folder.file(u"it's SCHULE.FDB"_s);
    ASSERT_TRUE(testsupport::succeeded(Schema::createDatabase(path)));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(SchemaCreate, failureLeavesNoFileBehind)
{
    testsupport::TempFolder folder;
    // The subfolder is never made, so the database file cannot be created there.
    const QString path = folder.file(u"missing/SCHULE.FDB"_s);
    const Outcome<> created = Schema::createDatabase(path);
    EXPECT_FALSE(created);
    EXPECT_FALSE(created.text().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
