/*
 * Runs a table of destructive questions through real windows and checks that pressing Enter leaves
 * the stored data alone. Each row supplies a setup function, the place of a button, the expected
 * question and a query with its expected result. The test walks the rows, building a new database
 * and window for each, clicks the button, lets Enter answer the box, then checks the recorded
 * default answer and reads the data back. Message capture has to be armed before the click, and
 * the query is only meaningful after the box has been answered.
 */
#include "app/widgets/MessageBoxes.h"

#include "app/widgets/MainWindow.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "students/widgets/StudentAdminWindow.h"
#include "support/TestSupport.h"
#include "widgets/DataPage.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::MessageCapture;

namespace {

// Every question whose "Ja" deletes or overwrites data, asked through the button the user
// clicks, on a real box answered with Enter: the default is "Nein" and the data stay.
struct DestructiveCase
{
    const char *name;
    // Puts the data in place; returns the student it belongs to.
    std::function<int(testsupport::TestDatabase &)> setUp;
    // Where the button is: a page of the main window (tab, sub-page), or tab -1 for the
    // student administration window.
    int tab;
    // Ignored when tab is negative, so those rows just carry 0.
    int sub;
    QString button;
    QString question; // with %1 for the student's surname
    // The data the question put at risk, read back after the answer.
    const char16_t *checkSql;
    // Compared with the result of checkSql: the number 1 where rows are counted, or the column's
    // text where an overwrite is the risk.
    QVariant expected;
};

// The surname must stay the same as the one the test puts into %1, or the expected question no
// longer matches.
int student(testsupport::TestDatabase &db)
{
    return db.addStudent(u"Ada"_s, u"Adler"_s);
}

const QString CARRY_OVER = u"Wollen Sie die Daten aus dem Vorjahr übernehmen?"_s;

const DestructiveCase CASES[] = {
    {"delete a student", [](testsupport::TestDatabase &db) { return student(db); }, -1, 0, u"ButtonLoeschen"_s,
     u"Schüler %1 löschen(alle zughörigen Daten werden mit gelöscht)?"_s, u"select count(*) from SCHUELER where ID = ?",
     1},
    {"new student ID",
     [](testsupport::TestDatabase &db) {
         const int id = student(db);
         // A known value makes a regenerated ID visible: the check expects to read exactly this
         // text again.
         db.exec(u"update SCHUELER set HASHWERT = 'abcdef12'"_s);
         return id;
     },
     -1, 0, u"ButtonNeueSchuelerId"_s,
     u"Soll die Schüler-ID neu generiert werden(nur wenn die Zuordnung beim Import/Export nicht richtig "
     u"funktioniert)?"_s,
     u"select HASHWERT from SCHUELER where ID = ?", u"abcdef12"_s},
    {"delete a school-career year",
     [](testsupport::TestDatabase &db) {
         const int id = student(db);
         db.exec(u"insert into SCHULJAHRE (SCHUELER_ID, SCHULJAHR, SBJ) values (?, '2020/21', '1')"_s, {id});
         return id;
     },
     0, 0, u"Jahr löschen"_s, u"Jahr löschen?"_s, u"select count(*) from SCHULJAHRE where SCHUELER_ID = ?", 1},
    {"delete a life event",
     [](testsupport::TestDatabase &db) {
         const int id = student(db);
         db.exec(u"insert into LEBENSLAUF (SCHUELER_ID, ALTER_, EREIGNIS) values (?, '3', 'Umzug')"_s, {id});
         return id;
     },
     0, 1, u"Ereignis löschen"_s, u"Ereignis löschen?"_s, u"select count(*) from LEBENSLAUF where SCHUELER_ID = ?", 1},
    {"carry over a rating",
     [](testsupport::TestDatabase &db) {
         const int id = student(db);
         // The earlier half-year holds 'alt' and the current one 'neu'. Reading '2021/22-1'
         // afterwards must still give 'neu'; 'alt' there would mean the carry-over ran despite the
         // Enter.
         db.exec(u"insert into MITARBEIT (SCHUELER_ID, SCHULJAHR, BEMERKUNG) values (?, '2020/21-2', 'alt')"_s, {id});
         db.exec(u"insert into MITARBEIT (SCHUELER_ID, SCHULJAHR, BEMERKUNG) values (?, '2021/22-1', 'neu')"_s, {id});
         return id;
     },
     1, 1, u"Übernahme Vorjahr"_s, CARRY_OVER,
     u"select BEMERKUNG from MITARBEIT where SCHUELER_ID = ? and SCHULJAHR = '2021/22-1'", u"neu"_s},
    {"carry over a grid",
     [](testsupport::TestDatabase &db) {
         const int id = student(db);
         db.exec(u"insert into DEUTSCH12 (SCHUELER_ID, SCHULJAHR, BEMERKUNG) values (?, '2020/21-2', 'alt')"_s, {id});
         db.exec(u"insert into DEUTSCH12 (SCHUELER_ID, SCHULJAHR, BEMERKUNG) values (?, '2021/22-1', 'neu')"_s, {id});
         return id;
     },
     6, 1, u"Übernahme Vorjahr"_s, CARRY_OVER,
     u"select BEMERKUNG from DEUTSCH12 where SCHUELER_ID = ? and SCHULJAHR = '2021/22-1'", u"neu"_s},
};

TEST(MessageBoxesTest, destructiveQuestionsDefaultToNeinAndEnterKeepsTheData)
{
    for (const DestructiveCase &c : CASES) {
        SCOPED_TRACE(c.name);
        testsupport::TestDatabase db;
        const int id = c.setUp(db);
        Settings settings;
        // Must equal the SCHULJAHR of the 'neu' rows in the carry-over cases, whose check queries
        // read that same half-year.
        settings.SCHULJAHR_SYSTEM = u"2021/22-1"_s;
        settings.IPRINTER = 0;
        EXPECT_TRUE(db.folder().writeFile(u"logo.png"_s, "png"));
        settings.LOGO = db.folder().file(u"logo.png"_s);
        Session session;
        session.PFAD = db.folder().path();
        session.VERSIONSNUMMER = u"Version 1.4.2"_s;
        MessageCapture messages;
        messages.showRealBoxes();

        // Declared after the database, settings, session and capture, so an early return from a
        // failed ASSERT still destroys the window before them.
        std::unique_ptr<QWidget> window;
        QWidget *place = nullptr;
        if (c.tab < 0) {
            window = std::make_unique<StudentAdminWindow>(settings, session, db.database());
            place = window.get();
        } else {
            // Held by its own type until the pages are selected, because the later QWidget pointer
            // lacks these methods. Moving the ownership leaves the object where it is, so place
            // stays valid.
            auto main = std::make_unique<MainWindow>(
                settings, session, db.database(),
                MainWindow::Environment {db.folder().file(u"ProgramData/"_s), 1, QString()});
            ASSERT_TRUE(main->initialise());
            main->selectStudent();
            main->pageControl()->setCurrentIndex(c.tab);
            main->subPageControl(c.tab)->setCurrentIndex(c.sub);
            place = main->page(c.tab, c.sub);
            window = std::move(main);
        }
        window->resize(1600, 1000);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NE(place, nullptr);
        // Drops whatever was recorded while the window was set up, so the count below covers the
        // click alone.
        messages.clear();

        QPushButton *button = testsupport::findButton(*place, c.button, testsupport::Shown::Only);
        ASSERT_NE(button, nullptr) << c.button.toStdString();
        // Comes before the click because a modal box keeps mouseClick from returning until it is
        // answered.
        messages.answerNextWithEnter();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();

        // Only the student deletion has a placeholder: "Schüler %1 löschen" becomes "Schüler Adler
        // löschen". The others are used as they stand, since QString::arg warns when there is no
        // marker to replace.
        const QString question = c.question.contains(u"%1"_s) ? c.question.arg(u"Adler"_s) : c.question;
        // Exactly one match is required, so a missing, reworded or repeated question fails and
        // prints the captured texts.
        ASSERT_EQ(messages.count(Messages::Kind::Question, question), 1) << messages.texts().join(u'\n').toStdString();
        for (const MessageCapture::Message &m : messages.messages()) {
            if (m.text == question) {
                EXPECT_EQ(m.defaultAnswer, Messages::Answer::No);
            }
        }
        // The id returned by setUp fills the query's single placeholder.
        EXPECT_EQ(db.exec(QString::fromUtf16(c.checkSql), {id}), c.expected);
        window.reset();
    }
}

} // namespace
