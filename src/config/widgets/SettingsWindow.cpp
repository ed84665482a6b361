/*
 * Runs the settings dialog by moving values between its controls and the shared Settings object,
 * and starts the backup and restore of the database files. Three tables pair controls with
 * settings through member pointers; buildWindow() creates the controls from them, fill() loads
 * them at each opening and save() reads them back and writes the settings file. The window must
 * therefore have been shown once before save() is called, or empty controls would overwrite the
 * settings. Printer choice, backup and restore bypass that path and take effect at once. After a
 * successful restore the connection stays closed, so the window closes without saving and the
 * program is told to end.
 */
#include "config/widgets/SettingsWindow.h"

#include "base/FileDialogs.h"
#include "base/Login.h"
#include "base/Messages.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Used as the tooltip of the printer button and of both backup buttons.
const QString NETWORK_HINT = u"Funktioniert nicht über Netzwerk"_s;
const QString RESTART_MESSAGE = u"Änderungen werden erst nach einem Neustart durchgeführt"_s;
const QString VERSION_HINT = u"Achten Sie darauf die gleiche Kalvio-Version beim Backup/Zurückspielen einzusetzen."_s;

// These are the suggestions of an editable list, not the permitted values: the user may type
// another class, and fill() appends a stored one that is absent here.
const QStringList CLASSES = {u"U1"_s, u"U2"_s, u"U3"_s, u"U4"_s, u"M1"_s, u"M2"_s, u"M3"_s, u"M4"_s,
                             u"O1"_s, u"O2"_s, u"O3"_s, u"O4"_s, u"O5"_s, u"FK"_s, u"ST"_s};
// Every entry of CLASSES has two characters; a longer entry would need this limit raised as well,
// because it caps the edit part of the list.
constexpr int CLASS_LENGTH = 2;
constexpr int PASSWORD_LENGTH = 30;
// Applied twice, when the edit is built and again by fill(), which widens it for a longer stored
// path.
constexpr int LOGO_LENGTH = 100;
// The colour list starts at three colours: its position plus this is the setting.
constexpr int FIRST_COLOUR_COUNT = 3;
// The list thus runs from 3 to 6 and has four entries; save() relies on them being consecutive
// when it computes the setting from the position.
constexpr int LAST_COLOUR_COUNT = 6;

// One text setting and the edit that shows it. No limit means any length.
struct TextField
{
    // A member pointer instead of an address, because the tables exist before any window does; it
    // is applied to the window with this->*field.edit.
    QLineEdit *SettingsWindow::*edit;
    const char16_t *objectName;
    const char16_t *label;
    // Kept apart from the label because some rows have an empty one: the second and third school
    // text lines still need a name for screen readers.
    const char16_t *accessibleName;
    QString Settings::*setting;
    // Counted in characters; 0 stands for no limit, as in all rows of the server table.
    int limit;
};

struct FlagField
{
    // As with the text fields, buildWindow() stores the new box in this member; a box without a
    // table row would have to be created, filled and saved by hand, as m_askPassword is.
    QCheckBox *SettingsWindow::*box;
    const char16_t *objectName;
    // Serves as the visible text and as the accessible name.
    const char16_t *caption;
    bool Settings::*setting;
};

// The picture types the logo dialog offers, each as its own filter after the common one.
constexpr const char16_t *PICTURE_TYPES[] = {u"gif", u"png", u"jpg", u"jpeg", u"bmp",
                                             u"ico", u"emf", u"wmf", u"tif",  u"tiff"};

// Builds the filter in the form the Qt file dialogs expect, entries separated by two semicolons:
// "Alle (*.gif *.png ...);;GIF (*.gif);;PNG (*.png)" and so on in the order of PICTURE_TYPES.
QString pictureFilter()
{
    QStringList masks;
    QStringList single;
    for (const char16_t *type : PICTURE_TYPES) {
        const QString mask = u"*."_s + QString::fromUtf16(type);
        masks.append(mask);
        single.append(QString::fromUtf16(type).toUpper() + u" ("_s + mask + u')');
    }
    return u"Alle ("_s + masks.join(u' ') + u");;"_s + single.join(u";;"_s);
}

// Translates between the stored index and the printer names the dialog works with. With the
// printers A, B and C, a current index of 1 preselects B, and choosing C returns 2.
std::optional<int> choosePrinterInDialog(QWidget *parent, int current)
{
    // Taken once before the dialog opens, so that the index passed in and the index returned refer
    // to the same list.
    const QStringList names = QPrinterInfo::availablePrinterNames();
    QPrinter printer;
    // An index outside the list, for instance after a printer was removed, preselects nothing and
    // leaves QPrinter on its own default.
    if (current >= 0 && current < names.size())
        printer.setPrinterName(names.at(current));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Printing into a file is no printer of the list and leaves the choice as it was.
    const qsizetype index = names.indexOf(printer.printerName());
    if (index < 0)
        return std::nullopt;
    return int(index);
}

// A limit stops typing; a longer stored value is shown and kept whole.
void setLimitedText(QLineEdit *edit, const QString &value, int limit)
{
    // The limit has to be widened before setText(), which would otherwise cut the value. With a
    // limit of 32 and a stored text of 40 characters the edit accepts 40; at the next filling with
    // a short text it is back at 32.
    if (limit > 0)
        edit->setMaxLength(std::max(limit, int(value.size())));
    edit->setText(value);
}

} // namespace

// The tables name the window's controls, so they are members of a friend.
struct SettingsWindowFields
{
    // Declared without a size; the definitions below supply it, which is why the range loops come
    // after them.
    static const TextField TEXT[];
    static const TextField SERVER[];
    static const FlagField FLAGS[];
};

// The text settings in the window's order.
const TextField SettingsWindowFields::TEXT[] = {
    {&SettingsWindow::m_school, u"Edit5", u"Schule", u"Schule", &Settings::SCHULE, 32},
    {&SettingsWindow::m_schoolText1, u"Edit6", u"SchulText", u"SchulText Zeile 1", &Settings::SCHULTEXT1, 50},
    {&SettingsWindow::m_schoolText2, u"Edit7", u"", u"SchulText Zeile 2", &Settings::SCHULTEXT2, 50},
    {&SettingsWindow::m_schoolText3, u"Edit8", u"", u"SchulText Zeile 3", &Settings::SCHULTEXT3, 50},
    {&SettingsWindow::m_teacher1, u"Edit1", u"1. Sonderpädagoge", u"1. Sonderpädagoge", &Settings::LEHRER1, 30},
    {&SettingsWindow::m_teacher2, u"Edit2", u"2. Sonderpädagoge", u"2. Sonderpädagoge", &Settings::LEHRER2, 30},
    {&SettingsWindow::m_headTeacher, u"Edit12", u"Schulleitung", u"Schulleitung", &Settings::SCHULLEITUNG, 30},
    {&SettingsWindow::m_schoolPlace, u"Edit11", u"Ort der Schule", u"Ort der Schule", &Settings::SCHULE_Ort, 30},
};

// The order here is the order of the rows in the group box. The limit of 0 lets fill() use plain
// setText() for these edits.
const TextField SettingsWindowFields::SERVER[] = {
    {&SettingsWindow::m_databaseServer, u"LabeledEdit3", u"IP vom Server", u"IP vom Server", &Settings::DATENBANKSERVER,
     0},
    {&SettingsWindow::m_databasePath, u"LabeledEdit1", u"Pfad zur Datenbank", u"Pfad zur Datenbank", &Settings::PFAD_DB,
     0},
    {&SettingsWindow::m_databaseUser, u"LabeledEdit2", u"Username Datenbank", u"Username Datenbank",
     &Settings::USERNAME_DB, 0},
    {&SettingsWindow::m_databasePassword, u"LabeledEdit4", u"PW Datenbank", u"PW Datenbank", &Settings::PW_DB, 0},
};

// The row order is the order of the boxes from top to bottom; the password prompt box is added
// after them because its setting is not a plain bool.
const FlagField SettingsWindowFields::FLAGS[] = {
    {&SettingsWindow::m_headSignature, u"CheckBox4", u"Unterschrift Schulleitung",
     &Settings::UNTERSCHRIFT_SCHULLEITUNG},
    {&SettingsWindow::m_createdOn, u"CheckBox3", u"Formulare Erstellungsdatum", &Settings::ERSTELLT_AM},
    {&SettingsWindow::m_classDistinction, u"CheckBox2", u"Schüler in versch. Klassen/Schulen",
     &Settings::KLASSENUNTERSCHEIDUNG},
    {&SettingsWindow::m_goalsPerYear, u"CheckBox6", u"Förderziele ganzes Jahr", &Settings::FOERDERZIELE_JAHR},
    {&SettingsWindow::m_showSelfCare, u"CheckBox1", u"Selbstversorgung anzeigen", &Settings::SELBSTVERSORGUNG_ANZEIGEN},
    {&SettingsWindow::m_showEnglish, u"CheckBox7", u"Englisch anzeigen", &Settings::ENGLISCH_Anzeigen},
};

namespace {
// Short names for the loops below. They stand after the definitions so that they refer to arrays
// of known length, which a range loop needs.
const auto &TEXT_FIELDS = SettingsWindowFields::TEXT;
const auto &SERVER_FIELDS = SettingsWindowFields::SERVER;
const auto &FLAG_FIELDS = SettingsWindowFields::FLAGS;
} // namespace

// Stores references to settings and session, and takes over the connection's functions. The real
// printer dialog and the real quit call are the defaults until someone replaces them through
// dialogs(). The controls are created here but stay without values until the first showEvent().
SettingsWindow::SettingsWindow(Settings &settings, Session &session, Backup::Connection connection, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_session(session)
    , m_connection(std::move(connection))
    , m_dialogs {choosePrinterInDialog, [] { QCoreApplication::quit(); }}
{
    setObjectName(u"FEinstellungen"_s);
    setWindowTitle(u"Einstellungen"_s);
    setAccessibleName(u"Einstellungen"_s);
    setModal(true);
    buildWindow();
    resize(599, 535);
}

namespace {

// Returns the edit so that the caller can store it in the member named by the table row. The form
// makes the edit the buddy of its label by itself.
QLineEdit *addTextRow(QWidget *owner, QFormLayout *form, const TextField &field)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromUtf16(field.objectName));
    edit->setAccessibleName(QString::fromUtf16(field.accessibleName));
    if (field.limit > 0)
        edit->setMaxLength(field.limit);
    form->addRow(QString::fromUtf16(field.label), edit);
    return edit;
}

QPushButton *makeButton(QWidget *owner, const QString &objectName, const QString &caption,
                        const QString &hint = QString())
{
    auto *button = new QPushButton(caption, owner);
    button->setObjectName(objectName);
    button->setAccessibleName(caption);
    // Push buttons in a dialog are auto-default, so the focused one would take the Enter key;
    // switching that off leaves Enter to the save button.
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

} // namespace

// Runs once, from the constructor. The member pointers are null until their loop has run, so lines
// that use a control by name, such as the tooltip for m_classDistinction, must follow the loop
// that creates it.
void SettingsWindow::buildWindow()
{
    // Top left: the school, the teachers and the class.
    auto *school = new QFormLayout;
    school->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const TextField &field : TEXT_FIELDS) {
        this->*field.edit = addTextRow(this, school, field);
        // The class list is no text field, so it is slipped in right after the second teacher;
        // moving that row in the table moves the class with it.
        if (field.edit == &SettingsWindow::m_teacher2) {
            m_class = new QComboBox(this);
            m_class->setObjectName(u"ComboBox1"_s);
            m_class->setAccessibleName(u"Klasse"_s);
            m_class->setEditable(true);
            // Pressing Enter on a typed class must not add it to the list; the text alone counts,
            // and save() reads it from there.
            m_class->setInsertPolicy(QComboBox::NoInsert);
            m_class->addItems(CLASSES);
            m_class->lineEdit()->setMaxLength(CLASS_LENGTH);
            school->addRow(u"Klasse"_s, m_class);
        }
    }

    // Top right: the options and the colours.
    auto *options = new QVBoxLayout;
    for (const FlagField &field : FLAG_FIELDS) {
        auto *box = new QCheckBox(QString::fromUtf16(field.caption), this);
        box->setObjectName(QString::fromUtf16(field.objectName));
        box->setAccessibleName(box->text());
        options->addWidget(box);
        this->*field.box = box;
    }
    m_classDistinction->setToolTip(u"Lehrer in verschiedenen Klassen/Schulen tätig -> Logo beim Schüler hinterlegen"_s);
    m_askPassword = new QCheckBox(u"Passwortabfrage beim Login"_s, this);
    m_askPassword->setObjectName(u"CheckBox8"_s);
    m_askPassword->setAccessibleName(m_askPassword->text());
    options->addWidget(m_askPassword);
    auto *coloursLabel = new QLabel(u"Anzahl der Farben in den Fachbereichen"_s, this);
    m_colourCount = new QComboBox(this);
    m_colourCount->setObjectName(u"ComboBox3"_s);
    m_colourCount->setAccessibleName(coloursLabel->text());
    // Position 0 shows "3" and position 3 shows "6".
    for (int colours = FIRST_COLOUR_COUNT; colours <= LAST_COLOUR_COUNT; ++colours)
        m_colourCount->addItem(QString::number(colours));
    coloursLabel->setBuddy(m_colourCount);
    options->addWidget(coloursLabel);
    options->addWidget(m_colourCount);
    options->addStretch();

    // The logo across the window.
    auto *logoRow = new QHBoxLayout;
    auto *logoLabel = new QLabel(u"Pfad zum Logo(3x2cm)"_s, this);
    m_logo = new QLineEdit(this);
    m_logo->setObjectName(u"Edit9"_s);
    m_logo->setAccessibleName(logoLabel->text());
    m_logo->setMaxLength(LOGO_LENGTH);
    logoLabel->setBuddy(m_logo);
    QPushButton *logoButton = makeButton(this, u"Button1"_s, u"öffnen"_s);
    logoRow->addWidget(logoLabel);
    logoRow->addWidget(m_logo, 1);
    logoRow->addWidget(logoButton);

    // Bottom left: the database server.
    auto *server = new QGroupBox(u"Datenbankserver"_s, this);
    auto *serverForm = new QFormLayout(server);
    serverForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const TextField &field : SERVER_FIELDS)
        this->*field.edit = addTextRow(server, serverForm, field);
    // Shown while typed, hidden otherwise.
    m_databasePassword->setEchoMode(QLineEdit::PasswordEchoOnEdit);

    // Bottom right: printer, password and the backup.
    auto *actions = new QVBoxLayout;
    QPushButton *printerButton = makeButton(this, u"Button2"_s, u"Druckerauswahl"_s, NETWORK_HINT);
    actions->addWidget(printerButton);
    QPushButton *passwordButton = makeButton(this, u"Button3"_s, u"Passwort ändern"_s);
    actions->addWidget(passwordButton);
    // Masked, as at the login: someone may look over the shoulder. The repetition catches a
    // typing error that the mask hides.
    auto *passwordRows = new QGridLayout;
    // Takes the two members by reference and assigns the new widgets to them, so that one call
    // creates, names and places a label with its edit.
    const auto passwordRow = [this, passwordRows](QLabel *&label, QLineEdit *&edit, const QString &caption,
                                                  const QString &labelName, const QString &editName) {
        // An empty grid already reports one row, so the first pair lands in row 1 and the second
        // in row 2; row 0 stays empty.
        const int row = passwordRows->rowCount();
        label = new QLabel(caption, this);
        label->setObjectName(labelName);
        edit = new QLineEdit(this);
        edit->setObjectName(editName);
        edit->setAccessibleName(caption);
        edit->setMaxLength(PASSWORD_LENGTH);
        edit->setEchoMode(QLineEdit::Password);
        label->setBuddy(edit);
        passwordRows->addWidget(label, row, 0);
        passwordRows->addWidget(edit, row, 1);
    };
    passwordRow(m_newPasswordLabel, m_newPassword, u"neues Passwort"_s, u"Label3"_s, u"Edit3"_s);
    passwordRow(m_repeatPasswordLabel, m_repeatPassword, u"Passwort wiederholen"_s, u"LabelWiederholung"_s,
                u"EditWiederholung"_s);
    passwordRows->setColumnStretch(1, 1);
    actions->addLayout(passwordRows);
    m_keepPassword = new QCheckBox(u"Passwort beim Zurückspielen beibehalten"_s, this);
    m_keepPassword->setObjectName(u"CheckBox5"_s);
    m_keepPassword->setAccessibleName(m_keepPassword->text());
    // Set here and not in fill(), so the user's choice lasts from one opening to the next while
    // the program runs.
    m_keepPassword->setChecked(true);
    actions->addWidget(m_keepPassword);
    QPushButton *backupButton = makeButton(this, u"Button4"_s, u"Erstelle Backup(USB Stick)"_s, NETWORK_HINT);
    actions->addWidget(backupButton);
    QPushButton *restoreButton = makeButton(this, u"Button5"_s, u"Backup zurückspielen(USB-Stick)"_s, NETWORK_HINT);
    actions->addWidget(restoreButton);
    actions->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *saveButton = makeButton(this, u"BitBtn1"_s, u"Speichern"_s);
    // Enter anywhere in the window saves, as in any settings dialog.
    saveButton->setDefault(true);
    QPushButton *cancelButton = makeButton(this, u"BitBtn2"_s, u"Abbruch"_s);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    // Passing the window installs this grid as its layout; the layouts built above join it here.
    // The logo row and the button row span both columns.
    auto *grid = new QGridLayout(this);
    grid->addLayout(school, 0, 0);
    grid->addLayout(options, 0, 1);
    grid->addLayout(logoRow, 1, 0, 1, 2);
    grid->addWidget(server, 2, 0);
    grid->addLayout(actions, 2, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(2, 1);

    // Both boxes show a restart note when they get the focus, which has no signal of its own,
    // hence the event filter.
    m_showSelfCare->installEventFilter(this);
    m_showEnglish->installEventFilter(this);
    // clicked comes from the user and not from setChecked(), so fill() can tick the box without
    // raising this message.
    connect(m_classDistinction, &QCheckBox::clicked, this, [](bool checked) {
        if (checked)
            Messages::information(
                u"Bitte nur auswählen, wenn der Lehrer/Schüler in verschiedenen Klassen/Schulen tätig ist."_s);
    });
    // textEdited is not sent for setText(), so filling the window does not unlock the fields. Any
    // typing in the server edit does, and they stay unlocked until fill() decides anew.
    connect(m_databaseServer, &QLineEdit::textEdited, this, [this] { enableServerFields(true); });
    connect(logoButton, &QPushButton::clicked, this, &SettingsWindow::openLogo);
    connect(printerButton, &QPushButton::clicked, this, &SettingsWindow::choosePrinter);
    connect(passwordButton, &QPushButton::clicked, this, &SettingsWindow::changePassword);
    connect(backupButton, &QPushButton::clicked, this, &SettingsWindow::createBackup);
    connect(restoreButton, &QPushButton::clicked, this, &SettingsWindow::restoreBackup);
    // A false result keeps the window open with everything the user typed.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Spontaneous show events come from the window system, for instance when a minimised window
// returns; filling again then would throw away entries not yet saved.
void SettingsWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        fill();
        m_restartNoteGiven = false;
    }
    QDialog::showEvent(event);
}

// Overwrites whatever an earlier, cancelled opening left in the controls, which is what makes it
// possible to keep one window for the whole run.
void SettingsWindow::fill()
{
    for (const TextField &field : TEXT_FIELDS)
        setLimitedText(this->*field.edit, m_settings.*field.setting, field.limit);
    setLimitedText(m_logo, m_settings.LOGO, LOGO_LENGTH);

    // A stored class outside the list joins it, so that it can be shown selected.
    if (!m_settings.KLASSE.isEmpty() && m_class->findText(m_settings.KLASSE, Qt::MatchExactly) < 0)
        m_class->addItem(m_settings.KLASSE);
    // An empty class is not found and gives -1, no selection; the edit text set next is then empty
    // as well.
    m_class->setCurrentIndex(m_class->findText(m_settings.KLASSE, Qt::MatchExactly));
    m_class->setEditText(m_settings.KLASSE);

    // Looked up by text: a setting of 4 selects position 1, and save() turns 1 back into 4. A
    // value outside the list selects nothing.
    m_colourCount->setCurrentIndex(m_colourCount->findText(QString::number(m_settings.Farben_Fachbereich)));

    // Hidden at every opening, unless this opening is the demanded change of a default
    // password: then the change is where the user starts.
    showPasswordFields(std::exchange(m_passwordChangeDemanded, false));

    // The database fields always show their values, so that saving keeps them; they are
    // only open for editing with a server.
    for (const TextField &field : SERVER_FIELDS)
        (this->*field.edit)->setText(m_settings.*field.setting);
    // Judged by the stored server, not by whether the other fields hold text.
    enableServerFields(!m_settings.DATENBANKSERVER.isEmpty());

    for (const FlagField &field : FLAG_FIELDS)
        (this->*field.box)->setChecked(m_settings.*field.setting);
    // The box says "ask" while the helper answers "switched off", hence the negation; save() uses
    // the matching helper for the way back.
    m_askPassword->setChecked(!Login::promptSwitchedOff(m_settings));
}

void SettingsWindow::enableServerFields(bool enabled)
{
    // The server edit itself is left out, because typing there is what opens the other three.
    for (QLineEdit *edit : {m_databasePath, m_databaseUser, m_databasePassword})
        edit->setEnabled(enabled);
}

bool SettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Coming back from another window (the message box itself) is no new visit, and the
    // note is given once per opening, not again for the second of the two boxes.
    if (event->type() == QEvent::FocusIn && (watched == m_showSelfCare || watched == m_showEnglish)) {
        // The cast is valid because the type was tested for FocusIn just above.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_restartNoteGiven) {
            // Set before the message appears, since showing it moves the focus and may bring
            // further focus events here.
            m_restartNoteGiven = true;
            Messages::information(RESTART_MESSAGE);
        }
    }
    // The event is passed on in every case, so the boxes still receive the focus.
    return QDialog::eventFilter(watched, event);
}

// Choosing a picture changes the edit alone; the logo setting follows in save(), after a check
// that the file exists. m_lastPicture survives closing the window, so the next dialog proposes the
// same picture.
void SettingsWindow::openLogo()
{
    FileDialogs::Request request;
    request.filter = pictureFilter();
    request.proposedName = m_lastPicture;
    request.kind = FileFolders::Kind::Picture;
    request.pfad = m_session.PFAD;
    request.parent = this;
    if (const QString chosen = FileDialogs::openFile(request); !chosen.isEmpty())
        m_lastPicture = chosen;
    m_logo->setText(m_lastPicture);
}

// Writes the settings file at once, so a later "Abbruch" does not undo the choice. Entries still
// waiting in the controls are not part of this write.
void SettingsWindow::choosePrinter()
{
    // Goes through m_dialogs so that a replacement can answer without a dialog.
    const std::optional<int> chosen = m_dialogs.choosePrinter(this, m_settings.IPRINTER);
    if (!chosen)
        return;
    m_settings.IPRINTER = *chosen;
    Messages::show(schreibeconfig(m_settings, m_session.PFAD));
}

// Just reveals the two fields; the password changes when save() accepts them. Pressing the button
// again empties both.
void SettingsWindow::changePassword()
{
    showPasswordFields(true);
}

// Has no effect on a window that is already open: the next fill() reads the flag and clears it, so
// the demand holds for one opening.
void SettingsWindow::demandPasswordChange()
{
    m_passwordChangeDemanded = true;
}

void SettingsWindow::showPasswordFields(bool shown)
{
    // Emptied when hiding too, so that a typed password neither lingers in a hidden field nor
    // reappears at the next opening.
    for (QLineEdit *edit : {m_newPassword, m_repeatPassword})
        edit->clear();
    // The type is spelled out because labels and edits are different classes and a bare list has
    // no common type to deduce.
    for (QWidget *widget :
         std::initializer_list<QWidget *> {m_newPasswordLabel, m_newPassword, m_repeatPasswordLabel, m_repeatPassword})
        widget->setVisible(shown);
    if (shown)
        m_newPassword->setFocus();
}

// Takes the controls over in groups, then checks a new password, then writes the file. False means
// either a refused password, in which case nothing is written, or a failed write.
bool SettingsWindow::save()
{
    for (const TextField &field : TEXT_FIELDS)
        m_settings.*field.setting = (this->*field.edit)->text();
    // A path that is no existing file, including an empty one or a folder, leaves the stored logo
    // as it was; the message does not stop the rest from being saved.
    if (QFileInfo(m_logo->text()).isFile())
        m_settings.LOGO = m_logo->text();
    else
        Messages::information(u"Logo ist nicht vorhanden"_s);
    // Reads the edit text, not the selected entry, so a typed class counts too.
    m_settings.KLASSE = m_class->currentText();
    // No selection is position -1 and so gives 2.
    m_settings.Farben_Fachbereich = m_colourCount->currentIndex() + FIRST_COLOUR_COUNT;
    for (const TextField &field : SERVER_FIELDS)
        m_settings.*field.setting = (this->*field.edit)->text();
    for (const FlagField &field : FLAG_FIELDS)
        m_settings.*field.setting = (this->*field.box)->isChecked();
    m_settings.PW_ABFRAGE = Login::promptSwitchValue(m_askPassword->isChecked());

    // isHidden() reports whether the field itself was hidden, whereas isVisible() would also be
    // false when just the window is not showing. With the fields hidden the stored password is
    // left alone.
    if (!m_newPassword->isHidden()) {
        // An empty text means that the pair is accepted.
        const QString refusal = Login::newPasswordError(m_newPassword->text(), m_repeatPassword->text());
        if (!refusal.isEmpty()) {
            Messages::information(refusal);
            m_newPassword->setFocus();
            m_newPassword->selectAll();
            return false;
        }
        // The settings receive the digest, never the typed text.
        m_settings.PW = passwordDigest(m_newPassword->text());
    }

    // The outcome of the write decides whether the window may close; on failure the reason is
    // shown and the user can try again.
    return Messages::show(schreibeconfig(m_settings, m_session.PFAD));
}

// The returned function keeps a reference to the dialog, so it must not be called after the dialog
// is gone; both callers hold the dialog on the stack for the whole copy.
Backup::Progress SettingsWindow::progressFor(QProgressDialog &dialog)
{
    // Without the button the user gets no offer to stop a copy, which the copying routines have no
    // way to react to.
    dialog.setCancelButton(nullptr);
    // Blocks input to the settings window during the copy; a modal progress dialog handles pending
    // events in setValue(), so a second click could otherwise start another copy.
    dialog.setWindowModality(Qt::WindowModal);
    // In milliseconds: a copy expected to be shorter shows no dialog.
    dialog.setMinimumDuration(500);
    dialog.setRange(0, 1000);
    // Scaled to thousandths because byte counts may exceed an int: 1,500,000,000 of 3,000,000,000
    // bytes give 500. Multiplying first keeps the integer division from yielding 0, and a total of
    // 0 shows no progress.
    return [&dialog](qint64 done, qint64 total) { dialog.setValue(total > 0 ? int(done * 1000 / total) : 0); };
}

void SettingsWindow::createBackup()
{
    // The stored setting counts, so a server name typed but not yet saved does not block the
    // backup.
    if (!m_settings.DATENBANKSERVER.isEmpty()) {
        Messages::information(u"Sie haben eine Serverdatenbank, bitte das Backup am Server durchführen!"_s);
        return;
    }
    Messages::information(VERSION_HINT);
    // The usual backup name, in the folder of the last backup.
    FileDialogs::Request request;
    request.filter = u"DB (*.fdb)"_s;
    request.defaultSuffix = u"fdb"_s;
    request.proposedName = Backup::proposedBackupName(QDate::currentDate());
    request.kind = FileFolders::Kind::Backup;
    request.pfad = m_session.PFAD;
    request.parent = this;
    // An empty name means that the user cancelled, and the database has not been touched by then.
    const QString chosen = FileDialogs::saveFile(request);
    if (chosen.isEmpty())
        return;

    QProgressDialog progress(u"Das Backup wird erstellt …"_s, QString(), 0, 1000, this);
    // The suffix is completed here because the routine requires a target ending in ".fdb", from
    // which it derives the name of the settings copy.
    const Outcome<> done =
        Backup::createBackup(m_session.PFAD, Backup::completedBackupName(chosen), m_connection, progressFor(progress));
    // Closes the dialog and stops its delayed appearance, so that it cannot pop up over the
    // message that follows.
    progress.reset();
    if (!Messages::show(done))
        return;
    Messages::information(u"Backup ist erstellt worden"_s);
}

void SettingsWindow::restoreBackup()
{
    if (!m_settings.DATENBANKSERVER.isEmpty()) {
        Messages::information(u"Sie haben eine Serverdatenbank, bitte das Backup am Server zurückspielen!"_s);
        return;
    }
    Messages::information(VERSION_HINT);
    // Copies made on Windows may carry the extension in capitals.
    FileDialogs::Request request;
    request.filter = u"DB (*.fdb *.FDB)"_s;
    request.kind = FileFolders::Kind::Backup;
    request.pfad = m_session.PFAD;
    request.parent = this;
    // After a cancel nothing has been closed or moved, and the window stays usable.
    const QString chosen = FileDialogs::openFile(request);
    if (chosen.isEmpty())
        return;

    QProgressDialog progress(u"Die Daten werden zurückgespielt …"_s, QString(), 0, 1000, this);
    // Settings are handed over by reference: with the box ticked they hold the restored values
    // afterwards, and on failure the routine has put them back and reopened the connection, so the
    // window can carry on.
    const Outcome<> done = Backup::restoreBackup(m_session.PFAD, chosen, m_keepPassword->isChecked(), m_settings,
                                                 m_connection, progressFor(progress));
    progress.reset();
    if (!Messages::show(done))
        return;
    Messages::information(u"Daten sind zurückgespielt worden - Starten Sie das Programm neu!"_s);
    // Set before reject(), so that whoever waited for the window to close already sees
    // programEnding() as true and keeps away from the closed database.
    m_programEnding = true;
    // Leaves without save(), because the controls still show the values from before the restore
    // and would overwrite the restored settings file.
    reject();
    // Comes last, after the window has been closed; by default it asks the application's event
    // loop to quit.
    m_dialogs.endProgram();
}
