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

// A text as a box of fixed size prints it: whole lines only, each within the box's width.
// Where lines or letters had to be left out, the last line shown ends in CUT_MARK.
struct BoxedText
{
    QString text;
    FontSpec font;
    bool cut = false;
};

// The mark that ends a text cut at the edge of its box.
inline constexpr char16_t CUT_MARK = u'\u2026';

// The smallest size texts fitted to their boxes shrink to, and the steps they shrink by.
inline constexpr double READABLE_FLOOR_PT = 7.0;
inline constexpr double FIT_STEP_PT = 0.5;

// The text cut to the lines that end inside the box's height, each line cut at the box's
// width (without word wrap a line may be wider). The first line stays even in a box lower
// than it. Returns the text unchanged when it fits.
BoxedText cutToBox(const QString &text, const FontSpec &font, double widthMm, double heightMm, bool wordWrap,
                   double lineSpacingMm = 0);

// The text at the largest size, from the font's own down to minPointSize in steps of
// FIT_STEP_PT, at which it fits the box whole with its lines broken only between words (or
// at soft hyphens). When even minPointSize does not fit: with grow, the whole text at that
// size (for a box that takes the height its text needs); else the text at that size cut as
// cutToBox() cuts it, a word wider than the box included.
BoxedText fitToBox(const QString &text, const FontSpec &font, double widthMm, double heightMm, double minPointSize,
                   bool grow, double lineSpacingMm = 0);

// The text without the characters that no installed font can draw (they would print as
// empty boxes); formatting characters and marks stay.
QString withoutMissingGlyphs(const QString &text, const FontSpec &font);

// Draws a text item (fill, text, frame) onto a painter whose unit is a device pixel. A first
// line taller than the box is drawn whole: the box cuts no line in half.
void drawTextItem(QPainter &painter, const TextItem &item, double pixelsPerMm);

} // namespace report
