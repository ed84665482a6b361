#include "data/StartupBackup.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A data folder whose database and settings file say which start wrote them, so that
// every backup generation can be traced back to the start it was taken on.
class StartupBackupTest : public ::testing::Test
{
protected:
    bool start(int number) { return testsupport::valueOf(startIn(folder.path(), number)); }

    // True when the start took the backup.
    Outcome<bool> startIn(const QString &pfad, int number)
    {
        writeFile(pfad + u"SCHULE.FDB"_s, "db of start " + QByteArray::number(number));
        writeFile(pfad + u"Einstellungen.ini"_s, "ini of start " + QByteArray::number(number));
        return StartupBackup::run(counter, pfad);
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(f.write(content), content.size());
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
    EXPECT_EQ(backupStarts, (QList<int> {9, 18}));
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

// A stored counter outside 0 to 8 (edited by hand, or run over past the largest number)
// counts as 0, so that it can neither put the backup off nor take one out of turn.
TEST_F(StartupBackupTest, aCounterOutsideItsRangeCountsAsZero)
{
    struct Case
    {
        int stored;
        int after;
        bool taken;
    };
    const Case cases[] = {
        {0, 1, false},
        {7, 8, false},
        {8, 0, true},
        {9, 1, false},
        {57, 1, false},
        {-3, 1, false},
        {-1, 1, false},
        {std::numeric_limits<int>::max(), 1, false},
        {std::numeric_limits<int>::min(), 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        counter = c.stored;
        EXPECT_EQ(start(1), c.taken);
        EXPECT_EQ(counter, c.after);
    }
}

// The due start on a disk without room for the copy, then on a read-only disk: every
// generation stays as it was, nothing half-copied is left, the reason is given in German,
// and the backup stays due so that the first start with room takes it.
TEST_F(StartupBackupTest, aCopyThatDoesNotFitKeepsEveryGenerationAndTheNextStartTriesAgain)
{
    struct Case
    {
        const char *name;
        bool readOnly; // else full
        QString reason;
    };
    const Case cases[] = {
        {"full disk", false, u"Der Datenträger ist voll."_s},
        {"read-only disk", true, u"Im Ordner fehlt die Schreibberechtigung."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SmallDisk disk(512 * 1024);
        if (!disk.isMounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        for (int g = 1; g <= StartupBackup::GENERATIONS; ++g) {
            writeFile(disk.file(StartupBackup::databaseBackupName(g)), "db generation " + QByteArray::number(g));
            writeFile(disk.file(StartupBackup::settingsBackupName(g)), "ini generation " + QByteArray::number(g));
        }
        writeFile(disk.file(u"SCHULE.FDB"_s), "db");
        writeFile(disk.file(u"Einstellungen.ini"_s), "ini");
        const std::string filesBefore = QDir(disk.path()).entryList(QDir::Files).join(u' ').toStdString();

        // Nine starts in a row, as a teacher would start the program on each school day.
        for (int startNumber = 1; startNumber <= 9; ++startNumber) {
            SCOPED_TRACE(startNumber);
            counter = 8;
            disk.setReadOnly(false);
            writeFile(disk.file(u"SCHULE.FDB"_s), QByteArray(100 * 1024, 'd'));
            writeFile(disk.file(u"Einstellungen.ini"_s), "ini of the day");
            if (c.readOnly)
                ASSERT_TRUE(disk.setReadOnly(true));
            else
                disk.fill();
            const Outcome<bool> taken = StartupBackup::run(counter, disk.path());
            const QString error = taken.text();
            EXPECT_FALSE(taken);
            EXPECT_EQ(counter, 8);
            EXPECT_TRUE(error.startsWith(u"Die Sicherung beim Programmstart wurde nicht angelegt"_s))
                << error.toStdString();
            EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
            disk.unfill();
        }
        for (int g = 1; g <= StartupBackup::GENERATIONS; ++g) {
            EXPECT_EQ(QFile(disk.file(StartupBackup::databaseBackupName(g))).size(),
                      QByteArray("db generation " + QByteArray::number(g)).size());
        }
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files).join(u' ').toStdString(), filesBefore);

        // With room again, the next start takes the backup.
        ASSERT_TRUE(disk.setReadOnly(false));
        EXPECT_TRUE(testsupport::valueOf(startIn(disk.path(), 10)));
        EXPECT_EQ(counter, 0);
        QFile newest(disk.file(StartupBackup::databaseBackupName(1)));
        ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
        EXPECT_EQ(newest.readAll(), QByteArray("db of start 10"));
        QFile second(disk.file(StartupBackup::settingsBackupName(2)));
        ASSERT_TRUE(second.open(QIODevice::ReadOnly));
        EXPECT_EQ(second.readAll(), QByteArray("ini generation 1"));
    }
}

} // namespace
