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

Outcome<> stage(StagedCopy &copy, qint64 &done, qint64 total, const Progress &progress)
{
    if (!QFileInfo(copy.source).isFile())
        return Outcome<>::failure(u"Die Datei %1 ist nicht vorhanden."_s.arg(native(copy.source)));
    QFile in(copy.source);
    if (!in.open(QIODevice::ReadOnly))
        return Outcome<>::failure(u"Die Datei %1 kann nicht gelesen werden (%2)."_s.arg(
            native(copy.source), ErrorText::explained(in.errorString())));
    copy.file = std::make_unique<QSaveFile>(copy.target);
    QSaveFile &out = *copy.file;
    const auto writeFailed = [&] {
        return Outcome<>::failure(u"Die Datei %1 kann nicht geschrieben werden (%2)."_s.arg(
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
        return Outcome<>::failure(u"Die Datei %1 kann nicht gelesen werden (%2)."_s.arg(
            native(copy.source), ErrorText::explained(in.errorString())));
    return {};
}

Outcome<> stageAll(std::vector<StagedCopy> &copies, const Progress &progress)
{
    const qint64 total = totalSize(copies);
    qint64 done = 0;
    if (progress)
        progress(0, total);
    for (StagedCopy &copy : copies)
        if (Outcome<> staged = stage(copy, done, total, progress); !staged)
            return staged;
    return {};
}

Outcome<> commit(StagedCopy &copy)
{
    if (copy.file->commit())
        return {};
    return Outcome<>::failure(u"Die Datei %1 kann nicht geschrieben werden (%2)."_s.arg(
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
Outcome<> moveFile(const QString &from, const QString &to)
{
    std::error_code code;
    std::filesystem::rename(fsPath(from), fsPath(to), code);
    if (!code)
        return {};
    return Outcome<>::failure(u"Die Datei %1 kann nicht in %2 umbenannt werden (%3)."_s.arg(
        native(from), native(to), QString::fromLocal8Bit(code.message())));
}

// One file forward: while the new file still waits in the staging folder, the live one
// (if it is still there) goes aside and the new one takes its place.
Outcome<> switchForward(const QString &pfad, const LiveFile &file)
{
    const QString staged = pfad + STAGING_FOLDER + u'/' + file.name;
    const QString live = pfad + file.name;
    if (!exists(staged))
        return {};
    if (exists(live))
        if (Outcome<> moved = moveFile(live, pfad + file.aside); !moved)
            return moved;
    return moveFile(staged, live);
}

// One file backward: a new file in the live place goes back into the staging folder, then
// the previous one comes back from aside.
Outcome<> switchBackward(const QString &pfad, const LiveFile &file)
{
    const QString staged = pfad + STAGING_FOLDER + u'/' + file.name;
    const QString live = pfad + file.name;
    const QString aside = pfad + file.aside;
    if (!exists(staged) && exists(live))
        if (Outcome<> moved = moveFile(live, staged); !moved)
            return moved;
    if (!exists(live) && exists(aside))
        return moveFile(aside, live);
    return {};
}

Outcome<> writeMarker(const QString &pfad, const QString &direction, const QList<LiveFile> &files)
{
    QString text = u"Richtung="_s + direction + u'\n';
    for (const LiveFile &file : files)
        text += u"Datei="_s + file.name + u'\n';
    if (const Outcome<> written = SafeFile::write(pfad + MARKER_FILE, text.toUtf8()); !written)
        return Outcome<>::failure(
            u"Die Datei %1 kann nicht geschrieben werden (%2)."_s.arg(native(pfad + MARKER_FILE), written.text()));
    // The marker must be on the disk before the first live file moves.
    platform::syncFolder(pfad);
    return {};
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

Outcome<> removeStaging(const QString &pfad)
{
    if (exists(pfad + STAGING_FOLDER) && !QDir(pfad + STAGING_FOLDER).removeRecursively())
        return Outcome<>::failure(u"Der Ordner %1 kann nicht gelöscht werden."_s.arg(native(pfad + STAGING_FOLDER)));
    return {};
}

// A marker's temporary file from a write that was stopped before its rename.
void removeMarkerLeftovers(const QString &pfad)
{
    const QDir folder(pfad);
    for (const QString &name : folder.entryList({MARKER_FILE + u".*"_s}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

Outcome<> removeMarker(const QString &pfad)
{
    removeMarkerLeftovers(pfad);
    if (exists(pfad + MARKER_FILE) && !QFile::remove(pfad + MARKER_FILE))
        return Outcome<>::failure(u"Die Datei %1 kann nicht gelöscht werden."_s.arg(native(pfad + MARKER_FILE)));
    return {};
}

// The order of the last two steps keeps the rule that a staging folder without marker means
// that the previous files are live: after a switch forward the staging folder (empty by
// then) goes first, after a switch backward the marker (the staging folder holds the new
// files again, which a repeated step backward must not take for previous ones).
Outcome<> finishForward(const QString &pfad)
{
    Outcome<> done = removeStaging(pfad);
    return done ? removeMarker(pfad) : done;
}

Outcome<> finishBackward(const QString &pfad)
{
    Outcome<> done = removeMarker(pfad);
    return done ? removeStaging(pfad) : done;
}

// Puts every file back as it was before the switch began, newest first.
Outcome<> switchAllBackward(const QString &pfad, const QList<LiveFile> &files)
{
    if (Outcome<> marked = writeMarker(pfad, MARKER_BACKWARD, files); !marked)
        return marked;
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        if (Outcome<> switched = switchBackward(pfad, *it); !switched)
            return switched;
    return finishBackward(pfad);
}

Outcome<> keepCurrentPassword(Settings &settings, const QString &folder)
{
    const QString password = settings.PW;
    leseconfig(settings, folder, settings.IPRINTER);
    settings.PW = password;
    return schreibeconfig(settings, folder);
}

void closeDatabase(const Connection &connection)
{
    if (connection.closeDatabase)
        connection.closeDatabase();
}

QString reopenProblem(const Connection &connection)
{
    if (!connection.openDatabase)
        return {};
    const Outcome<> opened = connection.openDatabase();
    if (opened)
        return {};
    return u"Die Datenbank kann nicht wieder geöffnet werden:\n"_s + opened.text();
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

Outcome<> createBackup(const QString &pfad, const QString &target, const Connection &connection,
                       const Progress &progress)
{
    const QString settingsTarget = settingsCopyName(target);
    if (settingsTarget.isEmpty())
        return Outcome<>::failure(
            u"Das Backup ist nicht erstellt worden:\nDer Name %1 endet nicht auf .fdb."_s.arg(native(target)));

    std::vector<StagedCopy> copies;
    copies.push_back({pfad + QString::fromUtf16(DATABASE_FILE), target, nullptr});
    copies.push_back({pfad + QString::fromUtf16(SETTINGS_FILE_NAME), settingsTarget, nullptr});

    // The engine keeps pages of an open database in memory: only a closed file is a
    // consistent copy.
    closeDatabase(connection);
    Outcome<> done = stageAll(copies, progress);
    for (StagedCopy &copy : copies)
        if (done)
            done = commit(copy);
    copies.clear(); // uncommitted temporary files go here

    QStringList problems;
    if (!done)
        problems.append(u"Das Backup ist nicht erstellt worden:\n"_s + done.text());
    if (const QString openProblem = reopenProblem(connection); !openProblem.isEmpty())
        problems.append(openProblem);
    if (problems.isEmpty())
        return {};
    return Outcome<>::failure(problems.join(u'\n'));
}

Outcome<> restoreBackup(const QString &pfad, const QString &chosen, bool keepPassword, Settings &settings,
                        const Connection &connection, const Progress &progress)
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
    Outcome<> done = finishBackward(pfad);
    if (done && !QDir().mkpath(staging))
        done = Outcome<>::failure(u"Der Ordner %1 kann nicht angelegt werden."_s.arg(native(staging)));
    if (done)
        done = stageAll(copies, progress);
    for (StagedCopy &copy : copies)
        if (done)
            done = commit(copy);
    copies.clear();
    if (done && keepPassword && !settingsCopy.isEmpty())
        done = keepCurrentPassword(settings, staging);

    // From the marker on, an interrupted restore is completed at the next start.
    bool switching = false;
    if (done) {
        done = writeMarker(pfad, MARKER_FORWARD, files);
        switching = done.ok();
    }
    for (const LiveFile &file : std::as_const(files))
        if (done)
            done = switchForward(pfad, file);
    if (done)
        done = finishForward(pfad);
    if (done)
        return {};

    settings = before;
    QStringList problems;
    if (const Outcome<> undone = switching ? switchAllBackward(pfad, files) : finishBackward(pfad); !undone)
        problems.append(undone.text());
    const QString openProblem = reopenProblem(connection);
    if (!openProblem.isEmpty())
        problems.append(openProblem);
    QString text = u"Die Daten sind nicht zurückgespielt worden:\n"_s + done.text();
    text += problems.isEmpty() ? u"\nDer bisherige Stand ist wiederhergestellt."_s : u'\n' + problems.join(u'\n');
    return Outcome<>::failure(text);
}

Outcome<RestoreRecovery> finishInterruptedRestore(const QString &pfad)
{
    const bool marked = exists(pfad + MARKER_FILE);
    if (!marked && !exists(pfad + STAGING_FOLDER))
        return RestoreRecovery::None;
    const auto failed = [](const QString &reason) {
        return Outcome<RestoreRecovery>::failure(
            u"Ein unterbrochenes Zurückspielen der Daten kann nicht abgeschlossen werden:\n"_s + reason);
    };
    if (!marked) {
        // Stopped while copying (or while throwing away the new files after an undo): the
        // previous files are live.
        removeMarkerLeftovers(pfad);
        if (const Outcome<> removed = removeStaging(pfad); !removed)
            return failed(removed.text());
        return RestoreRecovery::RolledBack;
    }
    QString direction;
    QList<LiveFile> files;
    if (!readMarker(pfad, &direction, &files))
        return failed(u"Die Datei %1 ist beschädigt."_s.arg(native(pfad + MARKER_FILE)));
    if (direction == MARKER_FORWARD) {
        for (const LiveFile &file : std::as_const(files))
            if (const Outcome<> switched = switchForward(pfad, file); !switched)
                return failed(switched.text());
        if (const Outcome<> finished = finishForward(pfad); !finished)
            return failed(finished.text());
        return RestoreRecovery::Completed;
    }
    if (const Outcome<> undone = switchAllBackward(pfad, files); !undone)
        return failed(undone.text());
    return RestoreRecovery::RolledBack;
}

} // namespace Backup
