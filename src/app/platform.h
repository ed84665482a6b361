#pragma once

#include <QString>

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

// "Version " + major.minor.release of the program's file version.
QString GetCurrentVersion();

// Makes the entries of a folder (new, renamed and removed files) durable on the disk, so that
// a file written and renamed before is still there after a power cut. Best effort: nothing
// is reported when the system cannot do it.
void syncFolder(const QString &folder);

} // namespace platform
