#include "support/MainWindowFixture.h"

using namespace Qt::StringLiterals;

namespace testsupport {

MainWindowFixture::MainWindowFixture()
{
    db.folder().writeFile(u"logo.png"_s, "png");
    settings.LOGO = db.folder().file(u"logo.png"_s);
    settings.SCHULE = u"Förderschule am Park"_s;
    // The school's own header (and logo above): its prints go out without the question about
    // placeholders.
    settings.SCHULTEXT1 = u"Förderschule der Stadt Köln"_s;
    settings.LEHRER1 = u"Frau Adler"_s;
    settings.KLASSE = u"U2"_s;
    settings.SCHULJAHR_SYSTEM = u"2021/22-1"_s;
    settings.IPRINTER = 0;
    session.VERSIONSNUMMER = u"Version 1.4.2"_s;
    session.PFAD = db.folder().path();
    environment.appDataFolder = db.folder().file(u"ProgramData"_s) + u'/';
    environment.printerCount = 1;
}

void MainWindowFixture::TearDown()
{
    m_window.reset();
}

int MainWindowFixture::addStudent(const QString &vorname, const QString &name, const QString &klasse, const QDate &born)
{
    return db
        .exec(u"insert into SCHUELER (VORNAME, NAME, KLASSE, GEBURTSDATUM, SCHULPFLICHTBEGINN, ARCHIVIERT) "
              "values (?, ?, ?, ?, '2015/16', 0) returning ID"_s,
              {vorname, name, klasse, born})
        .toInt();
}

MainWindow &MainWindowFixture::window()
{
    if (!m_window) {
        m_window = std::make_unique<MainWindow>(settings, session, db.database(), environment);
        EXPECT_TRUE(m_window->initialise()) << messages.texts().join(u'|').toStdString();
    }
    return *m_window;
}

} // namespace testsupport
