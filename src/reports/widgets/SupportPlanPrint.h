#pragma once

#include "reports/widgets/OutputStep.h"

namespace report {

// Prints the current student's support plan: fills FOERDERZIEL, lays out the plan and runs
// the output step (show_print: preview; else bpdf: collect into the composite; else print).
// A database failure is shown in a German message box and nothing is output.
void drucke_Foerderziele(PrintContext &context, bool show_print, bool bpdf);

} // namespace report
