#include "grids/widgets/GridPage.h"

#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "widgets/PageButtonBar.h"
#include "widgets/RecordBinder.h"
#include "widgets/ScrollBoxWheel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <string_view>

using namespace Qt::StringLiterals;

namespace {

QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Left, top, width, height in pixels at 96 dots per inch.
struct Place
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

QRect scaled(const Place &p, double s)
{
    using GridModel::nint;
    return {nint(p.left * s), nint(p.top * s), nint(p.width * s), nint(p.height * s)};
}

// The remark below the goal entry; Speech pages place it a little further left.
struct PageLayout
{
    Place bemerkungLabel;
    Place bemerkung;
};

constexpr PageLayout STANDARD_LAYOUT {{8, 114, 0, 0}, {7, 131, 714, 78}};
constexpr PageLayout SPEECH_LAYOUT {{8, 114, 0, 0}, {3, 131, 718, 78}};

// One caption and text box of a goal entry, and where they stand.
struct GoalField
{
    std::u16string_view caption;
    std::u16string_view column;
    int labelLeft;
    int labelTop;
    int frameLeft;
    int frameTop;
};

// The four fields of a goal entry and the sizes of their frames and boxes.
struct GoalEntry
{
    GoalField fields[4];
    int frameWidth;
    int boxWidth;
};

constexpr int GOAL_FRAME_HEIGHT = 84;
constexpr int GOAL_BOX_HEIGHT = 80;
// Between the frames of the first goal entry where it narrows to the page's width.
constexpr int GOAL_FRAME_GAP = 6;

constexpr GoalEntry GOAL_ENTRIES[2] = {
    {{
         {u"Förderbereich", u"FOERDERBEREICH", 12, 3, 6, 22},
         {u"Förderziel", u"FOERDERZIEL", 232, 3, 232, 22},
         {u"Maßnahmen", u"MASSNAHMEN", 457, 3, 459, 22},
         {u"Evaluation", u"EVALUATION", 685, 3, 685, 22},
     },
     220,
     215},
    {{
         {u"Förderbereich 2", u"FOERDERBEREICH2", 4, 4, 5, 23},
         {u"Förderziel 2", u"FOERDERZIEL2", 181, 4, 181, 23},
         {u"Maßnahmen 2", u"MASSNAHMEN2", 357, 4, 357, 23},
         {u"Evaluation 2", u"EVALUATION2", 532, 4, 533, 23},
     },
     170,
     166},
};

// Hidden at start; when shown it lies over the remark.
constexpr Place SECOND_GOAL_PANEL {5, 109, 718, 113};

constexpr int BEMERKUNG_LENGTH = 600;
// Room below and right of the last cell, so the scrolled-to end does not cut it off.
constexpr int CONTENT_MARGIN = 8;

QFont withPointSize(QFont font, int points, bool bold = false)
{
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

GridPage::GridPage(Settings &settings, const Session &session, const QSqlDatabase &database, const GridMember &member,
                   ScrollBoxWheel *wheel, GridCellPool *pool, QWidget *parent)
    : RecordPage(settings, session, database, text(member.table), parent)
    , m_member(member)
    , m_ownPool(pool ? nullptr : std::make_unique<GridCellPool>())
    , m_pool(pool ? pool : m_ownPool.get())
{
    setObjectName(u"Grid"_s + text(member.table));
    setAccessibleName(text(member.caption));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_buttons = new PageButtonBar(this);
    layout->addWidget(m_buttons);
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(text(member.scrollBox));
    m_scrollBox->setAccessibleName(text(member.caption));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setWidgetResizable(false);
    layout->addWidget(m_scrollBox);
    m_content = new QWidget(m_scrollBox);
    m_content->setObjectName(text(member.scrollBox) + u"Inhalt"_s);
    m_scrollBox->setWidget(m_content);
    m_scrollBox->viewport()->installEventFilter(this);
    if (wheel)
        wheel->install(m_scrollBox);

    for (int level = 0; level <= GridModel::MAX_LEVEL; ++level) {
        const QColor colour = GridModel::levelColour(level);
        m_levelPalettes[size_t(level)] = palette();
        m_levelPalettes[size_t(level)].setColor(QPalette::Window,
                                                colour.isValid() ? colour : palette().color(QPalette::Base));
    }
    m_headingPalette = palette();
    m_headingPalette.setColor(QPalette::Window, QColor::fromRgb(GridModel::HEADING_COLOUR));
    m_columnHeadingPalette = palette();
    m_columnHeadingPalette.setColor(QPalette::Window, QColor::fromRgb(GridModel::COLUMN_HEADING_COLOUR));
    m_headingFont = withPointSize(font(), GridModel::HEADING_POINT_SIZE, true);
    m_columnHeadingFont = withPointSize(font(), GridModel::COLUMN_HEADING_POINT_SIZE);
    m_cellFont = withPointSize(font(), m_member.cellPointSize);

    buildFixedElements();
    fitContent();
}

// The cells go with the page's content; the pool forgets them by itself.
GridPage::~GridPage() = default;

void GridPage::buildFixedElements()
{
    const double s = m_session.fSkalierung;
    const PageLayout &place = m_member.hasSecondGoalEntry() ? STANDARD_LAYOUT : SPEECH_LAYOUT;

    buildGoalEntry(m_content, 0);

    auto *bemerkungLabel = new QLabel(u"Bemerkung"_s, m_content);
    bemerkungLabel->move(scaled(place.bemerkungLabel, s).topLeft());
    bemerkungLabel->adjustSize();
    auto *bemerkung = new QPlainTextEdit(m_content);
    bemerkung->setObjectName(u"BEMERKUNG"_s);
    bemerkung->setAccessibleName(u"Bemerkung"_s);
    bemerkung->setGeometry(scaled(place.bemerkung, s));
    bemerkung->setTabChangesFocus(true);
    bemerkungLabel->setBuddy(bemerkung);
    m_binder->bind(bemerkung, u"BEMERKUNG"_s, BEMERKUNG_LENGTH);

    if (m_member.hasSecondGoalEntry()) {
        m_secondGoalEntry = new QWidget(m_content);
        m_secondGoalEntry->setObjectName(u"PanelFoerderbereich2"_s);
        m_secondGoalEntry->setAccessibleName(u"Förderbereich 2"_s);
        m_secondGoalEntry->setGeometry(scaled(SECOND_GOAL_PANEL, s));
        // It covers the remark when shown, so it must not let the remark show through.
        m_secondGoalEntry->setAutoFillBackground(true);
        buildGoalEntry(m_secondGoalEntry, 1);
        m_secondGoalEntry->hide();
    }

    connect(addButton(u"Speichern"_s, u"ButtonSpeichern"_s), &QPushButton::clicked, this, [this] { post(); });
    connect(addButton(u"Abbruch"_s, u"ButtonAbbruch"_s), &QPushButton::clicked, this, &GridPage::cancel);
    m_buttons->addGap();
    connect(addButton(u"Übernahme Vorjahr"_s, u"ButtonUebernahme"_s), &QPushButton::clicked, this,
            &GridPage::takeOverPreviousYear);
    m_buttons->addGap();
    QPushButton *druck = addButton(u"Druck"_s, u"ButtonDruck"_s);
    connect(druck, &QPushButton::clicked, this, &GridPage::print);
    addPrintButton(druck);
    if (m_secondGoalEntry) {
        m_buttons->addGap();
        connect(addButton(u"weiteren Förderbereich"_s, u"ButtonWeitererFoerderbereich"_s), &QPushButton::clicked, this,
                &GridPage::toggleSecondGoalEntry);
    }
}

void GridPage::buildGoalEntry(QWidget *parent, int index)
{
    const double s = m_session.fSkalierung;
    const GoalEntry &entry = GOAL_ENTRIES[index];
    const QColor frameColour = palette().color(QPalette::Active, QPalette::Highlight);
    for (const GoalField &field : entry.fields) {
        const QString caption = text(field.caption);
        auto *label = new QLabel(caption, parent);
        label->move(scaled({field.labelLeft, field.labelTop}, s).topLeft());
        label->adjustSize();

        auto *frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        QPalette framePalette = frame->palette();
        framePalette.setColor(QPalette::WindowText, frameColour);
        frame->setPalette(framePalette);
        frame->setGeometry(scaled({field.frameLeft, field.frameTop, entry.frameWidth, GOAL_FRAME_HEIGHT}, s));

        auto *box = new QPlainTextEdit(frame);
        box->setObjectName(text(field.column));
        box->setAccessibleName(caption);
        box->setFrameShape(QFrame::NoFrame);
        box->setTabChangesFocus(true);
        const int inset = (entry.frameWidth - entry.boxWidth) / 2;
        box->setGeometry(
            scaled({inset, (GOAL_FRAME_HEIGHT - GOAL_BOX_HEIGHT) / 2, entry.boxWidth, GOAL_BOX_HEIGHT}, s));
        label->setBuddy(box);
        m_binder->bind(box, text(field.column));
        if (index == 0)
            m_firstGoalEntry.append({label, frame, box});
    }
}

QPushButton *GridPage::addButton(const QString &caption, const QString &name)
{
    QPushButton *button = m_buttons->add(caption, name);
    m_lastFixedControl = button;
    return button;
}

void GridPage::fitGoalEntryToWidth(int room)
{
    const double s = m_session.fSkalierung;
    const GoalEntry &entry = GOAL_ENTRIES[0];
    const int count = int(std::size(entry.fields));
    const int first = scaled({entry.fields[0].frameLeft}, s).left();
    const int gap = scaled({GOAL_FRAME_GAP}, s).left();
    const int drawnWidth = scaled({0, 0, entry.frameWidth}, s).width();
    const int narrowed = (room - CONTENT_MARGIN - first - (count - 1) * gap) / count;
    // The drawn places where they fit, frames of equal parts of the width where not.
    const bool narrow = narrowed < drawnWidth;
    for (int i = 0; i < count; ++i) {
        const GoalField &field = entry.fields[i];
        const auto &[label, frame, box] = m_firstGoalEntry.at(i);
        const QRect drawn = scaled({field.frameLeft, field.frameTop, entry.frameWidth, GOAL_FRAME_HEIGHT}, s);
        const QRect place = narrow ? QRect(first + i * (narrowed + gap), drawn.top(), narrowed, drawn.height()) : drawn;
        frame->setGeometry(place);
        label->move(place.left() + scaled({field.labelLeft - field.frameLeft}, s).left(), label->y());
        box->resize(place.width() - (drawnWidth - scaled({0, 0, entry.boxWidth}, s).width()), box->height());
    }
}

bool GridPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_scrollBox->viewport()) {
        fitGoalEntryToWidth(m_scrollBox->viewport()->width());
        fitContent();
    }
    return RecordPage::eventFilter(watched, event);
}

void GridPage::fitContent()
{
    QRect bounds;
    for (QWidget *child : m_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Cells another grid gave up wait here hidden, where that grid had them.
        if (child->isHidden() && qobject_cast<GridCell *>(child))
            continue;
        bounds |= child->geometry();
    }
    m_content->resize(bounds.right() + 1 + CONTENT_MARGIN, bounds.bottom() + 1 + CONTENT_MARGIN);
}

GridCell *GridPage::cell(int column, int row) const
{
    if (column < 1 || column > Catalogue::MAX_COLUMNS || row < 1 || row > Catalogue::MAX_ROWS)
        return nullptr;
    return RiArray_DM[size_t(column - 1)][size_t(row - 1)];
}

void GridPage::showPage()
{
    // Only one grid is built at a time: the grid shown before gives up its cells.
    if (auto *before = qobject_cast<GridPage *>(m_pool->holder()); before && before != this)
        before->loesche_RiArray();
    m_pool->setHolder(this);
    // An edit still pending belongs to the pair it was made for; the look-up below would
    // drop it.
    if (!leaveBeforeLoading())
        return;
    // The boxes of the grid shown stay and are filled anew below: the grid is the same.
    if (const Outcome<bool> found = m_record.findOrCreate(m_pair.SCHUELER_ID, m_pair.SCHULJAHR); !found) {
        loesche_RiArray();
        Messages::show(found);
        m_binder->refresh();
        m_binder->setReadOnly(true);
        fitContent();
        return;
    }
    m_binder->setReadOnly(false);
    m_binder->refresh();

    // Once per build, not once per cell: the colours in use now.
    m_cellTip = GridModel::clickCycleText(m_settings.Farben_Fachbereich);
    const Catalogue &catalogue = m_member.catalogue();
    int k = 0;
    for (const GridHeading &heading : m_member.headings()) {
        DM_create_ueberschrift(k + 1, heading.start, heading.width, text(catalogue.headings[size_t(k)]));
        ++k;
    }
    for (int c = 1; c <= m_member.columns; ++c)
        DM_create_ueberschrift2(c, text(catalogue.columnHeadings[size_t(c - 1)]));
    for (int c = 1; c <= m_member.columns; ++c)
        for (int r = 1; r <= m_member.rows; ++r)
            DM_create_klein(c, r, text(catalogue.items[size_t(c - 1)][size_t(r - 1)]));
    if (m_cellsTaken)
        orderKeyboardStops();
    fitContent();
}

void GridPage::orderKeyboardStops()
{
    // Cells from the pool join the keyboard's way where they were, or at its end; the way
    // runs from the page's last button through the cells column by column.
    QWidget *previous = m_lastFixedControl;
    for (int c = 1; c <= m_member.columns; ++c) {
        for (int r = 1; r <= m_member.rows; ++r) {
            GridCell *cell = RiArray_DM[size_t(c - 1)][size_t(r - 1)];
            if (!cell || !cell->isActivatable())
                continue;
            QWidget::setTabOrder(previous, cell);
            previous = cell;
        }
    }
    m_cellsTaken = false;
}

void GridPage::showStored()
{
    // The grid is built anew from the stored record.
    showPage();
}

void GridPage::loesche_RiArray()
{
    // Given up at once, not later: names and places are free for the next grid.
    for (GridCell *&heading : RiArray_DM_Ueberschrift) {
        m_pool->give(heading);
        heading = nullptr;
    }
    for (GridCell *&heading : RiArray_DM_Ueberschrift2) {
        m_pool->give(heading);
        heading = nullptr;
    }
    for (auto &column : RiArray_DM) {
        for (GridCell *&c : column) {
            m_pool->give(c);
            c = nullptr;
        }
    }
}

GridCell *GridPage::placeBox(GridCell *&entry, const QString &name, const QString &text, const QFont &font,
                             const QRect &place, const QPalette &colours)
{
    if (!entry) {
        entry = m_pool->take(m_content);
        m_cellsTaken = true;
    }
    GridCell *box = entry;
    // Each setter costs even when nothing changes; a box reused in place changes little.
    if (box->objectName() != name)
        box->setObjectName(name);
    if (box->font() != font)
        box->setFont(font);
    box->setText(text);
    if (box->geometry() != place)
        box->setGeometry(place);
    if (box->palette().color(QPalette::Window) != colours.color(QPalette::Window))
        box->setPalette(colours);
    return box;
}

void GridPage::DM_create_ueberschrift(int anzahl, int spalte, int breite, const QString &inhalt)
{
    GridCell *box =
        placeBox(RiArray_DM_Ueberschrift[size_t(anzahl - 1)], u"Ueberschrift%1"_s.arg(anzahl), inhalt, m_headingFont,
                 GridModel::headingRect({spalte, breite}, m_session.fSkalierung), m_headingPalette);
    box->setPosition(anzahl, 0);
    box->setActivation(nullptr);
    box->show();
}

void GridPage::DM_create_ueberschrift2(int spalte, const QString &inhalt)
{
    GridCell *box = placeBox(RiArray_DM_Ueberschrift2[size_t(spalte - 1)], u"Spaltenueberschrift%1"_s.arg(spalte),
                             inhalt, m_columnHeadingFont, GridModel::columnHeadingRect(spalte, m_session.fSkalierung),
                             m_columnHeadingPalette);
    box->setPosition(spalte, 0);
    box->setActivation(nullptr);
    box->show();
}

void GridPage::DM_create_klein(int spalte, int zeile, const QString &inhalt)
{
    // Null reads as 0: not marked.
    const int level = m_record.value(GridModel::fieldName(spalte, zeile)).toInt();
    GridCell *box = placeBox(RiArray_DM[size_t(spalte - 1)][size_t(zeile - 1)], GridModel::cellName(spalte, zeile),
                             inhalt, m_cellFont, GridModel::cellRect(spalte, zeile, m_session.fSkalierung),
                             m_levelPalettes[size_t(level >= 1 && level <= GridModel::MAX_LEVEL ? level : 0)]);
    box->setPosition(spalte, zeile);
    // Nothing to mark: not a stop on the keyboard's way through the grid.
    if (inhalt.isEmpty())
        box->setActivation(nullptr);
    else
        box->setActivation([this](GridCell *cell) { RiArray_Click(cell); });
    // What a click does, in the colours in use now.
    const QString tip = inhalt.isEmpty() ? QString() : m_cellTip;
    if (box->toolTip() != tip)
        box->setToolTip(tip);
    const QString description = QString::number(level);
    if (box->accessibleDescription() != description)
        box->setAccessibleDescription(description);
    box->show();
}

void GridPage::showLevel(GridCell *cell, int level)
{
    cell->setPalette(m_levelPalettes[size_t(level >= 1 && level <= GridModel::MAX_LEVEL ? level : 0)]);
    cell->setAccessibleDescription(QString::number(level));
}

void GridPage::RiArray_Click(GridCell *cell)
{
    if (cell->text().isEmpty() || m_record.state() == Record::State::Inactive)
        return;
    const QString field = GridModel::fieldName(cell->column(), cell->row());
    const int current = m_record.value(field).toInt();
    const int next = GridModel::nextLevel(current, m_settings.Farben_Fachbereich);
    if (next == current)
        return;
    m_record.setValue(field, next);
    showLevel(cell, next);
}

void GridPage::print()
{
    // The print reads the stored record; what is on screen is what must be printed.
    if (post())
        emit printRequested(QString());
}

void GridPage::takeOverPreviousYear()
{
    if (!Messages::ask(u"Wollen Sie die Daten aus dem Vorjahr übernehmen?"_s, Messages::Answer::No))
        return;
    const CarryOver::Result result = m_member.carryOver(m_record, m_db, m_pair.SCHUELER_ID, m_pair.SCHULJAHR);
    Messages::show(result.outcome);
    if (result.copied)
        showPage();
}

void GridPage::toggleSecondGoalEntry()
{
    m_secondGoalEntry->setHidden(!m_secondGoalEntry->isHidden());
}
