// The fixed texts of the six German competency grids, from "RS 1-10" to "Deutsch 9/10".

#include "grids/Catalogue.h"

// The wording is the established catalogue that teachers know from earlier printed grids,
// so it is kept letter for letter, its spelling slips and trailing blanks included.

const Catalogue &hole_Deutsch10()
{
    // The three fields are tied together by position alone. There are eight column headings and
    // eight groups in items, and group n holds the statements for column n: the fifth group, about
    // capital letters, belongs to the fifth heading, "Groß- und Kleinschreibung". A column that is
    // added, removed or moved therefore needs the same change in both lists, and nothing in this
    // function compares their lengths. The heading text cannot serve as a key, because
    // "Regelwissen" stands both fourth, with the spelling rules, and eighth, with the punctuation
    // rules.
    static constexpr Catalogue catalogue {
        .headings {{
            u"alphabetische Strategie",
            u"orthographische Strategie",
            u"morphematische Strategie",
            u"wortübergreifende Strategie",
        }},
        .columnHeadings {{
            u"Schreiben",
            u"Sprachwissen",
            u"Besonderheiten",
            u"Regelwissen",
            u"Groß- und Kleinschreibung",
            u"Sprachbausteine",
            u"Stammschreibung",
            u"Regelwissen",
        }},
        .items {{
            {{
                u"Ich kann Buchstaben-Kombinationen schreiben.",
                u"Ich kann Zwielaute richtig schreiben.",
                u"Ich beherrsche die Skelettschreibung.",
                u"Ich beherrsche die Silbenschreibweise.",
                u"Ich beherrsche die lautgetreue Schreibung.",
                u"Ich schreibe Funktionswörter richtig.",
            }},
            {{
                u"Ich kenne alle Laute.",
                u"Ich kann ch unterscheiden (sich - acht).",
                u"Ich kenne alle Buchstaben.",
                u"Ich weiß welcher Laut welchen Buchstaben entspricht.",
                u"Ich kann Vokale und Konsonanten unterscheiden.",
                u"Ich kenne die Endungen -er, -en, -el und schreibe sie richtig.",
            }},
            {{
                u"Ich beherrsche die St- / Sp-Schreibung.",
                u"Ich schreibe Wörter mit f / v richtig.",
                u"Ich kann Wörter mit Buchstabenkombinationen richtig schreiben (pf, Qu, Sch).",
                u"Ich schreibe Wörter mit Doppelvokalen richtig.",
                u"Ich schreibe Wörter mit x, chs, ai richtig.",
            }},
            {{
                u"Ich kann Wörter mit i / ie richtig schreiben.",
                u"Ich beherrsche die Umlautung. (Haus - Häuser)",
                u"Ich beherrsche die Mitlautverdopplung.",
                u"Ich beherrsche die Schreibung der s-Laute. (s-ss-ß)",
                u"Ich beherrsche die Auslautverhärtung. (Hund - Hunde)",
                u"Ich beherrsche das Dehnungs-h.",
            }},
            {{
                u"Ich schreibe Nomen groß.",
                u"Ich beherrsche die Groß- und Kleinschreibung.",
                u"Ich schreibe nach bestimmten Signalwörtern groß. (beim, zum)",
                u"Ich schreibe Nominalisierungen groß. (das Laufen)",
            }},
            {{
                u"Ich kenne wichtige Vorsilben und schreibe sie richtig auf. (vor-, ver-…)",
                u"Ich kenne wichtige Endungen bei Nomen und schreibe sie richtig auf. (-ung, -nis, -heit, -keit...)",
                u"Ich kenne wichtige Endungen bei Adjektiven und schreibe sie richtig auf. (-lich, -ig, -chen)",
                u"Ich kenne verschiedene Pluralendungen und schreibe sie richtig.",
                u"Ich beachte das Fugen-s und Fugen-n.",
            }},
            {{
                u"Ich weiß, dass Wörter einen Wortstamm haben, kann diesen markieren und finde Verwandte einer "
                u"Wortfamilie.",
                u"Ich kann aus Wortstämmen und Wortbausteinen neue Wörter bilden. ",
                u"Ich beherrsche das Wortstammprinzip beim Schreiben. (z.B. gehen - gehst)",
                u"Ich nutze das Bedeutungswissen in Bezug auf Wortstämme. (z.B. Streichholz)",
                u"Ich konjugiere Verben im Präsens richtig.",
                u"Ich konjugiere Verben im Präteritum richtig.",
                u"Ich steigere Adjektive richtig.",
            }},
            {{
                u"Ich setze einen Punkt am Ende des Satzes.",
                u"Ich kann weitere Satzschlusszeichen richtig anwenden.",
                u"Ich kann Zeichen der wörtlichen Rede richtig einsetzen.",
                u"Ich verwende die Zeichen der wörtlichen Rede sowohl im Begleit- als auch im Aussagesatz richtig.",
                u"Ich beherrsche die das- / dass-Regel.",
                u"Ich setze Kommata richtig. (z.B. bei Aufzählungen, nach dass-Sätzen)",
                u"Ich wende die Zitatregeln richtig an. ",
            }},
        }},
    };
    // The object is declared static, so it outlives the call and the reference stays valid for as
    // long as the program runs. Without that keyword the catalogue would be an ordinary local and
    // the caller would be left with a dangling reference. Repeated calls hand out the same object,
    // so two results of this function have the same address and a caller may keep the reference
    // instead of calling again.
    return catalogue;
}

// Twelve columns with 63 statements in total, against eight columns and 46 statements in
// hole_Deutsch10. Both use the same Catalogue type, so code that walks a catalogue must not take
// the number of columns from one grid and apply it to another. The groups here hold 5, 5, 5, 5, 6,
// 6, 5, 6, 6, 5, 5 and 4 statements in column order, which gives a quick check after an edit that
// no statement has slipped into a neighbouring group.
const Catalogue &hole_Deutsch12()
{
    // The u prefix makes these UTF-16 literals, so the umlauts, the ß and the single character "…"
    // take one char16_t each: "Wörter" is six units long, although it fills seven bytes when the
    // source is stored as UTF-8. The compiler has to read the source in the encoding it was saved
    // in, otherwise such letters turn into other characters without a syntax error. The
    // one-character "…" in "Mama…" is also a different text from three full stops, which other
    // statements in these grids use, so a comparison or search treats the two as unequal.
    static constexpr Catalogue catalogue {
        .headings {{
            u"Sprache untersuchen",
            u"mündliches Sprachhandeln",
            u"Lesen",
            u"schriftliches Sprachhandeln",
        }},
        .columnHeadings {{
            u"Wörter",
            u"Laute",
            u"Gesprächsregeln",
            u"Zu anderen sprechen",
            u"Leseprozess",
            u"Leseverständnis",
            u"Laut-Buchstaben Zuordnung",
            u"Lautgetreues Schreiben",
            u"Schrift",
            u"Texte scheiben",
            u"Strategiewissen I",
            u"Strategiewissen II",
        }},
        .items {{
            {{
                u"Ich halte Wortgrenzen ein.",
                u"Ich erkenne Verben.",
                u"Ich erkenne Adjektive.",
                u"Ich erkenne Nomen.",
                u"Ich kann den Artikel bestimmen.",
            }},
            {{
                u"Ich kann Reime heraushören und bilden.",
                u"Ich kann Wörter in Silben unterteilen (z.B. klatschen, schwingen).",
                u"Ich höre Anlaute.",
                u"Ich höre Auslaute.",
                u"Ich höre Laute aus Wörtern heraus (Inlaute).",
            }},
            {{
                u"Ich höre zu.",
                u"Ich beteilige mich an Gesprächen.",
                u"Ich spreche deutlich.",
                u"Ich bilde alle Laute.",
                u"Ich spreche vollständige Sätze",
            }},
            {{
                u"Ich stelle Fragen, wenn ich etwas nicht verstehe.",
                u"Ich erzähle (chronologisch) von eigenen Erlebnissen.",
                u"Ich kann alltägliche Gesprächssituationen meistern.",
                u"Ich beschreibe Bilder / Vorgänge.",
                u"Ich kann Geschichten erzählen.",
            }},
            {{
                u"Ich kann einem Laut einen Buchstaben zuordnen.",
                u"Ich kann Laute synthetisieren (zusammenziehen).",
                u"Ich kann einzelne Silben lesen.",
                u"Ich kann lauttreue Wörter lesen (z.B. Dose, Mama…)",
                u"Ich kann Wörter mit Hilfe von Silben erlesen.",
                u"Ich kann Wörter synthetisierend erlesen.",
            }},
            {{
                u"Ich lese und verstehe einfache Wörter (z.B. Hose - Hase).",
                u"Ich erlese schwierige Buchstabenverbindungen und verstehe das Wort (z.B. Schlange).",
                u"Ich lese und verstehe lauttreue Sätze.",
                u"Ich lese und verstehe Sätze unabhängig von Lauten-/Konsonantenverbindungen.",
                u"Ich lese und verstehe Arbeitsaufträge.",
                u"Ich lese und verstehe kurze Texte.",
            }},
            {{
                u"Ich kann Vokale schreiben und kenne den passenden Laut.",
                u"Ich kann Dauerkonsonanten schreiben und kenne den passenden Lauten (z.B. m,f,l,n,w,r,s)",
                u"Ich kann Plosivlaute schreiben und kenne den passenden Laut (z.B. b,p,t,k,z,g,h).",
                u"Ich kann Konsonantenverbindungen schreiben und kenne den passenden Laut (z.B. ch, sch).",
                u"Ich kann schwierige Buchstabenverbindungen und kenne den passenden Laut. (z.B. v,x,c,qu,ng,nk)",
            }},
            {{
                u"Ich kenne die Anlauttafel.",
                u"Ich schreibe einzelne Buchstaben / Laute eines Wortes auf.",
                u"Ich kann den Vokal (Königbuchstabe) im Wort bestimmen und schreiben.",
                u"Ich schreibe mehrere Buchstaben / Laute eines Wortes auf.",
                u"Ich schreibe alle Buchstaben / Laute eines Wortes auf.",
                u"Ich unterscheide ähnlich klingende Laute.",
            }},
            {{
                u"Ich spure Formen und Linien nach.",
                u"Ich schreibe Buchstaben in Grund- und Druckschrift nach.",
                u"Ich schreibe Buchstaben in Grund- und Druckschrift auf.",
                u"Ich schreibe Wörter in Grund- und Druckschrift auf.",
                u"Ich schreibe lesbar.",
                u"Ich halte die Schreiblineatur ein.",
            }},
            {{
                u"Ich schreibe Wörter zu einem Bild / Thema.",
                u"Ich schreibe Sätze zu einem Bild / Thema.",
                u"Ich entwickle eine eigene Schreibideen und schreibe sie auf.",
                u"Ich überarbeite meinen Text unter Anleitung.",
                u"Ich stelle meinen Text vor.",
            }},
            {{
                u"Ich spreche deutlich beim Schreiben mit.",
                u"Ich finde verwandte Wörter.",
                u"Ich kenne mich mit dem ABC aus.",
                u"Ich finde Wörter im Wörterbuch.",
                u"Ich präge mir schwierige Wörter ein.",
            }},
            {{
                u"Ich schreibe richtig ab.",
                u"Ich erkenne Merkstellen im Wort.",
                u"Ich kontrolliere mit Silbenbögen.",
                u"Ich nutze Wortbausteine (Wortstamm, Vorsilben, Endung) als Schreibhilfe.",
            }},
        }},
    };
    // The result is a reference to const, and the object behind it is constexpr and therefore
    // const as well. A caller that wants to adapt a wording for one pupil or one printout has to
    // work on its own copy. Casting the const away and writing through the reference would be
    // undefined behaviour, and the compiler may have placed the texts in read-only memory.
    return catalogue;
}

// Fifteen columns with 68 statements. The five statements on letters and sounds, from "Ich kann
// Vokale schreiben" onwards, are the same texts as in hole_Deutsch12, but they form the ninth
// group here and the seventh there. Each function spells out its own copy, so a change meant for
// both grids has to be made twice. Searching by column heading does not find the pair: here it
// reads "Laut-Buchstaben-Zuordnung" with two hyphens, there "Laut-Buchstaben Zuordnung" with one.
const Catalogue &hole_Deutsch34()
{
    // The groups differ widely in length. "Gesprächsregeln", the fifth, has two statements,
    // "Strategiewissen II", the last, has three, and "Leseprozess", the seventh, has six. A reader
    // that fills a table row by row will therefore meet columns that have run out while others go
    // on: in the third row the fifth column already has no text. The four headings are fewer than
    // the fifteen columns, and none of the three fields set here says which columns a heading
    // covers, so that assignment cannot be read from this initializer.
    static constexpr Catalogue catalogue {
        .headings {{
            u"Sprache untersuchen",
            u"mündliches Sprachhandeln",
            u"Lesen",
            u"schriftliches Sprachhandeln",
        }},
        .columnHeadings {{
            u"Satzglieder",
            u"Zeitformen",
            u"Wörter, Sätze, Texte",
            u"Wortarten",
            u"Gesprächsregeln",
            u"Zu anderen sprechen",
            u"Leseprozess",
            u"Leseverstehen",
            u"Laut-Buchstaben-Zuordnung",
            u"Schrift",
            u"Medienkompetenz",
            u"Texte schreiben",
            u"Textkompetenz",
            u"Strategiewissen I",
            u"Strategiewissen II",
        }},
        .items {{
            {{
                u"Ich wende die Umstellprobe an.",
                u"Ich kenne Subjekt und Prädikat.",
                u"Ich kenne das Objekt Akk. / Dat.",
                u"Ich kenne die Bestimmungen von Ort / Zeit.",
                u"Ich kann Haupt- und Nebensätze bilden und verbinden.",
            }},
            {{
                u"Ich erkenne die Zeitform Präsens und wende es richtig an.",
                u"Ich erkenne die Zeitform Perfekt und wende es richtig an.",
                u"Ich erkenne die Zeitform Präteritum und wende es richtig an.",
                u"Ich erkenne die Zeitform Futur und wende es richtig an.",
            }},
            {{
                u"Die Funktion und Bedeutung von Schriftsprache ist mir bewusst.",
                u"Ich kann Wörter nach best. Gesichtspunkten sammeln und ordnen.",
                u"Ich kann erste Fachbegriffe (z.B. Wortarten) anwenden.",
                u"Ich untersuche die Schreibweise von Wörtern. (z.B. durch Ableitung)",
                u"Ich finde Unterschiede und Gemeinsamkeiten zwischen Sprachen.",
            }},
            {{
                u"Ich kenne Nomen.",
                u"Ich kenne Pronomen.",
                u"Ich kann Nomen durch Pronomen ersetzen.",
                u"Ich kenne Verben.",
                u"Ich kenne Adjektive.",
            }},
            {{
                u"Ich beteilige mich an Gesprächen und bleibe beim Thema.",
                u"Ich spreche vor und zu anderen.",
            }},
            {{
                u"Ich gehe auf Beiträge Anderer ein.",
                u"Ich kann Sachverhalte mit eigenen Worten wiedergeben.",
                u"Ich kann Bilder beschreiben, nach- und weiter erzählen.",
                u"Ich kann Ergebnisse einer Gruppe (nachvollziehbar) präsentieren.",
                u"Ich kann gestaltend sprechen (szenisches Spiel).",
            }},
            {{
                u"Ich kann bekannte Wörter als Ganzwort erlesen.",
                u"Ich kann bekannte Wörter sinnentnehmend lesen.",
                u"Ich kann kurze Texte sinnentnehmend lesen.",
                u"Ich kann unbekannte Wörter sinnentnehmend lesen.",
                u"Ich kann unbekannte, schwierige Texte sinnentnehmend lesen.",
                u"Ich lese einen Text flüssig und betont vor.",
            }},
            {{
                u"Ich lese Anweisungen und führe sie aus.",
                u"Ich kann kurze altersgemäße Texte lesen und Fragen beantworten.",
                u"Ich lese unterschiedliche Textformen und spreche darüber. (z.B. Buch/Gedicht)",
                u"Ich wende erste Lesestrategien an. (z.B. Leseerwartungen, Fragen stellen, Zwischenüberschriften)",
                u"Ich kann einem Text Informationen entnehmen.",
            }},
            {{
                u"Ich kann Vokale schreiben und kenne den passenden Laut.",
                u"Ich kann Dauerkonsonanten schreiben und kenne den passenden Lauten (z.B. m,f,l,n,w,r,s)",
                u"Ich kann Plosivlaute schreiben und kenne den passenden Laut (z.B. b,p,t,k,z,g,h).",
                u"Ich kann Konsonantenverbindungen schreiben und kenne den passenden Laut (z.B. ch, sch).",
                u"Ich kann schwierige Buchstabenverbindungen und kenne den passenden Laut. (z.B. v,x,c,qu,ng,nk)",
            }},
            {{
                u"Ich halte die Schreiblineatur ein.",
                u"Ich kann in Schönschrift schreiben.",
                u"Ich gestalte mit Schrift.",
                u"Ich kann am PC schreiben.",
            }},
            {{
                u"Ich kenne Begriffe rund um Bücher und Medien.",
                u"Ich wähle Bücher /Texte aus und erzähle über den Inhalt.",
                u"Ich kann Kindersuchmaschinen benutzen und Informationen heraussuchen.",
                u"Ich präsentiere Bücher / Texte.",
            }},
            {{
                u"Ich schreibe Lernwörter richtig.",
                u"Ich bewältige Diktatübungen ohne Fehler.",
                u"Ich kann erzählende Texte schreiben. (Erlebnis-, Phantasiegeschichten)",
                u"Ich kann adressatenbezogene Texte schreiben. (Nachricht, informeller Brief)",
                u"Ich kann informierende Texte schreiben. (Beschreibung, Bericht)",
            }},
            {{
                u"Ich erkenne verschiedene Textformen.",
                u"Ich baue meinen Text kriteriengeleitet auf.",
                u"Ich überarbeite meinen Text auf Wortebene.",
                u"Ich überarbeite meinen Text auf Satzebene.",
                u"Ich präsentiere und veröffentliche meine Texte.",
            }},
            {{
                u"Ich nutze Wortbausteine als Schreibhilfe.",
                u"Ich nutze das Verlängern von Wörtern.",
                u"Ich nutze die Ableitung von Wörtern.",
                u"Ich präge mir Merkstellen oder Merkwörter ein.",
                u"Ich kenne mich mit dem ABC aus.",
            }},
            {{
                u"Ich finde verwandte Wörter.",
                u"Ich finde Wörter im Wörterbuch",
                u"Ich kontrolliere mit dem Wörterbuch bzw. korrigiere.",
            }},
        }},
    };
    // Because the catalogue is constexpr, its value is fixed during compilation and no work is
    // left for the first call. The function has no parameters, reads no outside state and has no
    // failure path, so it may be called at any time and in any order relative to the other five,
    // even while other static objects are still being initialised. An entry that could not be
    // evaluated at compile time, such as a text fetched through a run-time translation call, would
    // not compile here.
    return catalogue;
}

// Fifteen columns with 67 statements. The number of columns equals that of hole_Deutsch34, but the
// columns do not line up: "Zeitformen" is first here and second there, and "Medienkompetenz" is
// fourteenth here and eleventh there. Even within "Zeitformen" the order differs, since the second
// statement is about the Präteritum here and about the Perfekt in the other grid. A stored column
// and row number thus has a meaning only together with the grid it was taken from.
const Catalogue &hole_Deutsch56()
{
    // The designators .headings, .columnHeadings and .items work only on an aggregate, and
    // standard C++ requires them in the order in which Catalogue declares its members. Reordering
    // the members there means reordering these blocks in all six functions, and giving Catalogue a
    // constructor of its own would stop this form of initialisation from compiling. The groups
    // hold between three and six statements; the seventh, tenth and eleventh have three, the
    // sixth, twelfth and thirteenth have six.
    static constexpr Catalogue catalogue {
        .headings {{
            u"Sprache untersuchen",
            u"mündliches Sprachhandeln",
            u"Lesen",
            u"schriftliches Sprachhandeln",
        }},
        .columnHeadings {{
            u"Zeitformen",
            u"Wörter, Sätze, Texte",
            u"Wortarten + Satzglieder",
            u"Gesprächsregeln",
            u"Zu anderen sprechen",
            u"Leseprozess",
            u"Leseverstehen",
            u"Lesestrategien",
            u"Umgang mit Texten",
            u"Textplanung",
            u"Textformulierung",
            u"Testüberarbeitung",
            u"Texte schreiben",
            u"Medienkompetenz",
            u"Strategiewissen",
        }},
        .items {{
            {{
                u"Ich erkenne Zeitform Präsens und wende es richtig an.",
                u"Ich erkenne Zeitform Präteritum und wende es richtig an.",
                u"Ich erkenne Zeitform Perfekt und wende es richtig an.",
                u"Ich erkenne Zeitform Futur und wende es richtig an.",
            }},
            {{
                u"Ich kann Wörter kriteriengeleitet untersuchen.",
                u"Ich finde Unterschiede und Gemeinsamkeiten zwischen Sprachen.",
                u"Ich kann erste Fachbegriffe (z.B. Wortarten) anwenden.",
                u"Ich nutze vorgegebene Formulierungen und Fachbegriffe bei Vorträgen.",
            }},
            {{
                u"Ich kann zentrale Wortarten benennen und markieren.",
                u"Ich kenne Pronomen und wende diese an.",
                u"Ich kenne Subjekt und Prädikat.",
                u"Ich kenne das Objekt Akk. / Dat.",
                u"Ich kenne die Bestimmungen von Ort / Zeit.",
            }},
            {{
                u"Ich bleibe beim Gesprächsthema.",
                u"Ich spreche vor und zu anderen.",
                u"Ich kann Gesprächsregeln mit erarbeiten und beachten.",
                u"Ich erkenne Gesprächsstörungen und stelle mich diesen entgegen.",
            }},
            {{
                u"Ich spreche deutlich und artikuliert.",
                u"Ich kann Erlebnisse anschaulich und abwechslungsreich erzählen.",
                u"Ich kann Sachverhalte mit eigenen Worten wiedergeben.",
                u"Ich kann Anliegen und Bedürfnisse angemessen vortragen.",
                u"Ich kann Ergebnisse einer Gruppe (nachvollziehbar) präsentieren.",
            }},
            {{
                u"Ich kann bekannte Wörter als Ganzwort erlesen.",
                u"Ich kann bekannte Wörter sinnentnehmend lesen.",
                u"Ich kann kurze Texte sinnentnehmend lesen.",
                u"Ich kann unbekannte Wörter sinnentnehmend lesen.",
                u"Ich kann unbekannte, schwierige Texte sinnentnehmend lesen.",
                u"Ich lese einen Text flüssig und betont vor.",
            }},
            {{
                u"Ich lese Anweisungen und führe sie aus.",
                u"Ich kann kurze altersgemäße Texte lesen und Fragen beantworten.",
                u"Ich lese unterschiedliche Textformen, kann dazugehörige Aufgaben bearbeiten und spreche darüber. "
                u"(z.B. Buch, Gedicht, Sachtext)",
            }},
            {{
                u"Ich kann zentrale Textaussagen mit Hilfe von Leitfragen markieren.",
                u"Ich kann Absätze setzen.",
                u"Ich kann Zwischenüberschriften finden.",
                u"Ich kann Notizen zum Gelesenen machen.",
            }},
            {{
                u"Ich kann Informationen aus Sachtexten entnehmen.",
                u"Ich kann Informationen aus diskontinuierlichen Texten entnehmen. (Grafik, Tabelle…)",
                u"Ich kann Merkmale verschiedener Sachtexte erkennen. (Aufbau, Ziel, Wirkung)",
                u"Ich untersuche Merkmale verschiedener literarischer Texte. (Handlung, Figuren...)",
                u"Ich kann Merkmale ausgewählter Gedichte untersuchen. (Thema, Reimwörter)",
            }},
            {{
                u"Ich beteilige mich vor der Schreibaufgabe an Gesprächen zur Ideensammlung.",
                u"Ich kenne verschiedene Möglichkeiten der Ideensammlung. (Mind-Map, Cluster)",
                u"Ich schreibe Gedanken in Form von Stichwörtern auf.",
            }},
            {{
                u"Ich verwende vorgegebene Satzbausteine.",
                u"Ich arbeite mit vorgegebenen Wortlisten.",
                u"Ich verwende verschiedene Satzanfänge.",
            }},
            {{
                u"Ich korrigiere markierte Fehler mit Hilfe vorgeschriebener Verbesserungen.",
                u"Ich korrigiere markierte Fehler mit Hilfe des Wörterbuchs.",
                u"Ich überarbeite Satzbaufehler und verändere markierte Satzanfänge.",
                u"Ich verbessere Satzzeichen und Zeichen der wörtlichen Rede mit Hilfe vorgegebener Markierungen.",
                u"Ich beachte Absätze bzw. füge diese ein.",
                u"Ich verwende an markierten Stellen treffende Ausdrücke mit Hilfe eines Wörterbuchs.",
            }},
            {{
                u"Ich kann adressatenbezogene Texte schreiben. (Nachricht, informeller Brief)",
                u"Ich kann erzählende Texte verfassen. (Erlebnis-, Traum-, Bildergeschichte)",
                u"Ich kann appellative Texte unter Berücksichtigung zentraler Vorgaben schreiben. (Brief)",
                u"Ich schreibe eigene Gedichte. (Elfchen, Parallelgdicht, Haiku …)",
                u"Ich kann Texte nach Textmustern umformulieren oder Texte weiterschreiben.",
                u"Ich kann informierende Texte unter Berücksichtigung der Vorgaben schreiben.",
            }},
            {{
                u"Ich kann einfache Texte im Textverarbeitungsprogramm schreiben.",
                u"Ich kann die Rechtschreibkorrektur im Textverarbeitungsprogramm nutzen.",
                u"Ich kann eine E-Mail öffnen, schreiben und abschicken.",
                u"Ich kann ausgewählte Medien auf zentrale Kriterien untersuchen.",
            }},
            {{
                u"Ich nutze Wortbausteine als Schreibhilfe.",
                u"Ich nutze das Verlängern von Wörtern.",
                u"Ich nutze die Ableitung von Wörtern.",
                u"Ich präge mir Merkstellen oder Merkwörter ein.",
                u"Ich kontrolliere mit dem Wörterbuch und korrigiere Fehlschreibungen.",
            }},
        }},
    };
    // Each of the six functions declares its own local object named catalogue. The names do not
    // clash, since each is visible in its own function body, and the objects are distinct, so the
    // address returned here differs from the one returned by hole_Deutsch34. Comparing addresses
    // therefore tells whether two references mean the same grid, while comparing headings does
    // not: the four entries of .headings are identical in this grid and in the ones for 1/2, 3/4,
    // 7/8 and 9/10.
    return catalogue;
}

// Fifteen columns with 72 statements, the largest number among the six grids. The six statements
// under "Leseprozess" are word for word those of hole_Deutsch34, hole_Deutsch56 and
// hole_Deutsch910, so a statement's text does not reveal which grid it came from. The group is
// seventh in hole_Deutsch34 and sixth in the other three. Whoever rewords one of these statements
// has to decide whether the other three copies should follow, because nothing links them.
const Catalogue &hole_Deutsch78()
{
    // Where two literals stand on successive lines without a comma, the compiler joins them into
    // one statement. The ninth group, on literary texts, shows it: ten literals make five
    // statements. The comma alone marks where a statement ends. If the one after "miteinbeziehe
    // und angebe." were dropped, the third and fourth statements would merge, the group would
    // shrink from five entries to four, and the code would still compile. After editing a split
    // text, count the commas rather than the lines.
    static constexpr Catalogue catalogue {
        .headings {{
            u"Sprache untersuchen",
            u"mündliches Sprachhandeln",
            u"Lesen",
            u"schriftliches Sprachhandeln",
        }},
        .columnHeadings {{
            u"sprachliche Funktionen",
            u"sprachliche Strukturen",
            u"Wortarten + Satzglieder",
            u"Gesprächsregeln",
            u"zu anderen sprechen",
            u"Leseprozess",
            u"Lesestrategien",
            u"Umgang mit Sachtexten",
            u"Umgang mit literarischen Texten",
            u"Textplanung",
            u"Textformulierung",
            u"Textüberarbeitung",
            u"Texte schreiben",
            u"Textanalyse",
            u"Medienkompetenz",
        }},
        .items {{
            {{
                u"Ich kann öffentliche und private Kommunikationsformen voneinander unterscheiden.",
                u"Ich kann formelle Telefongespräche angemessen führen.",
                u"Ich kenne Tipps und Tricks für ein gelungenes Vorstellungsgespräch und wende diese in Gesprächen "
                u"zunehmend an.",
                u"Ich kann Vorstellungsgespräche angemessen führen.",
            }},
            {{
                u"Ich kann Fachbegriffe in Unterrichtsgespräche einbringen.",
                u"Ich kenne passende Formulierungen für formelle Gesprächssituationen",
                u"Ich kann die Bedeutung von Wörtern erschließen und meinen Wortschatz erweitern.",
                u"Ich kenne Ursprung ausgewählter Wörter und stelle Vergleiche mit anderen Sprachen an.",
            }},
            {{
                u"Ich kann alle Wortarten erkennen und benennen.",
                u"Ich kann Nomen richtig deklinieren und Verben richtig konjugieren.",
                u"Ich kann Subjekt und Prädikat fragengeleitet ermitteln.",
                u"Ich kann das Dativ- und Akkusativobjekt fragengeleitet ermitteln.",
                u"Ich kann Adverbialien der Zeit und des Ortes fragengeleitet ermitteln.",
                u"Ich kann weitere Satzglieder fragengeleitet ermitteln.",
            }},
            {{
                u"Ich bringe mich sachbezogen und ergebnisorientiert in Gespräche ein.",
                u"Ich äußere meine Meinung sachlich und berücksichtige Bedürfnisse und Meinungen anderer.",
                u"Ich arbeite an Kompromissen in Gesprächen mit.",
                u"Ich kann Kommunikationsstörungen erkennen und an Lösungswegen mitarbeiten.",
            }},
            {{
                u"Ich kann Anliegen und Bedürfnisse in (in-)formellen Gesprächen angemessen vortragen.",
                u"Ich kann mich über ein vorgegebenes Thema informieren (Informationen sammeln und festhalten).",
                u"Ich kann erarbeitete Informationen veranschaulichen.",
                u"Ich kann Sachverhalte adressatenorientiert präsentieren (deutlich sprechen, zu Zuhörern zugewandt).",
                u"Ich gebe angemessenes Feedback zum Sprechverhalten meiner Mitschüler.",
            }},
            {{
                u"Ich kann bekannte Wörter als Ganzwort erlesen.",
                u"Ich kann bekannte Wörter sinnentnehmend lesen.",
                u"Ich kann kurze Texte sinnentnehmend lesen.",
                u"Ich kann unbekannte Wörter sinnentnehmend lesen.",
                u"Ich kann unbekannte, schwierige Texte sinnentnehmend lesen.",
                u"Ich lese einen Text flüssig und betont vor.",
            }},
            {{
                u"Ich kann zentrale Textaussagen unter bestimmten Fragestellungen markieren.",
                u"Ich kann Absätze und Zwischenüberschriften finden.",
                u"Ich kann mir Notizen zum Gelesenen machen.",
                u"Ich kann Fragen an den Text formulieren.",
                u"Ich kann unklare Begriffe markieren und im gemeinsamen Austausch klären.",
            }},
            {{
                u"Ich kann altersgemäße Sachtexte lesen und mich mit anderen über Gelesenes austauschen.",
                u"Ich kann Informationen aus Sachtexten entnehmen und in eigenen Worten wiedergeben.",
                u"Ich kann Informationen aus Sachtexten in Beziehung zueinander setzen.",
                u"Ich kann aus diskontinuierlichen Texte Informationen entnehmen und in Beziehung setzen.",
                u"Ich kann Belege in Sachtexten auf Fragen wiederfinden und angeben.",
            }},
            {{
                u"Ich kann altersgemäße Literatur lesen, dazugehörige Aufgaben bearbeiten und mich mit anderen über "
                u"Gelesenes austauschen.",
                u"Ich kann literarische Texte auf Fragestellungen hin untersuchen (Inhaltsangabe, "
                u"Figurencharakterisierung, Figurenentwicklung).",
                u"Ich kann Figuren und Beziehungen in literarischen Texten untersuchen, indem ich Textbelege "
                u"miteinbeziehe und angebe.",
                u"Ich kann handlungsorientierte Aufträge zu literarischen Texten umsetzen (Comic / Hörspiel erstellen, "
                u"Standbild entwerfen …).",
                u"Ich kann lyrische Texte betont lesen und auf Fragestellungen hin untersuchen (Inhaltsangabe, "
                u"Reimschema, Gefühle ...).",
            }},
            {{
                u"Ich kenne verschiedene Möglichkeiten der Ideensammlung und -ordnung. (Mind-Map, Cluster)",
                u"Ich schreibe mir Stichwörter auf.",
                u"Ich kann Informationen aus dem Internet recherchieren.",
                u"Ich kann Informationen aus dem Internet zusammenfassen und in eigenen Worten wiedergeben.",
            }},
            {{
                u"Ich achte auf einen sinnvollen Textaufbau. (Einleitung, Hauptteil, Schluss)",
                u"Ich achte auf meine Rechtschreibung.",
                u"Ich nutze erarbeitete Textbausteine.",
                u"Ich nutze einen angemessenen Schriftwortschatz.",
                u"Ich verwende verschiedene Satzanfänge und Überleitungen.",
            }},
            {{
                u"Ich korrigiere Rechtschreibfehler mit Hilfe des Wörterbuchs.",
                u"Ich überarbeite Ausdrucks- und Wortschatzfehler mit Hilfe eines Wörterbuchs.",
                u"Ich überarbeite Satzbaufehler und verändere markierte Satzanfänge.",
                u"Ich überarbeite Fehler der Interpunktion (z.B. wörtliche Rede, Satzschlusszeichen).",
                u"Ich überarbeite meine Textgliederung.",
            }},
            {{
                u"Ich kann persönliche Texte verfassen. (Erlebnisschilderung, informeller Brief, E-Mail)",
                u"Ich kann informierende Texte unter Berücksichtigung der Vorgaben schreiben (Versuchsprotokoll...).",
                u"Ich kann einen Praktikumsbericht verfassen und meine Praktikumsmappe angemessen führen.",
                u"Ich kann appellative Texte schreiben. (formaler Brief, Plakat, Bild-Text Collage)",
                u"Ich kann argumentative Texte schreiben. (Leserbrief, Meinungsäußerung)",
            }},
            {{
                u"Ich kenne den Aufbau einer Zeitung und kann mich orientieren. (Aufbau, Ressorts, Schlagzeile, "
                u"Bildunterschrift …)",
                u"Ich kenne zentrale Textsorten einer Zeitung und kann diese voneinander unterscheiden (Bericht, "
                u"Reportage, Kommentar).",
                u"Ich kann einfache literarische Textformen anhand zentraler Merkmale voneinander unterscheiden "
                u"(Gedicht...).",
                u"Ich kenne zentrale Merkmale standardisierter Texte (Bewerbung, Lebenslauf, Anzeige).",
            }},
            {{
                u"Ich kann meinen Lebenslauf und meine Bewerbung (Schülerfirma, Praktikum) auf dem Computer schreiben.",
                u"Ich kann die Rechtschreibkorrektur sowie zentrale Strukturierungshilfen im Textverarbeitungsprogramm "
                u"nutzen.",
                u"Ich kann eine E-Mail öffnen, schreiben und abschicken.",
                u"Ich kann zentrale Merkmale audiovisueller Medien untersuchen und kritisch betrachten (Werbespot).",
                u"Ich kenne Vor- und Nachteile sozialer Medien und achte auf einen angemessenen Umgang.",
            }},
        }},
    };
    // The return type is a reference, so how the caller stores the result matters. A variable
    // declared as const auto & refers to this one object, whereas plain auto drops the reference
    // and asks for a copy of the whole Catalogue. The copy would hold the same wording but have
    // another address, so a later comparison by address against a fresh call would no longer
    // match.
    return catalogue;
}

// Fourteen columns with 69 statements, one column fewer than in hole_Deutsch34, hole_Deutsch56 and
// hole_Deutsch78. Two statements look like duplicates but are not: the last of the first group
// ends in "sicher und angemessen bewältigen (z.B. Vorstellungsgespräch)", while the third of the
// fifth group has "angemessen und sicher bewältigen" before the same example. They belong to
// different columns, so both count, and merging them would leave one of the two columns a
// statement short.
const Catalogue &hole_Deutsch910()
{
    // Many statements here are split over two literals: 98 literals yield 69 statements, as 29 of
    // them have two parts. Joining adds no space, so the blank between the parts must be written
    // inside a literal, here at the end of the first part. Without it, "Kommunikationssituationen
    // " and "bewusst anwenden." would run together as one word. Punctuation is no guide to where a
    // statement ends either: the fourth of the thirteenth group, on discussing a literary text,
    // contains two full sentences and is still a single entry.
    static constexpr Catalogue catalogue {
        .headings {{
            u"Sprache untersuchen",
            u"mündliches Sprachhandeln",
            u"Lesen",
            u"schriftliches Sprachhandeln",
        }},
        .columnHeadings {{
            u"sprachliche Funktionen",
            u"sprachliche Strukturen",
            u"Wortarten + Satzglieder",
            u"Sprechen + Zuhören",
            u"Gespräche führen",
            u"Leseprozess",
            u"Lesestrategien",
            u"Umgang mit Sachtexten",
            u"Umgang mit literarischen Texten",
            u"Schreiben als Prozess",
            u"standardisierte Texte schreiben",
            u"argumentative Texte schreiben",
            u"Texte analysieren",
            u"Medienkompetenz",
        }},
        .items {{
            {{
                u"Ich kenne Unterschiede zwischen Alltags- und Bildungssprache.",
                u"Ich kann nonverbale und verbale Kommunikationsstrategien in verschiedenen Kommunikationssituationen "
                u"bewusst anwenden.",
                u"Ich kann zentrale Merkmale öffentlicher und privater Kommunikationsformen anwenden. (Fachbegriffe, "
                u"Höflichkeitsformen)",
                u"Ich kann die Funktion und Wirkung von Sprache in verschiedenen Kommunikationssituationen "
                u"reflektieren.",
                u"Ich kann formelle Gesprächssituationen sicher und angemessen bewältigen (z.B. Vorstellungsgespräch).",
            }},
            {{
                u"Ich nutze Fachbegriffe angemessen und sicher.",
                u"Ich nutze passende Formulierungen und Fachbegriffe für formelle Gesprächssituationen (z.B. "
                u"Bewerbung, Vortrag).",
                u"Ich kann zwischen den sprachlichen Registern der Alltags- und Bildungssprache wechseln und bewusst "
                u"wählen.",
                u"Ich kann Zusammenhänge zwischen Sprachen herstellen (Anglizismen, Wortherkunft).",
                u"Ich kann die Bedeutung und Funktion von Wörtern erschließen und für eigene Arbeiten nutzen.",
            }},
            {{
                u"Ich kann alle Wortarten erkennen und benennen.",
                u"Ich kann Zeitformen eines Verbs richtig bilden.",
                u"Ich beherrsche die Deklination von Nomen.",
                u"Ich kann zentrale Satzglieder fragengeleitet ermitteln und benennen.",
            }},
            {{
                u"Ich wende die Gesprächsregeln eigenständig an.",
                u"Ich höre bei längeren Vorträgen aktiv zu.",
                u"Ich kann Informationen für ein Referat sammeln und strukturieren.",
                u"Ich kann Informationen für ein Referat medienunterstützt veranschaulichen.",
                u"Ich kann einen Sachverhalt je nach Adressat und Gesprächssituation angemessen und medienunterstützt "
                u"darstellen.",
                u"Ich reflektiere Vortragsweisen und gebe angemessenes Feedback.",
            }},
            {{
                u"Ich beteilige mich aktiv und ergebnisorientiert an Gesprächen.",
                u"Ich nehme unterschiedliche Sichtweisen zu einer Thematik wahr, toleriere diese und äußere meine "
                u"Meinung sachlich.",
                u"Ich kann formelle Gesprächssituationen angemessen und sicher bewältigen (z.B. Vorstellungsgespräch).",
                u"Ich kann bewältigte Gesprächssituationen reflektieren und wertvolle Schlüsse für kommende "
                u"Situationen ziehen.",
                u"Ich kann Argumente sachbezogen äußern, Argumente anderer nachvollziehen, kritisch betrachten und in "
                u"eigenen Standpunkt einfließen lassen.",
                u"Ich achte in Streitgesprächen auf einen respektvollen Umgang, wende Argumentationsstrategien an und "
                u"arbeite an Kompromissen mit.",
            }},
            {{
                u"Ich kann bekannte Wörter als Ganzwort erlesen.",
                u"Ich kann bekannte Wörter sinnentnehmend lesen.",
                u"Ich kann kurze Texte sinnentnehmend lesen.",
                u"Ich kann unbekannte Wörter sinnentnehmend lesen.",
                u"Ich kann unbekannte, schwierige Texte sinnentnehmend lesen.",
                u"Ich lese einen Text flüssig und betont vor.",
            }},
            {{
                u"Ich kann Strategien vor dem Leseprozess anwenden (Leseerwartung formulieren, Grafiken / "
                u"Überschriften deuten, Textsorte bestimmen).",
                u"Ich kann Strategien während des Leseprozesses anwenden (Überschriften formulieren, Fragen stellen, "
                u"Aussagen herausarbeiten).",
                u"Ich kann Strategien nach dem Leseprozess anwenden (Umgestaltung des Textes in eine andere Textsorte, "
                u"Diskussion führen...).",
                u"Ich verfüge über ein vielfältiges Repertoire an Lesarten (selektiv, überfliegend, navigierend "
                u"lesen).",
            }},
            {{
                u"Ich kann zentrale Informationen aus Sachtexten entnehmen und in eigenen Worten wiedergeben.",
                u"Ich kann Informationen aus diskontinuierlichen Texten entnehmen, diese in Beziehung setzen und "
                u"kritisch bewerten.",
                u"Ich kann zentrale Aussagen im Sachtext anhand von Textstellen belegen und kritisch betrachten.",
                u"Ich kann mit Hilfe eines Sachtextes argumentieren und mir ein Urteil bilden.",
            }},
            {{
                u"Ich kann altersgemäße Literatur lesen, den Inhalt herausarbeiten und mich mit anderen über Gelesenes "
                u"austauschen.",
                u"Ich kann Figuren und Beziehungen in literarischen Texten untersuchen, indem ich Textbelege "
                u"miteinbeziehe und angebe.",
                u"Ich kann literarische Texte auf Fragestellungen hin untersuchen, indem ich Aussagen mit Hilfe von "
                u"Textbelegen stütze.",
                u"Ich kenne ausgewählte Literaturverfilmungen/Theaterinszenierungen und kann diese mit gelesener "
                u"Literatur vergleichen/beurteilen.",
                u"Ich kenne bedeutende Lyriker sowie lyrische Texte und kann Gedichte bzgl. zentraler Aussagen und "
                u"Stilmittel vergleichen sowie beurteilen.",
                u"Ich kann lyrische Texte vortragen und auf Fragestellungen hin interpretieren (Inhaltsangabe, "
                u"Reimschema, Stilmittel ...).",
            }},
            {{
                u"Ich wende verschiedene Möglichkeiten der Textplanung an (Cluster, Mind-Map. Stichwörter, "
                u"Internetrecherche).",
                u"Ich achte bei der Textformulierung auf einen orthographisch und stilistisch angemessenen Text.",
                u"Ich integriere Fachbegriffe und achte auf eine angemessene Schriftsprache in meinem Text.",
                u"Ich überarbeite meinen Text bzgl. Orthographie, Struktur und Sprache.",
            }},
            {{
                u"Ich kann meinen Lebenslauf verfassen und laufend aktualisieren.",
                u"Ich kann eine Bewerbung für ein anstehendes Praktikum formgerecht schreiben und adressieren.",
                u"Ich kann einen Praktikumsbericht verfassen und meine Praktikumsmappe angemessen führen.",
                u"Ich kann eine Bewerbung auf eine beliebige Stellenanzeige formgerecht verfassen und adressieren.",
            }},
            {{
                u"Ich kann (Gegen-)thesen zu einem Thema entwickeln, formulieren und ordnen.",
                u"Ich kann Argumente und Gegenargumente in einer Erörterung darstellen.",
                u"Ich kann Argumente und Gegenargumente in einer Erörterung beispielhaft erklären, entkräften und/oder "
                u"verknüpfen.",
                u"Ich kann auf Grundlage aufgestellter Argumente eine eigene Meinung darstellen und begründen.",
            }},
            {{
                u"Ich kann Bewerbungsformulare auf Fehler hin überprüfen und formgerecht überarbeiten.",
                u"Ich kann Textstellen zu Fragestellungen finden, markieren, angeben und für die weitere Analyse / "
                u"Interpretation nutzen.",
                u"Ich kann Informationen eines Sachtextes darstellen, mit Zitaten veranschaulichen und zentrale "
                u"Aussagen zusammenfassen.",
                u"Ich kann zentrale Fragestellungen eines literarischen Textes erörtern. Ich führe Textbelege an und "
                u"stelle meine Meinung dar.",
                u"Ich kann literarische Texte umformen bzw. weiterführen (Perspektivwechsel, Comic, Zeitsprung …).",
                u"Ich kann lyrische Texte interpretieren (Reimschema, Stilmittel, Thema).",
            }},
            {{
                u"Ich kann meinen Lebenslauf und meine Bewerbung für Bewerbungssituationen aktualisieren und "
                u"eigenständig nutzen.",
                u"Ich kann Informationen zu einem Thema im Internet heraussuchen, relevante Informationen ermitteln "
                u"und zusammentragen.",
                u"Ich kann Informationen mit Hilfe von Präsentationsmedien anschaulich aufbereiten.",
                u"Ich kann Unterschiede zwischen Print- und digitalen Medien benennen und ihre Wirkung / Funktion "
                u"kritisch betrachten.",
                u"Ich achte auf einen angemessenen Umgang mit sozialen Medien.",
            }},
        }},
    };
    // Taken in file order, the six functions return catalogues with 8, 12, 15, 15, 15 and 14
    // columns and with 46, 63, 68, 67, 72 and 69 statements, 385 altogether. What they have in
    // common is four headings and one group of statements per column heading, and a further grid
    // written in the same pattern should keep that pairing. These totals change with any added or
    // removed statement, so a check that relies on them has to be updated together with the texts.
    return catalogue;
}
