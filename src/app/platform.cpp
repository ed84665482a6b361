/*
 * Builds folder paths and the version text, and flushes folder entries to disk. The folder
 * functions first turn Qt's forward slashes into native ones and then pass through
 * withSeparator(), so callers can append a name directly.
 */
#include "app/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace platform {

QString separator()
{
    return QString(QDir::separator());
}

QString withSeparator(const QString &path)
{
    // An empty path stays empty, since a lone separator would mean the root folder. The forward
    // slash is tested too because Qt paths use it on Windows as well.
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
    // cleanPath() resolves the "..": /usr/bin gives /usr/share/kalvio/.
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

QString GetCurrentVersion()
{
    return u"Version %1.%2.%3"_s.arg(KALVIO_VERSION_MAJOR).arg(KALVIO_VERSION_MINOR).arg(KALVIO_VERSION_PATCH);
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
