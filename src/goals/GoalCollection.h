#pragma once

#include "base/Outcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

struct CurrentPair;
struct Settings;

// One support goal as gathered from a goal entry: the heading (area heading followed by
// the record's half-year key) and the four texts.
struct GoalRow
{
    QString heading;
    QString FOERDERBEREICH;
    QString FOERDERZIEL;
    QString MASSNAHMEN;
    QString EVALUATION;

    bool operator==(const GoalRow &) const = default;
};

// Whose goals, for which school year, under which settings.
struct GoalQuery
{
    int SCHUELER_ID = 0;
    QString FOERDERZIEL_JAHR; // school year, "2020/21"
    bool SCHUELER_SPRACHE = false; // speech support focus: Phonetik I–IV and Phonologie taken
    bool FOERDERZIELE_JAHR = true; // whole year; false: only the half-year SCHULJAHR_SYSTEM
    QString SCHULJAHR_SYSTEM; // "2020/21-2"
};

// The query of the pair's student and the school year foerderzielJahr ("2020/21") under the
// program's settings.
GoalQuery currentGoalQuery(const Settings &settings, const CurrentPair &pair, const QString &foerderzielJahr);

// What differs between the support-goals page and the support-plan print.
struct GoalCollectionOptions
{
    bool printHeadings = false; // the print heading of each area instead of the screen heading
    bool englishAreas = true; // areas 39 to 43 are gathered
    bool secondOnlyAfterFirst = false; // a second entry counts only after a non-empty first one
};

// The page: screen headings, English always, a second entry whatever the first.
GoalCollectionOptions screenGoalOptions();
// The support plan: print headings, English only when the English pages are shown, no
// second entry after an empty first one.
GoalCollectionOptions printGoalOptions(bool englishShown);

// Gathers the goal rows of one student and school year: half-year 1 before 2, areas in
// the order of GOAL_AREAS, records by ID, the first entry before the second. Reads only,
// with bound parameters and the (SCHUELER_ID, SCHULJAHR) indexes. A failure on a database
// error.
Outcome<QList<GoalRow>> collectGoals(const QSqlDatabase &db, const GoalQuery &query,
                                     const GoalCollectionOptions &options);
