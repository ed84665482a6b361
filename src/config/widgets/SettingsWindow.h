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

    // The next opening shows the new-password fields with the focus in the first, for the
    // change of a default password that the start demands.
    void demandPasswordChange();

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
    // Shows (emptied) or hides the new-password fields; shown, the focus goes into the first.
    void showPasswordFields(bool shown);
    void enableServerFields(bool enabled);
    Backup::Progress progressFor(QProgressDialog &dialog);

    Settings &m_settings;
    Session &m_session;
    Backup::Connection m_connection;
    Dialogs m_dialogs;
    QString m_lastPicture; // what the picture dialog held when it was last confirmed
    bool m_programEnding = false;
    // "Änderungen werden erst nach einem Neustart durchgeführt" was said since the window opened.
    bool m_restartNoteGiven = false;
    bool m_passwordChangeDemanded = false;

    QLineEdit *m_school = nullptr; // SCHULE
    QLineEdit *m_schoolText1 = nullptr; // SCHULTEXT1
    QLineEdit *m_schoolText2 = nullptr; // SCHULTEXT2
    QLineEdit *m_schoolText3 = nullptr; // SCHULTEXT3
    QLineEdit *m_teacher1 = nullptr; // LEHRER1
    QLineEdit *m_teacher2 = nullptr; // LEHRER2
    QComboBox *m_class = nullptr; // KLASSE
    QLineEdit *m_headTeacher = nullptr; // SCHULLEITUNG
    QLineEdit *m_schoolPlace = nullptr; // SCHULE_Ort
    QComboBox *m_colourCount = nullptr; // Farben_Fachbereich
    QCheckBox *m_headSignature = nullptr; // UNTERSCHRIFT_SCHULLEITUNG
    QCheckBox *m_createdOn = nullptr; // ERSTELLT_AM
    QCheckBox *m_classDistinction = nullptr; // KLASSENUNTERSCHEIDUNG
    QCheckBox *m_goalsPerYear = nullptr; // FOERDERZIELE_JAHR
    QCheckBox *m_showSelfCare = nullptr; // SELBSTVERSORGUNG_ANZEIGEN
    QCheckBox *m_showEnglish = nullptr; // ENGLISCH_Anzeigen
    QCheckBox *m_askPassword = nullptr; // PW_ABFRAGE
    QLineEdit *m_logo = nullptr; // LOGO
    QLabel *m_newPasswordLabel = nullptr; // "neues Passwort"
    QLineEdit *m_newPassword = nullptr; // new password
    QLabel *m_repeatPasswordLabel = nullptr; // "Passwort wiederholen"
    QLineEdit *m_repeatPassword = nullptr; // the new password once more
    QLineEdit *m_databaseServer = nullptr; // DATENBANKSERVER
    QLineEdit *m_databasePath = nullptr; // PFAD_DB
    QLineEdit *m_databaseUser = nullptr; // USERNAME_DB
    QLineEdit *m_databasePassword = nullptr; // PW_DB
    QCheckBox *m_keepPassword = nullptr; // keep the password when restoring
};
