/*
 * Turns one student's database rows into an ordered list of form requests. formsOfStudent reads
 * STAMMDATEN and UMFELD first, so a database failure returns before a request is built, and then
 * appends the sheets in print order. The grids come from GRID_RULES: chosenGrids tests its rows
 * with applies, and the row order is the print order. Each request carries its own copy of the
 * pair, holding the level just read.
 */
#include "reports/FormSet.h"

#include "base/DatabaseFailure.h"
#include "base/Settings.h"
#include "reports/ChartSheet.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>

using namespace Qt::StringLiterals;

namespace report {

namespace {

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// When a grid is printed: with the speech focus, always, or for the track "zieldifferent"
// and the levels.
struct GridRule
{
    // Has to be the table of a GRIDS member, because chosenGrids appends what gridOfTable finds
    // without testing for null.
    std::u16string_view table;
    bool sprache; // only with the speech focus
    bool always;
    bool zieldifferent;
    std::array<std::u16string_view, 2> stufen; // levels of any other track; empty: none
};

constexpr std::u16string_view U = u"Unterstufe";
constexpr std::u16string_view M = u"Mittelstufe";
constexpr std::u16string_view O = u"Oberstufe";

// For "Mittelstufe" on a track other than "zieldifferent" and without the speech focus, the rows
// yield DEUTSCH10, DEUTSCH56, DEUTSCH78, the three MATHEZR grids, MATHE56 and MATHE78, in that
// order.
constexpr GridRule GRID_RULES[] = {
    {u"SPRACHE1", true, false, false, {}},      {u"SPRACHE2", true, false, false, {}},
    {u"SPRACHE3", true, false, false, {}},      {u"SPRACHE4", true, false, false, {}},
    {u"SPRACHE5", true, false, false, {}},      {u"SPRACHE6", true, false, false, {}},
    {u"SPRACHE7", true, false, false, {}},      {u"SPRACHE8", true, false, false, {}},
    {u"DEUTSCH10", false, true, false, {}},     {u"DEUTSCH12", false, false, true, {U}},
    {u"DEUTSCH34", false, false, true, {U}},    {u"DEUTSCH56", false, false, true, {M}},
    {u"DEUTSCH78", false, false, true, {M, O}}, {u"DEUTSCH910", false, false, true, {O}},
    {u"MATHEZR10", false, true, false, {}},     {u"MATHEZR100", false, true, false, {}},
    {u"MATHEZR1000", false, true, false, {}},   {u"MATHEU", false, false, true, {U}},
    {u"MATHE56", false, false, false, {M}},     {u"MATHE78", false, false, false, {M, O}},
    {u"MATHE910", false, false, false, {O}},
};

const GridMember *gridOfTable(std::u16string_view table)
{
    for (const GridMember &member : GRIDS)
        if (member.table == table)
            return &member;
    return nullptr;
}

// The tests run by precedence: a speech rule is settled by the focus alone, and the track
// "zieldifferent" returns before the level is looked at.
bool applies(const GridRule &rule, const GridChoice &choice)
{
    if (rule.sprache)
        return choice.sprache;
    if (rule.always)
        return true;
    if (choice.bildungsgang == u"zieldifferent")
        return rule.zieldifferent;
    // Unfilled places are skipped because an empty level would equal them: DEUTSCH12 holds
    // "Unterstufe" and an empty second entry, which a student without master data would otherwise
    // match.
    for (std::u16string_view stufe : rule.stufen)
        if (!stufe.empty() && QStringView(choice.stufe) == QStringView(stufe.data(), qsizetype(stufe.size())))
            return true;
    return false;
}

// The half-year's master data of a student: whether there is a record, and its level and track.
struct MasterDataRow
{
    bool exists = false;
    QString stufe;
    QString bildungsgang;
};

Outcome<MasterDataRow> readMasterData(const QSqlDatabase &db, const CurrentPair &pair)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT STUFE, BILDUNGSGANG FROM STAMMDATEN WHERE SCHUELER_ID = ? AND SCHULJAHR = ?"_s);
    q.addBindValue(pair.SCHUELER_ID);
    q.addBindValue(pair.SCHULJAHR);
    if (!q.exec())
        return databaseFailure<MasterDataRow>(q.lastError());
    // No row leaves exists false, while a row with a NULL level gives exists true and an empty
    // stufe; formsOfStudent treats the two differently.
    if (!q.next())
        return MasterDataRow {};
    return MasterDataRow {true, q.value(0).toString(), q.value(1).toString()};
}

// Whether the student has an environment analysis (kept once per student, not per half-year).
Outcome<bool> readHasEnvironment(const QSqlDatabase &db, int schuelerId)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT COUNT(*) FROM UMFELD WHERE SCHUELER_ID = ?"_s);
    q.addBindValue(schuelerId);
    // COUNT(*) yields one row even for an unknown student, so a missing row counts as a failure.
    if (!q.exec() || !q.next())
        return databaseFailure<bool>(q.lastError());
    return q.value(0).toInt() > 0;
}

} // namespace

QList<const GridMember *> chosenGrids(const GridChoice &choice)
{
    QList<const GridMember *> grids;
    for (const GridRule &rule : GRID_RULES)
        if (applies(rule, choice))
            grids.append(gridOfTable(rule.table));
    return grids;
}

QString levelMissingText(const CurrentPair &pair)
{
    return u"Bitte \"Stufe\" unter Stammdaten beim Schüler "_s + pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME
        + u" auswählen, damit die richtigen Formulare gedruckt werden"_s;
}

Outcome<QList<FormRequest>> formsOfStudent(const FormSource &source, const CurrentPair &pair)
{
    using Forms = Outcome<QList<FormRequest>>;
    const Outcome<MasterDataRow> masterData = readMasterData(source.db, pair);
    if (!masterData)
        return Forms::failure(masterData);
    const Outcome<bool> hasEnvironment = readHasEnvironment(source.db, pair.SCHUELER_ID);
    if (!hasEnvironment)
        return Forms::failure(hasEnvironment);
    // This is a success with an empty list and a note, not a failure. A student without any record
    // passes on with an empty level and still gets the plan, the chart requests and the grids that
    // do not depend on level or track.
    if (masterData->exists && masterData->stufe.isEmpty())
        return Forms(QList<FormRequest> {}).addNote(levelMissingText(pair));

    // The level read above replaces the one in the caller's pair, so the forms see the stored
    // value; without a record it becomes empty.
    CurrentPair student = pair;
    student.masterData.STUFE = masterData->stufe;
    QList<FormRequest> forms;
    // Without the half-year's record there is no master-data sheet.
    if (masterData->exists)
        forms.append({FormId::MasterDataSheet, student});
    if (hasEnvironment.value())
        forms.append({FormId::EnvironmentSheet, student});
    // The plan of the system's school year ("2021/22" of "2021/22-1").
    forms.append({FormId::SupportPlan, student, source.settings.SCHULJAHR_SYSTEM.left(7)});
    for (const ChartSheetArea &area : CHART_SHEET_AREAS)
        forms.append({FormId::StoredChartSheet, student, QString(), str(area.table)});
    // The speech focus comes from the pair, level and track from the record. The table name is the
    // key by which the grid form finds its grid again.
    for (const GridMember *member : chosenGrids({pair.SCHUELER_SPRACHE, masterData->bildungsgang, masterData->stufe}))
        forms.append({FormId::GridSheet, student, QString(), str(member->table)});
    return forms;
}

} // namespace report
