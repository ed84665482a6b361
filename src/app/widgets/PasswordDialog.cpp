#include "app/widgets/PasswordDialog.h"

#include "base/Login.h"
#include "base/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PasswordDialog::PasswordDialog(const Settings &settings, const Session &session, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(u"PasswordDlg"_s);
    setWindowTitle(u"Passwort-Dialog("_s + session.VERSIONSNUMMER + u')');
    setFixedSize(233, 93);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);

    auto *label = new QLabel(u"Passwort eingeben:"_s, this);
    layout->addWidget(label);

    Password = new QLineEdit(this);
    Password->setObjectName(u"Password"_s);
    Password->setEchoMode(QLineEdit::Password);
    // One asterisk per character whatever the style's own mask character is.
    Password->setStyleSheet(u"lineedit-password-character: 42"_s);
    Password->setAccessibleName(u"Passwort eingeben"_s);
    label->setBuddy(Password);
    layout->addWidget(Password);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_okButton = new QPushButton(u"OK"_s, this);
    m_okButton->setObjectName(u"OKBtn"_s);
    m_okButton->setAccessibleName(u"OK"_s);
    m_okButton->setDefault(true);
    buttons->addWidget(m_okButton);
    m_cancelButton = new QPushButton(u"Abbrechen"_s, this);
    m_cancelButton->setObjectName(u"CancelBtn"_s);
    m_cancelButton->setAccessibleName(u"Abbrechen"_s);
    // Enter must reach "OK" even while this button has the focus.
    m_cancelButton->setAutoDefault(false);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &PasswordDialog::tryPassword);
    // Esc and the close box reject as well; status stays false in every such case.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool PasswordDialog::login()
{
    exec();
    return m_status;
}

void PasswordDialog::showEvent(QShowEvent *event)
{
    m_status = false;
    Password->clear();
    centreOnScreen();
    QDialog::showEvent(event);
    Password->setFocus();
}

void PasswordDialog::tryPassword()
{
    if (Login::passwordAccepted(m_settings, Password->text())) {
        m_status = true;
        accept();
        return;
    }
    // No message and no limit on attempts: the user simply types again over the selection.
    Password->setFocus();
    Password->selectAll();
}

void PasswordDialog::centreOnScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
