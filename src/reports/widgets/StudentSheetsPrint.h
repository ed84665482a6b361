#pragma once

#include "reports/FormPrint.h"
#include "reports/widgets/OutputStep.h"

namespace report {

// Prints the pair's master-data sheet: lays it out and runs the output step (show_print:
// preview; else bpdf: collect into the composite; else print). Emptying the composite before
// a run is the run's own step. A database failure is shown in a German message box and
// nothing is output.
void drucke_Stammdaten(PrintContext &context, const CurrentPair &pair, bool show_print, bool bpdf);

// Prints the pair's child-environment analysis the same way.
void drucke_KindUmfeld(PrintContext &context, const CurrentPair &pair, bool show_print, bool bpdf);

// "Druck" on the page "Stammblatt": the master-data sheet, previewed.
void printMasterDataSheet(PrintContext &context, const PrintRequest &request);

// "Druck" on the page "Kind-Umfeld-Analyse": the analysis, previewed.
void printEnvironmentSheet(PrintContext &context, const PrintRequest &request);

} // namespace report
