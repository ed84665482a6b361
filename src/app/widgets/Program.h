#pragma once

#include <QStringList>

#include <functional>

class MainWindow;

// The program's run, from the check for a running copy to the end of its event loop, for the
// program entry and for tests that start the real program as a process of their own.
// Expects the application object and the message handler to exist.
//
// SIGTERM, SIGINT and SIGHUP end the run cleanly: on the main thread, from the event loop,
// the pending edits of the pages are saved as leaving them would (questions are answered
// "Ja", since nobody is there to answer them), the database connection is closed and the
// run ends with 0.
namespace Program {

struct Hooks
{
    // Called once the main window's session has started, right before the event loop.
    std::function<void(MainWindow &)> started;
    // Called after a second start has brought the window to the front.
    std::function<void()> broughtToFront;
};

// Returns the program's exit status.
int run(const Hooks &hooks = {});

// "kalvio --print-all …": the print of all forms into a file without a window, after the
// same start-up (data folder, settings, database) as run(). Every message goes to standard
// error, questions get their default answer. Returns 0 when the file was written, 2 for
// faulty options, 1 for everything else that kept the file from being written (a running
// copy of the program, an unknown student, no forms, a file that cannot be written).
int printAll(const QStringList &arguments);

} // namespace Program
