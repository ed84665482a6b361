#pragma once

#include "base/FileDialogs.h"

// Shows the program's file dialogs as real Qt file dialogs: open dialogs for an existing
// file, save dialogs that append the default extension and ask before overwriting.
namespace FileDialogBoxes {

// Installs the handler in FileDialogs; call once, after the application object exists.
void install();

// The handler install() sets: runs the dialog modally over the request's parent.
QString show(FileDialogs::Mode mode, const FileDialogs::Request &request, const QString &start);

} // namespace FileDialogBoxes
