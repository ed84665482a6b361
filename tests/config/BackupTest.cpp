// Tests of the user's backup to a removable drive and its restore, on real database files.
#include "config/Backup.h"
#include "base/Messages.h"

#include "app/Startup.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using testsupport::TempFolder;
using testsupport::TestDatabase;

namespace {

const QString DATABASE = u"SCHULE.FDB"_s;
const QString SETTINGS = QString::fromUtf16(SETTINGS_FILE_NAME);

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The surnames of all students in the database file, read through a connection of its own.
QStringList studentsIn(const QString &path)
{
    const QString name = u"probe-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList names;
    {
        QSqlDatabase db = testsupport::openDatabase(name, path);
        if (!db.isOpen()) {
            ADD_FAILURE() << path.toStdString() << ": " << db.lastError().text().toStdString();
        } else {
            QSqlQuery q(db);
            if (!q.exec(u"select NAME from SCHUELER order by NAME"_s))
                ADD_FAILURE() << q.lastError().text().toStdString();
            while (q.next())
                names.append(q.value(0).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return names;
}

// The data folder of a running program: its database with one student, opened through the
// test's connection, and its settings file. The connection handed to the routines closes
// and opens that connection and remembers what the files looked like while it was closed.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db.addStudent(u"Lena"_s, u"Bisher"_s);
        m_settings.SCHULE = u"Förderschule Bisher"_s;
        m_settings.PW = passwordDigest(u"Eigenes"_s);
        ASSERT_TRUE(schreibeconfig(m_settings, pfad()));
        m_connection.closeDatabase = [this] {
            m_db.database().close();
            ++m_closed;
            m_liveAtClose = readAll(pfad() + DATABASE);
        };
        m_connection.openDatabase = [this] {
            ++m_opened;
            if (m_onOpen)
                m_onOpen();
            QSqlDatabase db = m_db.database();
            if (db.open())
                return Outcome<>();
            return Outcome<>::failure(QString(), db.lastError().text());
        };
    }

    QString pfad() const { return m_db.folder().path(); }

    // A copy made elsewhere: a database holding one student and, when settingsName is not
    // empty, a settings file with its own school and password.
    void makeCopy(const QString &databaseName, const QString &settingsName, const QString &student)
    {
        testsupport::createDatabase(m_stick.file(databaseName));
        {
            QSqlDatabase db = testsupport::openDatabase(u"copy"_s, m_stick.file(databaseName));
            ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(u"insert into SCHUELER (VORNAME, NAME, ARCHIVIERT) values ('Tom', ?, 0)"_s));
            q.addBindValue(student);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"copy"_s);
        if (settingsName.isEmpty())
            return;
        TempFolder other;
        Settings copied;
        copied.SCHULE = u"Förderschule Sicherung"_s;
        copied.PW = passwordDigest(u"Anderes"_s);
        ASSERT_TRUE(schreibeconfig(copied, other.path()));
        ASSERT_TRUE(QFile::copy(other.file(SETTINGS), m_stick.file(settingsName)));
    }

    TestDatabase m_db;
    TempFolder m_stick;
    Settings m_settings;
    Backup::Connection m_connection;
    std::function<void()> m_onOpen;
    int m_closed = 0;
    int m_opened = 0;
    QByteArray m_liveAtClose;
};

TEST(BackupNames, ProposalExtensionAndSettingsCopy)
{
    EXPECT_EQ(Backup::proposedBackupName(QDate(2026, 12, 12)), u"Kalvio_Backup_12.12.2026.fdb"_s);
    EXPECT_EQ(Backup::proposedBackupName(QDate(2027, 3, 4)), u"Kalvio_Backup_04.03.2027.fdb"_s);

    const struct
    {
        QString chosen;
        QString database;
        QString settings;
    } cases[] = {
        {u"/media/stick/backup"_s, u"/media/stick/backup.fdb"_s, u"/media/stick/backup.ini"_s},
        {u"/media/stick/backup.fdb"_s, u"/media/stick/backup.fdb"_s, u"/media/stick/backup.ini"_s},
        {u"/media/stick/Backup.FDB"_s, u"/media/stick/Backup.FDB"_s, u"/media/stick/Backup.ini"_s},
        // A name ending otherwise gets the extension too: the settings copy must never land
        // on the database copy.
        {u"/media/stick/backup.ini"_s, u"/media/stick/backup.ini.fdb"_s, u"/media/stick/backup.ini.ini"_s},
        {u"/media/stick/Kalvio_Backup_12.12.2026"_s, u"/media/stick/Kalvio_Backup_12.12.2026.fdb"_s,
         u"/media/stick/Kalvio_Backup_12.12.2026.ini"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const QString database = Backup::completedBackupName(c.chosen);
        EXPECT_EQ(database, c.database);
        EXPECT_EQ(Backup::settingsCopyName(database), c.settings);
    }
    EXPECT_EQ(Backup::settingsCopyName(u"/media/stick/SCHULE_bak_1.FDX"_s), QString());
}

TEST_F(BackupTest, BackupCopiesTheClosedDatabaseAndTheSettingsAndReopens)
{
    // An older backup of the same name is replaced.
    ASSERT_TRUE(m_stick.writeFile(u"backup.fdb"_s, "old backup"));
    ASSERT_TRUE(m_stick.writeFile(u"backup.ini"_s, "old settings"));
    QByteArray copyWhileClosed;
    m_onOpen = [&] { copyWhileClosed = readAll(m_stick.file(u"backup.fdb"_s)); };
    QList<qint64> steps;
    qint64 announced = 0;
    ASSERT_TRUE(testsupport::succeeded(
        Backup::createBackup(pfad(), m_stick.file(u"backup.fdb"_s), m_connection, [&](qint64 done, qint64 total) {
            steps.append(done);
            announced = total;
        })));

    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(m_opened, 1);
    EXPECT_TRUE(m_db.database().isOpen());
    // Byte for byte the file as it was while the connection was closed.
    EXPECT_FALSE(m_liveAtClose.isEmpty());
    EXPECT_EQ(copyWhileClosed, m_liveAtClose);
    EXPECT_EQ(readAll(m_stick.file(u"backup.ini"_s)), readAll(pfad() + SETTINGS));
    EXPECT_EQ(listing(m_stick.path()), QStringList({u"backup.fdb"_s, u"backup.ini"_s}));
    EXPECT_EQ(announced, m_liveAtClose.size() + QFileInfo(pfad() + SETTINGS).size());
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), announced);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));

    // The copy is a working database with the program's data.
    EXPECT_EQ(studentsIn(m_stick.file(u"backup.fdb"_s)), QStringList({u"Bisher"_s}));
    EXPECT_EQ(m_db.count(u"SCHUELER"_s), 1);
}

TEST_F(BackupTest, FailedBackupLeavesNoFileBehindAndReopens)
{
    struct Case
    {
        const char *what;
        QString target;
        std::function<void()> prepare;
    };
    const QString blocked = m_stick.file(u"blockiert.fdb"_s);
    const QString settingsBlocked = m_stick.file(u"nurdb.ini"_s);
    const Case cases[] = {
        {"folder gone (stick pulled)", m_stick.file(u"fehlt/backup.fdb"_s), [] {}},
        {"database target is a folder", blocked, [&] { ASSERT_TRUE(QDir().mkpath(blocked + u"/inhalt"_s)); }},
        {"settings target is a folder", m_stick.file(u"nurdb.fdb"_s),
         [&] { ASSERT_TRUE(QDir().mkpath(settingsBlocked + u"/inhalt"_s)); }},
        {"database missing in the data folder", m_stick.file(u"ohnedb.fdb"_s),
         [&] {
             m_db.database().close();
             ASSERT_TRUE(QFile::rename(pfad() + DATABASE, pfad() + u"woanders.fdb"_s));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const QStringList before = listing(m_stick.path());
        QString error;
        error = Backup::createBackup(pfad(), c.target, m_connection, {}).text();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.startsWith(u"Das Backup ist nicht erstellt worden:\n"_s)) << error.toStdString();
        EXPECT_GT(error.size(), 40);
        // No half-written file and no temporary file are left on the stick; a complete
        // database copy may stay when only its settings copy could not be written.
        QStringList after = listing(m_stick.path());
        after.removeAll(u"nurdb.fdb"_s);
        EXPECT_EQ(after, before);
    }
    ASSERT_TRUE(QFile::rename(pfad() + u"woanders.fdb"_s, pfad() + DATABASE));
    ASSERT_TRUE(testsupport::succeeded(m_connection.openDatabase()));
    EXPECT_EQ(m_db.count(u"SCHUELER"_s), 1);
}

// A stick that is full, that has room for the database copy but not for the settings copy,
// or that is write-protected: the backup fails with the reason in German, and no copy is
// left on the stick that would look complete.
TEST_F(BackupTest, BackupOnAFullOrWriteProtectedStickSaysWhyAndLeavesNoShortCopy)
{
    struct Case
    {
        const char *what;
        enum { Full, RoomForTheDatabaseOnly, ReadOnly } stick;
        QString reason;
    };
    const Case cases[] = {
        {"full", Case::Full, u"Der Datenträger ist voll."_s},
        {"room for the database only", Case::RoomForTheDatabaseOnly, u"Der Datenträger ist voll."_s},
        {"write-protected", Case::ReadOnly, u"Im Ordner fehlt die Schreibberechtigung."_s},
    };
    const qint64 databaseSize = QFileInfo(pfad() + DATABASE).size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SmallDisk stick(databaseSize + 1024 * 1024);
        if (!stick.isMounted())
            GTEST_SKIP() << stick.skipReason().toStdString();
        ASSERT_TRUE(QFile(stick.file(u"alt.txt"_s)).open(QIODevice::WriteOnly));
        if (c.stick == Case::ReadOnly)
            ASSERT_TRUE(stick.setReadOnly(true));
        else
            stick.fill(c.stick == Case::Full ? 0 : databaseSize);
        QString error;
        error = Backup::createBackup(pfad(), stick.file(u"backup.fdb"_s), m_connection, {}).text();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.startsWith(u"Das Backup ist nicht erstellt worden:\n"_s)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason + u"\nDetails: "_s)) << error.toStdString();
        // What stays is either nothing or the complete database copy.
        QStringList after = listing(stick.path());
        if (after.contains(u"backup.fdb"_s)) {
            EXPECT_EQ(QFileInfo(stick.file(u"backup.fdb"_s)).size(), databaseSize);
            after.removeAll(u"backup.fdb"_s);
        }
        after.removeAll(u".filler"_s);
        EXPECT_EQ(after, QStringList {u"alt.txt"_s});
        EXPECT_TRUE(m_db.database().isOpen());
    }
}

TEST_F(BackupTest, FailedBackupStillReopensTheConnection)
{
    QString error;
    error = Backup::createBackup(pfad(), m_stick.file(u"fehlt/backup.fdb"_s), m_connection, {}).text();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(m_opened, 1);
    EXPECT_TRUE(m_db.database().isOpen());
    EXPECT_EQ(m_db.count(u"SCHUELER"_s), 1);
}

TEST_F(BackupTest, RestoreReplacesDatabaseAndSettingsAndKeepsThePreviousOnes)
{
    makeCopy(u"sicherung.fdb"_s, u"sicherung.ini"_s, u"Gesichert"_s);
    const QByteArray copiedDatabase = readAll(m_stick.file(u"sicherung.fdb"_s));
    const QByteArray previousSettings = readAll(pfad() + SETTINGS);
    ASSERT_TRUE(QFile::copy(pfad() + SETTINGS, pfad() + u"Einstellungen_bak.ini"_s)); // an older generation

    ASSERT_TRUE(testsupport::succeeded(
        Backup::restoreBackup(pfad(), m_stick.file(u"sicherung.fdb"_s), false, m_settings, m_connection, {})));

    // The program ends after a restore: the connection stays closed.
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(m_opened, 0);
    EXPECT_EQ(readAll(pfad() + DATABASE), copiedDatabase);
    EXPECT_EQ(readAll(pfad() + u"schule_bak.fdb"_s), m_liveAtClose);
    EXPECT_EQ(readAll(pfad() + SETTINGS), readAll(m_stick.file(u"sicherung.ini"_s)));
    EXPECT_EQ(readAll(pfad() + u"Einstellungen_bak.ini"_s), previousSettings);
    // The stick keeps its copy.
    EXPECT_EQ(readAll(m_stick.file(u"sicherung.fdb"_s)), copiedDatabase);

    EXPECT_EQ(studentsIn(pfad() + DATABASE), QStringList({u"Gesichert"_s}));
    EXPECT_EQ(studentsIn(pfad() + u"schule_bak.fdb"_s), QStringList({u"Bisher"_s}));
    Settings restored;
    leseconfig(restored, pfad(), -1);
    EXPECT_EQ(restored.SCHULE, u"Förderschule Sicherung"_s);
    EXPECT_EQ(restored.PW, passwordDigest(u"Anderes"_s));
}

TEST_F(BackupTest, SettingsCopyIsFoundByNameWithAnyCaseOfItsExtension)
{
    const struct
    {
        QString database;
        QString settings; // empty: none beside it
        bool settingsRestored;
    } cases[] = {
        {u"a.fdb"_s, u"a.ini"_s, true},
        {u"b.FDB"_s, u"b.ini"_s, true},
        {u"c.fdb"_s, u"c.INI"_s, true},
        {u"d.fdb"_s, QString(), false},
        // The start-up backup's settings copy has another name.
        {u"SCHULE_bak_1.FDB"_s, u"Einstellungen_bak_1.ini"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        TestDatabase live;
        live.addStudent(u"Lena"_s, u"Bisher"_s);
        Settings current;
        current.SCHULE = u"Förderschule Bisher"_s;
        ASSERT_TRUE(schreibeconfig(current, live.folder().path()));
        const QByteArray currentSettings = live.folder().readFile(SETTINGS);
        makeCopy(c.database, c.settings, u"Gesichert"_s);
        Backup::Connection connection {[&] { live.database().close(); }, [] { return Outcome<>(); }};

        ASSERT_TRUE(testsupport::succeeded(
            Backup::restoreBackup(live.folder().path(), m_stick.file(c.database), false, current, connection, {})));

        EXPECT_EQ(studentsIn(live.path()), QStringList({u"Gesichert"_s}));
        if (c.settingsRestored) {
            EXPECT_EQ(live.folder().readFile(SETTINGS), readAll(m_stick.file(c.settings)));
            EXPECT_EQ(live.folder().readFile(u"Einstellungen_bak.ini"_s), currentSettings);
        } else {
            EXPECT_EQ(live.folder().readFile(SETTINGS), currentSettings);
            EXPECT_FALSE(QFileInfo::exists(live.folder().file(u"Einstellungen_bak.ini"_s)));
        }
    }
}

TEST_F(BackupTest, KeepPasswordPutsTheCurrentDigestIntoTheRestoredSettings)
{
    makeCopy(u"sicherung.fdb"_s, u"sicherung.ini"_s, u"Gesichert"_s);
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "take the copy's");
        m_db.database().open();
        Settings settings = m_settings;
        ASSERT_TRUE(testsupport::succeeded(
            Backup::restoreBackup(pfad(), m_stick.file(u"sicherung.fdb"_s), keep, settings, m_connection, {})));
        Settings restored;
        leseconfig(restored, pfad(), -1);
        EXPECT_EQ(restored.SCHULE, u"Förderschule Sicherung"_s);
        EXPECT_EQ(restored.PW, passwordDigest(keep ? u"Eigenes"_s : u"Anderes"_s));
        if (keep) {
            EXPECT_EQ(settings, restored);
        }
    }
}

TEST_F(BackupTest, FailedRestorePutsEverythingBackAndReopens)
{
    makeCopy(u"sicherung.fdb"_s, u"sicherung.ini"_s, u"Gesichert"_s);
    const QByteArray previousSettings = readAll(pfad() + SETTINGS);
    struct Case
    {
        const char *what;
        QString chosen;
        std::function<void()> prepare;
        std::function<void()> cleanUp;
    };
    const QString asideSettings = pfad() + u"Einstellungen_bak.ini"_s;
    QByteArray databaseAtReopen;
    m_onOpen = [&] { databaseAtReopen = readAll(pfad() + DATABASE); };
    const Case cases[] = {
        {"the chosen file vanished", m_stick.file(u"weg.fdb"_s), [] {}, [] {}},
        // The database is already replaced when the settings cannot be moved aside.
        {"settings cannot be moved aside", m_stick.file(u"sicherung.fdb"_s),
         [&] { ASSERT_TRUE(QDir().mkpath(asideSettings + u"/inhalt"_s)); },
         [&] { ASSERT_TRUE(QDir(asideSettings).removeRecursively()); }},
        {"database cannot take the copy's place", m_stick.file(u"sicherung.fdb"_s),
         [&] { ASSERT_TRUE(QDir().mkpath(pfad() + u"schule_bak.fdb/inhalt"_s)); },
         [&] { ASSERT_TRUE(QDir(pfad() + u"schule_bak.fdb"_s).removeRecursively()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const QStringList before = listing(pfad());
        m_closed = m_opened = 0;
        Settings settings = m_settings;
        QString error;

        error = Backup::restoreBackup(pfad(), c.chosen, true, settings, m_connection, {}).text();
        EXPECT_FALSE(error.isEmpty());

        EXPECT_TRUE(error.startsWith(u"Die Daten sind nicht zurückgespielt worden:\n"_s)) << error.toStdString();
        EXPECT_TRUE(error.endsWith(u"Der bisherige Stand ist wiederhergestellt."_s)) << error.toStdString();
        EXPECT_EQ(settings, m_settings);
        EXPECT_EQ(m_closed, 1);
        EXPECT_EQ(m_opened, 1);
        EXPECT_FALSE(m_liveAtClose.isEmpty());
        EXPECT_EQ(databaseAtReopen, m_liveAtClose);
        EXPECT_EQ(readAll(pfad() + SETTINGS), previousSettings);
        EXPECT_EQ(listing(pfad()), before);
        // The program goes on with its own data.
        ASSERT_TRUE(m_db.database().isOpen());
        EXPECT_EQ(m_db.exec(u"select NAME from SCHUELER"_s).toString(), u"Bisher"_s);
        c.cleanUp();
    }
}

// Interrupted restores. A real restore process is killed at the n-th call of each system call
// that changes the data folder (strace injects SIGKILL there), for every n up to the run
// that gets through; then the program starts on the folder as a user would. Every time the
// start must find one whole database and one whole settings file of the same generation,
// and none of the restore's own files.
class InterruptedRestoreTest : public ::testing::Test
{
protected:
    static constexpr const char *SYSCALLS[] = {"rename",   "renameat", "renameat2", "unlink",
                                               "unlinkat", "rmdir",    "fsync"};

    void SetUp() override
    {
        ASSERT_EQ(QProcess::execute(u"strace"_s, {u"-o"_s, u"/dev/null"_s, u"true"_s}), 0)
            << "strace is needed to kill the restore at a chosen system call";
        writeGeneration(m_template.path(), u"Bisher"_s, u"alt"_s, u"Eigenes"_s);
        writeGeneration(m_stick.path(), u"Gesichert"_s, u"neu"_s, u"Anderes"_s);
        ASSERT_TRUE(QFile::rename(m_stick.file(DATABASE), m_stick.file(u"sicherung.fdb"_s)));
        ASSERT_TRUE(QFile::rename(m_stick.file(SETTINGS), m_stick.file(u"sicherung.ini"_s)));
    }

    // A database holding one student and a settings file naming the same school.
    static void writeGeneration(const QString &folder, const QString &student, const QString &school,
                                const QString &password)
    {
        testsupport::createDatabase(folder + DATABASE);
        {
            QSqlDatabase db = testsupport::openDatabase(u"generation"_s, folder + DATABASE);
            ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(u"insert into SCHUELER (VORNAME, NAME, ARCHIVIERT) values ('Tom', ?, 0)"_s));
            q.addBindValue(student);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"generation"_s);
        Settings settings;
        settings.SCHULE = school;
        settings.PW = passwordDigest(password);
        settings.CONVERT = QString::fromUtf16(Schema::VERSION);
        ASSERT_TRUE(schreibeconfig(settings, folder));
    }

    // A data folder below root as the program finds it (PROGRAMDATA/Kalvio), holding the
    // current generation.
    QString freshDataFolder(const TempFolder &root) const
    {
        const QString pfad = root.path() + u"Kalvio/"_s;
        EXPECT_TRUE(QDir().mkpath(pfad));
        EXPECT_TRUE(QFile::copy(m_template.file(DATABASE), pfad + DATABASE));
        EXPECT_TRUE(QFile::copy(m_template.file(SETTINGS), pfad + SETTINGS));
        return pfad;
    }

    static constexpr int KILLED = -1;

    // Runs the helper under strace, killed at the n-th call of syscall (n = 0: not killed).
    // Its exit code when it ended by itself, KILLED when the kill came first.
    static int run(const QStringList &arguments, const char *syscall, int n)
    {
        QStringList straceArguments {u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s};
        if (n > 0)
            straceArguments << u"-e"_s << u"inject=%1:signal=SIGKILL:when=%2"_s.arg(QLatin1StringView(syscall)).arg(n);
        straceArguments << QCoreApplication::applicationDirPath() + u"/RestoreProcess"_s << arguments;
        QProcess process;
        process.start(u"strace"_s, straceArguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        // strace ends the way its traced process ended: by the same signal.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() >= 128)
            return KILLED;
        return process.exitCode();
    }

    // True when the helper ran to its end with success (the kill, if any, never came).
    static bool succeeds(const QStringList &arguments, const char *syscall, int n)
    {
        return run(arguments, syscall, n) == 0;
    }

    // Starts the program's data module on the folder and returns the generation it finds
    // ("Bisher" or "Gesichert"); fails the test when the files are not whole and matching.
    static QString startAndCheck(const TempFolder &root, const QString &pfad)
    {
        const bool interrupted =
            QFileInfo::exists(pfad + u"Zurueckspielen.txt"_s) || QFileInfo::exists(pfad + u"Zurueckspielen"_s);
        testsupport::MessageCapture messages(true);
        {
            Settings settings;
            Session session;
            DataModule dm;
            EXPECT_TRUE(Startup::run(settings, session, dm, {root.path(), root.path(), root.path(), -1},
                                     {&Messages::information, &Messages::error}))
                << messages.texts().join(u'\n').toStdString();
            EXPECT_EQ(session.PFAD, pfad);
        }
        // Nothing but the live files and the previous ones kept aside.
        for (const QString &entry : listing(pfad))
            EXPECT_TRUE(
                QStringList({DATABASE, SETTINGS, u"schule_bak.fdb"_s, u"Einstellungen_bak.ini"_s}).contains(entry))
                << entry.toStdString();
        const QStringList students = studentsIn(pfad + DATABASE);
        Settings settings;
        leseconfig(settings, pfad, -1);
        // The restore keeps the password in use before it.
        EXPECT_EQ(settings.PW, passwordDigest(u"Eigenes"_s));
        if (students == QStringList {u"Bisher"_s}) {
            EXPECT_EQ(settings.SCHULE, u"alt"_s);
        } else {
            EXPECT_EQ(students, QStringList {u"Gesichert"_s});
            EXPECT_EQ(settings.SCHULE, u"neu"_s);
        }
        // The user learns whether the interrupted restore took place.
        const QString told = interrupted
            ? (students.value(0) == u"Gesichert"_s
                   ? u"Das unterbrochene Zurückspielen der Daten ist jetzt abgeschlossen worden."_s
                   : u"Das Zurückspielen der Daten ist unterbrochen worden; es gilt der bisherige Stand."_s)
            : QString();
        EXPECT_EQ(messages.texts().filter(u"Zurückspielen"_s), told.isEmpty() ? QStringList() : QStringList {told});
        return students.value(0);
    }

    TempFolder m_template;
    TempFolder m_stick;
};

TEST_F(InterruptedRestoreTest, NextStartFindsOneWholeGenerationWhereverTheRestoreWasKilled)
{
    QStringList generationsAfterKill;
    for (const char *syscall : SYSCALLS) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(syscall) + " #" + std::to_string(n));
            ASSERT_LT(n, 60) << "the restore never got through";
            TempFolder root;
            const QString pfad = freshDataFolder(root);
            const bool finished = succeeds({u"restore"_s, pfad, m_stick.file(u"sicherung.fdb"_s)}, syscall, n);
            const QString generation = startAndCheck(root, pfad);
            if (finished) {
                EXPECT_EQ(generation, u"Gesichert"_s);
                break;
            }
            generationsAfterKill.append(generation);
        }
    }
    // The kills fell both before and after the point from which a restore is carried through.
    EXPECT_TRUE(generationsAfterKill.contains(u"Bisher"_s));
    EXPECT_TRUE(generationsAfterKill.contains(u"Gesichert"_s));
}

TEST_F(InterruptedRestoreTest, UndoOfAFailedRestoreKilledAnywhereLeavesWholeFiles)
{
    // A directory in the place of Einstellungen_bak.ini stops the restore after the database
    // has been switched, so the restore undoes the switch; the process is killed anywhere
    // on its way. The user then clears the obstacle and starts the program.
    QStringList generationsAfterKill;
    for (const char *syscall : SYSCALLS) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(syscall) + " #" + std::to_string(n));
            ASSERT_LT(n, 60) << "the restore never got to its end";
            TempFolder root;
            const QString pfad = freshDataFolder(root);
            ASSERT_TRUE(QDir().mkpath(pfad + u"Einstellungen_bak.ini/inhalt"_s));
            const int status = run({u"restore"_s, pfad, m_stick.file(u"sicherung.fdb"_s)}, syscall, n);
            ASSERT_TRUE(QDir(pfad + u"Einstellungen_bak.ini"_s).removeRecursively());
            const QString generation = startAndCheck(root, pfad);
            if (status != KILLED) {
                EXPECT_EQ(status, 2) << "the restore must report its failure";
                EXPECT_EQ(generation, u"Bisher"_s);
                break;
            }
            generationsAfterKill.append(generation);
        }
    }
    // Killed on the way forward, the next start completes the restore; killed on the way
    // back, it completes the undo.
    EXPECT_TRUE(generationsAfterKill.contains(u"Bisher"_s));
    EXPECT_TRUE(generationsAfterKill.contains(u"Gesichert"_s));
}

TEST_F(InterruptedRestoreTest, RecoveryKilledInTurnIsCompletedByTheNextStart)
{
    // Kill the restore at each of its renames; wherever that leaves a marker, kill the
    // recovery at each of its renames too, then start.
    int recoveriesKilled = 0;
    for (int restoreKill = 1;; ++restoreKill) {
        ASSERT_LT(restoreKill, 60);
        TempFolder probe;
        const QString probePfad = freshDataFolder(probe);
        if (succeeds({u"restore"_s, probePfad, m_stick.file(u"sicherung.fdb"_s)}, "rename", restoreKill))
            break;
        if (!QFileInfo::exists(probePfad + u"Zurueckspielen.txt"_s))
            continue;
        for (int recoveryKill = 1;; ++recoveryKill) {
            SCOPED_TRACE("restore killed at rename #" + std::to_string(restoreKill) + ", recovery at rename #"
                         + std::to_string(recoveryKill));
            ASSERT_LT(recoveryKill, 20);
            TempFolder root;
            const QString pfad = freshDataFolder(root);
            ASSERT_FALSE(succeeds({u"restore"_s, pfad, m_stick.file(u"sicherung.fdb"_s)}, "rename", restoreKill));
            const bool recovered = succeeds({u"recover"_s, pfad}, "rename", recoveryKill);
            const QString generation = startAndCheck(root, pfad);
            // Once the marker is written, the restore goes through.
            EXPECT_EQ(generation, u"Gesichert"_s);
            if (recovered)
                break;
            ++recoveriesKilled;
        }
    }
    EXPECT_GT(recoveriesKilled, 0);
}

} // namespace
