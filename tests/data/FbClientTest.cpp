/*
 * Runs FbClient's transactions and statements against a real Firebird database. The tests write on
 * the attachment of the fixture's Qt connection and compare what the client API or Qt's driver
 * reads back. The calls follow a fixed order: start the transaction, prepare a statement on it,
 * bind values by position, execute, then fetch with next() or commit. Failures come back as
 * Outcome values, whose text is checked for the engine's message or the German refusal.
 */
#include "data/FbClient.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::TestDatabase;

namespace {

// A real database with a table of every type the program binds, written through the client
// API on the attachment of the test's Qt connection and read back through Qt's driver.
class FbClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The columns stand in the order insertSql() names them, so bind positions 0 to 6 mean ID
        // to DATEN. A change here must also be made there, in rowsThroughQt() and in the rows of
        // the tests.
        db.exec(u"create table PROBE (ID integer, KLEIN smallint, GROSS bigint, KURZ varchar(10), "
                u"TAG date, NOTIZ blob sub_type text, DATEN blob sub_type binary)"_s);
    }

    static QString insertSql()
    {
        return u"insert into PROBE (ID, KLEIN, GROSS, KURZ, TAG, NOTIZ, DATEN) "
               u"values (?, ?, ?, ?, ?, ?, ?)"_s;
    }

    // Inserts one row in a transaction of its own; false with the engine's text.
    Outcome<> insertRow(const QVariantList &row)
    {
        // The transaction is declared first, so C++ destroys the statement before it. When a step
        // fails, done keeps that first failure, the later steps are skipped, and the transaction
        // ends with the scope, uncommitted.
        FbClient::Transaction transaction(db.database());
        FbClient::Statement insert(transaction);
        Outcome<> done = transaction.start();
        if (done)
            done = insert.prepare(insertSql());
        // Binds only as many parameters as the row has: {6} sets ID alone and leaves the other six
        // unbound, and the insert still goes through.
        for (int i = 0; done && i < row.size(); ++i)
            done = insert.bind(i, row.at(i));
        if (done)
            done = insert.execute();
        if (done)
            done = transaction.commit();
        return done;
    }

    // The rows of PROBE as Qt's driver reads them, by ID.
    QList<QVariantList> rowsThroughQt() const
    {
        QList<QVariantList> rows;
        QSqlQuery q(db.database());
        // Not ASSERT_TRUE, because GoogleTest's ASSERT macros return without a value and cannot be
        // used in a method that returns a list.
        EXPECT_TRUE(q.exec(u"select ID, KLEIN, GROSS, KURZ, TAG, NOTIZ, DATEN from PROBE order by ID"_s))
            << q.lastError().text().toStdString();
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < 7; ++c)
                row.append(q.value(c));
            rows.append(row);
        }
        return rows;
    }

    TestDatabase db;
};

// Mixes characters of one to four bytes in UTF-8. The emoji also takes two QChars, so a mix-up of
// QChars, characters and bytes would show.
const QString UMLAUTS = u"Grüße, Ärger & Öl – „ß“ 😀"_s;

TEST_F(FbClientTest, everyTypeAndNullRoundTripsThroughTheEngine)
{
    // The explicit length keeps the leading zero byte, where a length found by strlen would be 0.
    // The 12 bytes are three escaped ones, the space, seven letters and the literal's closing
    // zero. The 70000 bytes added exceed the 65535 that one blob segment can hold.
    const QByteArray binary = QByteArray("\x00\xff\x10 Familie", 12) + QByteArray(70000, '\x7f');
    const QString longText = UMLAUTS + QString(40000, u'ä'); // more than one blob segment
    // The rows probe the edges: 1 << 40 does not fit 32 bits, -32768 is the smallest SMALLINT, and
    // 17 November 1858 is day zero of Firebird's dates. Row 3 holds null values of several types,
    // which must arrive as NULL. The empty but non-null text in row 4 must stay distinct from
    // them.
    const QList<QVariantList> written = {
        {1, 7, qint64(1) << 40, u"Möhre"_s, QDate(2021, 2, 28), UMLAUTS, binary},
        {2, -32768, qint64(-5), u"ÄÖÜäöüß€😀"_s, QDate(1858, 11, 17), longText, QByteArray()},
        {3, QVariant(), QVariant(), QString(), QDate(), QString(), QByteArray()},
        // Texts where numbers belong and numbers where texts belong, as Qt's driver takes them.
        {u"4"_s, u"12"_s, 9, 12345, u"2024-02-29"_s, u""_s, QByteArray("\0\xffroh", 5)},
    };

    FbClient::Transaction transaction(db.database());
    FbClient::Statement insert(transaction);
    ASSERT_TRUE(testsupport::succeeded(transaction.start()));
    ASSERT_TRUE(testsupport::succeeded(insert.prepare(insertSql())));
    EXPECT_EQ(insert.parameterCount(), 7);
    EXPECT_EQ(insert.columnCount(), 0);
    // One statement, executed again and again with values bound by position.
    for (const QVariantList &row : written) {
        for (int i = 0; i < row.size(); ++i)
            ASSERT_TRUE(testsupport::succeeded(insert.bind(i, row.at(i))));
        ASSERT_TRUE(testsupport::succeeded(insert.execute()));
    }

    // Read back in the same transaction through the client API.
    FbClient::Statement select(transaction);
    // The inserts are not committed yet, but a transaction sees its own changes. With 2 bound, the
    // select must yield rows 2, 3 and 4 and then report the end.
    ASSERT_TRUE(testsupport::succeeded(select.prepare(u"select ID, KLEIN, GROSS, KURZ, TAG, NOTIZ, DATEN from PROBE "
                                                      u"where ID >= ? order by ID"_s)));
    EXPECT_EQ(select.columnCount(), 7);
    ASSERT_TRUE(testsupport::succeeded(select.bind(0, 2)));
    ASSERT_TRUE(testsupport::succeeded(select.execute()));
    ASSERT_TRUE(testsupport::valueOf(select.next()));
    EXPECT_EQ(select.value(0), QVariant(2));
    EXPECT_EQ(select.value(1), QVariant(-32768));
    EXPECT_EQ(select.value(2), QVariant(qint64(-5)));
    EXPECT_EQ(select.value(3), QVariant(u"ÄÖÜäöüß€😀"_s));
    EXPECT_EQ(select.value(4), QVariant(QDate(1858, 11, 17)));
    EXPECT_EQ(select.value(5), QVariant(longText));
    EXPECT_TRUE(select.value(6).isNull()); // a null QByteArray is NULL
    ASSERT_TRUE(testsupport::valueOf(select.next()));
    for (int c = 1; c < 7; ++c)
        EXPECT_TRUE(select.value(c).isNull()) << c;
    ASSERT_TRUE(testsupport::valueOf(select.next()));
    EXPECT_EQ(select.value(0), QVariant(4));
    EXPECT_FALSE(testsupport::valueOf(select.next()));
    // Executed again, the statement starts over with its new values.
    ASSERT_TRUE(testsupport::succeeded(select.bind(0, 4)));
    ASSERT_TRUE(testsupport::succeeded(select.execute()));
    ASSERT_TRUE(testsupport::valueOf(select.next()));
    EXPECT_EQ(select.value(3), QVariant(u"12345"_s));
    EXPECT_EQ(select.value(5), QVariant(u""_s)); // an empty text that is not null stays a text
    // The previous run was read for one row and not to its end. Executing again must drop that
    // unfinished result and begin at row 1.
    ASSERT_TRUE(testsupport::succeeded(select.bind(0, 1)));
    ASSERT_TRUE(testsupport::succeeded(select.execute()));
    ASSERT_TRUE(testsupport::valueOf(select.next()));
    EXPECT_EQ(select.value(0), QVariant(1));
    ASSERT_TRUE(testsupport::succeeded(transaction.commit()));

    // The program's own connection sees the committed rows as they were written.
    const QList<QVariantList> read = rowsThroughQt();
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0][0].toInt(), 1);
    EXPECT_EQ(read[0][1].toInt(), 7);
    EXPECT_EQ(read[0][2].toLongLong(), qint64(1) << 40);
    EXPECT_EQ(read[0][3].toString(), u"Möhre"_s);
    EXPECT_EQ(read[0][4].toDate(), QDate(2021, 2, 28));
    EXPECT_EQ(read[0][5].toString(), UMLAUTS);
    EXPECT_EQ(read[0][6].toByteArray(), binary);
    EXPECT_EQ(read[1][5].toString(), longText);
    for (int c = 1; c < 7; ++c)
        EXPECT_TRUE(read[2][c].isNull()) << c;
    EXPECT_EQ(read[3][1].toInt(), 12);
    EXPECT_EQ(read[3][2].toInt(), 9);
    EXPECT_EQ(read[3][4].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(read[3][6].toByteArray(), QByteArray("\0\xffroh", 5));
}

// Text blobs take their column's character set, whatever their length: the program's tables
// hold ISO8859_1 and UTF8 text blobs, and blobs of untyped bytes.
TEST_F(FbClientTest, textBlobsAreStoredInTheCharacterSetOfTheirColumn)
{
    db.exec(u"create table TEXTE (ID integer, LATIN blob sub_type 1 character set ISO8859_1, "
            u"UNICODE blob sub_type text character set UTF8, ROH blob sub_type 0)"_s);
    const QString latin = u"Grüße, Ärger & Öl: »ß« über Äpfel"_s;
    const QString unicode = UMLAUTS + u" € Ł"_s;
    struct Case
    {
        QString latin;
        QString unicode;
        QByteArray raw;
    };
    // The position in this list becomes the row's ID, so the ordered query below can be compared
    // case by case. The 40000 added ä take one byte each in LATIN but two in UTF-8, 80000 bytes in
    // all.
    const QList<Case> cases = {
        {latin, unicode, QByteArray("\x00\xe4", 2)},
        {u""_s, u""_s, QByteArray("", 0)},
        // More than one blob segment and more than the longest string parameter.
        {latin + QString(40000, u'ä'), unicode + QString(40000, u'€'), QByteArray(70000, '\xe4')},
    };

    FbClient::Transaction transaction(db.database());
    FbClient::Statement insert(transaction);
    ASSERT_TRUE(testsupport::succeeded(transaction.start()));
    ASSERT_TRUE(
        testsupport::succeeded(insert.prepare(u"insert into TEXTE (ID, LATIN, UNICODE, ROH) values (?, ?, ?, ?)"_s)));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(testsupport::succeeded(insert.bind(0, int(i))));
        ASSERT_TRUE(testsupport::succeeded(insert.bind(1, cases[i].latin)));
        ASSERT_TRUE(testsupport::succeeded(insert.bind(2, cases[i].unicode)));
        ASSERT_TRUE(testsupport::succeeded(insert.bind(3, cases[i].raw)));
        ASSERT_TRUE(testsupport::succeeded(insert.execute()));
    }
    ASSERT_TRUE(testsupport::succeeded(transaction.commit()));

    QSqlQuery q(db.database());
    // octet_length gives the stored bytes. It can be compared with size(), which counts QChars,
    // because each character of the LATIN texts takes exactly one QChar.
    ASSERT_TRUE(q.exec(u"select ID, LATIN, UNICODE, ROH, octet_length(LATIN) from TEXTE order by ID"_s))
        << q.lastError().text().toStdString();
    for (const Case &expected : cases) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), expected.latin) << q.value(0).toInt();
        EXPECT_EQ(q.value(2).toString(), expected.unicode) << q.value(0).toInt();
        EXPECT_EQ(q.value(3).toByteArray(), expected.raw) << q.value(0).toInt();
        // One byte per character: stored as ISO8859_1, not as the UTF-8 it was sent in.
        EXPECT_EQ(q.value(4).toLongLong(), expected.latin.size()) << q.value(0).toInt();
    }
    // A character the column's set cannot hold is refused, not stored garbled.
    FbClient::Transaction second(db.database());
    FbClient::Statement refused(second);
    ASSERT_TRUE(testsupport::succeeded(second.start()));
    ASSERT_TRUE(testsupport::succeeded(refused.prepare(u"insert into TEXTE (ID, LATIN) values (9, ?)"_s)));
    // ISO8859_1 has no euro sign. Binding still succeeds; the refusal comes from execute().
    ASSERT_TRUE(testsupport::succeeded(refused.bind(0, u"Preis: 5 €"_s)));
    EXPECT_FALSE(refused.execute());
}

TEST_F(FbClientTest, aRollbackOrAnUncommittedEndLeavesNothing)
{
    {
        FbClient::Transaction transaction(db.database());
        FbClient::Statement insert(transaction);
        ASSERT_TRUE(testsupport::succeeded(transaction.start()));
        ASSERT_TRUE(testsupport::succeeded(insert.prepare(insertSql())));
        // Sets a text only at position 5, NOTIZ, and NULL elsewhere, so the rollback has a blob to
        // undo as well as a row.
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(testsupport::succeeded(insert.bind(i, i == 5 ? QVariant(UMLAUTS) : QVariant())));
        ASSERT_TRUE(testsupport::succeeded(insert.execute()));
        transaction.rollback();
        EXPECT_FALSE(transaction.isActive());
    }
    {
        FbClient::Transaction transaction(db.database());
        FbClient::Statement insert(transaction);
        ASSERT_TRUE(testsupport::succeeded(transaction.start()));
        ASSERT_TRUE(testsupport::succeeded(insert.prepare(insertSql())));
        ASSERT_TRUE(testsupport::succeeded(insert.bind(0, 5)));
        ASSERT_TRUE(testsupport::succeeded(insert.execute()));
        // Leaves its scope without a commit.
    }
    EXPECT_EQ(db.count(u"PROBE"_s), 0);
    // The attachment is still good for the program's own work.
    EXPECT_TRUE(testsupport::succeeded(insertRow({6})));
    EXPECT_EQ(db.count(u"PROBE"_s), 1);
}

TEST_F(FbClientTest, failuresGiveTheEnginesTextAndWriteNothing)
{
    struct Case
    {
        const char *what;
        QVariantList row;
        QString reported;
    };
    // KURZ holds 10 characters, so 11 are one too many. At up to four bytes each they take at most
    // 40 bytes, which 500 exceed by far. 40000 is above 32767, the largest SMALLINT. The rows stop
    // at the column under test, as insertRow() binds only what it gets.
    const Case cases[] = {
        {"a text one character too long", {1, 0, 0, QString(11, u'ü')}, u"string right truncation"_s},
        {"a text longer than its column in bytes", {1, 0, 0, QString(500, u'x')}, u"string right truncation"_s},
        {"a number too large for SMALLINT", {1, 40000}, u"numeric overflow"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome<> inserted = insertRow(c.row);
        EXPECT_FALSE(inserted);
        EXPECT_TRUE(inserted.text().contains(c.reported)) << inserted.text().toStdString();
    }
    EXPECT_EQ(db.count(u"PROBE"_s), 0);

    FbClient::Transaction transaction(db.database());
    FbClient::Statement broken(transaction);
    ASSERT_TRUE(testsupport::succeeded(transaction.start()));
    // An unknown table is reported by prepare(), before anything is bound. The engine's own words
    // are looked up in original().
    const Outcome<> unknown = broken.prepare(u"insert into NIRGENDS (ID) values (?)"_s);
    EXPECT_FALSE(unknown);
    EXPECT_TRUE(unknown.original().contains(u"Table unknown"_s) && unknown.original().contains(u"NIRGENDS"_s))
        << unknown.original().toStdString();

    // The failed prepare must not spoil the transaction: a second statement on it can still be
    // prepared.
    FbClient::Statement insert(transaction);
    ASSERT_TRUE(testsupport::succeeded(insert.prepare(insertSql())));
    // Positions count from 0 but the messages count from 1, so position 4 is reported as parameter
    // 5. Position 7 lies just past the last of the seven parameters. bind() itself refuses these,
    // without any execute.
    const struct
    {
        int position;
        QVariant value;
        QString refusal;
    } refusals[] = {
        {0, u"zwölf"_s, u"Der Wert „zwölf“ für Parameter 1 ist keine ganze Zahl."_s},
        {4, u"kein Tag"_s, u"Der Wert „kein Tag“ für Parameter 5 ist kein Datum."_s},
        {7, 1, u"Die Anweisung hat keinen Parameter 8."_s},
    };
    for (const auto &r : refusals) {
        const Outcome<> bound = insert.bind(r.position, r.value);
        EXPECT_FALSE(bound);
        EXPECT_EQ(bound.text(), r.refusal);
    }
}

TEST_F(FbClientTest, aConnectionThatIsNotOpenIsRefused)
{
    const QString name = u"fbclient-closed"_s;
    {
        // addDatabase() registers the connection without opening it. The block ends the life of
        // this handle, the transaction and the statement before removeDatabase(), because Qt wants
        // no handle in use when a connection is removed.
        QSqlDatabase closed = QSqlDatabase::addDatabase(u"QIBASE"_s, name);
        closed.setDatabaseName(db.path());
        FbClient::Transaction transaction(closed);
        const Outcome<> started = transaction.start();
        EXPECT_FALSE(started);
        EXPECT_EQ(started.text(), u"Keine Verbindung zur Datenbank."_s);
        EXPECT_FALSE(transaction.isActive());
        FbClient::Statement statement(transaction);
        EXPECT_FALSE(statement.prepare(u"select 1 from RDB$DATABASE"_s));
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace
