/*
 * Checks the rules for managing students (identity hash, saving, adding, deleting, export limit)
 * and the list model, by running StudentAdmin against a TestDatabase and then reading the stored
 * rows back with plain SQL. Rows are inserted past the rules under test, so a test can begin from
 * data that saveStudent would not produce, such as a student without a hash. Most calls return an
 * Outcome, which keeps two kinds of "no" apart: a failed call carries an error text, while a
 * refused permission is a successful call with the value false and a note for the user. The delete
 * tests extend the common fixture with two students that have rows in every dependent table.
 */
#include "students/StudentAdmin.h"

#include "base/Login.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::TestDatabase;

namespace {

// Belongs together with the literal 124340bd, which is the hash of Ada Muster with this date.
// Changing the date breaks each test that compares against that literal.
const QDate BIRTH(2012, 3, 5);

// GoogleTest builds a new fixture object for each test, so each test has its own TestDatabase and
// the row counts can be compared with absolute numbers.
class StudentAdminTest : public ::testing::Test
{
protected:
    // Inserts with SQL and not through saveStudent, so no rule checks the names and no hash is
    // made. A default QVariant() is bound as null. The ID assigned by the database comes back
    // through "returning".
    int addStudent(const QString &vorname, const QString &name, const QVariant &birth = QVariant(),
                   const QVariant &hash = QVariant(), int archiviert = 0)
    {
        return db
            .exec(u"insert into SCHUELER (VORNAME, NAME, GEBURTSDATUM, HASHWERT, ARCHIVIERT) "
                  u"values (?, ?, ?, ?, ?) returning ID"_s,
                  {vorname, name, birth, hash, archiviert})
            .toInt();
    }

    // Reads the column from the database, not from a Record, so it shows what was really written.
    // A null hash and an empty one both come back as an empty string here.
    QString storedHash(int id) const
    {
        return db.exec(u"select HASHWERT from SCHUELER where ID = ?"_s, {id}).toString();
    }

    TestDatabase db;
};

// --- identity hash -------------------------------------------------------------------------

TEST_F(StudentAdminTest, identityHashIsMd5OfNamesAndGermanDateCutToEightLowerCaseDigits)
{
    // Expected values computed outside the program (md5 of the joined text, first 8 digits).
    EXPECT_EQ(StudentAdmin::identityHash(u"Ada"_s, u"Muster"_s, BIRTH), u"124340bd"_s);
    EXPECT_EQ(StudentAdmin::identityHash(u"Jörg"_s, u"Müller"_s, QDate(2012, 3, 7)), u"1521b30e"_s);
    // Every character above ASCII counts as "?".
    EXPECT_EQ(StudentAdmin::identityHash(u"Jörg"_s, u"Müller"_s, QDate(2012, 3, 7)),
              StudentAdmin::identityHash(u"J?rg"_s, u"M?ller"_s, QDate(2012, 3, 7)));
    // ö and ä both become "?", as do ü and ß, so both sides hash "J?rg" and "M?ller" with the same
    // date. Students whose names differ only in such characters therefore share a hash if they
    // were born on the same day.
    EXPECT_EQ(StudentAdmin::identityHash(u"Jörg"_s, u"Müller"_s, BIRTH),
              StudentAdmin::identityHash(u"Järg"_s, u"Mßller"_s, BIRTH));
    // The same inputs give the same hash; another birth date another one.
    EXPECT_EQ(StudentAdmin::identityHash(u"Ada"_s, u"Muster"_s, BIRTH),
              StudentAdmin::identityHash(u"Ada"_s, u"Muster"_s, BIRTH));
    EXPECT_NE(StudentAdmin::identityHash(u"Ada"_s, u"Muster"_s, BIRTH),
              StudentAdmin::identityHash(u"Ada"_s, u"Muster"_s, BIRTH.addDays(1)));
}

// --- saving --------------------------------------------------------------------------------

TEST_F(StudentAdminTest, saveWithoutNamesIsRefusedAndWritesNothing)
{
    struct Case
    {
        QString vorname;
        QString name;
    };
    // One name missing on either side, a first name of blanks only, and both missing. The blanks
    // must count as missing, so a check for an empty string alone would not pass.
    for (const Case &c : {Case {u"Ada"_s, QString()}, Case {QString(), u"Muster"_s}, Case {u"  "_s, u"Muster"_s},
                          Case {QString(), QString()}}) {
        SCOPED_TRACE(c.vorname.toStdString() + "/" + c.name.toStdString());
        Record student(db.database(), u"SCHUELER"_s);
        student.append();
        student.setValue(u"VORNAME", c.vorname);
        student.setValue(u"NAME", c.name);
        const Outcome<> saved = StudentAdmin::saveStudent(student, BIRTH);
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.text(), u"Schüler kann nicht gespeichert werden: Vorname/Name sind Pflichtfelder"_s);
        EXPECT_EQ(student.state(), Record::State::Insert) << "the edit stays for correction";
        // The refusal must come before a hash is left in the record. Otherwise a corrected second
        // save would find a hash made from incomplete names and keep it.
        EXPECT_TRUE(student.value(u"HASHWERT").isNull());
        EXPECT_EQ(db.count(u"SCHUELER"_s), 0);
    }

    // An existing student whose name is emptied keeps its stored names.
    const int id = addStudent(u"Ada"_s, u"Muster"_s, BIRTH);
    Record student(db.database(), u"SCHUELER"_s);
    ASSERT_TRUE(testsupport::valueOf(student.loadById(id)));
    student.setValue(u"NAME", QString());
    // The birth date passed here differs from the stored one by three days, so the check of
    // GEBURTSDATUM below would notice a date written in spite of the refused name.
    EXPECT_FALSE(StudentAdmin::saveStudent(student, BIRTH.addDays(3)));
    EXPECT_EQ(db.exec(u"select NAME from SCHUELER where ID = ?"_s, {id}).toString(), u"Muster"_s);
    EXPECT_EQ(db.exec(u"select GEBURTSDATUM from SCHUELER where ID = ?"_s, {id}).toDate(), BIRTH);
}

// The hash is made once, at the first save, and later saves leave it alone even when the data it
// came from changes. Only regenerateHashes replaces an existing hash, so a renamed student can
// still be matched by the old one until then.
TEST_F(StudentAdminTest, newStudentGetsBirthDateAndHashAndKeepsTheHashWhenRenamed)
{
    Record student(db.database(), u"SCHUELER"_s);
    student.append();
    student.setValue(u"VORNAME", u"Ada"_s);
    student.setValue(u"NAME", u"Muster"_s);
    ASSERT_TRUE(testsupport::succeeded(StudentAdmin::saveStudent(student, BIRTH)));
    // The record knows its database ID after the insert, and the same object is then saved a
    // second time as an update of that row.
    const int id = student.id();
    EXPECT_EQ(db.exec(u"select GEBURTSDATUM from SCHUELER where ID = ?"_s, {id}).toDate(), BIRTH);
    EXPECT_EQ(storedHash(id), u"124340bd"_s);

    // Rename and move the birth date: the stored hash stays.
    student.setValue(u"VORNAME", u"Berta"_s);
    ASSERT_TRUE(testsupport::succeeded(StudentAdmin::saveStudent(student, BIRTH.addYears(1))));
    EXPECT_EQ(db.exec(u"select VORNAME from SCHUELER where ID = ?"_s, {id}).toString(), u"Berta"_s);
    EXPECT_EQ(db.exec(u"select GEBURTSDATUM from SCHUELER where ID = ?"_s, {id}).toDate(), BIRTH.addYears(1));
    EXPECT_EQ(storedHash(id), u"124340bd"_s);

    // New hashes then match the new name and date.
    ASSERT_TRUE(testsupport::succeeded(StudentAdmin::regenerateHashes(db.database())));
    EXPECT_EQ(storedHash(id), StudentAdmin::identityHash(u"Berta"_s, u"Muster"_s, BIRTH.addYears(1)));
    // Guards the comparison above: the new hash must really differ from the one stored at the
    // first save.
    EXPECT_NE(storedHash(id), u"124340bd"_s);
}

TEST_F(StudentAdminTest, existingStudentWithoutHashGetsOneOnSave)
{
    // Null and the empty string must both count as "no hash yet". The second pass adds another Ada
    // Muster with the same birth date, so both rows end with the same hash and HASHWERT has to
    // accept duplicates.
    for (const QVariant &emptyHash : {QVariant(), QVariant(QString())}) {
        const int id = addStudent(u"Ada"_s, u"Muster"_s, BIRTH, emptyHash);
        Record student(db.database(), u"SCHUELER"_s);
        ASSERT_TRUE(testsupport::valueOf(student.loadById(id)));
        // Changes a column that has no part in the hash, so the save has something to write while
        // the expected hash stays 124340bd.
        student.setValue(u"KONFESSION", u"keine"_s);
        ASSERT_TRUE(testsupport::succeeded(StudentAdmin::saveStudent(student, BIRTH)));
        EXPECT_EQ(storedHash(id), u"124340bd"_s);
    }
}

TEST_F(StudentAdminTest, databaseErrorWhileSavingKeepsTheEditAndReportsTheClientText)
{
    const int id = addStudent(u"Ada"_s, u"Muster"_s, BIRTH);
    // The exception has to exist before the trigger that names it. The student was inserted
    // earlier, and the trigger fires on updates only, so just the save under test is refused.
    db.exec(u"create exception E_TEST_REFUSED 'update refused by the test'"_s);
    db.exec(u"create trigger T_TEST_REFUSE for SCHUELER active before update position 0 as "
            u"begin exception E_TEST_REFUSED; end"_s);

    Record student(db.database(), u"SCHUELER"_s);
    ASSERT_TRUE(testsupport::valueOf(student.loadById(id)));
    student.setValue(u"NAME", u"Neu"_s);
    const Outcome<> saved = StudentAdmin::saveStudent(student, BIRTH);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.text().contains(u"update refused by the test"_s)) << saved.text().toStdString();
    // The record must stay in Edit with the new name, so the user can try again without typing it
    // anew, while the row keeps the old name.
    EXPECT_EQ(student.state(), Record::State::Edit);
    EXPECT_EQ(student.value(u"NAME").toString(), u"Neu"_s);
    EXPECT_EQ(db.exec(u"select NAME from SCHUELER where ID = ?"_s, {id}).toString(), u"Muster"_s);
}

// --- new students under a default password ----------------------------------------------------

TEST_F(StudentAdminTest, defaultPasswordAllowsNewStudentsOnlyBelowFourRows)
{
    struct Case
    {
        QString password;
        int active;
        int archived;
        bool allowed;
    };
    const QString first = Login::firstDefaultPassword();
    // The limit looks at all rows, whatever their ARCHIVIERT value: with 3 + 0 a fourth student
    // may still be added, with 4 + 0 or 3 + 1 none may. "Tafeln" counts as a default password as
    // well, while "geheim" does not and so allows an eighth student.
    const Case cases[] = {
        {first, 0, 0, true},        {first, 3, 0, true},
        {first, 4, 0, false},       {first, 3, 1, false}, // archived students count as well
        {u"Tafeln"_s, 4, 0, false}, {u"geheim"_s, 7, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString() + " " + std::to_string(c.active) + "+" + std::to_string(c.archived));
        // Each case needs its own empty database because the rule depends on the number of rows.
        // The fixture's db is not used here.
        TestDatabase fresh;
        for (int i = 0; i < c.active; ++i)
            fresh.addStudent(u"V"_s, u"N%1"_s.arg(i));
        for (int i = 0; i < c.archived; ++i)
            fresh.addStudent(u"V"_s, u"A%1"_s.arg(i), 1);
        Settings settings;
        // Settings holds the digest of the password, so the rule has to recognise a default
        // password by its digest.
        settings.PW = passwordDigest(c.password);

        const Outcome<bool> may = StudentAdmin::mayAddStudent(settings, fresh.database());
        // A refusal is an answer and not an error: the call succeeds, the value is false and the
        // reason is in the notes.
        ASSERT_TRUE(testsupport::succeeded(may));
        EXPECT_EQ(may.value(), c.allowed);
        EXPECT_EQ(may.notes(), c.allowed ? QStringList() : QStringList {u"Sie müssen zuerst das Passwort ändern!"_s});

        Record student(fresh.database(), u"SCHUELER"_s);
        EXPECT_EQ(testsupport::valueOf(StudentAdmin::startNewStudent(student, settings, fresh.database())), c.allowed);
        // A refused start must not leave a half-begun record behind: it stays Inactive, so there
        // is nothing to save.
        EXPECT_EQ(student.state(), c.allowed ? Record::State::Insert : Record::State::Inactive);
    }
}

// Students that cannot be counted never let a new one in under a default password; with a
// password of the user's own the database is not asked.
TEST(StudentAdminRule, UncountableStudentsRefuseANewOneUnderADefaultPassword)
{
    // A default-constructed QSqlDatabase is invalid, so every query on it fails. That stands for
    // students that cannot be counted.
    const QSqlDatabase noDatabase;
    Settings settings;
    settings.PW = passwordDigest(u"Tafeln"_s);
    const Outcome<bool> uncounted = StudentAdmin::mayAddStudent(settings, noDatabase);
    // Here the Outcome itself fails and carries an error text, unlike a reached limit, which
    // succeeds with the value false.
    EXPECT_FALSE(uncounted);
    EXPECT_FALSE(uncounted.text().isEmpty());

    settings.PW = passwordDigest(u"Blumenwiese"_s);
    EXPECT_TRUE(testsupport::valueOf(StudentAdmin::mayAddStudent(settings, noDatabase)));
}

TEST_F(StudentAdminTest, newStudentIsNotArchived)
{
    Settings settings;
    settings.PW = passwordDigest(u"geheim"_s);
    Record student(db.database(), u"SCHUELER"_s);
    ASSERT_TRUE(testsupport::valueOf(StudentAdmin::startNewStudent(student, settings, db.database())));
    student.setValue(u"VORNAME", u"Ada"_s);
    student.setValue(u"NAME", u"Muster"_s);
    ASSERT_TRUE(testsupport::succeeded(StudentAdmin::saveStudent(student, BIRTH)));
    // Nothing in this test sets ARCHIVIERT. A null would not satisfy "ARCHIVIERT = 0" in SQL, so
    // the count of 1 proves that a real zero was stored.
    EXPECT_EQ(db.count(u"SCHUELER"_s, u"ARCHIVIERT = 0"_s), 1);
}

// --- deleting ------------------------------------------------------------------------------

class StudentDeleteTest : public StudentAdminTest
{
protected:
    // Runs before each delete test. In each dependent table the doomed student gets two rows and
    // the kept one gets one, so a delete that stops after one row, or that hits the wrong student,
    // changes the counts.
    void SetUp() override
    {
        doomed = addStudent(u"Ada"_s, u"Muster"_s, BIRTH);
        kept = addStudent(u"Berta"_s, u"Beispiel"_s, BIRTH);
        for (const QString &table : StudentAdmin::dependentTables())
            for (int id : {doomed, doomed, kept})
                db.exec(u"insert into %1 (SCHUELER_ID) values (?)"_s.arg(table), {id});
    }

    // Rows of the student in SCHUELER and in every dependent table.
    int rowsOf(int id) const
    {
        // With N dependent tables this gives 1 + 2N for the doomed student after SetUp and 1 + N
        // for the kept one.
        int rows = db.count(u"SCHUELER"_s, u"ID = ?"_s, {id});
        for (const QString &table : StudentAdmin::dependentTables())
            rows += db.count(table, u"SCHUELER_ID = ?"_s, {id});
        return rows;
    }

    int doomed = 0;
    int kept = 0;
};

// SetUp and rowsOf take their tables from dependentTables() itself, so they cannot notice a table
// that is absent from it. This test compares the list with Schema instead.
TEST_F(StudentDeleteTest, dependentTablesAreEveryStudentTableButTheSupportPlanWorkTable)
{
    const QStringList tables = StudentAdmin::dependentTables();
    EXPECT_EQ(tables.size(), Schema::DATENBANKMAX); // entries 2 to 49 and SPRACHE8
    // The order matters too: aFailureHalfWayLeavesTheStudentWhole needs SPRACHE8 to be the last
    // table emptied.
    EXPECT_EQ(tables.last(), u"SPRACHE8"_s);
    for (const Schema::Table &table : Schema::tables()) {
        // Schema entries with the scope Student and the table FOERDERZIEL must be absent from the
        // list, and every other entry must be present. Case is ignored in the comparison.
        const bool expected = table.scope != Schema::Scope::Student && table.name != u"FOERDERZIEL";
        EXPECT_EQ(tables.contains(table.name, Qt::CaseInsensitive), expected) << table.name.toStdString();
    }
}

TEST_F(StudentDeleteTest, deletingRemovesTheStudentFromEveryTableAndLeavesOthersAlone)
{
    // Makes sure there is something to delete, since the zero counts below would also hold for
    // tables that were never filled.
    ASSERT_EQ(rowsOf(doomed), 1 + 2 * Schema::DATENBANKMAX);
    ASSERT_TRUE(testsupport::succeeded(StudentAdmin::deleteStudent(db.database(), doomed)));
    for (const QString &table : StudentAdmin::dependentTables()) {
        EXPECT_EQ(db.count(table, u"SCHUELER_ID = ?"_s, {doomed}), 0) << table.toStdString();
        EXPECT_EQ(db.count(table, u"SCHUELER_ID = ?"_s, {kept}), 1) << table.toStdString();
    }
    EXPECT_EQ(db.count(u"SCHUELER"_s, u"ID = ?"_s, {doomed}), 0);
    EXPECT_EQ(db.count(u"SCHUELER"_s, u"ID = ?"_s, {kept}), 1);
}

TEST_F(StudentDeleteTest, aFailureHalfWayLeavesTheStudentWhole)
{
    // SPRACHE8 comes last: everything else has been deleted when it refuses.
    db.exec(u"create exception E_TEST_KEEP 'delete refused by the test'"_s);
    db.exec(u"create trigger T_TEST_KEEP for SPRACHE8 active before delete position 0 as "
            u"begin exception E_TEST_KEEP; end"_s);
    const int before = rowsOf(doomed);

    const Outcome<> deleted = StudentAdmin::deleteStudent(db.database(), doomed);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(deleted.text().contains(u"delete refused by the test"_s)) << deleted.text().toStdString();
    // The rows deleted before SPRACHE8 refused must be back, which needs all the deletes and the
    // one in SCHUELER to share a single transaction that is rolled back.
    EXPECT_EQ(rowsOf(doomed), before);
    EXPECT_EQ(rowsOf(kept), 1 + Schema::DATENBANKMAX);

    // The connection is usable afterwards: no transaction was left open.
    db.exec(u"drop trigger T_TEST_KEEP"_s);
    ASSERT_TRUE(testsupport::succeeded(StudentAdmin::deleteStudent(db.database(), doomed)));
    EXPECT_EQ(rowsOf(doomed), 0);
}

// --- new hashes, export limit, list ------------------------------------------------------------

TEST_F(StudentAdminTest, regenerateHashesGivesEveryStudentTheHashOfItsCurrentData)
{
    // Three starting points: a wrong hash that must be replaced, an archived student without a
    // hash, and a student without a birth date.
    const int a = addStudent(u"Ada"_s, u"Muster"_s, BIRTH, u"00000000"_s);
    const int b = addStudent(u"Jörg"_s, u"Müller"_s, QDate(2012, 3, 7), QVariant(), 1);
    const int c = addStudent(u"Ohne"_s, u"Datum"_s);
    ASSERT_TRUE(testsupport::succeeded(StudentAdmin::regenerateHashes(db.database())));
    EXPECT_EQ(storedHash(a), u"124340bd"_s);
    EXPECT_EQ(storedHash(b), u"1521b30e"_s);
    // Without a birth date the hashed text is just the two names joined with no separator,
    // "OhneDatum".
    EXPECT_EQ(storedHash(c), Hashwert_8(u"OhneDatum"));
}

TEST_F(StudentAdminTest, exportOfAllStopsAboveOneThousandActiveStudents)
{
    // Inserts all rows with one block run by the server, so a thousand students need a single
    // statement. A block's text takes the numbers directly: %1 is the loop limit and %2 the value
    // for ARCHIVIERT.
    const auto insert = [this](int count, int archiviert) {
        db.exec(
            u"execute block as declare i int = 0; begin while (i < %1) do begin "
            u"insert into SCHUELER (VORNAME, NAME, ARCHIVIERT) values ('V', 'N', %2); i = i + 1; end end"_s.arg(count)
                .arg(archiviert));
    };
    // Exactly 1000 active students are still allowed. The 5 archived ones bring the table to 1005
    // rows, so counting every row would wrongly refuse.
    insert(1000, 0);
    insert(5, 1);
    const Outcome<bool> thousand = StudentAdmin::mayExportAll(db.database());
    EXPECT_TRUE(testsupport::valueOf(thousand));
    EXPECT_TRUE(thousand.notes().isEmpty());

    // The 1001st active student crosses the limit. The call still succeeds, with false and a note.
    insert(1, 0);
    const Outcome<bool> more = StudentAdmin::mayExportAll(db.database());
    EXPECT_FALSE(testsupport::valueOf(more));
    EXPECT_EQ(more.notes(), QStringList {u"Es können nicht mehr als 1.000 Schüler exportiert werden!"_s});
}

TEST_F(StudentAdminTest, listShowsArchivedStudentsSortedAndKeepsTheChosenOrderOnReload)
{
    addStudent(u"Zora"_s, u"Beispiel"_s, QDate(2011, 1, 1));
    addStudent(u"Ada"_s, u"Öztürk"_s, QDate(2013, 1, 1), QVariant(), 1);
    addStudent(u"Max"_s, u"Adler"_s);
    // The model has to be filled with refresh() before it is read, and students added later appear
    // only after another refresh().
    StudentAdminList list(db.database());
    ASSERT_TRUE(testsupport::succeeded(list.refresh()));
    const auto column = [&list](int c) {
        QStringList values;
        for (int row = 0; row < list.rowCount(); ++row)
            values.append(list.index(row, c).data().toString());
        return values;
    };
    EXPECT_EQ(column(StudentAdminList::NAME), (QStringList {u"Adler"_s, u"Beispiel"_s, u"Öztürk"_s}));
    EXPECT_EQ(list.headerData(StudentAdminList::GEBURTSDATUM, Qt::Horizontal).toString(), u"Geburtsdatum"_s);

    list.sortBy(StudentAdminList::GEBURTSDATUM);
    // A missing birth date sorts first and is shown as an empty text.
    EXPECT_EQ(column(StudentAdminList::GEBURTSDATUM), (QStringList {QString(), u"01.01.2011"_s, u"01.01.2013"_s}));
    addStudent(u"Neu"_s, u"Neu"_s, QDate(2012, 1, 1));
    ASSERT_TRUE(testsupport::succeeded(list.refresh()));
    // The new student of 2012 lands between Zora (2011) and Ada (2013), so the reload kept the
    // order by birth date and did not go back to the names.
    EXPECT_EQ(column(StudentAdminList::VORNAME), (QStringList {u"Max"_s, u"Zora"_s, u"Neu"_s, u"Ada"_s}));
    // idAt and rowOf must undo each other, since a selection is found again by ID after the rows
    // have moved.
    EXPECT_EQ(list.rowOf(list.idAt(2)), 2);
}

} // namespace
