#pragma once

#include "base/Outcome.h"

#include <QString>

// The rotating start-up backup of a local database: every ninth start copies SCHULE.FDB
// and Einstellungen.ini of the data folder into generation 1 of nine, after moving the
// older generations one step down. Both copies are made first, beside the generations;
// only when both are complete do the generations move and the copies take the place of
// generation 1. A copy that fails (full disk, read-only folder) leaves every generation as
// it was and comes back with its reason; the next start tries again. A missing generation
// leaves a gap that later rotations move along.
namespace StartupBackup {

inline constexpr int GENERATIONS = 9;

QString databaseBackupName(int generation);
QString settingsBackupName(int generation);

// Advances backupNr for this start; a stored value outside 0 to 8 counts as 0. True when
// generation 1 is new (the caller asks the user for a backup on a removable drive), false
// when this start takes no backup. A failure, due but no backup taken and every generation
// as it was, says why in German.
::Outcome<bool> run(int &backupNr, const QString &pfad);

} // namespace StartupBackup
