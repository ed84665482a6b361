#include "app/widgets/Program.h"

#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/platform.h"
#include "data/DataModule.h"
#include "widgets/Printers.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Program {

int run(const Hooks &hooks)
{
    SingleInstance instance;
    if (!instance.tryAcquire()) {
        Messages::information(u"Das Programm läuft bereits!"_s);
        return 0;
    }

    Settings settings;
    Session session;
    DataModule dm;
    MainWindow *mainWindow = nullptr;

    // Set up before the data module attaches the database, so that a signal during the
    // start waits in the pipe until the first event loop (a message box or the main loop).
    bool ending = false;
    QObject signalContext;
    platform::listenForTermination(&signalContext, [&](int signal) {
        if (ending)
            return;
        ending = true;
        // Nobody is there to answer any more: questions get their default answer ("Ja" for
        // "Daten speichern?", "Nein" wherever "Ja" would destroy data), texts go to standard error.
        Messages::setHandler([](Messages::Kind kind, const QString &text, Messages::Answer answer) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            return kind == Messages::Kind::Question && answer == Messages::Answer::Yes;
        });
        std::fprintf(stderr, "Kalvio: Signal %d, das Programm wird beendet.\n", signal);
        if (mainWindow)
            mainWindow->leaveAllPages();
        dm.database().close();
        // Ends every event loop, those of modal windows too; the steps below stop at `ending`.
        QCoreApplication::exit(0);
    });

    // German texts on Qt's own buttons and dialogs ("Ja", "Nein", "Abbrechen").
    QTranslator qtTranslator;
    if (qtTranslator.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    if (!Startup::run(settings, session, dm, Startup::systemEnvironment(Printers::defaultIndex())))
        return 1;
    if (ending)
        return 0;

    MainWindow FMain(settings, session, dm.database(), MainWindow::systemEnvironment());
    mainWindow = &FMain;
    if (!FMain.initialise())
        return ending ? 0 : 1;
    if (ending)
        return 0;
    FMain.showMaximized();
    if (!FMain.startSession() || ending)
        return 0;
    if (hooks.started)
        hooks.started(FMain);
    return QApplication::exec();
}

} // namespace Program
