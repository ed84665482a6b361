#pragma once

#include "app/SingleInstance.h"

#include <QString>

#include <functional>

class DataModule;
struct Settings;
struct Session;

// The start-up sequence of the program, before the main window: deciding the data folder,
// finishing a restore that was cut off, reading the settings, creating the database of a new
// installation, completing the logo path, the rotating start-up backup, writing the settings
// back, opening the database and bringing an older one to the current layout. What the user
// must read is told through Tell, in that order (the program shows it in message boxes);
// run() returns false when the program cannot go on and must end.
namespace Startup {

// What the start-up needs to know about the machine; tests pass their own folders.
struct Environment
{
    QString programFolder; // folder of the program file: a SCHULE.FDB there wins
    QString appDataFolder; // common data folder (GetPathToAppdata), with separator
    QString installFolder; // where a bare logo name is completed when not in PFAD
    int defaultPrinterIndex = -1; // default of the setting "Drucker"
};

// The environment of the running program (default printer index from the caller, because
// printers are the widget library's business).
Environment systemEnvironment(int defaultPrinterIndex);

// How the start-up tells the user what it found, in order: informations, and errors (whether
// the start goes on after one is run's result).
struct Tell
{
    std::function<void(const QString &text)> information;
    std::function<void(const QString &text)> error;
};

bool run(Settings &settings, Session &session, DataModule &dataModule, const Environment &environment,
         const Tell &tell);

// The start-up decisions, open for tests.
// The data folder: the program folder when it holds a SCHULE.FDB, else appData + "Kalvio".
QString dataFolder(const Environment &environment);
// Whose single-copy lock a start on this environment takes, before run() writes anything:
// the data folder, and the account when the settings file there puts the database on a
// server. Reading the settings file here changes nothing.
SingleInstance::Scope singleCopyScope(const Environment &environment);
// A bare logo file name becomes a path: in PFAD when the file is there, else in the install
// folder. A value with a folder part stays as it is.
QString completedLogo(const QString &logo, const QString &pfad, const QString &installFolder);

} // namespace Startup
