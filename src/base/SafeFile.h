#pragma once

#include "base/Outcome.h"

#include <QByteArray>
#include <QString>

// Writing and copying files so that a failure never leaves a short or empty file in place of
// a good one: the bytes go to a temporary file beside the target without a write buffer, so
// that a full disk shows at the write that did not fit, and the temporary file replaces the
// target only when every byte was written. A failure carries the system's text as its
// original; its text() puts it into German where the cause is known (ErrorText).
namespace SafeFile {

// Replaces path with bytes. On failure path is left as it was.
Outcome<> write(const QString &path, const QByteArray &bytes);

// Copies source to target, replacing target. On failure target is left as it was.
Outcome<> copy(const QString &source, const QString &target);

} // namespace SafeFile
