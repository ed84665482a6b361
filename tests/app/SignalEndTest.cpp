// The program ends cleanly on the signals with which a desktop session, a shutdown or a
// terminal end programs. The real program runs as a process on a data folder of its own;
// text is typed into a page, the signal is sent, and the process must end with 0, the text
// must be in the database, and the next start must open the same data normally.
#include "base/Login.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::StringLiterals;
using testsupport::TempFolder;

namespace {

#ifdef Q_OS_UNIX

const QString DATABASE = u"SCHULE.FDB"_s;

// A data folder as a teacher's machine has it after the first days: one student, teacher
// and class set, the login prompt switched off, the half-year 2021/22-1 chosen, and teachers
// kept per student (so that the page "Stammblatt" takes a second teacher).
void prepareDataFolder(const QString &pfad)
{
    ASSERT_TRUE(QDir().mkpath(pfad));
    testsupport::createDatabase(pfad + DATABASE);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, u"prepare"_s);
        db.setDatabaseName(pfad + DATABASE);
        db.setUserName(u"SYSDBA"_s);
        db.setPassword(u"dbsecret1"_s);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"insert into SCHUELER (VORNAME, NAME, ARCHIVIERT, GESCHLECHT) "
                           "values ('Lena', 'Berger', 0, 'weiblich')"_s))
            << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"prepare"_s);
    Settings settings;
    settings.PW = passwordDigest(u"Eigenes"_s);
    settings.PW_ABFRAGE = QString::fromUtf16(Login::PROMPT_OFF.data(), Login::PROMPT_OFF.size());
    settings.LEHRER1 = u"Herr Winter"_s;
    settings.KLASSE = u"U1"_s;
    settings.KLASSENUNTERSCHEIDUNG = true;
    settings.SCHULJAHR_SYSTEM = u"2021/22-1"_s;
    settings.CONVERT = QString::fromUtf16(Schema::VERSION);
    ASSERT_TRUE(schreibeconfig(settings, pfad));
}

// The teacher fields of the master-data records in the database.
QStringList secondTeachers(const QString &path)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, u"probe"_s);
        db.setDatabaseName(path);
        db.setUserName(u"SYSDBA"_s);
        db.setPassword(u"dbsecret1"_s);
        if (!db.open()) {
            ADD_FAILURE() << db.lastError().text().toStdString();
        } else {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(u"select LEHRER2 from STAMMDATEN where SCHULJAHR = '2021/22-1'"_s));
            while (q.next())
                values.append(q.value(0).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"probe"_s);
    return values;
}

// The program as a child process with PROGRAMDATA and the temporary folder (where the lock
// of the running copy lives) in root.
class ProgramProcess
{
public:
    ProgramProcess(const TempFolder &root, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PROGRAMDATA"_s, QDir::toNativeSeparators(root.path()));
        environment.insert(u"TMPDIR"_s, root.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QCoreApplication::applicationDirPath() + u"/SignalEndProcess"_s, arguments);
    }

    ~ProgramProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // What follows "bereit:" once that line comes; empty when the program ends or hangs first.
    QString waitUntilReady()
    {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_output.append(line);
                if (line.startsWith(u"bereit:"_s))
                    return line.mid(7).trimmed();
            }
            if (m_process.state() == QProcess::NotRunning)
                return {};
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        return {};
    }

    void send(int signal) const { ::kill(pid_t(m_process.processId()), signal); }

    // True when the process ended by itself with status 0 within the time.
    bool endsWithZero(int milliseconds)
    {
        if (!m_process.waitForFinished(milliseconds))
            return false;
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    std::string output()
    {
        return (m_output.join(u'\n') + u'\n' + QString::fromLocal8Bit(m_process.readAllStandardError())).toStdString();
    }

private:
    QProcess m_process;
    QStringList m_output;
};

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
            EXPECT_TRUE(program.endsWithZero(15000)) << program.output();
        }
        EXPECT_EQ(secondTeachers(pfad + DATABASE).join(u'|').toStdString(), "Frau Sommer");

        // The next copy starts normally on the same data and shows the saved text.
        ProgramProcess next(root, {});
        EXPECT_EQ(next.waitUntilReady().toStdString(), "Frau Sommer") << next.output();
        next.send(SIGTERM);
        EXPECT_TRUE(next.endsWithZero(15000)) << next.output();
    }
}

#endif

} // namespace
