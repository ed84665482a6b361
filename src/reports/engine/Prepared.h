#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>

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

struct TextItem
{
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
};

struct PictureItem
{
    QRectF rectMm;
    QImage image; // null: nothing is drawn
    bool keepAspect = true; // scaled to fit rectMm keeping its aspect ratio, else stretched
    bool center = false; // with keepAspect: centred in rectMm, else at its top-left
    Frame frame;
    Region region = Region::Body;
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
