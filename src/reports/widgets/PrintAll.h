#pragma once

#include "grids/GridModel.h"
#include "reports/widgets/OutputStep.h"
#include "reports/widgets/ReportOutput.h"

#include <QList>
#include <QString>

#include <functional>

// The print of all forms: for one student the master-data sheet, the environment analysis,
// the support plan, the charts of the rated areas and the grids that fit the student, each
// through its own print routine (show_print off); for a whole school every student who is
// not archived, one after the other, into one printer job per form or one PDF or RTF file.
namespace report {

// What decides a student's grids: the speech focus and the half-year's master data.
struct GridChoice
{
    bool sprache = false; // SCHUELER_SPRACHE
    QString bildungsgang; // STAMMDATEN.BILDUNGSGANG
    QString stufe; // STAMMDATEN.STUFE
};

// The grids of the run in print order: the speech grids with the speech focus; RS 1-10 and
// the number-range grids always; for the track "zieldifferent" Deutsch 1/2 to 9/10 and Mathe
// Unterstufe, otherwise the German and Mathematics grids of the level. No English grid.
QList<const GridMember *> chosenGrids(const GridChoice &choice);

// The message that ends a student's forms when the half-year's level is empty.
QString levelMissingText(const CurrentPair &pair);

enum class FormsResult {
    Printed, // every form the student has was printed or collected
    LevelMissing, // the half-year's master data have no level: the message was shown
    Failed // the database could not be read: the error was shown
};

// The forms of one student (pair.SCHULJAHR is the half-year): printed on printer IPRINTER
// for drucken, otherwise collected into the context's composite. The printer and the file
// are chosen before the run by its caller. Messages go through Messages.
FormsResult drucke_alle_Formulare(PrintContext &context, const CurrentPair &pair, TAusgabe ausgabe_art);

// Every student who is not archived, in ID order, with the half-year schuljahr. False with
// a German text on a database failure.
bool activeStudents(const QSqlDatabase &db, const QString &schuljahr, QList<CurrentPair> *students, QString *error);

// The student with id as a pair of the half-year; false with a German text when there is no
// such student or the database fails.
bool studentPair(const QSqlDatabase &db, int id, const QString &schuljahr, CurrentPair *pair, QString *error);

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

// The run over students: for pdf and word all their forms go into one file at path (no
// empty first page), written page by page, and replacing path only when complete.
RunResult printAllForms(PrintContext &context, const QList<CurrentPair> &students, TAusgabe ausgabe_art,
                        const QString &path, const RunProgress &progress = {});

} // namespace report
