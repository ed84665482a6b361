#pragma once

#include <QString>

// The folder in which the user last saved a file of each kind, kept in the settings file
// (section "Ordner", one key per kind) so that the next save dialog opens there. A save
// dialog starts from proposal(): the proposed name in that folder, or in the user's
// documents folder, never in the program's working folder. Lines of the settings file
// that belong to other keys stay as they are.
namespace FileFolders {

enum class Kind {
    Backup, // key "Backup": user backups of the database
    Export, // key "Export": exchange archives
};

// The remembered folder of the kind (with separator), or empty when none is stored or the
// stored one no longer exists.
QString last(const QString &pfad, Kind kind);

// Remembers the folder of file for its kind in the settings file of the data folder pfad.
// False, with the reason, when the settings file cannot be read or written.
bool remember(const QString &pfad, Kind kind, const QString &file, QString *error = nullptr);

// Where a save dialog for a file called name starts.
QString proposal(const QString &pfad, Kind kind, const QString &name);

} // namespace FileFolders
