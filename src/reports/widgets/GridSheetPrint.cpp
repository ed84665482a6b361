#include "reports/widgets/GridSheetPrint.h"

#include "reports/GridSheet.h"

namespace report {

void drucke_Kompetenzraster(PrintContext &context, const GridMember &member, const CurrentPair &pair, bool show_print,
                            bool bpdf)
{
    const std::size_t grid = std::size_t(&member - GRIDS.data());
    Q_ASSERT(grid < GRIDS.size());
    PreparedReport prepared;
    if (gridSheetToOutput(context.db, context.settings, pair, grid, &prepared))
        outputStep(context, prepared, show_print, bpdf);
}

} // namespace report
