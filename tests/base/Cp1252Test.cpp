// Tests of the Windows-1252 conversion used for the settings file and the digests.
#include "base/Cp1252.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray allBytes()
{
    QByteArray bytes;
    // The counter is an int because an 8-bit one would wrap round and never reach 256. Byte 0 is
    // included, so the conversions must go by length and not stop at a zero.
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

TEST(Cp1252, EveryByteSurvivesWideningAndNarrowing)
{
    const QByteArray bytes = allBytes();
    const QString text = fromCp1252(bytes);
    // One UTF-16 unit per byte, also for the five bytes that Windows-1252 leaves unassigned (0x81,
    // 0x8D, 0x8F, 0x90, 0x9D). They too must come back unchanged.
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(isCp1252Encodable(text));
    EXPECT_EQ(toCp1252(text), bytes);
}

// The system's ICU converter is an independent reference for the code page table.
TEST(Cp1252, WideningAgreesWithTheSystemConverter)
{
    QStringDecoder reference("windows-1252");
    if (!reference.isValid())
        GTEST_SKIP() << "this Qt has no windows-1252 converter to compare with";
    const QByteArray bytes = allBytes();
    const QString expected = reference.decode(bytes);
    const QString actual = fromCp1252(bytes);
    // Equal sizes are asserted first, as the loop indexes both strings up to 255.
    ASSERT_EQ(actual.size(), expected.size());
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(actual[b].unicode(), expected[b].unicode()) << "byte 0x" << std::hex << b;
}

TEST(Cp1252, KnownCharactersNarrowToTheirBytes)
{
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {u"Förderschule"_s, QByteArray("F\xF6rderschule")},
        {u"3rulömpaz"_s, QByteArray("3rul\xF6mpaz")},
        {u"ÄÖÜäöüß"_s, QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF")},
        {u"€ „x“ – …"_s, QByteArray("\x80 \x84x\x93 \x96 \x85")},
        {u"Œ Ÿ ™"_s, QByteArray("\x8C \x9F \x99")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toCp1252(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(fromCp1252(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    // In the first case Ł and ź become "?" while ó is byte 0xF3. The byte literal is split after
    // \xF3 because a hex escape would swallow the following "d" as another digit. The emoji takes
    // two UTF-16 units but must give a single "?", so four units become three bytes.
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {u"Łódź"_s,
         QByteArray("?\xF3"
                    "d?")},
        {u"a→b"_s, QByteArray("a?b")},
        {u"\u0080"_s, QByteArray("?")}, // the C1 control, not the euro sign at byte 0x80
        {u"x\U0001F600y"_s, QByteArray("x?y")},
        {QString(QChar(0xD800)) + u"z"_s, QByteArray("?z")}, // a lone surrogate half
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(isCp1252Encodable(c.text)) << c.text.toStdString();
        EXPECT_EQ(toCp1252(c.text), c.bytes) << c.text.toStdString();
    }
}

} // namespace
