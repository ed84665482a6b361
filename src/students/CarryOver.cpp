// Copies a student's record of the previous half-year into the current one in the rating and grid tables.
#include "students/CarryOver.h"

#include "base/ErrorText.h"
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

enum class Step { Copied, NothingFound, Refused, Failed };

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

Step takeOver(const Layout &layout, Record &target, const QSqlDatabase &db, int schuelerId, const QString &sjahr,
              QString *error)
{
    const QString &table = target.table().name;
    if (!serves(layout, table)) {
        qWarning() << str(layout.routine) << "does not serve the table" << table;
        return Step::Refused;
    }

    Record previous(db, table);
    if (!previous.loadByPair(schuelerId, previousHalfYear(sjahr))) {
        if (!previous.lastError().isEmpty()) {
            *error = previous.lastError();
            return Step::Failed;
        }
        return Step::NothingFound;
    }

    // Working on a copy leaves target exactly as it was (pending changes included) when the
    // post fails, so nothing the teacher typed is lost.
    Record current = target;
    if (current.state() == Record::State::Inactive) {
        if (!current.loadByPair(schuelerId, sjahr)) {
            if (!current.lastError().isEmpty()) {
                *error = current.lastError();
                return Step::Failed;
            }
            current.append();
            current.setValue(u"SCHUELER_ID", schuelerId);
            current.setValue(u"SCHULJAHR", sjahr);
        }
    }
    const int fields = int(current.table().columns.size());
    for (int position = FIRST_CONTENT_FIELD; position < fields; ++position)
        current.setValue(position, previous.value(position));
    if (!current.post()) {
        *error = current.lastError();
        return Step::Failed;
    }
    target = current;
    return Step::Copied;
}

Result runRoutine(std::u16string_view routine, Record &target, const QSqlDatabase &db, int schuelerId,
                  const QString &sjahr)
{
    const Layout &layout = layoutOf(routine);
    QString error;
    Result result;
    switch (takeOver(layout, target, db, schuelerId, sjahr, &error)) {
    case Step::Copied:
        result.copied = true;
        break;
    case Step::NothingFound:
        result.outcome.addNote(str(layout.nothingFound));
        break;
    case Step::Refused:
        break;
    case Step::Failed:
        result.outcome = Outcome<>::failure(error);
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

int takeOverAllTables(const QSqlDatabase &db, int schuelerId, const QString &sjahr, QString *error)
{
    int copied = 0;
    const Outcome<> outcome = Transaction::run(db, [&] {
        for (const Layout &layout : LAYOUTS) {
            for (std::u16string_view name : layout.tables) {
                // The command has always left the last speech page out; teachers know it so.
                if (name == ALL_TABLES_EXCEPTION)
                    continue;
                Record target(db, str(name));
                QString failure;
                const Step step = takeOver(layout, target, db, schuelerId, sjahr, &failure);
                if (step == Step::Copied)
                    ++copied;
                else if (step == Step::Failed)
                    return Outcome<>::failure(failure);
            }
        }
        return Outcome<>();
    });
    if (!outcome) {
        if (error)
            *error = outcome.text();
        return -1;
    }
    return copied;
}

} // namespace CarryOver
