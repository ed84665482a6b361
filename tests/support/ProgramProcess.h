#pragma once

#include "support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

// The program started as a process of its own, for the tests of what only a whole process
// shows: how it ends on signals and on closing, and which copies may run beside which.
namespace testsupport {

// Runs sql on the database at path through a connection of its own (closed again, for the
// embedded database is opened by one process at a time). The rows come back with their
// columns joined by ':'.
QStringList runSql(const QString &path, const QString &sql);

// A data folder as a teacher's machine has it after the first days: one student, teacher
// and class set, the login prompt switched off, the half-year 2021/22-1 chosen, and teachers
// kept per student (so that the page "Stammblatt" takes a second teacher).
void prepareDataFolder(const QString &pfad);

// The harness around the program's own start (SignalEndProcess, beside the test program),
// and the program itself.
QString programHarness();
QString programFile();

// Whether the tests run on a real desktop (an X server with a window manager).
bool onDesktop();

// A program run to its end: its exit status (-2 for a crash, -1 for a run killed after its
// time) and what it wrote (with merged channels all of it is in out).
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits for a started process to end, killing it when it takes longer than milliseconds.
ProgramRun finishRun(QProcess &process, int milliseconds = 120000);

// The program as a child process with PROGRAMDATA and the temporary folder in root, on the
// platform of the test itself (offscreen, or the real desktop). extra adds to the
// environment; an empty value in it removes the variable.
class ProgramProcess
{
public:
    ProgramProcess(const TempFolder &root, const QStringList &arguments, const QString &executable = programHarness(),
                   const QProcessEnvironment &extra = {});
    ~ProgramProcess();

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }

    // What follows "bereit:" once that line comes; empty when the program ends or hangs first.
    QString waitUntilReady() { return waitForLine(QStringLiteral("bereit:")).value_or(QString()); }

    // What follows start in the next line that begins with it; nothing when the program ends
    // or hangs first.
    std::optional<QString> waitForLine(const QString &start, int milliseconds = 60000);

    void send(int signal) const;

    // True when the process ended by itself with status 0 within the time.
    bool endsWithZero(int milliseconds);
    bool endedWithZero() const;

    // The lines the process wrote so far and until it ends (standard output).
    QStringList linesUntilEnd(int milliseconds);

    std::string output();

private:
    QProcess m_process;
    QStringList m_output;
};

} // namespace testsupport
