/*
 * Checks how a folder per kind of file is stored in the settings file and read back as the start
 * of the next dialog, and how file names are built from words. remember() writes the folder of a
 * chosen file, last() reads it back if it still exists, and proposal() joins it with a name or
 * falls back to the documents folder, then the home folder. The tests go through real temporary
 * folders, because whether a folder exists decides which of these answers comes.
 */
#include "base/FileFolders.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using FileFolders::Kind;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A data folder with a settings file that holds keys of its own, and two folders the user
// saves into.
class FileFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // AnUnreadableSettingsFileIsNotReplaced compares the file with exactly these bytes, so a
        // change here has to be made there as well.
        ASSERT_TRUE(data.writeFile(QString::fromUtf16(SETTINGS_FILE_NAME), "[Schule]\r\nSchule=Am Park\r\n"));
        ASSERT_TRUE(QDir().mkpath(usb.file(u"Sicherung"_s)));
        ASSERT_TRUE(QDir().mkpath(usb.file(u"Austausch"_s)));
        ASSERT_TRUE(QDir().mkpath(usb.file(u"Pläne"_s)));
        ASSERT_TRUE(QDir().mkpath(usb.file(u"Bilder"_s)));
    }

    testsupport::TempFolder data;
    testsupport::TempFolder usb;
};

TEST_F(FileFoldersTest, EachKindRemembersItsOwnFolderBesideTheOtherSettings)
{
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Backup, usb.file(u"Sicherung/a.fdb"_s)));
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Export, usb.file(u"Austausch/b.zfdb"_s)));
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Print, usb.file(u"Pläne/c.pdf"_s)));
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Picture, usb.file(u"Bilder/d.png"_s)));
    const struct
    {
        Kind kind;
        QString folder;
        QString name;
    } cases[] = {
        {Kind::Backup, usb.file(u"Sicherung/"_s), u"Kalvio_Backup_01.02.2026.fdb"_s},
        {Kind::Export, usb.file(u"Austausch/"_s), u"Export.zfdb"_s},
        {Kind::Print, usb.file(u"Pläne/"_s), u"Foerderplan.pdf"_s},
        {Kind::Picture, usb.file(u"Bilder/"_s), u"logo.png"_s},
    };
    // Read back after the four writes, so a later remember() that overwrote an earlier kind would
    // show. Each folder comes back ending in a separator, which lets the name be appended
    // directly.
    for (const auto &c : cases) {
        EXPECT_EQ(FileFolders::last(data.path(), c.kind), native(c.folder));
        EXPECT_EQ(FileFolders::proposal(data.path(), c.kind, c.name), native(c.folder) + c.name);
    }
    // The keys of the program stay; the folders are a section of their own.
    Settings settings;
    // Reading through the program's own settings reader shows that the added section does not
    // disturb it.
    EXPECT_TRUE(leseconfig(settings, data.path(), 0).isEmpty());
    EXPECT_EQ(settings.SCHULE, u"Am Park"_s);
    const QString written = QString::fromUtf8(data.readFile(QString::fromUtf16(SETTINGS_FILE_NAME)));
    EXPECT_TRUE(written.contains(u"[Ordner]"_s));
    for (const QString &key : {u"Backup="_s, u"Export="_s, u"Druck="_s, u"Bild="_s})
        EXPECT_TRUE(written.contains(key)) << key.toStdString();
}

TEST(FileFoldersNames, SafeFileNamesKeepTheWordsAndDropWhatFileSystemsRefuse)
{
    // Parts are joined with "_" and blank parts are skipped without leaving a double one. Within a
    // part, spaces, tabs and line breaks become "_", while refused characters become "-", so
    // "2024/25" gives "2024-25". German umlauts and ß are written as two letters, but ë and Ł stay
    // as they are. Dots at the start or end of a part are dropped.
    const struct
    {
        QStringList parts;
        QString name;
    } cases[] = {
        {{u"Förderplan"_s, u"Anna"_s, u"Muster"_s, u"2024/25"_s, u"1"_s}, u"Foerderplan_Anna_Muster_2024-25_1"_s},
        {{u"Förderplan"_s, u"Jürgen Ölaf"_s, u"Groß-Äbel"_s, u"Übung"_s},
         u"Foerderplan_Juergen_Oelaf_Gross-Aebel_Uebung"_s},
        // Windows refuses \ / : * ? " < > | and control characters in names.
        {{u"a\\b/c:d*e?f\"g<h>i|j"_s, u"k\tl\nm\u0001n"_s}, u"a-b-c-d-e-f-g-h-i-j_k_l_m-n"_s},
        {{u"Förderplan"_s, QString(), u"  "_s, u"Muster"_s}, u"Foerderplan_Muster"_s},
        {{u"..versteckt"_s, u"Ende..."_s}, u"versteckt_Ende"_s},
        {{u"Zoë"_s, u"Łukasz"_s}, u"Zoë_Łukasz"_s},
        {{}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileFolders::safeFileName(c.parts), c.name) << c.parts.join(u'|').toStdString();
}

TEST_F(FileFoldersTest, WithoutAUsableFolderTheDialogStartsInTheDocumentsNotTheWorkingFolder)
{
    const QString name = u"Kalvio_Backup_01.02.2026.fdb"_s;
    // None stored yet; then one that was removed (the stick is gone).
    for (bool stored : {false, true}) {
        if (stored) {
            // "Weg" was never created, yet remembering it succeeds. It is last() that finds the
            // folder missing and gives an empty string, so the proposal falls back as if nothing
            // had been stored.
            ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Backup, usb.file(u"Weg/a.fdb"_s)));
            EXPECT_TRUE(FileFolders::last(data.path(), Kind::Backup).isEmpty());
        }
        const QFileInfo proposal(FileFolders::proposal(data.path(), Kind::Backup, name));
        EXPECT_TRUE(proposal.isAbsolute());
        EXPECT_EQ(proposal.fileName(), name);
        EXPECT_NE(proposal.absolutePath(), QDir::currentPath());
    }
}

// A user without a documents folder (a fresh account) gets the home folder.
TEST_F(FileFoldersTest, WithoutADocumentsFolderTheDialogStartsInTheHomeFolder)
{
#if !defined(Q_OS_LINUX)
    // Leaves the test before the environment is touched.
    GTEST_SKIP() << "the folders are set through HOME and XDG_CONFIG_HOME only on Linux";
#endif
    testsupport::TempFolder home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QDir::fromNativeSeparators(home.path()).toLocal8Bit());
    // Redirected too, because the user's own configuration there can name a different documents
    // folder than the one under HOME.
    qputenv("XDG_CONFIG_HOME", QDir::fromNativeSeparators(home.file(u".config"_s)).toLocal8Bit());
    const QString name = u"Foerderplan.pdf"_s;
    // Asked once before "Documents" exists and once after, so the answer must be looked up anew at
    // each call.
    const QString withoutDocuments = FileFolders::proposal(data.path(), Kind::Print, name);
    ASSERT_TRUE(QDir().mkpath(home.file(u"Documents"_s)));
    const QString withDocuments = FileFolders::proposal(data.path(), Kind::Print, name);
    // The environment belongs to the whole process, so it is put back before the results are
    // compared.
    qputenv("HOME", oldHome);
    // qgetenv() gives an empty value for an unset variable, so empty is restored as unset.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);

    EXPECT_EQ(withoutDocuments, native(home.path()) + name);
    EXPECT_EQ(withDocuments, native(home.file(u"Documents/"_s)) + name);
}

TEST_F(FileFoldersTest, AnUnreadableSettingsFileIsNotReplaced)
{
    const QString file = data.file(QString::fromUtf16(SETTINGS_FILE_NAME));
    // The file can still be written but not read. Treating the failed read as an empty file would
    // succeed in writing and lose the user's settings.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    // An account such as root reads the file whatever its permissions, and then the failure cannot
    // be produced.
    if (QFile(file).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    const Outcome<> remembered = FileFolders::remember(data.path(), Kind::Export, usb.file(u"Austausch/b.zfdb"_s));
    EXPECT_FALSE(remembered);
    EXPECT_TRUE(remembered.text().contains(u"Einstellungen"_s));
    // The right to read has to return before the content can be compared.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(data.readFile(QString::fromUtf16(SETTINGS_FILE_NAME)), "[Schule]\r\nSchule=Am Park\r\n");
}

} // namespace
