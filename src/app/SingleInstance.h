#pragma once

#include <QLockFile>
#include <QString>

// Makes sure only one copy of the program runs at a time, through a lock file named after
// the program's mutex "Kalvio.exe". The lock is held from a successful tryAcquire() until
// the object goes; a lock left behind by a crashed copy is taken over.
class SingleInstance
{
public:
    // folder: where the lock file lives; the system's temporary folder unless a test
    // passes its own.
    explicit SingleInstance(const QString &folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock (or already held it), false when a
    // running copy holds it or the lock file cannot be made.
    bool tryAcquire();
    bool isHeld() const;

    QString lockFilePath() const;

private:
    QLockFile m_lock;
};
