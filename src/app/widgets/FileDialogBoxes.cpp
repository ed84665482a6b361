/*
 * Answers the program's file requests with modal Qt dialogs. install() registers show() with
 * FileDialogs, and show() returns the chosen path with native separators, or an empty text when
 * the user cancels.
 */
#include "app/widgets/FileDialogBoxes.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace FileDialogBoxes {

void install()
{
    FileDialogs::setHandler(show);
}

QString show(FileDialogs::Mode mode, const FileDialogs::Request &request, const QString &start)
{
    const bool save = mode == FileDialogs::Mode::Save;
    QFileDialog dialog(request.parent, request.caption);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filter.split(u";;"_s, Qt::SkipEmptyParts));
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // The folder is always set: a dialog without one would show the working folder.
    const QFileInfo startInfo(QDir::fromNativeSeparators(start));
    // A start of /daten/Alle.pdf opens /daten with Alle.pdf preselected. A start that ends in a
    // separator has no file name, so only the folder is set.
    dialog.setDirectory(startInfo.absolutePath());
    if (!startInfo.fileName().isEmpty())
        dialog.selectFile(startInfo.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace FileDialogBoxes
