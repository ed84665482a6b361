/*
 * Builds the icon from the SVG compiled in as a Qt resource.
 */
#include "app/widgets/ProgramIcon.h"

using namespace Qt::StringLiterals;

namespace ProgramIcon {

QIcon icon()
{
    return QIcon(u":/kalvio/kalvio.svg"_s);
}

} // namespace ProgramIcon
