#pragma once

#include <QString>

#include <functional>

class QObject;

// A second start of the program on the same data brings the running copy's window to the
// front instead of only saying that the program runs. The running copy listens on a local
// socket named after its single-copy lock, reachable for its own account only; the second
// start asks it to show its window and ends. Nothing but that one request is understood.
namespace RunningCopy {

// In the running copy: from now on a request to show the window calls show. The listener
// belongs to owner; false when no socket can be opened (a second start then only says that
// the program runs).
bool listen(const QString &lockFile, std::function<void()> show, QObject *owner);

// In a second start: asks the copy that holds lockFile to show its window; true when it
// answered that it did within the time.
bool askToShow(const QString &lockFile, int milliseconds = 3000);

} // namespace RunningCopy
