// Tests the file output of reports: the save dialog's settings, cancelling, writing PDF and
// RTF files (read back with pdftotext and unrtf), the confirmation, opening the file at
// once, and a failed write.
#include "reports/widgets/ReportOutput.h"
#include "app/widgets/FileDialogBoxes.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::TAusgabe;

namespace {

// Both pages carry the same sentence apart from the page number, so a lost page or a broken
// encoding shows up when the file is read back.
report::PreparedReport twoPages()
{
    report::PreparedReport report;
    report.title = u"Förderplan"_s;
    for (int n = 1; n <= 2; ++n) {
        report::TextItem text;
        text.rectMm = QRectF(20, 20, 170, 10);
        text.text = u"Förderplan Seite %1 für Jürgen Müßig"_s.arg(n);
        report::PreparedPage page;
        page.items = {text};
        report.pages.append(page);
    }
    return report;
}

// Returns the tool's standard output read as UTF-8. On failure the running test gets a failure
// with the tool's error output and the caller an empty string, so the test goes on to its next
// check.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // and one that runs longer than 30 seconds end up in the same branch.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text a real reader finds in the file.
QString readBack(TAusgabe kind, const QString &path)
{
    if (kind == TAusgabe::pdf)
        return run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    // QTextDocument resolves the tags and entities of unrtf's HTML, so that both kinds are
    // compared as plain text.
    QTextDocument document;
    document.setHtml(run(u"unrtf"_s, {u"--html"_s, u"--nopict"_s, path}));
    return document.toPlainText();
}

// One row per kind of file, so that both kinds have to meet the same expectations. The
// confirmation is compared in full together with the path, the error only by its beginning.
struct Kind
{
    TAusgabe kind;
    QString fileName;
    QString confirmation;
    QString errorStart;
};

// The order counts: the tests loop over this list and compare what was asked and opened in the
// same order. It also matches the order by name in which the folder is listed.
const QList<Kind> FILE_KINDS {
    {TAusgabe::pdf, u"ausgabe.pdf"_s, u"PDF ist erstellt worden"_s, u"Die PDF-Datei "_s},
    {TAusgabe::word, u"ausgabe.rtf"_s, u"RTF ist erstellt worden"_s, u"Die RTF-Datei "_s},
};

class ReportOutputTest : public ::testing::Test
{
protected:
    ReportOutputTest()
    {
        // The answer is read from chosen at the moment of the call, so a test can change it
        // between two saves.
        fileDialogs.answerWith([this](const testsupport::FileDialogCapture::Dialog &dialog) {
            // The kind is told from the suffix the dialog is asked for. Whatever is not pdf counts
            // as word here; the rtf suffix itself is checked with the real dialog further down.
            asked.append(dialog.request.defaultSuffix == u"pdf"_s ? TAusgabe::pdf : TAusgabe::word);
            return chosen;
        });
        // Returning true reports the file as opened, so no viewer starts and no error is shown.
        output.setFileOpener([this](const QString &path) {
            opened.append(path);
            return true;
        });
    }

    // Names without path, sorted by name. Since every file is listed, a leftover temporary file
    // would make the comparisons fail as well.
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    testsupport::TempFolder folder;
    testsupport::MessageCapture messages;
    testsupport::FileDialogCapture fileDialogs;
    report::ReportOutput output;
    // Stays empty until a test sets it, and an empty answer means that the dialog was cancelled.
    QString chosen;
    QList<TAusgabe> asked;
    QStringList opened;
};

TEST_F(ReportOutputTest, CancellingTheDialogWritesNothingAndSaysNothing)
{
    for (const Kind &k : FILE_KINDS) {
        for (bool direktOeffnen : {false, true}) {
            EXPECT_FALSE(output.save(k.kind, twoPages(), direktOeffnen));
        }
    }
    // Two entries per kind, one for each value of direktOeffnen: the dialog was really asked each
    // time, so save did not return false for some earlier reason.
    EXPECT_EQ(asked, (QList<TAusgabe> {TAusgabe::pdf, TAusgabe::pdf, TAusgabe::word, TAusgabe::word}));
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReportOutputTest, AWrittenFileIsConfirmedOnce)
{
    for (const Kind &k : FILE_KINDS) {
        SCOPED_TRACE(k.fileName.toStdString());
        // Without this the second round would still hold the PDF's confirmation and count two
        // messages.
        messages.clear();
        chosen = folder.file(k.fileName);
        ASSERT_TRUE(output.save(k.kind, twoPages(), false));

        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages()[0].kind, Messages::Kind::Information);
        // Where the file went, on a line of its own.
        EXPECT_EQ(messages.messages()[0].text, k.confirmation + u'\n' + QDir::toNativeSeparators(chosen));
        const QString text = readBack(k.kind, chosen);
        EXPECT_TRUE(text.contains(u"Förderplan Seite 1 für Jürgen Müßig"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Förderplan Seite 2 für Jürgen Müßig"_s)) << text.toStdString();
    }
    // Exactly the two reports, with nothing left over from writing them.
    EXPECT_EQ(filesInFolder(), (QStringList {u"ausgabe.pdf"_s, u"ausgabe.rtf"_s}));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReportOutputTest, DirektOeffnenOpensTheWrittenFileWithoutConfirmation)
{
    for (const Kind &k : FILE_KINDS) {
        chosen = folder.file(k.fileName);
        ASSERT_TRUE(output.save(k.kind, twoPages(), true));
        // Only the size is looked at here, because the test above already reads the content back.
        EXPECT_TRUE(QFileInfo(chosen).size() > 0);
    }
    // The opener gets the very path that was chosen, once for each file.
    EXPECT_EQ(opened, (QStringList {folder.file(u"ausgabe.pdf"_s), folder.file(u"ausgabe.rtf"_s)}));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(ReportOutputTest, AFailedWriteShowsTheWritersErrorAndNeverTheConfirmation)
{
    // This plain file takes the place of a folder in targets such as datei/ausgabe.pdf, which
    // makes the write fail even for root.
    folder.writeFile(u"datei"_s, "x");
    for (const Kind &k : FILE_KINDS) {
        for (bool direktOeffnen : {false, true}) {
            SCOPED_TRACE(k.fileName.toStdString() + (direktOeffnen ? " öffnen" : ""));
            messages.clear();
            // A folder that does not exist, and one that is a file (permissions do not stop root).
            for (const QString &target :
                 {folder.file(u"fehlt/"_s + k.fileName), folder.file(u"datei/"_s + k.fileName)}) {
                chosen = target;
                EXPECT_FALSE(output.save(k.kind, twoPages(), direktOeffnen));
                EXPECT_FALSE(QFileInfo::exists(target));
            }
            // One error for each of the two targets. A confirmation shown in addition would raise
            // the number.
            ASSERT_EQ(messages.messages().size(), 2);
            for (const auto &message : messages.messages()) {
                EXPECT_EQ(message.kind, Messages::Kind::Error);
                EXPECT_TRUE(message.text.startsWith(k.errorStart)) << message.text.toStdString();
                EXPECT_TRUE(message.text.contains(u"konnte nicht geschrieben werden"_s));
            }
        }
    }
    // Half of the rounds ask for the file to be opened, yet a failed write must not reach the
    // opener.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(filesInFolder(), QStringList {u"datei"_s});
}

TEST_F(ReportOutputTest, AFileThatCannotBeOpenedIsReported)
{
    // Replaces the fixture's opener, so opened records nothing in this test.
    output.setFileOpener([](const QString &) { return false; });
    chosen = folder.file(u"ausgabe.pdf"_s);
    // save still returns true, because the file itself was written and only the opening failed.
    // The single message is then the error, without a confirmation before it.
    EXPECT_TRUE(output.save(TAusgabe::pdf, twoPages(), true));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.messages()[0].text.contains(u"konnte aber nicht geöffnet werden"_s));
}

TEST_F(ReportOutputTest, PrintingHasNoFile)
{
    // An empty path alone could also mean a cancelled dialog; asked being empty shows that no
    // dialog was requested at all.
    EXPECT_TRUE(output.chooseFile(TAusgabe::drucken).isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(output.write(TAusgabe::drucken, twoPages(), folder.file(u"x"_s)));
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// --- The real save dialog ----------------------------------------------------------------

struct DialogSeen
{
    // Stays false if no file dialog was up when the timer fired. The defaults of mode and
    // confirmsOverwrite are the opposite of what the test expects, so they cannot pass by
    // accident.
    bool found = false;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString suffix;
    QStringList filters;
    bool confirmsOverwrite = false;
    QStringList preselected;
};

// Runs the program's own save dialog; once it shows, records its settings and then either
// cancels it or saves as name in folder.
QString runRealDialog(TAusgabe kind, DialogSeen &seen, const QString &folder, const QString &name)
{
    report::ReportOutput realOutput;
    // Puts the program's own dialog in charge for this one call. The previous handler has to be
    // set again afterwards, or later tests would open real dialogs.
    const FileDialogs::Handler previous = FileDialogs::setHandler(FileDialogBoxes::show);
    // Has to be queued before chooseFile, which blocks until the dialog closes. The timer then
    // fires inside the dialog's own event loop, while the locals captured by reference are still
    // alive.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = {true,
                dialog->acceptMode(),
                dialog->defaultSuffix(),
                dialog->nameFilters(),
                !dialog->testOption(QFileDialog::DontConfirmOverwrite),
                dialog->selectedFiles()};
        if (name.isEmpty()) {
            dialog->reject();
        } else {
            // The folder comes first because the bare name is looked up relative to the dialog's
            // current folder.
            dialog->setDirectory(folder);
            dialog->selectFile(name);
            // accept is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so QFileDialog's own version still runs and completes the name with the
            // suffix.
            static_cast<QDialog *>(dialog)->accept();
        }
    });
    const QString chosen = realOutput.chooseFile(kind);
    FileDialogs::setHandler(previous);
    return chosen;
}

TEST(ReportOutputDialog, AsksForAFileOfTheKindWithoutPresetAndWithOverwriteQuestion)
{
    struct Case
    {
        TAusgabe kind;
        QString suffix;
        QString filter;
    };
    testsupport::TempFolder folder;
    for (const Case &c :
         {Case {TAusgabe::pdf, u"pdf"_s, u"PDF (*.pdf)"_s}, Case {TAusgabe::word, u"rtf"_s, u"RTF (*.rtf)"_s}}) {
        SCOPED_TRACE(c.suffix.toStdString());
        DialogSeen seen;
        // The empty name makes the helper cancel, so this first run only collects the settings and
        // must return no path.
        EXPECT_TRUE(runRealDialog(c.kind, seen, folder.path(), QString()).isEmpty()) << "cancelled";
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
        EXPECT_EQ(seen.suffix, c.suffix);
        EXPECT_EQ(seen.filters, QStringList {c.filter});
        EXPECT_TRUE(seen.confirmsOverwrite);
        // No file name is offered (the dialog lists only its folder).
        for (const QString &file : seen.preselected)
            EXPECT_TRUE(QFileInfo(file).isDir()) << file.toStdString();

        // A name without extension gets the kind's extension.
        const QString saved = runRealDialog(c.kind, seen, folder.path(), u"Förderplan"_s);
        // Path and name are joined without a separator, so this relies on folder.path() ending in
        // one. Both sides are converted because the dialog may return native separators.
        EXPECT_EQ(QDir::fromNativeSeparators(saved),
                  QDir::fromNativeSeparators(folder.path()) + u"Förderplan."_s + c.suffix);
    }
}

} // namespace
