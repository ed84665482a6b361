#include "reports/widgets/FormOutput.h"

#include "base/Messages.h"
#include "reports/CompositeReport.h"
#include "reports/widgets/PrinterOutput.h"
#include "reports/widgets/SchoolHeaderQuestion.h"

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

namespace {

// mayPut is asked once there are pages, before they go out.
bool prepareAndPut(const FormSource &source, const FormRequest &request, const FormOutput &output,
                   const std::function<bool()> &mayPut)
{
    const Outcome<PreparedReport> prepared = prepareForm(source, request);
    if (!Messages::show(prepared) || prepared->pages.isEmpty())
        return false;
    if (mayPut && !mayPut())
        return false;
    return Messages::show(output.put(prepared.value()));
}

} // namespace

bool printForm(const FormSource &source, const FormRequest &request, const FormOutput &output)
{
    return prepareAndPut(source, request, output, {});
}

bool previewForm(Session &session, const FormSource &source, const FormRequest &request, const FormOutput::Show &show)
{
    // A refused form says why before anything is asked about its header.
    return prepareAndPut(source, request, FormOutput::preview(show), [&] {
        return !form(request.form).schoolHeader || confirmSchoolHeader(session, source, {request.pair});
    });
}

} // namespace report
