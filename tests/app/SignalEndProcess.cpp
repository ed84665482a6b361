// The real program run as a process of its own for SignalEndTest. Messages go to standard
// output instead of boxes. Once the session has started, the first argument is typed into
// the field "2. Sonderpädagoge" of the page "Stammblatt"; with a second argument "Info" the
// modal window "Info" is opened as well. Then the process prints "bereit: " + the field's
// text (+ " (Info offen)" while that window is open) and runs until something ends it.
#include "app/widgets/MainWindow.h"
#include "app/widgets/Program.h"
#include "base/Messages.h"
#include "widgets/DataPage.h"

#include <QApplication>
#include <QLineEdit>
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
    Messages::setHandler([](Messages::Kind, const QString &text, Messages::Answer) {
        say(u"Meldung: "_s + text);
        return false;
    });
    const QStringList args = QCoreApplication::arguments();
    const QString typed = args.value(1);
    const bool openInfo = args.value(2) == u"Info";

    return Program::run({[&](MainWindow &window) {
        DataPage *page = window.page(0, 0);
        auto *edit = page ? page->findChild<QLineEdit *>(u"LEHRER2"_s) : nullptr;
        if (!edit) {
            say(u"Das Feld LEHRER2 fehlt."_s);
            return;
        }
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
    }});
}
