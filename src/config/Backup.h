#pragma once

#include "base/Outcome.h"

#include <QDate>
#include <QString>

#include <functional>

struct Settings;

// The user's backup of the local database and its settings file to a file of their choice
// (normally on a USB stick), and the restore of such a copy into the data folder.
// The database file is only ever copied while the program's connection is closed; both
// routines close it through the connection handed in. Every copy goes through a temporary
// file that replaces the target only when complete, so a failure never leaves half a file.
// Failures come back as a German text; the restore then puts the previous files back.
namespace Backup {

// How the routines reach the program's one database connection.
struct Connection
{
    std::function<void()> closeDatabase;
    // Opens the connection again with its previous parameters; a failure with the client's
    // text.
    std::function<Outcome<>()> openDatabase;
};

// Called while copying with the bytes copied so far and the bytes to copy in all.
using Progress = std::function<void(qint64 done, qint64 total)>;

// The names of the live files inside the data folder and of the copies a restore keeps.
inline constexpr char16_t DATABASE_FILE[] = u"SCHULE.FDB";
inline constexpr char16_t DATABASE_ASIDE_FILE[] = u"schule_bak.fdb";
inline constexpr char16_t SETTINGS_ASIDE_FILE[] = u"Einstellungen_bak.ini";

// "Kalvio_Backup_" + date as dd.MM.yyyy + ".fdb": the name the save dialog proposes.
QString proposedBackupName(const QDate &today);

// The chosen backup name with ".fdb" appended unless it already ends so (any letter case).
QString completedBackupName(const QString &chosen);

// The settings copy that belongs to a database copy: its extension ".fdb" (any letter case)
// replaced by ".ini". Empty when the name does not end in ".fdb".
QString settingsCopyName(const QString &databaseCopy);

// Copies pfad + SCHULE.FDB to target and pfad + Einstellungen.ini to settingsCopyName(target)
// (target must end in ".fdb"), with the connection closed for the copy and opened again
// afterwards. Existing copies of the same names are replaced only by complete new ones.
// A failure names the reason in German.
Outcome<> createBackup(const QString &pfad, const QString &target, const Connection &connection,
                       const Progress &progress);

// Restores a copy made by createBackup: closes the connection, moves pfad + SCHULE.FDB aside
// to schule_bak.fdb and puts the chosen file in its place; when a settings copy belongs to
// the chosen file, moves Einstellungen.ini aside to Einstellungen_bak.ini in the same way and
// takes the copy. With keepPassword the settings are then read from the restored file, get
// the current password digest back and are written again; settings then hold the restored
// values. On success the connection stays closed: the program must end.
// On failure every file and settings is put back as it was, the connection is opened again
// and the result is a failure with a German text naming the reason.
//
// The switch is safe at every instant: the new files are first copied whole into the folder
// pfad + "Zurueckspielen"; then the marker pfad + "Zurueckspielen.txt" (written through
// QSaveFile and synced) names the files being switched and the direction; each live file
// then moves aside and its new one takes its place, each move a single rename; at last the
// folder and the marker go. When a move fails, the marker turns to "back" and every file
// returns the same way. A process stopped at any point leaves what
// finishInterruptedRestore() completes at the next start.
Outcome<> restoreBackup(const QString &pfad, const QString &chosen, bool keepPassword, Settings &settings,
                        const Connection &connection, const Progress &progress);

enum class RestoreRecovery {
    None, // no restore was interrupted
    Completed, // the interrupted restore has been carried out: the restored files are live
    RolledBack, // the interrupted restore has been undone: the previous files are live
};

// Run at start before anything reads the settings or opens the database. A restore stopped
// before its marker was written is thrown away (nothing live had changed); one stopped after
// it is carried through in the marker's direction, file by file. Every step checks where
// each file is, so a recovery stopped half-way is simply run again at the next start.
// A failure with a German text when a file cannot be moved; the marker then stays.
Outcome<RestoreRecovery> finishInterruptedRestore(const QString &pfad);

} // namespace Backup
