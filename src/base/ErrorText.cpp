/*
 * Turns a foreign error text into a German explanation by table lookup: reason() searches the text
 * for the phrases in KNOWN_TEXTS, and the first hit yields a Cause for which sentence() supplies
 * the wording. explained() builds on reason() and takes its empty result to mean that the cause is
 * unknown. isUpdateConflict() stands apart: it searches the original with phrases of its own, so a
 * change to the table does not change its answer. Nothing here keeps state between calls.
 */
#include "base/ErrorText.h"

#include <array>

using namespace Qt::StringLiterals;

namespace ErrorText {

namespace {

// Several phrases can share one cause, which keeps each German wording in a single place. A new
// value needs a case in sentence() and at least one entry in KNOWN_TEXTS; without the entry
// reason() can never reach it.
enum class Cause {
    ServerUnreachable,
    WrongLogin,
    DatabaseMissing,
    DatabaseInUse,
    ConnectionLost,
    UpdateConflict,
    NoWritePermission,
    DiskFull,
    TextTooLong,
    NotAnArchive
};

// Holding a pointer to a literal instead of a QString lets the whole table be constexpr.
struct KnownText
{
    const char16_t *text; // found anywhere in the original, in any letter case
    Cause cause;
};

// The texts of the Firebird client, of Linux and Windows file operations (as Qt passes them
// on), of libzip and of the JSON parser that stand for a cause the user can act on. The first
// match wins, so the more specific texts come first.
constexpr std::array KNOWN_TEXTS = {
    KnownText {u"Unable to complete network request", Cause::ServerUnreachable},
    KnownText {u"Failed to establish a connection", Cause::ServerUnreachable},
    KnownText {u"Connection refused", Cause::ServerUnreachable},
    KnownText {u"Connection timed out", Cause::ServerUnreachable},
    KnownText {u"No route to host", Cause::ServerUnreachable},
    KnownText {u"user name and password are not defined", Cause::WrongLogin},
    KnownText {u"Error writing data to the connection", Cause::ConnectionLost},
    KnownText {u"Error reading data from the connection", Cause::ConnectionLost},
    KnownText {u"connection shutdown", Cause::ConnectionLost},
    KnownText {u"connection lost to database", Cause::ConnectionLost},
    KnownText {u"update conflicts with concurrent update", Cause::UpdateConflict},
    KnownText {u"deadlock", Cause::UpdateConflict},
    KnownText {u"lock conflict on no wait transaction", Cause::UpdateConflict},
    KnownText {u"Database already opened with engine instance", Cause::DatabaseInUse},
    KnownText {u"database is in use", Cause::DatabaseInUse},
    KnownText {u"No space left on device", Cause::DiskFull},
    KnownText {u"Disk quota exceeded", Cause::DiskFull},
    KnownText {u"File too large", Cause::DiskFull},
    KnownText {u"not enough space on the disk", Cause::DiskFull},
    KnownText {u"no permission for read-write access", Cause::NoWritePermission},
    KnownText {u"Read-only file system", Cause::NoWritePermission},
    KnownText {u"Permission denied", Cause::NoWritePermission},
    KnownText {u"Access is denied", Cause::NoWritePermission},
    KnownText {u"is not writable", Cause::NoWritePermission}, // QSaveFile on a file it may not replace
    // The engine's words for a database file it cannot open; after the write-permission texts,
    // which come with the same words when the file is there but not for us.
    KnownText {u"Error while trying to open file", Cause::DatabaseMissing},
    KnownText {u"string right truncation", Cause::TextTooLong},
    KnownText {u"string truncation", Cause::TextTooLong},
    KnownText {u"Not a zip archive", Cause::NotAnArchive},
    KnownText {u"Zip archive inconsistent", Cause::NotAnArchive},
    KnownText {u"invalid UTF8 string", Cause::NotAnArchive},
};

// The field matters for TextTooLong alone; the other causes ignore it.
QString sentence(Cause cause, const QString &field)
{
    switch (cause) {
    case Cause::ServerUnreachable:
        return u"Der Datenbankserver ist nicht erreichbar. Bitte prüfen Sie das Netzwerk und den Namen des "
               u"Datenbankservers in den Einstellungen."_s;
    case Cause::WrongLogin:
        return u"Benutzername oder Passwort für den Datenbankserver sind falsch. Bitte prüfen Sie die "
               u"Einstellungen."_s;
    case Cause::DatabaseMissing:
        return u"Die Datenbankdatei wurde nicht gefunden. Bitte prüfen Sie den Pfad der Datenbank in den "
               u"Einstellungen."_s;
    case Cause::DatabaseInUse:
        return u"Die Datenbank wird gerade von einem anderen Programm benutzt (zum Beispiel vom "
               u"Datenbankserver) und kann hier nicht geöffnet werden."_s;
    case Cause::ConnectionLost:
        return u"Die Verbindung zum Datenbankserver ist abgebrochen. Bitte starten Sie das Programm neu, "
               u"wenn der Server wieder erreichbar ist."_s;
    case Cause::UpdateConflict:
        return u"Die Daten werden gerade an einem anderen Platz geändert. Bitte versuchen Sie es gleich noch "
               u"einmal."_s;
    case Cause::NoWritePermission:
        return u"Im Ordner fehlt die Schreibberechtigung."_s;
    case Cause::DiskFull:
        return u"Der Datenträger ist voll."_s;
    case Cause::TextTooLong:
        // With field "Ort" the text ends in "für das Feld „Ort“."; without a field the general
        // sentence stands, so no empty quotation marks appear.
        return field.isEmpty() ? u"Ein Text ist zu lang für sein Feld."_s
                               : u"Der Text ist zu lang für das Feld „%1“."_s.arg(field);
    case Cause::NotAnArchive:
        return u"Die Datei ist kein gültiges Austauscharchiv."_s;
    }
    // The switch has no default, so a compiler can warn when a new cause lacks its sentence. This
    // return serves only values outside the enum.
    return {};
}

} // namespace

// For "DEADLOCK" the entry "deadlock" matches despite the capitals, and the UpdateConflict
// sentence comes back.
QString reason(const QString &original, const QString &field)
{
    // A text may hold phrases of several causes; the search stops at the first table entry found,
    // wherever its phrase stands in the text.
    for (const KnownText &known : KNOWN_TEXTS) {
        if (original.contains(QString::fromUtf16(known.text), Qt::CaseInsensitive))
            return sentence(known.cause, field);
    }
    return {};
}

// Two of these phrases are shorter than their counterparts in KNOWN_TEXTS. A text with just "lock
// conflict" therefore counts as a conflict here, although reason() finds no sentence for it.
bool isUpdateConflict(const QString &original)
{
    return original.contains(u"concurrent update"_s, Qt::CaseInsensitive)
        || original.contains(u"deadlock"_s, Qt::CaseInsensitive)
        || original.contains(u"lock conflict"_s, Qt::CaseInsensitive);
}

// The result can span several lines: the German sentence, then "Details: " with the original.
QString explained(const QString &original, const QString &field)
{
    const QString german = reason(original, field);
    if (german.isEmpty())
        return original;
    // Trimming drops line breaks around the original, so that it starts right after "Details: ".
    // The unrecognised text above is returned untrimmed.
    return german + u"\nDetails: "_s + original.trimmed();
}

} // namespace ErrorText
