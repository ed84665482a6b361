#include "reports/CompositeReport.h"

CompositeReport::CompositeReport()
{
    prepare();
}

void CompositeReport::prepare()
{
    m_report.title.clear();
    m_report.pages = {report::PreparedPage {QSizeF(210, 297), QMarginsF(10, 10, 10, 10), {}}};
}

void CompositeReport::append(const report::PreparedReport &pages)
{
    if (m_sink) {
        m_sink(pages);
        return;
    }
    // The file is named in its document information after the first form it holds.
    if (m_report.title.isEmpty())
        m_report.title = pages.title;
    m_report.pages.append(pages.pages);
}

bool CompositeReport::deletePage(int index)
{
    if (index < 0 || index >= m_report.pages.size())
        return false;
    m_report.pages.removeAt(index);
    return true;
}
