// The fixed catalogues of the eight speech-and-language competency grids, from "Phonetik I"
// to "Pragmatisch-kommunikative Ebene".
#include "grids/Catalogue.h"

namespace {

// The sound charts keep the look-alike symbols their sheets have always shown (∫, ϛ, χ, η for
// the sh, ich, ach and ng sounds), so screen and print match earlier years' sheets.

constexpr Catalogue Sprache1 = {
    .headings = {u"Phonetik I"},
    .columnHeadings = {u"", u"bilabial", u"", u"", u"labiodental"},
    .items = {{
        {u"Plosiv Fortis", u"Plosiv Lenis", u"Frikativ Fortis", u"Frikativ Lenis", u"Nasal", u"Lateral", u"Affrikat"},
        {u"p", u"b", u"", u"", u"m", u"", u"pf"},
        {u"p", u"b", u"", u"", u"m", u"", u"pf"},
        {u"p", u"", u"", u"", u"m", u"", u"pf"},
        {u"", u"", u"f", u"v"},
        {u"", u"", u"f", u"v"},
        {u"", u"", u"f"},
    }},
};

// Each inner list is one column read from top to bottom, and column 0 holds the row labels. The
// blanks in the column headings are spacing: "dentoalveolar" at index 1 stands over columns 1 to
// 3, and the two blanks after it push "palatoalveolar" to index 4, over columns 4 to 6. Inside a
// column a blank keeps its row empty, so in the first sound column "z" stays at index 3, level
// with "Frikativ Lenis"; dropping the blank before it would turn it into a Fortis sound.
constexpr Catalogue Sprache2 = {
    .headings = {u"Phonetik II"},
    .columnHeadings = {u"", u"dentoalveolar", u"", u"", u"palatoalveolar"},
    .items = {{
        {u"Plosiv Fortis", u"Plosiv Lenis", u"Frikativ Fortis", u"Frikativ Lenis", u"Nasal", u"Lateral", u"Affrikat"},
        {u"t", u"d", u"", u"z", u"n", u"l", u"ts"},
        {u"t", u"d", u"s", u"z", u"n", u"l", u"ts"},
        {u"t", u"", u"s", u"", u"n", u"l", u"ts"},
        {u"", u"", u"∫"},
        {u"", u"", u"∫"},
        {u"", u"", u"∫"},
    }},
};

// Only leading and inner blanks have to be written out, since entries left off the end of a column
// stay empty by default. "j" needs three blanks before it to reach row 3, "Frikativ Lenis", and
// nothing after it. In the fifth sound column "k", "g", "χ", a blank and "η" put the nasal at
// index 4, level with "Nasal".
constexpr Catalogue Sprache3 = {
    .headings = {u"Phonetik III"},
    .columnHeadings = {u"", u"palatal", u"", u"", u"velar"},
    .items = {{
        {u"Plosiv Fortis", u"Plosiv Lenis", u"Frikativ Fortis", u"Frikativ Lenis", u"Nasal", u"Lateral", u"Affrikat"},
        {u"", u"", u"", u"j"},
        {u"", u"", u"ϛ"},
        {u"", u"", u"ϛ"},
        {u"k", u"g"},
        {u"k", u"g", u"χ", u"", u"η"},
        {u"k", u"", u"χ", u"", u"η"},
    }},
};

// Column headings 8 and 9 of this chart lie outside its seven columns and are shown nowhere;
// they stay so that the catalogue still carries every entry it has always carried.
constexpr Catalogue Sprache4 = {
    .headings = {u"Phonetik IV"},
    .columnHeadings = {u"", u"uvular", u"", u"", u"unlok", u"", u"", u"Silbenstrukturen", u"Orofacialer Bereich"},
    .items = {{
        {u"Öffnungslaut", u"Nasal", u"Lateral", u"Vibrant", u"Affrikat"},
        {u"", u"", u"", u"R"},
        {u"", u"", u"", u"R"},
        {}, // no sound of these places is charted in a third column
        {u"h"},
        {u"KV", u"VK", u"KVK", u"KKV", u"KVKK", u"KKVK", u"KKVKK"},
        {u"Eingeschränkte Motorik der Sprechwerkzeuge (Lippen, Zunge, Gaumen)",
         u"Organische Veränderungen im Mund- und Gesichtsbereich", u"Kieferanomalien", u"Zahnbesonderheiten"},
    }},
};

// Unlike the sound charts, this catalogue has no label column: heading 0 belongs directly to
// column 0, and the rows of neighbouring columns have nothing to do with each other. The columns
// hold five, four and one entries, so no blanks are needed, and the columns after the third stay
// empty.
constexpr Catalogue Sprache5 = {
    .headings = {u"Phonologie"},
    .columnHeadings = {u"Wort und Silbenstruktur", u"Substitutionsprozesse", u"Harmonisierungsprozesse"},
    .items = {{
        {u"Auslassung unbetonter Silben", u"Vereinfachung mehrsilbiger Wörter", u"Auslassung finaler Konsonanten",
         u"Reduktion von Mehrfachkonsonanten", u"Auslassung initialer Konsonanten"},
        {u"Plosivierung", u"Frikativierung", u"Velarisierung", u"Alveolarisierung"},
        {u"Assimilation"},
    }},
};

// Six columns are filled, with one, three, four, six, three and two entries. Heading and column
// are matched by index alone, so a column inserted or moved here needs the same change in the
// headings.
constexpr Catalogue Sprache6 = {
    .headings = {u"Lexikalisch-semantische Ebene"},
    .columnHeadings = {u"Verhalten(wenn Wort fehlt)", u"Vermeidungsstrategien", u"Ersetzung von Wörtern durch",
                       u"Strategie - normale Entwicklung", u"Wortschatz", u"Klassifizierung/ Oberbegriffe"},
    .items = {{
        {u"Rückgriff auf Verständigungsmöglichkeiten der vorsprachlichen Kommunikation."},
        {u"Schweigen", u"Ausweichendes Verhalten", u"Ausweichende Antworten"},
        {u"Unspezifische Oberbegriffe", u"Andere Wörter des semantischen Feldes", u"Lautlich ähnliche Wörter",
         u"Umschreibungen"},
        {u"Kind fragt nach", u"Selbstkorrektur", u"Hörerinitiierte Korrekturen", u"Übernahme von Fremdkorrekturen",
         u"Eigenschöpfungen", u"Definitionen"},
        {u"Altersentsprechend (aktiv)", u"Altersentsprechend (passiv)", u"Wortfindung"},
        {u"Kann Klassifizierungsmerkmale finden", u"Verwendet Oberbegriffe"},
    }},
};

// Three plain lists of three, five and four entries, again paired with their headings by position.
constexpr Catalogue Sprache7 = {
    .headings = {u"Morphologie und Syntax"},
    .columnHeadings = {u"Morphologische Fähigkeiten", u"Syntaktische Fähigkeiten", u"Komplexe Syntax"},
    .items = {{
        {u"st-Markierung", u"Akkusativmarkierung", u"Dativmarkierung"},
        {u"Verbzweitstellung im Hauptsatz", u"Struktur: Subjekt-Prädikat-Objekt", u"Subjekt-Verb-Kongruenz",
         u"Gebrauch von Präpositionen", u"Gebrauch von Konjunktionen"},
        {u"Relativsatz", u"Indirekte Frage", u"Kausalsatz", u"Temporalsatz"},
    }},
};

// All seven columns carry a heading and entries here. Where a list wraps onto a new line, the
// comma at the line end matters: without it the compiler joins the two neighbouring literals into
// one entry without an error, and each later entry of that column moves up a row.
constexpr Catalogue Sprache8 = {
    .headings = {u"Pragmatisch-kommunikative Ebene"},
    .columnHeadings = {u"Sprechfreude I", u"Sprechfreude II", u"Kind schweigt", u"Stimmgebung", u"Redefluss I",
                       u"Redefluss II", u"Besonderheiten"},
    .items = {{
        {u"Kind nimmt Gesprächsangebote an", u"Kind reagiert auf Ansprache verbal",
         u"Kind reagiert auf Ansprache handelnd", u"Kind reagiert auf Ansprache nur mimisch-gestisch",
         u"Kind reagiert auf Ansprache nicht"},
        {u"Kind äußert sich spontan", u"Kind hält Blickkontakt beim Sprechen", u"Hält Sprecher-Hörerwechsel ein"},
        {u"Aus Schüchternheit", u"In bestimmten Situationen", u"Gegenüber bestimmten Personen",
         u"Regelmäßig wiederkehrend", u"Zeigt unbewegten Gesichts- und Körperausdruck"},
        {u"Lautstärke", u"Stimmlage", u"Stimmführung", u"Atemführung", u"Modulation"},
        {u"Wiederholung von Lauten und Silben", u"Wiederholung von Wörtern", u"Überhastetes Sprachtempo",
         u"Auslassung von Silben und Endungen", u"Dehnung von weniger als 1 Sekunde",
         u"Dehnung von mehr als einer Sekunde Dauer"},
        {u"Stille Pausen (Satzanfang oder im Satz)", u"Stille Pausen im Wort", u"Verspannungen/Mitbewegungen",
         u"Sprachliches Vermeidungsverhalten", u"Emotionale Beeinträchtigungen", u"Soziales Vermeidungsverhalten"},
        {u"Autistische Züge", u"Mutistische Züge", u"Störungsbewusstsein"},
    }},
};

} // namespace

// The catalogues have internal linkage, so other source files reach them through these functions.
// Each returns a reference to a constant with static storage duration: nothing is copied or has to
// be freed, the reference stays valid for the whole run, and since the data is a compile-time
// constant, it can be read even while other globals are being initialised.
const Catalogue &hole_Sprache1()
{
    return Sprache1;
}
const Catalogue &hole_Sprache2()
{
    return Sprache2;
}
const Catalogue &hole_Sprache3()
{
    return Sprache3;
}
// This catalogue has more column headings than columns, so a loop over the headings must not use
// the same index unchecked on the items.
const Catalogue &hole_Sprache4()
{
    return Sprache4;
}
const Catalogue &hole_Sprache5()
{
    return Sprache5;
}
const Catalogue &hole_Sprache6()
{
    return Sprache6;
}
const Catalogue &hole_Sprache7()
{
    return Sprache7;
}
const Catalogue &hole_Sprache8()
{
    return Sprache8;
}
