// Copies a student's record of the previous half-year into the current one in the rating and grid tables.
#include "students/CarryOver.h"

#include "data/Record.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QtDebug>
#include <span>
#include <string_view>

using namespace Qt::StringLiterals;

namespace CarryOver {
namespace {

// ID, SCHUELER_ID and SCHULJAHR lead every rating and grid table; everything after them
// belongs to the half-year's content.
constexpr int FIRST_CONTENT_FIELD = 3;

constexpr std::u16string_view GERMAN_MATHEMATICS_TABLES[] = {
    u"DEUTSCH10",  u"DEUTSCH12",   u"DEUTSCH34", u"DEUTSCH56", u"DEUTSCH78", u"DEUTSCH910", u"MATHEZR10",
    u"MATHEZR100", u"MATHEZR1000", u"MATHEU",    u"MATHE56",   u"MATHE78",   u"MATHE910",
};
constexpr std::u16string_view SPEECH_TABLES[] = {
    u"SPRACHE1", u"SPRACHE2", u"SPRACHE3", u"SPRACHE4", u"SPRACHE5", u"SPRACHE6", u"SPRACHE7", u"SPRACHE8",
};
constexpr std::u16string_view ALL_TABLES_EXCEPTION = u"SPRACHE8";
// ENGLISCH6 and ENGLISCH7 have the layout but no page, so there is never anything to take over.
constexpr std::u16string_view ENGLISH_TABLES[] = {
    u"ENGLISCH1", u"ENGLISCH2", u"ENGLISCH3", u"ENGLISCH4", u"ENGLISCH5",
};

struct Layout
{
    std::u16string_view routine;
    std::span<const std::u16string_view> tables;
    // The Speech and English pages may call with their table closed. A Record has nothing
    // to open, so this changes nothing here; it stays to keep the four layouts' differences
    // in one place.
    bool opensTarget;
    std::u16string_view nothingFound;
};

// In the order of "Übernehme alle Daten aus dem Vorjahr".
const Layout LAYOUTS[] = {
    {u"uebernehme_vorjahr2", Schema::RATING_TABLES, false, u"Es liegt kein Vorjahr für vor."},
    {u"uebernehme_vorjahr3", SPEECH_TABLES, true, u"Es liegt kein Vorjahr vor"},
    {u"uebernehme_vorjahr", GERMAN_MATHEMATICS_TABLES, false, u"Es liegt kein Vorjahr vor"},
    {u"uebernehme_vorjahr4", ENGLISH_TABLES, true, u"Es liegt kein Vorjahr vor"},
};

enum class Step { Copied, NothingFound, Refused };

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

const Layout &layoutOf(std::u16string_view routine)
{
    for (const Layout &layout : LAYOUTS) {
        if (layout.routine == routine)
            return layout;
    }
    Q_UNREACHABLE();
}

bool serves(const Layout &layout, const QString &table)
{
    for (std::u16string_view name : layout.tables) {
        if (table.compare(str(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Outcome<Step> takeOver(const Layout &layout, Record &target, const QSqlDatabase &db, int schuelerId,
                       const QString &sjahr)
{
    const QString &table = target.table().name;
    if (!serves(layout, table)) {
        qWarning() << str(layout.routine) << "does not serve the table" << table;
        return Step::Refused;
    }

    Record previous(db, table);
    const Outcome<bool> found = previous.loadByPair(schuelerId, previousHalfYear(sjahr));
    if (!found)
        return Outcome<Step>::failure(found);
    if (!found.value())
        return Step::NothingFound;

    // Working on a copy leaves target exactly as it was (pending changes included) when the
    // post fails, so nothing the teacher typed is lost.
    Record current = target;
    if (current.state() == Record::State::Inactive) {
        const Outcome<bool> stored = current.loadByPair(schuelerId, sjahr);
        if (!stored)
            return Outcome<Step>::failure(stored);
        if (!stored.value()) {
            current.append();
            current.setValue(u"SCHUELER_ID", schuelerId);
            current.setValue(u"SCHULJAHR", sjahr);
        }
    }
    const int fields = int(current.table().columns.size());
    for (int position = FIRST_CONTENT_FIELD; position < fields; ++position)
        current.setValue(position, previous.value(position));
    if (const Outcome<> posted = current.post(); !posted)
        return Outcome<Step>::failure(posted);
    target = current;
    return Step::Copied;
}

Result runRoutine(std::u16string_view routine, Record &target, const QSqlDatabase &db, int schuelerId,
                  const QString &sjahr)
{
    const Layout &layout = layoutOf(routine);
    Result result;
    const Outcome<Step> step = takeOver(layout, target, db, schuelerId, sjahr);
    if (!step) {
        result.outcome = Outcome<>::failure(step);
        return result;
    }
    switch (step.value()) {
    case Step::Copied:
        result.copied = true;
        break;
    case Step::NothingFound:
        result.outcome.addNote(str(layout.nothingFound));
        break;
    case Step::Refused:
        break;
    }
    return result;
}

} // namespace

QString previousHalfYear(const QString &sjahr)
{
    if (sjahr.mid(8, 1) != u"1")
        return sjahr.left(8) + u'1';
    const int year = sjahr.left(4).toInt();
    return u"%1/%2-2"_s.arg(year - 1).arg(year % 100, 2, 10, QLatin1Char('0'));
}

Result uebernehme_vorjahr(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr)
{
    return runRoutine(u"uebernehme_vorjahr", target, db, schuelerId, sjahr);
}

Result uebernehme_vorjahr2(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr)
{
    return runRoutine(u"uebernehme_vorjahr2", target, db, schuelerId, sjahr);
}

Result uebernehme_vorjahr3(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr)
{
    return runRoutine(u"uebernehme_vorjahr3", target, db, schuelerId, sjahr);
}

Result uebernehme_vorjahr4(Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr)
{
    return runRoutine(u"uebernehme_vorjahr4", target, db, schuelerId, sjahr);
}

Outcome<int> takeOverAllTables(const QSqlDatabase &db, int schuelerId, const QString &sjahr)
{
    int copied = 0;
    const Outcome<> outcome = Transaction::run(db, [&] {
        for (const Layout &layout : LAYOUTS) {
            for (std::u16string_view name : layout.tables) {
                // The command has always left the last speech page out; teachers know it so.
                if (name == ALL_TABLES_EXCEPTION)
                    continue;
                Record target(db, str(name));
                const Outcome<Step> step = takeOver(layout, target, db, schuelerId, sjahr);
                if (!step)
                    return Outcome<>::failure(step);
                if (step.value() == Step::Copied)
                    ++copied;
            }
        }
        return Outcome<>();
    });
    if (!outcome)
        return Outcome<int>::failure(outcome);
    return copied;
}

} // namespace CarryOver
