/*
 * Prepares one of two student sheets and passes it to the output step. Both sheets go through
 * printSheet, which receives the preparing function as a pointer along with the sentence to show
 * when it fails. The two handlers that take a PrintRequest fix the flags to preview.
 */
#include "reports/widgets/StudentSheetsPrint.h"

#include "base/Messages.h"
#include "reports/EnvironmentSheet.h"
#include "reports/MasterDataSheet.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

using Prepare = bool (*)(const QSqlDatabase &, const Settings &, const Session &, const CurrentPair &, PreparedReport *,
                         QString *);

// prepare must return false on failure and leave the reason in error. The message joins failure, a
// colon, a line break and that reason, and outputStep is not reached.
void printSheet(PrintContext &context, const CurrentPair &pair, bool show_print, bool bpdf, Prepare prepare,
                const QString &failure)
{
    PreparedReport prepared;
    QString error;
    if (!prepare(context.db, context.settings, context.session, pair, &prepared, &error)) {
        Messages::error(failure + u":\n"_s + error);
        return;
    }
    outputStep(context, prepared, show_print, bpdf);
}

} // namespace

void drucke_Stammdaten(PrintContext &context, const CurrentPair &pair, bool show_print, bool bpdf)
{
    printSheet(context, pair, show_print, bpdf, &prepareMasterDataSheet,
               u"Das Stammblatt konnte nicht erstellt werden"_s);
}

void drucke_KindUmfeld(PrintContext &context, const CurrentPair &pair, bool show_print, bool bpdf)
{
    printSheet(context, pair, show_print, bpdf, &prepareEnvironmentSheet,
               u"Die Kind-Umfeld-Analyse konnte nicht erstellt werden"_s);
}

void printMasterDataSheet(PrintContext &context, const PrintRequest &request)
{
    drucke_Stammdaten(context, request.pair, true, false);
}

void printEnvironmentSheet(PrintContext &context, const PrintRequest &request)
{
    drucke_KindUmfeld(context, request.pair, true, false);
}

} // namespace report
