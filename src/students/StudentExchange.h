#pragma once

#include "base/Outcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// Moving students between installations through the exchange archive (ExchangeArchive.h):
// the export of one student or of all students not archived, and the import that adds the
// students an installation does not have yet and updates the ones it has, recognising them
// by the identity hash. Nothing here shows a message or a dialog: results come back as
// values with German texts, and the window turns them into message boxes.
namespace StudentExchange {

inline const QString EXPORT_WARNING =
    QStringLiteral("ACHTUNG: Achten Sie darauf die gleiche Version beim Im/Export zu haben!");
inline const QString NO_STUDENTS = QStringLiteral("Keine Schüler zum Export vorhanden(sind archiviert)");
inline const QString ALL_EXPORTED = QStringLiteral("Alle Schüler mit Daten sind exportiert worden");
inline const QString IMPORT_WARNING =
    QStringLiteral("ACHTUNG: Wenn Daten schon vorhanden sind, werden diese überschrieben!");
inline const QString IMPORTED = QStringLiteral("Daten sind importiert worden");
inline const QString FILE_FILTER = QStringLiteral("Datenbanken (*.zfdb)");
inline const QString SUFFIX = QStringLiteral("zfdb");

// "Schüler " + name + " ist exportiert worden"
QString studentExported(const QString &name);

// The warning for an archive written by another version of the program.
QString versionWarning(const QString &archiveVersion);

// The proposed archive name: "export_" + name + "_" + vorname + "_" + date + ".zfdb" for one
// student, "export_" + date + ".zfdb" for all (studentId 0); the date as dd.MM.yyyy.
QString proposedFileName(int studentId, const QString &vorname, const QString &name, QDate today);

// What a long export or import reports to the one who shows it (the work knows no windows):
// done of total units of work are done (total may be 0 when an archive states no sizes).
// Called often; false asks to stop. The import then stops and imports nothing; the export
// offers no stop and goes on.
using Progress = std::function<bool(qint64 done, qint64 total)>;

enum class ExportResult { Exported, NoStudents };

// Export_Schueler: writes the archive of the student studentId, or of every student not
// archived when studentId is 0, to target. The tables are read in one snapshot, each one's
// rows streamed into its archive entry while they are read, encrypted with password; the
// archive is written to a temporary file beside target and replaces target only when it is
// complete, so a failure leaves target as it was. NoStudents when there is no student to
// export (then no archive is written); a failure with a German text.
Outcome<ExportResult> Export_Schueler(const QSqlDatabase &database, int studentId, const QString &target,
                                      const QString &password, const Progress &progress);

struct ImportHooks
{
    // Called when the archive's version line differs from the program's; the import goes on.
    std::function<void(const QString &archiveVersion)> versionDiffers;
    Progress progress = {};
};

// Imports the archive at path: every student table in list order, the students matched by
// identity hash, LEBENSLAUF, SCHULJAHRE and UMFELD replaced, the other tables matched by
// student and half-year; new rows take their keys from the tables' generators. The whole
// import is one transaction: a damaged archive, a wrong password, a missing table file, a
// table file that does not fit its table or is out of proportion to the students the
// archive holds, a database error, or a cancel through the progress leaves the receiving
// database as it was and is a failure with a German text naming the table. Any number of
// students is imported. The table files are read as streams: the memory an import needs
// does not grow with the archive (one row and a block of inflated bytes at a time, besides
// the look-up of the receiving keys of one table and the map of the students' keys). The
// rows are written through the client API (FbClient) on the attachment of database.
Outcome<> importStudents(const QSqlDatabase &database, const QString &path, const QString &password,
                         const ImportHooks &hooks);

} // namespace StudentExchange
