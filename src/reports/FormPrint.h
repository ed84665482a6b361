#pragma once

#include "base/Session.h"
#include "ratings/Chart.h"

#include <QString>
#include <QStringList>

#include <optional>

// How a page's button "Druck" reaches its form: every page entry of the main window names
// the function that prints its form, called with what the page asked to print.
namespace report {

struct PrintContext;

// What a rating page's chart shows at the moment of printing, as values: the area's table,
// the bars and title, and the comparison legend slVergleich (empty for teacher against
// student, else the four half-year choices).
struct ChartSnapshot
{
    QString table;
    Chart::Data chart;
    QStringList slVergleich;
};

// What "Druck" asks for: the form of the pair and, on the pages that print one, the school
// year ("2021/22"); from a rating page, its chart as shown.
struct PrintRequest
{
    CurrentPair pair;
    QString schoolYear;
    std::optional<ChartSnapshot> chart = {};
};

using FormPrint = void (*)(PrintContext &context, const PrintRequest &request);

// The one text of a "Druck" whose form is not built yet.
inline constexpr char16_t FORM_NOT_AVAILABLE[] = u"Dieses Formular ist noch nicht verfügbar.";

// The print of a page whose form is not built yet: tells the user so in an information box
// and prints nothing.
void formNotAvailable(PrintContext &context, const PrintRequest &request);

} // namespace report
