// Scrambling, digests and file-system helpers shared across the program.
#include "base/Utils.h"

#include "base/Cp1252.h"
#include "base/platform.h"

#include <QCryptographicHash>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Digits have the codes 0x30 to 0x39, so the XOR touches only the low six bits of a character: 'A'
// (0x41) at position 0 meets '5' (0x35) and becomes 't' (0x74).
constexpr QStringView XOR_KEY = u"5293847160";

QByteArray md5Hex(QStringView text)
{
    return QCryptographicHash::hash(toSevenBitAscii(text), QCryptographicHash::Md5).toHex();
}

} // namespace

QString XorStr(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(char16_t(text[i].unicode() ^ XOR_KEY[i % XOR_KEY.size()].unicode()));
    return result;
}

QByteArray verschluesseln(QByteArrayView text)
{
    // The XOR works on the widened character, not on the byte: 0x80 widens to U+20AC, gives U+2099
    // with '5', and narrows to '?'.
    return toCp1252(XorStr(fromCp1252(text)));
}

QByteArray entschluesseln(QByteArrayView text)
{
    return verschluesseln(text);
}

QByteArray GetSHA256Str(QByteArrayView text)
{
    return md5Hex(fromCp1252(text)).toUpper();
}

QString passwordDigest(const QString &typed)
{
    return QString::fromLatin1(GetSHA256Str(toCp1252(typed)));
}

QString Hashwert_8(QStringView text)
{
    return QString::fromLatin1(md5Hex(text)).toLower().trimmed().left(8);
}

QString GetTempDirectory()
{
    return platform::withSeparator(QDir::toNativeSeparators(QDir::tempPath()));
}

bool DelDir(const QString &folder)
{
    // QDir treats an empty path as the working folder, which must never be deleted by accident.
    if (folder.isEmpty())
        return false;
    QDir dir(folder);
    // removeRecursively() also reports success for a missing folder; the exists() test turns that
    // case into false.
    return dir.exists() && dir.removeRecursively();
}
