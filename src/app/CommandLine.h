#pragma once

#include "base/Outcome.h"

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

// What "--print-all" asks for: all forms of one student (--student) or of every student
// who is not archived, of the half-year --year, into the PDF (--pdf) or RTF (--rtf) file.
struct PrintAllRequest
{
    std::optional<int> student;
    QString year;
    bool rtf = false;
    QString file;
};

// For a start of the window: an argument that is neither an option of the table answered
// on its own (help, version) nor one of Qt's own (the options of the print of all forms
// are refused too, without "--print-all"; that run checks its options itself): writes the German
// refusal with the usage lines to err and returns the exit code 2. std::nullopt when every
// argument is known.
std::optional<int> refuseUnknown(const QStringList &arguments, QTextStream &err);

// True when the arguments ask for the print of all forms.
bool wantsPrintAll(const QStringList &arguments);
// Reads the options of "--print-all"; a failure with a German text naming the fault when one
// is missing, unknown, doubled or has a value that cannot be (years are those the program
// offers).
Outcome<PrintAllRequest> parsePrintAll(const QStringList &arguments);

// Answers an option of the table: writes its output to out and returns the program's
// exit code. std::nullopt when no option of the table is given: the program starts.
std::optional<int> answer(const QStringList &arguments, QTextStream &out);

} // namespace CommandLine
