#pragma once

#include <QIcon>

// The program's icon (resources/kalvio.svg, compiled into the program). The program sets
// it as the application's window icon, so every window shows it.
namespace ProgramIcon {

QIcon icon();

} // namespace ProgramIcon
