#pragma once

#include "base/Outcome.h"
#include "reports/engine/Prepared.h"

#include <QString>
#include <QStringList>

class QPrinter;

// Printing prepared reports without a print dialog, on the printer the setting "Drucker"
// (IPRINTER) names by its place in the system's printer list.
namespace report {

// The printer name at index of printerNames. Out of range (also -1, "no printer known"): a
// failure that says so.
Outcome<QString> selectPrinter(const QStringList &printerNames, int index);

// Paints every page on an already set-up printer (also a PDF printer), each at its own
// paper size. A failure when the printer cannot be started or does not take the pages.
Outcome<> printOn(QPrinter &printer, const PreparedReport &report);

// Prints on printer number index of QPrinterInfo::availablePrinters(). Nothing is printed
// and the result is a failure when there is no such printer or it fails.
Outcome<> printReport(const PreparedReport &report, int index);

} // namespace report
