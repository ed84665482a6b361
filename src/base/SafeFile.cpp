#include "base/SafeFile.h"

#include "base/ErrorText.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace SafeFile {

namespace {

constexpr qint64 COPY_BLOCK = 1024 * 1024;

bool fail(const QFileDevice &file, QString *reason)
{
    if (reason)
        *reason = ErrorText::explained(file.errorString());
    return false;
}

// Writes all of data, however many calls that takes; a full disk ends in a failed call
// with the system's reason.
bool writeAll(QSaveFile &output, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = output.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The target opened without a write buffer: the buffered device of Qt 6.4 loses a failed
// flush inside commit() and renames a short temporary file over the target.
bool open(QSaveFile &output, QString *reason)
{
    return output.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || fail(output, reason);
}

bool finish(QSaveFile &output, QString *reason)
{
    if (!output.commit())
        return fail(output, reason);
    return true;
}

} // namespace

bool write(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile output(path);
    if (!open(output, reason))
        return false;
    if (!writeAll(output, bytes.constData(), bytes.size())) {
        fail(output, reason);
        output.cancelWriting();
        return false;
    }
    return finish(output, reason);
}

bool copy(const QString &source, const QString &target, QString *reason)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return fail(input, reason);
    QSaveFile output(target);
    if (!open(output, reason))
        return false;
    while (!input.atEnd()) {
        const QByteArray block = input.read(COPY_BLOCK);
        if (block.isEmpty() && input.error() != QFileDevice::NoError) {
            fail(input, reason);
            output.cancelWriting();
            return false;
        }
        if (!writeAll(output, block.constData(), block.size())) {
            fail(output, reason);
            output.cancelWriting();
            return false;
        }
    }
    return finish(output, reason);
}

} // namespace SafeFile
