// The page "Extras" in the real main window on a real database: the remarks and the date
// typed and clicked as the teacher does, the carry-over of the previous half-year, and the
// supplement sheet written as PDF and RTF files that are read back with pdftotext and unrtf.
#include "../PdfText.h"

#include "reports/SupplementSheet.h"
#include "reports/engine/Fonts.h"
#include "reports/widgets/ExtrasPage.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <array>

using namespace Qt::StringLiterals;
using report::TAusgabe;

namespace {

// Drives the page with simulated mouse clicks and key presses and compares the outcome in the
// widgets, the database rows and the written files. The fixture creates one student for each test;
// a test adds the half-year data it needs before openExtras() shows the window, then acts through
// click() and reads back with stored(). Previews, opened files, dialogs and messages are recorded
// by the fixture's members, so a test prepares a dialog or message answer before the click that
// asks for it, and clears the records before counting again.
const QString NOW = u"2021/22-1"_s;
// The half-year directly before NOW, across the change of school year: the carry-over test stores
// rows under this key and expects them under 2021/22-1 afterwards.
const QString BEFORE = u"2020/21-2"_s;

// One table for each rated area. They share the columns FELDL1 to FELDL10, so prepareSheetData()
// can fill them with a single statement pattern.
const std::array<QString, 10> AREA_TABLES = {
    u"ZUVERLAESSIGKEIT"_s, u"MITARBEIT"_s,     u"LEISTUNG"_s,       u"TOLERANZ"_s, u"SELBSTSTAENDIGKEIT"_s,
    u"KOOPERATION"_s,      u"KOMMUNIKATION"_s, u"REGELVERHALTEN"_s, u"KONFLIKT"_s, u"REFLEXION"_s,
};

// The first sentence of Kooperationsfähigkeit for a girl rated 4 throughout.
const QString COOPERATION_SENTENCE =
    u"Im Rahmen von Partner- und Gruppenarbeiten arbeitet Lea immer mit, stellt eigene "
    "Bedürfnisse immer zurück und kann andere Perspektiven stets tolerieren."_s;

class ExtrasPageTest : public testsupport::MainWindowFixture
{
protected:
    // Runs once before the first test of the suite, not before each one. A static function of this
    // name in the base class would be hidden by it and would not run by itself.
    static void SetUpTestSuite() { report::installReportFonts(); }

    void SetUp() override
    {
        student = addStudent(u"Lea"_s, u"Sommer"_s, u"4a"_s);
        db.exec(u"update SCHUELER set GESCHLECHT = 'weiblich' where ID = ?"_s, {student});
    }

    // The half-year's master data with a level, and every area rated 4.
    void prepareSheetData(const QString &stufe = u"Mittelstufe"_s)
    {
        // The fixed signature date is what the date test starts from, and STUFE is the value whose
        // absence stops the sheet. The remark columns are not filled here.
        db.exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, VORNAME, NAME, STUFE, BEIBLATT_DATUM) "
                "values (?, ?, 'Lea', 'Sommer', ?, '2022-01-28')"_s,
                {student, NOW, stufe});
        // A table name cannot be a bound parameter, so it is put into the text with arg(), while
        // the student and the half-year stay bound. The joined literals form one string before
        // arg() replaces %1.
        for (const QString &table : AREA_TABLES)
            db.exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR, FELDL1, FELDL2, FELDL3, FELDL4, FELDL5, FELDL6, "
                    "FELDL7, FELDL8, FELDL9, FELDL10) values (?, ?, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4)"_s.arg(table),
                    {student, NOW});
    }

    // Shows the window with the student selected and "Extras" in front.
    report::ExtrasPage *openExtras()
    {
        // Has to be in place before the first click, so that "drucken" only adds to the list. The
        // lambda keeps a pointer to the fixture and must not be called after the fixture is gone.
        window().setPreview([this](const report::PreparedReport &prepared) { previews.append(prepared); });
        window().show();
        // Keyboard focus needs an active window, and the tests type into the fields. EXPECT is
        // used here because the ASSERT macros need a function that returns void; callers therefore
        // check the returned page themselves.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        window().selectStudent();
        window().pageControl()->setCurrentIndex(0);
        // The indexes 0 and 3 must match those given to page() below; otherwise the page under
        // test would not be the one in front.
        window().subPageControl(0)->setCurrentIndex(3);
        // Lets pending show and layout events run, so that positions and sizes are settled before
        // a test measures them.
        QApplication::processEvents();
        auto *page = qobject_cast<report::ExtrasPage *>(window().page(0, 3));
        EXPECT_NE(page, nullptr);
        if (page)
            page->reportOutput().setFileOpener([this](const QString &path) {
                // Only notes the path and reports success, so no external viewer starts during the
                // tests.
                opened.append(path);
                return true;
            });
        return page;
    }

    // Finds a descendant by object name and type, at any depth. A missing or differently typed
    // widget records a failure with its name and gives null, so callers must check before using
    // it; T = QWidget accepts any kind of widget.
    template <typename T> T *in(QWidget *page, const QString &name)
    {
        T *found = page->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Clicks a button; a radio button on its round mark.
    void click(QWidget *page, const QString &name)
    {
        auto *widget = in<QAbstractButton>(page, name);
        if (!widget)
            return;
        // A radio button reacts only within the area its style gives to mark and text, so the
        // centre of a wide one could miss. Six pixels from the left edge at half height hits the
        // mark.
        const QPoint at =
            qobject_cast<QRadioButton *>(widget) ? QPoint(6, widget->height() / 2) : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    // Reads a column of the student's row for NOW from the database, not from the widget, so a
    // match proves that the value was saved. The column name becomes part of the statement text.
    QVariant stored(const QString &column) const
    {
        return db.exec(u"select %1 from STAMMDATEN where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(column),
                       {student, NOW});
    }

    // Set by SetUp(); the SQL statements of the helpers and tests use it as the key.
    int student = 0;
    QList<report::PreparedReport> previews;
    QStringList opened;
    // Takes the place of the save dialog: answer() sets the path it returns, an empty string
    // meaning cancel, and dialogs() lists the requests that were made.
    testsupport::FileDialogCapture dialogs;
    testsupport::TempFolder target;
};

// The words of every page of a PDF, joined by blanks.
QString pdfText(const QString &path)
{
    QStringList pages;
    for (const pdftext::Page &page : pdftext::read(path))
        pages.append(page.text());
    return pages.join(u' ');
}

// Turns the RTF into HTML without pictures and lets QTextDocument drop the tags and decode the
// characters. simplified() then reduces line breaks and repeated blanks to one blank, so a wrapped
// sentence still matches.
QString unrtfText(const QString &path)
{
    QProcess unrtf;
    unrtf.start(u"unrtf"_s, {u"--html"_s, u"--nopict"_s, path});
    // A converter that is absent, fails or needs more than 30 seconds yields an empty text, which
    // makes the callers' contains() checks fail.
    if (!unrtf.waitForFinished(30000) || unrtf.exitCode() != 0)
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(unrtf.readAllStandardOutput()));
    return document.toPlainText().simplified();
}

TEST_F(ExtrasPageTest, controlsStandWhereThePageHasThemAndTheLargeCaptionsWrap)
{
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), u"TabSheet35"_s);
    const struct
    {
        QString name;
        QRect rect; // an empty size: only the position is fixed
        QString caption;
    } controls[] = {
        {u"Label198"_s, {3, 8, 0, 0}, u"Beiblatt Bemerkung Arbeitsverhalten"_s},
        {u"DBMemo5"_s, {0, 27, 834, 93}, {}},
        {u"Label199"_s, {3, 126, 0, 0}, u"Beiblatt Bemerkung Sozialverhalten"_s},
        {u"DBMemo6"_s, {3, 145, 834, 93}, {}},
        {u"Label511"_s, {6, 253, 0, 0}, u"Unterschriftsdatum"_s},
        {u"DateTimePicker1"_s, {108, 248, 130, 21}, {}},
        {u"Button17"_s, {250, 248, 75, 25}, u"Speichern"_s},
        {u"Button57"_s, {342, 248, 75, 25}, u"Abbruch"_s},
        {u"RadioGroup18"_s, {3, 275, 99, 69}, u"Ausgabe"_s},
        {u"RadioGroup19"_s, {108, 275, 99, 69}, u"direkt öffnen"_s},
        {u"Button15"_s, {213, 279, 130, 66}, u"Beiblatt Zeugnis"_s},
        {u"BitBtn1"_s, {360, 279, 137, 66}, u"alle Formulare"_s},
        {u"BitBtn2"_s, {517, 279, 140, 66}, u"alle Formulare/alle Schüler"_s},
        {u"BitBtn4"_s, {676, 279, 161, 66}, u"Übernehme alle Daten aus dem Vorjahr"_s},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name.toStdString());
        QWidget *widget = in<QWidget>(page, c.name);
        ASSERT_NE(widget, nullptr);
        // pos() is relative to the parent widget, so the expected coordinates hold only while the
        // controls keep their parent.
        EXPECT_EQ(widget->pos(), c.rect.topLeft());
        if (!c.rect.size().isEmpty()) {
            EXPECT_EQ(widget->size(), c.rect.size());
        }
        // The memos and the date field have no caption to compare. Labels and group boxes show
        // theirs directly; for the buttons the accessible name is compared, as a long caption sits
        // in a separate label such as BitBtn4Caption.
        if (c.caption.isEmpty())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            EXPECT_EQ(label->text(), c.caption);
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            EXPECT_EQ(group->title(), c.caption);
        else
            EXPECT_EQ(widget->accessibleName(), c.caption);
    }
    // The long captions take more than one line inside their buttons.
    auto *caption = in<QLabel>(page, u"BitBtn4Caption"_s);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->wordWrap());
    // Asks for about two lines with two pixels of tolerance: at a line height of 16 the label must
    // be higher than 30. The next check keeps it within the button's width of 161.
    EXPECT_GT(caption->height(), 2 * caption->fontMetrics().height() - 2);
    EXPECT_LE(caption->width(), 161);

    // The output choices start at "drucken" and "Ja".
    EXPECT_EQ(page->ausgabe(), TAusgabe::drucken);
    EXPECT_TRUE(page->direktOeffnen());
    QStringList items;
    for (QRadioButton *radio : page->findChildren<QRadioButton *>())
        items.append(radio->text());
    // Compares the complete list, so an additional, missing or reordered radio button on the page
    // fails the test.
    EXPECT_EQ(items, (QStringList {u"drucken"_s, u"PDF"_s, u"RTF(Word)"_s, u"Ja"_s, u"Nein"_s}));
}

TEST_F(ExtrasPageTest, remarksSaveWithSpeichernAndAbbruchTakesBackWhatWasTyped)
{
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    auto *arbeit = in<QPlainTextEdit>(page, u"DBMemo5"_s);
    auto *sozial = in<QPlainTextEdit>(page, u"DBMemo6"_s);
    ASSERT_TRUE(arbeit && sozial);

    // A QPlainTextEdit is a scroll area: mouse events belong to its viewport, key events to the
    // widget itself. No STAMMDATEN row was inserted by this test, yet the typed text must be found
    // there after saving.
    QTest::mouseClick(arbeit->viewport(), Qt::LeftButton);
    QTest::keyClicks(arbeit, u"Arbeitet gern am Computer."_s);
    QTest::mouseClick(sozial->viewport(), Qt::LeftButton);
    QTest::keyClicks(sozial, u"Hilft anderen."_s);
    click(page, u"Button17"_s);
    EXPECT_EQ(stored(u"BEMERKUNG1"_s).toString(), u"Arbeitet gern am Computer."_s);
    EXPECT_EQ(stored(u"BEMERKUNG2"_s).toString(), u"Hilft anderen."_s);
    EXPECT_FALSE(page->hasPendingChanges());

    QTest::mouseClick(sozial->viewport(), Qt::LeftButton);
    QTest::keyClicks(sozial, u" Streitet oft."_s);
    ASSERT_TRUE(page->hasPendingChanges());
    click(page, u"Button57"_s);
    EXPECT_FALSE(page->hasPendingChanges());
    // Both the field and the database must hold the last saved text, so the cancel button neither
    // keeps the addition nor writes it.
    EXPECT_EQ(sozial->toPlainText(), u"Hilft anderen."_s);
    EXPECT_EQ(stored(u"BEMERKUNG2"_s).toString(), u"Hilft anderen."_s);

    // A remark stops at 600 characters.
    arbeit->selectAll();
    // The selection is replaced by the typing: of 610 characters the first 600 stay and the last
    // ten are dropped, without a message.
    QTest::keyClicks(arbeit, QString(610, u'x'));
    click(page, u"Button17"_s);
    EXPECT_EQ(stored(u"BEMERKUNG1"_s).toString(), QString(600, u'x'));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(ExtrasPageTest, aChangedSignatureDateIsStoredAtOnce)
{
    prepareSheetData();
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    auto *datum = in<QDateEdit>(page, u"DateTimePicker1"_s);
    ASSERT_NE(datum, nullptr);
    EXPECT_EQ(datum->date(), QDate(2022, 1, 28));
    datum->setFocus();
    // The Up key changes only the current section. With the day selected, 28 becomes 29; in
    // another section the month or year would move instead.
    datum->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(datum, Qt::Key_Up);
    // No click on "Speichern" comes before this, so the change of the field itself must have
    // written the date.
    EXPECT_EQ(stored(u"BEIBLATT_DATUM"_s).toDate(), QDate(2022, 1, 29));
    EXPECT_FALSE(page->hasPendingChanges());
}

// A half-year without a signature date: the field and the sheet show none (not the date
// picker's lowest date), and digits typed into the empty field are the date, stored at once.
TEST_F(ExtrasPageTest, anEmptySignatureDateShowsAndPrintsEmptyAndTakesTypedDigits)
{
    prepareSheetData();
    db.exec(u"update STAMMDATEN set BEIBLATT_DATUM = null where SCHUELER_ID = ?"_s, {student});
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    auto *datum = in<QDateEdit>(page, u"DateTimePicker1"_s);
    ASSERT_NE(datum, nullptr);
    // Trimmed, so a field that shows nothing but blanks counts as empty.
    EXPECT_EQ(datum->text().trimmed(), QString());

    click(page, u"RadioGroup18_1"_s);
    click(page, u"RadioGroup19_1"_s);
    const QString path = target.file(u"ohne-datum.pdf"_s);
    dialogs.answer(path);
    click(page, u"Button15"_s);
    const QString text = pdfText(path);
    // Proves that the PDF was really read: on an empty text the check for the absent year below
    // would pass without meaning. Qt's date fields have their default lower limit in 1752.
    EXPECT_TRUE(text.contains(u"Musterstadt, den"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"1752"_s)) << text.toStdString();
    // Writing the sheet must leave the missing date missing and not store a substitute.
    EXPECT_TRUE(stored(u"BEIBLATT_DATUM"_s).isNull());

    // Focus by Tab starts in the first section. The digits then fill day, month and year in turn,
    // 18, 12 and 2026, without typed dots.
    datum->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(datum, u"18122026"_s);
    EXPECT_EQ(datum->text(), u"18.12.2026"_s);
    EXPECT_EQ(stored(u"BEIBLATT_DATUM"_s).toDate(), QDate(2026, 12, 18));
    EXPECT_FALSE(page->hasPendingChanges());
}

TEST_F(ExtrasPageTest, takingOverAllDataAsksFirstAndCopiesThePreviousHalfYear)
{
    prepareSheetData();
    // The two rows cover both cases of the copy: ZUVERLAESSIGKEIT already has a row for NOW with 4
    // that must become 2, while DEUTSCH34 has none, so the remark must arrive in a new one.
    db.exec(u"insert into ZUVERLAESSIGKEIT (SCHUELER_ID, SCHULJAHR, FELDL1, FOERDERZIEL) values (?, ?, 2, 'Ordnung')"_s,
            {student, BEFORE});
    db.exec(u"insert into DEUTSCH34 (SCHUELER_ID, SCHULJAHR, BEMERKUNG) values (?, ?, 'Liest flüssig')"_s,
            {student, BEFORE});
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    const QString question =
        u"Alle Daten vom Schüler aus dem Vorjahr übernehmen(Achtung: Daten werden überschrieben)?"_s;
    // A lambda, so that the query runs again at each use and sees the state after the latest
    // click.
    const auto zuverlaessigkeit = [&] {
        return db.exec(u"select FELDL1 from ZUVERLAESSIGKEIT where SCHUELER_ID = ? and SCHULJAHR = ?"_s,
                       {student, NOW});
    };

    // "Nein", also the answer of Enter: nothing changes.
    messages.clear();
    // Enter takes the default button, so this also shows that a hasty key press overwrites
    // nothing.
    messages.answerNextWithEnter();
    click(page, u"BitBtn4"_s);
    // Must stop the test on a mismatch, because the next lines access the first message.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).text, question);
    EXPECT_EQ(messages.messages().at(0).defaultAnswer, Messages::Answer::No);
    EXPECT_EQ(zuverlaessigkeit().toInt(), 4);
    EXPECT_EQ(db.count(u"DEUTSCH34"_s, u"SCHULJAHR = ?"_s, {NOW}), 0);

    messages.clear();
    messages.answerNext(true);
    click(page, u"BitBtn4"_s);
    EXPECT_EQ(messages.texts(), (QStringList {question, u"Daten sind vom Vorjahr übernommen worden"_s}));
    EXPECT_EQ(zuverlaessigkeit().toInt(), 2);
    EXPECT_EQ(db.exec(u"select BEMERKUNG from DEUTSCH34 where SCHUELER_ID = ? and SCHULJAHR = ?"_s, {student, NOW})
                  .toString(),
              u"Liest flüssig"_s);
}

// "Beiblatt Zeugnis" with each file output: the save dialog, the file that a reader reads,
// then opening it or the confirmation.
TEST_F(ExtrasPageTest, beiblattZeugnisWritesTheChosenFileAndOpensOrConfirmsIt)
{
    prepareSheetData();
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    // The cases combine both file formats with both opening choices. In the button names,
    // RadioGroup18_1 is PDF and _2 is RTF; RadioGroup19_0 opens the file and _1 leaves it at a
    // confirmation.
    const struct
    {
        const char *name;
        QString ausgabe; // radio button of "Ausgabe"
        QString oeffnen; // radio button of "direkt öffnen"
        QString file;
        QString suffix;
        QString confirmation; // empty: the file is opened instead
    } cases[] = {
        {"PDF, confirmed", u"RadioGroup18_1"_s, u"RadioGroup19_1"_s, u"beiblatt.pdf"_s, u"pdf"_s,
         u"PDF ist erstellt worden"_s},
        {"RTF, opened", u"RadioGroup18_2"_s, u"RadioGroup19_0"_s, u"beiblatt.rtf"_s, u"rtf"_s, {}},
        {"PDF, opened", u"RadioGroup18_1"_s, u"RadioGroup19_0"_s, u"zweites.pdf"_s, u"pdf"_s, {}},
        {"RTF, confirmed", u"RadioGroup18_2"_s, u"RadioGroup19_1"_s, u"zweites.rtf"_s, u"rtf"_s,
         u"RTF ist erstellt worden"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The records would otherwise add up over the cases, and the check for exactly one dialog
        // would fail in the second. The radio buttons keep their state, so each case sets both
        // groups.
        messages.clear();
        dialogs.clear();
        opened.clear();
        click(page, c.ausgabe);
        click(page, c.oeffnen);
        const QString path = target.file(c.file);
        dialogs.answer(path);
        click(page, u"Button15"_s);

        ASSERT_EQ(dialogs.dialogs().size(), 1);
        EXPECT_EQ(dialogs.dialogs().at(0).request.defaultSuffix, c.suffix);
        // The proposed name must do without the slash of the half-year: 2021/22-1 appears as
        // 2021-22_1, which gives Beiblatt_Lea_Sommer_2021-22_1.pdf in the first case.
        EXPECT_EQ(QFileInfo(dialogs.dialogs().at(0).start).fileName(), u"Beiblatt_Lea_Sommer_2021-22_1."_s + c.suffix);
        ASSERT_TRUE(QFileInfo::exists(path));
        const QString text = c.suffix == u"pdf" ? pdfText(path) : unrtfText(path);
        EXPECT_TRUE(text.contains(COOPERATION_SENTENCE)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Name: Lea Sommer"_s)) << text.toStdString();
        if (c.confirmation.isEmpty()) {
            EXPECT_EQ(opened, QStringList {path});
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        } else {
            EXPECT_TRUE(opened.isEmpty());
            // The message names the path in the notation of the platform, so the expected text is
            // converted in the same way.
            EXPECT_EQ(messages.texts(), QStringList {c.confirmation + u'\n' + QDir::toNativeSeparators(path)});
        }
    }
    // A file output must not show a preview in addition.
    EXPECT_TRUE(previews.isEmpty());
}

// What stops the sheet: a cancelled dialog silently; missing areas, all named at once, and a
// missing level before the dialog, so that no file is named in vain.
TEST_F(ExtrasPageTest, beiblattZeugnisStopsWithoutAFile)
{
    prepareSheetData();
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    click(page, u"RadioGroup18_1"_s);
    click(page, u"RadioGroup19_1"_s);
    const QString path = target.file(u"beiblatt.pdf"_s);

    // The empty path plays the cancelled dialog. The dialog itself must have appeared once, as the
    // data is still complete at this point.
    dialogs.answer(QString());
    click(page, u"Button15"_s);
    EXPECT_EQ(dialogs.dialogs().size(), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    db.exec(u"delete from KONFLIKT where SCHUELER_ID = ?"_s, {student});
    dialogs.clear();
    // A usable path is ready although no dialog is expected: if the sheet asked for it all the
    // same, both the dialog list and the file check would show it.
    dialogs.answer(path);
    click(page, u"Button15"_s);
    EXPECT_TRUE(dialogs.dialogs().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList {u"Bitte Sozialverhalten/Konfliktverhalten ausfüllen"_s});
    EXPECT_FALSE(QFileInfo::exists(path));

    db.exec(u"delete from MITARBEIT where SCHUELER_ID = ?"_s, {student});
    messages.clear();
    click(page, u"Button15"_s);
    EXPECT_TRUE(dialogs.dialogs().isEmpty());
    // With two areas missing the wording changes from the single sentence to a list, in which
    // Arbeitsverhalten comes before Sozialverhalten although KONFLIKT was deleted first.
    EXPECT_EQ(messages.texts(),
              QStringList {u"Bitte diese Bereiche ausfüllen:\nArbeitsverhalten/Mitarbeit\n"
                           "Sozialverhalten/Konfliktverhalten"_s});

    // The two areas are still missing here, yet only the message about the level is expected: the
    // level is checked before the areas.
    db.exec(u"update STAMMDATEN set STUFE = NULL where SCHUELER_ID = ?"_s, {student});
    dialogs.clear();
    messages.clear();
    click(page, u"Button15"_s);
    EXPECT_TRUE(dialogs.dialogs().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList {QString::fromUtf16(report::STUFE_FEHLT)});
    EXPECT_TRUE(opened.isEmpty());
}

// "drucken" previews the sheet; a remark typed just before is saved after "Daten speichern?"
// and printed. Ctrl+P previews it as well.
TEST_F(ExtrasPageTest, druckenAndCtrlPPreviewTheSheetWithTheRemarkJustTyped)
{
    prepareSheetData(u"Unterstufe"_s);
    report::ExtrasPage *page = openExtras();
    ASSERT_NE(page, nullptr);
    auto *arbeit = in<QPlainTextEdit>(page, u"DBMemo5"_s);
    ASSERT_NE(arbeit, nullptr);
    QTest::mouseClick(arbeit->viewport(), Qt::LeftButton);
    QTest::keyClicks(arbeit, u"Malt gern."_s);
    // The answer must be ready before the click, because the question about unsaved data comes up
    // while the click is being handled.
    messages.answerNext(true);
    click(page, u"Button15"_s);
    EXPECT_EQ(messages.texts(), QStringList {u"Daten speichern?"_s});
    EXPECT_EQ(stored(u"BEMERKUNG1"_s).toString(), u"Malt gern."_s);

    QTest::keySequence(&window(), QKeySequence::Print);
    // One preview comes from the button and one from the shortcut; both must pass the same checks
    // below.
    ASSERT_EQ(previews.size(), 2);
    EXPECT_TRUE(dialogs.dialogs().isEmpty());
    for (const report::PreparedReport &preview : previews) {
        ASSERT_EQ(preview.pages.size(), 2);
        QStringList texts;
        // An item can be of several kinds. get_if gives null for those without text, which are
        // skipped.
        for (const report::Item &item : preview.pages.at(0).items)
            if (const auto *text = std::get_if<report::TextItem>(&item))
                texts.append(text->text);
        // contains() on a list compares whole entries, so the remark must be a text item of its
        // own and not merely part of a longer one.
        EXPECT_TRUE(texts.contains(u"Malt gern."_s)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(u"- Unterstufe -"_s)) << texts.join(u'|').toStdString();
    }
}

} // namespace
