#pragma once

#include "base/Outcome.h"

#include <QSqlDatabase>
#include <QString>

struct Settings;

// The program's one database connection: the database that the settings and the data
// folder name, opened with the settings' user and password. Owns the connection; closes it
// when destroyed. Nothing here shows a message: open() reports a failure as its outcome.
// The start-up work that comes before it (settings, backups, a new installation, the
// upgrade) is the program's start-up sequence (app/Startup).
class DataModule
{
public:
    DataModule();
    ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    static constexpr char16_t DATABASE_FILE[] = u"SCHULE.FDB";

    // Opens the connection; a failure carries the client's text.
    Outcome<> open(const Settings &settings, const QString &pfad);

    // The database as the connection names it: PFAD_DB + "SCHULE.FDB" when set, else in PFAD.
    static QString databasePath(const Settings &settings, const QString &pfad);

    QSqlDatabase database() const;
    bool isOpen() const;

private:
    QString m_connectionName;
};
