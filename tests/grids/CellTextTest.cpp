/*
 * Checks how texts are laid out in grid cells: where lines break, when the font shrinks by one
 * point, and when the result counts as clipped. The first test drives CellText::fit with rooms
 * measured from the current font, so its cases do not hang on fixed pixel widths. The last test
 * feeds the same function the items of every grid in GRIDS and compares the joined lines with the
 * source text. Both share the helpers that flatten a fit into strings and look for breaks inside a
 * word.
 */
#include "grids/CellText.h"

#include "grids/GridModel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar SHY(0x00AD);

QFont pointFont(int points)
{
    QFont font = QApplication::font();
    font.setPointSize(points);
    return font;
}

qreal widthOf(const QString &text, int points)
{
    return QFontMetricsF(pointFont(points)).horizontalAdvance(text);
}

QStringList linesOf(const CellText::Fit &fit)
{
    QStringList lines;
    for (const CellText::Line &line : fit.lines)
        lines << line.text;
    return lines;
}

// A break between two letters or digits that no soft hyphen allowed splits a word.
bool breaksInsideAWord(const QString &text, const CellText::Fit &fit)
{
    // The last line is followed by no break, so it is left out; with no lines the signed
    // comparison 1 < 0 ends the loop at once.
    for (qsizetype i = 0; i + 1 < fit.lines.size(); ++i) {
        const qsizetype end = fit.lines[i].end;
        if (end <= 0 || end >= text.size())
            continue;
        // A soft hyphen is neither letter nor digit, so a line that ends just after one passes. In
        // the soft-hyphenated test word a line end of 12 puts the second soft hyphen at text[11].
        if (text[end - 1].isLetterOrNumber() && text[end].isLetterOrNumber())
            return true;
    }
    return false;
}

TEST(CellTextTest, textsBreakOnlyBetweenWordsShrinkOneStepAndSayWhenTheyDoNotFit)
{
    const QString word = u"Donaudampfschifffahrt"_s;
    const QString soft = u"Donau"_s + SHY + u"dampf"_s + SHY + u"schiff"_s + SHY + u"fahrt"_s;
    struct Case
    {
        const char *what;
        QString text;
        std::function<QSizeF()> room;
        QStringList lines;
        int points; // of the font drawn
        bool clipped;
    };
    // The midpoint between the word's widths at 8 and 7 points is too narrow for 8 and wide enough
    // for 7, which forces the smaller font. Half the width at 7 suits neither size, and the font
    // expected there is 8 again: the smaller size is used only when it makes the text fit.
    const Case cases[] = {
        {"fits on one line", u"Ich kann lesen."_s, [] { return QSizeF(400, 100); }, {u"Ich kann lesen."_s}, 8, false},
        {"wraps between words",
         u"Ich kann lesen."_s,
         [] { return QSizeF(widthOf(u"Ich kann"_s, 8) + 2, 100); },
         {u"Ich kann"_s, u"lesen."_s},
         8,
         false},
        {"a word that fits only one point smaller is drawn smaller and whole",
         word,
         [&] { return QSizeF((widthOf(word, 8) + widthOf(word, 7)) / 2, 100); },
         {word},
         7,
         false},
        {"a soft hyphen breaks the word and shows as a hyphen",
         soft,
         [&] { return QSizeF(std::max(widthOf(u"Donaudampf-"_s, 8), widthOf(u"schifffahrt"_s, 8)) + 1, 100); },
         {u"Donaudampf-"_s, u"schifffahrt"_s},
         8,
         false},
        {"a word too wide at both sizes stays whole and is clipped",
         word,
         [&] { return QSizeF(widthOf(word, 7) / 2, 100); },
         {word},
         8,
         true},
        {"lines too many at both sizes are clipped",
         u"eins zwei drei vier"_s,
         [] { return QSizeF(widthOf(u"zwei"_s, 8) * 1.5, QFontMetricsF(pointFont(8)).height() * 1.5); },
         {u"eins"_s, u"zwei"_s, u"drei"_s, u"vier"_s},
         8,
         true},
        {"an empty text fits", QString(), [] { return QSizeF(100, 50); }, {}, 8, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CellText::Fit fit = CellText::fit(c.text, pointFont(8), c.room());
        EXPECT_EQ(linesOf(fit), c.lines);
        EXPECT_EQ(fit.font.pointSize(), c.points);
        EXPECT_EQ(fit.clipped, c.clipped);
        EXPECT_FALSE(breaksInsideAWord(c.text, fit));
        // Drawn straight from the layout only where nothing needs drawing by hand.
        const bool plain = !c.text.isEmpty() && !c.text.contains(SHY) && !(c.clipped && c.lines.size() == 1);
        // Four clipped lines still expect a layout, whereas one clipped line, an empty text or a
        // soft hyphen expects none.
        EXPECT_EQ(bool(fit.layout), plain);
    }
}

TEST(CellTextTest, readableTextsDropSoftHyphensOnly)
{
    EXPECT_EQ(CellText::readable(u"Schiff"_s + SHY + u"fahrt ist schön"_s), u"Schifffahrt ist schön"_s);
    EXPECT_EQ(CellText::readable(u"Lese-/Schreib"_s), u"Lese-/Schreib"_s);
}

// Every item of every catalogue, in the cell it is shown in: whole words only, and nothing
// of the text lost or added.
TEST(CellTextTest, catalogueItemsBreakBetweenWordsInTheirCells)
{
    for (const GridMember &m : GRIDS) {
        const Catalogue &catalogue = m.catalogue();
        const QRect cell = GridModel::cellRect(1, 1, 1.0);
        const QSizeF room(cell.width() - 6, cell.height() - 4);
        for (int c = 1; c <= m.columns; ++c) {
            for (int r = 1; r <= m.rows; ++r) {
                const std::u16string_view item = catalogue.items[size_t(c - 1)][size_t(r - 1)];
                const QString text = QString::fromUtf16(item.data(), qsizetype(item.size()));
                const CellText::Fit fit = CellText::fit(text, pointFont(m.cellPointSize), room);
                SCOPED_TRACE(text.toStdString());
                EXPECT_FALSE(breaksInsideAWord(text, fit));
                // Blanks are dropped from both sides because a blank at a line break need not
                // appear in either line.
                EXPECT_EQ(linesOf(fit).join(QString()).remove(u' '), QString(text).remove(u' ').remove(SHY));
            }
        }
    }
}

} // namespace
