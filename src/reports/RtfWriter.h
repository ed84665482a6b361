#pragma once

#include "reports/engine/Prepared.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The RTF output of prepared reports, for word processors. Every page becomes a section
// of its own paper size, orientation and margins; text, pictures and check boxes become
// frames at their absolute position on the page, rectangles and lines drawing shapes.
// Items of the page header and footer go into the section's header and footer, so a word
// processor shows them as such. Text leaves the file as Unicode escapes with a
// Windows-1252 fallback, so readers without Unicode still show the German letters.
namespace report {

// Called after each page with the number of pages written so far and the page count.
using RtfProgress = std::function<void(int pagesDone, int pageCount)>;

// The complete RTF document of a report.
QByteArray toRtf(const PreparedReport &report, const RtfProgress &progress = {});

// Writes the report to path, replacing an existing file only once the new one is
// complete. On failure returns false, leaves no file behind (an existing file stays as it
// was) and puts a German text naming the file and the cause into *error.
bool writeRtf(const PreparedReport &report, const QString &path, QString *error, const RtfProgress &progress = {});

} // namespace report
