#pragma once

#include "reports/engine/Prepared.h"

#include <QString>

// The PDF output of prepared reports: every page at its own paper size, fonts embedded,
// the report's title and the program as creator in the document information.
namespace report {

// Resolution of the PDF's drawing grid, in dots per inch.
inline constexpr int PDF_RESOLUTION = 1200;

// Writes the report to path, replacing an existing file only once the new one is complete.
// On failure returns false, leaves no new file behind (an existing file stays as it was)
// and puts a German text naming the file and the cause into *error.
bool writePdf(const PreparedReport &report, const QString &path, QString *error);

} // namespace report
