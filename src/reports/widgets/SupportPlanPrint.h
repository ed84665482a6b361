#pragma once

#include "reports/FormPrint.h"
#include "reports/widgets/OutputStep.h"

namespace report {

// Prints the pair's support plan of the school year foerderzielJahr: fills FOERDERZIEL,
// lays out the plan and runs the output step (show_print: preview; else bpdf: collect into
// the composite; else print). A database failure is shown in a German message box and
// nothing is output.
void drucke_Foerderziele(PrintContext &context, const CurrentPair &pair, const QString &foerderzielJahr,
                         bool show_print, bool bpdf);

// "Druck" on the page "Förderziele": the plan of the request's school year, previewed.
void printSupportPlan(PrintContext &context, const PrintRequest &request);

} // namespace report
