// Line-preserving INI file model with Windows-1252 / UTF-8 byte conversion.
#include "base/IniFile.h"

#include "base/Cp1252.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView UTF8_BOM = "\xEF\xBB\xBF";

// The name of a "[Name]" line, or nothing when the line is no section header.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return std::nullopt;
    return trimmed.sliced(1, trimmed.size() - 2).trimmed();
}

bool isComment(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Splits a "Key=Value" line; nothing for comments and lines without '='.
std::optional<std::pair<QStringView, QStringView>> keyAndValue(QStringView line)
{
    if (isComment(line))
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return std::pair {line.first(equals).trimmed(), line.sliced(equals + 1).trimmed()};
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    const QString text = bytes.startsWith(UTF8_BOM) ? QString::fromUtf8(QByteArrayView(bytes).sliced(UTF8_BOM.size()))
                                                    : fromCp1252(bytes);
    IniFile file;
    file.m_lines = text.split(u'\n');
    // The line end of the last line leaves an empty piece behind that is no line of the file.
    if (file.m_lines.last().isEmpty())
        file.m_lines.removeLast();
    for (QString &line : file.m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return file;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + u"\r\n"_s;
    if (isCp1252Encodable(text))
        return toCp1252(text);
    return UTF8_BOM.toByteArray() + text.toUtf8();
}

QList<IniFile::Range> IniFile::sectionRanges(QStringView section) const
{
    QList<Range> ranges;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const std::optional<QStringView> name = sectionName(m_lines[i]);
        if (!name)
            continue;
        if (!ranges.isEmpty() && ranges.last().end < 0)
            ranges.last().end = i;
        if (sameName(*name, section))
            ranges.append({i, -1});
    }
    if (!ranges.isEmpty() && ranges.last().end < 0)
        ranges.last().end = m_lines.size();
    return ranges;
}

qsizetype IniFile::findKey(const Range &range, QStringView key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto pair = keyAndValue(m_lines[i]);
        if (pair && sameName(pair->first, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    for (const Range &range : sectionRanges(section)) {
        const qsizetype line = findKey(range, key);
        if (line >= 0)
            return keyAndValue(m_lines[line])->second.toString();
    }
    return std::nullopt;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    QString oneLineValue = value;
    oneLineValue.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
    const QString line = key + u'=' + oneLineValue;

    const QList<Range> ranges = sectionRanges(section);
    for (const Range &range : ranges) {
        const qsizetype existing = findKey(range, key);
        if (existing >= 0) {
            m_lines[existing] = line;
            return;
        }
    }
    if (ranges.isEmpty()) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(line);
        return;
    }
    // Blank lines that close a section separate it from the next one; the new key goes
    // before them so that it stays visibly part of its section.
    const Range &first = ranges.first();
    qsizetype insertAt = first.end;
    while (insertAt > first.header + 1 && m_lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, line);
}
