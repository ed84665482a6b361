#include "app/SingleInstance.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The crashed copy is a forked child, which only POSIX systems have.
#if defined(Q_OS_UNIX)
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

TEST(SingleInstanceTest, LockLivesInTheDataFolderUnderTheMutexNameAndTheAccountOnAServer)
{
    testsupport::TempFolder folder;
    const QString data = folder.file(u"Kalvio"_s);
    SingleInstance local({data, QString()});
    EXPECT_EQ(local.lockFilePath(), QDir(data).filePath(u"Kalvio.exe.lock"_s));
    SingleInstance onServer({data, u"1001"_s});
    EXPECT_EQ(onServer.lockFilePath(), QDir(data).filePath(u"Kalvio.exe.1001.lock"_s));
    // A new installation's folder is made for the lock.
    ASSERT_TRUE(local.tryAcquire());
    EXPECT_TRUE(QFileInfo(local.lockFilePath()).isFile());
}

// Which copies may run beside which: one per data folder, and one per account of the
// machine when the data are on a server.
TEST(SingleInstanceTest, SecondCopyIsRefusedOnTheSameDataOnly)
{
    const struct
    {
        const char *name;
        SingleInstance::Scope first;
        SingleInstance::Scope second;
        bool secondRuns;
    } cases[] = {
        {"same data folder", {u"a"_s, {}}, {u"a"_s, {}}, false},
        {"other data folder", {u"a"_s, {}}, {u"b"_s, {}}, true},
        {"same account on a server", {u"a"_s, u"1001"_s}, {u"a"_s, u"1001"_s}, false},
        {"other account on a server", {u"a"_s, u"1001"_s}, {u"a"_s, u"1002"_s}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        const auto in = [&folder](SingleInstance::Scope scope) {
            scope.folder = folder.file(scope.folder);
            return scope;
        };
        {
            SingleInstance first(in(c.first));
            ASSERT_TRUE(first.tryAcquire());
            EXPECT_TRUE(first.isHeld());

            SingleInstance second(in(c.second));
            EXPECT_EQ(second.tryAcquire(), c.secondRuns);
            EXPECT_EQ(second.isHeld(), c.secondRuns);
        }
        SingleInstance later(in(c.second));
        EXPECT_TRUE(later.tryAcquire());
    }
}

// A data folder that cannot hold the lock file (here: a plain file stands where its parent
// folder should be, which stops even the superuser) still lets only one copy run: the lock
// then lies in the temporary folder.
TEST(SingleInstanceTest, DataFolderThatCannotHoldTheLockLeavesItToTheTemporaryFolder)
{
    testsupport::TempFolder folder;
    QFile blocker(folder.file(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const SingleInstance::Scope scope {folder.file(u"blocker/Kalvio"_s), QString()};

    SingleInstance first(scope);
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_EQ(QFileInfo(first.lockFilePath()).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    SingleInstance second(scope);
    EXPECT_FALSE(second.tryAcquire());
    SingleInstance otherFolder({folder.file(u"blocker/Anderer"_s), QString()});
    EXPECT_TRUE(otherFolder.tryAcquire());
}

// A copy that has run for hours still holds its lock: age alone must not make it stale.
// The lock file is written back by hand so that no native file lock stands in for the
// check, as on temporary folders without them (network shares).
TEST(SingleInstanceTest, OldLockOfARunningCopyIsNotTakenOver)
{
    testsupport::TempFolder folder;
    QString lockPath;
    QByteArray ownerRecord;
    {
        SingleInstance running({folder.path(), QString()});
        ASSERT_TRUE(running.tryAcquire());
        lockPath = running.lockFilePath();
        QFile lockFile(lockPath);
        ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
        ownerRecord = lockFile.readAll();
    }
    ASSERT_FALSE(ownerRecord.isEmpty());
    QFile lockFile(lockPath);
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(lockFile.write(ownerRecord), ownerRecord.size());
    ASSERT_TRUE(lockFile.flush());
    ASSERT_TRUE(
        lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600), QFileDevice::FileModificationTime));
    lockFile.close();

    SingleInstance second({folder.path(), QString()});
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(QFile::exists(lockPath));
}

TEST(SingleInstanceTest, LockOfACrashedCopyIsTakenOver)
{
#if !defined(Q_OS_UNIX)
    GTEST_SKIP() << "needs fork()";
#else
    testsupport::TempFolder folder;
    const QString path = folder.path();

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Leaves without unlocking, as a crash would.
        auto *crashed = new SingleInstance({path, QString()});
        _exit(crashed->tryAcquire() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not take the lock";

    SingleInstance next({path, QString()});
    ASSERT_TRUE(QFile::exists(next.lockFilePath())) << "the crashed copy left no lock behind";
    EXPECT_TRUE(next.tryAcquire());
#endif
}

} // namespace
