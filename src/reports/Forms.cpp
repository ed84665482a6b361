#include "reports/Forms.h"

#include "data/Record.h"
#include "grids/GridModel.h"
#include "reports/ChartSheet.h"
#include "reports/EnvironmentSheet.h"
#include "reports/GridSheet.h"
#include "reports/MasterDataSheet.h"
#include "reports/SupplementSheet.h"
#include "reports/SupportPlan.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

using Prepared = Outcome<PreparedReport>;

// A form the pair has nothing of.
Prepared nothing()
{
    return Prepared(PreparedReport {});
}

// A form's own failure, with what the user reads first.
Prepared failed(const QString &what, const Prepared &prepared)
{
    return prepared ? prepared : Prepared::failure(what + u":\n"_s + prepared.text());
}

Prepared masterDataSheet(const FormSource &source, const FormRequest &request)
{
    return failed(u"Das Stammblatt konnte nicht erstellt werden"_s,
                  prepareMasterDataSheet(source.db, source.settings, source.session, request.pair));
}

Prepared environmentSheet(const FormSource &source, const FormRequest &request)
{
    return failed(u"Die Kind-Umfeld-Analyse konnte nicht erstellt werden"_s,
                  prepareEnvironmentSheet(source.db, source.settings, source.session, request.pair));
}

Prepared supportPlan(const FormSource &source, const FormRequest &request)
{
    return failed(u"Der Förderplan konnte nicht erstellt werden"_s,
                  prepareSupportPlan(source.db, source.settings, source.session, request.pair, request.schoolYear));
}

Prepared supplementSheet(const FormSource &source, const FormRequest &request)
{
    const Outcome<> ready = supplementSheetReady(source.db, request.pair);
    if (!ready)
        return Prepared::failure(ready);
    if (!ready.notes().isEmpty())
        return nothing().addNote(ready.notes().constFirst());
    const Outcome<std::optional<PreparedReport>> sheet =
        prepareSupplementSheet(source.db, source.settings, source.session, request.pair);
    if (!sheet)
        return Prepared::failure(u"Das Beiblatt konnte nicht erstellt werden:\n"_s + sheet.text());
    if (!sheet.value())
        return nothing().addNote(sheet.notes().value(0));
    return *sheet.value();
}

const QString CHART_FAILED = u"Die Grafik konnte nicht gedruckt werden"_s;

Prepared chartSheet(const FormSource &source, const FormRequest &request)
{
    const ChartSheetArea *area = request.chart ? chartSheetArea(request.table) : nullptr;
    if (!area)
        return Prepared::failure(CHART_FAILED + u": Es ist kein Bewertungsbereich gewählt."_s);
    return failed(CHART_FAILED,
                  prepareChartSheet(source.db, source.settings, source.session, request.pair, *area,
                                    str(area->buttonTitle), request.chart->chart, request.chart->slVergleich));
}

Prepared storedChartSheet(const FormSource &source, const FormRequest &request)
{
    const ChartSheetArea *area = chartSheetArea(request.table);
    if (!area)
        return Prepared::failure(CHART_FAILED + u": Es ist kein Bewertungsbereich gewählt."_s);
    // An area without a rating of the half-year has no sheet.
    return failed(CHART_FAILED,
                  prepareChartSheetForAll(source.db, source.settings, source.session, request.pair, *area));
}

Prepared gridSheet(const FormSource &source, const FormRequest &request)
{
    const QString failed = u"Das Kompetenzraster konnte nicht gedruckt werden:"_s;
    std::size_t grid = 0;
    while (grid < GRIDS.size() && str(GRIDS[grid].table) != request.table)
        ++grid;
    if (grid == GRIDS.size())
        return Prepared::failure(failed + u" Es ist kein Kompetenzraster gewählt."_s);
    Report sheetTemplate = gridSheetTemplate();
    const Outcome<std::optional<PreparedReport>> sheet =
        prepareGridSheet(sheetTemplate, source.db, source.settings, request.pair, grid);
    if (!sheet)
        return Prepared::failure(failed + u'\n' + sheet.text());
    if (!sheet.value())
        return nothing();
    return *sheet.value();
}

// clang-format off
constexpr Form FORMS[] = {
    {FormId::MasterDataSheet, u"Stammblatt", u"drucke_Stammdaten", &masterDataSheet, true},
    {FormId::EnvironmentSheet, u"Kind-Umfeld-Analyse", u"drucke_KindUmfeld", &environmentSheet, true},
    {FormId::SupportPlan, u"Förderplan", u"drucke_Foerderziele", &supportPlan, true},
    {FormId::SupplementSheet, u"Beiblatt Zeugnis", u"drucke_beiblatt", &supplementSheet, true},
    {FormId::ChartSheet, u"Grafik", u"Rdrucke_Chart", &chartSheet, true},
    {FormId::StoredChartSheet, u"Grafik", u"Rdrucke_Chart", &storedChartSheet, true},
    {FormId::GridSheet, u"Kompetenzraster", u"RDeutschMathe", &gridSheet, false},
};
// clang-format on

} // namespace

std::span<const Form> forms()
{
    return FORMS;
}

const Form &form(FormId id)
{
    Q_ASSERT(FORMS[std::size_t(id)].id == id);
    return FORMS[std::size_t(id)];
}

Outcome<PreparedReport> prepareForm(const FormSource &source, const FormRequest &request)
{
    return form(request.form).prepare(source, request);
}

Outcome<> supplementSheetReady(const QSqlDatabase &db, const CurrentPair &pair)
{
    Record stammdaten(db, u"STAMMDATEN"_s);
    if (const Outcome<bool> found = stammdaten.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR); !found)
        return Outcome<>::failure(found);
    if (stammdaten.value(u"STUFE").toString().isEmpty())
        return Outcome<>().addNote(QString::fromUtf16(STUFE_FEHLT));
    // Every area still to fill in, in one request, not one per try.
    QStringList missing;
    for (const SheetArea &area : SHEET_AREAS) {
        Record ratings(db, str(area.table));
        const Outcome<bool> found = ratings.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR);
        if (!found)
            return Outcome<>::failure(found);
        if (!found.value())
            missing.append(str(area.name));
    }
    if (!missing.isEmpty())
        return Outcome<>().addNote(missingAreasText(missing));
    return {};
}

} // namespace report
