#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Makes sure only one copy of the program works on the same data at a time, through a lock
// file named after the program's mutex "Kalvio.exe" inside the data folder itself: copies on
// other data folders (another account's, a second installation's) run side by side. With the
// database on a server the lock belongs to the account as well ("Kalvio.exe.<account>.lock"):
// several accounts of one machine may then share the folder's settings, each with its own
// connection. A data folder that cannot hold the lock file (read-only, or not to be made)
// leaves it to the temporary folder, under a name made from the folder's path.
// The lock is held from a successful tryAcquire() until the object goes; a lock left behind
// by a crashed copy is taken over.
class SingleInstance
{
public:
    // Whose lock: the data folder, and the account when the data are on a server (empty:
    // the folder as a whole).
    struct Scope
    {
        QString folder;
        QString account;
    };

    explicit SingleInstance(const Scope &scope);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock (or already held it), false when a
    // running copy holds it or no lock file can be made at all.
    bool tryAcquire();
    bool isHeld() const;

    // The lock file in the data folder, or in the temporary folder once tryAcquire() had to
    // go there.
    QString lockFilePath() const;

private:
    Scope m_scope;
    std::unique_ptr<QLockFile> m_lock;
};
