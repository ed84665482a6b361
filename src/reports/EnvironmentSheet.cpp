#include "reports/EnvironmentSheet.h"

#include "base/DatabaseFailure.h"
#include "base/FileFolders.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "reports/PrintConventions.h"
#include "reports/engine/TextLayout.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace report {

namespace {

const QString UMFELD_SET = u"RDUmfeld"_s;
const QString LEBENSLAUF_SET = u"RDLebenslauf"_s;

// One section of page 1: caption and text, millimetres within the title band.
struct Section
{
    const char16_t *caption;
    double captionTop;
    double textTop;
    double textHeight; // design height; the text takes the height it needs
    const char16_t *column; // of UMFELD
};

// clang-format off
constexpr Section SECTIONS[] = {
    {u"Familie (u.a. Herkunft, Sprache, Religion, Rollenverteilung...)", 11,  20,  27, u"FAMILIE2"},
    {u"Wohnsituation etc.",                                              50,  59,  23, u"WOHNSITUATION2"},
    {u"Zusammenarbeit mit den Eltern",                                   86,  94,  20, u"ZUSAMMENARBEIT2"},
    {u"Freizeit etc. ",                                                  116, 125, 21, u"FREIZEIT2"},
    {u"außerschulische Förderung",                                       150, 158, 23, u"FOERDERUNG_AS2"},
    {u"Testergebnisse",                                                  185, 194, 19, u"TESTERGEBNIS2"},
};

// The life-history table: caption, column, left and width; the age is centred.
struct HistoryColumn
{
    const char16_t *caption;
    const char16_t *field;
    double left;
    double width;
    HAlign align;
};

constexpr HistoryColumn HISTORY_COLUMNS[] = {
    {u"Alter",              u"ALTER_",    3,   19, HAlign::Center},
    {u"Ereignis / Problem", u"EREIGNIS",  22,  80, HAlign::Left},
    {u"Maßnahme",           u"MASSNAHME", 102, 83, HAlign::Left},
};
// clang-format on

constexpr double SECTION_LEFT = 3;

QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

Band pageHeader(const QString &name, double heightMm, const QString &pfad)
{
    SchoolHeaderLayout header;
    header.heightMm = heightMm;
    header.nameRect = QRectF(9, 0, 105, 7);
    header.textName = u"Memo2"_s;
    header.textRect = QRectF(9, 8, 105, 16);
    header.pictureName = u"Picture1"_s;
    header.pictureRect = QRectF(151, 0, 59, 24);
    header.lineLeftMm = -1;
    header.lineTopMm = 26;
    header.lineLengthMm = 189;
    Band band = schoolHeaderBand(header, pfad);
    band.name = name;
    return band;
}

Band pageFooter(const QString &name)
{
    Band footer = makeBand(name, BandKind::PageFooter, 6);
    ReportObject createdOn = text(u"ErstelltAm"_s, QRectF(1, 1, 37, 5), u"erstellt am [Date]"_s);
    createdOn.beforePrint = [](ReportObject &self, Report &report) { self.visible = report.flag(u"ERSTELLT_AM"_s); };
    footer.objects = {createdOn};
    return footer;
}

Band textsBand()
{
    Band band = makeBand(u"ReportTitle1"_s, BandKind::Title, 227);
    band.canGrow = true;
    band.canSplit = true;
    ReportObject title = text(u"Titel"_s, QRectF(3, 1, 180, 9), u"Kind-Umfeld-Analyse   [SCHUELER]"_s, arial(18));
    title.fitMinPointSize = READABLE_FLOOR_PT; // names as long as their columns allow
    band.objects = {title};
    for (const Section &s : SECTIONS) {
        const QString column = str(s.column);
        band.objects.append(
            text(u"Caption_"_s + column, QRectF(SECTION_LEFT, s.captionTop, 143, 7), str(s.caption), arial(12, true)));
        ReportObject body =
            fieldText(column, QRectF(SECTION_LEFT, s.textTop, 180, s.textHeight), column, arial(10), HAlign::Justify);
        body.dataSet = UMFELD_SET;
        body.autoHeight = true;
        body.stretchToBand = true;
        band.objects.append(body);
    }
    return band;
}

QList<Band> historyBands()
{
    Band title = makeBand(u"ReportTitle2"_s, BandKind::Title, 29);
    title.keepWithNext = true; // the heading and the table's captions stay with the first row
    title.objects = {
        text(u"Lebenslauf"_s, QRectF(10, 10, 171, 7), u"Tabellarischer Lebenslauf"_s, arial(14), HAlign::Center)};
    Band data = makeBand(u"MasterData1"_s, BandKind::MasterData, 5);
    data.dataSet = LEBENSLAUF_SET;
    data.canGrow = true;
    for (const HistoryColumn &c : HISTORY_COLUMNS) {
        ReportObject caption =
            text(u"Caption_"_s + str(c.field), QRectF(c.left, 18, c.width, 7), str(c.caption), arial(12, true));
        caption.frame.visible = true;
        title.objects.append(caption);
        ReportObject cell = fieldText(str(c.field), QRectF(c.left, 0, c.width, 5), str(c.field), arial(10), c.align);
        cell.frame.visible = true;
        cell.autoHeight = true; // the tallest cell sets the row's height ...
        cell.stretchToBand = true; // ... and the others reach down to it
        data.objects.append(cell);
    }
    return {title, data};
}

QList<Row> rowsOf(QSqlQuery &q, const QStringList &columns)
{
    QList<Row> rows;
    while (q.next()) {
        Row row;
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns[i], q.value(i));
        rows.append(row);
    }
    return rows;
}

} // namespace

Report environmentSheetLayout(const QString &pfad)
{
    Report report(u"Kind-Umfeld-Analyse"_s);
    ReportPage page1 = ReportPage::a4Portrait(u"Page1"_s);
    page1.marginsMm = QMarginsF(10, 5, 10, 5);
    page1.bands = {pageHeader(u"PageHeader1"_s, 27, pfad), textsBand(), pageFooter(u"PageFooter1"_s)};

    // The life history follows the texts on their last sheet where it finds room, instead of
    // taking a sheet of its own for a few rows.
    ReportPage page2 = ReportPage::a4Portrait(u"Page2"_s);
    page2.followsOnSheet = true;
    page2.bands = {pageHeader(u"PageHeader2"_s, 28, pfad)};
    page2.bands += historyBands();
    page2.bands.append(pageFooter(u"PageFooter2"_s));

    report.pages = {page1, page2};
    return report;
}

Outcome<> fillEnvironmentSheet(Report &report, const QSqlDatabase &db, const Settings &settings,
                               const CurrentPair &pair)
{
    Record stammdaten(db, u"STAMMDATEN"_s);
    if (const Outcome<bool> found = stammdaten.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR); !found)
        return Outcome<>::failure(found);
    setHeaderVariables(report, schoolHeader(settings, &stammdaten));
    setFooterFlags(report, settings);
    report.setVariable(u"SCHUELER"_s,
                       isolated(pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME) + u' ' + pair.SCHULJAHR);

    QStringList texts;
    for (const Section &s : SECTIONS)
        texts.append(str(s.column));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The student's one row, whatever half-year created it.
    bool ok = q.prepare(u"SELECT FIRST 1 %1 FROM UMFELD WHERE SCHUELER_ID = ? ORDER BY ID"_s.arg(texts.join(u", ")));
    if (ok) {
        q.addBindValue(pair.SCHUELER_ID);
        ok = q.exec();
    }
    if (!ok)
        return databaseFailure(q.lastError());
    report.setRows(UMFELD_SET, rowsOf(q, texts));

    QStringList columns;
    for (const HistoryColumn &c : HISTORY_COLUMNS)
        columns.append(str(c.field));
    ok = q.prepare(u"SELECT %1 FROM LEBENSLAUF WHERE SCHUELER_ID = ? ORDER BY ID"_s.arg(columns.join(u", ")));
    if (ok) {
        q.addBindValue(pair.SCHUELER_ID);
        ok = q.exec();
    }
    if (!ok)
        return databaseFailure(q.lastError());
    report.setRows(LEBENSLAUF_SET, rowsOf(q, columns));
    return {};
}

QString environmentSheetFileName(const CurrentPair &pair)
{
    return FileFolders::safeFileName({u"Kind-Umfeld-Analyse"_s, pair.SCHUELER_VORNAME, pair.SCHUELER_NAME,
                                      pair.SCHULJAHR.left(7), pair.SCHULJAHR.mid(8)});
}

Outcome<PreparedReport> prepareEnvironmentSheet(const QSqlDatabase &db, const Settings &settings,
                                                const Session &session, const CurrentPair &pair)
{
    Report report = environmentSheetLayout(session.PFAD);
    if (const Outcome<> filled = fillEnvironmentSheet(report, db, settings, pair); !filled)
        return Outcome<PreparedReport>::failure(filled);
    PreparedReport prepared = report.prepare();
    prepared.fileName = environmentSheetFileName(pair);
    return prepared;
}

} // namespace report
