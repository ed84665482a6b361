/*
 * Runs programs as child processes of a test and collects their exit status and output.
 * prepareDataFolder() lays out the database, through runSql(), and the settings a child is to
 * find, so it comes before the child's start. The ProgramProcess constructor points the child's
 * environment into the test's folder and starts it. waitForLine() and linesUntilEnd() then move
 * standard output line by line into m_output, so a line consumed by one call can still be shown by
 * a later output().
 */
#include "support/ProgramProcess.h"

#include "base/Login.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::StringLiterals;

namespace testsupport {

QStringList runSql(const QString &path, const QString &sql)
{
    QStringList rows;
    {
        QSqlDatabase db = testsupport::openDatabase(u"probe"_s, path);
        if (!db.isOpen()) {
            ADD_FAILURE() << db.lastError().text().toStdString();
        } else {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            // An insert is no select and gives an empty list. A null column becomes an empty text,
            // so the row (1, null, 'x') comes back as "1::x".
            while (q.isSelect() && q.next()) {
                QStringList columns;
                for (int c = 0; c < q.record().count(); ++c)
                    columns.append(q.value(c).toString());
                rows.append(columns.join(u':'));
            }
        }
        db.close();
    }
    // Must stay outside the block above: the query and the database handle have to be gone before
    // Qt can drop the connection without a warning that it is still in use.
    QSqlDatabase::removeDatabase(u"probe"_s);
    return rows;
}

void prepareDataFolder(const QString &pfad)
{
    // A failed assertion leaves only this function; the caller goes on.
    ASSERT_TRUE(QDir().mkpath(pfad));
    // The file name is appended as it is, so pfad has to end with a separator.
    createDatabase(pfad + u"SCHULE.FDB"_s);
    runSql(pfad + u"SCHULE.FDB"_s,
           u"insert into SCHUELER (VORNAME, NAME, ARCHIVIERT, GESCHLECHT) "
           "values ('Lena', 'Berger', 0, 'weiblich')"_s);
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

QString programHarness()
{
    return QCoreApplication::applicationDirPath() + u"/SignalEndProcess"_s;
}

QString programFile()
{
    return qEnvironmentVariable("KALVIO_PROGRAM");
}

bool onDesktop()
{
    return QGuiApplication::platformName() == u"xcb"_s;
}

ProgramRun finishRun(QProcess &process, int milliseconds)
{
    ProgramRun run;
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        // Waits for the killed child to be gone. The result keeps exit code -1 and empty texts,
        // even if the child had written something.
        process.waitForFinished();
        return run;
    }
    // After a crash exitCode() has no meaning, so the exit status is asked first.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ProgramProcess::ProgramProcess(const TempFolder &root, const QStringList &arguments, const QString &executable,
                               const QProcessEnvironment &extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PROGRAMDATA"_s, QDir::toNativeSeparators(root.path()));
    environment.insert(u"TMPDIR"_s, root.path());
    // The teacher's own settings (the place left last time) belong to the test's folder too.
    environment.insert(u"XDG_CONFIG_HOME"_s, root.file(u"config"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, QGuiApplication::platformName());
    // Goes in after the values above so that a test can override them. The loop below then removes
    // the names with an empty value, which would otherwise reach the child as set but empty.
    environment.insert(extra);
    for (const QString &name : extra.keys())
        if (extra.value(name).isEmpty())
            environment.remove(name);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(executable, arguments);
    // If the start fails, the state stays NotRunning and waitForLine() gives up at once.
    m_process.waitForStarted(10000);
}

ProgramProcess::~ProgramProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

std::optional<QString> ProgramProcess::waitForLine(const QString &start, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        // Buffered lines are read before the state is checked, so the last lines of a child that
        // has already ended are still found. With start "bereit:", the line "bereit: 42" gives
        // "42"; the lines after it stay for the next call.
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            m_output.append(line);
            if (line.startsWith(start))
                return line.mid(start.size()).trimmed();
        }
        if (m_process.state() == QProcess::NotRunning)
            return std::nullopt;
        // At least 1 ms, as the time can run out between the loop's check and this call.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return std::nullopt;
}

void ProgramProcess::send(int signal) const
{
#ifdef Q_OS_UNIX
    ::kill(pid_t(m_process.processId()), signal);
#else
    Q_UNUSED(signal);
#endif
}

bool ProgramProcess::endsWithZero(int milliseconds)
{
    // Also false when the process is already known to have ended, as there is nothing left to wait
    // for; endedWithZero() answers that case.
    if (!m_process.waitForFinished(milliseconds))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool ProgramProcess::endedWithZero() const
{
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
        && m_process.exitCode() == 0;
}

QStringList ProgramProcess::linesUntilEnd(int milliseconds)
{
    // A timeout is no failure here: the lines so far are returned, with those waitForLine() took
    // earlier. A last piece without a line break is left out.
    m_process.waitForFinished(milliseconds);
    while (m_process.canReadLine())
        m_output.append(QString::fromUtf8(m_process.readLine()).trimmed());
    return m_output;
}

std::string ProgramProcess::output()
{
    // Reading empties the error buffer, so a second call repeats the lines but adds only newer
    // error text.
    return (m_output.join(u'\n') + u'\n' + QString::fromLocal8Bit(m_process.readAllStandardError())).toStdString();
}

} // namespace testsupport
