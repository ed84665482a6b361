#pragma once

#include "reports/engine/Prepared.h"

#include <QPageLayout>

class QPainter;

namespace report {

// Paints one prepared page with its top-left corner at the painter's origin, at the given
// resolution (device pixels per millimetre). Printer, PDF and preview all paint through
// this one routine, so what the preview shows is what the paper gets.
void paintPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm);

// The paper of a prepared page for a printer or PDF writer: its size and orientation, no
// margins, since prepared positions are measured from the paper's corner.
QPageLayout pageLayoutOf(const PreparedPage &page);

} // namespace report
