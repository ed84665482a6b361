/*
 * Drives the student administration window as a user would, with clicks and keys sent to its
 * widgets, and compares three places: the widgets, the window's current Record and the rows in the
 * database. Widgets are found by object name, which for the data fields is also the column name. A
 * test normally inserts its students, adjusts the settings, calls open() and then acts.
 * MessageCapture stands in for the message boxes: it records their texts and gives the answers
 * queued with answerNext(), so an answer must be queued before the action that asks. Leaving a
 * changed student, by closing or by choosing another row, leads to a save, and much of the
 * checking is about what stays in place when that save is refused.
 */
#include "students/widgets/StudentAdminWindow.h"

#include "base/Login.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "students/StudentAdmin.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::MessageCapture;
using testsupport::TestDatabase;

namespace {

// Must match the text that saveStudent returns word for word, because the window shows it
// unchanged.
const QString NAMES_REQUIRED = u"Schüler kann nicht gespeichert werden: Vorname/Name sind Pflichtfelder"_s;

// The window is built from the settings, the session and the database connection. It is declared
// last, so it is destroyed first, while these objects still exist.
class StudentAdminWindowTest : public ::testing::Test
{
protected:
    // "geheim" is not a default password, so the limit on new students does not apply unless a
    // test sets another digest before adding one.
    StudentAdminWindowTest() { settings.PW = passwordDigest(u"geheim"_s); }

    void TearDown() override
    {
        if (window) {
            // Some tests end with an unsaved edit. Should hiding the window then ask whether to
            // save, the queued "no" drops the edit and lets the window go.
            messages.answerNext(false);
            window->hide();
        }
    }

    // Leaves HASHWERT null, so a student inserted here has no hash until it is saved in the window
    // or the hashes are generated anew.
    int addStudent(const QString &vorname, const QString &name, const QVariant &birth = QVariant(), int archiviert = 0)
    {
        return db
            .exec(u"insert into SCHUELER (VORNAME, NAME, GEBURTSDATUM, ARCHIVIERT) values (?, ?, ?, ?) "
                  u"returning ID"_s,
                  {vorname, name, birth, archiviert})
            .toInt();
    }

    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the ID
    // is bound. Reading from the database shows what was saved, whatever the window displays.
    QVariant stored(const QString &column, int id) const
    {
        return db.exec(u"select %1 from SCHUELER where ID = ?"_s.arg(column), {id});
    }

    // The window is built on the first call and only shown again on later ones, so what it
    // remembers survives hiding and reopening within a test. Students and settings have to be in
    // place before the call if the window is to show them.
    StudentAdminWindow &open()
    {
        if (!window)
            window = std::make_unique<StudentAdminWindow>(settings, session, db.database());
        window->show();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    // Needs an open window. A missing widget is reported but the test goes on, and the null
    // pointer is returned, so callers that use it more than once check it themselves.
    template <typename T> T *child(const QString &name) const
    {
        T *widget = window->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    void click(const QString &button) const
    {
        QPushButton *b = child<QPushButton>(button);
        // On failure this leaves only the helper. The test itself continues and reports what
        // follows from the missing click.
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        // Lets work that the click has queued run before the test looks at the result.
        QCoreApplication::processEvents();
    }

    void type(const QString &field, const QString &text) const
    {
        QLineEdit *edit = child<QLineEdit>(field);
        ASSERT_NE(edit, nullptr);
        // Selecting everything makes the typed keys replace the old content. An empty text has no
        // keys to send, so the field is cleared with Delete instead.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    QTableView *grid() const { return child<QTableView>(u"DBGrid1"_s); }

    // Clicks the list row that shows this student, as the user would.
    void clickStudent(int id) const
    {
        // Looks the row up by ID each time, since sorting and reloading move students to other
        // rows.
        const int row = window->studentList()->rowOf(id);
        ASSERT_GE(row, 0) << "student " << id << " not listed";
        const QModelIndex index = window->studentList()->index(row, StudentAdminList::NAME);
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the table view itself.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
        QCoreApplication::processEvents();
    }

    // Follows the grid's current row and not the record shown beside it, so tests can check that
    // the two agree.
    int currentListId() const { return window->studentList()->idAt(grid()->selectionModel()->currentIndex().row()); }

    QStringList listColumn(int column) const
    {
        QStringList values;
        for (int row = 0; row < window->studentList()->rowCount(); ++row)
            values.append(window->studentList()->index(row, column).data().toString());
        return values;
    }

    TestDatabase db;
    Settings settings;
    Session session;
    MessageCapture messages;
    std::unique_ptr<StudentAdminWindow> window;
};

TEST_F(StudentAdminWindowTest, listsEveryStudentArchivedOnesIncludedAndKeepsTheChosenOrder)
{
    // Sorted by surname the first names read Zora, Max, Anna, which is the exact reverse of their
    // own order. The two sort orders therefore cannot be confused.
    addStudent(u"Zora"_s, u"Adler"_s, QDate(2013, 1, 1));
    const int archived = addStudent(u"Anna"_s, u"Zimmer"_s, QDate(2011, 1, 1), 1);
    addStudent(u"Max"_s, u"Meier"_s, QDate(2012, 1, 1));
    StudentAdminWindow &w = open();
    EXPECT_EQ(w.windowTitle(), u"Schülerverwaltung"_s);

    EXPECT_EQ(listColumn(StudentAdminList::NAME), (QStringList {u"Adler"_s, u"Meier"_s, u"Zimmer"_s}));
    EXPECT_EQ(w.student().value(u"NAME").toString(), u"Adler"_s) << "the first row is shown";
    clickStudent(archived);
    EXPECT_EQ(child<QLineEdit>(u"VORNAME"_s)->text(), u"Anna"_s);
    EXPECT_TRUE(child<QCheckBox>(u"ARCHIVIERT"_s)->isChecked());
    EXPECT_EQ(child<QDateEdit>(u"GEBURTSDATUM"_s)->date(), QDate(2011, 1, 1));

    QHeaderView *header = grid()->horizontalHeader();
    for (int column : {StudentAdminList::VORNAME, StudentAdminList::NAME, StudentAdminList::GEBURTSDATUM})
        EXPECT_FALSE(grid()->isColumnHidden(column));
    EXPECT_EQ(w.studentList()->headerData(StudentAdminList::VORNAME, Qt::Horizontal).toString(), u"Vorname"_s);
    // A click on a header section sorts by that column. The point lies 5 pixels inside the section
    // and at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(StudentAdminList::VORNAME) + 5, header->height() / 2));
    EXPECT_EQ(listColumn(StudentAdminList::VORNAME), (QStringList {u"Anna"_s, u"Max"_s, u"Zora"_s}));

    // Closed and opened again, the window keeps the order for the rest of the run.
    w.hide();
    // Hiding empties the list, so the next open() has to read the students again and apply the
    // remembered order to them.
    EXPECT_EQ(w.studentList()->rowCount(), 0);
    open();
    EXPECT_EQ(listColumn(StudentAdminList::VORNAME), (QStringList {u"Anna"_s, u"Max"_s, u"Zora"_s}));
}

TEST_F(StudentAdminWindowTest, newStudentWithUnchangedPickerHasNoBirthDateAndIsListed)
{
    open();
    click(u"ButtonHinzufuegen"_s);
    EXPECT_EQ(window->student().state(), Record::State::Insert);
    // The picker shows no text as long as no date has been chosen, and this state is saved as
    // null.
    EXPECT_TRUE(child<QDateEdit>(u"GEBURTSDATUM"_s)->text().trimmed().isEmpty());
    type(u"VORNAME"_s, u"Ada"_s);
    type(u"NAME"_s, u"Lovelace-Byron-King-Noel-Countess"_s); // longer than the column's 25 characters
    click(u"ButtonSpeichern"_s);

    ASSERT_EQ(db.count(u"SCHUELER"_s), 1);
    // The surname typed has 33 characters, and the surplus is dropped without a message.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    const int id = db.exec(u"select ID from SCHUELER"_s).toInt();
    EXPECT_TRUE(stored(u"GEBURTSDATUM"_s, id).isNull());
    // A null date, matching the untouched picker.
    const QDate birth;
    EXPECT_EQ(stored(u"NAME"_s, id).toString(), u"Lovelace-Byron-King-Noel-"_s);
    EXPECT_EQ(stored(u"ARCHIVIERT"_s, id).toInt(), 0);
    // The hash has to come from the surname as stored, cut to 25 characters, and not from what was
    // typed. Otherwise a hash computed later from the row would differ.
    EXPECT_EQ(stored(u"HASHWERT"_s, id).toString(),
              StudentAdmin::identityHash(u"Ada"_s, u"Lovelace-Byron-King-Noel-"_s, birth));
    EXPECT_EQ(listColumn(StudentAdminList::VORNAME), QStringList {u"Ada"_s});
    // After the save the list has been read again and the new student is the selected row.
    EXPECT_EQ(currentListId(), id);
    EXPECT_EQ(child<QLineEdit>(u"ID"_s)->text(), QString::number(id));
}

TEST_F(StudentAdminWindowTest, saveWithoutNamesIsRefusedAndTheEditStays)
{
    open();
    click(u"ButtonHinzufuegen"_s);
    type(u"VORNAME"_s, u"Ada"_s);
    click(u"ButtonSpeichern"_s);
    EXPECT_EQ(messages.texts(), QStringList {NAMES_REQUIRED});
    EXPECT_EQ(db.count(u"SCHUELER"_s), 0);
    // The refused record is still the same insert, so after the correction below one click on save
    // is enough and one row results.
    EXPECT_EQ(window->student().state(), Record::State::Insert);
    EXPECT_EQ(child<QLineEdit>(u"VORNAME"_s)->text(), u"Ada"_s);

    // Corrected, it saves.
    type(u"NAME"_s, u"Muster"_s);
    click(u"ButtonSpeichern"_s);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 1);
}

TEST_F(StudentAdminWindowTest, closingDuringNewStudentWithoutNameAnsweringJaSavesNothingAndCloses)
{
    addStudent(u"Max"_s, u"Meier"_s);
    open();
    click(u"ButtonHinzufuegen"_s);
    type(u"VORNAME"_s, u"Ada"_s);
    // Only the question takes an answer. The refusal that follows is just shown.
    messages.answerNext(true);
    click(u"ButtonSchliessen"_s);
    EXPECT_EQ(messages.texts(), (QStringList {u"Daten speichern?"_s, NAMES_REQUIRED}));
    // Missing names do not keep the window open: the new student is given up and the window
    // closes. A database error behaves differently and keeps it open, as
    // databaseErrorWhileSavingKeepsTheEdit checks.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(db.count(u"SCHUELER"_s), 1);
}

TEST_F(StudentAdminWindowTest, closingWithChangesAsksAndSavesOrDrops)
{
    const int id = addStudent(u"Max"_s, u"Meier"_s);
    // "No" comes first so that the column is still empty when the second pass types the same text.
    // In the other order the first answer would already have stored it.
    for (const bool answer : {false, true}) {
        open();
        type(u"KONFESSION"_s, u"evangelisch"_s);
        messages.clear();
        messages.answerNext(answer);
        // Closes through the window itself, while the last part of the test uses the button. Both
        // ways must lead to the same check for changes.
        window->close();
        EXPECT_EQ(messages.texts(), QStringList {u"Daten speichern?"_s});
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(stored(u"KONFESSION"_s, id).toString(), answer ? u"evangelisch"_s : QString());
    }
    // Unchanged: no question.
    open();
    messages.clear();
    click(u"ButtonSchliessen"_s);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(window->isVisible());
}

// An upgraded database keeps KLASSE in character set NONE, which counts bytes: "5äb" is
// four of its three. Typed into the window, it is refused in German with the text kept in the
// field, never stored cut ("5ä").
TEST_F(StudentAdminWindowTest, aClassTooLongForAnOldColumnIsRefusedNotCut)
{
    // The column is replaced before the window opens, so the window meets the table in its old
    // form.
    db.exec(u"alter table SCHUELER drop KLASSE"_s);
    db.exec(u"alter table SCHUELER add KLASSE varchar(3) character set none"_s);
    // The field KLASSE is visible only with this setting on.
    settings.KLASSENUNTERSCHEIDUNG = true;
    const int id = addStudent(u"Max"_s, u"Meier"_s);
    open();
    // Umlauts cannot be sent as key events of the test; the field takes them as typed text.
    const auto typeUmlauts = [this](const QString &text) {
        QLineEdit *klasse = child<QLineEdit>(u"KLASSE"_s);
        klasse->selectAll();
        // insert() replaces the selected text, so the field holds just the new text afterwards.
        klasse->insert(text);
    };
    // In UTF-8 "5" and "b" take one byte each and "ä" takes two, so these three characters need
    // four bytes and the column holds three.
    typeUmlauts(u"5äb"_s);
    click(u"ButtonSpeichern"_s);
    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(messages.messages().size(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().first().startsWith(u"Ein Text ist zu lang für sein Feld."_s))
        << messages.texts().first().toStdString();
    EXPECT_EQ(child<QLineEdit>(u"KLASSE"_s)->text(), u"5äb"_s);
    EXPECT_TRUE(stored(u"KLASSE"_s, id).isNull()) << stored(u"KLASSE"_s, id).toString().toStdString();

    messages.clear();
    // "5ä" is two characters and three bytes, which just fits, so the same edit can be saved once
    // it is shortened.
    typeUmlauts(u"5ä"_s);
    click(u"ButtonSpeichern"_s);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(u"KLASSE"_s, id).toString(), u"5ä"_s);
}

TEST_F(StudentAdminWindowTest, databaseErrorWhileSavingKeepsTheEdit)
{
    const int id = addStudent(u"Max"_s, u"Meier"_s);
    db.exec(u"create exception E_TEST_REFUSED 'update refused by the test'"_s);
    db.exec(u"create trigger T_TEST_REFUSE for SCHUELER active before update position 0 as "
            u"begin exception E_TEST_REFUSED; end"_s);
    // Opening only reads, so the trigger does not stand in its way. It fires when the save sends
    // its update.
    open();
    type(u"NAME"_s, u"Neumann"_s);
    click(u"ButtonSpeichern"_s);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().first().kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().first().contains(u"update refused by the test"_s));
    EXPECT_EQ(child<QLineEdit>(u"NAME"_s)->text(), u"Neumann"_s);
    EXPECT_EQ(window->student().state(), Record::State::Edit);
    EXPECT_EQ(stored(u"NAME"_s, id).toString(), u"Meier"_s);

    // Closing and answering "Ja" fails the same way: the window stays open with the edit.
    messages.clear();
    messages.answerNext(true);
    window->close();
    // The user chose to save and the save failed, so closing would lose the edit.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(child<QLineEdit>(u"NAME"_s)->text(), u"Neumann"_s);
}

TEST_F(StudentAdminWindowTest, selectingAnotherStudentSavesFirstOrStaysWhenRefused)
{
    const int max = addStudent(u"Max"_s, u"Adler"_s, QDate(2012, 1, 1));
    const int eva = addStudent(u"Eva"_s, u"Berg"_s);
    open();
    // The list is sorted by surname, so Adler is the first row and the one shown on opening.
    ASSERT_EQ(window->student().id(), max);

    type(u"NAME"_s, u"Zander"_s);
    child<QComboBox>(u"SCHULPFLICHTBEGINN"_s)->setCurrentText(u"2019/20"_s);
    // The click on another row saves the changed student first and moves on only when that has
    // worked.
    clickStudent(eva);
    EXPECT_EQ(stored(u"NAME"_s, max).toString(), u"Zander"_s);
    EXPECT_EQ(stored(u"SCHULPFLICHTBEGINN"_s, max).toString(), u"2019/20"_s);
    // The birth date was not touched and must survive the save, which writes the picker's date
    // along with the rest.
    EXPECT_EQ(stored(u"GEBURTSDATUM"_s, max).toDate(), QDate(2012, 1, 1));
    EXPECT_EQ(window->student().id(), eva);
    EXPECT_EQ(child<QLineEdit>(u"NAME"_s)->text(), u"Berg"_s);
    // The list was read again with the new name, the clicked student stays selected.
    EXPECT_EQ(listColumn(StudentAdminList::NAME), (QStringList {u"Berg"_s, u"Zander"_s}));
    // Renaming Adler to Zander swaps the rows: Eva moves from row 1 to row 0 during the reload.
    // The selection therefore has to follow her ID and not the row that was clicked.
    EXPECT_EQ(currentListId(), eva);

    // An emptied name refuses the save: the student and its edit stay.
    type(u"VORNAME"_s, QString());
    clickStudent(max);
    EXPECT_TRUE(messages.texts().contains(NAMES_REQUIRED));
    EXPECT_EQ(window->student().id(), eva);
    EXPECT_EQ(window->student().state(), Record::State::Edit);
    // The click has already moved the grid's selection, so after the refusal it must be set back
    // to Eva. Otherwise the list would mark one student while the fields show another.
    EXPECT_EQ(currentListId(), eva);
    EXPECT_EQ(stored(u"VORNAME"_s, eva).toString(), u"Eva"_s);
}

TEST_F(StudentAdminWindowTest, leavingTheDetailPanelWithoutNamesWarnsAndReturnsToVorname)
{
    // A student without a surname, which saving in the window would refuse, so it has to come from
    // SQL.
    addStudent(u"Max"_s, QString());
    open();
    window->activateWindow();
    // Widgets receive keyboard focus only in the active window, and the rest of this test depends
    // on focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit *konfession = child<QLineEdit>(u"KONFESSION"_s);
    konfession->setFocus();
    // Moving the focus from a field of the panel to the grid is what sets off the check of the
    // names.
    grid()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList {u"Bitte Vorname/Name beim Schüler hinterlegen"_s});
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(u"VORNAME"_s));

    // Inside the panel there is no warning, nor with both names present.
    messages.clear();
    // The focus goes from VORNAME to another field of the same panel while the surname is still
    // missing, which must not warn.
    konfession->setFocus();
    QCoreApplication::processEvents();
    // Filling in the missing surname removes the reason for the warning, so the same move to the
    // grid now stays quiet.
    type(u"NAME"_s, u"Meier"_s);
    grid()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(StudentAdminWindowTest, newStudentsAreLimitedWhileADefaultPasswordIsInUse)
{
    // Replaces the harmless digest set by the fixture. With three rows stored the fourth student
    // is allowed, and the fifth is refused.
    settings.PW = passwordDigest(Login::firstDefaultPassword());
    for (int i = 0; i < 3; ++i)
        addStudent(u"V"_s, u"N%1"_s.arg(i));
    open();
    click(u"ButtonHinzufuegen"_s);
    EXPECT_EQ(window->student().state(), Record::State::Insert);
    type(u"VORNAME"_s, u"Vierte"_s);
    type(u"NAME"_s, u"Schuelerin"_s);
    click(u"ButtonSpeichern"_s);
    ASSERT_EQ(db.count(u"SCHUELER"_s), 4);

    messages.clear();
    click(u"ButtonHinzufuegen"_s);
    EXPECT_EQ(messages.texts(), QStringList {u"Sie müssen zuerst das Passwort ändern!"_s});
    // The refused button must leave the shown student in Browse, with no empty insert begun.
    EXPECT_EQ(window->student().state(), Record::State::Browse);
}

TEST_F(StudentAdminWindowTest, deletingAsksWithTheNameAndRemovesTheStudentsRows)
{
    const int ada = addStudent(u"Ada"_s, u"Adler"_s);
    const int max = addStudent(u"Max"_s, u"Meier"_s);
    for (int id : {ada, max})
        for (const QString &table : {u"STAMMDATEN"_s, u"SPRACHE8"_s, u"ENGLISCH7"_s})
            db.exec(u"insert into %1 (SCHUELER_ID) values (?)"_s.arg(table), {id});
    open();
    ASSERT_EQ(window->student().id(), ada);

    // With "no" nothing is deleted. The question names the student by surname only.
    messages.answerNext(false);
    click(u"ButtonLoeschen"_s);
    EXPECT_EQ(messages.texts(), QStringList {u"Schüler Adler löschen(alle zughörigen Daten werden mit gelöscht)?"_s});
    EXPECT_EQ(db.count(u"SCHUELER"_s), 2);

    messages.answerNext(true);
    click(u"ButtonLoeschen"_s);
    EXPECT_EQ(db.count(u"SCHUELER"_s, u"ID = ?"_s, {ada}), 0);
    for (const QString &table : {u"STAMMDATEN"_s, u"SPRACHE8"_s, u"ENGLISCH7"_s}) {
        EXPECT_EQ(db.count(table, u"SCHUELER_ID = ?"_s, {ada}), 0) << table.toStdString();
        EXPECT_EQ(db.count(table, u"SCHUELER_ID = ?"_s, {max}), 1) << table.toStdString();
    }
    EXPECT_EQ(listColumn(StudentAdminList::NAME), QStringList {u"Meier"_s});
    // The window moves on to the remaining student and does not keep showing the deleted one.
    EXPECT_EQ(window->student().id(), max);

    // A refused delete shows the client's text and leaves the student in place.
    db.exec(u"create exception E_TEST_KEEP 'delete refused by the test'"_s);
    // Refuses the delete in one of the dependent tables, so the whole removal has to fail.
    db.exec(u"create trigger T_TEST_KEEP for ENGLISCH7 active before delete position 0 as "
            u"begin exception E_TEST_KEEP; end"_s);
    messages.clear();
    messages.answerNext(true);
    click(u"ButtonLoeschen"_s);
    // The question comes first and the error second, hence the index 1 below.
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages().at(1).kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().at(1).contains(u"delete refused by the test"_s));
    EXPECT_EQ(db.count(u"SCHUELER"_s, u"ID = ?"_s, {max}), 1);
    // The row in STAMMDATEN must be there as well, although only ENGLISCH7 refused: the delete
    // takes effect in all tables or in none.
    EXPECT_EQ(db.count(u"STAMMDATEN"_s, u"SCHUELER_ID = ?"_s, {max}), 1);
    EXPECT_EQ(window->student().id(), max);
}

TEST_F(StudentAdminWindowTest, newHashesAfterTheQuestion)
{
    const int id = addStudent(u"Max"_s, u"Meier"_s, QDate(2012, 3, 5));
    // Gives the student a hash that does not fit its data, so both a kept and a renewed hash can
    // be recognised.
    db.exec(u"update SCHUELER set HASHWERT = 'abcdef12'"_s);
    open();

    messages.answerNext(false);
    click(u"ButtonNeueSchuelerId"_s);
    EXPECT_EQ(stored(u"HASHWERT"_s, id).toString(), u"abcdef12"_s);

    messages.clear();
    messages.answerNext(true);
    click(u"ButtonNeueSchuelerId"_s);
    EXPECT_EQ(messages.texts(),
              (QStringList {u"Soll die Schüler-ID neu generiert werden(nur wenn die Zuordnung beim Import/Export "
                            u"nicht richtig funktioniert)?"_s,
                            u"Hashwerte sind neugeneriert worden"_s}));
    EXPECT_EQ(stored(u"HASHWERT"_s, id).toString(),
              StudentAdmin::identityHash(u"Max"_s, u"Meier"_s, QDate(2012, 3, 5)));
    // The new hashes are written straight to the table, so the window has to read its current
    // student again. A record loaded earlier would still hold abcdef12.
    EXPECT_EQ(window->student().value(u"HASHWERT").toString(), stored(u"HASHWERT"_s, id).toString());
}

TEST_F(StudentAdminWindowTest, studentWithoutBirthDateKeepsItAndTheDatePickerTakesOnlyDates)
{
    const int id = addStudent(u"Max"_s, u"Meier"_s);
    open();
    QDateEdit *picker = child<QDateEdit>(u"GEBURTSDATUM"_s);
    EXPECT_EQ(picker->displayFormat(), u"dd.MM.yyyy"_s);
    EXPECT_TRUE(picker->calendarPopup());
    EXPECT_TRUE(picker->text().trimmed().isEmpty());
    // Its calendar opens at today, not at the picker's lowest date.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 5, picker->height() / 2));
    ASSERT_TRUE(picker->calendarWidget()->isVisible());
    EXPECT_EQ(picker->calendarWidget()->yearShown(), QDate::currentDate().year());
    // The calendar sits in a popup window of its own, and that window has to be hidden, not just
    // the calendar.
    picker->calendarWidget()->window()->hide();
    // Looking at the calendar without choosing a day must not turn the empty date into a real one.
    EXPECT_TRUE(picker->text().trimmed().isEmpty());
    type(u"KONFESSION"_s, u"keine"_s);
    click(u"ButtonSpeichern"_s);
    EXPECT_EQ(stored(u"KONFESSION"_s, id).toString(), u"keine"_s);
    // Saving another field must not store a date in place of the missing one.
    EXPECT_TRUE(stored(u"GEBURTSDATUM"_s, id).isNull());

    picker->setFocus();
    picker->setDate(QDate(2012, 3, 5));
    // Puts the input on the day part. Letters are not valid there, so the date must stay
    // unchanged.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker, u"xy"_s);
    EXPECT_EQ(picker->date(), QDate(2012, 3, 5));
    click(u"ButtonSpeichern"_s);
    EXPECT_EQ(stored(u"GEBURTSDATUM"_s, id).toDate(), QDate(2012, 3, 5));
}

// A birth date typed as digits into the empty picker of a new student is the one saved,
// and the identity hash is made from it.
TEST_F(StudentAdminWindowTest, birthDateTypedAsDigitsIsSaved)
{
    open();
    click(u"ButtonHinzufuegen"_s);
    type(u"VORNAME"_s, u"Ada"_s);
    type(u"NAME"_s, u"Lovelace"_s);
    QDateEdit *picker = child<QDateEdit>(u"GEBURTSDATUM"_s);
    // Enters the picker as the Tab key would, so typing starts without a click into one of its
    // parts.
    picker->setFocus(Qt::TabFocusReason);
    // Eight digits without dots fill day, month and year in turn. 09 and 03 would both be valid
    // months, so day and month taken in the wrong order would show as 3 September and not as 9
    // March.
    QTest::keyClicks(picker, u"09032014"_s);
    EXPECT_EQ(picker->text(), u"09.03.2014"_s);
    click(u"ButtonSpeichern"_s);

    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    const int id = db.exec(u"select ID from SCHUELER"_s).toInt();
    EXPECT_EQ(stored(u"GEBURTSDATUM"_s, id).toDate(), QDate(2014, 3, 9));
    EXPECT_EQ(stored(u"HASHWERT"_s, id).toString(),
              StudentAdmin::identityHash(u"Ada"_s, u"Lovelace"_s, QDate(2014, 3, 9)));
}

TEST_F(StudentAdminWindowTest, classDistinctionShowsKlasseAndTheSchoolBlock)
{
    addStudent(u"Max"_s, u"Meier"_s);
    for (const bool on : {false, true}) {
        // The setting changes between two showings of the same window, so the window has to
        // evaluate it each time it is shown and not just when it is built.
        settings.KLASSENUNTERSCHEIDUNG = on;
        open();
        EXPECT_EQ(child<QLineEdit>(u"KLASSE"_s)->isVisible(), on);
        EXPECT_EQ(child<QGroupBox>(u"Schulblock"_s)->isVisible(), on);
        EXPECT_EQ(child<QLineEdit>(u"LOGO"_s)->isVisible(), on);
        window->hide();
    }
}

TEST_F(StudentAdminWindowTest, logoButtonWritesTheChosenPictureAndACancelWritesThePreviousOne)
{
    settings.KLASSENUNTERSCHEIDUNG = true;
    const int id = addStudent(u"Max"_s, u"Meier"_s);
    db.exec(u"update SCHUELER set LOGO = 'alt.png'"_s);
    open();
    QList<QString> previous;
    std::optional<QString> answer;
    testsupport::FileDialogCapture dialogs;
    // The handler refers to previous and answer. Both are declared before the capture, so they
    // still exist when it is destroyed. Without an answer it returns a null string, which stands
    // for a cancelled dialog.
    dialogs.answerWith([&](const testsupport::FileDialogCapture::Dialog &dialog) {
        previous.append(dialog.request.proposedName);
        return answer.value_or(QString());
    });

    answer = u"/bilder/logo.png"_s;
    click(u"ButtonLogoOeffnen"_s);
    EXPECT_EQ(child<QLineEdit>(u"LOGO"_s)->text(), u"/bilder/logo.png"_s);
    EXPECT_EQ(window->student().state(), Record::State::Edit);
    // Drops the edit, so the field goes back to the stored alt.png, yet the window still remembers
    // the path chosen in the dialog.
    click(u"ButtonAbbruch"_s);
    EXPECT_EQ(child<QLineEdit>(u"LOGO"_s)->text(), u"alt.png"_s);

    answer.reset();
    click(u"ButtonLogoOeffnen"_s);
    click(u"ButtonSpeichern"_s);
    // The first dialog proposes nothing, although the student already has a logo. The second
    // proposes the path chosen before, so the proposal comes from the last choice and not from the
    // field.
    EXPECT_EQ(previous, (QList<QString> {QString(), u"/bilder/logo.png"_s}));
    // The cancelled second dialog puts that earlier path into the field, and the save then
    // replaces alt.png with it.
    EXPECT_EQ(stored(u"LOGO"_s, id).toString(), u"/bilder/logo.png"_s);
}

TEST_F(StudentAdminWindowTest, abbruchDropsChangesAndNewStudents)
{
    const int id = addStudent(u"Max"_s, u"Meier"_s);
    open();
    type(u"NAME"_s, u"Anders"_s);
    child<QCheckBox>(u"IHELFER"_s)->click();
    click(u"ButtonAbbruch"_s);
    EXPECT_EQ(child<QLineEdit>(u"NAME"_s)->text(), u"Meier"_s);
    EXPECT_FALSE(child<QCheckBox>(u"IHELFER"_s)->isChecked());
    // After the cancel the record is unchanged again, so a later close has nothing to ask about.
    EXPECT_EQ(window->student().state(), Record::State::Browse);

    click(u"ButtonHinzufuegen"_s);
    type(u"NAME"_s, u"Neu"_s);
    click(u"ButtonAbbruch"_s);
    // Cancelling a new student returns to the one shown before it, and no row has been inserted.
    EXPECT_EQ(window->student().id(), id);
    EXPECT_EQ(child<QLineEdit>(u"NAME"_s)->text(), u"Meier"_s);
    EXPECT_EQ(db.count(u"SCHUELER"_s), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

// Fills each field with its own value, saves once and reads every column back. A field bound to
// the wrong column shows up as a wrong value, not merely as a missing one.
TEST_F(StudentAdminWindowTest, everyFieldIsBoundToItsColumn)
{
    const int id = addStudent(u"Max"_s, u"Meier"_s);
    // Needed because KLASSE, LOGO and the group Schulblock are hidden without it.
    settings.KLASSENUNTERSCHEIDUNG = true;
    open();
    // Numbers the values, so the 27 fields get x1 to x27 and no two columns share a text. KLASSE,
    // the sixteenth, gets x16.
    int n = 0;
    const QStringList lineEdits {u"KONFESSION"_s,
                                 u"GEBURTSORT"_s,
                                 u"NATIONALITAET"_s,
                                 u"MUTTERSPRACHE"_s,
                                 u"TELEFONNUMMER1"_s,
                                 u"TELEFONNUMMER2"_s,
                                 u"TELEFONNUMMER3"_s,
                                 u"EMAIL"_s,
                                 u"ERZIEHUNGSB"_s,
                                 u"TELEFONNUMMER_ERZ1"_s,
                                 u"ERZIEHUNGSB2"_s,
                                 u"TELEFONNUMMER_ERZ2"_s,
                                 u"VORMUND"_s,
                                 u"HELFER"_s,
                                 u"KIGA"_s,
                                 u"KLASSE"_s,
                                 u"MEDIKAMENTE"_s,
                                 u"BMASSNAHMEN"_s,
                                 u"TESTERGEBNIS1"_s,
                                 u"TESTERGEBNIS2"_s,
                                 u"TESTERGEBNIS3"_s,
                                 u"SCHULLEITUNG"_s,
                                 u"SCHULE"_s,
                                 u"SCHULTEXT1"_s,
                                 u"SCHULTEXT2"_s,
                                 u"SCHULTEXT3"_s,
                                 u"LOGO"_s};
    for (const QString &column : lineEdits)
        type(column, u"x%1"_s.arg(++n));
    for (const QString &column : {u"ANSCHRIFT"_s, u"ANSCHRIFT_ERZ1"_s, u"ANSCHRIFT_ERZ2"_s}) {
        // These are multi-line widgets, which type() cannot find because it looks for a QLineEdit.
        // Each gets its own column name in lower case as a distinct value.
        QPlainTextEdit *edit = child<QPlainTextEdit>(column);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, column.toLower());
    }
    // A click toggles the box. All four start unchecked for this student, so each must be stored
    // as 1.
    for (const QString &column : {u"MIGRATIONSHINTERGRUND"_s, u"IHELFER"_s, u"PARAGRAPH15"_s, u"ARCHIVIERT"_s})
        child<QCheckBox>(column)->click();
    // In a list that is not editable setCurrentText only selects an entry that exists, so these
    // texts must match entries exactly. A text that is not in the list would leave the selection
    // as it was.
    child<QComboBox>(u"GESCHLECHT"_s)->setCurrentText(u"weiblich"_s);
    child<QComboBox>(u"FOERDERSCHWERPUNKT"_s)->setCurrentText(u"ES SQ L"_s);
    child<QComboBox>(u"BILDUNGSGANG"_s)->setCurrentText(u"zieldifferent"_s);
    child<QComboBox>(u"SCHULPFLICHTBEGINN"_s)->setCurrentText(u"2030/31"_s);
    child<QComboBox>(u"SCHULPFLICHTENDE"_s)->setCurrentText(u"2039/40"_s);
    click(u"ButtonSpeichern"_s);
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    // Starts the count again so that the same order of columns yields the same numbers as when
    // typing.
    n = 0;
    for (const QString &column : lineEdits)
        EXPECT_EQ(stored(column, id).toString(), u"x%1"_s.arg(++n)) << column.toStdString();
    for (const QString &column : {u"ANSCHRIFT"_s, u"ANSCHRIFT_ERZ1"_s, u"ANSCHRIFT_ERZ2"_s})
        EXPECT_EQ(stored(column, id).toString(), column.toLower());
    for (const QString &column : {u"MIGRATIONSHINTERGRUND"_s, u"IHELFER"_s, u"PARAGRAPH15"_s, u"ARCHIVIERT"_s})
        EXPECT_EQ(stored(column, id).toInt(), 1) << column.toStdString();
    EXPECT_EQ(stored(u"GESCHLECHT"_s, id).toString(), u"weiblich"_s);
    EXPECT_EQ(stored(u"FOERDERSCHWERPUNKT"_s, id).toString(), u"ES SQ L"_s);
    EXPECT_EQ(stored(u"BILDUNGSGANG"_s, id).toString(), u"zieldifferent"_s);
    EXPECT_EQ(stored(u"SCHULPFLICHTBEGINN"_s, id).toString(), u"2030/31"_s);
    EXPECT_EQ(stored(u"SCHULPFLICHTENDE"_s, id).toString(), u"2039/40"_s);

    // The school-year lists: nineteen from 2012/13, twenty from 2020/21 and an empty entry.
    QComboBox *beginn = child<QComboBox>(u"SCHULPFLICHTBEGINN"_s);
    QComboBox *ende = child<QComboBox>(u"SCHULPFLICHTENDE"_s);
    // Because the list cannot be edited, only the school years offered can be stored, which is why
    // its first and last entries are checked.
    EXPECT_FALSE(beginn->isEditable());
    EXPECT_EQ(beginn->count(), 19);
    EXPECT_EQ(beginn->itemText(0), u"2012/13"_s);
    EXPECT_EQ(beginn->itemText(18), u"2030/31"_s);
    EXPECT_EQ(ende->count(), 21);
    EXPECT_EQ(ende->itemText(0), u"2020/21"_s);
    EXPECT_EQ(ende->itemText(19), u"2039/40"_s);
    EXPECT_EQ(ende->itemText(20), QString());
    EXPECT_EQ(child<QComboBox>(u"FOERDERSCHWERPUNKT"_s)->count(), 15);
    EXPECT_EQ(child<QComboBox>(u"FOERDERSCHWERPUNKT"_s)->toolTip(),
              u"Nur wenn SQ auswählt wird, wird Register Sprache angezeigt"_s);
}

} // namespace
