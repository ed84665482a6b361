#pragma once

#include "base/Outcome.h"
#include "reports/engine/Prepared.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The RTF output of prepared reports, for word processors. Every page becomes a section
// of its own paper size, orientation and margins; text, pictures and check boxes become
// frames at their absolute position on the page, rectangles and lines drawing shapes.
// Items of the page header and footer go into the section's header and footer, so a word
// processor shows them as such. Text leaves the file as Unicode escapes with a
// Windows-1252 fallback, so readers without Unicode still show the German letters (and
// nothing for the invisible marks of writing direction).
namespace report {

// Called after each page with the number of pages written so far and the page count.
using RtfProgress = std::function<void(int pagesDone, int pageCount)>;

// The complete RTF document of a report.
QByteArray toRtf(const PreparedReport &report, const RtfProgress &progress = {});

// Writes the report to path, replacing an existing file only once the new one is
// complete. A failure leaves no file behind (an existing file stays as it was) and names the
// file and the cause.
Outcome<> writeRtf(const PreparedReport &report, const QString &path, const RtfProgress &progress = {});

// An RTF file written page by page while a long print runs, so that the pages of one form
// need not be kept once they are on disk: the sections go to a temporary file beside the
// target, and commit() writes the document (its tables, then those sections) to a second
// temporary file that replaces the target only when complete. A stream destroyed or
// cancelled before that leaves no file behind and an existing target as it was. Pages look
// as writeRtf() writes them.
class RtfStream
{
public:
    // title goes into the document information.
    RtfStream(const QString &path, const QString &title);
    ~RtfStream();

    RtfStream(const RtfStream &) = delete;
    RtfStream &operator=(const RtfStream &) = delete;

    // Opens the temporary file; a failure names the file.
    Outcome<> open();
    // Writes the pages behind those already written.
    void add(const PreparedReport &pages);
    int pageCount() const;
    // Finishes the file and puts it in place of the target; a failure (nothing changed on
    // disk) when that fails or no page was added.
    Outcome<> commit();
    // Drops everything written so far.
    void cancel();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace report
