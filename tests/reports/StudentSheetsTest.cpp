#include "PdfText.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "reports/EnvironmentSheet.h"
#include "reports/MasterDataSheet.h"
#include "reports/PdfWriter.h"
#include "reports/RtfWriter.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/TextLayout.h"
#include "reports/widgets/PreviewWindow.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

constexpr double TOLERANCE_MM = 0.5;

// Both forms: page 1 with top and bottom margins 5, page 2 with 10; left margin 10.
constexpr double LEFT = 10;
// Master-data sheet: page header 28 mm, page footer 7 mm.
constexpr double STAMM_BAND_TOP = 5 + 28;
constexpr double STAMM_PAGE2_TOP = 10 + 28;
// Environment analysis: page headers 27 and 28 mm, page footers 6 mm.
constexpr double UMFELD_BAND_TOP = 5 + 27;
constexpr double UMFELD_BODY_BOTTOM = 297 - 5 - 6;
constexpr double UMFELD_PAGE2_TOP = 10 + 28;

using Values = QList<std::pair<QString, QVariant>>;

class StudentSheetsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    void SetUp() override
    {
        student = db.addStudent(u"Anna"_s, u"Muster"_s);
        pair.SCHUELER_ID = student;
        pair.SCHUELER_VORNAME = u"Anna"_s;
        pair.SCHUELER_NAME = u"Muster"_s;
        pair.SCHULJAHR = u"2021/22-1"_s;
        session.PFAD = db.folder().path();
        settings.SCHULE = u"Astrid-Lindgren-Schule"_s;
        settings.LOGO = QString();
    }

    void insert(const QString &table, const Values &values, int schueler = 0)
    {
        Record row(db.database(), table);
        row.append();
        row.setValue(u"SCHUELER_ID", schueler ? schueler : student);
        for (const auto &[column, value] : values)
            row.setValue(column, value);
        ASSERT_TRUE(testsupport::succeeded(row.post()));
    }

    void addStammdaten(const Values &values)
    {
        insert(u"STAMMDATEN"_s, Values {{u"SCHULJAHR"_s, pair.SCHULJAHR}} + values);
    }

    QList<pdftext::Page> toPdf(const PreparedReport &prepared)
    {
        const QString pdf = db.folder().file(u"sheet%1.pdf"_s.arg(++printed));
        EXPECT_TRUE(testsupport::succeeded(writePdf(prepared, pdf)));
        return pdftext::read(pdf);
    }

    PreparedReport prepareStamm()
    {
        const Outcome<PreparedReport> prepared = prepareMasterDataSheet(db.database(), settings, session, pair);
        EXPECT_TRUE(prepared.ok()) << prepared.text().toStdString();
        return prepared.ok() ? prepared.value() : PreparedReport {};
    }

    PreparedReport prepareUmfeld()
    {
        const Outcome<PreparedReport> prepared = prepareEnvironmentSheet(db.database(), settings, session, pair);
        EXPECT_TRUE(prepared.ok()) << prepared.text().toStdString();
        return prepared.ok() ? prepared.value() : PreparedReport {};
    }

    testsupport::TestDatabase db;
    Settings settings;
    Session session;
    CurrentPair pair;
    int student = 0;
    int printed = 0;
};

// A phrase of a page expected with its first word's top-left corner (or, centred, with the
// middle of the whole phrase at x).
struct Placement
{
    const char16_t *phrase;
    double x;
    double top;
    bool centred = false;
    int occurrence = 0;
};

void expectPlacements(const pdftext::Page &page, std::initializer_list<Placement> placements)
{
    for (const Placement &p : placements) {
        const QString phrase = QString::fromUtf16(p.phrase);
        SCOPED_TRACE(phrase.toStdString());
        const QRectF first = page.find(phrase, p.occurrence);
        ASSERT_FALSE(first.isNull()) << page.text().toStdString();
        EXPECT_NEAR(first.top(), p.top, TOLERANCE_MM);
        if (p.centred) {
            const QString lastWord = phrase.split(u' ').last();
            double right = first.right();
            for (int n = 0; !page.find(lastWord, n).isNull(); ++n) {
                const QRectF r = page.find(lastWord, n);
                if (r.left() >= first.left() - 1e-6 && qAbs(r.top() - first.top()) < 1) {
                    right = r.right();
                    break;
                }
            }
            EXPECT_NEAR((first.left() + right) / 2, p.x, TOLERANCE_MM);
        } else {
            EXPECT_NEAR(first.left(), p.x, TOLERANCE_MM);
        }
    }
}

// The character length of each text column of a table, as the database defines it.
QHash<QString, int> columnLengths(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(u"select trim(r.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r "
              "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
              "where r.RDB$RELATION_NAME = ? and f.RDB$CHARACTER_LENGTH is not null"_s);
    q.addBindValue(table);
    EXPECT_TRUE(q.exec());
    QHash<QString, int> lengths;
    while (q.next())
        lengths.insert(q.value(0).toString(), q.value(1).toInt());
    return lengths;
}

// A value of exactly length characters, made of words as teachers write them.
QString wordsOfLength(int length, int seed = 0)
{
    static const QStringList words = {
        u"Mustermann-Schulz"_s, u"Hauptstraße"_s, u"erreichbar"_s,      u"über"_s, u"die"_s,
        u"Großeltern"_s,        u"mittwochs"_s,   u"(Mutter)"_s,        u"Tel."_s, u"0231-5550123"_s,
        u"Förderung"_s,         u"und"_s,         u"Sprachheilschule"_s};
    QString value;
    for (int n = seed; value.size() < length; ++n)
        value += (value.isEmpty() ? QString() : u" "_s) + words[n % words.size()];
    value.truncate(length);
    return value.trimmed().leftJustified(length, u'x');
}

// ----- master-data sheet -----

// Every value of page 1 at the longest its column allows prints whole inside its box, at a
// size down to the readable floor, or ends in the cut mark; no line is sliced and nothing
// runs out of its box sideways.
TEST_F(StudentSheetsTest, LongestValuesPrintWholeOrMarkedAsCut)
{
    const QHash<QString, int> lengths = columnLengths(db.database(), u"STAMMDATEN"_s);
    ASSERT_FALSE(lengths.isEmpty());
    // Values whose column holds a code take their longest real value.
    QHash<QString, QString> values = {
        {u"FOERDERSCHWERPUNKT"_s, u"L ES SQ"_s},
        {u"BILDUNGSGANG"_s, u"zieldifferent"_s},
        {u"STUFE"_s, u"Mittelstufe"_s},
        {u"SCHULJAHR"_s, pair.SCHULJAHR},
        {u"SCHULPFLICHTBEGINN"_s, u"2012/13"_s},
        {u"SCHULPFLICHTENDE"_s, u"2031/32"_s},
        {u"KLASSE"_s, u"10b"_s},
        {u"GEBURTSORT"_s, u"Mönchengladbach-Rheyd"_s.left(20)},
        {u"KONFESSION"_s, u"römisch-katholisch"_s},
    };
    Values record;
    int seed = 0;
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it) {
        const QString column = it.key();
        if (column == u"SCHUELER_ID"_s || column.startsWith(u"SCHULTEXT"_s) || column == u"SCHULE"_s
            || column == u"LOGO"_s)
            continue;
        if (!values.contains(column))
            values.insert(column, wordsOfLength(it.value(), ++seed));
        if (column != u"SCHULJAHR"_s)
            record.append({column, values.value(column)});
    }
    addStammdaten(record);
    pair.SCHUELER_VORNAME = wordsOfLength(25, 3);
    pair.SCHUELER_NAME = wordsOfLength(25, 4);
    values.insert(u"SCHUELER"_s, pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME);
    values.insert(
        u"TELEFONNUMMERN"_s,
        QStringList {values[u"TELEFONNUMMER1"_s], values[u"TELEFONNUMMER2"_s], values[u"TELEFONNUMMER3"_s]}.join(u' '));
    values.insert(
        u"TESTERGEBNISSE"_s,
        QStringList {values[u"TESTERGEBNIS1"_s], values[u"TESTERGEBNIS2"_s], values[u"TESTERGEBNIS3"_s]}.join(u'\n'));
    // The school header at the lengths of its master-data columns (which hold it per class).
    settings.SCHULE = wordsOfLength(lengths.value(u"SCHULE"_s), 5);
    settings.SCHULTEXT1 = wordsOfLength(lengths.value(u"SCHULTEXT1"_s), 6);
    settings.SCHULTEXT2 = wordsOfLength(lengths.value(u"SCHULTEXT2"_s), 7);
    settings.SCHULTEXT3 = wordsOfLength(lengths.value(u"SCHULTEXT3"_s), 8);
    values.insert(u"SchoolName"_s, settings.SCHULE);
    values.insert(u"Memo2"_s, QStringList {settings.SCHULTEXT1, settings.SCHULTEXT2, settings.SCHULTEXT3}.join(u'\n'));

    const PreparedReport prepared = prepareStamm();
    const QList<pdftext::Page> pages = toPdf(prepared);
    ASSERT_EQ(pages.size(), 2);
    const QStringList boxes = {u"SchoolName"_s,
                               u"Memo2"_s,
                               u"SCHUELER"_s,
                               u"GEBURTSORT"_s,
                               u"MUTTERSPRACHE"_s,
                               u"ANSCHRIFT"_s,
                               u"TELEFONNUMMERN"_s,
                               u"FOERDERSCHWERPUNKT"_s,
                               u"BILDUNGSGANG"_s,
                               u"KONFESSION"_s,
                               u"EMAIL"_s,
                               u"ERZIEHUNGSB"_s,
                               u"ANSCHRIFT_ERZ1"_s,
                               u"TELEFONNUMMER_ERZ1"_s,
                               u"ERZIEHUNGSB2"_s,
                               u"ANSCHRIFT_ERZ2"_s,
                               u"TELEFONNUMMER_ERZ2"_s,
                               u"VORMUND"_s,
                               u"HELFER"_s,
                               u"LEHRER1"_s,
                               u"LEHRER2"_s,
                               u"SCHULLEITUNG"_s,
                               u"KLASSE"_s,
                               u"SCHULJAHR"_s,
                               u"KIGA"_s,
                               u"SCHULPFLICHTBEGINN"_s,
                               u"SCHULPFLICHTENDE"_s,
                               u"BMASSNAHMEN"_s,
                               u"MEDIKAMENTE"_s,
                               u"TESTERGEBNISSE"_s};
    QStringList cut;
    for (const QString &name : boxes) {
        SCOPED_TRACE(name.toStdString());
        const TextItem *item = nullptr;
        for (const Item &i : prepared.pages[0].items)
            if (const auto *t = std::get_if<TextItem>(&i); t && t->name == name)
                item = t;
        ASSERT_NE(item, nullptr);
        if (item->cut)
            cut.append(name);
        const QList<pdftext::Word> words = pdftext::wordsIn(pages[0], item->rectMm);
        EXPECT_TRUE(pdftext::printsWhole(values.value(name), words, item->cut));
        const QRectF box = item->rectMm.adjusted(-TOLERANCE_MM, -TOLERANCE_MM, TOLERANCE_MM, TOLERANCE_MM);
        for (const pdftext::Word &w : pages[0].words)
            if (item->rectMm.intersects(w.rectMm)) {
                EXPECT_TRUE(box.contains(w.rectMm)) << w.text.toStdString() << " reaches out of its box";
            }
        EXPECT_GE(item->font.pointSize, READABLE_FLOOR_PT);
    }
    // Where a value of that length cannot fit even at the floor, it is marked; ordinary words
    // at their longest fit every box.
    EXPECT_EQ(cut, QStringList()) << cut.join(u", "_s).toStdString();
}

const Values FULL_RECORD = {
    {u"STUFE"_s, u"Mittelstufe"_s},           {u"GEBURTSDATUM"_s, QDate(2012, 3, 4)},
    {u"GEBURTSORT"_s, u"Bochum"_s},           {u"MUTTERSPRACHE"_s, u"Türkisch"_s},
    {u"MIGRATIONSHINTERGRUND"_s, 1},          {u"ANSCHRIFT"_s, u"Lindenweg 7"_s},
    {u"TELEFONNUMMER1"_s, u"0231-111"_s},     {u"TELEFONNUMMER2"_s, u"0231-222"_s},
    {u"TELEFONNUMMER3"_s, u"0231-333"_s},     {u"FOERDERSCHWERPUNKT"_s, u"L ES SQ"_s},
    {u"BILDUNGSGANG"_s, u"zieldifferent"_s},  {u"PARAGRAPH15"_s, 0},
    {u"KONFESSION"_s, u"evangelisch"_s},      {u"EMAIL"_s, u"anna@example.org"_s},
    {u"ERZIEHUNGSB"_s, u"Petra Muster"_s},    {u"ANSCHRIFT_ERZ1"_s, u"Ahornweg 1"_s},
    {u"TELEFONNUMMER_ERZ1"_s, u"0231-444"_s}, {u"ERZIEHUNGSB2"_s, u"Karl Muster"_s},
    {u"ANSCHRIFT_ERZ2"_s, u"Birkenweg 2"_s},  {u"TELEFONNUMMER_ERZ2"_s, u"0231-555"_s},
    {u"VORMUND"_s, u"Jugendamt Dortmund"_s},  {u"HELFER"_s, u"Logopädin Frau Weber"_s},
    {u"LEHRER1"_s, u"Frau Klein"_s},          {u"LEHRER2"_s, u"Herr Groß"_s},
    {u"SCHULLEITUNG"_s, u"Frau Lange"_s},     {u"KLASSE"_s, u"5b"_s},
    {u"KIGA"_s, u"Kita Sonnenschein"_s},      {u"SCHULPFLICHTBEGINN"_s, u"2018"_s},
    {u"SCHULPFLICHTENDE"_s, u"2028"_s},       {u"BMASSNAHMEN"_s, u"Schulbegleitung"_s},
    {u"MEDIKAMENTE"_s, u"Ritalin"_s},         {u"TESTERGEBNIS1"_s, u"CFT-20"_s},
    {u"TESTERGEBNIS2"_s, u"HSP-5"_s},         {u"TESTERGEBNIS3"_s, u"ELFE-2"_s},
};

TEST_F(StudentSheetsTest, MasterDataSheetPrintsEveryObjectAtItsPlace)
{
    addStammdaten(FULL_RECORD);
    settings.ERSTELLT_AM = true;
    const PreparedReport prepared = prepareStamm();
    const QList<pdftext::Page> pages = toPdf(prepared);
    ASSERT_EQ(pages.size(), 2);
    for (const pdftext::Page &page : pages) {
        EXPECT_NEAR(page.widthMm, 210, TOLERANCE_MM);
        EXPECT_NEAR(page.heightMm, 297, TOLERANCE_MM);
    }
    const double x = LEFT;
    const double y = STAMM_BAND_TOP;
    // Captions and values of page 1, millimetres within the title band.
    expectPlacements(pages[0],
                     {
                         {u"Astrid-Lindgren-Schule", x + 9, 5},
                         {u"Förderschule der Stadt XXX", x + 9, 5 + 8},
                         {u"Individueller Kalvio", x + 54, y + 7},
                         {u"Mittelstufe", x + 59 + 35, y + 22, true},
                         {u"Schüler-/in", x + 10, y + 34},
                         {u"Anna Muster", x + 10, y + 40},
                         {u"Geburtsdatum", x + 55, y + 34},
                         {u"04.03.2012", x + 55, y + 40},
                         {u"Geburtsort", x + 88, y + 34},
                         {u"Bochum", x + 88, y + 40},
                         {u"Muttersprache", x + 121, y + 34},
                         {u"Türkisch", x + 121, y + 40},
                         {u"Migrationshintergrund", x + 151, y + 34},
                         {u"Anschrift", x + 10, y + 47},
                         {u"Lindenweg 7", x + 10, y + 54},
                         {u"Telefonnummern", x + 77, y + 47},
                         {u"0231-111 0231-222", x + 77, y + 54},
                         {u"Förderschwerpunkt", x + 131, y + 47},
                         {u"L ES SQ", x + 136, y + 53},
                         {u"Bildungsgang", x + 165.7, y + 47.2},
                         {u"zieldifferent", x + 165.7, y + 53.2},
                         {u"§15", x + 134, y + 60},
                         {u"Konfession", x + 152, y + 60},
                         {u"evangelisch", x + 152, y + 66},
                         {u"EMail", x + 10, y + 73},
                         {u"anna@example.org", x + 27, y + 73},
                         {u"1. Erziehungsb.", x + 10, y + 81},
                         {u"Petra Muster", x + 10, y + 88},
                         {u"Anschrift", x + 66, y + 81, false, 1},
                         {u"Ahornweg 1", x + 66, y + 88},
                         {u"Telefonnummer", x + 132, y + 81},
                         {u"0231-444", x + 131, y + 88},
                         {u"2. Erziehungsb.", x + 10, y + 103},
                         {u"Karl Muster", x + 10, y + 110},
                         {u"Anschrift", x + 66, y + 103, false, 2},
                         {u"Birkenweg 2", x + 66, y + 110},
                         {u"Telefonnummer", x + 132, y + 103, false, 1},
                         {u"0231-555", x + 131, y + 110},
                         {u"Vormund", x + 10, y + 121},
                         {u"Jugendamt Dortmund", x + 10, y + 127},
                         {u"Beteiligte Helfer", x + 10, y + 133},
                         {u"Logopädin Frau Weber", x + 10, y + 139},
                         {u"1. Sonderpädagoge", x + 10, y + 146},
                         {u"Frau Klein", x + 10, y + 153},
                         {u"2. Sonderpädagoge", x + 51, y + 146},
                         {u"Herr Groß", x + 51, y + 153},
                         {u"Schulleiter", x + 90, y + 146},
                         {u"Frau Lange", x + 90, y + 153},
                         {u"Klasse", x + 120, y + 146},
                         {u"5b", x + 120 + 6, y + 153, true},
                         {u"Schuljahr", x + 139, y + 146},
                         {u"2021/22-1", x + 138 + 10.5, y + 153, true},
                         {u"Kindergarten", x + 10, y + 160},
                         {u"Kita Sonnenschein", x + 10, y + 166},
                         {u"Beginn Schulpflicht", x + 114, y + 160},
                         {u"2018", x + 119 + 10.5, y + 166, true},
                         {u"Ende Schulpflicht", x + 152, y + 160},
                         {u"2028", x + 153 + 10.5, y + 166, true},
                         {u"Besondere Maßnahmen", x + 10, y + 173},
                         {u"Schulbegleitung", x + 10, y + 179},
                         {u"wichtige Daten(Medikamente)", x + 10, y + 185},
                         {u"Ritalin", x + 10, y + 191},
                         {u"Testergebnisse", x + 10, y + 197},
                         {u"CFT-20", x + 10, y + 203},
                         {u"erstellt am", x + 2, 297 - 5 - 7 + 1},
                     });
    // The three telephone numbers on one line, the three test results on three.
    const pdftext::Page &page1 = pages[0];
    EXPECT_NEAR(page1.find(u"0231-333"_s).top(), y + 54, TOLERANCE_MM);
    const double line = page1.find(u"HSP-5"_s).top() - page1.find(u"CFT-20"_s).top();
    EXPECT_GT(line, 3.5);
    EXPECT_NEAR(page1.find(u"ELFE-2"_s).top(), y + 203 + 2 * line, TOLERANCE_MM);
    EXPECT_NEAR(page1.find(u"HSP-5"_s).left(), x + 10, TOLERANCE_MM);

    // Page 2: the header again, the table captions and the footer.
    expectPlacements(pages[1],
                     {
                         {u"Astrid-Lindgren-Schule", x + 9, 10},
                         {u"SPJ", x + 0, STAMM_PAGE2_TOP + 12},
                         {u"Schuljahr", x + 8, STAMM_PAGE2_TOP + 12},
                         {u"Klasse", x + 25, STAMM_PAGE2_TOP + 12},
                         {u"1. K-Lehrer", x + 39, STAMM_PAGE2_TOP + 12},
                         {u"2. K-Lehrer", x + 70, STAMM_PAGE2_TOP + 12},
                         {u"Schule", x + 97, STAMM_PAGE2_TOP + 12},
                         {u"Besonderheiten", x + 139, STAMM_PAGE2_TOP + 12},
                         {u"erstellt am", x + 2, 297 - 10 - 7 + 1},
                     });

    // Check boxes and grey value boxes, as laid out.
    QList<std::pair<QRectF, bool>> boxes;
    int greyBoxes = 0;
    for (const Item &item : prepared.pages[0].items) {
        if (const auto *box = std::get_if<CheckBoxItem>(&item))
            boxes.append({box->rectMm, box->checked});
        if (const auto *text = std::get_if<TextItem>(&item)) {
            if (text->fill == QColor(0xC0, 0xC0, 0xC0))
                ++greyBoxes;
            if (text->text == u"Lindenweg 7"_s) {
                EXPECT_EQ(text->rectMm, QRectF(x + 10, y + 54, 64, 13));
            }
            if (text->text == u"CFT-20\nHSP-5\nELFE-2"_s) {
                EXPECT_EQ(text->rectMm, QRectF(x + 10, y + 203, 162, 14));
            }
        }
    }
    EXPECT_EQ(boxes,
              (QList<std::pair<QRectF, bool>> {{QRectF(x + 168, y + 40, 5, 5), true},
                                               {QRectF(x + 136, y + 66, 5, 5), false}}));
    EXPECT_EQ(greyBoxes, 29); // every value but the two check boxes
}

TEST_F(StudentSheetsTest, SchoolYearHistoryListsTheStudentsRowsInIdOrder)
{
    addStammdaten(FULL_RECORD);
    struct Year
    {
        const char16_t *sbj, *schuljahr, *klasse, *lehrer1, *lehrer2, *schule, *besonderheiten;
    };
    // Stored in this order (the ID order), which is neither the order of SBJ nor of the years.
    const Year years[] = {
        {u"3", u"2019/20", u"3a", u"Frau Adler", u"Herr Berg", u"Nordschule", u"Wechsel"},
        {u"1", u"2017/18", u"1a", u"Frau Cremer", u"Herr Dahl", u"Westschule", u"Einschulung"},
        {u"2", u"2018/19", u"2a", u"Frau Ernst", u"Herr Falk", u"Ostschule", u"keine"},
        {u"4", u"2020/21", u"4a", u"Frau Gold", u"Herr Hahn", u"Südschule", u"Diagnostik"},
        {u"5", u"2021/22", u"5b", u"Frau Iser", u"Herr Jung", u"Lindenschule mit einem langen Namen",
         u"Besonderheiten über Zeilen, weil der Text länger ist"},
    };
    for (const Year &year : years)
        insert(u"SCHULJAHRE"_s,
               {{u"SBJ"_s, QString::fromUtf16(year.sbj)},
                {u"SCHULJAHR"_s, QString::fromUtf16(year.schuljahr)},
                {u"KLASSE"_s, QString::fromUtf16(year.klasse)},
                {u"LEHRER1"_s, QString::fromUtf16(year.lehrer1)},
                {u"LEHRER2"_s, QString::fromUtf16(year.lehrer2)},
                {u"SCHULE"_s, QString::fromUtf16(year.schule)},
                {u"BESONDERHEITEN"_s, QString::fromUtf16(year.besonderheiten)}});
    // Another student's year is not printed.
    const int other = db.addStudent(u"Ben"_s, u"Anders"_s);
    insert(u"SCHULJAHRE"_s, {{u"SBJ"_s, u"9"_s}, {u"SCHULJAHR"_s, u"2015/16"_s}, {u"LEHRER1"_s, u"Fremd"_s}}, other);

    const QList<pdftext::Page> pages = toPdf(prepareStamm());
    ASSERT_EQ(pages.size(), 2);
    const pdftext::Page &page = pages[1];
    EXPECT_TRUE(page.find(u"Fremd"_s).isNull());
    const double x = LEFT;
    const double firstRow = STAMM_PAGE2_TOP + 18;
    for (int i = 0; i < 5; ++i) {
        const Year &year = years[i];
        const double top = firstRow + 11 * i + 3;
        SCOPED_TRACE(i);
        expectPlacements(page,
                         {
                             {year.sbj, x + 3, top, true},
                             {year.schuljahr, x + 7 + 9, top, true},
                             {year.klasse, x + 26 + 4, top, true},
                             {year.lehrer1, x + 36, top},
                             {year.lehrer2, x + 71, top},
                         });
        expectPlacements(page, {{year.schule, x + 97, top}});
        EXPECT_NEAR(page.find(QString::fromUtf16(year.besonderheiten).section(u' ', 0, 1)).top(), top, TOLERANCE_MM);
    }
    // The last row's notes take two lines in their column; the row ends under the second
    // (3 mm + two lines are more than its 11 mm), and the statement follows it.
    const double lastTop = firstRow + 11 * 4 + 3;
    const QRectF more = page.find(u"länger"_s);
    EXPECT_GT(more.left(), x + 139);
    EXPECT_LT(more.right(), x + 139 + 50);
    const double step = more.top() - lastTop;
    EXPECT_GT(step, 3.5);
    const QRectF statement = page.find(u"Im Schuljahr 2021/22-1"_s);
    ASSERT_FALSE(statement.isNull()) << page.text().toStdString();
    EXPECT_NEAR(statement.top(), lastTop + 2 * step + 9, TOLERANCE_MM);
    EXPECT_NEAR(statement.left(), x + 9, TOLERANCE_MM);
}

TEST_F(StudentSheetsTest, StatementNamesTheFocusesWithTheirLegalBasis)
{
    // One focus: the sentence takes two lines, the legal text stands at its place.
    addStammdaten({{u"FOERDERSCHWERPUNKT"_s, u"SQ"_s}});
    QList<pdftext::Page> pages = toPdf(prepareStamm());
    ASSERT_EQ(pages.size(), 2);
    const double summaryTop = STAMM_PAGE2_TOP + 18; // no school-year rows
    expectPlacements(pages[1],
                     {
                         {u"Im Schuljahr 2021/22-1 besteht nach §17, Abs. 1, AO-SF bei Anna Muster "
                          u"weiterhin Förderbedarf in den Förderschwerpunkten: Sprache.",
                          LEFT + 9, summaryTop + 9},
                         {u"Sonderpädagogischer Unterstützungsbedarf", LEFT + 9, summaryTop + 25},
                     });
    // The sentence's lines lie 10 report pixels (2.65 mm) further apart than Arial 12 pt's
    // own line height (4.9 mm).
    const double step = pages[1].find(u"Sprache."_s).top() - pages[1].find(u"Im Schuljahr"_s).top();
    EXPECT_NEAR(step, 4.87 + 2.65, 0.3);
    EXPECT_EQ(pages[1].count(u"Sonderpädagogischer Unterstützungsbedarf"_s), 1);

    // Three focuses: a longer sentence pushes the legal texts down; they follow in the
    // order of the codes, each once.
    Record record(db.database(), u"STAMMDATEN"_s);
    ASSERT_TRUE(testsupport::valueOf(record.loadByPair(student, pair.SCHULJAHR)));
    record.setValue(u"FOERDERSCHWERPUNKT", u"L ES SQ"_s);
    ASSERT_TRUE(record.post());
    pages = toPdf(prepareStamm());
    ASSERT_EQ(pages.size(), 2);
    const pdftext::Page &page = pages[1];
    const QRectF sentence = page.find(u"Im Schuljahr 2021/22-1 besteht nach §17, Abs. 1, AO-SF bei Anna Muster "
                                      u"weiterhin Förderbedarf in den Förderschwerpunkten: Lernen und Emotionale und "
                                      u"soziale Entwicklung und Sprache."_s);
    ASSERT_FALSE(sentence.isNull()) << page.text().toStdString();
    const QRectF lastWord = page.find(u"Sprache."_s);
    const QRectF law = page.find(u"Sonderpädagogischer Unterstützungsbedarf"_s);
    EXPECT_GT(law.top(), lastWord.bottom());
    EXPECT_GT(law.top(), summaryTop + 25);
    EXPECT_NEAR(law.left(), LEFT + 9, TOLERANCE_MM);
    const double lernen = page.find(u"Förderschwerpunkt Lernen gem."_s).top();
    const double es = page.find(u"Förderschwerpunkt Emotionale und soziale Entwicklung gem."_s).top();
    const double sprache = page.find(u"Förderschwerpunkt Sprache gem."_s).top();
    EXPECT_LT(lernen, es);
    EXPECT_LT(es, sprache);
    EXPECT_EQ(page.count(u"Sonderpädagogischer Unterstützungsbedarf"_s), 3);
}

struct FocusCase
{
    const char16_t *code;
    const char16_t *schwerpunkt;
    QList<int> laws; // 0 Lernen, 1 emotional and social development, 2 speech, in order
};

TEST(MasterDataFocus, NamesAndLegalTextsFollowTheCodes)
{
    const QString keys[] = {u"Förderschwerpunkt Lernen gem."_s,
                            u"Förderschwerpunkt Emotionale und soziale Entwicklung gem."_s,
                            u"Förderschwerpunkt Sprache gem."_s};
    const FocusCase cases[] = {
        {u"L", u"Lernen", {0}},
        {u"ES", u"Emotionale und soziale Entwicklung", {1}},
        {u"SQ", u"Sprache", {2}},
        {u"L ES", u"Lernen und Emotionale und soziale Entwicklung", {0, 1}},
        {u"L SQ", u"Lernen und Sprache", {0, 2}},
        {u"ES L", u"Emotionale und soziale Entwicklung und Lernen", {1, 0}},
        {u"ES SQ", u"Emotionale und soziale Entwicklung und Sprache", {1, 2}},
        {u"SQ L", u"Sprache und Lernen", {2, 0}},
        {u"SQ ES", u"Sprache und Emotionale und soziale Entwicklung", {2, 1}},
        {u"L ES SQ", u"Lernen und Emotionale und soziale Entwicklung und Sprache", {0, 1, 2}},
        {u"L SQ ES", u"Lernen und Sprache und Emotionale und soziale Entwicklung", {0, 2, 1}},
        {u"ES L SQ", u"Emotionale und soziale Entwicklung und Lernen und Sprache", {1, 0, 2}},
        {u"ES SQ L", u"Emotionale und soziale Entwicklung und Sprache und Lernen", {1, 2, 0}},
        {u"SQ L ES", u"Sprache und Lernen und Emotionale und soziale Entwicklung", {2, 0, 1}},
        {u"SQ ES L", u"Sprache und Emotionale und soziale Entwicklung und Lernen", {2, 1, 0}},
        // Anything else names no focus; the legal texts still follow the first letters.
        {u"LE", u"", {0}},
        {u"", u"", {}},
        {u"L  ES", u"", {0, 1}}, // two blanks: the second look finds a blank, the third ES
        {u"l", u"", {}},
        {u"L L", u"", {0, 0}},
        {u"ES ", u"", {1}},
        {u"E S", u"", {1, 2}},
        {u"X SQ", u"", {2}},
        {u"L ES SQ L", u"", {0, 1, 2}}, // three codes at most
    };
    for (const FocusCase &c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(schwerpunktOf(code), QString::fromUtf16(c.schwerpunkt));
        const QString gesetz = gesetzOf(code);
        QList<int> found;
        qsizetype from = 0;
        while (true) {
            qsizetype next = -1;
            int which = -1;
            for (int k = 0; k < 3; ++k) {
                const qsizetype at = gesetz.indexOf(keys[k], from);
                if (at >= 0 && (next < 0 || at < next)) {
                    next = at;
                    which = k;
                }
            }
            if (which < 0)
                break;
            found.append(which);
            from = next + 1;
        }
        EXPECT_EQ(found, c.laws);
        EXPECT_EQ(gesetz.count(u"Sonderpädagogischer Unterstützungsbedarf"_s), c.laws.size());
    }
    // The first two texts end with a line break, the speech text does not.
    EXPECT_TRUE(gesetzOf(u"L"_s).endsWith(u"Art sind.Bildungsgang: zieldifferent\r\n"_s));
    EXPECT_TRUE(gesetzOf(u"ES"_s).endsWith(u"erheblich gestört oder gefährdet ist.\r\n"_s));
    EXPECT_TRUE(gesetzOf(u"SQ"_s).endsWith(u"durch außerschulische Maßnahmen behoben werden kann."_s));
    EXPECT_EQ(gesetzOf(u"ES L"_s), gesetzOf(u"ES"_s) + gesetzOf(u"L"_s));
}

TEST_F(StudentSheetsTest, EmptyRecordPrintsEmptyBoxes)
{
    // No master-data record and no school years: both pages with captions only.
    const QList<pdftext::Page> pages = toPdf(prepareStamm());
    ASSERT_EQ(pages.size(), 2);
    for (const char16_t *caption : {u"Individueller Kalvio", u"Geburtsdatum", u"Testergebnisse", u"Vormund"})
        EXPECT_FALSE(pages[0].find(QString::fromUtf16(caption)).isNull()) << pages[0].text().toStdString();
    EXPECT_TRUE(pages[0].find(u"30.12.1899"_s).isNull());
    EXPECT_FALSE(pages[0].find(u"Anna Muster"_s).isNull());
    EXPECT_FALSE(pages[1].find(u"Besonderheiten"_s).isNull());
    EXPECT_FALSE(pages[1].find(u"weiterhin Förderbedarf in den Förderschwerpunkten: ."_s).isNull())
        << pages[1].text().toStdString();
    EXPECT_TRUE(pages[1].find(u"Sonderpädagogischer"_s).isNull());

    // A record without a birth date prints an empty box, too.
    addStammdaten({{u"FOERDERSCHWERPUNKT"_s, u"SQ"_s}});
    const QList<pdftext::Page> again = toPdf(prepareStamm());
    ASSERT_EQ(again.size(), 2);
    EXPECT_TRUE(again[0].find(u"30.12.1899"_s).isNull());
    EXPECT_FALSE(again[1].find(u"Förderschwerpunkten: Sprache."_s).isNull());
}

// ----- child-environment analysis -----

struct SectionPlace
{
    const char16_t *caption;
    double captionTop;
    double textTop;
    QString column;
};

const SectionPlace SECTIONS[] = {
    {u"Familie (u.a. Herkunft, Sprache, Religion, Rollenverteilung...)", 11, 20, u"FAMILIE2"_s},
    {u"Wohnsituation etc.", 50, 59, u"WOHNSITUATION2"_s},
    {u"Zusammenarbeit mit den Eltern", 86, 94, u"ZUSAMMENARBEIT2"_s},
    {u"Freizeit etc.", 116, 125, u"FREIZEIT2"_s},
    {u"außerschulische Förderung", 150, 158, u"FOERDERUNG_AS2"_s},
    {u"Testergebnisse", 185, 194, u"TESTERGEBNIS2"_s},
};

// A text of exactly length characters: numbered words prefix1, prefix2, … (*words of them),
// filled up to the length by one word of z's.
QString numberedText(const QString &prefix, int length, int *words)
{
    QString text;
    int n = 0;
    while (text.size() + prefix.size() + 6 < length)
        text += prefix + QString::number(++n) + u' ';
    *words = n;
    return text + QString(length - text.size(), u'z');
}

// The logo frame of both forms reaches past the right margin. A logo stays inside the
// printable area: it stands against the right margin (200 mm), keeps its aspect and is not
// cut at the paper's edge; a wide one fills the room from the frame's left edge to the margin.
TEST_F(StudentSheetsTest, LogoStaysInsideThePrintableArea)
{
    addStammdaten({{u"STUFE"_s, u"Unterstufe"_s}});
    insert(u"UMFELD"_s, {{u"SCHULJAHR"_s, pair.SCHULJAHR}, {u"FAMILIE2"_s, u"Familie"_s}});
    const struct
    {
        const char *form;
        double frameLeft; // of the logo's frame, on the page
        std::function<PreparedReport()> prepare;
    } forms[] = {
        {"Stammblatt", LEFT + 148, [this] { return prepareStamm(); }},
        {"Kind-Umfeld-Analyse", LEFT + 151, [this] { return prepareUmfeld(); }},
    };
    const struct
    {
        const char *logo;
        QSize pixels;
        bool fillsTheRoom; // else 24 mm wide, as high as the frame
    } logos[] = {
        {"breit", QSize(600, 100), true},
        {"quadratisch", QSize(100, 100), false},
    };
    for (const auto &logo : logos) {
        QImage picture(logo.pixels, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        const QString file = db.folder().file(QString::fromLatin1(logo.logo) + u".png"_s);
        ASSERT_TRUE(picture.save(file));
        settings.LOGO = file;
        for (const auto &form : forms) {
            SCOPED_TRACE(std::string(form.form) + " " + logo.logo);
            const PreparedReport prepared = form.prepare();
            const QString pdf = db.folder().file(u"logo%1.pdf"_s.arg(++printed));
            ASSERT_TRUE(testsupport::succeeded(writePdf(prepared, pdf)));
            const QImage page = pdftext::render(pdf, 1, 100, db.folder().file(u"logo"_s));
            ASSERT_FALSE(page.isNull());
            const double pixelsPerMm = page.width() / 210.0;
            double left = 1e9;
            double right = -1;
            for (int y = 0; y < int(40 * pixelsPerMm); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QRgb c = page.pixel(x, y);
                    if (qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60) {
                        left = std::min(left, x / pixelsPerMm);
                        right = std::max(right, (x + 1) / pixelsPerMm);
                    }
                }
            ASSERT_GE(right, 0) << "no logo printed";
            EXPECT_NEAR(right, 200, TOLERANCE_MM);
            EXPECT_NEAR(right - left, logo.fillsTheRoom ? 200 - form.frameLeft : 24, TOLERANCE_MM);
            EXPECT_FALSE(pdftext::read(pdf).value(0).find(u"Astrid-Lindgren-Schule"_s).isNull());
        }
    }
}

TEST_F(StudentSheetsTest, EnvironmentAnalysisPrintsEveryObjectAtItsPlace)
{
    Values texts;
    for (const SectionPlace &s : SECTIONS)
        texts.append({s.column, u"Text "_s + s.column});
    insert(u"UMFELD"_s, Values {{u"SCHULJAHR"_s, pair.SCHULJAHR}} + texts);
    insert(u"LEBENSLAUF"_s, {{u"ALTER_"_s, u"3"_s}, {u"EREIGNIS"_s, u"Kita"_s}, {u"MASSNAHME"_s, u"Frühförderung"_s}});
    insert(u"LEBENSLAUF"_s,
           {{u"ALTER_"_s, u"6"_s},
            {u"EREIGNIS"_s,
             u"Einschulung in die Grundschule am Ort, dort Schwierigkeiten beim "
             u"Lesen und Schreiben von Anfang an"_s},
            {u"MASSNAHME"_s, u"AO-SF"_s}});
    insert(u"LEBENSLAUF"_s,
           {{u"ALTER_"_s, u"9"_s}, {u"EREIGNIS"_s, u"Wechsel"_s}, {u"MASSNAHME"_s, u"Förderschule"_s}});
    settings.ERSTELLT_AM = true;

    const PreparedReport prepared = prepareUmfeld();
    const QList<pdftext::Page> pages = toPdf(prepared);
    ASSERT_EQ(pages.size(), 2);
    const double x = LEFT;
    const double y = UMFELD_BAND_TOP;
    expectPlacements(pages[0],
                     {
                         {u"Astrid-Lindgren-Schule", x + 9, 5},
                         {u"Kind-Umfeld-Analyse Anna Muster 2021/22-1", x + 3, y + 1},
                         {u"erstellt am", x + 1, 297 - 5 - 6 + 1},
                     });
    for (const SectionPlace &s : SECTIONS) {
        SCOPED_TRACE(s.column.toStdString());
        expectPlacements(pages[0], {{s.caption, x + 3, y + s.captionTop}});
        const QRectF body = pages[0].find(u"Text "_s + s.column);
        EXPECT_NEAR(body.left(), x + 3, TOLERANCE_MM);
        EXPECT_NEAR(body.top(), y + s.textTop, TOLERANCE_MM);
    }
    const double top2 = UMFELD_PAGE2_TOP;
    expectPlacements(pages[1],
                     {
                         {u"Tabellarischer Lebenslauf", x + 10 + 85.5, top2 + 10, true},
                         {u"Alter", x + 3, top2 + 18},
                         {u"Ereignis / Problem", x + 22, top2 + 18},
                         {u"Maßnahme", x + 102, top2 + 18},
                         {u"3", x + 3 + 9.5, top2 + 29, true},
                         {u"Kita", x + 22, top2 + 29},
                         {u"Frühförderung", x + 102, top2 + 29},
                         {u"6", x + 3 + 9.5, top2 + 34, true},
                         {u"Einschulung", x + 22, top2 + 34},
                         {u"AO-SF", x + 102, top2 + 34},
                         {u"erstellt am", x + 1, 297 - 10 - 6 + 1},
                     });
    // The second row grew with its two-line event; the third starts below it.
    const double grown = pages[1].find(u"Wechsel"_s).top() - (top2 + 34);
    EXPECT_GT(grown, 8);
    EXPECT_NEAR(pages[1].find(u"Förderschule"_s, 1).top(), top2 + 34 + grown, TOLERANCE_MM);

    // The cells of a row are framed and all as tall as its tallest.
    QList<TextItem> cells;
    for (const Item &item : prepared.pages[1].items)
        if (const auto *text = std::get_if<TextItem>(&item))
            if (text->frame.visible && text->rectMm.top() >= top2 + 29 - 1e-6)
                cells.append(*text);
    ASSERT_EQ(cells.size(), 9);
    for (int row = 0; row < 3; ++row) {
        const double height = cells[3 * row].rectMm.height();
        EXPECT_GE(height, 5 - 1e-6);
        for (int c = 1; c < 3; ++c) {
            EXPECT_NEAR(cells[3 * row + c].rectMm.height(), height, 1e-6) << row;
            EXPECT_NEAR(cells[3 * row + c].rectMm.top(), cells[3 * row].rectMm.top(), 1e-6) << row;
        }
    }
    EXPECT_NEAR(cells[3].rectMm.height(), grown, TOLERANCE_MM);
}

struct LongTextCase
{
    const char *what;
    QList<int> full; // sections whose text has 3,000 characters; the others are short
    int pages;
};

TEST_F(StudentSheetsTest, LongEnvironmentTextsFlowOverPagesWithoutLosingALine)
{
    const LongTextCase cases[] = {
        {"the last text over two pages", {5}, 2},
        {"every text at full length", {0, 1, 2, 3, 4, 5}, 4},
    };
    for (const LongTextCase &c : cases) {
        SCOPED_TRACE(c.what);
        QSqlQuery(db.database()).exec(u"DELETE FROM UMFELD"_s);
        Values texts;
        QList<QPair<QString, int>> wordsOf; // prefix and word count of every long text
        for (int i = 0; i < 6; ++i) {
            const QString prefix = u"W%1x"_s.arg(i);
            int words = 0;
            const QString content = c.full.contains(i) ? numberedText(prefix, 3000, &words) : u"kurz"_s;
            ASSERT_TRUE(!c.full.contains(i) || content.size() == 3000);
            texts.append({SECTIONS[i].column, content});
            if (c.full.contains(i))
                wordsOf.append({prefix, words});
        }
        insert(u"UMFELD"_s, Values {{u"SCHULJAHR"_s, pair.SCHULJAHR}} + texts);

        const QList<pdftext::Page> pages = toPdf(prepareUmfeld());
        ASSERT_EQ(pages.size(), c.pages);
        // Every word once, in reading order, inside the body of its sheet.
        for (const auto &[prefix, words] : wordsOf) {
            int lastPage = 0;
            QPointF last(0, 0);
            double lastRight = 0;
            double rightEdge = 0;
            for (int n = 1; n <= words; ++n)
                for (const pdftext::Page &page : pages)
                    rightEdge = std::max(rightEdge, page.find(prefix + QString::number(n)).right());
            EXPECT_NEAR(rightEdge, LEFT + 3 + 180, 1.5);
            for (int n = 1; n <= words; ++n) {
                const QString word = prefix + QString::number(n);
                int found = 0;
                for (int p = 0; p < pages.size(); ++p) {
                    const QRectF r = pages[p].find(word);
                    if (r.isNull())
                        continue;
                    found += pages[p].count(word);
                    const bool later = p > lastPage || r.top() > last.y() + 1
                        || (qAbs(r.top() - last.y()) <= 1 && r.left() > last.x());
                    EXPECT_TRUE(later) << word.toStdString();
                    // The last line before a page's end is justified like the lines above it:
                    // it ends at the right edge of the text's other full lines.
                    if (p > lastPage && n > 1) {
                        EXPECT_NEAR(lastRight, rightEdge, 0.2) << word.toStdString();
                    }
                    lastRight = r.right();
                    EXPECT_GE(r.top(), UMFELD_BAND_TOP - TOLERANCE_MM) << word.toStdString();
                    EXPECT_LE(r.bottom(), UMFELD_BODY_BOTTOM + TOLERANCE_MM) << word.toStdString();
                    lastPage = p;
                    last = r.topLeft();
                }
                ASSERT_EQ(found, 1) << word.toStdString();
            }
        }
        // The header repeats on the continuation sheets; the life history follows the texts on
        // the last one.
        for (const pdftext::Page &page : pages)
            EXPECT_FALSE(page.find(u"Astrid-Lindgren-Schule"_s).isNull());
        EXPECT_FALSE(pages.last().find(u"Tabellarischer Lebenslauf"_s).isNull());
        for (int p = 0; p + 1 < pages.size(); ++p)
            EXPECT_TRUE(pages[p].find(u"Tabellarischer Lebenslauf"_s).isNull()) << p;
    }
}

// The life history does not take a sheet of its own for a few rows: behind texts that go on
// over a second sheet it follows them there, its heading with its first row. Where the
// heading would fit but not its first row, both begin the next sheet; after texts that stay
// on their sheet it begins a sheet of its own as always.
TEST_F(StudentSheetsTest, LifeHistoryFollowsTheTextsAndKeepsItsHeadingWithItsFirstRow)
{
    const auto setTexts = [&](int length, int rows, int *words) {
        QSqlQuery(db.database()).exec(u"DELETE FROM UMFELD"_s);
        QSqlQuery(db.database()).exec(u"DELETE FROM LEBENSLAUF"_s);
        insert(u"UMFELD"_s,
               {{u"SCHULJAHR"_s, pair.SCHULJAHR},
                {u"TESTERGEBNIS2"_s, length ? numberedText(u"Wort"_s, length, words) : u"kurz"_s}});
        for (int r = 1; r <= rows; ++r)
            insert(u"LEBENSLAUF"_s, {{u"ALTER_"_s, u"6"_s}, {u"EREIGNIS"_s, u"Einschulung%1"_s.arg(r)}});
    };
    // A last text that leaves room on its second sheet for the heading (29 mm) but not for
    // the heading and a row (5 mm more): found by lengthening it a line at a time.
    int fullButForTheHeading = 0;
    for (int length = 3000; length < 9000 && !fullButForTheHeading; length += 60) {
        int words = 0;
        setTexts(length, 0, &words);
        const PreparedReport prepared = prepareUmfeld();
        for (const Item &item : prepared.pages.last().items)
            if (const auto *t = std::get_if<TextItem>(&item);
                t && t->name == u"Lebenslauf"_s && prepared.pages.size() == 2) {
                const double room = UMFELD_BODY_BOTTOM - (t->rectMm.top() - 10);
                if (room >= 29 && room < 29 + 5)
                    fullButForTheHeading = length;
            }
    }
    ASSERT_GT(fullButForTheHeading, 0);

    const struct
    {
        const char *what;
        int length; // of the last text (0: short)
        int rows;
        int pages;
        int headingPage; // from 1
    } cases[] = {
        {"short texts", 0, 1, 2, 2},
        {"the last text over two sheets, one row", 3000, 1, 2, 2},
        {"the second sheet full but for the heading", fullButForTheHeading, 1, 3, 3},
        {"the second sheet full but for the heading, no rows", fullButForTheHeading, 0, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int words = 0;
        setTexts(c.length, c.rows, &words);
        const QList<pdftext::Page> pages = toPdf(prepareUmfeld());
        ASSERT_EQ(pages.size(), c.pages);
        const int at = c.headingPage - 1;
        const QRectF heading = pages[at].find(u"Tabellarischer Lebenslauf"_s);
        ASSERT_FALSE(heading.isNull()) << pages[at].text().toStdString();
        for (int p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages[p].count(u"Tabellarischer Lebenslauf"_s), p == at ? 1 : 0) << p;
        if (c.rows) {
            const QRectF row = pages[at].find(u"Einschulung1"_s);
            ASSERT_FALSE(row.isNull()) << pages[at].text().toStdString();
            EXPECT_GT(row.top(), heading.bottom());
        }
        // Every word of the texts once, none below the heading.
        for (int n = 1; n <= words; ++n) {
            int found = 0;
            for (int p = 0; p < pages.size(); ++p) {
                const QRectF word = pages[p].find(u"Wort%1"_s.arg(n));
                found += pages[p].count(u"Wort%1"_s.arg(n));
                if (!word.isNull() && p == at) {
                    EXPECT_LT(word.bottom(), heading.top()) << n;
                }
            }
            ASSERT_EQ(found, 1) << n;
        }
    }
}

TEST_F(StudentSheetsTest, EnvironmentWithoutRecordOrLifeHistoryPrintsCaptionsOnly)
{
    const PreparedReport prepared = prepareUmfeld();
    const QList<pdftext::Page> pages = toPdf(prepared);
    ASSERT_EQ(pages.size(), 2);
    for (const SectionPlace &s : SECTIONS)
        EXPECT_FALSE(pages[0].find(QString::fromUtf16(s.caption)).isNull()) << s.column.toStdString();
    expectPlacements(pages[1], {{u"Alter", LEFT + 3, UMFELD_PAGE2_TOP + 18}});
    int framed = 0;
    for (const Item &item : prepared.pages[1].items)
        if (const auto *text = std::get_if<TextItem>(&item))
            framed += text->frame.visible ? 1 : 0;
    EXPECT_EQ(framed, 3); // the caption row only
}

// The continued analysis reaches the other outputs whole: the RTF file holds every word once,
// read back by unrtf, and the preview shows every sheet.
TEST_F(StudentSheetsTest, ContinuedAnalysisReachesRtfAndPreview)
{
    int words = 0;
    insert(u"UMFELD"_s,
           {{u"SCHULJAHR"_s, pair.SCHULJAHR}, {u"TESTERGEBNIS2"_s, numberedText(u"Wort"_s, 3000, &words)}});
    const PreparedReport prepared = prepareUmfeld();
    ASSERT_EQ(prepared.pages.size(), 2);

    const QString rtf = db.folder().file(u"analyse.rtf"_s);
    ASSERT_TRUE(testsupport::succeeded(writeRtf(prepared, rtf)));
    QProcess unrtf;
    unrtf.start(u"unrtf"_s, {u"--html"_s, u"--nopict"_s, rtf});
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    ASSERT_EQ(unrtf.exitCode(), 0);
    QTextDocument document;
    document.setHtml(QString::fromUtf8(unrtf.readAllStandardOutput()));
    const QStringList read = document.toPlainText().split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    QStringList numbered;
    for (const QString &word : read)
        if (word.startsWith(u"Wort"_s))
            numbered.append(word);
    QStringList expected;
    for (int n = 1; n <= words; ++n)
        expected.append(u"Wort%1"_s.arg(n));
    EXPECT_EQ(numbered, expected);

    PreviewWindow preview;
    preview.setReport(prepared);
    EXPECT_EQ(preview.pageCount(), 2);
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), 1);
}

} // namespace
