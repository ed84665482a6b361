#pragma once

#include "reports/engine/Prepared.h"

#include <QFont>

class QPainter;

namespace report {

// Text is laid out once at a fixed reference resolution and only scaled for the output
// device, so that line breaks and heights are the same when the engine measures a text,
// on the screen, on paper and in the PDF.

// Reference resolution of all text layout, in pixels per millimetre.
double referencePixelsPerMm();

// The QFont of a report font, with hinting off so that widths scale linearly. Family
// names such as "Arial" resolve through the substitutions of installReportFonts().
QFont toFont(const FontSpec &fontSpec);

// Height in millimetres that text needs in a box of the given width (all of its lines).
// lineSpacingMm is extra space below every line.
double textHeightMm(const QString &text, const FontSpec &font, double widthMm, bool wordWrap, double lineSpacingMm = 0);

// A text cut between two of its laid-out lines: head holds the whole lines that fit into the
// height, tail the lines after them; head + tail lay out as the same lines as the text.
struct TextSplit
{
    QString head;
    QString tail;
    double headHeightMm = 0;
    bool endsInsideParagraph = false; // the cut is not at a line break of the text
};

// Cuts text (as laid out in a box of the given width) after the last line that ends within
// heightMm. Carriage returns are dropped, as every output drops them.
TextSplit splitTextMm(const QString &text, const FontSpec &font, double widthMm, bool wordWrap, double heightMm,
                      double lineSpacingMm = 0);

// Draws a text item (fill, text, frame) onto a painter whose unit is a device pixel.
void drawTextItem(QPainter &painter, const TextItem &item, double pixelsPerMm);

} // namespace report
