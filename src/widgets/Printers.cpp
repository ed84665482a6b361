/*
 * Asks Qt for the printer names anew on each call, so both numbers follow the current list.
 */
#include "widgets/Printers.h"

#include <QPrinterInfo>

namespace Printers {

int count()
{
    return int(QPrinterInfo::availablePrinterNames().size());
}

int defaultIndex()
{
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    if (defaultName.isEmpty())
        return -1;
    return int(QPrinterInfo::availablePrinterNames().indexOf(defaultName));
}

} // namespace Printers
