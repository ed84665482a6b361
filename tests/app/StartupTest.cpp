/*
 * Runs the start-up sequence on prepared folders and checks what it returns, reports and leaves on
 * disk. Most tests lay out a database and a settings file, call start(), and then look at the
 * captured messages, the open database and the settings file read afresh. Only the files carry
 * state from one start to the next, because start() replaces the settings, session and data module
 * objects. A test that starts twice lets go of the module first. The last two tests need no start
 * and check path rules alone.
 */
#include "app/Startup.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/platform.h"
#include "data/DataModule.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A machine in a temporary folder: a program folder, a common data folder and an install
// folder, with the program's start-up sequence run on it.
class StartupTest : public ::testing::Test
{
protected:
    // The three base folders exist before each test, but the Kalvio folder below appdata does not:
    // its absence is what makes a start a new installation. The paths end in a slash because the
    // tests append file names to them directly.
    void SetUp() override
    {
        for (const QString &sub : {u"prog"_s, u"appdata"_s, u"install"_s})
            QDir(root.path()).mkpath(sub);
        environment = {root.file(u"prog/"_s), root.file(u"appdata/"_s), root.file(u"install/"_s), 2};
    }

    // Ends in a slash, since callers append file names and compare it with session.PFAD. It stays
    // on appdata below root even when a test points environment.appDataFolder elsewhere.
    QString dataFolder() const { return root.file(u"appdata/Kalvio/"_s); }

    // Prepares an existing installation in the common data folder.
    void install(const QByteArray &settingsText = "[System]\r\nConvert=1.4.2\r\n")
    {
        // The folder has to come first: opening a file for writing does not create missing parent
        // folders.
        QDir().mkpath(dataFolder());
        testsupport::createDatabase(dataFolder() + u"SCHULE.FDB"_s);
        writeSettings(settingsText);
    }

    // Replaces the whole file, so settings stored by an earlier start are gone afterwards. A
    // failed ASSERT leaves only this helper, not the calling test. The text is on disk on return,
    // because the QFile closes when it goes out of scope.
    void writeSettings(const QByteArray &text)
    {
        QFile f(dataFolder() + u"Einstellungen.ini"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Reads what was stored rather than the settings member, so a value that was only changed in
    // memory does not pass. The part before the slash is the section: System/Backup is Backup
    // under [System]. A missing key gives an empty string.
    QString storedSetting(const QString &key) const
    {
        return QSettings(dataFolder() + u"Einstellungen.ini"_s, QSettings::IniFormat).value(key).toString();
    }

    // Starts as a new process would, with nothing in memory from an earlier start. Returns what
    // Startup::run returns; the texts it reports are then found in messages.
    bool start(const QDateTime &startedAt = QDateTime::currentDateTime())
    {
        settings = Settings();
        session = Session();
        session.startedAt = startedAt;
        // The new module is constructed before the assignment destroys the old one. Tests that
        // start again therefore call module.reset() first, so that two modules never exist side by
        // side.
        module = std::make_unique<DataModule>();
        return Startup::run(settings, session, *module, environment, {&Messages::information, &Messages::error});
    }

    // Needs a module whose database is open. The table name goes into the SQL as it is, so pass
    // fixed names only. On failure it records the error and returns -1, which no real count can
    // equal; ASSERT macros cannot be used here because the function returns a value.
    int count(const QString &table)
    {
        QSqlQuery q(module->database());
        if (!q.exec(u"select count(*) from "_s + table) || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return -1;
        }
        return q.value(0).toInt();
    }

    // Members are destroyed in reverse order, so module goes first and root last: the database is
    // let go before the folder that holds it.
    testsupport::TempFolder root;
    testsupport::MessageCapture messages;
    Startup::Environment environment;
    Settings settings;
    Session session;
    std::unique_ptr<DataModule> module;
};

TEST_F(StartupTest, newInstallationCreatesDatabaseAndSettingsThatAskForAPasswordChange)
{
    ASSERT_TRUE(start()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(session.PFAD, dataFolder());
    EXPECT_EQ(session.VERSIONSNUMMER, u"Version 1.4.2"_s);
    EXPECT_TRUE(module->isOpen());
    EXPECT_EQ(count(u"SCHUELER"_s), 0);
    EXPECT_EQ(count(u"ENGLISCH7"_s), 0);

    // The digest is compared as text, and case matters: toHex() gives lower-case digits, while the
    // settings hold upper-case ones.
    const QString firstDefaultDigest =
        QString::fromLatin1(QCryptographicHash::hash("Gartenzwerg", QCryptographicHash::Md5).toHex().toUpper());
    EXPECT_EQ(storedSetting(u"System/Convert"_s), u"1.4.2"_s);
    EXPECT_EQ(storedSetting(u"System/Passwort"_s), firstDefaultDigest);
    // The first start already counts itself, so the counter stands at 1 and not at 0.
    EXPECT_EQ(storedSetting(u"System/Backup"_s), u"1"_s);
    EXPECT_EQ(settings.PW, firstDefaultDigest);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// The first start opens at the half-year of its day; later starts, on whatever day, open at
// the stored one, also when it is the long-past half-year older versions began with.
TEST_F(StartupTest, firstStartStoresTheHalfYearOfItsDayAndLaterStartsKeepIt)
{
    // The days lie on both sides of the changes: December 2026 and January 2027 share one
    // half-year across the turn of the year, March 2027 is in the second half of the same school
    // year, and 1 August 2031 already belongs to 2031/32.
    const struct
    {
        QDate firstDay;
        QString halfYear;
    } cases[] = {
        {QDate(2026, 12, 15), u"2026/27-1"_s},
        {QDate(2027, 1, 15), u"2026/27-1"_s},
        {QDate(2027, 3, 1), u"2026/27-2"_s},
        {QDate(2031, 8, 1), u"2031/32-1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firstDay.toString(Qt::ISODate).toStdString());
        module.reset();
        // Removing the settings together with the database makes every case a first start again.
        // The module is released before that, as it has the database in this folder open.
        QDir(dataFolder()).removeRecursively();
        ASSERT_TRUE(start(QDateTime(c.firstDay, QTime(8, 0)))) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(settings.SCHULJAHR_SYSTEM, c.halfYear);
        EXPECT_EQ(storedSetting(u"System/Schuljahr"_s), c.halfYear);
        module.reset();
        // Seven months on, a half-year worked out anew would differ: 1 August 2031 becomes 1 March
        // 2032, which lies in a second half, yet 2031/32-1 has to stay.
        ASSERT_TRUE(start(QDateTime(c.firstDay.addMonths(7), QTime(8, 0))));
        EXPECT_EQ(settings.SCHULJAHR_SYSTEM, c.halfYear);
    }

    module.reset();
    // Only the settings are replaced; the database of the last case stays, so this is a later
    // start. Its day alone would give 2031/32-1, as in the table above.
    writeSettings("[System]\r\nConvert=1.4.2\r\nSchuljahr=2020/21-2\r\n");
    ASSERT_TRUE(start(QDateTime(QDate(2031, 8, 1), QTime(8, 0))));
    EXPECT_EQ(settings.SCHULJAHR_SYSTEM, u"2020/21-2"_s);
    EXPECT_EQ(storedSetting(u"System/Schuljahr"_s), u"2020/21-2"_s);
}

// The tests' databases are files of the kind the program makes on its first start: same
// mode and owner (a database the engine may only reach as its owner behaved differently on
// a signal than the program's own).
TEST_F(StartupTest, testDatabasesHaveTheModeOfTheProgramsOwn)
{
    ASSERT_TRUE(start()) << messages.texts().join(u'\n').toStdString();
    // The program's database is closed before its mode and owner are read and the second database
    // is made.
    module.reset();
    const QFileInfo own(dataFolder() + u"SCHULE.FDB"_s);
    testsupport::createDatabase(root.file(u"fixture.fdb"_s));
    const QFileInfo fixture(root.file(u"fixture.fdb"_s));
    ASSERT_TRUE(own.isFile());
    ASSERT_TRUE(fixture.isFile());
    EXPECT_EQ(int(fixture.permissions()), int(own.permissions()));
    EXPECT_EQ(fixture.ownerId(), own.ownerId());
    EXPECT_EQ(fixture.groupId(), own.groupId());
}

TEST_F(StartupTest, laterStartsKeepTheDatabaseAndCountStarts)
{
    ASSERT_TRUE(start());
    QSqlQuery q(module->database());
    ASSERT_TRUE(q.exec(u"insert into SCHUELER (VORNAME, NAME) values ('Lena', 'Lind')"_s));
    module.reset();

    ASSERT_TRUE(start());
    // The inserted row shows that the second start opened the existing file instead of making an
    // empty one.
    EXPECT_EQ(count(u"SCHUELER"_s), 1);
    EXPECT_EQ(storedSetting(u"System/Backup"_s), u"2"_s);
}

TEST_F(StartupTest, databaseBesideTheProgramMakesTheProgramFolderTheDataFolder)
{
    testsupport::createDatabase(environment.programFolder + u"SCHULE.FDB"_s);
    QFile ini(environment.programFolder + u"Einstellungen.ini"_s);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[System]\r\nConvert=1.4.2\r\n[Schule]\r\nSchule=Schule am Programm\r\n");
    // The object lives until the end of the test, so without this close the text could still sit
    // in its buffer when the start reads the file.
    ini.close();

    ASSERT_TRUE(start()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(session.PFAD, environment.programFolder);
    EXPECT_EQ(settings.SCHULE, u"Schule am Programm"_s);
    EXPECT_FALSE(QFile::exists(dataFolder()));
}

TEST_F(StartupTest, ninthStartTakesTheBackupAndAsksForAnExternalOne)
{
    // Eight starts are stored, so this one is the ninth: it makes the backup and sets the counter
    // back to 0 instead of storing 9.
    install("[System]\r\nConvert=1.4.2\r\nBackup=8\r\n");
    ASSERT_TRUE(start()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(),
              QStringList {u"Bitte erstellen Sie ein Backup auf einen USB-Stick(unter Einstellungen)"_s});
    EXPECT_TRUE(QFile::exists(dataFolder() + u"SCHULE_bak_1.FDB"_s));
    EXPECT_TRUE(QFile::exists(dataFolder() + u"Einstellungen_bak_1.ini"_s));
    EXPECT_EQ(storedSetting(u"System/Backup"_s), u"0"_s);
    // The backup is a copy the engine can open: it was taken while the database was closed.
    EXPECT_EQ(QFile(dataFolder() + u"SCHULE_bak_1.FDB"_s).size(), QFile(dataFolder() + u"SCHULE.FDB"_s).size());
}

// A start on a data folder whose disk is full: the program still opens, the start-up
// backup that was due keeps every generation, the settings file keeps what it had, and the
// user reads in German why neither was written.
TEST_F(StartupTest, startOnAFullDiskKeepsBackupsAndSettingsAndSaysWhy)
{
    testsupport::SmallDisk disk(8 * 1024 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    // From here on the data lie on the small disk, so the test uses its own path; dataFolder() and
    // the helpers built on it would look in the wrong place.
    environment.appDataFolder = disk.path();
    const QString data = disk.file(u"Kalvio/"_s);
    ASSERT_TRUE(QDir().mkpath(data));
    testsupport::createDatabase(data + u"SCHULE.FDB"_s);
    const QByteArray settingsText = "[System]\r\nConvert=1.4.2\r\nBackup=8\r\n[Schule]\r\nSchule=Am Hang\r\n";
    QStringList generations;
    // Nine generations of both files are present, so a backup has no free number left. Each file
    // holds its own name as its content, which makes any renaming or overwriting visible later.
    for (int g = 1; g <= 9; ++g)
        generations << u"SCHULE_bak_%1.FDB"_s.arg(g) << u"Einstellungen_bak_%1.ini"_s.arg(g);
    for (const QString &name : generations + QStringList {u"Einstellungen.ini"_s}) {
        QFile f(data + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name == u"Einstellungen.ini"_s ? settingsText : name.toUtf8());
    }
    // Filling comes after the last file is written, or the preparation itself would run out of
    // space.
    disk.fill();

    ASSERT_TRUE(start()) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(module->isOpen());
    EXPECT_EQ(settings.SCHULE, u"Am Hang"_s);
    const QStringList texts = messages.texts();
    // Exactly two messages, in the order of the steps: first the backup that was due with
    // Backup=8, then the settings.
    ASSERT_EQ(texts.size(), 2) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.at(0).startsWith(u"Die Sicherung beim Programmstart wurde nicht angelegt"_s))
        << texts.at(0).toStdString();
    EXPECT_TRUE(texts.at(1).startsWith(u"Die Einstellungen konnten nicht"_s)) << texts.at(1).toStdString();
    for (const QString &text : texts)
        EXPECT_TRUE(text.contains(u"Der Datenträger ist voll.\nDetails: "_s)) << text.toStdString();
    module.reset();

    for (const QString &name : generations) {
        QFile f(data + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(f.readAll(), name.toUtf8());
    }
    QFile ini(data + u"Einstellungen.ini"_s);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Compared byte for byte: even the counter still reads 8, and the file is neither cut short
    // nor emptied by the failed write.
    EXPECT_EQ(ini.readAll(), settingsText);
}

TEST_F(StartupTest, damagedDatabaseIsReportedAndLeftAlone)
{
    QDir().mkpath(dataFolder());
    writeSettings("[System]\r\nConvert=1.4.2\r\n");
    const QByteArray garbage(64 * 1024, 'x');
    QFile db(dataFolder() + u"SCHULE.FDB"_s);
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write(garbage);
    db.close();

    EXPECT_FALSE(start());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().first().startsWith(u"Die Datenbank kann nicht geöffnet werden:\n"_s));
    // The opening phrase with its line break is 42 characters long, so a size above 45 means that
    // at least four more follow.
    EXPECT_GT(messages.texts().first().size(), 45); // the client's own text follows
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_EQ(db.readAll(), garbage);
}

// The settings file is what marks the installation as existing. With neither file present, a start
// creates the database; with the settings alone it must fail, since an empty new database would
// hide the loss of the old one.
TEST_F(StartupTest, missingDatabaseOfAnExistingInstallationIsNotRecreated)
{
    QDir().mkpath(dataFolder());
    writeSettings("[System]\r\nConvert=1.4.2\r\n");
    EXPECT_FALSE(start());
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_FALSE(QFile::exists(dataFolder() + u"SCHULE.FDB"_s));
}

// The single-copy lock is taken before the start writes anything, so its scope is read from
// the settings as they stand: the data folder, with the account when the data are on a server.
TEST_F(StartupTest, singleCopyScopeIsTheDataFolderAndOnAServerTheAccount)
{
    EXPECT_EQ(Startup::singleCopyScope(environment).folder, dataFolder());
    EXPECT_EQ(Startup::singleCopyScope(environment).account, QString());
    EXPECT_FALSE(QFile::exists(dataFolder())) << "reading the scope made the data folder";

    install("[System]\r\nConvert=1.4.2\r\nDatenbankserver=10.0.0.5\r\n");
    // Gives an empty array if the file cannot be read; the comparison below then fails, because
    // the settings written by install() are not empty.
    const QByteArray before = [this] {
        QFile f(dataFolder() + u"Einstellungen.ini"_s);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(Startup::singleCopyScope(environment).folder, dataFolder());
    EXPECT_EQ(Startup::singleCopyScope(environment).account, platform::accountId());
    EXPECT_FALSE(platform::accountId().isEmpty());
    QFile after(dataFolder() + u"Einstellungen.ini"_s);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    // A database beside the program takes precedence over the common data folder. The server entry
    // stands only in the settings of that other folder, so it no longer applies and the account is
    // empty again.
    testsupport::createDatabase(environment.programFolder + u"SCHULE.FDB"_s);
    EXPECT_EQ(Startup::singleCopyScope(environment).folder, environment.programFolder);
    EXPECT_EQ(Startup::singleCopyScope(environment).account, QString());
}

TEST_F(StartupTest, unwritableDataFolderEndsWithAMessage)
{
    // A plain file where the data folder should be cannot become a folder.
    QFile blocker(root.file(u"appdata/Kalvio"_s));
    // Creates the blocking file; opening it for writing is enough, it needs no content.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(start());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(u"Der Datenordner"_s)) << messages.texts().first().toStdString();
}

TEST_F(StartupTest, badSettingsValueIsReportedAndTheStartGoesOn)
{
    install("[System]\r\nConvert=1.4.2\r\nBackup=zwei\r\n[Eigenes]\r\nNotiz=bleibt\r\n");
    ASSERT_TRUE(start());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(u"Backup"_s));
    EXPECT_TRUE(messages.texts().first().contains(u"zwei"_s));
    // The unreadable value counts as no starts so far, and this start makes it 1. The next check
    // shows that saving keeps entries the program does not know.
    EXPECT_EQ(storedSetting(u"System/Backup"_s), u"1"_s);
    EXPECT_EQ(storedSetting(u"Eigenes/Notiz"_s), u"bleibt"_s);
}

TEST_F(StartupTest, unreachableServerIsReportedWithoutBackupOrFallback)
{
    // The part after the slash is the port, so the connection goes to port 1 of this machine.
    // Backup=8 would make a backup due if the database were a local file.
    install("[System]\r\nBackup=8\r\nDatenbankserver=127.0.0.1/1\r\nPfad_DB=/nirgends\r\n");
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(u"Die Datenbank kann nicht geöffnet werden"_s));
    // The reason in German, the client's own text below it.
    EXPECT_TRUE(messages.texts().first().contains(u"Der Datenbankserver ist nicht erreichbar."_s))
        << messages.texts().first().toStdString();
    EXPECT_TRUE(messages.texts().first().contains(u"\nDetails: Unable to complete network request"_s))
        << messages.texts().first().toStdString();
    // The counter is neither raised nor set back, so a start in server mode leaves the backup
    // cycle where it was.
    EXPECT_EQ(storedSetting(u"System/Backup"_s), u"8"_s);
    EXPECT_FALSE(QFile::exists(dataFolder() + u"SCHULE_bak_1.FDB"_s));
}

// Runs only where the test script has started a Firebird server on loopback; the script
// sets KALVIO_TEST_FB_REQUIRED so that a missing server fails there instead of skipping.
TEST_F(StartupTest, serverModeOpensTheDatabaseThroughTheServer)
{
    const QString server = qEnvironmentVariable("KALVIO_TEST_FB_SERVER");
    if (server.isEmpty()) {
        // Tells a machine without a server, where skipping is fine, from a script run that was
        // meant to provide one.
        if (qEnvironmentVariableIsSet("KALVIO_TEST_FB_REQUIRED"))
            FAIL() << "KALVIO_TEST_FB_SERVER is not set";
        GTEST_SKIP() << "no Firebird server on loopback";
    }
    const QString password = qEnvironmentVariable("KALVIO_TEST_FB_PASSWORD");
    testsupport::TempFolder serverFolder;
    // The server process opens the database itself and may run under another account, so the
    // folder and the file are opened to others as well.
    QFile::setPermissions(serverFolder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    testsupport::createDatabase(serverFolder.file(u"SCHULE.FDB"_s));
    QFile::setPermissions(serverFolder.file(u"SCHULE.FDB"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                              | QFileDevice::WriteOther);
    QString folder = serverFolder.path();
    // Drops the closing slash, so that the path built from Pfad_DB has to supply the separator
    // itself.
    folder.chop(1);

    install("[System]\r\nConvert=1.4.2\r\nBackup=8\r\nDatenbankserver=" + server.toUtf8()
            + "\r\nPfad_DB=" + folder.toUtf8() + "\r\nUsername_DB=sysdba\r\nPW_DB=" + password.toUtf8() + "\r\n");
    ASSERT_TRUE(start()) << messages.texts().join(u'\n').toStdString();
    // A host name on the connection shows that it goes through the server; install() has also put
    // a local SCHULE.FDB into the data folder, which could otherwise be opened unnoticed.
    EXPECT_EQ(module->database().hostName(), server);
    QSqlQuery q(module->database());
    ASSERT_TRUE(q.exec(u"insert into SCHUELER (VORNAME, NAME) values ('Sina', 'Server')"_s));
    EXPECT_EQ(count(u"SCHUELER"_s), 1);
    EXPECT_EQ(storedSetting(u"System/Backup"_s), u"8"_s);
    // The local file would have been there to copy and the counter stood at 8, so only server mode
    // keeps the backup from being made.
    EXPECT_FALSE(QFile::exists(dataFolder() + u"SCHULE_bak_1.FDB"_s));
    module.reset();

    // A wrong password that is not empty is used as it is, never replaced by the fallback.
    messages.clear();
    install("[System]\r\nConvert=1.4.2\r\nDatenbankserver=" + server.toUtf8() + "\r\nPfad_DB=" + folder.toUtf8()
            + "\r\nUsername_DB=sysdba\r\nPW_DB=falsch\r\n");
    EXPECT_FALSE(start());
    EXPECT_EQ(messages.messages().size(), 1);
}

TEST(StartupPaths, logoIsCompletedOnlyWhenItIsABareFileName)
{
    testsupport::TempFolder pfad;
    // Only hier.png exists in the data folder, so that name is completed there, while logo.png
    // falls back to the install folder. Names that already contain a folder, in Windows or Unix
    // form, come back unchanged.
    pfad.writeFile(u"hier.png"_s, "png");
    const QString install = u"/opt/kalvio/share/"_s;
    struct Case
    {
        QString logo;
        QString expected;
    };
    const Case cases[] = {
        {u"hier.png"_s, pfad.file(u"hier.png"_s)},
        {u"logo.png"_s, install + u"logo.png"_s},
        {u"C:\\Bilder\\logo.png"_s, u"C:\\Bilder\\logo.png"_s},
        {u"/srv/bilder/logo.png"_s, u"/srv/bilder/logo.png"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Startup::completedLogo(c.logo, pfad.path(), install), c.expected) << c.logo.toStdString();
}

// With PFAD_DB empty the file lies in the folder passed in. Otherwise PFAD_DB wins, and the
// separator added follows its own style: a backslash after C:\Firebird\Daten, a slash after
// /var/lib/firebird/data, whatever system the test runs on.
TEST(StartupPaths, databaseFileFollowsTheServerFolderWhenOneIsSet)
{
    Settings s;
    EXPECT_EQ(DataModule::databasePath(s, u"/daten/"_s), u"/daten/SCHULE.FDB"_s);
    s.PFAD_DB = u"C:\\Firebird\\Daten"_s;
    EXPECT_EQ(DataModule::databasePath(s, u"/daten/"_s), u"C:\\Firebird\\Daten\\SCHULE.FDB"_s);
    s.PFAD_DB = u"/var/lib/firebird/data"_s;
    EXPECT_EQ(DataModule::databasePath(s, u"/daten/"_s), u"/var/lib/firebird/data/SCHULE.FDB"_s);
}

} // namespace
