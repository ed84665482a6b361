#include "reports/engine/TextLayout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <mutex>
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

// How lines break: not at all (only at line breaks of the text), between words only, or
// between words and inside a word that is wider than the line.
enum class Wrap { None, Words, WordsOrAnywhere };

Wrap wrapOf(bool wordWrap)
{
    return wordWrap ? Wrap::WordsOrAnywhere : Wrap::None;
}

QTextOption::WrapMode toQtWrap(Wrap wrap)
{
    switch (wrap) {
    case Wrap::None:
        return QTextOption::NoWrap;
    case Wrap::Words:
        return QTextOption::WordWrap;
    case Wrap::WordsOrAnywhere:
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

Laid layOut(const QString &text, const FontSpec &fontSpec, double widthMm, Wrap wrap, HAlign align,
            double lineSpacingMm)
{
    QString prepared = text;
    prepared.remove(QLatin1Char('\r'));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);

    Laid laid;
    laid.layout =
        std::make_unique<QTextLayout>(prepared, toFont(fontSpec), const_cast<QPaintDevice *>(&referenceDevice()));
    QTextOption option(toQtAlignment(align));
    option.setWrapMode(toQtWrap(wrap));
    // Forms are German: a name or place written right to left must not turn the line's
    // direction, so that the text around it keeps its order.
    option.setTextDirection(Qt::LeftToRight);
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
    return layOut(text, font, widthMm, wrapOf(wordWrap), HAlign::Left, lineSpacingMm).height / referencePixelsPerMm();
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
    const Laid laid = layOut(plain, font, widthMm, wrapOf(wordWrap), HAlign::Left, lineSpacingMm);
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

namespace {

// Slack for rounding, in reference pixels (a fiftieth of a millimetre).
constexpr double SLACK_PX = 0.5;

// The bottom of a line's letters, without the leading and spacing that follow it.
double letterBottom(const QTextLine &line)
{
    return line.y() + line.height();
}

double naturalWidthPx(const QString &line, const FontSpec &font)
{
    const Laid laid = layOut(line, font, 1e6, Wrap::None, HAlign::Left, 0);
    return laid.layout->lineCount() > 0 ? laid.layout->lineAt(0).naturalTextWidth() : 0;
}

// A line shortened until it and the cut mark fit the width: whole words go first, and
// letters only where a single word is left.
QString markedLine(QString line, const FontSpec &font, double widthPx)
{
    const auto trimEnd = [](QString &s) {
        while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar::LineSeparator))
            s.chop(1);
    };
    trimEnd(line);
    while (!line.isEmpty() && naturalWidthPx(line + CUT_MARK, font) > widthPx + SLACK_PX) {
        const qsizetype blank = line.lastIndexOf(u' ');
        if (blank > 0) {
            line.truncate(blank);
        } else {
            line.chop(line.size() >= 2 && line.back().isLowSurrogate() ? 2 : 1);
        }
        trimEnd(line);
    }
    return line + CUT_MARK;
}

BoxedText cutLines(const QString &text, const FontSpec &font, double widthMm, double heightMm, Wrap wrap,
                   double lineSpacingMm)
{
    BoxedText result {text, font, false};
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    if (plain.isEmpty())
        return result;
    const Laid laid = layOut(plain, font, widthMm, wrap, HAlign::Left, lineSpacingMm);
    const double widthPx = widthMm * referencePixelsPerMm();
    const double heightPx = heightMm * referencePixelsPerMm();
    const int lines = laid.layout->lineCount();
    int shown = 0;
    bool tooWide = false;
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        if (i > 0 && letterBottom(line) > heightPx + SLACK_PX)
            break;
        shown = i + 1;
        if (line.naturalTextWidth() > widthPx + SLACK_PX) {
            tooWide = true;
            break;
        }
    }
    if (shown == lines && !tooWide)
        return result;
    const QTextLine last = laid.layout->lineAt(shown - 1);
    result.text =
        plain.left(last.textStart()) + markedLine(plain.mid(last.textStart(), last.textLength()), font, widthPx);
    result.cut = true;
    return result;
}

// Whether the text fits the box whole, broken between words only.
bool fitsWhole(const QString &text, const FontSpec &font, double widthMm, double heightMm, double lineSpacingMm)
{
    const Laid laid = layOut(text, font, widthMm, Wrap::Words, HAlign::Left, lineSpacingMm);
    const double widthPx = widthMm * referencePixelsPerMm() + SLACK_PX;
    const int lines = laid.layout->lineCount();
    for (int i = 0; i < lines; ++i)
        if (laid.layout->lineAt(i).naturalTextWidth() > widthPx)
            return false;
    return lines == 0 || letterBottom(laid.layout->lineAt(lines - 1)) <= heightMm * referencePixelsPerMm() + SLACK_PX;
}

} // namespace

BoxedText cutToBox(const QString &text, const FontSpec &font, double widthMm, double heightMm, bool wordWrap,
                   double lineSpacingMm)
{
    return cutLines(text, font, widthMm, heightMm, wrapOf(wordWrap), lineSpacingMm);
}

BoxedText fitToBox(const QString &text, const FontSpec &font, double widthMm, double heightMm, double minPointSize,
                   bool grow, double lineSpacingMm)
{
    FontSpec sized = font;
    if (text.isEmpty())
        return {text, sized, false};
    const double floor = std::min(minPointSize, font.pointSize);
    // Sizes are counted in steps from the font's own, so that no rounding adds a step.
    for (int step = 0; font.pointSize - step * FIT_STEP_PT >= floor - 0.001; ++step) {
        sized.pointSize = font.pointSize - step * FIT_STEP_PT;
        if (fitsWhole(text, sized, widthMm, heightMm, lineSpacingMm))
            return {text, sized, false};
    }
    sized.pointSize = floor;
    if (grow)
        return {text, sized, false};
    return cutLines(text, sized, widthMm, heightMm, Wrap::Words, lineSpacingMm);
}

QString withoutMissingGlyphs(const QString &text, const FontSpec &font)
{
    // Latin letters, digits and punctuation are in every font the forms use.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0250; });
    if (plain)
        return text;

    static std::mutex lock;
    static QHash<QString, QHash<char32_t, bool>> drawable; // by font family and style
    const std::lock_guard<std::mutex> guard(lock);
    QHash<char32_t, bool> &known =
        drawable[font.family + QLatin1StringView(font.bold ? "/b" : "/") + QLatin1StringView(font.italic ? "i" : "")];
    const auto canDraw = [&](char32_t ucs4) {
        const auto found = known.constFind(ucs4);
        if (found != known.cend())
            return *found;
        // The glyph the layout takes for the character, in the font itself or in a fallback
        // that the system offers; glyph 0 is the empty box of a font without it.
        const QString single = QString::fromUcs4(&ucs4, 1);
        const Laid laid = layOut(single, font, 1e6, Wrap::None, HAlign::Left, 0);
        bool ok = false;
        for (const QGlyphRun &run : laid.layout->glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            ok = !glyphs.isEmpty() && std::none_of(glyphs.cbegin(), glyphs.cend(), [](quint32 g) { return g == 0; });
            if (!ok)
                break;
        }
        known.insert(ucs4, ok);
        return ok;
    };

    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ucs4 = text.at(i).unicode();
        qsizetype length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        const QChar::Category category = QChar::category(ucs4);
        const bool invisible = category == QChar::Other_Format || category == QChar::Mark_NonSpacing
            || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing
            || category == QChar::Separator_Space || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || category == QChar::Other_Control;
        if (ucs4 < 0x0250 || invisible || canDraw(ucs4))
            result += QStringView(text).mid(i, length);
        i += length - 1;
    }
    return result;
}

void drawTextItem(QPainter &painter, const TextItem &item, double pixelsPerMm)
{
    const QRectF rect(item.rectMm.x() * pixelsPerMm, item.rectMm.y() * pixelsPerMm, item.rectMm.width() * pixelsPerMm,
                      item.rectMm.height() * pixelsPerMm);
    if (item.fill.isValid())
        painter.fillRect(rect, item.fill);

    if (!item.text.isEmpty()) {
        Laid laid =
            layOut(item.text, item.font, item.rectMm.width(), wrapOf(item.wordWrap), item.hAlign, item.lineSpacingMm);
        if (item.justifyLastLine && item.hAlign == HAlign::Justify)
            justifyLastLine(laid, item.rectMm.width(), item.lineSpacingMm);
        const double heightMm = laid.height / referencePixelsPerMm();
        double offsetMm = 0;
        if (item.vAlign == VAlign::Center)
            offsetMm = (item.rectMm.height() - heightMm) / 2;
        else if (item.vAlign == VAlign::Bottom)
            offsetMm = item.rectMm.height() - heightMm;

        painter.save();
        if (item.clip) {
            // The box cuts no line in half: a first line taller than the box shows whole.
            QRectF clip = rect;
            if (laid.layout->lineCount() > 0)
                clip.setHeight(
                    std::max(rect.height(),
                             (offsetMm + letterBottom(laid.layout->lineAt(0)) / referencePixelsPerMm()) * pixelsPerMm));
            painter.setClipRect(clip, Qt::IntersectClip);
        }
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
