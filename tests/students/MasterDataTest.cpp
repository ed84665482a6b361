/*
 * Runs the yearly master data copy and the school career list against a test database and compares
 * the stored rows with expected values. The fixture holds the database, settings, session and
 * current pair; a test fills these, calls the code, then mostly reads the table again instead of
 * relying on the object in memory. Where yearly records are concerned, a student row must exist
 * first, then the pair must name that student and a half-year, because both together select the
 * STAMMDATEN row. Several tests loop over case tables within one database, so rows of earlier
 * passes are still there and counts are either limited to one student or expected to grow.
 */
#include "students/MasterData.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed session start makes the expected BEIBLATT_DATUM independent of the day the tests run.
// The copy stamps its date part, 10 January 2022, so the time of day must not show up in the
// comparison.
const QDateTime StartedAt(QDate(2022, 1, 10), QTime(8, 15));

// googletest builds a new fixture object for each TEST_F, so settings and pair changed by one test
// don't reach the next. Loops inside a test do share them, which is why the loops set the pair
// again on each pass.
class MasterDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session.startedAt = StartedAt;
        // The part after the hyphen is the half-year. It belongs to the key of a STAMMDATEN row:
        // "2021/22-1" and "2021/22-2" are two different records of the same student.
        pair.SCHULJAHR = u"2021/22-1"_s;
    }

    // Stores a row with these values and returns its ID.
    int insert(const QString &table, const QList<std::pair<QString, QVariant>> &values)
    {
        // Columns that aren't in the list are never set. Tests use this to get NULL in a column,
        // for example GESPERRT.
        Record row(db.database(), table);
        row.append();
        for (const auto &[column, value] : values)
            row.setValue(column, value);
        // This has to be EXPECT, since the ASSERT macros return without a value and so can't be
        // used in a function that returns int. After a failed post the test therefore runs on with
        // whatever ID the row has.
        EXPECT_TRUE(testsupport::succeeded(row.post()));
        return row.id();
    }

    QVariant stored(const QString &table, const QString &column, int id)
    {
        // Table and column names are put into the text because SQL placeholders can only stand for
        // values; the ID is bound. Reading the table directly shows what was really written, not
        // what a Record still holds in its buffer.
        return db.exec(u"select %1 from %2 where ID = ?"_s.arg(column, table), {id});
    }

    // Finds the yearly row by student and half-year instead of by ID, for tests in which the
    // tested code created the row itself and the test has no ID at hand.
    QString stammdaten(const QString &column, int schuelerId, const QString &schuljahr)
    {
        return db
            .exec(u"select %1 from STAMMDATEN where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(column),
                  {schuelerId, schuljahr})
            .toString();
    }

    testsupport::TestDatabase db;
    Settings settings;
    Session session;
    CurrentPair pair;
};

// Compares a stored value with an expected one without depending on the column's storage type.
// NULL matches only NULL, dates are compared as dates, and the rest as text, so a stored number 0
// equals an expected int 0.
bool sameValue(const QVariant &actual, const QVariant &expected)
{
    if (expected.isNull())
        return actual.isNull();
    if (expected.typeId() == QMetaType::QDate)
        return actual.toDate() == expected.toDate();
    // The null check is needed because a null QVariant also gives an empty string: without it,
    // NULL in the table would pass for an expected empty text.
    return !actual.isNull() && actual.toString() == expected.toString();
}

// Writes NULL as a word so that a failure message tells it apart from an empty string.
std::string show(const QVariant &v)
{
    return v.isNull() ? std::string("NULL") : v.toString().toStdString();
}

// Checks column by column where the copied value comes from, once with and once without class
// distinction. The yearly row exists beforehand with other values, so a column that is skipped and
// a column that is overwritten look different afterwards.
TEST_F(MasterDataTest, copyFollowsTheClassDistinction)
{
    // The three possible origins of a value after the copy: the student row, the settings, or the
    // yearly record's own earlier value.
    enum From { Student, Setting, Kept };
    struct Case
    {
        const char16_t *column;
        QVariant student; // null: the student row has no such column
        QVariant prior; // the yearly record before the copy
        QVariant setting;
        From with; // with class distinction
        From without; // without
    };
    // Student, prior and setting values differ within a row wherever they are given, so the result
    // shows its origin. KLASSE must become "5b" with class distinction and "7c" without, never
    // staying "1a". LOGO becomes "schueler.png" with it and keeps "alt.png" without. LEHRER1 has
    // no student value: it keeps "Frau Alt" with class distinction and takes "Frau Eins" without.
    // A new column to be copied needs a line here with distinct values.
    const Case cases[] = {
        {u"VORNAME", u"Ada"_s, u"Alt"_s, {}, Student, Student},
        {u"NAME", u"Lovelace"_s, u"Altname"_s, {}, Student, Student},
        {u"GEBURTSDATUM", QDate(2012, 3, 5), QDate(2011, 1, 1), {}, Student, Student},
        {u"GEBURTSORT", u"London"_s, u"Paris"_s, {}, Student, Student},
        {u"ANSCHRIFT", u"Hauptstr. 1"_s, u"Altweg 2"_s, {}, Student, Student},
        {u"ANSCHRIFT_ERZ1", u"Erzweg 1"_s, u"a1"_s, {}, Student, Student},
        {u"ANSCHRIFT_ERZ2", u"Erzweg 2"_s, u"a2"_s, {}, Student, Student},
        {u"ERZIEHUNGSB", u"Mutter"_s, u"e1"_s, {}, Student, Student},
        {u"ERZIEHUNGSB2", u"Vater"_s, u"e2"_s, {}, Student, Student},
        {u"VORMUND", u"Vormund V"_s, u"v"_s, {}, Student, Student},
        {u"TELEFONNUMMER1", u"0111"_s, u"9"_s, {}, Student, Student},
        {u"TELEFONNUMMER2", u"0222"_s, u"9"_s, {}, Student, Student},
        {u"TELEFONNUMMER3", u"0333"_s, u"9"_s, {}, Student, Student},
        {u"TELEFONNUMMER_ERZ1", u"0444"_s, u"9"_s, {}, Student, Student},
        {u"TELEFONNUMMER_ERZ2", u"0555"_s, u"9"_s, {}, Student, Student},
        {u"FOERDERSCHWERPUNKT", u"L ES"_s, u"SQ"_s, {}, Student, Student},
        {u"GESCHLECHT", u"männlich"_s, u"weiblich"_s, {}, Student, Student},
        {u"PARAGRAPH15", 1, 0, {}, Student, Student},
        {u"BILDUNGSGANG", u"Lernen"_s, u"GL"_s, {}, Student, Student},
        {u"KIGA", u"Kita Sonne"_s, u"k"_s, {}, Student, Student},
        {u"SCHULPFLICHTBEGINN", u"2018/19"_s, u"x"_s, {}, Student, Student},
        {u"SCHULPFLICHTENDE", u"2028/29"_s, u"y"_s, {}, Student, Student},
        {u"HELFER", u"Schulbegleiter"_s, u"h"_s, {}, Student, Student},
        {u"MEDIKAMENTE", u"keine"_s, u"m"_s, {}, Student, Student},
        {u"TESTERGEBNIS1", u"IQ 85"_s, u"t"_s, {}, Student, Student},
        {u"TESTERGEBNIS2", u"HSP 12"_s, u"t"_s, {}, Student, Student},
        {u"TESTERGEBNIS3", u"DEMAT 3"_s, u"t"_s, {}, Student, Student},
        {u"MUTTERSPRACHE", u"Deutsch"_s, u"Englisch"_s, {}, Student, Student},
        {u"MIGRATIONSHINTERGRUND", 1, 0, {}, Student, Student},
        {u"KONFESSION", u"ev."_s, u"rk"_s, {}, Student, Student},
        {u"IHELFER", 1, 0, {}, Student, Student},
        {u"EMAIL", u"ada@example.org"_s, u"alt@example.org"_s, {}, Student, Student},
        {u"BMASSNAHMEN", u"Nachteilsausgleich"_s, u"b"_s, {}, Student, Student},
        {u"KLASSE", u"5b"_s, u"1a"_s, u"7c"_s, Student, Setting},
        {u"SCHULLEITUNG", u"Frau Roth"_s, u"Herr Alt"_s, u"Herr Blau"_s, Student, Setting},
        {u"LOGO", u"schueler.png"_s, u"alt.png"_s, {}, Student, Kept},
        {u"SCHULE", u"Schule am See"_s, u"Alte Schule"_s, {}, Student, Kept},
        {u"SCHULTEXT1", u"Kopf 1 S"_s, u"Kopf 1 alt"_s, {}, Student, Kept},
        {u"SCHULTEXT2", u"Kopf 2 S"_s, u"Kopf 2 alt"_s, {}, Student, Kept},
        {u"SCHULTEXT3", u"Kopf 3 S"_s, u"Kopf 3 alt"_s, {}, Student, Kept},
        {u"LEHRER1", {}, u"Frau Alt"_s, u"Frau Eins"_s, Kept, Setting},
        {u"LEHRER2", {}, u"Herr Alt"_s, u"Herr Zwei"_s, Kept, Setting},
        {u"NATIONALITAET", u"deutsch"_s, u"alt-nat"_s, {}, Kept, Kept},
        {u"STUFE", {}, u"Mittelstufe"_s, {}, Kept, Kept},
        {u"BEMERKUNG1", {}, u"arbeitet gut mit"_s, {}, Kept, Kept},
        {u"BEMERKUNG2", {}, u"hilft anderen"_s, {}, Kept, Kept},
        {u"FOERDER_DATUM", {}, QDate(2021, 9, 1), {}, Kept, Kept},
        {u"SCHULBESUCHSJAHR", {}, u"3"_s, {}, Kept, Kept},
    };
    // These four must equal the setting column of the table above, which is what the comparison
    // uses as the expected value.
    settings.KLASSE = u"7c"_s;
    settings.SCHULLEITUNG = u"Herr Blau"_s;
    settings.LEHRER1 = u"Frau Eins"_s;
    settings.LEHRER2 = u"Herr Zwei"_s;
    // School data in the settings must not reach the yearly record in either case.
    settings.LOGO = u"einstellung.png"_s;
    settings.SCHULE = u"Einstellungsschule"_s;
    settings.SCHULTEXT1 = settings.SCHULTEXT2 = settings.SCHULTEXT3 = u"Kopf aus Einstellungen"_s;

    // The second pass inserts a new student and a new yearly row, so it doesn't start from the
    // results of the first.
    for (const bool classDistinction : {true, false}) {
        SCOPED_TRACE(classDistinction ? "with class distinction" : "without class distinction");
        settings.KLASSENUNTERSCHEIDUNG = classDistinction;

        QList<std::pair<QString, QVariant>> studentValues, priorValues;
        for (const Case &c : cases) {
            // A null student value means SCHUELER lacks the column, so naming it in the insert
            // would fail. The prior value is set for every case, since these columns exist in
            // STAMMDATEN.
            if (!c.student.isNull())
                studentValues.append({QString::fromUtf16(c.column), c.student});
            priorValues.append({QString::fromUtf16(c.column), c.prior});
        }
        // The student has to be stored first: its ID is the key that the yearly row and the pair
        // refer to.
        pair.SCHUELER_ID = insert(u"SCHUELER"_s, studentValues);
        priorValues.append({u"SCHUELER_ID"_s, pair.SCHUELER_ID});
        priorValues.append({u"SCHULJAHR"_s, pair.SCHULJAHR});
        // Deliberately another day than the session start, so that the date check below can only
        // pass if the copy stamped the row.
        priorValues.append({u"BEIBLATT_DATUM"_s, QDate(2020, 2, 2)});
        const int yearly = insert(u"STAMMDATEN"_s, priorValues); // GESPERRT stays NULL

        Record record(db.database(), u"STAMMDATEN"_s);
        // The copy works on the row loaded in the record, so the row of the pair must be loaded
        // before the call.
        ASSERT_TRUE(testsupport::valueOf(record.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR)));
        ASSERT_TRUE(
            testsupport::succeeded(MasterData::uebernehme_Stammdaten(record, db.database(), settings, session, pair)));
        // Browse shows that the record isn't left in the middle of an edit once the copy has
        // returned.
        EXPECT_EQ(record.state(), Record::State::Browse);

        for (const Case &c : cases) {
            const QString column = QString::fromUtf16(c.column);
            const From from = classDistinction ? c.with : c.without;
            // Picks the expected value by origin; anything that is neither Student nor Setting
            // falls through to the prior value.
            const QVariant expected = from == Student ? c.student : from == Setting ? c.setting : c.prior;
            const QVariant actual = stored(u"STAMMDATEN"_s, column, yearly);
            EXPECT_TRUE(sameValue(actual, expected))
                << column.toStdString() << ": " << show(actual) << " instead of " << show(expected);
        }
        EXPECT_EQ(stored(u"STAMMDATEN"_s, u"BEIBLATT_DATUM"_s, yearly).toDate(), StartedAt.date());
        // The row was stored with GESPERRT as NULL, so 0 here means that the copy itself writes an
        // open lock.
        EXPECT_TRUE(sameValue(stored(u"STAMMDATEN"_s, u"GESPERRT"_s, yearly), 0));
        // Still one row for this student: the copy changed the existing record and didn't add a
        // second one.
        EXPECT_EQ(db.count(u"STAMMDATEN"_s, u"SCHUELER_ID = ?"_s, {pair.SCHUELER_ID}), 1);
    }
}

// Covers values that can't be copied as they are. The student has only a name, and the yearly row
// doesn't exist yet, so showing it creates the row and fills it by the copy.
TEST_F(MasterDataTest, copyConvertsEmptyFlagsAndCutsLongSettings)
{
    // Only without class distinction do LEHRER1 and KLASSE come from the settings, which the
    // length checks below depend on.
    settings.KLASSENUNTERSCHEIDUNG = false;
    settings.LEHRER1 = u"Frau Dr. Annemarie Mustermann-Schulze"_s;
    settings.KLASSE = u"10ab"_s;
    pair.SCHUELER_ID = db.addStudent(u"Ohne"_s, u"Angaben"_s);

    Record record(db.database(), u"STAMMDATEN"_s);
    const Outcome<LevelAndLock> shown =
        MasterData::Stammdaten_showExecute(record, db.database(), settings, session, pair);
    ASSERT_TRUE(shown.ok()) << shown.text().toStdString();
    // After a successful show the record stands on the new row, so its ID leads to the stored
    // values.
    const int id = record.id();
    // A missing I-Hilfe flag is taken as "no"; a missing birth date stays missing.
    EXPECT_TRUE(sameValue(stored(u"STAMMDATEN"_s, u"IHELFER"_s, id), 0));
    EXPECT_TRUE(stored(u"STAMMDATEN"_s, u"GEBURTSDATUM"_s, id).isNull());
    // Twenty characters fit: "Frau Dr. Annemarie Mustermann-Schulze" is stored as "Frau Dr.
    // Annemarie M". KLASSE is cut to three in the same way, from "10ab" to "10a".
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"LEHRER1"_s, id).toString(), settings.LEHRER1.left(20));
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"KLASSE"_s, id).toString(), u"10a"_s);
}

TEST_F(MasterDataTest, showFindsOrCreatesExactlyOneRowPerPair)
{
    const int ada = db.addStudent(u"Ada"_s, u"Lovelace"_s);
    const int tom = db.addStudent(u"Tom"_s, u"Becker"_s);
    struct Visit
    {
        int student;
        const char16_t *schuljahr;
        int rowsOfPair;
        int rowsInAll;
    };
    // The second visit repeats the first pair and adds nothing. The other half-year makes the
    // total 2, the other student makes it 3, and going back to the first pair leaves it at 3.
    const Visit visits[] = {
        {ada, u"2021/22-1", 1, 1}, {ada, u"2021/22-1", 1, 1}, {ada, u"2021/22-2", 1, 2},
        {tom, u"2021/22-1", 1, 3}, {ada, u"2021/22-1", 1, 3},
    };
    // One record serves all visits, so the value checks in the loop also prove that its buffer
    // moves on to the new student and half-year.
    Record record(db.database(), u"STAMMDATEN"_s);
    for (const Visit &v : visits) {
        pair.SCHUELER_ID = v.student;
        pair.SCHULJAHR = QString::fromUtf16(v.schuljahr);
        SCOPED_TRACE(pair.SCHULJAHR.toStdString());
        const Outcome<LevelAndLock> shown =
            MasterData::Stammdaten_showExecute(record, db.database(), settings, session, pair);
        ASSERT_TRUE(shown.ok()) << shown.text().toStdString();
        EXPECT_EQ(record.value(u"SCHUELER_ID").toInt(), v.student);
        EXPECT_EQ(record.value(u"SCHULJAHR").toString(), pair.SCHULJAHR);
        EXPECT_EQ(record.value(u"VORNAME").toString(), v.student == ada ? u"Ada"_s : u"Tom"_s);
        EXPECT_EQ(db.count(u"STAMMDATEN"_s, u"SCHUELER_ID = ? and SCHULJAHR = ?"_s, {v.student, pair.SCHULJAHR}),
                  v.rowsOfPair);
        EXPECT_EQ(db.count(u"STAMMDATEN"_s), v.rowsInAll);
    }
}

// Shows existing rows with different lock and level values, then a pair without a row. Before each
// call the pair's masterData is filled with values that would be wrong as a result, so an outcome
// that merely passed them on would fail.
TEST_F(MasterDataTest, showGivesLockAndLevelOfTheRecord)
{
    struct Case
    {
        QVariant gesperrt;
        QVariant stufe;
        bool locked;
        const char16_t *level;
    };
    // Only a stored 1 counts as locked. 0, NULL and even 2 give an open record, so the lock isn't
    // simply "not zero". A NULL level comes back as empty text.
    const Case cases[] = {
        {1, u"Oberstufe"_s, true, u"Oberstufe"},
        {0, u"Unterstufe"_s, false, u"Unterstufe"},
        {QVariant(), QVariant(), false, u""},
        {2, u"Mittelstufe"_s, false, u"Mittelstufe"},
    };
    Record record(db.database(), u"STAMMDATEN"_s);
    for (const Case &c : cases) {
        pair.SCHUELER_ID = db.addStudent(u"Kim"_s, u"Lee"_s);
        insert(u"STAMMDATEN"_s,
               {{u"SCHUELER_ID"_s, pair.SCHUELER_ID},
                {u"SCHULJAHR"_s, pair.SCHULJAHR},
                {u"GESPERRT"_s, c.gesperrt},
                {u"STUFE"_s, c.stufe}});
        // The previous student's values must not survive.
        pair.masterData.GESPERRT = !c.locked;
        pair.masterData.STUFE = u"vorher"_s;
        const Outcome<LevelAndLock> shown =
            MasterData::Stammdaten_showExecute(record, db.database(), settings, session, pair);
        // Must be an ASSERT, because the lines below reach into the outcome's value, which exists
        // only on success.
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GESPERRT, c.locked) << show(c.gesperrt);
        EXPECT_EQ(shown->STUFE, QString::fromUtf16(c.level));
    }

    // A new yearly record is open and has no level yet.
    pair.SCHUELER_ID = db.addStudent(u"Neu"_s, u"Hier"_s);
    // Locked and "Oberstufe" are the opposite of what a new row should give, so leftovers from the
    // pair would be noticed.
    pair.masterData.GESPERRT = true;
    pair.masterData.STUFE = u"Oberstufe"_s;
    const Outcome<LevelAndLock> shown =
        MasterData::Stammdaten_showExecute(record, db.database(), settings, session, pair);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->GESPERRT);
    EXPECT_TRUE(shown->STUFE.isEmpty());
}

// First shows a locked student, then asks for an ID without a student using the same record and
// pair. The call must fail with a message, and no trace of the locked row may remain.
TEST_F(MasterDataTest, showForAMissingStudentCreatesNothingAndKeepsNoOldLock)
{
    pair.SCHUELER_ID = db.addStudent(u"Gesperrt"_s, u"Vorher"_s);
    insert(u"STAMMDATEN"_s,
           {{u"SCHUELER_ID"_s, pair.SCHUELER_ID},
            {u"SCHULJAHR"_s, pair.SCHULJAHR},
            {u"GESPERRT"_s, 1},
            {u"STUFE"_s, u"Oberstufe"_s}});
    Record record(db.database(), u"STAMMDATEN"_s);
    const Outcome<LevelAndLock> locked =
        MasterData::Stammdaten_showExecute(record, db.database(), settings, session, pair);
    ASSERT_TRUE(locked);
    // Makes sure the first show really returned a lock; otherwise the checks for leftovers would
    // prove nothing.
    ASSERT_TRUE(locked->GESPERRT);

    // No student with this ID was added. The old lock is put into the pair as well, so both the
    // record's buffer and the pair carry the previous student's state into the call.
    pair.SCHUELER_ID = 4711;
    pair.masterData = locked.value();
    const Outcome<LevelAndLock> missing =
        MasterData::Stammdaten_showExecute(record, db.database(), settings, session, pair);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.text().isEmpty());
    // Inactive means the record no longer stands on the row shown before, so a later step can't
    // edit the previous student by mistake.
    EXPECT_EQ(record.state(), Record::State::Inactive);
    // Nothing of the old lock or level is left for the missing student: the failure has no
    // level and lock, and the buffer holds nothing of the old row.
    EXPECT_NE(record.value(u"GESPERRT").toInt(), 1);
    EXPECT_TRUE(record.value(u"STUFE").toString().isEmpty());
    EXPECT_EQ(db.count(u"STAMMDATEN"_s, u"SCHUELER_ID = ?"_s, {4711}), 0);
}

// Refreshes an existing yearly row twice, first with the lock set and then without. The first call
// must leave the row as it was; the second takes the student's new name but keeps the level, the
// remarks and FOERDER_DATUM.
TEST_F(MasterDataTest, refreshKeepsTheHalfYearsOwnFieldsAndIsRefusedWhenLocked)
{
    pair.SCHUELER_ID = insert(u"SCHUELER"_s, {{u"VORNAME"_s, u"Ada"_s}, {u"NAME"_s, u"Alt"_s}});
    const int yearly = insert(u"STAMMDATEN"_s,
                              {{u"SCHUELER_ID"_s, pair.SCHUELER_ID},
                               {u"SCHULJAHR"_s, pair.SCHULJAHR},
                               {u"NAME"_s, u"Alt"_s},
                               {u"STUFE"_s, u"Mittelstufe"_s},
                               {u"BEMERKUNG1"_s, u"arbeitet konzentriert"_s},
                               {u"BEMERKUNG2"_s, u"hilft anderen"_s},
                               {u"FOERDER_DATUM"_s, QDate(2021, 10, 4)},
                               {u"BEIBLATT_DATUM"_s, QDate(2021, 11, 30)}});
    // Changing the student after the yearly row was stored makes the two differ: "Neu" in
    // SCHUELER, "Alt" in STAMMDATEN. Only a real copy can bring them together.
    db.exec(u"update SCHUELER set NAME = ? where ID = ?"_s, {u"Neu"_s, pair.SCHUELER_ID});
    Record record(db.database(), u"STAMMDATEN"_s);
    ASSERT_TRUE(testsupport::valueOf(record.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR)));

    // The row itself was stored without a GESPERRT value, so the refusal below comes from the lock
    // in the pair's masterData and not from the table.
    pair.masterData.GESPERRT = true;
    const Outcome<MasterData::RefreshResult> locked =
        MasterData::Stammdaten_aktualisieren(record, db.database(), settings, session, pair);
    // A refusal isn't an error: the outcome succeeds with the value Locked and carries the reason
    // as a note. Callers have to look at the value to learn whether anything was copied.
    ASSERT_TRUE(testsupport::succeeded(locked));
    EXPECT_EQ(locked.value(), MasterData::RefreshResult::Locked);
    EXPECT_EQ(locked.notes(), QStringList {u"Schüler ist gesperrt"_s});
    EXPECT_EQ(record.state(), Record::State::Browse);
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"NAME"_s, yearly).toString(), u"Alt"_s);
    // The date is checked too, since stamping it before testing the lock would already change a
    // locked record.
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"BEIBLATT_DATUM"_s, yearly).toDate(), QDate(2021, 11, 30));

    pair.masterData.GESPERRT = false;
    const Outcome<MasterData::RefreshResult> copied =
        MasterData::Stammdaten_aktualisieren(record, db.database(), settings, session, pair);
    ASSERT_TRUE(testsupport::succeeded(copied));
    EXPECT_EQ(copied.value(), MasterData::RefreshResult::Copied);
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"NAME"_s, yearly).toString(), u"Neu"_s);
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"STUFE"_s, yearly).toString(), u"Mittelstufe"_s);
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"BEMERKUNG1"_s, yearly).toString(), u"arbeitet konzentriert"_s);
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"BEMERKUNG2"_s, yearly).toString(), u"hilft anderen"_s);
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"FOERDER_DATUM"_s, yearly).toDate(), QDate(2021, 10, 4));
    // The date isn't one of the kept fields: 30 November 2021 is replaced by the day of the
    // session start.
    EXPECT_EQ(stored(u"STAMMDATEN"_s, u"BEIBLATT_DATUM"_s, yearly).toDate(), StartedAt.date());
    EXPECT_TRUE(sameValue(stored(u"STAMMDATEN"_s, u"GESPERRT"_s, yearly), 0));
    EXPECT_EQ(db.count(u"STAMMDATEN"_s), 1);
}

// Yearly rows are snapshots. A new address in SCHUELER doesn't show up in them until a refresh,
// and then only in the half-year the pair names.
TEST_F(MasterDataTest, addressChangeReachesOnlyTheRefreshedHalfYear)
{
    pair.SCHUELER_ID = insert(u"SCHUELER"_s, {{u"VORNAME"_s, u"Ada"_s}, {u"ANSCHRIFT"_s, u"Altweg 1"_s}});
    Record record(db.database(), u"STAMMDATEN"_s);
    // The order matters: the loop leaves the pair on "2021/22-1", and the show and refresh further
    // down work on that half-year.
    for (const QString &halfYear : {u"2020/21-2"_s, u"2021/22-1"_s}) {
        pair.SCHULJAHR = halfYear;
        ASSERT_TRUE(MasterData::Stammdaten_showExecute(record, db.database(), settings, session, pair).ok());
    }
    db.exec(u"update SCHUELER set ANSCHRIFT = ? where ID = ?"_s, {u"Neuweg 9"_s, pair.SCHUELER_ID});

    // The row already exists, so showing it only reads it and still gives the old address.
    ASSERT_TRUE(MasterData::Stammdaten_showExecute(record, db.database(), settings, session, pair).ok());
    EXPECT_EQ(record.value(u"ANSCHRIFT").toString(), u"Altweg 1"_s);

    const Outcome<MasterData::RefreshResult> refreshed =
        MasterData::Stammdaten_aktualisieren(record, db.database(), settings, session, pair);
    ASSERT_TRUE(testsupport::succeeded(refreshed));
    ASSERT_EQ(refreshed.value(), MasterData::RefreshResult::Copied);
    EXPECT_EQ(stammdaten(u"ANSCHRIFT"_s, pair.SCHUELER_ID, u"2021/22-1"_s), u"Neuweg 9"_s);
    EXPECT_EQ(stammdaten(u"ANSCHRIFT"_s, pair.SCHUELER_ID, u"2020/21-2"_s), u"Altweg 1"_s);
}

// The SBJ of a new career row is the selected row's number plus one. The selection counts, not the
// highest number or the number of rows.
TEST_F(MasterDataTest, newCareerRowNumbersOnFromTheSelectedRow)
{
    struct Case
    {
        QStringList sbjs;
        int selected;
        const char16_t *expected;
    };
    // With 1, 3, 7 and row 1 selected (counted from 0) the result is 3 + 1 = 4, not 8; 9, 3 with
    // row 1 also gives 4. A selection of -1 means no row and starts at 1 even if rows exist. Text
    // that isn't a number, or is empty, counts as 0 and gives 1, while " 5" is read despite the
    // blank and gives 6.
    const Case cases[] = {
        {{}, -1, u"1"},
        {{u"1"_s, u"3"_s, u"7"_s}, 1, u"4"},
        {{u"9"_s, u"3"_s}, 1, u"4"},
        {{u"x"_s}, 0, u"1"},
        {{u""_s}, 0, u"1"},
        {{u" 5"_s}, 0, u"6"},
        {{u"2"_s, u"5"_s}, -1, u"1"},
    };
    settings.KLASSE = u"4b"_s;
    settings.LEHRER1 = u"Frau Eins"_s;
    settings.LEHRER2 = u"Herr Zwei"_s;
    settings.SCHULE = u"Förderschule am Park"_s;
    pair.SCHULJAHR = u"2021/22-1"_s;
    for (const Case &c : cases) {
        pair.SCHUELER_ID = db.addStudent(u"Kim"_s, u"Lee"_s);
        SCOPED_TRACE(c.sbjs.join(u',').toStdString());
        // The rows are inserted in list order, so the selected index refers to the same position
        // in the model after loading.
        for (const QString &sbj : c.sbjs)
            insert(u"SCHULJAHRE"_s, {{u"SCHUELER_ID"_s, pair.SCHUELER_ID}, {u"SBJ"_s, sbj}});
        SchoolCareerModel model(db.database());
        ASSERT_TRUE(model.load(pair.SCHUELER_ID));
        const Outcome<int> added = model.addYear(c.selected, settings, pair.SCHULJAHR);
        ASSERT_TRUE(testsupport::succeeded(added));
        const int row = added.value();
        // The new row is appended: its index equals the number of rows there were before, wherever
        // the selection stood.
        ASSERT_EQ(row, int(c.sbjs.size()));
        EXPECT_EQ(model.sbj(row), QString::fromUtf16(c.expected));
        const int id = model.rowId(row);
        // addYear writes at once: the number is already in the table although submitAll was never
        // called.
        EXPECT_EQ(stored(u"SCHULJAHRE"_s, u"SBJ"_s, id).toString(), QString::fromUtf16(c.expected));
        EXPECT_EQ(stored(u"SCHULJAHRE"_s, u"SCHUELER_ID"_s, id).toInt(), pair.SCHUELER_ID);
    }
}

// Adds a row with the settings and then an empty one after it, and compares both in the table. The
// empty row still gets its student, school year and number.
TEST_F(MasterDataTest, newYearTakesTheSettingsAndAnEmptyRowOnlyTheYear)
{
    settings.KLASSE = u"4b"_s;
    settings.LEHRER1 = u"Frau Eins"_s;
    settings.LEHRER2 = u"Herr Zwei"_s;
    settings.SCHULE = u"Förderschule am Park"_s;
    pair.SCHULJAHR = u"2023/24-2"_s;
    pair.SCHUELER_ID = db.addStudent(u"Kim"_s, u"Lee"_s);
    SchoolCareerModel model(db.database());
    ASSERT_TRUE(model.load(pair.SCHUELER_ID));

    const Outcome<int> addedYear = model.addYear(-1, settings, pair.SCHULJAHR);
    ASSERT_TRUE(testsupport::succeeded(addedYear));
    const int year = addedYear.value();
    // The row just added is passed as the selected one, so its number 1 leads to 2 for the empty
    // row.
    const Outcome<int> addedEmpty = model.addEmptyRow(year, pair.SCHULJAHR);
    ASSERT_TRUE(testsupport::succeeded(addedEmpty));
    const int empty = addedEmpty.value();
    ASSERT_EQ(year, 0);
    ASSERT_EQ(empty, 1);

    struct Expected
    {
        const char16_t *column;
        QVariant year;
        QVariant empty;
    };
    // The career list holds whole school years, so "2023/24-2" is stored as "2023/24" without the
    // half-year. A null value means the column must be NULL in the table, not just empty;
    // BESONDERHEITEN is NULL in both rows.
    const Expected expected[] = {
        {u"SCHUELER_ID", pair.SCHUELER_ID, pair.SCHUELER_ID},
        {u"SCHULJAHR", u"2023/24"_s, u"2023/24"_s},
        {u"SBJ", u"1"_s, u"2"_s},
        {u"KLASSE", u"4b"_s, {}},
        {u"LEHRER1", u"Frau Eins"_s, {}},
        {u"LEHRER2", u"Herr Zwei"_s, {}},
        {u"SCHULE", u"Förderschule am Park"_s, {}},
        {u"BESONDERHEITEN", {}, {}},
    };
    for (const Expected &e : expected) {
        const QString column = QString::fromUtf16(e.column);
        EXPECT_TRUE(sameValue(stored(u"SCHULJAHRE"_s, column, model.rowId(year)), e.year)) << column.toStdString();
        EXPECT_TRUE(sameValue(stored(u"SCHULJAHRE"_s, column, model.rowId(empty)), e.empty)) << column.toStdString();
    }

    // The list reads the same rows back in creation order.
    SchoolCareerModel again(db.database());
    ASSERT_TRUE(again.load(pair.SCHUELER_ID));
    ASSERT_EQ(again.rowCount(), 2);
    EXPECT_EQ(again.rowId(0), model.rowId(year));
    // Column 3 of the model shows LEHRER1. Moving the model's columns would break this index and
    // the fixed column numbers in the next test.
    EXPECT_EQ(again.index(0, 3).data().toString(), u"Frau Eins"_s);
}

// Follows a cell edit through its steps: pending in the model, dropped by revertAll, written by
// submitAll. Deleting a row, in contrast, takes effect in the table immediately.
TEST_F(MasterDataTest, careerEditsStayPendingUntilSubmittedOrReverted)
{
    pair.SCHUELER_ID = db.addStudent(u"Kim"_s, u"Lee"_s);
    const int other = db.addStudent(u"Ole"_s, u"Nord"_s);
    const int id = insert(u"SCHULJAHRE"_s, {{u"SCHUELER_ID"_s, pair.SCHUELER_ID}, {u"SBJ"_s, u"1"_s}});
    // A row of another student, which the model must neither list nor touch; its survival is
    // checked at the end.
    insert(u"SCHULJAHRE"_s, {{u"SCHUELER_ID"_s, other}, {u"SBJ"_s, u"7"_s}});

    SchoolCareerModel model(db.database());
    ASSERT_TRUE(model.load(pair.SCHUELER_ID));
    ASSERT_EQ(model.rowCount(), 1);
    // Column 6 is BESONDERHEITEN. The same index is used again after revertAll, so reverting must
    // leave the row in its place.
    const QModelIndex besonderheiten = model.index(0, 6);
    EXPECT_EQ(besonderheiten.data(SchoolCareerModel::MaxLengthRole).toInt(), 60);
    EXPECT_EQ(model.index(0, 0).data(SchoolCareerModel::MaxLengthRole).toInt(), 2);

    // Committing an untouched empty cell is no change.
    ASSERT_TRUE(model.setData(besonderheiten, QString()));
    EXPECT_FALSE(model.hasPendingChanges());

    ASSERT_TRUE(model.setData(besonderheiten, u"Wiederholung"_s));
    EXPECT_TRUE(model.hasPendingChanges());
    // The table still has NULL while the edit is pending, which proves that setData alone doesn't
    // write.
    EXPECT_TRUE(stored(u"SCHULJAHRE"_s, u"BESONDERHEITEN"_s, id).isNull());
    model.revertAll();
    EXPECT_FALSE(model.hasPendingChanges());
    EXPECT_TRUE(besonderheiten.data().toString().isEmpty());

    ASSERT_TRUE(model.setData(besonderheiten, u"Wiederholung"_s));
    ASSERT_TRUE(testsupport::succeeded(model.submitAll()));
    EXPECT_FALSE(model.hasPendingChanges());
    EXPECT_EQ(stored(u"SCHULJAHRE"_s, u"BESONDERHEITEN"_s, id).toString(), u"Wiederholung"_s);
    // Submitting an edited cell must not change which student the row belongs to.
    EXPECT_EQ(stored(u"SCHULJAHRE"_s, u"SCHUELER_ID"_s, id).toInt(), pair.SCHUELER_ID);

    // No submitAll follows: the row has to be gone from both the model and the table as soon as
    // deleteRow returns.
    ASSERT_TRUE(testsupport::succeeded(model.deleteRow(0)));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(db.count(u"SCHULJAHRE"_s, u"ID = ?"_s, {id}), 0);
    EXPECT_EQ(db.count(u"SCHULJAHRE"_s, u"SCHUELER_ID = ?"_s, {other}), 1);
}

} // namespace
