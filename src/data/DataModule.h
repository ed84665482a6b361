#pragma once

#include <QSqlDatabase>
#include <QString>

struct Settings;
struct Session;

// The program's one database connection and the start-up work that comes before it:
// deciding the data folder, reading the settings, completing the logo path, the rotating
// start-up backup, writing the settings back, creating the database of a new installation
// and opening the connection. Owns the connection; closes it when destroyed.
// Every failure is shown to the user through Messages; create() then returns false and
// the program ends.
class DataModule
{
public:
    // What the start-up needs to know about the machine; tests pass their own folders.
    struct Environment
    {
        QString programFolder;        // folder of the program file: a SCHULE.FDB there wins
        QString appDataFolder;        // common data folder (GetPathToAppdata), with separator
        QString installFolder;        // where a bare logo name is completed when not in PFAD
        int defaultPrinterIndex = -1; // default of the setting "Drucker"
    };

    // The environment of the running program (default printer index from the caller,
    // because printers are the widget library's business).
    static Environment systemEnvironment(int defaultPrinterIndex);

    DataModule(Settings &settings, Session &session);
    ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    bool create(const Environment &environment);

    // The start-up decisions, open for tests.
    // The data folder: the program folder when it holds a SCHULE.FDB, else appData + "Kalvio".
    static QString dataFolder(const Environment &environment);
    // A bare logo file name becomes a path: in PFAD when the file is there, else in the
    // install folder. A value with a folder part stays as it is.
    static QString completedLogo(const QString &logo, const QString &pfad, const QString &installFolder);
    // The database as the connection names it: PFAD_DB + "SCHULE.FDB" when set, else in PFAD.
    static QString databasePath(const Settings &settings, const QString &pfad);

    QSqlDatabase database() const;
    bool isOpen() const;

private:
    Settings &m_settings;
    Session &m_session;
    bool createNewInstallation(const QString &databaseFile);
    bool openConnection();

    QString m_connectionName;
};
