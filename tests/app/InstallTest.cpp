/*
 * Runs the build's own install step and then examines the result from outside, through real
 * processes and the file system. Each test gets a temporary prefix of its own, filled anew before
 * the test body, so the tests do not depend on each other. The CMake program and the build folder
 * come from the environment variables KALVIO_CMAKE and KALVIO_BUILD_DIR; the build must be
 * finished by then. Exit code and output of a process come back together, and the output goes into
 * the failure messages.
 */
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Result = testsupport::ProgramRun;

// The program's run with its output and errors merged into out.
Result run(const QString &program, const QStringList &arguments,
           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    // Environment and channel mode take effect at the next start, so both are set before it.
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    return testsupport::finishRun(process);
}

// Installs the built program into a temporary prefix, as a package or an administrator
// would, and looks at what arrived there.
class InstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test looks into a
        // prefix that was never filled.
        ASSERT_TRUE(prefix.isValid());
        const Result install =
            run(qEnvironmentVariable("KALVIO_CMAKE"),
                {u"--install"_s, qEnvironmentVariable("KALVIO_BUILD_DIR"), u"--prefix"_s, prefix.path()});
        ASSERT_EQ(install.exitCode, 0) << qPrintable(install.out);
    }

    QString installed(const QString &relative) const { return prefix.filePath(relative); }

    QTemporaryDir prefix;
};

TEST_F(InstallTest, PutsEveryFileInItsStandardPlace)
{
    const char16_t *files[] = {u"bin/kalvio", u"share/kalvio/logo.png", u"share/applications/kalvio.desktop",
                               u"share/icons/hicolor/scalable/apps/kalvio.svg"};
    for (const char16_t *file : files)
        EXPECT_TRUE(QFileInfo(installed(QString::fromUtf16(file))).isFile()) << qPrintable(QString::fromUtf16(file));
    // isFile above would also pass for a program installed without its execute permission.
    EXPECT_TRUE(QFileInfo(installed(u"bin/kalvio"_s)).isExecutable());
}

TEST_F(InstallTest, DesktopEntryIsValidAndNamesTheInstalledProgramAndIcon)
{
    const QString entry = installed(u"share/applications/kalvio.desktop"_s);
    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    // A missing validator fails the test instead of skipping the check unnoticed.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is missing";
    const Result validation = run(validator, {entry});
    EXPECT_EQ(validation.exitCode, 0) << qPrintable(validation.out);
    // The validator may print warnings and hints and still exit with 0, so its output must be
    // empty as well.
    EXPECT_TRUE(validation.out.trimmed().isEmpty()) << qPrintable(validation.out);

    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(u"Desktop Entry"_s);
    EXPECT_EQ(desktop.value(u"Exec"_s).toString(), u"kalvio"_s);
    EXPECT_EQ(desktop.value(u"Icon"_s).toString(), u"kalvio"_s);
    EXPECT_TRUE(desktop.value(u"Categories"_s).toString().contains(u"Education"_s));
    EXPECT_TRUE(desktop.value(u"Comment"_s).toString().contains(u"Förderpläne"_s));
    // The icon the entry names is the installed one.
    EXPECT_TRUE(QFileInfo::exists(installed(u"share/icons/hicolor/scalable/apps/"_s)
                                  + desktop.value(u"Icon"_s).toString() + u".svg"_s));
}

TEST_F(InstallTest, InstalledProgramRunsFromThePrefix)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display or a chosen Qt platform, a program that had to reach a window system
    // before answering --version would fail here.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    const Result version = run(installed(u"bin/kalvio"_s), {u"--version"_s}, env);
    EXPECT_EQ(version.exitCode, 0) << qPrintable(version.out);
    EXPECT_TRUE(version.out.startsWith(u"Kalvio "_s)) << qPrintable(version.out);
}

} // namespace
