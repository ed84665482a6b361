// The supplement sheet as the teacher gets it: ratings, gender, level and remarks stored in a
// real database, the sheet laid out and written to PDF, and the PDF read back with
// pdftotext. Every paragraph is compared whole with the sentence it must read.
#include "PdfText.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "reports/PdfWriter.h"
#include "reports/SupplementSheet.h"
#include "reports/engine/Fonts.h"
#include "reports/engine/TextLayout.h"
#include "support/TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

enum class Rating { None, AllOne, AllFour, Mixed };

// The ten areas with the ratings of the mixed cases: LEISTUNG rates Fortschritte (FELDL8)
// 4 and FELDL9 3, REGELVERHALTEN FELDL3 4, MITARBEIT leaves its first item unrated (0)
// after a rated last item of ZUVERLAESSIGKEIT.
struct AreaRatings
{
    QString table;
    std::vector<int> mixed;
};

const AreaRatings AREAS[] = {
    {u"ZUVERLAESSIGKEIT"_s, {1, 2, 3, 4, 4, 3, 2, 1, 2, 3}},
    {u"MITARBEIT"_s, {0, 4, 3, 2, 1, 2, 3}},
    {u"LEISTUNG"_s, {2, 3, 4, 1, 2, 3, 1, 4, 3, 2}},
    {u"TOLERANZ"_s, {4, 1, 3, 2}},
    {u"SELBSTSTAENDIGKEIT"_s, {3, 4, 1, 2, 4, 0, 2, 1}},
    {u"KOOPERATION"_s, {2, 4, 1}},
    {u"KOMMUNIKATION"_s, {1, 3, 2, 4, 4, 2, 3, 1}},
    {u"REGELVERHALTEN"_s, {2, 1, 4, 3, 1}},
    {u"KONFLIKT"_s, {3, 2, 4}},
    {u"REFLEXION"_s, {1, 4, 2, 3}},
};

// Where the ten paragraphs stand, in millimetres from the page's top-left corner: page 1
// below the 32 mm page header, page 2 from the top margin.
struct Box
{
    int page;
    QRectF rect;
};

const Box PARAGRAPHS[] = {
    {0, {20, 42 + 38, 170, 26}},  {0, {20, 42 + 72, 170, 21}},  {0, {20, 42 + 100, 170, 27}},
    {0, {20, 42 + 136, 170, 17}}, {0, {20, 42 + 165, 170, 23}}, {1, {20, 10 + 28, 170, 13}},
    {1, {20, 10 + 54, 170, 30}},  {1, {20, 10 + 93, 170, 19}},  {1, {20, 10 + 125, 170, 15}},
    {1, {20, 10 + 153, 170, 20}},
};

struct SheetCase
{
    const char *name;
    QString geschlecht;
    QString stufe;
    Rating rating;
    QString vorname;
    std::vector<QString> paragraphs; // in the order of PARAGRAPHS
};

// clang-format off
const SheetCase CASES[] = {
    {"male, Mittelstufe, every item rated 1", u"männlich"_s, u"Mittelstufe"_s, Rating::AllOne, u"Max"_s, {{
         u"Max besucht die Schule selten und unpünktlich. Er erledigt Aufgaben im Unterricht nicht und nicht gewissenhaft. Max legt keinen Wert auf Ordnung und Sorgfalt am Arbeitsplatz und geht mit Arbeitsmaterialien nicht angemessen um. Max hat sein Arbeitsmaterial nicht vollständig dabei und kann dieses kaum für Arbeitsprozesse im Unterricht organisieren. Max bearbeitet seine Hausaufgaben nicht termingerecht. Er übernimmt Pflichten nicht verantwortungsbewusst."_s,
         u"Max beteiligt sich kaum an Unterrichtsgesprächen und bereichert das Geschehen selten durch schriftliche und wenig durch mündliche Beiträge. Es gelingt ihm mit Unterstützung Arbeitsprozesse zu beginnen und ergebnisorientiert zu beenden. Max bringt keine eigenen Ideen ein und setzt diese im Unterrichtskontext um. Er kann sich Lerninhalte nur schwer merken und abrufen. Bei Fachlehrern arbeitet Max noch nicht zuverlässig mit."_s,
         u"Max ist je nach Stimmung in der Lage, benötigte Arbeitsmaterialien zu organisieren, sowie die Arbeitsaufträge mit Zuspruch konzentriert und ausdauernd zu bearbeiten. Neuen Lerninhalten wendet er sich je nach Motivation offen zu. Er ist je nach Motivation daran interessiert, Lernstrategien zu entdecken und selten zu erarbeiten. Es gelingt ihm nicht, erworbene Lernstrategien und -inhalte in Übungen anzuwenden und manchmal auf offene Aufgaben zu übertragen. In Gesprächen nimmt er eigene Schwächen und Fortschritte kaum wahr und arbeitet mit Hilfe an diesen."_s,
         u"Max gelingt es kaum, mit Frustrationen angemessen umzugehen. Es fällt ihm schwer, in diesen Momenten ruhig zu bleiben. Er zeigt regelmäßig Aggressionen gegenüber Mitmenschen. Gleichzeitig zeigt er regelmäßig Aggressionen gegenüber Gegenständen."_s,
         u"Max kann sich keine Ziele setzen. Er ist nicht in der Lage, sie umzusetzen. Max geht Aufgabenstellungen je nach Motivation an und fordert Hilfen ein, die eigentlich nicht benötigt werden. Er kann diese nicht annehmen und nicht umsetzen. Max kontrolliert nie seine Arbeiten und Ergebnisse und verbessert sie nicht, wenn nötig."_s,
         u"Im Rahmen von Partner- und Gruppenarbeiten arbeitet Max nicht mit, stellt eigene Bedürfnisse nicht zurück und kann andere Perspektiven nicht tolerieren."_s,
         u"Max ist je nach Stimmungslage freundlich und höflich. Er verhält sich anderen Menschen gegenüber nicht immer respektvoll und ist nicht immer in der Lage, Kontakte zu seinen Mitmenschen aufzunehmen. Max ist flüchtig in die Klassengemeinschaft integriert und nach Aufforderung bereit, Verantwortung für eine positive Atmosphäre in der Klasse zu übernehmen. Es gelingt ihm mit viel Unterstützung, die eigene Meinung angemessen zu äußern und zu vertreten. Dabei beachtet er nicht sicher die Gesprächsregeln und geht kaum situationsgerecht auf seinen Gesprächspartner ein."_s,
         u"Max gelingt es teilweise, die Regeln des sozialen Zusammenlebens zu akzeptieren. Bestehende Schul- und Klassenregeln kann er kaum in strukturierten, aber weniger in offenen Situationen beachten. Er ist selten in der Lage, die Regeln selbstgesteuert einzuhalten. Gegenüber Lehrkräften zeigt er mangelndes respektvolles Verhalten."_s,
         u"Max ist nur mit Unterstützung in der Lage, Konflikte und Provokationen zu erkennen. Max kann diese nie gewaltfrei lösen. Es gelingt ihm zudem selten sich aus fremden Konflikten herauszuhalten."_s,
         u"Max zeigt nicht immer Bereitschaft, Kritik bezüglich seines Verhaltens und Handelns anzunehmen und umzusetzen. Er ist selten in der Lage, Kritik sachlich und situationsangemessen zu äußern. Max verfügt im Ansatz über Handlungsalternativen (kompromissbereit, kann nachgeben etc.) und kann Lösungen selten unterstützen."_s,
     }}},
    {"female, Oberstufe, every item rated 4", u"weiblich"_s, u"Oberstufe"_s, Rating::AllFour, u"Mia"_s, {{
         u"Mia besucht die Schule regelmäßig und pünktlich. Sie erledigt Aufgaben im Unterricht vollständig und immer gewissenhaft. Mia legt viel Wert auf Ordnung und Sorgfalt am Arbeitsplatz und geht mit Arbeitsmaterialien stets angemessen um. Mia hat ihr Arbeitsmaterial immer vollständig dabei und kann dieses zumeist für Arbeitsprozesse im Unterricht organisieren. Mia bearbeitet ihre Hausaufgaben stets termingerecht. Sie übernimmt Pflichten jederzeit verantwortungsbewusst."_s,
         u"Mia beteiligt sich sehr aktiv an Unterrichtsgesprächen und bereichert das Geschehen konstant durch schriftliche und immer durch mündliche Beiträge. Es gelingt ihr immer Arbeitsprozesse zu beginnen und ergebnisorientiert zu beenden. Mia bringt oft eigene Ideen ein und setzt diese im Unterrichtskontext um. Sie kann sich Lerninhalte über einen langen Zeitraum merken und abrufen. Bei Fachlehrern arbeitet Mia zuverlässig mit."_s,
         u"Mia ist immer in der Lage, benötigte Arbeitsmaterialien zu organisieren, sowie die Arbeitsaufträge stets konzentriert und ausdauernd zu bearbeiten. Neuen Lerninhalten wendet sie sich immer offen zu. Sie ist immer daran interessiert, Lernstrategien zu entdecken und eigenständig zu erarbeiten. Es gelingt ihr gut, erworbene Lernstrategien und -inhalte in Übungen anzuwenden und immer auf offene Aufgaben zu übertragen. In Gesprächen nimmt sie eigene Schwächen und Fortschritte wahr, benennt sie und arbeitet immer an diesen."_s,
         u"Mia gelingt es immer, mit Frustrationen angemessen umzugehen. Es fällt ihr leicht, in diesen Momenten ruhig zu bleiben. Sie zeigt keine Aggressionen gegenüber Mitmenschen. Gleichzeitig zeigt sie keine Aggressionen gegenüber Gegenständen."_s,
         u"Mia kann sich selbst Ziele setzen. Sie ist in der Lage, sie umzusetzen. Mia geht Aufgabenstellungen immer an und fordert nur notwendige Hilfen ein. Sie kann diese in der Regel annehmen und gut umsetzen. Mia kontrolliert zumeist ihre Arbeiten und Ergebnisse und verbessert sie oft, wenn nötig."_s,
         u"Im Rahmen von Partner- und Gruppenarbeiten arbeitet Mia immer mit, stellt eigene Bedürfnisse immer zurück und kann andere Perspektiven stets tolerieren."_s,
         u"Mia ist immer freundlich und höflich. Sie verhält sich anderen Menschen gegenüber stets respektvoll und ist gut in der Lage, Kontakte zu ihren Mitmenschen aufzunehmen. Mia ist sehr gut in die Klassengemeinschaft integriert und gerne bereit, Verantwortung für eine positive Atmosphäre in der Klasse zu übernehmen. Es gelingt ihr immer, die eigene Meinung angemessen zu äußern und zu vertreten. Dabei beachtet sie zuverlässig die Gesprächsregeln und geht immer situationsgerecht auf ihren Gesprächspartner ein."_s,
         u"Mia gelingt es immer, die Regeln des sozialen Zusammenlebens zu akzeptieren. Bestehende Schul- und Klassenregeln kann sie stets in strukturierten und in offenen Situationen beachten. Sie ist immer in der Lage, die Regeln selbstgesteuert einzuhalten. Gegenüber Lehrkräften zeigt sie ausnahmslos respektvolles Verhalten."_s,
         u"Mia ist stets in der Lage, Konflikte und Provokationen zu erkennen. Mia kann diese immer gewaltfrei lösen. Es gelingt ihr zudem immer sich aus fremden Konflikten herauszuhalten."_s,
         u"Mia zeigt sehr große Bereitschaft, Kritik bezüglich ihres Verhaltens und Handelns anzunehmen und umzusetzen. Sie ist immer in der Lage, Kritik sachlich und situationsangemessen zu äußern. Mia verfügt über ein hohes Maß an Handlungsalternativen (kompromissbereit, kann nachgeben etc.) und kann Lösungen effektiv unterstützen."_s,
     }}},
    {"male, Unterstufe, every item rated 4", u"männlich"_s, u"Unterstufe"_s, Rating::AllFour, u"Max"_s, {{
         u"Max besucht die Schule regelmäßig und pünktlich. Er erledigt Aufgaben im Unterricht vollständig und immer gewissenhaft. Max legt viel Wert auf Ordnung und Sorgfalt am Arbeitsplatz und geht mit Arbeitsmaterialien stets angemessen um. Max hat sein Arbeitsmaterial immer vollständig dabei und kann dieses zumeist für Arbeitsprozesse im Unterricht organisieren. Max bearbeitet seine Hausaufgaben stets termingerecht. Er übernimmt Pflichten jederzeit verantwortungsbewusst."_s,
         u"Max beteiligt sich sehr aktiv an Unterrichtsgesprächen und bereichert das Geschehen konstant durch schriftliche und immer durch mündliche Beiträge. Es gelingt ihm immer Arbeitsprozesse zu beginnen und ergebnisorientiert zu beenden. Max bringt oft eigene Ideen ein und setzt diese im Unterrichtskontext um. Er kann sich Lerninhalte über einen langen Zeitraum merken und abrufen. Bei Fachlehrern arbeitet Max zuverlässig mit."_s,
         u"Max ist immer in der Lage, Arbeitsaufträge konzentriert und ausdauernd zu bearbeiten. Neuen Lerninhalten wendet er sich immer zu. Es gelingt ihm zumeist, erworbene Lernstrategien und -inhalte in Übungen anzuwenden. In anschließenden Gesprächen nimmt er eigene Schwächen und Fortschritte wahr, benennt sie jederzeit und arbeitet immer an diesen."_s,
         u"Max gelingt es immer, mit Frustrationen angemessen umzugehen. Es fällt ihm leicht, in diesen Momenten ruhig zu bleiben. Er zeigt keine Aggressionen gegenüber Mitmenschen. Gleichzeitig zeigt er keine Aggressionen gegenüber Gegenständen."_s,
         u"Max kann sich selbst Ziele setzen. Er ist in der Lage, sie umzusetzen. Max geht Aufgabenstellungen immer an und fordert nur notwendige Hilfen ein. Er kann diese in der Regel annehmen und gut umsetzen. Max kontrolliert zumeist seine Arbeiten und Ergebnisse und verbessert sie oft, wenn nötig."_s,
         u"Im Rahmen von Partner- und Gruppenarbeiten arbeitet Max immer mit, stellt eigene Bedürfnisse immer zurück und kann andere Perspektiven stets tolerieren."_s,
         u"Max ist immer freundlich und höflich. Er verhält sich anderen Menschen gegenüber stets respektvoll und ist gut in der Lage, Kontakte zu seinen Mitmenschen aufzunehmen. Max ist sehr gut in die Klassengemeinschaft integriert und gerne bereit, Verantwortung für eine positive Atmosphäre in der Klasse zu übernehmen. Es gelingt ihm immer, die eigene Meinung angemessen zu äußern und zu vertreten. Dabei beachtet er zuverlässig die Gesprächsregeln und geht immer situationsgerecht auf seinen Gesprächspartner ein."_s,
         u"Max gelingt es immer, die Regeln des sozialen Zusammenlebens zu akzeptieren. Bestehende Schul- und Klassenregeln kann er stets in strukturierten und in offenen Situationen beachten. Er ist immer in der Lage, die Regeln selbstgesteuert einzuhalten. Gegenüber Lehrkräften zeigt er ausnahmslos respektvolles Verhalten."_s,
         u"Max ist stets in der Lage, Konflikte und Provokationen zu erkennen. Max kann diese immer gewaltfrei lösen. Es gelingt ihm zudem immer sich aus fremden Konflikten herauszuhalten."_s,
         u"Max zeigt sehr große Bereitschaft, Kritik bezüglich seines Verhaltens und Handelns anzunehmen und umzusetzen. Er ist immer in der Lage, Kritik sachlich und situationsangemessen zu äußern. Max verfügt über ein hohes Maß an Handlungsalternativen (kompromissbereit, kann nachgeben etc.) und kann Lösungen effektiv unterstützen."_s,
     }}},
    {"no gender, Unterstufe, nothing rated", u""_s, u"Unterstufe"_s, Rating::None, u"Mia"_s, {{
         u"Mia besucht die Schule und . Sie erledigt Aufgaben im Unterricht und gewissenhaft. Mia legt Wert auf Ordnung und Sorgfalt am Arbeitsplatz und geht mit Arbeitsmaterialien angemessen um. Mia hat ihr Arbeitsmaterial vollständig dabei und kann dieses für Arbeitsprozesse im Unterricht organisieren. Mia bearbeitet ihre Hausaufgaben termingerecht. Sie übernimmt Pflichten verantwortungsbewusst."_s,
         u"Mia beteiligt sich an Unterrichtsgesprächen und bereichert das Geschehen durch schriftliche und durch mündliche Beiträge. Es gelingt ihr Arbeitsprozesse zu beginnen und ergebnisorientiert zu beenden. Mia bringt Ideen ein und setzt diese im Unterrichtskontext um. Sie kann sich Lerninhalte merken und abrufen. Bei Fachlehrern arbeitet Mia mit."_s,
         u"Mia ist in der Lage, Arbeitsaufträge konzentriert und ausdauernd zu bearbeiten. Neuen Lerninhalten wendet sie sich zu. Es gelingt ihr , erworbene Lernstrategien und -inhalte in Übungen anzuwenden. In anschließenden Gesprächen nimmt sie eigene Schwächen und Fortschritte , benennt sie und arbeitet an diesen."_s,
         u"Mia gelingt es , mit Frustrationen angemessen umzugehen. Es fällt ihr , in diesen Momenten ruhig zu bleiben. Sie zeigt Aggressionen gegenüber Mitmenschen. Gleichzeitig zeigt sie Aggressionen gegenüber Gegenständen."_s,
         u"Mia kann sich Ziele setzen. Sie ist , sie umzusetzen. Mia geht Aufgabenstellungen an und fordert . Sie kann diese annehmen und umsetzen. Mia kontrolliert ihre Arbeiten und Ergebnisse und verbessert sie , wenn nötig."_s,
         u"Im Rahmen von Partner- und Gruppenarbeiten arbeitet Mia mit, stellt eigene Bedürfnisse zurück und kann andere Perspektiven tolerieren."_s,
         u"Mia ist freundlich und höflich. Sie verhält sich anderen Menschen gegenüber respektvoll und ist in der Lage, Kontakte zu ihren Mitmenschen aufzunehmen. Mia ist in die Klassengemeinschaft integriert und bereit, Verantwortung für eine positive Atmosphäre in der Klasse zu übernehmen. Es gelingt ihr , die eigene Meinung angemessen zu äußern und zu vertreten. Dabei beachtet sie die Gesprächsregeln und geht situationsgerecht auf ihren Gesprächspartner ein."_s,
         u"Mia gelingt es , die Regeln des sozialen Zusammenlebens zu akzeptieren. Bestehende Schul- und Klassenregeln kann sie in strukturierten offenen Situationen beachten. Sie ist in der Lage, die Regeln selbstgesteuert einzuhalten. Gegenüber Lehrkräften zeigt sie respektvolles Verhalten."_s,
         u"Mia ist in der Lage, Konflikte und Provokationen zu erkennen. Mia kann diese gewaltfrei lösen. Es gelingt ihr zudem sich aus fremden Konflikten herauszuhalten."_s,
         u"Mia zeigt Bereitschaft, Kritik bezüglich ihres Verhaltens und Handelns anzunehmen und umzusetzen. Sie ist in der Lage, Kritik sachlich und situationsangemessen zu äußern. Mia verfügt Handlungsalternativen (kompromissbereit, kann nachgeben etc.) und kann Lösungen unterstützen."_s,
     }}},
    {"male, Oberstufe, mixed ratings", u"männlich"_s, u"Oberstufe"_s, Rating::Mixed, u"Max"_s, {{
         u"Max besucht die Schule selten und manchmal pünktlich. Er erledigt Aufgaben im Unterricht teilweise und immer gewissenhaft. Max legt viel Wert auf Ordnung und Sorgfalt am Arbeitsplatz und geht mit Arbeitsmaterialien oft angemessen um. Max hat sein Arbeitsmaterial selten vollständig dabei und kann dieses kaum für Arbeitsprozesse im Unterricht organisieren. Max bearbeitet seine Hausaufgaben selten termingerecht. Er übernimmt Pflichten oft verantwortungsbewusst."_s,
         u"Max beteiligt sich an Unterrichtsgesprächen und bereichert das Geschehen konstant durch schriftliche und oft durch mündliche Beiträge. Es gelingt ihm teilweise Arbeitsprozesse zu beginnen und ergebnisorientiert zu beenden. Max bringt keine eigenen Ideen ein und setzt diese im Unterrichtskontext um. Er kann sich Lerninhalte über einen kurzen Zeitraum merken und abrufen. Bei Fachlehrern arbeitet Max meist zuverlässig mit."_s,
         u"Max ist häufig in der Lage, benötigte Arbeitsmaterialien zu organisieren, sowie die Arbeitsaufträge zumeist konzentriert und ausdauernd zu bearbeiten. Neuen Lerninhalten wendet er sich immer offen zu. Er ist je nach Motivation daran interessiert, Lernstrategien zu entdecken und mit Hilfe zu erarbeiten. Es gelingt ihm mit Hilfe, erworbene Lernstrategien und -inhalte in Übungen anzuwenden und manchmal auf offene Aufgaben zu übertragen. In Gesprächen nimmt er eigene Schwächen und Fortschritte wahr, benennt sie und arbeitet manchmal an diesen."_s,
         u"Max gelingt es immer, mit Frustrationen angemessen umzugehen. Es fällt ihm schwer, in diesen Momenten ruhig zu bleiben. Er zeigt teilweise Aggressionen gegenüber Mitmenschen. Gleichzeitig zeigt er mehrfach Aggressionen gegenüber Gegenständen."_s,
         u"Max kann sich mit kleinen Hilfen Ziele setzen. Er ist in der Lage, sie umzusetzen. Max geht Aufgabenstellungen je nach Motivation an und fordert notwendige Hilfen zu wenig ein. Er kann diese in der Regel annehmen und umsetzen. Max kontrolliert selten seine Arbeiten und Ergebnisse und verbessert sie nicht, wenn nötig."_s,
         u"Im Rahmen von Partner- und Gruppenarbeiten arbeitet Max selten mit, stellt eigene Bedürfnisse immer zurück und kann andere Perspektiven nicht tolerieren."_s,
         u"Max ist je nach Stimmungslage freundlich und höflich. Er verhält sich anderen Menschen gegenüber größtenteils respektvoll und ist mitunter in der Lage, Kontakte zu seinen Mitmenschen aufzunehmen. Max ist sehr gut in die Klassengemeinschaft integriert und gerne bereit, Verantwortung für eine positive Atmosphäre in der Klasse zu übernehmen. Es gelingt ihm mit Unterstützung, die eigene Meinung angemessen zu äußern und zu vertreten. Dabei beachtet er überwiegend die Gesprächsregeln und geht kaum situationsgerecht auf seinen Gesprächspartner ein."_s,
         u"Max gelingt es selten, die Regeln des sozialen Zusammenlebens zu akzeptieren. Bestehende Schul- und Klassenregeln kann er kaum in strukturierten und in offenen Situationen beachten. Er ist größtenteils in der Lage, die Regeln selbstgesteuert einzuhalten. Gegenüber Lehrkräften zeigt er mangelndes respektvolles Verhalten."_s,
         u"Max ist meist in der Lage, Konflikte und Provokationen zu erkennen. Max kann diese selten gewaltfrei lösen. Es gelingt ihm zudem immer sich aus fremden Konflikten herauszuhalten."_s,
         u"Max zeigt nicht immer Bereitschaft, Kritik bezüglich seines Verhaltens und Handelns anzunehmen und umzusetzen. Er ist immer in der Lage, Kritik sachlich und situationsangemessen zu äußern. Max verfügt über einige Handlungsalternativen (kompromissbereit, kann nachgeben etc.) und kann Lösungen meistens unterstützen."_s,
     }}},
    {"female, Unterstufe, mixed ratings", u"weiblich"_s, u"Unterstufe"_s, Rating::Mixed, u"Mia"_s, {{
         u"Mia besucht die Schule selten und manchmal pünktlich. Sie erledigt Aufgaben im Unterricht teilweise und immer gewissenhaft. Mia legt viel Wert auf Ordnung und Sorgfalt am Arbeitsplatz und geht mit Arbeitsmaterialien oft angemessen um. Mia hat ihr Arbeitsmaterial selten vollständig dabei und kann dieses kaum für Arbeitsprozesse im Unterricht organisieren. Mia bearbeitet ihre Hausaufgaben selten termingerecht. Sie übernimmt Pflichten oft verantwortungsbewusst."_s,
         u"Mia beteiligt sich an Unterrichtsgesprächen und bereichert das Geschehen konstant durch schriftliche und oft durch mündliche Beiträge. Es gelingt ihr teilweise Arbeitsprozesse zu beginnen und ergebnisorientiert zu beenden. Mia bringt keine eigenen Ideen ein und setzt diese im Unterrichtskontext um. Sie kann sich Lerninhalte über einen kurzen Zeitraum merken und abrufen. Bei Fachlehrern arbeitet Mia meist zuverlässig mit."_s,
         u"Mia ist je nach Stimmung in der Lage, Arbeitsaufträge konzentriert und ausdauernd zu bearbeiten. Neuen Lerninhalten wendet sie sich überwiegend zu. Es gelingt ihr zumeist, erworbene Lernstrategien und -inhalte in Übungen anzuwenden. In anschließenden Gesprächen nimmt sie eigene Schwächen und Fortschritte nicht wahr, benennt sie manchmal und arbeitet oft an diesen."_s,
         u"Mia gelingt es immer, mit Frustrationen angemessen umzugehen. Es fällt ihr schwer, in diesen Momenten ruhig zu bleiben. Sie zeigt teilweise Aggressionen gegenüber Mitmenschen. Gleichzeitig zeigt sie mehrfach Aggressionen gegenüber Gegenständen."_s,
         u"Mia kann sich mit kleinen Hilfen Ziele setzen. Sie ist in der Lage, sie umzusetzen. Mia geht Aufgabenstellungen je nach Motivation an und fordert notwendige Hilfen zu wenig ein. Sie kann diese in der Regel annehmen und umsetzen. Mia kontrolliert selten ihre Arbeiten und Ergebnisse und verbessert sie nicht, wenn nötig."_s,
         u"Im Rahmen von Partner- und Gruppenarbeiten arbeitet Mia selten mit, stellt eigene Bedürfnisse immer zurück und kann andere Perspektiven nicht tolerieren."_s,
         u"Mia ist je nach Stimmungslage freundlich und höflich. Sie verhält sich anderen Menschen gegenüber größtenteils respektvoll und ist mitunter in der Lage, Kontakte zu ihren Mitmenschen aufzunehmen. Mia ist sehr gut in die Klassengemeinschaft integriert und gerne bereit, Verantwortung für eine positive Atmosphäre in der Klasse zu übernehmen. Es gelingt ihr mit Unterstützung, die eigene Meinung angemessen zu äußern und zu vertreten. Dabei beachtet sie überwiegend die Gesprächsregeln und geht kaum situationsgerecht auf ihren Gesprächspartner ein."_s,
         u"Mia gelingt es selten, die Regeln des sozialen Zusammenlebens zu akzeptieren. Bestehende Schul- und Klassenregeln kann sie kaum in strukturierten und in offenen Situationen beachten. Sie ist größtenteils in der Lage, die Regeln selbstgesteuert einzuhalten. Gegenüber Lehrkräften zeigt sie mangelndes respektvolles Verhalten."_s,
         u"Mia ist meist in der Lage, Konflikte und Provokationen zu erkennen. Mia kann diese selten gewaltfrei lösen. Es gelingt ihr zudem immer sich aus fremden Konflikten herauszuhalten."_s,
         u"Mia zeigt nicht immer Bereitschaft, Kritik bezüglich ihres Verhaltens und Handelns anzunehmen und umzusetzen. Sie ist immer in der Lage, Kritik sachlich und situationsangemessen zu äußern. Mia verfügt über einige Handlungsalternativen (kompromissbereit, kann nachgeben etc.) und kann Lösungen meistens unterstützen."_s,
     }}},
};
// clang-format on

// The words inside a box, line by line from the top and left to right, joined by blanks.
QString textIn(const pdftext::Page &page, const QRectF &box)
{
    std::vector<pdftext::Word> inside;
    for (const pdftext::Word &word : page.words)
        if (box.contains(word.rectMm.center()))
            inside.push_back(word);
    std::sort(inside.begin(), inside.end(),
              [](const pdftext::Word &a, const pdftext::Word &b) { return a.rectMm.top() < b.rectMm.top(); });
    // Words whose tops lie within a millimetre of the line's first word share its line.
    std::vector<std::vector<pdftext::Word>> lines;
    for (const pdftext::Word &word : inside) {
        if (lines.empty() || word.rectMm.top() - lines.back().front().rectMm.top() > 1.0)
            lines.emplace_back();
        lines.back().push_back(word);
    }
    QStringList parts;
    for (std::vector<pdftext::Word> &line : lines) {
        std::sort(line.begin(), line.end(),
                  [](const pdftext::Word &a, const pdftext::Word &b) { return a.rectMm.left() < b.rectMm.left(); });
        for (const pdftext::Word &word : line)
            parts.append(word.text);
    }
    return parts.join(u' ');
}

class SupplementSheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installReportFonts(); }

    void SetUp() override
    {
        session.PFAD = db.folder().path();
        settings.SCHULE = u"Astrid-Lindgren-Schule"_s;
        settings.SCHULE_Ort = u"Neustadt"_s;
        settings.KLASSE = u"5b"_s;
        settings.LOGO = QString();
        pair.SCHULJAHR = u"2021/22-1"_s;
    }

    void addStudent(const QString &vorname, const QString &geschlecht, const QString &stufe)
    {
        pair.SCHUELER_ID = db.addStudent(vorname, u"Mustermann"_s);
        pair.SCHUELER_VORNAME = vorname;
        pair.SCHUELER_NAME = u"Mustermann"_s;
        db.exec(u"update SCHUELER set GESCHLECHT = ? where ID = ?"_s, {geschlecht, pair.SCHUELER_ID});
        db.exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, STUFE, KLASSE, BEMERKUNG1, BEMERKUNG2, "
                "BEIBLATT_DATUM) values (?, ?, ?, ?, ?, ?, ?)"_s,
                {pair.SCHUELER_ID, pair.SCHULJAHR, stufe, u"7a"_s, u"Arbeitet gern mit Holz."_s,
                 u"Hilft anderen [SCHUELER] gern."_s, QDate(2022, 7, 3)});
    }

    // One record per area for the pair, rated as the case says (None: no rating stored).
    void rate(Rating rating)
    {
        for (const AreaRatings &area : AREAS) {
            const int id =
                db.exec(u"insert into %1 (SCHUELER_ID, SCHULJAHR) values (?, ?) returning ID"_s.arg(area.table),
                        {pair.SCHUELER_ID, pair.SCHULJAHR})
                    .toInt();
            for (int item = 1; item <= 10 && rating != Rating::None; ++item) {
                int value = rating == Rating::AllOne ? 1 : 4;
                if (rating == Rating::Mixed)
                    value = item <= int(area.mixed.size()) ? area.mixed[std::size_t(item - 1)] : 0;
                db.exec(u"update %1 set FELDL%2 = ? where ID = ?"_s.arg(area.table).arg(item), {value, id});
            }
        }
    }

    // The sheet laid out and written as a PDF, read back.
    QList<pdftext::Page> pdfPages()
    {
        const Outcome<std::optional<PreparedReport>> sheet =
            prepareSupplementSheet(db.database(), settings, session, pair);
        EXPECT_TRUE(testsupport::succeeded(sheet));
        EXPECT_TRUE(sheet && sheet.value()) << sheet.notes().join(u'\n').toStdString();
        const QString path = db.folder().file(u"beiblatt.pdf"_s);
        EXPECT_TRUE(
            testsupport::succeeded(writePdf(sheet && sheet.value() ? *sheet.value() : PreparedReport {}, path)));
        return pdftext::read(path);
    }

    testsupport::TestDatabase db;
    Settings settings;
    Session session;
    CurrentPair pair;
};

TEST_F(SupplementSheetTest, everyParagraphReadsAsTheSentenceOfItsRatingsGenderAndLevel)
{
    for (const SheetCase &c : CASES) {
        SCOPED_TRACE(c.name);
        addStudent(c.vorname, c.geschlecht, c.stufe);
        rate(c.rating);
        const QList<pdftext::Page> pages = pdfPages();
        ASSERT_EQ(pages.size(), 2);
        for (std::size_t i = 0; i < std::size(PARAGRAPHS); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(textIn(pages[PARAGRAPHS[i].page], PARAGRAPHS[i].rect).toStdString(),
                      c.paragraphs[i].toStdString());
        }
    }
}

TEST_F(SupplementSheetTest, headerRemarksPlaceDateAndSignatureLinesStandOnTheirPages)
{
    addStudent(u"Max"_s, u"männlich"_s, u"Mittelstufe"_s);
    rate(Rating::AllOne);
    const QList<pdftext::Page> pages = pdfPages();
    ASSERT_EQ(pages.size(), 2);
    const QString first = pages[0].text();
    const QString second = pages[1].text();
    for (const QString &phrase :
         {u"Astrid-Lindgren-Schule"_s, u"Arbeitsverhalten"_s, u"- Mittelstufe -"_s, u"Name: Max Mustermann"_s,
          u"Schuljahr: 2021/22-1"_s, u"Klasse: 5b"_s, u"Zuverlässigkeit"_s, u"Leistungsbereitschaft"_s, u"Bemerkung"_s})
        EXPECT_FALSE(pages[0].find(phrase).isNull()) << phrase.toStdString() << " in " << first.toStdString();
    for (const QString &phrase : {u"Sozialverhalten"_s, u"- Mittelstufe -"_s, u"Kooperationsfähigkeit"_s,
                                  u"Reflexionsfähigkeit"_s, u"Neustadt, den 03.07.2022"_s, u"(Klassenlehrer / -in)"_s,
                                  u"(Erziehungsberechtigte)"_s, u"(Schüler / -in)"_s})
        EXPECT_FALSE(pages[1].find(phrase).isNull()) << phrase.toStdString() << " in " << second.toStdString();

    // The remarks in their boxes, taken as written (brackets in them are not variables).
    EXPECT_EQ(textIn(pages[0], {20, 42 + 195, 170, 17}), u"Arbeitet gern mit Holz."_s);
    EXPECT_EQ(textIn(pages[1], {20, 10 + 186, 170, 17}), u"Hilft anderen [SCHUELER] gern."_s);
    // The page number in the footer of page 1 only; page 2 has neither header nor footer.
    EXPECT_EQ(textIn(pages[0], {180, 297 - 10 - 5.3, 20, 5.3}), u"1"_s);
    EXPECT_TRUE(pages[1].find(u"Astrid-Lindgren-Schule"_s).isNull());
    EXPECT_EQ(textIn(pages[1], {180, 297 - 10 - 5.3, 20, 5.3}), QString());
}

// Remarks as long as their columns allow (600 characters) and a name as long as its two
// columns allow print whole, at a smaller size, inside their boxes; nothing is cut.
TEST_F(SupplementSheetTest, longestRemarksAndNamePrintWhole)
{
    addStudent(u"Maximiliane-Josephine-Anna"_s.left(25), u"weiblich"_s, u"Mittelstufe"_s);
    pair.SCHUELER_NAME = u"Wolkenstein-Trostberg-Hanf"_s.left(25);
    db.exec(u"update SCHUELER set NAME = ? where ID = ?"_s, {pair.SCHUELER_NAME, pair.SCHUELER_ID});
    rate(Rating::Mixed);
    QString remark;
    for (int n = 1; remark.size() < 600; ++n)
        remark += u"Satz%1 über die Arbeit im Unterricht und in der Pause. "_s.arg(n);
    remark = remark.left(600).trimmed();
    db.exec(u"update STAMMDATEN set BEMERKUNG1 = ?, BEMERKUNG2 = ? where SCHUELER_ID = ?"_s,
            {remark, remark, pair.SCHUELER_ID});

    const Outcome<std::optional<PreparedReport>> sheet = prepareSupplementSheet(db.database(), settings, session, pair);
    ASSERT_TRUE(sheet && sheet.value());
    const PreparedReport &prepared = *sheet.value();
    const QString path = db.folder().file(u"lang.pdf"_s);
    ASSERT_TRUE(testsupport::succeeded(writePdf(prepared, path)));
    const QList<pdftext::Page> pages = pdftext::read(path);
    ASSERT_EQ(pages.size(), 2);
    const struct
    {
        int page;
        const char16_t *box;
        QString text;
    } boxes[] = {
        {0, u"Memo32", remark},
        {1, u"Memo34", remark},
        {0, u"Memo36", u"Name: "_s + pair.SCHUELER_VORNAME + u' ' + pair.SCHUELER_NAME},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(QString::fromUtf16(b.box).toStdString());
        const TextItem *item = nullptr;
        for (const Item &i : prepared.pages[b.page].items)
            if (const auto *t = std::get_if<TextItem>(&i); t && t->name == QStringView(b.box))
                item = t;
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->cut);
        EXPECT_GE(item->font.pointSize, READABLE_FLOOR_PT);
        const QList<pdftext::Word> words = pdftext::wordsIn(pages[b.page], item->rectMm);
        EXPECT_TRUE(pdftext::printsWhole(b.text, words, false));
        for (const pdftext::Word &w : words)
            EXPECT_TRUE(item->rectMm.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.rectMm)) << w.text.toStdString();
    }
}

// "Klasse" follows the header rule: the setting, or with class distinction the record.
TEST_F(SupplementSheetTest, classFollowsTheHeaderRule)
{
    addStudent(u"Mia"_s, u"weiblich"_s, u"Oberstufe"_s);
    rate(Rating::AllFour);
    for (const auto &[distinction, klasse] : {std::pair(false, u"Klasse: 5b"_s), std::pair(true, u"Klasse: 7a"_s)}) {
        settings.KLASSENUNTERSCHEIDUNG = distinction;
        Report report = supplementSheetLayout(session.PFAD);
        ASSERT_TRUE(testsupport::valueOf(fillSupplementSheet(report, db.database(), settings, pair)));
        const PreparedReport prepared = report.prepare();
        QStringList texts;
        for (const Item &item : prepared.pages.at(0).items)
            if (const auto *text = std::get_if<TextItem>(&item))
                texts.append(text->text);
        EXPECT_TRUE(texts.contains(klasse)) << texts.join(u'|').toStdString();
    }
}

// Each area without a record of the pair stops the sheet with its own request, in the order
// of the sheet: with several missing, the first is named.
TEST_F(SupplementSheetTest, aMissingAreaRecordNamesTheFirstMissingArea)
{
    const QString requests[] = {
        u"Bitte Arbeitsverhalten/Zuverlässigkeit ausfüllen"_s,
        u"Bitte Arbeitsverhalten/Mitarbeit ausfüllen"_s,
        u"Bitte Arbeitsverhalten/Leistungsbereitschaft ausfüllen"_s,
        u"Bitte Arbeitsverhalten/Frustrationstoleranz ausfüllen"_s,
        u"Bitte Arbeitsverhalten/Selbstständigkeit ausfüllen"_s,
        u"Bitte Sozialverhalten/Kooperationsfähigkeit ausfüllen"_s,
        u"Bitte Sozialverhalten/Kommunikationsfähigkeit ausfüllen"_s,
        u"Bitte Sozialverhalten/Regelverhalten ausfüllen"_s,
        u"Bitte Sozialverhalten/Konfliktverhalten ausfüllen"_s,
        u"Bitte Sozialverhalten/Reflexionsfähigkeit ausfüllen"_s,
    };
    addStudent(u"Max"_s, u"männlich"_s, u"Mittelstufe"_s);
    rate(Rating::AllOne);
    // A record of another half-year does not count.
    for (int i = int(std::size(AREAS)) - 1; i >= 0; --i) {
        SCOPED_TRACE(AREAS[i].table.toStdString());
        db.exec(u"update %1 set SCHULJAHR = '2020/21-2' where SCHUELER_ID = ?"_s.arg(AREAS[i].table),
                {pair.SCHUELER_ID});
        const Outcome<std::optional<PreparedReport>> sheet =
            prepareSupplementSheet(db.database(), settings, session, pair);
        ASSERT_TRUE(testsupport::succeeded(sheet));
        EXPECT_FALSE(sheet.value());
        EXPECT_EQ(sheet.notes(), QStringList {requests[i]});
    }
}

} // namespace
