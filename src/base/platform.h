#pragma once

#include <QString>

#include <functional>

class QObject;

// Everything the program asks of the operating system, in one place, so that the rest of
// the code stays the same on Linux and Windows. Folder paths end with a native separator.
namespace platform {

// The native separator as text ("/" on Linux, "\\" on Windows).
QString separator();

// Appends a native separator unless the path is empty or already ends with one.
QString withSeparator(const QString &path);

// The folder of the running program file.
QString programFolder();

// Where the program keeps its shipped files (the default logo): share/kalvio beside the
// program's bin folder on Linux (installed or in the build tree), the program folder on
// Windows.
QString installedProgramFolder();

// The common data folder: the environment variable PROGRAMDATA when it is set and not
// empty, otherwise the system's shared data location. Callers append "Kalvio".
QString GetPathToAppdata();

// The account the program runs under, as a file-name part: the user number on Unix, the
// user name on Windows.
QString accountId();

// "Version " + major.minor.release of the program's file version.
QString GetCurrentVersion();

// Makes the entries of a folder (new, renamed and removed files) durable on the disk, so that
// a file written and renamed before is still there after a power cut. Best effort: nothing
// is reported when the system cannot do it.
void syncFolder(const QString &folder);

// The signals with which a desktop session, a shutdown or a closed terminal end a program
// (SIGTERM, SIGINT and SIGHUP on Unix) call handler on the calling thread, from its event
// loop, never inside the system's signal handler, which only writes the signal's number to
// a pipe that the event loop watches. The watcher belongs to context. Signals that arrive
// before an event loop runs wait in the pipe. Call once, on the main thread; false when the
// system refuses. On Windows nothing is installed: it ends desktop programs through their
// windows, not through signals.
bool listenForTermination(QObject *context, std::function<void(int signal)> handler);

// For work without an event loop (the print of all forms on the command line): the same
// signals are only noted, and the work asks for them with takeTerminationSignal() between
// its steps. Call once; false when the system refuses.
bool catchTermination();
// The signal noted since the last call (its number), or 0.
int takeTerminationSignal();

// The embedded database engine takes SIGINT and SIGTERM for itself when it first attaches a
// database, and would end its own part of the process on them. Called after a connection
// opens, this puts the program's handlers back. Does nothing before listenForTermination() or
// catchTermination().
void reclaimTerminationSignals();

} // namespace platform
