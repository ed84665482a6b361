#include "reports/widgets/SupplementSheetPrint.h"

#include "base/Messages.h"
#include "reports/SupplementSheet.h"
#include "reports/widgets/SchoolHeaderQuestion.h"

namespace report {

void drucke_beiblatt(Session &session, const FormSource &source, const ReportOutput &output,
                     const FormOutput::Show &preview, const CurrentPair &pair, TAusgabe ausgabe_art, bool direktOeffnen)
{
    // The form refuses a missing level itself.
    if (ausgabe_art == TAusgabe::drucken) {
        previewForm(session, source, {FormId::SupplementSheet, pair}, preview);
        return;
    }
    // A missing level or missing ratings, and the placeholders of the header, are told
    // before the save dialog, not after the teacher has named the file.
    const Outcome<> ready = supplementSheetReady(source.db, pair);
    if (!Messages::show(ready) || !ready.notes().isEmpty())
        return;
    if (!confirmSchoolHeader(session, source, {pair}))
        return;
    const QString path = output.chooseFile(ausgabe_art, supplementSheetFileName(pair));
    if (path.isEmpty())
        return;
    const Outcome<PreparedReport> prepared = prepareForm(source, {FormId::SupplementSheet, pair});
    if (!Messages::show(prepared) || prepared->pages.isEmpty())
        return;
    output.writeAndAnnounce(ausgabe_art, prepared.value(), path, direktOeffnen);
}

} // namespace report
