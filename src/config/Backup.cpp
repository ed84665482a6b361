#include "config/Backup.h"

#include "config/ErrorText.h"
#include "config/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace Backup {

namespace {

constexpr qint64 CHUNK_SIZE = qint64(1) << 20;
const QString DATABASE_SUFFIX = u".fdb"_s;
const QString SETTINGS_SUFFIX = u".ini"_s;

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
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
        return fail(error, u"Die Datei %1 ist nicht vorhanden."_s.arg(native(copy.source)));
    QFile in(copy.source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error,
            u"Die Datei %1 kann nicht gelesen werden (%2)."_s.arg(
                native(copy.source), ErrorText::explained(in.errorString())));
    copy.file = std::make_unique<QSaveFile>(copy.target);
    QSaveFile &out = *copy.file;
    const auto writeFailed = [&] {
        return fail(error,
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
        return fail(error,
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
    return fail(error,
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

// A live file of the data folder being replaced by a restore, with what has been done to
// it so far so that a failure can undo exactly that.
struct Replacement
{
    StagedCopy copy; // copy.target is the live file
    QString aside;
    bool movedAside = false;
    bool committed = false;
};

bool replace(Replacement &r, QString *error)
{
    const QString &live = r.copy.target;
    if (QFileInfo::exists(live)) {
        if (QFileInfo::exists(r.aside) && !QFile::remove(r.aside))
            return fail(error, u"Die Datei %1 kann nicht gelöscht werden."_s.arg(native(r.aside)));
        QFile file(live);
        if (!file.rename(r.aside))
            return fail(error,
                u"Die Datei %1 kann nicht in %2 umbenannt werden (%3)."_s.arg(
                    native(live), native(r.aside), file.errorString()));
        r.movedAside = true;
    }
    if (!commit(r.copy, error))
        return false;
    r.committed = true;
    return true;
}

// Undoes what replace() did, newest first. Returns the files that could not be put back.
QStringList undo(std::vector<Replacement> &replacements)
{
    QStringList problems;
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
        const QString &live = it->copy.target;
        if (it->committed)
            QFile::remove(live);
        if (it->movedAside && !QFile::rename(it->aside, live))
            problems.append(u"Die bisherige Datei %1 liegt unter %2."_s.arg(native(live), native(it->aside)));
    }
    return problems;
}

bool keepCurrentPassword(Settings &settings, const QString &pfad, QString *error)
{
    const QString password = settings.PW;
    leseconfig(settings, pfad, settings.IPRINTER);
    settings.PW = password;
    return schreibeconfig(settings, pfad, error);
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

bool createBackup(
    const QString &pfad, const QString &target, const Connection &connection, const Progress &progress, QString *error)
{
    const QString settingsTarget = settingsCopyName(target);
    if (settingsTarget.isEmpty())
        return fail(
            error, u"Das Backup ist nicht erstellt worden:\nDer Name %1 endet nicht auf .fdb."_s.arg(native(target)));

    std::vector<StagedCopy> copies;
    copies.push_back({ pfad + QString::fromUtf16(DATABASE_FILE), target, nullptr });
    copies.push_back({ pfad + QString::fromUtf16(SETTINGS_FILE_NAME), settingsTarget, nullptr });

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
    return fail(error, reason);
}

bool restoreBackup(const QString &pfad, const QString &chosen, bool keepPassword, Settings &settings,
    const Connection &connection, const Progress &progress, QString *error)
{
    const Settings before = settings;
    std::vector<Replacement> replacements;
    Replacement database;
    database.copy = { chosen, pfad + QString::fromUtf16(DATABASE_FILE), nullptr };
    database.aside = pfad + QString::fromUtf16(DATABASE_ASIDE_FILE);
    replacements.push_back(std::move(database));
    const QString settingsCopy = existingSettingsCopy(chosen);
    if (!settingsCopy.isEmpty()) {
        Replacement settingsFile;
        settingsFile.copy = { settingsCopy, pfad + QString::fromUtf16(SETTINGS_FILE_NAME), nullptr };
        settingsFile.aside = pfad + QString::fromUtf16(SETTINGS_ASIDE_FILE);
        replacements.push_back(std::move(settingsFile));
    }

    closeDatabase(connection);

    QString reason;
    bool ok = true;
    {
        std::vector<StagedCopy> staged;
        for (Replacement &r : replacements)
            staged.push_back(std::move(r.copy));
        ok = stageAll(staged, progress, &reason);
        for (std::size_t i = 0; i < staged.size(); ++i)
            replacements[i].copy = std::move(staged[i]);
    }
    for (Replacement &r : replacements)
        ok = ok && replace(r, &reason);
    if (ok && keepPassword && !settingsCopy.isEmpty())
        ok = keepCurrentPassword(settings, pfad, &reason);
    if (ok)
        return true;

    settings = before;
    QStringList problems = undo(replacements);
    replacements.clear();
    const QString openProblem = reopenProblem(connection);
    if (!openProblem.isEmpty())
        problems.append(openProblem);
    QString text = u"Die Daten sind nicht zurückgespielt worden:\n"_s + reason;
    text += problems.isEmpty() ? u"\nDer bisherige Stand ist wiederhergestellt."_s : u'\n' + problems.join(u'\n');
    return fail(error, text);
}

} // namespace Backup
