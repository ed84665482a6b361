/*
 * Breaks a text into centred lines for a cell of given size and, where it does not fit, tries once
 * more with a font one point smaller. layOut makes one pass and reports whether the result is too
 * wide or too tall; fit runs it at most twice and chooses between the results.
 */
#include "grids/CellText.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace CellText {

namespace {

constexpr QChar SOFT_HYPHEN(0x00AD);
// A width may exceed the room by rounding alone.
constexpr qreal TOLERANCE = 0.01;

Fit layOut(const QString &text, const QFont &font, const QSizeF &room, bool *wide, bool *tall)
{
    Fit result;
    result.font = font;
    const QFontMetricsF metrics(font);
    result.lineHeight = metrics.height();
    *wide = false;
    bool plain = true;

    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(room.width());
        line.setPosition(QPointF(0, result.lines.size() * result.lineHeight));
        QString part = text.mid(line.textStart(), line.textLength());
        // Tested before the soft hyphens are removed: only one at the line's end marks a break and
        // becomes a visible hyphen, the others vanish.
        const bool hyphenated = part.endsWith(SOFT_HYPHEN);
        part.remove(SOFT_HYPHEN);
        while (part.endsWith(u' '))
            part.chop(1);
        qreal width = line.naturalTextWidth();
        if (hyphenated) {
            part += u'-';
            width = metrics.horizontalAdvance(part);
            plain = false;
        }
        *wide = *wide || width > room.width() + TOLERANCE;
        result.lines.append({part, width, line.textStart() + line.textLength()});
    }
    layout->endLayout();
    *tall = result.lines.size() * result.lineHeight > room.height() + TOLERANCE;
    // The layout's own text lacks the hyphens added above, so it is handed on only when no line
    // needed one.
    if (plain && !*wide)
        result.layout = std::move(layout);
    return result;
}

} // namespace

QString readable(const QString &text)
{
    if (!text.contains(SOFT_HYPHEN))
        return text;
    return QString(text).remove(SOFT_HYPHEN);
}

Fit fit(const QString &text, const QFont &font, const QSizeF &room)
{
    if (text.isEmpty()) {
        Fit nothing;
        nothing.font = font;
        return nothing;
    }
    bool wide = false;
    bool tall = false;
    Fit own = layOut(text, font, room, &wide, &tall);
    if (!wide && !tall)
        return own;
    // Kept aside because the second pass overwrites wide.
    const bool ownWide = wide;
    // A font sized in pixels reports -1 here and is not shrunk.
    if (font.pointSizeF() > 1) {
        QFont smaller = font;
        smaller.setPointSizeF(font.pointSizeF() - 1);
        Fit small = layOut(text, smaller, room, &wide, &tall);
        // Smaller where that fits, or where only that keeps every word whole.
        if ((!wide && !tall) || (ownWide && !wide)) {
            // A result chosen only for its whole words may still be too tall.
            small.clipped = tall;
            return small;
        }
    }
    own.clipped = true;
    return own;
}

} // namespace CellText
