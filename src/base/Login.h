#pragma once

#include "base/Outcome.h"

#include <QString>
#include <array>
#include <string_view>

class QSqlDatabase;
struct Settings;

// The password rules of the program: which passwords open it, the built-in defaults a new
// installation starts with and what they still allow, the switch that turns the login
// prompt off, and what the settings window accepts as a new password. Nothing here shows
// a message; database failures come back as the database client's text in *error.
namespace Login {

inline constexpr std::array<std::u16string_view, 2> DEFAULT_PASSWORDS = {u"Gartenzwerg", u"Tafeln"};

// The value of "PW_Abfrage" that turns the login prompt off; every other value keeps it on.
inline constexpr std::u16string_view PROMPT_OFF = u"3rulömpaz";

// While a default password is in use, the student administration takes new students only
// while fewer than this many exist ...
inline constexpr int DEFAULT_PASSWORD_STUDENT_LIMIT = 4;
// ... and a database with at least this many students (reachable only through imports)
// does not start at all.
inline constexpr int DEFAULT_PASSWORD_REFUSED_FROM = 6;

// Texts the callers of these rules show.
inline constexpr std::u16string_view CHANGE_DEFAULT_PASSWORD_MESSAGE = u"Bitte ändern Sie das Standardpasswort";
inline constexpr std::u16string_view PASSWORD_UNREADABLE_MESSAGE = u"Das Passwort ist nicht lesbar!";
inline constexpr std::u16string_view CHANGE_PASSWORD_FIRST_MESSAGE = u"Sie müssen zuerst das Passwort ändern!";
inline constexpr std::u16string_view EMPTY_PASSWORD_MESSAGE = u"leere Passwörter sind nicht zulässig";
inline constexpr std::u16string_view PASSWORDS_DIFFER_MESSAGE = u"Die beiden Passwörter stimmen nicht überein.";
inline constexpr std::u16string_view WRONG_PASSWORD_MESSAGE = u"Das Passwort ist falsch.";

// The first default password, the one a new installation starts with.
QString firstDefaultPassword();

// True while the stored password digest is the digest of one of the default passwords.
bool defaultPasswordInUse(const Settings &settings);

// The default password the stored digest belongs to, as it is typed; empty when the user has
// a password of their own. Nothing secret: every installation starts with it, and the user
// must be able to find it for the first login.
QString defaultPasswordOf(const Settings &settings);

// True when the digest of the typed text is the stored password digest or the stored
// master password digest. Characters beyond ASCII all count as '?', so "ä" and "ö" in the
// same place are interchangeable; letter case counts.
bool passwordAccepted(const Settings &settings, const QString &typed);

// True when "PW_Abfrage" holds PROMPT_OFF: the login then counts as passed without asking.
bool promptSwitchedOff(const Settings &settings);

// The value of "PW_Abfrage" to store for the settings window's box "Passwortabfrage beim
// Login": empty when ticked, PROMPT_OFF when not.
QString promptSwitchValue(bool promptTicked);

enum class DefaultPasswordRule {
    None, // no default password in use
    ChangeRequired, // a default password and few students: the user must change it after the login
    Refused, // a default password and too many students: the program must end
};

// The start-up rule for default passwords, counting every row of SCHUELER (archived ones
// included). The database is only read when a default password is in use. When the
// students cannot be counted the result is a failure with the database's text, which the
// caller shows instead of PASSWORD_UNREADABLE_MESSAGE: without a count the program must end
// as for Refused.
Outcome<DefaultPasswordRule> defaultPasswordRule(const Settings &settings, const QSqlDatabase &database);

// Why the settings window must not store the typed text as the new password (empty, or
// repeated differently), or an empty text when it may.
QString newPasswordError(const QString &typed, const QString &repeated);

} // namespace Login
