/*
 * Runs a modal dialog in which students are listed, edited, added, deleted, exported and imported.
 * One record buffer, m_record, holds the student on show; the bound fields and the separate
 * birth-date picker edit it, and showRecord carries it back into the widgets. Moving to another
 * row, adding, exporting, importing and regenerating IDs go through saveDetail first and stop when
 * it refuses or fails. The list is a second copy of the data, so it is read again after changes
 * and its row is put back by student id. An id of 0 stands for no student throughout. Two flags,
 * m_selecting and m_showing, keep changes made by the code from being taken for the user's.
 */
#include "students/widgets/StudentAdminWindow.h"

#include "base/FileDialogs.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Schema.h"
#include "students/StudentAdmin.h"
#include "students/StudentExchange.h"
#include "widgets/DateField.h"
#include "widgets/RecordBinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Both ends are included: 2012 to 2014 gives "2012/13", "2013/14" and "2014/15". The second part
// is padded to two digits, so 2099 would give "2099/00". A first year after the last gives an
// empty list.
QStringList schoolYears(int first, int last)
{
    QStringList years;
    for (int year = first; year <= last; ++year)
        years.append(u"%1/%2"_s.arg(year).arg((year + 1) % 100, 2, 10, QChar(u'0')));
    return years;
}

// A progress window for an export or import; the work calls the returned function after
// each table, which also keeps the window painted.
std::pair<std::unique_ptr<QProgressDialog>, StudentExchange::Progress> progressWindow(QWidget *parent,
                                                                                      const QString &label)
{
    // The empty button text leaves out the cancel button. The maximum given here is a placeholder
    // until the first report brings the real total.
    auto dialog = std::make_unique<QProgressDialog>(label, QString(), 0, Schema::DATENBANKMAX, parent);
    dialog->setWindowTitle(parent->windowTitle());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    // The last step would otherwise hide the window while the work may still be finishing; it goes
    // away when the caller drops the pointer.
    dialog->setAutoClose(false);
    dialog->setValue(0);
    // The callback keeps a plain pointer. Moving the unique_ptr into the pair leaves the dialog at
    // its address, but the callback must not be called once the pair's dialog is destroyed.
    QProgressDialog *shown = dialog.get();
    return {std::move(dialog), [shown](qint64 done, qint64 total) {
                // The maximum goes first, so that the value is measured against the new total and
                // not against the placeholder.
                shown->setMaximum(int(total));
                shown->setValue(int(done));
                // Always true: with no cancel button there is nothing here that could ask the work
                // to stop.
                return true;
            }};
}

// The progress window of an import, with "Abbrechen". It is painted and its button heard
// whenever the import reports, at most every 50 ms.
class ImportProgressWindow final
{
public:
    // The window is shown at once, without the usual delay, and the clock starts last so that
    // advance can measure from here.
    explicit ImportProgressWindow(QWidget *parent)
        : m_dialog(u"Schüler werden importiert …"_s, u"Abbrechen"_s, 0, STEPS, parent)
    {
        m_dialog.setWindowTitle(parent->windowTitle());
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        m_dialog.setAutoClose(false);
        // A reset at the end of the bar would also clear the cancelled state, which is still read
        // after the import has returned.
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
        m_clock.start();
    }

    // Returns false once "Abbrechen" was pressed. Updating a modal progress dialog also lets Qt
    // process events, so the button is heard in setValue; calls between two updates report the
    // last known state.
    bool advance(qint64 done, qint64 total)
    {
        // The final report gets through even within the 50 ms, otherwise the bar could stop short
        // of its end.
        if (m_clock.elapsed() >= 50 || done >= total) {
            m_clock.restart();
            // Scales to the 1000 steps in 64-bit arithmetic: 250 of 800 gives 250 * 1000 / 800 =
            // 312. More done than the total is cut to the total, and a total of 0 shows an empty
            // bar instead of dividing by zero.
            m_dialog.setValue(total > 0 ? int(qMin(done, total) * STEPS / total) : 0);
        }
        return !m_dialog.wasCanceled();
    }

    bool cancelled() const { return m_dialog.wasCanceled(); }

private:
    // A fixed scale, so that totals too large for the dialog's int range can still be shown.
    static constexpr int STEPS = 1000;
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
};

} // namespace

// The binder and the list model must exist before buildWindow, which binds the fields and hands
// the model to the grid. Focus changes are connected last, when the widgets the handler looks at
// are there.
StudentAdminWindow::StudentAdminWindow(Settings &settings, Session &session, const QSqlDatabase &database,
                                       QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_session(session)
    , m_db(database)
    , m_record(database, u"SCHUELER"_s)
{
    setObjectName(u"FSchueleruebersicht"_s);
    setWindowTitle(u"Schülerverwaltung"_s);
    setAccessibleName(u"Schülerverwaltung"_s);
    setModal(true);
    m_binder = new RecordBinder(m_record, this);
    m_list = new StudentAdminList(database, this);
    buildWindow();
    connect(qApp, &QApplication::focusChanged, this, &StudentAdminWindow::focusChanged);
}

StudentAdminWindow::~StudentAdminWindow()
{
    // Destroying the children moves the focus after this part of the window is gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

int StudentAdminWindow::exec()
{
    move(10, 10);
    return QDialog::exec();
}

// Puts list, detail panel and buttons side by side. The panel sits in a scroll area that takes all
// spare width, so a small window scrolls the fields instead of squeezing them.
void StudentAdminWindow::buildWindow()
{
    auto *layout = new QHBoxLayout(this);

    m_studentGrid = new QTableView(this);
    m_studentGrid->setObjectName(u"DBGrid1"_s);
    m_studentGrid->setAccessibleName(u"Schülerliste"_s);
    m_studentGrid->setModel(m_list);
    m_studentGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_studentGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_studentGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_studentGrid->verticalHeader()->hide();
    // Needs the model set above, since a view without a model has no columns to hide. The id stays
    // in the model, where rows are looked up by it.
    m_studentGrid->setColumnHidden(StudentAdminList::ID, true);
    m_studentGrid->horizontalHeader()->setSectionsClickable(true);
    m_studentGrid->setColumnWidth(StudentAdminList::VORNAME, 85);
    m_studentGrid->setColumnWidth(StudentAdminList::NAME, 85);
    m_studentGrid->setColumnWidth(StudentAdminList::GEBURTSDATUM, 100);
    m_studentGrid->setMinimumWidth(290);
    connect(m_studentGrid->horizontalHeader(), &QHeaderView::sectionClicked, m_list, &StudentAdminList::sortBy);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would hang on the old one.
    connect(m_studentGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { currentRowChanged(current); });
    layout->addWidget(m_studentGrid);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildDetailPanel());
    layout->addWidget(scroll, 1);

    layout->addWidget(buildButtons());
    resize(1340, 720);
}

// Builds each field through the small helpers below, which create it, name it, and bind it to a
// column of m_record. The birth date is the exception: it has its own way in and out through
// setPickerDate and birthDateEdited. The widgets start without a parent and get one from the
// layouts.
QWidget *StudentAdminWindow::buildDetailPanel()
{
    m_detailPanel = new QWidget;
    m_detailPanel->setObjectName(u"DetailPanel"_s);
    m_detailPanel->setAccessibleName(u"Schülerdaten"_s);
    // Three columns: the person, the family and helpers with the school block, the school career.
    auto *columns = new QHBoxLayout(m_detailPanel);
    auto *left = new QFormLayout;
    auto *middle = new QFormLayout;
    auto *right = new QFormLayout;
    for (QFormLayout *form : {left, middle, right}) {
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        auto *column = new QVBoxLayout;
        column->addLayout(form);
        // The stretch takes the spare height, so a short form stays at the top of its column.
        column->addStretch(1);
        columns->addLayout(column, 1);
    }

    const auto named = [](QWidget *w, const QString &column, const QString &accessible) {
        w->setObjectName(column);
        w->setAccessibleName(accessible);
    };
    // The buddy ties the label to its field for keyboard access and assistive tools.
    const auto label = [](const QString &text, const QString &column, QWidget *buddy) {
        auto *l = new QLabel(text);
        l->setObjectName(u"Label"_s + column);
        l->setBuddy(buddy);
        return l;
    };
    // The one string is both the object name and the record column, so changing a name here also
    // changes which column is edited.
    const auto lineEdit = [&](const QString &column, const QString &accessible) {
        auto *edit = new QLineEdit;
        named(edit, column, accessible);
        m_binder->bind(edit, column);
        return edit;
    };
    const auto textEdit = [&](const QString &column, const QString &accessible) {
        auto *edit = new QPlainTextEdit;
        named(edit, column, accessible);
        // Tab moves on to the next field instead of being typed into the text.
        edit->setTabChangesFocus(true);
        // Room for three lines and a margin: a line spacing of 17 gives 17 * 3 + 12 = 63 pixels.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 12);
        m_binder->bind(edit, column);
        return edit;
    };
    const auto comboBox = [&](const QString &column, const QString &accessible, const QStringList &items,
                              bool editable) {
        auto *box = new QComboBox;
        named(box, column, accessible);
        // An editable box also takes text that is not in its list; a fixed one offers the listed
        // entries alone.
        box->setEditable(editable);
        box->addItems(items);
        // Adding items may select the first one. Clearing it before the box is bound keeps a list
        // entry from standing there as if it were the student's value.
        box->setCurrentIndex(-1);
        m_binder->bind(box, column);
        return box;
    };
    const auto checkBox = [&](const QString &text, const QString &column) {
        auto *box = new QCheckBox(text);
        named(box, column, text);
        m_binder->bind(box, column);
        return box;
    };
    // A field with its label in the left or right column.
    const auto row = [&](QFormLayout *form, const QString &text, const QString &column, QWidget *field) {
        form->addRow(label(text, column, field), field);
    };
    // Several fields under one label.
    const auto rows = [&](QFormLayout *form, const QString &text, const QString &accessible,
                          const QStringList &fieldColumns) {
        auto *box = new QWidget;
        auto *stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        QWidget *first = nullptr;
        for (qsizetype i = 0; i < fieldColumns.size(); ++i) {
            // The fields are numbered from 1 for screen readers: "Telefonnummer" with three
            // columns gives "Telefonnummer 1" to "Telefonnummer 3".
            QLineEdit *edit = lineEdit(fieldColumns.at(i), u"%1 %2"_s.arg(accessible).arg(i + 1));
            stack->addWidget(edit);
            if (!first)
                first = edit;
        }
        // The label leads to the first field of the stack. The column list must not be empty,
        // because its first entry names the label.
        form->addRow(label(text, fieldColumns.first(), first), box);
    };

    // Kept as a member because a refused save and the warning about missing names put the focus
    // here.
    m_vorname = lineEdit(u"VORNAME"_s, u"Vorname"_s);
    row(left, u"Vorname"_s, u"VORNAME"_s, m_vorname);
    row(left, u"Name"_s, u"NAME"_s, lineEdit(u"NAME"_s, u"Name"_s));
    row(left, u"Geschlecht"_s, u"GESCHLECHT"_s,
        comboBox(u"GESCHLECHT"_s, u"Geschlecht"_s, {u"männlich"_s, u"weiblich"_s}, true));
    row(left, u"Konfession"_s, u"KONFESSION"_s, lineEdit(u"KONFESSION"_s, u"Konfession"_s));

    QCheckBox *archiviert = checkBox(u"archiviert"_s, u"ARCHIVIERT"_s);
    archiviert->setFocusPolicy(Qt::ClickFocus); // skipped by the tab key
    left->addRow(QString(), archiviert);

    auto *id = new QLineEdit;
    named(id, u"ID"_s, u"ID"_s);
    id->setReadOnly(true);
    id->setEnabled(false);
    // Bound for display alone; the field is read-only and disabled, so the id cannot be typed
    // over.
    m_binder->bind(id, u"ID"_s);
    row(left, u"ID"_s, u"ID"_s, id);

    // Empty when the student has no birth date, so that a save never invents one.
    m_geburtsdatum = new DateField;
    named(m_geburtsdatum, u"GEBURTSDATUM"_s, u"Geburtsdatum"_s);
    // Not bound through m_binder: an edit reaches the record by this signal, and showRecord fills
    // the picker.
    connect(m_geburtsdatum, &DateField::valueChanged, this, &StudentAdminWindow::birthDateEdited);
    row(left, u"Geburtsdatum"_s, u"GEBURTSDATUM"_s, m_geburtsdatum);

    row(left, u"Geburtsort"_s, u"GEBURTSORT"_s, lineEdit(u"GEBURTSORT"_s, u"Geburtsort"_s));
    row(left, u"Nationalität"_s, u"NATIONALITAET"_s, lineEdit(u"NATIONALITAET"_s, u"Nationalität"_s));
    row(left, u"Muttersprache"_s, u"MUTTERSPRACHE"_s, lineEdit(u"MUTTERSPRACHE"_s, u"Muttersprache"_s));
    left->addRow(QString(), checkBox(u"Migrationshintergrund"_s, u"MIGRATIONSHINTERGRUND"_s));
    row(left, u"Anschrift:"_s, u"ANSCHRIFT"_s, textEdit(u"ANSCHRIFT"_s, u"Anschrift"_s));
    rows(left, u"Telefonnummern:"_s, u"Telefonnummer"_s,
         {u"TELEFONNUMMER1"_s, u"TELEFONNUMMER2"_s, u"TELEFONNUMMER3"_s});
    row(left, u"EMail"_s, u"EMAIL"_s, lineEdit(u"EMAIL"_s, u"EMail"_s));

    for (const QString &n : {u"1"_s, u"2"_s}) {
        const QString heading = n + u". Erziehungsb."_s;
        // The name column of the first guardian has no number, the other columns do: "1" gives
        // ERZIEHUNGSB and ANSCHRIFT_ERZ1, "2" gives ERZIEHUNGSB2 and ANSCHRIFT_ERZ2.
        const QString suffix = n == u"1" ? QString() : n;
        auto *group = new QGroupBox;
        group->setObjectName(u"Erziehungsb"_s + n);
        auto *form = new QFormLayout(group);
        row(form, heading, u"ERZIEHUNGSB"_s + suffix, lineEdit(u"ERZIEHUNGSB"_s + suffix, heading));
        row(form, u"Anschrift"_s, u"ANSCHRIFT_ERZ"_s + n, textEdit(u"ANSCHRIFT_ERZ"_s + n, u"Anschrift "_s + heading));
        row(form, u"Telefon"_s, u"TELEFONNUMMER_ERZ"_s + n,
            lineEdit(u"TELEFONNUMMER_ERZ"_s + n, u"Telefon "_s + heading));
        middle->addRow(group);
    }

    row(middle, u"Vormund"_s, u"VORMUND"_s, lineEdit(u"VORMUND"_s, u"Vormund"_s));
    row(middle, u"Helfer"_s, u"HELFER"_s, lineEdit(u"HELFER"_s, u"Helfer"_s));
    middle->addRow(checkBox(u"Besondere Unterstützung durch I-Hilfe"_s, u"IHELFER"_s));
    row(middle, u"Kindergarten"_s, u"KIGA"_s, lineEdit(u"KIGA"_s, u"Kindergarten"_s));

    // Lists each order of one, two or three of L, ES and SQ, 3 + 6 + 6 = 15 entries, so "L ES" and
    // "ES L" are different values. The box is editable, so other text can be entered too.
    QComboBox *foerderschwerpunkt =
        comboBox(u"FOERDERSCHWERPUNKT"_s, u"Förderschwerpunkt"_s,
                 {u"L"_s, u"ES"_s, u"SQ"_s, u"L ES"_s, u"L SQ"_s, u"ES L"_s, u"ES SQ"_s, u"SQ L"_s, u"SQ ES"_s,
                  u"L ES SQ"_s, u"L SQ ES"_s, u"ES L SQ"_s, u"ES SQ L"_s, u"SQ L ES"_s, u"SQ ES L"_s},
                 true);
    foerderschwerpunkt->setToolTip(u"Nur wenn SQ auswählt wird, wird Register Sprache angezeigt"_s);
    // Long labels: the school column puts every label above its field.
    right->setRowWrapPolicy(QFormLayout::WrapAllRows);
    row(right, u"Förderschwerpunkt"_s, u"FOERDERSCHWERPUNKT"_s, foerderschwerpunkt);
    right->addRow(checkBox(u"§15"_s, u"PARAGRAPH15"_s));
    row(right, u"Bildungsgang"_s, u"BILDUNGSGANG"_s,
        comboBox(u"BILDUNGSGANG"_s, u"Bildungsgang"_s, {u"allgemein"_s, u"zieldifferent"_s}, true));
    // A fixed choice from "2012/13" to "2030/31"; a later year needs a wider range here.
    row(right, u"Schulpflichtbeginn"_s, u"SCHULPFLICHTBEGINN"_s,
        comboBox(u"SCHULPFLICHTBEGINN"_s, u"Schulpflichtbeginn"_s, schoolYears(2012, 2030), false));
    // Runs from "2020/21" to "2039/40" and ends with an empty entry, so that a chosen end can be
    // taken back.
    row(right, u"Schulpflichtende"_s, u"SCHULPFLICHTENDE"_s,
        comboBox(u"SCHULPFLICHTENDE"_s, u"Schulpflichtende"_s, schoolYears(2020, 2039) << QString(), false));

    // Label and field are both kept, because showEvent shows or hides them together.
    m_klasse = lineEdit(u"KLASSE"_s, u"Klasse"_s);
    m_klasseLabel = label(u"Klasse"_s, u"KLASSE"_s, m_klasse);
    right->addRow(m_klasseLabel, m_klasse);

    row(right, u"wichtige Daten(Medikamente)"_s, u"MEDIKAMENTE"_s,
        lineEdit(u"MEDIKAMENTE"_s, u"wichtige Daten(Medikamente)"_s));
    row(right, u"besondere Maßnahmen"_s, u"BMASSNAHMEN"_s, lineEdit(u"BMASSNAHMEN"_s, u"besondere Maßnahmen"_s));
    rows(right, u"Testergebnisse"_s, u"Testergebnis"_s, {u"TESTERGEBNIS1"_s, u"TESTERGEBNIS2"_s, u"TESTERGEBNIS3"_s});

    // Kept as a member for the same switch in showEvent; hiding the group hides all the school
    // fields inside it.
    m_schoolBlock = new QGroupBox;
    m_schoolBlock->setObjectName(u"Schulblock"_s);
    m_schoolBlock->setAccessibleName(u"Schule"_s);
    auto *school = new QFormLayout(m_schoolBlock);
    row(school, u"Schulleitung"_s, u"SCHULLEITUNG"_s, lineEdit(u"SCHULLEITUNG"_s, u"Schulleitung"_s));
    row(school, u"Schule"_s, u"SCHULE"_s, lineEdit(u"SCHULE"_s, u"Schule"_s));
    for (const QString &n : {u"1"_s, u"2"_s, u"3"_s})
        row(school, u"Schultext"_s + n, u"SCHULTEXT"_s + n, lineEdit(u"SCHULTEXT"_s + n, u"Schultext"_s + n));
    auto *logoRow = new QWidget;
    auto *logoLayout = new QHBoxLayout(logoRow);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    QLineEdit *logo = lineEdit(u"LOGO"_s, u"Pfad zum Logo"_s);
    auto *open = new QPushButton(u"öffnen"_s);
    open->setObjectName(u"ButtonLogoOeffnen"_s);
    open->setAccessibleName(u"öffnen"_s);
    open->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, &StudentAdminWindow::logoOeffnen);
    logoLayout->addWidget(logo, 1);
    logoLayout->addWidget(open);
    // A full path needs the whole width of the block.
    school->addRow(label(u"Pfad zum Logo"_s, u"LOGO"_s, logo));
    school->addRow(logoRow);
    middle->addRow(m_schoolBlock);

    // Stays disabled until showRecord finds a student in the buffer.
    m_detailPanel->setEnabled(false);
    return m_detailPanel;
}

// Every button goes through one helper that takes a slot without arguments, so the focus and Enter
// rules below hold for the whole column.
QWidget *StudentAdminWindow::buildButtons()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"ButtonPanel"_s);
    auto *stack = new QVBoxLayout(panel);
    const auto button = [&](const QString &caption, const QString &name, void (StudentAdminWindow::*slot)(),
                            const QString &toolTip = QString()) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setToolTip(toolTip);
        // Enter in a field must never press a button by accident.
        b->setAutoDefault(false);
        // A mouse click leaves the focus in the detail panel, so "Abbruch" and "Schliessen"
        // work on a student without names; the tab key still reaches the buttons.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, slot);
        stack->addWidget(b);
        return b;
    };
    button(u"Speichern"_s, u"ButtonSpeichern"_s, &StudentAdminWindow::speichern);
    button(u"Abbruch"_s, u"ButtonAbbruch"_s, &StudentAdminWindow::abbruch);
    stack->addSpacing(12);
    button(u"Schüler hinzufügen"_s, u"ButtonHinzufuegen"_s, &StudentAdminWindow::schuelerHinzufuegen);
    button(u"Schüler löschen"_s, u"ButtonLoeschen"_s, &StudentAdminWindow::schuelerLoeschen);
    stack->addSpacing(12);
    button(u"Exportiere einzelnen Schüler"_s, u"ButtonExportEinzeln"_s,
           &StudentAdminWindow::exportiereEinzelnenSchueler);
    button(u"Exportiere alle Schüler"_s, u"ButtonExportAlle"_s, &StudentAdminWindow::exportiereAlleSchueler);
    button(u"Importiere Schüler aus Exportdatei"_s, u"ButtonImport"_s, &StudentAdminWindow::importiereSchueler,
           u"Funktioniert nicht über Netzwerk"_s);
    stack->addSpacing(12);
    button(u"generiere neue Schüler-ID"_s, u"ButtonNeueSchuelerId"_s, &StudentAdminWindow::generiereNeueSchuelerId,
           u"Wenn die Zuordnung beim Import/Export nicht richtig funktioniert - Hashwerte neu generieren"_s);
    stack->addStretch(1);
    // Escape and closing the window also end in reject, so all three ways out ask about unsaved
    // changes.
    button(u"Schliessen"_s, u"ButtonSchliessen"_s, &StudentAdminWindow::reject);
    return panel;
}

// Prepares the window on each opening: class fields by the current setting, a fresh list, then the
// start student. A spontaneous event comes from the window system, for example on restoring a
// minimised window, and must not reload over a running edit.
void StudentAdminWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    const bool classes = m_settings.KLASSENUNTERSCHEIDUNG;
    m_klasseLabel->setVisible(classes);
    m_klasse->setVisible(classes);
    m_schoolBlock->setVisible(classes);

    // The list has to be read first, since the start student is looked up in it.
    reloadList(0);
    // The child in front in the main window, where the list has it; otherwise the first.
    int start = m_list->idAt(0);
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (m_startStudent != 0 && m_list->idAt(row) == m_startStudent)
            start = m_startStudent;
    // selectRow suppresses the row-change handler, so the record has to be loaded by its own call.
    selectRow(start);
    showStudent(start);
}

// Empties record, panel and list so that the next opening starts afresh. Minimising is spontaneous
// and leaves everything as it is. Nothing is asked here: reject has dealt with unsaved changes
// before the window hides.
void StudentAdminWindow::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    m_record.cancel();
    showStudent(0);
    m_list->clear();
}

// Reads the list again and restores the selection by id, since row numbers may have shifted. It
// does not touch the record or the panel; callers that need another student shown call showStudent
// as well.
void StudentAdminWindow::reloadList(int studentId)
{
    Messages::show(m_list->refresh());
    selectRow(studentId);
}

// Moves the selection without loading a student. With id 0, or an id that is not in the list, the
// selection is cleared.
void StudentAdminWindow::selectRow(int studentId)
{
    // Changing the current row emits currentRowChanged at once; with the flag set, the handler
    // neither saves nor loads.
    m_selecting = true;
    QItemSelectionModel *selection = m_studentGrid->selectionModel();
    const int row = studentId ? m_list->rowOf(studentId) : -1;
    if (row < 0) {
        selection->clear();
    } else {
        const QModelIndex index = m_list->index(row, StudentAdminList::VORNAME);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_studentGrid->scrollTo(index);
    }
    m_selecting = false;
}

// Loads a student into the buffer and shows it. Id 0, a missing row and a database failure all end
// with an emptied buffer, so the panel does not go on showing the previous student. Unsaved
// changes must be settled before the call.
void StudentAdminWindow::showStudent(int studentId)
{
    const Outcome<bool> found = studentId == 0 ? Outcome<bool>(false) : m_record.loadById(studentId);
    if (!found || !found.value()) {
        Messages::show(found);
        // An appended row that is cancelled leaves the buffer empty.
        m_record.append();
        m_record.cancel();
    }
    showRecord();
}

// Carries the buffer into the widgets: the bound fields through the binder, the birth date by hand
// because it is not bound. The panel can be used unless the record is inactive.
void StudentAdminWindow::showRecord()
{
    m_binder->refresh();
    setPickerDate(m_record.value(u"GEBURTSDATUM").toDate());
    m_detailPanel->setEnabled(m_record.state() != Record::State::Inactive);
}

QDate StudentAdminWindow::pickerDate() const
{
    return m_geburtsdatum->value();
}

void StudentAdminWindow::setPickerDate(QDate date)
{
    // Without the flag, filling the picker would come back through birthDateEdited and mark an
    // untouched student as changed.
    m_showing = true;
    m_geburtsdatum->setValue(date);
    m_showing = false;
}

void StudentAdminWindow::birthDateEdited(QDate)
{
    if (m_showing)
        return;
    const QDate date = pickerDate();
    // An emptied picker is stored as a null value, which clears the birth date.
    m_record.setValue(u"GEBURTSDATUM", date.isValid() ? QVariant(date) : QVariant());
}

// Saves the shown student if something changed. Callers may go on after NothingPending and Saved;
// Refused means a name is missing and the focus is back in the panel, Failed that the database
// error was shown and the edit is still pending. The list is not reloaded here, because one caller
// runs inside the view's click and has to delay that.
StudentAdminWindow::SaveResult StudentAdminWindow::saveDetail()
{
    if (!m_record.hasPendingChanges())
        return SaveResult::NothingPending;
    if (StudentAdmin::namesMissing(m_record)) {
        Messages::information(StudentAdmin::NAMES_REQUIRED);
        m_vorname->setFocus();
        return SaveResult::Refused;
    }
    if (!Messages::show(StudentAdmin::saveStudent(m_record, pickerDate())))
        return SaveResult::Failed;
    showRecord();
    return SaveResult::Saved;
}

// Handles a row chosen by the user. The old student is saved first, because the one buffer is then
// reused for the new one; when that does not succeed, the selection returns to the student still
// shown.
void StudentAdminWindow::currentRowChanged(const QModelIndex &current)
{
    if (m_selecting)
        return;
    const int target = m_list->idAt(current.row());
    if (target == 0)
        return;
    // Choosing the student already on show does nothing, so pending edits stay. A new or empty
    // record is not compared by id, so any listed student can be chosen from there.
    if (m_record.state() != Record::State::Insert && m_record.state() != Record::State::Inactive
        && m_record.id() == target)
        return;
    const SaveResult saved = saveDetail();
    if (saved == SaveResult::Refused || saved == SaveResult::Failed) {
        // The view finishes its own click after this signal; the row goes back afterwards.
        QTimer::singleShot(0, this,
                           [this] { selectRow(m_record.state() == Record::State::Insert ? 0 : m_record.id()); });
        return;
    }
    showStudent(target);
    if (saved == SaveResult::Saved) {
        // Re-reading resets the list, which must not happen inside the view's own click.
        QTimer::singleShot(0, this, [this] { reloadList(m_record.id()); });
    }
}

// Watches for the focus leaving the detail panel for another part of this window. Moves within the
// panel, to another application, or into a message box or file dialog are ignored.
void StudentAdminWindow::focusChanged(QWidget *old, QWidget *now)
{
    if (!old || !now || !isVisible() || now->window() != this)
        return;
    if (!m_detailPanel->isAncestorOf(old) || m_detailPanel->isAncestorOf(now))
        return;
    if (m_record.state() == Record::State::Inactive)
        return;
    // Whatever moved the focus (a click, a key) finishes before the message appears.
    QTimer::singleShot(0, this, &StudentAdminWindow::warnIfNamesMissing);
}

// Runs after the event that moved the focus, so everything is checked again: by now the window may
// be hidden, the record cancelled or the names filled in.
void StudentAdminWindow::warnIfNamesMissing()
{
    if (!isVisible() || m_record.state() == Record::State::Inactive || !StudentAdmin::namesMissing(m_record))
        return;
    // A refused save has already complained and put the focus back.
    if (QWidget *focus = QApplication::focusWidget(); focus && m_detailPanel->isAncestorOf(focus))
        return;
    Messages::information(u"Bitte Vorname/Name beim Schüler hinterlegen"_s);
    m_vorname->setFocus();
}

// The list is read again after a real save alone; with nothing pending, or after a refusal or
// failure, it stays as it is.
void StudentAdminWindow::speichern()
{
    if (saveDetail() == SaveResult::Saved)
        reloadList(m_record.id());
}

void StudentAdminWindow::abbruch()
{
    // Has to be read before cancel, which ends the insert state.
    const bool wasNew = m_record.state() == Record::State::Insert;
    m_record.cancel();
    if (wasNew) {
        // A cancelled new student has no row to return to, so the one shown before is loaded
        // again; if there was none, the id is 0 and the panel goes empty.
        selectRow(m_shownBeforeNew);
        showStudent(m_shownBeforeNew);
    } else {
        showRecord();
    }
}

// Saves the shown student, then starts a new record in the buffer. Until that has succeeded, the
// selection and the remembered student stay unchanged, so a refusal leaves the window as it was.
void StudentAdminWindow::schuelerHinzufuegen()
{
    const SaveResult saved = saveDetail();
    if (saved == SaveResult::Refused || saved == SaveResult::Failed)
        return;
    if (saved == SaveResult::Saved)
        reloadList(m_record.id());

    // Taken before startNewStudent replaces the record. It is 0 when no stored student is on show.
    const int shown = m_record.state() == Record::State::Browse ? m_record.id() : 0;
    // A refusal is shown as its note, a database failure as an error.
    const Outcome<bool> started = StudentAdmin::startNewStudent(m_record, m_settings, m_db);
    if (!Messages::show(started) || !started.value())
        return;
    m_shownBeforeNew = shown;
    // The new student is not in the list yet, so no row may look selected.
    selectRow(0);
    // Has to run before the picker is emptied, since it fills the picker from the record.
    showRecord();
    // No birth date until one is given: today's date would be a wrong one, easily missed.
    setPickerDate(QDate());
    m_vorname->setFocus();
}

// Deletes the shown student after a question that defaults to No, then shows the first one left.
// Pending edits are not saved first, as they would go with the student.
void StudentAdminWindow::schuelerLoeschen()
{
    if (m_record.state() == Record::State::Inactive) {
        reloadList(0);
        return;
    }
    const QString question =
        u"Schüler "_s + m_record.value(u"NAME").toString() + u" löschen(alle zughörigen Daten werden mit gelöscht)?"_s;
    if (!Messages::ask(question, Messages::Answer::No)) {
        // After a No the record and its pending edits stay; the list is read again with the same
        // student selected.
        reloadList(m_record.state() == Record::State::Insert ? 0 : m_record.id());
        return;
    }
    if (m_record.state() == Record::State::Insert) {
        // Never stored: there is nothing to delete.
        m_record.cancel();
    } else {
        const int id = m_record.id();
        if (!Messages::show(StudentAdmin::deleteStudent(m_db, id))) {
            // The student still exists after a failed deletion, so the selection stays on it and
            // the panel is left alone.
            reloadList(id);
            return;
        }
        // Drops the deleted student from the buffer together with its pending edits, which no
        // longer have a row to be saved to.
        m_record.cancel();
    }
    reloadList(0);
    const int first = m_list->idAt(0);
    selectRow(first);
    showStudent(first);
}

// Exports the student selected in the list. A student just being added has no selected row, so the
// export ends before saving anything.
void StudentAdminWindow::exportiereEinzelnenSchueler()
{
    const int row = m_studentGrid->selectionModel()->currentIndex().row();
    const int id = m_list->idAt(row);
    if (id == 0)
        return;
    // The archive carries what the window shows, so a pending edit is saved first.
    const SaveResult saved = saveDetail();
    if (saved == SaveResult::Refused || saved == SaveResult::Failed)
        return;
    if (saved == SaveResult::Saved)
        reloadList(id);
    // Looked up again by id, because the reload after a save may have moved the row. The names
    // come from the reloaded list, so the proposed file name carries a name changed just now.
    const int listed = m_list->rowOf(id);
    const QString vorname = m_list->index(listed, StudentAdminList::VORNAME).data().toString();
    const QString name = m_list->index(listed, StudentAdminList::NAME).data().toString();
    Messages::information(StudentExchange::EXPORT_WARNING);
    exportiere(id, StudentExchange::proposedFileName(id, vorname, name, QDate::currentDate()),
               StudentExchange::studentExported(name));
}

// Saves the pending edit, asks whether a full export is allowed, and passes id 0, which stands for
// all students.
void StudentAdminWindow::exportiereAlleSchueler()
{
    const SaveResult saved = saveDetail();
    if (saved == SaveResult::Refused || saved == SaveResult::Failed)
        return;
    if (saved == SaveResult::Saved)
        reloadList(m_record.id());
    const Outcome<bool> may = StudentAdmin::mayExportAll(m_db);
    if (!Messages::show(may) || !may.value())
        return;
    Messages::information(StudentExchange::EXPORT_WARNING);
    exportiere(0, StudentExchange::proposedFileName(0, QString(), QString(), QDate::currentDate()),
               StudentExchange::ALL_EXPORTED);
}

// The common part of both exports: asks for the target file, runs the export and reports the
// result. An empty target means that the file dialog was cancelled, and nothing is written.
void StudentAdminWindow::exportiere(int studentId, const QString &proposal, const QString &doneMessage)
{
    // The proposed name, in the folder of the last export.
    const QString target = FileDialogs::saveFile(exchangeFileRequest(proposal));
    if (target.isEmpty())
        return;
    // The function is called on the spot so that the progress window is destroyed at its end,
    // before any message box opens.
    const Outcome<StudentExchange::ExportResult> result = [&] {
        auto [window, progress] = progressWindow(this, u"Schüler werden exportiert …"_s);
        return StudentExchange::Export_Schueler(m_db, studentId, target, archivePassword(m_settings), progress);
    }();
    if (!Messages::show(result))
        return;
    switch (result.value()) {
    case StudentExchange::ExportResult::Exported:
        Messages::information(doneMessage);
        break;
    // Not an error: the export ran, but there was no student for it, so the usual success message
    // would be wrong.
    case StudentExchange::ExportResult::NoStudents:
        Messages::information(StudentExchange::NO_STUDENTS);
        break;
    }
}

// Shared by export and import, so both use the same file filter and the same kind of folder. An
// import passes an empty proposal.
FileDialogs::Request StudentAdminWindow::exchangeFileRequest(const QString &proposal)
{
    FileDialogs::Request request;
    request.filter = StudentExchange::FILE_FILTER;
    request.defaultSuffix = StudentExchange::SUFFIX;
    request.proposedName = proposal;
    request.kind = FileFolders::Kind::Export;
    request.pfad = m_session.PFAD;
    request.parent = this;
    return request;
}

void StudentAdminWindow::importiereSchueler()
{
    // The import may change the shown student, so a pending edit is saved first.
    const SaveResult saved = saveDetail();
    if (saved == SaveResult::Refused || saved == SaveResult::Failed)
        return;
    Messages::information(StudentExchange::IMPORT_WARNING);
    const QString path = FileDialogs::openFile(exchangeFileRequest(QString()));
    if (path.isEmpty())
        return;
    Outcome<> imported;
    bool cancelled = false;
    {
        // The inner block ends the progress window before the result is reported; the hooks refer
        // to it and must not be used afterwards.
        ImportProgressWindow progress(this);
        StudentExchange::ImportHooks hooks;
        hooks.versionDiffers = [](const QString &version) {
            Messages::information(StudentExchange::versionWarning(version));
        };
        // A false from advance is how the press of "Abbrechen" reaches the running import.
        hooks.progress = [&progress](qint64 done, qint64 total) { return progress.advance(done, total); };
        imported = StudentExchange::importStudents(m_db, path, archivePassword(m_settings), hooks);
        cancelled = progress.cancelled();
    }
    // The cancelled flag is looked at only when the import did not succeed. A press that came too
    // late to stop it is ignored, and the import counts as done.
    if (!imported) {
        // A cancel is the teacher's own choice: told, not reported as an error.
        if (cancelled)
            Messages::information(imported.text());
        else
            Messages::error(imported.text());
        return;
    }
    // Stays on the student shown before; without a stored one, the first of the new list is taken.
    int shown = m_record.state() == Record::State::Browse ? m_record.id() : 0;
    reloadList(shown);
    if (!shown) {
        shown = m_list->idAt(0);
        selectRow(shown);
    }
    // Loaded again even if it is the same student, because the import may have changed its data.
    showStudent(shown);
    Messages::information(StudentExchange::IMPORTED);
}

// Asks first, then saves the pending edit, then generates new hash values in the database. A
// failed or refused save stops it before any hash is changed.
void StudentAdminWindow::generiereNeueSchuelerId()
{
    if (!Messages::ask(u"Soll die Schüler-ID neu generiert werden(nur wenn die Zuordnung beim Import/Export "
                       u"nicht richtig funktioniert)?"_s,
                       Messages::Answer::No))
        return;
    const SaveResult saved = saveDetail();
    if (saved == SaveResult::Refused || saved == SaveResult::Failed)
        return;
    if (!Messages::show(StudentAdmin::regenerateHashes(m_db)))
        return;
    // The buffer still holds the values from before the change; a stored student is read again so
    // that it matches the database.
    if (m_record.state() == Record::State::Browse)
        Messages::show(m_record.refresh());
    showRecord();
    reloadList(m_record.state() == Record::State::Inactive ? 0 : m_record.id());
    Messages::information(u"Hashwerte sind neugeneriert worden"_s);
}

void StudentAdminWindow::logoOeffnen()
{
    FileDialogs::Request request;
    request.filter = u"Alle Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.ico);;Alle Dateien (*)"_s;
    // The picture chosen last in this window is proposed again.
    request.proposedName = m_pictureDialogFile;
    request.kind = FileFolders::Kind::Picture;
    request.pfad = m_session.PFAD;
    request.parent = this;
    if (const QString chosen = FileDialogs::openFile(request); !chosen.isEmpty())
        m_pictureDialogFile = chosen;
    m_record.setValue(u"LOGO", m_pictureDialogFile);
    // The path went straight into the record and was not typed, so the bound field has to be
    // refreshed to show it.
    m_binder->refresh();
}

// The only question about unsaved changes on the way out. The drop action is empty because the
// cancel below discards the buffer in either case, and a refused save counts as settled, so
// missing names cannot hold the window open.
void StudentAdminWindow::reject()
{
    // A database failure keeps the window open so that the edit is not lost; a refusal
    // for missing names has been shown and the unsaveable edit is dropped.
    if (m_record.hasPendingChanges()
        && !Messages::saveOrDrop([this] { return saveDetail() != SaveResult::Failed; }, [] {}))
        return;
    // Comes before the dialog hides, so that nothing is pending any more when hideEvent clears the
    // window.
    m_record.cancel();
    QDialog::reject();
}
