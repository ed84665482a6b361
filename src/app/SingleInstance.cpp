#include "app/SingleInstance.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString lockPathIn(const QString &folder)
{
    const QString base = folder.isEmpty() ? QDir::tempPath() : folder;
    return QDir(base).filePath(u"Kalvio.exe.lock"_s);
}

} // namespace

SingleInstance::SingleInstance(const QString &folder)
    : m_lock(lockPathIn(folder))
{
    // QLockFile counts any lock older than staleLockTime as stale, even while its owner is
    // alive; where no native file lock backs it up (folders on network shares) a second copy
    // would start beside one that has run for a while. With 0 only a lock whose owning
    // process is gone is taken over.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_lock.isLocked())
        return true;
    return m_lock.tryLock(0);
}

bool SingleInstance::isHeld() const
{
    return m_lock.isLocked();
}

QString SingleInstance::lockFilePath() const
{
    return m_lock.fileName();
}
