#pragma once

#include "base/Outcome.h"

#include <QString>
#include <QStringList>

// The folder in which the user last saved or opened a file of each kind, kept in the
// settings file (section "Ordner", one key per kind) so that the next file dialog of the
// kind opens there. A dialog starts from proposal(): the proposed name in that folder, or in
// the user's documents folder, never in the program's working folder. Lines of the settings
// file that belong to other keys stay as they are.
namespace FileFolders {

enum class Kind {
    Backup, // key "Backup": user backups of the database
    Export, // key "Export": exchange archives
    Print, // key "Druck": PDF and RTF files of the printed forms
    Picture, // key "Bild": logo pictures
};

// The remembered folder of the kind (with separator), or empty when none is stored or the
// stored one no longer exists.
QString last(const QString &pfad, Kind kind);

// Remembers the folder of file for its kind in the settings file of the data folder pfad.
// A failure, with the reason, when the settings file cannot be read or written.
Outcome<> remember(const QString &pfad, Kind kind, const QString &file);

// Where a file dialog for a file called name starts.
QString proposal(const QString &pfad, Kind kind, const QString &name);

// A file name made of parts joined by "_", safe on every file system the program meets
// (including USB sticks formatted on Windows): umlauts and ß are written out ("ä" as "ae"),
// blanks become "_", characters that Windows forbids in names ("/", ":", "*" …) and
// control characters become "-"; empty parts are left out. Dots and blanks are trimmed from
// the ends. No extension is added.
QString safeFileName(const QStringList &parts);

} // namespace FileFolders
