#include "app/CommandLine.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/SingleInstance.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/MessageBoxes.h"
#include "app/widgets/Printers.h"
#include "app/widgets/ProgramIcon.h"
#include "config/Settings.h"
#include "data/DataModule.h"
#include "reports/engine/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QStyle>
#include <QStyleFactory>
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
    QApplication::setWindowIcon(ProgramIcon::icon());
    // Lets the desktop find the icon and entry of the installed program.
    QGuiApplication::setDesktopFileName(u"kalvio"_s);

    // The one message of a second copy needs the message boxes, so they come first.
    MessageBoxes::install();

    SingleInstance instance;
    if (!instance.tryAcquire()) {
        Messages::information(u"Das Programm läuft bereits!"_s);
        return 0;
    }

    // A light theme whatever the desktop's colours are.
    if (QStyle *fusion = QStyleFactory::create(u"Fusion"_s)) {
        QApplication::setStyle(fusion);
        QApplication::setPalette(fusion->standardPalette());
    }

    // German texts on Qt's own buttons and dialogs ("Ja", "Nein", "Abbrechen").
    QTranslator qtTranslator;
    if (qtTranslator.load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // The layouts were drawn for the Windows fonts; their metric twins keep them in shape.
    report::installReportFonts();
    QFont defaultFont = QApplication::font();
    defaultFont.setFamilies({ u"Tahoma"_s });
    QApplication::setFont(defaultFont);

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
