#include "reports/widgets/OutputStep.h"

#include "base/Messages.h"
#include "base/Settings.h"
#include "reports/CompositeReport.h"
#include "reports/widgets/PrinterOutput.h"

namespace report {

void outputStep(PrintContext &context, const PreparedReport &prepared, bool show_print, bool bpdf)
{
    if (show_print) {
        if (context.showPreview)
            context.showPreview(prepared);
        return;
    }
    if (bpdf) {
        context.composite.append(prepared);
        return;
    }
    QString error;
    if (!printReport(prepared, context.settings.IPRINTER, &error))
        Messages::error(error);
}

} // namespace report
