#pragma once

// The system's printer list as the settings see it: printers are numbered by their
// position in QPrinterInfo::availablePrinters().
namespace Printers {

// Number of installed printers.
int count();

// Position of the system's default printer in the list, -1 when there is none.
int defaultIndex();

} // namespace Printers
