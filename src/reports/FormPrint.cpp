/*
 * Answers a print request with one information box and ignores both arguments.
 */
#include "reports/FormPrint.h"

#include "base/Messages.h"

namespace report {

void formNotAvailable(PrintContext &, const PrintRequest &)
{
    Messages::information(QString::fromUtf16(FORM_NOT_AVAILABLE));
}

} // namespace report
