#pragma once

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

// The routines of the four layouts. target is a record of one of the layout's tables.
// bshowmessage true (a page's button): target holds the current pair's record; when the
// previous half-year has no record, the layout's message is shown. bshowmessage false
// (all tables at once): the pair's record is found or created in target's table, and
// nothing is shown. Returns true when a previous record was copied and posted. A database
// error is shown with the client's text and gives false; target then keeps what it had.
// Every field after ID, SCHUELER_ID and SCHULJAHR is replaced, nulls included; nothing is
// merged. A target without a loaded row is treated like bshowmessage false: the pair's row
// is found or appended. A table of another layout is refused (false, target untouched,
// only a warning in the log: that is a programming error, not the user's).
//   uebernehme_vorjahr:  DEUTSCH10 … DEUTSCH910, MATHEZR10 … MATHE910
//   uebernehme_vorjahr2: the seventeen behaviour rating tables (Schema::RATING_TABLES)
//   uebernehme_vorjahr3: SPRACHE1 … SPRACHE8
//   uebernehme_vorjahr4: ENGLISCH1 … ENGLISCH5
bool uebernehme_vorjahr(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr,
                        bool bshowmessage);
bool uebernehme_vorjahr2(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr,
                         bool bshowmessage);
bool uebernehme_vorjahr3(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr,
                         bool bshowmessage);
bool uebernehme_vorjahr4(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr,
                         bool bshowmessage);

// "Übernehme alle Daten aus dem Vorjahr": runs the right routine with bshowmessage false
// for every table the four routines serve (rating tables, Speech, German and Mathematics,
// English, in this order), all in one transaction on db. Returns the number of tables
// whose previous record was copied. On any database error everything is rolled back, the
// client's text goes to *error (if given) and the result is -1; nothing is shown, the
// caller reports. db must not be inside a transaction already.
int takeOverAllTables(const QSqlDatabase &db, int schuelerId, const QString &sjahr, QString *error);

} // namespace CarryOver
