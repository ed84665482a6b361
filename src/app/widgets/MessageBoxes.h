#pragma once

// Shows the program's messages and questions as real message boxes over the active window:
// information and errors with "OK", questions with "Ja" and "Nein".
namespace MessageBoxes {

// Installs the handler in Messages; call once, after the application object exists.
void install();

} // namespace MessageBoxes
