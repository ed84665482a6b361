#pragma once

#include "reports/engine/Prepared.h"

#include <QPageLayout>

class QPainter;

namespace report {

// Paints one prepared page with its top-left corner at the painter's origin, at the given
// resolution (device pixels per millimetre). Printer, PDF and preview all paint through
// this one routine, so what the preview shows is what the paper gets.
void paintPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm);

// Draws a vector picture stretched onto target (in the painter's coordinates), clipped to it.
void drawVectorPicture(QPainter &painter, const VectorPicture &picture, const QRectF &target);

// A vector picture rendered to pixels for outputs that only take pictures as images (RTF):
// sizeMm at dpi pixels per inch, white where nothing is drawn, as the paper it is printed on.
QImage renderVectorPicture(const VectorPicture &picture, const QSizeF &sizeMm, double dpi);

// The paper of a prepared page for a printer or PDF writer: its size and orientation, no
// margins, since prepared positions are measured from the paper's corner.
QPageLayout pageLayoutOf(const PreparedPage &page);

} // namespace report
