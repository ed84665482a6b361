#include "app/widgets/DesktopLook.h"

#include "app/widgets/ProgramIcon.h"
#include "reports/engine/Fonts.h"
#include "widgets/ComboBoxAccessibility.h"
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace DesktopLook {

void apply()
{
    QApplication::setWindowIcon(ProgramIcon::icon());
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(u"kalvio"_s);

    // A light theme whatever the desktop's colours are.
    if (QStyle *fusion = QStyleFactory::create(u"Fusion"_s)) {
        QApplication::setStyle(fusion);
        QApplication::setPalette(fusion->standardPalette());
    }

    // The layouts were drawn for the Windows fonts; their metric twins keep them in shape.
    report::installReportFonts();
    QFont defaultFont = QApplication::font();
    defaultFont.setFamilies({u"Tahoma"_s});
    QApplication::setFont(defaultFont);

    ScreenFit::install();
    ComboBoxAccessibility::install();
}

} // namespace DesktopLook
