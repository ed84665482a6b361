#include "reports/engine/PagePainter.h"

#include "reports/engine/Fonts.h"
#include "reports/engine/TextLayout.h"

#include <QPageSize>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace report {

namespace {

QRectF toPixels(const QRectF &mm, double pixelsPerMm)
{
    return QRectF(mm.x() * pixelsPerMm, mm.y() * pixelsPerMm, mm.width() * pixelsPerMm, mm.height() * pixelsPerMm);
}

QPen penFor(const QColor &color, double widthMm, double pixelsPerMm)
{
    QPen pen(color);
    pen.setWidthF(widthMm * pixelsPerMm);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void drawFrame(QPainter &painter, const QRectF &rect, const Frame &frame, double pixelsPerMm)
{
    if (!frame.visible)
        return;
    painter.setPen(penFor(frame.color, frame.widthMm, pixelsPerMm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

struct ItemPainter
{
    QPainter &painter;
    double pixelsPerMm;

    void operator()(const TextItem &item) const { drawTextItem(painter, item, pixelsPerMm); }

    void operator()(const PictureItem &item) const
    {
        const QRectF frame = toPixels(item.rectMm, pixelsPerMm);
        const QRectF target = toPixels(item.targetMm(), pixelsPerMm);
        if (!item.drawing.isNull() && !frame.isEmpty()) {
            drawVectorPicture(painter, item.drawing, target);
        } else if (!item.image.isNull() && !frame.isEmpty()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, item.image);
        }
        drawFrame(painter, frame, item.frame, pixelsPerMm);
    }

    void operator()(const ShapeItem &item) const
    {
        const QRectF rect = toPixels(item.rectMm, pixelsPerMm);
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
        drawFrame(painter, rect, item.frame, pixelsPerMm);
    }

    void operator()(const LineItem &item) const
    {
        painter.setPen(penFor(item.color, item.widthMm, pixelsPerMm));
        painter.drawLine(item.fromMm * pixelsPerMm, item.toMm * pixelsPerMm);
    }

    void operator()(const CheckBoxItem &item) const
    {
        const QRectF rect = toPixels(item.rectMm, pixelsPerMm);
        drawFrame(painter, rect, Frame {true}, pixelsPerMm);
        if (!item.checked)
            return;
        // A check mark inside the box.
        const QRectF inner =
            rect.adjusted(rect.width() * 0.2, rect.height() * 0.2, -rect.width() * 0.2, -rect.height() * 0.2);
        QPainterPath mark;
        mark.moveTo(inner.left(), inner.top() + inner.height() * 0.55);
        mark.lineTo(inner.left() + inner.width() * 0.4, inner.bottom());
        mark.lineTo(inner.right(), inner.top());
        QPen pen = penFor(Qt::black, 0.4, pixelsPerMm);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
    }
};

} // namespace

void drawVectorPicture(QPainter &painter, const VectorPicture &picture, const QRectF &target)
{
    if (picture.isNull() || target.isEmpty())
        return;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / picture.size.width(), target.height() / picture.size.height());
    picture.draw(painter, QRectF(QPointF(0, 0), picture.size));
    painter.restore();
}

QImage renderVectorPicture(const VectorPicture &picture, const QSizeF &sizeMm, double dpi)
{
    const QSize pixels(std::max(1, qRound(sizeMm.width() / 25.4 * dpi)),
                       std::max(1, qRound(sizeMm.height() / 25.4 * dpi)));
    // The pictures lie on white paper: without an alpha channel their PNG carries three
    // bytes a pixel instead of four.
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawVectorPicture(painter, picture, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return image;
}

void paintPage(QPainter &painter, const PreparedPage &page, double pixelsPerMm)
{
    installReportFonts();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ItemPainter itemPainter {painter, pixelsPerMm};
    for (const Item &item : page.items) {
        painter.save();
        std::visit(itemPainter, item);
        painter.restore();
    }
    painter.restore();
}

QPageLayout pageLayoutOf(const PreparedPage &page)
{
    const QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    return QPageLayout(QPageSize(landscape ? size.transposed() : size, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace report
