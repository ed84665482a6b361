#pragma once

#include "base/Outcome.h"
#include "base/Session.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

struct Settings;

// How a student and a school half-year become a CurrentPair, for the main window's
// selection and for the print of all forms alike: the names, the speech-support rule and,
// for the selection, the master data of the half-year.
namespace StudentPair {

// True when the support foci contain "SQ" as a whole word (delimited by blanks or the
// ends of the text): such students get the "Sprache" tab, the speech goals and grids.
bool hasSpeechSupport(QStringView foerderschwerpunkt);

// The pair of a student's row and a half-year, without its master data.
CurrentPair of(int id, const QString &vorname, const QString &name, const QString &foerderschwerpunkt,
               const QString &schuljahr);

// The student with id as a pair of the half-year; a failure when there is no such student.
Outcome<CurrentPair> read(const QSqlDatabase &db, int id, const QString &schuljahr);

// Every student who is not archived, in ID order, as pairs of the half-year.
Outcome<QList<CurrentPair>> active(const QSqlDatabase &db, const QString &schuljahr);

// The pair's master data made sure of: the half-year's STAMMDATEN record is found or made
// (from the student's data and the half-year before, see MasterData), and its level and
// lock go into the pair. A failure keeps the pair without level and lock.
Outcome<LevelAndLock> makeSureOfMasterData(const QSqlDatabase &db, const Settings &settings, const Session &session,
                                           const CurrentPair &pair);

} // namespace StudentPair
