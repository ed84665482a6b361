// The support plan saved from its preview as a user does it: "Druck" on the support-goals
// page of the main window, "PDF speichern" or "RTF speichern" in the real preview, the save
// dialog answered by the test. The dialog proposes the plan's name for the student and
// half-year and starts in the folder the last PDF or RTF file went to, which the settings
// file on disk keeps.
#include "PdfText.h"

#include "app/widgets/MainWindow.h"
#include "base/IniFile.h"
#include "base/Settings.h"
#include "reports/engine/Fonts.h"
#include "reports/widgets/PreviewWindow.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::FileDialogCapture;

namespace {

class SupportPlanFileTest : public testsupport::MainWindowFixture
{
protected:
    static void SetUpTestSuite() { report::installReportFonts(); }

    // Clicks "Druck" on the support-goals page; in the preview that opens, triggers the
    // action with the caption and closes the preview. False when no preview showed.
    bool printAndSave(const QString &action)
    {
        window().pageControl()->setCurrentIndex(0);
        window().subPageControl(0)->setCurrentIndex(2);
        auto *years = child<QTabWidget>(u"PageControl5"_s);
        if (!years)
            return false;
        QPushButton *druck = nullptr;
        for (QPushButton *button : years->currentWidget()->findChildren<QPushButton *>())
            if (QString(button->text()).remove(u'&') == u"Druck"_s)
                druck = button;
        if (!druck)
            return false;
        bool previewed = false;
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<report::PreviewWindow *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            previewed = true;
            for (QAction *candidate : preview->findChildren<QAction *>())
                if (candidate->text() == action)
                    candidate->trigger();
            preview->reject();
        });
        druck->click();
        return previewed;
    }

    // The folder the settings file on disk remembers for the kind's key.
    QString rememberedFolder(const QString &key) const
    {
        QFile file(session.PFAD + QString::fromUtf16(SETTINGS_FILE_NAME));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return IniFile::fromBytes(file.readAll()).value(u"Ordner"_s, key).value_or(QString());
    }

    FileDialogCapture dialogs;
    testsupport::TempFolder stick;
};

TEST_F(SupportPlanFileTest, SaveDialogProposesThePlansNameAndStartsWhereTheLastFileWent)
{
    const int id = addStudent(u"Jürgen"_s, u"Groß-Weiß"_s);
    db.exec(u"insert into ZUVERLAESSIGKEIT (SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL) "
            "values (?, '2021/22-1', 'Pünktlichkeit', 'Kommt pünktlich')"_s,
            {id});
    window().selectStudent();
    ASSERT_EQ(window().currentPair().SCHULJAHR, u"2021/22-1"_s);
    const QString name = u"Foerderplan_Juergen_Gross-Weiss_2021-22_1"_s;

    // First save: the name in the documents folder, never in the working folder.
    const QString target = stick.file(u"Pläne/plan.pdf"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    dialogs.answer(target);
    ASSERT_TRUE(printAndSave(u"PDF speichern"_s));
    ASSERT_EQ(dialogs.dialogs().size(), 1);
    const FileDialogCapture::Dialog &first = dialogs.dialogs().at(0);
    EXPECT_EQ(first.mode, FileDialogs::Mode::Save);
    EXPECT_EQ(first.request.defaultSuffix, u"pdf"_s);
    EXPECT_EQ(first.request.filter, u"PDF (*.pdf)"_s);
    const QFileInfo firstStart(first.start);
    EXPECT_EQ(firstStart.fileName(), name + u".pdf"_s);
    EXPECT_TRUE(firstStart.isAbsolute()) << first.start.toStdString();
    EXPECT_NE(firstStart.absolutePath(), QDir::currentPath());
    EXPECT_NE(firstStart.absolutePath(), QFileInfo(target).absolutePath());

    const QList<pdftext::Page> pages = pdftext::read(target);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.first().text().contains(u"Jürgen Groß-Weiß 2021/22"_s)) << pages.first().text().toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(rememberedFolder(u"Druck"_s), QDir::toNativeSeparators(QFileInfo(target).absolutePath()));

    // Next save, as RTF and cancelled: the same name with the RTF extension, in that folder.
    dialogs.answer(QString());
    ASSERT_TRUE(printAndSave(u"RTF speichern"_s));
    ASSERT_EQ(dialogs.dialogs().size(), 2);
    const FileDialogCapture::Dialog &second = dialogs.dialogs().at(1);
    EXPECT_EQ(second.request.defaultSuffix, u"rtf"_s);
    EXPECT_EQ(QDir::fromNativeSeparators(second.start),
              QDir::fromNativeSeparators(QFileInfo(target).absolutePath()) + u'/' + name + u".rtf"_s);
    EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files), QStringList {u"plan.pdf"_s});
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

} // namespace
