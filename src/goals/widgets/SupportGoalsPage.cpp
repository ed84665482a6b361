/*
 * Builds twelve year tabs once and refills one of them with goal rows whenever a year is chosen.
 * The constructor creates the tabs with their date fields and print buttons; showPage then
 * captions them, picks the tab of the current half-year, builds its rows and loads the signature
 * date. A later tab change reaches the same row builder through PageControl5Change. The builder
 * takes the school year from the tab's caption, so captions have to be set before rows are built.
 * Rows exist for one tab at a time, in five parallel lists indexed by row number.
 */
#include "goals/widgets/SupportGoalsPage.h"

#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "goals/GoalCollection.h"
#include "students/MasterData.h"
#include "widgets/DateField.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The top strip of one year tab: where its label "Unterschriftsdatum", date picker and
// button "Druck" sit, in pixels at 96 dots per inch.
struct YearTabLayout
{
    const char16_t *scrollBox;
    const char16_t *label;
    QPoint labelAt;
    int pickerLeft;
    const char16_t *button;
    int buttonLeft;
};

constexpr YearTabLayout YEAR_TAB_LAYOUT[SupportGoalsPage::YEAR_TABS] = {
    {u"Scrollbox19", u"Label207", {2, 8}, 100, u"Button19", 243},
    {u"ScrollBox20", u"Label206", {2, 7}, 100, u"Button22", 236},
    {u"ScrollBox21", u"Label205", {2, 8}, 100, u"Button25", 244},
    {u"ScrollBox22", u"Label204", {2, 7}, 100, u"Button31", 244},
    {u"ScrollBox23", u"Label203", {2, 8}, 100, u"Button28", 243},
    {u"ScrollBox24", u"Label202", {2, 8}, 100, u"Button34", 243},
    {u"ScrollBox25", u"Label201", {2, 7}, 100, u"Button37", 243},
    {u"ScrollBox26", u"Label200", {2, 7}, 100, u"Button40", 243},
    {u"ScrollBox27", u"Label208", {2, 7}, 100, u"Button43", 243},
    {u"ScrollBox28", u"Label209", {2, 8}, 100, u"Button46", 252},
    {u"ScrollBox29", u"Label210", {3, 8}, 101, u"Button49", 243},
    {u"ScrollBox30", u"Label211", {2, 7}, 100, u"Button52", 244},
};

constexpr int STRIP_TOP = 3;
constexpr QSize PICKER_SIZE {130, 21};
constexpr QSize BUTTON_SIZE {82, 25};

// Goal rows: pitch and offsets at 96 dots per inch; the boxes keep their size at any scale.
constexpr int ROW_PITCH = 108;
constexpr int ROWS_TOP = 33;
// The offset and the box height add up to the pitch, 19 + 89 = 108, so at scale 1 the boxes of a
// row end where the next row begins.
constexpr int BOX_TOP = 19;
constexpr int BOX_LEFTS[] = {3, 200, 400, 600};
constexpr QSize BOX_SIZE {185, 89};
constexpr int HEADING_POINT_SIZE = 12;

// The years the tabs show while the student's start of compulsory schooling is unknown.
constexpr int FALLBACK_START = 10;

// Halves go to the even neighbour (the default rounding mode of the floating-point unit).
int R(double x)
{
    // 2.5 gives 2 and 3.5 gives 4, so a label at left 2 stays at 2 under a scale of 1.25.
    return int(std::nearbyint(x));
}

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

QString twoDigits(int n)
{
    return u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

// A start of 15 gives "2015/16" for the first tab and "2026/27" for the twelfth; a start of 9
// gives "2009/10", with its leading zero kept.
QStringList captionsFrom(int y)
{
    QStringList captions;
    for (int k = 0; k < SupportGoalsPage::YEAR_TABS; ++k)
        captions.append(u"20"_s + twoDigits(y + k) + u'/' + twoDigits(y + k + 1));
    return captions;
}

// The scroll box scrolls over everything placed on its content.
void fitContent(QWidget *content)
{
    // QRect::right() is left + width - 1, hence the + 1 below: a last box at 600 with width 185
    // has its right at 784 and makes the content 785 wide. Hidden children are not counted.
    const QRect used = content->childrenRect();
    content->resize(used.right() + 1, used.bottom() + 1);
}

} // namespace

SupportGoalsPage::SupportGoalsPage(Settings &settings, const Session &session, const QSqlDatabase &database,
                                   QWidget *parent)
    : DataPage(settings, session, database, parent)
{
    setObjectName(u"Foerderziele"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_yearTabs = new QTabWidget(this);
    m_yearTabs->setObjectName(u"PageControl5"_s);
    m_yearTabs->setAccessibleName(u"Förderziele"_s);
    layout->addWidget(m_yearTabs);
    for (int k = 0; k < YEAR_TABS; ++k)
        buildYearTab(k);
    // Connected only after the loop, because adding the first tab makes it current and emits
    // currentChanged, which would build rows while the tabs have no captions.
    connect(m_yearTabs, &QTabWidget::currentChanged, this, &SupportGoalsPage::PageControl5Change);
}

// Has to be called with ascending index: addTab appends, and only that order keeps the tab's
// position, its array slot and its number FIRST_TAB + index in step.
void SupportGoalsPage::buildYearTab(int index)
{
    const YearTabLayout &place = YEAR_TAB_LAYOUT[index];
    const double s = m_session.fSkalierung;
    const auto scaled = [s](QRect r) {
        return QRect(R(r.left() * s), R(r.top() * s), R(r.width() * s), R(r.height() * s));
    };

    auto *sheet = new QWidget;
    sheet->setObjectName(u"TabSheet%1"_s.arg(FIRST_TAB + index));
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);

    auto *box = new QScrollArea(sheet);
    box->setObjectName(text(place.scrollBox));
    box->setWidgetResizable(false);
    sheetLayout->addWidget(box);
    auto *content = new QWidget;
    content->setObjectName(text(place.scrollBox) + u"Inhalt"_s);
    box->setWidget(content);

    auto *label = new QLabel(u"Unterschriftsdatum"_s, content);
    label->setObjectName(text(place.label));
    label->move(scaled(QRect(place.labelAt, QSize())).topLeft());
    label->adjustSize();

    auto *picker = new DateField(content);
    picker->setObjectName(u"FZDateTimePicker%1"_s.arg(index + 1));
    picker->setAccessibleName(u"Unterschriftsdatum"_s);
    // At scale 1 a label at 2 that is 110 wide ends at 111, so push becomes 111 + 4 - 100 = 15:
    // the picker moves to 115 and a button at 243 to 258. A label ending at 96 or before leaves
    // both in place.
    QRect pickerPlace = scaled(QRect(QPoint(place.pickerLeft, STRIP_TOP), PICKER_SIZE));
    // A font wider than the one the strip was drawn for pushes picker and button right
    // instead of hiding the end of the label.
    const int push = std::max(0, label->geometry().right() + 4 - pickerPlace.left());
    picker->setGeometry(pickerPlace.translated(push, 0));
    label->setBuddy(picker);
    connect(picker, &DateField::valueChanged, this, [this, picker] { FZDateTimePicker8Change(picker); });

    auto *button = new QPushButton(u"Druck"_s, content);
    button->setObjectName(text(place.button));
    button->setGeometry(scaled(QRect(QPoint(place.buttonLeft, STRIP_TOP), BUTTON_SIZE)).translated(push, 0));
    connect(button, &QPushButton::clicked, this, &SupportGoalsPage::Button19Click);
    addPrintButton(button);

    fitContent(content);

    m_scrollBoxes[std::size_t(index)] = box;
    m_pickers[std::size_t(index)] = picker;
    m_buttons[std::size_t(index)] = button;
    m_yearTabs->addTab(sheet, QString());
}

bool SupportGoalsPage::validStart(const QString &schulpflichtbeginn)
{
    return schulpflichtbeginn.size() == 7 && schulpflichtbeginn.startsWith(u'2');
}

QStringList SupportGoalsPage::captionsFor(const QString &schulpflichtbeginn)
{
    return captionsFrom(validStart(schulpflichtbeginn) ? schulpflichtbeginn.mid(2, 2).toInt() : FALLBACK_START);
}

// For a start of "2015/16" the half-year "2020/21-2" gives 20 - 15 + 19 = 24, the sixth tab,
// captioned 2020/21. A half-year beginning in 2030 would give 34 and is held at 30.
int SupportGoalsPage::tabFor(const QString &schulpflichtbeginn, const QString &schuljahr)
{
    const int y = schulpflichtbeginn.mid(2, 2).toInt();
    const int c = schuljahr.mid(2, 2).toInt();
    // A half-year before the start of compulsory schooling has no tab of its own: it
    // shows the first.
    return std::clamp(c - y + FIRST_TAB, FIRST_TAB, FIRST_TAB + YEAR_TABS - 1);
}

void SupportGoalsPage::showPage()
{
    Record schueler(m_db, u"SCHUELER"_s);
    if (!Messages::show(schueler.loadById(m_pair.SCHUELER_ID)))
        return;
    const QString start = schueler.value(u"SCHULPFLICHTBEGINN").toString();
    const QStringList captions = captionsFor(start);
    // Captioning and choosing the tab here is not the user's choice of a tab: the rows
    // follow below.
    const QSignalBlocker quiet(m_yearTabs);
    for (int k = 0; k < YEAR_TABS; ++k)
        m_yearTabs->setTabText(k, captions.at(k));

    // The tabs already carry the fallback captions from 2010/11 on. Without a start no tab can be
    // worked out for the current half-year, so rows left from an earlier display are removed.
    if (!validStart(start)) {
        Messages::information(u"Bitte legen Sie das Schulpflichtsbeginnjahr für den Schüler fest"_s);
        removeRows();
        return;
    }

    const int t = tabFor(start, m_pair.SCHULJAHR);
    // With the signals blocked this does not reach PageControl5Change, so the rows are built by
    // the call below. That call also covers another student whose tab is the one already current,
    // where no change would be signalled anyway.
    m_yearTabs->setCurrentIndex(t - FIRST_TAB);
    erstelle_Foerderziele(t);
    loadSignatureDate(datePicker(t));
}

// The picker's valueChanged leads to a handler that posts to the database, so without the blocker
// loading a date would write it straight back.
void SupportGoalsPage::loadSignatureDate(DateField *picker)
{
    Record stammdaten(m_db, u"STAMMDATEN"_s);
    if (!Messages::show(stammdaten.loadByPair(m_pair.SCHUELER_ID, m_pair.SCHULJAHR)))
        return;
    const QDate date = stammdaten.value(u"FOERDER_DATUM").toDate();
    // Showing the stored date is no change of it.
    const QSignalBlocker quiet(picker);
    picker->setValue(date);
}

void SupportGoalsPage::PageControl5Change(int index)
{
    if (index < 0)
        return;
    erstelle_Foerderziele(index + FIRST_TAB);
}

void SupportGoalsPage::FZDateTimePicker8Change(DateField *picker)
{
    // The signature date belongs to the current half-year, whichever year tab shows it.
    Record stammdaten(m_db, u"STAMMDATEN"_s);
    if (!Messages::show(MasterData::Stammdaten_showExecute(stammdaten, m_db, m_settings, m_session, m_pair)))
        return;
    const QDate date = picker->value();
    // An invalid date is written as a null of type QDate, so an emptied picker clears the stored
    // date.
    stammdaten.setValue(u"FOERDER_DATUM", date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>()));
    Messages::show(stammdaten.post());
}

void SupportGoalsPage::Button19Click()
{
    // All twelve buttons end here. The year comes not from the button but from the last run of
    // erstelle_Foerderziele, which follows the tab shown.
    emit printRequested(m_foerderzielJahr);
}

QWidget *SupportGoalsPage::rowParent(int tabjahr) const
{
    return scrollBox(tabjahr)->widget();
}

// Deleting a widget also takes it out of its parent, so the next fitContent no longer counts it.
// The loop runs over LaArray and uses the same index in the other four lists, so a heading and its
// four boxes must be created together.
void SupportGoalsPage::removeRows()
{
    for (qsizetype i = 0; i < LaArray.size(); ++i) {
        delete LaArray.at(i);
        delete RiArray_FB.at(i);
        delete RiArray_FZ.at(i);
        delete RiArray_Ma.at(i);
        delete RiArray_Ev.at(i);
    }
    delete m_noGoals;
    m_noGoals = nullptr;
    LaArray.clear();
    RiArray_FB.clear();
    RiArray_FZ.clear();
    RiArray_Ma.clear();
    RiArray_Ev.clear();
}

void SupportGoalsPage::erstelle_Foerderziele(int tabjahr)
{
    // Comes before the range check, so a number outside 19 to 30 leaves no rows instead of those
    // of another year.
    removeRows();
    if (tabjahr < FIRST_TAB || tabjahr >= FIRST_TAB + YEAR_TABS)
        return;
    // The caption doubles as the query key: collectGoals appends "-1" and "-2" to it and compares
    // the result with SCHULJAHR, so captions in another format would find no goals.
    m_foerderzielJahr = m_yearTabs->tabText(tabjahr - FIRST_TAB);

    const GoalQuery query = currentGoalQuery(m_settings, m_pair, m_foerderzielJahr);
    // The page reports nothing: a database that cannot be read shows no goals.
    const Outcome<QList<GoalRow>> collected = collectGoals(m_db, query, screenGoalOptions());
    const QList<GoalRow> rows = collected ? collected.value() : QList<GoalRow>();

    for (int zeile = 0; zeile < rows.size(); ++zeile) {
        const GoalRow &row = rows.at(zeile);
        FZ_create_La(zeile, tabjahr, row.heading);
        FZ_create_Ri(zeile, tabjahr);
        const QString texts[] = {row.FOERDERBEREICH, row.FOERDERZIEL, row.MASSNAHMEN, row.EVALUATION};
        static const QString COLUMNS[] = {u"Förderbereich"_s, u"Förderziel"_s, u"Maßnahmen"_s, u"Evaluation"_s};
        QTextEdit *boxes[] = {RiArray_FB.at(zeile), RiArray_FZ.at(zeile), RiArray_Ma.at(zeile), RiArray_Ev.at(zeile)};
        for (int i = 0; i < 4; ++i) {
            // Plain text shows characters such as < or & in a goal as they are instead of reading
            // them as markup.
            boxes[i]->setPlainText(texts[i]);
            // A screen reader names the box by its column and the area it belongs to.
            boxes[i]->setAccessibleName(COLUMNS[i] + u", "_s + row.heading);
        }
    }

    if (rows.isEmpty()) {
        // An empty page says where its goals come from.
        m_noGoals = new QLabel(u"Für dieses Schuljahr ist noch kein Förderziel geschrieben.\n\n"
                               "Förderziele schreiben Sie auf den Bewertungsseiten (Arbeitsverhalten, Sozialverhalten, "
                               "Emotionalität, Selbstversorgung) und den Rasterseiten (Deutsch, Mathe, Sprache, "
                               "Englisch) in die Felder „Förderbereich“, „Förderziel“, „Maßnahmen“ und „Evaluation“. "
                               "Diese Seite sammelt sie."_s,
                               rowParent(tabjahr));
        m_noGoals->setObjectName(u"KeineFoerderziele"_s);
        m_noGoals->setWordWrap(true);
        // The label spans all four columns unscaled, 600 + 185 - 3 = 782 wide. Its height can
        // follow only afterwards, from the text wrapped to that width.
        m_noGoals->setGeometry(BOX_LEFTS[0], ROWS_TOP, BOX_LEFTS[3] + BOX_SIZE.width() - BOX_LEFTS[0], 0);
        m_noGoals->resize(m_noGoals->width(), m_noGoals->heightForWidth(m_noGoals->width()));
        m_noGoals->show();
    }
    fitContent(rowParent(tabjahr));
}

void SupportGoalsPage::FZ_create_La(int zeile, int tabjahr, const QString &FBereich)
{
    const double s = m_session.fSkalierung;
    auto *label = new QLabel(FBereich, rowParent(tabjahr));
    label->setObjectName(u"LaArray%1"_s.arg(zeile));
    QFont font = label->font();
    font.setPointSize(HEADING_POINT_SIZE);
    font.setBold(true);
    label->setFont(font);
    // Only the row offset is scaled and ROWS_TOP is added unscaled: row 2 at scale 1.25 stands at
    // 270 + 33 = 303.
    label->move(3, R(zeile * ROW_PITCH * s) + ROWS_TOP);
    label->adjustSize();
    // A child added to a parent already on screen stays hidden until it is shown, and fitContent
    // would leave it out.
    label->show();
    LaArray.resize(zeile + 1);
    LaArray[zeile] = label;
}

void SupportGoalsPage::FZ_create_Ri(int zeile, int tabjahr)
{
    const double s = m_session.fSkalierung;
    // Both arrays run in the order of BOX_LEFTS, so one index picks the list, the object name and
    // the column.
    QList<QTextEdit *> *arrays[] = {&RiArray_FB, &RiArray_FZ, &RiArray_Ma, &RiArray_Ev};
    const char16_t *names[] = {u"RiArray_FB", u"RiArray_FZ", u"RiArray_Ma", u"RiArray_Ev"};
    const QColor background = palette().color(QPalette::Active, QPalette::Highlight);
    // Row 2 at scale 1.25 gives 235 * 1.25 = 293.75, rounded to 294, plus 33 = 327, which is 24
    // below its heading.
    const int top = R((zeile * ROW_PITCH + BOX_TOP) * s) + ROWS_TOP;
    for (int i = 0; i < 4; ++i) {
        auto *box = new QTextEdit(rowParent(tabjahr));
        box->setObjectName(text(names[i]) + QString::number(zeile));
        box->setReadOnly(true);
        box->setAcceptRichText(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, background);
        box->setPalette(p);
        // The first box stands at the left edge; the others move with the scale.
        const int left = i == 0 ? BOX_LEFTS[0] : R(BOX_LEFTS[i] * s);
        box->setGeometry(QRect(QPoint(left, top), BOX_SIZE));
        box->show();
        arrays[i]->resize(zeile + 1);
        (*arrays[i])[zeile] = box;
    }
}
