#pragma once

#include "reports/engine/Prepared.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The report model: pages of bands in millimetres, holding text, picture, rectangle, line
// and check-box objects, with named variables and data sets. A form is a function that
// builds a Report from its layout table and a fill function that sets variables, binds
// rows and adjusts objects; prepare() lays it out into prepared pages that every output
// (PDF, printer, preview, RTF, the composite) consumes.
namespace report {

class Report;

enum class ObjectKind { Text, Picture, Shape, Line, CheckBox };

// One object of a band. Positions are millimetres from the band's top-left corner.
struct ReportObject
{
    QString name;
    ObjectKind kind = ObjectKind::Text;
    QRectF rectMm; // a line runs from the top-left to the bottom-right corner
    bool visible = true;

    // Text. The text may hold [NAME] references to variables and the built-ins [Date],
    // [Page], [Page#] and [TotalPages]. With a field, the text is the field's value in the
    // current row, taken as it is (no references are resolved in it).
    QString text;
    QString field;
    QString dataSet; // the data set of field; empty: the one of the band
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clip = true;
    QColor color = Qt::black;
    QColor fill; // invalid: no fill (text and rectangle)
    Frame frame; // rectangles get a visible frame from shape()
    double lineSpacingMm = 0; // extra space below every line of the text
    bool autoHeight = false; // takes the height its text needs, below or beyond rectMm
    // Above 0: a text too long for its box at its font's size takes a smaller size, down to
    // this one, before it is cut or (with autoHeight) grows; see fitToBox().
    double fitMinPointSize = 0;
    bool stretchToBand = false; // reaches down to the bottom of its band as printed

    // Picture: a raster image, or a vector drawing (which wins when both are set)
    QImage picture;
    VectorPicture drawing;
    bool keepAspect = true;
    bool center = false;

    // Line
    double lineWidthMm = 0.2;

    // Check box: checked, or the truth of field when one is set
    bool checked = false;

    // Called with the object just before each time it is printed; it may change the
    // object (which keeps the change, as every template does), variables and other objects.
    std::function<void(ReportObject &object, Report &report)> beforePrint;
};

// Builders, so that a layout reads like a table.
ReportObject text(const QString &name, const QRectF &rectMm, const QString &text, const FontSpec &font = {},
                  HAlign align = HAlign::Left);
ReportObject fieldText(const QString &name, const QRectF &rectMm, const QString &field, const FontSpec &font = {},
                       HAlign align = HAlign::Left);
ReportObject picture(const QString &name, const QRectF &rectMm, bool keepAspect = true);
ReportObject shape(const QString &name, const QRectF &rectMm, const QColor &fill = {});
// A horizontal line of the given length.
ReportObject hline(const QString &name, double leftMm, double topMm, double lengthMm, double widthMm = 0.2);
ReportObject checkBox(const QString &name, const QRectF &rectMm, const QString &field = {});

FontSpec arial(double pointSize, bool bold = false);

enum class BandKind {
    PageHeader, // top of every page of its report page
    Title, // once, at the start of its report page
    MasterData, // once per row of its data set
    Footer, // once, after the rows (also when there are none)
    Summary, // once, at the end of its report page
    PageFooter, // bottom of every page of its report page
};

struct Band
{
    QString name;
    BandKind kind = BandKind::Title;
    double heightMm = 0;
    bool canGrow = false; // grows with its tallest object (auto height pushes others down)
    bool startNewPage = false; // begins a new page unless the page is still empty
    // A band that fits on no page whole continues over the following pages: a band that
    // fits on an empty page still moves there whole; else it is cut at the bottom of the
    // page's body. Texts are cut between their laid-out lines, rectangles at the cut;
    // pictures, check boxes and lines that cross the cut move to the next page, and every
    // object below the cut moves down by what the cut added above it.
    bool canSplit = false;
    // A heading: when the first instance of the band after it (a data band's first row) would
    // not fit on the sheet behind it, it begins the next sheet together with that band.
    bool keepWithNext = false;
    QString dataSet; // MasterData: the rows it repeats for
    QList<ReportObject> objects;

    // Called with the band before each time it is printed (after the row is current).
    std::function<void(Band &band, Report &report)> beforePrint;
};

// A band without hooks; set canGrow, dataSet and the rest on the result.
Band makeBand(const QString &name, BandKind kind, double heightMm, const QList<ReportObject> &objects = {});

// A page of the template: its paper and its bands. Each visible report page starts on a
// new sheet (unless it follows on the sheet before) and continues over as many sheets as its
// bands need; with growInsteadOfBreaking it stays on one sheet that grows taller for a band
// that does not fit (and wider for an object beyond the right margin), so a form keeps its
// one sheet whatever its texts hold.
struct ReportPage
{
    QString name;
    QSizeF sizeMm {210, 297}; // as printed: landscape has the larger width
    QMarginsF marginsMm {10, 10, 10, 10};
    bool visible = true;
    bool growInsteadOfBreaking = false;
    // Begins on the sheet where the report page before it ended, below its last band, with
    // that sheet's header and footer, as long as its bands fit there; else on a new sheet.
    bool followsOnSheet = false;
    QList<Band> bands;

    static ReportPage a4Portrait(const QString &name, double marginMm = 10);
    static ReportPage a4Landscape(const QString &name, double marginMm = 10);
};

using Row = QHash<QString, QVariant>; // field name (upper case) → value

class Report
{
public:
    explicit Report(const QString &title = {});

    QString title;
    QList<ReportPage> pages;

    // Variables; names are compared without regard to case.
    void setVariable(const QString &name, const QString &value);
    void setFlag(const QString &name, bool value);
    QVariant variable(const QString &name) const; // invalid when never set
    bool flag(const QString &name) const; // false when never set

    // Replaces every [NAME] by the variable's text or the built-in's value, in one pass:
    // inserted values are never looked at again. Unknown names stay as written.
    QString substitute(const QString &text) const;

    // Objects and bands by name (first match over all pages), nullptr when there is none.
    ReportObject *findObject(const QString &name);
    Band *findBand(const QString &name);
    ReportPage *findPage(const QString &name);

    // Data sets: the rows a MasterData band repeats for; objects outside such a band read
    // the first row. Field names are compared without regard to case.
    void setRows(const QString &dataSet, const QList<Row> &rows);
    QList<Row> rows(const QString &dataSet) const;
    // The value of a field in the data set's current row (invalid without rows).
    QVariant fieldValue(const QString &dataSet, const QString &field) const;

    // Called for every object just before it is printed, before its own hook.
    std::function<void(ReportObject &object, Report &report)> beforePrintObject;

    // The date printed for [Date]; today unless set.
    void setPrintDate(const QDate &date) { m_printDate = date; }

    // Lays out every visible report page and returns the pages. A report that shows
    // [TotalPages] is laid out twice (hooks run in both passes) so the count is known.
    PreparedReport prepare();

private:
    friend class Layout;

    QHash<QString, QVariant> m_variables; // keys upper case
    QHash<QString, QList<Row>> m_data; // keys upper case
    QHash<QString, int> m_currentRow; // keys upper case
    QDate m_printDate;
    // Page numbers while laying out.
    int m_page = 0;
    int m_totalPages = 0;
};

// Text of a value as reports print it: dates dd.MM.yyyy, null as empty.
QString displayText(const QVariant &value);

// A value set apart from the text around it when it holds right-to-left letters (between the
// Unicode isolates FSI and PDI), so that a name written right to left cannot move the German
// words and numbers beside it; other values come back as they are. Every variable inserted
// into a text is isolated so; a form that joins a name with other words in one value
// isolates the name itself.
QString isolated(const QString &value);

} // namespace report
