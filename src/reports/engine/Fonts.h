#pragma once

// Reports and windows name the fonts of the Windows originals (Arial, Calibri, Tahoma). This
// maps them once to their twins shipped with the program's font packages: Liberation Sans for
// Arial (same metrics) and Tahoma (closest in width), Carlito for Calibri (same metrics), so
// that texts take the same room on every system. The program
// entry and the tests call it before anything is laid out; calling it again does nothing.
namespace report {

void installReportFonts();

} // namespace report
