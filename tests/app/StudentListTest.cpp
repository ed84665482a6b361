/*
 * Runs StudentList against a real database file that SetUp creates anew for each test, so the
 * filter, the order and the NULL handling are checked on what the database returns. A test fills
 * the table first, then builds the list and calls refresh(), since the rows come in with that
 * call; sortBy() afterwards reorders what was loaded. Expected orders are written as lists of the
 * NAME column whatever the sort column is, because the names are unique here and so identify the
 * rows.
 */
#include "app/StudentList.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QPersistentModelIndex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Student
{
    QString vorname;
    QString name;
    QDate geburtsdatum; // invalid = NULL
    QVariant klasse; // null = NULL
    // A QVariant so that a row can hold 0, 1 or NULL; an int could not express the third.
    QVariant archiviert;
};

// A QVariant built from a type alone is null but keeps that type, so a bound NULL still tells the
// driver what kind of value the column takes.
QVariant nullOf(QMetaType type)
{
    return QVariant(type);
}

// A fresh database with students whose columns each sort into a different order, so a
// wrong sort column or a wrong comparison shows.
class StudentListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::createDatabase(m_folder.file(u"SCHULE.FDB"_s));
        QSqlDatabase db = testsupport::openDatabase(m_connection, m_folder.file(u"SCHULE.FDB"_s));
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
    }

    void TearDown() override
    {
        // The temporary handle is gone at the end of this statement, and the lists and queries of
        // the test body were destroyed before TearDown. removeDatabase() needs that: a handle
        // still alive would make Qt warn and leave its queries unusable.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    // The false keeps the lookup from opening the connection.
    // FailedLoadReportsTheErrorAndKeepsTheRows relies on a closed connection staying closed.
    QSqlDatabase database() const { return QSqlDatabase::database(m_connection, false); }

    void insert(const Student &s)
    {
        QSqlQuery query(database());
        ASSERT_TRUE(query.prepare(
            u"insert into SCHUELER (VORNAME, NAME, GEBURTSDATUM, KLASSE, ARCHIVIERT) values (?, ?, ?, ?, ?)"_s));
        query.addBindValue(s.vorname);
        query.addBindValue(s.name);
        // An invalid date is turned into a typed NULL here, so a test can write QDate() for a
        // student without a birth date.
        query.addBindValue(s.geburtsdatum.isValid() ? QVariant(s.geburtsdatum) : nullOf(QMetaType::fromType<QDate>()));
        query.addBindValue(s.klasse);
        query.addBindValue(s.archiviert);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    // Writes seven students, of whom five have ARCHIVIERT = 0. "Archiv" has 1 and "Nullwert" has
    // NULL, and neither may turn up in a list, so tests that call this expect five rows, numbered
    // 0 to 4.
    void insertClass()
    {
        const QVariant noClass = nullOf(QMetaType::fromType<QString>());
        insert({u"Fritz"_s, u"Zander"_s, QDate(2015, 1, 3), u"5b"_s, 0});
        insert({u"Anna"_s, u"von Bergen"_s, QDate(2012, 5, 2), noClass, 0});
        insert({u"Émile"_s, u"Özdemir"_s, QDate(), u"10a"_s, 0});
        insert({u"Ben"_s, u"Abel"_s, QDate(2013, 12, 1), u"2a"_s, 0});
        insert({u"Eva"_s, u"Oberle"_s, QDate(2014, 2, 11), u"5a"_s, 0});
        insert({u"Xaver"_s, u"Archiv"_s, QDate(2010, 1, 1), u"9a"_s, 1});
        insert({u"Nina"_s, u"Nullwert"_s, QDate(2010, 1, 1), u"9a"_s, nullOf(QMetaType::fromType<int>())});
    }

    // Gives -1 when the query fails or no row matches. That differs from the 0 which idAt() gives
    // for a row outside the list, so a failed lookup cannot pass as a match.
    int idOf(const QString &name)
    {
        QSqlQuery query(database());
        query.prepare(u"select ID from SCHUELER where NAME = ?"_s);
        query.addBindValue(name);
        if (!query.exec() || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    // Reads through index().data(), the display text a view would show, so dates arrive formatted
    // and NULL as an empty string.
    static QStringList column(const StudentList &list, int column)
    {
        QStringList values;
        for (int row = 0; row < list.rowCount(); ++row)
            values.append(list.index(row, column).data().toString());
        return values;
    }

    testsupport::TempFolder m_folder;
    QString m_connection = u"StudentListTest"_s;
};

TEST_F(StudentListTest, ListsOnlyStudentsWhoseArchivedFlagIsZeroSortedByName)
{
    insertClass();
    StudentList list(database());
    ASSERT_TRUE(testsupport::succeeded(list.refresh()));

    EXPECT_EQ(list.columnCount(), 8);
    EXPECT_EQ(list.sortColumn(), StudentList::NAME);
    // German collation: Ö next to O, lower-case "von" among the v's, not after Z.
    EXPECT_EQ(column(list, StudentList::NAME),
              QStringList({u"Abel"_s, u"Oberle"_s, u"Özdemir"_s, u"von Bergen"_s, u"Zander"_s}));
}

TEST_F(StudentListTest, ShowsDatesInGermanFormAndNullAsEmpty)
{
    insertClass();
    StudentList list(database());
    ASSERT_TRUE(list.refresh());

    EXPECT_EQ(column(list, StudentList::GEBURTSDATUM),
              QStringList({u"01.12.2013"_s, u"11.02.2014"_s, QString(), u"02.05.2012"_s, u"03.01.2015"_s}));
    // ValueRole gives the typed value behind the text. Sorted by name, row 0 is Abel, born
    // 01.12.2013, and row 2 is Özdemir, whose NULL must stay null and not become some default
    // date.
    EXPECT_EQ(list.index(0, StudentList::GEBURTSDATUM).data(StudentList::ValueRole).toDate(), QDate(2013, 12, 1));
    EXPECT_TRUE(list.index(2, StudentList::GEBURTSDATUM).data(StudentList::ValueRole).isNull());
}

TEST_F(StudentListTest, IdAtGivesTheStudentOfTheRow)
{
    insertClass();
    StudentList list(database());
    ASSERT_TRUE(list.refresh());

    for (int row = 0; row < list.rowCount(); ++row)
        EXPECT_EQ(list.idAt(row), idOf(list.value(row, StudentList::NAME).toString())) << row;
    // One past the last row and -1 are the nearest invalid rows on either side; both must give 0
    // and not read outside the list.
    EXPECT_EQ(list.idAt(list.rowCount()), 0);
    EXPECT_EQ(list.idAt(-1), 0);
}

TEST_F(StudentListTest, SortsByTheChosenColumn)
{
    insertClass();
    StudentList list(database());
    ASSERT_TRUE(list.refresh());

    struct Case
    {
        int column;
        QStringList namesInOrder;
    };
    // The data separates right from wrong comparisons. As text "01.12.2013" would come before
    // "02.05.2012", but as dates von Bergen (2012) precedes Abel (2013). For the class "10a" comes
    // before "2a" because '1' is less than '2', then follow "5a" and "5b".
    const Case cases[] = {
        // É sorts with E, before "Eva"
        {StudentList::VORNAME, {u"von Bergen"_s, u"Abel"_s, u"Özdemir"_s, u"Oberle"_s, u"Zander"_s}},
        // as dates, not as their dd.MM.yyyy texts; NULL first
        {StudentList::GEBURTSDATUM, {u"Özdemir"_s, u"von Bergen"_s, u"Abel"_s, u"Oberle"_s, u"Zander"_s}},
        // NULL first, then texts character by character
        {StudentList::KLASSE, {u"von Bergen"_s, u"Özdemir"_s, u"Abel"_s, u"Oberle"_s, u"Zander"_s}},
        {StudentList::NAME, {u"Abel"_s, u"Oberle"_s, u"Özdemir"_s, u"von Bergen"_s, u"Zander"_s}},
    };
    for (const Case &c : cases) {
        list.sortBy(c.column);
        EXPECT_EQ(list.sortColumn(), c.column);
        EXPECT_EQ(column(list, StudentList::NAME), c.namesInOrder) << "column " << c.column;
    }
}

TEST_F(StudentListTest, SelectedRowFollowsItsStudentThroughASort)
{
    insertClass();
    StudentList list(database());
    ASSERT_TRUE(list.refresh());
    // A persistent index is adjusted when the model announces that its rows moved; a plain
    // QModelIndex would keep its old row number. Views hold their selection in the same way.
    const QPersistentModelIndex zander = list.index(4, StudentList::VORNAME);
    ASSERT_EQ(list.value(4, StudentList::NAME).toString(), u"Zander"_s);

    list.sortBy(StudentList::GEBURTSDATUM);

    ASSERT_TRUE(zander.isValid());
    // Zander has the latest birth date, 03.01.2015, and so is in row 4 by date as well as by name.
    EXPECT_EQ(zander.row(), 4);
    list.sortBy(StudentList::KLASSE);
    EXPECT_EQ(list.value(zander.row(), StudentList::NAME).toString(), u"Zander"_s);
    EXPECT_EQ(zander.column(), int(StudentList::VORNAME));
}

TEST_F(StudentListTest, RefreshShowsChangesAndKeepsTheSortColumn)
{
    insertClass();
    StudentList list(database());
    ASSERT_TRUE(list.refresh());
    list.sortBy(StudentList::GEBURTSDATUM);

    // Greta, born 2011, belongs between the NULL date and von Bergen (2012), while Zander drops
    // out once archived. The count stays at five, so the comparison of names is what shows both
    // changes.
    insert({u"Greta"_s, u"Adler"_s, QDate(2011, 7, 7), u"1a"_s, 0});
    QSqlQuery archive(database());
    ASSERT_TRUE(archive.exec(u"update SCHUELER set ARCHIVIERT = 1 where NAME = 'Zander'"_s));
    ASSERT_TRUE(list.refresh());

    EXPECT_EQ(list.sortColumn(), StudentList::GEBURTSDATUM);
    EXPECT_EQ(column(list, StudentList::NAME),
              QStringList({u"Özdemir"_s, u"Adler"_s, u"von Bergen"_s, u"Abel"_s, u"Oberle"_s}));
}

TEST_F(StudentListTest, FailedLoadReportsTheErrorAndKeepsTheRows)
{
    insertClass();
    StudentList list(database());
    ASSERT_TRUE(list.refresh());
    // Handles with the same connection name share one connection, so this closes it for the list
    // too and the next refresh() has to fail.
    database().close();

    const Outcome<> failed = list.refresh();
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.text().isEmpty());
    // The five rows of the first load remain, so a failed refresh must not clear the list before
    // the new rows are there.
    EXPECT_EQ(list.rowCount(), 5);
}

// No rows is a success, not an error: refresh() has to report true with a row count of 0.
TEST_F(StudentListTest, EmptyTableGivesAnEmptyList)
{
    StudentList list(database());
    ASSERT_TRUE(list.refresh());
    EXPECT_EQ(list.rowCount(), 0);
}

} // namespace
