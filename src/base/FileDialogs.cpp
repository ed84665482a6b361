/*
 * Routes open and save requests through one replaceable handler. ask() fills in the caption, has
 * start() work out the starting place, and passes a chosen file's folder to FileFolders before
 * returning the path.
 */
#include "base/FileDialogs.h"

#include "base/Messages.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace FileDialogs {
namespace {

Handler &currentHandler()
{
    // Created on first use, so setHandler() works even during static initialisation.
    static Handler handler;
    return handler;
}

QString ask(Mode mode, Request request)
{
    if (request.caption.isEmpty())
        request.caption = mode == Mode::Open ? u"Öffnen"_s : u"Speichern unter"_s;
    const Handler &handler = currentHandler();
    if (!handler)
        return {};
    const QString chosen = handler(mode, request, start(request));
    if (chosen.isEmpty())
        return {};
    Messages::show(FileFolders::remember(request.pfad, request.kind, chosen));
    return QDir::toNativeSeparators(chosen);
}

} // namespace

Handler setHandler(Handler handler)
{
    // A moved-from std::function has an unspecified state, so the assignment below must follow.
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

QString start(const Request &request)
{
    // A file the dialog held before is shown again, as long as its folder is still there.
    const QFileInfo held(request.proposedName);
    if (held.isAbsolute() && held.absoluteDir().exists())
        return QDir::toNativeSeparators(request.proposedName);
    // Only the file name survives here: "/alt/plan.pdf" with "/alt" gone becomes "plan.pdf" in the
    // remembered folder.
    return FileFolders::proposal(request.pfad, request.kind, held.fileName());
}

QString openFile(const Request &request)
{
    return ask(Mode::Open, request);
}

QString saveFile(const Request &request)
{
    return ask(Mode::Save, request);
}

} // namespace FileDialogs
