#pragma once

#include "reports/engine/Prepared.h"

#include <QSqlDatabase>

#include <functional>

class CompositeReport;
struct Session;
struct Settings;

namespace report {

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

// The output step of the support plan and the grid prints: show_print shows the preview;
// otherwise bpdf appends the pages to the composite, else they are printed on printer
// IPRINTER without a dialog (a missing printer is reported in a German message box).
void outputStep(PrintContext &context, const PreparedReport &prepared, bool show_print, bool bpdf);

} // namespace report
