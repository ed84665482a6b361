/*
 * Times how stored grid records of a student become PDF files, for one sheet alone and for all
 * entries of GRIDS in one file. Each benchmark opens its own SheetFixture, which starts the data
 * module, picks a student and stores the records before the timed loop, so that this work is not
 * measured. The single sheet passes through prepareGridSheet and writePdf; the full run sends each
 * table through printForm into one CompositeReport, which is written once per iteration.
 */
#include "BenchSupport.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/DataModule.h"
#include "data/Record.h"
#include "grids/GridModel.h"
#include "reports/CompositeReport.h"
#include "reports/GridSheet.h"
#include "reports/PdfWriter.h"
#include "reports/engine/Fonts.h"
#include "reports/widgets/FormOutput.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// An open data module with one student who has a record of every grid, every cell marked.
struct SheetFixture
{
    benchsupport::Installation installation {1};
    Settings settings;
    Session session;
    CurrentPair pair;
    // Members are destroyed in reverse order, so the data module goes before the installation
    // whose environment it was started with.
    DataModule dm;

    bool open()
    {
        installReportFonts();
        if (!Startup::run(settings, session, dm, installation.environment(), benchsupport::TELL))
            return false;
        QSqlQuery q(dm.database());
        if (!q.exec(u"select first 1 ID from SCHUELER order by ID"_s) || !q.next())
            return false;
        pair.SCHUELER_ID = q.value(0).toInt();
        pair.SCHUELER_VORNAME = u"Lena"_s;
        pair.SCHUELER_NAME = u"Muster"_s;
        pair.SCHULJAHR = u"2021/22-1"_s;
        settings.SCHULE = u"Astrid-Lindgren-Schule"_s;
        for (const GridMember &member : GRIDS) {
            Record row(dm.database(), QString::fromUtf16(member.table.data(), qsizetype(member.table.size())));
            row.append();
            row.setValue(u"SCHUELER_ID", pair.SCHUELER_ID);
            row.setValue(u"SCHULJAHR", pair.SCHULJAHR);
            row.setValue(u"BEMERKUNG", u"Arbeitet in kleinen Schritten sicher."_s);
            // Columns and rows count from 1, and the remainder keeps the values within 0 to 6:
            // column 1, row 1 gets 2, while column 3, row 4 gets 0.
            for (int column = 1; column <= member.columns; ++column)
                for (int row_ = 1; row_ <= member.rows; ++row_)
                    row.setValue(GridModel::fieldName(column, row_), (column + row_) % 7);
            if (!row.post())
                return false;
        }
        return true;
    }
};

// One sheet ("Deutsch 5/6", three pages): the record read, the template filled and laid
// out, and the PDF written.
void BM_GridSheetToPdf(benchmark::State &state)
{
    SheetFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("data module did not open");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"raster.pdf"_s);
    Report sheet = gridSheetTemplate();
    for (auto _ : state) {
        const Outcome<std::optional<PreparedReport>> prepared =
            prepareGridSheet(sheet, fixture.dm.database(), fixture.settings, fixture.pair, 3);
        // Two layers are checked before the report is used: the Outcome may hold a failure, and a
        // successful one may still hold no report. The optional is dereferenced only after both
        // tests.
        if (!prepared || !prepared.value() || !writePdf(*prepared.value(), path))
            state.SkipWithError("sheet not written");
    }
}
BENCHMARK(BM_GridSheetToPdf)->Unit(benchmark::kMillisecond);

// The print-all run's part of the grids: the 26 sheets of one student (53 pages) collected
// into the composite and written as one PDF.
void BM_AllGridSheetsInOnePdf(benchmark::State &state)
{
    SheetFixture fixture;
    if (!fixture.open()) {
        state.SkipWithError("data module did not open");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"alle.pdf"_s);
    CompositeReport composite;
    const FormSource source {fixture.dm.database(), fixture.settings, fixture.session};
    const FormOutput output = FormOutput::collect(composite);
    for (auto _ : state) {
        composite.prepare();
        for (const GridMember &member : GRIDS)
            printForm(source,
                      {FormId::GridSheet, fixture.pair, QString(),
                       QString::fromUtf16(member.table.data(), qsizetype(member.table.size()))},
                      output);
        // The page at index 0 is dropped after all sheets are collected and before writing, so
        // neither the file nor the page counter includes it.
        composite.deletePage(0);
        if (!writePdf(composite.report(), path))
            state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = composite.pageCount();
}
BENCHMARK(BM_AllGridSheetsInOnePdf)->Unit(benchmark::kMillisecond);

} // namespace
