/*
 * Counts program starts in the caller's backupNr and, when a backup is due, works through FILES
 * twice. The first pass copies each source to a pending name; the second shifts the numbered
 * generations and renames the pending copies to generation 1. The slow step that needs disk space
 * is thus over before an existing backup is touched.
 */
#include "data/StartupBackup.h"

#include "base/ErrorText.h"
#include "base/SafeFile.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace StartupBackup {

namespace {

// Counting from 0, eight starts raise the counter to 1 through 8 and return early; the ninth
// raises it to 9 and is due.
constexpr int STARTS_WITHOUT_BACKUP = 8;

// Pairs a source file with the function that numbers its copies, so that run() handles both files
// in the same loops.
struct BackupFile
{
    QString (*name)(int generation);
    const char16_t *source;
};

const BackupFile FILES[] = {
    {databaseBackupName, u"SCHULE.FDB"},
    {settingsBackupName, u"Einstellungen.ini"},
};

// The complete copy that waits beside generation 1 until it may take its place.
QString pendingName(const BackupFile &file)
{
    return file.name(1) + u".neu"_s;
}

void removePending(const QString &pfad)
{
    for (const BackupFile &file : FILES)
        QFile::remove(pfad + pendingName(file));
}

::Outcome<bool> failed(const QString &reason)
{
    return ::Outcome<bool>::failure(u"Die Sicherung beim Programmstart wurde nicht angelegt; die bisherigen "
                                    u"Sicherungen sind erhalten.\n%1"_s.arg(reason));
}

} // namespace

QString databaseBackupName(int generation)
{
    return u"SCHULE_bak_%1.FDB"_s.arg(generation);
}

QString settingsBackupName(int generation)
{
    return u"Einstellungen_bak_%1.ini"_s.arg(generation);
}

::Outcome<bool> run(int &backupNr, const QString &pfad)
{
    // A value edited by hand or run over (2147483647 + 1 is negative) would otherwise put the
    // next backup off for ever.
    if (backupNr < 0 || backupNr > STARTS_WITHOUT_BACKUP)
        backupNr = 0;
    ++backupNr;
    if (backupNr <= STARTS_WITHOUT_BACKUP)
        return false;

    for (const BackupFile &file : FILES) {
        const QString source = pfad + QString::fromUtf16(file.source);
        if (const Outcome<> copied = SafeFile::copy(source, pfad + pendingName(file)); !copied) {
            // The database copy may already be complete when the settings copy fails, so the
            // pending names of both files are cleared.
            removePending(pfad);
            // The backup stays due, so that the next start tries again.
            backupNr = STARTS_WITHOUT_BACKUP;
            return failed(u"%1 konnte nicht kopiert werden: %2"_s.arg(source, copied.text()));
        }
    }

    backupNr = 0;
    for (const BackupFile &file : FILES) {
        // QFile::rename() does not overwrite an existing file, so the oldest generation goes first
        // and the loop runs downwards: 8 becomes 9, then 7 becomes 8, until 1 becomes 2 and its
        // name is free.
        QFile::remove(pfad + file.name(GENERATIONS));
        for (int n = GENERATIONS - 1; n >= 1; --n)
            QFile::rename(pfad + file.name(n), pfad + file.name(n + 1));
        // Renamed through an object, not the static function, because the reason for a failure is
        // read from it below.
        QFile pending(pfad + pendingName(file));
        if (!pending.rename(pfad + file.name(1))) {
            removePending(pfad);
            return failed(u"%1 konnte nicht umbenannt werden: %2"_s.arg(pending.fileName(),
                                                                        ErrorText::explained(pending.errorString())));
        }
    }
    return true;
}

} // namespace StartupBackup
