#include "reports/RtfWriter.h"

#include "base/Cp1252.h"
#include "base/ErrorText.h"
#include "base/SafeFile.h"
#include "reports/PngEncoder.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/PagePainter.h"
#include "reports/engine/TextLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Word and the other readers have check-box glyphs in this font; where it is missing they
// fall back to a font that has them.
const QString CheckBoxFont = u"Segoe UI Symbol"_s;
// Vector pictures become PNGs at this resolution: sharp on paper, some 50 kB for a rating
// chart across a landscape page. (At 300 dpi the seventeen charts of a student made the print
// of all forms as RTF take more than twice as long as the PDF.)
constexpr double VECTOR_PICTURE_DPI = 240;
constexpr char16_t BallotBox = 0x2610;
constexpr char16_t BallotBoxWithX = 0x2612;
// Invisible marks of writing direction, such as the isolates around inserted values that
// hold right-to-left letters: left-to-right and right-to-left mark, Arabic letter mark, the
// embeddings and overrides and their end, the isolates and their end.
constexpr char16_t DirectionMarks[] = {0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C,
                                       0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};

// Every page, header and footer ends in an ordinary paragraph of one point that takes no
// visible room: the frames before it belong to it, the shapes are anchored in it (readers
// do not take shapes inside frames), and the section break follows it.
constexpr char AnchorStart[] = "\\pard\\plain\\fs2 ";
constexpr char AnchorEnd[] = "\\par\n";

int twips(double mm)
{
    return qRound(mm * 1440.0 / 25.4);
}

// Shape line widths are in English Metric Units.
int emu(double mm)
{
    return qRound(mm * 36000.0);
}

// Colours of shape properties are Windows COLORREF values.
int colorRef(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QByteArray num(int value)
{
    return QByteArray::number(value);
}

void appendEscaped(QByteArray &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue; // carriage returns and other control characters print nothing
        } else if (u < 0x80) {
            out += char(u);
        } else if (std::find(std::begin(DirectionMarks), std::end(DirectionMarks), u) != std::end(DirectionMarks)) {
            // Without a character in its place: a reader without Unicode shows nothing, as
            // the others do, instead of a "?".
            out += "{\\uc0\\u" + num(u) + " }";
        } else {
            // \uN takes a signed 16-bit number; the character after it is what readers
            // without Unicode show instead, written as a hex escape: some readers lose the
            // next letter after a plain "?".
            out += "\\u";
            out += num(static_cast<qint16>(u));
            out += "\\'";
            out += (c.isSurrogate() ? QByteArray("?") : toCp1252(text.mid(i, 1))).toHex();
        }
    }
}

// Frame paragraph properties: a box at an absolute position on the page. A negative
// height is exact (the text is cut off), a positive one grows with its content. Lines are
// lineHeightTwips high exactly, or (0) as high as the reader makes them for their font.
QByteArray frameProperties(const QRectF &rectMm, bool exactHeight, int lineHeightTwips = 0)
{
    const int height = std::max(1, twips(rectMm.height()));
    return "\\pard\\plain\\pvpg\\phpg\\posx" + num(twips(rectMm.x())) + "\\posy" + num(twips(rectMm.y())) + "\\absw"
        + num(std::max(1, twips(rectMm.width()))) + "\\absh" + num(exactHeight ? -height : height) + "\\dxfrtext0\\sa0"
        + (lineHeightTwips > 0 ? "\\sl-" + num(lineHeightTwips) + "\\slmult0" : QByteArray("\\sl0"));
}

const char *alignmentWord(HAlign align)
{
    switch (align) {
    case HAlign::Left:
        return "\\ql";
    case HAlign::Center:
        return "\\qc";
    case HAlign::Right:
        return "\\qr";
    case HAlign::Justify:
        return "\\qj";
    }
    return "\\ql";
}

// A drawing shape: a rectangle or a line in its bounding box.
struct Shape
{
    enum Type { Rectangle = 1, Line = 20 };

    Type type = Rectangle;
    QRectF rectMm;
    bool flipVertically = false; // a line from the bottom-left to the top-right corner
    QColor fill; // invalid: not filled
    QColor lineColor; // invalid: no outline
    double lineWidthMm = 0.2;
};

class RtfBuilder
{
public:
    QByteArray build(const PreparedReport &report, const RtfProgress &progress)
    {
        QByteArray body;
        for (int n = 0; n < report.pages.size(); ++n) {
            appendSection(body, report.pages[n], n == 0);
            if (progress)
                progress(n + 1, int(report.pages.size()));
        }
        if (report.pages.isEmpty())
            body = QByteArray(AnchorStart) + AnchorEnd;

        return head(report.title, report.pages.isEmpty() ? nullptr : &report.pages.first()) + body + "}\n";
    }

    // The document up to its first page: font and colour tables of every page appended so far,
    // the title and the paper of the first page.
    QByteArray head(const QString &title, const PreparedPage *first) const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1031\n";
        appendFontTable(out);
        appendColorTable(out);
        if (!title.isEmpty()) {
            out += "{\\info{\\title ";
            appendEscaped(out, title);
            out += "}}\n";
        }
        if (first)
            out += pageSize(*first, "\\paperw", "\\paperh", "\\margl", "\\margr", "\\margt", "\\margb") + "\n";
        // Word stretches a justified line that ends in a manual line break only where the
        // document says so (LibreOffice does anyway).
        out += "\\viewkind1\\expshrtn\n";
        return out;
    }

    // One page as a section of its own (after the first: behind a section break).
    void appendSection(QByteArray &out, const PreparedPage &page, bool first)
    {
        if (!first)
            out += "\\sect\n";
        appendPage(out, page);
    }

    // Pictures already encoded are encoded again when next met: a long document keeps no
    // cache of all its pictures.
    void forgetPictures() { m_pngHex.clear(); }

private:
    QStringList m_fonts;
    QList<QColor> m_colors;
    QHash<qint64, QByteArray> m_pngHex; // the same logo on every page is encoded once
    int m_shapeId = 1025;
    // Shapes of the page, header or footer being written, for its anchor paragraph.
    QByteArray m_shapes;
    bool m_inHeaderOrFooter = false;

    static QByteArray pageSize(const PreparedPage &page, const char *w, const char *h, const char *l, const char *r,
                               const char *t, const char *b)
    {
        const QMarginsF &m = page.marginsMm;
        return w + num(twips(page.sizeMm.width())) + h + num(twips(page.sizeMm.height())) + l + num(twips(m.left())) + r
            + num(twips(m.right())) + t + num(twips(m.top())) + b + num(twips(m.bottom()));
    }

    int fontIndex(const QString &family)
    {
        qsizetype index = m_fonts.indexOf(family);
        if (index < 0) {
            index = m_fonts.size();
            m_fonts.append(family);
        }
        return int(index);
    }

    // Entry 0 of the colour table is the reader's automatic colour.
    int colorIndex(const QColor &color)
    {
        const QColor rgb = color.toRgb();
        const auto same = [&](const QColor &known) { return known.rgb() == rgb.rgb(); };
        auto found = std::find_if(m_colors.cbegin(), m_colors.cend(), same);
        if (found != m_colors.cend())
            return int(found - m_colors.cbegin()) + 1;
        m_colors.append(rgb);
        return int(m_colors.size());
    }

    void appendFontTable(QByteArray &out) const
    {
        out += "{\\fonttbl";
        const QStringList fonts = m_fonts.isEmpty() ? QStringList {u"Arial"_s} : m_fonts;
        for (int n = 0; n < fonts.size(); ++n) {
            out += "{\\f" + num(n) + (fonts[n] == CheckBoxFont ? "\\fnil" : "\\fswiss") + "\\fcharset0 ";
            appendEscaped(out, fonts[n]);
            out += ";}";
        }
        out += "}\n";
    }

    void appendColorTable(QByteArray &out) const
    {
        out += "{\\colortbl;";
        for (const QColor &color : m_colors)
            out += "\\red" + num(color.red()) + "\\green" + num(color.green()) + "\\blue" + num(color.blue()) + ';';
        out += "}\n";
    }

    void appendPage(QByteArray &out, const PreparedPage &page)
    {
        // Header and footer sit halfway into the top and bottom margins; their items are
        // positioned on the page anyway, this only keeps the readers' own header area small.
        out += "\\sectd\\sbkpage"
            + pageSize(page, "\\pgwsxn", "\\pghsxn", "\\marglsxn", "\\margrsxn", "\\margtsxn", "\\margbsxn");
        if (page.sizeMm.width() > page.sizeMm.height())
            out += "\\lndscpsxn";
        out += "\\headery" + num(twips(page.marginsMm.top() / 2)) + "\\footery"
            + num(twips(page.marginsMm.bottom() / 2)) + '\n';
        // Every section gets its own header and footer, even empty ones: a section without
        // them would repeat those of the section before.
        appendRegion(out, page, Region::PageHeader, "{\\header\n");
        appendRegion(out, page, Region::PageFooter, "{\\footer\n");
        appendItems(out, page, Region::Body);
    }

    void appendRegion(QByteArray &out, const PreparedPage &page, Region region, const char *opening)
    {
        out += opening;
        appendItems(out, page, region);
        out += "}\n";
    }

    // The frames of a region's items, then its anchor paragraph with its shapes.
    void appendItems(QByteArray &out, const PreparedPage &page, Region region)
    {
        m_shapes.clear();
        m_inHeaderOrFooter = region != Region::Body;
        for (const Item &item : page.items) {
            std::visit(
                [&](const auto &concrete) {
                    if (concrete.region == region)
                        append(out, concrete);
                },
                item);
        }
        out += AnchorStart;
        out += m_shapes;
        out += AnchorEnd;
    }

    static QColor outline(const Frame &frame) { return frame.visible ? frame.color : QColor(); }

    void append(QByteArray &out, const TextItem &item)
    {
        if (item.fill.isValid() || item.frame.visible)
            appendShape({Shape::Rectangle, item.rectMm, false, item.fill, outline(item.frame), item.frame.widthMm});

        const double widthMm = item.rectMm.width();
        // Frames have no vertical alignment of their own: room above the text stands in.
        double spaceAboveMm = 0;
        if (item.vAlign != VAlign::Top) {
            const double free =
                item.rectMm.height() - textHeightMm(item.text, item.font, widthMm, item.wordWrap, item.lineSpacingMm);
            spaceAboveMm = std::max(0.0, item.vAlign == VAlign::Center ? free / 2 : free);
        }
        // Extra space between the lines makes every line exactly as high as on the page: a
        // line of the font as the layout measures it, and the extra space.
        int lineHeightTwips = 0;
        if (item.lineSpacingMm != 0) {
            lineHeightTwips =
                std::max(1, twips(textHeightMm(u"X"_s, item.font, widthMm, item.wordWrap, item.lineSpacingMm)));
        }

        out += frameProperties(item.rectMm, item.clip, lineHeightTwips);
        out += alignmentWord(item.hAlign);
        if (spaceAboveMm > 0)
            out += "\\sb" + num(twips(spaceAboveMm));
        out += "\\f" + num(fontIndex(item.font.family)) + "\\fs" + num(std::max(2, qRound(item.font.pointSize * 2)));
        if (item.font.bold)
            out += "\\b";
        if (item.font.italic)
            out += "\\i";
        if (item.font.underline)
            out += "\\ul";
        out += "\\cf" + num(colorIndex(item.color.isValid() ? item.color : QColor(Qt::black))) + ' ';

        // The last line of a justified piece that the next page continues is stretched like
        // the others: the readers stretch a justified line that ends in a manual line break.
        // Every line break of the text itself ends a paragraph of the frame instead, so the
        // line before it stays as short as on the page.
        const bool justifyLastLine = item.justifyLastLine && item.hAlign == HAlign::Justify;
        QStringView text = item.text;
        if (justifyLastLine) {
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1); // a blank at the end of the line would be stretched too
        }
        const QList<QStringView> paragraphs = text.split(u'\n');
        for (qsizetype n = 0; n < paragraphs.size(); ++n) {
            if (n > 0)
                out += spaceAboveMm > 0 ? "\\par\\sb0 " : "\\par "; // the room above is the first one's
            appendEscaped(out, paragraphs[n]);
        }
        if (justifyLastLine)
            out += "\\line";
        out += "\\par\n";
    }

    void append(QByteArray &out, const PictureItem &item)
    {
        const QRectF target = item.targetMm();
        // RTF readers take no painter commands: a vector picture goes in as a PNG rendered at
        // print resolution for its frame.
        const bool rendered = !item.drawing.isNull();
        const QImage image =
            rendered ? renderVectorPicture(item.drawing, target.size(), VECTOR_PICTURE_DPI) : item.image;
        // A picture rendered here is new each time and never met again: it is not cached.
        QByteArray hex;
        if (!image.isNull() && !target.isEmpty())
            hex = rendered ? pngHex(image) : cachedPngHex(image);
        if (!hex.isEmpty()) {
            // The paragraph mark is one point high, so the line is as high as the picture.
            out += frameProperties(target, false) + "\\fs2{\\pict\\pngblip\\picw" + num(image.width()) + "\\pich"
                + num(image.height()) + "\\picwgoal" + num(twips(target.width())) + "\\pichgoal"
                + num(twips(target.height())) + '\n';
            out += hex;
            out += "}\\par\n";
        }
        if (item.frame.visible)
            appendShape({Shape::Rectangle, item.rectMm, false, QColor(), item.frame.color, item.frame.widthMm});
    }

    void append(QByteArray & /*frames*/, const ShapeItem &item)
    {
        appendShape({Shape::Rectangle, item.rectMm, false, item.fill, outline(item.frame), item.frame.widthMm});
    }

    void append(QByteArray & /*frames*/, const LineItem &item)
    {
        const QRectF box = QRectF(item.fromMm, item.toMm).normalized();
        const QPointF direction = item.toMm - item.fromMm;
        appendShape({Shape::Line, box, direction.x() * direction.y() < 0, QColor(), item.color, item.widthMm});
    }

    void append(QByteArray &out, const CheckBoxItem &item)
    {
        // A glyph about as high as the box: its cell is some 1.2 times the point size.
        const double heightPt = item.rectMm.height() * 72.0 / 25.4;
        out += frameProperties(item.rectMm, true) + "\\qc\\f" + num(fontIndex(CheckBoxFont)) + "\\fs"
            + num(std::max(2, qRound(heightPt / 1.2 * 2))) + "\\cf" + num(colorIndex(Qt::black)) + ' ';
        const char16_t glyph = item.checked ? BallotBoxWithX : BallotBox;
        appendEscaped(out, QStringView(&glyph, 1));
        out += "\\par\n";
    }

    // Shapes lie behind the text, in painting order among themselves, positioned on the page;
    // they are collected for the anchor paragraph.
    void appendShape(const Shape &shape)
    {
        QByteArray &out = m_shapes;
        const auto property = [&out](const char *name, int value) {
            out += "{\\sp{\\sn ";
            out += name;
            out += "}{\\sv " + num(value) + "}}";
        };
        const int id = m_shapeId++;
        out += "{\\shp{\\*\\shpinst\\shpleft" + num(twips(shape.rectMm.left())) + "\\shptop"
            + num(twips(shape.rectMm.top())) + "\\shpright" + num(twips(shape.rectMm.right())) + "\\shpbottom"
            + num(twips(shape.rectMm.bottom())) + "\\shpfhdr" + num(m_inHeaderOrFooter ? 1 : 0)
            + "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" + num(id - 1025)
            + "\\shplid" + num(id) + '\n';
        property("shapeType", shape.type);
        property("fFlipV", shape.flipVertically ? 1 : 0);
        property("fFilled", shape.fill.isValid() ? 1 : 0);
        if (shape.fill.isValid())
            property("fillColor", colorRef(shape.fill));
        property("fLine", shape.lineColor.isValid() ? 1 : 0);
        if (shape.lineColor.isValid()) {
            property("lineColor", colorRef(shape.lineColor));
            property("lineWidth", emu(shape.lineWidthMm));
        }
        property("fBehindDocument", 1);
        property("fLayoutInCell", 1);
        out += "}}\n";
    }

    QByteArray cachedPngHex(const QImage &image)
    {
        auto cached = m_pngHex.constFind(image.cacheKey());
        if (cached != m_pngHex.cend())
            return *cached;
        return *m_pngHex.insert(image.cacheKey(), pngHex(image));
    }

    // The PNG file as hex digits in lines of 64 bytes; empty when it cannot be encoded.
    static QByteArray pngHex(const QImage &image)
    {
        const QByteArray png = encodePng(image);
        QByteArray hex;
        hex.reserve(png.size() * 2 + png.size() / 64 + 1);
        for (qsizetype at = 0; at < png.size(); at += 64) {
            hex += png.mid(at, 64).toHex();
            hex += '\n';
        }
        return hex;
    }
};

} // namespace

QByteArray toRtf(const PreparedReport &report, const RtfProgress &progress)
{
    installReportFonts(); // the room above centred text is measured with the page's fonts
    return RtfBuilder().build(report, progress);
}

namespace {

Outcome<> rtfFailure(const QString &path, const QString &reason)
{
    return Outcome<>::failure(
        u"Die RTF-Datei %1 konnte nicht geschrieben werden: %2"_s.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

Outcome<> writeRtf(const PreparedReport &report, const QString &path, const RtfProgress &progress)
{
    if (const Outcome<> written = SafeFile::write(path, toRtf(report, progress)); !written)
        return rtfFailure(path, written.text());
    return {};
}

struct RtfStream::Private
{
    QString path;
    QString title;
    RtfBuilder builder;
    std::unique_ptr<QTemporaryFile> body; // the sections written so far
    PreparedPage first; // paper and margins of the first page
    int pages = 0;
    QString failure; // the first write that failed
};

RtfStream::RtfStream(const QString &path, const QString &title)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->title = title;
}

RtfStream::~RtfStream() = default;

Outcome<> RtfStream::open()
{
    installReportFonts();
    d->body = std::make_unique<QTemporaryFile>(QFileInfo(d->path).absolutePath() + u"/.kalvio-rtf-XXXXXX"_s);
    if (!d->body->open()) {
        const QString reason = ErrorText::explained(d->body->errorString());
        d->body.reset();
        return rtfFailure(d->path, reason);
    }
    return {};
}

void RtfStream::add(const PreparedReport &pages)
{
    if (!d->body || !d->failure.isEmpty())
        return;
    for (const PreparedPage &page : pages.pages) {
        QByteArray section;
        d->builder.appendSection(section, page, d->pages == 0);
        if (d->pages == 0)
            d->first = PreparedPage {page.sizeMm, page.marginsMm, {}};
        if (d->body->write(section) != section.size()) {
            d->failure = ErrorText::explained(d->body->errorString());
            return;
        }
        ++d->pages;
    }
    d->builder.forgetPictures();
}

int RtfStream::pageCount() const
{
    return d->pages;
}

Outcome<> RtfStream::commit()
{
    const auto fail = [&](const QString &reason) {
        cancel();
        return rtfFailure(d->path, reason);
    };
    if (!d->body)
        return fail(u"Die Datei ist nicht geöffnet."_s);
    if (!d->failure.isEmpty())
        return fail(d->failure);
    if (d->pages == 0)
        return fail(u"Es gibt keine Seite zu schreiben."_s);
    if (!d->body->flush() || !d->body->seek(0))
        return fail(ErrorText::explained(d->body->errorString()));

    QSaveFile file(d->path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(ErrorText::explained(file.errorString()));
    bool written = file.write(d->builder.head(d->title, &d->first)) >= 0;
    while (written && !d->body->atEnd()) {
        const QByteArray chunk = d->body->read(1 << 20);
        written = !chunk.isEmpty() && file.write(chunk) == chunk.size();
    }
    written = written && file.write("}\n") == 2;
    // The last bytes are flushed and checked before the file replaces the target.
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = ErrorText::explained(file.errorString());
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(ErrorText::explained(file.errorString()));
    d->body.reset();
    return {};
}

void RtfStream::cancel()
{
    d->body.reset();
    d->pages = 0;
}

} // namespace report
