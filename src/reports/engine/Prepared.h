#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <variant>

class QPainter;

// Prepared pages: what the report engine's layout produces and every output consumes
// (printer, PDF, preview, RTF, the composite file). Everything is final: variables are
// substituted, page numbers known, positions absolute on the page in millimetres from
// the page's top-left corner (not from the margins).
namespace report {

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

// Where an item came from: the RTF writer puts page headers and footers into the
// document's header and footer; the other outputs treat all items alike.
enum class Region { Body, PageHeader, PageFooter };

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;
};

struct Frame
{
    bool visible = false;
    QColor color = Qt::black;
    double widthMm = 0.2;

    bool operator==(const Frame &) const = default;
};

// A picture made of painter commands instead of pixels: every output replays it, so a PDF
// or a printer receives it as vector content at full sharpness. draw paints into the
// rectangle (0, 0, size) of the painter it is given; the outputs scale that rectangle onto
// the picture's frame. The function is copied with the prepared pages, so it must own what
// it draws (capture values, not pointers).
struct VectorPicture
{
    std::function<void(QPainter &painter, const QRectF &rect)> draw;
    QSizeF size; // the drawing's own extent, in the units draw expects

    bool isNull() const { return !draw || size.isEmpty(); }
};

struct TextItem
{
    QString name; // of the report object it was made from
    QRectF rectMm;
    QString text; // final text; lines separated by '\n'
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clip = true; // text beyond rectMm is cut off
    QColor color = Qt::black;
    QColor fill; // invalid: no fill
    Frame frame;
    Region region = Region::Body;
    double lineSpacingMm = 0; // extra space below every line
    // Justified text cut inside a paragraph: its last line is justified like the others.
    bool justifyLastLine = false;
    // The text did not fit its box: its last line ends in the cut mark.
    bool cut = false;
};

struct PictureItem
{
    QRectF rectMm;
    QImage image; // null: nothing is drawn (unless drawing is set)
    bool keepAspect = true; // scaled to fit rectMm keeping its aspect ratio, else stretched
    bool center = false; // with keepAspect: centred in rectMm, else at its top-left
    bool alignRight = false; // with keepAspect and not centred: at its top-right
    Frame frame;
    Region region = Region::Body;
    VectorPicture drawing; // when set, drawn in place of image

    // The extent that is fitted or stretched into the frame: the drawing's, else the image's.
    QSizeF sourceSize() const { return drawing.isNull() ? QSizeF(image.size()) : drawing.size; }
    bool isEmpty() const { return drawing.isNull() && image.isNull(); }
    // Where the picture lands inside rectMm.
    QRectF targetMm() const
    {
        if (!keepAspect)
            return rectMm;
        QRectF target(rectMm.topLeft(), sourceSize().scaled(rectMm.size(), Qt::KeepAspectRatio));
        if (center)
            target.moveCenter(rectMm.center());
        else if (alignRight)
            target.moveRight(rectMm.right());
        return target;
    }
};

struct ShapeItem
{
    QRectF rectMm; // a rectangle
    QColor fill; // invalid: no fill
    Frame frame {true};
    Region region = Region::Body;
};

struct LineItem
{
    QPointF fromMm;
    QPointF toMm;
    QColor color = Qt::black;
    double widthMm = 0.2;
    Region region = Region::Body;
};

struct CheckBoxItem
{
    QRectF rectMm;
    bool checked = false;
    Region region = Region::Body;
};

using Item = std::variant<TextItem, PictureItem, ShapeItem, LineItem, CheckBoxItem>;

struct PreparedPage
{
    QSizeF sizeMm {210, 297}; // as printed: width × height, landscape already swapped
    QMarginsF marginsMm {10, 10, 10, 10};
    QList<Item> items; // in painting order
};

// A prepared report, and also the composite of several: a list of pages.
struct PreparedReport
{
    QString title;
    QList<PreparedPage> pages;
    // The name a save dialog proposes for the report, without folder and extension (safe for
    // file systems); empty: none is proposed.
    QString fileName = {};
};

} // namespace report
