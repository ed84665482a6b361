#pragma once

#include "base/Outcome.h"
#include "base/Session.h"
#include "grids/GridModel.h"
#include "reports/Forms.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Which forms the print of all forms makes of a student, and of which students: the
// master-data sheet, the environment analysis, the support plan, the charts of the rated
// areas and the grids that fit the student, in print order. Reads the database; prints
// nothing.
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

// The forms of one student (pair.SCHULJAHR is the half-year), in print order: the master-
// data sheet and the environment analysis when their records exist, the support plan of
// the system's school year, the stored chart of every rating area (those without a rating
// prepare no pages) and the chosen grids. When the half-year's master data have a record
// without a level there are no forms, and the note is levelMissingText().
Outcome<QList<FormRequest>> formsOfStudent(const FormSource &source, const CurrentPair &pair);

} // namespace report
