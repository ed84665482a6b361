// Tests of reading and writing Einstellungen.ini.
#include "base/Settings.h"

#include "base/Utils.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::TempFolder;

namespace {

// Writes settings with schreibeconfig into a temporary folder, reads them back with leseconfig and
// compares whole Settings objects, single lines or raw bytes. everythingChanged supplies values
// unlike the defaults, both as content to write and as the state that read() starts from, so a
// member that either side skips makes a comparison fail. Each test has its own folder, but within
// a test the order counts, since a later write works on the file that the earlier one left. The
// failure tests check the message and that what was on disk is unchanged.
const QString FILE_NAME = QString::fromUtf16(SETTINGS_FILE_NAME);

// Every member away from its default, so that a key that is not written or not read shows.
Settings everythingChanged(const QString &text)
{
    // A member newly added to Settings needs a line here with a value unlike its default; without
    // it the round trip passes even if its key is never written or read.
    Settings s;
    s.PW = u"0CC175B9C0F1B6A831C399E269772661"_s;
    s.CONVERT = u"1.4.2"_s;
    s.SCHULJAHR_SYSTEM = u"2023/24-1"_s;
    s.BACKUP_NR = 7;
    s.IPRINTER = 2;
    s.PFAD_DB = u"D:\\Daten\\Kalvio"_s;
    s.DATENBANKSERVER = u"192.168.0.10"_s;
    s.USERNAME_DB = u"lehrer"_s;
    // The parameter goes into five of the texts. A character in it that Windows-1252 lacks
    // therefore decides the encoding of the whole file, and two calls with different parameters
    // give settings that can be told apart.
    s.PW_DB = u"geheim"_s + text;
    s.PW_ABFRAGE = u"3rulömpaz"_s;
    s.PW_MASTER = u"9E107D9D372BB6826BD81D3542A419D6"_s;
    s.PW_ARCHIV = u"zip"_s + text;
    s.SCHULE = u"Förderschule "_s + text;
    s.SCHULTEXT1 = u"Schultext eins "_s + text;
    s.SCHULTEXT2 = u"Schultext zwei"_s;
    s.SCHULTEXT3 = u"Schultext drei"_s;
    s.SCHULE_Ort = u"Köln"_s;
    s.LOGO = u"C:\\Bilder\\wappen.png"_s;
    s.LEHRER1 = u"Frau Müller"_s;
    s.LEHRER2 = u"Herr Weiß"_s;
    s.SCHULLEITUNG = u"Frau Öztürk "_s + text;
    s.KLASSE = u"5b"_s;
    s.ENGLISCH_Anzeigen = true;
    s.KLASSENUNTERSCHEIDUNG = true;
    s.ERSTELLT_AM = true;
    // These three are on by default, so here the changed value is false.
    s.UNTERSCHRIFT_SCHULLEITUNG = false;
    s.FOERDERZIELE_JAHR = false;
    s.SELBSTVERSORGUNG_ANZEIGEN = false;
    s.Farben_Fachbereich = 6;
    return s;
}

// What reading should give when no key is present: the defaults, except that the printer is the
// one handed to leseconfig by the caller.
Settings defaultsWithPrinter(int printer)
{
    Settings s;
    s.IPRINTER = printer;
    return s;
}

QStringList fileLines(const TempFolder &folder)
{
    // Latin-1 maps each byte to one character, so decoding cannot fail, but lines of a UTF-8 file
    // or with a euro sign come out altered. Use it only for texts within Latin-1. Blank lines are
    // dropped.
    return QString::fromLatin1(folder.readFile(FILE_NAME)).split(u"\r\n"_s, Qt::SkipEmptyParts);
}

// Without a message pointer any report from leseconfig fails the test, so callers that expect bad
// values must pass one. defaultPrinter matters only when the file holds no usable printer number.
Settings read(const TempFolder &folder, int defaultPrinter = -1, QString *message = nullptr)
{
    Settings s = everythingChanged(u"vorher"_s); // reading must overwrite every member
    const QString result = leseconfig(s, folder.path(), defaultPrinter);
    if (message)
        *message = result;
    else
        EXPECT_TRUE(result.isEmpty()) << result.toStdString();
    return s;
}

TEST(Settings, EveryKeySurvivesWriteAndRead)
{
    // The first two texts fit Windows-1252 and the last two do not, so both encodings go through
    // the same full comparison.
    const struct
    {
        QString text;
        bool utf8OnDisk;
    } cases[] = {
        {u"ÄÖÜäöüß"_s, false},
        {u"5 €"_s, false},
        {u"Łódź"_s, true},
        {u"a → b"_s, true},
    };
    for (const auto &c : cases) {
        TempFolder folder;
        const Settings written = everythingChanged(c.text);
        ASSERT_TRUE(testsupport::succeeded(schreibeconfig(written, folder.path())));
        EXPECT_EQ(folder.readFile(FILE_NAME).startsWith("\xEF\xBB\xBF"), c.utf8OnDisk) << c.text.toStdString();
        EXPECT_TRUE(read(folder) == written) << c.text.toStdString();
    }
}

TEST(Settings, EmptyTextsStayEmpty)
{
    TempFolder folder;
    Settings written;
    // For texts an empty stored value is a real value. If it were taken for a missing key, the
    // default would come back, and for the school year that is the current half-year.
    for (QString *text : {&written.SCHULJAHR_SYSTEM, &written.SCHULTEXT1, &written.SCHULTEXT2, &written.SCHULTEXT3,
                          &written.SCHULE_Ort, &written.LOGO})
        text->clear();
    ASSERT_TRUE(schreibeconfig(written, folder.path()));
    EXPECT_TRUE(read(folder) == written);
}

TEST(Settings, MissingFileOrEmptyFileGivesTheDefaults)
{
    for (const int printer : {-1, 0, 3}) {
        TempFolder folder;
        EXPECT_TRUE(read(folder, printer) == defaultsWithPrinter(printer)) << "missing file, printer " << printer;
        // Reading must not create the file as a side effect.
        EXPECT_FALSE(QFile::exists(folder.file(FILE_NAME)));

        // Section headers without keys must give the same result as no file at all.
        ASSERT_TRUE(folder.writeFile(FILE_NAME, "[System]\r\n[Schule]\r\n"));
        EXPECT_TRUE(read(folder, printer) == defaultsWithPrinter(printer)) << "empty file, printer " << printer;
    }
}

// Numbers and yes/no values differ from texts here: an empty one falls back to the default, and
// the printer to the number passed in, here 4. It happens silently, since read() without a message
// pointer fails on any report.
TEST(Settings, EmptyNumbersAndYesNoCountAsMissing)
{
    TempFolder folder;
    ASSERT_TRUE(folder.writeFile(FILE_NAME,
                                 "[System]\r\nBackup=\r\nDrucker=\r\n[Schule]\r\nEnglisch=\r\n"
                                 "Selbstversorgung=\r\nFarben_Fachbereich=\r\n"));
    EXPECT_TRUE(read(folder, 4) == defaultsWithPrinter(4));
}

TEST(Settings, StoredPrinterWinsOverTheSystemDefault)
{
    TempFolder folder;
    Settings written;
    written.IPRINTER = 2;
    ASSERT_TRUE(schreibeconfig(written, folder.path()));
    // The file says 2 and the caller offers 5; the offer must not replace a stored choice.
    EXPECT_EQ(read(folder, 5).IPRINTER, 2);
}

TEST(Settings, YesNoIsWrittenAsMinusOneAndZero)
{
    TempFolder folder;
    Settings written;
    written.ENGLISCH_Anzeigen = false;
    written.SELBSTVERSORGUNG_ANZEIGEN = true;
    ASSERT_TRUE(schreibeconfig(written, folder.path()));
    const QStringList lines = fileLines(folder);
    EXPECT_TRUE(lines.contains(u"Englisch=0"_s));
    EXPECT_TRUE(lines.contains(u"Selbstversorgung=-1"_s));

    // read() starts from the opposite of both values, so these checks hold only if the two keys
    // were really read.
    const Settings reread = read(folder);
    EXPECT_FALSE(reread.ENGLISCH_Anzeigen);
    EXPECT_TRUE(reread.SELBSTVERSORGUNG_ANZEIGEN);
}

TEST(Settings, YesNoAcceptsNumbersAndTrueFalseInAnyCase)
{
    // Any number other than zero means yes, so 5 counts the same as the -1 that the program
    // writes.
    const struct
    {
        QByteArray stored;
        bool expected;
    } cases[] = {
        {"false", false}, {"FALSE", false}, {"0", false}, {"TRUE", true},
        {"true", true},   {"True", true},   {"-1", true}, {"5", true},
    };
    for (const auto &c : cases) {
        TempFolder folder;
        // One key with default no, one with default yes, so a value that is ignored shows.
        ASSERT_TRUE(folder.writeFile(FILE_NAME,
                                     "[Schule]\r\nEnglisch=" + c.stored + "\r\nSelbstversorgung=" + c.stored + "\r\n"));
        const Settings s = read(folder);
        EXPECT_EQ(s.ENGLISCH_Anzeigen, c.expected) << c.stored.constData();
        EXPECT_EQ(s.SELBSTVERSORGUNG_ANZEIGEN, c.expected) << c.stored.constData();
    }
}

TEST(Settings, SectionAndKeyNamesMatchInAnyCase)
{
    TempFolder folder;
    // The byte D6 is a capital Ö, while the program writes this key with a small ö. Matching must
    // therefore ignore case beyond ASCII, which works only on decoded text and not on raw bytes.
    ASSERT_TRUE(folder.writeFile(FILE_NAME,
                                 "[SYSTEM]\r\nschuljahr=2022/23-2\r\nBACKUP=4\r\n"
                                 "[schule]\r\nKLASSE=7a\r\nENGLISCH=-1\r\nF\xD6RDERZIEL_GANZE_JAHR=0\r\n"));
    const Settings s = read(folder);
    EXPECT_EQ(s.SCHULJAHR_SYSTEM, u"2022/23-2"_s);
    EXPECT_EQ(s.BACKUP_NR, 4);
    EXPECT_EQ(s.KLASSE, u"7a"_s);
    EXPECT_TRUE(s.ENGLISCH_Anzeigen);
    EXPECT_FALSE(s.FOERDERZIELE_JAHR);
}

TEST(Settings, HeadOfSchoolIsReadUnderAnySpellingAndWrittenInCapitals)
{
    TempFolder folder;
    ASSERT_TRUE(folder.writeFile(FILE_NAME, "[Schule]\r\nSchulleitung=Frau Sch\xF6n\r\n"));
    Settings s = read(folder);
    EXPECT_EQ(s.SCHULLEITUNG, u"Frau Schön"_s);

    ASSERT_TRUE(schreibeconfig(s, folder.path()));
    const QStringList lines = fileLines(folder);
    // Filtering by the value instead of the key finds the line under any spelling. Exactly one
    // result shows that the old line was rewritten in place; a second line in capitals next to the
    // old one would fail here.
    EXPECT_EQ(lines.filter(u"=Frau Sch"_s), QStringList {u"SCHULLEITUNG=Frau Sch\u00F6n"_s});
    EXPECT_EQ(read(folder).SCHULLEITUNG, u"Frau Schön"_s);
}

TEST(Settings, BadValuesKeepTheirDefaultAndAreReportedOnce)
{
    TempFolder folder;
    // Two bad values stand among good ones, so the test also shows that reading goes on after an
    // error: the keys behind each bad one still arrive.
    const QByteArray content = "[System]\r\nBackup=abc\r\nSchuljahr=2022/23-1\r\nDrucker=1\r\n"
                               "[Schule]\r\nEnglisch=vielleicht\r\nKlasse=3c\r\nFarben_Fachbereich=4\r\n";
    ASSERT_TRUE(folder.writeFile(FILE_NAME, content));

    QString message;
    const Settings s = read(folder, -1, &message);
    const QStringList lines = message.split(u'\n');
    // One line for each bad value and no trailing break, since a break at the end would add an
    // empty third entry.
    ASSERT_EQ(lines.size(), 2) << message.toStdString();
    EXPECT_TRUE(lines[0].contains(u"\"Backup=abc\""_s)) << lines[0].toStdString();
    // The message also names the value used in place of the bad one, here the default 0.
    EXPECT_TRUE(lines[0].contains(u"\"0\""_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(u"\"Englisch=vielleicht\""_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"Ungültiger Wert in Einstellungen.ini"_s));

    Settings expected;
    expected.SCHULJAHR_SYSTEM = u"2022/23-1"_s;
    expected.IPRINTER = 1;
    expected.KLASSE = u"3c"_s;
    expected.Farben_Fachbereich = 4;
    EXPECT_TRUE(s == expected);
    // Reading leaves a faulty file untouched, so the user can still find and correct the bad
    // entry.
    EXPECT_EQ(folder.readFile(FILE_NAME), content);
}

TEST(Settings, WritingKeepsLinesItDoesNotKnow)
{
    TempFolder folder;
    // The key Schule under [Fremd] has the name of a real setting but sits in a foreign section,
    // so it must be neither read nor overwritten. There is no [Schule] section, so writing has to
    // add one.
    const QStringList foreign = {
        u"; von Hand angelegt"_s,        u"[System]"_s,    u"Eigener=Wert"_s, u"[Fremd]"_s,
        u"Schule=gehört nicht zu uns"_s, u"; Kommentar"_s,
    };
    ASSERT_TRUE(folder.writeFile(FILE_NAME, foreign.join(u"\r\n"_s).toLatin1() + "\r\n"));
    ASSERT_TRUE(schreibeconfig(everythingChanged(u"x"_s), folder.path()));

    const QStringList written = fileLines(folder);
    // The search for each line starts behind the previous hit. New keys may appear in between, but
    // a foreign line that is lost or moved ahead of its predecessor is not found and gives -1.
    qsizetype from = 0;
    for (const QString &line : foreign) {
        const qsizetype at = written.indexOf(line, from);
        ASSERT_GE(at, 0) << "lost or reordered: " << line.toStdString();
        from = at + 1;
    }
    EXPECT_TRUE(read(folder) == everythingChanged(u"x"_s));
}

TEST(Settings, FreshFileHoldsEveryKeyInDocumentedOrderInWindows1252)
{
    TempFolder folder;
    ASSERT_TRUE(schreibeconfig(everythingChanged(u"ö"_s), folder.path()));
    const QByteArray bytes = folder.readFile(FILE_NAME);
    EXPECT_TRUE(bytes.contains("\r\nSchule=F\xF6rderschule \xF6\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPW_Abfrage=3rul\xF6mpaz\r\n"));

    QStringList names;
    // Takes the text before the first equals sign. A section header has none and is kept whole, so
    // the list checks the sections and the place of each key together.
    for (const QString &line : QString::fromLatin1(bytes).split(u"\r\n"_s, Qt::SkipEmptyParts))
        names.append(line.section(u'=', 0, 0));
    // In a fresh file a new key goes to the end of its section, so this order is the order in
    // which the keys are set. A new setting needs its entry here at the matching place.
    const QStringList expected = {
        u"[System]"_s,
        u"Passwort"_s,
        u"Convert"_s,
        u"Schuljahr"_s,
        u"Backup"_s,
        u"Drucker"_s,
        u"Pfad_DB"_s,
        u"Datenbankserver"_s,
        u"Username_DB"_s,
        u"PW_DB"_s,
        u"PW_Abfrage"_s,
        u"Masterpasswort"_s,
        u"Archivpasswort"_s,
        u"[Schule]"_s,
        u"Schule"_s,
        u"Schultext1"_s,
        u"Schultext2"_s,
        u"Schultext3"_s,
        u"Ort"_s,
        u"Logo"_s,
        u"Lehrer1"_s,
        u"Lehrer2"_s,
        u"SCHULLEITUNG"_s,
        u"Klasse"_s,
        u"Englisch"_s,
        u"Klassenunterscheidung"_s,
        u"Erstellt_am"_s,
        u"Unterschrift_Schulleitung"_s,
        u"F\u00F6rderziel_ganze_Jahr"_s,
        u"Selbstversorgung"_s,
        u"Farben_Fachbereich"_s,
    };
    EXPECT_EQ(names, expected);
}

TEST(Settings, LoginPromptSwitchIsStoredAndClearedAgain)
{
    TempFolder folder;
    Settings s;
    s.PW_ABFRAGE = u"3rulömpaz"_s;
    ASSERT_TRUE(schreibeconfig(s, folder.path()));
    EXPECT_EQ(read(folder).PW_ABFRAGE, u"3rulömpaz"_s);

    s.PW_ABFRAGE.clear();
    ASSERT_TRUE(schreibeconfig(s, folder.path()));
    // Clearing has to overwrite the stored value with an empty one. If empty texts were skipped
    // when writing, the old line would survive in the file and the prompt would stay off.
    EXPECT_TRUE(fileLines(folder).contains(u"PW_Abfrage="_s));
    EXPECT_TRUE(read(folder).PW_ABFRAGE.isEmpty());
}

TEST(Settings, MasterPasswordIsKeptAsADigestOfTheFormerBuiltInOne)
{
    // The master password that earlier versions had built in; installations rely on it.
    const QString formerMasterPassword = u"K20583"_s;
    // The default member already holds the digest, so nothing has to be converted when the key is
    // missing.
    EXPECT_EQ(Settings().PW_MASTER, passwordDigest(formerMasterPassword));

    TempFolder folder;
    // The file has another key but no Masterpasswort, as in an installation that never stored one;
    // the default must then apply.
    ASSERT_TRUE(folder.writeFile(FILE_NAME, "[System]\r\nPasswort=ABC\r\n"));
    EXPECT_EQ(read(folder).PW_MASTER, passwordDigest(formerMasterPassword)) << "missing key";

    ASSERT_TRUE(schreibeconfig(Settings(), folder.path()));
    const QByteArray bytes = folder.readFile(FILE_NAME);
    EXPECT_TRUE(bytes.contains("\r\nMasterpasswort=" + passwordDigest(formerMasterPassword).toLatin1() + "\r\n"));
    // The plain text must not appear anywhere in the file, under whatever key.
    EXPECT_FALSE(bytes.contains(formerMasterPassword.toLatin1()));

    // An emptied key switches the master password off instead of bringing the default back.
    ASSERT_TRUE(folder.writeFile(FILE_NAME, "[System]\r\nMasterpasswort=\r\n"));
    EXPECT_TRUE(read(folder).PW_MASTER.isEmpty());
}

TEST(Settings, DatabaseLoginFallsBackOnlyWhenEmpty)
{
    TempFolder folder;
    Settings s;
    ASSERT_TRUE(schreibeconfig(s, folder.path()));
    const QStringList lines = fileLines(folder);
    EXPECT_TRUE(lines.contains(u"Username_DB="_s));
    EXPECT_TRUE(lines.contains(u"PW_DB="_s));

    // The fallback happens only when the login is used: file and members stay empty, and
    // databaseUser and databasePassword put in the built-in values. The built-in login is thus
    // never copied into the settings file.
    const Settings reread = read(folder);
    EXPECT_TRUE(reread.USERNAME_DB.isEmpty());
    EXPECT_EQ(databaseUser(reread), u"sysdba"_s);
    EXPECT_EQ(databasePassword(reread), u"dbsecret1"_s);

    // Once the members are filled, the same two functions must return them unchanged, including
    // the ß.
    s.USERNAME_DB = u"lehrer"_s;
    s.PW_DB = u"Pa\u00DFwort"_s;
    EXPECT_EQ(databaseUser(s), u"lehrer"_s);
    EXPECT_EQ(databasePassword(s), u"Paßwort"_s);
}

TEST(Settings, ArchivePasswordKeepsTheFormerBuiltInOneAndFallsBackToItWhenEmpty)
{
    // The password that exchange archives of earlier versions carry; installations rely on it.
    const QString formerArchivePassword = u"mondx2b6"_s;
    TempFolder folder;
    ASSERT_TRUE(folder.writeFile(FILE_NAME, "[System]\r\nPasswort=ABC\r\n"));
    EXPECT_EQ(archivePassword(read(folder)), formerArchivePassword) << "missing key";

    ASSERT_TRUE(schreibeconfig(Settings(), folder.path()));
    // Unlike the database login, the default archive password is written out, so a fresh file
    // shows the value in force.
    EXPECT_TRUE(fileLines(folder).contains(u"Archivpasswort="_s + formerArchivePassword));

    // Emptying this key does not switch anything off, in contrast to the master password. The
    // member stays empty as stored, and archivePassword supplies the default on use, so archives
    // can still be exchanged.
    ASSERT_TRUE(folder.writeFile(FILE_NAME, "[System]\r\nArchivpasswort=\r\n"));
    const Settings emptied = read(folder);
    EXPECT_TRUE(emptied.PW_ARCHIV.isEmpty());
    EXPECT_EQ(archivePassword(emptied), formerArchivePassword);

    ASSERT_TRUE(folder.writeFile(FILE_NAME, "[System]\r\nArchivpasswort=Schulamt7\r\n"));
    EXPECT_EQ(archivePassword(read(folder)), u"Schulamt7"_s);
}

TEST(Settings, WriteIntoAnUnusableFolderFailsWithAMessage)
{
    TempFolder folder;
    // A folder below a regular file can never be created, not even by root.
    ASSERT_TRUE(folder.writeFile(u"keinOrdner"_s, "x"));
    // A regular file stands where the path needs a folder, so the failure does not depend on
    // permissions.
    const QString pfad = folder.file(u"keinOrdner"_s) + u"/Daten/"_s;

    const Outcome<> written = schreibeconfig(everythingChanged(u"x"_s), pfad);
    EXPECT_FALSE(written);
    // The message must name the settings file, so the user can tell what could not be saved.
    EXPECT_TRUE(written.text().contains(FILE_NAME)) << written.text().toStdString();
    // The file that blocks the path must not be replaced by a folder or changed in the attempt.
    EXPECT_EQ(folder.readFile(u"keinOrdner"_s), QByteArray("x"));
}

// The settings file on a disk that has no room left or has become read-only: writing it
// fails with the reason in German, and the file keeps every byte it had.
TEST(Settings, FailedWriteKeepsThePreviousFileAndSaysWhy)
{
    struct Case
    {
        const char *name;
        bool readOnly; // else full
        QString reason;
    };
    const Case cases[] = {
        {"full disk", false, u"Der Datenträger ist voll."_s},
        {"read-only disk", true, u"Im Ordner fehlt die Schreibberechtigung."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a disk of its own with 256 KiB, since a filled or read-only disk would
        // spoil the next case. Being so small, it can be filled without touching the machine's
        // real disks.
        testsupport::SmallDisk disk(256 * 1024);
        // Skipping leaves the whole test, not just this round of the loop, so the remaining case
        // does not run either.
        if (!disk.isMounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        // This write has to come before the disk is filled or locked, because it produces the file
        // that must survive.
        ASSERT_TRUE(schreibeconfig(everythingChanged(u"vorher"_s), disk.path()));
        QFile file(disk.file(FILE_NAME));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Kept as bytes and not as settings, so a later comparison also notices changes that
        // reading would overlook, such as order or line ends.
        const QByteArray before = file.readAll();
        file.close();
        ASSERT_FALSE(before.isEmpty());
        if (c.readOnly)
            ASSERT_TRUE(disk.setReadOnly(true));
        else
            disk.fill();

        // Longer than what is there, so that the new file could not be the old one cut short.
        const Outcome<> written = schreibeconfig(everythingChanged(u"nachher und etwas länger"_s), disk.path());
        const QString error = written.text();
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.startsWith(u"Die Einstellungen konnten nicht in "_s)) << error.toStdString();
        // Fixes the layout of the message: the German reason follows a colon, and the technical
        // details start on a line of their own. Code that changes the wording must keep these
        // parts in order.
        EXPECT_TRUE(error.contains(u": "_s + c.reason + u"\nDetails: "_s)) << error.toStdString();

        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The same bytes as before mean that the failed write neither truncated the old file nor
        // mixed new content into it.
        EXPECT_EQ(file.readAll(), before);
        file.close();
        // No half-written temporary file is left behind.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList {u".filler"_s, FILE_NAME}).mid(c.readOnly ? 1 : 0));
        // Read back, the settings are the earlier ones.
        Settings reread;
        EXPECT_EQ(leseconfig(reread, disk.path(), -1), QString());
        // Checks one of the texts that carry the parameter of everythingChanged, so it tells the
        // earlier settings from those of the failed write.
        EXPECT_EQ(reread.PW_DB, u"geheimvorher"_s);
    }
}

// Without a stored half-year the program starts at the one of the day it reads the file;
// a stored half-year, even one long past, stays as it is.
TEST(Settings, MissingSchoolYearIsTheHalfYearOfTheDayOfReading)
{
    struct Case
    {
        QByteArray content;
        // Passed to leseconfig in place of the real date, so the expected half-years do not depend
        // on the day on which the test runs.
        QDate today;
        QString expected;
    };
    // The dates lie on both sides of the changes in February and August. 15 January 2027 still
    // belongs to 2026/27-1, and 1 February 2027 is the first day of 2026/27-2. The last two cases
    // store an older half-year, which must win over the date.
    const Case cases[] = {
        {"", QDate(2026, 12, 15), u"2026/27-1"_s},
        {"[System]\r\nBackup=2\r\n", QDate(2027, 1, 15), u"2026/27-1"_s},
        {"", QDate(2027, 2, 1), u"2026/27-2"_s},
        {"", QDate(2027, 7, 31), u"2026/27-2"_s},
        {"", QDate(2031, 8, 1), u"2031/32-1"_s},
        {"[System]\r\nSchuljahr=2020/21-2\r\n", QDate(2031, 8, 1), u"2020/21-2"_s},
        {"[System]\r\nSchuljahr=2024/25-1\r\n", QDate(2026, 12, 15), u"2024/25-1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + c.content.toStdString());
        TempFolder folder;
        // Empty content means that no file is written at all, so those cases cover a missing file.
        // The case with only a Backup key covers a file that lacks the half-year.
        if (!c.content.isEmpty()) {
            ASSERT_TRUE(folder.writeFile(FILE_NAME, c.content));
        }
        Settings s;
        EXPECT_EQ(leseconfig(s, folder.path(), -1, c.today), QString());
        EXPECT_EQ(s.SCHULJAHR_SYSTEM, c.expected);
        // Written back and read on another day, the half-year is the stored one now.
        ASSERT_TRUE(testsupport::succeeded(schreibeconfig(s, folder.path())));
        Settings later;
        // Three years later a newly computed half-year would differ: the case of December 2026
        // would give 2029/30-1. Getting 2026/27-1 shows that the first value was stored and is not
        // worked out again.
        EXPECT_EQ(leseconfig(later, folder.path(), -1, c.today.addYears(3)), QString());
        EXPECT_EQ(later.SCHULJAHR_SYSTEM, c.expected);
    }
}

} // namespace
