#include "ratings/Chart.h"

#include "base/DatabaseFailure.h"
#include "data/Schema.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Chart {

namespace {

constexpr double AXIS_MAX = 4;
constexpr int AXIS_STEPS = 4;

double ratingValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? v : 0;
}

double valueAt(const QVariantList &values, qsizetype index)
{
    return index < values.size() ? ratingValue(values.at(index)) : 0;
}

bool isRatingTable(const QString &table)
{
    return std::any_of(Schema::RATING_TABLES.begin(), Schema::RATING_TABLES.end(), [&](std::u16string_view name) {
        return QStringView(name).compare(table, Qt::CaseInsensitive) == 0;
    });
}

// Point sizes are converted through the device's resolution so that a chart on a 1200 dpi
// printer has the same text size as on the screen; the cap keeps text in proportion when
// the chart is drawn small.
QFont fontOfPixels(double pixels, double dpi, bool bold)
{
    QFont font;
    font.setPointSizeF(std::max(pixels, 0.5) * 72.0 / dpi);
    font.setBold(bold);
    // A letter spacing far below a pixel keeps the shaper from joining letters into ligatures
    // ("fl" of "Pflichten"): a printed chart's labels must stay searchable in the PDF.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return font;
}

} // namespace

QColor barColour(int series)
{
    switch (series) {
    case 0:
        return QColor(255, 0, 0);
    case 1:
        return QColor(0, 0, 255);
    case 2:
        return QColor(0, 128, 0);
    case 3:
        return QColor(255, 255, 0);
    default:
        return QColor(Qt::gray);
    }
}

Data teacherAndStudent(const QString &title, const QStringList &labels, const QVariantList &teacher,
                       const QVariantList &student)
{
    Data data;
    data.title = title;
    data.bars.reserve(labels.size() * 2);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        data.bars.append({valueAt(teacher, i), barColour(0), labels.at(i)});
        data.bars.append({valueAt(student, i), barColour(1), QString()});
    }
    return data;
}

Outcome<Data> comparison(const QSqlDatabase &db, const QString &table, int schuelerId, const QString &title,
                         const QStringList &labels, bool teacher, const QStringList &choices)
{
    // The table name goes into the statement text, so only the program's own rating tables
    // may get that far.
    const Schema::Table *layout = isRatingTable(table) ? Schema::findTable(table) : nullptr;
    if (!layout)
        return Outcome<Data>::failure(u"Die Tabelle \"%1\" ist keine Bewertungstabelle."_s.arg(table));

    const QString prefix = teacher ? u"FELDL"_s : u"FELDS"_s;
    QStringList columns;
    for (qsizetype n = 1; n <= labels.size(); ++n) {
        const QString column = prefix + QString::number(n);
        if (layout->indexOf(column) < 0)
            return Outcome<Data>::failure(u"Die Tabelle %1 hat keine Spalte %2."_s.arg(layout->name, column));
        columns.append(column);
    }

    // rows[q] holds the ratings of choice q, or stays empty when that choice adds no bars.
    constexpr int CHOICES = 4;
    QList<QVariantList> rows(CHOICES);
    QList<bool> present(CHOICES, false);
    if (!columns.isEmpty()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(u"SELECT %1 FROM %2 WHERE SCHUELER_ID = ? AND SCHULJAHR = ? ORDER BY ID ROWS 1"_s.arg(
                columns.join(u", "), layout->name)))
            return databaseFailure<Data>(query.lastError());
        for (int q = 0; q < CHOICES && q < choices.size(); ++q) {
            if (choices.at(q).isEmpty())
                continue;
            query.bindValue(0, schuelerId);
            query.bindValue(1, choices.at(q));
            if (!query.exec())
                return databaseFailure<Data>(query.lastError());
            if (query.next()) {
                present[q] = true;
                for (int c = 0; c < columns.size(); ++c)
                    rows[q].append(query.value(c));
            }
            query.finish();
        }
    }

    Data data;
    data.title = title;
    for (qsizetype n = 0; n < labels.size(); ++n)
        for (int q = 0; q < CHOICES; ++q)
            if (present.at(q))
                data.bars.append({valueAt(rows.at(q), n), barColour(q), q == 0 ? labels.at(n) : QString()});
    return data;
}

QStringList labelLines(const QString &label)
{
    if (label.isEmpty())
        return {};
    static const QRegularExpression breaks(u"\\r\\n|\\r|\\n"_s);
    return label.split(breaks);
}

void paint(QPainter &painter, const QRectF &rect, const Data &data, const QStringList &legend)
{
    if (!rect.isValid() || rect.width() < 4 || rect.height() < 4)
        return;

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(rect, Qt::white);

    const QPaintDevice *device = painter.device();
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    const double minSide = std::min(rect.width(), rect.height());
    const double margin = std::max(1.0, minSide * 0.03);
    const double lineWidth = std::max(1.0, minSide / 400.0);

    const double textPixels = std::min({9.0 * dpi / 72.0, rect.height() / 18.0, rect.width() / 30.0});
    const QFont textFont = fontOfPixels(textPixels, dpi, false);
    const QFont titleFont = fontOfPixels(textPixels * 1.25, dpi, true);
    const QFontMetricsF textMetrics(textFont, device);
    const QFontMetricsF titleMetrics(titleFont, device);

    double top = rect.top() + margin;
    QRectF titleRect;
    if (!data.title.isEmpty()) {
        titleRect = QRectF(rect.left() + margin, top, rect.width() - 2 * margin, titleMetrics.height());
        top = titleRect.bottom() + margin * 0.5;
    }

    QList<int> legendEntries;
    for (int i = 0; i < legend.size() && i < 4; ++i)
        if (!legend.at(i).isEmpty())
            legendEntries.append(i);
    QRectF legendRect;
    if (!legendEntries.isEmpty()) {
        legendRect = QRectF(rect.left() + margin, top, rect.width() - 2 * margin, textMetrics.height());
        top = legendRect.bottom() + margin * 0.5;
    }

    // Half a text line above the plot keeps the "4" of the axis inside the rect.
    top += textMetrics.height() * 0.5;

    double axisTextWidth = 0;
    for (int step = 0; step <= AXIS_STEPS; ++step)
        axisTextWidth = std::max(axisTextWidth, textMetrics.horizontalAdvance(QString::number(step)));
    const double tick = textMetrics.height() * 0.3;
    const double plotLeft = rect.left() + margin + axisTextWidth + tick + margin * 0.5;
    const double plotRight = rect.right() - margin;
    const double plotWidth = plotRight - plotLeft;

    const qsizetype barCount = data.bars.size();
    const double slot = barCount > 0 ? plotWidth / double(barCount) : 0;
    auto barCentre = [&](qsizetype i) { return plotLeft + slot * (double(i) + 0.5); };

    // A label may use the room up to halfway to the next labelled bar on either side, so
    // the label of a teacher bar spreads over the student bar beside it without touching
    // its neighbour's label.
    QList<QStringList> lines(barCount);
    QList<double> room(barCount, 0);
    int lineCount = 0;
    {
        QList<qsizetype> labelled;
        for (qsizetype i = 0; i < barCount; ++i) {
            lines[i] = labelLines(data.bars.at(i).label);
            if (!lines.at(i).isEmpty())
                labelled.append(i);
            lineCount = std::max(lineCount, int(lines.at(i).size()));
        }
        for (qsizetype k = 0; k < labelled.size(); ++k) {
            const qsizetype i = labelled.at(k);
            const double centre = barCentre(i);
            double half = std::min(centre - rect.left() - margin, rect.right() - margin - centre);
            if (k > 0)
                half = std::min(half, (centre - barCentre(labelled.at(k - 1))) / 2);
            if (k + 1 < labelled.size())
                half = std::min(half, (barCentre(labelled.at(k + 1)) - centre) / 2);
            room[i] = std::max(0.0, 2 * half - lineWidth * 2);
        }
    }

    // Long labels shrink the label font a little before they are shortened; a hair more than
    // the room asks, since widths do not scale exactly with the size.
    double labelScale = 1;
    for (qsizetype i = 0; i < barCount; ++i)
        for (const QString &line : lines.at(i)) {
            const double width = textMetrics.horizontalAdvance(line);
            if (width > room.at(i) && width > 0)
                labelScale = std::min(labelScale, room.at(i) / width * 0.98);
        }
    labelScale = std::max(labelScale, 0.7);
    const QFont labelFont = labelScale < 1 ? fontOfPixels(textPixels * labelScale, dpi, false) : textFont;
    const QFontMetricsF labelMetrics(labelFont, device);

    const double labelHeight = std::max(1, lineCount) * labelMetrics.lineSpacing();
    const double plotBottom = rect.bottom() - margin - labelHeight - tick;
    const double plotHeight = plotBottom - top;

    if (!titleRect.isNull()) {
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                         titleMetrics.elidedText(data.title, Qt::ElideRight, titleRect.width()));
    }

    if (!legendRect.isNull()) {
        painter.setFont(textFont);
        const double swatch = textMetrics.height() * 0.7;
        const double gap = textMetrics.height() * 0.4;
        double total = 0;
        for (int i : legendEntries)
            total += swatch + gap * 0.5 + textMetrics.horizontalAdvance(legend.at(i)) + gap * 2;
        total -= gap * 2;
        double x = legendRect.left() + std::max(0.0, (legendRect.width() - total) / 2);
        for (int i : legendEntries) {
            const QRectF box(x, legendRect.center().y() - swatch / 2, swatch, swatch);
            painter.fillRect(box, barColour(i));
            painter.setPen(QPen(Qt::black, lineWidth));
            painter.drawRect(box);
            x = box.right() + gap * 0.5;
            const double width = textMetrics.horizontalAdvance(legend.at(i));
            painter.drawText(QRectF(x, legendRect.top(), width + 1, legendRect.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, legend.at(i));
            x += width + gap * 2;
        }
    }

    if (plotWidth <= 0 || plotHeight <= 0) {
        painter.restore();
        return;
    }

    auto yOf = [&](double value) { return plotBottom - std::clamp(value, 0.0, AXIS_MAX) / AXIS_MAX * plotHeight; };

    painter.setFont(textFont);
    for (int step = 0; step <= AXIS_STEPS; ++step) {
        const double y = yOf(step);
        if (step > 0) {
            painter.setPen(QPen(QColor(200, 200, 200), lineWidth));
            painter.drawLine(QPointF(plotLeft, y), QPointF(plotRight, y));
        }
        painter.setPen(QPen(Qt::black, lineWidth));
        painter.drawLine(QPointF(plotLeft - tick, y), QPointF(plotLeft, y));
        const QRectF numberRect(rect.left() + margin, y - textMetrics.height() / 2, axisTextWidth,
                                textMetrics.height());
        painter.drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(step));
    }

    const double barWidth = slot * 0.7;
    for (qsizetype i = 0; i < barCount; ++i) {
        const Bar &bar = data.bars.at(i);
        const double y = yOf(bar.value);
        if (plotBottom - y <= 0)
            continue;
        const QRectF box(barCentre(i) - barWidth / 2, y, barWidth, plotBottom - y);
        painter.fillRect(box, bar.colour);
        // The yellow of a fourth half-year is hard to see on white without an edge.
        painter.setPen(QPen(bar.colour.darker(150), lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }

    painter.setPen(QPen(Qt::black, lineWidth));
    painter.drawLine(QPointF(plotLeft, top), QPointF(plotLeft, plotBottom));
    painter.drawLine(QPointF(plotLeft, plotBottom), QPointF(plotRight, plotBottom));

    painter.setFont(labelFont);
    for (qsizetype i = 0; i < barCount; ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const double width = room.at(i);
        double y = plotBottom + tick;
        for (const QString &line : lines.at(i)) {
            const QRectF lineRect(barCentre(i) - width / 2, y, width, labelMetrics.height());
            painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                             labelMetrics.elidedText(line, Qt::ElideRight, width));
            y += labelMetrics.lineSpacing();
        }
    }

    painter.restore();
}

} // namespace Chart
