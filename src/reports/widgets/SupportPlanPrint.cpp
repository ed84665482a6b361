/*
 * Lays out a pair's support plan for one school year and passes it to the output step, or shows
 * the reason when the preparation fails.
 */
#include "reports/widgets/SupportPlanPrint.h"

#include "base/Messages.h"
#include "reports/SupportPlan.h"

using namespace Qt::StringLiterals;

namespace report {

void drucke_Foerderziele(PrintContext &context, const CurrentPair &pair, const QString &foerderzielJahr,
                         bool show_print, bool bpdf)
{
    PreparedReport prepared;
    QString error;
    if (!prepareSupportPlan(context.db, context.settings, context.session, pair, foerderzielJahr, &prepared, &error)) {
        Messages::error(u"Der Förderplan konnte nicht erstellt werden:\n"_s + error);
        return;
    }
    outputStep(context, prepared, show_print, bpdf);
}

void printSupportPlan(PrintContext &context, const PrintRequest &request)
{
    // The year comes from the request's own field, not from the SCHULJAHR of its pair.
    drucke_Foerderziele(context, request.pair, request.schoolYear, true, false);
}

} // namespace report
