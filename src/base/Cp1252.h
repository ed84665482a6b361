#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the 8-bit code page of the German Windows systems whose settings files and
// digests this program must match; Qt has no codec of its own for it on every platform.
// All functions are pure and never fail.

// Narrows text to Windows-1252. A character without an equivalent becomes '?', one '?' per
// character (a surrogate pair counts as one character).
QByteArray toCp1252(QStringView text);

// Widens Windows-1252 bytes to text. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 and so on, as Windows does, so that every
// byte sequence survives fromCp1252 followed by toCp1252.
QString fromCp1252(QByteArrayView bytes);

// Narrows text to 7-bit ASCII: every character beyond ASCII becomes '?', one per character
// (a surrogate pair counts as one). The digests are computed over this form.
QByteArray toSevenBitAscii(QStringView text);

// True when toCp1252 would keep every character of text.
bool isCp1252Encodable(QStringView text);
