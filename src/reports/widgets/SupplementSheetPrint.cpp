#include "reports/widgets/SupplementSheetPrint.h"

#include "base/Messages.h"
#include "data/Record.h"
#include "reports/SupplementSheet.h"

using namespace Qt::StringLiterals;

namespace report {

void drucke_beiblatt(PrintContext &context, const ReportOutput &output, const CurrentPair &pair, bool,
                     TAusgabe ausgabe_art, bool direktOeffnen)
{
    QString path;
    if (ausgabe_art != TAusgabe::drucken) {
        path = output.chooseFile(ausgabe_art, supplementSheetFileName(pair));
        if (path.isEmpty())
            return;
    }
    PreparedReport prepared;
    const SheetFill fill = prepareSupplementSheet(context.db, context.settings, context.session, pair, &prepared);
    switch (fill.status) {
    case SheetFill::Status::AreaMissing:
        Messages::information(fill.text);
        return;
    case SheetFill::Status::Failed:
        Messages::error(u"Das Beiblatt konnte nicht erstellt werden:\n"_s + fill.text);
        return;
    case SheetFill::Status::Ready:
        break;
    }
    if (ausgabe_art == TAusgabe::drucken) {
        if (context.showPreview)
            context.showPreview(prepared);
        return;
    }
    output.writeAndAnnounce(ausgabe_art, prepared, path, direktOeffnen);
}

void printSupplementSheetAs(PrintContext &context, const ReportOutput &output, const CurrentPair &pair,
                            TAusgabe ausgabe_art, bool direktOeffnen)
{
    Record stammdaten(context.db, u"STAMMDATEN"_s);
    if (!stammdaten.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR) && !stammdaten.lastError().isEmpty()) {
        Messages::error(stammdaten.lastError());
        return;
    }
    if (stammdaten.value(u"STUFE").toString().isEmpty()) {
        Messages::information(QString::fromUtf16(STUFE_FEHLT));
        return;
    }
    drucke_beiblatt(context, output, pair, false, ausgabe_art, direktOeffnen);
}

void printSupplementSheet(PrintContext &context, const PrintRequest &request)
{
    const ReportOutput output(nullptr, context.session.PFAD);
    printSupplementSheetAs(context, output, request.pair, TAusgabe::drucken, true);
}

} // namespace report
