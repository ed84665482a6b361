/*
 * Fills the yearly STAMMDATEN row from the student's SCHUELER row and the settings, and adds rows
 * to the school-career list. Both ways of copying, the first display of a half-year and the later
 * refresh, go through copyStudent, which walks COPIED_COLUMNS and leaves the row unsaved. The save
 * is a separate step, so the same copy can serve findOrCreate as a callback. Settings texts are
 * cut to their column on both the yearly record and the career rows.
 */
#include "students/MasterData.h"

#include "base/Session.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Applies to values from the student row only; settings texts go through fitted() instead.
QVariant converted(const QVariant &value, MasterData::Conversion conversion)
{
    switch (conversion) {
    case MasterData::Conversion::AsIs:
        break;
    case MasterData::Conversion::Date:
        // A null value gives an empty QVariant, so NULL is stored rather than an invalid date.
        return value.isNull() ? QVariant() : QVariant(value.toDate());
    case MasterData::Conversion::Number:
        return value.isNull() ? 0 : value.toInt();
    }
    return value;
}

// A settings text is not the user's typing on this page: cutting it to the column keeps a
// long school name in the settings from blocking every yearly record.
QString fitted(const Schema::Table &table, QStringView column, const QString &text)
{
    // A column the table does not know, or one without a maximum length, gives limit 0 and the
    // text passes uncut. With a limit of 10, a text of 12 characters keeps its first 10.
    const int position = table.indexOf(column);
    const int limit = position < 0 ? 0 : table.columns.at(position).maxLength();
    return limit > 0 ? text.left(limit) : text;
}

} // namespace

namespace MasterData {

namespace {

// The copy of uebernehme_Stammdaten without the save: into a loaded or new row.
Outcome<> copyStudent(Record &stammdaten, const QSqlDatabase &database, const Settings &settings,
                      const Session &session, const CurrentPair &pair)
{
    // The keys are set here and not by the callers, so a row just appended belongs to the pair
    // before it is saved.
    stammdaten.setValue(u"SCHUELER_ID", pair.SCHUELER_ID);
    stammdaten.setValue(u"SCHULJAHR", pair.SCHULJAHR);

    Record student(database, u"SCHUELER"_s);
    const Outcome<bool> found = student.loadById(pair.SCHUELER_ID);
    if (!found)
        return Outcome<>::failure(found);
    // A successful look-up can still find no row; without this stop the loop below would copy
    // empty values over the yearly record.
    if (!found.value())
        return Outcome<>::failure(u"Der Schüler ist in der Schülerverwaltung nicht mehr vorhanden."_s);

    const bool classDistinction = settings.KLASSENUNTERSCHEIDUNG;
    for (const CopiedColumn &column : COPIED_COLUMNS) {
        const QStringView name(column.name);
        bool fromStudent = false;
        bool fromSetting = false;
        // At most one flag becomes true. When both stay false the column is not touched: with
        // class distinction on, KLASSE comes from the student and LEHRER1 is kept; with it off,
        // both come from the settings and LOGO is kept.
        switch (column.source) {
        case Source::Student:
            fromStudent = true;
            break;
        case Source::StudentOrSetting:
            fromStudent = classDistinction;
            fromSetting = !classDistinction;
            break;
        case Source::StudentOrKept:
            fromStudent = classDistinction;
            break;
        case Source::KeptOrSetting:
            fromSetting = !classDistinction;
            break;
        }
        if (fromStudent)
            stammdaten.setValue(name, converted(student.value(name), column.conversion));
        else if (fromSetting && column.setting)
            stammdaten.setValue(name, fitted(stammdaten.table(), name, settings.*column.setting));
    }

    // The date is that of the program start, so it does not change when the program runs past
    // midnight.
    stammdaten.setValue(u"BEIBLATT_DATUM", session.startedAt.date());
    // Every copy unlocks the row, which is why Stammdaten_aktualisieren must test the lock before
    // it copies.
    stammdaten.setValue(u"GESPERRT", 0);
    return {};
}

} // namespace

Outcome<> uebernehme_Stammdaten(Record &stammdaten, const QSqlDatabase &database, const Settings &settings,
                                const Session &session, const CurrentPair &pair)
{
    if (stammdaten.state() == Record::State::Inactive)
        stammdaten.append();
    if (const Outcome<> copied = copyStudent(stammdaten, database, settings, session, pair); !copied)
        return copied;
    return stammdaten.post();
}

Outcome<LevelAndLock> Stammdaten_showExecute(Record &stammdaten, const QSqlDatabase &database, const Settings &settings,
                                             const Session &session, const CurrentPair &pair)
{
    // The callback only fills the created row and does not post it. A row that already exists is
    // shown with its stored values, not copied afresh.
    const Outcome<bool> shown = stammdaten.findOrCreate(pair.SCHUELER_ID, pair.SCHULJAHR, [&](Record &created) {
        return copyStudent(created, database, settings, session, pair);
    });
    // A failed look-up leaves the previous pair's row in the buffer; no page may show it
    // for the new pair, nor take its lock.
    if (!shown) {
        stammdaten = Record(database, u"STAMMDATEN"_s);
        return Outcome<LevelAndLock>::failure(shown);
    }
    return levelAndLockOf(stammdaten);
}

LevelAndLock levelAndLockOf(const Record &stammdaten)
{
    // A NULL in GESPERRT reads as 0 and so means not locked; a NULL in STUFE gives an empty text.
    return {stammdaten.value(u"STUFE").toString(), stammdaten.value(u"GESPERRT").toInt() == 1};
}

Outcome<RefreshResult> Stammdaten_aktualisieren(Record &stammdaten, const QSqlDatabase &database,
                                                const Settings &settings, const Session &session,
                                                const CurrentPair &pair)
{
    // The lock is taken from the pair and not from stammdaten, so the caller must keep
    // pair.masterData up to date. A locked half-year is a successful outcome with a note, not a
    // failure.
    if (pair.masterData.GESPERRT)
        return Outcome<RefreshResult>(RefreshResult::Locked).addNote(QString::fromUtf16(GESPERRT_MELDUNG));
    if (const Outcome<> copied = uebernehme_Stammdaten(stammdaten, database, settings, session, pair); !copied)
        return Outcome<RefreshResult>::failure(copied);
    return RefreshResult::Copied;
}

int nextSchulbesuchsjahr(const QString &sbj)
{
    bool ok = false;
    // The whole trimmed text must be a number: " 3 " gives 4, while "3a" and an empty text give 1.
    const int number = sbj.trimmed().toInt(&ok);
    return (ok ? number : 0) + 1;
}

QString schoolYearOf(const QString &halfYear)
{
    // Relies on a school year of exactly seven characters at the front; a shorter text comes back
    // unchanged.
    return halfYear.left(7);
}

} // namespace MasterData

SchoolCareerModel::SchoolCareerModel(const QSqlDatabase &database, QObject *parent)
    : StudentRowsModel(database, u"SCHULJAHRE"_s, COLUMNS, parent)
{
}

Outcome<int> SchoolCareerModel::appendRow(int selectedRow, const Settings *settings, const QString &schuljahr)
{
    // The row is built and posted outside the list and joins it only after the save, so a failed
    // save leaves the list as it was.
    Record row = newRow();
    row.setValue(u"SCHULJAHR", MasterData::schoolYearOf(schuljahr));
    row.setValue(u"SBJ", QString::number(MasterData::nextSchulbesuchsjahr(sbj(selectedRow))));
    // A null pointer marks the empty row. With settings, the four texts are taken whatever
    // KLASSENUNTERSCHEIDUNG says.
    if (settings) {
        row.setValue(u"KLASSE", fitted(row.table(), u"KLASSE", settings->KLASSE));
        row.setValue(u"LEHRER1", fitted(row.table(), u"LEHRER1", settings->LEHRER1));
        row.setValue(u"LEHRER2", fitted(row.table(), u"LEHRER2", settings->LEHRER2));
        row.setValue(u"SCHULE", fitted(row.table(), u"SCHULE", settings->SCHULE));
    }
    if (const Outcome<> posted = row.post(); !posted)
        return Outcome<int>::failure(posted);
    return appendToList(row);
}

Outcome<int> SchoolCareerModel::addYear(int selectedRow, const Settings &settings, const QString &schuljahr)
{
    return appendRow(selectedRow, &settings, schuljahr);
}

Outcome<int> SchoolCareerModel::addEmptyRow(int selectedRow, const QString &schuljahr)
{
    return appendRow(selectedRow, nullptr, schuljahr);
}
