#include "goals/GoalCollection.h"

#include "base/DatabaseFailure.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Transaction.h"
#include "goals/GoalAreas.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The columns of one goal entry; the second entry of a subject table carries the suffix "2".
constexpr std::u16string_view ENTRY_COLUMNS[] = {u"FOERDERBEREICH", u"FOERDERZIEL", u"MASSNAHMEN", u"EVALUATION"};

bool taken(const GoalArea &area, const GoalQuery &query, const GoalCollectionOptions &options)
{
    if (!query.SCHUELER_SPRACHE && area.number >= FIRST_SPEECH_ONLY_AREA && area.number <= LAST_SPEECH_ONLY_AREA)
        return false;
    return options.englishAreas || area.number < FIRST_ENGLISH_AREA;
}

// The half-year keys of the school year whose goals are gathered, in order. Without the
// whole-year setting only the system half-year counts, and only when it lies in that year.
QStringList halfYears(const GoalQuery &query)
{
    QStringList keys;
    for (const QString &h : {u"1"_s, u"2"_s}) {
        const QString key = query.FOERDERZIEL_JAHR + u'-' + h;
        if (query.FOERDERZIELE_JAHR || query.SCHULJAHR_SYSTEM == key)
            keys.append(key);
    }
    return keys;
}

QString selectStatement(const GoalArea &area)
{
    QStringList columns {u"SCHULJAHR"_s};
    const bool second = area.number >= FIRST_SUBJECT_AREA;
    for (const QString &suffix : {QString(), u"2"_s}) {
        if (!suffix.isEmpty() && !second)
            break;
        for (std::u16string_view column : ENTRY_COLUMNS)
            columns.append(str(column) + suffix);
    }
    // Both half-years in one look-up; the (SCHUELER_ID, SCHULJAHR) index serves each key.
    return u"SELECT %1 FROM %2 WHERE SCHUELER_ID = ? AND SCHULJAHR IN (?, ?) ORDER BY SCHULJAHR, ID"_s.arg(
        columns.join(u", "), str(area.table));
}

GoalRow rowAt(const QSqlQuery &q, const QString &heading, int first)
{
    return GoalRow {heading, q.value(first).toString(), q.value(first + 1).toString(), q.value(first + 2).toString(),
                    q.value(first + 3).toString()};
}

} // namespace

GoalQuery currentGoalQuery(const Settings &settings, const CurrentPair &pair, const QString &foerderzielJahr)
{
    GoalQuery query;
    query.SCHUELER_ID = pair.SCHUELER_ID;
    query.FOERDERZIEL_JAHR = foerderzielJahr;
    query.SCHUELER_SPRACHE = pair.SCHUELER_SPRACHE;
    query.FOERDERZIELE_JAHR = settings.FOERDERZIELE_JAHR;
    query.SCHULJAHR_SYSTEM = settings.SCHULJAHR_SYSTEM;
    return query;
}

GoalCollectionOptions screenGoalOptions()
{
    return GoalCollectionOptions {false, true, false};
}

GoalCollectionOptions printGoalOptions(bool englishShown)
{
    return GoalCollectionOptions {true, englishShown, true};
}

Outcome<QList<GoalRow>> collectGoals(const QSqlDatabase &db, const GoalQuery &query,
                                     const GoalCollectionOptions &options)
{
    const QStringList keys = halfYears(query);
    if (keys.isEmpty())
        return QList<GoalRow>();
    // One list per half-year, so that every row of the first comes before the second.
    QList<QList<GoalRow>> perHalfYear(keys.size());
    const auto gathered = [&perHalfYear] {
        QList<GoalRow> rows;
        for (const QList<GoalRow> &part : std::as_const(perHalfYear))
            rows.append(part);
        return rows;
    };
    if (!db.isOpen())
        return Outcome<QList<GoalRow>>::failure(u"Die Datenbank ist nicht geöffnet."_s);

    // One transaction for all look-ups instead of one per statement: each transaction the
    // engine ends costs a write of its state. A caller's open transaction is used as it is.
    const Outcome<> outcome = Transaction::runOrJoin(db, [&] {
        for (const GoalArea &area : GOAL_AREAS) {
            if (!taken(area, query, options))
                continue;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(selectStatement(area)))
                return databaseFailure(q.lastError());
            q.addBindValue(query.SCHUELER_ID);
            q.addBindValue(keys.first());
            q.addBindValue(keys.last());
            if (!q.exec())
                return databaseFailure(q.lastError());
            const QString heading = str(options.printHeadings ? area.printHeading : area.screenHeading);
            const bool second = area.number >= FIRST_SUBJECT_AREA;
            while (q.next()) {
                const QString schuljahr = q.value(0).toString();
                // The database compares texts without their trailing blanks: so does this.
                QString key = schuljahr;
                while (key.endsWith(u' '))
                    key.chop(1);
                const qsizetype h = keys.indexOf(key);
                if (h < 0)
                    continue;
                const QString rowHeading = heading + schuljahr;
                // Blanks are text: only a NULL or a string of length 0 is an empty Förderbereich.
                const bool firstFilled = !q.value(1).toString().isEmpty();
                if (firstFilled)
                    perHalfYear[h].append(rowAt(q, rowHeading, 1));
                if (second && !q.value(5).toString().isEmpty() && (firstFilled || !options.secondOnlyAfterFirst))
                    perHalfYear[h].append(rowAt(q, rowHeading, 5));
            }
        }
        return Outcome<>();
    });
    if (!outcome)
        return Outcome<QList<GoalRow>>::failure(outcome);
    return gathered();
}
