#include "data/DataModule.h"

#include "app/Login.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/platform.h"
#include "config/Backup.h"
#include "config/ErrorText.h"
#include "config/Settings.h"
#include "config/Utils.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/StartupBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString DATABASE_FILE = u"SCHULE.FDB"_s;
const QString FALLBACK_DATA_SUBFOLDER = u"Kalvio"_s;

bool hasFolderPart(const QString &path)
{
    return path.contains(u'\\') || path.contains(u'/');
}

} // namespace

DataModule::Environment DataModule::systemEnvironment(int defaultPrinterIndex)
{
    return {platform::programFolder(), platform::GetPathToAppdata(), platform::installedProgramFolder(),
            defaultPrinterIndex};
}

DataModule::DataModule(Settings &settings, Session &session)
    : m_settings(settings)
    , m_session(session)
    , m_connectionName(u"kalvio-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

DataModule::~DataModule()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QSqlDatabase DataModule::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool DataModule::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QString DataModule::dataFolder(const Environment &environment)
{
    if (QFileInfo(environment.programFolder + DATABASE_FILE).isFile())
        return environment.programFolder;
    return environment.appDataFolder + FALLBACK_DATA_SUBFOLDER + platform::separator();
}

QString DataModule::completedLogo(const QString &logo, const QString &pfad, const QString &installFolder)
{
    if (hasFolderPart(logo))
        return logo;
    if (QFileInfo::exists(pfad + logo))
        return pfad + logo;
    return installFolder + logo;
}

QString DataModule::databasePath(const Settings &settings, const QString &pfad)
{
    if (settings.PFAD_DB.isEmpty())
        return pfad + DATABASE_FILE;
    // The folder may name a path on the server, written with the server's separators.
    const QString separator = settings.PFAD_DB.contains(u'\\') ? u"\\"_s : platform::separator();
    return settings.PFAD_DB + separator + DATABASE_FILE;
}

bool DataModule::create(const Environment &environment)
{
    if (isOpen()) {
        Messages::information(u"Achtung dmConnection aktiv"_s);
        database().close();
    }

    m_session.PFAD = dataFolder(environment);
    m_session.VERSIONSNUMMER = platform::GetCurrentVersion();

    // A restore stopped half-way (the program was killed, the power went) is finished or
    // undone before anything reads the settings or opens the database.
    Backup::RestoreRecovery recovery = Backup::RestoreRecovery::None;
    QString recoveryError;
    if (!Backup::finishInterruptedRestore(m_session.PFAD, &recovery, &recoveryError)) {
        Messages::error(recoveryError);
        return false;
    }
    if (recovery == Backup::RestoreRecovery::Completed)
        Messages::information(u"Das unterbrochene Zurückspielen der Daten ist jetzt abgeschlossen worden."_s);
    else if (recovery == Backup::RestoreRecovery::RolledBack)
        Messages::information(u"Das Zurückspielen der Daten ist unterbrochen worden; es gilt der bisherige Stand."_s);

    const QString settingsFile = m_session.PFAD + QString::fromUtf16(SETTINGS_FILE_NAME);
    const bool newInstallation =
        !QFileInfo::exists(settingsFile) && !QFileInfo::exists(m_session.PFAD + DATABASE_FILE);

    const QString problems = leseconfig(m_settings, m_session.PFAD, environment.defaultPrinterIndex);
    if (!problems.isEmpty())
        Messages::error(problems);

    if (newInstallation && !createNewInstallation(m_session.PFAD + DATABASE_FILE))
        return false;

    m_settings.LOGO = completedLogo(m_settings.LOGO, m_session.PFAD, environment.installFolder);

    if (m_settings.DATENBANKSERVER.isEmpty()) {
        QString backupError;
        switch (StartupBackup::run(m_settings.BACKUP_NR, m_session.PFAD, &backupError)) {
        case StartupBackup::Outcome::NotDue:
            break;
        case StartupBackup::Outcome::Taken:
            Messages::information(u"Bitte erstellen Sie ein Backup auf einen USB-Stick(unter Einstellungen)"_s);
            break;
        case StartupBackup::Outcome::Failed:
            Messages::error(backupError);
            break;
        }
    }

    QString writeError;
    if (!schreibeconfig(m_settings, m_session.PFAD, &writeError))
        Messages::error(writeError);

    if (!openConnection())
        return false;

    // A database made just now has the current layout already. A failed upgrade has been
    // shown to the user; the start goes on with the layout the database has.
    if (!newInstallation)
        SchemaUpgrade::run(database(), m_settings, m_session.PFAD);
    return true;
}

bool DataModule::createNewInstallation(const QString &databaseFile)
{
    if (!QDir().mkpath(m_session.PFAD)) {
        Messages::error(u"Der Datenordner %1 kann nicht angelegt werden."_s.arg(m_session.PFAD));
        return false;
    }
    QString error;
    if (!Schema::createDatabase(databaseFile, &error)) {
        Messages::error(u"Die Datenbank %1 kann nicht angelegt werden:\n%2"_s.arg(databaseFile, error));
        return false;
    }
    m_settings.CONVERT = QString::fromUtf16(Schema::VERSION);
    m_settings.PW = passwordDigest(Login::firstDefaultPassword());
    return true;
}

bool DataModule::openConnection()
{
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(u"QIBASE"_s, m_connectionName);
    db.setHostName(m_settings.DATENBANKSERVER);
    db.setDatabaseName(databasePath(m_settings, m_session.PFAD));
    db.setUserName(databaseUser(m_settings));
    db.setPassword(databasePassword(m_settings));
    db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
    if (db.open()) {
        // The embedded engine has just taken SIGINT and SIGTERM for itself; the program ends
        // on them in its own way, saving first.
        platform::reclaimTerminationSignals();
        return true;
    }
    Messages::error(
        u"Die Datenbank kann nicht geöffnet werden:\n%1"_s.arg(ErrorText::explained(db.lastError().text())));
    return false;
}
