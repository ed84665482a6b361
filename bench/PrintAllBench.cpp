// The print of all forms into one PDF or RTF file: one student, and a school with
// full data (master data with level and track, the speech focus, every grid marked, every
// rating area rated with its goal texts). Reports the run's time, the pages written and the
// peak resident memory during the run as "peak_mb", which must stay flat as students grow:
// the file is written page by page instead of being held whole.
#include "BenchSupport.h"
#include "ExchangeFixture.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/DataModule.h"
#include "data/Record.h"
#include "grids/GridModel.h"
#include "reports/ChartSheet.h"
#include "reports/CompositeReport.h"
#include "reports/engine/Fonts.h"
#include "reports/widgets/PrintAll.h"
#include "students/StudentPair.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// The records are stored under this half-year and the active students are looked up with it, so
// both sides must keep using the same value.
const QString YEAR = u"2021/22-1"_s;

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

struct SchoolFixture
{
    explicit SchoolFixture(int students)
        : installation(students)
    {
    }

    // Must stay declared before dm: members are destroyed in reverse order, and the database
    // folder has to outlive the open data module.
    benchsupport::Installation installation;
    Settings settings;
    Session session;
    DataModule dm;

    // Stores the records of one student: master data, one row per grid and one per chart area. The
    // first failed write ends it with false; rows posted earlier are not removed here.
    bool fillStudent(int id)
    {
        QSqlDatabase db = dm.database();
        QSqlQuery q(db);
        q.prepare(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, STUFE, BILDUNGSGANG) values (?, ?, ?, ?)"_s);
        q.addBindValue(id);
        q.addBindValue(YEAR);
        q.addBindValue(u"Mittelstufe"_s);
        q.addBindValue(u"zieldifferent"_s);
        if (!q.exec())
            return false;
        for (const GridMember &member : GRIDS) {
            Record row(db, str(member.table));
            row.append();
            row.setValue(u"SCHUELER_ID", id);
            row.setValue(u"SCHULJAHR", YEAR);
            row.setValue(u"BEMERKUNG", u"Arbeitet in kleinen Schritten sicher."_s);
            for (int column = 1; column <= member.columns; ++column)
                for (int r = 1; r <= member.rows; ++r)
                    row.setValue(GridModel::fieldName(column, r), (column + r) % 7);
            if (!row.post())
                return false;
        }
        for (const ChartSheetArea &area : CHART_SHEET_AREAS) {
            Record row(db, str(area.table));
            row.append();
            row.setValue(u"SCHUELER_ID", id);
            row.setValue(u"SCHULJAHR", YEAR);
            // Both ratings stay within 1 to 4 and depend on the student. For ID 1 and item 1,
            // FELDL1 is 1 + 2 % 4 = 3 and FELDS1 is 1 + 1 % 4 = 2; for an ID divisible by 4 the
            // FELDS values are all 1.
            for (int i = 1; i <= 6; ++i) {
                row.setValue(u"FELDL%1"_s.arg(i), 1 + (i + id) % 4);
                row.setValue(u"FELDS%1"_s.arg(i), 1 + (i * id) % 4);
            }
            row.setValue(u"FOERDERBEREICH", u"Arbeitsverhalten"_s);
            row.setValue(u"FOERDERZIEL", u"Hält Absprachen ein und beginnt Aufgaben selbstständig."_s);
            row.setValue(u"MASSNAHMEN", u"Wochenplan mit festen Zeiten, Rückmeldung am Ende der Stunde."_s);
            row.setValue(u"EVALUATION", u"Beobachtung im Unterricht."_s);
            if (!row.post())
                return false;
        }
        return true;
    }

    bool open()
    {
        installReportFonts();
        if (!Startup::run(settings, session, dm, installation.environment(), benchsupport::TELL))
            return false;
        QSqlQuery q(dm.database());
        // Without a where clause this reaches every student, and it runs before the active pairs
        // are read, so no one is left marked as archived.
        if (!q.exec(u"update SCHUELER set ARCHIVIERT = 0, FOERDERSCHWERPUNKT = 'L SQ'"_s))
            return false;
        if (!q.exec(u"select ID from SCHUELER order by ID"_s))
            return false;
        // The IDs are collected first, so that fillStudent does not write through the same
        // connection while this result is still being read.
        QList<int> ids;
        while (q.next())
            ids.append(q.value(0).toInt());
        for (int id : ids)
            if (!fillStudent(id))
                return false;
        const Outcome<QList<CurrentPair>> active = StudentPair::active(dm.database(), YEAR);
        if (!active)
            return false;
        students = active.value();
        return true;
    }

    // Stays empty until open() has succeeded; the benchmark then passes it to printAllForms.
    QList<CurrentPair> students;
};

// range(0) students; range(1) 0 for PDF, 1 for RTF.
void BM_PrintAll(benchmark::State &state)
{
    const bool rtf = state.range(1) == 1;
    SchoolFixture fixture(int(state.range(0)));
    if (!fixture.open()) {
        state.SkipWithError("school not filled");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(rtf ? u"alle.rtf"_s : u"alle.pdf"_s);
    CompositeReport composite;
    const FormSource source {fixture.dm.database(), fixture.settings, fixture.session};
    exchangefixture::PeakMemory peak;
    double peakMb = 0;
    RunResult result;
    for (auto _ : state) {
        peak.reset();
        result = printAllForms(source, composite, fixture.students, rtf ? TAusgabe::word : TAusgabe::pdf, path);
        // The peak is reset before each run and the highest value is kept, so with three
        // iterations the counter shows the worst of them, not the last.
        peakMb = std::max(peakMb, peak.mb());
        if (result.end != RunResult::End::Done)
            state.SkipWithError("file not written");
    }
    state.counters["students"] = result.students;
    state.counters["pages"] = result.pages;
    state.counters["peak_mb"] = peakMb;
    // Size of the last file written, in units of 1024 * 1024 bytes: 3,145,728 bytes show as 3.0.
    state.counters["file_mb"] = double(QFileInfo(path).size()) / 1024.0 / 1024.0;
}

} // namespace

// Args follow the order of ArgNames, students and then the RTF switch. The small cases run three
// times, the large ones once, because a single iteration already prints the whole school.
BENCHMARK(BM_PrintAll)->ArgNames({"students", "rtf"})->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintAll)->ArgNames({"students", "rtf"})->Args({100, 0})->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PrintAll)->ArgNames({"students", "rtf"})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintAll)->ArgNames({"students", "rtf"})->Args({20, 1})->Unit(benchmark::kSecond)->Iterations(1);
