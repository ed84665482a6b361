// Which forms the print of all forms makes of a student, read from a real database: the
// forms in print order, the grids that fit, the student left out for a missing level, and
// the students of a run.
#include "reports/FormSet.h"
#include "base/Settings.h"
#include "reports/ChartSheet.h"
#include "students/StudentPair.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::FormId;
using report::FormRequest;

namespace {

// The length is passed along because a string view need not end in a null character.
QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The grids of a student, by their page captions.
QStringList captions(const QList<const GridMember *> &grids)
{
    QStringList names;
    for (const GridMember *member : grids)
        names.append(str(member->caption));
    return names;
}

// The grids a speech focus adds. They are expected in front of the others and in this order, since
// the lists are compared element by element.
const QStringList SPEECH = {u"Phonetik I"_s,
                            u"Phonetik II"_s,
                            u"Phonetik III"_s,
                            u"Phonetik IV"_s,
                            u"Phonologie"_s,
                            u"Lexikalisch-semantische Ebene"_s,
                            u"Morphologie und Syntax"_s,
                            u"Pragmatisch-kommunikative Ebene"_s};
const QStringList NUMBER_RANGES = {u"ZR bis 10"_s, u"ZR bis 100"_s, u"ZR bis 1.000/1.000.000"_s};

// Compares the grids chosen for a speech focus, track and level without a database. With
// "Mittelstufe", for example, "zielgleich" gives German and maths 5/6 and 7/8, while
// "zieldifferent" gives German from 1/2 to 9/10 and "Unterstufe" in place of the maths grids of
// the years.
TEST(FormSetGridChoice, gridsFollowSpeechFocusTrackAndLevel)
{
    const struct
    {
        // Filled by position in the table below: speech focus, track, level.
        report::GridChoice choice;
        QStringList grids;
    } cases[] = {
        // The two students the run is known by.
        {{true, u"zieldifferent"_s, u"Mittelstufe"_s},
         SPEECH
             + QStringList {u"RS 1-10"_s, u"Deutsch 1/2"_s, u"Deutsch 3/4"_s, u"Deutsch 5/6"_s, u"Deutsch 7/8"_s,
                            u"Deutsch 9/10"_s}
             + NUMBER_RANGES + QStringList {u"Unterstufe"_s}},
        {{false, u"zielgleich"_s, u"Mittelstufe"_s},
         QStringList {u"RS 1-10"_s, u"Deutsch 5/6"_s, u"Deutsch 7/8"_s} + NUMBER_RANGES
             + QStringList {u"Mathe 5/6"_s, u"Mathe 7/8"_s}},
        {{false, QString(), u"Unterstufe"_s},
         QStringList {u"RS 1-10"_s, u"Deutsch 1/2"_s, u"Deutsch 3/4"_s} + NUMBER_RANGES
             + QStringList {u"Unterstufe"_s}},
        {{false, QString(), u"Oberstufe"_s},
         QStringList {u"RS 1-10"_s, u"Deutsch 7/8"_s, u"Deutsch 9/10"_s} + NUMBER_RANGES
             + QStringList {u"Mathe 7/8"_s, u"Mathe 9/10"_s}},
        // An unknown level, and a track that only resembles "zieldifferent".
        {{false, QString(), u"Werkstufe"_s}, QStringList {u"RS 1-10"_s} + NUMBER_RANGES},
        {{false, u"Zieldifferent"_s, u"Oberstufe"_s},
         QStringList {u"RS 1-10"_s, u"Deutsch 7/8"_s, u"Deutsch 9/10"_s} + NUMBER_RANGES
             + QStringList {u"Mathe 7/8"_s, u"Mathe 9/10"_s}},
    };
    for (const auto &c : cases) {
        // Names the case by track and level, as a failed comparison alone would show two lists
        // without telling which student they belong to.
        SCOPED_TRACE((c.choice.bildungsgang + u' ' + c.choice.stufe).toStdString());
        EXPECT_EQ(captions(report::chosenGrids(c.choice)), c.grids);
    }
}

// Gives each test a database of its own. A test stores a student with the add methods, reads the
// pair back with pairOf() and hands it to report::formsOfStudent together with source(). The rows
// must exist before pairOf() runs, because the pair carries the master data it found.
class FormSetTest : public ::testing::Test
{
protected:
    // The same half-year as HALF_YEAR, under which the master data is stored and the pairs are
    // read; the expected "Förderplan 2021/22" belongs to it.
    void SetUp() override { settings.SCHULJAHR_SYSTEM = u"2021/22-1"_s; }

    // The focus is written by a second statement, since the database helper is given just the
    // names and the archive flag. An archiviert of 1 makes a student the run must skip.
    int addStudent(const QString &schwerpunkt, int archiviert = 0)
    {
        const int id = db.addStudent(u"Lena"_s, u"Berger"_s, archiviert);
        db.exec(u"update SCHUELER set FOERDERSCHWERPUNKT = ? where ID = ?"_s, {schwerpunkt, id});
        return id;
    }
    void addMasterData(int id, const QString &stufe, const QString &bildungsgang)
    {
        db.exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, STUFE, BILDUNGSGANG) values (?, ?, ?, ?)"_s,
                {id, HALF_YEAR, stufe, bildungsgang});
    }
    report::FormSource source() { return {db.database(), settings, session}; }
    // A failed read is recorded and gives an empty pair, so the calling test goes on and fails at
    // its own checks instead of reading a value that is not there.
    CurrentPair pairOf(int id)
    {
        const Outcome<CurrentPair> pair = StudentPair::read(db.database(), id, HALF_YEAR);
        EXPECT_TRUE(pair.ok()) << pair.text().toStdString();
        return pair.ok() ? pair.value() : CurrentPair {};
    }

    // The forms as "Stammblatt", "Förderplan 2021/22", "Grafik ZUVERLAESSIGKEIT", … .
    static QStringList names(const QList<FormRequest> &forms)
    {
        QStringList list;
        for (const FormRequest &request : forms) {
            // A support plan is told apart by its school year, the other forms by their table. A
            // form with neither, such as "Stammblatt", would end in a blank, which trimmed() takes
            // off.
            const QString detail = request.form == FormId::SupportPlan ? request.schoolYear : request.table;
            list.append((str(report::form(request.form).title) + u' ' + detail).trimmed());
        }
        return list;
    }

    const QString HALF_YEAR = u"2021/22-1"_s;
    testsupport::TestDatabase db;
    Settings settings;
    Session session;
};

// Built from the same table the charts come from, so these tests check where the chart sheets
// stand and that none is missing, not which areas there are.
QStringList storedCharts()
{
    QStringList list;
    for (const report::ChartSheetArea &area : report::CHART_SHEET_AREAS)
        list.append(u"Grafik "_s + str(area.table));
    return list;
}

TEST_F(FormSetTest, aStudentsFormsStandInPrintOrderWithTheHalfYearsLevel)
{
    // SQ stands as a word of its own here, which makes the student one with a speech focus.
    const int id = addStudent(u"LE SQ"_s);
    addMasterData(id, u"Mittelstufe"_s, u"zielgleich"_s);
    // This row is what brings "Kind-Umfeld-Analyse" into the list; the next test stores none and
    // expects the sheet to be absent.
    db.exec(u"insert into UMFELD (SCHUELER_ID) values (?)"_s, {id});
    const CurrentPair pair = pairOf(id);
    EXPECT_TRUE(pair.SCHUELER_SPRACHE);

    const Outcome<QList<FormRequest>> forms = report::formsOfStudent(source(), pair);
    ASSERT_TRUE(forms.ok()) << forms.text().toStdString();
    EXPECT_TRUE(forms.notes().isEmpty());
    // Sixteen grids: eight for speech, the spelling grid, German 5/6 and 7/8, three number ranges,
    // and maths 5/6 and 7/8, as "zielgleich" and "Mittelstufe" demand.
    QStringList grids;
    for (const QString &table :
         {u"SPRACHE1"_s, u"SPRACHE2"_s, u"SPRACHE3"_s, u"SPRACHE4"_s, u"SPRACHE5"_s, u"SPRACHE6"_s, u"SPRACHE7"_s,
          u"SPRACHE8"_s, u"DEUTSCH10"_s, u"DEUTSCH56"_s, u"DEUTSCH78"_s, u"MATHEZR10"_s, u"MATHEZR100"_s,
          u"MATHEZR1000"_s, u"MATHE56"_s, u"MATHE78"_s})
        grids.append(u"Kompetenzraster "_s + table);
    EXPECT_EQ(names(forms.value()),
              QStringList({u"Stammblatt"_s, u"Kind-Umfeld-Analyse"_s, u"Förderplan 2021/22"_s}) + storedCharts()
                  + grids);
    for (const FormRequest &request : forms.value()) {
        // Each request must carry the whole pair, as a form is later printed from the request
        // alone.
        EXPECT_EQ(request.pair.SCHUELER_ID, id);
        EXPECT_EQ(request.pair.SCHULJAHR, HALF_YEAR);
        // The charts' item lists depend on the level.
        EXPECT_EQ(request.pair.masterData.STUFE, u"Mittelstufe"_s);
    }
}

TEST_F(FormSetTest, withoutMasterDataOrEnvironmentTheirSheetsAreLeftOut)
{
    // "SQL" is no speech focus: SQ must stand as a word of its own.
    const int id = addStudent(u"SQL"_s);
    // No row of master data is stored at all, so there is no level and just the grids that need
    // none remain. This differs from the next test, where the row exists and its level is empty.
    const Outcome<QList<FormRequest>> forms = report::formsOfStudent(source(), pairOf(id));
    ASSERT_TRUE(forms.ok()) << forms.text().toStdString();
    const QStringList grids {u"Kompetenzraster DEUTSCH10"_s, u"Kompetenzraster MATHEZR10"_s,
                             u"Kompetenzraster MATHEZR100"_s, u"Kompetenzraster MATHEZR1000"_s};
    EXPECT_EQ(names(forms.value()), QStringList {u"Förderplan 2021/22"_s} + storedCharts() + grids);
}

TEST_F(FormSetTest, aMissingLevelLeavesTheStudentOutWithItsMessage)
{
    const int id = addStudent(QString());
    addMasterData(id, QString(), u"zieldifferent"_s);
    const CurrentPair pair = pairOf(id);
    const Outcome<QList<FormRequest>> forms = report::formsOfStudent(source(), pair);
    // Leaving a student out is no failure: the outcome is ok, its list is empty and the reason
    // stands in the notes.
    ASSERT_TRUE(forms.ok());
    EXPECT_TRUE(forms.value().isEmpty());
    EXPECT_EQ(forms.notes(), QStringList {report::levelMissingText(pair)});
    EXPECT_EQ(forms.notes().first(),
              u"Bitte \"Stufe\" unter Stammdaten beim Schüler Lena Berger auswählen, damit die richtigen "
              "Formulare gedruckt werden"_s);
}

TEST_F(FormSetTest, theRunsStudentsAndTheirFailures)
{
    // The archived student is stored between the two others, so the expected list shows both the
    // filter and the order.
    const int first = addStudent(QString());
    addStudent(QString(), 1); // archived
    const int third = addStudent(QString());
    const Outcome<QList<CurrentPair>> active = StudentPair::active(db.database(), HALF_YEAR);
    ASSERT_TRUE(active.ok()) << active.text().toStdString();
    QList<int> ids;
    for (const CurrentPair &pair : active.value())
        ids.append(pair.SCHUELER_ID);
    EXPECT_EQ(ids, (QList<int> {first, third}));

    // An id 100 above the last one stored belongs to no student.
    const Outcome<CurrentPair> unknown = StudentPair::read(db.database(), third + 100, HALF_YEAR);
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.text(), u"Es gibt keinen Schüler mit der Nummer %1."_s.arg(third + 100));

    // A database that fails is a failure with the client's text, not an empty list.
    const CurrentPair pair = pairOf(first);
    // Copies of a QSqlDatabase share one connection, so closing this copy closes it for source()
    // as well.
    QSqlDatabase connection = db.database();
    connection.close();
    const Outcome<QList<FormRequest>> forms = report::formsOfStudent(source(), pair);
    EXPECT_FALSE(forms.ok());
    EXPECT_FALSE(forms.text().isEmpty());
    EXPECT_FALSE(StudentPair::active(connection, HALF_YEAR).ok());
}

} // namespace
