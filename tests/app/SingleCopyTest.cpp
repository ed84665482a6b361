// Which copies of the program may run at once, tried with the real program as processes
// sharing one temporary folder, as every account of a machine does when none is set: a copy
// on other data (another account's, another installation's) never stops the next one; a
// second copy on the same data is refused before it changes anything there.
#include "app/SingleInstance.h"
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::StringLiterals;
using testsupport::ProgramProcess;
using testsupport::TempFolder;

namespace {

#ifdef Q_OS_UNIX

// What a start may change in a data folder: its files, and the settings file's text (every
// start counts itself there).
QString dataFolderState(const QString &pfad)
{
    QFile settings(pfad + u"Einstellungen.ini"_s);
    const QString text = settings.open(QIODevice::ReadOnly) ? QString::fromLatin1(settings.readAll()) : QString();
    return QDir(pfad).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name).join(u' ')
        + u'\n' + text;
}

// No TMPDIR: the copies meet in the system's one temporary folder.
QProcessEnvironment sharedTemporaryFolder()
{
    QProcessEnvironment extra;
    extra.insert(u"TMPDIR"_s, QString());
    return extra;
}

// "kalvio --print-all" on the data of root, without a display and without TMPDIR.
testsupport::ProgramRun printAll(const TempFolder &root)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TMPDIR"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"PROGRAMDATA"_s, QDir::toNativeSeparators(root.path()));
    process.setProcessEnvironment(env);
    process.start(testsupport::programFile(),
                  {u"--print-all"_s, u"--year"_s, u"2021/22-1"_s, u"--pdf"_s, root.file(u"alle.pdf"_s)});
    return testsupport::finishRun(process);
}

// What xdotool answers, on its first line.
QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(u"xdotool"_s, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

// The window of the process on the desktop, once it is there.
QString windowOf(qint64 pid)
{
    for (int tries = 0; tries < 100; ++tries) {
        const QString found = xdotool({u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)});
        if (!found.isEmpty())
            return found;
        QThread::msleep(100);
    }
    return {};
}

TEST(SingleCopy, CopiesOnOtherDataRunSideBySideAndASecondCopyOnTheSameDataChangesNothing)
{
    ASSERT_FALSE(testsupport::programFile().isEmpty());
    TempFolder first;
    TempFolder other;
    testsupport::prepareDataFolder(first.path() + u"Kalvio/"_s);
    testsupport::prepareDataFolder(other.path() + u"Kalvio/"_s);

    ProgramProcess running(first, {u"Frau Sommer"_s}, testsupport::programHarness(), sharedTemporaryFolder());
    ASSERT_EQ(running.waitUntilReady().toStdString(), "Frau Sommer") << running.output();

    // The forms of the other data are printed while the first copy runs.
    const testsupport::ProgramRun otherPrint = printAll(other);
    EXPECT_FALSE(otherPrint.err.contains(u"läuft bereits"_s)) << otherPrint.err.toStdString();
    EXPECT_EQ(otherPrint.exitCode, 0) << otherPrint.err.toStdString();
    EXPECT_TRUE(QFileInfo(other.file(u"alle.pdf"_s)).isFile());

    // A window on the other data opens beside the first one.
    {
        ProgramProcess beside(other, {u"Herr Herbst"_s}, testsupport::programHarness(), sharedTemporaryFolder());
        EXPECT_EQ(beside.waitUntilReady().toStdString(), "Herr Herbst") << beside.output();
        beside.send(SIGTERM);
        EXPECT_TRUE(beside.endsWithZero(10000)) << beside.output();
    }

    // On the first copy's data, a second window brings the first one to the front (out of the
    // task bar on a desktop) and ends; the print is refused. Both leave the data folder as it
    // was: no start-up backup, no settings written.
    const QString pfad = first.path() + u"Kalvio/"_s;
    const QString before = dataFolderState(pfad);
    const QString runningWindow = testsupport::onDesktop() ? windowOf(running.pid()) : QString();
    if (testsupport::onDesktop()) {
        ASSERT_FALSE(runningWindow.isEmpty());
        xdotool({u"windowminimize"_s, u"--sync"_s, runningWindow});
    }
    {
        ProgramProcess second(first, {u"Herr Herbst"_s}, testsupport::programHarness(), sharedTemporaryFolder());
        const QStringList lines = second.linesUntilEnd(60000);
        EXPECT_TRUE(second.endedWithZero()) << second.output();
        EXPECT_FALSE(lines.join(u'\n').contains(u"läuft bereits"_s)) << lines.join(u'\n').toStdString();
        EXPECT_FALSE(lines.join(u'\n').contains(u"bereit:"_s));
    }
    EXPECT_TRUE(running.waitForLine(u"nach vorn"_s, 10000).has_value()) << running.output();
    if (testsupport::onDesktop()) {
        QString active;
        for (int tries = 0; tries < 50 && active != runningWindow; ++tries) {
            QThread::msleep(100);
            active = xdotool({u"getactivewindow"_s});
        }
        EXPECT_EQ(active.toStdString(), runningWindow.toStdString()) << "the running window is in front";
    }
    const testsupport::ProgramRun refused = printAll(first);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"Das Programm läuft bereits"_s)) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(first.file(u"alle.pdf"_s)));
    EXPECT_EQ(dataFolderState(pfad).toStdString(), before.toStdString());

    EXPECT_TRUE(running.running());
    running.send(SIGTERM);
    EXPECT_TRUE(running.endsWithZero(10000)) << running.output();
}

// A copy that holds the lock but does not answer (still starting, or another program
// version): the second start says that the program runs, as before.
TEST(SingleCopy, ASecondStartSaysThatTheProgramRunsWhereTheRunningCopyDoesNotAnswer)
{
    TempFolder root;
    const QString pfad = root.path() + u"Kalvio/"_s;
    testsupport::prepareDataFolder(pfad);
    SingleInstance held({pfad, QString()});
    ASSERT_TRUE(held.tryAcquire());
    ProgramProcess second(root, {u"Herr Herbst"_s}, testsupport::programHarness());
    const QStringList lines = second.linesUntilEnd(60000);
    EXPECT_TRUE(second.endedWithZero()) << second.output();
    EXPECT_TRUE(lines.contains(u"Meldung: Das Programm läuft bereits!"_s)) << lines.join(u'\n').toStdString();
}

#endif

} // namespace
