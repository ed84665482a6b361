#pragma once

#include "config/Backup.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
struct Session;
struct Settings;

// The settings window "Einstellungen" (FEinstellungen): edits the settings, changes the login
// password and chooses the printer, and makes and restores the user's backup. Created once
// and kept for the whole run; every opening fills the controls from the settings again.
// "Speichern" takes the controls over and writes the settings file; the printer choice,
// backup and restore act at once. Every failure is shown through Messages. A restore that
// succeeded ends the program (programEnding() tells the caller not to go on).
class SettingsWindow : public QDialog
{
    Q_OBJECT

public:
    // The printer dialog and the end of the program, replaceable so that tests never block
    // on them (the file dialogs go through FileDialogs).
    struct Dialogs
    {
        // The printer set-up dialog: gets the current printer index and returns the index
        // of the chosen printer in the system's list, or nothing when cancelled.
        std::function<std::optional<int>(QWidget *parent, int current)> choosePrinter;
        // Ends the program after a restore.
        std::function<void()> endProgram;
    };

    // Settings, session and whatever the connection's functions use must outlive the window.
    SettingsWindow(Settings &settings, Session &session, Backup::Connection connection, QWidget *parent = nullptr);

    Dialogs &dialogs() { return m_dialogs; }

    // True once a restore succeeded: the program is ending and must not touch the database.
    bool programEnding() const { return m_programEnding; }

    // Takes the controls over into the settings and writes the settings file ("Speichern").
    // Returns false when the window must stay open.
    bool save();

public slots:
    void createBackup();
    void restoreBackup();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct SettingsWindowFields;

    void buildWindow();
    void fill();
    void openLogo();
    void choosePrinter();
    void changePassword();
    void enableServerFields(bool enabled);
    Backup::Progress progressFor(QProgressDialog &dialog);

    Settings &m_settings;
    Session &m_session;
    Backup::Connection m_connection;
    Dialogs m_dialogs;
    QString m_lastPicture; // what the picture dialog held when it was last confirmed
    bool m_programEnding = false;

    QLineEdit *Edit5 = nullptr; // SCHULE
    QLineEdit *Edit6 = nullptr; // SCHULTEXT1
    QLineEdit *Edit7 = nullptr; // SCHULTEXT2
    QLineEdit *Edit8 = nullptr; // SCHULTEXT3
    QLineEdit *Edit1 = nullptr; // LEHRER1
    QLineEdit *Edit2 = nullptr; // LEHRER2
    QComboBox *ComboBox1 = nullptr; // KLASSE
    QLineEdit *Edit12 = nullptr; // SCHULLEITUNG
    QLineEdit *Edit11 = nullptr; // SCHULE_Ort
    QComboBox *ComboBox3 = nullptr; // Farben_Fachbereich
    QCheckBox *CheckBox4 = nullptr; // UNTERSCHRIFT_SCHULLEITUNG
    QCheckBox *CheckBox3 = nullptr; // ERSTELLT_AM
    QCheckBox *CheckBox2 = nullptr; // KLASSENUNTERSCHEIDUNG
    QCheckBox *CheckBox6 = nullptr; // FOERDERZIELE_JAHR
    QCheckBox *CheckBox1 = nullptr; // SELBSTVERSORGUNG_ANZEIGEN
    QCheckBox *CheckBox7 = nullptr; // ENGLISCH_Anzeigen
    QCheckBox *CheckBox8 = nullptr; // PW_ABFRAGE
    QLineEdit *Edit9 = nullptr; // LOGO
    QLabel *Label3 = nullptr; // "neues Passwort"
    QLineEdit *Edit3 = nullptr; // new password
    QLineEdit *LabeledEdit3 = nullptr; // DATENBANKSERVER
    QLineEdit *LabeledEdit1 = nullptr; // PFAD_DB
    QLineEdit *LabeledEdit2 = nullptr; // USERNAME_DB
    QLineEdit *LabeledEdit4 = nullptr; // PW_DB
    QCheckBox *CheckBox5 = nullptr; // keep the password when restoring
};
