#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Stateless helpers that several parts of the program share: the scrambling of texts in
// older databases, the password digest and the student identity digest, and two file-system
// helpers. "8-bit text" means Windows-1252 bytes. None of them shows a message.

// Symmetric scrambling with a fixed key: every 16-bit character is XORed with the key
// character at its position. The result has the input's length and may contain code 0.
// Applying it twice gives the input back.
QString XorStr(QStringView text);

// XorStr on 8-bit text, widened and narrowed through Windows-1252; a scrambled character
// that Windows-1252 cannot hold becomes '?', so the round trip is lossy for such texts.
// The two names only serve readability at the call sites.
QByteArray verschluesseln(QByteArrayView text);
QByteArray entschluesseln(QByteArrayView text);

// The password digest (MD5, despite the name, for compatibility with stored digests):
// every character above ASCII counts as '?', the result is 32 upper-case hex digits.
QByteArray GetSHA256Str(QByteArrayView text);

// GetSHA256Str of the typed password narrowed to Windows-1252, as text, ready to compare
// with the stored setting "Passwort".
QString passwordDigest(const QString &typed);

// The student identity digest: MD5 over the text with every non-ASCII character as '?',
// as lower-case hex, cut to its first 8 digits.
QString Hashwert_8(QStringView text);

// The system's temporary folder with a closing native separator.
QString GetTempDirectory();

// Deletes the folder and everything below it. False when the folder does not exist
// (an empty path included) or something could not be removed.
bool DelDir(const QString &folder);
