#pragma once

#include "reports/engine/Prepared.h"

class QPainter;

namespace report {

// Paints one prepared page with its top-left corner at the painter's origin, at the given
// resolution (device pixels per millimetre). Printer, PDF and preview all paint through
// this one routine, so what the preview shows is what the paper gets.
void paintPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm);

} // namespace report
