#include "BenchSupport.h"

#include "data/Schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace benchsupport {

namespace {

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "benchmark set-up failed: %s\n", what.toLocal8Bit().constData());
    std::exit(1);
}

void addStudents(const QString &path, int students)
{
    const QString name = u"bench-fill"_s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, name);
        db.setDatabaseName(path);
        db.setUserName(u"SYSDBA"_s);
        db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
        if (!db.open() || !db.transaction())
            fail(u"open "_s + path);
        QSqlQuery q(db);
        q.prepare(u"insert into SCHUELER (VORNAME, NAME, GEBURTSDATUM, KLASSE, ARCHIVIERT) values (?, ?, ?, ?, ?)"_s);
        for (int i = 0; i < students; ++i) {
            q.addBindValue(u"Vorname %1"_s.arg(i));
            q.addBindValue(u"Name %1"_s.arg((i * 7919) % students, 4, 10, QChar(u'0')));
            q.addBindValue(QDate(2010, 1, 1).addDays(i));
            q.addBindValue(u"%1a"_s.arg(i % 10));
            q.addBindValue(i % 20 == 0 ? 1 : 0);
            if (!q.exec())
                fail(u"insert student"_s);
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

Installation::Installation(int students)
{
    m_previousHandler = Messages::setHandler([](Messages::Kind, const QString &, Messages::Answer) { return false; });
    const QString root = QDir::toNativeSeparators(m_root.path()) + QDir::separator();
    for (const QString &sub : {u"prog"_s, u"appdata/Kalvio"_s, u"install"_s})
        QDir(root).mkpath(sub);
    m_environment = {root + u"prog/"_s, root + u"appdata/"_s, root + u"install/"_s, 0};

    const QString database = root + u"appdata/Kalvio/SCHULE.FDB"_s;
    if (const Outcome<> created = Schema::createDatabase(database); !created)
        fail(created.text());
    addStudents(database, students);
    QFile logo(root + u"install/logo.png"_s);
    logo.open(QIODevice::WriteOnly);
    resetSettings();
}

Installation::~Installation()
{
    Messages::setHandler(std::move(m_previousHandler));
}

void Installation::resetSettings() const
{
    QFile ini(m_environment.appDataFolder + u"Kalvio/Einstellungen.ini"_s);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(u"settings file"_s);
    ini.write("[System]\r\nConvert=1.4.2\r\nBackup=0\r\nSchuljahr=2021/22-1\r\n"
              "[Schule]\r\nSchule=Benchschule\r\nLehrer1=L\r\nKlasse=3a\r\nKlassenunterscheidung=-1\r\n");
}

} // namespace benchsupport
