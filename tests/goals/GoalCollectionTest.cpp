/*
 * Checks how a student's stored goals are gathered from one table per area into a flat list of
 * rows, each headed by its area and half-year. Tests insert records with store(), build a query
 * with year(), run it through collect() and often compare the result as short texts from
 * headings(). The screen and print options differ in heading texts, in when a second entry counts
 * and in whether English appears, so several tests run the same records through both. Storing and
 * collecting share the fixture's one connection, which the transaction and error tests depend on.
 */
#include "goals/GoalCollection.h"
#include "goals/GoalAreas.h"
#include "support/TestSupport.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A goal entry as stored; a null QVariant is a NULL column.
struct Entry
{
    // The only field without a default: left out, it is stored as NULL. The other three default to
    // filled texts, so a record that yields no row owes that to this field and not to missing
    // texts elsewhere.
    QVariant bereich;
    QVariant ziel = u"Ziel"_s;
    QVariant massnahmen = u"Maßnahmen"_s;
    QVariant evaluation = u"Evaluation"_s;
};

class GoalCollectionTest : public ::testing::Test
{
protected:
    // The student that year() asks for and store() writes to by default; STUDENT + 1 stands for
    // somebody else, whose goals must not turn up.
    static constexpr int STUDENT = 4;

    // Inserts one record holding one or two entries. The table and column names are put into the
    // statement text, since SQL cannot bind them, while the contents are bound, so that a null
    // QVariant arrives as NULL and an empty text stays an empty text.
    void store(const QString &table, const QString &schuljahr, const Entry &first, const Entry *second = nullptr,
               int student = STUDENT)
    {
        QString columns = u"SCHUELER_ID, SCHULJAHR, FOERDERBEREICH, FOERDERZIEL, MASSNAHMEN, EVALUATION"_s;
        QString marks = u"?, ?, ?, ?, ?, ?"_s;
        QVariantList values {student, schuljahr, first.bereich, first.ziel, first.massnahmen, first.evaluation};
        // The columns ending in 2 are named only when a second entry is given. Columns, marks and
        // values must grow together and in the same order, here from 6 to 10, or the values land
        // in the wrong columns.
        if (second) {
            columns += u", FOERDERBEREICH2, FOERDERZIEL2, MASSNAHMEN2, EVALUATION2"_s;
            marks += u", ?, ?, ?, ?"_s;
            values << second->bereich << second->ziel << second->massnahmen << second->evaluation;
        }
        db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns, marks), values);
    }

    // A failed collection is recorded as a test failure and then gives an empty list. The check
    // matters for tests that expect no rows, which would otherwise pass on an error.
    QList<GoalRow> collect(const GoalQuery &query, const GoalCollectionOptions &options = screenGoalOptions())
    {
        const Outcome<QList<GoalRow>> rows = collectGoals(db.database(), query, options);
        EXPECT_TRUE(testsupport::succeeded(rows));
        return rows ? rows.value() : QList<GoalRow>();
    }

    // Leaves the whole-year setting and the system's half-year at the defaults of GoalQuery. Tests
    // that expect rows from both half-years rely on those defaults; the half-year test sets both
    // fields itself.
    static GoalQuery year(const QString &jahr, bool sprache = true)
    {
        GoalQuery q;
        q.SCHUELER_ID = STUDENT;
        q.FOERDERZIEL_JAHR = jahr;
        q.SCHUELER_SPRACHE = sprache;
        return q;
    }

    // Joins heading and FOERDERBEREICH as "Mitarbeit 2020/21-1|M1", so one text shows which area,
    // half-year and entry a row came from. The other texts are not compared this way.
    static QStringList headings(const QList<GoalRow> &rows)
    {
        QStringList result;
        for (const GoalRow &r : rows)
            result.append(r.heading + u'|' + r.FOERDERBEREICH);
        return result;
    }

    testsupport::TestDatabase db;
};

// With the whole-year setting, the system's half-year plays no part and both halves of the asked
// year are gathered. Without it, only the system's half-year counts, and only if it lies in the
// asked year: system 2020/21-2 with year 2020/21 leaves just Z2, while system 2021/22-1 with year
// 2020/21 leaves nothing.
TEST_F(GoalCollectionTest, halfYearSettingChoosesWhichHalfYearsAreGathered)
{
    // Stored out of order: the second half-year first, so that ID order alone would be wrong.
    store(u"ZUVERLAESSIGKEIT"_s, u"2020/21-2"_s, {u"Z2"_s});
    store(u"ZUVERLAESSIGKEIT"_s, u"2020/21-1"_s, {u"Z1"_s});
    store(u"MITARBEIT"_s, u"2020/21-1"_s, {u"M1"_s});
    store(u"MITARBEIT"_s, u"2021/22-1"_s, {u"M-next"_s});
    store(u"MITARBEIT"_s, u"2020/21-1"_s, {u"other student"_s}, nullptr, STUDENT + 1);

    const struct
    {
        bool wholeYear;
        QString system;
        QString jahr;
        QStringList expected;
    } cases[] = {
        {true,
         u"2021/22-1"_s,
         u"2020/21"_s,
         {u"Zuverlässigkeit 2020/21-1|Z1"_s, u"Mitarbeit 2020/21-1|M1"_s, u"Zuverlässigkeit 2020/21-2|Z2"_s}},
        {false, u"2020/21-1"_s, u"2020/21"_s, {u"Zuverlässigkeit 2020/21-1|Z1"_s, u"Mitarbeit 2020/21-1|M1"_s}},
        {false, u"2020/21-2"_s, u"2020/21"_s, {u"Zuverlässigkeit 2020/21-2|Z2"_s}},
        // Another year than the system's: nothing at all, though the year holds goals.
        {false, u"2021/22-1"_s, u"2020/21"_s, {}},
        {false, u"2020/21-1"_s, u"2021/22"_s, {}},
        {true, u"2020/21-1"_s, u"2021/22"_s, {u"Mitarbeit 2021/22-1|M-next"_s}},
        {true, u"2020/21-1"_s, u"2019/20"_s, {}},
    };
    for (const auto &c : cases) {
        GoalQuery q = year(c.jahr);
        q.FOERDERZIELE_JAHR = c.wholeYear;
        q.SCHULJAHR_SYSTEM = c.system;
        EXPECT_EQ(headings(collect(q)), c.expected)
            << c.wholeYear << ' ' << c.system.toStdString() << ' ' << c.jahr.toStdString();
        // Print words some headings differently, so only the number of rows is compared: the
        // half-year choice must not depend on the options.
        EXPECT_EQ(headings(collect(q, printGoalOptions(true))).size(), c.expected.size());
    }
}

TEST_F(GoalCollectionTest, phoneticsAndPhonologyOnlyWithSpeechFocus)
{
    // Each table gets its own number as content, SPRACHE1 holding S1 and so on, so the lists below
    // show that S1 to S5 vanish without the speech focus while S6 to S8 stay.
    for (int n = 1; n <= 8; ++n)
        store(u"SPRACHE%1"_s.arg(n), u"2020/21-1"_s, {u"S%1"_s.arg(n)});

    EXPECT_EQ(headings(collect(year(u"2020/21"_s, false))),
              (QStringList {u"Lexikalisch-semantische Ebene 2020/21-1|S6"_s, u"Morphologie und Syntax 2020/21-1|S7"_s,
                            u"Pragmatisch-kommunikative Ebene 2020/21-1|S8"_s}));
    EXPECT_EQ(headings(collect(year(u"2020/21"_s, true))),
              (QStringList {u"Phonetik I 2020/21-1|S1"_s, u"Phonetik II 2020/21-1|S2"_s, u"Phonetik III 2020/21-1|S3"_s,
                            u"Phonetik IV 2020/21-1|S4"_s, u"Phonologie 2020/21-1|S5"_s,
                            u"Lexikalisch-semantische Ebene 2020/21-1|S6"_s, u"Morphologie und Syntax 2020/21-1|S7"_s,
                            u"Pragmatisch-kommunikative Ebene 2020/21-1|S8"_s}));
    EXPECT_EQ(headings(collect(year(u"2020/21"_s, false), printGoalOptions(false))),
              (QStringList {u"Sprache: Lexikalisch-semantische Ebene 2020/21-1|S6"_s,
                            u"Sprache: Morphologie und Syntax 2020/21-1|S7"_s,
                            u"Sprache: Pragmatisch-kommunikative Ebene 2020/21-1|S8"_s}));
}

TEST_F(GoalCollectionTest, secondEntryOnScreenWhateverTheFirstInPrintOnlyAfterAFilledFirst)
{
    // Only the FOERDERBEREICH is NULL here; the goal, measures and evaluation keep their default
    // texts. As a second entry under MATHE56 it therefore shows that those texts alone give no
    // row.
    const Entry empty {QVariant()};
    const Entry blankFree {u""_s, u"Ziel ohne Bereich"_s};
    const Entry deutschSecond {u"B2"_s, u"Z2"_s, u"M2"_s, u"E2"_s};
    const Entry matheFirst {u"B1"_s, u"Z1"_s, u"M1"_s, u"E1"_s};
    const Entry matheSecond {u"Bereich zwei"_s, u"Ziel zwei"_s, u"Maßnahme zwei"_s, u"Evaluation zwei"_s};
    store(u"DEUTSCH34"_s, u"2020/21-1"_s, empty, &deutschSecond);
    store(u"DEUTSCH56"_s, u"2020/21-1"_s, blankFree, &deutschSecond);
    store(u"MATHEZR100"_s, u"2020/21-1"_s, matheFirst, &matheSecond);
    store(u"MATHE56"_s, u"2020/21-1"_s, matheFirst, &empty);

    const QList<GoalRow> screen = collect(year(u"2020/21"_s));
    EXPECT_EQ(
        screen,
        (QList<GoalRow> {
            {u"Deutsch 3/4 2020/21-1"_s, u"B2"_s, u"Z2"_s, u"M2"_s, u"E2"_s},
            {u"Deutsch 5/6 2020/21-1"_s, u"B2"_s, u"Z2"_s, u"M2"_s, u"E2"_s},
            {u"ZR bis 100 2020/21-1"_s, u"B1"_s, u"Z1"_s, u"M1"_s, u"E1"_s},
            {u"ZR bis 100 2020/21-1"_s, u"Bereich zwei"_s, u"Ziel zwei"_s, u"Maßnahme zwei"_s, u"Evaluation zwei"_s},
            {u"Mathe 5/6 2020/21-1"_s, u"B1"_s, u"Z1"_s, u"M1"_s, u"E1"_s},
        }));

    // Both German records are gone altogether: their first entry has a NULL or empty
    // FOERDERBEREICH, and in print that also drops the filled second entry. The two maths records
    // have a filled first entry, so the second one of MATHEZR100 still appears.
    const QList<GoalRow> print = collect(year(u"2020/21"_s), printGoalOptions(false));
    EXPECT_EQ(print,
              (QList<GoalRow> {
                  {u"Zahlenraum bis 100 2020/21-1"_s, u"B1"_s, u"Z1"_s, u"M1"_s, u"E1"_s},
                  {u"Zahlenraum bis 100 2020/21-1"_s, u"Bereich zwei"_s, u"Ziel zwei"_s, u"Maßnahme zwei"_s,
                   u"Evaluation zwei"_s},
                  {u"Mathe 5/6 2020/21-1"_s, u"B1"_s, u"Z1"_s, u"M1"_s, u"E1"_s},
              }));
}

TEST_F(GoalCollectionTest, blanksAreTextButAnEmptyFoerderbereichGivesNoRow)
{
    store(u"ZUVERLAESSIGKEIT"_s, u"2020/21-1"_s, {u"   "_s, u"z"_s});
    store(u"MITARBEIT"_s, u"2020/21-1"_s, {QVariant(), u"Ziel ohne Bereich"_s});
    store(u"LEISTUNG"_s, u"2020/21-1"_s, {u""_s, u"Ziel ohne Bereich"_s});
    // A single blank counts as a filled FOERDERBEREICH, so this second entry gives a row even
    // though its other three texts are NULL.
    const Entry blanks {u" "_s, QVariant(), QVariant(), QVariant()};
    store(u"DEUTSCH12"_s, u"2020/21-2"_s, {u"d"_s}, &blanks);

    for (const GoalCollectionOptions &options : {screenGoalOptions(), printGoalOptions(true)}) {
        const QList<GoalRow> rows = collect(year(u"2020/21"_s), options);
        // Five entries are stored in four records; the NULL and the empty FOERDERBEREICH drop out,
        // which leaves the three blanks, "d" and the single blank.
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0].FOERDERBEREICH, u"   "_s);
        EXPECT_EQ(rows[0].FOERDERZIEL, u"z"_s);
        EXPECT_EQ(rows[1].FOERDERBEREICH, u"d"_s);
        EXPECT_EQ(rows[2].FOERDERBEREICH, u" "_s);
        EXPECT_EQ(rows[2].FOERDERZIEL, QString()); // NULL texts come as empty texts
        EXPECT_EQ(rows[2].heading, rows[1].heading);
    }
}

// Records are stored out of order on purpose. English precedes the second half-year's
// Zuverlässigkeit because the half-year outranks the area, and m-a precedes m-b because records of
// one area and half-year keep the order they were stored in.
TEST_F(GoalCollectionTest, orderIsHalfYearThenAreaThenRecord)
{
    store(u"ENGLISCH5"_s, u"2020/21-1"_s, {u"e"_s});
    store(u"MATHE910"_s, u"2020/21-2"_s, {u"m-a"_s});
    store(u"ZUVERLAESSIGKEIT"_s, u"2020/21-2"_s, {u"z2"_s});
    store(u"MATHE910"_s, u"2020/21-2"_s, {u"m-b"_s});
    store(u"EMOTION1"_s, u"2020/21-1"_s, {u"emo"_s});
    store(u"ZUVERLAESSIGKEIT"_s, u"2020/21-1"_s, {u"z1"_s});

    EXPECT_EQ(headings(collect(year(u"2020/21"_s))),
              (QStringList {u"Zuverlässigkeit 2020/21-1|z1"_s, u"Emotionalität 2020/21-1|emo"_s,
                            u"Englisch 9/10 2020/21-1|e"_s, u"Zuverlässigkeit 2020/21-2|z2"_s,
                            u"Mathe 9/10 2020/21-2|m-a"_s, u"Mathe 9/10 2020/21-2|m-b"_s}));
}

TEST_F(GoalCollectionTest, englishAlwaysOnScreenInPrintOnlyWhenShown)
{
    const Entry second {u"zweites"_s};
    store(u"ENGLISCH1"_s, u"2020/21-1"_s, {u"en1"_s}, &second);
    store(u"ENGLISCH5"_s, u"2020/21-2"_s, {u"en5"_s});
    store(u"MATHE910"_s, u"2020/21-2"_s, {u"ma"_s});

    const struct
    {
        GoalCollectionOptions options;
        QStringList expected;
    } cases[] = {
        {screenGoalOptions(),
         {u"Englisch 1/2 2020/21-1|en1"_s, u"Englisch 1/2 2020/21-1|zweites"_s, u"Mathe 9/10 2020/21-2|ma"_s,
          u"Englisch 9/10 2020/21-2|en5"_s}},
        {printGoalOptions(false), {u"Mathe 9/10 2020/21-2|ma"_s}},
        {printGoalOptions(true),
         {u"Englisch 1/2 2020/21-1|en1"_s, u"Englisch 1/2 2020/21-1|zweites"_s, u"Mathe 9/10 2020/21-2|ma"_s,
          u"Englisch 9/10 2020/21-2|en5"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(headings(collect(year(u"2020/21"_s), c.options)), c.expected);
}

// Storing each table's own name as its FOERDERBEREICH makes a row reveal which table it was read
// from, so a mixed-up table or heading in GOAL_AREAS shows at the row concerned.
TEST_F(GoalCollectionTest, everyAreaReadsItsOwnTable)
{
    for (const GoalArea &area : GOAL_AREAS) {
        const QString table = QString::fromUtf16(area.table.data(), qsizetype(area.table.size()));
        store(table, u"2021/22-2"_s, {table});
    }
    for (const bool print : {false, true}) {
        // English must be shown in print and the speech focus be on, as year() has it by default;
        // otherwise areas would be left out and the row count could not equal the number of areas.
        const QList<GoalRow> rows = collect(year(u"2021/22"_s), print ? printGoalOptions(true) : screenGoalOptions());
        ASSERT_EQ(rows.size(), qsizetype(GOAL_AREAS.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const GoalArea &area = GOAL_AREAS[std::size_t(i)];
            const std::u16string_view heading = print ? area.printHeading : area.screenHeading;
            EXPECT_EQ(rows[i].FOERDERBEREICH, QString::fromUtf16(area.table.data(), qsizetype(area.table.size())));
            // The half-year follows the heading text directly, so the heading in GOAL_AREAS has to
            // end with its own separating blank.
            EXPECT_EQ(rows[i].heading, QString::fromUtf16(heading.data(), qsizetype(heading.size())) + u"2021/22-2"_s);
        }
    }
}

TEST_F(GoalCollectionTest, callersTransactionIsUsedAndLeftOpen)
{
    // This handle shares the connection that store() and collect() use, so the uncommitted row is
    // visible to them. Had the collection ended the transaction, the rollback below would have
    // nothing left to undo and the row would remain.
    QSqlDatabase connection = db.database();
    ASSERT_TRUE(connection.transaction());
    store(u"KLEIDUNG"_s, u"2020/21-2"_s, {u"noch nicht gespeichert"_s});
    EXPECT_EQ(headings(collect(year(u"2020/21"_s))), QStringList {u"Kleidung 2020/21-2|noch nicht gespeichert"_s});
    // Still the caller's to end: undoing it drops the row again.
    ASSERT_TRUE(connection.rollback());
    EXPECT_EQ(db.count(u"KLEIDUNG"_s), 0);
    EXPECT_TRUE(collect(year(u"2020/21"_s)).isEmpty());
}

TEST_F(GoalCollectionTest, databaseErrorIsReportedNotSwallowed)
{
    QSqlDatabase closed = db.database();
    closed.close();
    const Outcome<QList<GoalRow>> rows = collectGoals(closed, year(u"2020/21"_s), screenGoalOptions());
    EXPECT_FALSE(rows);
    EXPECT_EQ(rows.text(), u"Die Datenbank ist nicht geöffnet."_s);
    // Closing went through a shared handle and hit the fixture's connection as well, so it is
    // opened again before the fixture is torn down.
    closed.open();
}

} // namespace
