/*
 * Builds the fixed-size about dialog with the version, two links and a read-only notice. Both
 * links come from linkLabel(), which hands a click to the desktop. The version is read from the
 * session again on each show and each activation, so the session must outlive the window; the
 * position is set only on showing.
 */
#include "app/widgets/InfoWindow.h"

#include "base/Session.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString ContactAddress = u"support@kalvio.de"_s;
const QString WebAddress = u"https://www.kalvio.de"_s;

QLabel *linkLabel(const QUrl &target, const QString &shown, QWidget *parent)
{
    // The encoded mail target holds sequences such as %20, which a second chained arg() call could
    // take for places; one call fills both at once. HTML escaping comes after URL encoding, so the
    // & between subject and body becomes &amp; in the attribute.
    auto *label = new QLabel(
        u"<a href=\"%1\">%2</a>"_s.arg(target.toString(QUrl::FullyEncoded).toHtmlEscaped(), shown.toHtmlEscaped()),
        parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The desktop's own handler, not the label's, so that mailto: reaches the mail program.
    label->setOpenExternalLinks(false);
    // The link arrives already encoded, so it is parsed strictly instead of being corrected. The
    // label is also the context object, which ends the connection with it.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString &link) { QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode)); });
    label->setAccessibleName(shown);
    return label;
}

} // namespace

InfoWindow::InfoWindow(const Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(u"FInfofenster"_s);
    setWindowTitle(u"Info"_s);
    setFixedSize(389, 400);

    auto *layout = new QVBoxLayout(this);

    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(u"LabelVersion"_s);
    layout->addWidget(m_versionLabel);

    layout->addSpacing(8);
    layout->addWidget(new QLabel(u"Anfragen bitte an:"_s, this));
    QLabel *mailLink = linkLabel(contactMailUrl(), ContactAddress, this);
    mailLink->setObjectName(u"LabelMail"_s);
    layout->addWidget(mailLink);

    layout->addSpacing(8);
    layout->addWidget(new QLabel(u"weitere Infos unter:"_s, this));
    QLabel *webLink = linkLabel(webUrl(), WebAddress, this);
    webLink->setObjectName(u"LabelWeb"_s);
    layout->addWidget(webLink);

    layout->addSpacing(8);
    m_textBox = new QPlainTextEdit(this);
    m_textBox->setObjectName(u"MemoInfo"_s);
    m_textBox->setReadOnly(true);
    m_textBox->setAccessibleName(u"Hinweise"_s);
    m_textBox->setPlainText(
        u"Software zur Auswertung von Förderplänen.\n\n"
        u"Haftungsausschluss:\n"
        u"Die Software wird ohne jede Gewährleistung bereitgestellt, weder ausdrücklich noch stillschweigend, "
        u"insbesondere ohne Gewähr für ihre Eignung für einen bestimmten Zweck. "
        u"Für Schäden gleich welcher Art, die aus der Nutzung oder der Unmöglichkeit der Nutzung der Software "
        u"entstehen, einschließlich des Verlusts von Daten, wird keine Haftung übernommen."_s);
    layout->addWidget(m_textBox, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setText(u"&Schließen"_s);
    close->setAccessibleName(u"Schließen"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    showVersion();
}

QUrl InfoWindow::contactMailUrl()
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    // With a scheme and a path but no host, the address follows "mailto:" directly, without
    // slashes.
    url.setPath(ContactAddress);
    QUrlQuery query;
    query.addQueryItem(u"subject"_s, u"Anfrage zu Kalvio"_s);
    // Spaces, umlauts and line breaks are written plainly here; they are percent-encoded when
    // linkLabel() turns the URL into text.
    query.addQueryItem(u"body"_s, u"Sehr geehrte Damen und Herren,\n\nich habe folgende Frage zu Kalvio:\n\n"_s);
    url.setQuery(query);
    return url;
}

QUrl InfoWindow::webUrl()
{
    return QUrl(WebAddress);
}

void InfoWindow::showVersion()
{
    m_versionLabel->setText(u"Kalvio: "_s + m_session.VERSIONSNUMMER);
}

void InfoWindow::centreOnScreen()
{
    // The parent's screen is preferred, so that with several monitors the dialog opens where the
    // main window is.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    // The frame includes the caption and borders where the system reports them. A 389 by 430 frame
    // on a free area of 1920 by 1040 starting at 0,0 lands at 765,305.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void InfoWindow::showEvent(QShowEvent *event)
{
    showVersion();
    // Runs on each show, so a dialog the user moved away is centred again next time.
    centreOnScreen();
    QDialog::showEvent(event);
}

bool InfoWindow::event(QEvent *event)
{
    // Activation refreshes only the text and does not centre, so the window stays where the user
    // put it. The event still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate)
        showVersion();
    return QDialog::event(event);
}
