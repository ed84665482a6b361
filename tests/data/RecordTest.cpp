#include "data/Record.h"
#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RecordTest : public ::testing::Test
{
protected:
    testsupport::TestDatabase db;
};

TEST_F(RecordTest, findOrCreateStoresOneRowPerPairAndFindsItAgain)
{
    Record r(db.database(), u"Deutsch34"_s);
    bool created = false;
    ASSERT_TRUE(r.findOrCreate(7, u"2021/22-1"_s, &created)) << "error: " << r.lastError().toStdString();
    EXPECT_TRUE(created);
    EXPECT_EQ(r.state(), Record::State::Browse);
    const int id = r.id();
    EXPECT_GT(id, 0);

    Record again(db.database(), u"DEUTSCH34"_s);
    ASSERT_TRUE(again.findOrCreate(7, u"2021/22-1"_s, &created));
    EXPECT_FALSE(created);
    EXPECT_EQ(again.id(), id);
    ASSERT_TRUE(again.findOrCreate(7, u"2021/22-2"_s, &created));
    EXPECT_TRUE(created);
    EXPECT_EQ(db.count(u"DEUTSCH34"_s), 2);
}

TEST_F(RecordTest, loadByStudentTakesTheStudentsFirstRowOfAnyHalfYear)
{
    const int first =
        db.exec(u"INSERT INTO UMFELD (SCHUELER_ID, SCHULJAHR) VALUES (5, '2022/23-2') RETURNING ID"_s).toInt();
    db.exec(u"INSERT INTO UMFELD (SCHUELER_ID, SCHULJAHR) VALUES (5, '2020/21-1')"_s);
    const int other =
        db.exec(u"INSERT INTO UMFELD (SCHUELER_ID, SCHULJAHR) VALUES (6, '2020/21-1') RETURNING ID"_s).toInt();

    Record r(db.database(), u"UMFELD"_s);
    ASSERT_TRUE(r.loadByStudent(5)) << r.lastError().toStdString();
    EXPECT_EQ(r.id(), first);
    EXPECT_EQ(r.state(), Record::State::Browse);
    ASSERT_TRUE(r.loadByStudent(6));
    EXPECT_EQ(r.id(), other);

    EXPECT_FALSE(r.loadByStudent(7));
    EXPECT_TRUE(r.lastError().isEmpty());
    EXPECT_EQ(r.state(), Record::State::Inactive);
}

TEST_F(RecordTest, editPostAndCancel)
{
    Record r(db.database(), u"KONFLIKT"_s);
    ASSERT_TRUE(r.findOrCreate(3, u"2020/21-2"_s));
    r.setValue(u"FELDL1", 3);
    r.setValue(u"foerderziel", u"Streit ohne Gewalt lösen"_s);
    EXPECT_EQ(r.state(), Record::State::Edit);
    ASSERT_TRUE(r.post()) << r.lastError().toStdString();
    EXPECT_EQ(r.state(), Record::State::Browse);
    EXPECT_EQ(db.exec(u"select FOERDERZIEL from KONFLIKT where ID = ?"_s, {r.id()}).toString(),
              u"Streit ohne Gewalt lösen"_s);

    r.setValue(u"FELDL1", 1);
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
    ASSERT_TRUE(r.post()) << r.lastError().toStdString();
    EXPECT_GT(r.id(), 0);
    EXPECT_EQ(r.value(u"ARCHIVIERT").toInt(), 0);
    EXPECT_FALSE(r.value(u"ARCHIVIERT").isNull());
    EXPECT_EQ(r.value(u"GEBURTSDATUM").toDate(), QDate(2012, 3, 5));

    Record dropped(db.database(), u"SCHUELER"_s);
    dropped.append();
    dropped.setValue(u"VORNAME", u"Nie"_s);
    dropped.cancel();
    EXPECT_EQ(dropped.state(), Record::State::Inactive);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 1);
}

TEST_F(RecordTest, refusedPostKeepsTheTypedChange)
{
    Record r(db.database(), u"SCHUELER"_s);
    r.append();
    r.setValue(u"VORNAME", u"Ein Vorname, der viel zu lang für die Spalte ist"_s);
    EXPECT_FALSE(r.post());
    EXPECT_TRUE(r.lastError().contains(u"VORNAME"_s)) << r.lastError().toStdString();
    EXPECT_EQ(r.state(), Record::State::Insert);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 0);

    // A row the database refuses (a key that is taken): the client's text comes back and
    // the typed values stay.
    const int taken = db.addStudent(u"Erste"_s, u"Schülerin"_s);
    r.setValue(u"VORNAME", u"Kurz"_s);
    r.setValue(u"ID", taken);
    EXPECT_FALSE(r.post());
    EXPECT_TRUE(r.lastError().contains(u"PK_SCHUELER"_s)) << r.lastError().toStdString();
    EXPECT_EQ(r.state(), Record::State::Insert);
    EXPECT_EQ(r.value(u"VORNAME").toString(), u"Kurz"_s);
    r.setValue(u"ID", QVariant());
    EXPECT_TRUE(r.post()) << r.lastError().toStdString();
    EXPECT_EQ(db.count(u"SCHUELER"_s), 2);
}

// A column the database holds shorter than the program's layout says (an older database):
// the refusal reads in German, with the client's text as a detail line, and the typed text
// stays pending.
TEST_F(RecordTest, refusedTooLongTextIsExplainedInGerman)
{
    db.exec(u"ALTER TABLE SCHUELER DROP KLASSE"_s);
    db.exec(u"ALTER TABLE SCHUELER ADD KLASSE VARCHAR(1)"_s);
    Record r(db.database(), u"SCHUELER"_s);
    r.append();
    r.setValue(u"VORNAME", u"Jürgen"_s);
    r.setValue(u"KLASSE", u"5a"_s);
    EXPECT_FALSE(r.post());
    EXPECT_TRUE(r.lastError().startsWith(u"Ein Text ist zu lang für sein Feld.\nDetails: "_s))
        << r.lastError().toStdString();
    EXPECT_TRUE(r.lastError().contains(u"string right truncation"_s)) << r.lastError().toStdString();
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
    const Case cases[] = {
        {u"SCHUELER", u"VORNAME", 25},    {u"SCHUELER", u"ERZIEHUNGSB2", 100}, {u"KONFLIKT", u"FOERDERZIEL", 200},
        {u"KONFLIKT", u"BEMERKUNG", 600}, {u"SCHUELER", u"GEBURTSDATUM", 0},   {u"UMFELD", u"FAMILIE2", 0},
    };
    for (const Case &c : cases) {
        Record r(db.database(), QString::fromUtf16(c.table));
        const int position = r.table().indexOf(QString::fromUtf16(c.column));
        ASSERT_GE(position, 0);
        EXPECT_EQ(r.table().columns.at(position).maxLength(), c.limit) << QString::fromUtf16(c.column).toStdString();
    }
}

TEST_F(RecordTest, removeDeletesOnlyThisRow)
{
    const int keep = db.addStudent(u"Bleibt"_s, u"Da"_s);
    const int gone = db.addStudent(u"Geht"_s, u"Weg"_s);
    Record r(db.database(), u"SCHUELER"_s);
    ASSERT_TRUE(r.loadById(gone));
    ASSERT_TRUE(r.remove());
    EXPECT_EQ(r.state(), Record::State::Inactive);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 1);
    EXPECT_TRUE(r.loadById(keep));
    EXPECT_FALSE(r.loadById(gone));
    EXPECT_TRUE(r.lastError().isEmpty());
}

// An upgraded database keeps SCHUELER.KLASSE in character set NONE, which counts bytes:
// "5äb" takes four of its three. The text is stored whole or refused in German, never cut.
TEST_F(RecordTest, aTextTooLongForABytesColumnIsRefusedNotCut)
{
    db.exec(u"ALTER TABLE SCHUELER DROP KLASSE"_s);
    db.exec(u"ALTER TABLE SCHUELER ADD KLASSE VARCHAR(3) CHARACTER SET NONE"_s);
    const struct
    {
        QString klasse;
        bool stored;
    } cases[] = {{u"5ab"_s, true}, {u"5ä"_s, true}, {u"5äb"_s, false}, {u"äöü"_s, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.klasse.toStdString());
        const int id = db.addStudent(u"Ida"_s, u"Imhof"_s);
        Record r(db.database(), u"SCHUELER"_s);
        ASSERT_TRUE(r.loadById(id));
        r.setValue(u"KLASSE", c.klasse);
        EXPECT_EQ(r.post(), c.stored) << r.lastError().toStdString();
        const QVariant stored = db.exec(u"SELECT KLASSE FROM SCHUELER WHERE ID = ?"_s, {id});
        if (c.stored) {
            EXPECT_EQ(stored.toString(), c.klasse);
        } else {
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
            EXPECT_TRUE(r.lastError().startsWith(u"Ein Text ist zu lang für sein Feld."_s))
                << r.lastError().toStdString();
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
    db.exec(u"CREATE TRIGGER MARK_FAILURE FOR UMFELD AFTER UPDATE AS BEGIN "
            "IF (NEW.FAMILIE2 = 'Fehler beim Abschluss') THEN "
            "RDB$SET_CONTEXT('USER_TRANSACTION', 'FAIL', '1'); END"_s);
    db.exec(u"CREATE TRIGGER REFUSE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
            "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FAIL') = '1') THEN EXCEPTION COMMIT_REFUSED; END"_s);
    const auto openTransactions = [this] {
        return db
            .exec(u"SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                  "AND MON$TRANSACTION_ID <> CURRENT_TRANSACTION"_s)
            .toInt();
    };
    ASSERT_EQ(openTransactions(), 0);

    Record r(db.database(), u"UMFELD"_s);
    ASSERT_TRUE(r.findOrCreate(4, u"2021/22-1"_s));
    r.setValue(u"FAMILIE2", u"Fehler beim Abschluss"_s);
    EXPECT_FALSE(r.post());
    EXPECT_TRUE(r.lastError().contains(u"commit refused"_s)) << r.lastError().toStdString();
    EXPECT_EQ(r.state(), Record::State::Edit);
    EXPECT_EQ(openTransactions(), 0);
    EXPECT_TRUE(db.exec(u"SELECT FAMILIE2 FROM UMFELD WHERE SCHUELER_ID = 4"_s).isNull());

    // Another connection changes the row; the next save of this one sees it and succeeds.
    {
        QSqlDatabase other = testsupport::openDatabase(u"nebenan"_s, db.path());
        ASSERT_TRUE(other.isOpen()) << other.lastError().text().toStdString();
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(u"UPDATE UMFELD SET WOHNSITUATION2 = 'von nebenan' WHERE SCHUELER_ID = 4"_s))
            << q.lastError().text().toStdString();
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(u"nebenan"_s);
    r.setValue(u"FAMILIE2", u"Lebt bei der Mutter"_s);
    ASSERT_TRUE(r.post()) << r.lastError().toStdString();
    EXPECT_EQ(r.value(u"WOHNSITUATION2").toString(), u"von nebenan"_s);
    EXPECT_EQ(db.exec(u"SELECT FAMILIE2 FROM UMFELD WHERE SCHUELER_ID = 4"_s).toString(), u"Lebt bei der Mutter"_s);
    EXPECT_EQ(openTransactions(), 0);
}

// A read that fails is an error, never "no record": nothing is created over it.
TEST_F(RecordTest, aFailedReadIsAnErrorAndCreatesNothing)
{
    db.exec(u"INSERT INTO DEUTSCH34 (SCHUELER_ID, SCHULJAHR) VALUES (9, '2021/22-1')"_s);
    QSqlDatabase closed = db.database();
    closed.close();
    Record r(closed, u"DEUTSCH34"_s);
    EXPECT_FALSE(r.loadByPair(9, u"2021/22-1"_s));
    EXPECT_FALSE(r.lastError().isEmpty());
    bool created = true;
    EXPECT_FALSE(r.findOrCreate(9, u"2021/22-1"_s, &created));
    EXPECT_FALSE(created);
    EXPECT_FALSE(r.lastError().isEmpty());
    ASSERT_TRUE(closed.open());
    EXPECT_EQ(db.count(u"DEUTSCH34"_s), 1);
}

} // namespace
