/*
 * Builds a dialog with a text view and a close button, and fills the view with German help text
 * when it is shown. The constructor leaves the view empty; showEvent() passes the session's
 * current data folder to helpText(), which puts it and the first password into fixed HTML. The
 * session is held by reference and must outlive the window.
 */
#include "app/widgets/HelpWindow.h"

#include "base/Login.h"
#include "base/Session.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HelpWindow::HelpWindow(const Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(u"FHilfe"_s);
    setWindowTitle(u"Hilfe – Kalvio"_s);
    resize(640, 560);

    auto *layout = new QVBoxLayout(this);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(u"HilfeText"_s);
    m_text->setAccessibleName(u"Hilfe"_s);
    m_text->setOpenExternalLinks(false);
    layout->addWidget(m_text, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The ampersand makes S the button's Alt key. The accessible name is set without it, so a
    // screen reader gets the plain word.
    buttons->button(QDialogButtonBox::Close)->setText(u"&Schließen"_s);
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(u"Schließen"_s);
    // The standard Close button has the reject role, so a click on it arrives as rejected(), not
    // accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString HelpWindow::helpText(const QString &dataFolder)
{
    // Escaped because the path goes into HTML: a folder named R&D becomes R&amp;D and is displayed
    // as typed.
    const QString folder = QDir::toNativeSeparators(dataFolder).toHtmlEscaped();
    // Taken from the login's own constant, so the help follows when the first default password
    // changes there.
    const QString firstPassword =
        QString::fromUtf16(Login::DEFAULT_PASSWORDS[0].data(), qsizetype(Login::DEFAULT_PASSWORDS[0].size()));
    // One arg() call fills both places in a single pass, so a percent sign with a digit inside the
    // password or folder is left alone. In the text itself, such a sequence would count as another
    // place.
    return u"<h2>Kalvio – kurze Hilfe</h2>"
           "<h3>Die erste Anmeldung</h3>"
           "<p>Das erste Passwort einer neuen Installation lautet <b>%1</b>. Kalvio bittet danach um ein "
           "eigenes Passwort. Später ändern Sie es unter <i>Verwaltung → Einstellungen</i>.</p>"
           "<h3>Wo die Daten liegen</h3>"
           "<p>Im Datenordner <code>%2</code>: die Datenbank <code>SCHULE.FDB</code> und die Einstellungen "
           "<code>Einstellungen.ini</code>. Mit einem Datenbankserver liegt die Datenbank auf dem Server der "
           "Schule.</p>"
           "<h3>Die Daten sichern</h3>"
           "<p><i>Verwaltung → Einstellungen</i>, dann „Erstelle Backup(USB Stick)“: Kalvio schreibt eine Kopie "
           "der Datenbank und der Einstellungen in eine Datei Ihrer Wahl, am besten auf einen USB-Stick. "
           "„Backup zurückspielen(USB-Stick)“ spielt eine solche Kopie zurück. Mit einem Datenbankserver sichert "
           "die Schule die Daten am Server.</p>"
           "<h3>Die tägliche Arbeit</h3>"
           "<p>Links wählen Sie Schuljahr und Schüler, rechts die Seite. Bewertungen gehen von 1 bis 4; in den "
           "Kompetenzrastern setzt ein Klick auf ein Feld die nächste Farbe. Förderziele schreiben Sie auf den "
           "Bewertungs- und Rasterseiten; die Seite „Förderziele“ sammelt sie.</p>"
           "<p><b>Strg+S</b> speichert die Seite, <b>Strg+P</b> zeigt ihren Ausdruck, <b>Strg+F</b> sucht einen "
           "Schüler, <b>Strg+Umschalt+S</b> öffnet die Schülerverwaltung, <b>F1</b> diese Hilfe.</p>"
           "<h3>Ohne Fenster: die Befehlszeile</h3>"
           "<p><code>kalvio --print-all --year 2021/22-1 --pdf Alle.pdf</code> schreibt alle Formulare aller "
           "aktiven Schüler in eine PDF-Datei, <code>--student ID</code> nur die eines Schülers, "
           "<code>--rtf Datei.rtf</code> eine RTF-Datei. Das geht nur, während das Programm nicht läuft. "
           "<code>kalvio --help</code> zeigt alle Optionen.</p>"_s.arg(firstPassword.toHtmlEscaped(), folder);
}

void HelpWindow::showEvent(QShowEvent *event)
{
    m_text->setHtml(helpText(m_session.PFAD));
    QDialog::showEvent(event);
}
