#include "reports/engine/TextLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace report {

namespace {

constexpr double ReferenceDpi = 1200.0;

// A paint device of the reference resolution: fonts resolve their point size against it.
const QPaintDevice &referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(ReferenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

Qt::Alignment toQtAlignment(HAlign align)
{
    switch (align) {
    case HAlign::Left:
        return Qt::AlignLeft;
    case HAlign::Center:
        return Qt::AlignHCenter;
    case HAlign::Right:
        return Qt::AlignRight;
    case HAlign::Justify:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

// Lines laid out in reference pixels, top of the first line at 0.
struct Laid
{
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
};

Laid layOut(const QString &text, const FontSpec &fontSpec, double widthMm, bool wordWrap, HAlign align,
            double lineSpacingMm)
{
    QString prepared = text;
    prepared.remove(QLatin1Char('\r'));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);

    Laid laid;
    laid.layout =
        std::make_unique<QTextLayout>(prepared, toFont(fontSpec), const_cast<QPaintDevice *>(&referenceDevice()));
    QTextOption option(toQtAlignment(align));
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    laid.layout->setTextOption(option);
    const double width = widthMm * referencePixelsPerMm();
    double y = 0;
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // The font's leading goes below each line, so the first line's ascent starts at
        // the top of the box.
        y += line.height() + std::max(0.0, line.leading()) + lineSpacingMm * referencePixelsPerMm();
    }
    laid.layout->endLayout();
    laid.height = y;
    return laid;
}

// Widens the blanks of the last line so that it, too, reaches the right edge: for the piece
// of a justified text that was cut after that line and continues on the next page.
void justifyLastLine(Laid &laid, double widthMm, double lineSpacingMm)
{
    QTextLayout &layout = *laid.layout;
    if (layout.lineCount() == 0)
        return;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    const QString text = layout.text();
    qsizetype end = last.textStart() + last.textLength();
    while (end > last.textStart() && text.at(end - 1).isSpace())
        --end;
    const qsizetype blanks = text.mid(last.textStart(), end - last.textStart()).count(u' ');
    // Up to the last letter: the blank that ended the line stays outside.
    const double room = widthMm * referencePixelsPerMm() - (last.cursorToX(int(end)) - last.x());
    if (blanks == 0 || room <= 0)
        return;
    QTextLayout::FormatRange range;
    range.start = last.textStart();
    range.length = int(end - last.textStart());
    // A hair less than the room, so that rounding cannot push the last word to a new line.
    range.format.setFontWordSpacing(room * 0.999 / double(blanks));
    layout.setFormats({range});
    const double width = widthMm * referencePixelsPerMm();
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + std::max(0.0, line.leading()) + lineSpacingMm * referencePixelsPerMm();
    }
    layout.endLayout();
}

} // namespace

double referencePixelsPerMm()
{
    return ReferenceDpi / 25.4;
}

QFont toFont(const FontSpec &fontSpec)
{
    QFont font(fontSpec.family);
    font.setPointSizeF(fontSpec.pointSize);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // Any letter spacing keeps the shaper from joining letters into ligatures ("ti" in
    // Carlito), which PDF readers would otherwise lose when text is searched or copied.
    // One 64th of a pixel at the reference resolution is far below what can be seen.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return font;
}

double textHeightMm(const QString &text, const FontSpec &font, double widthMm, bool wordWrap, double lineSpacingMm)
{
    if (text.isEmpty())
        return 0;
    return layOut(text, font, widthMm, wordWrap, HAlign::Left, lineSpacingMm).height / referencePixelsPerMm();
}

TextSplit splitTextMm(const QString &text, const FontSpec &font, double widthMm, bool wordWrap, double heightMm,
                      double lineSpacingMm)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    TextSplit split;
    if (plain.isEmpty())
        return split;
    // '\n' becomes one line separator in the layout, so positions in plain and in the
    // layout's text are the same.
    const Laid laid = layOut(plain, font, widthMm, wordWrap, HAlign::Left, lineSpacingMm);
    const double limit = heightMm * referencePixelsPerMm() + 0.5;
    qsizetype cut = 0;
    double height = 0;
    const int lines = laid.layout->lineCount();
    int line = 0;
    for (; line < lines; ++line) {
        const QTextLine textLine = laid.layout->lineAt(line);
        const double bottom = textLine.y() + textLine.height() + std::max(0.0, textLine.leading())
            + lineSpacingMm * referencePixelsPerMm();
        if (bottom > limit)
            break;
        height = bottom;
        cut = textLine.textStart() + textLine.textLength();
    }
    if (line == lines)
        cut = plain.size();
    split.head = plain.left(cut);
    // The break that ends the head's last line starts no line of its own.
    if (split.head.endsWith(QLatin1Char('\n')))
        split.head.chop(1);
    split.tail = plain.mid(cut);
    split.endsInsideParagraph = !split.tail.isEmpty() && cut > 0 && plain.at(cut - 1) != QLatin1Char('\n');
    split.headHeightMm = height / referencePixelsPerMm();
    return split;
}

void drawTextItem(QPainter &painter, const TextItem &item, double pixelsPerMm)
{
    const QRectF rect(item.rectMm.x() * pixelsPerMm, item.rectMm.y() * pixelsPerMm, item.rectMm.width() * pixelsPerMm,
                      item.rectMm.height() * pixelsPerMm);
    if (item.fill.isValid())
        painter.fillRect(rect, item.fill);

    if (!item.text.isEmpty()) {
        Laid laid = layOut(item.text, item.font, item.rectMm.width(), item.wordWrap, item.hAlign, item.lineSpacingMm);
        if (item.justifyLastLine && item.hAlign == HAlign::Justify)
            justifyLastLine(laid, item.rectMm.width(), item.lineSpacingMm);
        const double heightMm = laid.height / referencePixelsPerMm();
        double offsetMm = 0;
        if (item.vAlign == VAlign::Center)
            offsetMm = (item.rectMm.height() - heightMm) / 2;
        else if (item.vAlign == VAlign::Bottom)
            offsetMm = item.rectMm.height() - heightMm;

        painter.save();
        if (item.clip)
            painter.setClipRect(rect, Qt::IntersectClip);
        painter.translate(rect.x(), rect.y() + offsetMm * pixelsPerMm);
        const double scale = pixelsPerMm / referencePixelsPerMm();
        painter.scale(scale, scale);
        painter.setPen(item.color);
        laid.layout->draw(&painter, QPointF(0, 0));
        painter.restore();
    }

    if (item.frame.visible) {
        painter.save();
        QPen pen(item.frame.color);
        pen.setWidthF(item.frame.widthMm * pixelsPerMm);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.restore();
    }
}

} // namespace report
