#include "app/Startup.h"

#include "base/Login.h"
#include "base/Outcome.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "base/platform.h"
#include "config/Backup.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/StartupBackup.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Startup {

namespace {

const QString DATABASE_FILE = QString::fromUtf16(DataModule::DATABASE_FILE);
const QString FALLBACK_DATA_SUBFOLDER = u"Kalvio"_s;

bool hasFolderPart(const QString &path)
{
    return path.contains(u'\\') || path.contains(u'/');
}

// The database of a new installation, with the first default password: the user is asked
// to change it after the first login.
bool createNewInstallation(Settings &settings, const QString &pfad, const Tell &tell)
{
    if (!QDir().mkpath(pfad)) {
        tell.error(u"Der Datenordner %1 kann nicht angelegt werden."_s.arg(pfad));
        return false;
    }
    const QString databaseFile = pfad + DATABASE_FILE;
    if (const Outcome<> created = Schema::createDatabase(databaseFile); !created) {
        tell.error(u"Die Datenbank %1 kann nicht angelegt werden:\n%2"_s.arg(databaseFile, created.text()));
        return false;
    }
    settings.CONVERT = QString::fromUtf16(Schema::VERSION);
    settings.PW = passwordDigest(Login::firstDefaultPassword());
    return true;
}

// An outcome told as Messages::show shows one: its notes, then its failure. Its ok().
bool told(const Tell &tell, const OutcomeReport &outcome)
{
    for (const QString &note : outcome.notes())
        tell.information(note);
    if (!outcome)
        tell.error(outcome.text());
    return outcome.ok();
}

} // namespace

Environment systemEnvironment(int defaultPrinterIndex)
{
    return {platform::programFolder(), platform::GetPathToAppdata(), platform::installedProgramFolder(),
            defaultPrinterIndex};
}

QString dataFolder(const Environment &environment)
{
    if (QFileInfo(environment.programFolder + DATABASE_FILE).isFile())
        return environment.programFolder;
    return environment.appDataFolder + FALLBACK_DATA_SUBFOLDER + platform::separator();
}

SingleInstance::Scope singleCopyScope(const Environment &environment)
{
    const QString pfad = dataFolder(environment);
    Settings stored;
    leseconfig(stored, pfad, environment.defaultPrinterIndex);
    return {pfad, stored.DATENBANKSERVER.isEmpty() ? QString() : platform::accountId()};
}

QString completedLogo(const QString &logo, const QString &pfad, const QString &installFolder)
{
    if (hasFolderPart(logo))
        return logo;
    if (QFileInfo::exists(pfad + logo))
        return pfad + logo;
    return installFolder + logo;
}

bool run(Settings &settings, Session &session, DataModule &dataModule, const Environment &environment, const Tell &tell)
{
    if (dataModule.isOpen()) {
        tell.information(u"Achtung dmConnection aktiv"_s);
        dataModule.database().close();
    }

    session.PFAD = dataFolder(environment);
    session.VERSIONSNUMMER = platform::GetCurrentVersion();

    // A restore stopped half-way (the program was killed, the power went) is finished or
    // undone before anything reads the settings or opens the database.
    const Outcome<Backup::RestoreRecovery> recovered = Backup::finishInterruptedRestore(session.PFAD);
    if (!told(tell, recovered))
        return false;
    const Backup::RestoreRecovery recovery = recovered.value();
    if (recovery == Backup::RestoreRecovery::Completed)
        tell.information(u"Das unterbrochene Zurückspielen der Daten ist jetzt abgeschlossen worden."_s);
    else if (recovery == Backup::RestoreRecovery::RolledBack)
        tell.information(u"Das Zurückspielen der Daten ist unterbrochen worden; es gilt der bisherige Stand."_s);

    const QString settingsFile = session.PFAD + QString::fromUtf16(SETTINGS_FILE_NAME);
    const bool newInstallation = !QFileInfo::exists(settingsFile) && !QFileInfo::exists(session.PFAD + DATABASE_FILE);

    const QString problems =
        leseconfig(settings, session.PFAD, environment.defaultPrinterIndex, session.startedAt.date());
    if (!problems.isEmpty())
        tell.error(problems);

    if (newInstallation && !createNewInstallation(settings, session.PFAD, tell))
        return false;

    settings.LOGO = completedLogo(settings.LOGO, session.PFAD, environment.installFolder);

    if (settings.DATENBANKSERVER.isEmpty()) {
        const Outcome<bool> taken = StartupBackup::run(settings.BACKUP_NR, session.PFAD);
        if (told(tell, taken) && taken.value())
            tell.information(u"Bitte erstellen Sie ein Backup auf einen USB-Stick(unter Einstellungen)"_s);
    }

    told(tell, schreibeconfig(settings, session.PFAD));

    if (!told(tell, dataModule.open(settings, session.PFAD)))
        return false;
    // The embedded engine has just taken SIGINT and SIGTERM for itself; the program ends on
    // them in its own way, saving first.
    platform::reclaimTerminationSignals();

    // A database made just now has the current layout already. A failed upgrade is shown;
    // the start goes on with the layout the database has.
    if (!newInstallation)
        told(tell, SchemaUpgrade::run(dataModule.database(), settings, session.PFAD, tell.information));
    return true;
}

} // namespace Startup
