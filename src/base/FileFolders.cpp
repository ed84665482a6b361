/*
 * Remembers one folder per kind of file in the settings file and builds starting places and file
 * names for dialogs. remember() stores a folder under the kind's key, last() reads it back and
 * checks that it still exists, and proposal() falls back to other folders when last() gives none.
 * The settings file is read afresh on each call, so nothing is cached between them. safeFileName()
 * is independent of all this.
 */
#include "base/FileFolders.h"

#include "base/ErrorText.h"
#include "base/IniFile.h"
#include "base/Settings.h"
#include "base/platform.h"

#include <algorithm>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace FileFolders {

namespace {

const QString SECTION = u"Ordner"_s;

// These keys are stored in users' settings files; changing one would make the folder remembered
// under it unfindable.
QString keyOf(Kind kind)
{
    switch (kind) {
    case Kind::Backup:
        return u"Backup"_s;
    case Kind::Export:
        return u"Export"_s;
    case Kind::Print:
        return u"Druck"_s;
    case Kind::Picture:
        return u"Bild"_s;
    }
    return {};
}

QString settingsFile(const QString &pfad)
{
    return platform::withSeparator(pfad) + QString::fromUtf16(SETTINGS_FILE_NAME);
}

} // namespace

QString last(const QString &pfad, Kind kind)
{
    // Without a data folder there is no settings file (and never one in the working folder).
    if (pfad.isEmpty())
        return {};
    QFile file(settingsFile(pfad));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QString> folder = IniFile::fromBytes(file.readAll()).value(SECTION, keyOf(kind));
    // A missing key, an empty value and a folder that has vanished, such as an unplugged drive,
    // all count as nothing remembered.
    if (!folder || folder->isEmpty() || !QFileInfo(*folder).isDir())
        return {};
    return platform::withSeparator(QDir::toNativeSeparators(*folder));
}

Outcome<> remember(const QString &pfad, Kind kind, const QString &file)
{
    if (pfad.isEmpty())
        return {};
    const QString path = settingsFile(pfad);
    const auto fail = [&](const QString &reason) {
        return Outcome<>::failure(u"Die Einstellungen konnten nicht in %1 gespeichert werden: %2"_s.arg(path, reason));
    };
    IniFile ini;
    QFile existing(path);
    if (existing.exists()) {
        // A file that cannot be read is not replaced: its other lines would be lost.
        if (!existing.open(QIODevice::ReadOnly))
            return fail(ErrorText::explained(existing.errorString()));
        ini = IniFile::fromBytes(existing.readAll());
        existing.close();
    }
    // Stored without the file name: "/home/a/plan.pdf" gives "/home/a", and last() adds the
    // separator again.
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    // An unchanged folder needs no write, so repeated choices in one folder also succeed when the
    // settings file is read-only.
    if (ini.value(SECTION, keyOf(kind)) == folder)
        return {};
    ini.setValue(SECTION, keyOf(kind), folder);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the old settings intact.
    QSaveFile output(path);
    const QByteArray bytes = ini.toBytes();
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit())
        return fail(ErrorText::explained(output.errorString()));
    return {};
}

// Tries the remembered folder, then documents, then home. An empty name yields the folder alone,
// ending in its separator.
QString proposal(const QString &pfad, Kind kind, const QString &name)
{
    QString folder = last(pfad, kind);
    if (folder.isEmpty())
        folder = platform::withSeparator(
            QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    // A documents folder that was never made would leave the dialog to pick a folder itself.
    if (folder.isEmpty() || folder == platform::separator() || !QFileInfo(folder).isDir())
        folder = platform::withSeparator(QDir::toNativeSeparators(QDir::homePath()));
    return folder + name;
}

// The parts "Müller " and "a/b" give "Mueller_a-b". The result can be empty, for instance when the
// parts hold only dots.
QString safeFileName(const QStringList &parts)
{
    static const QString FORBIDDEN = u"\\/:*?\"<>|"_s;
    // Umlauts and sharp s written out, as German file names without them do.
    static constexpr std::pair<char16_t, const char16_t *> WRITTEN_OUT[] = {
        {u'ä', u"ae"}, {u'ö', u"oe"}, {u'ü', u"ue"}, {u'Ä', u"Ae"}, {u'Ö', u"Oe"}, {u'Ü', u"Ue"}, {u'ß', u"ss"}};
    QStringList names;
    for (const QString &part : parts) {
        QString name;
        for (const QChar c : part.trimmed()) {
            if (const auto found = std::find_if(std::begin(WRITTEN_OUT), std::end(WRITTEN_OUT),
                                                [c](const auto &entry) { return entry.first == c.unicode(); });
                found != std::end(WRITTEN_OUT))
                name += QString::fromUtf16(found->second);
            else if (c.isSpace())
                name += u'_';
            else if (FORBIDDEN.contains(c) || c.category() == QChar::Other_Control)
                name += u'-';
            else
                name += c;
        }
        if (!name.isEmpty())
            names.append(name);
    }
    // Dots are stripped only from the joined name, so "Dr." and "Kern" give "Dr._Kern".
    QString joined = names.join(u'_');
    // Windows drops trailing dots, and a leading dot hides the file elsewhere.
    while (joined.startsWith(u'.'))
        joined.remove(0, 1);
    while (joined.endsWith(u'.'))
        joined.chop(1);
    return joined;
}

} // namespace FileFolders
