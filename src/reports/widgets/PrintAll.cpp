#include "reports/widgets/PrintAll.h"

#include "base/ErrorText.h"
#include "base/Messages.h"
#include "base/Settings.h"
#include "reports/CompositeReport.h"
#include "reports/PdfStream.h"
#include "reports/RtfWriter.h"
#include "reports/widgets/ChartSheetPrint.h"
#include "reports/widgets/GridSheetPrint.h"
#include "reports/widgets/StudentSheetsPrint.h"
#include "reports/widgets/SupportPlanPrint.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// What one student's forms are printed from: the pair, whether the half-year's master data
// and the environment analysis exist, and the student's grids.
struct StudentForms
{
    CurrentPair pair;
    bool hasMasterData = false;
    bool hasEnvironment = false;
    QList<const GridMember *> grids;
};

// A step of one student's forms; the steps stand in print order.
struct FormStep
{
    std::u16string_view name;
    void (*print)(PrintContext &context, const StudentForms &student, bool bpdf);
};

// When a grid is printed: with the speech focus, always, or for the track "zieldifferent"
// and the levels.
struct GridRule
{
    std::u16string_view table;
    bool sprache; // only with the speech focus
    bool always;
    bool zieldifferent;
    std::array<std::u16string_view, 2> stufen; // levels of any other track; empty: none
};

constexpr std::u16string_view U = u"Unterstufe";
constexpr std::u16string_view M = u"Mittelstufe";
constexpr std::u16string_view O = u"Oberstufe";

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

bool applies(const GridRule &rule, const GridChoice &choice)
{
    if (rule.sprache)
        return choice.sprache;
    if (rule.always)
        return true;
    if (choice.bildungsgang == u"zieldifferent")
        return rule.zieldifferent;
    for (std::u16string_view stufe : rule.stufen)
        if (!stufe.empty() && QStringView(choice.stufe) == QStringView(stufe.data(), qsizetype(stufe.size())))
            return true;
    return false;
}

void printMasterDataStep(PrintContext &context, const StudentForms &student, bool bpdf)
{
    // Without the half-year's record there is no sheet.
    if (student.hasMasterData)
        drucke_Stammdaten(context, student.pair, false, bpdf);
}

void printEnvironmentStep(PrintContext &context, const StudentForms &student, bool bpdf)
{
    if (student.hasEnvironment)
        drucke_KindUmfeld(context, student.pair, false, bpdf);
}

void printSupportPlanStep(PrintContext &context, const StudentForms &student, bool bpdf)
{
    // The plan of the system's school year ("2021/22" of "2021/22-1").
    drucke_Foerderziele(context, student.pair, context.settings.SCHULJAHR_SYSTEM.left(7), false, bpdf);
}

void printChartsStep(PrintContext &context, const StudentForms &student, bool bpdf)
{
    // drucke_Chart passes by the areas without a rating of the half-year.
    for (const ChartSheetArea &area : CHART_SHEET_AREAS)
        drucke_Chart(context, student.pair, area, false, bpdf);
}

void printGridsStep(PrintContext &context, const StudentForms &student, bool bpdf)
{
    for (const GridMember *member : student.grids)
        drucke_Kompetenzraster(context, *member, student.pair, false, bpdf);
}

// clang-format off
constexpr FormStep FORM_STEPS[] = {
    {u"Stammblatt", &printMasterDataStep},
    {u"Kind-Umfeld-Analyse", &printEnvironmentStep},
    {u"Förderziele", &printSupportPlanStep},
    {u"Diagramme", &printChartsStep},
    {u"Kompetenzraster", &printGridsStep},
};
// clang-format on

bool speechFocus(const QString &foerderschwerpunkt)
{
    return foerderschwerpunkt.split(u' ', Qt::SkipEmptyParts).contains(u"SQ"_s);
}

CurrentPair pairOf(const QSqlQuery &q, const QString &schuljahr)
{
    CurrentPair pair;
    pair.SCHUELER_ID = q.value(0).toInt();
    pair.SCHUELER_VORNAME = q.value(1).toString();
    pair.SCHUELER_NAME = q.value(2).toString();
    pair.SCHUELER_SPRACHE = speechFocus(q.value(3).toString());
    pair.SCHULJAHR = schuljahr;
    return pair;
}

bool failWith(QString *error, const QSqlQuery &q)
{
    if (error)
        *error = ErrorText::explained(q.lastError().text());
    return false;
}

const QString STUDENT_COLUMNS = u"ID, VORNAME, NAME, FOERDERSCHWERPUNKT"_s;

// The half-year's master data of a student: whether there is a record, and its level and track.
struct MasterDataRow
{
    bool exists = false;
    QString stufe;
    QString bildungsgang;
};

bool readMasterData(const QSqlDatabase &db, const CurrentPair &pair, MasterDataRow *row, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT STUFE, BILDUNGSGANG FROM STAMMDATEN WHERE SCHUELER_ID = ? AND SCHULJAHR = ?"_s);
    q.addBindValue(pair.SCHUELER_ID);
    q.addBindValue(pair.SCHULJAHR);
    if (!q.exec())
        return failWith(error, q);
    *row = {};
    if (q.next())
        *row = {true, q.value(0).toString(), q.value(1).toString()};
    return true;
}

// Whether the student has an environment analysis (kept once per student, not per half-year).
bool readHasEnvironment(const QSqlDatabase &db, int schuelerId, bool *exists, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT COUNT(*) FROM UMFELD WHERE SCHUELER_ID = ?"_s);
    q.addBindValue(schuelerId);
    if (!q.exec() || !q.next())
        return failWith(error, q);
    *exists = q.value(0).toInt() > 0;
    return true;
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

FormsResult drucke_alle_Formulare(PrintContext &context, const CurrentPair &pair, TAusgabe ausgabe_art)
{
    MasterDataRow masterData;
    StudentForms student;
    QString error;
    if (!readMasterData(context.db, pair, &masterData, &error)
        || !readHasEnvironment(context.db, pair.SCHUELER_ID, &student.hasEnvironment, &error)) {
        Messages::error(error);
        return FormsResult::Failed;
    }
    if (masterData.exists && masterData.stufe.isEmpty()) {
        Messages::information(levelMissingText(pair));
        return FormsResult::LevelMissing;
    }
    student.pair = pair;
    student.pair.masterData.STUFE = masterData.stufe;
    student.hasMasterData = masterData.exists;
    student.grids = chosenGrids({pair.SCHUELER_SPRACHE, masterData.bildungsgang, masterData.stufe});
    const bool bpdf = ausgabe_art != TAusgabe::drucken;
    for (const FormStep &step : FORM_STEPS)
        step.print(context, student, bpdf);
    return FormsResult::Printed;
}

bool activeStudents(const QSqlDatabase &db, const QString &schuljahr, QList<CurrentPair> *students, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT %1 FROM SCHUELER WHERE ARCHIVIERT = 0 ORDER BY ID"_s.arg(STUDENT_COLUMNS)))
        return failWith(error, q);
    students->clear();
    while (q.next())
        students->append(pairOf(q, schuljahr));
    return true;
}

bool studentPair(const QSqlDatabase &db, int id, const QString &schuljahr, CurrentPair *pair, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT %1 FROM SCHUELER WHERE ID = ?"_s.arg(STUDENT_COLUMNS));
    q.addBindValue(id);
    if (!q.exec())
        return failWith(error, q);
    if (!q.next()) {
        if (error)
            *error = u"Es gibt keinen Schüler mit der Nummer %1."_s.arg(id);
        return false;
    }
    *pair = pairOf(q, schuljahr);
    return true;
}

namespace {

// The run into a file stream (PdfStream or RtfStream), or straight to the printer without one.
template <typename Stream>
RunResult runInto(Stream *stream, PrintContext &context, const QList<CurrentPair> &students, TAusgabe ausgabe_art,
                  const RunProgress &progress)
{
    RunResult result;
    CompositeReport &composite = context.composite;
    composite.prepare();
    if (stream) {
        if (!stream->open(&result.error)) {
            result.end = RunResult::End::Failed;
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

    const int count = int(students.size());
    for (int n = 0; n < count; ++n) {
        if (progress && !progress(n, count, &students[n])) {
            result.end = RunResult::End::Cancelled;
            if (stream)
                stream->cancel();
            return result;
        }
        switch (drucke_alle_Formulare(context, students[n], ausgabe_art)) {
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
    } else if (!stream->commit(&result.error)) {
        result.end = RunResult::End::Failed;
    }
    return result;
}

} // namespace

RunResult printAllForms(PrintContext &context, const QList<CurrentPair> &students, TAusgabe ausgabe_art,
                        const QString &path, const RunProgress &progress)
{
    const QString title = u"Alle Formulare"_s;
    switch (ausgabe_art) {
    case TAusgabe::pdf: {
        PdfStream pdf(path, title);
        return runInto(&pdf, context, students, ausgabe_art, progress);
    }
    case TAusgabe::word: {
        RtfStream rtf(path, title);
        return runInto(&rtf, context, students, ausgabe_art, progress);
    }
    case TAusgabe::drucken:
        break;
    }
    return runInto<PdfStream>(nullptr, context, students, ausgabe_art, progress);
}

} // namespace report
