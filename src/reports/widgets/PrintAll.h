#pragma once

#include "reports/FormSet.h"
#include "reports/widgets/FormOutput.h"
#include "reports/widgets/ReportOutput.h"

#include <QList>
#include <QString>

#include <functional>

class CompositeReport;

// The print of all forms: for one student the forms FormSet chooses, each through the
// table of forms; for a whole school every student who is not archived, one after the
// other, into one printer job per form or one PDF or RTF file.
namespace report {

enum class FormsResult {
    Printed, // every form the student has was printed or collected
    LevelMissing, // the half-year's master data have no level: the message was shown
    Failed // the database could not be read: the error was shown
};

// The forms of one student (pair.SCHULJAHR is the half-year), put out through output.
// The printer and the file are chosen before the run by its caller. Messages go through
// Messages; a form that fails is reported and the next one follows.
FormsResult drucke_alle_Formulare(const FormSource &source, const CurrentPair &pair, const FormOutput &output);

// Called before each student (done students of count finished, next is the one to come) and
// once at the end with done == count; false asks the run to stop before the next student.
using RunProgress = std::function<bool(int done, int count, const CurrentPair *next)>;

struct RunResult
{
    enum class End {
        Done, // every student was run; with a file: it was written
        Cancelled, // stopped by the progress: no file, an existing file untouched
        NothingToWrite, // no student had a form: no file
        Failed // the file could not be written (error)
    };
    End end = End::Done;
    int students = 0; // students whose forms were produced
    int levelMissing = 0; // students left out for a missing level
    int pages = 0; // pages written to the file
    QString error;
};

// The run over students: for drucken every form goes to printer IPRINTER; for pdf and word
// all their forms go into one file at path (no empty first page), written page by page
// through composite, and replacing path only when complete.
RunResult printAllForms(const FormSource &source, CompositeReport &composite, const QList<CurrentPair> &students,
                        TAusgabe ausgabe_art, const QString &path, const RunProgress &progress = {});

} // namespace report
