/*
 * Drives the master data page through real widgets and a test database, then compares what the
 * widgets show, what the page's pair holds and what the tables store. The fixture seeds one pupil,
 * and each test opens the page for that pupil and a half-year, works it by focus changes, keys and
 * button clicks, and reads the result back with SQL that bypasses the page. Message boxes are
 * captured, so an expected question needs its answer queued before the action that raises it.
 * Edits move in steps, from widget to pair or record to database, and many checks pin down which
 * step has been reached.
 */
#include "students/widgets/MasterDataPage.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "students/MasterData.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Settings, session, pair and database are shared between a test and the pages it opens. Tests
// adjust them before calling openPage(), because the page is built from these members and then
// shown for the pair as it stands at that moment.
class MasterDataPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The refresh test expects this day as the new BEIBLATT_DATUM, so changing it here means
        // changing it there too.
        session.startedAt = QDateTime(QDate(2022, 1, 10), QTime(8, 15));
        // Ends in a half-year suffix. The career grid is expected to show "2021/22" for rows added
        // under "2021/22-1".
        pair.SCHULJAHR = u"2021/22-1"_s;
        settings.LEHRER1 = u"Frau Eins"_s;
        settings.LEHRER2 = u"Herr Zwei"_s;
        Record student(db.database(), u"SCHUELER"_s);
        student.append();
        // No TELEFONNUMMER2 and no STUFE are set on purpose of the checks below: the phone field
        // must show a gap between the first and third number, and the level box must start without
        // a selection.
        const std::pair<const char16_t *, QVariant> values[] = {
            {u"VORNAME", u"Ada"_s},
            {u"NAME", u"Lovelace"_s},
            {u"GEBURTSDATUM", QDate(2012, 3, 5)},
            {u"GEBURTSORT", u"London"_s},
            {u"ANSCHRIFT", u"Hauptstr. 1, 12345 Musterstadt"_s},
            {u"ERZIEHUNGSB", u"Anne Lovelace"_s},
            {u"ANSCHRIFT_ERZ1", u"Erzweg 1"_s},
            {u"TELEFONNUMMER_ERZ1", u"0444"_s},
            {u"ERZIEHUNGSB2", u"Bert Byron"_s},
            {u"ANSCHRIFT_ERZ2", u"Erzweg 2"_s},
            {u"TELEFONNUMMER_ERZ2", u"0555"_s},
            {u"TELEFONNUMMER1", u"0111"_s},
            {u"TELEFONNUMMER3", u"0333"_s},
            {u"PARAGRAPH15", 1},
            {u"KLASSE", u"5b"_s},
            {u"SCHULLEITUNG", u"Frau Roth"_s},
            {u"SCHULE", u"Schule am See"_s},
            {u"TESTERGEBNIS1", u"IQ 85"_s},
            {u"TESTERGEBNIS2", u"HSP 12"_s},
            {u"TESTERGEBNIS3", u"DEMAT 3"_s},
            {u"KIGA", u"Kita Sonne"_s},
            {u"EMAIL", u"ada@example.org"_s},
        };
        for (const auto &[column, value] : values)
            student.setValue(QString::fromUtf16(column), value);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test goes on with
        // a pair that has no pupil id.
        ASSERT_TRUE(testsupport::succeeded(student.post()));
        // Read after the post has succeeded; the page and the SQL helpers below all find the pupil
        // by this id.
        pair.SCHUELER_ID = student.id();
    }

    // The page shown in an active window, for the current pair.
    std::unique_ptr<MasterDataPage> openPage()
    {
        auto page = std::make_unique<MasterDataPage>(settings, session, db.database());
        page->resize(1280, 1000);
        page->show();
        page->activateWindow();
        // Keyboard focus is given only to widgets of the active window, and several tests depend
        // on focus moving. EXPECT rather than ASSERT, since ASSERT needs a function that returns
        // void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        page->showFor(pair);
        return page;
    }

    // Searches the whole widget tree below the page by type and object name. A missing widget
    // records a failure but still comes back as null, so a test that must stop there has to assert
    // on the result itself.
    template <typename T> static T *child(QWidget *page, const QString &objectName)
    {
        T *widget = page->findChild<T *>(objectName);
        EXPECT_NE(widget, nullptr) << objectName.toStdString();
        return widget;
    }

    // Buttons are looked up by their caption, so a changed caption breaks the clicks as well as
    // the caption list in the first test.
    static QPushButton *button(QWidget *page, const QString &caption)
    {
        QPushButton *found = testsupport::findButton(*page, caption);
        EXPECT_NE(found, nullptr) << "no button " << caption.toStdString();
        return found;
    }

    // Does nothing more when the button is missing, because button() has already recorded the
    // failure. Sends a full press and release, so the page reacts before the call returns.
    static void click(QWidget *page, const QString &caption)
    {
        if (QPushButton *b = button(page, caption))
            QTest::mouseClick(b, Qt::LeftButton);
    }

    // Reads one column of the stored record for the fixture's pupil and half-year, whatever the
    // page has pending. The column name is spliced into the text because SQL cannot bind
    // identifiers; the two key values are bound.
    QVariant stammdaten(const QString &column)
    {
        return db.exec(u"select %1 from STAMMDATEN where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(column),
                       {pair.SCHUELER_ID, pair.SCHULJAHR});
    }

    // Fills in just the pupil and SBJ and returns the generated id, by which tests can recognise
    // the row later. Rows must be added before openPage() if the grid is to show them on opening.
    int addCareerRow(const QString &sbj)
    {
        return db
            .exec(u"insert into SCHULJAHRE (SCHUELER_ID, SBJ) values (?, ?) returning ID"_s, {pair.SCHUELER_ID, sbj})
            .toInt();
    }

    // Declared first and therefore destroyed last, after the other members. The pages are locals
    // of the test bodies, so they are gone before the database is.
    testsupport::TestDatabase db;
    Settings settings;
    Session session;
    CurrentPair pair;
    // Collects message texts until clear() is called. Tests clear it between steps so that a check
    // for "no message" is not upset by an earlier, expected one.
    testsupport::MessageCapture messages;
};

TEST_F(MasterDataPageTest, showsEveryLineOfTheYearlyRecord)
{
    auto page = openPage();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    // Captions are gathered from labels and from buttons of all kinds, which includes check boxes.
    // Widgets are found whether visible or hidden.
    QStringList captions;
    for (QLabel *l : page->findChildren<QLabel *>())
        captions.append(l->text());
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
        captions.append(b->text());
    // The count compares whole strings, so "Schule" does not match "Schulleitung". "Anschrift" is
    // expected three times, for the pupil and both guardians, and "Telefon:" twice, once for each
    // guardian.
    const struct
    {
        const char16_t *caption;
        int times;
    } expectedCaptions[] = {
        {u"Stammdaten ändern über Schülerverwaltung, dann Stammdaten aktualisieren", 1},
        {u"Schüler", 1},
        {u"Geburtstag/ort", 1},
        {u"Anschrift", 3},
        {u"Telefonnummern", 1},
        {u"Förderschwerpunkt", 1},
        {u"§ 15", 1},
        {u"Bildungsgang", 1},
        {u"Muttersprache", 1},
        {u"Migrationshintergrund", 1},
        {u"Konfession", 1},
        {u"Vormund", 1},
        {u"EMail", 1},
        {u"1. Erziehungsb.", 1},
        {u"2. Erziehungsb.", 1},
        {u"Telefon:", 2},
        {u"Kindergarten", 1},
        {u"Beginn Schulpflicht", 1},
        {u"Ende Schulpflicht", 1},
        {u"Klasse", 1},
        {u"Medikamente", 1},
        {u"Helfer", 1},
        {u"Testergebnisse", 1},
        {u"Besondere Maßnahmen", 1},
        {u"Besondere Unterstützung durch I-Hilfe", 1},
        {u"1. Sonderpädagoge", 1},
        {u"2. Sonderpädagoge", 1},
        {u"Schulleitung", 1},
        {u"Schule", 1},
        {u"Stufe", 1},
        {u"Bearbeitung sperren", 1},
        {u"Schuljahre:", 1},
        {u"Speichern", 1},
        {u"Abbruch", 1},
        {u"Stammdaten aktualisieren", 1},
        {u"Druck", 1},
        {u"neues Jahr hinzufügen", 1},
        {u"leere Zeile hinzufügen", 1},
        {u"Jahr löschen", 1},
    };
    for (const auto &e : expectedCaptions)
        EXPECT_EQ(captions.count(QString::fromUtf16(e.caption)), e.times)
            << QString::fromUtf16(e.caption).toStdString();

    // The first two lines are put together from several columns: first name and surname, then
    // birthday and birthplace, where the date 2012-03-05 reads "05.03.2012". The others show one
    // column each.
    const struct
    {
        const char16_t *objectName;
        const char16_t *shown;
    } lines[] = {
        {u"Schueler", u"Ada Lovelace"},
        {u"Geburt", u"05.03.2012 London"},
        {u"ANSCHRIFT", u"Hauptstr. 1, 12345 Musterstadt"},
        {u"ERZIEHUNGSB", u"Anne Lovelace"},
        {u"ANSCHRIFT_ERZ1", u"Erzweg 1"},
        {u"TELEFONNUMMER_ERZ1", u"0444"},
        {u"ERZIEHUNGSB2", u"Bert Byron"},
        {u"ANSCHRIFT_ERZ2", u"Erzweg 2"},
        {u"TELEFONNUMMER_ERZ2", u"0555"},
        {u"KIGA", u"Kita Sonne"},
        {u"EMAIL", u"ada@example.org"},
    };
    for (const auto &l : lines) {
        const QString name = QString::fromUtf16(l.objectName);
        auto *edit = child<QLineEdit>(page.get(), name);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString::fromUtf16(l.shown)) << name.toStdString();
        EXPECT_TRUE(edit->isReadOnly()) << name.toStdString();
    }
    // Phone numbers keep their position: with nothing stored between the first and third, an empty
    // line remains, giving "0111", blank, "0333". The three test results fill their lines without
    // a gap.
    EXPECT_EQ(child<QPlainTextEdit>(page.get(), u"Telefonnummern"_s)->toPlainText(), u"0111\n\n0333"_s);
    EXPECT_EQ(child<QPlainTextEdit>(page.get(), u"Testergebnisse"_s)->toPlainText(), u"IQ 85\nHSP 12\nDEMAT 3"_s);
    auto *paragraph15 = child<QCheckBox>(page.get(), u"PARAGRAPH15"_s);
    EXPECT_TRUE(paragraph15->isChecked());
    // The stored 1 is displayed as a tick, but the box is disabled and cannot be changed here.
    EXPECT_FALSE(paragraph15->isEnabled());

    EXPECT_EQ(button(page.get(), u"Stammdaten aktualisieren"_s)->toolTip(),
              u"Stammdaten werden aus der Schülerverwaltung übernommen"_s);
    auto *grid = child<QTableView>(page.get(), u"SCHULJAHRE"_s);
    QStringList headers;
    // This order is what the later tests rely on when they address cells by number: 0 is SPJ, 1
    // Schuljahr, 2 Klasse and 6 Besonderheiten.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers.append(grid->model()->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(headers,
              (QStringList {u"SPJ"_s, u"Schuljahr"_s, u"Klasse"_s, u"1. K-Lehrer"_s, u"2. K-Lehrer"_s, u"Schule"_s,
                            u"Besonderheiten"_s}));
    QStringList stufen;
    auto *stufe = child<QComboBox>(page.get(), u"STUFE"_s);
    for (int i = 0; i < stufe->count(); ++i)
        stufen.append(stufe->itemText(i));
    EXPECT_EQ(stufen, (QStringList {u"Unterstufe"_s, u"Mittelstufe"_s, u"Oberstufe"_s}));
    // With no level stored the box must show no selection; index 0 would already mean
    // "Unterstufe".
    EXPECT_EQ(stufe->currentIndex(), -1);

    // Walks the whole tree but checks just the input types, since Qt adds inner widgets such as
    // viewports and scroll bars that are not fields of the page.
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QCheckBox *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w) || qobject_cast<QTableView *>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
}

TEST_F(MasterDataPageTest, classDistinctionDecidesWhatCanBeSeenAndChanged)
{
    for (const bool classDistinction : {true, false}) {
        SCOPED_TRACE(classDistinction ? "with class distinction" : "without class distinction");
        settings.KLASSENUNTERSCHEIDUNG = classDistinction;
        // Each pass uses its own half-year, so a record from the first pass cannot influence what
        // the second one shows.
        pair.SCHULJAHR = classDistinction ? u"2021/22-1"_s : u"2021/22-2"_s;
        auto page = openPage();
        for (const QString &name : {u"LEHRER1"_s, u"LEHRER2"_s})
            EXPECT_EQ(child<QLineEdit>(page.get(), name)->isEnabled(), classDistinction) << name.toStdString();
        for (const QString &name : {u"SCHULLEITUNG"_s, u"SCHULE"_s}) {
            auto *edit = child<QLineEdit>(page.get(), name);
            // isVisibleTo() tells whether the field would show with the page, leaving aside the
            // state of the page itself.
            EXPECT_EQ(edit->isVisibleTo(page.get()), classDistinction) << name.toStdString();
        }
        // The captions have to appear and vanish with their fields, otherwise a label would stand
        // next to nothing.
        for (QLabel *label : page->findChildren<QLabel *>()) {
            if (label->text() == u"Schulleitung"_s || label->text() == u"Schule"_s) {
                EXPECT_EQ(label->isVisibleTo(page.get()), classDistinction) << label->text().toStdString();
            }
        }
        // Expected in both passes: class distinction changes whether these two fields are visible,
        // not whether they are read-only.
        EXPECT_FALSE(child<QLineEdit>(page.get(), u"SCHULLEITUNG"_s)->isReadOnly());
        EXPECT_TRUE(child<QLineEdit>(page.get(), u"SCHULE"_s)->isReadOnly());
        // Without class distinction the teachers come from the settings, with it they stay open.
        EXPECT_EQ(child<QLineEdit>(page.get(), u"LEHRER1"_s)->text(), classDistinction ? QString() : settings.LEHRER1);
        // The value comes from the pupil's row and is taken over with class distinction only;
        // without it the hidden field stays empty.
        EXPECT_EQ(child<QLineEdit>(page.get(), u"SCHULLEITUNG"_s)->text(),
                  classDistinction ? u"Frau Roth"_s : QString());
    }
}

TEST_F(MasterDataPageTest, lockAndLevelReachTheSessionWhenTheirFieldIsLeft)
{
    auto page = openPage();
    auto *gesperrt = child<QCheckBox>(page.get(), u"GESPERRT"_s);
    auto *stufe = child<QComboBox>(page.get(), u"STUFE"_s);
    ASSERT_FALSE(page->pair().masterData.GESPERRT);

    // Space toggles the focused check box as a user would. The tick shows at once, while the pair
    // must keep the old value as long as the focus stays in the box.
    gesperrt->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), gesperrt);
    QTest::keyClick(gesperrt, Qt::Key_Space);
    ASSERT_TRUE(gesperrt->isChecked());
    EXPECT_FALSE(page->pair().masterData.GESPERRT);

    // Moving the focus is the commit for the lock. The same rule is then tried in the other
    // direction: the level chosen here reaches the pair when the focus goes back to the check box.
    stufe->setFocus();
    EXPECT_TRUE(page->pair().masterData.GESPERRT);
    stufe->setCurrentIndex(stufe->findText(u"Oberstufe"_s));
    EXPECT_TRUE(page->pair().masterData.STUFE.isEmpty());
    gesperrt->setFocus();
    EXPECT_EQ(page->pair().masterData.STUFE, u"Oberstufe"_s);

    // Both take effect before anything is saved; leaving the page saves without a question.
    EXPECT_EQ(stammdaten(u"GESPERRT"_s).toInt(), 0);
    EXPECT_TRUE(stammdaten(u"STUFE"_s).isNull());
    EXPECT_TRUE(page->hasPendingChanges());
    page->leavePage();
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(stammdaten(u"GESPERRT"_s).toInt(), 1);
    EXPECT_EQ(stammdaten(u"STUFE"_s).toString(), u"Oberstufe"_s);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    // Unticking works the same way round.
    gesperrt->setFocus();
    QTest::keyClick(gesperrt, Qt::Key_Space);
    stufe->setFocus();
    EXPECT_FALSE(page->pair().masterData.GESPERRT);
}

TEST_F(MasterDataPageTest, refusedSaveKeepsTheEditAndShowsTheClientsText)
{
    auto page = openPage();
    // Makes the database refuse exactly one level. The constraint is added after the page has
    // opened, so opening is unaffected, and its name is what the error message is searched for.
    db.exec(
        u"alter table STAMMDATEN add constraint CHK_KEINE_OBERSTUFE check (STUFE is null or STUFE <> 'Oberstufe')"_s);
    auto *stufe = child<QComboBox>(page.get(), u"STUFE"_s);
    stufe->setCurrentIndex(stufe->findText(u"Oberstufe"_s));

    click(page.get(), u"Speichern"_s);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().at(0).contains(u"CHK_KEINE_OBERSTUFE"_s)) << messages.texts().at(0).toStdString();
    // A refused save must lose nothing: the box and the record still hold "Oberstufe" and count as
    // pending, while the stored column is still null.
    EXPECT_TRUE(page->hasPendingChanges());
    EXPECT_EQ(stufe->currentText(), u"Oberstufe"_s);
    EXPECT_EQ(page->record().value(u"STUFE").toString(), u"Oberstufe"_s);
    EXPECT_TRUE(stammdaten(u"STUFE"_s).isNull());

    // Another level is accepted, and "Speichern" takes it into the session.
    messages.clear();
    stufe->setCurrentIndex(stufe->findText(u"Mittelstufe"_s));
    click(page.get(), u"Speichern"_s);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(stammdaten(u"STUFE"_s).toString(), u"Mittelstufe"_s);
    EXPECT_EQ(page->pair().masterData.STUFE, u"Mittelstufe"_s);
}

TEST_F(MasterDataPageTest, refreshIsRefusedWhileTheHalfYearIsLocked)
{
    // Stored before the page opens, so the page loads this locked record. Surname and
    // BEIBLATT_DATUM differ from the pupil's row and the session day, which makes it visible
    // whether a refresh has run.
    db.exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, VORNAME, NAME, GESPERRT, BEIBLATT_DATUM) "
            "values (?, ?, 'Ada', 'Byron', 1, '2021-12-01')"_s,
            {pair.SCHUELER_ID, pair.SCHULJAHR});
    auto page = openPage();
    auto *gesperrt = child<QCheckBox>(page.get(), u"GESPERRT"_s);
    auto *schueler = child<QLineEdit>(page.get(), u"Schueler"_s);
    ASSERT_TRUE(page->pair().masterData.GESPERRT);
    ASSERT_TRUE(gesperrt->isChecked());

    // The refusal is an information message, not an error, and leaves the stored record, the
    // display and the pending state as they were.
    click(page.get(), u"Stammdaten aktualisieren"_s);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).kind, Messages::Kind::Information);
    EXPECT_EQ(messages.texts().at(0), u"Schüler ist gesperrt"_s);
    EXPECT_EQ(stammdaten(u"NAME"_s).toString(), u"Byron"_s);
    EXPECT_EQ(stammdaten(u"BEIBLATT_DATUM"_s).toDate(), QDate(2021, 12, 1));
    EXPECT_EQ(schueler->text(), u"Ada Byron"_s);
    EXPECT_FALSE(page->hasPendingChanges());

    // Unticking the lock and going to the button opens the half-year for the refresh.
    messages.clear();
    gesperrt->setFocus();
    QTest::keyClick(gesperrt, Qt::Key_Space);
    // No other field is focused in between, so the click itself has to carry the removed lock into
    // the pair before the refresh checks it.
    click(page.get(), u"Stammdaten aktualisieren"_s);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(page->pair().masterData.GESPERRT);
    EXPECT_EQ(stammdaten(u"NAME"_s).toString(), u"Lovelace"_s);
    EXPECT_EQ(stammdaten(u"GESPERRT"_s).toInt(), 0);
    // The refresh sets the date to the day of session.startedAt, replacing 2021-12-01.
    EXPECT_EQ(stammdaten(u"BEIBLATT_DATUM"_s).toDate(), QDate(2022, 1, 10));
    EXPECT_EQ(schueler->text(), u"Ada Lovelace"_s);
    EXPECT_FALSE(gesperrt->isChecked());
}

TEST_F(MasterDataPageTest, printAsksAboutUnsavedChanges)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Ja" : "Nein");
        // A separate half-year per answer, so the level saved under "Ja" is not found again in the
        // "Nein" pass.
        pair.SCHULJAHR = save ? u"2021/22-1"_s : u"2021/22-2"_s;
        auto page = openPage();
        // Has to exist before the click, as a spy records only signals emitted after its creation.
        QSignalSpy printed(page.get(), &MasterDataPage::printRequested);
        auto *stufe = child<QComboBox>(page.get(), u"STUFE"_s);
        stufe->setCurrentIndex(stufe->findText(u"Unterstufe"_s));

        messages.clear();
        messages.answerNext(save);
        click(page.get(), u"Druck"_s);
        EXPECT_EQ(messages.texts(), QStringList {u"Daten speichern?"_s});
        // Both answers lead to printing. "Nein" drops the edit first: nothing is stored, the pair
        // stays empty and the box returns to index -1, whereas "Ja" leaves it at 0 for
        // "Unterstufe".
        EXPECT_EQ(printed.count(), 1);
        EXPECT_FALSE(page->hasPendingChanges());
        EXPECT_EQ(stammdaten(u"STUFE"_s).toString(), save ? u"Unterstufe"_s : QString());
        EXPECT_EQ(page->pair().masterData.STUFE, save ? u"Unterstufe"_s : QString());
        EXPECT_EQ(stufe->currentIndex(), save ? 0 : -1);

        // Nothing pending: no question.
        messages.clear();
        click(page.get(), u"Druck"_s);
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(printed.count(), 2);
    }
}

TEST_F(MasterDataPageTest, newRowsNumberOnFromTheSelectedRowAndBecomeCurrent)
{
    // Differs from the "5b" in the pupil's row, so the test shows that a new year takes its class
    // from the settings.
    settings.KLASSE = u"4b"_s;
    // Deliberately out of order: the highest number is in the middle row, so numbering on from the
    // last row would give 3 instead of 4.
    addCareerRow(u"1"_s);
    addCareerRow(u"3"_s);
    addCareerRow(u"2"_s);
    auto page = openPage();
    auto *grid = child<QTableView>(page.get(), u"SCHULJAHRE"_s);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Row 1 holds "3". The first new row becomes "4" and current, so the second click continues
    // with "5" and the blank row with "6". All three are appended at the end, as rows 3 to 5.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    click(page.get(), u"neues Jahr hinzufügen"_s);
    click(page.get(), u"neues Jahr hinzufügen"_s);
    click(page.get(), u"leere Zeile hinzufügen"_s);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    ASSERT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(grid->currentIndex().row(), 5);
    const struct
    {
        const char16_t *sbj;
        const char16_t *klasse;
    } expected[] = {{u"4", u"4b"}, {u"5", u"4b"}, {u"6", u""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grid->model()->index(3 + i, 0).data().toString(), QString::fromUtf16(expected[i].sbj));
        EXPECT_EQ(grid->model()->index(3 + i, 1).data().toString(), u"2021/22"_s);
        EXPECT_EQ(grid->model()->index(3 + i, 2).data().toString(), QString::fromUtf16(expected[i].klasse));
    }
    // The rows are in the table without a click on "Speichern".
    EXPECT_EQ(db.count(u"SCHULJAHRE"_s, u"SCHUELER_ID = ?"_s, {pair.SCHUELER_ID}), 6);
}

TEST_F(MasterDataPageTest, deletingAYearAsksFirst)
{
    const int first = addCareerRow(u"1"_s);
    const int second = addCareerRow(u"2"_s);
    const int third = addCareerRow(u"3"_s);
    auto page = openPage();
    auto *grid = child<QTableView>(page.get(), u"SCHULJAHRE"_s);
    grid->setCurrentIndex(grid->model()->index(1, 0));

    // The answer must be queued first, because the question comes up while the click is being
    // handled.
    messages.answerNext(false);
    click(page.get(), u"Jahr löschen"_s);
    EXPECT_EQ(messages.texts(), QStringList {u"Jahr löschen?"_s});
    EXPECT_EQ(db.count(u"SCHULJAHRE"_s), 3);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    messages.clear();
    messages.answerNext(true);
    click(page.get(), u"Jahr löschen"_s);
    EXPECT_EQ(messages.texts(), QStringList {u"Jahr löschen?"_s});
    // Checked by id, since a row count alone would not tell whether the selected middle row was
    // the one removed.
    EXPECT_EQ(db.count(u"SCHULJAHRE"_s, u"ID = ?"_s, {second}), 0);
    EXPECT_EQ(db.count(u"SCHULJAHRE"_s, u"ID in (?, ?)"_s, {first, third}), 2);
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

TEST_F(MasterDataPageTest, leavingTheGridWithTypedChangesAsks)
{
    const int id = addCareerRow(u"1"_s);
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Ja" : "Nein");
        // The "Ja" pass stores both cells, so the row is put back to its starting values before
        // each pass.
        db.exec(u"update SCHULJAHRE set BESONDERHEITEN = null, SBJ = '1' where ID = ?"_s, {id});
        auto page = openPage();
        auto *grid = child<QTableView>(page.get(), u"SCHULJAHRE"_s);
        auto *stufe = child<QComboBox>(page.get(), u"STUFE"_s);

        // Typing into two cells and moving between them stays inside the grid: no question.
        messages.clear();
        grid->setFocus();
        const QModelIndex sbj = grid->model()->index(0, 0);
        grid->setCurrentIndex(sbj);
        grid->edit(sbj);
        // edit() opens the cell editor and gives it the focus, which is how the test gets hold of
        // it.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Selecting the old "1" makes the typing replace it. Of "123" the editor keeps "12", so
        // this column accepts two characters.
        editor->selectAll();
        QTest::keyClicks(editor, u"123"_s);
        EXPECT_EQ(editor->text(), u"12"_s);
        QTest::keyClick(editor, Qt::Key_Tab);
        const QModelIndex besonderheiten = grid->model()->index(0, 6);
        grid->setCurrentIndex(besonderheiten);
        grid->edit(besonderheiten);
        // Fetched again because the second cell has an editor of its own; the pointer to the first
        // must not be used after Tab has closed it.
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, u"Wiederholung"_s);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

        messages.answerNext(save);
        // The focus goes straight from the open editor to a field outside the grid. The text still
        // in the editor has to count too: "Ja" stores both cells, "Nein" restores both, in the
        // grid as well as in the table.
        stufe->setFocus();
        EXPECT_EQ(messages.texts(), QStringList {u"Daten speichern?"_s});
        EXPECT_FALSE(page->schoolCareer()->hasPendingChanges());
        const QString besonderheitenStored =
            db.exec(u"select BESONDERHEITEN from SCHULJAHRE where ID = ?"_s, {id}).toString();
        const QString sbjStored = db.exec(u"select SBJ from SCHULJAHRE where ID = ?"_s, {id}).toString();
        EXPECT_EQ(besonderheitenStored, save ? u"Wiederholung"_s : QString());
        EXPECT_EQ(sbjStored, save ? u"12"_s : u"1"_s);
        EXPECT_EQ(grid->model()->index(0, 6).data().toString(), save ? u"Wiederholung"_s : QString());

        // Leaving again without changes asks nothing.
        messages.clear();
        grid->setFocus();
        stufe->setFocus();
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

TEST_F(MasterDataPageTest, leavingThePageTakesTheTextOfAnOpenCellEditor)
{
    const int id = addCareerRow(u"1"_s);
    auto page = openPage();
    auto *grid = child<QTableView>(page.get(), u"SCHULJAHRE"_s);
    grid->setFocus();
    const QModelIndex klasse = grid->model()->index(0, 2);
    grid->setCurrentIndex(klasse);
    grid->edit(klasse);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Neither Tab nor Enter follows, so "6a" exists only in the editor at this point.
    QTest::keyClicks(editor, u"6a"_s);

    // The main window leaves the page while the focus is still in the cell.
    messages.answerNext(true);
    // No focus change precedes this call, so leavePage() itself has to take over the editor's text
    // before it looks for pending changes; otherwise neither the question nor the stored "6a"
    // would come about.
    page->leavePage();
    EXPECT_EQ(messages.texts(), QStringList {u"Daten speichern?"_s});
    EXPECT_EQ(db.exec(u"select KLASSE from SCHULJAHRE where ID = ?"_s, {id}).toString(), u"6a"_s);
    EXPECT_FALSE(page->schoolCareer()->hasPendingChanges());
}

} // namespace
