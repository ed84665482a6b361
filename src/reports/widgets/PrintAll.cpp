#include "reports/widgets/PrintAll.h"

#include "base/Messages.h"
#include "base/Settings.h"
#include "reports/CompositeReport.h"
#include "reports/PdfStream.h"
#include "reports/RtfWriter.h"

using namespace Qt::StringLiterals;

namespace report {

FormsResult drucke_alle_Formulare(const FormSource &source, const CurrentPair &pair, const FormOutput &output)
{
    const Outcome<QList<FormRequest>> forms = formsOfStudent(source, pair);
    Messages::show(forms);
    if (!forms)
        return FormsResult::Failed;
    if (!forms.notes().isEmpty())
        return FormsResult::LevelMissing;
    for (const FormRequest &request : forms.value())
        printForm(source, request, output);
    return FormsResult::Printed;
}

namespace {

// The run into a file stream (PdfStream or RtfStream), or straight to the printer without one.
template <typename Stream>
RunResult runInto(Stream *stream, const FormSource &source, CompositeReport &composite,
                  const QList<CurrentPair> &students, const RunProgress &progress)
{
    RunResult result;
    composite.prepare();
    if (stream) {
        if (const Outcome<> opened = stream->open(); !opened) {
            result.end = RunResult::End::Failed;
            result.error = opened.text();
            return result;
        }
        // The forms append their pages as they come; they reach the file at once, and the
        // composite's empty first page never does.
        composite.setSink([stream](const PreparedReport &pages) { stream->add(pages); });
    }
    struct SinkReset
    {
        CompositeReport &composite;
        ~SinkReset() { composite.setSink({}); }
    } sinkReset {composite};

    const FormOutput output = stream ? FormOutput::collect(composite) : FormOutput::printer(source.settings.IPRINTER);
    const int count = int(students.size());
    for (int n = 0; n < count; ++n) {
        if (progress && !progress(n, count, &students[n])) {
            result.end = RunResult::End::Cancelled;
            if (stream)
                stream->cancel();
            return result;
        }
        switch (drucke_alle_Formulare(source, students[n], output)) {
        case FormsResult::Printed:
            ++result.students;
            break;
        case FormsResult::LevelMissing:
            ++result.levelMissing;
            break;
        case FormsResult::Failed:
            break;
        }
    }
    // The last word of the progress counts too: a stop asked for during the last student
    // leaves no file either.
    if (progress && !progress(count, count, nullptr)) {
        result.end = RunResult::End::Cancelled;
        if (stream)
            stream->cancel();
        return result;
    }
    if (!stream)
        return result;
    result.pages = stream->pageCount();
    if (result.pages == 0) {
        stream->cancel();
        result.end = RunResult::End::NothingToWrite;
    } else if (const Outcome<> committed = stream->commit(); !committed) {
        result.end = RunResult::End::Failed;
        result.error = committed.text();
    }
    return result;
}

} // namespace

RunResult printAllForms(const FormSource &source, CompositeReport &composite, const QList<CurrentPair> &students,
                        TAusgabe ausgabe_art, const QString &path, const RunProgress &progress)
{
    const QString title = u"Alle Formulare"_s;
    switch (ausgabe_art) {
    case TAusgabe::pdf: {
        PdfStream pdf(path, title);
        return runInto(&pdf, source, composite, students, progress);
    }
    case TAusgabe::word: {
        RtfStream rtf(path, title);
        return runInto(&rtf, source, composite, students, progress);
    }
    case TAusgabe::drucken:
        break;
    }
    return runInto<PdfStream>(nullptr, source, composite, students, progress);
}

} // namespace report
