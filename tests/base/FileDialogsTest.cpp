// The file-dialog service: where each dialog starts (the remembered folder of its kind, a
// file held before, never the working folder), that a chosen file's folder is remembered in
// the settings file on disk, and the real Qt dialog it shows.
#include "base/FileDialogs.h"
#include "app/widgets/FileDialogBoxes.h"
#include "base/IniFile.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using FileFolders::Kind;
using testsupport::FileDialogCapture;

namespace {

// Paths built with "/" are turned into the platform's form, which the service returns. Where "/"
// is already the separator this changes nothing.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Keeps two folders apart: data holds the settings file in which folders are remembered, and usb
// holds the files the user picks. The two captures record dialogs and messages, so a test can read
// what was asked; a dialog without a prepared answer comes back as cancelled.
class FileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key that has nothing to do with folders lets a test see that remembering a folder
        // leaves other settings alone.
        ASSERT_TRUE(data.writeFile(QString::fromUtf16(SETTINGS_FILE_NAME), "[Schule]\r\nSchule=Am Park\r\n"));
        ASSERT_TRUE(QDir().mkpath(usb.file(u"Sicherung"_s)));
        ASSERT_TRUE(QDir().mkpath(usb.file(u"Bilder"_s)));
        ASSERT_TRUE(usb.writeFile(u"Bilder/wappen.png"_s, "png"));
    }

    // The data folder goes in as pfad, which is where the service looks for the settings file. The
    // caption stays unset, so the tests see the one that openFile() or saveFile() fills in.
    FileDialogs::Request request(Kind kind, const QString &proposedName) const
    {
        FileDialogs::Request r;
        r.kind = kind;
        r.proposedName = proposedName;
        r.pfad = data.path();
        return r;
    }

    // Read from disk at each call, so it shows what was really written.
    QString settingsText() const { return QString::fromUtf8(data.readFile(QString::fromUtf16(SETTINGS_FILE_NAME))); }

    testsupport::TempFolder data;
    testsupport::TempFolder usb;
    testsupport::MessageCapture messages;
    FileDialogCapture dialogs;
};

TEST_F(FileDialogsTest, EachDialogStartsWhereItsKindWasLastOrInTheHeldFile)
{
    // What counts is the folder of the given file. The file alt.fdb itself does not exist, and
    // remember() must accept that, as a file about to be saved may not exist yet.
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Backup, usb.file(u"Sicherung/alt.fdb"_s)));
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Picture, usb.file(u"Bilder/alt.png"_s)));
    // With no data folder and no name, the proposal is the bare default folder. It has to end in a
    // separator, because the last case appends the file name directly to it.
    const QString documents = FileFolders::proposal(QString(), Kind::Print, QString());
    // The held file wins only while its folder exists. "Weg" is never created, so "Weg/wappen.png"
    // keeps just its name and moves to the remembered folder, giving "Bilder/wappen.png".
    const struct
    {
        const char *what;
        Kind kind;
        QString proposedName;
        QString start;
    } cases[] = {
        {"remembered folder and name", Kind::Backup, u"Kalvio_Backup.fdb"_s,
         native(usb.file(u"Sicherung/Kalvio_Backup.fdb"_s))},
        {"remembered folder, nothing held", Kind::Picture, QString(), native(usb.file(u"Bilder/"_s))},
        {"the file held before", Kind::Picture, usb.file(u"Bilder/wappen.png"_s),
         native(usb.file(u"Bilder/wappen.png"_s))},
        {"held file whose folder is gone", Kind::Picture, usb.file(u"Weg/wappen.png"_s),
         native(usb.file(u"Bilder/wappen.png"_s))},
        {"nothing remembered", Kind::Print, u"Foerderplan.pdf"_s, documents + u"Foerderplan.pdf"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileDialogs::start(request(c.kind, c.proposedName)), c.start);
        // Emptied for each case, so that entry 0 below is the dialog of this case and the count of
        // 1 shows that no second one opened.
        dialogs.clear();
        EXPECT_TRUE(FileDialogs::openFile(request(c.kind, c.proposedName)).isEmpty());
        ASSERT_EQ(dialogs.dialogs().size(), 1);
        EXPECT_EQ(dialogs.dialogs().at(0).start, c.start);
        EXPECT_EQ(dialogs.dialogs().at(0).mode, FileDialogs::Mode::Open);
        EXPECT_EQ(dialogs.dialogs().at(0).request.caption, u"Öffnen"_s);
    }
    EXPECT_NE(QFileInfo(documents).absoluteFilePath(), QDir::currentPath());
    // absoluteFilePath() would complete a relative path with the working folder, so the path is
    // also checked as it stands.
    EXPECT_TRUE(QFileInfo(documents).isAbsolute());
}

TEST_F(FileDialogsTest, AChosenFileMakesItsFolderTheRememberedOneOfItsKindOnly)
{
    // Cancelled: nothing is written.
    EXPECT_TRUE(FileDialogs::saveFile(request(Kind::Print, u"a.pdf"_s)).isEmpty());
    EXPECT_FALSE(settingsText().contains(u"[Ordner]"_s));

    dialogs.answer(usb.file(u"Sicherung/plan.pdf"_s));
    EXPECT_EQ(FileDialogs::saveFile(request(Kind::Print, u"a.pdf"_s)), native(usb.file(u"Sicherung/plan.pdf"_s)));
    EXPECT_EQ(dialogs.dialogs().constLast().request.caption, u"Speichern unter"_s);
    const IniFile ini = IniFile::fromBytes(data.readFile(QString::fromUtf16(SETTINGS_FILE_NAME)));
    // The kind Print is stored under the key "Druck" in the section "Ordner", as a native path
    // without a file name. The old key under "Schule" must survive, and no entry for another kind
    // may appear.
    EXPECT_EQ(ini.value(u"Ordner"_s, u"Druck"_s), native(QFileInfo(usb.file(u"Sicherung/plan.pdf"_s)).absolutePath()));
    EXPECT_EQ(ini.value(u"Schule"_s, u"Schule"_s), u"Am Park"_s);
    EXPECT_FALSE(ini.value(u"Ordner"_s, u"Backup"_s).has_value());

    // The next dialog of the kind starts there; another kind does not.
    dialogs.answer(QString());
    FileDialogs::saveFile(request(Kind::Print, u"b.rtf"_s));
    EXPECT_EQ(dialogs.dialogs().constLast().start, native(usb.file(u"Sicherung/b.rtf"_s)));
    FileDialogs::saveFile(request(Kind::Export, u"c.zfdb"_s));
    // Export has no folder of its own yet, so it must not borrow the one just stored for Print.
    EXPECT_NE(QFileInfo(dialogs.dialogs().constLast().start).absolutePath(),
              QFileInfo(usb.file(u"Sicherung/"_s)).absolutePath());
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(FileDialogsTest, AFolderThatCannotBeRememberedIsReportedAndTheChoiceStands)
{
    // The settings file is a folder: it can be neither read nor replaced.
    testsupport::TempFolder broken;
    ASSERT_TRUE(QDir().mkpath(broken.file(QString::fromUtf16(SETTINGS_FILE_NAME))));
    FileDialogs::Request r = request(Kind::Export, u"x.zfdb"_s);
    r.pfad = broken.path();
    dialogs.answer(usb.file(u"Sicherung/x.zfdb"_s));
    // The user's choice is returned although its folder could not be stored. The failure is
    // reported as one error message and must not cost the user the save.
    EXPECT_EQ(FileDialogs::saveFile(r), native(usb.file(u"Sicherung/x.zfdb"_s)));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().at(0).contains(u"Einstellungen"_s)) << messages.texts().at(0).toStdString();
}

TEST(FileDialogsWithoutHandler, EveryDialogCountsAsCancelled)
{
    // setHandler() returns the handler it replaces. It is shared by later tests, so it has to be
    // put back at the end.
    const FileDialogs::Handler previous = FileDialogs::setHandler({});
    FileDialogs::Request r;
    r.proposedName = u"a.pdf"_s;
    EXPECT_TRUE(FileDialogs::saveFile(r).isEmpty());
    EXPECT_TRUE(FileDialogs::openFile(r).isEmpty());
    FileDialogs::setHandler(previous);
}

// The real dialog: an open dialog for existing files of the filter, in the start folder.
TEST_F(FileDialogsTest, TheRealOpenDialogStartsInTheRememberedFolder)
{
    ASSERT_TRUE(FileFolders::remember(data.path(), Kind::Picture, usb.file(u"Bilder/alt.png"_s)));
    const FileDialogs::Handler previous = FileDialogs::setHandler(FileDialogBoxes::show);
    // The starting values for the modes are the opposite of those expected (save and any file
    // against open and existing file), so a value that was never filled in cannot pass.
    struct
    {
        bool found = false;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
        QString directory;
        QStringList filters;
        QString title;
    } seen;
    // openFile() blocks in the modal dialog, so the inspection is queued before the call and runs
    // from the dialog's own event loop. The captured references stay valid because the call has
    // not returned by then.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = {true,
                dialog->acceptMode(),
                dialog->fileMode(),
                dialog->directory().absolutePath(),
                dialog->nameFilters(),
                dialog->windowTitle()};
        dialog->selectFile(u"wappen.png"_s);
        // accept() is protected in QFileDialog but public in QDialog. The cast gets past that, and
        // as the method is virtual, the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    FileDialogs::Request r = request(Kind::Picture, QString());
    // Two semicolons separate the filters, so the dialog must list two entries.
    r.filter = u"Bilder (*.png *.jpg);;Alle Dateien (*)"_s;
    const QString chosen = FileDialogs::openFile(r);
    // Restored before the checks, since a failing ASSERT leaves the test at once.
    FileDialogs::setHandler(previous);

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
    // The trailing slash makes absolutePath() give "Bilder" itself and not its parent.
    EXPECT_EQ(seen.directory, QFileInfo(usb.file(u"Bilder/"_s)).absolutePath());
    EXPECT_EQ(seen.filters, (QStringList {u"Bilder (*.png *.jpg)"_s, u"Alle Dateien (*)"_s}));
    EXPECT_EQ(seen.title, u"Öffnen"_s);
    EXPECT_EQ(chosen, native(usb.file(u"Bilder/wappen.png"_s)));
}

} // namespace
