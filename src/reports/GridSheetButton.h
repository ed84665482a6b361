#pragma once

#include "reports/FormPrint.h"

#include <cstddef>

namespace report {

// "Druck" on the page of the grid at position Grid of GRIDS: the grid's sheet of the
// request's pair, previewed. Nothing is shown when the pair has no record of the grid; a
// database failure is reported in a German message box. One instance per grid, so that
// every GRIDS entry can name its own.
template <std::size_t Grid> void previewGridSheet(PrintContext &context, const PrintRequest &request);

} // namespace report
