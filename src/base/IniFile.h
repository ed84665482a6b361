#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// A Windows INI file held as its lines, so that a program can read and change a few keys
// and write the file back with every other line (comments, unknown sections and keys,
// blank lines) as it was. Section and key names match without regard to case; values are
// the text after the first '=', trimmed of surrounding blanks as Windows does.
//
// On disk the file is Windows-1252 with CRLF line ends. A file that starts with a UTF-8
// byte order mark is read as UTF-8, and when some text cannot be expressed in Windows-1252
// the whole file is written as UTF-8 with a mark, so that what was written reads back
// unchanged. Reading accepts LF and CRLF. Nothing here fails: any bytes give some lines.
class IniFile
{
public:
    IniFile() = default;

    static IniFile fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    // The value of the first matching key in a matching section, or nothing when missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Rewrites the first matching key line as key + "=" + value (so the key takes the
    // spelling given here), or adds the key after the last line of the section, or adds
    // the section with the key at the end of the file. A line break inside value becomes
    // a blank, because a value cannot span lines.
    void setValue(const QString &section, const QString &key, const QString &value);

    // The lines without their line ends, as they will be written.
    const QStringList &lines() const { return m_lines; }

private:
    struct Range
    {
        qsizetype header = -1; // line of the "[Section]" line
        qsizetype end = -1; // one past the section's last line
    };

    QList<Range> sectionRanges(QStringView section) const;
    // The line of the first matching key within [range.header + 1, range.end), or -1.
    qsizetype findKey(const Range &range, QStringView key) const;

    QStringList m_lines;
};
