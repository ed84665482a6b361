#pragma once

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
};

// Returns the program's exit status.
int run(const Hooks &hooks = {});

} // namespace Program
