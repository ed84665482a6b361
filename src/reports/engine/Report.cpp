#include "reports/engine/Report.h"

#include "reports/engine/Fonts.h"
#include "reports/engine/TextLayout.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Tolerance in millimetres for comparing positions, so that rounding errors in sums of heights do
// not cause a page break or a split.
constexpr double Epsilon = 0.001;

// Variables, data sets and columns are stored and looked up through this, which makes their names
// case-insensitive.
QString key(const QString &name)
{
    return name.toUpper();
}

// Text counts as true only when it is one of these five words after trimming, in either case;
// "yes" or "2" is false. Other types follow QVariant, where an invalid value is false.
bool truthOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed().toUpper();
        return s == u"1"_s || s == u"T"_s || s == u"TRUE"_s || s == u"J"_s || s == u"Y"_s;
    }
    return value.toBool();
}

} // namespace

ReportObject text(const QString &name, const QRectF &rectMm, const QString &text, const FontSpec &font, HAlign align)
{
    ReportObject o;
    o.name = name;
    o.rectMm = rectMm;
    o.text = text;
    o.font = font;
    o.hAlign = align;
    return o;
}

ReportObject fieldText(const QString &name, const QRectF &rectMm, const QString &field, const FontSpec &font,
                       HAlign align)
{
    ReportObject o = text(name, rectMm, QString(), font, align);
    o.field = field;
    return o;
}

ReportObject picture(const QString &name, const QRectF &rectMm, bool keepAspect)
{
    ReportObject o;
    o.name = name;
    o.kind = ObjectKind::Picture;
    o.rectMm = rectMm;
    o.keepAspect = keepAspect;
    return o;
}

ReportObject shape(const QString &name, const QRectF &rectMm, const QColor &fill)
{
    ReportObject o;
    o.name = name;
    o.kind = ObjectKind::Shape;
    o.rectMm = rectMm;
    o.fill = fill;
    o.frame.visible = true;
    return o;
}

// The line is stored as a rectangle of zero height, whose top-left and bottom-right corners become
// its end points when it is placed.
ReportObject hline(const QString &name, double leftMm, double topMm, double lengthMm, double widthMm)
{
    ReportObject o;
    o.name = name;
    o.kind = ObjectKind::Line;
    o.rectMm = QRectF(leftMm, topMm, lengthMm, 0);
    o.lineWidthMm = widthMm;
    return o;
}

ReportObject checkBox(const QString &name, const QRectF &rectMm, const QString &field)
{
    ReportObject o;
    o.name = name;
    o.kind = ObjectKind::CheckBox;
    o.rectMm = rectMm;
    o.field = field;
    return o;
}

FontSpec arial(double pointSize, bool bold)
{
    FontSpec f;
    f.family = u"Arial"_s;
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

Band makeBand(const QString &name, BandKind kind, double heightMm, const QList<ReportObject> &objects)
{
    Band band;
    band.name = name;
    band.kind = kind;
    band.heightMm = heightMm;
    band.objects = objects;
    return band;
}

ReportPage ReportPage::a4Portrait(const QString &name, double marginMm)
{
    ReportPage page;
    page.name = name;
    page.sizeMm = QSizeF(210, 297);
    page.marginsMm = QMarginsF(marginMm, marginMm, marginMm, marginMm);
    return page;
}

ReportPage ReportPage::a4Landscape(const QString &name, double marginMm)
{
    ReportPage page = a4Portrait(name, marginMm);
    page.sizeMm = QSizeF(297, 210);
    return page;
}

QString isolated(const QString &value)
{
    // Right-to-left scripts begin at Hebrew: German values are passed on without a look at
    // each letter.
    if (std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x0590; }))
        return value;
    const QList<uint> letters = value.toUcs4();
    const bool rightToLeft = std::any_of(letters.cbegin(), letters.cend(), [](uint c) {
        const QChar::Direction direction = QChar::direction(char32_t(c));
        return direction == QChar::DirR || direction == QChar::DirAL;
    });
    if (!rightToLeft)
        return value;
    return QChar(0x2068) + value + QChar(0x2069);
}

// Null values give empty text rather than "False" or "0", and a date with time loses its time.
QString displayText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(u"dd.MM.yyyy"_s);
    case QMetaType::Bool:
        return value.toBool() ? u"True"_s : u"False"_s;
    default:
        return value.toString();
    }
}

Report::Report(const QString &title)
    : title(title)
{
}

void Report::setVariable(const QString &name, const QString &value)
{
    m_variables.insert(key(name), value);
}

// Flags live in the same map as text variables, so a flag and a variable of the same name replace
// each other. In a text a flag reads "True" or "False".
void Report::setFlag(const QString &name, bool value)
{
    m_variables.insert(key(name), value);
}

QVariant Report::variable(const QString &name) const
{
    return m_variables.value(key(name));
}

bool Report::flag(const QString &name) const
{
    return truthOf(variable(name));
}

QString Report::substitute(const QString &text) const
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            break;
        result += QStringView(text).mid(pos, open - pos);
        const QString name = text.mid(open + 1, close - open - 1).trimmed();
        const QString upper = key(name);
        if (upper == u"DATE"_s) {
            result += (m_printDate.isValid() ? m_printDate : QDate::currentDate()).toString(u"dd.MM.yyyy"_s);
        } else if (upper == u"PAGE"_s || upper == u"PAGE#"_s) {
            result += QString::number(m_page);
        } else if (upper == u"TOTALPAGES"_s || upper == u"TOTALPAGES#"_s) {
            result += QString::number(m_totalPages);
        } else if (m_variables.contains(upper)) {
            result += isolated(displayText(m_variables.value(upper)));
        } else {
            // Unknown: keep the opening bracket and look again behind it, so that
            // "[[X]" still finds [X].
            result += u'[';
            pos = open + 1;
            continue;
        }
        pos = close + 1;
    }
    result += QStringView(text).mid(pos);
    return result;
}

// Returns the first match in page, band and object order, or null. The pointer leads into the
// report's own lists, so it is good only until those lists are changed.
ReportObject *Report::findObject(const QString &name)
{
    for (ReportPage &page : pages)
        for (Band &band : page.bands)
            for (ReportObject &object : band.objects)
                if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &object;
    return nullptr;
}

Band *Report::findBand(const QString &name)
{
    for (ReportPage &page : pages)
        for (Band &band : page.bands)
            if (band.name.compare(name, Qt::CaseInsensitive) == 0)
                return &band;
    return nullptr;
}

ReportPage *Report::findPage(const QString &name)
{
    for (ReportPage &page : pages)
        if (page.name.compare(name, Qt::CaseInsensitive) == 0)
            return &page;
    return nullptr;
}

// Replaces the rows of a data set and goes back to its first row. Column names that differ only in
// case fall together, and one of their values is kept.
void Report::setRows(const QString &dataSet, const QList<Row> &rows)
{
    QList<Row> normalised;
    normalised.reserve(rows.size());
    for (const Row &row : rows) {
        Row upper;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            upper.insert(key(it.key()), it.value());
        normalised.append(upper);
    }
    m_data.insert(key(dataSet), normalised);
    m_currentRow.insert(key(dataSet), 0);
}

QList<Row> Report::rows(const QString &dataSet) const
{
    return m_data.value(key(dataSet));
}

// Gives an invalid value, which prints as empty text, when the data set or column is unknown or
// the current row lies outside the data, as it does for an empty data set.
QVariant Report::fieldValue(const QString &dataSet, const QString &field) const
{
    const auto it = m_data.constFind(key(dataSet));
    if (it == m_data.cend())
        return QVariant();
    const int row = m_currentRow.value(key(dataSet));
    if (row < 0 || row >= it->size())
        return QVariant();
    return it->at(row).value(key(field));
}

// One layout run over all report pages: fills bands into sheets, breaks pages, places
// page headers and footers, and records the sheets.
class Layout
{
public:
    explicit Layout(Report &report)
        : m_report(report)
    {
    }

    PreparedReport run()
    {
        m_result = PreparedReport {m_report.title, {}};
        m_report.m_page = 0;
        bool sheetOpen = false;
        for (int p = 0; p < m_report.pages.size(); ++p) {
            if (!m_report.pages[p].visible)
                continue;
            m_pageIndex = p;
            // A page that follows on the sheet begins where the page before it ended; its
            // bands move to a sheet of their own as soon as they do not fit there.
            if (!sheetOpen || !page().followsOnSheet || sheetPage().growInsteadOfBreaking) {
                if (sheetOpen)
                    finishSheet();
                startSheet();
                sheetOpen = true;
            }
            for (int b = 0; b < page().bands.size(); ++b) {
                const BandKind kind = page().bands[b].kind;
                if (kind == BandKind::PageHeader || kind == BandKind::PageFooter)
                    continue;
                if (kind == BandKind::MasterData) {
                    const QString dataSet = key(page().bands[b].dataSet);
                    const int count = m_report.m_data.value(dataSet).size();
                    for (int row = 0; row < count; ++row) {
                        m_report.m_currentRow.insert(dataSet, row);
                        printBodyBand(b);
                    }
                    m_report.m_currentRow.insert(dataSet, 0);
                } else {
                    printBodyBand(b);
                }
            }
        }
        if (sheetOpen)
            finishSheet();
        return m_result;
    }

private:
    // An object as it will be printed in one band instance.
    struct Placed
    {
        ReportObject object;
        QString content; // final text
        double top = 0;
        double height = 0;
        bool justifyLastLine = false; // a justified text's piece that its next page continues
        bool fitted = false; // content and font fit the object's box as designed
        bool cut = false; // content was cut to its box and carries the cut mark
        bool piece = false; // the lower part of an object cut by a page break
    };

    // One printing of a band: its visible objects in painting order and the height it takes up on
    // the sheet. Splitting turns one instance into two.
    struct Instance
    {
        QList<Placed> placed;
        double height = 0;
    };

    // The report page whose bands are being printed.
    ReportPage &page() { return m_report.pages[m_pageIndex]; }
    // The report page whose paper, margins, page header and footer the current sheet has: the
    // page it was started for, which a page that follows on the sheet may continue.
    ReportPage &sheetPage() { return m_report.pages[m_sheetPageIndex]; }

    const Band *bandOfKind(BandKind kind)
    {
        for (const Band &band : sheetPage().bands)
            if (band.kind == kind)
                return &band;
        return nullptr;
    }

    // Uses the design height, because room for the footer is reserved before the footer is built.
    double footerHeight()
    {
        const Band *footer = bandOfKind(BandKind::PageFooter);
        return footer ? footer->heightMm : 0;
    }

    // Measured on the sheet being filled, which may have grown beyond its page's paper.
    double bodyBottom()
    {
        return m_result.pages.last().sizeMm.height() - sheetPage().marginsMm.bottom() - footerHeight();
    }

    void startSheet()
    {
        ++m_report.m_page;
        m_sheetPageIndex = m_pageIndex;
        PreparedPage sheet;
        sheet.sizeMm = page().sizeMm;
        sheet.marginsMm = page().marginsMm;
        m_result.pages.append(sheet);
        m_y = page().marginsMm.top();
        for (Band &band : page().bands) {
            if (band.kind == BandKind::PageHeader) {
                const Instance instance = build(band);
                place(instance, m_y, Region::PageHeader);
                m_y += instance.height;
            }
        }
        m_bodyTop = m_y;
    }

    void finishSheet()
    {
        for (Band &band : sheetPage().bands) {
            if (band.kind == BandKind::PageFooter) {
                const Instance instance = build(band);
                place(instance, bodyBottom(), Region::PageFooter);
            }
        }
    }

    // The height of the first instance of the body band after b (for a data band: of its
    // first row; none without rows), measured without running its hooks.
    double nextBandHeight(int b)
    {
        for (int next = b + 1; next < page().bands.size(); ++next) {
            Band &band = page().bands[next];
            if (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter)
                continue;
            if (band.kind != BandKind::MasterData)
                return build(band, false).height;
            const QString dataSet = key(band.dataSet);
            if (m_report.m_data.value(dataSet).isEmpty())
                return 0;
            const int current = m_report.m_currentRow.value(dataSet);
            m_report.m_currentRow.insert(dataSet, 0);
            const double height = build(band, false).height;
            m_report.m_currentRow.insert(dataSet, current);
            return height;
        }
        return 0;
    }

    void printBodyBand(int b)
    {
        Band &band = page().bands[b];
        if (band.startNewPage && m_y > m_bodyTop + Epsilon) {
            finishSheet();
            startSheet();
        }
        Instance instance = build(band);
        const double overflow = m_y + instance.height - bodyBottom();
        const bool growing = sheetPage().growInsteadOfBreaking;
        const double emptyBody = bodyBottom() - m_bodyTop;
        const bool fitsEmptyPage = instance.height <= emptyBody + Epsilon;
        // A heading does not stay behind alone at the bottom of a sheet: it goes on with the
        // first band (row) after it, where both fit on a sheet.
        bool keepWithNext = false;
        if (band.keepWithNext && !growing && overflow <= Epsilon) {
            const double together = instance.height + nextBandHeight(b);
            keepWithNext = m_y + together > bodyBottom() + Epsilon && together <= emptyBody + Epsilon;
        }
        if (overflow > Epsilon && growing) {
            m_result.pages.last().sizeMm.rheight() += overflow;
        } else if ((overflow > Epsilon || keepWithNext) && m_y > m_bodyTop + Epsilon
                   && (fitsEmptyPage || !band.canSplit)) {
            finishSheet();
            startSheet();
            // Page numbers in the band refer to the sheet it lands on.
            instance = build(band, false);
        }
        if (band.canSplit && !growing) {
            while (m_y + instance.height > bodyBottom() + Epsilon) {
                const double room = bodyBottom() - m_y;
                const Instance whole = instance;
                Instance rest = splitOff(instance, room);
                if (m_y <= m_bodyTop + Epsilon && rest.height >= whole.height - Epsilon) {
                    // Something that no page can hold (a picture or a line taller than the
                    // page's body): cut off at the bottom of the body.
                    instance = clipped(whole, room);
                    break;
                }
                place(std::exchange(instance, rest), m_y, Region::Body);
                finishSheet();
                startSheet();
                refreshPageNumbers(instance);
            }
        }
        place(instance, m_y, Region::Body);
        m_y += instance.height;
    }

    // Cuts instance at cut (millimetres from its top): instance keeps what lies above the
    // cut, the result holds the rest with its top at the cut.
    static Instance splitOff(Instance &instance, double cut)
    {
        Instance head;
        Instance rest;
        QList<Placed> below;
        double growth = 0; // how much lower the rest's objects end than they did before the cut
        for (const Placed &p : std::as_const(instance.placed)) {
            const double bottom = p.top + p.height;
            if (bottom <= cut + Epsilon) {
                head.placed.append(p);
                continue;
            }
            if (p.top >= cut - Epsilon) {
                Placed moved = p;
                moved.top -= cut;
                below.append(moved);
                continue;
            }
            Placed upper = p;
            upper.height = cut - p.top;
            Placed lower = p;
            lower.top = 0;
            lower.height = bottom - cut;
            lower.piece = true;
            switch (p.object.kind) {
            case ObjectKind::Text: {
                const ReportObject &o = p.object;
                const TextSplit split =
                    splitTextMm(p.content, o.font, o.rectMm.width(), o.wordWrap, cut - p.top, o.lineSpacingMm);
                const double tailHeight =
                    textHeightMm(split.tail, o.font, o.rectMm.width(), o.wordWrap, o.lineSpacingMm);
                upper.content = split.head;
                upper.justifyLastLine = split.endsInsideParagraph;
                lower.content = split.tail;
                lower.height = std::max(lower.height, tailHeight);
                head.placed.append(upper);
                const bool boxed = o.fill.isValid() || o.frame.visible;
                if (!split.tail.isEmpty() || boxed)
                    rest.placed.append(lower);
                if (!split.tail.isEmpty()) {
                    // Objects below were pushed down by the text's own height (or by its box
                    // when it does not grow), not by how far a stretched box reaches.
                    const double ownHeight = o.autoHeight
                        ? textHeightMm(p.content, o.font, o.rectMm.width(), o.wordWrap, o.lineSpacingMm)
                        : o.rectMm.height();
                    const double pushedBy = o.stretchToBand ? ownHeight : p.height;
                    growth = std::max(growth, tailHeight - (p.top + pushedBy - cut));
                }
                break;
            }
            case ObjectKind::Shape:
                head.placed.append(upper);
                rest.placed.append(lower);
                break;
            case ObjectKind::Picture:
            case ObjectKind::Line:
            case ObjectKind::CheckBox:
                lower.height = p.height;
                rest.placed.append(lower);
                growth = std::max(growth, cut - p.top);
                break;
            }
        }
        rest.height = std::max(0.0, instance.height - cut + growth);
        for (Placed &p : below) {
            p.top += growth;
            rest.placed.append(p);
        }
        for (Placed &p : rest.placed) {
            if (p.object.stretchToBand)
                p.height = std::max(p.height, rest.height - p.top);
            rest.height = std::max(rest.height, p.top + p.height);
        }
        head.height = cut;
        instance = head;
        return rest;
    }

    // Texts that name the page number and moved whole onto the sheet just started show its
    // number, not that of the sheet the band began on.
    void refreshPageNumbers(Instance &instance)
    {
        for (Placed &p : instance.placed) {
            const ReportObject &o = p.object;
            if (o.kind == ObjectKind::Text && o.field.isEmpty() && !p.piece
                && o.text.contains(u"[Page"_s, Qt::CaseInsensitive))
                p.content = withoutMissingGlyphs(m_report.substitute(o.text), o.font);
        }
    }

    // instance with every object cut off at height.
    static Instance clipped(Instance instance, double height)
    {
        // Objects that start at or below the limit are dropped; one that crosses it keeps its top
        // and loses the height beyond it.
        QList<Placed> kept;
        for (Placed p : std::as_const(instance.placed)) {
            if (p.top >= height - Epsilon)
                continue;
            p.height = std::min(p.height, height - p.top);
            kept.append(p);
        }
        instance.placed = kept;
        instance.height = height;
        return instance;
    }

    // Runs the hooks (unless they ran for this instance already), resolves the contents and
    // applies the grow rules.
    Instance build(Band &band, bool runHooks = true)
    {
        if (runHooks && band.beforePrint)
            band.beforePrint(band, m_report);

        Instance instance;
        for (int i = 0; i < band.objects.size(); ++i) {
            if (runHooks) {
                if (m_report.beforePrintObject)
                    m_report.beforePrintObject(band.objects[i], m_report);
                if (band.objects[i].beforePrint)
                    band.objects[i].beforePrint(band.objects[i], m_report);
            }
            const ReportObject &object = band.objects[i];
            if (!object.visible)
                continue;
            Placed placed {object, QString(), object.rectMm.top(), object.rectMm.height()};
            if (!object.field.isEmpty()) {
                const QVariant value =
                    m_report.fieldValue(object.dataSet.isEmpty() ? band.dataSet : object.dataSet, object.field);
                if (object.kind == ObjectKind::CheckBox)
                    placed.object.checked = truthOf(value);
                else
                    placed.content = displayText(value);
            } else if (object.kind == ObjectKind::Text) {
                placed.content = m_report.substitute(object.text);
            }
            if (object.kind == ObjectKind::Text) {
                placed.content = withoutMissingGlyphs(placed.content, object.font);
                if (object.fitMinPointSize > 0 && !placed.content.isEmpty()) {
                    const BoxedText fitted =
                        fitToBox(placed.content, object.font, object.rectMm.width(), object.rectMm.height(),
                                 object.fitMinPointSize, object.autoHeight, object.lineSpacingMm);
                    placed.object.font = fitted.font;
                    placed.object.wordWrap = true;
                    placed.content = fitted.text;
                    placed.cut = fitted.cut;
                    placed.fitted = true;
                }
            }
            if (object.kind == ObjectKind::Text && object.autoHeight)
                placed.height = textHeightMm(placed.content, placed.object.font, object.rectMm.width(),
                                             placed.object.wordWrap, object.lineSpacingMm);
            instance.placed.append(placed);
        }

        pushDown(instance.placed);

        instance.height = band.heightMm;
        if (band.canGrow)
            for (const Placed &p : std::as_const(instance.placed))
                instance.height = std::max(instance.height, p.top + p.height);
        for (Placed &p : instance.placed)
            if (p.object.stretchToBand)
                p.height = std::max(0.0, instance.height - p.top);
        return instance;
    }

    // Objects below an object that grew move down by its growth (and by that of the objects
    // above it): an object is below another when it starts at or under the other's design
    // bottom and their columns overlap.
    static void pushDown(QList<Placed> &placed)
    {
        // Indices are sorted instead of the objects, because the list's own order is the painting
        // order and must stay.
        QList<int> order(placed.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return placed[a].object.rectMm.top() < placed[b].object.rectMm.top(); });
        // Going from top to bottom means that objects above already have their final tops, so
        // shifts add up along a chain without being summed here.
        for (int n = 0; n < order.size(); ++n) {
            Placed &current = placed[order[n]];
            const QRectF design = current.object.rectMm;
            double shift = 0;
            for (int m = 0; m < n; ++m) {
                const Placed &above = placed[order[m]];
                const QRectF aboveDesign = above.object.rectMm;
                if (aboveDesign.bottom() > design.top() + Epsilon)
                    continue;
                if (aboveDesign.right() <= design.left() + Epsilon || design.right() <= aboveDesign.left() + Epsilon)
                    continue;
                // The largest shift wins and it cannot be negative, so a text that became lower
                // pulls nothing up. A text designed from 0 to 5 that grew to 12 moves an object at
                // 6 down by 7 to 13.
                shift = std::max(shift, above.top + above.height - aboveDesign.bottom());
            }
            current.top = design.top() + shift;
        }
    }

    void place(const Instance &instance, double bandTop, Region region)
    {
        PreparedPage &sheet = m_result.pages.last();
        const double left = sheetPage().marginsMm.left();
        for (const Placed &p : instance.placed) {
            const ReportObject &o = p.object;
            const QRectF rect(left + o.rectMm.left(), bandTop + p.top, o.rectMm.width(), p.height);
            if (sheetPage().growInsteadOfBreaking)
                sheet.sizeMm.setWidth(std::max(sheet.sizeMm.width(),
                                               std::max(rect.left(), rect.right()) + sheetPage().marginsMm.right()));
            switch (o.kind) {
            case ObjectKind::Text: {
                TextItem item;
                item.name = o.name;
                item.rectMm = rect;
                item.text = p.content;
                item.cut = p.cut;
                // A clipped text keeps the whole lines its box shows and marks the cut: a line
                // sliced at the box's edge, or text the box hides, must neither print nor stay
                // in the file as invisible text.
                const bool fitsAsFitted = p.fitted && p.height >= o.rectMm.height() - Epsilon;
                if (o.clip && !item.text.isEmpty() && !fitsAsFitted) {
                    const BoxedText shown =
                        cutToBox(item.text, o.font, rect.width(), rect.height(), o.wordWrap, o.lineSpacingMm);
                    if (shown.cut) {
                        item.text = shown.text;
                        item.cut = true;
                    }
                }
                item.font = o.font;
                item.hAlign = o.hAlign;
                item.vAlign = o.vAlign;
                item.wordWrap = o.wordWrap;
                item.clip = o.clip;
                item.color = o.color;
                item.fill = o.fill;
                item.frame = o.frame;
                item.region = region;
                item.lineSpacingMm = o.lineSpacingMm;
                item.justifyLastLine = p.justifyLastLine && !item.cut;
                sheet.items.append(item);
                break;
            }
            case ObjectKind::Picture: {
                // A picture reaching past the right margin stays inside the printable area,
                // against that margin, so that a wide logo is not cut at the paper's edge.
                PictureItem item {rect, o.picture, o.keepAspect, o.center, false, o.frame, region, o.drawing};
                const double printableRight = sheet.sizeMm.width() - sheetPage().marginsMm.right();
                if (!sheetPage().growInsteadOfBreaking && rect.right() > printableRight + Epsilon
                    && rect.left() < printableRight) {
                    item.rectMm.setRight(printableRight);
                    item.alignRight = true;
                }
                sheet.items.append(item);
                break;
            }
            case ObjectKind::Shape:
                sheet.items.append(ShapeItem {rect, o.fill, o.frame, region});
                break;
            case ObjectKind::Line:
                sheet.items.append(LineItem {rect.topLeft(), rect.bottomRight(), o.color, o.lineWidthMm, region});
                break;
            case ObjectKind::CheckBox:
                sheet.items.append(CheckBoxItem {rect, o.checked, region});
                break;
            }
        }
    }

    Report &m_report;
    PreparedReport m_result;
    int m_pageIndex = 0;
    int m_sheetPageIndex = 0;
    // Top of the next body band, in millimetres from the paper's top edge.
    double m_y = 0;
    double m_bodyTop = 0;
};

// Fonts must be installed before the first run, because line breaks and text heights depend on
// them. Hooks run again in a second run, so they should give the same result when repeated.
PreparedReport Report::prepare()
{
    installReportFonts();
    // Looks for the opening of the placeholder only, which covers both of its spellings. It must
    // already stand in an object's text before the hooks run.
    bool countPages = false;
    for (const ReportPage &page : std::as_const(pages))
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                countPages = countPages || object.text.contains(u"[TotalPages"_s, Qt::CaseInsensitive);

    // The first run prints 0 as the total and serves to count the sheets; the second run then lays
    // everything out again with that count.
    m_totalPages = 0;
    PreparedReport result = Layout(*this).run();
    if (countPages) {
        m_totalPages = int(result.pages.size());
        result = Layout(*this).run();
    }
    // No page is current outside a run.
    m_page = 0;
    return result;
}

} // namespace report
