// The program ends cleanly on the signals with which a desktop session, a shutdown or a
// terminal end programs. The real program runs as a process on a data folder of its own;
// text is typed into a page, the signal is sent, and the process must end with 0, the text
// must be in the database, and the next start must open the same data normally.
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::StringLiterals;
using testsupport::TempFolder;

namespace {

#ifdef Q_OS_UNIX

const QString DATABASE = u"SCHULE.FDB"_s;

// How long an end may take before the test calls it a hang (it used to spin for ever). A
// desktop's logout waits a few seconds; the sanitizer build is several times slower.
constexpr int END_WAIT_MS = 10000;

using testsupport::onDesktop;
using testsupport::prepareDataFolder;
using testsupport::ProgramProcess;
using testsupport::runSql;

// The teacher fields of the master-data records in the database.
QStringList secondTeachers(const QString &path)
{
    return runSql(path, u"select LEHRER2 from STAMMDATEN where SCHULJAHR = '2021/22-1'"_s);
}

QString program()
{
    return testsupport::programFile();
}

TEST(SignalEnd, SavesThePendingEditClosesTheDatabaseAndEndsWithZero)
{
    const struct
    {
        const char *name;
        int signal;
        bool modalWindowOpen;
    } cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGINT", SIGINT, false},
        {"SIGHUP", SIGHUP, false},
        // A modal window runs its own event loop; the signal ends that one too.
        {"SIGTERM with the window Info open", SIGTERM, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const QString pfad = root.path() + u"Kalvio/"_s;
        prepareDataFolder(pfad);

        {
            QStringList arguments {u"Frau Sommer"_s};
            if (c.modalWindowOpen)
                arguments << u"Info"_s;
            ProgramProcess program(root, arguments);
            const QString ready = program.waitUntilReady();
            ASSERT_EQ(ready.toStdString(), c.modalWindowOpen ? "Frau Sommer (Info offen)" : "Frau Sommer")
                << program.output();
            program.send(c.signal);
            EXPECT_TRUE(program.endsWithZero(END_WAIT_MS)) << program.output();
        }
        EXPECT_EQ(secondTeachers(pfad + DATABASE).join(u'|').toStdString(), "Frau Sommer");

        // The next copy starts normally on the same data and shows the saved text.
        ProgramProcess next(root, {});
        EXPECT_EQ(next.waitUntilReady().toStdString(), "Frau Sommer") << next.output();
        next.send(SIGTERM);
        EXPECT_TRUE(next.endsWithZero(END_WAIT_MS)) << next.output();
    }
}

// The program itself on its own first start: the database and the settings file are the
// ones it makes, and the password dialog waits for the first password. The signal ends it
// within a desktop's patience with status 0, and the data open normally afterwards.
TEST(SignalEnd, TheProgramOnItsFirstStartEndsAtOnce)
{
    ASSERT_FALSE(program().isEmpty());
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder root;
        const QString pfad = root.path() + u"Kalvio/"_s;
        ProgramProcess first(root, {}, program());
        // The dialog is up once the first start has written its settings and the window waits.
        QDeadlineTimer made(60000);
        while (!QFileInfo::exists(pfad + u"Einstellungen.ini"_s) && !made.hasExpired() && first.running())
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo::exists(pfad + DATABASE)) << first.output();
        QThread::msleep(2000);
        ASSERT_TRUE(first.running()) << first.output();
        first.send(signal);
        EXPECT_TRUE(first.endsWithZero(END_WAIT_MS)) << first.output();

        // The database the first start made opens again: the print of all forms finds it
        // whole (and no student in it).
        QProcess next;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PROGRAMDATA"_s, QDir::toNativeSeparators(root.path()));
        environment.insert(u"TMPDIR"_s, root.path());
        next.setProcessEnvironment(environment);
        next.start(program(), {u"--print-all"_s, u"--year"_s, u"2021/22-1"_s, u"--pdf"_s, root.file(u"a.pdf"_s)});
        ASSERT_TRUE(next.waitForFinished(60000));
        const QString err = QString::fromUtf8(next.readAllStandardError());
        EXPECT_TRUE(err.contains(u"es gibt keine Formulare zu drucken"_s)) << err.toStdString();
    }
}

// The desktop a teacher has, for the program itself: a session bus with the accessibility
// interface, through which the test finds the program's controls on the screen as a screen
// reader does; it then clicks and types with the real mouse and keyboard (xdotool).
class Desktop
{
public:
    Desktop()
    {
        QProcess daemon;
        daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--fork"_s, u"--print-address=1"_s, u"--print-pid=1"_s});
        if (!daemon.waitForFinished(10000))
            return;
        const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() < 2)
            return;
        m_address = lines.at(0).trimmed();
        m_pid = lines.at(1).trimmed().toLongLong();
        // The accessibility bus starts on demand; the program must find it at its start.
        QProcess bus;
        bus.setProcessEnvironment(environment());
        bus.start(u"gdbus"_s,
                  {u"call"_s, u"--session"_s, u"--dest"_s, u"org.a11y.Bus"_s, u"--object-path"_s, u"/org/a11y/bus"_s,
                   u"--method"_s, u"org.a11y.Bus.GetAddress"_s});
        bus.waitForFinished(10000);
    }

    ~Desktop()
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGTERM);
    }

    bool ready() const { return !m_address.isEmpty(); }

    // What the program and the test's tools need to meet on this desktop's session bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment;
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        return environment;
    }

    // Clicks the control of the program with that accessible name (and role, as AT-SPI names
    // it) once it is on the screen.
    bool click(const QString &name, const QString &role)
    {
        QProcess find;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(this->environment());
        find.setProcessEnvironment(environment);
        find.start(qEnvironmentVariable("KALVIO_TEST_SOURCE_DIR") + u"/support/atspi-find.py"_s,
                   {u"Kalvio"_s, name, role, u"30"_s});
        if (!find.waitForFinished(40000) || find.exitCode() != 0) {
            ADD_FAILURE() << "not on the screen: " << name.toStdString() << " "
                          << find.readAllStandardError().toStdString();
            return false;
        }
        const QStringList point = QString::fromUtf8(find.readAllStandardOutput()).split(u' ');
        return point.size() == 2
            && xdotool({u"mousemove"_s, point.at(0).trimmed(), point.at(1).trimmed(), u"click"_s, u"1"_s});
    }

    static bool xdotool(const QStringList &arguments)
    {
        QProcess process;
        process.start(u"xdotool"_s, arguments);
        return process.waitForFinished(20000) && process.exitCode() == 0;
    }

private:
    QString m_address;
    qint64 m_pid = 0;
};

// The program itself, started on its data folder: the teacher opens "Zuverlässigkeit",
// types a remark and the program is ended by a signal or by closing its window through the
// window manager. The remark is in the database afterwards, the program ended with 0, and
// closing asked "Daten speichern?" in its box, answered with a click on "Ja".
TEST(RealProgramEnd, TheTypedRemarkSurvivesTheEnd)
{
    if (!onDesktop())
        GTEST_SKIP() << "typing into the program needs the desktop";
    ASSERT_FALSE(program().isEmpty());
    const struct
    {
        const char *name;
        int signal; // 0: closed with Alt+F4
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"Alt+F4", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const QString pfad = root.path() + u"Kalvio/"_s;
        prepareDataFolder(pfad);
        Desktop desktop;
        ASSERT_TRUE(desktop.ready()) << "no session bus";
        ProgramProcess kalvio(root, {}, program(), desktop.environment());
        ASSERT_TRUE(desktop.click(u"Arbeitsverhalten"_s, u"page tab"_s)) << kalvio.output();
        ASSERT_TRUE(desktop.click(u"Zuverlässigkeit"_s, u"page tab"_s));
        ASSERT_TRUE(desktop.click(u"Bemerkung"_s, u"text"_s));
        ASSERT_TRUE(Desktop::xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"Gut gemacht"_s}));
        QThread::msleep(300);
        if (c.signal) {
            kalvio.send(c.signal);
        } else {
            ASSERT_TRUE(Desktop::xdotool({u"key"_s, u"alt+F4"_s}));
            // The question box, answered with its default button.
            ASSERT_TRUE(desktop.click(u"Ja"_s, u"push button"_s)) << kalvio.output();
        }
        EXPECT_TRUE(kalvio.endsWithZero(END_WAIT_MS)) << kalvio.output();
        EXPECT_EQ(runSql(pfad + DATABASE, u"select BEMERKUNG from ZUVERLAESSIGKEIT"_s).join(u'|').toStdString(),
                  "Gut gemacht");
    }
}

// Closing the window with a typed, unsaved text asks "Daten speichern?" once; "Ja", the
// default, saves it, and the program ends with 0. On the desktop the window is closed as a
// teacher closes it: through the window manager (Alt+F4) and with Ctrl+Q.
TEST(CloseEnd, ClosingTheWindowSavesThePendingEditAfterOneQuestion)
{
    if (!onDesktop())
        GTEST_SKIP() << "closing through the window manager needs the desktop";
    const struct
    {
        const char *name;
        const char *keys;
    } cases[] = {{"window manager", "alt+F4"}, {"Beenden", "ctrl+q"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const QString pfad = root.path() + u"Kalvio/"_s;
        prepareDataFolder(pfad);
        ProgramProcess program(root, {u"Frau Herbst"_s});
        ASSERT_EQ(program.waitUntilReady().toStdString(), "Frau Herbst") << program.output();
        // Two calls: keys given in a chain with a window would be sent as synthetic events,
        // which neither the window manager nor the program takes as typed.
        for (const QStringList &arguments :
             {QStringList {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(program.pid()),
                           u"windowactivate"_s, u"--sync"_s},
              QStringList {u"key"_s, u"--clearmodifiers"_s, QString::fromLatin1(c.keys)}}) {
            QProcess xdotool;
            xdotool.start(u"xdotool"_s, arguments);
            ASSERT_TRUE(xdotool.waitForFinished(20000));
        }
        const QStringList lines = program.linesUntilEnd(10000);
        EXPECT_FALSE(program.running());
        EXPECT_EQ(lines.count(u"Meldung: Daten speichern?"_s), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(program.endedWithZero()) << program.output();
        EXPECT_EQ(secondTeachers(pfad + DATABASE).join(u'|').toStdString(), "Frau Herbst");
    }
}

// Leaving "Kind-Umfeld-Analyse" for another student with a real click into the student
// list asks "Daten speichern?" once, "Ja" saves the text, and the other student is shown;
// nothing asks again while the desktop gives the window its focus back.
TEST(LeaveEnd, AClickOnAnotherStudentAsksOnce)
{
    if (!onDesktop())
        GTEST_SKIP() << "a real click needs the desktop";
    TempFolder root;
    const QString pfad = root.path() + u"Kalvio/"_s;
    prepareDataFolder(pfad);
    runSql(pfad + DATABASE,
           u"insert into SCHUELER (VORNAME, NAME, ARCHIVIERT, GESCHLECHT) "
           "values ('Max', 'Zander', 0, 'männlich')"_s);

    ProgramProcess program(root, {u"Oma hilft"_s, u"Umfeld"_s});
    const QStringList ready = program.waitUntilReady().split(u' ');
    ASSERT_EQ(ready.size(), 4) << program.output();
    ASSERT_EQ(ready.mid(0, 2).join(u' ').toStdString(), "Oma hilft");
    // The click, and the real question box answered with the Enter key, as the teacher does.
    const auto xdotool = [](const QStringList &arguments) {
        QProcess process;
        process.start(u"xdotool"_s, arguments);
        return process.waitForFinished(20000);
    };
    ASSERT_TRUE(xdotool({u"mousemove"_s, ready.at(2), ready.at(3), u"click"_s, u"1"_s}));
    ASSERT_TRUE(program.waitForLine(u"Frage: Daten speichern?"_s, 20000)) << program.output();
    QThread::msleep(500);
    ASSERT_TRUE(xdotool({u"key"_s, u"Return"_s}));
    // What the desktop does after the box (activation, focus back) has its time; a second
    // question would come now.
    QThread::msleep(3000);
    program.send(SIGTERM);
    const QStringList lines = program.linesUntilEnd(5000);
    EXPECT_EQ(lines.count(u"Frage: Daten speichern?"_s), 1) << lines.join(u'\n').toStdString();
    const QStringList rows = runSql(pfad + DATABASE,
                                    u"select s.VORNAME, u.FAMILIE2 from UMFELD u join SCHUELER s "
                                    "on s.ID = u.SCHUELER_ID order by s.VORNAME"_s);
    // Lena's text is saved, and the click moved on to Max, whose page was shown empty.
    EXPECT_EQ(rows.join(u'|').toStdString(), "Lena:Oma hilft|Max:");
}

#endif

} // namespace
