#pragma once

// How the program looks and behaves on the desktop, set once for the whole application:
// the program icon on every window, a light theme, the fonts the layouts were drawn for,
// every window opened inside its screen, and drop-downs announced by their label. Needs the application object.
namespace DesktopLook {

void apply();

} // namespace DesktopLook
