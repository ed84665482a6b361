#pragma once

#include <functional>

// Runs the leave handling of a place that holds unsaved edits (a page, the school-career
// grid) once per leave of the user. A question or error box that the handling shows takes
// the focus, and the focus comes back when the box closes; neither is a new leave. So the
// handling is not entered again while it runs, and a handling that left the edits pending
// (the save failed) is not retried until the user has come back to the place: focus
// changes never repeat a failing save, the user retries with "Speichern".
class LeaveOnce
{
public:
    // Runs handle() when pending() holds, unless a run is under way or held (see above).
    void run(const std::function<bool()> &pending, const std::function<void()> &handle);
    // The user is back at the place: its next leave runs again.
    void cameBack() { m_held = false; }
    // The last run left edits pending; further leaves wait for cameBack().
    bool held() const { return m_held; }

private:
    bool m_running = false;
    bool m_held = false;
};
