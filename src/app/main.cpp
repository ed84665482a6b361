#include "app/CommandLine.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/SingleInstance.h"
#include "app/widgets/DesktopLook.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/MessageBoxes.h"
#include "app/widgets/Printers.h"
#include "config/Settings.h"
#include "data/DataModule.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Help and version are answered before a window system is needed, so they work
    // without a display.
    {
        QTextStream out(stdout);
        if (const std::optional<int> exitCode = CommandLine::answer(CommandLine::arguments(argc, argv), out))
            return *exitCode;
    }

    QApplication app(argc, argv);
    // Only the name: an explicit display name would be appended to every window caption.
    QApplication::setApplicationName(u"Kalvio"_s);
    DesktopLook::apply();

    // The one message of a second copy needs the message boxes, so they come first.
    MessageBoxes::install();

    SingleInstance instance;
    if (!instance.tryAcquire()) {
        Messages::information(u"Das Programm läuft bereits!"_s);
        return 0;
    }

    // German texts on Qt's own buttons and dialogs ("Ja", "Nein", "Abbrechen").
    QTranslator qtTranslator;
    if (qtTranslator.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    Settings settings;
    Session session;

    DataModule dm(settings, session);
    if (!dm.create(DataModule::systemEnvironment(Printers::defaultIndex())))
        return 1;

    TFMain FMain(settings, session, dm.database(), TFMain::systemEnvironment());
    if (!FMain.initialise())
        return 1;
    FMain.showMaximized();
    if (!FMain.startSession())
        return 0;
    return QApplication::exec();
}
