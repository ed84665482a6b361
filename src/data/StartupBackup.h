#pragma once

#include <QString>

// The rotating start-up backup of a local database: every ninth start copies SCHULE.FDB
// and Einstellungen.ini of the data folder into generation 1 of nine, after moving the
// older generations one step down. File errors are ignored on purpose: a missing
// generation leaves a gap, a failed copy keeps the previous generation 1.
namespace StartupBackup {

inline constexpr int GENERATIONS = 9;

QString databaseBackupName(int generation);
QString settingsBackupName(int generation);

// Advances backupNr for this start. Returns true when this start took a backup (the
// caller then asks the user to make one on a removable drive).
bool run(int &backupNr, const QString &pfad);

} // namespace StartupBackup
