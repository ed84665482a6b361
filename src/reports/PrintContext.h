#pragma once

#include <QSqlDatabase>

#include <functional>

class CompositeReport;
struct Session;
struct Settings;

namespace report {

struct PreparedReport;

// What a print routine needs of the program: the connection, settings and session, the
// composite report it may collect into, and the preview window (shown modally; the main
// window passes its preview, tests a recorder).
struct PrintContext
{
    QSqlDatabase db;
    const Settings &settings;
    const Session &session;
    CompositeReport &composite;
    std::function<void(const PreparedReport &)> showPreview;
};

} // namespace report
