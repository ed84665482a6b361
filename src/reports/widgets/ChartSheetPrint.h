#pragma once

#include "reports/ChartSheet.h"
#include "reports/widgets/OutputStep.h"

namespace report {

// The chart sheet of one area as the print of all forms makes it (drucke_Chart): skips the
// area when the pair has no record in its table or its FELDL1 is empty or 0; otherwise
// draws the teacher-and-student chart afresh from the record, titles the sheet with the
// area's print-all title and runs the output step (show_print: preview; else bpdf: collect
// into the composite; else print). A database failure is shown in a German message box.
// True when a sheet was output.
bool drucke_Chart(PrintContext &context, const CurrentPair &pair, const ChartSheetArea &area, bool show_print,
                  bool bpdf);

} // namespace report
