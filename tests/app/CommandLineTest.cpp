#include "support/ProgramProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real program, started as from a console without any display: no X, no Wayland, no
// platform chosen for Qt.
using testsupport::ProgramRun;

ProgramRun runProgram(const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("KALVIO_PROGRAM"), arguments);
    return testsupport::finishRun(process, 30000);
}

struct Case
{
    const char *name;
    QStringList arguments;
    QString expectedLine; // a line the output must hold
};

class CommandLineTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(CommandLineTest, AnswersWithoutADisplay)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("KALVIO_PROGRAM"));
    const Case &c = GetParam();
    const ProgramRun run = runProgram(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.split(u'\n').contains(c.expectedLine)) << qPrintable(run.out);
    EXPECT_TRUE(run.err.isEmpty()) << qPrintable(run.err);
}

const QString VERSION_LINE =
    u"Kalvio %1.%2.%3"_s.arg(KALVIO_VERSION_MAJOR).arg(KALVIO_VERSION_MINOR).arg(KALVIO_VERSION_PATCH);

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(Case {"version", {u"--version"_s}, VERSION_LINE}, Case {"versionShort", {u"-v"_s}, VERSION_LINE},
                      Case {"help", {u"--help"_s}, u"Aufruf: kalvio [Option]"_s},
                      Case {"helpShort", {u"-h"_s}, u"  -v, --version     zeigt die Versionsnummer und endet"_s},
                      // The first option given is the one answered.
                      Case {"helpBeforeVersion", {u"--help"_s, u"--version"_s}, u"Optionen:"_s}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every option the program does not know ends the start before any window, with the German
// refusal and the usage on standard error and status 2; Qt's own options and their values
// are passed over (a session manager restarts the program with -session).
TEST(CommandLineRefusal, UnknownOptionsEndWithStatusTwoBeforeAnyWindow)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("KALVIO_PROGRAM"));
    const struct
    {
        QStringList arguments;
        QString refused;
    } cases[] = {
        {{u"--bogus"_s}, u"--bogus"_s},
        {{u"-x"_s}, u"-x"_s},
        {{u"datei.txt"_s}, u"datei.txt"_s},
        // An option of the print of all forms means nothing without --print-all.
        {{u"--year"_s, u"2021/22-1"_s}, u"--year"_s},
        {{u"-platform"_s, u"minimal"_s, u"-session"_s, u"1234_5"_s, u"--style=fusion"_s, u"--bogus"_s}, u"--bogus"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(u"Unbekannte Option: "_s + c.refused + u" (kalvio --help zeigt die Optionen)"_s))
            << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(u"Aufruf: kalvio [Option]"_s)) << qPrintable(run.err);
        EXPECT_TRUE(run.out.isEmpty()) << qPrintable(run.out);
    }
}

} // namespace
