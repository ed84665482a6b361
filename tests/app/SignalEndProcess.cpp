// The real program run as a process of its own for SignalEndTest. Messages go to standard
// output instead of boxes; questions take their default answer. Once the session has started, the first argument is
// typed into the field "2. Sonderpädagoge" of the page "Stammblatt"; with a second argument "Info" the modal window
// "Info" is opened as well. Then the process prints "bereit: " + the field's text (+ " (Info offen)" while that window
// is open) and runs until something ends it. When a second start brings its window to the front it
// prints "nach vorn".
#include "app/widgets/MainWindow.h"
#include "app/widgets/MessageBoxes.h"
#include "app/widgets/Program.h"
#include "base/Messages.h"
#include "widgets/DataPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kalvio"_s);
    // Questions take their default answer, as a teacher pressing Enter gives it.
    Messages::setHandler([](Messages::Kind kind, const QString &text, Messages::Answer answer) {
        say(u"Meldung: "_s + text);
        return kind == Messages::Kind::Question && answer == Messages::Answer::Yes;
    });
    const QStringList args = QCoreApplication::arguments();
    const QString typed = args.value(1);
    const bool openInfo = args.value(2) == u"Info";
    const bool environment = args.value(2) == u"Umfeld";

    return Program::run(
        {[&](MainWindow &window) {
             if (environment) {
                 // Real boxes, as the program shows them; each question is told before its box.
                 MessageBoxes::install();
                 Messages::setHandler([real = Messages::setHandler({})](Messages::Kind kind, const QString &text,
                                                                        Messages::Answer answer) {
                     say((kind == Messages::Kind::Question ? u"Frage: "_s : u"Meldung: "_s) + text);
                     return real(kind, text, answer);
                 });
                 // "Kind-Umfeld-Analyse" in front with the text typed into "Familie"; the line
                 // "bereit:" then names where the second row of the student list lies on the
                 // screen, for a real click there.
                 window.pageControl()->setCurrentIndex(0);
                 window.subPageControl(0)->setCurrentIndex(1);
                 DataPage *page = window.page(0, 1);
                 auto *field = page ? page->findChild<QPlainTextEdit *>(u"FAMILIE2"_s) : nullptr;
                 auto *grid = window.findChild<QTableView *>(u"DBGrid1"_s);
                 if (!field || !grid) {
                     say(u"Das Feld FAMILIE2 fehlt."_s);
                     return;
                 }
                 QTest::mouseClick(field->viewport(), Qt::LeftButton);
                 QTest::keyClicks(field, typed);
                 // Where the row lies is known once the window manager has placed the window.
                 QTimer::singleShot(0, &window, [&window, field, grid] {
                     if (!QTest::qWaitForWindowActive(&window, 10000))
                         say(u"Das Fenster wurde nicht aktiv."_s);
                     QTest::qWait(500);
                     const QPoint row =
                         grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(1, 1)).center());
                     say(u"bereit: %1 %2 %3"_s.arg(field->toPlainText()).arg(row.x()).arg(row.y()));
                 });
                 return;
             }
             DataPage *page = window.page(0, 0);
             auto *edit = page ? page->findChild<QLineEdit *>(u"LEHRER2"_s) : nullptr;
             if (!edit) {
                 say(u"Das Feld LEHRER2 fehlt."_s);
                 return;
             }
             // Typed as a teacher types: into the field that has the focus.
             edit->setFocus(Qt::MouseFocusReason);
             QTest::keyClicks(edit, typed);
             const auto ready = [edit] {
                 const bool modal = QApplication::activeModalWidget() != nullptr;
                 say(u"bereit: "_s + edit->text() + (modal ? u" (Info offen)"_s : QString()));
             };
             if (!openInfo) {
                 ready();
                 return;
             }
             // Posted before the window's own event loop starts, so it runs inside that loop.
             QTimer::singleShot(0, &window, [&window, ready] {
                 QTimer::singleShot(0, &window, ready);
                 window.showInfo();
             });
         },
         // A second start on the same data brought the window to the front.
         [] { say(u"nach vorn"_s); }});
}
