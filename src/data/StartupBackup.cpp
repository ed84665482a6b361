#include "data/StartupBackup.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace StartupBackup {

namespace {

constexpr int STARTS_WITHOUT_BACKUP = 8;

struct BackupFile
{
    QString (*name)(int generation);
    const char16_t *source;
};

const BackupFile FILES[] = {
    {databaseBackupName, u"SCHULE.FDB"},
    {settingsBackupName, u"Einstellungen.ini"},
};

// Copies through a temporary file so that a failed copy leaves the old target in place.
void copyOver(const QString &source, const QString &target)
{
    const QString temporary = target + u".tmp"_s;
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return;
    QFile::remove(target);
    if (!QFile::rename(temporary, target))
        QFile::remove(temporary);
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

bool run(int &backupNr, const QString &pfad)
{
    ++backupNr;
    if (backupNr <= STARTS_WITHOUT_BACKUP)
        return false;
    backupNr = 0;
    for (const BackupFile &file : FILES) {
        QFile::remove(pfad + file.name(GENERATIONS));
        for (int n = GENERATIONS - 1; n >= 1; --n)
            QFile::rename(pfad + file.name(n), pfad + file.name(n + 1));
        copyOver(pfad + QString::fromUtf16(file.source), pfad + file.name(1));
    }
    return true;
}

} // namespace StartupBackup
