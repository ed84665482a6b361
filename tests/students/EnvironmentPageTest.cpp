/*
 * Drives the environment page through its own widgets against a test database and compares three
 * things: what the page shows, what the tables hold, and which messages appeared. A test first
 * inserts the rows it wants to find already there, then opens the page, because opening alone
 * creates a missing UMFELD row and leaves the page with something to save. Answers to questions
 * are queued on the message capture before the click or call that asks, since the question is
 * answered inside that call. Texts live in one UMFELD row per student, while life events are
 * separate LEBENSLAUF rows edited through the page's model.
 */
#include "students/widgets/EnvironmentPage.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "students/Environment.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::MessageCapture;

namespace {

// Passes the length explicitly, so the view needs no terminating zero.
QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

class EnvironmentPageTest : public ::testing::Test
{
protected:
    // Two students are needed so that a test can tell the shown student's rows from somebody
    // else's. The pair selects Ada; Bert only owns foreign rows.
    void SetUp() override
    {
        pair.SCHULJAHR = u"2021/22-1"_s;
        pair.SCHUELER_ID = db.addStudent(u"Ada"_s, u"Lovelace"_s);
        other = db.addStudent(u"Bert"_s, u"Byron"_s);
    }

    // Shows the page for the pair as it is now, so a test that wants another half-year changes the
    // pair first. The page is really shown because openEditor() relies on isVisible(), which is
    // false for children of a hidden window.
    std::unique_ptr<EnvironmentPage> openPage()
    {
        auto page = std::make_unique<EnvironmentPage>(settings, session, db.database());
        page->resize(1200, 1000);
        page->show();
        page->showFor(pair);
        return page;
    }

    // The text fields carry their column name as object name. A missing field is only a non-fatal
    // failure here, and the null pointer goes back to the caller.
    static QPlainTextEdit *field(EnvironmentPage &page, QStringView column)
    {
        auto *edit = page.findChild<QPlainTextEdit *>(column.toString());
        EXPECT_NE(edit, nullptr) << column.toString().toStdString();
        return edit;
    }

    // ASSERT_NE leaves this helper only, not the test that called it, so a missing button is
    // recorded as a failure and the test runs on.
    static void click(EnvironmentPage &page, const QString &caption)
    {
        QPushButton *button = testsupport::findButton(page, caption);
        ASSERT_NE(button, nullptr) << "no button " << caption.toStdString();
        button->click();
    }

    // Keeps the questions in the order they were asked and drops other kinds of message, so an
    // error does not disturb the comparison.
    static QStringList questions(const MessageCapture &capture)
    {
        QStringList result;
        for (const MessageCapture::Message &m : capture.messages())
            if (m.kind == Messages::Kind::Question)
                result.append(m.text);
        return result;
    }

    // A closed editor lingers hidden until its deferred deletion.
    static QLineEdit *openEditor(const QTableView &grid)
    {
        for (QLineEdit *line : grid.findChildren<QLineEdit *>())
            if (line->isVisible())
                return line;
        return nullptr;
    }

    // A column name cannot be bound as a parameter, so it is put into the statement text; only the
    // student's ID is bound.
    QVariant stored(const QString &column) const
    {
        return db.exec(u"select %1 from UMFELD where SCHUELER_ID = ?"_s.arg(column), {pair.SCHUELER_ID});
    }

    // Writes directly to the table, past the page, and returns the generated ID so that a test can
    // follow this one row through edits and deletions.
    int addEvent(int schuelerId, const QString &alter, const QString &ereignis, const QString &massnahme) const
    {
        return db
            .exec(u"insert into LEBENSLAUF (SCHUELER_ID, ALTER_, EREIGNIS, MASSNAHME) values (?, ?, ?, ?) "
                  u"returning ID"_s,
                  {schuelerId, alter, ereignis, massnahme})
            .toInt();
    }

    testsupport::TestDatabase db;
    Settings settings;
    Session session;
    CurrentPair pair;
    // Bert's ID, set in SetUp().
    int other = 0;
};

TEST_F(EnvironmentPageTest, showsLabelledFieldsGridAndButtons)
{
    auto page = openPage();
    for (const Environment::TextField &f : Environment::TEXT_FIELDS) {
        QPlainTextEdit *edit = field(*page, f.column);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->accessibleName(), text(f.label));
    }
    auto *grid = page->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->accessibleName(), u"Tabellarischer Lebenslauf:"_s);
    QStringList headers;
    // The header list is compared as a whole, so order and number of columns count. The button
    // captions below are only looked up, so further buttons would not fail the test.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers.append(grid->model()->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(headers, (QStringList {u"Alter"_s, u"Ereignis"_s, u"Maßnahme"_s}));
    QStringList captions;
    for (QPushButton *b : page->findChildren<QPushButton *>())
        captions.append(b->text());
    for (const QString &caption :
         {u"neues Ereignis hinzufügen"_s, u"Ereignis löschen"_s, u"Speichern"_s, u"Abbruch"_s, u"Druck"_s})
        EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();
}

TEST_F(EnvironmentPageTest, textsAreSharedAcrossHalfYearsInOneRow)
{
    MessageCapture capture;
    {
        // The block destroys the first page before the second one opens. What the second page
        // shows can then only have come from the database.
        auto page = openPage();
        EXPECT_EQ(db.count(u"UMFELD"_s), 1);
        // Each text starts with its own column name. Two fields bound to each other's columns
        // would therefore show up, which equal texts would hide.
        for (const Environment::TextField &f : Environment::TEXT_FIELDS)
            field(*page, f.column)->setPlainText(text(f.column) + u": Grüße, Straße, § 1 ½"_s);
        click(*page, u"Speichern"_s);
        EXPECT_FALSE(page->hasPendingChanges());
    }

    pair.SCHULJAHR = u"2022/23-2"_s;
    auto page = openPage();
    for (const Environment::TextField &f : Environment::TEXT_FIELDS) {
        const QString expected = text(f.column) + u": Grüße, Straße, § 1 ½"_s;
        EXPECT_EQ(field(*page, f.column)->toPlainText(), expected);
        EXPECT_EQ(stored(text(f.column)).toString(), expected);
    }
    EXPECT_EQ(db.count(u"UMFELD"_s, u"SCHUELER_ID = ?"_s, {pair.SCHUELER_ID}), 1);
    // The row keeps the half-year in which it was created, even though it is now shown for
    // 2022/23-2.
    EXPECT_EQ(stored(u"SCHULJAHR"_s).toString(), u"2021/22-1"_s);
    // The row exists already, so this visit has nothing unsaved.
    page->leavePage();
    EXPECT_TRUE(questions(capture).isEmpty());
    EXPECT_TRUE(capture.messages().isEmpty());
}

// A freshly created row counts as unsaved although nothing was typed, so leaving asks once. After
// the save, a visit in the next half-year finds the row and has nothing to ask.
TEST_F(EnvironmentPageTest, firstVisitCreatesTheRowOnceAndAsksOnLeaving)
{
    MessageCapture capture;
    auto page = openPage();
    EXPECT_EQ(db.count(u"UMFELD"_s, u"SCHUELER_ID = ?"_s, {pair.SCHUELER_ID}), 1);
    EXPECT_EQ(stored(u"SCHULJAHR"_s).toString(), u"2021/22-1"_s);
    EXPECT_TRUE(page->hasPendingChanges());

    capture.answerNext(true);
    page->leavePage();
    EXPECT_EQ(questions(capture), QStringList {u"Daten speichern?"_s});
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(db.count(u"UMFELD"_s), 1);
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s), 0);

    // Messages accumulate in the capture, so the question already checked has to go before the
    // second visit is judged.
    capture.clear();
    pair.SCHULJAHR = u"2021/22-2"_s;
    page->showFor(pair);
    page->leavePage();
    EXPECT_TRUE(questions(capture).isEmpty());
    EXPECT_EQ(db.count(u"UMFELD"_s), 1);
}

TEST_F(EnvironmentPageTest, lifeEventChangeOnlyIsSavedByJaWithoutTouchingTheEnvironment)
{
    // With the row already present, the page starts without pending changes and the life event
    // becomes the only reason to save. Its half-year differs from the pair's on purpose: if the
    // save rewrote UMFELD, 2019/20-1 could be lost.
    db.exec(u"insert into UMFELD (SCHUELER_ID, SCHULJAHR, FAMILIE2) values (?, '2019/20-1', 'alt')"_s,
            {pair.SCHUELER_ID});
    const int event = addEvent(pair.SCHUELER_ID, u"3"_s, u"Umzug"_s, u"keine"_s);
    MessageCapture capture;
    auto page = openPage();
    EXPECT_FALSE(page->hasPendingChanges());

    LifeHistoryModel *model = page->lifeHistory();
    ASSERT_EQ(model->rowCount(), 1);
    // Model columns follow the grid headers: 0 is the age, 1 the event, 2 the measure.
    ASSERT_TRUE(model->setData(model->index(0, 2), u"Frühförderung"_s));
    EXPECT_TRUE(page->hasPendingChanges());

    capture.answerNext(true);
    page->leavePage();
    EXPECT_EQ(questions(capture), QStringList {u"Daten speichern?"_s});
    EXPECT_EQ(db.exec(u"select MASSNAHME from LEBENSLAUF where ID = ?"_s, {event}).toString(), u"Frühförderung"_s);
    EXPECT_EQ(db.count(u"UMFELD"_s), 1);
    EXPECT_EQ(stored(u"FAMILIE2"_s).toString(), u"alt"_s);
    EXPECT_EQ(stored(u"SCHULJAHR"_s).toString(), u"2019/20-1"_s);
    EXPECT_FALSE(page->hasPendingChanges());
}

// Makes three kinds of change before refusing to save: an edited text, an edited event and an
// added event. All three must be gone from both the page and the tables.
TEST_F(EnvironmentPageTest, neinDiscardsTextsAndLifeEvents)
{
    db.exec(u"insert into UMFELD (SCHUELER_ID, SCHULJAHR, FREIZEIT2) values (?, '2021/22-1', 'Fußball')"_s,
            {pair.SCHUELER_ID});
    const int event = addEvent(pair.SCHUELER_ID, u"6"_s, u"Einschulung"_s, QString());
    MessageCapture capture;
    auto page = openPage();

    field(*page, u"FREIZEIT2")->setPlainText(u"Schwimmen"_s);
    LifeHistoryModel *model = page->lifeHistory();
    ASSERT_TRUE(model->setData(model->index(0, 1), u"Einschulung verschoben"_s));
    click(*page, u"neues Ereignis hinzufügen"_s);
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_TRUE(model->setData(model->index(1, 1), u"Klinik"_s));

    capture.answerNext(false);
    page->leavePage();
    EXPECT_EQ(questions(capture), QStringList {u"Daten speichern?"_s});
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(field(*page, u"FREIZEIT2")->toPlainText(), u"Fußball"_s);
    EXPECT_EQ(stored(u"FREIZEIT2"_s).toString(), u"Fußball"_s);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 1).data().toString(), u"Einschulung"_s);
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s), 1);
    EXPECT_EQ(db.exec(u"select EREIGNIS from LEBENSLAUF where ID = ?"_s, {event}).toString(), u"Einschulung"_s);
}

TEST_F(EnvironmentPageTest, textsStopAt3000Characters)
{
    MessageCapture capture;
    auto page = openPage();
    QPlainTextEdit *edit = field(*page, u"TESTERGEBNIS2");
    edit->setPlainText(QString(2999, u'ä'));
    // setPlainText() leaves the cursor at the start, so the keys would otherwise be typed in front
    // of the text.
    edit->moveCursor(QTextCursor::End);
    // With 2999 characters present there is room for one more: "x" is taken, "y" and "z" are
    // dropped. Text set in one go is cut instead, 3500 characters to the first 3000.
    QTest::keyClicks(edit, u"xyz"_s);
    EXPECT_EQ(edit->toPlainText(), QString(2999, u'ä') + u'x');
    edit->setPlainText(QString(3500, u'b'));
    EXPECT_EQ(edit->toPlainText().size(), 3000);

    ASSERT_TRUE(page->saveEnvironment());
    EXPECT_EQ(stored(u"TESTERGEBNIS2"_s).toString(), QString(3000, u'b'));
    EXPECT_TRUE(capture.messages().isEmpty());
}

TEST_F(EnvironmentPageTest, textsTheColumnsCannotHoldAreRefusedAndKept)
{
    struct Case
    {
        std::u16string_view column;
        QString typed;
        QString label;
    };
    // None of these special characters exists in Latin-1, whereas the umlauts, § and ½ of the
    // sharing test do. The emoji also takes two UTF-16 units, unlike the others.
    const Case cases[] = {
        {u"FREIZEIT2", u"Taschengeld 5 €"_s, u"Freizeit etc."_s},
        {u"FAMILIE2", u"Herkunft: Łódź"_s, u"Familie (u.a. Herkunft, Sprache, Religion, Rollenverteilung...)"_s},
        {u"ZUSAMMENARBEIT2", u"sehr gut \U0001F600"_s, u"Zusammenarbeit mit den Eltern"_s},
    };
    // Starts with an existing row whose text columns are NULL, so the pending state comes from the
    // typed text alone and a NULL afterwards proves that nothing was written.
    db.exec(u"insert into UMFELD (SCHUELER_ID, SCHULJAHR) values (?, '2021/22-1')"_s, {pair.SCHUELER_ID});
    auto page = openPage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        MessageCapture capture(true);
        QPlainTextEdit *edit = field(*page, c.column);
        edit->setPlainText(c.typed);

        click(*page, u"Speichern"_s);
        // Fatal, because the next lines read the first message.
        ASSERT_EQ(capture.messages().size(), 1);
        EXPECT_EQ(capture.messages().at(0).kind, Messages::Kind::Error);
        EXPECT_TRUE(capture.messages().at(0).text.contains(u'"' + c.label + u'"'))
            << capture.messages().at(0).text.toStdString();
        EXPECT_EQ(edit->toPlainText(), c.typed);
        EXPECT_TRUE(page->hasPendingChanges());
        EXPECT_TRUE(stored(text(c.column)).isNull());

        // Saving on leaving refuses it just the same.
        capture.clear();
        page->leavePage();
        EXPECT_EQ(capture.texts().size(), 2);
        EXPECT_EQ(edit->toPlainText(), c.typed);
        EXPECT_TRUE(page->hasPendingChanges());
        EXPECT_TRUE(stored(text(c.column)).isNull());

        // Takes the refused text back. Left in its field, it would still be part of the save that
        // the next case triggers.
        page->cancelEnvironment();
    }
}

TEST_F(EnvironmentPageTest, lifeHistoryBelongsToTheStudent)
{
    const int first = addEvent(pair.SCHUELER_ID, u"2"_s, u"Sprachauffällig"_s, u"Logopädie"_s);
    // Bert's event is created between Ada's two, so a model that ignored the student would show
    // three rows, with his in the middle.
    const int foreign = addEvent(other, u"4"_s, u"Fremd"_s, u"fremd"_s);
    const int second = addEvent(pair.SCHUELER_ID, u"5"_s, u"Kita-Wechsel"_s, QString());
    MessageCapture capture;
    auto page = openPage();
    LifeHistoryModel *model = page->lifeHistory();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->rowId(0), first);
    EXPECT_EQ(model->rowId(1), second);
    EXPECT_EQ(model->index(1, 1).data().toString(), u"Kita-Wechsel"_s);

    click(*page, u"neues Ereignis hinzufügen"_s);
    ASSERT_EQ(model->rowCount(), 3);
    // Still Ada's two events plus Bert's one: the added row exists in the model only until the
    // page is saved.
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s), 3);
    // The new row opens for typing; the age stops at four characters, and the cell still
    // being typed in when the page is left counts.
    auto *grid = page->findChild<QTableView *>();
    QLineEdit *editor = openEditor(*grid);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"7 Jahre"_s);
    // Tab commits the age and moves editing on to the event cell, which has an editor of its own.
    // That is why the editor is looked up again below.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(model->index(2, 0).data().toString(), u"7 Ja"_s);
    editor = openEditor(*grid);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"Schulwechsel"_s);

    capture.answerNext(true);
    page->leavePage();
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s, u"SCHUELER_ID = ?"_s, {pair.SCHUELER_ID}), 3);
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s, u"SCHUELER_ID = ? and EREIGNIS = 'Schulwechsel' and ALTER_ = '7 Ja'"_s,
                       {pair.SCHUELER_ID}),
              1);

    // The delete button works on the current row, so the first event is selected explicitly.
    grid->setCurrentIndex(model->index(0, 0));
    capture.clear();
    capture.answerNext(false);
    click(*page, u"Ereignis löschen"_s);
    EXPECT_EQ(questions(capture), QStringList {u"Ereignis löschen?"_s});
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s), 4);

    // The selection is unchanged, so the same event is meant again. Deletion reaches the table at
    // once, without a save: four rows become three.
    capture.answerNext(true);
    click(*page, u"Ereignis löschen"_s);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s, u"ID = ?"_s, {first}), 0);
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s), 3);
    EXPECT_EQ(db.count(u"LEBENSLAUF"_s, u"SCHUELER_ID = ?"_s, {other}), 1);
    EXPECT_EQ(db.exec(u"select EREIGNIS from LEBENSLAUF where ID = ?"_s, {foreign}).toString(), u"Fremd"_s);
}

// The print request goes out in all three situations: nothing pending, saved after Ja, and
// discarded after Nein. The answer only decides which text remains.
TEST_F(EnvironmentPageTest, printAsksAboutUnsavedTextsFirst)
{
    db.exec(u"insert into UMFELD (SCHUELER_ID, SCHULJAHR) values (?, '2021/22-1')"_s, {pair.SCHUELER_ID});
    MessageCapture capture;
    auto page = openPage();
    QSignalSpy printed(page.get(), &EnvironmentPage::printRequested);

    click(*page, u"Druck"_s);
    EXPECT_TRUE(questions(capture).isEmpty());
    EXPECT_EQ(printed.count(), 1);

    field(*page, u"WOHNSITUATION2")->setPlainText(u"Wohnung mit Garten"_s);
    capture.answerNext(true);
    click(*page, u"Druck"_s);
    EXPECT_EQ(questions(capture), QStringList {u"Daten speichern?"_s});
    EXPECT_EQ(stored(u"WOHNSITUATION2"_s).toString(), u"Wohnung mit Garten"_s);
    EXPECT_EQ(printed.count(), 2);

    field(*page, u"WOHNSITUATION2")->setPlainText(u"verworfen"_s);
    capture.answerNext(false);
    click(*page, u"Druck"_s);
    EXPECT_EQ(field(*page, u"WOHNSITUATION2")->toPlainText(), u"Wohnung mit Garten"_s);
    EXPECT_FALSE(page->hasPendingChanges());
    EXPECT_EQ(printed.count(), 3);
}

// Two teachers on one database, each with the environment analysis of the same student open.
// A saves a text in "Familie"; B, whose page still shows the text as it was, types another one
// and saves: B is asked, naming the page and the field, and the answer decides. Nothing is
// overwritten unseen; B's text of another field is saved either way.
TEST_F(EnvironmentPageTest, aTextSavedMeanwhileByAnotherTeacherIsNeverOverwrittenUnseen)
{
    // The caption serves as trace text only; the test answers with the boolean, where true stands
    // for overwriting.
    const struct
    {
        const char *answer;
        bool overwrite;
        QString storedAfter;
    } cases[] = {{"Neu laden", false, u"von Lehrerin A"_s}, {"Trotzdem speichern", true, u"von Lehrer B"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Both cases share one database, so the row of the previous case is removed first.
        db.exec(u"delete from UMFELD"_s);
        MessageCapture capture;
        QWidget sheetA;
        sheetA.setAccessibleName(u"Kind-Umfeld-Analyse"_s);
        // The page has a parent and a unique_ptr. It is declared after the sheet and so destroyed
        // before it, which detaches it from the parent; in the reverse order both would delete it.
        auto pageA = std::make_unique<EnvironmentPage>(settings, session, db.database(), &sheetA);
        pageA->showFor(pair);
        // Saves the newly created row, so that page B finds it in the table and starts without
        // pending changes.
        ASSERT_TRUE(pageA->post());

        // The second teacher needs a connection under a name of its own. The block below ends the
        // life of page B before that connection is closed.
        QSqlDatabase second = testsupport::openDatabase(u"lehrer_b"_s, db.path());
        {
            QWidget sheetB;
            sheetB.setAccessibleName(u"Kind-Umfeld-Analyse"_s);
            auto pageB = std::make_unique<EnvironmentPage>(settings, session, second, &sheetB);
            // Page B has to load before A saves, otherwise it would already know A's text and
            // there would be no conflict.
            pageB->showFor(pair);

            field(*pageA, u"FAMILIE2")->setPlainText(u"von Lehrerin A"_s);
            ASSERT_TRUE(pageA->post());
            capture.clear();

            field(*pageB, u"FAMILIE2")->setPlainText(u"von Lehrer B"_s);
            // Only B changed this field, so it must be saved without a second question, whichever
            // answer is given for the other one.
            field(*pageB, u"FREIZEIT2")->setPlainText(u"Fußball"_s);
            capture.answerNext(c.overwrite);
            EXPECT_TRUE(pageB->post());
            const QStringList asked = questions(capture);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.first().startsWith(
                u"Seite „Kind-Umfeld-Analyse“: Das Feld „Familie (u.a. Herkunft, Sprache, Religion, "
                u"Rollenverteilung...)“ ist inzwischen an einem anderen Platz geändert"_s))
                << asked.first().toStdString();
            EXPECT_EQ(stored(u"FAMILIE2"_s).toString(), c.storedAfter);
            EXPECT_EQ(stored(u"FREIZEIT2"_s).toString(), u"Fußball"_s);
            EXPECT_EQ(field(*pageB, u"FAMILIE2")->toPlainText(), c.storedAfter);
            EXPECT_FALSE(pageB->hasPendingChanges());
            // Reloading replaces what B typed, so the text is expected on the clipboard, where B
            // can still get at it.
            if (!c.overwrite) {
                EXPECT_EQ(QGuiApplication::clipboard()->text(), u"von Lehrer B"_s);
            }
        }
        second.close();
        // Qt wants no remaining handle on a connection when it is removed, so the local one is
        // emptied first.
        second = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"lehrer_b"_s);
    }
}

} // namespace
