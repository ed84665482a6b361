#pragma once

#include <QStringList>
#include <QTextStream>

#include <optional>

// The options the program answers on its own before any window exists (help, version),
// so that they work without a display. Each option is one row of a table in
// CommandLine.cpp; adding an option means adding a row. Everything the table does not
// know is left to the program (Qt's own options such as -platform among them).
namespace CommandLine {

// The arguments of main() without the program name.
QStringList arguments(int argc, char **argv);

// Answers an option of the table: writes its output to out and returns the program's
// exit code. std::nullopt when no option of the table is given: the program starts.
std::optional<int> answer(const QStringList &arguments, QTextStream &out);

} // namespace CommandLine
