#pragma once

#include "base/Outcome.h"

#include <QSqlDatabase>
#include <QString>

class Record;

// Taking over the previous half-year: the record of the current student in the preceding
// half-year is copied, field by field after the three key fields, into the current
// record of the same table and posted. One implementation serves the four table layouts
// (German and Mathematics grids, behaviour ratings, Speech grids, English grids); they
// differ only in the message shown when there is nothing to take over.
namespace CarryOver {

// The half-year before sjahr ("2021/22-1" gives "2020/21-2", "2021/22-2" gives
// "2021/22-1"). The second calendar year is always written with two digits, so
// "2005/06-1" gives "2004/05-2".
QString previousHalfYear(const QString &sjahr);

// What a routine did. copied is true when a previous record was copied and posted. When
// the previous half-year has no record, outcome carries the layout's message as a note
// ("Es liegt kein Vorjahr vor"); a database error makes outcome a failure with the
// client's text, and target then keeps what it had. Nothing is shown here: the page shows
// the outcome.
struct Result
{
    bool copied = false;
    Outcome<> outcome;
};

// The routines of the four layouts. target is a record of one of the layout's tables.
// A target holding a row (a page's record of the current pair) is overwritten in place; a
// target without a loaded row finds the pair's row in its table or appends one.
// Every field after ID, SCHUELER_ID and SCHULJAHR is replaced, nulls included; nothing is
// merged. A table of another layout is refused (not copied, no note, only a warning in the
// log: that is a programming error, not the user's).
//   uebernehme_vorjahr:  DEUTSCH10 … DEUTSCH910, MATHEZR10 … MATHE910
//   uebernehme_vorjahr2: the seventeen behaviour rating tables (Schema::RATING_TABLES)
//   uebernehme_vorjahr3: SPRACHE1 … SPRACHE8
//   uebernehme_vorjahr4: ENGLISCH1 … ENGLISCH5
Result uebernehme_vorjahr(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr);
Result uebernehme_vorjahr2(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr);
Result uebernehme_vorjahr3(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr);
Result uebernehme_vorjahr4(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr);

// "Übernehme alle Daten aus dem Vorjahr": runs the right routine on a record without a
// loaded row for every table the four routines serve (rating tables, Speech, German and Mathematics,
// English, in this order), all in one transaction on db. Returns the number of tables
// whose previous record was copied; the notes of tables without a previous record are
// dropped. On any database error everything is rolled back and the outcome fails with the
// client's text; nothing is shown, the caller reports. db must not be inside a transaction
// already.
Outcome<int> takeOverAllTables(const QSqlDatabase &db, int schuelerId, const QString &sjahr);

} // namespace CarryOver
