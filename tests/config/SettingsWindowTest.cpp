// Tests of the settings window "Einstellungen", offscreen, with its dialogs replaced.
#include "config/widgets/SettingsWindow.h"

#include "app/widgets/MainWindow.h"

#include "base/Login.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "base/Utils.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::FileDialogCapture;
using testsupport::MessageCapture;
using testsupport::TempFolder;

namespace {

const QString SETTINGS_FILE = QString::fromUtf16(SETTINGS_FILE_NAME);
const QString RESTART = u"Änderungen werden erst nach einem Neustart durchgeführt"_s;
// Expected once for each click on backup or restore that gets as far as the file dialog, also when
// that dialog is then cancelled.
const QString VERSION_HINT = u"Achten Sie darauf die gleiche Kalvio-Version beim Backup/Zurückspielen einzusetzen."_s;

// A data folder with a logo, settings that differ from every default, and a window whose
// dialogs answer from the test. The window is made on first use.
class SettingsWindowTest : public ::testing::Test
{
protected:
    // Runs before any window exists. SettingsWindowBackupTest changes the session's folder and the
    // connection after this, and its window is still built with the finished values because
    // window() makes it late.
    void SetUp() override
    {
        m_session.PFAD = m_folder.path();
        ASSERT_TRUE(m_folder.writeFile(u"logo.png"_s, "png"));
        ASSERT_TRUE(m_folder.writeFile(u"wappen.png"_s, "png"));
        m_settings.SCHULE = u"Förderschule am Park"_s;
        m_settings.SCHULTEXT1 = u"Förderschule der Stadt Köln"_s;
        m_settings.SCHULTEXT2 = u"Förderschwerpunkt Lernen"_s;
        m_settings.SCHULTEXT3 = u"und Sprache"_s;
        m_settings.LEHRER1 = u"Frau Müller"_s;
        m_settings.LEHRER2 = u"Herr Weiß"_s;
        m_settings.SCHULLEITUNG = u"Frau Schulze"_s;
        m_settings.SCHULE_Ort = u"Köln"_s;
        m_settings.KLASSE = u"M2"_s;
        m_settings.LOGO = m_folder.file(u"logo.png"_s);
        m_settings.Farben_Fachbereich = 5;
        m_settings.ENGLISCH_Anzeigen = true;
        m_settings.KLASSENUNTERSCHEIDUNG = true;
        m_settings.ERSTELLT_AM = true;
        m_settings.UNTERSCHRIFT_SCHULLEITUNG = false;
        m_settings.FOERDERZIELE_JAHR = false;
        m_settings.SELBSTVERSORGUNG_ANZEIGEN = false;
        // The settings hold a digest, not the password itself. Tests that must leave the password
        // alone compare with this same digest.
        m_settings.PW = passwordDigest(u"Eigenes"_s);
        m_settings.IPRINTER = 1;
        // The picture dialog gets the name it held before; the backup's save dialog the
        // path it starts at; the restore's open dialog is noted as "open".
        m_fileDialogs.answerWith([this](const FileDialogCapture::Dialog &dialog) {
            // An unset m_pictureAnswer stands for a cancelled dialog and is handed over as an
            // empty text. Picture requests return here, so they never appear in m_proposed.
            if (dialog.request.kind == FileFolders::Kind::Picture) {
                m_pictureDialogHeld.append(dialog.request.proposedName);
                return m_pictureAnswer.value_or(QString());
            }
            // Noted before the answer is given, so a cancelled dialog is counted too. An empty
            // m_fileAnswer is the cancel of the backup and restore dialogs.
            m_proposed.append(dialog.mode == FileDialogs::Mode::Save ? dialog.start : u"open"_s);
            return m_fileAnswer;
        });
    }

    // One window serves the whole test. Reopening therefore meets the same object with whatever it
    // remembers, such as the picture chosen last or the class already added to the list. The
    // replaced dialogs are set once, together with the window, before a test can click anything.
    SettingsWindow &window()
    {
        if (!m_window) {
            m_window = std::make_unique<SettingsWindow>(m_settings, m_session, m_connection);
            SettingsWindow::Dialogs &d = m_window->dialogs();
            d.choosePrinter = [this](QWidget *, int current) {
                m_printerDialogHeld.append(current);
                return m_printerAnswer;
            };
            d.endProgram = [this] { ++m_ended; };
        }
        return *m_window;
    }

    // Opens the window as the main window would, without its modal loop.
    SettingsWindow &opened()
    {
        // show() returns at once, where exec() would block the test. On a window that is already
        // visible it changes nothing, so a test that wants the controls filled again has to hide
        // or close the window first.
        window().show();
        return window();
    }

    template <typename T> T *child(const QString &name)
    {
        // ASSERT_NE would need a function without a return value. EXPECT_NE at least prints the
        // missing name before the caller uses the pointer.
        T *found = window().findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QLineEdit *edit(const QString &name) { return child<QLineEdit>(name); }
    QCheckBox *box(const QString &name) { return child<QCheckBox>(name); }

    QPushButton *button(const QString &caption)
    {
        QPushButton *found = testsupport::findButton(window(), caption);
        EXPECT_NE(found, nullptr) << "no button " << caption.toStdString();
        return found;
    }

    // Reads into a fresh Settings from m_folder, so the result shows what is on disk and not what
    // the window left in m_settings. leseconfig() reports a problem as a text, so an empty one
    // means the file was read.
    Settings readBack()
    {
        Settings s;
        EXPECT_EQ(leseconfig(s, m_folder.path(), -1), QString());
        return s;
    }

    // The SetUp() of this fixture writes no settings file. If one exists, the window has written
    // it.
    bool settingsFileWritten() const { return QFileInfo::exists(m_folder.file(SETTINGS_FILE)); }

    TempFolder m_folder;
    MessageCapture m_messages;
    FileDialogCapture m_fileDialogs;
    Settings m_settings;
    Session m_session;
    Backup::Connection m_connection;
    // Declared after the settings, session and connection it is built with, so it is destroyed
    // before them.
    std::unique_ptr<SettingsWindow> m_window;
    std::optional<QString> m_pictureAnswer;
    QStringList m_pictureDialogHeld;
    // Unset means the printer dialog was cancelled; a number is the printer chosen.
    std::optional<int> m_printerAnswer;
    QList<int> m_printerDialogHeld;
    QString m_fileAnswer;
    // One entry for each file dialog that was not for a picture, in the order they were asked for.
    // An empty list proves that no such dialog was reached.
    QStringList m_proposed;
    // Counts the calls that would end the program, so a test can tell one call from none or from
    // two.
    int m_ended = 0;
};

TEST_F(SettingsWindowTest, OpeningFillsEveryControlFromTheSettings)
{
    opened();
    EXPECT_EQ(window().windowTitle(), u"Einstellungen"_s);
    EXPECT_TRUE(window().isModal());
    EXPECT_EQ(window().size(), QSize(599, 535));

    const struct
    {
        QString name;
        QString text;
        // The longest text the edit accepts, in characters. The stored texts are all shorter, so
        // none is cut when the window is filled.
        int limit;
    } edits[] = {
        {u"Edit5"_s, u"Förderschule am Park"_s, 32},
        {u"Edit6"_s, u"Förderschule der Stadt Köln"_s, 50},
        {u"Edit7"_s, u"Förderschwerpunkt Lernen"_s, 50},
        {u"Edit8"_s, u"und Sprache"_s, 50},
        {u"Edit1"_s, u"Frau Müller"_s, 30},
        {u"Edit2"_s, u"Herr Weiß"_s, 30},
        {u"Edit12"_s, u"Frau Schulze"_s, 30},
        {u"Edit11"_s, u"Köln"_s, 30},
        {u"Edit9"_s, m_folder.file(u"logo.png"_s), 100},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(edit(e.name)->text(), e.text);
        EXPECT_EQ(edit(e.name)->maxLength(), e.limit);
    }

    const struct
    {
        QString name;
        QString caption;
        // The values mirror the flags set in SetUp(), except for the last two boxes: nothing is
        // set there for the prompt or for keeping the password at a restore, so these show the
        // state without a stored choice.
        bool ticked;
    } boxes[] = {
        {u"CheckBox4"_s, u"Unterschrift Schulleitung"_s, false},
        {u"CheckBox3"_s, u"Formulare Erstellungsdatum"_s, true},
        {u"CheckBox2"_s, u"Schüler in versch. Klassen/Schulen"_s, true},
        {u"CheckBox6"_s, u"Förderziele ganzes Jahr"_s, false},
        {u"CheckBox1"_s, u"Selbstversorgung anzeigen"_s, false},
        {u"CheckBox7"_s, u"Englisch anzeigen"_s, true},
        {u"CheckBox8"_s, u"Passwortabfrage beim Login"_s, true},
        {u"CheckBox5"_s, u"Passwort beim Zurückspielen beibehalten"_s, true},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name.toStdString());
        EXPECT_EQ(box(b.name)->text(), b.caption);
        EXPECT_EQ(box(b.name)->isChecked(), b.ticked);
    }
    EXPECT_EQ(box(u"CheckBox2"_s)->toolTip(),
              u"Lehrer in verschiedenen Klassen/Schulen tätig -> Logo beim Schüler hinterlegen"_s);
    for (const QString &caption :
         {u"Druckerauswahl"_s, u"Erstelle Backup(USB Stick)"_s, u"Backup zurückspielen(USB-Stick)"_s})
        EXPECT_EQ(button(caption)->toolTip(), u"Funktioniert nicht über Netzwerk"_s) << caption.toStdString();

    QComboBox *klasse = child<QComboBox>(u"ComboBox1"_s);
    EXPECT_TRUE(klasse->isEditable());
    EXPECT_EQ(klasse->lineEdit()->maxLength(), 2);
    EXPECT_EQ(klasse->currentText(), u"M2"_s);
    // An editable box can show a text without having an item selected. The index proves that "M2"
    // was found in the list, as the sixth of 15 entries.
    EXPECT_EQ(klasse->currentIndex(), 5);
    EXPECT_EQ(klasse->count(), 15);
    EXPECT_EQ(child<QComboBox>(u"ComboBox3"_s)->currentText(), u"5"_s);

    // The new-password field and its repetition are hidden at every opening and masked.
    for (const QString &name : {u"Edit3"_s, u"EditWiederholung"_s}) {
        EXPECT_TRUE(edit(name)->isHidden()) << name.toStdString();
        EXPECT_EQ(edit(name)->echoMode(), QLineEdit::Password) << name.toStdString();
        EXPECT_EQ(edit(name)->maxLength(), 30) << name.toStdString();
    }
    EXPECT_TRUE(child<QLabel>(u"Label3"_s)->isHidden());
    EXPECT_TRUE(child<QLabel>(u"LabelWiederholung"_s)->isHidden());
}

TEST_F(SettingsWindowTest, PromptBoxFollowsTheSwitchValue)
{
    // Only the exact switch value takes the tick away. An empty text and an unknown one both leave
    // the prompt on, so a damaged entry cannot turn the password question off.
    const struct
    {
        QString stored;
        bool ticked;
    } cases[] = {{QString(), true}, {QString::fromUtf16(Login::PROMPT_OFF.data()), false}, {u"irgendwas"_s, true}};
    for (const auto &c : cases) {
        m_settings.PW_ABFRAGE = c.stored;
        // The controls are filled when the window is shown, so it has to be hidden first for the
        // new value to arrive. In the first round it is not visible yet and this does nothing.
        window().hide();
        opened();
        EXPECT_EQ(box(u"CheckBox8"_s)->isChecked(), c.ticked) << c.stored.toStdString();
    }
}

TEST_F(SettingsWindowTest, ClassOutsideTheListIsAppendedOnceAndSelected)
{
    m_settings.KLASSE = u"X7"_s;
    // The second opening finds "X7" already in the list of the same window. The count has to stay
    // at 16, that is 15 fixed classes plus this one, and the index at 15, the last place.
    for (int opening = 0; opening < 2; ++opening) {
        window().hide();
        opened();
        QComboBox *klasse = child<QComboBox>(u"ComboBox1"_s);
        EXPECT_EQ(klasse->count(), 16);
        EXPECT_EQ(klasse->itemText(15), u"X7"_s);
        EXPECT_EQ(klasse->currentIndex(), 15);
        EXPECT_EQ(klasse->currentText(), u"X7"_s);
    }
    button(u"Speichern"_s)->click();
    EXPECT_EQ(readBack().KLASSE, u"X7"_s);
}

TEST_F(SettingsWindowTest, ColourCountSelectsItsItemAndSavesPositionPlusThree)
{
    // The four items stand for 3 to 6, so the index is the stored number minus 3: 6 selects item
    // 3. The numbers 2 and 7 have no item and give index -1, and saving then writes -1 + 3 = 2 for
    // both.
    const struct
    {
        int stored;
        int selected;
        int saved;
    } cases[] = {{3, 0, 3}, {4, 1, 4}, {6, 3, 6}, {2, -1, 2}, {7, -1, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        m_settings.Farben_Fachbereich = c.stored;
        window().hide();
        opened();
        QComboBox *colours = child<QComboBox>(u"ComboBox3"_s);
        EXPECT_EQ(colours->currentIndex(), c.selected);
        EXPECT_EQ(colours->count(), 4);
        // Saving also closes the window and changes m_settings; the next round sets its own number
        // before it opens the window again.
        button(u"Speichern"_s)->click();
        EXPECT_EQ(readBack().Farben_Fachbereich, c.saved);
    }
}

TEST_F(SettingsWindowTest, DatabaseFieldsOpenOnlyWithAServer)
{
    // Values are stored but no server is, which is the case where the fields are filled and closed
    // at the same time.
    m_settings.PFAD_DB = u"/srv/kalvio"_s;
    m_settings.USERNAME_DB = u"lehrer"_s;
    m_settings.PW_DB = u"geheim"_s;
    const QString fields[] = {u"LabeledEdit1"_s, u"LabeledEdit2"_s, u"LabeledEdit4"_s};

    opened();
    EXPECT_EQ(edit(u"LabeledEdit3"_s)->text(), QString());
    for (const QString &name : fields)
        EXPECT_FALSE(edit(name)->isEnabled()) << name.toStdString();
    // Typing a server opens them.
    QTest::keyClicks(edit(u"LabeledEdit3"_s), u"10.0.0.5"_s);
    for (const QString &name : fields)
        EXPECT_TRUE(edit(name)->isEnabled()) << name.toStdString();
    // Drops the typed server. The settings still have none, so the next part starts from the value
    // it sets itself.
    window().reject();

    m_settings.DATENBANKSERVER = u"192.168.0.10"_s;
    opened();
    EXPECT_EQ(edit(u"LabeledEdit3"_s)->text(), u"192.168.0.10"_s);
    EXPECT_EQ(edit(u"LabeledEdit1"_s)->text(), u"/srv/kalvio"_s);
    EXPECT_EQ(edit(u"LabeledEdit2"_s)->text(), u"lehrer"_s);
    EXPECT_EQ(edit(u"LabeledEdit4"_s)->text(), u"geheim"_s);
    // Compared with Normal and not with one particular mode: what matters is that the stored
    // password cannot be read on the screen.
    EXPECT_NE(edit(u"LabeledEdit4"_s)->echoMode(), QLineEdit::Normal);
    for (const QString &name : fields)
        EXPECT_TRUE(edit(name)->isEnabled()) << name.toStdString();

    // Saving without a server must not wipe the stored database folder.
    m_settings.DATENBANKSERVER.clear();
    // Needed because the window is still open with the old server in it. After reopening the
    // server edit is empty again, and the save below runs with the three fields closed.
    window().hide();
    opened();
    button(u"Speichern"_s)->click();
    const Settings saved = readBack();
    EXPECT_EQ(saved.PFAD_DB, u"/srv/kalvio"_s);
    EXPECT_EQ(saved.USERNAME_DB, u"lehrer"_s);
    EXPECT_EQ(saved.PW_DB, u"geheim"_s);
}

TEST_F(SettingsWindowTest, SpeichernWritesEveryControlToTheSettingsFile)
{
    opened();
    const struct
    {
        QString name;
        QString typed;
    } typing[] = {
        {u"Edit5"_s, u"Schule am See"_s},        {u"Edit6"_s, u"Förderschule der Stadt Bonn"_s},
        {u"Edit7"_s, u"Zeile zwei"_s},           {u"Edit8"_s, u"Zeile drei"_s},
        {u"Edit1"_s, u"Herr Özdemir"_s},         {u"Edit2"_s, u"Frau Nguyen"_s},
        {u"Edit12"_s, u"Herr Klein"_s},          {u"Edit11"_s, u"Bonn"_s},
        {u"LabeledEdit3"_s, u"server.schule"_s}, {u"LabeledEdit1"_s, u"D:\\Daten"_s},
        {u"LabeledEdit2"_s, u"kalvio"_s},        {u"LabeledEdit4"_s, u"dbpass"_s},
    };
    for (const auto &t : typing)
        edit(t.name)->setText(t.typed);
    // This has to be a file that exists, since the save would otherwise keep the old logo and show
    // a message.
    edit(u"Edit9"_s)->setText(m_folder.file(u"wappen.png"_s));
    QComboBox *klasse = child<QComboBox>(u"ComboBox1"_s);
    // The old "M2" already fills the two places, so typed keys would be refused without this.
    klasse->lineEdit()->clear();
    QTest::keyClicks(klasse->lineEdit(), u"Z9x"_s); // only two characters fit
    // Position 3 is the last item and is stored as 3 + 3 = 6.
    child<QComboBox>(u"ComboBox3"_s)->setCurrentIndex(3);
    // A click flips a box, so each of these ends up opposite to its value in SetUp(). CheckBox5 is
    // left out because it has no counterpart among the fields compared below.
    for (const QString &name : {u"CheckBox1"_s, u"CheckBox3"_s, u"CheckBox4"_s, u"CheckBox6"_s, u"CheckBox7"_s,
                                u"CheckBox8"_s, u"CheckBox2"_s})
        box(name)->click();
    // Whatever the clicks above may have raised is dropped, so the empty list expected below
    // speaks for the save alone.
    m_messages.clear();

    button(u"Speichern"_s)->click();

    EXPECT_EQ(window().result(), QDialog::Accepted);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(m_messages.texts(), QStringList());
    // Taken after the save, then overwritten field by field with what was entered. Comparing with
    // m_settings checks these fields in memory; comparing with readBack() checks that the file
    // agrees in all the others as well, such as the password and the printer.
    Settings expected = m_settings;
    expected.SCHULE = u"Schule am See"_s;
    expected.SCHULTEXT1 = u"Förderschule der Stadt Bonn"_s;
    expected.SCHULTEXT2 = u"Zeile zwei"_s;
    expected.SCHULTEXT3 = u"Zeile drei"_s;
    expected.LEHRER1 = u"Herr Özdemir"_s;
    expected.LEHRER2 = u"Frau Nguyen"_s;
    expected.SCHULLEITUNG = u"Herr Klein"_s;
    expected.SCHULE_Ort = u"Bonn"_s;
    expected.DATENBANKSERVER = u"server.schule"_s;
    expected.PFAD_DB = u"D:\\Daten"_s;
    expected.USERNAME_DB = u"kalvio"_s;
    expected.PW_DB = u"dbpass"_s;
    expected.LOGO = m_folder.file(u"wappen.png"_s);
    expected.KLASSE = u"Z9"_s;
    expected.Farben_Fachbereich = 6;
    expected.SELBSTVERSORGUNG_ANZEIGEN = true;
    expected.ERSTELLT_AM = false;
    expected.UNTERSCHRIFT_SCHULLEITUNG = true;
    expected.FOERDERZIELE_JAHR = true;
    expected.ENGLISCH_Anzeigen = false;
    expected.KLASSENUNTERSCHEIDUNG = false;
    expected.PW_ABFRAGE = QString::fromUtf16(Login::PROMPT_OFF.data());
    EXPECT_EQ(m_settings, expected);
    EXPECT_EQ(readBack(), expected);

    // Ticking the prompt again stores an empty switch.
    opened();
    // The save before this left the prompt switched off, so the box opens unticked and a single
    // click ticks it.
    box(u"CheckBox8"_s)->click();
    button(u"Speichern"_s)->click();
    EXPECT_EQ(readBack().PW_ABFRAGE, QString());
}

TEST_F(SettingsWindowTest, AbbruchTakesNothingOver)
{
    // Copied before the window is opened, so a change made merely by opening it would show up too.
    const Settings before = m_settings;
    opened();
    // One edit and one box are changed, so that both kinds of control prove that nothing reaches
    // the settings before a save.
    edit(u"Edit5"_s)->setText(u"Andere Schule"_s);
    box(u"CheckBox4"_s)->click();
    button(u"Abbruch"_s)->click();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(m_settings, before);
    EXPECT_FALSE(settingsFileWritten());
}

TEST_F(SettingsWindowTest, MissingLogoKeepsTheOldOneAndTheSaveGoesOn)
{
    opened();
    edit(u"Edit9"_s)->setText(m_folder.file(u"gibtsnicht.png"_s));
    edit(u"Edit5"_s)->setText(u"Neue Schule"_s);
    button(u"Speichern"_s)->click();
    // The whole list is compared, so this also shows that no second message follows. Unlike a
    // refused password, a missing logo does not stop the save: the school name typed beside it is
    // stored and the window closes.
    EXPECT_EQ(m_messages.texts(), QStringList({u"Logo ist nicht vorhanden"_s}));
    const Settings saved = readBack();
    EXPECT_EQ(saved.LOGO, m_folder.file(u"logo.png"_s));
    EXPECT_EQ(saved.SCHULE, u"Neue Schule"_s);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(SettingsWindowTest, LogoDialogTakesTheLastChosenNameAlsoWhenCancelled)
{
    opened();
    // First use, cancelled: the edit is emptied, and saving keeps the old logo.
    button(u"öffnen"_s)->click();
    EXPECT_EQ(edit(u"Edit9"_s)->text(), QString());

    // From here on the replaced dialog answers with a file. The window has to remember this name,
    // since the cancel further down falls back on it.
    m_pictureAnswer = m_folder.file(u"wappen.png"_s);
    button(u"öffnen"_s)->click();
    EXPECT_EQ(edit(u"Edit9"_s)->text(), m_folder.file(u"wappen.png"_s));

    // Cancelled later: the name chosen last time.
    m_pictureAnswer.reset();
    // A name typed by hand is not a chosen one. The cancel below replaces it with "wappen.png",
    // the last answer of the dialog.
    edit(u"Edit9"_s)->setText(u"getippt.png"_s);
    button(u"öffnen"_s)->click();
    EXPECT_EQ(edit(u"Edit9"_s)->text(), m_folder.file(u"wappen.png"_s));
    // What the dialog was given at each of the three clicks: nothing at first, nothing again
    // because the first was cancelled, then the chosen file. Neither the stored "logo.png" nor the
    // typed name gets there.
    EXPECT_EQ(m_pictureDialogHeld, QStringList({QString(), QString(), m_folder.file(u"wappen.png"_s)}));

    // An empty edit is treated like a missing file: the message comes and the stored logo stays.
    edit(u"Edit9"_s)->clear();
    button(u"Speichern"_s)->click();
    EXPECT_EQ(m_messages.texts(), QStringList({u"Logo ist nicht vorhanden"_s}));
    EXPECT_EQ(readBack().LOGO, m_folder.file(u"logo.png"_s));
}

TEST_F(SettingsWindowTest, EmptyNewPasswordIsRefusedAndTheWindowStaysOpen)
{
    opened();
    // Without this click the password fields stay hidden and a save does not look for a new
    // password. After it, an empty field is an error.
    button(u"Passwort ändern"_s)->click();
    EXPECT_FALSE(edit(u"Edit3"_s)->isHidden());
    EXPECT_FALSE(child<QLabel>(u"Label3"_s)->isHidden());
    EXPECT_EQ(edit(u"Edit3"_s)->text(), QString());

    // The refusal comes before anything is taken over, so there is no settings file, the digest in
    // memory is the old one and the entries are still on the screen.
    button(u"Speichern"_s)->click();
    EXPECT_EQ(m_messages.texts(), QStringList({u"leere Passwörter sind nicht zulässig"_s}));
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(settingsFileWritten());
    EXPECT_EQ(m_settings.PW, passwordDigest(u"Eigenes"_s));

    // Reopening hides the field again; saving then leaves the password alone.
    window().reject();
    opened();
    EXPECT_TRUE(edit(u"Edit3"_s)->isHidden());
    button(u"Speichern"_s)->click();
    EXPECT_EQ(readBack().PW, passwordDigest(u"Eigenes"_s));
}

TEST_F(SettingsWindowTest, NewPasswordRepeatedDifferentlyIsRefusedAndTheWindowStaysOpen)
{
    opened();
    button(u"Passwort ändern"_s)->click();
    EXPECT_FALSE(edit(u"EditWiederholung"_s)->isHidden());
    EXPECT_FALSE(child<QLabel>(u"LabelWiederholung"_s)->isHidden());
    EXPECT_EQ(child<QLabel>(u"LabelWiederholung"_s)->text(), u"Passwort wiederholen"_s);
    // Asks the window for its own focus child, which is known even when the offscreen window is
    // not the active one. QApplication::focusWidget() would need an active window.
    EXPECT_EQ(window().focusWidget(), edit(u"Edit3"_s));
    QTest::keyClicks(edit(u"Edit3"_s), u"Neues-Passwort"_s);
    // One letter "s" is missing, so the two entries differ in length as well as in content.
    QTest::keyClicks(edit(u"EditWiederholung"_s), u"Neues-Paswort"_s);
    button(u"Speichern"_s)->click();

    EXPECT_EQ(m_messages.texts(), QStringList({u"Die beiden Passwörter stimmen nicht überein."_s}));
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(settingsFileWritten());
    EXPECT_EQ(m_settings.PW, passwordDigest(u"Eigenes"_s));
    // After the refusal the focus has to be in the first field, so that both entries can be made
    // afresh.
    EXPECT_EQ(window().focusWidget(), edit(u"Edit3"_s));
}

// The start demands a change of the default password: that opening of the window shows the
// new-password fields with the focus in the first; a later one does not.
TEST_F(SettingsWindowTest, DemandedChangeOpensAtTheNewPasswordField)
{
    // Has to come before the window is shown, because the demand is used up by the next opening.
    window().demandPasswordChange();
    opened();
    // The application has a focus widget only while one of its windows is active, and the check
    // below asks the application and not the window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    for (const QString &name : {u"Edit3"_s, u"EditWiederholung"_s})
        EXPECT_TRUE(edit(name)->isVisible()) << name.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), edit(u"Edit3"_s));
    // Closed without a new password. Even so, the next opening shows no fields: the demand counts
    // for one opening, not until it is met.
    window().reject();

    opened();
    for (const QString &name : {u"Edit3"_s, u"EditWiederholung"_s})
        EXPECT_TRUE(edit(name)->isHidden()) << name.toStdString();
    window().reject();
}

TEST_F(SettingsWindowTest, NewPasswordIsStoredAsTheDigestTheLoginAccepts)
{
    opened();
    // Put into the hidden field beforehand, so that the check after the click proves it was
    // emptied. Otherwise "übrig" would become the start of the new password.
    edit(u"Edit3"_s)->setText(u"übrig"_s);
    button(u"Passwort ändern"_s)->click();
    EXPECT_EQ(edit(u"Edit3"_s)->text(), QString()); // emptied for the new entry
    QTest::keyClicks(edit(u"Edit3"_s), u"Neues-Passwort"_s);
    QTest::keyClicks(edit(u"EditWiederholung"_s), u"Neues-Passwort"_s);
    button(u"Speichern"_s)->click();

    EXPECT_FALSE(window().isVisible());
    const Settings saved = readBack();
    EXPECT_EQ(saved.PW, passwordDigest(u"Neues-Passwort"_s));
    EXPECT_NE(saved.PW, u"Neues-Passwort"_s);
    // Uses the settings read back from the file, as a later start of the program would. The old
    // password must fail now, and so must the new one in small letters, since upper and lower case
    // count.
    EXPECT_TRUE(Login::passwordAccepted(saved, u"Neues-Passwort"_s));
    EXPECT_FALSE(Login::passwordAccepted(saved, u"Eigenes"_s));
    EXPECT_FALSE(Login::passwordAccepted(saved, u"neues-passwort"_s));
}

TEST_F(SettingsWindowTest, RestartAndClassMessagesOnFocusAndTick)
{
    opened();
    // The order matters, because the note comes once per opening. The first two cases must stay
    // silent without using it up, the third gets it, and the last two show that it is spent for
    // both boxes.
    const struct
    {
        QString name;
        Qt::FocusReason reason;
        bool message;
    } cases[] = {
        // Back from the message box itself: no message.
        {u"CheckBox1"_s, Qt::ActiveWindowFocusReason, false},
        {u"CheckBox6"_s, Qt::TabFocusReason, false},
        {u"CheckBox1"_s, Qt::TabFocusReason, true},
        // Said once per opening: the other box, or the same again, says nothing more.
        {u"CheckBox7"_s, Qt::MouseFocusReason, false},
        {u"CheckBox1"_s, Qt::OtherFocusReason, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        m_messages.clear();
        // Sent by hand because moving the focus for real would not let the test choose the reason.
        // sendEvent() delivers at once, so the message is already captured when the next line
        // looks for it.
        QFocusEvent focusIn(QEvent::FocusIn, c.reason);
        QCoreApplication::sendEvent(box(c.name), &focusIn);
        EXPECT_EQ(m_messages.texts(), c.message ? QStringList({RESTART}) : QStringList());
    }
    // Opened again: said again, once.
    window().hide();
    opened();
    m_messages.clear();
    // Both boxes get the focus with no clearing in between. The expected list holds one note,
    // given for the first of them.
    for (const QString &name : {u"CheckBox7"_s, u"CheckBox1"_s}) {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box(name), &focusIn);
    }
    EXPECT_EQ(m_messages.texts(), QStringList({RESTART}));

    const QString classMessage =
        u"Bitte nur auswählen, wenn der Lehrer/Schüler in verschiedenen Klassen/Schulen tätig ist."_s;
    m_messages.clear();
    box(u"CheckBox2"_s)->click(); // ticked at opening: this unticks
    EXPECT_EQ(m_messages.texts(), QStringList());
    box(u"CheckBox2"_s)->click();
    EXPECT_EQ(m_messages.texts(), QStringList({classMessage}));
    // Filling the box at an opening is no tick by the user.
    m_messages.clear();
    window().hide();
    // The first opening leaves the box unticked, so the second really moves it from unticked to
    // ticked. Had it been ticked all along, filling it would change nothing and prove nothing.
    m_settings.KLASSENUNTERSCHEIDUNG = false;
    opened();
    m_settings.KLASSENUNTERSCHEIDUNG = true;
    window().hide();
    opened();
    EXPECT_EQ(m_messages.texts(), QStringList());
}

// The teacher tabs through the whole window: the note on the two boxes that need a restart
// comes once, not for each of them.
TEST_F(SettingsWindowTest, TabbingThroughTheWindowGivesTheRestartNoteOnce)
{
    opened();
    // Tab moves the focus only within an active window, and offscreen nobody clicks the window to
    // activate it.
    QApplication::setActiveWindow(&window());
    window().activateWindow();
    m_messages.clear();
    // Stands in whenever no widget has the focus; otherwise each key goes to the widget that the
    // previous Tab reached.
    QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : &window();
    // Far more steps than the thirty or so controls these tests name, so the focus can come round
    // to the boxes again and a second note would be counted.
    for (int step = 0; step < 80; ++step)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : first, Qt::Key_Tab);
    EXPECT_EQ(m_messages.texts().count(RESTART), 1) << m_messages.texts().join(u" | "_s).toStdString();
}

TEST_F(SettingsWindowTest, PrinterChoiceIsWrittenAtOnce)
{
    opened();
    // Left unsaved on purpose: the printer is written to the file below, and this name must not
    // slip in with it.
    edit(u"Edit5"_s)->setText(u"nicht gespeichert"_s);

    // The dialog is given the current printer, 1, even though it is cancelled. A cancel writes no
    // file.
    button(u"Druckerauswahl"_s)->click(); // cancelled
    EXPECT_EQ(m_printerDialogHeld, QList<int>({1}));
    EXPECT_FALSE(settingsFileWritten());
    EXPECT_EQ(m_settings.IPRINTER, 1);

    // The choice reaches both m_settings and the file without "Speichern", and the window stays
    // open.
    m_printerAnswer = 2;
    button(u"Druckerauswahl"_s)->click();
    EXPECT_EQ(m_settings.IPRINTER, 2);
    const Settings saved = readBack();
    EXPECT_EQ(saved.IPRINTER, 2);
    // Only the printer acts at once; the edits wait for "Speichern".
    EXPECT_EQ(saved.SCHULE, u"Förderschule am Park"_s);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(SettingsWindowTest, BackupAndRestoreRefuseAServerDatabase)
{
    m_settings.DATENBANKSERVER = u"192.168.0.10"_s;
    opened();
    button(u"Erstelle Backup(USB Stick)"_s)->click();
    button(u"Backup zurückspielen(USB-Stick)"_s)->click();
    // No version hint is in the list and no dialog was asked for: the server is checked before
    // anything else, so the user never picks a file in vain.
    EXPECT_EQ(m_messages.texts(),
              QStringList({u"Sie haben eine Serverdatenbank, bitte das Backup am Server durchführen!"_s,
                           u"Sie haben eine Serverdatenbank, bitte das Backup am Server zurückspielen!"_s}));
    EXPECT_EQ(m_proposed, QStringList());
    EXPECT_EQ(m_ended, 0);
}

// The window's buttons on a real database whose connection the window closes and opens.
class SettingsWindowBackupTest : public SettingsWindowTest
{
protected:
    // The base has to run first, since it sets the session's folder to m_folder and this replaces
    // it with the folder of the database. The logos stay in m_folder, so readBack() does not see
    // the file used here.
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        m_session.PFAD = m_db.folder().path();
        m_db.addStudent(u"Lena"_s, u"Bisher"_s);
        // Gives the data folder a settings file from the start; a backup puts a copy of it beside
        // the copied database.
        ASSERT_TRUE(schreibeconfig(m_settings, m_session.PFAD));
        // A QSqlDatabase is a handle to a shared connection, so closing or opening it through m_db
        // also holds for the other users of that connection.
        m_connection.closeDatabase = [this] { m_db.database().close(); };
        m_connection.openDatabase = [this] {
            QSqlDatabase db = m_db.database();
            if (db.open())
                return Outcome<>();
            // Passes the driver's text on, so that a failed opening can be explained and is not
            // taken for success.
            return Outcome<>::failure(QString(), db.lastError().text());
        };
    }

    testsupport::TestDatabase m_db;
    // Kept apart from the data folder, so a backup found here was really carried out of it.
    TempFolder m_stick;
};

TEST_F(SettingsWindowBackupTest, BackupProposesTodaysNameAndAddsTheExtension)
{
    opened();
    // m_fileAnswer is still empty. The dialog is asked and its start path noted, but no file is
    // made.
    button(u"Erstelle Backup(USB Stick)"_s)->click(); // cancelled
    m_fileAnswer = m_stick.file(u"meinbackup"_s);
    button(u"Erstelle Backup(USB Stick)"_s)->click();

    // Day, month and year with leading zeros: the first of February 2026 gives
    // "Kalvio_Backup_01.02.2026.fdb".
    const QString proposed = u"Kalvio_Backup_"_s + QDate::currentDate().toString(u"dd.MM.yyyy"_s) + u".fdb"_s;
    // The documented name; with no backup made yet in the documents folder, never in the
    // program's working folder.
    ASSERT_EQ(m_proposed.size(), 2);
    for (const QString &path : m_proposed) {
        EXPECT_EQ(QFileInfo(path).fileName(), proposed);
        EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
        EXPECT_NE(QFileInfo(path).absolutePath(), QDir::currentPath());
    }
    // Two clicks give two hints, but only the second has a file, so success is reported once.
    EXPECT_EQ(m_messages.texts(), QStringList({VERSION_HINT, VERSION_HINT, u"Backup ist erstellt worden"_s}));
    EXPECT_TRUE(QFileInfo(m_stick.file(u"meinbackup.fdb"_s)).size() > 0);
    // The settings lie beside the database under the same base name, "meinbackup", and are equal
    // to the original byte for byte.
    EXPECT_EQ(m_stick.readFile(u"meinbackup.ini"_s), m_db.folder().readFile(SETTINGS_FILE));
    // Copying needs the database closed for a while; the program goes on afterwards and has to
    // find it open.
    EXPECT_TRUE(m_db.database().isOpen());
    EXPECT_TRUE(window().isVisible());

    // The next backup starts in the folder of this one, also after the settings are written
    // again and the program restarts (the folder is kept in the settings file).
    ASSERT_TRUE(schreibeconfig(m_settings, m_session.PFAD));
    EXPECT_TRUE(QString::fromLatin1(m_db.folder().readFile(SETTINGS_FILE)).contains(u"[Ordner]"_s));
    // Cancelled this time, since only the proposed path is of interest.
    m_fileAnswer.clear();
    button(u"Erstelle Backup(USB Stick)"_s)->click();
    ASSERT_EQ(m_proposed.size(), 3);
    EXPECT_EQ(m_proposed.at(2), QDir::toNativeSeparators(m_stick.file(proposed)));
}

TEST_F(SettingsWindowBackupTest, FailedBackupSaysWhyAndNeverReportsSuccess)
{
    opened();
    // The folder "abgezogen" was never made, so the copy has nowhere to go, as with a stick that
    // was pulled out.
    m_fileAnswer = m_stick.file(u"abgezogen/backup.fdb"_s);
    button(u"Erstelle Backup(USB Stick)"_s)->click();
    // The hint comes first and the error second, which is why the checks below look at position 1.
    ASSERT_EQ(m_messages.messages().size(), 2);
    EXPECT_EQ(m_messages.messages().at(1).kind, Messages::Kind::Error);
    EXPECT_TRUE(m_messages.texts().at(1).startsWith(u"Das Backup ist nicht erstellt worden"_s));
    EXPECT_FALSE(m_messages.texts().contains(u"Backup ist erstellt worden"_s));
    // The connection has to be opened again on the way out of a failure too, or the program would
    // go on without its data.
    EXPECT_TRUE(m_db.database().isOpen());
}

TEST_F(SettingsWindowBackupTest, RestoreEndsTheProgramOnlyWhenItSucceeded)
{
    // A copy of the current state, then a change that the restore must undo.
    opened();
    m_fileAnswer = m_stick.file(u"stand.fdb"_s);
    button(u"Erstelle Backup(USB Stick)"_s)->click();
    // Added after the copy was made: the database now has two students, the copy has one. The
    // count tells which of them is in use.
    m_db.addStudent(u"Tom"_s, u"Neu"_s);
    m_messages.clear();

    // A vanished copy: the program goes on with its data.
    m_fileAnswer = m_stick.file(u"weg.fdb"_s);
    button(u"Backup zurückspielen(USB-Stick)"_s)->click();
    ASSERT_EQ(m_messages.texts().size(), 2);
    EXPECT_TRUE(m_messages.texts().at(1).startsWith(u"Die Daten sind nicht zurückgespielt worden"_s));
    EXPECT_EQ(m_ended, 0);
    // Both signs have to agree: no call to end the program, and the window does not claim that it
    // is ending. The main window goes by such a result when it decides whether to continue.
    EXPECT_FALSE(window().programEnding());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(m_db.count(u"SCHUELER"_s), 2);

    m_messages.clear();
    m_fileAnswer = m_stick.file(u"stand.fdb"_s);
    button(u"Backup zurückspielen(USB-Stick)"_s)->click();
    EXPECT_EQ(m_messages.texts(),
              QStringList({VERSION_HINT, u"Daten sind zurückgespielt worden - Starten Sie das Programm neu!"_s}));
    EXPECT_EQ(m_ended, 1);
    EXPECT_TRUE(window().programEnding());
    EXPECT_FALSE(window().isVisible());
    // After a success the connection stays closed, because the program has to start again on the
    // restored data. The test opens it by itself to count: one student instead of two.
    EXPECT_FALSE(m_db.database().isOpen());
    ASSERT_TRUE(m_db.database().open());
    EXPECT_EQ(m_db.count(u"SCHUELER"_s), 1);
    EXPECT_TRUE(QFileInfo::exists(m_db.folder().file(u"schule_bak.fdb"_s)));
}

// The main window's start-up demand opens the settings window modally over the real
// connection; a restore there ends the start instead of going on to the selection.
TEST_F(SettingsWindowBackupTest, StartDemandOpensTheWindowAndARestoreEndsTheStart)
{
    // Made directly, without the window, and before the main window exists. The second start below
    // restores it.
    ASSERT_TRUE(
        testsupport::succeeded(Backup::createBackup(m_session.PFAD, m_stick.file(u"stand.fdb"_s), m_connection, {})));
    // With the prompt off the start does not stop at the login, and with no teacher stored it has
    // a reason to open the settings window.
    m_settings.PW_ABFRAGE = QString::fromUtf16(Login::PROMPT_OFF.data());
    m_settings.LEHRER1.clear();
    MainWindow main(m_settings, m_session, m_db.database(), {m_folder.path(), 2, QString()});
    // This is the main window's own settings window, not the one from window(). The fixture's
    // replacement for ending the program does not reach it, so it gets a counter here.
    SettingsWindow *settingsWindow = main.settingsWindow();
    ASSERT_NE(settingsWindow, nullptr);
    int ended = 0;
    settingsWindow->dialogs().endProgram = [&ended] { ++ended; };
    m_fileAnswer = m_stick.file(u"stand.fdb"_s);

    QWidget *modal = nullptr;
    // startSession() blocks in the modal loop until the window closes. The timer has to be set
    // before the call; it fires inside that loop and closes what it finds there.
    QTimer::singleShot(0, [&modal] {
        modal = QApplication::activeModalWidget();
        if (modal)
            modal->close();
    });
    // Closing the window without a restore lets the start go on. Nothing was saved, so the teacher
    // is still missing and the second start makes the same demand.
    EXPECT_TRUE(main.startSession());
    EXPECT_EQ(modal, static_cast<QWidget *>(settingsWindow));
    EXPECT_TRUE(m_messages.texts().contains(u"Bitte Lehrer/Klasse hinterlegen!"_s));
    EXPECT_EQ(ended, 0);

    m_messages.clear();
    // Clicks the restore from inside the modal loop. On success the window closes itself, which
    // ends the loop and lets startSession() return.
    QTimer::singleShot(0, [settingsWindow] {
        for (QPushButton *b : settingsWindow->findChildren<QPushButton *>())
            if (b->text() == u"Backup zurückspielen(USB-Stick)"_s)
                b->click();
    });
    // False tells the caller not to go on to the selection, and the count shows that the program
    // was ended exactly once.
    EXPECT_FALSE(main.startSession());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(m_messages.texts().contains(u"Daten sind zurückgespielt worden - Starten Sie das Programm neu!"_s));
    // Nothing ran on the closed connection after the restore.
    EXPECT_FALSE(m_db.database().isOpen());
    for (const MessageCapture::Message &message : m_messages.messages())
        EXPECT_NE(message.kind, Messages::Kind::Error) << message.text.toStdString();
}

} // namespace
