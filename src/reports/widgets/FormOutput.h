#pragma once

#include "base/Outcome.h"
#include "reports/Forms.h"
#include "reports/engine/Prepared.h"

#include <functional>

class CompositeReport;

namespace report {

// Where prepared forms go: the preview, a printer without a dialog, or the composite that
// collects the pages of several forms into one PDF or RTF file. A value, passed to the
// print routines in place of flags; it refers to the composite and the preview it names,
// which must outlive it.
class FormOutput
{
public:
    using Show = std::function<void(const PreparedReport &)>;

    // The preview; an empty show shows nothing.
    static FormOutput preview(Show show);
    // Printer number index of the system's list (the setting IPRINTER).
    static FormOutput printer(int index);
    static FormOutput collect(CompositeReport &composite);

    // Puts the pages out. A failure (the printer is missing or fails) has its German text.
    Outcome<> put(const PreparedReport &prepared) const;

private:
    enum class Kind { Preview, Printer, Collect };
    FormOutput(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    Show m_show;
    int m_printer = -1;
    CompositeReport *m_composite = nullptr;
};

// Prepares the request's form and puts its pages out: the notes are shown as information
// and a failure as an error (through Messages), and a form without pages puts nothing out.
// True when pages went out.
bool printForm(const FormSource &source, const FormRequest &request, const FormOutput &output);
// The same into the preview for a print the teacher starts on its own (a page's "Druck"): once
// the form has pages, a school header that still shows a new installation's placeholders is
// asked about first (confirmSchoolHeader); "Abbrechen" shows nothing.
bool previewForm(Session &session, const FormSource &source, const FormRequest &request, const FormOutput::Show &show);

} // namespace report
