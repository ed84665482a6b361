#pragma once

#include "reports/engine/Prepared.h"

#include <QString>
#include <QStringList>

class QPrinter;

// Printing prepared reports without a print dialog, on the printer the setting "Drucker"
// (IPRINTER) names by its place in the system's printer list.
namespace report {

// The printer name at index of printerNames. Out of range (also -1, "no printer known"):
// false and a German text in *error.
bool selectPrinter(const QStringList &printerNames, int index, QString *printerName, QString *error);

// Paints every page on an already set-up printer (also a PDF printer), each at its own
// paper size. False with a German text when the printer cannot be started.
bool printOn(QPrinter &printer, const PreparedReport &report, QString *error);

// Prints on printer number index of QPrinterInfo::availablePrinters(). Nothing is printed
// and false with a German text is returned when there is no such printer or it fails.
bool printReport(const PreparedReport &report, int index, QString *error);

} // namespace report
