#pragma once

#include "base/Outcome.h"
#include "reports/engine/Prepared.h"

#include <QString>

// The PDF output of prepared reports: every page at its own paper size, fonts embedded,
// the report's title and the program as creator in the document information.
namespace report {

// Resolution of the PDF's drawing grid, in dots per inch.
inline constexpr int PDF_RESOLUTION = 1200;

// Writes the report to path, replacing an existing file only once the new one is complete.
// A failure leaves no new file behind (an existing file stays as it was) and names the file
// and the cause.
Outcome<> writePdf(const PreparedReport &report, const QString &path);

// The failure of writing the PDF file at path, for cause (German, explained).
Outcome<> pdfFailure(const QString &path, const QString &cause);

} // namespace report
