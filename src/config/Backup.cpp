#include "config/Backup.h"

#include "base/ErrorText.h"
#include "base/SafeFile.h"
#include "base/Settings.h"
#include "base/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

#include <memory>
#include <system_error>
#include <vector>

using namespace Qt::StringLiterals;

namespace Backup {

namespace {

constexpr qint64 CHUNK_SIZE = qint64(1) << 20;
const QString DATABASE_SUFFIX = u".fdb"_s;
const QString SETTINGS_SUFFIX = u".ini"_s;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// One file to copy: the source is read into a temporary file beside the target, which
// takes the target's place only on commit.
struct StagedCopy
{
    QString source;
    QString target;
    std::unique_ptr<QSaveFile> file;
};

qint64 totalSize(const std::vector<StagedCopy> &copies)
{
    qint64 total = 0;
    for (const StagedCopy &copy : copies)
        total += QFileInfo(copy.source).size();
    return total;
}

bool stage(StagedCopy &copy, qint64 &done, qint64 total, const Progress &progress, QString *error)
{
    if (!QFileInfo(copy.source).isFile())
        return ErrorText::failWith(error, u"Die Datei %1 ist nicht vorhanden."_s.arg(native(copy.source)));
    QFile in(copy.source);
    if (!in.open(QIODevice::ReadOnly))
        return ErrorText::failWith(error,
                                   u"Die Datei %1 kann nicht gelesen werden (%2)."_s.arg(
                                       native(copy.source), ErrorText::explained(in.errorString())));
    copy.file = std::make_unique<QSaveFile>(copy.target);
    QSaveFile &out = *copy.file;
    const auto writeFailed = [&] {
        return ErrorText::failWith(error,
                                   u"Die Datei %1 kann nicht geschrieben werden (%2)."_s.arg(
                                       native(copy.target), ErrorText::explained(out.errorString())));
    };
    // Unbuffered: Qt 6.4 loses a failed flush of the write buffer inside commit() and then
    // reports a short copy as complete.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeFailed();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(CHUNK_SIZE);
        if (chunk.isEmpty())
            break;
        // A write that is cut short is followed by one that fails with the reason.
        for (qint64 written = 0; written < chunk.size();) {
            const qint64 n = out.write(chunk.constData() + written, chunk.size() - written);
            if (n <= 0)
                return writeFailed();
            written += n;
        }
        done += chunk.size();
        if (progress)
            progress(done, total);
    }
    if (in.error() != QFileDevice::NoError)
        return ErrorText::failWith(error,
                                   u"Die Datei %1 kann nicht gelesen werden (%2)."_s.arg(
                                       native(copy.source), ErrorText::explained(in.errorString())));
    return true;
}

bool stageAll(std::vector<StagedCopy> &copies, const Progress &progress, QString *error)
{
    const qint64 total = totalSize(copies);
    qint64 done = 0;
    if (progress)
        progress(0, total);
    for (StagedCopy &copy : copies)
        if (!stage(copy, done, total, progress, error))
            return false;
    return true;
}

bool commit(StagedCopy &copy, QString *error)
{
    if (copy.file->commit())
        return true;
    return ErrorText::failWith(error,
                               u"Die Datei %1 kann nicht geschrieben werden (%2)."_s.arg(
                                   native(copy.target), ErrorText::explained(copy.file->errorString())));
}

// The settings copy beside a chosen database copy, found whatever the letter case of its
// extension is; the exact spelling wins.
QString existingSettingsCopy(const QString &chosen)
{
    const QString expected = settingsCopyName(chosen);
    if (expected.isEmpty())
        return {};
    if (QFileInfo(expected).isFile())
        return expected;
    const QFileInfo info(expected);
    const QDir folder = info.dir();
    const QString wanted = info.fileName();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0 && name.startsWith(info.completeBaseName()))
            return folder.filePath(name);
    return {};
}

// The restore's own files in the data folder: the folder the new files are copied into
// first, and the marker that says a switch of live files is under way and which way.
const QString STAGING_FOLDER = u"Zurueckspielen"_s;
const QString MARKER_FILE = u"Zurueckspielen.txt"_s;
const QString MARKER_FORWARD = u"vorwaerts"_s;
const QString MARKER_BACKWARD = u"zurueck"_s;

// A live file that a restore replaces: its name in the data folder (and in the staging
// folder) and the name the previous one keeps beside it.
struct LiveFile
{
    QString name;
    QString aside;
};

LiveFile databaseFile()
{
    return {QString::fromUtf16(DATABASE_FILE), QString::fromUtf16(DATABASE_ASIDE_FILE)};
}

LiveFile settingsFile()
{
    return {QString::fromUtf16(SETTINGS_FILE_NAME), QString::fromUtf16(SETTINGS_ASIDE_FILE)};
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// Renames in one step, replacing an existing file of the new name, so that the file is
// under exactly one of its names at every instant.
bool moveFile(const QString &from, const QString &to, QString *error)
{
    std::error_code code;
    std::filesystem::rename(fsPath(from), fsPath(to), code);
    if (!code)
        return true;
    return ErrorText::failWith(error,
                               u"Die Datei %1 kann nicht in %2 umbenannt werden (%3)."_s.arg(
                                   native(from), native(to), QString::fromLocal8Bit(code.message())));
}

// One file forward: while the new file still waits in the staging folder, the live one
// (if it is still there) goes aside and the new one takes its place.
bool switchForward(const QString &pfad, const LiveFile &file, QString *error)
{
    const QString staged = pfad + STAGING_FOLDER + u'/' + file.name;
    const QString live = pfad + file.name;
    if (!exists(staged))
        return true;
    if (exists(live) && !moveFile(live, pfad + file.aside, error))
        return false;
    return moveFile(staged, live, error);
}

// One file backward: a new file in the live place goes back into the staging folder, then
// the previous one comes back from aside.
bool switchBackward(const QString &pfad, const LiveFile &file, QString *error)
{
    const QString staged = pfad + STAGING_FOLDER + u'/' + file.name;
    const QString live = pfad + file.name;
    const QString aside = pfad + file.aside;
    if (!exists(staged) && exists(live) && !moveFile(live, staged, error))
        return false;
    if (!exists(live) && exists(aside))
        return moveFile(aside, live, error);
    return true;
}

bool writeMarker(const QString &pfad, const QString &direction, const QList<LiveFile> &files, QString *error)
{
    QString text = u"Richtung="_s + direction + u'\n';
    for (const LiveFile &file : files)
        text += u"Datei="_s + file.name + u'\n';
    QString reason;
    if (!SafeFile::write(pfad + MARKER_FILE, text.toUtf8(), &reason))
        return ErrorText::failWith(
            error, u"Die Datei %1 kann nicht geschrieben werden (%2)."_s.arg(native(pfad + MARKER_FILE), reason));
    // The marker must be on the disk before the first live file moves.
    platform::syncFolder(pfad);
    return true;
}

// Reads the marker: its direction and the files it names. False when it is not one of ours.
bool readMarker(const QString &pfad, QString *direction, QList<LiveFile> *files)
{
    QFile marker(pfad + MARKER_FILE);
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(marker.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(u"Richtung="_s)) {
            *direction = line.mid(9);
            continue;
        }
        bool known = false;
        for (const LiveFile &file : {databaseFile(), settingsFile()})
            if (line == u"Datei="_s + file.name) {
                files->append(file);
                known = true;
            }
        if (!known)
            return false;
    }
    return *direction == MARKER_FORWARD || *direction == MARKER_BACKWARD;
}

bool removeStaging(const QString &pfad, QString *error)
{
    if (exists(pfad + STAGING_FOLDER) && !QDir(pfad + STAGING_FOLDER).removeRecursively())
        return ErrorText::failWith(error,
                                   u"Der Ordner %1 kann nicht gelöscht werden."_s.arg(native(pfad + STAGING_FOLDER)));
    return true;
}

// A marker's temporary file from a write that was stopped before its rename.
void removeMarkerLeftovers(const QString &pfad)
{
    const QDir folder(pfad);
    for (const QString &name : folder.entryList({MARKER_FILE + u".*"_s}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

bool removeMarker(const QString &pfad, QString *error)
{
    removeMarkerLeftovers(pfad);
    if (exists(pfad + MARKER_FILE) && !QFile::remove(pfad + MARKER_FILE))
        return ErrorText::failWith(error,
                                   u"Die Datei %1 kann nicht gelöscht werden."_s.arg(native(pfad + MARKER_FILE)));
    return true;
}

// The order of the last two steps keeps the rule that a staging folder without marker means
// that the previous files are live: after a switch forward the staging folder (empty by
// then) goes first, after a switch backward the marker (the staging folder holds the new
// files again, which a repeated step backward must not take for previous ones).
bool finishForward(const QString &pfad, QString *error)
{
    return removeStaging(pfad, error) && removeMarker(pfad, error);
}

bool finishBackward(const QString &pfad, QString *error)
{
    return removeMarker(pfad, error) && removeStaging(pfad, error);
}

// Puts every file back as it was before the switch began, newest first.
bool switchAllBackward(const QString &pfad, const QList<LiveFile> &files, QString *error)
{
    if (!writeMarker(pfad, MARKER_BACKWARD, files, error))
        return false;
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        if (!switchBackward(pfad, *it, error))
            return false;
    return finishBackward(pfad, error);
}

bool keepCurrentPassword(Settings &settings, const QString &folder, QString *error)
{
    const QString password = settings.PW;
    leseconfig(settings, folder, settings.IPRINTER);
    settings.PW = password;
    const Outcome<> written = schreibeconfig(settings, folder);
    return written.ok() || ErrorText::failWith(error, written.text());
}

void closeDatabase(const Connection &connection)
{
    if (connection.closeDatabase)
        connection.closeDatabase();
}

QString reopenProblem(const Connection &connection)
{
    QString openError;
    if (!connection.openDatabase || connection.openDatabase(&openError))
        return {};
    return u"Die Datenbank kann nicht wieder geöffnet werden:\n"_s + openError;
}

} // namespace

QString proposedBackupName(const QDate &today)
{
    return u"Kalvio_Backup_"_s + today.toString(u"dd.MM.yyyy"_s) + DATABASE_SUFFIX;
}

QString completedBackupName(const QString &chosen)
{
    if (chosen.endsWith(DATABASE_SUFFIX, Qt::CaseInsensitive))
        return chosen;
    return chosen + DATABASE_SUFFIX;
}

QString settingsCopyName(const QString &databaseCopy)
{
    if (!databaseCopy.endsWith(DATABASE_SUFFIX, Qt::CaseInsensitive))
        return {};
    return databaseCopy.chopped(DATABASE_SUFFIX.size()) + SETTINGS_SUFFIX;
}

bool createBackup(const QString &pfad, const QString &target, const Connection &connection, const Progress &progress,
                  QString *error)
{
    const QString settingsTarget = settingsCopyName(target);
    if (settingsTarget.isEmpty())
        return ErrorText::failWith(
            error, u"Das Backup ist nicht erstellt worden:\nDer Name %1 endet nicht auf .fdb."_s.arg(native(target)));

    std::vector<StagedCopy> copies;
    copies.push_back({pfad + QString::fromUtf16(DATABASE_FILE), target, nullptr});
    copies.push_back({pfad + QString::fromUtf16(SETTINGS_FILE_NAME), settingsTarget, nullptr});

    // The engine keeps pages of an open database in memory: only a closed file is a
    // consistent copy.
    closeDatabase(connection);
    QString reason;
    bool ok = stageAll(copies, progress, &reason);
    for (StagedCopy &copy : copies)
        ok = ok && commit(copy, &reason);
    copies.clear(); // uncommitted temporary files go here

    const QString openProblem = reopenProblem(connection);
    if (!openProblem.isEmpty())
        reason = reason.isEmpty() ? openProblem : reason + u'\n' + openProblem;
    if (ok && openProblem.isEmpty())
        return true;
    if (!ok)
        reason = u"Das Backup ist nicht erstellt worden:\n"_s + reason;
    return ErrorText::failWith(error, reason);
}

bool restoreBackup(const QString &pfad, const QString &chosen, bool keepPassword, Settings &settings,
                   const Connection &connection, const Progress &progress, QString *error)
{
    const Settings before = settings;
    const QString staging = pfad + STAGING_FOLDER + u'/';
    QList<LiveFile> files {databaseFile()};
    std::vector<StagedCopy> copies;
    copies.push_back({chosen, staging + databaseFile().name, nullptr});
    const QString settingsCopy = existingSettingsCopy(chosen);
    if (!settingsCopy.isEmpty()) {
        files.append(settingsFile());
        copies.push_back({settingsCopy, staging + settingsFile().name, nullptr});
    }

    closeDatabase(connection);

    // The new files are copied whole into the staging folder first; until the marker is
    // written, nothing live has changed and a staging folder alone is thrown away.
    QString reason;
    bool ok = finishBackward(pfad, &reason);
    if (ok && !QDir().mkpath(staging))
        ok = ErrorText::failWith(&reason, u"Der Ordner %1 kann nicht angelegt werden."_s.arg(native(staging)));
    ok = ok && stageAll(copies, progress, &reason);
    for (StagedCopy &copy : copies)
        ok = ok && commit(copy, &reason);
    copies.clear();
    if (ok && keepPassword && !settingsCopy.isEmpty())
        ok = keepCurrentPassword(settings, staging, &reason);

    // From the marker on, an interrupted restore is completed at the next start.
    bool switching = false;
    if (ok) {
        ok = writeMarker(pfad, MARKER_FORWARD, files, &reason);
        switching = ok;
    }
    for (const LiveFile &file : std::as_const(files))
        ok = ok && switchForward(pfad, file, &reason);
    ok = ok && finishForward(pfad, &reason);
    if (ok)
        return true;

    settings = before;
    QStringList problems;
    QString undoProblem;
    if (switching ? !switchAllBackward(pfad, files, &undoProblem) : !finishBackward(pfad, &undoProblem))
        problems.append(undoProblem);
    const QString openProblem = reopenProblem(connection);
    if (!openProblem.isEmpty())
        problems.append(openProblem);
    QString text = u"Die Daten sind nicht zurückgespielt worden:\n"_s + reason;
    text += problems.isEmpty() ? u"\nDer bisherige Stand ist wiederhergestellt."_s : u'\n' + problems.join(u'\n');
    return ErrorText::failWith(error, text);
}

bool finishInterruptedRestore(const QString &pfad, RestoreRecovery *outcome, QString *error)
{
    if (outcome)
        *outcome = RestoreRecovery::None;
    const bool marked = exists(pfad + MARKER_FILE);
    if (!marked && !exists(pfad + STAGING_FOLDER))
        return true;
    const auto failed = [&](const QString &reason) {
        return ErrorText::failWith(
            error, u"Ein unterbrochenes Zurückspielen der Daten kann nicht abgeschlossen werden:\n"_s + reason);
    };
    QString reason;
    if (!marked) {
        // Stopped while copying (or while throwing away the new files after an undo): the
        // previous files are live.
        removeMarkerLeftovers(pfad);
        if (!removeStaging(pfad, &reason))
            return failed(reason);
        if (outcome)
            *outcome = RestoreRecovery::RolledBack;
        return true;
    }
    QString direction;
    QList<LiveFile> files;
    if (!readMarker(pfad, &direction, &files))
        return failed(u"Die Datei %1 ist beschädigt."_s.arg(native(pfad + MARKER_FILE)));
    if (direction == MARKER_FORWARD) {
        for (const LiveFile &file : std::as_const(files))
            if (!switchForward(pfad, file, &reason))
                return failed(reason);
        if (!finishForward(pfad, &reason))
            return failed(reason);
        if (outcome)
            *outcome = RestoreRecovery::Completed;
        return true;
    }
    if (!switchAllBackward(pfad, files, &reason))
        return failed(reason);
    if (outcome)
        *outcome = RestoreRecovery::RolledBack;
    return true;
}

} // namespace Backup
