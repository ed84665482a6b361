// Tests the transaction helper on a real embedded database: commit, rollback after a failed
// statement, after a refused rule and after a failed commit, and use inside another transaction.
#include "data/Transaction.h"
#include "support/TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A second connection to the same database file: it sees only what was committed.
class OtherConnection
{
public:
    explicit OtherConnection(const QString &path)
        : m_name(u"other-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = testsupport::openDatabase(m_name, path);
        if (!db.isOpen())
            ADD_FAILURE() << db.lastError().text().toStdString();
    }
    ~OtherConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    int count(const QString &table) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(u"SELECT COUNT(*) FROM "_s + table) || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return -1;
        }
        return q.value(0).toInt();
    }

private:
    QString m_name;
};

class TransactionTest : public ::testing::Test
{
protected:
    // Adds a student through the helper's connection; the failure carries the client's text.
    Outcome<> addStudent(const QString &name)
    {
        QSqlQuery q(db.database());
        q.prepare(u"INSERT INTO SCHUELER (VORNAME, NAME) VALUES (?, ?)"_s);
        q.addBindValue(u"Test"_s);
        q.addBindValue(name);
        if (!q.exec())
            return Outcome<>::failure(u"Der Schüler kann nicht angelegt werden:"_s, q.lastError().text());
        return {};
    }

    int students(const QString &name) { return db.count(u"SCHUELER"_s, u"NAME = ?"_s, {name}); }

    testsupport::TestDatabase db;
};

TEST_F(TransactionTest, successfulWorkIsCommittedAndKeepsItsNotes)
{
    const Outcome<> outcome = Transaction::run(db.database(), [&] {
        Outcome<> first = addStudent(u"Eins"_s);
        return first ? addStudent(u"Zwei"_s).addNote(u"Zwei Schüler angelegt"_s) : first;
    });
    ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();
    EXPECT_EQ(outcome.notes(), QStringList {u"Zwei Schüler angelegt"_s});
    EXPECT_EQ(students(u"Eins"_s), 1);
    EXPECT_EQ(students(u"Zwei"_s), 1);

    // Committed, not merely visible inside a transaction left open: a second connection reads them.
    OtherConnection other(db.path());
    EXPECT_EQ(other.count(u"SCHUELER"_s), 2);
}

TEST_F(TransactionTest, aFailedStatementUndoesEverythingBeforeItAndKeepsTheClientsText)
{
    db.exec(u"CREATE EXCEPTION KEIN_NAME 'Name verboten'"_s);
    db.exec(u"CREATE TRIGGER SCHUELER_VERBOTEN FOR SCHUELER BEFORE INSERT AS BEGIN "
            u"IF (NEW.NAME = 'Verboten') THEN EXCEPTION KEIN_NAME; END"_s);

    const Outcome<> outcome = Transaction::run(db.database(), [&] {
        Outcome<> first = addStudent(u"Erlaubt"_s);
        return first ? addStudent(u"Verboten"_s) : first;
    });
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.message(), u"Der Schüler kann nicht angelegt werden:"_s);
    EXPECT_TRUE(outcome.text().startsWith(u"Der Schüler kann nicht angelegt werden:\n"_s));
    EXPECT_TRUE(outcome.text().contains(u"Name verboten"_s)) << outcome.text().toStdString();
    EXPECT_EQ(students(u"Erlaubt"_s), 0);

    // The transaction is over: the connection takes the next one.
    EXPECT_TRUE(Transaction::run(db.database(), [&] { return addStudent(u"Später"_s); }).ok());
    EXPECT_EQ(students(u"Später"_s), 1);
}

TEST_F(TransactionTest, aRefusalOfTheWorkItselfIsRolledBackWithItsMessage)
{
    const Outcome<> outcome = Transaction::run(db.database(), [&] {
        const Outcome<> added = addStudent(u"Halb"_s);
        return added ? Outcome<>::failure(u"Sie müssen zuerst das Passwort ändern!"_s) : added;
    });
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.text(), u"Sie müssen zuerst das Passwort ändern!"_s);
    EXPECT_EQ(students(u"Halb"_s), 0);
}

// The engine refuses the commit itself (a database trigger on commit raises an exception):
// the work is not kept, the client's text comes back, and the connection takes the next
// transaction.
TEST_F(TransactionTest, aFailedCommitKeepsNothingAndReportsTheClientsText)
{
    db.exec(u"CREATE EXCEPTION COMMIT_VERBOTEN 'Commit verboten'"_s);
    db.exec(u"CREATE TRIGGER KEIN_COMMIT ON TRANSACTION COMMIT AS BEGIN "
            u"IF (EXISTS (SELECT 1 FROM SCHUELER WHERE NAME = 'Kein Commit')) THEN EXCEPTION COMMIT_VERBOTEN; END"_s);

    const Outcome<> outcome = Transaction::run(db.database(), [&] { return addStudent(u"Kein Commit"_s); });
    ASSERT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.message().isEmpty());
    EXPECT_TRUE(outcome.text().contains(u"Commit verboten"_s)) << outcome.text().toStdString();
    EXPECT_EQ(students(u"Kein Commit"_s), 0);
    OtherConnection other(db.path());
    EXPECT_EQ(other.count(u"SCHUELER"_s), 0);

    EXPECT_TRUE(Transaction::run(db.database(), [&] { return addStudent(u"Danach"_s); }).ok());
    EXPECT_EQ(other.count(u"SCHUELER"_s), 1);
}

TEST_F(TransactionTest, insideAnOpenTransactionOnlyTheJoiningFormRuns)
{
    const Outcome<> outer = Transaction::run(db.database(), [&] {
        Outcome<> added = addStudent(u"Außen"_s);
        if (!added)
            return added;
        // A second transaction of its own cannot begin: the work does not run, the outer one goes on.
        bool ran = false;
        const Outcome<> own = Transaction::run(db.database(), [&] {
            ran = true;
            return addStudent(u"Eigene"_s);
        });
        EXPECT_FALSE(own.ok());
        EXPECT_FALSE(ran);
        // The joining form runs in the outer transaction.
        return Transaction::runOrJoin(db.database(), [&] { return addStudent(u"Innen"_s); });
    });
    ASSERT_TRUE(outer.ok()) << outer.text().toStdString();
    EXPECT_EQ(students(u"Außen"_s), 1);
    EXPECT_EQ(students(u"Innen"_s), 1);
    EXPECT_EQ(students(u"Eigene"_s), 0);

    // A joined work that fails takes the whole outer transaction with it.
    const Outcome<> failed = Transaction::run(db.database(), [&] {
        Outcome<> added = addStudent(u"Mit"_s);
        return added ? Transaction::runOrJoin(db.database(), [] { return Outcome<>::failure(u"innen gescheitert"_s); })
                     : added;
    });
    EXPECT_EQ(failed.text(), u"innen gescheitert"_s);
    EXPECT_EQ(students(u"Mit"_s), 0);

    // Outside any transaction the joining form starts and commits its own.
    EXPECT_TRUE(Transaction::runOrJoin(db.database(), [&] { return addStudent(u"Allein"_s); }).ok());
    OtherConnection other(db.path());
    EXPECT_EQ(other.count(u"SCHUELER"_s), 3);
}

} // namespace
