/*
 * Builds and runs a page that edits two separately saved things for one student: a record of free
 * texts, bound through a RecordBinder, and a life-history grid with its own model. showPage loads
 * both for the student in m_pair once unsaved work has been dealt with. post, cancel and leavePage
 * act on both, while saveEnvironment and cancelEnvironment touch the record alone. m_recordIsNew
 * makes a freshly made record count as pending even without edits. Text in an open cell editor has
 * not reached the model, so the grid's editor is committed before the model is saved, reverted or
 * changed.
 */
#include "students/widgets/EnvironmentPage.h"

#include "base/Messages.h"
#include "base/Session.h"
#include "students/Environment.h"
#include "widgets/CellEditorDelegate.h"
#include "widgets/RecordBinder.h"
#include "widgets/RecordSave.h"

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

using namespace Qt::StringLiterals;

namespace {

// The length is passed along because a string view need not end in a null character; the QString
// holds its own copy.
QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAccessibleName(caption);
    return b;
}

} // namespace

EnvironmentPage::EnvironmentPage(Settings &settings, const Session &session, const QSqlDatabase &database,
                                 QWidget *parent)
    : DataPage(settings, session, database, parent)
    , m_record(database, u"UMFELD"_s)
{
    // Binder and model must exist before buildPage, which binds the text fields and hands the
    // model to the grid. Both are children of the page and go with it.
    m_binder = new RecordBinder(m_record, this);
    m_history = new LifeHistoryModel(database, this);
    buildPage();
}

EnvironmentPage::~EnvironmentPage() = default;

void EnvironmentPage::buildPage()
{
    QWidget *content = scrollingContent();

    auto *columns = new QHBoxLayout(content);
    auto *fields = new QVBoxLayout();
    columns->addLayout(fields, 1);

    for (const Environment::TextField &field : Environment::TEXT_FIELDS) {
        const QString caption = text(field.label);
        auto *label = new QLabel(caption, content);
        auto *edit = new QPlainTextEdit(content);
        edit->setObjectName(text(field.column));
        edit->setAccessibleName(caption);
        // Tab moves on to the next field instead of being typed into the text.
        edit->setTabChangesFocus(true);
        // Room for at least four lines in the field's own font: a line spacing of 16 gives 64
        // pixels.
        edit->setMinimumHeight(4 * edit->fontMetrics().lineSpacing());
        label->setBuddy(edit);
        m_binder->bind(edit, text(field.column), Environment::TEXT_MAX_LENGTH);
        fields->addWidget(label);
        fields->addWidget(edit, 1);
        m_texts.append(edit);
    }

    const QString historyCaption = u"Tabellarischer Lebenslauf:"_s;
    auto *historyLabel = new QLabel(historyCaption, content);
    m_grid = new QTableView(content);
    m_grid->setObjectName(u"LEBENSLAUF"_s);
    m_grid->setAccessibleName(historyCaption);
    m_grid->setModel(m_history);
    // The view does not take ownership of its delegate, so the grid is made its parent. The
    // pointer is kept for commitOpenEditor.
    m_delegate = new CellEditorDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The width follows the font: if the sample text measures 50 pixels, the column gets 66. This
    // has to come after setModel, since the header has no sections to size before that.
    m_grid->setColumnWidth(0, m_grid->fontMetrics().horizontalAdvance(u"Alter__"_s) + 16);
    m_grid->setColumnWidth(1, 300);
    m_grid->setMinimumHeight(150);
    historyLabel->setBuddy(m_grid);
    fields->addWidget(historyLabel);
    // Stretch 2 against 1 for each text field: with six fields the grid gets 2 of 8 parts of the
    // spare height.
    fields->addWidget(m_grid, 2);

    auto *historyButtons = new QHBoxLayout();
    QPushButton *neuesEreignis = button(u"neues Ereignis hinzufügen"_s, content);
    QPushButton *loeschen = button(u"Ereignis löschen"_s, content);
    historyButtons->addWidget(neuesEreignis);
    historyButtons->addWidget(loeschen);
    historyButtons->addStretch();
    fields->addLayout(historyButtons);

    auto *recordButtons = new QVBoxLayout();
    QPushButton *speichern = button(u"Speichern"_s, content);
    QPushButton *abbruch = button(u"Abbruch"_s, content);
    QPushButton *druck = button(u"Druck"_s, content);
    addPrintButton(druck);
    for (QPushButton *b : {speichern, abbruch, druck})
        recordButtons->addWidget(b);
    recordButtons->addStretch();
    columns->addLayout(recordButtons);

    connect(neuesEreignis, &QPushButton::clicked, this, &EnvironmentPage::addEvent);
    connect(loeschen, &QPushButton::clicked, this, &EnvironmentPage::deleteEvent);
    connect(speichern, &QPushButton::clicked, this, [this] { saveEnvironment(); });
    connect(abbruch, &QPushButton::clicked, this, &EnvironmentPage::cancelEnvironment);
    connect(druck, &QPushButton::clicked, this, &EnvironmentPage::print);
}

void EnvironmentPage::showPage()
{
    // Whatever is still unsaved belongs to the student shown before. An edit whose save
    // failed stays on the page rather than be replaced; the user saves it with "Speichern".
    m_delegate->commitOpenEditor();
    if (!leaveBeforeLoading())
        return;

    // Cleared before loading, so that a failed load does not leave the previous student's flag
    // behind.
    m_recordIsNew = false;
    if (m_pair.SCHUELER_ID <= 0) {
        // Without a student there is nothing to show, and no row may be made for nobody.
        m_record = Record(m_db, u"UMFELD"_s);
    } else if (const Outcome<bool> shown = Environment::Umfeld_showExecute(m_record, m_pair); Messages::show(shown)) {
        // True when the record was made by this very call; it then counts as unsaved although
        // nobody has typed anything.
        m_recordIsNew = shown.value();
    }
    m_binder->refresh();
    // Set on every load in both directions, so fields locked for one student open again for the
    // next.
    m_binder->setReadOnly(m_record.state() == Record::State::Inactive);

    // Loaded whatever became of the record: a failure there does not keep the life history from
    // being shown.
    Messages::show(m_history->load(m_pair.SCHUELER_ID));
    if (m_history->rowCount() > 0)
        m_grid->setCurrentIndex(m_history->index(0, 0));
    setEnabled(m_pair.SCHUELER_ID > 0);
}

bool EnvironmentPage::environmentPending() const
{
    return m_recordIsNew || m_record.hasPendingChanges();
}

bool EnvironmentPage::hasPendingChanges() const
{
    return environmentPending() || m_history->hasPendingChanges();
}

// Hands the failure back instead of showing it, so that post can join it with the grid's message.
// m_recordIsNew is cleared only after a successful save; a refused new record stays pending.
Outcome<> EnvironmentPage::storeEnvironment()
{
    // The columns cannot hold these characters, and replacing them silently would change
    // what the teacher wrote: the text stays in the field, unsaved, until it is changed.
    if (const QString message = Environment::unstorableTextMessage(m_record); !message.isEmpty())
        return Outcome<>::failure(message);
    if (const Outcome<> posted = RecordSave::save(m_record, *this, *m_binder); !posted)
        return posted;
    m_recordIsNew = false;
    return {};
}

bool EnvironmentPage::saveEnvironment()
{
    return Messages::show(storeEnvironment());
}

void EnvironmentPage::cancelEnvironment()
{
    // Edits and the new-record flag go together; with the flag left set, the page would still
    // count as unsaved after the drop.
    m_record.cancel();
    m_recordIsNew = false;
    m_binder->refresh();
}

bool EnvironmentPage::post()
{
    m_delegate->commitOpenEditor();
    // Each table is saved on its own, so a refused text does not hold back the life history.
    // A failure of both (the connection is gone) is told in one message.
    QStringList errors;
    if (const Outcome<> stored = storeEnvironment(); !stored)
        errors.append(stored.text());
    // Messages are compared by their text: two equal ones are shown once, two different ones both
    // appear with an empty line between them.
    if (const Outcome<> submitted = m_history->submitAll(); !submitted && !errors.contains(submitted.text()))
        errors.append(submitted.text());
    if (!errors.isEmpty())
        Messages::error(errors.join(u"\n\n"_s));
    return errors.isEmpty();
}

void EnvironmentPage::cancel()
{
    // Closing the editor first puts its text into the model, where revertAll drops it with the
    // rest; it cannot be written back after the revert.
    m_delegate->commitOpenEditor();
    cancelEnvironment();
    m_history->revertAll();
}

void EnvironmentPage::leavePage()
{
    // Must come before the check, or text still in an open cell editor would not count as a
    // change.
    m_delegate->commitOpenEditor();
    if (hasPendingChanges())
        Messages::saveOrDrop([this] { return post(); }, [this] { cancel(); });
}

// Gives -1 when the grid has no current cell, for instance when it is empty.
int EnvironmentPage::currentHistoryRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void EnvironmentPage::print()
{
    // The request goes out only if the record has nothing pending or saveOrDrop reports success.
    if (environmentPending()
        && !Messages::saveOrDrop([this] { return saveEnvironment(); }, [this] { cancelEnvironment(); }))
        return;
    // Printing is the report forms' work; the page only asks for it.
    emit printRequested(QString());
}

void EnvironmentPage::addEvent()
{
    m_delegate->commitOpenEditor();
    const QModelIndex first = m_history->index(m_history->appendRow(), 0);
    m_grid->setCurrentIndex(first);
    m_grid->setFocus();
    // Opens the editor in the first cell of the new row, so that the user can type at once.
    m_grid->edit(first);
}

void EnvironmentPage::deleteEvent()
{
    m_delegate->commitOpenEditor();
    // Read after the editor is committed. Without a current row (-1) the question is not even
    // asked.
    const int row = currentHistoryRow();
    if (row < 0 || !Messages::ask(u"Ereignis löschen?"_s, Messages::Answer::No))
        return;
    Messages::show(m_history->deleteRow(row));
}
