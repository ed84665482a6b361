/*
 * Checks how Record loads, changes and saves one table row, first on a single connection and then
 * on two that share a database. A record is loaded or appended and takes typed values through
 * setValue(); then post() writes them or cancel() drops them, and the state moves between
 * Inactive, Browse, Edit and Insert. A refused save must keep the typed values and the state, so
 * that they can be corrected and posted again. The shared tests run once on an embedded file and
 * once through a server, and cover conflicts, deletions and races.
 */
#include "data/Record.h"
#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <barrier>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class RecordTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so a test has a database of its own and may
    // count whole tables.
    testsupport::TestDatabase db;
};

// findOrCreate() yields true when it stored a new row and false when it found one. Student and
// half-year together identify the row: asking again for 2021/22-1 gives the same ID, even with the
// table name in capitals, while 2021/22-2 adds a second row.
TEST_F(RecordTest, findOrCreateStoresOneRowPerPairAndFindsItAgain)
{
    Record r(db.database(), u"Deutsch34"_s);
    EXPECT_TRUE(testsupport::valueOf(r.findOrCreate(7, u"2021/22-1"_s)));
    EXPECT_EQ(r.state(), Record::State::Browse);
    const int id = r.id();
    EXPECT_GT(id, 0);

    Record again(db.database(), u"DEUTSCH34"_s);
    EXPECT_FALSE(testsupport::valueOf(again.findOrCreate(7, u"2021/22-1"_s)));
    EXPECT_EQ(again.id(), id);
    EXPECT_TRUE(testsupport::valueOf(again.findOrCreate(7, u"2021/22-2"_s)));
    EXPECT_EQ(db.count(u"DEUTSCH34"_s), 2);
}

// The row stored first wins, not the earliest half-year: student 5 gets 2022/23-2 although
// 2020/21-1 exists. A student without rows is a successful outcome holding false, and the record
// lets go of the row it held and becomes Inactive.
TEST_F(RecordTest, loadByStudentTakesTheStudentsFirstRowOfAnyHalfYear)
{
    const int first =
        db.exec(u"INSERT INTO UMFELD (SCHUELER_ID, SCHULJAHR) VALUES (5, '2022/23-2') RETURNING ID"_s).toInt();
    db.exec(u"INSERT INTO UMFELD (SCHUELER_ID, SCHULJAHR) VALUES (5, '2020/21-1')"_s);
    const int other =
        db.exec(u"INSERT INTO UMFELD (SCHUELER_ID, SCHULJAHR) VALUES (6, '2020/21-1') RETURNING ID"_s).toInt();

    Record r(db.database(), u"UMFELD"_s);
    ASSERT_TRUE(testsupport::valueOf(r.loadByStudent(5)));
    EXPECT_EQ(r.id(), first);
    EXPECT_EQ(r.state(), Record::State::Browse);
    ASSERT_TRUE(testsupport::valueOf(r.loadByStudent(6)));
    EXPECT_EQ(r.id(), other);

    const Outcome<bool> none = r.loadByStudent(7);
    ASSERT_TRUE(testsupport::succeeded(none));
    EXPECT_FALSE(none.value());
    EXPECT_EQ(r.state(), Record::State::Inactive);
}

TEST_F(RecordTest, editPostAndCancel)
{
    Record r(db.database(), u"KONFLIKT"_s);
    ASSERT_TRUE(testsupport::succeeded(r.findOrCreate(3, u"2020/21-2"_s)));
    r.setValue(u"FELDL1", 3);
    // Column names are matched whatever their case: this sets FOERDERZIEL.
    r.setValue(u"foerderziel", u"Streit ohne Gewalt lösen"_s);
    EXPECT_EQ(r.state(), Record::State::Edit);
    ASSERT_TRUE(testsupport::succeeded(r.post()));
    EXPECT_EQ(r.state(), Record::State::Browse);
    EXPECT_EQ(db.exec(u"select FOERDERZIEL from KONFLIKT where ID = ?"_s, {r.id()}).toString(),
              u"Streit ohne Gewalt lösen"_s);

    r.setValue(u"FELDL1", 1);
    // The post above made 3 the stored value, so cancel() goes back to 3 and not to what
    // findOrCreate() had loaded.
    r.cancel();
    EXPECT_EQ(r.state(), Record::State::Browse);
    EXPECT_EQ(r.value(u"FELDL1").toInt(), 3);

    // Setting the stored value again is no change.
    r.setValue(u"FELDL1", 3);
    EXPECT_EQ(r.state(), Record::State::Browse);
}

TEST_F(RecordTest, newRowTakesKeyFromGeneratorAndDefaultsFromTheDatabase)
{
    Record r(db.database(), u"SCHUELER"_s);
    r.append();
    r.setValue(u"VORNAME", u"Ada"_s);
    r.setValue(u"GEBURTSDATUM", QDate(2012, 3, 5));
    ASSERT_TRUE(testsupport::succeeded(r.post()));
    EXPECT_GT(r.id(), 0);
    // ARCHIVIERT was not set here. That it holds 0 and not NULL shows that post() leaves the
    // record with the row as the database stored it, defaults included.
    EXPECT_EQ(r.value(u"ARCHIVIERT").toInt(), 0);
    EXPECT_FALSE(r.value(u"ARCHIVIERT").isNull());
    EXPECT_EQ(r.value(u"GEBURTSDATUM").toDate(), QDate(2012, 3, 5));

    Record dropped(db.database(), u"SCHUELER"_s);
    dropped.append();
    dropped.setValue(u"VORNAME", u"Nie"_s);
    // An appended row that is cancelled has no stored row to return to, so the state becomes
    // Inactive and not Browse. The one row counted is the first record's.
    dropped.cancel();
    EXPECT_EQ(dropped.state(), Record::State::Inactive);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 1);
}

TEST_F(RecordTest, refusedPostKeepsTheTypedChange)
{
    Record r(db.database(), u"SCHUELER"_s);
    r.append();
    // 48 characters for a column of 25. The message must name the column, and the state stays
    // Insert, so the next post tries the same new row again.
    r.setValue(u"VORNAME", u"Ein Vorname, der viel zu lang für die Spalte ist"_s);
    const Outcome<> tooLong = r.post();
    EXPECT_TRUE(tooLong.text().contains(u"VORNAME"_s)) << tooLong.text().toStdString();
    EXPECT_EQ(r.state(), Record::State::Insert);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 0);

    // A row the database refuses (a key that is taken): the client's text comes back and
    // the typed values stay.
    const int taken = db.addStudent(u"Erste"_s, u"Schülerin"_s);
    r.setValue(u"VORNAME", u"Kurz"_s);
    // A key set by hand is used as it is and not replaced from the generator, which provokes the
    // violation of PK_SCHUELER.
    r.setValue(u"ID", taken);
    const Outcome<> keyTaken = r.post();
    EXPECT_TRUE(keyTaken.text().contains(u"PK_SCHUELER"_s)) << keyTaken.text().toStdString();
    EXPECT_EQ(r.state(), Record::State::Insert);
    EXPECT_EQ(r.value(u"VORNAME").toString(), u"Kurz"_s);
    // With the key cleared, post() can take a fresh one from the generator. The two rows counted
    // are this one and the one from addStudent().
    r.setValue(u"ID", QVariant());
    EXPECT_TRUE(testsupport::succeeded(r.post()));
    EXPECT_EQ(db.count(u"SCHUELER"_s), 2);
}

// A column the database holds shorter than the program's layout says (an older database):
// the refusal reads in German, with the client's text as a detail line, and the typed text
// stays pending.
TEST_F(RecordTest, refusedTooLongTextIsExplainedInGerman)
{
    // The column is dropped and added again because Firebird does not let ALTER COLUMN make a
    // VARCHAR shorter. KLASSE then takes one character, and "5a" has two.
    db.exec(u"ALTER TABLE SCHUELER DROP KLASSE"_s);
    db.exec(u"ALTER TABLE SCHUELER ADD KLASSE VARCHAR(1)"_s);
    Record r(db.database(), u"SCHUELER"_s);
    r.append();
    r.setValue(u"VORNAME", u"Jürgen"_s);
    r.setValue(u"KLASSE", u"5a"_s);
    const QString refusal = r.post().text();
    EXPECT_TRUE(refusal.startsWith(u"Ein Text ist zu lang für sein Feld.\nDetails: "_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"string right truncation"_s)) << refusal.toStdString();
    EXPECT_EQ(r.state(), Record::State::Insert);
    EXPECT_EQ(r.value(u"KLASSE").toString(), u"5a"_s);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 0);
}

TEST_F(RecordTest, limitsFollowTheColumnTypesAndDomains)
{
    struct Case
    {
        const char16_t *table;
        const char16_t *column;
        int limit;
    };
    // A limit of 0 means that the column sets no maximum length, as for the date GEBURTSDATUM.
    const Case cases[] = {
        {u"SCHUELER", u"VORNAME", 25},    {u"SCHUELER", u"ERZIEHUNGSB2", 100}, {u"KONFLIKT", u"FOERDERZIEL", 200},
        {u"KONFLIKT", u"BEMERKUNG", 600}, {u"SCHUELER", u"GEBURTSDATUM", 0},   {u"UMFELD", u"FAMILIE2", 0},
    };
    for (const Case &c : cases) {
        Record r(db.database(), QString::fromUtf16(c.table));
        const int position = r.table().indexOf(QString::fromUtf16(c.column));
        // Ends the test before at() is called with a position outside the list.
        ASSERT_GE(position, 0);
        EXPECT_EQ(r.table().columns.at(position).maxLength(), c.limit) << QString::fromUtf16(c.column).toStdString();
    }
}

TEST_F(RecordTest, removeDeletesOnlyThisRow)
{
    const int keep = db.addStudent(u"Bleibt"_s, u"Da"_s);
    const int gone = db.addStudent(u"Geht"_s, u"Weg"_s);
    Record r(db.database(), u"SCHUELER"_s);
    ASSERT_TRUE(testsupport::valueOf(r.loadById(gone)));
    ASSERT_TRUE(testsupport::succeeded(r.remove()));
    EXPECT_EQ(r.state(), Record::State::Inactive);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 1);
    EXPECT_TRUE(testsupport::valueOf(r.loadById(keep)));
    // A removed row is simply not found: the read succeeds and yields false. Only a read that
    // could not be carried out is a failed outcome.
    const Outcome<bool> goneNow = r.loadById(gone);
    ASSERT_TRUE(testsupport::succeeded(goneNow));
    EXPECT_FALSE(goneNow.value());
}

// An upgraded database keeps SCHUELER.KLASSE in character set NONE, which counts bytes:
// "5äb" takes four of its three. The text is stored whole or refused in German, never cut.
TEST_F(RecordTest, aTextTooLongForABytesColumnIsRefusedNotCut)
{
    db.exec(u"ALTER TABLE SCHUELER DROP KLASSE"_s);
    db.exec(u"ALTER TABLE SCHUELER ADD KLASSE VARCHAR(3) CHARACTER SET NONE"_s);
    // In UTF-8 the umlauts take two bytes each. "5ab" and "5ä" both come to 3 bytes and fit, "5äb"
    // comes to 4 and "äöü" to 6, so of three texts with three characters only one is stored.
    const struct
    {
        QString klasse;
        bool stored;
    } cases[] = {{u"5ab"_s, true}, {u"5ä"_s, true}, {u"5äb"_s, false}, {u"äöü"_s, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.klasse.toStdString());
        // Each case gets a new student, whose KLASSE is NULL until a post succeeds. A NULL
        // afterwards therefore proves that not even a shortened text was written.
        const int id = db.addStudent(u"Ida"_s, u"Imhof"_s);
        Record r(db.database(), u"SCHUELER"_s);
        ASSERT_TRUE(testsupport::valueOf(r.loadById(id)));
        r.setValue(u"KLASSE", c.klasse);
        const Outcome<> posted = r.post();
        EXPECT_EQ(posted.ok(), c.stored) << posted.text().toStdString();
        const QVariant stored = db.exec(u"SELECT KLASSE FROM SCHUELER WHERE ID = ?"_s, {id});
        if (c.stored) {
            EXPECT_EQ(stored.toString(), c.klasse);
        } else {
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
            EXPECT_TRUE(posted.text().startsWith(u"Ein Text ist zu lang für sein Feld."_s))
                << posted.text().toStdString();
            EXPECT_EQ(r.state(), Record::State::Edit);
            EXPECT_EQ(r.value(u"KLASSE").toString(), c.klasse);
        }
    }
}

// A save whose commit the database refuses leaves no transaction open behind it, and the
// next save of the connection sees what is stored now.
TEST_F(RecordTest, aFailedCommitLeavesNoTransactionOpen)
{
    // The commit fails whenever the transaction wrote FAMILIE2 = 'Fehler beim Abschluss'.
    db.exec(u"CREATE EXCEPTION COMMIT_REFUSED 'commit refused'"_s);
    // USER_TRANSACTION is a context that belongs to one transaction. The flag marks only the save
    // that wrote this text and is gone when that transaction ends.
    db.exec(u"CREATE TRIGGER MARK_FAILURE FOR UMFELD AFTER UPDATE AS BEGIN "
            "IF (NEW.FAMILIE2 = 'Fehler beim Abschluss') THEN "
            "RDB$SET_CONTEXT('USER_TRANSACTION', 'FAIL', '1'); END"_s);
    // An exception in this trigger stops the commit, and Firebird then leaves the transaction
    // active. The saving code has to roll it back itself, or it would stay open on the connection.
    db.exec(u"CREATE TRIGGER REFUSE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
            "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FAIL') = '1') THEN EXCEPTION COMMIT_REFUSED; END"_s);
    // Counts the open transactions of this connection except the one the query itself runs in,
    // which would otherwise make the result at least 1.
    const auto openTransactions = [this] {
        return db
            .exec(u"SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                  "AND MON$TRANSACTION_ID <> CURRENT_TRANSACTION"_s)
            .toInt();
    };
    ASSERT_EQ(openTransactions(), 0);

    Record r(db.database(), u"UMFELD"_s);
    ASSERT_TRUE(testsupport::succeeded(r.findOrCreate(4, u"2021/22-1"_s)));
    r.setValue(u"FAMILIE2", u"Fehler beim Abschluss"_s);
    const Outcome<> refused = r.post();
    EXPECT_TRUE(refused.text().contains(u"commit refused"_s)) << refused.text().toStdString();
    EXPECT_EQ(r.state(), Record::State::Edit);
    EXPECT_EQ(openTransactions(), 0);
    EXPECT_TRUE(db.exec(u"SELECT FAMILIE2 FROM UMFELD WHERE SCHUELER_ID = 4"_s).isNull());

    // Another connection changes the row; the next save of this one sees it and succeeds.
    {
        // The handle and the query live in this block so that both are gone before
        // removeDatabase() below.
        QSqlDatabase other = testsupport::openDatabase(u"nebenan"_s, db.path());
        ASSERT_TRUE(other.isOpen()) << other.lastError().text().toStdString();
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(u"UPDATE UMFELD SET WOHNSITUATION2 = 'von nebenan' WHERE SCHUELER_ID = 4"_s))
            << q.lastError().text().toStdString();
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(u"nebenan"_s);
    // The new text replaces the one that sets the flag, so this commit goes through.
    // WOHNSITUATION2 was changed by the other connection but not here, which is no conflict, and
    // post() brings that text into the record.
    r.setValue(u"FAMILIE2", u"Lebt bei der Mutter"_s);
    ASSERT_TRUE(testsupport::succeeded(r.post()));
    EXPECT_EQ(r.value(u"WOHNSITUATION2").toString(), u"von nebenan"_s);
    EXPECT_EQ(db.exec(u"SELECT FAMILIE2 FROM UMFELD WHERE SCHUELER_ID = 4"_s).toString(), u"Lebt bei der Mutter"_s);
    EXPECT_EQ(openTransactions(), 0);
}

// A read that fails is an error, never "no record": nothing is created over it.
TEST_F(RecordTest, aFailedReadIsAnErrorAndCreatesNothing)
{
    db.exec(u"INSERT INTO DEUTSCH34 (SCHUELER_ID, SCHULJAHR) VALUES (9, '2021/22-1')"_s);
    // Copies of a QSqlDatabase share one connection, so closing this copy also closes the one db
    // works on. It has to be opened again before the count at the end.
    QSqlDatabase closed = db.database();
    closed.close();
    Record r(closed, u"DEUTSCH34"_s);
    const Outcome<bool> read = r.loadByPair(9, u"2021/22-1"_s);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.text().isEmpty());
    // If the failed search were taken for "no row", findOrCreate() would go on to insert a second
    // row for a pair that is already stored.
    const Outcome<bool> created = r.findOrCreate(9, u"2021/22-1"_s);
    EXPECT_FALSE(created.ok());
    EXPECT_FALSE(created.text().isEmpty());
    ASSERT_TRUE(closed.open());
    EXPECT_EQ(db.count(u"DEUTSCH34"_s), 1);
}

// Two copies of the program on one database: two connections of their own, on the embedded
// file (as two windows of one machine) and through the Firebird server on loopback (as two
// teachers' machines on the school's server).
enum class Sharing { Embedded, Server };

class SharedRecordTest : public ::testing::TestWithParam<Sharing>
{
protected:
    void SetUp() override
    {
        // Just one of the two pointers is set, and open() tells the two ways of sharing apart by
        // whether server is set.
        if (GetParam() == Sharing::Server) {
            server = std::make_unique<testsupport::ServerDatabase>();
            KALVIO_REQUIRE_SERVER(*server);
        } else {
            embedded = std::make_unique<testsupport::TestDatabase>();
        }
        teacherA = open(u"lehrerin_a"_s);
        teacherB = open(u"lehrer_b"_s);
        ASSERT_TRUE(teacherA.isOpen()) << teacherA.lastError().text().toStdString();
        ASSERT_TRUE(teacherB.isOpen()) << teacherB.lastError().text().toStdString();
        QSqlQuery q(teacherA);
        ASSERT_TRUE(q.exec(u"INSERT INTO SCHUELER (VORNAME, NAME) VALUES ('Anna', 'Becker') RETURNING ID"_s));
        ASSERT_TRUE(q.next());
        student = q.value(0).toInt();
    }

    void TearDown() override
    {
        // The two members are handles as well, so they are cleared before the connections are
        // removed. The false below keeps database() from opening a connection again just to close
        // it. The databases themselves go later, with the fixture's members.
        teacherA = QSqlDatabase();
        teacherB = QSqlDatabase();
        for (const QString &name : opened) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    // A connection of its own; in another thread, one made in that thread.
    QSqlDatabase open(const QString &name)
    {
        // The name is noted before the connection is opened, so TearDown() also removes one whose
        // opening failed.
        opened.append(name);
        return server ? server->open(name) : testsupport::openDatabase(name, embedded->path());
    }

    // Gives the first value of the first row. A failed query or an empty result gives the driver's
    // error text in angle brackets instead, so a comparison with an expected text shows the
    // reason.
    QVariant stored(const QString &sql)
    {
        QSqlQuery q(teacherA);
        if (!q.exec(sql) || !q.next())
            return QVariant(u"<"_s + q.lastError().text() + u">"_s);
        return q.value(0);
    }

    // Both copies show the student's environment analysis as it is stored now.
    void bothShowTheEnvironment(Record &a, Record &b)
    {
        // A goes first because its call makes sure the row exists; B only loads. Afterwards both
        // records start from the same stored values, which the conflict checks depend on.
        ASSERT_TRUE(testsupport::succeeded(a.findOrCreateForStudent(student, u"2021/22-1"_s)));
        ASSERT_TRUE(testsupport::valueOf(b.loadByStudent(student)));
    }

    std::unique_ptr<testsupport::TestDatabase> embedded;
    std::unique_ptr<testsupport::ServerDatabase> server;
    QStringList opened;
    QSqlDatabase teacherA;
    QSqlDatabase teacherB;
    int student = 0;
};

// A types and saves, then B, who loaded the row before A saved, types into the same field:
// B's save is refused as a conflict naming the field, and A's text stays stored. B then
// either keeps A's text or knowingly writes over it.
TEST_P(SharedRecordTest, aSecondSaveOfTheSameFieldIsAConflictNotASilentOverwrite)
{
    // Both passes work on the same row, since the student has only one. The texts differ between
    // passes because setting a value that is already stored is no change, and then there would be
    // nothing to dispute.
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "Trotzdem speichern" : "Neu laden");
        Record a(teacherA, u"UMFELD"_s);
        Record b(teacherB, u"UMFELD"_s);
        bothShowTheEnvironment(a, b);
        const QString textOfA = overwrite ? u"Text von A, zweiter Versuch"_s : u"Text von A"_s;
        a.setValue(u"FAMILIE2", textOfA);
        a.setValue(u"WOHNSITUATION2", u"Wohnung"_s);
        ASSERT_TRUE(testsupport::succeeded(a.post()));

        // B still works from the FAMILIE2 it loaded before A's post. post() must notice that the
        // stored text is no longer that one and is not B's new text either.
        b.setValue(u"FAMILIE2", u"Text von B"_s);
        const QString otherOfB = overwrite ? u"Schwimmen"_s : u"Fußball"_s;
        b.setValue(u"FREIZEIT2", otherOfB);
        const Outcome<> refused = b.post();
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.text().contains(u"FAMILIE2"_s)) << refused.text().toStdString();
        EXPECT_EQ(b.conflicts(), QStringList {u"FAMILIE2"_s});
        EXPECT_EQ(b.theirs(u"FAMILIE2").toString(), textOfA);
        EXPECT_EQ(b.state(), Record::State::Edit);
        EXPECT_EQ(b.value(u"FAMILIE2").toString(), u"Text von B"_s);
        EXPECT_EQ(stored(u"SELECT FAMILIE2 FROM UMFELD WHERE ID = %1"_s.arg(a.id())).toString(), textOfA);
        // The refusal covers the whole save: nobody else touched FREIZEIT2, yet it is not written
        // while FAMILIE2 is in dispute.
        EXPECT_NE(stored(u"SELECT FREIZEIT2 FROM UMFELD WHERE ID = %1"_s.arg(a.id())).toString(), otherOfB);

        // keepTheirs() gives up only the disputed field, while overwriteTheirs() lets B's text
        // stand. The post that follows writes FREIZEIT2 in both cases. FAMILIE2 ends as "Text von
        // A" in the first pass and as "Text von B" in the second.
        if (overwrite)
            b.overwriteTheirs();
        else
            b.keepTheirs();
        ASSERT_TRUE(testsupport::succeeded(b.post()));
        const QString expected = overwrite ? u"Text von B"_s : textOfA;
        EXPECT_EQ(b.value(u"FAMILIE2").toString(), expected);
        EXPECT_EQ(stored(u"SELECT FAMILIE2 FROM UMFELD WHERE ID = %1"_s.arg(a.id())).toString(), expected);
        // B's other field is saved either way, and A's other field is kept and shown.
        EXPECT_EQ(stored(u"SELECT FREIZEIT2 FROM UMFELD WHERE ID = %1"_s.arg(a.id())).toString(), otherOfB);
        EXPECT_EQ(b.value(u"WOHNSITUATION2").toString(), u"Wohnung"_s);
        EXPECT_TRUE(b.conflicts().isEmpty());
    }
}

// Different fields of one record, the same text typed twice, and different students save
// without any conflict.
TEST_P(SharedRecordTest, differentFieldsAndEqualTextsSaveWithoutAConflict)
{
    Record a(teacherA, u"UMFELD"_s);
    Record b(teacherB, u"UMFELD"_s);
    bothShowTheEnvironment(a, b);
    a.setValue(u"FAMILIE2", u"von A"_s);
    a.setValue(u"ZUSAMMENARBEIT2", u"gleich"_s);
    ASSERT_TRUE(testsupport::succeeded(a.post()));
    // B's record predates A's post. WOHNSITUATION2 is still as B loaded it, and ZUSAMMENARBEIT2
    // has changed to the very text B types, so neither counts as a conflict.
    b.setValue(u"WOHNSITUATION2", u"von B"_s);
    b.setValue(u"ZUSAMMENARBEIT2", u"gleich"_s);
    ASSERT_TRUE(testsupport::succeeded(b.post()));
    EXPECT_EQ(b.value(u"FAMILIE2").toString(), u"von A"_s);
    EXPECT_EQ(
        stored(u"SELECT FAMILIE2 || '|' || WOHNSITUATION2 || '|' || ZUSAMMENARBEIT2 FROM UMFELD WHERE ID = %1"_s.arg(
                   a.id()))
            .toString(),
        u"von A|von B|gleich"_s);

    QSqlQuery q(teacherB);
    ASSERT_TRUE(q.exec(u"INSERT INTO SCHUELER (VORNAME, NAME) VALUES ('Ben', 'Kurz') RETURNING ID"_s));
    ASSERT_TRUE(q.next());
    const int other = q.value(0).toInt();
    q.finish();
    Record ofOther(teacherB, u"UMFELD"_s);
    ASSERT_TRUE(testsupport::succeeded(ofOther.findOrCreateForStudent(other, u"2021/22-1"_s)));
    ofOther.setValue(u"FAMILIE2", u"von B für Ben"_s);
    // A's record has not seen B's save, but that save left FAMILIE2 at "von A", the text A starts
    // from, so this change is no conflict either.
    a.setValue(u"FAMILIE2", u"von A für Anna"_s);
    EXPECT_TRUE(testsupport::succeeded(ofOther.post()));
    EXPECT_TRUE(testsupport::succeeded(a.post()));
}

// A row the other copy deleted is not written again; the edit stays pending.
TEST_P(SharedRecordTest, aSaveOfARowDeletedMeanwhileFailsAndKeepsTheEdit)
{
    Record a(teacherA, u"UMFELD"_s);
    Record b(teacherB, u"UMFELD"_s);
    bothShowTheEnvironment(a, b);
    // B learns of the deletion only when it posts. An UPDATE that matches no row is not an error
    // in SQL, so post() has to detect the missing row itself.
    ASSERT_TRUE(testsupport::succeeded(a.remove()));
    b.setValue(u"FAMILIE2", u"noch getippt"_s);
    const Outcome<> refused = b.post();
    EXPECT_TRUE(refused.text().contains(u"gelöscht"_s)) << refused.text().toStdString();
    EXPECT_EQ(b.state(), Record::State::Edit);
    EXPECT_EQ(b.value(u"FAMILIE2").toString(), u"noch getippt"_s);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM UMFELD"_s).toInt(), 0);
}

// Both copies show a half-year that has no row yet at the same moment, round after round:
// one of them stores the row, the other finds it. Never two rows of one pair.
TEST_P(SharedRecordTest, racingCopiesCreateOneRowPerPair)
{
    constexpr int ROUNDS = 12;
    // Builds a different half-year for each round: 0 gives "2000/01-1" and 9 gives "2009/10-1".
    // The second year is padded to two digits.
    const auto halfYear = [](int round) {
        return u"%1/%2-1"_s.arg(2000 + round).arg((round + 1) % 100, 2, 10, QChar(u'0'));
    };
    // Makes both threads begin each round together. Neither may leave the loop early, or the other
    // would wait here forever; a failure is therefore recorded and the loop goes on.
    std::barrier start(2);
    // One list per thread, chosen by which, so the threads write to separate objects and need no
    // lock. They are read after runTwoCopies() has returned.
    std::vector<int> createdBy[2];
    std::vector<QString> failures[2];
    // The opener does not go through open(), so these connections are missing from opened and
    // TearDown() does not close them.
    testsupport::runTwoCopies(
        [this](const QString &name) {
            return server ? server->open(name) : testsupport::openDatabase(name, embedded->path());
        },
        [&](int which, QSqlDatabase &db) {
            for (int round = 0; round < ROUNDS; ++round) {
                start.arrive_and_wait();
                Record r(db, u"STAMMDATEN"_s);
                const Outcome<bool> created = r.findOrCreate(student, halfYear(round));
                if (!created)
                    failures[which].push_back(created.text());
                else if (created.value())
                    createdBy[which].push_back(round);
            }
        });

    // The streamed message is evaluated only when the check fails. By then at least one list has
    // an entry, so front() is not called on an empty one.
    EXPECT_TRUE(failures[0].empty() && failures[1].empty())
        << (failures[0].empty() ? failures[1] : failures[0]).front().toStdString();
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(halfYear(round).toStdString());
        EXPECT_EQ(
            stored(u"SELECT COUNT(*) FROM STAMMDATEN WHERE SCHUELER_ID = %1 AND SCHULJAHR = '%2'"_s.arg(student).arg(
                       halfYear(round)))
                .toInt(),
            1);
    }
    // One row per pair is not enough: in each round just one copy may report that it created the
    // row. The reports of both copies therefore add up to 12.
    EXPECT_EQ(createdBy[0].size() + createdBy[1].size(), std::size_t(ROUNDS));
}

// Runs each shared test once per way of sharing and ends its name in Embedded or Server, so that a
// failure tells which one broke.
INSTANTIATE_TEST_SUITE_P(Copies, SharedRecordTest, ::testing::Values(Sharing::Embedded, Sharing::Server),
                         [](const auto &info) { return info.param == Sharing::Server ? "Server" : "Embedded"; });

} // namespace
