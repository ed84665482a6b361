#include "base/SafeFile.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace SafeFile {

namespace {

constexpr qint64 COPY_BLOCK = 1024 * 1024;

Outcome<> failed(const QFileDevice &file)
{
    return Outcome<>::failure(QString(), file.errorString());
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
bool open(QSaveFile &output)
{
    return output.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// A failure after the output was opened: the temporary file goes, the target stays.
Outcome<> abandoned(QSaveFile &output, const QFileDevice &failing)
{
    Outcome<> reason = failed(failing);
    output.cancelWriting();
    return reason;
}

Outcome<> finish(QSaveFile &output)
{
    if (!output.commit())
        return failed(output);
    return {};
}

} // namespace

Outcome<> write(const QString &path, const QByteArray &bytes)
{
    QSaveFile output(path);
    if (!open(output))
        return failed(output);
    if (!writeAll(output, bytes.constData(), bytes.size()))
        return abandoned(output, output);
    return finish(output);
}

Outcome<> copy(const QString &source, const QString &target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return failed(input);
    QSaveFile output(target);
    if (!open(output))
        return failed(output);
    while (!input.atEnd()) {
        const QByteArray block = input.read(COPY_BLOCK);
        if (block.isEmpty() && input.error() != QFileDevice::NoError)
            return abandoned(output, input);
        if (!writeAll(output, block.constData(), block.size()))
            return abandoned(output, output);
    }
    return finish(output);
}

} // namespace SafeFile
