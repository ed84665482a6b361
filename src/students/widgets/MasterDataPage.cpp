/*
 * Builds and runs a page that shows a student's master data mostly read-only, lets a few fields of
 * the same record be edited, and holds the school career as a grid with its own model. showPage
 * settles unsaved work, loads record and grid for m_pair and refreshes the view. Level and lock
 * are shared through m_pair.masterData, which is changed in takeLevelAndLock so that listeners
 * hear of real changes. Leaving the grid, by focus or by page change, runs leaveSchoolCareer,
 * which asks about the career alone; the record is saved separately by postRecord.
 */
#include "students/widgets/MasterDataPage.h"

#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "students/MasterData.h"
#include "widgets/CellEditorDelegate.h"
#include "widgets/RecordBinder.h"
#include "widgets/RecordSave.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Takes the length from the view, which need not be null-terminated, and copies the characters.
QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Decides which widget buildPage makes and who fills it: Line and Flag are bound to their column
// by the binder, Composite and ThreeRows are filled by fillReadOnlyLines.
enum class Shown {
    Line, // one column in a read-only line
    Flag, // a yes/no column as a check box that cannot be changed here
    Composite, // a line put together from several columns
    ThreeRows, // three columns, one per row
};

struct ShownLine
{
    std::u16string_view label;
    // Also becomes the object name of the widget. For Composite and ThreeRows, buildPage compares
    // it to find the member that keeps the widget, so renaming an entry here means changing that
    // comparison too.
    std::u16string_view name; // column, or object name of a composite line
    Shown kind = Shown::Line;
};

// The read-only block; each array is framed on its own so that lines that belong together
// (a guardian's name, address and telephone) stay together.
constexpr ShownLine PERSON_LINES[] = {
    {u"Schüler", u"Schueler", Shown::Composite},
    {u"Geburtstag/ort", u"Geburt", Shown::Composite},
    {u"Anschrift", u"ANSCHRIFT"},
    {u"Telefonnummern", u"Telefonnummern", Shown::ThreeRows},
    {u"Förderschwerpunkt", u"FOERDERSCHWERPUNKT"},
    {u"§ 15", u"PARAGRAPH15", Shown::Flag},
    {u"Bildungsgang", u"BILDUNGSGANG"},
    {u"Muttersprache", u"MUTTERSPRACHE"},
    {u"Migrationshintergrund", u"MIGRATIONSHINTERGRUND", Shown::Flag},
    {u"Konfession", u"KONFESSION"},
    {u"Vormund", u"VORMUND"},
    {u"EMail", u"EMAIL"},
};
constexpr ShownLine GUARDIAN1_LINES[] = {
    {u"1. Erziehungsb.", u"ERZIEHUNGSB"},
    {u"Anschrift", u"ANSCHRIFT_ERZ1"},
    {u"Telefon:", u"TELEFONNUMMER_ERZ1"},
};
constexpr ShownLine GUARDIAN2_LINES[] = {
    {u"2. Erziehungsb.", u"ERZIEHUNGSB2"},
    {u"Anschrift", u"ANSCHRIFT_ERZ2"},
    {u"Telefon:", u"TELEFONNUMMER_ERZ2"},
};
constexpr ShownLine SCHOOLING_LINES[] = {
    {u"Kindergarten", u"KIGA"},
    {u"Beginn Schulpflicht", u"SCHULPFLICHTBEGINN"},
    {u"Ende Schulpflicht", u"SCHULPFLICHTENDE"},
    {u"Klasse", u"KLASSE"},
};
// This frame comes last in m_frames; it is the one arrangeFrames moves between the third column
// and the bottom row.
constexpr ShownLine CARE_LINES[] = {
    {u"Medikamente", u"MEDIKAMENTE"},
    {u"Helfer", u"HELFER"},
    {u"Testergebnisse", u"Testergebnisse", Shown::ThreeRows},
    {u"Besondere Maßnahmen", u"BMASSNAHMEN"},
    {u"Besondere Unterstützung durch I-Hilfe", u"IHELFER", Shown::Flag},
};

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAccessibleName(caption);
    return b;
}

// Below this width the frames stand in two columns instead of three.
constexpr int THREE_COLUMNS_FROM = 1200;

// A value that cannot be changed here looks so: on the window's colour, not a field's white.
void lookReadOnly(QWidget *field)
{
    // Works on a copy of the field's palette, so only this widget changes and its other colours
    // stay.
    QPalette p = field->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    field->setPalette(p);
}

QPlainTextEdit *threeRowBox(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    lookReadOnly(box);
    // Without wrapping, each value keeps to its own row; a long one would otherwise push the third
    // out of sight. The whole text is in the tooltip.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int lineHeight = box->fontMetrics().lineSpacing();
    // Three lines plus the document margin and the frame, each at top and bottom: a line spacing
    // of 16, a margin of 4 and a frame of 1 give 48 + 8 + 2 = 58 pixels.
    box->setFixedHeight(3 * lineHeight + 2 * int(box->document()->documentMargin()) + 2 * box->frameWidth());
    return box;
}

} // namespace

MasterDataPage::MasterDataPage(Settings &settings, const Session &session, const QSqlDatabase &database,
                               QWidget *parent)
    : DataPage(settings, session, database, parent)
    , m_record(database, u"STAMMDATEN"_s)
{
    setObjectName(u"TabStammblatt"_s);
    // Both must exist before buildPage, which binds fields to the binder and sets the model on the
    // grid.
    m_binder = new RecordBinder(m_record, this);
    m_career = new SchoolCareerModel(database, this);
    buildPage();
    // The signal comes from the application and reports focus moves of all its widgets, hence the
    // filtering inside. The connection is kept so that the destructor can cut it early.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Only a move to another place of the window leaves the grid: a focus that goes into
        // a box, a dialog or another program comes back.
        if (!focusMovesWithin(window(), old, now))
            return;
        // The new place is looked at first: a move within the grid, say from a cell editor back to
        // the table, counts as coming back and not as leaving.
        if (now && isInGrid(now))
            m_careerLeave.cameBack();
        else if (old && isInGrid(old))
            leaveSchoolCareer();
    });
}

MasterDataPage::~MasterDataPage()
{
    // Deleting the children moves the focus; by then the members the handler uses are gone.
    disconnect(m_focusConnection);
}

void MasterDataPage::buildPage()
{
    QWidget *content = scrollingContent();
    m_content = content;
    // The content widget's resize events reach eventFilter, which rearranges the frames by its
    // width.
    content->installEventFilter(this);
    auto *layout = new QVBoxLayout(content);

    auto *hint = new QLabel(u"Stammdaten ändern über Schülerverwaltung, dann Stammdaten aktualisieren"_s, content);
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    layout->addWidget(hint);

    // A generic lambda, because the line arrays differ in length and so in type.
    auto addFrame = [this, content](const auto &lines) {
        auto *frame = new QFrame(content);
        frame->setFrameShape(QFrame::StyledPanel);
        auto *form = new QFormLayout(frame);
        for (const ShownLine &line : lines) {
            const QString caption = text(line.label);
            const QString name = text(line.name);
            QWidget *field = nullptr;
            switch (line.kind) {
            case Shown::Line:
            case Shown::Composite: {
                auto *edit = new QLineEdit(frame);
                edit->setReadOnly(true);
                lookReadOnly(edit);
                m_readOnlyLines.append(edit);
                // A composite line has no column to bind. Any composite not named "Schueler" lands
                // in m_geburt, so a third one needs a branch of its own.
                if (line.kind == Shown::Line)
                    m_binder->bind(edit, name);
                else if (name == u"Schueler")
                    m_schueler = edit;
                else
                    m_geburt = edit;
                field = edit;
                break;
            }
            case Shown::Flag: {
                auto *box = new QCheckBox(frame);
                m_binder->bind(box, name);
                // A check box has no read-only mode like a line edit, so it is disabled instead.
                box->setEnabled(false);
                field = box;
                break;
            }
            case Shown::ThreeRows: {
                // As with the composite lines, one name is tested and everything else goes to the
                // other box; another three-row line needs its own member.
                auto *box = threeRowBox(frame);
                (name == u"Telefonnummern" ? m_telefonnummern : m_testergebnisse) = box;
                field = box;
                break;
            }
            }
            field->setObjectName(name);
            field->setAccessibleName(caption);
            auto *label = new QLabel(caption, frame);
            label->setBuddy(field);
            form->addRow(label, field);
        }
        return frame;
    };

    // The order matters: arrangeFrames addresses the frames by index, 0 for the person up to 4 for
    // care.
    m_frames = {addFrame(PERSON_LINES), addFrame(GUARDIAN1_LINES), addFrame(GUARDIAN2_LINES), addFrame(SCHOOLING_LINES),
                addFrame(CARE_LINES)};
    m_frameGrid = new QGridLayout();
    layout->addLayout(m_frameGrid);
    // Set to the opposite of what the next call works out: 1200 is not below 1200, so narrow
    // becomes false and differs from m_narrow. With equal values arrangeFrames would return at
    // once and the frames would never get their first places.
    m_narrow = true;
    arrangeFrames(THREE_COLUMNS_FROM);

    // The few fields of the yearly record that belong to this half-year only.
    auto *editable = new QHBoxLayout();
    auto *form = new QFormLayout();
    // Makes a labelled line bound to a column. labelOut may be null; it is given where
    // applyClassDistinction later has to hide the label together with its field.
    auto addEditable = [this, content, form](const QString &caption, const QString &column, QLabel **labelOut) {
        auto *edit = new QLineEdit(content);
        edit->setObjectName(column);
        edit->setAccessibleName(caption);
        m_binder->bind(edit, column);
        auto *label = new QLabel(caption, content);
        label->setBuddy(edit);
        form->addRow(label, edit);
        if (labelOut)
            *labelOut = label;
        return edit;
    };
    m_lehrer1 = addEditable(u"1. Sonderpädagoge"_s, u"LEHRER1"_s, nullptr);
    m_lehrer2 = addEditable(u"2. Sonderpädagoge"_s, u"LEHRER2"_s, nullptr);
    m_schulleitung = addEditable(u"Schulleitung"_s, u"SCHULLEITUNG"_s, &m_schulleitungLabel);
    m_schule = addEditable(u"Schule"_s, u"SCHULE"_s, &m_schuleLabel);
    // Bound like its neighbours but only displayed. It is not in m_readOnlyLines, so it gets no
    // tooltip from fillReadOnlyLines.
    m_schule->setReadOnly(true);
    lookReadOnly(m_schule);

    m_stufe = new QComboBox(content);
    m_stufe->setObjectName(u"STUFE"_s);
    m_stufe->setAccessibleName(u"Stufe"_s);
    for (std::u16string_view stufe : MasterData::STUFEN)
        m_stufe->addItem(text(stufe));
    m_binder->bind(m_stufe, u"STUFE"_s);
    // Lets eventFilter see the box lose focus, which passes the chosen level on before the record
    // is saved; the lock's check box below is watched for the same reason.
    m_stufe->installEventFilter(this);
    auto *stufeLabel = new QLabel(u"Stufe"_s, content);
    stufeLabel->setBuddy(m_stufe);
    form->addRow(stufeLabel, m_stufe);

    m_gesperrt = new QCheckBox(u"Bearbeitung sperren"_s, content);
    m_gesperrt->setObjectName(u"GESPERRT"_s);
    m_gesperrt->setAccessibleName(u"Bearbeitung sperren"_s);
    m_binder->bind(m_gesperrt, u"GESPERRT"_s);
    m_gesperrt->installEventFilter(this);
    form->addRow(QString(), m_gesperrt);
    editable->addLayout(form, 1);

    auto *recordButtons = new QVBoxLayout();
    QPushButton *speichern = button(u"Speichern"_s, content);
    QPushButton *abbruch = button(u"Abbruch"_s, content);
    QPushButton *aktualisieren = button(u"Stammdaten aktualisieren"_s, content);
    aktualisieren->setToolTip(u"Stammdaten werden aus der Schülerverwaltung übernommen"_s);
    QPushButton *druck = button(u"Druck"_s, content);
    addPrintButton(druck);
    for (QPushButton *b : {speichern, abbruch, aktualisieren, druck})
        recordButtons->addWidget(b);
    recordButtons->addStretch();
    editable->addLayout(recordButtons);
    layout->addLayout(editable);

    // The result can be dropped, since post has already shown any failure to the user.
    connect(speichern, &QPushButton::clicked, this, [this] { post(); });
    connect(abbruch, &QPushButton::clicked, this, [this] { cancel(); });
    connect(aktualisieren, &QPushButton::clicked, this, &MasterDataPage::refreshFromStudent);
    connect(druck, &QPushButton::clicked, this, &MasterDataPage::print);

    // The buttons of the school career stand above its table, in view without scrolling.
    auto *careerRow = new QHBoxLayout();
    auto *careerLabel = new QLabel(u"Schuljahre:"_s, content);
    careerRow->addWidget(careerLabel);
    layout->addLayout(careerRow);
    m_grid = new QTableView(content);
    m_grid->setObjectName(u"SCHULJAHRE"_s);
    m_grid->setAccessibleName(u"Schuljahre:"_s);
    m_grid->setModel(m_career);
    // The grid is the parent because setItemDelegate does not take ownership. The pointer serves
    // to commit an open cell editor before saving or leaving.
    m_delegate = new CellEditorDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumHeight(150);
    careerLabel->setBuddy(m_grid);
    layout->addWidget(m_grid, 1);

    QPushButton *neuesJahr = button(u"neues Jahr hinzufügen"_s, content);
    QPushButton *leereZeile = button(u"leere Zeile hinzufügen"_s, content);
    QPushButton *loeschen = button(u"Jahr löschen"_s, content);
    // The stretch stands between label and buttons and pushes the buttons to the right edge. They
    // are created after the grid, so Tab reaches them after it although they stand above.
    careerRow->addStretch();
    for (QPushButton *b : {neuesJahr, leereZeile, loeschen})
        careerRow->addWidget(b);

    connect(neuesJahr, &QPushButton::clicked, this, &MasterDataPage::addYear);
    connect(leereZeile, &QPushButton::clicked, this, &MasterDataPage::addEmptyRow);
    connect(loeschen, &QPushButton::clicked, this, &MasterDataPage::deleteYear);
}

void MasterDataPage::showPage()
{
    // Whatever was typed for the previous pair is saved, as leaving the page would (and
    // not tried a second time when that leave has just failed).
    leaveSchoolCareer();
    leaveBeforeLoading();

    const Outcome<LevelAndLock> shown =
        MasterData::Stammdaten_showExecute(m_record, m_db, m_settings, m_session, m_pair);
    // When loading fails, an empty level and lock replace those of the student shown before, which
    // must not go on applying to the new one.
    takeLevelAndLock(Messages::show(shown) ? shown.value() : LevelAndLock {});
    refreshView();

    Messages::show(m_career->load(m_pair.SCHUELER_ID));
    if (m_career->rowCount() > 0)
        m_grid->setCurrentIndex(m_career->index(0, 0));

    // Reads the setting again on each showing, so a change of it takes effect the next time the
    // page is shown.
    applyClassDistinction();
}

bool MasterDataPage::hasPendingChanges() const
{
    // The school-career grid is part of the page: a student change or the end of the
    // program must not pass over its edits.
    return m_record.hasPendingChanges() || m_career->hasPendingChanges();
}

bool MasterDataPage::post()
{
    // Text in an open cell editor must be in the model before the model is asked for changes.
    m_delegate->commitOpenEditor();
    // The grid goes first, and a refusal ends the save here: the record is then not tried and
    // keeps its changes.
    if (m_career->hasPendingChanges() && !Messages::show(m_career->submitAll()))
        return false;
    return postRecord();
}

// Saves the record without the grid, for post and for leavePage, which has dealt with the grid
// already.
bool MasterDataPage::postRecord()
{
    if (!Messages::show(RecordSave::save(m_record, *this, *m_binder)))
        return false;
    // The level is read back from the record just saved, while the lock stays as m_pair holds it.
    // If neither differs, no signal goes out.
    takeLevelAndLock({m_record.value(u"STUFE").toString(), m_pair.masterData.GESPERRT});
    return true;
}

void MasterDataPage::cancel()
{
    m_career->revertAll();
    m_record.cancel();
    // The composite lines and tooltips are not bound, so both parts of the view have to be filled
    // again from the restored record.
    refreshView();
}

void MasterDataPage::leavePage()
{
    // The two halves behave differently: changes in the grid bring up a question, changes in the
    // record are saved without one. postRecord is used rather than post, so that a grid whose save
    // has just failed is not submitted again.
    leaveSchoolCareer();
    if (m_record.hasPendingChanges())
        postRecord();
}

void MasterDataPage::leaveSchoolCareer()
{
    // Done before m_careerLeave asks for pending changes, so that a value still being typed
    // counts.
    m_delegate->commitOpenEditor();
    m_careerLeave.run([this] { return m_career->hasPendingChanges(); },
                      [this] {
                          // Saving or dropping here concerns the career alone; edits in the record
                          // remain pending either way.
                          Messages::saveOrDrop([this] { return Messages::show(m_career->submitAll()); },
                                               [this] { m_career->revertAll(); });
                      });
}

bool MasterDataPage::eventFilter(QObject *watched, QEvent *event)
{
    // Resizing sends many of these events, but arrangeFrames returns at once unless the width has
    // crossed the limit.
    if (event->type() == QEvent::Resize && watched == m_content)
        arrangeFrames(m_content->width());
    // The rating pages look at level and lock as soon as the field is left, before the
    // record is saved; opening the drop-down's list is not leaving it.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // Each branch renews one half and takes the other from m_pair, so leaving the level box
        // does not disturb the lock, nor the other way round.
        if (watched == m_stufe)
            takeLevelAndLock({m_stufe->currentText(), m_pair.masterData.GESPERRT});
        else if (watched == m_gesperrt)
            takeLevelAndLock({m_pair.masterData.STUFE, m_gesperrt->isChecked()});
    }
    // The event is only observed and then passed on, so the widgets still handle their own
    // resizing and focus changes.
    return DataPage::eventFilter(watched, event);
}

void MasterDataPage::takeLevelAndLock(const LevelAndLock &levelAndLock)
{
    // Callers may pass the current values again, as postRecord and print often do; listeners are
    // not bothered then.
    if (m_pair.masterData == levelAndLock)
        return;
    // Stored before the signal, so that a slot reading the pair already finds the new values.
    m_pair.masterData = levelAndLock;
    emit levelAndLockChanged(levelAndLock);
}

void MasterDataPage::refreshView()
{
    // The binder must go first: fillReadOnlyLines copies the text of the bound lines into their
    // tooltips and would otherwise copy the old record's.
    m_binder->refresh();
    fillReadOnlyLines();
}

void MasterDataPage::arrangeFrames(int width)
{
    const bool narrow = width < THREE_COLUMNS_FROM;
    // Only crossing the limit matters: going from 1300 to 1250 changes nothing, going on to 1199
    // moves the frames.
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    // Frames are taken out before being placed anew, since the last one changes its cell.
    // removeWidget only ends the layout's hold on a frame; the widget lives on.
    for (QWidget *frame : std::as_const(m_frames))
        m_frameGrid->removeWidget(frame);
    // The person frame spans rows 0 to 2 of the first column, beside the two guardians and the
    // schooling stacked in the second.
    m_frameGrid->addWidget(m_frames.at(0), 0, 0, 3, 1);
    m_frameGrid->addWidget(m_frames.at(1), 0, 1);
    m_frameGrid->addWidget(m_frames.at(2), 1, 1);
    m_frameGrid->addWidget(m_frames.at(3), 2, 1);
    // Narrow, the care frame goes below the others in row 3 across both columns; wide, it fills a
    // third column over three rows. The third column's stretch drops to 0 when narrow, so that no
    // empty strip remains.
    if (narrow)
        m_frameGrid->addWidget(m_frames.at(4), 3, 0, 1, 2);
    else
        m_frameGrid->addWidget(m_frames.at(4), 0, 2, 3, 1);
    // The columns share the width equally, whatever their captions need.
    for (int column = 0; column < 3; ++column)
        m_frameGrid->setColumnStretch(column, narrow && column == 2 ? 0 : 1);
}

void MasterDataPage::fillReadOnlyLines()
{
    auto value = [this](QStringView column) { return m_record.value(column).toString(); };
    // Trimming removes the joining blank when one part is missing: an empty first name with
    // "Muster" gives "Muster", not " Muster".
    m_schueler->setText((value(u"VORNAME") + u' ' + value(u"NAME")).trimmed());
    // An invalid date contributes nothing, so a birthplace without a date stands alone.
    const QDate born = m_record.value(u"GEBURTSDATUM").toDate();
    m_geburt->setText(
        ((born.isValid() ? born.toString(u"dd.MM.yyyy"_s) : QString()) + u' ' + value(u"GEBURTSORT")).trimmed());
    // Empty numbers are joined as well and keep their row: with the second missing, the third
    // still stands in row three.
    m_telefonnummern->setPlainText(
        QStringList {value(u"TELEFONNUMMER1"), value(u"TELEFONNUMMER2"), value(u"TELEFONNUMMER3")}.join(u'\n'));
    m_testergebnisse->setPlainText(
        QStringList {value(u"TESTERGEBNIS1"), value(u"TESTERGEBNIS2"), value(u"TESTERGEBNIS3")}.join(u'\n'));
    // A value longer than its line shows its beginning, and the whole of it on pointing at it.
    for (QLineEdit *line : std::as_const(m_readOnlyLines)) {
        // Setting a text leaves the cursor at its end, and a long line would then show its end
        // instead of its beginning.
        line->setCursorPosition(0);
        line->setToolTip(line->text());
    }
    for (QPlainTextEdit *box : {m_telefonnummern, m_testergebnisse})
        box->setToolTip(box->toPlainText());
}

void MasterDataPage::applyClassDistinction()
{
    const bool classDistinction = m_settings.KLASSENUNTERSCHEIDUNG;
    // Without the distinction the two teacher fields stay visible but disabled, while the headship
    // and school fields disappear with their labels.
    m_lehrer1->setEnabled(classDistinction);
    m_lehrer2->setEnabled(classDistinction);
    for (QWidget *w : std::initializer_list<QWidget *> {m_schulleitungLabel, m_schulleitung, m_schuleLabel, m_schule})
        w->setVisible(classDistinction);
}

// Gives -1 when no cell is current. deleteYear stops on that; addYear and addEmptyRow pass it on
// to the model.
int MasterDataPage::currentCareerRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool MasterDataPage::isInGrid(const QWidget *widget) const
{
    // By identity only: the widget that lost the focus may be gone already (a cell editor
    // closed by a save that the main window's focus handler ran first).
    if (!widget)
        return false;
    if (widget == m_grid)
        return true;
    // The search goes through all levels, because cell editors are children of the grid's viewport
    // and not of the grid itself.
    const QList<QWidget *> inside = m_grid->findChildren<QWidget *>();
    return std::any_of(inside.begin(), inside.end(), [widget](const QWidget *w) { return w == widget; });
}

void MasterDataPage::refreshFromStudent()
{
    const Outcome<MasterData::RefreshResult> refreshed =
        MasterData::Stammdaten_aktualisieren(m_record, m_db, m_settings, m_session, m_pair);
    Messages::show(refreshed);
    // If the record is locked, the view stays as it is. After a failure it is still refreshed, so
    // that it shows what the record now holds.
    if (refreshed && refreshed.value() == MasterData::RefreshResult::Locked)
        return;
    refreshView();
}

void MasterDataPage::print()
{
    // The question depends on the record alone, but the answer runs the page's post or cancel and
    // so covers the school career too.
    if (m_record.hasPendingChanges() && !Messages::saveOrDrop([this] { return post(); }, [this] { cancel(); }))
        return;
    // Dropping changes can take back a level that was already passed on when its box lost focus;
    // this brings the pair in line with the record again before printing is requested.
    takeLevelAndLock({m_record.value(u"STUFE").toString(), m_pair.masterData.GESPERRT});
    // Printing the master-data sheet is the report forms' work; the page only asks for it.
    emit printRequested(QString());
}

void MasterDataPage::addYear()
{
    const Outcome<int> row = m_career->addYear(currentCareerRow(), m_settings, m_pair.SCHULJAHR);
    // The model decides where the new row goes and returns its number, which becomes the current
    // row. On failure the selection stays where it was.
    if (Messages::show(row))
        m_grid->setCurrentIndex(m_career->index(row.value(), 0));
}

void MasterDataPage::addEmptyRow()
{
    const Outcome<int> row = m_career->addEmptyRow(currentCareerRow(), m_pair.SCHULJAHR);
    if (Messages::show(row))
        m_grid->setCurrentIndex(m_career->index(row.value(), 0));
}

void MasterDataPage::deleteYear()
{
    const int row = currentCareerRow();
    // The row is tested first, so no question appears when there is nothing to delete.
    if (row < 0 || !Messages::ask(u"Jahr löschen?"_s, Messages::Answer::No))
        return;
    Messages::show(m_career->deleteRow(row));
}
