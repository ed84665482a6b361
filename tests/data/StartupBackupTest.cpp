#include "data/StartupBackup.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A data folder whose database and settings file say which start wrote them, so that
// every backup generation can be traced back to the start it was taken on.
class StartupBackupTest : public ::testing::Test
{
protected:
    bool start(int number)
    {
        folder.writeFile(u"SCHULE.FDB"_s, "db of start " + QByteArray::number(number));
        folder.writeFile(u"Einstellungen.ini"_s, "ini of start " + QByteArray::number(number));
        return StartupBackup::run(counter, folder.path());
    }

    QByteArray database(int generation) const { return folder.readFile(StartupBackup::databaseBackupName(generation)); }
    QByteArray settings(int generation) const { return folder.readFile(StartupBackup::settingsBackupName(generation)); }

    testsupport::TempFolder folder;
    int counter = 0;
};

TEST_F(StartupBackupTest, everyNinthStartTakesABackupOverEighteenStarts)
{
    QList<int> backupStarts;
    for (int n = 1; n <= 18; ++n) {
        if (start(n))
            backupStarts.append(n);
        EXPECT_EQ(counter, n % 9) << "after start " << n;
    }
    EXPECT_EQ(backupStarts, (QList<int>{9, 18}));
    EXPECT_EQ(database(1), QByteArray("db of start 18"));
    EXPECT_EQ(settings(1), QByteArray("ini of start 18"));
    EXPECT_EQ(database(2), QByteArray("db of start 9"));
    EXPECT_EQ(settings(2), QByteArray("ini of start 9"));
    EXPECT_FALSE(QFile::exists(folder.file(StartupBackup::databaseBackupName(3))));
}

TEST_F(StartupBackupTest, withNineGenerationsTheOldestIsDroppedAndTheRestMoveDown)
{
    for (int g = 1; g <= 9; ++g) {
        folder.writeFile(StartupBackup::databaseBackupName(g), "db generation " + QByteArray::number(g));
        folder.writeFile(StartupBackup::settingsBackupName(g), "ini generation " + QByteArray::number(g));
    }
    counter = 8;
    ASSERT_TRUE(start(100));
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(database(1), QByteArray("db of start 100"));
    EXPECT_EQ(settings(1), QByteArray("ini of start 100"));
    for (int g = 2; g <= 9; ++g) {
        EXPECT_EQ(database(g), "db generation " + QByteArray::number(g - 1));
        EXPECT_EQ(settings(g), "ini generation " + QByteArray::number(g - 1));
    }
}

TEST_F(StartupBackupTest, aMissingGenerationLeavesAGapThatMovesAlong)
{
    folder.writeFile(StartupBackup::databaseBackupName(1), "one");
    folder.writeFile(StartupBackup::databaseBackupName(3), "three");
    counter = 8;
    ASSERT_TRUE(start(1));
    EXPECT_EQ(database(2), QByteArray("one"));
    EXPECT_FALSE(QFile::exists(folder.file(StartupBackup::databaseBackupName(3))));
    EXPECT_EQ(database(4), QByteArray("three"));
}

TEST_F(StartupBackupTest, aCounterPastTheLimitStillTriggersTheBackup)
{
    counter = 57; // edited by hand
    EXPECT_TRUE(start(1));
    EXPECT_EQ(counter, 0);
    counter = -3;
    EXPECT_FALSE(start(2));
    EXPECT_EQ(counter, -2);
}

} // namespace
