#pragma once

#include "base/Session.h"

#include <QString>

// How a page's button "Druck" reaches its form: every page entry of the main window names
// the function that prints its form, called with what the page asked to print.
namespace report {

struct PrintContext;

// What "Druck" asks for: the form of the pair and, on the pages that print one, the school
// year ("2021/22").
struct PrintRequest
{
    CurrentPair pair;
    QString schoolYear;
};

using FormPrint = void (*)(PrintContext &context, const PrintRequest &request);

// The one text of a "Druck" whose form is not built yet.
inline constexpr char16_t FORM_NOT_AVAILABLE[] = u"Dieses Formular ist noch nicht verfügbar.";

// The print of a page whose form is not built yet: tells the user so in an information box
// and prints nothing.
void formNotAvailable(PrintContext &context, const PrintRequest &request);

} // namespace report
