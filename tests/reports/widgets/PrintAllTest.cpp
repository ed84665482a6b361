// The print of all forms as the teacher starts it: "alle Formulare" and "alle
// Formulare/alle Schüler" on the page "Extras" of the real main window on a real database,
// the file chosen in the save dialog and read back with pdftotext (or unrtf), page by page.
#include "../PdfText.h"

#include "grids/GridModel.h"
#include "reports/engine/Fonts.h"
#include "reports/widgets/ExtrasPage.h"
#include "reports/widgets/PrintAll.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using report::TAusgabe;

namespace {

const QString NOW = u"2021/22-1"_s;

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

class PrintAllTest : public testsupport::MainWindowFixture
{
protected:
    static void SetUpTestSuite() { report::installReportFonts(); }

    // A student with the half-year's master data and a record in every grid table.
    int addFullStudent(const QString &vorname, const QString &name, const QString &schwerpunkt,
                       const QString &bildungsgang, const QString &stufe, int archiviert = 0)
    {
        const int id = addStudent(vorname, name);
        db.exec(u"update SCHUELER set FOERDERSCHWERPUNKT = ?, ARCHIVIERT = ? where ID = ?"_s,
                {schwerpunkt, archiviert, id});
        db.exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, VORNAME, NAME, STUFE, BILDUNGSGANG) "
                "values (?, ?, ?, ?, ?, ?)"_s,
                {id, NOW, vorname, name, stufe, bildungsgang});
        for (const GridMember &member : GRIDS)
            db.exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR, BEMERKUNG) values (?, ?, ?)"_s.arg(str(member.table)),
                    {id, NOW, u"Bemerkung "_s + name});
        return id;
    }

    // The teacher's rating of the first item of the area for the half-year.
    void rate(int id, const QString &table, int feldl1)
    {
        db.exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR, FELDL1) values (?, ?, ?)"_s.arg(table), {id, NOW, feldl1});
    }

    report::ExtrasPage *openExtras()
    {
        window().setPreview([this](const report::PreparedReport &) { ++previews; });
        window().show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        window().selectStudent();
        window().pageControl()->setCurrentIndex(0);
        window().subPageControl(0)->setCurrentIndex(3);
        QApplication::processEvents();
        auto *page = qobject_cast<report::ExtrasPage *>(window().page(0, 3));
        EXPECT_NE(page, nullptr);
        if (page)
            page->reportOutput().setFileOpener([this](const QString &path) {
                opened.append(path);
                return true;
            });
        return page;
    }

    void click(report::ExtrasPage *page, const QString &name)
    {
        auto *widget = page->findChild<QAbstractButton *>(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        const QPoint at =
            qobject_cast<QRadioButton *>(widget) ? QPoint(6, widget->height() / 2) : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    // "Ausgabe" and "direkt öffnen" as clicked by the teacher.
    void choose(report::ExtrasPage *page, TAusgabe kind, bool direkt)
    {
        click(page, u"RadioGroup18_"_s + QString::number(int(kind)));
        click(page, direkt ? u"RadioGroup19_0"_s : u"RadioGroup19_1"_s);
        ASSERT_EQ(page->ausgabe(), kind);
    }

    int previews = 0;
    QStringList opened;
    testsupport::FileDialogCapture dialogs;
    testsupport::TempFolder target;
};

// A list as the failure message shows it: one entry per line.
std::string lines(const QStringList &list)
{
    return list.join(u'\n').toStdString();
}

// The forms of a PDF in page order, each once however many pages it has: the master-data
// sheet and the environment analysis by their fields, the support plan by its heading, a
// chart sheet by its area, every other form by the line that opens its pages
// ("Anna Adler Deutsch 1-2").
QStringList formsOf(const QString &path)
{
    QStringList forms;
    for (const pdftext::Page &page : pdftext::read(path)) {
        const QString text = page.text();
        QString form;
        if (text.contains(u"Migrationshintergrund"_s) || text.contains(u"SPJ Schuljahr"_s)) {
            form = u"Stammblatt"_s;
        } else if (text.contains(u"Kind-Umfeld-Analyse"_s) || text.contains(u"Tabellarischer Lebenslauf"_s)) {
            form = u"Kind-Umfeld-Analyse"_s;
        } else if (text.contains(u"Primäre Förderziele"_s)) {
            const qsizetype at = text.indexOf(u"Primäre Förderziele "_s) + 20;
            form = u"Förderplan "_s + text.mid(at).section(u' ', 0, 1);
        } else if (text.contains(u"Förderbereich: Bemerkung:"_s)) {
            // A chart sheet: its area follows the half-year.
            form = u"Diagramm "_s + text.section(u"2021/22-1 "_s, 1).section(u' ', 0, 0);
        } else {
            form = text.section(u'(', 0, 0).trimmed();
        }
        if (forms.isEmpty() || forms.last() != form)
            forms.append(form);
    }
    return forms;
}

// The forms of the speech-focus student Anna Adler (zieldifferent, Mittelstufe).
QStringList annasForms()
{
    QStringList forms = {u"Stammblatt"_s, u"Förderplan Anna Adler"_s};
    for (const QString &grid :
         {u"Sprache: Phonetik I"_s, u"Sprache: Phonetik II"_s, u"Sprache: Phonetik III"_s, u"Sprache: Phonetik IV"_s,
          u"Sprache: Phonologie"_s, u"Sprache: Lexikalisch-semantische Ebene"_s, u"Sprache: Morphologie und Syntax"_s,
          u"Sprache: Pragmatisch-kommunikative Ebene"_s, u"Deutsch: Rechtschreibung 1-10"_s, u"Deutsch 1-2"_s,
          u"Deutsch 3-4"_s, u"Deutsch 5-6"_s, u"Deutsch 7-8"_s, u"Deutsch 9-10"_s, u"Mathe: Zahlenraum bis 10"_s,
          u"Mathe: Zahlenraum bis 100"_s, u"Mathe: Zahlenraum bis 1.000/1 Mio."_s, u"Mathe: Unterstufe"_s})
        forms.append(u"Anna Adler "_s + grid);
    return forms;
}

// The forms of Bert Berg (zielgleich, Mittelstufe, no speech focus).
QStringList bertsForms()
{
    QStringList forms = {u"Stammblatt"_s, u"Förderplan Bert Berg"_s};
    for (const QString &grid :
         {u"Deutsch: Rechtschreibung 1-10"_s, u"Deutsch 5-6"_s, u"Deutsch 7-8"_s, u"Mathe: Zahlenraum bis 10"_s,
          u"Mathe: Zahlenraum bis 100"_s, u"Mathe: Zahlenraum bis 1.000/1 Mio."_s, u"Mathe 5/6"_s, u"Mathe 7-8"_s})
        forms.append(u"Bert Berg "_s + grid);
    return forms;
}

TEST_F(PrintAllTest, allStudentsGoIntoOneFileInIdOrderWithoutArchivedOnesOrAnEmptyFirstPage)
{
    const int anna = addFullStudent(u"Anna"_s, u"Adler"_s, u"L SQ"_s, u"zieldifferent"_s, u"Mittelstufe"_s);
    // Charts come for the rated areas only, in the order of the chart sheets.
    rate(anna, u"HAUSHALT"_s, 1);
    rate(anna, u"KONFLIKT"_s, 0);
    rate(anna, u"MITARBEIT"_s, 3);
    db.exec(u"insert into UMFELD (SCHUELER_ID, FOERDERUNG_AS) values (?, 'Ergotherapie seit 2019')"_s, {anna});
    // Without master data of the half-year: no master-data sheet, no grids of a level.
    const int emil = addStudent(u"Emil"_s, u"Ernst"_s);
    db.exec(u"insert into DEUTSCH10 (SCHUELER_ID, SCHULJAHR) values (?, ?)"_s, {emil, NOW});
    db.exec(u"insert into MATHE56 (SCHUELER_ID, SCHULJAHR) values (?, ?)"_s, {emil, NOW});
    addFullStudent(u"Carla"_s, u"Clausen"_s, u"L"_s, u"zielgleich"_s, u"Mittelstufe"_s, 1);
    addFullStudent(u"Dora"_s, u"Decker"_s, u"L"_s, u"zielgleich"_s, QString());
    addFullStudent(u"Bert"_s, u"Berg"_s, u"ES"_s, u"zielgleich"_s, u"Mittelstufe"_s);
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    const CurrentPair before = window().currentPair();
    choose(page, TAusgabe::pdf, false);
    const QString file = target.file(u"Schule.pdf"_s);
    dialogs.answer(file);

    click(page, u"BitBtn2"_s);

    ASSERT_EQ(dialogs.dialogs().size(), 1);
    EXPECT_EQ(dialogs.dialogs().first().request.proposedName, u"Alle_Formulare_2021-22-1.pdf"_s);
    QStringList full = annasForms();
    full.insert(1, u"Kind-Umfeld-Analyse"_s);
    full.insert(3, u"Diagramm Mitarbeit"_s);
    full.insert(4, u"Diagramm Haushalt"_s);
    const QStringList emils = {u"Förderplan Emil Ernst"_s, u"Emil Ernst Deutsch: Rechtschreibung 1-10"_s};
    EXPECT_EQ(lines(formsOf(file)), lines(full + emils + bertsForms()));
    // The student without a level is named, the file still written and announced.
    EXPECT_EQ(messages.texts(),
              (QStringList {u"Bitte \"Stufe\" unter Stammdaten beim Schüler Dora Decker auswählen, damit die "
                            "richtigen Formulare gedruckt werden"_s,
                            u"PDF ist erstellt worden\n"_s + QDir::toNativeSeparators(file)}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(previews, 0);
    // The run leaves the selection and the page with the student they had.
    EXPECT_EQ(window().currentPair(), before);
    EXPECT_EQ(page->pair(), before);
}

TEST_F(PrintAllTest, oneStudentsFormsAsPdfOrRtfAreOpenedOrAnnounced)
{
    addFullStudent(u"Bert"_s, u"Berg"_s, u"ES"_s, u"zielgleich"_s, u"Mittelstufe"_s);
    addFullStudent(u"Anna"_s, u"Adler"_s, u"L SQ"_s, u"zieldifferent"_s, u"Mittelstufe"_s);
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(window().currentPair().SCHUELER_NAME, u"Adler"_s);
    const struct
    {
        TAusgabe kind;
        bool direkt;
        QString file;
        QString announced;
    } cases[] = {
        {TAusgabe::pdf, true, u"eins.pdf"_s, {}},
        {TAusgabe::word, false, u"eins.rtf"_s, u"RTF ist erstellt worden"_s},
    };
    int pdfPages = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        messages.clear();
        opened.clear();
        choose(page, c.kind, c.direkt);
        const QString file = target.file(c.file);
        dialogs.answer(file);
        dialogs.clear();
        click(page, u"BitBtn1"_s);
        ASSERT_EQ(dialogs.dialogs().size(), 1);
        EXPECT_EQ(dialogs.dialogs().first().request.proposedName,
                  u"Alle_Formulare_Anna_Adler_2021-22-1."_s + QFileInfo(c.file).suffix());
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(opened, c.direkt ? QStringList {file} : QStringList());
        EXPECT_EQ(messages.texts(),
                  c.announced.isEmpty() ? QStringList()
                                        : QStringList {c.announced + u'\n' + QDir::toNativeSeparators(file)});
        if (c.kind == TAusgabe::pdf) {
            EXPECT_EQ(lines(formsOf(file)), lines(annasForms()));
            pdfPages = int(pdftext::read(file).size());
            continue;
        }
        // The RTF holds the same pages, one section each: the plan first, the last Mathematics
        // grid last (read from the file itself, as unrtf stops after the first section's footer).
        QFile rtf(file);
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(rtf.readAll());
        EXPECT_EQ(text.count(u"\\sect\n"_s) + 1, pdfPages);
        const qsizetype plan = text.indexOf(u"Prim\\u228\\'e4re F\\u246\\'f6rderziele"_s);
        const qsizetype phonetik = text.indexOf(u"Phonetik I"_s);
        const qsizetype mathe = text.indexOf(u"Mathe: Unterstufe"_s);
        EXPECT_TRUE(plan >= 0 && phonetik > plan && mathe > phonetik) << plan << ' ' << phonetik << ' ' << mathe;
        EXPECT_FALSE(text.contains(u"Bert"_s));
    }
}

TEST_F(PrintAllTest, aMissingLevelEndsTheStudentsRunWithoutAFile)
{
    addFullStudent(u"Dora"_s, u"Decker"_s, u"L"_s, u"zielgleich"_s, QString());
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    choose(page, TAusgabe::pdf, false);
    const QString file = target.file(u"Dora.pdf"_s);
    dialogs.answer(file);
    click(page, u"BitBtn1"_s);
    EXPECT_EQ(messages.texts(),
              QStringList {u"Bitte \"Stufe\" unter Stammdaten beim Schüler Dora Decker auswählen, damit die "
                           "richtigen Formulare gedruckt werden"_s});
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList());
}

TEST_F(PrintAllTest, abbrechenStopsAfterTheCurrentStudentAndLeavesTheFileAsItWas)
{
    for (const QString &name : {u"Adler"_s, u"Berg"_s, u"Clausen"_s})
        addFullStudent(u"Kind"_s, name, u"L"_s, u"zielgleich"_s, u"Unterstufe"_s);
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    const struct
    {
        TAusgabe kind;
        QString file;
        QByteArray before; // empty: no file before the run
    } cases[] = {
        {TAusgabe::pdf, u"neu.pdf"_s, {}},
        {TAusgabe::pdf, u"alt.pdf"_s, "%PDF-1.4 the previous file"},
        {TAusgabe::word, u"alt.rtf"_s, "{\\rtf1 the previous file}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        messages.clear();
        choose(page, c.kind, false);
        const QString file = target.file(c.file);
        if (!c.before.isEmpty()) {
            ASSERT_TRUE(target.writeFile(c.file, c.before));
        }
        dialogs.answer(file);
        // Once the first student is done, the teacher clicks "Abbrechen" in the progress window.
        QStringList labels;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto *progress = page->window()->findChild<QProgressDialog *>(u"PrintAllProgress"_s);
            if (!progress || !progress->isVisible())
                return;
            const QString label = progress->labelText();
            if (labels.isEmpty() || labels.last() != label)
                labels.append(label);
            if (progress->value() < 1)
                return;
            for (QPushButton *button : progress->findChildren<QPushButton *>())
                if (button->text() == u"Abbrechen"_s)
                    QTest::mouseClick(button, Qt::LeftButton);
            watcher.stop();
        });
        watcher.start();
        click(page, u"BitBtn2"_s);
        watcher.stop();
        EXPECT_EQ(lines(labels), lines({u"Schüler 1 von 3: Kind Adler"_s, u"Schüler 2 von 3: Kind Berg"_s}));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        if (c.before.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(file));
        } else {
            EXPECT_EQ(target.readFile(c.file), c.before);
        }
        // Nothing else is left in the folder: no temporary file of the run.
        EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden),
                  c.before.isEmpty() ? QStringList() : QStringList {c.file});
        QFile::remove(file);
    }
}

TEST_F(PrintAllTest, aCancelledPrinterDialogPrintsNothing)
{
    addFullStudent(u"Anna"_s, u"Adler"_s, u"L SQ"_s, u"zieldifferent"_s, u"Mittelstufe"_s);
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    choose(page, TAusgabe::drucken, true);
    for (const QString &button : {u"BitBtn1"_s, u"BitBtn2"_s}) {
        SCOPED_TRACE(button.toStdString());
        QString title;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        click(page, button);
        EXPECT_EQ(title, u"Drucker einrichten"_s);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.dialogs().isEmpty());
    }
}

} // namespace
