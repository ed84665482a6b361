#include "reports/SupplementSheet.h"

#include "base/DatabaseFailure.h"
#include "base/FileFolders.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "data/Record.h"
#include "reports/PrintConventions.h"
#include "reports/engine/TextLayout.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace report {

namespace {

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// clang-format off
// Zuverlässigkeit (ZUVERLAESSIGKEIT): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords ZUVERLAESSIGKEIT_WORDS[] = {
    {u"selten", u"unregelmäßig", u"zumeist regelmäßig", u"regelmäßig"},
    {u"unpünktlich", u"manchmal pünktlich", u"oft pünktlich", u"pünktlich"},
    {u"nicht", u"nicht vollständig", u"teilweise", u"vollständig"},
    {u"nicht", u"manchmal", u"zumeist", u"immer"},
    {u"keinen", u"zu wenig", u"oft", u"viel"},
    {u"nicht", u"manchmal", u"oft", u"stets"},
    {u"nicht", u"selten", u"oft", u"immer"},
    {u"kaum", u"nur mit Hilfe", u"häufig", u"zumeist"},
    {u"nicht", u"selten", u"zumeist", u"stets"},
    {u"nicht", u"manchmal", u"oft", u"jederzeit"},
};
// Mitarbeit (MITARBEIT): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords MITARBEIT_WORDS[] = {
    {u"kaum", u"gelegentlich", u"aktiv", u"sehr aktiv"},
    {u"selten", u"mitunter", u"häufig", u"konstant"},
    {u"wenig", u"manchmal", u"oft", u"immer"},
    {u"mit Unterstützung", u"teilweise", u"meistens", u"immer"},
    {u"keine eigenen", u"selten eigene", u"manchmal eigene", u"oft eigene"},
    {u"nur schwer", u"über einen kurzen Zeitraum", u"über einen bestimmten Zeitraum", u"über einen langen Zeitraum"},
    {u"noch nicht zuverlässig", u"manchmal zuverlässig", u"meist zuverlässig", u"zuverlässig"},
};
// Leistungsbereitschaft (LEISTUNG, when `STUFE` is not "Unterstufe" (ten items)): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords LEISTUNG_WORDS[] = {
    {u"je nach Stimmung", u"häufig", u"zumeist", u"immer"},
    {u"mit Zuspruch", u"häufig", u"zumeist", u"stets"},
    {u"je nach Motivation", u"mit Hilfe", u"überwiegend", u"immer"},
    {u"je nach Motivation", u"häufig", u"zumeist", u"immer"},
    {u"selten zu erarbeiten", u"mit Hilfe zu erarbeiten", u"mit wenig Hilfe zu erarbeiten", u"eigenständig zu erarbeiten"},
    {u"nicht", u"je nach Thema", u"mit Hilfe", u"gut"},
    {u"manchmal", u"teilweise", u"häufig", u"immer"},
    {u"Fortschritte kaum wahr", u"Fortschritte mit Hilfe wahr", u"Fortschritte teilweise wahr", u"Fortschritte wahr"},
    {u" und", u" und", u", benennt sie und", u", benennt sie und"},
    {u"mit Hilfe", u"manchmal", u"häufig", u"immer"},
};
// Leistungsbereitschaft (LEISTUNG, when `STUFE` is "Unterstufe" (six items)): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords LEISTUNG_UNTERSTUFE_WORDS[] = {
    {u"selten", u"je nach Stimmung", u"zumeist", u"immer"},
    {u"je nach Motivation", u"mit Hilfe", u"überwiegend", u"immer"},
    {u"selten", u"je nach Thema", u"mit Hilfe", u"zumeist"},
    {u"nicht wahr", u"selten wahr", u"meistens wahr", u"wahr"},
    {u"nicht", u"manchmal", u"oft", u"jederzeit"},
    {u"nie", u"mit Hilfe", u"oft", u"immer"},
};
// Frustrationstoleranz (TOLERANZ): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords TOLERANZ_WORDS[] = {
    {u"kaum", u"mit Hilfe", u"häufig", u"immer"},
    {u"schwer", u"häufig schwer", u"manchmal schwer", u"leicht"},
    {u"regelmäßig", u"mehrfach", u"teilweise", u"keine"},
    {u"regelmäßig", u"mehrfach", u"teilweise", u"keine"},
};
// Selbstständigkeit (SELBSTSTAENDIGKEIT): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords SELBSTSTAENDIGKEIT_WORDS[] = {
    {u"keine", u"nur mit Unterstützung", u"mit kleinen Hilfen", u"selbst"},
    {u"nicht in der Lage", u"selten in der Lage", u"mit Hilfe in der Lage", u"in der Lage"},
    {u"je nach Motivation", u"zumeist", u"häufig", u"immer"},
    {u"Hilfen ein, die eigentlich nicht benötigt werden", u"notwendige Hilfen zu wenig ein", u"nur notwendige Hilfen zum Teil ein", u"nur notwendige Hilfen ein"},
    {u"nicht", u"selten", u"manchmal", u"in der Regel"},
    {u"nicht", u"mit Hilfen", u"zum Teil", u"gut"},
    {u"nie", u"selten", u"nach Aufforderung", u"zumeist"},
    {u"nicht", u"selten", u"nur nach Anweisung", u"oft"},
};
// Kooperationsfähigkeit (KOOPERATION): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords KOOPERATION_WORDS[] = {
    {u"nicht", u"selten", u"häufig", u"immer"},
    {u"nicht", u"selten", u"häufig", u"immer"},
    {u"nicht", u"kaum", u"zumeist", u"stets"},
};
// Kommunikationsfähigkeit (KOMMUNIKATION): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords KOMMUNIKATION_WORDS[] = {
    {u"je nach Stimmungslage", u"weitestgehend", u"meist", u"immer"},
    {u"nicht immer", u"teilweise", u"größtenteils", u"stets"},
    {u"nicht immer", u"mitunter", u"häufig", u"gut"},
    {u"flüchtig", u"locker", u"gut", u"sehr gut"},
    {u"nach Aufforderung", u"manchmal", u"oft", u"gerne"},
    {u"mit viel Unterstützung", u"mit Unterstützung", u"meistens", u"immer"},
    {u"nicht sicher", u"ab und zu", u"überwiegend", u"zuverlässig"},
    {u"kaum", u"vereinzelt", u"meist", u"immer"},
};
// Regelverhalten (REGELVERHALTEN): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords REGELVERHALTEN_WORDS[] = {
    {u"teilweise", u"selten", u"meist", u"immer"},
    {u"kaum", u"manchmal", u"weitestgehend", u"stets"},
    {u", aber weniger in", u", aber nur vereinzelt in", u", zum Teil auch in", u" und in"},
    {u"selten", u"zum Teil", u"größtenteils", u"immer"},
    {u"mangelndes", u"in einzelnen Situationen", u"meist", u"ausnahmslos"},
};
// Konfliktverhalten (KONFLIKT): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords KONFLIKT_WORDS[] = {
    {u"nur mit Unterstützung", u"teilweise", u"meist", u"stets"},
    {u"nie", u"selten", u"häufig", u"immer"},
    {u"selten", u"manchmal", u"weitestgehend", u"immer"},
};
// Reflexionsfähigkeit (REFLEXION): the words of ratings 1 to 4 of FELDL1, FELDL2, …
constexpr GapWords REFLEXION_WORDS[] = {
    {u"nicht immer", u"manchmal", u"große", u"sehr große"},
    {u"selten", u"mit Unterstützung", u"weitestgehend", u"immer"},
    {u"im Ansatz über", u"über einige", u"über gute", u"über ein hohes Maß an"},
    {u"selten", u"manchmal", u"meistens", u"effektiv"},
};
// clang-format on

const QString UNTERSTUFE = u"Unterstufe"_s;

// The pronouns: the masculine forms for exactly "männlich", the feminine ones otherwise.
struct Pronoun
{
    std::u16string_view variable;
    std::u16string_view masculine;
    std::u16string_view feminine;
};

constexpr Pronoun PRONOUNS[] = {
    {u"GESCHLECHT1", u"Er", u"Sie"},
    {u"GESCHLECHT2", u"sein", u"ihr"},
    {u"GESCHLECHT3", u"seine", u"ihre"},
    {u"GESCHLECHT4", u"ihm", u"ihr"},
    {u"g5", u"er", u"sie"},
    {u"GESCHLECHT6", u"seinen", u"ihren"},
    {u"GESCHLECHT7", u"seines", u"ihres"},
};

// The paragraphs; a paragraph of two texts has a line break between them.
const QString ZUVERLAESSIGKEIT_TEXT =
    u"[SCHUELER] besucht die Schule [ZuFeld1] und [ZuFeld2]. [GESCHLECHT1] erledigt Aufgaben im Unterricht [ZuFeld3] und [ZuFeld4] gewissenhaft. [SCHUELER] legt [ZuFeld5] Wert auf Ordnung und Sorgfalt am Arbeitsplatz und geht mit Arbeitsmaterialien [ZuFeld6] angemessen um."_s
    + u"\n"_s
    + u"[SCHUELER] hat [GESCHLECHT2] Arbeitsmaterial [ZuFeld7] vollständig dabei und kann dieses [ZuFeld8] für Arbeitsprozesse im Unterricht organisieren. [SCHUELER] bearbeitet [GESCHLECHT3] Hausaufgaben [ZuFeld9] termingerecht. [GESCHLECHT1] übernimmt Pflichten [ZuFeld10] verantwortungsbewusst."_s;
const QString MITARBEIT_TEXT =
    u"[SCHUELER] beteiligt sich [MiFeld1] an Unterrichtsgesprächen und bereichert das Geschehen [MiFeld2] durch schriftliche und [MiFeld3] durch mündliche Beiträge. Es gelingt [GESCHLECHT4] [MiFeld4] Arbeitsprozesse zu beginnen und ergebnisorientiert zu beenden. [SCHUELER] bringt [MiFeld5] Ideen ein und setzt diese im Unterrichtskontext um. [GESCHLECHT1] kann sich Lerninhalte [MiFeld6] merken und abrufen. Bei Fachlehrern arbeitet [SCHUELER] [MiFeld7] mit."_s;
const QString LEISTUNG_TEXT =
    u"[SCHUELER] ist [LeFeld1] in der Lage, benötigte Arbeitsmaterialien zu organisieren, sowie die Arbeitsaufträge [LeFeld2] konzentriert und ausdauernd zu bearbeiten. Neuen Lerninhalten wendet [g5] sich [LeFeld3] offen zu. [GESCHLECHT1] ist [LeFeld4] daran interessiert, Lernstrategien zu entdecken und [LeFeld5]. Es gelingt [GESCHLECHT4] [LeFeld6], erworbene Lernstrategien und -inhalte in Übungen anzuwenden und [LeFeld7] auf offene Aufgaben zu übertragen. In Gesprächen nimmt [g5] eigene Schwächen und [LeFeld8][LeFeld9] arbeitet [LeFeld10] an diesen."_s;
const QString LEISTUNG_UNTERSTUFE_TEXT =
    u"[SCHUELER] ist [LeFeld1] in der Lage, Arbeitsaufträge konzentriert und ausdauernd zu bearbeiten. Neuen Lerninhalten wendet [g5] sich [LeFeld2] zu. Es gelingt [GESCHLECHT4] [LeFeld3], erworbene Lernstrategien und -inhalte in Übungen anzuwenden. In anschließenden Gesprächen nimmt [g5] eigene Schwächen und Fortschritte [LeFeld4], benennt sie [LeFeld5] und arbeitet [LeFeld6] an diesen."_s;
const QString TOLERANZ_TEXT =
    u"[SCHUELER] gelingt es [ToFeld1], mit Frustrationen angemessen umzugehen. Es fällt [GESCHLECHT4] [ToFeld2], in diesen Momenten ruhig zu bleiben. [GESCHLECHT1] zeigt [ToFeld3] Aggressionen gegenüber Mitmenschen. Gleichzeitig zeigt [G5] [ToFeld4] Aggressionen gegenüber Gegenständen."_s;
const QString SELBSTSTAENDIGKEIT_TEXT =
    u"[SCHUELER] kann sich [SeFeld1] Ziele setzen. [GESCHLECHT1] ist [SeFeld2], sie umzusetzen. "_s + u"\n"_s
    + u"[SCHUELER] geht Aufgabenstellungen [SeFeld3] an und fordert [SeFeld4]. [GESCHLECHT1] kann diese [SeFeld5] annehmen und [SeFeld6] umsetzen. [SCHUELER] kontrolliert [SeFeld7] [GESCHLECHT3] Arbeiten und Ergebnisse und verbessert sie [SeFeld8], wenn nötig. "_s;
const QString KOOPERATION_TEXT =
    u"Im Rahmen von Partner- und Gruppenarbeiten arbeitet [SCHUELER] [KooFeld1] mit, stellt eigene Bedürfnisse [KooFeld2] zurück und kann andere Perspektiven [KooFeld3] tolerieren."_s;
const QString KOMMUNIKATION_TEXT =
    u"[SCHUELER] ist [KomFeld1] freundlich und höflich. [GESCHLECHT1] verhält sich anderen Menschen gegenüber [KomFeld2] respektvoll und ist [KomFeld3] in der Lage, Kontakte zu [GESCHLECHT6] Mitmenschen aufzunehmen. [SCHUELER] ist [KomFeld4] in die Klassengemeinschaft integriert und [KomFeld5] bereit, Verantwortung für eine positive Atmosphäre in der Klasse zu übernehmen. Es gelingt [GESCHLECHT4] [KomFeld6], die eigene Meinung angemessen zu äußern und zu vertreten. Dabei beachtet [G5] [KomFeld7] die Gesprächsregeln und geht [KomFeld8] situationsgerecht auf [GESCHLECHT6] Gesprächspartner ein."_s;
const QString REGELVERHALTEN_TEXT =
    u"[SCHUELER] gelingt es [RegFeld1], die Regeln des sozialen Zusammenlebens zu akzeptieren. Bestehende Schul- und Klassenregeln kann [G5] [RegFeld2] in strukturierten[RegFeld3] offenen Situationen beachten. [GESCHLECHT1] ist [RegFeld4] in der Lage, die Regeln selbstgesteuert einzuhalten. Gegenüber Lehrkräften zeigt [G5] [RegFeld5] respektvolles Verhalten."_s;
const QString KONFLIKT_TEXT =
    u"[SCHUELER] ist [KonFeld1] in der Lage, Konflikte und Provokationen zu erkennen. [SCHUELER] kann diese [KonFeld2] gewaltfrei lösen. "_s
    + u"\n"_s + u"Es gelingt [GESCHLECHT4] zudem [KonFeld3] sich aus fremden Konflikten herauszuhalten."_s;
const QString REFLEXION_TEXT =
    u"[SCHUELER] zeigt [RefFeld1] Bereitschaft, Kritik bezüglich [GESCHLECHT7] Verhaltens und Handelns anzunehmen und umzusetzen. [GESCHLECHT1] ist [RefFeld2] in der Lage, Kritik sachlich und situationsangemessen zu äußern. [SCHUELER] verfügt [RefFeld3] Handlungsalternativen (kompromissbereit, kann nachgeben etc.) und kann Lösungen [RefFeld4] unterstützen."_s;

enum class Style { Title, Subtitle, Heading, Caption, Paragraph, Plain };

struct Placed
{
    std::u16string_view name;
    double left, top, width, height;
    Style style;
    QString text;
};

ReportObject place(const Placed &p)
{
    FontSpec font = arial(10);
    HAlign align = HAlign::Left;
    switch (p.style) {
    case Style::Title:
        font = arial(18);
        align = HAlign::Center;
        break;
    case Style::Subtitle:
        font = arial(14);
        align = HAlign::Center;
        break;
    case Style::Heading:
        font = arial(12, true);
        break;
    case Style::Caption:
        font = arial(11, true);
        break;
    case Style::Paragraph:
        align = HAlign::Justify;
        break;
    case Style::Plain:
        break;
    }
    ReportObject object = text(str(p.name), QRectF(p.left, p.top, p.width, p.height), p.text, font, align);
    // Remarks as long as their columns allow, and long names, take a smaller size before they
    // are cut.
    object.fitMinPointSize = READABLE_FLOOR_PT;
    return object;
}

QList<ReportObject> placeAll(std::initializer_list<Placed> table)
{
    QList<ReportObject> objects;
    for (const Placed &p : table)
        objects.append(place(p));
    return objects;
}

const QString SHORT_LINE = u"___________________"_s;

} // namespace

// clang-format off
const std::array<SheetArea, 10> SHEET_AREAS = {{
    {u"ZUVERLAESSIGKEIT", u"ZuFeld", ZUVERLAESSIGKEIT_WORDS, u"Arbeitsverhalten/Zuverlässigkeit"},
    {u"MITARBEIT", u"MiFeld", MITARBEIT_WORDS, u"Arbeitsverhalten/Mitarbeit"},
    {u"LEISTUNG", u"LeFeld", LEISTUNG_WORDS, u"Arbeitsverhalten/Leistungsbereitschaft"},
    {u"TOLERANZ", u"ToFeld", TOLERANZ_WORDS, u"Arbeitsverhalten/Frustrationstoleranz"},
    {u"SELBSTSTAENDIGKEIT", u"SeFeld", SELBSTSTAENDIGKEIT_WORDS, u"Arbeitsverhalten/Selbstständigkeit"},
    {u"KOOPERATION", u"KooFeld", KOOPERATION_WORDS, u"Sozialverhalten/Kooperationsfähigkeit"},
    {u"KOMMUNIKATION", u"KomFeld", KOMMUNIKATION_WORDS, u"Sozialverhalten/Kommunikationsfähigkeit"},
    {u"REGELVERHALTEN", u"RegFeld", REGELVERHALTEN_WORDS, u"Sozialverhalten/Regelverhalten"},
    {u"KONFLIKT", u"KonFeld", KONFLIKT_WORDS, u"Sozialverhalten/Konfliktverhalten"},
    {u"REFLEXION", u"RefFeld", REFLEXION_WORDS, u"Sozialverhalten/Reflexionsfähigkeit"},
}};
// clang-format on

std::span<const GapWords> sheetAreaWords(const SheetArea &area, const QString &stufe)
{
    if (area.table == u"LEISTUNG" && stufe == UNTERSTUFE)
        return LEISTUNG_UNTERSTUFE_WORDS;
    return area.words;
}

QString gapWord(const GapWords &words, const QVariant &rating)
{
    bool number = false;
    const int value = rating.toInt(&number);
    if (!number || value < 1 || value > 4)
        return {};
    return str(words[std::size_t(value - 1)]);
}

Report supplementSheetLayout(const QString &pfad)
{
    Report report(u"Beiblatt Zeugnis"_s);

    ReportPage first = ReportPage::a4Portrait(u"Page1"_s, 10);
    SchoolHeaderLayout header;
    header.heightMm = 32;
    header.nameRect = QRectF(10, 1, 133, 7);
    header.textName = u"Memo1"_s;
    header.textRect = QRectF(10, 10, 105, 16);
    header.pictureName = u"Picture1"_s;
    header.pictureRect = QRectF(150, 1, 59, 24);
    header.lineLeftMm = 0;
    header.lineTopMm = 29;
    header.lineLengthMm = 189;
    Band pageHeader = schoolHeaderBand(header, pfad);

    Band pageFooter = makeBand(u"PageFooter1"_s, BandKind::PageFooter, 5.3,
                               {text(u"Memo7"_s, QRectF(170, 0, 20, 5), u"[Page#]"_s, arial(10), HAlign::Right)});

    // clang-format off
    Band working = makeBand(u"ReportTitle1"_s, BandKind::Title, 212.3, placeAll({
        {u"Memo4", 45, 2, 91, 7, Style::Title, u"Arbeitsverhalten"_s},
        {u"Memo16", 45, 12, 91, 7, Style::Subtitle, u"- [STUFE] -"_s},
        {u"Memo36", 10, 22, 97, 5, Style::Heading, u"Name: [SCHUELERVOLL]"_s},
        {u"Memo37", 110, 22, 42, 5, Style::Heading, u"Schuljahr: [SCHULJAHR]"_s},
        {u"Memo3", 10, 31, 38, 5, Style::Caption, u"Zuverlässigkeit"_s},
        {u"Memo2", 10, 38, 170, 26, Style::Paragraph, ZUVERLAESSIGKEIT_TEXT},
        {u"Memo6", 10, 66, 38, 5, Style::Caption, u"Mitarbeit"_s},
        {u"Memo5", 10, 72, 170, 21, Style::Paragraph, MITARBEIT_TEXT},
        {u"Memo10", 10, 94, 47, 5, Style::Caption, u"Leistungsbereitschaft"_s},
        {u"Memo9", 10, 100, 170, 27, Style::Paragraph, QString()},
        {u"Memo12", 10, 128, 44, 5, Style::Caption, u"Frustrationstoleranz"_s},
        {u"Memo11", 10, 136, 170, 17, Style::Paragraph, TOLERANZ_TEXT},
        {u"Memo14", 10, 157, 44, 5, Style::Caption, u"Selbstständigkeit"_s},
        {u"Memo13", 10, 165, 170, 23, Style::Paragraph, SELBSTSTAENDIGKEIT_TEXT},
        {u"Memo33", 10, 189, 44, 5, Style::Caption, u"Bemerkung"_s},
        {u"Memo32", 10, 195, 170, 17, Style::Paragraph, u"[BEMERKUNG1]"_s},
    }));
    working.objects.insert(4, place({u"Memo38", 154, 22, 27, 5, Style::Heading, u"Klasse: [KLASSE]"_s}));
    working.objects[4].hAlign = HAlign::Right;
    // clang-format on
    first.bands = {pageHeader, working, pageFooter};

    ReportPage second = ReportPage::a4Portrait(u"Page2"_s, 10);
    // clang-format off
    Band social = makeBand(u"ReportTitle2"_s, BandKind::Title, 277, placeAll({
        {u"Memo15", 46, 3, 91, 7, Style::Title, u"Sozialverhalten"_s},
        {u"Memo17", 46, 12, 91, 7, Style::Subtitle, u"- [STUFE] -"_s},
        {u"Memo19", 10, 20, 48, 5, Style::Caption, u"Kooperationsfähigkeit"_s},
        {u"Memo18", 10, 28, 170, 13, Style::Paragraph, KOOPERATION_TEXT},
        {u"Memo21", 10, 46, 51, 5, Style::Caption, u"Kommunikationsfähigkeit"_s},
        {u"Memo20", 10, 54, 170, 30, Style::Paragraph, KOMMUNIKATION_TEXT},
        {u"Memo23", 10, 85, 38, 5, Style::Caption, u"Regelverhalten"_s},
        {u"Memo22", 10, 93, 170, 19, Style::Paragraph, REGELVERHALTEN_TEXT},
        {u"Memo25", 10, 117, 38, 5, Style::Caption, u"Konfliktverhalten"_s},
        {u"Memo24", 10, 125, 170, 15, Style::Paragraph, KONFLIKT_TEXT},
        {u"Memo27", 10, 145, 38, 5, Style::Caption, u"Reflexionsfähigkeit"_s},
        {u"Memo26", 10, 153, 170, 20, Style::Paragraph, REFLEXION_TEXT},
        {u"Memo35", 10, 178, 44, 5, Style::Caption, u"Bemerkung"_s},
        {u"Memo34", 10, 186, 170, 17, Style::Paragraph, u"[BEMERKUNG2]"_s},
        {u"Memo28", 11, 215, 61, 6, Style::Plain, u"[SCHULE_ORT], den [UNTER_DATUM]"_s},
        {u"Memo29", 11, 235, 42, 13, Style::Plain, SHORT_LINE + u"\n  (Klassenlehrer / -in)"_s},
        {u"Memo30", 61, 235, 62, 13, Style::Plain, u"____________________________\n(Erziehungsberechtigte)"_s},
        {u"Memo31", 131, 235, 42, 13, Style::Plain, SHORT_LINE + u"\n   (Schüler / -in)"_s},
    }));
    // clang-format on
    second.bands = {social};

    report.pages = {first, second};
    return report;
}

Outcome<bool> fillSupplementSheet(Report &report, const QSqlDatabase &db, const Settings &settings,
                                  const CurrentPair &pair)
{
    Record stammdaten(db, u"STAMMDATEN"_s);
    if (const Outcome<bool> found = stammdaten.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR); !found)
        return found;

    // The gender as the student list shows it, not the half-year's copy.
    QSqlQuery student(db);
    student.setForwardOnly(true);
    student.prepare(u"SELECT GESCHLECHT FROM SCHUELER WHERE ID = ?"_s);
    student.addBindValue(pair.SCHUELER_ID);
    if (!student.exec())
        return databaseFailure<bool>(student.lastError());
    const bool male = student.next() && student.value(0).toString() == u"männlich";

    const SchoolHeader header = schoolHeader(settings, &stammdaten);
    setHeaderVariables(report, header);
    const QString stufe = stammdaten.value(u"STUFE").toString();
    report.setVariable(u"KLASSE"_s, header.KLASSE);
    report.setVariable(u"BEMERKUNG1"_s, stammdaten.value(u"BEMERKUNG1").toString());
    report.setVariable(u"BEMERKUNG2"_s, stammdaten.value(u"BEMERKUNG2").toString());
    report.setVariable(u"SCHULJAHR"_s, pair.SCHULJAHR);
    report.setVariable(u"STUFE"_s, stufe);
    report.setVariable(u"SCHUELERVOLL"_s, pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME);
    report.setVariable(u"SCHUELER"_s, pair.SCHUELER_VORNAME);
    report.setVariable(u"SCHULE_ORT"_s, settings.SCHULE_Ort);
    report.setVariable(u"UNTER_DATUM"_s, displayText(stammdaten.value(u"BEIBLATT_DATUM")));
    for (const Pronoun &pronoun : PRONOUNS)
        report.setVariable(str(pronoun.variable), str(male ? pronoun.masculine : pronoun.feminine));

    for (const SheetArea &area : SHEET_AREAS) {
        // Read from the database each time: the rating pages may have saved since.
        Record ratings(db, str(area.table));
        const Outcome<bool> found = ratings.loadByPair(pair.SCHUELER_ID, pair.SCHULJAHR);
        if (!found)
            return found;
        if (!found.value())
            return Outcome<bool>(false).addNote(missingAreasText({str(area.name)}));
        const std::span<const GapWords> words = sheetAreaWords(area, stufe);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const QString item = QString::number(i + 1);
            report.setVariable(str(area.prefix) + item, gapWord(words[i], ratings.value(QString(u"FELDL"_s + item))));
        }
    }

    if (ReportObject *leistung = report.findObject(u"Memo9"_s))
        leistung->text = stufe == UNTERSTUFE ? LEISTUNG_UNTERSTUFE_TEXT : LEISTUNG_TEXT;
    return true;
}

QString missingAreasText(const QStringList &names)
{
    if (names.size() == 1)
        return u"Bitte %1 ausfüllen"_s.arg(names.constFirst());
    return u"Bitte diese Bereiche ausfüllen:\n"_s + names.join(u'\n');
}

QString supplementSheetFileName(const CurrentPair &pair)
{
    return FileFolders::safeFileName(
        {u"Beiblatt"_s, pair.SCHUELER_VORNAME, pair.SCHUELER_NAME, pair.SCHULJAHR.left(7), pair.SCHULJAHR.mid(8)});
}

Outcome<std::optional<PreparedReport>> prepareSupplementSheet(const QSqlDatabase &db, const Settings &settings,
                                                              const Session &session, const CurrentPair &pair)
{
    using Sheet = Outcome<std::optional<PreparedReport>>;
    Report report = supplementSheetLayout(session.PFAD);
    const Outcome<bool> filled = fillSupplementSheet(report, db, settings, pair);
    if (!filled)
        return Sheet::failure(filled);
    if (!filled.value()) {
        Sheet none = std::optional<PreparedReport>();
        for (const QString &note : filled.notes())
            none.addNote(note);
        return none;
    }
    PreparedReport prepared = report.prepare();
    prepared.fileName = supplementSheetFileName(pair);
    return std::optional<PreparedReport>(std::move(prepared));
}

} // namespace report
