/*
 * Turns rows of SCHUELER into CurrentPair values, each joining one student with the school year
 * the caller passes in. Reading one student and listing those not archived share a column list and
 * a row conversion, which ends in the same assembly that callers with the fields at hand can use
 * directly. The school year is copied through and never checked against the database.
 */
#include "students/StudentPair.h"

#include "base/DatabaseFailure.h"
#include "data/Record.h"
#include "students/MasterData.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace StudentPair {

namespace {

// The order is fixed: pairOf reads these columns by position, 0 to 3, so a change here must be
// made there too.
const QString STUDENT_COLUMNS = u"ID, VORNAME, NAME, FOERDERSCHWERPUNKT"_s;

CurrentPair pairOf(const QSqlQuery &q, const QString &schuljahr)
{
    return of(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), schuljahr);
}

} // namespace

// Compares whole words split at single blanks, case-sensitively: "LE SQ" gives true, "SQX", "sq"
// and an empty text give false.
bool hasSpeechSupport(QStringView foerderschwerpunkt)
{
    for (QStringView word : foerderschwerpunkt.split(u' '))
        if (word == u"SQ")
            return true;
    return false;
}

CurrentPair of(int id, const QString &vorname, const QString &name, const QString &foerderschwerpunkt,
               const QString &schuljahr)
{
    CurrentPair pair;
    pair.SCHUELER_ID = id;
    pair.SCHUELER_VORNAME = vorname;
    pair.SCHUELER_NAME = name;
    pair.SCHUELER_SPRACHE = hasSpeechSupport(foerderschwerpunkt);
    pair.SCHULJAHR = schuljahr;
    return pair;
}

Outcome<CurrentPair> read(const QSqlDatabase &db, int id, const QString &schuljahr)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT %1 FROM SCHUELER WHERE ID = ?"_s.arg(STUDENT_COLUMNS));
    q.addBindValue(id);
    if (!q.exec())
        return databaseFailure<CurrentPair>(q.lastError());
    if (!q.next())
        return Outcome<CurrentPair>::failure(u"Es gibt keinen Schüler mit der Nummer %1."_s.arg(id));
    return pairOf(q, schuljahr);
}

Outcome<QList<CurrentPair>> active(const QSqlDatabase &db, const QString &schuljahr)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // No matching student is a success with an empty list, unlike read, which fails for an unknown
    // ID.
    if (!q.exec(u"SELECT %1 FROM SCHUELER WHERE ARCHIVIERT = 0 ORDER BY ID"_s.arg(STUDENT_COLUMNS)))
        return databaseFailure<QList<CurrentPair>>(q.lastError());
    QList<CurrentPair> students;
    while (q.next())
        students.append(pairOf(q, schuljahr));
    return students;
}

Outcome<LevelAndLock> makeSureOfMasterData(const QSqlDatabase &db, const Settings &settings, const Session &session,
                                           const CurrentPair &pair)
{
    // This record lives only for the call; the caller gets just the returned outcome.
    Record stammdaten(db, u"STAMMDATEN"_s);
    return MasterData::Stammdaten_showExecute(stammdaten, db, settings, session, pair);
}

} // namespace StudentPair
