// Tests of the shared scrambling, digest and file-system helpers.
#include "base/Utils.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::TempFolder;

namespace {

// RFC 1321, appendix A.5.
const struct
{
    QByteArray text;
    // Stored in lower case as the RFC prints it; the tests raise it to upper case for GetSHA256Str
    // and cut it to eight digits for Hashwert_8.
    QByteArray md5;
} RFC1321_VECTORS[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The long vectors matter as well as the short ones: MD5 works in 64-byte blocks and appends at
// least 9 bytes, so the 62-character and the 80-character text both need a second block.
TEST(Digests, PasswordDigestIsMd5InUpperCase)
{
    for (const auto &v : RFC1321_VECTORS)
        EXPECT_EQ(GetSHA256Str(v.text), v.md5.toUpper()) << v.text.constData();
}

TEST(Digests, IdentityDigestIsTheFirstEightLowerCaseDigitsOfTheSame)
{
    const QRegularExpression eightLowerHex(u"^[0-9a-f]{8}$"_s);
    for (const auto &v : RFC1321_VECTORS) {
        const QString digest = Hashwert_8(QString::fromLatin1(v.text));
        EXPECT_TRUE(eightLowerHex.match(digest).hasMatch()) << digest.toStdString();
        // For "abc" this expects "90015098", the start of the RFC digest.
        EXPECT_EQ(digest, QString::fromLatin1(v.md5.left(8))) << v.text.constData();
        // Ties the two functions to each other, so that neither can change its digest or its
        // treatment of the text alone.
        EXPECT_EQ(digest, QString::fromLatin1(GetSHA256Str(v.text)).toLower().left(8)) << v.text.constData();
    }
}

TEST(Digests, CharactersBeyondAsciiCountAsQuestionMarks)
{
    // Passwords arrive as Windows-1252 bytes; "ä" and "ö" both stand for "?".
    EXPECT_EQ(GetSHA256Str("M\xE4"
                           "dchen"),
              GetSHA256Str("M?dchen"));
    // The literal is split because a hex escape takes in every hex digit that follows: "\xF6dchen"
    // would read "dc" as part of the number.
    EXPECT_EQ(GetSHA256Str("M\xF6"
                           "dchen"),
              GetSHA256Str("M?dchen"));
    EXPECT_EQ(GetSHA256Str("\x80"), GetSHA256Str("?"));
    // The replacement must be a real "?"; turning "ä" into its base letter "a" would give a
    // different digest.
    EXPECT_NE(GetSHA256Str("Madchen"), GetSHA256Str("M?dchen"));

    const struct
    {
        QString typed;
        QByteArray asAscii;
    } cases[] = {
        {u"Geheim"_s, "Geheim"},
        {u"Jürgen"_s, "J?rgen"},
        {u"Łódź"_s, "??d?"},
        {u"x\U0001F600y"_s, "x?y"}, // a surrogate pair is one character
    };
    for (const auto &c : cases) {
        // passwordDigest takes Unicode text and GetSHA256Str takes bytes, yet both must reach the
        // same digest for the same password.
        EXPECT_EQ(passwordDigest(c.typed), QString::fromLatin1(GetSHA256Str(c.asAscii))) << c.typed.toStdString();
        EXPECT_EQ(Hashwert_8(c.typed), Hashwert_8(QString::fromLatin1(c.asAscii))) << c.typed.toStdString();
    }
    EXPECT_NE(Hashwert_8(u"x\U0001F600y"_s), Hashwert_8(u"x??y"_s));
}

TEST(XorStr, EmptyTextStaysEmpty)
{
    EXPECT_TRUE(XorStr(u""_s).isEmpty());
}

TEST(XorStr, AppliedTwiceGivesTheTextBack)
{
    // "5293847160" is the key itself and scrambles to ten zero characters, which must not cut the
    // text short. The 23-digit text runs through the key more than twice.
    const QString texts[] = {
        u"a"_s, u"Förderschule"_s, u"5293847160"_s, u"€ → Ł"_s, u"x\U0001F600y"_s, u"12345678901234567890123"_s,
    };
    for (const QString &text : texts) {
        const QString scrambled = XorStr(text);
        EXPECT_EQ(scrambled.size(), text.size());
        // Every key character is a digit and so never zero, which means XOR changes each
        // character.
        EXPECT_NE(scrambled, text);
        EXPECT_EQ(XorStr(scrambled), text) << text.toStdString();
    }
}

// "0" is 0x30 and the key consists of digits, so scrambling zeros spells the key's digit values.
TEST(XorStr, KeyRepeatsAfterTenCharacters)
{
    const struct
    {
        QString text;
        QList<char16_t> codes;
    } cases[] = {
        {u"0000000000"_s, {5, 2, 9, 3, 8, 4, 7, 1, 6, 0}},
        {u"00000000000"_s, {5, 2, 9, 3, 8, 4, 7, 1, 6, 0, 5}},
        {u"000000000000000000000"_s, {5, 2, 9, 3, 8, 4, 7, 1, 6, 0, 5, 2, 9, 3, 8, 4, 7, 1, 6, 0, 5}},
        {u"5"_s, {0}},
        {u"A5"_s, {0x41 ^ 0x35, 0x35 ^ 0x32}},
    };
    for (const auto &c : cases) {
        const QString scrambled = XorStr(c.text);
        // Compared as numbers because the results are mostly control characters, including zero.
        // "A5" gives 0x41 ^ 0x35 = 0x74 and 0x35 ^ 0x32 = 0x07.
        QList<char16_t> codes;
        for (const QChar ch : scrambled)
            codes.append(ch.unicode());
        EXPECT_EQ(codes, c.codes) << c.text.toStdString();
    }
}

TEST(Scrambling, WorksOnWindows1252Bytes)
{
    // The length is given because the last byte is zero; without it the expected array would end
    // after nine bytes.
    EXPECT_EQ(verschluesseln("0000000000"), QByteArray("\x05\x02\x09\x03\x08\x04\x07\x01\x06\x00", 10));
    const QByteArray texts[] = {"Hallo Welt", "F\xF6rderschule M\xFCller", "\xC4\xD6\xDC\xDF 123"};
    for (const QByteArray &text : texts) {
        const QByteArray scrambled = verschluesseln(text);
        EXPECT_NE(scrambled, text);
        // These umlauts survive because codes from 0xC0 to 0xFF stay in that range when XORed with
        // a digit, and Windows-1252 holds all of them: 0xF6 ^ 0x32 = 0xC4.
        EXPECT_EQ(entschluesseln(scrambled), text) << text.constData();
    }
}

TEST(Scrambling, ACharacterThatLeavesTheCodePageIsLost)
{
    // "€" is U+20AC; scrambled with "5" it becomes U+2099, which Windows-1252 cannot hold.
    const QByteArray scrambled = verschluesseln("\x80"
                                                "abc");
    EXPECT_EQ(scrambled.at(0), '?');
    EXPECT_EQ(scrambled.size(), 4);
    const QByteArray back = entschluesseln(scrambled);
    // The "?" (0x3F) is unscrambled with "5" (0x35) to 0x0A, not to the euro sign.
    EXPECT_NE(back.at(0), '\x80');
    // The loss stays with one character: the "?" keeps its place, so the rest still meets the
    // right key digits.
    EXPECT_EQ(back.mid(1), QByteArray("abc"));
}

TEST(FileSystem, TempDirectoryEndsWithSeparatorAndExists)
{
    const QString temp = GetTempDirectory();
    EXPECT_TRUE(temp.endsWith(QDir::separator())) << temp.toStdString();
    EXPECT_TRUE(QDir(temp).exists()) << temp.toStdString();
#ifndef Q_OS_WIN
    TempFolder folder;
    const QByteArray previous = qgetenv("TMPDIR");
    // cleanPath strips the trailing separator, so the comparison below passes only if
    // GetTempDirectory adds it.
    qputenv("TMPDIR", QDir::cleanPath(folder.path()).toLocal8Bit());
    EXPECT_EQ(GetTempDirectory(), folder.path());
    // A null array means the variable was not set; putting it back as an empty value would leave a
    // different environment for later tests.
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
#endif
}

TEST(FileSystem, DelDirRemovesAWholeTree)
{
    TempFolder folder;
    const QString root = folder.file(u"Export"_s);
    ASSERT_TRUE(QDir().mkpath(root + u"/a/b"_s));
    ASSERT_TRUE(QDir().mkpath(root + u"/leer"_s));
    ASSERT_TRUE(folder.writeFile(u"Export/a/b/SCHULE.FDB"_s, "x"));
    ASSERT_TRUE(folder.writeFile(u"Export/info.json"_s, "{}"));
    ASSERT_TRUE(folder.writeFile(u"daneben.txt"_s, "bleibt"));

    EXPECT_TRUE(DelDir(root));
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"daneben.txt"_s)));
}

TEST(FileSystem, DelDirReportsWhatItCannotDelete)
{
    TempFolder folder;
    ASSERT_TRUE(folder.writeFile(u"datei.txt"_s, "x"));
    EXPECT_FALSE(DelDir(folder.file(u"fehlt"_s)));
    EXPECT_FALSE(DelDir(folder.file(u"datei.txt"_s)));
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"datei.txt"_s)));

    // An empty path must not be taken for the working folder.
    const QString previous = QDir::currentPath();
    // Must be an ASSERT: if the change failed, the DelDir call below would run with the real
    // working folder as the current one.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_FALSE(DelDir(QString()));
    EXPECT_TRUE(QFileInfo::exists(folder.file(u"datei.txt"_s)));
    QDir::setCurrent(previous);
}

} // namespace
