// The fixed catalogue texts of the five English competency grids.
//
// The texts are kept letter for letter as issued, slips and trailing blanks included, so that
// screen and print match the sheets the teachers already work with.
#include "grids/Catalogue.h"

namespace {

// The routine numbers count the grids, not the school years: englisch1 is "Englisch 1/2",
// englisch2 is "Englisch 3/4", and so on up to englisch5 for "Englisch 9/10".

constexpr Catalogue englisch1 {
    .headings = {{
        u"Kommunikation – sprachliches Handeln",
        u"Interkulturelles Lernen",
        u"Verfügbarkeit von sprachlichen Mitteln",
        u"Methoden",
    }},
    .columnHeadings = {{
        u"Hörverstehen/Hör-Sehverstehen",
        u"Sprechen- an Gesprächen teilnehmen",
        u"Sprechen – zusammenhängendes Sprechen",
        u"Leseverstehen",
        u"Schreiben",
        u"Sprachmitteilung",
        u"Lebenswelten erschließen und vergleichen",
        u"Handeln in Begegnungssituationen",
        u"Aussprache und Intonation",
        u"Wortschatz und Redemittel",
        u"Grammatik",
        u"Orthographie",
        u"Lernstrategien/Arbeitstechniken",
        u"Experimentieren und Reflektieren über Sprache",
    }},
    .items = {{
        {{
            u"Ich kann mit Hilfe vertrauten Hörtexten Informationen entnehmen.",
            u"Ich verstehe häufig wiederkehrende classroom phrases.",
            u"Ich erkenne einzelne Wörter und Wortfolgen wieder.",
            u"Ich kann wesentliche Handlungselemente von einfachen Texten nachvollziehen.",
            u"Ich kann wesentliche Inhaltsaspekte von Texten, Liedern und Reimen erfassen.",
            u"Ich kann darauf gestisch und mimisch reagieren.",
        }},
        {{
            u"Ich kann mich mit sehr einfachen Mitteln sprachlich verständigen.",
            u"Ich kann Gestik und Mimik zur Hilfe nehmen.",
            u"Ich kann Antworten auf geläufige Fragen geben.",
            u"Ich wende formelhafte Sätze situationsgerecht an.",
            u"Ich kann kurze geübte Dialoge nachspielen.",
        }},
        {{
            u"Ich kann mich in vertrauten Situationen mit geübten Sätzen mitteilen.",
            u"Ich spreche vertraute Wörter und Sätze mit.",
            u"Ich trage kurze belkannte Sätze auswendig vor.",
            u"Ich kann gebrachte Wendungen nutzen, um über Dinge aus dem Umfeld zu sprechen.",
            u"Ich spreche mit vertrauten Sätzen zu einer bekannten Bilderfolge.",
        }},
        {{
            u"Ich erkenne einzelne Wörter im Schriftlind und weiß deren Bedeutung.",
            u"Ich erkenne vertraute Wörter und setze sie zu Kontexten in Beziehung.",
            u"Ich kann einfache Anweisungen umsetzen (durch Piktogramme unterstützt).",
        }},
        {{
            u"Ich kann einfache Wörter abschreiben.",
            u"Ich kann Bilder mit einer Überschrift versehen.",
            u"Ich nutze das Schriftbild für den eigenen Lernprozess.",
        }},
        {{
            u"Ich kann einzelne Teilaspekte auf Deutsch wiedergeben.",
            u"Ich kann einen Arbeitsauftrag oder eine Spielanleitung auf Deutsch erklären.",
        }},
        {{
            u"Ich kann Materialien zusammentragen, die Aufschluss über Alltagswelten in englischsprachigen Ländern "
            u"geben.",
            u"Ich kann Materialien nach Erfahrungsfeldern und Themen gliedern.",
            u"Ich kenne Beispiele zu Spielen, Reimen, Geschichten aus englischsprachigen Ländern.",
        }},
        {{
            u"Ich kenne einfache Verhaltensweisen in Begegnungssituationen.",
        }},
        {{
            u"Ich spreche häufig geübte Wörter und Redewendungen verständlich aus.",
            u"Ich erkenne und imitiere typische Klang- und Betonungsmuster.",
        }},
        {{
            u"Ich kann dem einsprachigen Unterrichtsgespräch folgen.",
            u"Ich kann mich mit einfachen Satzstrukturen daran beteiligen.",
            u"Ich kann Aussagen über mich selbst machen.",
            u"Ich kann Aussagen zu häufig benannten Gegenständen, Eigenschaften und Handlungen.",
            u"Ich benutze bei den Aussagen Nomen, Adjektive und Verben.",
        }},
        {{
            u"Ich kann sehr einfache Sätze bilden.",
            u"Ich kann Personen, Gegenstände und Orte benennen und beschreiben (in der 1- und 3. Person).",
            u"Ich kenne die regelmäßige Pluralform der Nomen.",
            u"Ich kann einfache Verneinungen bilden.",
            u"Ich kann formelhaft einfache kontextbezogene Fragen verwenden.",
        }},
        {{
            u"Ich schreibe nach Vorlage einzelne Wörter richtig.",
        }},
        {{
            u"Ich nutze Gestik und Mimik als Verständigungshilfe.",
            u"Ich erschließe Wörter aus dem Zusammenhang.",
            u"Ich nutze unterschiedliche Behaltestrategien.",
            u"Ich nutze Medien für das selbstständige Lernen.",
        }},
        {{
            u"Ich aktiviere mein Weltwissen zur Erschließung von sprachlichen Kontexten.",
            u"Ich nutze Klangtechniken zum Deutschen.",
        }},
    }},
};

// Texts of the grid in table ENGLISCH2, 15 columns by 7 rows. Each inner group of items is one
// column, in the order of columnHeadings, and its sentences run down the rows: column 3, row 2 is
// items[2][1], "Ich trage einfache Texte auswendig vor." The four headings carry no column
// numbers; their spans stand in GRIDS as {1, 6}, {7, 2}, {9, 5} and {14, 2}. Grammar takes columns
// 11 and 12 here against one column in englisch1, which is why the third heading spans five
// columns instead of four. Adding or removing a column means changing columnHeadings, items and
// the GRIDS row together.
constexpr Catalogue englisch2 {
    .headings = {{
        u"Kommunikation – sprachliches Handeln",
        u"Interkulturelles Lernen",
        u"Verfügbarkeit von sprachlichen Mitteln",
        u"Methoden",
    }},
    .columnHeadings = {{
        u"Hörverstehen/Hör-Sehverstehen",
        u"Sprechen- an Gesprächen teilnehmen",
        u"Sprechen – zusammenhängendes Sprechen",
        u"Leseverstehen",
        u"Schreiben",
        u"Sprachmitteilung",
        u"Lebenswelten erschließen und vergleichen",
        u"Handeln in Begegnungssituationen",
        u"Aussprache und Intonation",
        u"Wortschatz und Redemittel",
        u"Grammatik I",
        u"Grammatik II",
        u"Orthographie",
        u"Lernstrategien und Arbeitstechniken/Medien",
        u"Experimentieren und Reflektieren über Sprache",
    }},
    .items = {{
        {{
            u"Ich verstehe Äußerungen und Hörtexte mit vertrautem Wortschatz und kann ihnen Detailinformationen "
            u"entnehmen.",
            u"Ich folge dem classroom discourse.",
            u"Ich verstehe kindgemäße fiktionale Texte.",
            u"Ich verstehe kindgemäße Sachtexte.",
            u"Ich erfasse wesentliche Inhaltsaspekte authentischer Texte, Lieder und Reime.",
            u"Ich reagiere darauf entsprechend gestisch und mimisch.",
        }},
        {{
            u"Ich kann mich in vertrauten Gesprächssituationen mit langsam und deutlich sprechenden Partnern "
            u"verständigen.",
            u"Ich beteilige mich am Unterrichtsgespräch.",
            u"Ich nehme Kontakt auf.",
            u"Ich stelle selbstständig Fragen zu Themen aus den Erfahrungsfeldern.",
            u"Ich agiere in Rollenspielen mit dem bekannten Wortschatz.",
        }},
        {{
            u"Ich kann mich nach Vorbereitung mitteilen auch selbstständig konstruierte Sätze).",
            u"Ich trage einfache Texte auswendig vor.",
            u"Ich gebrauche formelhafte Wendungen und Sätze.",
            u"Ich kann Personen, Dinge und Eigenschaften beschreiben.",
            u"Ich kann Handlungen und Gefühle beschreiben.",
            u"Ich kann über vertraute Ereignisse berichten.",
        }},
        {{
            u"Ich kann einfachen vertrauten Sätzen die relevanten Informationen entnehmen.",
            u"Ich verstehe schriftliche Aussagen und kurze Erklärungen auf Satzebene.",
            u"Ich verstehe kurze Texte mit bekanntem Wortschatz.",
            u"Ich entnehme kommunikativen Kurztexten die wesentlichen Informationen (Einladungen).",
        }},
        {{
            u"Ich kann mit vorgegebenem Wortmaterial einfache kurze Texte schreiben.",
            u"Ich kann Bilder beschriften.",
            u"Ich löse und erstelle einfache Rätsel.",
            u"Ich verfasse kurze Texte durch Zusammenfügen vorgegebener Satzelemente.",
            u"Ich fertige Notizen an.",
        }},
        {{
            u"Ich kann einfache mündliche und schriftliche englischsprachige Texte auf Deutsch wiedergeben.",
            u"Ich kann Einzelheiten von Gelesenem wiedergeben.",
            u"Ich erkläre global verstandenes Gehörtes oder Gelesenes auf Deutsch.",
        }},
        {{
            u"Ich erweitere meine Dokumentation von Materialien, die Aufschluss über Alltagswelten in "
            u"englischsprachigen Ländern geben.",
            u"Ich ordne den Materialien Überschriften, Stickworte und Kommentare zu.",
            u"Ich befasse mich differenziert mit dem Leben in Familie und Schule (und wiederkehrenden Situationen).",
            u"Ich setze mich mit englischsprachigen Kinderbüchern auseinander. ",
            u"Ich weiß, dass in GB viele Menschen aus anderen Kulturen leben.",
            u"Ich vergleiche das mit meiner Lebenswelt. ",
            u"Ich weiß in welchen Teilen der Welt man sich auf Englisch verständigen kann.",
        }},
        {{
            u"Ich kann einfache Begegnungssituationen bewältigen.",
            u"Ich kenne kulturspezifische Verhaltensweisen.",
            u"Ich kann Glückwünsche zu verschiedenen Anlässen formulieren.",
            u"Ich nehme mit Hilfe Kontakt zu Kindern außerhalb des eigenen Landes auf.",
        }},
        {{
            u"Ich kann vertraute Wörter und Redewendungen zunehmend korrekt aussprechen.",
            u"Ich übertrage vertraute Klang- und Betonungsmuster auf unbekannte Wörter/Sätze.",
        }},
        {{
            u"Ich beteilige mich am Unterrichtsgespräch (mit zunehmendem Wortschatz und größerer Vernetzung der "
            u"Wörter/Strukturen).",
            u"Ich kann meine Vorlieben und Abneigungen äußern.",
            u"Ich erarbeite Wortfelder und Wortfamilien zu bekannten Themen.",
        }},
        {{
            u"Ich kann mit wenigen einfachen Grammatischen Strukturen und Mustern einfache Sätze bilden.",
            u"Ich kann einfache Wünsche, Interessen und Aufforderungen formulieren.",
            u"nouns: singular/plural",
            u"pronouns (he, she, my, your)",
            u"determiners (the, a, an, some, a lot of)",
            u"adjectives (appearance, feelings)",
            u"adverbs (time, frequency, manner)",
        }},
        {{
            u"prepositions (time, place)",
            u"verbs: (in positive/negative statements)",
            u"gerund (i like swimming) und present continuous (He´s swimming)",
            u"simple past (frequente Form der unregelmäßigen Verben: had, could, was, went)",
            u"modals (can, have got, munst, would (like))",
            u"Ich kann Entscheidungs- und Ergänzungsfragen formulieren (what, where, when, who, do you).",
            u"Ich kann einfache Satzverbindungen herstellen (and/or, but, because).",
        }},
        {{
            u"Ich kann Sätze und Texte nach Vorlage richtig schreiben.",
            u"Ich kann kurze Wörter einigermaßen phonetisch korrekt wiedergeben.",
            u"Ich wende erste Buchstabenfolgen und Rechtschreibmuster richtig an.",
        }},
        {{
            u"Ich nutze Gestik, Mimik und den situativen Kontext zur Deutung sprachlicher Elemente.",
            u"Ich kann chunks und Textpassagen aus dem Zusammenhang erschließen.",
            u"Ich nutze Notizen und Bilder als Gedächtnishilfe.",
            u"Ich überarbeite Texte mit der Hilfe von Vorlagen.",
            u"Ich dokumentiere und reflektiere Lernfortschritte.",
            u"Ich nutze Hilfsmittel zunehmend selbstständig.",
            u"Ich verwende Medien zunehmend auch zur Selbstkontrolle.",
        }},
        {{
            u"Ich kann mein sprachliches Vorwissen aktivieren.",
            u"Ich kann einzelne sprachliche Phänomene vergleichen.",
            u"Ich kann Ähnlichkeiten und Unterschiede zwischen Englisch und Deutsch herausfinden.",
            u"Ich experimentiere mit Sprache und erschließe mir dadurch Regelmäßigkeiten.",
        }},
    }},
};

// The widest grid in GRIDS, with 19 columns and 7 rows, so the arrays of Catalogue must have room
// for at least 19 columns. The order differs from englisch1 and englisch2: the methods heading
// comes third and the language means fourth, and "Leseverstehen" is column 2 instead of column 4.
// The spans {1, 6}, {7, 4}, {11, 3} and {14, 6} fit only this order. Swapping two headings without
// their columns would leave, for example, the methods title above pronunciation, vocabulary and
// grammar. A column number therefore can't be carried over from the two smaller grids.
constexpr Catalogue englisch3 {
    .headings = {{
        u"Kommunikative Kompetenzen",
        u"Interkulturelle Kompetenzen",
        u"Methodische Kompetenzen",
        u"Kompetenzen zur Verfügbarkeit von sprachlichen Mitteln und Sprachbewusstheit",
    }},
    .columnHeadings = {{
        u"Hörverstehen/Hör-Sehverstehen",
        u"Leseverstehen",
        u"Sprechen: an Gesprächen teilnehmen",
        u"Sprechen: zusammenhängendes Sprechen",
        u"Schreiben",
        u"Sprachmitteilung",
        u"Lebensplanung und Teilhabe am gesellschaftlichen Leben",
        u"Schule und Berufsorientierung",
        u"Werte, Haltung und Einstellungen",
        u"Handeln in Begegnungssituationen",
        u"Umgang mit Texten und Medien I",
        u"Umgang mit Texten und Medien II",
        u"Selbstständiges und kooperatives Sprachlernen",
        u"Aussprache und Intonation",
        u"Wortschatz",
        u"Grammatik I",
        u"Grammatik II",
        u"Orthographie",
        u"Sprachbewusstheit",
    }},
    .items = {{
        {{
            u"Ich kann Aufforderungen, Fragen, Erklärungen verstehen.",
            u"Ich kann einfachen erzählenden Darstellungen Informationen entnehmen.",
            u"Ich kann Mitteilungen zu Freunden/Familie verstehen.",
            u"Ich kann Mitteilungen zu Arbeit verstehen.",
            u"Ich kann Mitteilungen zu Zahlen verstehen.",
            u"Ich kann Mitteilungen zu Preisangaben verstehen.",
            u"Ich kann Mitteilungen zu Uhrzeiten verstehen.",
        }},
        {{
            u"Ich kann Arbeitsanweisungen in bekanntem Kontext verstehen.",
            u"Ich kann Anleitungen in bekanntem Kontext verstehen.",
            u"Ich kann Erklärungen in bekanntem Kontext verstehen.",
            u"Ich kann kurzen Geschichten die Handlungsträger und Handlungsabläufe entnehmen.",
            u"Ich kann kurzen Spielszenen die Handlungsträger und Handlungsabläufe entnehmen.",
            u"Ich kann kurzen Gedichten die Handlungsträger und Handlungsabläufe entnehmen.",
            u"Ich kann Schildern, Plakaten, E-Mails, Stadtplänen wesentliche Informationen entnehmen.",
        }},
        {{
            u"Ich beteilige mich am Klassengespräch (Anweisungen, Fragen, Erklärungen).",
            u"Ich kann in Rollenspielen Alltagssituationen erproben.",
            u"Ich kann Begrüßen und Verabschieden.",
            u"Ich kann andere vorstellen.",
            u"Ich kann Auskünfte einholen und geben.",
            u"Ich kann Angaben zu Mengen, Preis und Größen machen.",
            u"Ich kann Angaben zu Zeit und Datum verwenden.",
        }},
        {{
            u"Ich kann über Texte und Bilder sprechen.",
            u"Ich kann Arbeitsergebnisse in elementarer Form vorstellen.",
            u"Ich kann mich über Menschen und Orte äußern.",
            u"Ich kann von mir selber berichten (Familie, Hobbys, Freunde, Erlebnisse).",
            u"Ich kann Lebenssituationen im Alltag beschreiben (Tagesablauf, Freizeitverhalten, schulische "
            u"Tätigkeiten, .. ).",
            u"Ich kann Lieder, Reime, Sprichwörter, Gedichte vorlesen und auswendig vortragen.",
            u"Ich kann einfache Präsentationen zu einem vertrauten Thema vortragen.",
        }},
        {{
            u"Ich kann einfache Notizen anfertigen.",
            u"Ich kann Texte umformen (Dialoge vervollständigen, Perspektivwechsel).",
            u"Ich kann kurze persönliche Alltagstexte (Familie, Freunde, Schule, Tiere) schreiben.",
            u"Ich kann eine Kohäsion durch die Verwendung der häufigsten Konnektoren herstellen (and, because, but, "
            u"or).",
            u"Bilder und graphische Elemente als Sprach- und Schreibanlass nutzen.",
        }},
        {{
            u"Ich kann gespielte Situationen verstehen und auf Deutsch wiedergeben.",
            u"Ich kann reale Situationen verstehen und auf Deutsch wiedergeben.",
        }},
        {{
            u"Ich kann über Familie und Freunde berichten.",
            u"Ich kann über das tägliche Leben und Tagesabläufe, Freizeit berichten.",
            u"Ich habe Einblicke in das Alltagesleben von Kindern und Jugendlichen in GB erhalten.",
            u"Ich habe Einblicke in Feste und Traditionen in GB erhalten.",
            u"Ich kenne wichtige historische Persönlichkeiten aus GB (Guy Fawkes, Robin Hood).",
        }},
        {{
            u"Ich kenne Aspekte des Schulalltags in der Schule in GB.",
            u"Ich kenne die Schule und das schulische Umfeld in GB (Fächer, Stundenplan).",
            u"Ich kenne vertraute Berufsbilder in GB.",
        }},
        {{
            u"Ich kann im Rollenspiel andere Sichtweisen erproben.",
            u"Ich kann bei Figureninterviews andere Sichtweisen erproben.",
            u"Ich kann beim szenischen Lesen andere Sichtweisen erproben.",
        }},
        {{
            u"Ich kann fiktive Begegnungssituationen bewältigen (kultursp. Verhaltensweisen/Höflichkeitskonventionen).",
            u"Ich kann reale Begegnungssituationen bewältigen (kultursp. Verhaltensweisen/Höflichkeitskonventionen).",
        }},
        {{
            u"Ich kann unterschiedliche Lese/Hörtechniken einsetzen(statements, multiple choice, sentence completion).",
            u"Ich kann Texte auf wesentliche Informationen und Typische Merkmale untersuchen.",
            u"Ich kann Texte mit Hilfe einfacher Erschließungstechniken dekodieren.",
            u"Ich kann einfache Texte umformen, gestalte, darstellen.",
            u"Ich kann kurze Texte aus den Medien zusammenstellen.",
            u"Ich kann Bild und Textinformationen in Beziehung setzen.",
            u"Ich kann Texte bearbeiten (markieren, unterstreichen).",
        }},
        {{
            u"Ich kann Vorwissen aktivieren.",
            u"Ich kann einfache Notizen anfertigen.",
            u"Ich beachte Textkonventionen.",
            u"Ich kann Textkorrekturen vornehmen (Lesbarkeit, Vollständigkeit, Korrektheit).",
        }},
        {{
            u"Ich kann unterschiedliche Formen der Wortschatz- und Grammatikarbeit einsetzen.",
            u"Ich kann Hilfsmittel unter Anleitung zum Nachschlagen nutzen.",
            u"Ich kann einfache Lernsoftware anwenden.",
            u"Ich kann unterschiedliche Formen der Wortschatz- und Grammatikarbeit einsetzen.",
            u"Ich kann kurze Phasen in Partner-&Gruppenarbeit in englischer Sprache übernehmen.",
            u"Ich kann Lernfortschritte reflektieren und dokumentieren (Portfolio).",
            u"Ich kann Arbeitsergebnisse präsentieren.",
        }},
        {{
            u"Ich kann Intonations- und Aussprachemuster auch neue Redewendungen übertragen.",
            u"Ich kann Aussagesätze angemessen realisieren.",
            u"Ich kann Fragen angemessen realisieren.",
            u"Ich kann Aufforderungen angemessen realisieren.",
        }},
        {{
            u"Ich habe einen hinreichend großen Grundwortschatz.",
            u"Ich kann mich am classroom discourse beteiligen.",
            u"Ich kann mich zu Themen des interkulturellen Lernens verständigen.",
            u"Ich beherrsche die Alltagskommunikation.",
        }},
        {{
            u"Nouns: singular/plural",
            u"Genitive",
            u"adjektives/adverbs",
            u"statements, questions, negations",
            u"Satzverbindungen mit and, or, but",
            u"adverbial clauses",
            u"clauses of comparision",
        }},
        {{
            u"simple present",
            u"present progressive",
            u"simple past",
            u"present perfect",
            u"will future",
            u"going to future",
            u"Ich kann einfache Strukturen identifizieren, Regelformulierungen verstehen und anwenden.",
        }},
        {{
            u"Ich kann grundlegende Rechtschreibregeln.",
            u"Ich kann Laut-Buchstaben-Verbindungen anwenden.",
        }},
        {{
            u"Ich kann sprachliche Regelmäßigkeiten und Abweichungen entdecken.",
            u"Ich kann sprachliche Phänomene mit sprachlichen Mitteln im Deutschen erkennen.",
        }},
    }},
};

// Has 18 columns, one fewer than englisch3, because texts and media fill a single column, 11. From
// there on each topic shared with englisch3 stands one column further left: "Wortschatz" is column
// 14 here and 15 there. The third heading spans just columns 11 and 12, and the fourth starts at
// 13, as {11, 2} and {13, 6} in GRIDS say. Rows can lean on the row above: in column 8, row 4
// begins "Ich habe dies" and refers to the comparison in row 3, so sorting the sentences or
// dropping one can leave another without its meaning.
constexpr Catalogue englisch4 {
    .headings = {{
        u"Kommunikative Kompetenzen",
        u"Interkulturelle Kompetenzen",
        u"Methodische Kompetenzen",
        u"Kompetenzen zur Verfügbarkeit von sprachlichen Mitteln und sprachlicher Korrektheit",
    }},
    .columnHeadings = {{
        u"Hörverstehen/Hör-Sehverstehen",
        u"Leseverstehen",
        u"Sprechen: an Gesprächen teilnehmen",
        u"Sprechen: zusammenhängendes Sprechen",
        u"Schreiben",
        u"Sprachmitteilung",
        u"Lebensplanung und Teilhabe am gesellschaftlichen Leben",
        u"Schule und Berufsorientierung",
        u"Werte, Haltung und Einstellungen",
        u"Handeln in Begegnungssituationen",
        u"Umgang mit Texten und Medien",
        u"Selbstständiges und kooperatives Sprachlernen",
        u"Aussprache und Intonation",
        u"Wortschatz",
        u"Grammatik I",
        u"Grammatik II",
        u"Orthographie",
        u"Sprachbewusstheit",
    }},
    .items = {{
        {{
            u"Ich kann Hauptpunkte von Gesprächen und Diskussionen verstehen.",
            u"Ich kann Hörtexten und Filmszenen wichtige Informationen entnehmen.",
            u"Ich kann Kernaussagen von Durchsagen und Mitteilungen (Bahnhof) verstehen.",
        }},
        {{
            u"Ich kann Anleitungen, Erklärungen, Arbeitsempfehlungen im unterrichtlichen Zusammenhang verstehen.",
            u"Ich kann authentischen Alltagstexten Informationen entnehmen.",
            u"Ich kann in Alltagstexten die grundlegende Wirkungsabsicht entnehmen.",
            u"Ich kann in Texten (Liedtext, Gedicht,…)den emotionalen Gehalt und die Grundhaltung verstehen.",
        }},
        {{
            u"Ich kann mich an Gesprächen beteiligen (Interessen einbringen, Vorschläge machen).",
            u"Ich kann Interviews führen.",
            u"Ich kann Rollenspiele durchführen (unterschiedliche Perspektiven).",
            u"Ich kann mitteilungsbezogene Gespräche führen (mit Vorbereitungszeit).",
            u"Ich kann Absprachen treffen (Treffpunkt, Datum, Ort).",
            u"Ich kann Englisch auch in der Gruppenarbeit benutzen.",
        }},
        {{
            u"Ich kann auch persönlich werdend sprechen.",
            u"Ich kann Aussagen zu meinem Lebensalltag und meinem Lern- und Arbeitsverhalten machen.",
            u"Ich kann Berufsfelder näher beschreiben.",
            u"Ich kann einfache Geschichten erzählen und Personen, Orte und Handlungsabläufe beschreiben.",
            u"Ich kann in Sprechszenen geübte Rollen übernehmen.",
            u"Ich kann Arbeitsergebnisse mit Notizen oder visuellen Hilfsmitteln vorstellen.",
            u"Ich kann Inhalte aus Kurzfilmen wiedergeben.",
        }},
        {{
            u"Ich kann einen Tagesablauf beschreiben.",
            u"Ich kann Personen- und Wegbeschreibungen anfertigen.",
            u"Ich kann Texte inhaltlich zusammenfassen.",
            u"Ich kann Fragen und Meinungsäußerungen schriftlich angemessen reagieren.",
            u"Ich kann in persönliche Schreiben Wünsche, Pläne und Meinungen ausdrücken.",
            u"Ich kann umfangreiche Formulare ausfüllen.",
            u"Ich kann eigene Textentwürfe verfassen (Geschichten, Gedichte, Lieder, Werbeanzeigen, …)",
        }},
        {{
            u"Ich kann aus englischsprachigen Gebrauchstexten die Kernaussagen erschließen und auf Deutsch "
            u"wiedergeben.",
            u"Ich kann englischsprachige mündliche Informationen auf Deutsch wiedergeben.",
            u"Ich kann deutsche Informationen sinngemäß auf Englisch wiedergeben.",
        }},
        {{
            u"Ich kenne nationale und regionale Identität am Beispiel einer Region in GB oder den USA.",
            u"Ich kenne Migration als persönliches Schicksal (nativ Americans, Einwanderung nach GB).",
            u"Ich habe Einblick in aktuelle kulturelle Ereignisse in GB und den USA.",
        }},
        {{
            u"Ich kenne Schule in den USA.",
            u"Ich kenne mich mit Technologie, Haushalt, Verkehr im englischsprachigen Raum aus.",
            u"Ich kann das Leben im englischsprachigen Raum mit meinen eigenen Erfahrungen vergleichen.",
            u"Ich habe dies zum Aufbau von Toleranz und Empathie genutzt.",
        }},
        {{
            u"Ich kann mich mit kulturspezifischen Wertevorstellungen und Lebensformen auseinandersetzen.",
            u"Ich nutze E-Mail und Online-Foren als Kommunikationsmittel.",
        }},
        {{
            u"Ich kann das gelernte Repertoire im Umfeld und auf Reisen anwenden und erweitern.",
        }},
        {{
            u"Ich kann komplexe Texte zielgerichtet strukturieren.",
            u"Ich kann unbekannte Wörter mit dem Wörterbuch oder über den Kontext erschließen.",
            u"Ich kann sprachliche Korrekturen vornehmen.",
            u"Ich kann eine geleitete Internetrecherche durchführen",
            u"Ich kann Lernsoftware nutzen.",
            u"Ich kann lineare und komplexe Notizen anfertigen.",
            u"Ich kann komplexere Textformate erstellen (summary, Pro-und Kontra-Argumentation, Bewerbung, "
            u"Lebenslauf).",
        }},
        {{
            u"Ich kann Gruppenarbeiten vorbereiten und Vereinbarungen dazu treffen.",
            u"Ich kann Projekte durchführen und Ergebnisse vorstellen.",
            u"Ich kann ein zweisprachiges Wörterbuch nutzen.",
            u"Ich kann unterschiedliche Formen der Wortschatzarbeit einsetzen und vergleichen.",
            u"Ich kann unterschiedliche Arbeitsformen nutzen.",
            u"Ich kann ein Lese/Lerntagebuch nutzen, um Lernergebnisse zu dokumentieren und reflektieren.",
        }},
        {{
            u"Ich kann auch längere Texte korrekt, flüssig, darstellend und auch laut lesen.",
            u"Ich kann in kurzen freien Gesprächen verstanden werden.",
            u"Ich kann AE und BE erkennen und verstehen.",
        }},
        {{
            u"Ich kann den thematischen Grundwortschatz routiniert anwenden.",
            u"Ich kann mich in vertrauten Situationen verständigen.",
            u"Ich beteilige mich am classroom discourse.",
            u"Ich kann kooperativ auf Englisch arbeiten.",
            u"Ich kann mich im Bereich des interkulturellen Lernens verständigen.",
        }},
        {{
            u"simple/progressive tenses",
            u"past tense",
            u"past perfect",
            u"Verbote/Erlaubnis, Aufforderungen, Bitten, Wünsche, Erwartungen ausdrücken",
            u"active voice",
            u"passive voice",
        }},
        {{
            u"relativ clauses",
            u"clauses of comparison",
            u"conditional clauses I",
        }},
        {{
            u"Ich kann typische Buchstabenverbindungen als Rechtschreibhilfe nutzen.",
            u"Meine Schrifttexte sind durchgängig verständlich.",
            u"Ich kann eigene Fehlerschwerpunkte erkennen.",
            u"Ich kann an meinen Fehlerschwerpunkten arbeiten (Wörterbuch).",
            u"Ich kenne orthographische Besonderheiten des AE im Unterschied zum BE.",
        }},
        {{
            u"Ich habe meine Sprachkompetenz durch gezielte Erprobung sprachlicher Mittel gefestigt.",
            u"Ich kann Kommunikationsprobleme zunehmend selber lösen (Fragen, Wörterbuch).",
            u"Ich kann Hypothesen zu unbekannten grammatikalischen Strukturen bilden.",
        }},
    }},
};

// Also 18 columns by 7 rows, but not the same columns as englisch4: texts and media take 11 and
// 12, and grammar only 16. The spans are thus {11, 3} and {14, 5} instead of {11, 2} and {13, 6},
// and copying the GRIDS row of the other grid would misplace two headings although the totals
// agree. In column 7 the first row holds the opening words of the statement and rows 2 to 5 only
// name further topics, so that row has to stay on top. The same holds for column 5, where "diese"
// in row 6 points to the texts of row 5.
constexpr Catalogue englisch5 {
    .headings = {{
        u"Kommunikative Kompetenzen",
        u"Interkulturelle Kompetenzen",
        u"Methodische Kompetenzen",
        u"Kompetenzen zur Verfügbarkeit von sprachlichen Mitteln und sprachlicher Korrektheit",
    }},
    .columnHeadings = {{
        u"Hörverstehen/Hör-Sehverstehen",
        u"Leseverstehen",
        u"Sprechen: an Gesprächen teilnehmen",
        u"Sprechen: zusammenhängendes Sprechen",
        u"Schreiben",
        u"Sprachmitteilung",
        u"Lebensplanung und Teilhabe am gesellschaftlichen Leben",
        u"Schule und Berufsorientierung",
        u"Werte, Haltung und Einstellungen",
        u"Handeln in Begegnungssituationen",
        u"Umgang mit Texten/Medien I",
        u"Umgang mit Texten/Medien II",
        u"Selbstständiges und kooperatives Sprachlernen",
        u"Aussprache und Intonation",
        u"Wortschatz",
        u"Grammatik",
        u"Orthographie",
        u"Sprachbewusstheit",
    }},
    .items = {{
        {{
            u"Ich kann den Argumentationen und Diskussionen im classroom discourse folgen.",
            u"Ich kann Hör- und Filmszenen die wesentlichen Informationen entnehmen.",
            u"Ich kann medial vermittelten Sachtexten Informationen entnehmen.",
            u"Ich kann authentischen Alltagssituationen Informationen entnehmen.",
            u"Ich kann Beschreibungen von Abläufen im beruflichen Umfeld verstehen.",
        }},
        {{
            u"Ich kann strukturierten Sach- und gebrauchstexten Informationen entnehmen.",
            u"Ich kann Besonderheiten der Textsorte erkennen.",
            u"Ich kann fiktionale Texte zur Unterhaltung lesen.",
            u"Ich kann hier Kernaussagen und Einzelheiten verstehen.",
            u"Ich kann Abläufe und Zusammenhänge im beruflichen Umfeld beschreiben.",
        }},
        {{
            u"Ich kann mitteilungsbezogene Gespräche führen und dabei eigene Interessen einbringen.",
            u"Ich kann bei sprachlichen Schwierigkeiten das Gespräch aufrechterhalten.",
            u"Ich kann mich im Gespräch in fiktiven Rollen austauschen.",
            u"Ich kann mich in anwendungsorientierten Gesprächssituationen erproben (Bewerbung).",
            u"Ich kann Arbeitsplatzbezogene Informationen erfragen und Telefonate annehmen.",
        }},
        {{
            u"Ich kann Ergebnisse von Projektarbeiten präsentieren (Folien, PowerPoint).",
            u"Ich kann Texte verständlich wiedergeben.",
            u"Ich kann über Ereignisse und Erfahrungen berichten.",
            u"Ich kann Meinungen, Hoffnungen, Wünsche und Gefühle äußern.",
        }},
        {{
            u"Ich kann anwendungsorientierte Sachtexte verfassen.",
            u"Ich kann umfängliche Berichte verfassen.",
            u"Ich kann literarische Textvorlagen bearbeiten.",
            u"Ich kann kurze Sachinformationen verfassen.",
            u"Ich kann Texte für die Präsentation von Arbeitsergebnissen verfassen.",
            u"Ich kann diese bei der mündlichen Präsentation nutzen.",
        }},
        {{
            u"Ich kann deutsch- und englischsprachigen Gespräche Informationen entnehmen/wiedergeben.",
            u"Ich kann Sach- und Gebrauchstexte in der jeweils anderen Sprache wiedergeben.",
        }},
        {{
            u"Ich kenne mich aus mit und kann es auf Englisch wiedergeben: Partnerschaft und Beziehung.",
            u"Aspekte unterschiedlicher Jugendkulturen.",
            u"Wahrnehmung politscher Rechte auf kommunaler Ebene und nationaler Ebene in den USA und GB.",
            u"Chancen und Risiken der Informationstechnologie.",
            u"Situation junger Menschen in der modernen Gesellschaft.",
        }},
        {{
            u"Ich habe Einblicke in Berufsaussichten junger Menschen im englischsprachigen Raum.",
            u"Ich kenne berufliche Interessen (Berufsbeschreibungen, Stellenanzeigen, Bewerbungsschreiben).",
            u"Ich konnte kulturspezifische Informationen der englischsprachigen Lebenswelt festigen.",
            u"Ich kann meine Erkenntnisse über andere Wertesysteme gezielt nutzen(Verständnis/Toleranz).",
        }},
        {{
            u"Ich kann kulturbedingte Gemeinsamkeiten und Unterschiede nachvollziehen und erläutern.",
            u"Ich kann Sach- und Gebrauchstexte bezogen auf kulturspezifische Merkmale erläutern.",
            u"Ich kann die Verwendung von Stereotypen erkennen und hinterfragen.",
            u"Ich begegne Werten, Haltungen und Einstellungen mit Toleranz und Respekt.",
        }},
        {{
            u"Ich kann das gelernte Repertoire im Umfeld und auf Reisen anwenden.",
            u"Ich beachte Höflichkeitsformen und Konventionen.",
            u"Ich verhalte mich auch bei Missverständnissen und Konflikten einfühlsam.",
        }},
        {{
            u"Ich kann einfache rhetorische Mittel beschreiben (Wiederholung, Kontraste, Vergleiche, Bilder).",
            u"Ich kann die Wirkung der rhetorischen Mittel beschreiben.",
            u"Ich kann das Zusammenspiel von Sprache, Bild und Ton in Filmausschnitten beschreiben.",
            u"Ich kann mein Vor- und Kontextwissen nutzen.",
            u"Ich kann Gliederungen erstellen (Tabellen, Raster, Überschriften).",
            u"Ich kann unterschiedliche Techniken zum Markieren und Notieren einsetzen.",
        }},
        {{
            u"Ich kann umfassende sprachliche Korrekturen vornehmen.",
            u"Ich kann verschiedenen Techniken als Unterstützung nutzen (Stichworte, Gliederung, Visualisierung)",
            u"Ich kann Textverarbeitungs- und Kommunikationssoftware einsetzen.",
            u"Ich kann authentische Texte ausformen und umgestalten.",
            u"Ich kann das Internet selbstständig für Recherche, Kommunikation und sprachliches lernen nutzen.",
        }},
        {{
            u"Ich kann Lern- und Arbeitsprozesse selbstständig und kooperativ gestalten.",
            u"Ich kann Techniken der Wortschatzerweiterung- und -sicherung anwenden.",
            u"Ich kann mit englischer Lernsoftware arbeiten.",
            u"Ich kann meinen Lernweg und-erfolg dokumentieren und einschätzen.",
            u"Ich kann aus der Erfahrung gelernte Strategien einsetzen.",
            u"Ich kann Englisch gezielt als Arbeitssprache einsetzen.",
            u"Ich kann bei Schwierigkeiten Gespräche aufrechterhalten.",
        }},
        {{
            u"Ich kann in authentischen Gesprächssituationen Intonation und Aussprache angemessen realisieren.",
            u"Ich kann auch längere Textpassagen sinngestaltend vortragen.",
        }},
        {{
            u"Mein Wortschatz ist ausreichend groß.",
            u"Ich verstehe gängige Wortwendungen und kann sie anwenden.",
            u"Ich kann den gelernten Wortschatz routiniert anwenden.",
            u"Ich beteilige mich am classroom discourse.",
            u"Ich kann sprachliche Phänomene beschreiben.",
            u"Ich kann fachmethodische Arbeiten umsetzen.",
            u"Ich kann kooperativ arbeiten.",
        }},
        {{
            u"Ich kann zukünftiges ausdrücken.",
            u"Ich kann Modalitäten ausdrücken (modals and their substitutes).",
            u"direct speech",
            u"reported speech",
            u"conditional clauses II",
            u"conditional clauses III nur rezeptiv",
        }},
        {{
            u"Ich kann typische Wortbausteine als Rechtschreibhilfen nutzen.",
        }},
        {{
            u"Ich habe meine Sprachkompetenzen durch komplexere sprachliche Mittel erweitert.",
            u"Ich kann meinen Sprachgebrauch an die Erfordernisse einfacher Kommunikationssituationen anpassen.",
            u"Ich kann meine Kommunikation selbstständig planen.",
        }},
    }},
};

} // namespace

// Gives the texts for "Englisch 1/2", 14 columns by 6 rows. The catalogue sits in the unnamed
// namespace and so has internal linkage; other source files reach it through this function, whose
// address stands in the GRIDS row for table ENGLISCH1. The spans there, {1, 6}, {7, 2}, {9, 4} and
// {13, 2}, cover columns 1 to 14 without a gap, and the longest column, the first, has six
// sentences, which is the row count. A seventh sentence would need a higher row count in GRIDS, or
// it would lie outside the block of cells the grid shows.
const Catalogue &hole_Englisch1()
{
    // The reference stays valid for the whole run, as the catalogue has static storage duration.
    // Callers don't own it and must not free it, and they may keep references to its parts.
    return englisch1;
}

// Gives the texts for "Englisch 3/4"; the 2 is the grid's number, as in table ENGLISCH2 and
// sub-tab TabEnglisch2, and not a school year. Two of its sentences, in column 7 at rows 4 and 6,
// end in a blank that belongs to the text. An editor or formatting tool that strips blanks inside
// string literals would change them, and a comparison with a trimmed copy would not match.
const Catalogue &hole_Englisch2()
{
    // 73 of the 15 * 7 = 105 places have a sentence. Columns 7, 11, 12 and 14 are full, while
    // column 9 lists two. The places not listed are value-initialised by the language, so a short
    // column needs no filler entries, but code that walks the full block must expect places
    // without text.
    return englisch2;
}

// Gives the texts for "Englisch 5/6". The signature has to stay exactly that of CatalogueRoutine,
// a function without parameters that returns a const reference, because GRIDS stores
// &hole_Englisch3 in a field of that type. An added parameter, even with a default value, or a
// return by value would no longer convert and GRIDS would not compile. GRIDS also holds the name
// as text, u"hole_Englisch3", which the compiler does not compare with the function, so renaming
// one means renaming the other by hand.
const Catalogue &hole_Englisch3()
{
    // A sentence is no key to its cell: in column 13, rows 1 and 4 have the same wording but are
    // two cells, with levels in FELD13_1 and FELD13_4. Code that searches by text would find the
    // first and never the second. Column and row together identify an entry.
    return englisch3;
}

// Gives the texts for "Englisch 7/8". Levels are stored by position, not by sentence: the level
// for column 12, row 3, the bilingual dictionary, is in FELD12_3 of table ENGLISCH4. Inserting a
// sentence above it would move the text to row 4 while the stored level stayed with row 3, so
// existing marks would stand beside other statements. New sentences therefore belong at the end of
// a column, within the seven rows. Columns 4, 5 and 11 already fill all seven, so they have no
// place left.
const Catalogue &hole_Englisch4()
{
    // Some long sentences are written as two adjacent literals, which the compiler joins into one
    // entry, as in column 11, row 7, which ends in "Bewerbung, " and "Lebenslauf)." The blank at
    // the end of the first piece keeps the words apart. The comma between entries matters for the
    // same reason: without it two sentences would become one and the rest of the column would move
    // up a row, with no compiler error.
    return englisch4;
}

// Gives the texts for "Englisch 9/10", the last row of GRIDS. A sixth English grid would need its
// own catalogue and function like this one, a declaration that GRIDS can see, a new row after this
// one and a larger array size, which is written out as 26. The row's place among the English rows
// matters too, as indexInFamily counts them: this grid gives 4, and a row put before it would make
// that 5, while the tab position in the row, {MainTab::Englisch, 4}, is a separate number to be
// kept in step.
const Catalogue &hole_Englisch5()
{
    // The object is constexpr, so it is built at compile time and can be read during the start-up
    // of other static objects, whatever their order. Nothing writes to it afterwards, so
    // concurrent readers need no lock. 80 of its 18 * 7 = 126 places have a sentence; column 17
    // lists a single one, columns 13 and 15 all seven.
    return englisch5;
}
