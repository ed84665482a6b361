/*
 * Mounts a tmpfs of a chosen size on a temporary folder and lets a test use up its space or make
 * it read-only. The constructor ends either with m_mounted set or with a skip reason, and the
 * destructor unmounts only in the first case. fill() and unfill() share one filler file below
 * path(), so a test checks isMounted() before it calls them.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

const QString FILLER = u".filler"_s;

} // namespace

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_mountPoint.isValid()) {
        m_skipReason = u"no temporary folder for the mount"_s;
        return;
    }
    const QByteArray target = QFile::encodeName(m_mountPoint.path());
    // The default size gives "size=2097152,mode=0777".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        m_skipReason = u"cannot mount a tmpfs (%1): the test needs the right to mount, as root in CI has"_s.arg(
            QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // m_mountPoint is destroyed after this body, so its folder is removed once the tmpfs is off
    // it.
    if (!m_mounted)
        return;
    const QByteArray target = QFile::encodeName(m_mountPoint.path());
    // A file the test left open (a database connection) keeps the mount busy; the lazy
    // unmount then takes it away as soon as the file is closed.
    if (::umount(target.constData()) != 0)
        ::umount2(target.constData(), MNT_DETACH);
}

QString SmallDisk::path() const
{
    return QDir::toNativeSeparators(m_mountPoint.path()) + QDir::separator();
}

void SmallDisk::fill(qint64 leave)
{
    QFile filler(file(FILLER));
    // Unbuffered, so that a lack of space shows in the result of write() itself. Append keeps what
    // an earlier fill() wrote.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        ADD_FAILURE() << "cannot open the filler: " << filler.errorString().toStdString();
        return;
    }
    if (leave > 0) {
        // With 1000000 bytes free and leave at 4096, the filler grows by 995904. When no more than
        // leave is free, nothing is written.
        const qint64 take = QStorageInfo(path()).bytesAvailable() - leave;
        if (take > 0 && filler.write(QByteArray(take, 'f')) != take)
            ADD_FAILURE() << "cannot fill the disk: " << filler.errorString().toStdString();
        return;
    }
    // Big blocks first, then single bytes, until not one more byte fits.
    for (qint64 block : {qint64(64 * 1024), qint64(1)}) {
        const QByteArray chunk(block, 'f');
        while (filler.write(chunk) == block) { }
    }
}

void SmallDisk::unfill()
{
    QFile::remove(file(FILLER));
}

bool SmallDisk::setReadOnly(bool readOnly)
{
    const QByteArray target = QFile::encodeName(m_mountPoint.path());
    const unsigned long flags = readOnly ? (MS_REMOUNT | MS_RDONLY) : static_cast<unsigned long>(MS_REMOUNT);
    // Making it read-only fails while a file on it is open for writing.
    return ::mount("tmpfs", target.constData(), "tmpfs", flags, nullptr) == 0;
}

} // namespace testsupport
