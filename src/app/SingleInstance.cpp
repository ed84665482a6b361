#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString lockName(const QString &account, const QString &key = {})
{
    QString name = u"Kalvio.exe"_s;
    for (const QString &part : {key, account})
        if (!part.isEmpty())
            name += u'.' + part;
    return name + u".lock"_s;
}

std::unique_ptr<QLockFile> lockAt(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // QLockFile counts any lock older than staleLockTime as stale, even while its owner is
    // alive; where no native file lock backs it up (folders on network shares) a second copy
    // would start beside one that has run for a while. With 0 only a lock whose owning
    // process is gone is taken over.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

SingleInstance::SingleInstance(const Scope &scope)
    : m_scope(scope)
    , m_lock(lockAt(QDir(scope.folder).filePath(lockName(scope.account))))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_lock->isLocked())
        return true;
    // A new installation's folder is made here, so that two first starts meet at one lock.
    QDir().mkpath(m_scope.folder);
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    const QString folder = QDir(m_scope.folder).absolutePath();
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    m_lock = lockAt(QDir(QDir::tempPath()).filePath(lockName(m_scope.account, key)));
    return m_lock->tryLock(0);
}

bool SingleInstance::isHeld() const
{
    return m_lock->isLocked();
}

QString SingleInstance::lockFilePath() const
{
    return m_lock->fileName();
}
