#pragma once

#include "base/FileFolders.h"

#include <QString>
#include <functional>

class QWidget;

// The one way the program asks the user for a file to open or a name to save under.
// Every dialog starts in the folder the user last took for a file of its kind (kept in the
// settings file by FileFolders), or in the documents folder, never in the program's working
// folder, and a chosen file makes its folder the remembered one. The widget library
// installs a handler that shows the real dialog; tests install one that records the
// requests and answers them, so no test ever blocks on a modal dialog. Without a handler
// every dialog counts as cancelled.
namespace FileDialogs {

enum class Mode { Open, Save };

struct Request
{
    QString caption; // empty: "Öffnen" or "Speichern unter"
    QString filter; // name filters separated by ";;", e.g. "PDF (*.pdf)"
    QString defaultSuffix; // save: appended when the typed name has no extension
    // Save: the name proposed in the remembered folder. Open: the file the dialog held the
    // last time (a full path), or a name to select in the remembered folder; may be empty.
    QString proposedName;
    FileFolders::Kind kind = FileFolders::Kind::Backup; // whose folder the dialog starts in
    QString pfad; // the data folder whose settings file remembers the folders; empty: none
    QWidget *parent = nullptr;
};

// Gets the mode, the request and where the dialog starts (a folder with separator, or a
// full file name); returns the chosen file, empty when cancelled.
using Handler = std::function<QString(Mode mode, const Request &request, const QString &start)>;

// Installs a handler and returns the one it replaces.
Handler setHandler(Handler handler);

// Where the dialog of the request starts.
QString start(const Request &request);

// The chosen file with native separators, or empty when cancelled. A folder that cannot be
// remembered is reported through Messages; the choice stands.
QString openFile(const Request &request);
QString saveFile(const Request &request);

} // namespace FileDialogs
