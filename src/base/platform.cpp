/*
 * Wraps what differs between systems: folder paths, the account name and, on Unix, the termination
 * signals. A signal travels as one byte through a pipe: the signal handler writes its number, and
 * ordinary code reads it, either a notifier in the event loop or a caller that polls between its
 * steps. The pipe is opened before the handlers are installed, so they find a valid write end.
 * Without Unix, the signal functions install nothing and report success or 0.
 */
#include "base/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace platform {

#ifdef Q_OS_UNIX
namespace {

constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe from the signal handler to the event loop; -1 until listenForTermination().
int terminationPipe[2] = {-1, -1};

// Runs at an arbitrary point of the program, so it may only use async-signal-safe calls such as
// write(): no Qt, no allocation, no locks. errno is restored because the interrupted code may be
// about to read it.
void writeSignalToPipe(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal that has not been handled: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &number, 1);
    errno = savedErrno;
}

bool installSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = writeSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // The sigaction() call stands before "&& ok", so after one failure the remaining signals still
    // get their handler.
    bool ok = true;
    for (int signal : TERMINATION_SIGNALS)
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace
#endif

QString separator()
{
    return QString(QDir::separator());
}

QString withSeparator(const QString &path)
{
    // An empty path stays empty, as a separator alone would name the root folder. '/' counts too
    // because Qt paths use it on Windows.
    if (path.isEmpty() || path.endsWith(QDir::separator()) || path.endsWith(u'/'))
        return path;
    return path + separator();
}

QString programFolder()
{
    return withSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QString installedProgramFolder()
{
#ifdef Q_OS_WIN
    return programFolder();
#else
    return withSeparator(
        QDir::toNativeSeparators(QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/kalvio"_s)));
#endif
}

QString GetPathToAppdata()
{
    QString folder = qEnvironmentVariable("PROGRAMDATA");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return withSeparator(QDir::toNativeSeparators(folder));
}

QString accountId()
{
#ifdef Q_OS_UNIX
    return QString::number(::geteuid());
#else
    // Letters a file name cannot hold become '_'.
    QString name = qEnvironmentVariable("USERNAME");
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'.')
            c = u'_';
    return name;
#endif
}

QString GetCurrentVersion()
{
    return u"Version %1.%2.%3"_s.arg(KALVIO_VERSION_MAJOR).arg(KALVIO_VERSION_MINOR).arg(KALVIO_VERSION_PATCH);
}

#ifdef Q_OS_UNIX
namespace {

bool openTerminationPipe()
{
    // The pipe opens once per process and both ways of receiving signals share it, so whichever of
    // listenForTermination() and catchTermination() comes second returns false.
    if (terminationPipe[0] >= 0 || ::pipe(terminationPipe) != 0)
        return false;
    // Neither end may block: not the handler on a full pipe, not the reader on an empty one.
    for (int fd : terminationPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

} // namespace
#endif

bool catchTermination()
{
#ifdef Q_OS_UNIX
    return openTerminationPipe() && installSignalHandlers();
#else
    return true;
#endif
}

int takeTerminationSignal()
{
#ifdef Q_OS_UNIX
    unsigned char number = 0;
    int signal = 0;
    // Empties the pipe and keeps the last number: SIGHUP (1) followed by SIGTERM (15) returns 15.
    while (terminationPipe[0] >= 0 && ::read(terminationPipe[0], &number, 1) == 1)
        signal = number;
    return signal;
#else
    return 0;
#endif
}

bool listenForTermination(QObject *context, std::function<void(int signal)> handler)
{
#ifdef Q_OS_UNIX
    if (!openTerminationPipe())
        return false;
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        unsigned char number = 0;
        while (::read(terminationPipe[0], &number, 1) == 1)
            handler(number);
    });
    return installSignalHandlers();
#else
    Q_UNUSED(context);
    Q_UNUSED(handler);
    return true;
#endif
}

void reclaimTerminationSignals()
{
#ifdef Q_OS_UNIX
    // Without a pipe the handlers would swallow the signals: the write to -1 fails and SIGTERM
    // would no longer end the program.
    if (terminationPipe[0] >= 0)
        installSignalHandlers();
#endif
}

void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#else
    // NTFS writes the entries of a folder through its own journal.
    Q_UNUSED(folder);
#endif
}

} // namespace platform
