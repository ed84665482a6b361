// The German reasons for the client's, the system's and the parsers' English texts.
#include "base/ErrorText.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the table: a text, the field it concerns and the sentence expected for it.
struct Case
{
    const char *original; // as the client, the system or the parser gives it
    // Put into the sentence where the cause concerns a field: with "SCHULJAHR" the truncation text
    // names that field, and with an empty field the same cause gives the general "Ein Text ist zu
    // lang für sein Feld."
    const char16_t *field;
    const char16_t *reason; // empty: not recognised
};

// Texts as they reach the program: Firebird's status vectors through Qt's driver, strerror()
// through QFile, Windows' system texts, libzip and Qt's JSON parser.
const Case CASES[] = {
    {"Unable to complete network request to host \"10.0.0.9\".\nFailed to establish a connection.\n"
     "Unable to connect",
     u"",
     u"Der Datenbankserver ist nicht erreichbar. Bitte prüfen Sie das Netzwerk und den Namen des "
     u"Datenbankservers in den Einstellungen."},
    // As Firebird 3 gives them on the loopback server.
    {"Your user name and password are not defined. Ask your database administrator to set up a Firebird login.", u"",
     u"Benutzername oder Passwort für den Datenbankserver sind falsch. Bitte prüfen Sie die Einstellungen."},
    {"I/O error during \"open\" operation for file \"/srv/kalvio/nix.fdb\"\nError while trying to open file\n"
     "No such file or directory",
     u"", u"Die Datenbankdatei wurde nicht gefunden. Bitte prüfen Sie den Pfad der Datenbank in den Einstellungen."},
    {"I/O error during \"lock\" operation for file \"/srv/kalvio/SCHULE.FDB\"\n"
     "Database already opened with engine instance, incompatible with current",
     u"",
     u"Die Datenbank wird gerade von einem anderen Programm benutzt (zum Beispiel vom Datenbankserver) und kann "
     u"hier nicht geöffnet werden."},
    {"Error writing data to the connection.", u"",
     u"Die Verbindung zum Datenbankserver ist abgebrochen. Bitte starten Sie das Programm neu, wenn der Server "
     u"wieder erreichbar ist."},
    {"deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 1234", u"",
     u"Die Daten werden gerade an einem anderen Platz geändert. Bitte versuchen Sie es gleich noch einmal."},
    {"no permission for read-write access to database /srv/SCHULE.FDB", u"",
     u"Im Ordner fehlt die Schreibberechtigung."},
    {"Permission denied", u"", u"Im Ordner fehlt die Schreibberechtigung."},
    {"Read-only file system", u"", u"Im Ordner fehlt die Schreibberechtigung."},
    {"Access is denied.", u"", u"Im Ordner fehlt die Schreibberechtigung."},
    {"Existing file /data/Einstellungen.ini is not writable", u"", u"Im Ordner fehlt die Schreibberechtigung."},
    {"No space left on device", u"", u"Der Datenträger ist voll."},
    {"I/O error during \"write\" operation for file \"/data/SCHULE.FDB\"\nError while trying to write to file\n"
     "No space left on device",
     u"", u"Der Datenträger ist voll."},
    {"There is not enough space on the disk.", u"", u"Der Datenträger ist voll."},
    {"arithmetic exception, numeric overflow, or string truncation\nstring right truncation\n"
     "expected length 9, actual 12 Unable to execute query",
     u"SCHULJAHR", u"Der Text ist zu lang für das Feld „SCHULJAHR“."},
    {"arithmetic exception, numeric overflow, or string truncation\nstring right truncation", u"",
     u"Ein Text ist zu lang für sein Feld."},
    {"Not a zip archive", u"", u"Die Datei ist kein gültiges Austauscharchiv."},
    {"invalid UTF8 string", u"", u"Die Datei ist kein gültiges Austauscharchiv."},
    // Not recognised: the text stays as it is.
    {"violation of PRIMARY or UNIQUE KEY constraint \"PK_SCHUELER\"", u"", u""},
    {"", u"", u""},
};

// The table has texts that share a beginning but not a cause. "I/O error during" opens three of
// them, and what follows decides: "No such file or directory" means a missing database, "already
// opened" one in use and "No space left on device" a full disk. A new pattern in ErrorText
// therefore must not match on the common beginning alone.
TEST(ErrorText, knownCausesGetAGermanSentenceAndKeepTheOriginalAsDetail)
{
    for (const Case &c : CASES) {
        const QString original = QString::fromUtf8(c.original);
        const QString field = QString::fromUtf16(c.field);
        const QString expected = QString::fromUtf16(c.reason);
        // Adds the original text to a failure message, since the checks below look alike for every
        // row.
        SCOPED_TRACE(c.original);
        EXPECT_EQ(ErrorText::reason(original, field), expected);
        const QString shown = ErrorText::explained(original, field);
        // An unrecognised text has an empty reason, and explained() then hands back the original
        // alone, without a "Details: " line. The checks further down expect a sentence in front,
        // so they are left out for such a row.
        if (expected.isEmpty()) {
            EXPECT_EQ(shown, original);
            continue;
        }
        const QStringList lines = shown.split(u'\n');
        // The first line has to be the complete sentence, so a caller can show that line by
        // itself.
        EXPECT_EQ(lines.first(), expected);
        // The original follows after "Details: ", trimmed at its ends but with its inner line
        // breaks kept. "Permission denied" thus becomes "Im Ordner fehlt die
        // Schreibberechtigung.", a line break and "Details: Permission denied".
        EXPECT_EQ(shown, expected + u"\nDetails: "_s + original.trimmed());
    }
}

TEST(ErrorText, lettersCaseDoesNotHideACause)
{
    // The first 30 characters are enough to tell this sentence from the others in the table. The
    // input also lacks the host name and the later lines of the full message, so the opening
    // phrase alone must be recognised.
    EXPECT_EQ(ErrorText::reason(u"UNABLE TO COMPLETE NETWORK REQUEST TO HOST"_s).left(30),
              u"Der Datenbankserver ist nicht "_s);
    // The table has this text with a capital N, as strerror() writes it; here it is in lower case.
    EXPECT_EQ(ErrorText::reason(u"no space left on device"_s), u"Der Datenträger ist voll."_s);
}

} // namespace
