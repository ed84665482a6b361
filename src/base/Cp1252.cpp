// Windows-1252 conversion: Latin-1 plus 27 typographic characters in 0x80-0x9F.
#include "base/Cp1252.h"

#include <array>

namespace {

// The characters of bytes 0x80 to 0x9F. The undefined bytes map to the C1 control of the
// same value, which is what Windows' own conversion does.
constexpr std::array<char16_t, 32> HIGH_CONTROL_RANGE = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

constexpr char REPLACEMENT = '?';

// The byte for one UTF-16 code unit, or -1 when the code page has none.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < HIGH_CONTROL_RANGE.size(); ++i) {
        if (HIGH_CONTROL_RANGE[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

// One byte per character through byteOf (-1: no equivalent, becomes '?').
template <typename ByteOf> QByteArray narrow(QStringView text, ByteOf byteOf)
{
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both halves of a surrogate pair stand for one character, so they give one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const int byte = byteOf(c.unicode());
        result.append(byte < 0 ? REPLACEMENT : char(byte));
    }
    return result;
}

} // namespace

QByteArray toCp1252(QStringView text)
{
    return narrow(text, byteFor);
}

QByteArray toSevenBitAscii(QStringView text)
{
    return narrow(text, [](char16_t c) { return c < 0x80 ? int(c) : -1; });
}

QString fromCp1252(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(HIGH_CONTROL_RANGE[byte - 0x80]) : QChar(char16_t(byte));
    }
    return result;
}

bool isCp1252Encodable(QStringView text)
{
    for (const QChar c : text) {
        if (byteFor(c.unicode()) < 0)
            return false;
    }
    return true;
}
