#include "app/widgets/PasswordDialog.h"

#include "base/Login.h"
#include "base/Session.h"
#include "base/Settings.h"

#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The dialog's size when its title and texts need no more.
constexpr QSize LEAST_SIZE(233, 93);
// What a title bar holds beside the caption: the icon and three buttons take about 170
// pixels on Windows; window managers that centre the caption keep as much room on its left
// as its buttons take on its right.
constexpr int TITLE_BAR_ROOM = 180;

QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

} // namespace

PasswordDialog::PasswordDialog(const Settings &settings, const Session &session, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(u"PasswordDlg"_s);
    setWindowTitle(u"Passwort-Dialog("_s + session.VERSIONSNUMMER + u')');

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

    m_wrongPassword = new QLabel(text(Login::WRONG_PASSWORD_MESSAGE), this);
    m_wrongPassword->setObjectName(u"FalschesPasswort"_s);
    QPalette warning = m_wrongPassword->palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    m_wrongPassword->setPalette(warning);
    m_wrongPassword->hide();
    layout->addWidget(m_wrongPassword);

    m_defaultHint = new QLabel(this);
    m_defaultHint->setObjectName(u"ErstesPasswort"_s);
    m_defaultHint->setWordWrap(true);
    m_defaultHint->hide();
    layout->addWidget(m_defaultHint);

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
    fitSize();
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
    m_wrongPassword->hide();
    const QString defaultPassword = Login::defaultPasswordOf(m_settings);
    m_defaultHint->setText(u"Noch gilt das erste Passwort: „%1“"_s.arg(defaultPassword));
    m_defaultHint->setVisible(!defaultPassword.isEmpty());
    Password->setAccessibleDescription(defaultPassword.isEmpty() ? QString() : m_defaultHint->text());
    fitSize();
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
    // No limit on attempts: the user simply types again over the selection.
    m_wrongPassword->show();
    Password->setAccessibleDescription(m_wrongPassword->text());
    fitSize();
    Password->setFocus();
    Password->selectAll();
}

void PasswordDialog::fitSize()
{
    // Wide enough for the whole caption in the title bar, whose font is mostly bold.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TITLE_BAR_ROOM;
    const int width = std::max({LEAST_SIZE.width(), titleWidth, layout()->totalMinimumSize().width()});
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    setFixedSize(width, std::max(LEAST_SIZE.height(), height));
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
