#include "app/widgets/MessageBoxes.h"
#include "app/widgets/Program.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Only the name: an explicit display name would be appended to every window caption.
    QApplication::setApplicationName(u"Kalvio"_s);

    // The one message of a second copy needs the message boxes, so they come first.
    MessageBoxes::install();

    return Program::run();
}
