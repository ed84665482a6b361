/*
 * Builds and runs a page for one student's ratings in one school year: teacher and student marks
 * per item, free texts, goals and a chart. The constructor lays the controls out from the
 * rectangles below, and showPage then loads the record for m_pair and fills them. Texts travel
 * through m_binder, while ratings are moved by takeRating into m_record and by showRatings back
 * out. Leaving a rating box takes its text, saves pending changes and redraws the chart. Two
 * flags, m_showing and m_takingRating, keep focus changes during a load or a message from writing
 * to the record.
 */
#include "ratings/widgets/RatingPage.h"

#include "base/Messages.h"
#include "base/Session.h"
#include "ratings/Chart.h"
#include "ratings/widgets/ChartView.h"
#include "students/CarryOver.h"
#include "widgets/PageButtonBar.h"
#include "widgets/RecordBinder.h"
#include "widgets/ScreenFit.h"
#include "widgets/ScrollBoxWheel.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace RatingAreas;

namespace {

// The length is passed along because a string view need not end in a null character.
QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Places in pixels at 96 dots per inch (left, top, width, height); the page scales them.
constexpr QRect RATING_PANEL {8, 8, 430, 300};
constexpr QPoint SCALE_NOTE {4, 4};
constexpr QPoint TEACHER_HEADING {290, 4};
constexpr QPoint STUDENT_HEADING {355, 4};
constexpr int FIRST_ROW_TOP = 26;
// Row n starts at 26 + (n - 1) * 27, so row 3 starts at 80; boxes 23 high leave a gap of 4 between
// rows.
constexpr int ROW_PITCH = 27;
constexpr QRect ITEM_LABEL {4, 3, 280, 20}; // top relative to the row
constexpr QRect TEACHER_BOX {290, 0, 55, 23};
constexpr QRect STUDENT_BOX {355, 0, 55, 23};

// The development panel lies exactly over the comparison panel.
constexpr QRect DEVELOPMENT_PANEL {450, 8, 420, 200};
constexpr QRect DEVELOPMENT_EDIT {0, 18, 420, 182};
constexpr QPoint BEMERKUNG_LABEL {450, 214};
// Ends at 232 + 76 = 308, level with the bottom of the rating panel and 10 above the chart.
constexpr QRect BEMERKUNG_EDIT {450, 232, 420, 76};

constexpr QRect COMPARISON_SHOW {0, 22, 90, 25};
constexpr QRect AUSWAHL_GROUP {110, 14, 170, 52};
constexpr QPoint AUSWAHL_TEACHER {10, 24};
constexpr QPoint AUSWAHL_STUDENT {85, 24};
constexpr int FIRST_CHOICE_TOP = 80;
// The fourth choice starts at 80 + 3 * 28 = 164 and ends at 187, inside the panel's height of 200.
// A fifth would start at 192 and be cut off.
constexpr int CHOICE_PITCH = 28;
constexpr QRect CHOICE_BOX {0, 0, 120, 23};
constexpr QRect CHOICE_SWATCH {128, 0, 23, 23};

// The right-hand column (development course or comparison, and the remark) narrows to this
// on a small screen, so that the page needs no sideways scrolling.
constexpr int NARROWEST_RIGHT_COLUMN = 300;

// The chart and the goal entry span the page's width.
constexpr QRect CHART {8, 318, 1027, 300};

// One goal box: the caption serves as label and accessible name, the column as object name and
// binding. The order of the array is the order from left to right.
struct GoalField
{
    std::u16string_view caption;
    std::u16string_view column;
};
constexpr GoalField GOAL_FIELDS[] = {
    {u"Förderbereich", u"FOERDERBEREICH"},
    {u"Förderziel", u"FOERDERZIEL"},
    {u"Maßnahmen", u"MASSNAHMEN"},
    {u"Evaluation", u"EVALUATION"},
};
constexpr int GOAL_LABEL_TOP = 626;
constexpr int GOAL_BOX_TOP = 644;
constexpr int GOAL_BOX_WIDTH = 250;
constexpr int GOAL_BOX_HEIGHT = 80;
constexpr int GOAL_GAP = 9;
constexpr int GOAL_LEFT = 8;

// Room below and right of the last control, so the scrolled-to end does not cut it off.
constexpr int CONTENT_MARGIN = 8;

// Dynamic property in which each rating box carries the name of its record column. It lets
// showRatings, takeRating and takeTypedRatings treat all boxes alike, without knowing the row or
// whose rating it is.
const char *const COLUMN_PROPERTY = "ratingColumn";

const QString RATING_SCALE = u"1 = schwach … 4 = stark ausgeprägt"_s;
const QString RATING_TIP = u"1 = am schwächsten, 4 = am stärksten ausgeprägt; leer = nicht bewertet"_s;

// A null rating would read as "0", which is not a rating at all.
QString ratingText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Expects a position that is already scaled. The size comes from the text and the font at this
// moment, so a later font change needs another adjustSize.
QLabel *addLabel(QWidget *parent, const QString &text, const QPoint &at)
{
    auto *label = new QLabel(text, parent);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

RatingPage::RatingPage(Settings &settings, const Session &session, const QSqlDatabase &database, const RatingArea &area,
                       QStringList &slVergleich, ScrollBoxWheel *wheel, QWidget *parent)
    : RecordPage(settings, session, database, str(area.table), parent)
    , m_area(area)
    , m_slVergleich(slVergleich)
{
    setObjectName(u"Rating"_s + str(area.table));
    setAccessibleName(str(area.caption));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_buttons = new PageButtonBar(this);
    layout->addWidget(m_buttons);
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(u"ScrollBox"_s + str(area.table));
    m_scrollBox->setAccessibleName(str(area.caption));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setWidgetResizable(false);
    layout->addWidget(m_scrollBox);
    m_content = new QWidget(m_scrollBox);
    m_content->setObjectName(m_scrollBox->objectName() + u"Inhalt"_s);

    // buildTextPanels must run before buildComparisonPanel, because it creates the panel that the
    // latter fills.
    buildRatingPanel();
    buildTextPanels();
    buildComparisonPanel();
    buildGoalEntry();
    buildButtons();
    // The drawn widths fit the Windows font; other fonts may need wider buttons.
    ScreenFit::widenToText(m_content->findChildren<QPushButton *>());

    m_chart = new ChartView(m_content);
    m_chart->setObjectName(u"Chart"_s + str(area.table));
    m_chart->setAccessibleName(str(area.chartTitle));
    m_chart->setGeometry(scaled(CHART));

    // The development panel covers the comparison panel until "Vergleich" uncovers it.
    m_developmentPanel->raise();

    // The content's size is measured from its direct children. QRect::bottom() and right() name
    // the last pixel inside, hence the + 1. At scale 1 the chart sets the width, 8 + 1027 + 8 =
    // 1043, and the goal boxes the height, 644 + 80 + 8 = 732. The height stays as measured here;
    // only the width follows the window later.
    QRect bounds;
    for (QWidget *child : m_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        bounds |= child->geometry();
    m_contentHeight = bounds.bottom() + 1 + CONTENT_MARGIN;
    fitToWidth(bounds.right() + 1 + CONTENT_MARGIN);
    m_scrollBox->setWidget(m_content);
    // Watched only from here on, since a resize leads to fitToWidth, which needs the chart, the
    // right-hand column and the goal boxes to exist.
    m_scrollBox->viewport()->installEventFilter(this);
    if (wheel)
        wheel->install(m_scrollBox);

    setItemRows();
}

// Turns a drawn place into pixels for the session's scale. Each of the four numbers is rounded by
// itself: at 1.5, {8, 8, 430, 300} becomes {12, 12, 645, 450}. Callers that need only a point or a
// single distance wrap it in a QRect and read back topLeft() or left(); the size is then
// meaningless.
QRect RatingPage::scaled(const QRect &place) const
{
    const double s = m_session.fSkalierung;
    const auto n = [s](int v) { return int(std::lround(v * s)); };
    return {n(place.left()), n(place.top()), n(place.width()), n(place.height())};
}

void RatingPage::buildRatingPanel()
{
    m_ratingPanel = new QWidget(m_content);
    m_ratingPanel->setObjectName(u"PanelBewertung"_s);
    m_ratingPanel->setAccessibleName(u"Bewertung"_s);
    m_ratingPanel->setGeometry(scaled(RATING_PANEL));
    // The scale, above the items: what the numbers mean.
    QLabel *scale = addLabel(m_ratingPanel, RATING_SCALE, scaled(QRect(SCALE_NOTE, QSize())).topLeft());
    scale->setObjectName(u"Bewertungsskala"_s);
    addLabel(m_ratingPanel, u"Lehrer"_s, scaled(QRect(TEACHER_HEADING, QSize())).topLeft());
    addLabel(m_ratingPanel, u"Schüler"_s, scaled(QRect(STUDENT_HEADING, QSize())).topLeft());

    for (int n = 1; n <= MAX_ITEMS; ++n) {
        const int top = FIRST_ROW_TOP + (n - 1) * ROW_PITCH;
        RatingRow &row = m_rows[size_t(n - 1)];
        row.label = new QLabel(m_ratingPanel);
        row.label->setObjectName(u"Label%1"_s.arg(n));
        row.label->setGeometry(scaled(ITEM_LABEL.translated(0, top)));
        // The accessible name stays empty here because it depends on the item's label, which
        // setItemRows fills in.
        row.teacher = addRatingBox(m_ratingPanel, teacherColumn(n), QString());
        row.teacher->setGeometry(scaled(TEACHER_BOX.translated(0, top)));
        row.student = addRatingBox(m_ratingPanel, studentColumn(n), QString());
        row.student->setGeometry(scaled(STUDENT_BOX.translated(0, top)));
        row.label->setBuddy(row.teacher);
    }
}

// The width below which fitToWidth stops shrinking the page and leaves the rest to sideways
// scrolling. At scale 1 it is 450 + 300 + 8 = 758. The margin is added unscaled, as in the other
// width sums.
int RatingPage::narrowestContentWidth() const
{
    return scaled(QRect(DEVELOPMENT_PANEL.left() + NARROWEST_RIGHT_COLUMN, 0, 0, 0)).left() + CONTENT_MARGIN;
}

// Creates one editable rating box. Its value reaches the record by two routes: a pick from the
// list through activated, and typed text through the event filter when the focus leaves. post and
// leavePage also collect text that is still waiting in a box.
QComboBox *RatingPage::addRatingBox(QWidget *parent, const QString &column, const QString &accessibleName)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(column);
    box->setProperty(COLUMN_PROPERTY, column);
    box->setAccessibleName(accessibleName);
    box->setEditable(true);
    // Return must not add what was typed to the list of ratings.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QString(), u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    box->setToolTip(RATING_TIP);
    connect(box, &QComboBox::activated, this, [this, box] { takeRating(box); });
    box->installEventFilter(this);
    return box;
}

// Creates both panels of the right-hand column in the same place, then the remark below them.
// Widgets put into m_rightColumn are narrowed by fitToWidth; those in m_lockedTexts are disabled
// by setLocked. The comparison panel is only in the first list, so comparing half-years stays
// possible on a locked record.
void RatingPage::buildTextPanels()
{
    m_comparisonPanel = new QWidget(m_content);
    m_comparisonPanel->setObjectName(u"PanelVergleich"_s);
    m_comparisonPanel->setAccessibleName(u"Vergleich"_s);
    m_comparisonPanel->setGeometry(scaled(DEVELOPMENT_PANEL));

    m_developmentPanel = new QWidget(m_content);
    m_developmentPanel->setObjectName(u"PanelEntwicklungsverlauf"_s);
    m_developmentPanel->setAccessibleName(u"Entwicklungsverlauf"_s);
    m_developmentPanel->setGeometry(scaled(DEVELOPMENT_PANEL));
    m_rightColumn = {m_comparisonPanel, m_developmentPanel};
    // It covers the comparison panel, which must not show through.
    m_developmentPanel->setAutoFillBackground(true);
    auto *courseLabel = addLabel(m_developmentPanel, u"Entwicklungsverlauf"_s, {0, 0});
    auto *course = new QPlainTextEdit(m_developmentPanel);
    course->setObjectName(u"ENTWICKLUNGSVERLAUF"_s);
    course->setAccessibleName(u"Entwicklungsverlauf"_s);
    course->setGeometry(scaled(DEVELOPMENT_EDIT));
    course->setTabChangesFocus(true);
    // The edit starts at the panel's left edge, so fitToWidth can give both the same width. Left
    // out of the list, it would be cut off when the panel narrows.
    m_rightColumn.append(course);
    courseLabel->setBuddy(course);
    m_binder->bind(course, u"ENTWICKLUNGSVERLAUF"_s, ENTWICKLUNGSVERLAUF_LENGTH);
    m_lockedTexts.append(course);

    auto *remarkLabel = addLabel(m_content, u"Bemerkung"_s, scaled(QRect(BEMERKUNG_LABEL, QSize())).topLeft());
    auto *remark = new QPlainTextEdit(m_content);
    remark->setObjectName(u"BEMERKUNG"_s);
    remark->setAccessibleName(u"Bemerkung"_s);
    remark->setGeometry(scaled(BEMERKUNG_EDIT));
    remark->setTabChangesFocus(true);
    m_rightColumn.append(remark);
    remarkLabel->setBuddy(remark);
    m_binder->bind(remark, u"BEMERKUNG"_s, m_area.bemerkungLength);
    m_lockedTexts.append(remark);
}

void RatingPage::buildComparisonPanel()
{
    QFont headingFont = font();
    headingFont.setBold(true);
    auto *heading = addLabel(m_comparisonPanel, u"Vergleich"_s, {0, 0});
    heading->setFont(headingFont);
    // addLabel measured the text in the normal font; the bold one may need more room.
    heading->adjustSize();
    // Its letter differs from the chart's "anzeigen" above, which is in view at the same time.
    QPushButton *show =
        addButton(m_comparisonPanel, u"anzei&gen"_s, u"ButtonVergleichAnzeigen"_s, scaled(COMPARISON_SHOW));
    // addButton used the caption as accessible name, including the "&" that marks the shortcut
    // letter. This puts the plain word in its place.
    show->setAccessibleName(u"anzeigen"_s);
    connect(show, &QPushButton::clicked, this, &RatingPage::vergleich_anzeigen);

    auto *auswahl = new QGroupBox(u"Auswahl"_s, m_comparisonPanel);
    auswahl->setObjectName(u"RadioGroupAuswahl"_s);
    auswahl->setAccessibleName(u"Auswahl"_s);
    auswahl->setGeometry(scaled(AUSWAHL_GROUP));
    // Radio buttons with the same parent exclude each other, so this one alone is kept as a
    // member: unchecked means the student's ratings are compared.
    m_teacherChoice = new QRadioButton(u"Lehrer"_s, auswahl);
    m_teacherChoice->setObjectName(u"AuswahlLehrer"_s);
    m_teacherChoice->setAccessibleName(u"Lehrer"_s);
    m_teacherChoice->move(scaled(QRect(AUSWAHL_TEACHER, QSize())).topLeft());
    m_teacherChoice->adjustSize();
    m_teacherChoice->setChecked(true);
    auto *studentChoice = new QRadioButton(u"Schüler"_s, auswahl);
    studentChoice->setObjectName(u"AuswahlSchueler"_s);
    studentChoice->setAccessibleName(u"Schüler"_s);
    studentChoice->move(scaled(QRect(AUSWAHL_STUDENT, QSize())).topLeft());
    studentChoice->adjustSize();

    const QStringList halfYears = comparisonHalfYears(m_session.startedAt.date());
    static constexpr std::u16string_view COLOUR_NAMES[HALF_YEAR_CHOICES] = {u"rot", u"blau", u"grün", u"gelb"};
    // The position q - 1 ties a choice to its colour name, to its swatch and to its place in the
    // list that vergleich_anzeigen passes on. Changing the order in one of them would make the
    // swatches disagree with the chart.
    for (int q = 1; q <= HALF_YEAR_CHOICES; ++q) {
        const int top = FIRST_CHOICE_TOP + (q - 1) * CHOICE_PITCH;
        auto *box = new QComboBox(m_comparisonPanel);
        box->setObjectName(u"ComboBoxVergleich%1"_s.arg(q));
        box->setAccessibleName(u"Halbjahr %1 (%2)"_s.arg(q).arg(str(COLOUR_NAMES[q - 1])));
        // A half-year outside the list may be typed; it is looked up as it stands.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The blank entry lets a choice be emptied again from the list.
        box->addItem(QString());
        box->addItems(halfYears);
        box->setGeometry(scaled(CHOICE_BOX.translated(0, top)));
        m_halfYears[size_t(q - 1)] = box;

        auto *swatch = new QFrame(m_comparisonPanel);
        swatch->setObjectName(u"Farbe%1"_s.arg(q));
        swatch->setAccessibleName(str(COLOUR_NAMES[q - 1]));
        swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, Chart::barColour(q - 1));
        swatch->setPalette(p);
        swatch->setGeometry(scaled(CHOICE_SWATCH.translated(0, top)));
    }
}

// Creates the goal boxes all at the same left edge; fitToWidth spreads them across the page in the
// order of m_goalFields. Only their top and height from here last.
void RatingPage::buildGoalEntry()
{
    for (const GoalField &field : GOAL_FIELDS) {
        const QString caption = str(field.caption);
        auto *label = addLabel(m_content, caption, scaled(QRect(GOAL_LEFT, GOAL_LABEL_TOP, 0, 0)).topLeft());
        auto *box = new QPlainTextEdit(m_content);
        box->setObjectName(str(field.column));
        box->setAccessibleName(caption);
        box->setGeometry(scaled(QRect(GOAL_LEFT, GOAL_BOX_TOP, GOAL_BOX_WIDTH, GOAL_BOX_HEIGHT)));
        box->setTabChangesFocus(true);
        label->setBuddy(box);
        m_binder->bind(box, str(field.column));
        m_lockedTexts.append(box);
        m_goalFields.append({label, box});
    }
}

void RatingPage::buildButtons()
{
    connect(m_buttons->add(u"Speichern"_s, u"ButtonSpeichern"_s), &QPushButton::clicked, this, [this] { post(); });
    connect(m_buttons->add(u"Abbruch"_s, u"ButtonAbbruch"_s), &QPushButton::clicked, this, &RatingPage::cancel);
    m_buttons->addGap();
    connect(m_buttons->add(u"Übernahme Vorjahr"_s, u"ButtonUebernahme"_s), &QPushButton::clicked, this,
            &RatingPage::takeOverPreviousYear);
    m_buttons->addGap();
    QPushButton *anzeigen = m_buttons->add(u"anzeigen"_s, u"ButtonAnzeigen"_s);
    anzeigen->setToolTip(u"Die Grafik aus den Bewertungen zeichnen"_s);
    connect(anzeigen, &QPushButton::clicked, this, &RatingPage::Grafik_anzeigen);
    QPushButton *druck = m_buttons->add(u"Druck"_s, u"ButtonDruck"_s);
    // Printing is requested only if saveBeforePrinting agrees; otherwise the click ends there.
    connect(druck, &QPushButton::clicked, this, [this] {
        if (saveBeforePrinting())
            emit printRequested(QString());
    });
    addPrintButton(druck);
    QPushButton *vergleich = m_buttons->add(u"Vergleich"_s, u"ButtonVergleich"_s);
    vergleich->setToolTip(u"Halbjahre vergleichen oder den Entwicklungsverlauf zeigen"_s);
    connect(vergleich, &QPushButton::clicked, this, &RatingPage::toggleDevelopmentPanel);
}

// Unlike the build methods' constants, place must already be scaled. The caption also becomes the
// accessible name, so a caption with "&" needs that name set again afterwards.
QPushButton *RatingPage::addButton(QWidget *parent, const QString &caption, const QString &name, const QRect &place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setGeometry(place);
    return button;
}

// Items count from 1, as in the column names, while m_rows counts from 0. A number out of range
// gives nullptr, and so it does in the three look-ups below.
QLabel *RatingPage::itemLabel(int item) const
{
    return item >= 1 && item <= MAX_ITEMS ? m_rows[size_t(item - 1)].label : nullptr;
}

QComboBox *RatingPage::teacherRating(int item) const
{
    return item >= 1 && item <= MAX_ITEMS ? m_rows[size_t(item - 1)].teacher : nullptr;
}

QComboBox *RatingPage::studentRating(int item) const
{
    return item >= 1 && item <= MAX_ITEMS ? m_rows[size_t(item - 1)].student : nullptr;
}

QComboBox *RatingPage::halfYearChoice(int choice) const
{
    return choice >= 1 && choice <= HALF_YEAR_CHOICES ? m_halfYears[size_t(choice - 1)] : nullptr;
}

// Labels depend on the STUFE of the current pair, so showPage calls this for each record it loads.
// With five labels, rows 1 to 5 are shown and the rest are hidden. Hidden boxes still exist and
// still take part in showRatings and takeTypedRatings.
void RatingPage::setItemRows()
{
    const QStringList labels = pageLabels(m_area, m_pair.masterData.STUFE);
    for (int n = 1; n <= MAX_ITEMS; ++n) {
        const RatingRow &row = m_rows[size_t(n - 1)];
        const bool shown = n <= labels.size();
        const QString label = shown ? labels.at(n - 1) : QString();
        row.label->setText(label);
        row.teacher->setAccessibleName((label + u" Lehrer"_s).trimmed());
        row.student->setAccessibleName((label + u" Schüler"_s).trimmed());
        row.label->setVisible(shown);
        row.teacher->setVisible(shown);
        row.student->setVisible(shown);
    }
}

// Copies the buffered ratings into the boxes and overwrites typed text not yet taken, so text
// worth keeping has to go through takeTypedRatings first.
void RatingPage::showRatings()
{
    for (const RatingRow &row : m_rows) {
        for (QComboBox *box : {row.teacher, row.student}) {
            const QSignalBlocker blocker(box);
            box->setEditText(ratingText(m_record.value(box->property(COLUMN_PROPERTY).toString())));
        }
    }
}

// Disabling the rating panel covers its boxes; the texts lie outside it and are switched one by
// one. The comparison controls and the button bar are left alone.
void RatingPage::setLocked(bool locked)
{
    m_ratingPanel->setEnabled(!locked);
    for (QWidget *text : m_lockedTexts)
        text->setEnabled(!locked);
}

void RatingPage::showPage()
{
    // A pending edit belongs to the pair it was made for; the look-up below would drop it.
    if (!leaveBeforeLoading())
        return;
    // Hiding or disabling a focused drop-down moves the focus away from it; by then the
    // buffer holds the new record, and the old text on screen must not be taken into it.
    m_showing = true;
    // Without a record the page is locked and the message shown, but the item rows, the half-year
    // choices and the chart stay as they were.
    const Outcome<bool> shown = m_record.findOrCreate(m_pair.SCHUELER_ID, m_pair.SCHULJAHR);
    const bool found = shown.ok();
    if (found) {
        setItemRows();
        for (QComboBox *box : m_halfYears) {
            // A typed half-year may have no list entry behind it, so the text is cleared as well
            // as the index.
            box->setCurrentIndex(-1);
            box->clearEditText();
        }
    }
    setLocked(!found || m_pair.masterData.GESPERRT);
    m_binder->refresh();
    showRatings();
    // Ends only after showRatings, when boxes and buffer agree again. Cleared earlier, a focus
    // change could write the previous record's text into the new one.
    m_showing = false;
    if (!found) {
        Messages::show(shown);
        return;
    }
    // Besides drawing the new record, this empties the comparison list left from the previous one.
    Grafik_anzeigen();
}

bool RatingPage::post()
{
    // A box that still has the focus has not handed over its text yet. A refused rating is put
    // back to its former value with a message and does not stop the other values from being saved.
    takeTypedRatings();
    return RecordPage::post();
}

void RatingPage::showStored()
{
    showRatings();
    Grafik_anzeigen();
}

void RatingPage::leavePage()
{
    // Must come before the base class handles leaving, or text in a box that still has the focus
    // would not yet be in the record.
    takeTypedRatings();
    DataPage::leavePage();
}

// Moves one box's text into the record. A refused text leaves the record untouched, restores the
// box and returns false. True also covers the cases where nothing is done: no active record, or a
// call made while a refusal is being reported.
bool RatingPage::takeRating(QComboBox *box)
{
    if (m_takingRating || m_record.state() == Record::State::Inactive)
        return true;
    const QString column = box->property(COLUMN_PROPERTY).toString();
    const Outcome<QVariant> parsed = parseRating(box->currentText());
    if (!parsed) {
        // The message can take the focus from a box, which would lead back here through
        // leaveRating. The flag holds until the message is closed.
        m_takingRating = true;
        {
            const QSignalBlocker blocker(box);
            box->setEditText(ratingText(m_record.value(column)));
        }
        Messages::show(parsed);
        m_takingRating = false;
        return false;
    }
    const QVariant &value = parsed.value();
    m_record.setValue(column, value);
    // Shown as stored: " 3" becomes "3".
    const QSignalBlocker blocker(box);
    box->setEditText(ratingText(value));
    return true;
}

bool RatingPage::takeTypedRatings()
{
    // Only boxes whose text differs from the record are taken: with 2 stored, "3" is taken and "2"
    // is skipped; with null stored, an empty box is skipped. takeRating stands left of && so that
    // the remaining boxes are still taken after one was refused.
    bool allTaken = true;
    for (const RatingRow &row : m_rows)
        for (QComboBox *box : {row.teacher, row.student})
            if (box->currentText() != ratingText(m_record.value(box->property(COLUMN_PROPERTY).toString())))
                allTaken = takeRating(box) && allTaken;
    return allTaken;
}

// Runs when the focus really leaves a rating box. Grafik_anzeigen saves pending changes before
// drawing, so a changed rating is stored at this point and not only with "Speichern".
void RatingPage::leaveRating(QComboBox *box)
{
    // The first flag means a refusal is being reported, the second that showPage is exchanging the
    // record; in both cases the text on screen must not be taken.
    if (m_takingRating || m_showing)
        return;
    takeRating(box);
    Grafik_anzeigen();
}

// Serves two kinds of watched objects, the scroll area's viewport and the rating boxes. It only
// reacts to events and passes each one on to the base class.
bool RatingPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_scrollBox->viewport())
        fitToWidth(m_scrollBox->viewport()->width());
    if (event->type() == QEvent::FocusOut) {
        // Null for a watched object that is not a drop-down, such as the viewport.
        auto *box = qobject_cast<QComboBox *>(watched);
        // Opening the list moves the focus into the popup without leaving the drop-down, and
        // so does a box or another window that takes the focus: it comes back from there.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (box && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leaveRating(box);
    }
    return DataPage::eventFilter(watched, event);
}

// Draws the current record's teacher and student ratings, reading the buffer and not the boxes. If
// a pending edit cannot be saved, the old chart stays. Afterwards the chart no longer counts as a
// comparison.
void RatingPage::Grafik_anzeigen()
{
    // Looking the record up ends a pending edit: what was changed is saved before it is drawn.
    if (hasPendingChanges() && !post())
        return;
    if (m_record.state() == Record::State::Inactive)
        return;
    const QStringList labels = chartLabels(m_area, m_pair.masterData.STUFE);
    QVariantList teacher;
    QVariantList student;
    // The columns are numbered from 1 in the order of the chart labels, so values and labels line
    // up; a missing rating is passed on as it is.
    for (int n = 1; n <= labels.size(); ++n) {
        teacher.append(m_record.value(teacherColumn(n)));
        student.append(m_record.value(studentColumn(n)));
    }
    // An empty list marks the chart as the teacher and student one; chartSnapshot hands the list
    // on together with the data.
    m_slVergleich.clear();
    m_chart->setData(Chart::teacherAndStudent(str(m_area.chartTitle), labels, teacher, student),
                     {u"Lehrer"_s, u"Schüler"_s});
}

// Draws the chosen half-years of this student side by side, for the teacher's or the student's
// ratings. The values are fetched through the database connection, not from m_record.
void RatingPage::vergleich_anzeigen()
{
    const QStringList labels = chartLabels(m_area, m_pair.masterData.STUFE);
    // Empty choices are kept in the list, because the position decides the colour: with only the
    // first and third filled, the third is still green.
    QStringList choices;
    for (QComboBox *box : m_halfYears)
        choices.append(box->currentText());
    m_slVergleich = choices;
    const Outcome<Chart::Data> data =
        Chart::comparison(m_db, str(m_area.table), m_pair.SCHUELER_ID, str(m_area.chartTitle), labels,
                          m_teacherChoice->isChecked(), choices);
    if (Messages::show(data))
        m_chart->setData(data.value(), choices);
}

// Describes the chart as last drawn, not the ratings as they stand now; both getters of the view
// return what setData received.
ChartSnapshot RatingPage::chartSnapshot() const
{
    return {str(m_area.table), m_chart->data(), m_slVergleich};
}

// Asks first, with "No" as the default. The outcome is reported in either case, but only copied
// data makes the page load again, since the controls do not yet show what was copied.
void RatingPage::takeOverPreviousYear()
{
    if (!Messages::ask(u"Wollen Sie die Daten aus dem Vorjahr übernehmen?"_s, Messages::Answer::No))
        return;
    const CarryOver::Result result =
        CarryOver::uebernehme_vorjahr2(m_record, m_db, m_pair.SCHUELER_ID, m_pair.SCHULJAHR);
    Messages::show(result.outcome);
    if (result.copied)
        showPage();
}

// Fits the content to the given width, but not below narrowestContentWidth. Called with the
// natural width during construction and with the viewport's width on each resize. Positions come
// from the constants each time, so repeated calls do not add up rounding errors.
void RatingPage::fitToWidth(int room)
{
    const int width = std::max(room, narrowestContentWidth());
    // The right-hand column keeps its drawn width where there is room and narrows where not.
    const QRect drawnColumn = scaled(DEVELOPMENT_PANEL);
    // At scale 1 a width of 1043 leaves 1043 - 8 - 450 = 585, so the column keeps its 420. At 800
    // it narrows to 342, and at the minimum of 758 to 300.
    const int columnWidth = std::min(drawnColumn.width(), width - CONTENT_MARGIN - drawnColumn.left());
    for (QWidget *part : std::as_const(m_rightColumn))
        part->resize(columnWidth, part->height());

    const QRect chart = scaled(CHART);
    m_chart->resize(width - CONTENT_MARGIN - chart.left(), chart.height());

    // The four goal boxes share the width in equal parts.
    const int left = scaled(QRect(GOAL_LEFT, 0, 0, 0)).left();
    const int gap = scaled(QRect(GOAL_GAP, 0, 0, 0)).left();
    const int count = int(m_goalFields.size());
    // One gap is added because the last box gives up a gap on its right like the others. At scale
    // 1 and width 1043 the span is 1036, so boxes start at 8, 267, 526 and 785, each 250 wide.
    const int span = width - CONTENT_MARGIN - left + gap;
    for (int i = 0; i < count; ++i) {
        const auto &[label, box] = m_goalFields.at(i);
        // Edges are computed from the whole span, not by adding up a rounded width, so the
        // remainder is spread: a span of 1038 gives widths of 250, 251, 250 and 251, and the gaps
        // stay equal.
        const int x = left + i * span / count;
        label->move(x, label->y());
        box->setGeometry(x, box->y(), left + (i + 1) * span / count - gap - x, box->height());
    }
    m_content->resize(width, m_contentHeight);
}

// The comparison panel is not hidden itself, only covered, so the first press uncovers it and the
// next covers it again. isHidden() asks for the panel's own state and does not depend on whether
// the page is on screen, as isVisible() would.
void RatingPage::toggleDevelopmentPanel()
{
    m_developmentPanel->setHidden(!m_developmentPanel->isHidden());
}
