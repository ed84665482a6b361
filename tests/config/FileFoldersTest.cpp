/*
 * Checks how the folders last used for backups and exports are kept in the settings file and
 * turned into a starting path for a file dialog. The fixture gives each test a fresh data folder
 * with a small settings file and a second folder that plays the stick. remember() writes into the
 * settings file of the data folder, and last() and proposal() read from the same place, so a
 * stored folder can be expected only after a successful remember().
 */
#include "config/FileFolders.h"
#include "config/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using FileFolders::Kind;

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// A data folder with a settings file that holds keys of its own, and two folders the user
// saves into.
class FileFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Written with fixed bytes, so that a later comparison shows whether the file was touched.
        ASSERT_TRUE(data.writeFile(QString::fromUtf16(SETTINGS_FILE_NAME), "[Schule]\r\nSchule=Am Park\r\n"));
        ASSERT_TRUE(QDir().mkpath(usb.file(u"Sicherung"_s)));
        ASSERT_TRUE(QDir().mkpath(usb.file(u"Austausch"_s)));
    }

    testsupport::TempFolder data;
    testsupport::TempFolder usb;
};

TEST_F(FileFoldersTest, EachKindRemembersItsOwnFolderBesideTheOtherSettings)
{
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Backup, usb.file(u"Sicherung/a.fdb"_s)));
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Export, usb.file(u"Austausch/b.zfdb"_s)));
    const struct
    {
        Kind kind;
        QString folder;
        QString name;
    } cases[] = {
        { Kind::Backup, usb.file(u"Sicherung/"_s), u"Kalvio_Backup_01.02.2026.fdb"_s },
        { Kind::Export, usb.file(u"Austausch/"_s), u"Export.zfdb"_s },
    };
    for (const auto &c : cases) {
        // remember() was given a file, last() returns its folder with the separator at the end:
        // "Sicherung/a.fdb" comes back as "Sicherung/". That is why proposal() can be compared
        // with folder and name simply joined.
        EXPECT_EQ(FileFolders::last(data.path(), c.kind), native(c.folder));
        EXPECT_EQ(FileFolders::proposal(data.path(), c.kind, c.name), native(c.folder) + c.name);
    }
    // The keys of the program stay; the folders are a section of their own.
    Settings settings;
    EXPECT_TRUE(leseconfig(settings, data.path(), 0).isEmpty());
    EXPECT_EQ(settings.SCHULE, u"Am Park"_s);
    EXPECT_TRUE(QString::fromUtf8(data.readFile(QString::fromUtf16(SETTINGS_FILE_NAME))).contains(u"[Ordner]"_s));
}

TEST_F(FileFoldersTest, WithoutAUsableFolderTheDialogStartsInTheDocumentsNotTheWorkingFolder)
{
    const QString name = u"Kalvio_Backup_01.02.2026.fdb"_s;
    // None stored yet; then one that was removed (the stick is gone).
    for (bool stored : { false, true }) {
        if (stored) {
            // SetUp() makes no folder "Weg". Storing it succeeds all the same; the check for
            // existence shows in last(), which returns an empty text.
            ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Backup, usb.file(u"Weg/a.fdb"_s)));
            EXPECT_TRUE(FileFolders::last(data.path(), Kind::Backup).isEmpty());
        }
        const QFileInfo proposal(FileFolders::proposal(data.path(), Kind::Backup, name));
        EXPECT_TRUE(proposal.isAbsolute());
        EXPECT_EQ(proposal.fileName(), name);
        EXPECT_NE(proposal.absolutePath(), QDir::currentPath());
    }
}

TEST_F(FileFoldersTest, AnUnreadableSettingsFileIsNotReplaced)
{
    const QString file = data.file(QString::fromUtf16(SETTINGS_FILE_NAME));
    // Writable but not readable: a routine that took the failed read for an empty file could still
    // overwrite it.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    if (QFile(file).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    QString error;
    EXPECT_FALSE(FileFolders::remember(data.path(), Kind::Export, usb.file(u"Austausch/b.zfdb"_s), &error));
    EXPECT_TRUE(error.contains(u"Einstellungen"_s));
    // The right to read has to come back before the content can be compared.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(data.readFile(QString::fromUtf16(SETTINGS_FILE_NAME)), "[Schule]\r\nSchule=Am Park\r\n");
}

} // namespace
