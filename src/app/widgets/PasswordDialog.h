#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct Session;
struct Settings;

// The login dialog "PasswordDlg", shown once per start before any student data: it lets
// the user through only with the password or the master password. While the password is
// still a built-in default, the dialog names it, so that the first login needs no manual.
// A wrong password says so under the field and selects the typed text again; cancelling or
// closing leaves status() false, and the caller must then end the program.
class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    // Keeps a reference to settings, which must outlive the dialog; the caption takes the
    // version text of the session once, here.
    PasswordDialog(const Settings &settings, const Session &session, QWidget *parent = nullptr);

    // Shows the dialog modally and returns status().
    bool login();

    // Whether the last showing ended with an accepted password.
    bool status() const { return m_status; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tryPassword();
    void fitSize();
    void centreOnScreen();

    const Settings &m_settings;
    bool m_status = false;
    QLineEdit *Password = nullptr;
    QLabel *m_defaultHint = nullptr; // names the default password while it is in use
    QLabel *m_wrongPassword = nullptr; // shown after a wrong password
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
