// Tests taking over the previous half-year's record in the rating and grid tables, one table at a time and all at once.
#include "students/CarryOver.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "support/TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Routine = CarryOver::Result (*)(Record &, const QSqlDatabase &, int, const QString &);
using Content = std::vector<std::string>;

// Three consecutive half-years. A run for 2020/21-1 must read 2019/20-2, across the change of
// school year; a row of 2019/20-1 is two steps back and must stay unused.
const QString NOW = u"2020/21-1"_s;
const QString BEFORE = u"2019/20-2"_s;
const QString LONG_AGO = u"2019/20-1"_s;

// One row per single-table routine: a table whose layout it accepts and the exact note it returns
// when the previous half-year has no record. The note is compared character by character, so a
// change of wording or of the final full stop in a routine has to be made here too.
struct LayoutCase
{
    const char *routine;
    // Called through a pointer, so the four routines have to keep one common signature.
    Routine function;
    const char16_t *table;
    const char16_t *message;
};

const LayoutCase LAYOUT_CASES[] = {
    {"uebernehme_vorjahr", &CarryOver::uebernehme_vorjahr, u"MATHEU", u"Es liegt kein Vorjahr vor"},
    {"uebernehme_vorjahr2", &CarryOver::uebernehme_vorjahr2, u"Emotion1", u"Es liegt kein Vorjahr für vor."},
    {"uebernehme_vorjahr3", &CarryOver::uebernehme_vorjahr3, u"SPRACHE8", u"Es liegt kein Vorjahr vor"},
    {"uebernehme_vorjahr4", &CarryOver::uebernehme_vorjahr4, u"ENGLISCH5", u"Es liegt kein Vorjahr vor"},
};

// The name must exist in the schema: the assertion stops a debug build on an unknown one, while a
// build without assertions would go on to dereference null.
const Schema::Table &tableOf(const QString &name)
{
    const Schema::Table *table = Schema::findTable(name);
    Q_ASSERT(table);
    return *table;
}

// The column type alone decides: whatever is not SMALLINT is filled with text by the two content
// builders below.
bool isLevel(const Schema::Column &column)
{
    return column.type == u"SMALLINT";
}

// The previous half-year as a teacher leaves it: levels above the level count and outside
// the scale, zeros, nulls between them, some goal texts empty, the remark full to its
// length, a course of development with line breaks and umlauts.
QVariantList previousContent(const Schema::Table &table)
{
    // Picked by column position modulo 8, so position 3 gets null, 4 gets 9, 5 gets 1, and
    // position 8 wraps round to 6. The tests rely on positions 3 and 8, so reordering this list
    // breaks their checks. The value 3 is left out on purpose, as otherContent() uses it.
    static const QVariant LEVELS[] = {6, 4, 0, QVariant(), 9, 1, 2, 5};
    QVariantList values;
    // Positions 0 to 2 are ID, SCHUELER_ID and SCHULJAHR. The list therefore starts at position 3,
    // and its entry i belongs to column i + 3.
    for (qsizetype p = 3; p < table.columns.size(); ++p) {
        const Schema::Column &column = table.columns.at(p);
        if (isLevel(column))
            values.append(LEVELS[p % 8]);
        else if (column.name == u"BEMERKUNG")
            values.append(u"Bemerkung äöüß "_s.repeated(40).left(column.maxLength()));
        else if (column.name == u"ENTWICKLUNGSVERLAUF")
            values.append(u"Erst zögerlich,\ndann mit Freude über die eigenen Fortschritte."_s);
        else if (column.name == u"MASSNAHMEN" || column.name.endsWith(u'2'))
            values.append(QVariant());
        else
            values.append(u"Vorjahr %1: Übung macht den Meister"_s.arg(column.name));
    }
    return values;
}

// A record without a single null, so that every null the previous record brings shows.
QVariantList otherContent(const Schema::Table &table, const QString &word)
{
    QVariantList values;
    for (qsizetype p = 3; p < table.columns.size(); ++p) {
        const Schema::Column &column = table.columns.at(p);
        // A level of 3 does not occur in previousContent(), so a level column that was not copied
        // shows up at once. The word marks which row a text came from, for example "fremd
        // BEMERKUNG" for the classmate's.
        values.append(isLevel(column) ? QVariant(3) : QVariant(u"%1 %2"_s.arg(word, column.name)));
    }
    return values;
}

// Values are compared as text, so an integer set by a test equals the SMALLINT read back from the
// database. Null is tested first, because its text would be empty and look the same as an empty
// string.
std::string shown(const QVariant &value)
{
    if (value.isNull())
        return "<null>";
    // Binary columns hand over their bytes as they are, without a detour through QString.
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toStdString();
}

Content shown(const QVariantList &values)
{
    Content result;
    for (const QVariant &v : values)
        result.push_back(shown(v));
    return result;
}

// Rows are written and read here with plain SQL, beside the Record class, so a test can compare
// what the database holds with what a Record shows in memory.
class CarryOverTest : public ::testing::Test
{
protected:
    int insert(const QString &table, int schuelerId, const QString &sjahr, const QVariantList &content) const
    {
        // Without ID, which the database assigns and "returning ID" hands back. The content must
        // hold one value for each column from position 3 on, or the number of values does not
        // match the placeholders.
        const QStringList columns = tableOf(table).columnNames().mid(1);
        QVariantList values {schuelerId, sjahr};
        values.append(content);
        return db
            .exec(u"insert into %1 (%2) values (%3) returning ID"_s.arg(
                      table, columns.join(u", "), QStringList(columns.size(), u"?"_s).join(u", ")),
                  values)
            .toInt();
    }

    QVariantList row(const QString &table, int id) const
    {
        QSqlQuery q(db.database());
        // The columns are named in schema order, so an index into the result is also the column's
        // position in the schema: 0 is ID, 3 the first field after the keys.
        q.prepare(u"select %1 from %2 where ID = ?"_s.arg(tableOf(table).columnNames().join(u", "), table));
        q.addBindValue(id);
        QVariantList values;
        // A missing row marks the test as failed but does not end it. The caller gets an empty
        // list, so it must not index into the result unless the row is known to exist.
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << "no row " << id << " in " << table.toStdString() << ": "
                          << q.lastError().text().toStdString();
            return values;
        }
        for (int i = 0; i < q.record().count(); ++i)
            values.append(q.value(i));
        return values;
    }

    Content contentOf(const QString &table, int id) const { return shown(row(table, id).mid(3)); }

    // The record's values in memory, typed but unsaved ones included; the overload above reads the
    // stored row instead.
    Content contentOf(const Record &record) const
    {
        QVariantList values;
        for (qsizetype p = 3; p < record.table().columns.size(); ++p)
            values.append(record.value(int(p)));
        return shown(values);
    }

    int rowsOf(const QString &table, int schuelerId, const QString &sjahr) const
    {
        return db.count(table, u"SCHUELER_ID = ? and SCHULJAHR = ?"_s, {schuelerId, sjahr});
    }

    // Every write to table fails from now on, as a full disk or a constraint would.
    void breakTable(const QString &table) const
    {
        // The exception is shared by the whole database and can be created only once, whereas the
        // trigger is made per table. The check lets a test break more than one table.
        if (db.count(u"RDB$EXCEPTIONS"_s, u"RDB$EXCEPTION_NAME = 'E_KAPUTT'"_s) == 0)
            db.exec(u"create exception E_KAPUTT 'Schreiben verboten'"_s);
        // Rows a test needs in this table must be inserted before this call, since the trigger
        // rejects inserts as well as updates. Its name, such as ENGLISCH5_KAPUTT, is what a test
        // drops to make the table writable again.
        db.exec(
            u"create trigger %1_KAPUTT for %1 before insert or update as begin exception E_KAPUTT; end"_s.arg(table));
    }

    // Must stay ahead of the two students: members are initialised in the order of their
    // declaration, and both ids come from this database.
    testsupport::TestDatabase db;
    testsupport::MessageCapture messages;
    const int student = db.addStudent(u"Mia"_s, u"Sommer"_s);
    const int classmate = db.addStudent(u"Ben"_s, u"Winter"_s);
};

TEST(PreviousHalfYearTest, stepsBackOneHalfYear)
{
    // A second half-year steps back within its school year, a first one to the second half of the
    // year before. 2009/10-1 and 2005/06-1 check that the two-digit parts keep their leading zero:
    // 2008/09-2 and 2004/05-2.
    const std::pair<QString, QString> cases[] = {
        {u"2021/22-1"_s, u"2020/21-2"_s}, {u"2021/22-2"_s, u"2021/22-1"_s}, {u"2020/21-1"_s, u"2019/20-2"_s},
        {u"2009/10-1"_s, u"2008/09-2"_s}, {u"2005/06-1"_s, u"2004/05-2"_s}, {u"2030/31-2"_s, u"2030/31-1"_s},
    };
    for (const auto &[sjahr, previous] : cases)
        EXPECT_EQ(CarryOver::previousHalfYear(sjahr).toStdString(), previous.toStdString()) << sjahr.toStdString();
}

TEST_F(CarryOverTest, replacesEveryFieldAfterTheKeysWithThePreviousHalfYear)
{
    for (const LayoutCase &c : LAYOUT_CASES) {
        SCOPED_TRACE(c.routine);
        const QString table = QString::fromUtf16(c.table);
        const Schema::Table &layout = tableOf(table);
        const int previous = insert(table, student, BEFORE, previousContent(layout));
        // Two decoys, the same student two half-years back and a classmate in the right half-year.
        // Their texts start with other words, so a lookup that ignores the half-year or the
        // student fails the comparison.
        insert(table, student, LONG_AGO, otherContent(layout, u"älter"_s));
        insert(table, classmate, BEFORE, otherContent(layout, u"fremd"_s));
        const int current = insert(table, student, NOW, otherContent(layout, u"jetzt"_s));

        Record target(db.database(), table);
        ASSERT_TRUE(testsupport::valueOf(target.loadByPair(student, NOW)));
        EXPECT_TRUE(c.function(target, db.database(), student, NOW).copied);

        const Content expected = shown(previousContent(layout));
        EXPECT_EQ(contentOf(table, current), expected);
        // The positions follow from the content builders: column 3 held level 3 and the previous
        // record has null there, column 8 held 3 and gets 6. The first check catches a copy that
        // skips nulls, the second one that limits levels to the scale.
        const QVariantList stored = row(table, current);
        EXPECT_TRUE(stored.at(3).isNull()) << "a level 3 turns to null";
        EXPECT_EQ(stored.at(8).toInt(), 6) << "a level above the level count stays";
        EXPECT_EQ(stored.at(1).toInt(), student);
        EXPECT_EQ(stored.at(2).toString(), NOW);
        EXPECT_EQ(rowsOf(table, student, NOW), 1);
        // The source row must come through unchanged: the values are copied, not moved.
        EXPECT_EQ(contentOf(table, previous), expected);

        // The record handed in has to match the stored row without being loaded again, and be back
        // in Browse with nothing left to post.
        EXPECT_EQ(target.state(), Record::State::Browse);
        EXPECT_EQ(target.id(), current);
        EXPECT_EQ(contentOf(target), expected);
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

TEST_F(CarryOverTest, nothingToTakeOverLeavesTheCurrentRecordAlone)
{
    for (const LayoutCase &c : LAYOUT_CASES) {
        SCOPED_TRACE(c.routine);
        messages.clear();
        const QString table = QString::fromUtf16(c.table);
        const Schema::Table &layout = tableOf(table);
        // Records exist on both sides of the wanted one, an older half-year and a classmate's, so
        // a routine that falls back to the nearest record would copy something here.
        insert(table, student, LONG_AGO, previousContent(layout));
        insert(table, classmate, BEFORE, previousContent(layout));
        const int current = insert(table, student, NOW, otherContent(layout, u"jetzt"_s));
        const Content before = contentOf(table, current);

        Record target(db.database(), table);
        ASSERT_TRUE(testsupport::valueOf(target.loadByPair(student, NOW)));
        // The layout's message is a note for the page to show, not a failure; nothing is shown here.
        const CarryOver::Result result = c.function(target, db.database(), student, NOW);
        // ok() is true although nothing was copied. Callers have to look at copied to learn
        // whether values changed, and at the notes for the reason.
        EXPECT_FALSE(result.copied);
        EXPECT_TRUE(result.outcome.ok());
        ASSERT_EQ(result.outcome.notes().size(), 1);
        EXPECT_EQ(result.outcome.notes().first().toStdString(), QString::fromUtf16(c.message).toStdString());
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(target.state(), Record::State::Browse);
        EXPECT_EQ(contentOf(target), before);
        EXPECT_EQ(contentOf(table, current), before);

        messages.clear();
        // The same case with a record that was not loaded beforehand, where the routine has to
        // deal with the missing previous record by itself.
        Record quiet(db.database(), table);
        EXPECT_FALSE(c.function(quiet, db.database(), student, NOW).copied);
        EXPECT_EQ(contentOf(table, current), before);
        // A half-year with neither a previous nor a current record gets no record either.
        EXPECT_FALSE(c.function(quiet, db.database(), student, u"2031/32-1"_s).copied);
        // The search for the previous record has to come before the current one is created. In the
        // other order an empty row for 2031/32-1 would be left behind.
        EXPECT_EQ(rowsOf(table, student, u"2031/32-1"_s), 0);
        EXPECT_EQ(quiet.state(), Record::State::Inactive);
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

TEST_F(CarryOverTest, aRecordWithoutRowFindsOrCreatesTheCurrentRecord)
{
    for (const LayoutCase &c : LAYOUT_CASES) {
        SCOPED_TRACE(c.routine);
        const QString table = QString::fromUtf16(c.table);
        const Schema::Table &layout = tableOf(table);
        insert(table, student, BEFORE, previousContent(layout));
        const Content expected = shown(previousContent(layout));

        // Nothing is loaded and no row exists for the half-year, so the routine has to insert one.
        // Afterwards the record must stand on that new row, as its id shows.
        Record created(db.database(), table);
        EXPECT_TRUE(c.function(created, db.database(), student, NOW).copied);
        ASSERT_EQ(rowsOf(table, student, NOW), 1);
        const int current =
            db.exec(u"select ID from %1 where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(table), {student, NOW}).toInt();
        EXPECT_EQ(contentOf(table, current), expected);
        EXPECT_EQ(created.state(), Record::State::Browse);
        EXPECT_EQ(created.id(), current);

        // The second time the record is there, changed since, and is overwritten in place.
        db.exec(u"update %1 set BEMERKUNG = 'geändert', FOERDERZIEL = null where ID = ?"_s.arg(table), {current});
        // A fresh record again, but now the row exists. Inserting without looking would give a
        // second row for the same student and half-year, which the count of 1 rules out.
        Record found(db.database(), table);
        EXPECT_TRUE(c.function(found, db.database(), student, NOW).copied);
        EXPECT_EQ(rowsOf(table, student, NOW), 1);
        EXPECT_EQ(found.id(), current);
        EXPECT_EQ(contentOf(table, current), expected);
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

TEST_F(CarryOverTest, aPageRecordNeverLoadedIsFoundOrCreatedLikeTheAllTablesForm)
{
    const QString table = u"SPRACHE3"_s;
    insert(table, student, BEFORE, previousContent(tableOf(table)));

    Record target(db.database(), table);
    EXPECT_TRUE(CarryOver::uebernehme_vorjahr3(target, db.database(), student, NOW).copied);
    EXPECT_EQ(rowsOf(table, student, NOW), 1);
    // The keys must be filled in the record itself too, not just in the stored row.
    EXPECT_EQ(target.value(u"SCHUELER_ID").toInt(), student);
    EXPECT_EQ(target.value(u"SCHULJAHR").toString(), NOW);
    EXPECT_EQ(contentOf(table, target.id()), shown(previousContent(tableOf(table))));
}

TEST_F(CarryOverTest, refusesTablesOfAnotherLayout)
{
    // Each table appears once, because the loop inserts a row for the same student and half-year
    // in every pass. A refusal depends on the pairing, not on the table: MATHEU is refused here by
    // uebernehme_vorjahr3 but copied by uebernehme_vorjahr in the layout cases.
    const std::pair<Routine, QString> cases[] = {
        {&CarryOver::uebernehme_vorjahr, u"SPRACHE1"_s},   {&CarryOver::uebernehme_vorjahr, u"KONFLIKT"_s},
        {&CarryOver::uebernehme_vorjahr2, u"DEUTSCH10"_s}, {&CarryOver::uebernehme_vorjahr3, u"ENGLISCH1"_s},
        {&CarryOver::uebernehme_vorjahr3, u"MATHEU"_s},    {&CarryOver::uebernehme_vorjahr4, u"SPRACHE2"_s},
    };
    for (const auto &[routine, table] : cases) {
        SCOPED_TRACE(table.toStdString());
        const Schema::Table &layout = tableOf(table);
        // With a previous record present, a missing source cannot be the reason that nothing is
        // copied.
        insert(table, student, BEFORE, previousContent(layout));
        const int current = insert(table, student, NOW, otherContent(layout, u"jetzt"_s));
        const Content before = contentOf(table, current);

        Record target(db.database(), table);
        ASSERT_TRUE(testsupport::valueOf(target.loadByPair(student, NOW)));
        const CarryOver::Result loaded = routine(target, db.database(), student, NOW);
        EXPECT_FALSE(loaded.copied);
        EXPECT_TRUE(loaded.outcome.ok());
        // No note here, unlike the case without a previous record: a refusal is silent, and copied
        // is the only sign of it.
        EXPECT_TRUE(loaded.outcome.notes().isEmpty());
        Record fresh(db.database(), table);
        EXPECT_FALSE(routine(fresh, db.database(), student, NOW).copied);
        EXPECT_EQ(contentOf(table, current), before);
        EXPECT_EQ(contentOf(target), before);
        EXPECT_EQ(target.state(), Record::State::Browse);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CarryOverTest, failedPostReportsTheClientTextAndKeepsWhatWasTyped)
{
    const QString table = u"KONFLIKT"_s;
    const Schema::Table &layout = tableOf(table);
    insert(table, student, BEFORE, previousContent(layout));
    const int current = insert(table, student, NOW, otherContent(layout, u"jetzt"_s));
    const Content stored = contentOf(table, current);
    // Only after both inserts, which the trigger would reject.
    breakTable(table);

    Record target(db.database(), table);
    ASSERT_TRUE(testsupport::valueOf(target.loadByPair(student, NOW)));
    // An unsaved entry, so that three contents differ: the stored row, the typed one and the
    // previous half-year's. The checks at the end can then tell which of them the record holds.
    target.setValue(u"BEMERKUNG", u"gerade getippt"_s);
    const Content typed = contentOf(target);

    const CarryOver::Result result = CarryOver::uebernehme_vorjahr2(target, db.database(), student, NOW);
    EXPECT_FALSE(result.copied);
    ASSERT_FALSE(result.outcome.ok());
    // The text raised by the database has to reach the caller inside the outcome; the routine
    // itself shows no message.
    EXPECT_TRUE(result.outcome.text().contains(u"Schreiben verboten")) << result.outcome.text().toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(target.state(), Record::State::Edit);
    // After the failed post the record has neither the previous half-year's values nor the stored
    // ones, but exactly what it held before the call, still in Edit so that it can be saved later.
    EXPECT_EQ(contentOf(target), typed);
    EXPECT_EQ(contentOf(table, current), stored);
}

class TakeOverAllTablesTest : public CarryOverTest
{
protected:
    // Previous records in tables of every layout, two of them with a current record too.
    void SetUp() override
    {
        // Two of the seven tables get a current row and so test the update; the other five test
        // the insert. The ids are kept so that a test can look at those two rows again.
        for (const QString &table : copied) {
            const Schema::Table &layout = tableOf(table);
            insert(table, student, BEFORE, previousContent(layout));
            if (table == u"HAUSHALT" || table == u"DEUTSCH10")
                existing.append({table, insert(table, student, NOW, otherContent(layout, u"jetzt"_s))});
        }
        // None belongs to the student's previous half-year in a table the command serves
        // (the last speech page has never been part of it).
        insert(u"ENGLISCH6"_s, student, BEFORE, previousContent(tableOf(u"ENGLISCH6"_s)));
        // The single-table routine does copy this table, as the layout cases show; only the
        // command for all tables leaves it out.
        insert(u"SPRACHE8"_s, student, BEFORE, previousContent(tableOf(u"SPRACHE8"_s)));
        insert(u"MITARBEIT"_s, classmate, BEFORE, previousContent(tableOf(u"MITARBEIT"_s)));
    }

    // Its size is also the number the command must return, so a table added here needs a previous
    // record that the command really copies.
    const QStringList copied {u"ZUVERLAESSIGKEIT"_s, u"HAUSHALT"_s,  u"SPRACHE7"_s, u"DEUTSCH10"_s,
                              u"MATHE910"_s,         u"ENGLISCH1"_s, u"ENGLISCH5"_s};
    QList<std::pair<QString, int>> existing;
};

TEST_F(TakeOverAllTablesTest, copiesEveryTableWithAPreviousRecordInOneGo)
{
    const Outcome<int> taken = CarryOver::takeOverAllTables(db.database(), student, NOW);
    ASSERT_TRUE(testsupport::succeeded(taken));
    // Seven: tables with a new row and tables with an overwritten one both count, those without a
    // previous record do not.
    EXPECT_EQ(taken.value(), copied.size());
    for (const QString &table : copied) {
        SCOPED_TRACE(table.toStdString());
        ASSERT_EQ(rowsOf(table, student, NOW), 1);
        const int current =
            db.exec(u"select ID from %1 where SCHUELER_ID = ? and SCHULJAHR = ?"_s.arg(table), {student, NOW}).toInt();
        EXPECT_EQ(contentOf(table, current), shown(previousContent(tableOf(table))));
    }
    EXPECT_EQ(rowsOf(u"ENGLISCH6"_s, student, NOW), 0);
    EXPECT_EQ(rowsOf(u"SPRACHE8"_s, student, NOW), 0);
    EXPECT_EQ(rowsOf(u"MITARBEIT"_s, student, NOW), 0);
    // No row was inserted here for anybody, so the command must not create an empty one either.
    EXPECT_EQ(rowsOf(u"KONFLIKT"_s, student, NOW), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(TakeOverAllTablesTest, oneFailingTableUndoesAllOthers)
{
    // Taken before the run and in the order of existing, so that index i means the same row in
    // both lists below.
    std::vector<Content> before;
    for (const auto &[table, id] : existing)
        before.push_back(contentOf(table, id));
    // English comes last, so every other table has been written when it fails.
    breakTable(u"ENGLISCH5"_s);

    const Outcome<int> failed = CarryOver::takeOverAllTables(db.database(), student, NOW);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.text().contains(u"Schreiben verboten")) << failed.text().toStdString();
    // These four had no current row, so undoing the run means that the inserted ones are gone
    // again.
    for (const QString &table : {u"ZUVERLAESSIGKEIT"_s, u"SPRACHE7"_s, u"MATHE910"_s, u"ENGLISCH1"_s})
        EXPECT_EQ(rowsOf(table, student, NOW), 0) << table.toStdString();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_EQ(existing.size(), 2);
    // These two rows were overwritten rather than inserted, so here the old values have to be
    // back.
    for (qsizetype i = 0; i < existing.size(); ++i)
        EXPECT_EQ(contentOf(existing.at(i).first, existing.at(i).second), before.at(std::size_t(i)));
    EXPECT_TRUE(messages.texts().isEmpty());

    // The transaction is over: once the table takes writes again, the command succeeds.
    db.exec(u"drop trigger ENGLISCH5_KAPUTT"_s);
    const Outcome<int> again = CarryOver::takeOverAllTables(db.database(), student, NOW);
    ASSERT_TRUE(testsupport::succeeded(again));
    // All seven count again, which shows that the failed run left no table half done.
    EXPECT_EQ(again.value(), copied.size());
    EXPECT_EQ(rowsOf(u"ZUVERLAESSIGKEIT"_s, student, NOW), 1);
}

} // namespace
