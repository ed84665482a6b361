#pragma once

#include "grids/GridModel.h"
#include "reports/widgets/OutputStep.h"

namespace report {

// The grid prints drucke_Deutsch10 … drucke_Englisch5 (the printRoutine of each GRIDS
// entry) as one routine: the pair's record of the member's grid on its sheet, then the
// output step (show_print: preview; else bpdf: collect into the composite; else print on
// printer IPRINTER). Without a record nothing is output and nothing is said; a database
// failure is reported in a German message box.
void drucke_Kompetenzraster(PrintContext &context, const GridMember &member, const CurrentPair &pair, bool show_print,
                            bool bpdf);

} // namespace report
