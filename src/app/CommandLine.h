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

// What "--print-all" asks for: all forms of one student (--student) or of every student
// who is not archived, of the half-year --year, into the PDF (--pdf) or RTF (--rtf) file.
struct PrintAllRequest
{
    std::optional<int> student;
    QString year;
    bool rtf = false;
    QString file;
};

// True when the arguments ask for the print of all forms.
bool wantsPrintAll(const QStringList &arguments);
// Reads the options of "--print-all"; false with a German text naming the fault when one is
// missing, unknown, doubled or has a value that cannot be (years are those the program offers).
bool parsePrintAll(const QStringList &arguments, PrintAllRequest *request, QString *error);

// Answers an option of the table: writes its output to out and returns the program's
// exit code. std::nullopt when no option of the table is given: the program starts.
std::optional<int> answer(const QStringList &arguments, QTextStream &out);

} // namespace CommandLine
