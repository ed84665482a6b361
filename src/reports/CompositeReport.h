#pragma once

#include "reports/engine/Prepared.h"

// The composite report that collects the prepared pages of several forms into one file.
// Its own template is one empty A4 portrait page with 10 mm margins: prepare() empties it
// down to that page, the forms append their pages behind it, and the empty first page is
// deleted before the file is written. Pages are kept until the next prepare().
class CompositeReport
{
public:
    CompositeReport();

    // Empties the composite; it then holds its one empty page.
    void prepare();
    // Appends the pages of a prepared report.
    void append(const report::PreparedReport &pages);
    // Deletes the page at index (0-based); false when there is no such page.
    bool deletePage(int index);

    int pageCount() const { return int(m_report.pages.size()); }
    const report::PreparedReport &report() const { return m_report; }

private:
    report::PreparedReport m_report;
};
