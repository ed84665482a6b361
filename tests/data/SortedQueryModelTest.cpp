/*
 * Checks a sortable model over an SQL statement against a test database filled with eleven
 * students. The tests build their own model from a connection, a statement, column titles, a start
 * column and a no-connection text, and load it with refresh() where rows matter. Expected orders
 * come from ids, which SetUp fills in insertion order: a model sorted by ID must match it, one
 * sorted by NAME its reverse.
 */
#include "data/SortedQueryModel.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What the student lists cover through their own columns is not repeated here: this is about
// the parts every statement gets, whatever its columns.
class SortedQueryModelTest : public ::testing::Test
{
protected:
    // Eleven students whose names run against their IDs, so that the IDs 10 and 11 show
    // whether numbers sort as numbers or as texts.
    void SetUp() override
    {
        for (int i = 0; i < 11; ++i)
            ids.append(db.addStudent(u"V"_s, QString(QChar(u'Z' - i))));
    }

    // Reads the IDs row by row as the model presents them, so one comparison covers both order and
    // row count.
    QList<int> idsInOrder(const SortedQueryModel &model) const
    {
        QList<int> result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.idAt(row));
        return result;
    }

    const QString NO_CONNECTION = u"Keine Verbindung (Test)."_s;
    testsupport::TestDatabase db;
    QList<int> ids;
};

TEST_F(SortedQueryModelTest, startsWithTheGivenSortColumnAndSortsNumbersAsNumbers)
{
    ASSERT_EQ(ids.size(), 11);
    // Without a two-digit ID the number check below would prove nothing: as texts, 10 sorts before
    // 2, while 1 to 9 come out the same either way.
    ASSERT_GE(ids.last(), 10);
    SortedQueryModel model(db.database(), u"select ID, NAME from SCHUELER"_s, {u"ID"_s, u"NAME"_s}, 1, NO_CONNECTION);
    ASSERT_TRUE(testsupport::succeeded(model.refresh()));
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.sortColumn(), 1);
    QList<int> descending = ids;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(idsInOrder(model), descending);

    model.sortBy(0);
    EXPECT_EQ(model.sortColumn(), 0);
    EXPECT_EQ(idsInOrder(model), ids);
}

TEST_F(SortedQueryModelTest, aColumnThatDoesNotExistLeavesTheOrderAlone)
{
    SortedQueryModel model(db.database(), u"select ID, NAME from SCHUELER"_s, {u"ID"_s, u"NAME"_s}, 0, NO_CONNECTION);
    ASSERT_TRUE(model.refresh());
    // The valid columns are 0 and 1, so -1 and 2 are the nearest wrong ones on each side.
    for (int column : {-1, 2}) {
        model.sortBy(column);
        EXPECT_EQ(model.sortColumn(), 0) << column;
        EXPECT_EQ(idsInOrder(model), ids) << column;
    }
}

TEST_F(SortedQueryModelTest, rowOfFindsTheIdAndClearDropsTheRowsUntilTheNextRefresh)
{
    SortedQueryModel model(db.database(), u"select ID, NAME from SCHUELER"_s, {u"ID"_s, u"NAME"_s}, 0, NO_CONNECTION);
    ASSERT_TRUE(model.refresh());
    EXPECT_EQ(model.rowOf(ids[3]), 3);
    EXPECT_EQ(model.rowOf(ids.last() + 1), -1);
    // Column 2 and row 11 are the first past the end of 2 columns and 11 rows.
    EXPECT_TRUE(model.value(0, 2).isNull());
    EXPECT_TRUE(model.value(11, 0).isNull());

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.rowOf(ids[3]), -1);
    EXPECT_EQ(model.idAt(0), 0);

    ASSERT_TRUE(model.refresh());
    EXPECT_EQ(model.rowCount(), 11);
    // Sorted by ID, row 3 is the fourth student added, named Z minus 3 letters: W.
    EXPECT_EQ(model.value(3, 1).toString(), u"W"_s);
}

TEST_F(SortedQueryModelTest, titlesComeFromTheConstructorAndCanBeReplaced)
{
    SortedQueryModel model(db.database(), u"select ID, NAME from SCHUELER"_s, {u"ID"_s, u"NAME"_s}, 1, NO_CONNECTION);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"NAME"_s);

    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    EXPECT_TRUE(model.setHeaderData(1, Qt::Horizontal, u"Name"_s));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"Name"_s);
    EXPECT_EQ(changed.size(), 1);

    // Both calls are refused, so the signal count must stay at the 1 from the successful change.
    EXPECT_FALSE(model.setHeaderData(2, Qt::Horizontal, u"Zuviel"_s));
    EXPECT_FALSE(model.setHeaderData(0, Qt::Vertical, u"Zeile"_s));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"ID"_s);
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(SortedQueryModelTest, failuresGiveTheClientTextOrTheGivenOneAndKeepTheRows)
{
    SortedQueryModel broken(db.database(), u"select ID from NO_SUCH_TABLE"_s, {u"ID"_s}, 0, NO_CONNECTION);
    const Outcome<> failed = broken.refresh();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.text().contains(u"NO_SUCH_TABLE"_s)) << failed.text().toStdString();

    SortedQueryModel model(db.database(), u"select ID, NAME from SCHUELER"_s, {u"ID"_s, u"NAME"_s}, 0, NO_CONNECTION);
    ASSERT_TRUE(model.refresh());
    // QSqlDatabase values are handles to one shared connection, so closing it here closes it for
    // the model too.
    db.database().close();
    const Outcome<> closed = model.refresh();
    EXPECT_FALSE(closed);
    EXPECT_EQ(closed.text(), NO_CONNECTION);
    EXPECT_EQ(idsInOrder(model), ids);
}

} // namespace
