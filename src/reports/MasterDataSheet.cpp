#include "reports/MasterDataSheet.h"

#include "base/DatabaseFailure.h"
#include "base/FileFolders.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "reports/PrintConventions.h"
#include "reports/engine/TextLayout.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

namespace {

const QString STAMMDATEN_SET = u"RDStammdaten"_s;
const QString SCHULJAHRE_SET = u"RDSchuljahre"_s;

// Values the sheet composes from several columns; they travel in the RDStammdaten row.
const QString TELEFONNUMMERN = u"TELEFONNUMMERN"_s;
const QString TESTERGEBNISSE = u"TESTERGEBNISSE"_s;

struct Focus
{
    const char16_t *code;
    const char16_t *name;
};

// The support focuses, by their code in FOERDERSCHWERPUNKT.
constexpr Focus FOCUSES[] = {
    {u"L", u"Lernen"},
    {u"ES", u"Emotionale und soziale Entwicklung"},
    {u"SQ", u"Sprache"},
};

// The legal basis of each focus, chosen by the first letter of a code.
struct LegalText
{
    char16_t letter;
    const char16_t *text;
};

constexpr LegalText LEGAL_TEXTS[] = {
    {u'L',
     u"Sonderpädagogischer Unterstützungsbedarf auf Grund einer Lern- und Entwicklungsstörung im Bereich "
     u"Lernbehinderung gem. §3 Satz 1 AOSF und ein Förderschwerpunkt Lernen gem. §4 (1) & (2) AOSF liegt vor, "
     u"wenn die Lern- und Leistungsausfälle schwerwiegender, umfänglicher und langandauernder Art sind."
     u"Bildungsgang: zieldifferent\r\n"},
    {u'E',
     u"Sonderpädagogischer Unterstützungsbedarf auf Grund einer Lern- und Entwicklungsstörung im Bereich "
     u"Erziehungsschwierigkeit gem. §3 Satz 1 AOSF und ein Förderschwerpunkt Emotionale und soziale Entwicklung "
     u"gem. §4 (1) & (4) AOSF liegt vor, wenn sich eine Schülerin/ ein Schüler der Erziehung so nachhaltig "
     u"verschließt oder widersetzt, dass sie/ er im Unterricht nicht oder nicht hinreichend gefördert werden kann "
     u"und die eigene Entwicklung oder die der Mitschülerinnen/ Mitschüler erheblich gestört oder gefährdet "
     u"ist.\r\n"},
    {u'S',
     u"Sonderpädagogischer Unterstützungsbedarf auf Grund einer Lern- und Entwicklungsstörung im Bereiche "
     u"Sprachbehinderung gem. §3 Satz 1 AOSF und ein Förderschwerpunkt Sprache gem. §4 (1) & (3) AOSF liegt vor, "
     u"wenn die der Gebrauch der Sprache nachhaltig gestört und mit erheblichem subjektiven Störungsbewusstsein "
     u"sowie Beeinträchtigungen in der Kommunikation verbunden ist und dies nicht alleine durch außerschulische "
     u"Maßnahmen behoben werden kann."},
};

enum class Value { Field, Check };

// One caption of page 1 with the box of its value; millimetres within the title band.
struct Entry
{
    const char16_t *caption;
    double captionLeft;
    double captionTop;
    double captionWidth;
    double left;
    double top;
    double width;
    double height;
    const char16_t *field; // a column of RDStammdaten, or a composed value
    Value kind = Value::Field;
    HAlign align = HAlign::Left;
};

// clang-format off
const Entry ENTRIES[] = {
    // A name as long as its two columns allow takes two lines at the smallest size: the box
    // reaches a millimetre further down than the other single-line values.
    {u"Schüler-/in",                 10,    34,   22, 10,    40,    44,  6,  u"[SCHUELER]"},
    {u"Geburtsdatum",                55,    34,   27, 55,    40,    28,  5,  u"[GEBURTSDATUM]"},
    {u"Geburtsort",                  88,    34,   20, 88,    40,    28,  5,  u"GEBURTSORT"},
    {u"Muttersprache",               121,   34,   26, 121,   40,    28,  5,  u"MUTTERSPRACHE"},
    {u"Migrationshintergrund",       151,   34,   36, 168,   40,    5,   5,  u"MIGRATIONSHINTERGRUND", Value::Check},
    {u"Anschrift",                   10,    47,   21, 10,    54,    64,  13, u"ANSCHRIFT"},
    {u"Telefonnummern",              77,    47,   30, 77,    54,    52,  13, u"TELEFONNUMMERN"},
    {u"Förderschwerpunkt",           131,   47,   32, 136,   53,    20,  5,  u"FOERDERSCHWERPUNKT"},
    {u"Bildungsgang",                165.7, 47.2, 32, 165.7, 53.2,  20,  5,  u"BILDUNGSGANG"},
    {u"§15",                         134,   60,   12, 136,   66,    5,   5,  u"PARAGRAPH15", Value::Check},
    // As wide as its caption, so that "römisch-katholisch" fits.
    {u"Konfession",                  152,   60,   32, 152,   66,    32,  5,  u"KONFESSION"},
    {u"EMail",                       10,    73,   14, 27,    73,    115, 5,  u"EMAIL"},
    {u"1. Erziehungsb.",             10,    81,   38, 10,    88,    54,  9,  u"ERZIEHUNGSB"},
    {u"Anschrift",                   66,    81,   38, 66,    88,    62,  13, u"ANSCHRIFT_ERZ1"},
    {u"Telefonnummer",               132,   81,   38, 131,   88,    51,  9,  u"TELEFONNUMMER_ERZ1"},
    {u"2. Erziehungsb.",             10,    103,  38, 10,    110,   54,  9,  u"ERZIEHUNGSB2"},
    {u"Anschrift",                   66,    103,  38, 66,    110,   62,  13, u"ANSCHRIFT_ERZ2"},
    {u"Telefonnummer",               132,   103,  38, 131,   110,   51,  9,  u"TELEFONNUMMER_ERZ2"},
    {u"Vormund",                     10,    121,  29, 10,    127,   177, 5,  u"VORMUND"},
    {u"Beteiligte Helfer",           10,    133,  29, 10,    139,   177, 5,  u"HELFER"},
    {u"1. Sonderpädagoge",           10,    146,  35, 10,    153,   36,  5,  u"LEHRER1"},
    {u"2. Sonderpädagoge",           51,    146,  33, 51,    153,   36,  5,  u"LEHRER2"},
    {u"Schulleiter",                 90,    146,  19, 90,    153,   27,  5,  u"SCHULLEITUNG"},
    {u"Klasse",                      120,   146,  12, 120,   153,   12,  5,  u"KLASSE", Value::Field, HAlign::Center},
    {u"Schuljahr",                   139,   146,  20, 138,   153,   21,  5,  u"SCHULJAHR", Value::Field, HAlign::Center},
    {u"Kindergarten",                10,    160,  26, 10,    166,   100, 5,  u"KIGA"},
    {u"Beginn Schulpflicht",         114,   160,  32, 119,   166,   21,  5,  u"SCHULPFLICHTBEGINN", Value::Field, HAlign::Center},
    {u"Ende Schulpflicht",           152,   160,  30, 153,   166,   21,  5,  u"SCHULPFLICHTENDE", Value::Field, HAlign::Center},
    {u"Besondere Maßnahmen",         10,    173,  89, 10,    179,   162, 5,  u"BMASSNAHMEN"},
    {u"wichtige Daten(Medikamente)", 10,    185,  89, 10,    191,   162, 5,  u"MEDIKAMENTE"},
    {u"Testergebnisse",              10,    197,  89, 10,    203,   162, 14, u"TESTERGEBNISSE"},
};

// The school-year history: caption, its left and width; the value's left and width; whether
// the value is centred (else it takes the height its text needs).
struct HistoryColumn
{
    const char16_t *caption;
    double captionLeft;
    double captionWidth;
    const char16_t *field;
    double left;
    double width;
    bool centred;
};

const HistoryColumn HISTORY_COLUMNS[] = {
    {u"SPJ",            0,   8,  u"SBJ",            0,   6,  true},
    {u"Schuljahr",      8,   17, u"SCHULJAHR",      7,   18, true},
    {u"Klasse",         25,  13, u"KLASSE",         26,  8,  true},
    {u"1. K-Lehrer",    39,  23, u"LEHRER1",        36,  31, false},
    {u"2. K-Lehrer",    70,  23, u"LEHRER2",        71,  25, false},
    {u"Schule",         97,  17, u"SCHULE",         97,  41, false},
    {u"Besonderheiten", 139, 30, u"BESONDERHEITEN", 139, 50, false},
};
// clang-format on

// Report pixels (a 96th of an inch) of the summary's line spacing.
constexpr double SUMMARY_LINE_SPACING_MM = 10 * 25.4 / 96;

const QColor SILVER(0xC0, 0xC0, 0xC0);

QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

ReportObject shownWhen(ReportObject object, const QString &flag)
{
    object.beforePrint = [flag](ReportObject &self, Report &report) { self.visible = report.flag(flag); };
    return object;
}

Band pageHeader(const QString &pfad)
{
    SchoolHeaderLayout header;
    header.heightMm = 28;
    header.nameRect = QRectF(9, 0, 105, 7);
    header.textName = u"Memo2"_s;
    header.textRect = QRectF(9, 8, 105, 16);
    header.pictureName = u"Picture1"_s;
    header.pictureRect = QRectF(148, 0, 59, 24);
    header.lineLeftMm = -1;
    header.lineTopMm = 26;
    header.lineLengthMm = 189;
    return schoolHeaderBand(header, pfad);
}

Band pageFooter()
{
    Band footer = makeBand(u"PageFooter1"_s, BandKind::PageFooter, 7);
    footer.objects = {shownWhen(text(u"ErstelltAm"_s, QRectF(2, 1, 37, 5), u"erstellt am [Date]"_s), u"ERSTELLT_AM"_s)};
    return footer;
}

ReportObject valueBox(const Entry &e)
{
    const QRectF rect(e.left, e.top, e.width, e.height);
    const QString field = str(e.field);
    ReportObject o;
    if (e.kind == Value::Check) {
        o = checkBox(field, rect, field);
        o.dataSet = STAMMDATEN_SET;
    } else if (field.startsWith(u'[')) {
        o = text(field.mid(1, field.size() - 2), rect, field, arial(10), e.align);
    } else {
        o = fieldText(field, rect, field, arial(10), e.align);
        o.dataSet = STAMMDATEN_SET;
    }
    if (e.kind == Value::Field) {
        o.fill = SILVER;
        o.wordWrap = e.height > 5;
        // Values as long as their columns allow take a smaller size, and more lines where the
        // box's height has room for them, before anything is cut.
        o.fitMinPointSize = READABLE_FLOOR_PT;
    }
    return o;
}

Band titleBand()
{
    Band band = makeBand(u"ReportTitle1"_s, BandKind::Title, 221);
    ReportObject title = text(u"Titel"_s, QRectF(54, 7, 79, 10), u"Individueller Kalvio"_s, arial(20));
    ReportObject stufe = fieldText(u"STUFE"_s, QRectF(59, 22, 70, 5), u"STUFE"_s, arial(12, true), HAlign::Center);
    stufe.dataSet = STAMMDATEN_SET;
    band.objects = {title, stufe};
    for (const Entry &e : ENTRIES) {
        band.objects.append(text(u"Caption_"_s + str(e.field).remove(u'[').remove(u']'),
                                 QRectF(e.captionLeft, e.captionTop, e.captionWidth, 5), str(e.caption), arial(10)));
        band.objects.append(valueBox(e));
    }
    return band;
}

QList<Band> historyBands()
{
    Band title = makeBand(u"ReportTitle2"_s, BandKind::Title, 18);
    Band data = makeBand(u"MasterData1"_s, BandKind::MasterData, 11);
    data.dataSet = SCHULJAHRE_SET;
    data.canGrow = true;
    for (const HistoryColumn &c : HISTORY_COLUMNS) {
        title.objects.append(text(u"Caption_"_s + str(c.field), QRectF(c.captionLeft, 12, c.captionWidth, 5),
                                  str(c.caption), arial(10, true)));
        ReportObject value = fieldText(str(c.field), QRectF(c.left, 3, c.width, 5), str(c.field), arial(10),
                                       c.centred ? HAlign::Center : HAlign::Left);
        value.wordWrap = !c.centred;
        value.autoHeight = !c.centred;
        data.objects.append(value);
    }

    Band summary = makeBand(u"ReportSummary1"_s, BandKind::Summary, 57);
    summary.canGrow = true;
    ReportObject statement =
        text(u"Feststellung"_s, QRectF(9, 9, 170, 16),
             u"Im Schuljahr [SCHULJAHR] besteht nach §17, Abs. 1, AO-SF bei [SCHUELER] weiterhin Förderbedarf in den "
             u"Förderschwerpunkten: [SCHWERPUNKT]."_s,
             arial(12), HAlign::Justify);
    ReportObject law = text(u"Gesetz"_s, QRectF(9, 25, 170, 5), u"[GESETZ]"_s, arial(8), HAlign::Justify);
    for (ReportObject *o : {&statement, &law}) {
        o->autoHeight = true;
        o->lineSpacingMm = SUMMARY_LINE_SPACING_MM;
    }
    summary.objects = {statement, law};
    return {title, data, summary};
}

// The composed values of a STAMMDATEN row.
void compose(Row &row)
{
    const auto joined = [&](const QStringList &columns, QChar separator) {
        QStringList parts;
        for (const QString &column : columns)
            parts.append(displayText(row.value(column)));
        return parts.join(separator);
    };
    row.insert(TELEFONNUMMERN, joined({u"TELEFONNUMMER1"_s, u"TELEFONNUMMER2"_s, u"TELEFONNUMMER3"_s}, u' '));
    row.insert(TESTERGEBNISSE, joined({u"TESTERGEBNIS1"_s, u"TESTERGEBNIS2"_s, u"TESTERGEBNIS3"_s}, u'\n'));
}

} // namespace

QString schwerpunktOf(const QString &foerderschwerpunkt)
{
    const QStringList codes = foerderschwerpunkt.split(u' ');
    if (codes.size() > 3 || codes.size() != QSet<QString>(codes.cbegin(), codes.cend()).size())
        return QString();
    QStringList names;
    for (const QString &code : codes) {
        const auto focus = std::find_if(std::begin(FOCUSES), std::end(FOCUSES),
                                        [&](const Focus &f) { return code == QStringView(f.code); });
        if (focus == std::end(FOCUSES))
            return QString();
        names.append(str(focus->name));
    }
    return names.join(u" und "_s);
}

QString gesetzOf(const QString &foerderschwerpunkt)
{
    QString rest = foerderschwerpunkt;
    QString result;
    for (int i = 0; i < 3; ++i) {
        if (!rest.isEmpty())
            for (const LegalText &legal : LEGAL_TEXTS)
                if (rest.front() == QChar(legal.letter))
                    result += str(legal.text);
        const qsizetype blank = rest.indexOf(u' ');
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
    }
    return result;
}

Report masterDataSheetLayout(const QString &pfad)
{
    Report report(u"Stammblatt"_s);
    ReportPage page1 = ReportPage::a4Portrait(u"Page1"_s);
    page1.marginsMm = QMarginsF(10, 5, 10, 5);
    page1.bands = {pageHeader(pfad), titleBand(), pageFooter()};

    ReportPage page2 = ReportPage::a4Portrait(u"Page2"_s);
    Band header2 = pageHeader(pfad);
    header2.name = u"PageHeader2"_s;
    Band footer2 = pageFooter();
    footer2.name = u"PageFooter2"_s;
    page2.bands = {header2};
    page2.bands += historyBands();
    page2.bands.append(footer2);

    report.pages = {page1, page2};
    return report;
}

Outcome<> fillMasterDataSheet(Report &report, const QSqlDatabase &db, const Settings &settings, const CurrentPair &pair)
{
    Record stammdaten(db, u"STAMMDATEN"_s);
    const Outcome<bool> loaded = stammdaten.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR);
    if (!loaded)
        return Outcome<>::failure(loaded);
    const bool found = loaded.value();

    setHeaderVariables(report, schoolHeader(settings, &stammdaten));
    setFooterFlags(report, settings);
    report.setVariable(u"SCHUELER"_s, pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME);
    // An empty date prints as an empty box rather than as the zero date of the calendar.
    report.setVariable(u"GEBURTSDATUM"_s, displayText(stammdaten.value(u"GEBURTSDATUM")));
    const QString focus = stammdaten.value(u"FOERDERSCHWERPUNKT").toString();
    report.setVariable(u"SCHWERPUNKT"_s, schwerpunktOf(focus));
    report.setVariable(u"GESETZ"_s, gesetzOf(focus));
    report.setVariable(u"SCHULJAHR"_s, stammdaten.value(u"SCHULJAHR").toString());

    QList<Row> record;
    if (found) {
        Row row;
        const QStringList columns = stammdaten.table().columnNames();
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns[i], stammdaten.value(i));
        compose(row);
        record.append(row);
    }
    report.setRows(STAMMDATEN_SET, record);

    QStringList columns;
    for (const HistoryColumn &c : HISTORY_COLUMNS)
        columns.append(str(c.field));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(u"SELECT %1 FROM SCHULJAHRE WHERE SCHUELER_ID = ? ORDER BY ID"_s.arg(columns.join(u", "))))
        return databaseFailure(q.lastError());
    q.addBindValue(pair.SCHUELER_ID);
    if (!q.exec())
        return databaseFailure(q.lastError());
    QList<Row> years;
    while (q.next()) {
        Row row;
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns[i], q.value(i));
        years.append(row);
    }
    report.setRows(SCHULJAHRE_SET, years);
    return {};
}

QString masterDataSheetFileName(const CurrentPair &pair)
{
    return FileFolders::safeFileName(
        {u"Stammblatt"_s, pair.SCHUELER_VORNAME, pair.SCHUELER_NAME, pair.SCHULJAHR.left(7), pair.SCHULJAHR.mid(8)});
}

Outcome<PreparedReport> prepareMasterDataSheet(const QSqlDatabase &db, const Settings &settings, const Session &session,
                                               const CurrentPair &pair)
{
    Report report = masterDataSheetLayout(session.PFAD);
    if (const Outcome<> filled = fillMasterDataSheet(report, db, settings, pair); !filled)
        return Outcome<PreparedReport>::failure(filled);
    PreparedReport prepared = report.prepare();
    prepared.fileName = masterDataSheetFileName(pair);
    return prepared;
}

} // namespace report
