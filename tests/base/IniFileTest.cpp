// Tests of the line-keeping INI file model behind Einstellungen.ini.
#include "base/IniFile.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Feeds text and raw bytes held in memory to the INI model and checks lookup, editing and encoding
// without touching a disk. The editing tests parse SAMPLE afresh, change it with setValue and
// compare lines() with an edited copy of SAMPLE, so a change to an unrelated line shows as well.
// The encoding tests go through fromBytes and toBytes and look at the bytes themselves. The
// constant SAMPLE is the only thing the tests share, so they can run in any order.
IniFile parse(const QStringList &lines)
{
    // join puts a break only between lines, so the last line gets its own here. toLatin1 would
    // turn a character outside Latin-1 into a question mark; lines passed in must stay within that
    // range.
    return IniFile::fromBytes(lines.join(u"\r\n"_s).toLatin1() + "\r\n");
}

// Tests address these lines by index: 5 is the first Backup, 7 the blank line that ends [System],
// 12 the Schulleitung line. A line added in the middle shifts those numbers. The last section
// deliberately ends without a blank line, which decides where its new keys go.
const QStringList SAMPLE = {
    u"; Einstellungen"_s,
    u"[System]"_s,
    u"Schuljahr=2021/22-1"_s,
    u";Backup=7"_s,
    u"Unbekannt = mit Leerzeichen "_s,
    u"Backup=3"_s,
    u"Backup=4"_s,
    u""_s,
    u"[Fremd]"_s,
    u"Schuljahr=fremd"_s,
    u""_s,
    u"[schule]"_s,
    u"Schulleitung=Frau Meier"_s,
    u"Ohne Gleichheitszeichen"_s,
    u"Leer="_s,
};

TEST(IniFile, LooksUpKeysBySectionIgnoringCase)
{
    const IniFile file = parse(SAMPLE);
    const struct
    {
        QString section;
        QString key;
        // A missing key and an empty value are different answers: "Leer=" yields an empty string,
        // while a line without an equals sign, an unknown key or an unknown section yields
        // nullopt.
        std::optional<QString> expected;
    } cases[] = {
        {u"System"_s, u"Schuljahr"_s, u"2021/22-1"_s},
        {u"SYSTEM"_s, u"schuljahr"_s, u"2021/22-1"_s},
        {u"Fremd"_s, u"Schuljahr"_s, u"fremd"_s},
        {u"Schule"_s, u"SCHULLEITUNG"_s, u"Frau Meier"_s},
        {u"System"_s, u"Unbekannt"_s, u"mit Leerzeichen"_s}, // blanks around key and value do not count
        {u"System"_s, u"Backup"_s, u"3"_s}, // the first of two wins, the comment is no key
        {u"Schule"_s, u"Leer"_s, u""_s},
        {u"Schule"_s, u"Schuljahr"_s, std::nullopt},
        {u"Schule"_s, u"Ohne Gleichheitszeichen"_s, std::nullopt},
        {u"Nirgends"_s, u"Schuljahr"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(file.value(c.section, c.key), c.expected) << c.section.toStdString() << "/" << c.key.toStdString();
}

TEST(IniFile, SetValueChangesOnlyTheFirstMatchingLine)
{
    IniFile file = parse(SAMPLE);
    file.setValue(u"Schule"_s, u"SCHULLEITUNG"_s, u"Herr Kunz"_s);
    // The second Backup line, index 6, must stay at 4. Lookup takes the first of two equal keys,
    // so changing the first is enough to make the new value count.
    file.setValue(u"system"_s, u"BACKUP"_s, u"5"_s);

    QStringList expected = SAMPLE;
    // The rewritten line takes the caller's spelling of the key, while the section header keeps
    // the spelling it had in the file.
    expected[12] = u"SCHULLEITUNG=Herr Kunz"_s;
    expected[5] = u"BACKUP=5"_s;
    EXPECT_EQ(file.lines(), expected);
    EXPECT_EQ(file.value(u"Schule"_s, u"Schulleitung"_s), u"Herr Kunz"_s);
}

TEST(IniFile, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEndOfTheFile)
{
    IniFile file = parse(SAMPLE);
    file.setValue(u"System"_s, u"Drucker"_s, u"2"_s);
    file.setValue(u"Schule"_s, u"Klasse"_s, u"5b"_s);
    file.setValue(u"Neu"_s, u"Eins"_s, u"1"_s);

    QStringList expected = SAMPLE;
    // This insertion moves only the lines behind index 7. [schule] is the last section and has no
    // closing blank line, so its new key lands at the end of the file, followed by the new section
    // and its key.
    expected.insert(7, u"Drucker=2"_s); // before the blank line that closes the section
    expected.append(u"Klasse=5b"_s);
    expected.append(u"[Neu]"_s);
    expected.append(u"Eins=1"_s);
    EXPECT_EQ(file.lines(), expected);
}

TEST(IniFile, AnEmptyFileGrowsSectionByKey)
{
    IniFile file = IniFile::fromBytes({});
    EXPECT_TRUE(file.lines().isEmpty());
    file.setValue(u"A"_s, u"x"_s, u"1"_s);
    file.setValue(u"B"_s, u"y"_s, u"2"_s);
    // Goes back to the first section once a second one follows it, so the key has to be inserted
    // before [B] even though no blank line separates the two.
    file.setValue(u"A"_s, u"z"_s, u"3"_s);
    EXPECT_EQ(file.toBytes(), QByteArray("[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n"));
}

TEST(IniFile, ALineBreakInAValueCannotSplitTheLine)
{
    IniFile file = parse(SAMPLE);
    // Holds all three kinds of break. Each becomes one blank, with CR and LF together counting as
    // one, and the break at the end leaves nothing once the value is read back: "5a 5b 5c".
    file.setValue(u"Schule"_s, u"Klasse"_s, u"5a\r\n5b\n5c\r"_s);
    const IniFile reread = IniFile::fromBytes(file.toBytes());
    EXPECT_EQ(reread.lines().size(), SAMPLE.size() + 1);
    EXPECT_EQ(reread.value(u"Schule"_s, u"Klasse"_s), u"5a 5b 5c"_s);
}

TEST(IniFile, ReadsLfAndCrlfAndWritesCrlf)
{
    // The last line has no break here, yet toBytes must end it with one, which is why the output
    // equals the CRLF bytes below.
    const QByteArray lf = "[System]\nSchule=F\xF6rderschule\n\n; Ende";
    const QByteArray crlf = "[System]\r\nSchule=F\xF6rderschule\r\n\r\n; Ende\r\n";
    const IniFile fromLf = IniFile::fromBytes(lf);
    const IniFile fromCrlf = IniFile::fromBytes(crlf);
    const QStringList expected = {u"[System]"_s, u"Schule=Förderschule"_s, u""_s, u"; Ende"_s};
    EXPECT_EQ(fromLf.lines(), expected);
    EXPECT_EQ(fromCrlf.lines(), expected);
    EXPECT_EQ(fromLf.toBytes(), crlf);
}

TEST(IniFile, WritesWindows1252WhenPossibleAndUtf8WithMarkOtherwise)
{
    const struct
    {
        QString value;
        QByteArray line;
        // One character outside Windows-1252 is enough to switch the whole file to UTF-8. The euro
        // sign is in that code page, as byte 80, but not in Latin-1, so its case fails if the two
        // are confused.
        bool needsUtf8;
    } cases[] = {
        {u"Förderschule"_s, "Schule=F\xF6rderschule\r\n", false},
        {u"3rulömpaz"_s, "Schule=3rul\xF6mpaz\r\n", false},
        {u"5 €"_s, "Schule=5 \x80\r\n", false},
        {u"Łukasz"_s, "Schule=\xC5\x81ukasz\r\n", true},
        {u"a → b"_s, "Schule=a \xE2\x86\x92 b\r\n", true},
        {u"\U0001F600"_s, "Schule=\xF0\x9F\x98\x80\r\n", true},
    };
    for (const auto &c : cases) {
        IniFile file;
        file.setValue(u"Schule"_s, u"Schule"_s, c.value);
        const QByteArray bytes = file.toBytes();
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.needsUtf8) << c.value.toStdString();
        EXPECT_TRUE(bytes.contains(c.line)) << c.value.toStdString();
        EXPECT_EQ(IniFile::fromBytes(bytes).value(u"schule"_s, u"schule"_s), c.value) << c.value.toStdString();
    }
}

TEST(IniFile, AFileWithAByteOrderMarkIsReadAsUtf8)
{
    // The literal is split before the "d" because a hex escape takes in every hex digit that
    // follows, and "d" would become part of it.
    const IniFile file = IniFile::fromBytes("\xEF\xBB\xBF[Schule]\r\nSchule=F\xC3\xB6rderschule \xC5\x81\xC3\xB3"
                                            "d\xC5\xBA\r\n");
    EXPECT_EQ(file.value(u"Schule"_s, u"Schule"_s), u"Förderschule Łódź"_s);
}

} // namespace
