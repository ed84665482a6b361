#include "widgets/LeaveOnce.h"

void LeaveOnce::run(const std::function<bool()> &pending, const std::function<void()> &handle)
{
    if (m_running)
        return;
    if (!pending()) {
        // Saved or dropped in the meantime: whatever is typed next is left normally.
        m_held = false;
        return;
    }
    if (m_held)
        return;
    m_running = true;
    handle();
    m_running = false;
    m_held = pending();
}
