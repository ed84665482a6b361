#pragma once

#include "reports/engine/Prepared.h"

#include <functional>

// The composite report that collects the prepared pages of several forms into one file.
// Its own template is one empty A4 portrait page with 10 mm margins: prepare() empties it
// down to that page, the forms append their pages behind it, and the empty first page is
// deleted before the file is written. Pages are kept until the next prepare().
// A long run may hand the appended pages on to a sink instead (a file written as the run
// goes): the composite then keeps only its empty first page, which never reaches the sink.
class CompositeReport
{
public:
    using Sink = std::function<void(const report::PreparedReport &pages)>;

    CompositeReport();

    // From now on appended pages go to sink and are not kept; an empty sink keeps them again.
    void setSink(Sink sink) { m_sink = std::move(sink); }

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
    Sink m_sink;
};
