// A new installation's school header before a print: the program's own first start on an
// empty data folder, its main window, and the prints a teacher starts there (a page's "Druck",
// and on "Extras" the supplement sheet and the print of all forms as PDF files, read back with
// pdftotext). The question names what is still a placeholder and says where the school's own
// is entered; only "Trotzdem drucken" prints, and only once per run of the program.
#include "../PdfText.h"

#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/platform.h"
#include "data/DataModule.h"
#include "reports/engine/Fonts.h"
#include "reports/widgets/ExtrasPage.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString WARNING = u"Der Kopf der Formulare zeigt noch die Platzhalter einer neuen Installation, nicht Ihre "
                        "Schule:"_s;
const QString SAMPLE_TEXT = u"\n- den Schultext „Förderschule der Stadt XXX“"_s;
const QString SHIPPED_LOGO = u"\n- das mitgelieferte Beispiel-Logo"_s;
const QString TO_THE_SETTINGS =
    u"\nSchultexte und Logo Ihrer Schule tragen Sie im Menü „Verwaltung“ → „Einstellungen“ ein."_s;
const QString TO_THE_STUDENTS = u"\nMit der Klassenunterscheidung stehen Schultexte und Logo bei jedem Schüler: Sie "
                                "tragen sie im Menü „Verwaltung“ → „Schülerverwaltung“ beim Schüler ein."_s;
const QString QUESTION = u"\n\nMöchten Sie trotzdem drucken?"_s;
// What a new installation asks before its first print.
const QString FIRST_QUESTION = WARNING + SAMPLE_TEXT + SHIPPED_LOGO + TO_THE_SETTINGS + QUESTION;

const std::array<QString, 10> SHEET_AREAS = {
    u"ZUVERLAESSIGKEIT"_s, u"MITARBEIT"_s,     u"LEISTUNG"_s,       u"TOLERANZ"_s, u"SELBSTSTAENDIGKEIT"_s,
    u"KOOPERATION"_s,      u"KOMMUNIKATION"_s, u"REGELVERHALTEN"_s, u"KONFLIKT"_s, u"REFLEXION"_s,
};

QString pdfText(const QString &path)
{
    QStringList pages;
    for (const pdftext::Page &page : pdftext::read(path))
        pages.append(page.text());
    return pages.join(u' ');
}

class SchoolHeaderQuestionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { report::installReportFonts(); }

    void SetUp() override
    {
        // Where an installed program has its shipped files, the test program has them too.
        const Startup::Environment environment {root.file(u"Programm/"_s), root.path(),
                                                platform::installedProgramFolder(), 0};
        ASSERT_TRUE(
            Startup::run(settings, session, dataModule, environment, {&Messages::information, &Messages::error}))
            << messages.texts().join(u'|').toStdString();
        ASSERT_EQ(settings.LOGO, platform::installedProgramFolder() + u"logo.png"_s);
        firstSettings = settings;
        firstSession = session;
        year = settings.SCHULJAHR_SYSTEM;

        student = exec(u"insert into SCHUELER (VORNAME, NAME, GESCHLECHT, ARCHIVIERT) values ('Lea', 'Sommer', "
                       "'weiblich', 0) returning ID"_s)
                      .toInt();
        exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, VORNAME, NAME, STUFE, BILDUNGSGANG) "
             "values (?, ?, 'Lea', 'Sommer', 'Mittelstufe', 'zielgleich')"_s,
             {student, year});
        for (const QString &table : SHEET_AREAS)
            exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR, FELDL1, FELDL2, FELDL3, FELDL4, FELDL5, FELDL6, FELDL7, "
                 "FELDL8, FELDL9, FELDL10) values (?, ?, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4)"_s.arg(table),
                 {student, year});
        messages.clear();
    }

    void TearDown() override { m_window.reset(); }

    QVariant exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(dataModule.database());
        q.prepare(sql);
        for (const QVariant &value : values)
            q.addBindValue(value);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    // The main window as the program shows it after the start, with the student selected.
    MainWindow &window()
    {
        if (!m_window) {
            m_window = std::make_unique<MainWindow>(settings, session, dataModule.database(),
                                                    MainWindow::Environment {root.file(u"ProgramData/"_s), 1, {}});
            EXPECT_TRUE(m_window->initialise()) << messages.texts().join(u'|').toStdString();
            m_window->setPreview([this](const report::PreparedReport &) { ++previews; });
            m_window->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
            m_window->selectStudent();
        }
        return *m_window;
    }

    // The program ends and starts again on the same data: settings and session as the start
    // makes them, the answers of the run before forgotten.
    void nextRun(const std::function<void(Settings &)> &changeSettings = {})
    {
        m_window.reset();
        settings = firstSettings;
        session = firstSession;
        if (changeSettings)
            changeSettings(settings);
        messages.clear();
        previews = 0;
    }

    // The page "Stammblatt" in front; its "Druck" (Ctrl+P) previews the master-data sheet.
    void printStammblatt()
    {
        window().pageControl()->setCurrentIndex(0);
        window().subPageControl(0)->setCurrentIndex(0);
        QApplication::processEvents();
        QTest::keySequence(&window(), QKeySequence::Print);
    }

    // "Extras" in front with the output "PDF" and "direkt öffnen" "Nein".
    report::ExtrasPage *extrasForPdf()
    {
        window().pageControl()->setCurrentIndex(0);
        window().subPageControl(0)->setCurrentIndex(3);
        QApplication::processEvents();
        auto *page = qobject_cast<report::ExtrasPage *>(window().page(0, 3));
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        click(page, u"RadioGroup18_1"_s);
        click(page, u"RadioGroup19_1"_s);
        EXPECT_EQ(page->ausgabe(), report::TAusgabe::pdf);
        return page;
    }

    void click(QWidget *page, const QString &name)
    {
        auto *widget = page->findChild<QAbstractButton *>(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        const QPoint at =
            qobject_cast<QRadioButton *>(widget) ? QPoint(6, widget->height() / 2) : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    // The one message shown must be the question, with "Abbrechen" as its default.
    void expectOnlyTheQuestion(const QString &question)
    {
        ASSERT_EQ(messages.messages().size(), 1) << messages.texts().join(u'|').toStdString();
        const testsupport::MessageCapture::Message &shown = messages.messages().first();
        EXPECT_EQ(shown.kind, Messages::Kind::Question);
        EXPECT_EQ(shown.text, question);
        EXPECT_EQ(shown.defaultAnswer, Messages::Answer::No);
        EXPECT_EQ(shown.captions.yes, u"Trotzdem drucken"_s);
        EXPECT_EQ(shown.captions.no, u"Abbrechen"_s);
    }

    testsupport::TempFolder root;
    testsupport::TempFolder target;
    testsupport::MessageCapture messages;
    testsupport::FileDialogCapture dialogs;
    Settings settings;
    Session session;
    Settings firstSettings;
    Session firstSession;
    DataModule dataModule;
    QString year;
    int student = 0;
    int previews = 0;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(SchoolHeaderQuestionTest, aPrintAsksUntilTheTeacherPrintsAnywayAndThenNotAgainInThatRun)
{
    // "Abbrechen", clicked or taken with Enter: nothing is shown, and the next print asks again.
    for (bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "Abbrechen");
        messages.clear();
        if (enter)
            messages.answerNextWithEnter();
        else
            messages.answerNext(false);
        printStammblatt();
        expectOnlyTheQuestion(FIRST_QUESTION);
        EXPECT_EQ(previews, 0);
    }

    messages.clear();
    messages.answerNext(true);
    printStammblatt();
    expectOnlyTheQuestion(FIRST_QUESTION);
    EXPECT_EQ(previews, 1);

    // From now on the run prints without asking: the page again, and the supplement sheet into
    // a file, which carries the placeholders the teacher chose to print.
    messages.clear();
    printStammblatt();
    EXPECT_EQ(previews, 2);
    report::ExtrasPage *page = extrasForPdf();
    ASSERT_NE(page, nullptr);
    const QString file = target.file(u"beiblatt.pdf"_s);
    dialogs.answer(file);
    click(page, u"Button15"_s);
    EXPECT_EQ(messages.texts(), QStringList {u"PDF ist erstellt worden\n"_s + QDir::toNativeSeparators(file)});
    EXPECT_TRUE(pdfText(file).contains(u"Förderschule der Stadt XXX"_s));

    // The next run of the program asks again.
    nextRun();
    messages.answerNext(false);
    printStammblatt();
    expectOnlyTheQuestion(FIRST_QUESTION);
    EXPECT_EQ(previews, 0);
}

// The files of "Extras": asked before the save dialog; "Abbrechen" leaves no dialog and no file,
// "Trotzdem drucken" writes the file.
TEST_F(SchoolHeaderQuestionTest, theFilesOfExtrasAreWrittenOnlyAfterTrotzdemDrucken)
{
    const struct
    {
        const char *name;
        QString button;
    } cases[] = {
        {"Beiblatt Zeugnis", u"Button15"_s},
        {"alle Formulare", u"BitBtn1"_s},
        {"alle Formulare/alle Schüler", u"BitBtn2"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        nextRun();
        report::ExtrasPage *page = extrasForPdf();
        ASSERT_NE(page, nullptr);
        const QString file = target.file(c.button + u".pdf"_s);
        dialogs.answer(file);
        dialogs.clear();

        messages.answerNext(false);
        click(page, c.button);
        expectOnlyTheQuestion(FIRST_QUESTION);
        EXPECT_TRUE(dialogs.dialogs().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(file));

        messages.clear();
        messages.answerNext(true);
        click(page, c.button);
        EXPECT_EQ(messages.texts(),
                  (QStringList {FIRST_QUESTION, u"PDF ist erstellt worden\n"_s + QDir::toNativeSeparators(file)}));
        EXPECT_EQ(dialogs.dialogs().size(), 1);
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(pdfText(file).contains(u"Förderschule der Stadt XXX"_s));
        EXPECT_EQ(previews, 0);
    }
}

// What the print would use counts: a school's own texts and logo (its own picture saved as
// logo.png too) are not asked about; a single placeholder is named alone; with
// Klassenunterscheidung the student's header counts, and the way leads to the student.
TEST_F(SchoolHeaderQuestionTest, onlyWhatIsStillAPlaceholderIsNamed)
{
    // The school's own picture, saved as logo.png in the data folder.
    QImage own(300, 200, QImage::Format_RGB32);
    own.fill(Qt::darkBlue);
    const QString ownLogo = session.PFAD + u"logo.png"_s;
    ASSERT_TRUE(own.save(ownLogo, "PNG"));
    const QString ownText = u"Förderschule am Stadtpark, Köln"_s;
    const auto studentHeader = [this](const QString &schultext1, const QString &logo) {
        for (const QString &table : {u"SCHUELER"_s, u"STAMMDATEN"_s})
            exec(u"update %1 set SCHULTEXT1 = ?, LOGO = ? where %2 = ?"_s.arg(
                     table, table == u"SCHUELER" ? u"ID"_s : u"SCHUELER_ID"_s),
                 {schultext1, logo, student});
    };

    const struct
    {
        const char *name;
        std::function<void(Settings &)> change;
        QString question; // empty: printed without a question
    } cases[] = {
        {"the school's own texts and logo",
         [&](Settings &s) {
             s.SCHULTEXT1 = ownText;
             s.LOGO = ownLogo;
         },
         {}},
        {"the shipped logo left", [&](Settings &s) { s.SCHULTEXT1 = ownText; },
         WARNING + SHIPPED_LOGO + TO_THE_SETTINGS + QUESTION},
        {"the sample text left", [&](Settings &s) { s.LOGO = ownLogo; },
         WARNING + SAMPLE_TEXT + TO_THE_SETTINGS + QUESTION},
        {"Klassenunterscheidung with the student's own header",
         [&](Settings &s) {
             s.KLASSENUNTERSCHEIDUNG = true;
             studentHeader(ownText, ownLogo);
         },
         {}},
        {"Klassenunterscheidung with the sample text at the student",
         [&](Settings &s) {
             s.KLASSENUNTERSCHEIDUNG = true;
             studentHeader(u"Förderschule der Stadt XXX"_s, ownLogo);
         },
         WARNING + SAMPLE_TEXT + TO_THE_STUDENTS + QUESTION},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        nextRun(c.change);
        messages.answerNext(false);
        printStammblatt();
        if (c.question.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(previews, 1);
        } else {
            expectOnlyTheQuestion(c.question);
            EXPECT_EQ(previews, 0);
        }
    }
}

} // namespace
