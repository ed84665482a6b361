#include "app/SingleInstance.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The crashed copy is a forked child, which only POSIX systems have.
#if defined(Q_OS_UNIX)
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

TEST(SingleInstanceTest, LockLivesInTheTemporaryFolderUnderTheMutexName)
{
    SingleInstance instance;
    EXPECT_EQ(instance.lockFilePath(), QDir(QDir::tempPath()).filePath(u"Kalvio.exe.lock"_s));
}

TEST(SingleInstanceTest, SecondCopyIsRefusedWhileTheFirstRunsAndAdmittedAfterwards)
{
    testsupport::TempFolder folder;
    {
        SingleInstance first(folder.path());
        ASSERT_TRUE(first.tryAcquire());
        EXPECT_TRUE(first.isHeld());

        SingleInstance second(folder.path());
        EXPECT_FALSE(second.tryAcquire());
        EXPECT_FALSE(second.isHeld());
    }
    SingleInstance later(folder.path());
    EXPECT_TRUE(later.tryAcquire());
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
        SingleInstance running(folder.path());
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

    SingleInstance second(folder.path());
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
        auto *crashed = new SingleInstance(path);
        _exit(crashed->tryAcquire() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not take the lock";

    SingleInstance next(path);
    ASSERT_TRUE(QFile::exists(next.lockFilePath())) << "the crashed copy left no lock behind";
    EXPECT_TRUE(next.tryAcquire());
#endif
}

} // namespace
