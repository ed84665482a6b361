#include "app/CommandLine.h"
#include "app/widgets/DesktopLook.h"
#include "app/widgets/FileDialogBoxes.h"
#include "app/widgets/MessageBoxes.h"
#include "app/widgets/Program.h"

#include <QApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Help and version are answered before a window system is needed, so they work
    // without a display.
    const QStringList arguments = CommandLine::arguments(argc, argv);
    {
        QTextStream out(stdout);
        if (const std::optional<int> exitCode = CommandLine::answer(arguments, out))
            return *exitCode;
        QTextStream err(stderr);
        if (!CommandLine::wantsPrintAll(arguments))
            if (const std::optional<int> exitCode = CommandLine::refuseUnknown(arguments, err))
                return *exitCode;
    }

    // The print of all forms runs without a window: any display will do, none is needed.
    const bool printAll = CommandLine::wantsPrintAll(arguments);
    if (printAll && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // Only the name: an explicit display name would be appended to every window caption.
    QApplication::setApplicationName(u"Kalvio"_s);
    if (printAll)
        return Program::printAll(arguments);
    DesktopLook::apply();

    // The one message of a second copy needs the message boxes, so they come first.
    MessageBoxes::install();
    FileDialogBoxes::install();

    return Program::run();
}
