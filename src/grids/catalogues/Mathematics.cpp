// The fixed catalogue texts of the seven mathematics competency grids.

#include "grids/Catalogue.h"

namespace {

// One statement per line and never split, so that every text can be searched for and compared whole.
// clang-format off
constexpr Catalogue kMatheZR10 {
    .headings = { { u"Pränumerik", u"Zahlenraum bis 10" } },
    .columnHeadings = { {
        u"Visumotorische Koordination",
        u"Figur-Grund-Diskrimination",
        u"Wahrnehmung",
        u"Klassifikation/Seriation",
        u"Invarianz",
        u"Zählen",
        u"Menge-Zahl-Zuordnung",
        u"Zahlbeziehungen",
        u"Mengen-zerlegung",
        u"Addition und Subtraktion",
    } },
    .items = { {
        { {
            u"Ich kann Linien/Wege nachspuren.",
            u"Ich kann Formen/Figuren sauber ausmalen.",
            u"Ich kann Formen/Figuren sauber ausschneiden.",
            u"Ich kann mit Legeplättchen Figuren auslegen und aufkleben.",
        } },
        { {
            u"Ich kann einzelne Figuren in einem Gesamtbild erkennen und ausmalen.",
            u"Ich kann Bildausschnitte erkennen und in ein Gesamtbild einfügen.",
            u"Ich kann Abbildungen miteinander vergleichen und fehlende Teile ergänzen.",
        } },
        { {
            u"Ich kann Formen in unterschiedlichen Größen, Lagen erkennen, heraussuchen und anmalen.",
            u"Ich kann in einer vorgegebenen Reihe gleiche oder „falsche“ Figuren wiederfinden.",
            u"Ich kann Punktebilder erfassen und nachzeichnen.",
            u"Ich kann Lagebeziehungen von Gegenständen zueinander erkennen.",
            u"Ich kann links, rechts, oben und unten benennen.",
        } },
        { {
            u"Ich kann Klassifikationsmerkmale erkennen und Objekte zuordnen.",
            u"Ich kann gleichmächtige Mengen erkennen und markieren.",
            u"Ich kann Gegenstände nach der Größe ordnen.",
            u"Ich kann Muster nachlegen und fortsetzen.",
            u"Ich kann Bilder nach zeitlichem Aspekt ordnen.",
        } },
        { {
            u"Ich kann Mengen vergleichen und einzelne Elemente miteinander verbinden.",
            u"Ich kann die Gleichmächtigkeit zweier Mengen herstellen (durch Durchstreichen oder Ergänzen).",
            u"Ich kann gleichmächtige Mengen miteinander verbinden.",
        } },
        { {
            u"Ich kann automatisiert vorwärts und rückwärts zählen.",
            u"Ich kann unstrukturiert vorwärts und rückwärts zählen.",
            u"Ich kann Ziffern verschriftlichen.",
            u"Ich kann Zahlenreihen fortsetzen oder vervollständigen.",
            u"Ich kann Vorgänger und Nachfolger bestimmen.",
        } },
        { {
            u"Ich kann Mengenbilder mit passenden Zahlen verbinden.",
            u"Ich kann Mengen bündeln.",
            u"Ich kann strukturierte Mengenbilder simultan erfassen.",
        } },
        { {
            u"Ich kann Mengen nach „mehr“ und „weniger“ unterscheiden.",
            u"Ich kennen die Relationszeichen und setze sie bei Mengenvergleichen richtig ein.",
            u"Ich kann die Relationszeichen zwischen Zahlen richtig einsetzen.",
        } },
        { {
            u"Ich kann Punktmengen zerlegen.",
            u"Ich kann alle Zerlegungs-möglichkeiten finden und darstellen.",
            u"Ich kann Zahlen bis 10 zerlegen und die Teilmengen mit Zahlen benennen.",
        } },
        { {
            u"Ich kann Plus und Minus Aufgaben mit Punktebildern rechnen.",
            u"Ich kann bis zum Zehner ergänzen.",
            u"Ich kann Plus und Minus Aufgaben ohne Visualisierung rechnen (automatisiert).",
            u"Ich kenne die Kraft der 5 und nutze sie.",
            u"Ich nutze und löse Tausch-, Nachbar-, Umkehraufgaben.",
        } },
    } },
};

// Statements are tied to their column heading by position alone: the nth inner group of items
// belongs to the nth entry of columnHeadings. Here nine headings face nine groups of 6, 5, 6, 6,
// 6, 5, 6, 5 and 5 statements, 50 in total. Adding, removing or moving a column therefore means
// the same change at the same place in both lists. Nothing in the initialiser names the pairing,
// so a heading inserted without its group would still compile if the array has room, and every
// later heading would then stand over its neighbour's statements.
constexpr Catalogue kMatheZR100 {
    .headings = { { u"Zahlenraum bis 20", u"Zahlenraum bis 100" } },
    .columnHeadings = { {
        u"Zählen",
        u"Zahldarstellung",
        u"Zahlbeziehungen",
        u"Rechenoperationen",
        u"ZR bis 100 erfassen",
        u"Addition/Subtraktion ohne Zehnerübergang",
        u"Addition/Subtraktion mit Zehnerübergang",
        u"1 x 1",
        u"1 : 1",
    } },
    .items = { {
        { {
            u"Ich kann automatisiert vorwärts und rückwärts zählen.",
            u"Ich kann unstrukturiert vorwärts und rückwärts zählen.",
            u"Ich kann Zahlen schreiben und lesen.",
            u"Ich kann Zahlen am Zahlenstrahl und im 20er Feld einordnen.",
            u"Ich kann Vorgänger und Nachfolger bestimmen.",
            u"Ich kann in Schritten vorwärts/rückwärts zählen.",
        } },
        { {
            u"Ich kann Mengen legen.",
            u"Ich kann Mengen bündeln.",
            u"Ich kann Mengenbilder mit passenden Zahlen verknüpfen.",
            u"Ich kenne die Zehner – Einer – Struktur und kann daraus Zahlen ableiten.",
            u"Ich kann Mengen in der Vorstellung verändern.",
        } },
        { {
            u"Ich kann Mengen miteinander vergleichen.",
            u"Ich kann Relationszeichen richtig verwenden.",
            u"Ich kann Mengen verdoppeln und halbieren.",
            u"Ich kann Zahlen verdoppeln und halbieren.",
            u"Ich kann Zahlen nach dem Teil-Ganzes-Schema zerlegen.",
            u"Ich kenn die vier Aufgaben aus dem Teil-Ganzes-Schema und nutze sie für Rechenoperationen.",
        } },
        { {
            u"Ich kann Plusaufgaben ohne Zehnerübergang lösen.",
            u"Ich kann Minus-aufgaben ohne Zehnerübergang lösen.",
            u"Ich kann Zehneranalogien herstellen und damit Additions-/ Subtraktionsaufgaben lösen.",
            u"Ich nutze Zerlegungsstrategien und kann Plusaufgaben mit Zehnerübergang lösen.",
            u"Ich nutze Zerlegungsstrategien und kann Minusaufgaben mit Zehnerübergang lösen.",
            u"Ich nutze und löse Tausch-, Nachbar-, Umkehraufgaben.",
        } },
        { {
            u"Ich kann vorwärts und rückwärts zählen.",
            u"Ich kann in Schritten vorwärts und rückwärts zählen.",
            u"Ich kann Zahlen zerlegen, bündeln, lesen und schreiben.",
            u"Ich kann Zehner und Einer bestimmen und in eine Stellenwerttafel eintragen.",
            u"Ich kann Zahlen am Zahlenstrahl und im Hunderterfeld einordnen.",
            u"Ich kann Vorgänger/Nachfolger und Nachbarzehner bestimmen.",
        } },
        { {
            u"Ich kann Plusaufgaben ohne Zehnerübergang lösen.",
            u"Ich kann Minus-aufgaben ohne Zehnerübergang lösen.",
            u"Ich nutze Zehneranalogien, um Aufgaben zu lösen.",
            u"Ich kann Zahlen bis zum nächsten Zehner/Hunderter ergänzen.",
            u"Ich kann Tausch- und Umkehraufgaben finden und berechnen.",
        } },
        { {
            u"Ich kann Plusaufgaben mit Übergang bei den Einerzahlen rechnen.",
            u"Ich kann Minusaufgaben mit Übergang bei den Einerzahlen rechnen.",
            u"Ich kann Ergänzungsaufgaben lösen.",
            u"Ich nutze Zerlegungsstrategien und kann Plusaufgaben mit Übergang bei den Zehnerzahlen rechnen.",
            u"Ich nutze Zerlegungsstrategien und kann Minusaufgaben mit Übergang bei den Zehnerzahlen rechnen.",
            u"Ich kann Aufgaben bis 100 flexibel lösen.",
        } },
        { {
            u"Ich erkenne Aufgaben der wiederholten Addition und verbinde sie mit Malaufgaben.",
            u"Ich kann Abbildungen passende Malaufgaben zuordnen.",
            u"Ich beherrsche die Kernaufgaben (2er, 5er, 10er-Reihe).",
            u"Ich kann die Einmaleinsreihen automatisiert wiedergeben.",
            u"Ich kann Aufgaben des 1x1 flexibel lösen.",
        } },
        { {
            u"Ich kann Zusammenhänge zwischen Multiplikation und Division herstellen.",
            u"Ich kann Abbildungen passende Geteiltaufgaben zuordnen.",
            u"Ich beherrsche die Kernaufgaben.",
            u"Ich kann die Geteiltreihen automatisiert wiedergeben.",
            u"Ich kann Aufgaben des 1:1 flexibel lösen.",
        } },
    } },
};

// Column headings are not unique here: "Addition/Subtraktion" stands at index 2 and again at index
// 5, "Multiplikation/Division" at index 3 and again at index 6, once for each number range. A
// lookup by heading text that stops at the first match would always land in the range up to 1.000,
// so columns have to be addressed by index. Statements repeat as well: "Ich kann Zahlen
// vergleichen und der Größe nach sortieren." is the last row of column 0 and the fourth of column
// 4, and the five statements of column 1 equal those of the second column in kMatheZR100.
constexpr Catalogue kMatheZR1000 {
    .headings = { { u"Zahlenraum bis 1.000", u"Zahlenraum bis 1.000.000" } },
    .columnHeadings = { {
        u"Orientierung im ZR",
        u"Zahlendarstellung",
        u"Addition/Subtraktion",
        u"Multiplikation/Division",
        u"ZR bis 1.000.000 erfassen",
        u"Addition/Subtraktion",
        u"Multiplikation/Division",
    } },
    .items = { {
        { {
            u"Ich kann Zahlen lesen und schreiben, zerlegen, bündeln und darstellen (HZE).",
            u"Ich kann Zahlen am Zahlenstrahl und im Tausenderfeld einordnen.",
            u"Ich kann Vorgänger, Nachfolger und Nachbarzehner /-hunderter bestimmen.",
            u"Ich kann Zahlen vergleichen und der Größe nach sortieren.",
        } },
        { {
            u"Ich kann Mengen legen.",
            u"Ich kann Mengen bündeln.",
            u"Ich kann Mengenbilder mit passenden Zahlen verknüpfen.",
            u"Ich kenne die Zehner – Einer – Struktur und kann daraus Zahlen ableiten.",
            u"Ich kann Mengen in der Vorstellung verändern.",
        } },
        { {
            u"Ich kann Plusaufgaben ohne Übergang.",
            u"Ich kann Minusaufgaben ohne Übergang.",
            u"Ich kann Zahlen bis 1000 ergänzen.",
            u"Ich kann halbschriftliche Strategien anwenden (+).",
            u"Ich kann halbschriftliche Strategien anwenden (-).",
            u"Ich kann die schriftliche Addition.",
            u"Ich kann die schriftliche Subtraktion.",
        } },
        { {
            u"Ich erkenne und nutze die Zusammenhänge zwischen dem kleinen 1x1 und 10er/100er/1000er Zahlen.",
            u"Ich kann die Aufgaben des 10er/ 100er /1000er Einmaleins flexibel lösen.",
            u"Ich erkenne und nutze die Zusammenhänge zwischen dem kleinen 1:1 und 10er/100er/1000er Zahlen.",
            u"Ich kann Divisionsaufgaben mit 10er/ 100er/ 1000er Zahlen flexibel lösen.",
            u"Ich kann Divisionsaufgaben mit Rest.",
        } },
        { {
            u"Ich kann Zahlen lesen und schreiben, zerlegen, bündeln und im Stellenwertsystem erfassen (M HT ZT T H Z E).",
            u"Ich kann Zahlen am Zahlenstrahl einordnen.",
            u"Ich kann Vorgänger, Nachfolger und Nachbarzehner /-hunderter/ -tausender bestimmen.",
            u"Ich kann Zahlen vergleichen und der Größe nach sortieren.",
            u"Ich kann Zahlen runden.",
        } },
        { {
            u"Ich kann Kopfrechnen ohne Übergang (+/-).",
            u"Ich kann Kopfrechnen mit Übergang (+/-).",
            u"Ich kann Zahlen ergänzen.",
            u"Ich kann Aufgaben der schriftlichen Addition.",
            u"Ich kann Aufgaben der schriftlichen Subtraktion.",
            u"Ich kann schriftlich mit Dezimalzahlen rechnen (+).",
            u"Ich kann schriftlich mit Dezimalzahlen rechnen (-).",
        } },
        { {
            u"Ich kann Aufgaben der halbschriftlichen Multiplikation.",
            u"Ich kann Aufgaben der halbschriftlichen Division.",
            u"Ich kann Aufgaben der schriftlichen Multiplikation.",
            u"Ich kann Aufgaben der schriftlichen Division ohne Rest.",
            u"Ich kann Aufgaben der schriftlichen Division mit Rest.",
            u"Ich kann Überschlagen (Kontrollfunktion).",
        } },
    } },
};

// The comma after each statement matters, because C++ joins neighbouring string literals. Without
// the one after "Ich kann Gewicht schätzen." the first column would still compile, but its second
// row would read as two sentences run together, the count would drop from six to five and the rows
// below would move up by one. The typographic quotes in „parallel“ are ordinary characters inside
// the literal; a plain double quote there would end it and has to be escaped. The umlauts and
// these quotes also need the compiler to read the source in the encoding it is saved in.
constexpr Catalogue kMatheU {
    .headings = { { u"Sachrechnen", u"Geometrie" } },
    .columnHeadings = { {
        u"Gewicht",
        u"Länge",
        u"Uhrzeit",
        u"Geld",
        u"Daten",
        u"Formen",
        u"Körper",
        u"Flächen",
        u"Symmetrie",
        u"Zeichnen",
        u"Orientierung",
    } },
    .items = { {
        { {
            u"Ich habe eine realistische Vorstellung von Gewichten.",
            u"Ich kann Gewicht schätzen.",
            u"Ich kann Dinge wiegen.",
            u"Ich kenne kg und g und kann damit rechnen.",
            u"Ich kenne t und kann damit rechnen.",
            u"Ich kann Gewicht umrechnen.",
        } },
        { {
            u"Ich habe eine realistische Vorstellung von Längen.",
            u"Ich kann Längen schätzen.",
            u"Ich kann Längen messen.",
            u"Ich kenne cm und mm und kann damit rechnen.",
            u"Ich kenne km und m und kann damit rechnen.",
            u"Ich kann Längen umrechnen.",
        } },
        { {
            u"Ich kann den Tageszeiten, Jahreszeiten, Monate, Tage ordnen.",
            u"Ich kenne volle Stunden.",
            u"Ich kenne halbe Stunden.",
            u"Ich kenne viertel Stunden.",
            u"Ich kann eine genaue Zeit angeben.",
            u"Ich kann einen Zeitpunkt berechnen.",
            u"Ich kann eine Zeitspanne berechnen.",
        } },
        { {
            u"Ich habe eine realistische Vorstellung vom Geldwert.",
            u"Ich kann die Geldstücke und Scheine benennen.",
            u"Ich kann Geld sinnvoll zählen.",
            u"Ich kann Geldbeträge legen.",
            u"Ich kann Geldbeträge umrechnen.",
            u"Ich kann Rückgeld herausgeben.",
        } },
        { {
            u"Ich kann Daten aus der Umwelt sammeln.",
            u"Ich kann Dinge aus der Lebensumwelt sammeln und sortieren.",
            u"Ich kann Rechengeschichten lösen.",
            u"Ich kann Rechengeschichten schreiben.",
            u"Ich kann Tabellen und Diagramme lesen.",
            u"Ich kann Tabellen und Diagramme anfertigen.",
            u"Ich kann Wahrscheinlichkeiten schätzen.",
        } },
        { {
            u"Ich kann Formen erkennen und benennen (Rechteck, Dreieck, Kreis, Quadrat).",
            u"Ich kann Formen erkennen und benennen (Parallelogramm, Raute, Trapez).",
            u"Ich kenne Formeigenschaften (eckig, rund).",
            u"Ich erkenne Formen in der Umwelt.",
            u"Ich kann Formen zeichnen.",
            u"Ich kann ebene Figuren und Muster legen.",
            u"Ich kann Parkettierungen erkennen, beschreiben und anfertigen.",
        } },
        { {
            u"Ich kann Körper benennen (Kugel, Quader, Würfel).",
            u"Ich kann Körper benennen (Pyramide, Zylinder).",
            u"Ich kann Körper in der Umwelt finden.",
            u"Ich kann Gitternetze untersuchen.",
            u"Ich kann Gitternetze zeichnen.",
        } },
        { {
            u"Ich kann Muster fortsetzen.",
            u"Ich kann Flächen auslegen.",
            u"Ich kann mit Plänen umgehen.",
            u"Ich bin in der Lage Skizzen anzufertigen.",
            u"Ich kann Flächen berechnen.",
            u"Ich kann mit Maßstäben umgehen.",
        } },
        { {
            u"Ich erkenne die Achsensymmetrie.",
            u"Ich kann Spiegelachsen einzeichnen.",
            u"Ich kann Figuren spiegeln.",
            u"Ich erkenne, benenne und nutze Symmetrieeigenschaften in der Umwelt.",
        } },
        { {
            u"Ich kann aus freier Hand zeichnen.",
            u"Ich kann mit Lineal, Geodreieck und Schablone zeichnen.",
            u"Ich kann Strecken messen.",
            u"Ich weiß was „parallel“ bedeutet.",
        } },
        { {
            u"Ich kenne links und rechts.",
            u"Ich kenne an, auf, hinter, neben, in, über, unter, vor und zwischen.",
            u"Ich kann mich im Raum orientieren.",
            u"Ich kann Wege beschreiben.",
            u"Ich kann mit Plänen umgehen.",
            u"Ich kann Pläne anfertigen.",
        } },
    } },
};

// The braces follow the nesting of the data: the outer pair opens an array wrapper, the inner pair
// its elements, and this repeats for the columns and again for the statements of each column. One
// type serves all seven catalogues, so its arrays need room for the largest list of each kind:
// four headings, as here, thirteen columns, also as here, and seven statements, as in kMatheZR1000
// and kMatheU. Shorter lists leave the trailing elements value-initialised, while a list longer
// than the array fails to compile, so a larger catalogue needs the type enlarged first.
constexpr Catalogue kMathe56 {
    .headings = { { u"Arithmetik/Algebra", u"Geometrie", u"Funktionen", u"Stochastik" } },
    .columnHeadings = { {
        u"Bruchrechnung I",
        u"Bruchrechnung II",
        u"Größen I",
        u"Größen II",
        u"Dezimalzahlen",
        u"Formen",
        u"Formen KS",
        u"Körper",
        u"Berechnungen Formen/Körper",
        u"Winkel",
        u"Längen",
        u"Zuordnungen",
        u"Statistik",
    } },
    .items = { {
        { {
            u"Ich kann einfache Bruchteile an Objekten, durch Symbole etc. darstellen.",
            u"Ich kann Brüche als Größe deuten.",
            u"Ich kann Brüche erweitern.",
            u"Ich kann Brüche kürzen.",
            u"Ich kann einfache Brüche addieren.",
            u"Ich kann mit einfachen Brüchen subtrahieren.",
        } },
        { {
            u"Ich kann Dezimalzahlen in Brüche umwandeln.",
            u"Ich kann Prozentzahlen in Brüche umwandeln.",
            u"Ich kann Dezimalzahlen als andere Darstellungsform von Brüchen deuten.",
            u"Ich kann Prozentzahlen als andere Darstellungsform von Brüchen deuten.",
        } },
        { {
            u"Ich kenne die Einheiten mm, cm, m und km.",
            u"Ich kann Längenangaben in die verschiedenen Einheiten umwandeln.",
            u"Ich kann die Grundrechenarten mit Längenangaben durchführen.",
            u"Ich kenne die Einheiten Euro und Cent.",
            u"Ich kann Geldbeträge in die verschiedenen Einheiten umwandeln.",
            u"Ich kann die Grundrechenarten mit Geldbeträgen durchführen.",
        } },
        { {
            u"Ich kenne die Einheiten mg, g, kg und t.",
            u"Ich kann Gewichtsangaben in die verschiedenen Einheiten umwandeln",
            u"Ich kann die Grundrechenarten mit Gewichtsangaben durchführen.",
            u"Ich kenne die Einheiten Minute und Stunde.",
            u"Ich kann Zeitangaben in die verschiedenen Einheiten umwandeln.",
            u"Ich kann die Grundrechenarten mit Zeitangaben durchführen.",
        } },
        { {
            u"Ich kann Dezimalzahlen miteinander vergleichen.",
            u"Ich kann Dezimalzahlen der Größe nach ordnen.",
            u"Ich kann Dezimalzahlen addieren.",
            u"Ich kann Dezimalzahlen subtrahieren",
            u"Ich kann Dezimalzahlen multiplizieren",
            u"Ich kann eine Dezimalzahl durch eine natürliche Zahl dividieren.",
        } },
        { {
            u"Ich kann Grundformen erkennen, benennen und unterscheiden.",
            u"Ich kann mit den Grundbegriffen der ebenen Geometrie arbeiten (Punkt, Gerade...)",
            u"Ich kann Parallelen zeichnen.",
            u"Ich kann Senkrechte zeichnen.",
            u"Ich kann ebene Figuren, Rechtecke und Quadrate zeichnen.",
            u"Ich kann Kreise nach Vorgabe zeichnen.",
        } },
        { {
            u"Ich weiß, wie das ebene Koordinatensystem angelegt ist.",
            u"Ich kann einfache Muster im Koordinatensystem eintragen.",
            u"Ich kann einfache Muster im Koordinatensystem selber zeichnen und die Werte angeben.",
        } },
        { {
            u"Ich kann Grundkörper erkennen und benennen.",
            u"Ich kann Grundkörper unterscheiden.",
            u"Ich kenne die Charakteristika, mit denen ich Körper beschreiben kann.",
            u"Ich kann die Grundkörper anhand ihrer Charakteristika beschreiben.",
        } },
        { {
            u"Ich weiß, was ein Flächeninhalt und der Umfang ist.",
            u"Ich kann den Umfang von einem Rechteck und einem Quadrat bestimmen.",
            u"Ich kann den Umfang von einem Parallelogramm und einem Dreieck bestimmen.",
            u"Ich kann den Umfang von Vielecken bestimmen.",
            u"Ich kann den Flächeninhalt von einem Rechteck und einem Quadrat bestimmen.",
            u"Ich kann den Flächeninhalt von zusammengesetzten Flächen (aus Rechtecken) bestimmen.",
        } },
        { {
            u"Ich kenne die verschiedenen Winkelarten (spitz, stumpf, ...).",
            u"Ich kann einen Winkel mit Hilfe des Geodreiecks bestimmen.",
            u"Ich kann einen Winkel mit Hilfe des Geodreiecks einzeichnen.",
        } },
        { {
            u"Ich kann Längen schätzen.",
            u"Ich kann Längen mit Hilfe von verschiedenen Messgeräten messen.",
            u"Ich kann mit Hilfe von Zeichengeräten Längen nach Vorgabe zeichnen.",
            u"Ich kann eine Figur vergrößern (Maßstab).",
            u"Ich kann eine Figur verkleinern (Maßstab).",
        } },
        { {
            u"Ich kann einfache Zusammenhänge zwischen Zahlen und Größen lesen und interpretieren.",
            u"Ich kann Zahlzusammenhänge und Zahl- bzw. Größenbeziehungen in Tabellen und Diagrammen darstellen.",
            u"Ich kann einfache Zusammenhänge zwischen Zahlen und Größen lesen und interpretieren.",
        } },
        { {
            u"Ich kann einfache Diagramme und Tabellen lesen und interpretieren.",
            u"Ich kann einfache Daten erheben.",
            u"Ich kann gesammelte Daten in (Säulen-) Diagrammen darstellen.",
            u"Ich kann gesammelte Daten in Tabellen darstellen.",
            u"Ich kann den Mittelwert bestimmen.",
            u"Ich kann relative Häufigkeiten bestimmen.",
        } },
    } },
};

// The four headings are the same as in kMathe56, but the columns they cover are not, and no span
// is recorded in this initialiser. Going by subject, the thirteen columns divide here into 4, 3, 4
// and 2, against 5, 6, 1 and 1 in kMathe56, so a split worked out for one of them does not fit the
// other. A topic can also run on into the next column: "Prozentrechnung I" ends with the formula
// for the Prozentwert, and "Prozentrechnung II" goes on with the formulas for Grundwert and
// Prozentsatz. Reordering either column breaks that sequence.
constexpr Catalogue kMathe78 {
    .headings = { { u"Arithmetik/Algebra", u"Geometrie", u"Funktionen", u"Stochastik" } },
    .columnHeadings = { {
        u"Bruchrechnung I",
        u"Bruchrechnung II",
        u"Rationale Zahlen",
        u"Gleichungen",
        u"Formen",
        u"Körper",
        u"Berechnungen Formen/Körper",
        u"Zuordnungen I",
        u"Zuordnungen II",
        u"Prozentrechnung I",
        u"Prozentrechnung II",
        u"Statistik",
        u"Wahrscheinlichkeitsrechnung",
    } },
    .items = { {
        { {
            u"Ich kann zwei Brüche gleichnamig machen.",
            u"Ich kann die Addition von zwei gleichnamigen Brüchen in konkreten Sachsituationen durchführen.",
            u"Ich kann die Addition von zwei ungleichnamigen Brüchen in konkreten Sachsituationen durchführen.",
            u"Ich kann die Subtraktion von zwei gleichnamigen Brüchen in konkreten Sachsituationen durchführen.",
            u"Ich kann die Subtraktion von zwei ungleichnamigen Brüchen in konkreten Sachsituationen durchführen.",
        } },
        { {
            u"Ich kann gemischte Bruchzahlen addieren.",
            u"Ich kann gemischte Bruchzahlen subtrahieren.",
            u"Ich kann die Multiplikation von Brüchen mit natürlichen Zahlen durchführen.",
            u"Ich kann die Division von Brüchen mit natürlichen Zahlen durchführen.",
        } },
        { {
            u"Ich kann rationale Zahlen vergleichen.",
            u"Ich kann rationale Zahlen ordnen.",
            u"Ich kann negative Zahlen in konkreten Sachsituationen addieren.",
            u"Ich kann negative Zahlen in konkreten Sachsituationen subtrahieren.",
            u"Ich kann negative Zahlen mit natürlichen Zahlen multiplizieren.",
            u"Ich kann negative Zahlen mit natürlichen Zahlen dividieren.",
        } },
        { {
            u"Ich kann einfache lineare Gleichungen (durch Probieren) lösen.",
            u"Ich weiß wie ich eine Gleichung umformen kann.",
            u"Ich kann einfache lineare Gleichungen durch Umformen lösen.",
            u"Ich nutze die Probe als Kontrollmöglichkeit.",
            u"Ich kann Probleme lösen, indem ich meine Kenntnisse über lineare Gleichungen nutze.",
        } },
        { {
            u"Ich kann die Eigenschaften der Grundfiguren mit Hilfe von Symmetrie, Kongruenz und einfachen Winkelsätzen erfassen und beschreiben.",
            u"Ich kann rechtwinklige, gleichschenklige und gleichseitige Dreiecke benennen, erkennen und beschreiben.",
            u"Ich kann Parallelogramme, Rauten, Trapeze und einfache Prismen erkennen, benennen und beschreiben.",
            u"Ich kann Dreiecke mit gegebenen Winkel- und Seitenmaßen zeichnen.",
        } },
        { {
            u"Ich kann die Eigenschaften der Grundkörper mit Hilfe von Symmetrie, Kongruenz und einfachen Winkelsätzen erfassen und beschreiben.",
            u"Ich kann Schrägbilder von Würfeln und Quadern anfertigen.",
            u"Ich kann Würfelnetze und Quadernetze zeichnen.",
        } },
        { {
            u"Ich kann den Umfang von Dreiecken, Parallelogrammen und zusammengesetzten Formen bestimmen.",
            u"Ich kann den Flächeninhalt von Dreiecken bestimmen.",
            u"Ich kann den Flächeninhalt von Parallelogrammen bestimmen.",
            u"Ich kann den Flächeninhalt von zusammengesetzten Formen bestimmen.",
            u"Ich kann die Oberflächen von Würfeln, Quadern und einfachen Prismen bestimmen.",
            u"Ich kann das Volumen von Würfeln, Quadern und einfachen Prismen bestimmen.",
        } },
        { {
            u"Ich kann Zuordnungen mit eigenen Worten beschreiben.",
            u"Ich kann Zuordnungen in Wertetabellen darstellen.",
            u"Ich kann Zuordnungen in Graphen darstellen.",
            u"Ich kann Zuordnungen in Termen darstellen.",
            u"Ich kann Graphen lesen und interpretieren.",
        } },
        { {
            u"Ich kann Zweisätze berechnen (Einheit – Mehrheit bzw. Mehrheit – Einheit).",
            u"Ich kann proportionale und antiproportionale Zuordnungen in Tabellen und Realsituationen erkennen und unterscheiden.",
            u"Ich kann die Eigenschaften der proportionalen Zuordnung anwenden.",
            u"Ich kann die Eigenschaften der antiproportionalen Zuordnung anwenden.",
            u"Ich kann einen einfachen Dreisatz anwenden.",
        } },
        { {
            u"Ich kenne die alltägliche Bedeutung der Prozentrechnung.",
            u"Ich kann den Prozentwert, den Grundwert und den Prozentsatz zuordnen.",
            u"Ich kann den Prozentwert mit dem Dreisatz berechnen.",
            u"Ich kann den Grundwert mit dem Dreisatz berechnen.",
            u"Ich kann den Prozentsatz mit dem Dreisatz berechnen.",
            u"Ich kann den Prozentwert mit der entsprechenden Formel berechnen.",
        } },
        { {
            u"Ich kann den Grundwert mit der entsprechenden Formel berechnen.",
            u"Ich kann den Prozentsatz mit der entsprechenden Formel berechnen.",
        } },
        { {
            u"Ich kann eine Datenerhebung planen und durchführen.",
            u"Ich kann einem Diagramm (Säulen-, Balken-, Kreisdiagramm) Informationen entnehmen.",
            u"Ich kann eine Datenerhebung auswerten.",
            u"Ich kann die Auswertungen von Datenerhebungen miteinander vergleichen.",
            u"Ich kann eine geeignete Form wählen, um die Ergebnisse einer Datenerhebung darzustellen.",
            u"Ich kann relative Häufigkeiten in Form von Diagrammen (bspw. Kreisdiagramm) darstellen.",
        } },
        { {
            u"Ich kann beschreiben, wie ein einstufiges Zufallsexperiment funktioniert.",
            u"Ich kann die Wahrscheinlichkeiten bei einem einstufigen Zufallsexperiment abschätzen.",
            u"Ich kann die Wahrscheinlichkeiten bei einem einstufigen Zufallsexperiment bestimmen.",
            u"Ich kann mit Hilfe relativer Wahrscheinlichkeiten Chancen und Risiken beurteilen.",
        } },
    } },
};

// Twelve columns hold 57 entries, one of them the blank row in "Berechnungen Formen/Körper II".
// That blank occupies row index 2 of column index 5, which keeps the statement on applying Sinus,
// Kosinus and Tangens at row index 3; dropping the blank would move that statement to index 2. The
// same reasoning holds for other edits: a statement added at the end of a column leaves the
// existing indices alone, while one inserted in the middle shifts all that follow it in that
// column. Rewording a statement in place changes no index.
constexpr Catalogue kMathe910 {
    .headings = { { u"Arithmetik/Algebra", u"Geometrie", u"Funktionen", u"Stochastik" } },
    .columnHeadings = { {
        u"Potenzrechnung",
        u"Gleichungen",
        u"Formen",
        u"Körper",
        u"Berechnungen Formen/Körper I",
        u"Berechnungen Formen/Körper II",
        u"Zuordnungen I",
        u"Zuordnungen II",
        u"Prozentrechnung/Zinsrechnung",
        u"Zinsrechnung",
        u"Statistik",
        u"Wahrscheinlichkeitsrechnung",
    } },
    .items = { {
        { {
            u"Ich kann Potenzen darstellen (Zehnerpotenz, Potenzen mit ganzzahligen Exponenten).",
            u"Ich kann Potenzen interpretieren (Zehnerpotenz, Potenzen mit ganzzahligen Exponenten).",
            u"Ich kann Zahlen quadrieren.",
            u"Ich kann die Quadratwurzel ziehen.",
            u"Ich kenne die Potenzgesetze",
            u"Ich kann mit Potenzen mit natürlichen Exponenten rechnen.",
        } },
        { {
            u"Ich kann einfache quadratische Gleichungen lösen.",
            u"Ich kann lineare Gleichungssysteme mit zwei Variablen (durch Probieren) lösen.",
            u"Ich kann mit Termen rechnen (ausmultiplizieren, faktorisieren mit einfachen Faktoren).",
            u"Ich kenne die binomischen Formeln.",
            u"Ich kann die binomischen Formeln anwenden.",
        } },
        { {
            u"Ich weiß, was ein Maßstab ist und wofür er verwendet wird.",
            u"Ich kann einfache Figuren maßstabsgetreu vergrößern.",
            u"Ich kann einfache Figuren maßstabsgetreu verkleinern.",
        } },
        { {
            u"Ich kann Körper (Prismen, Zylinder, Py-ramiden, Kegel und Kugel) erkennen, benennen und beschreiben.",
            u"Ich kann Schrägbilder skizzieren und zeichnen.",
            u"Ich kann Zylindernetze entwerfen.",
            u"Ich kann Netze eines Prismas entwerfen.",
            u"Ich kann Kegelnetze entwerfen.",
        } },
        { {
            u"Ich kann den Umfang eines Kreises berechnen.",
            u"Ich kann den Flächeninhalt eines Kreises bestimmen.",
            u"Ich kann den Umfang von zusammengesetzten Flächen bestimmen.",
            u"Ich kann den Flächeninhalt von zusammengesetzten Flächen bestimmen.",
            u"Ich kann die Oberflächen von Pyramiden, Zylindern, Kugeln und Kegeln berechnen.",
            u"Ich kann die Volumina von Pyramiden, Zylindern, Kugeln und Kegeln berechnen.",
        } },
        { {
            u"Ich weiß wozu ich den Satz des Pythagoras nutzen kann.",
            u"Ich kenne die Winkelfunktionen Sinus, Kosinus und Tangens.",
            // Left empty on purpose: the levels stored for the rows around it belong to those statements.
            u"",
            u"Ich kann die Winkelfunktionen Sinus, Kosinus und Tangens zur Berechnung in einem Dreieck anwenden.",
        } },
        { {
            u"Ich kann lineare Funktionen beschreiben.",
            u"Ich kann quadratische Funktionen beschreiben.",
            u"Ich kann Funktionen in Wertetabellen, darstellen.",
            u"Ich kann Funktionen in Graphen darstellen.",
            u"Ich kann Funktionen in Tabellen darstellen.",
            u"Ich kann die Vor- und Nachteile der verschiedenen Darstellungsformen erkennen und nutzen.",
        } },
        { {
            u"Ich kann Graphen linearer Funktionen lesen und interpretieren.",
            u"Ich kann Graphen quadratischer Funktionen lesen und interpretieren.",
            u"Ich kann Termdarstellungen interpretieren.",
            u"Ich kann lineare, quadratische und exponentielle Funktionen nutzen, um mathematische Probleme zu lösen.",
        } },
        { {
            u"Ich kann den Prozentwert, Grundwert und Prozentsatz in realen Situationen berechnen.",
            u"Ich kenne die alltägliche Bedeutung der Zinsrechnung.",
            u"Ich kann die Begriffe Kapital, Zinssatz und Zinsen erklären.",
            u"Ich kann die Begriffe Kapital, Zinssatz und Zinsen richtig zuordnen.",
        } },
        { {
            u"Ich kann den Zinssatz mit der entsprechenden Formel berechnen.",
            u"Ich kann den Zinssatz mit dem Dreisatz berechnen.",
            u"Ich kann das Kapital mit dem Dreisatz berechnen.",
        } },
        { {
            u"Ich kenne die Begriffe Mittelwert und Median und kann sie voneinander unterscheiden.",
            u"Ich kann den Mittelwert ermitteln und nutzen.",
            u"Ich kann den Median ermitteln und nutzen.",
            u"Ich kenne den Aufbau eines Boxplots und kann ihn beschreiben.",
            u"Ich kann Häufigkeitsverteilungen an Zahlenstrahldiagrammen (Boxplots) darstellen.",
            u"Ich kann graphische statistische Darstellungen kritisch analysieren.",
        } },
        { {
            u"Ich kann einstellige Zufallsexperimente beschreiben.",
            u"Ich kann zweistellige Zufallsexperimente beschreiben.",
            u"Ich kann ein Baumdiagramm zeichnen und weiß wofür ich diese Darstellungsweise nutze.",
            u"Ich kann einstellige Zufallsexperimente in einem Baumdiagramm darstellen.",
            u"Ich kann zweistellige Zufallsexperimente in einem Baumdiagramm darstellen.",
        } },
    } },
};

// clang-format on

} // namespace

// The catalogues sit in an unnamed namespace and so have internal linkage: other translation units
// cannot name kMatheZR10 and reach it through this function, which has external linkage. A new
// catalogue in this style needs both parts, the constant above and a function like this one.
// Renaming a constant stays local to this source, while renaming a function affects its callers.
const Catalogue &hole_MatheZR10()
{
    // This catalogue has two headings over ten columns with 4, 3, 5, 5, 3, 5, 3, 3, 3 and 5
    // statements, 39 in all. Some texts return in kMatheZR100: in the column "Zählen" rows 1, 2
    // and 5 are identical in both. A text found by searching across catalogues therefore does not
    // tell which catalogue it came from, and the caller has to keep that information itself.
    return kMatheZR10;
}

// The result refers to an object with static storage duration, so it stays valid until the program
// ends. The caller may keep the reference or a pointer to it for as long as it likes and must not
// delete it. Binding the result to a plain auto variable makes a copy of the Catalogue object;
// const auto & avoids that.
const Catalogue &hole_MatheZR100()
{
    // The columns differ in length, so a running number over all statements cannot be found by
    // multiplying a column index by a fixed row count. Before the first statement of column index
    // 5 there are 6 + 5 + 6 + 6 + 6 = 29 others, where five columns of six rows would give 30.
    // Code that needs a running number has to add up the lengths of the columns before it.
    return kMatheZR100;
}

// The constant is constexpr, so its value is fixed at compile time and no code runs at start-up to
// fill it. This function can therefore be called from the initialiser of another static object,
// whatever order the translation units are initialised in. That holds as long as the constant
// stays constexpr, which in turn requires that the members of Catalogue can be initialised in a
// constant expression.
const Catalogue &hole_MatheZR1000()
{
    // Repeated calls give the same object and not a fresh one, so its address can serve as an
    // identity. Comparing the address of a catalogue at hand with that of this result settles
    // whether it is this one, without comparing 39 statements. A copy of the catalogue has another
    // address and would fail such a test even though its texts are equal.
    return kMatheZR1000;
}

// Nothing is written here, neither on the first call nor later: there is no cache and no lazy
// set-up. Several threads may therefore call this and read the shared texts at the same time
// without a lock. Building the catalogue on demand in a plain shared variable would end that and
// would call for synchronisation.
const Catalogue &hole_MatheU()
{
    // The object itself is const, not merely the reference to it. Casting the const away and
    // writing a text would be undefined behaviour, so a caller that wants to adapt a statement has
    // to work on its own copy. In this catalogue the eleven columns divide unevenly by subject,
    // five on Sachrechnen and six on Geometrie, so the boundary between the two headings is not at
    // half the width.
    return kMatheU;
}

// The return type has to stay a reference. If the catalogue were returned by value, each call
// would produce a temporary, and a reference that a caller takes to one column or statement inside
// the result could dangle at the end of that expression. As it stands, such inner references live
// as long as the constant they point into.
const Catalogue &hole_Mathe56()
{
    // Shape alone does not identify this catalogue: it shares its four headings and its thirteen
    // columns with kMathe78. The statement totals do differ, 64 here against 61 there, but kMatheU
    // also has 64. Code that must tell the catalogues apart should compare addresses or remember
    // which function it called. Texts cross over too: "Ich kann Längen schätzen." is found both
    // here and in kMatheU.
    return kMathe56;
}

// There is no argument and no lookup, so there is no failure path: the result is a complete
// catalogue on every call, and callers need no test for a missing one. The choice of grid is made
// entirely by which function is called. The seven functions share one signature, so swapping two
// of them by mistake compiles without complaint and shows up only in the texts.
const Catalogue &hole_Mathe78()
{
    // A column index has meaning only together with its catalogue. "Statistik" has index 12 in
    // kMathe56, 11 here and 10 in kMathe910, and the "Zuordnungen" columns start at 11, 7 and 6 in
    // turn. An index carried over from one grid to another therefore points at a different
    // subject: index 11, "Zuordnungen" in kMathe56, is "Statistik" here.
    return kMathe78;
}

// The catalogue is handed out exactly as written, with the blank row still in its place and no
// filtering. A caller that wants to hide that row has to skip it while keeping the original row
// index for the statement after it. Counting only the rows it shows would number that statement 2
// instead of 3.
const Catalogue &hole_Mathe910()
{
    // With one column fewer than kMathe56 and kMathe78, this list leaves at least one trailing
    // column of the shared type value-initialised. A loop over the full capacity of the arrays
    // reaches such unused columns after the twelve filled ones and has to cope with them. By
    // subject the twelve divide into 2, 4, 4 and 2 under the four headings, again unlike the other
    // two catalogues with those headings.
    return kMathe910;
}
