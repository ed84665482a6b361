#pragma once

#include "base/Outcome.h"
#include "base/Session.h"
#include "ratings/Chart.h"
#include "reports/engine/Prepared.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

struct Settings;

// The school's forms as one table: what each is called and how it is prepared for a
// request. The pages' "Druck", the print of all forms and the command line all prepare
// through it; where the pages go (preview, printer, file) is the caller's choice. Nothing
// here shows a box: a failure comes back with its German text, and what the user must
// read when a form is refused (the level is missing, an area is not filled in) comes back
// as a note. Adding a form is adding a row.
namespace report {

enum class FormId {
    MasterDataSheet, // Stammblatt
    EnvironmentSheet, // Kind-Umfeld-Analyse
    SupportPlan, // Förderplan of a school year
    SupplementSheet, // Beiblatt to the school report
    ChartSheet, // a rating area's chart as its page shows it
    StoredChartSheet, // a rating area's chart drawn from the stored ratings
    GridSheet, // a competency grid
};

// What is to be printed: the form, the pair, and what some forms need besides.
struct FormRequest
{
    FormId form;
    CurrentPair pair;
    QString schoolYear = {}; // the support plan's school year ("2021/22")
    QString table = {}; // the rating area's or the grid's table
    std::optional<ChartSnapshot> chart = {}; // the chart as the rating page shows it
};

// Where the forms read from; everything referred to outlives the preparation.
struct FormSource
{
    QSqlDatabase db;
    const Settings &settings;
    const Session &session;
};

struct Form
{
    FormId id;
    std::u16string_view title;
    // The documented name of its print routine; of its report where the routines are per
    // rating area or per grid.
    std::u16string_view documentedName;
    Outcome<PreparedReport> (*prepare)(const FormSource &source, const FormRequest &request);
    // Its pages carry the school header (name, school texts, logo); a grid names the school
    // in its footer only.
    bool schoolHeader;
};

// The forms, one row per FormId in its order.
std::span<const Form> forms();
const Form &form(FormId id);

// The request's form, laid out. A report without pages means there is nothing of this
// form to print: the pair has no record of the grid, no rating of the area, or the form
// was refused (its notes say why).
Outcome<PreparedReport> prepareForm(const FormSource &source, const FormRequest &request);

// Whether the supplement sheet of the pair can be made, asked before a file is chosen: a
// note (STUFE_FEHLT) when the half-year's level is empty, else one note naming every rating
// area without a record of the pair; a failure when the database cannot be read.
Outcome<> supplementSheetReady(const QSqlDatabase &db, const CurrentPair &pair);

} // namespace report
