#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A real small file system (tmpfs) mounted on a temporary folder, for tests of what the
// program does when a disk is full or read-only. Needs the right to mount (root, as in CI);
// where that is missing, isMounted() is false and the test skips with skipReason().
// The file system is unmounted when the object goes, whatever the test did.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes = 2 * 1024 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }

    // The mounted folder with a closing separator.
    QString path() const;
    QString file(const QString &name) const { return path() + name; }

    // Takes every free byte but leave with a filler file, so that a write of more than leave
    // bytes fails for lack of space.
    void fill(qint64 leave = 0);
    // Gives the filler's bytes back.
    void unfill();
    // Remounts the file system read-only (true) or writable again (false).
    bool setReadOnly(bool readOnly);

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    QString m_skipReason;
};

} // namespace testsupport
