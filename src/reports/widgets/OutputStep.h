#pragma once

#include "reports/PrintContext.h"
#include "reports/engine/Prepared.h"

namespace report {

// The output step of the support plan and the grid prints: show_print shows the preview;
// otherwise bpdf appends the pages to the composite, else they are printed on printer
// IPRINTER without a dialog (a missing printer is reported in a German message box).
void outputStep(PrintContext &context, const PreparedReport &prepared, bool show_print, bool bpdf);

} // namespace report
