#include "reports/widgets/FormOutput.h"

#include "base/Messages.h"
#include "reports/CompositeReport.h"
#include "reports/widgets/PrinterOutput.h"

namespace report {

FormOutput FormOutput::preview(Show show)
{
    FormOutput output(Kind::Preview);
    output.m_show = std::move(show);
    return output;
}

FormOutput FormOutput::printer(int index)
{
    FormOutput output(Kind::Printer);
    output.m_printer = index;
    return output;
}

FormOutput FormOutput::collect(CompositeReport &composite)
{
    FormOutput output(Kind::Collect);
    output.m_composite = &composite;
    return output;
}

Outcome<> FormOutput::put(const PreparedReport &prepared) const
{
    switch (m_kind) {
    case Kind::Preview:
        if (m_show)
            m_show(prepared);
        break;
    case Kind::Collect:
        m_composite->append(prepared);
        break;
    case Kind::Printer:
        return printReport(prepared, m_printer);
    }
    return {};
}

bool printForm(const FormSource &source, const FormRequest &request, const FormOutput &output)
{
    const Outcome<PreparedReport> prepared = prepareForm(source, request);
    if (!Messages::show(prepared) || prepared->pages.isEmpty())
        return false;
    return Messages::show(output.put(prepared.value()));
}

} // namespace report
