/*
 * Builds one area's chart sheet and hands it to the output step, folding the three outcomes of the
 * preparation into one bool: failure shows a message, a skipped area stays silent, and both return
 * false.
 */
#include "reports/widgets/ChartSheetPrint.h"

#include "base/Messages.h"

using namespace Qt::StringLiterals;

namespace report {

bool drucke_Chart(PrintContext &context, const CurrentPair &pair, const ChartSheetArea &area, bool show_print,
                  bool bpdf)
{
    PreparedReport prepared;
    bool skipped = true;
    QString error;
    if (!prepareChartSheetForAll(context.db, context.settings, context.session, pair, area, &prepared, &skipped,
                                 &error)) {
        Messages::error(u"Die Grafik konnte nicht gedruckt werden:\n"_s + error);
        return false;
    }
    if (skipped)
        return false;
    outputStep(context, prepared, show_print, bpdf);
    return true;
}

} // namespace report
