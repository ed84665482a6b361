/*
 * Checks typed passwords by digest, comparing against the digests held in the settings.
 * defaultPasswordOf finds a built-in password by digesting each candidate in turn;
 * defaultPasswordInUse builds on that search, and the start-up rule builds on
 * defaultPasswordInUse. Only the start-up rule touches the database, and it hands a failed count
 * on as a failed outcome.
 */
#include "base/Login.h"

#include "base/DatabaseFailure.h"
#include "base/Settings.h"
#include "base/Utils.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace Login {

namespace {

QString text(std::u16string_view s)
{
    // The length is passed along because a string view need not end in a null character.
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Archived students count as well: the limits are about how much student data the
// computer holds, not about who is shown.
Outcome<int> studentCount(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    // A query stands before its first row after exec, so next() must succeed before value(0) can
    // be read.
    if (!query.exec(u"select count(*) from SCHUELER"_s) || !query.next())
        return databaseFailure<int>(query.lastError());
    return query.value(0).toInt();
}

} // namespace

QString firstDefaultPassword()
{
    return text(DEFAULT_PASSWORDS[0]);
}

bool defaultPasswordInUse(const Settings &settings)
{
    return !defaultPasswordOf(settings).isEmpty();
}

QString defaultPasswordOf(const Settings &settings)
{
    for (std::u16string_view password : DEFAULT_PASSWORDS)
        if (settings.PW == passwordDigest(text(password)))
            return text(password);
    return {};
}

bool passwordAccepted(const Settings &settings, const QString &typed)
{
    // A digest is never empty, so an emptied key lets nothing through.
    const QString digest = passwordDigest(typed);
    return digest == settings.PW || digest == settings.PW_MASTER;
}

bool promptSwitchedOff(const Settings &settings)
{
    return settings.PW_ABFRAGE == text(PROMPT_OFF);
}

QString promptSwitchValue(bool promptTicked)
{
    return promptTicked ? QString() : text(PROMPT_OFF);
}

Outcome<DefaultPasswordRule> defaultPasswordRule(const Settings &settings, const QSqlDatabase &database)
{
    if (!defaultPasswordInUse(settings))
        return DefaultPasswordRule::None;
    const Outcome<int> students = studentCount(database);
    if (!students)
        return Outcome<DefaultPasswordRule>::failure(students);
    // With the limit at 6, a count of 5 still gives ChangeRequired and 6 gives Refused.
    return students.value() < DEFAULT_PASSWORD_REFUSED_FROM ? DefaultPasswordRule::ChangeRequired
                                                            : DefaultPasswordRule::Refused;
}

QString newPasswordError(const QString &typed, const QString &repeated)
{
    // Tested before the comparison, because two empty fields are equal and would otherwise pass.
    if (typed.isEmpty())
        return text(EMPTY_PASSWORD_MESSAGE);
    if (typed != repeated)
        return text(PASSWORDS_DIFFER_MESSAGE);
    return {};
}

} // namespace Login
