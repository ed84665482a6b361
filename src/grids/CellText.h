#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>

class QTextLayout;

// How a grid cell's text is laid out in the room its cell gives: lines broken only where a
// word may end (a space, after a hyphen, or at a soft hyphen, which then shows as a hyphen),
// never inside a word. A text that does not fit at the cell's font is tried one point
// smaller; what fits neither way is clipped, and the caller shows the full text elsewhere.
// Needs only QtGui; the result holds no pointers.
namespace CellText {

struct Line
{
    QString text; // as drawn: soft hyphens dropped, a hyphen where one ended the line
    qreal width = 0;
    qsizetype end = 0; // where the line ends in the whole text
};

struct Fit
{
    QFont font; // the cell's font, or one point smaller where only that fits
    QList<Line> lines;
    qreal lineHeight = 0;
    bool clipped = false; // a word is wider than the room or the lines are taller
    // The laid-out text, lines placed from (0, 0), centred in the room's width: drawn as is
    // where plain, so the text is shaped once. Null where a line is wider than the room or
    // ends in a soft hyphen; those are drawn from lines.
    std::shared_ptr<const QTextLayout> layout;
};

// The text without its soft hyphens, as a reader or a tooltip should get it.
QString readable(const QString &text);

Fit fit(const QString &text, const QFont &font, const QSizeF &room);

} // namespace CellText
