/*
 * Registers a QIBASE connection in Qt's connection registry under a name made unique by a UUID,
 * and fetches it by that name for each use. Because no QSqlDatabase is kept as a member, the
 * destructor can close and unregister the connection. open() reuses an entry that is already
 * registered, so it may be called again after a failure.
 */
#include "data/DataModule.h"

#include "base/Settings.h"

#include <QDir>
#include <QSqlError>
#include <QUuid>

using namespace Qt::StringLiterals;

DataModule::DataModule()
    : m_connectionName(u"kalvio-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

DataModule::~DataModule()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QSqlDatabase DataModule::database() const
{
    // Without the false, Qt would try to open a closed connection during this lookup.
    return QSqlDatabase::database(m_connectionName, false);
}

bool DataModule::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QString DataModule::databasePath(const Settings &settings, const QString &pfad)
{
    const QString file = QString::fromUtf16(DATABASE_FILE);
    if (settings.PFAD_DB.isEmpty())
        return pfad + file;
    // The folder may name a path on the server, written with the server's separators.
    const QString separator = settings.PFAD_DB.contains(u'\\') ? u"\\"_s : QString(QDir::separator());
    // With PFAD_DB D:\Daten the result is D:\Daten\SCHULE.FDB; a folder without a backslash gets
    // the local system's separator.
    return settings.PFAD_DB + separator + file;
}

Outcome<> DataModule::open(const Settings &settings, const QString &pfad)
{
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(u"QIBASE"_s, m_connectionName);
    db.setHostName(settings.DATENBANKSERVER);
    db.setDatabaseName(databasePath(settings, pfad));
    db.setUserName(databaseUser(settings));
    db.setPassword(databasePassword(settings));
    db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
    if (db.open())
        return {};
    return Outcome<>::failure(u"Die Datenbank kann nicht geöffnet werden:"_s, db.lastError().text());
}
