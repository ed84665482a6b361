// Tests of the password rules: which typed passwords open the program, the prompt switch,
// and what a default password still allows on a real database.
#include "base/Login.h"

#include "base/Settings.h"
#include "base/Utils.h"
#include "support/TestSupport.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Login::DefaultPasswordRule;

namespace {

// The master password that earlier versions had built in and that stays the default.
const QString FormerMasterPassword = u"K20583"_s;

// Checks the login rules on Settings objects built in memory, with a database or a settings file
// only where a rule depends on one. withPassword stores the digest of a password, the form in
// which the rules compare it with typed text. From there the tests cover acceptance of typed text,
// the switch that turns the prompt off, the limit that a default password puts on the number of
// students, and the checks on a new password. Each test builds its own settings, so none depends
// on another.
Settings withPassword(const QString &password)
{
    Settings s;
    s.PW = passwordDigest(password);
    return s;
}

// Serves only to make failure messages readable.
const char *ruleName(DefaultPasswordRule rule)
{
    switch (rule) {
    case DefaultPasswordRule::None:
        return "None";
    case DefaultPasswordRule::ChangeRequired:
        return "ChangeRequired";
    case DefaultPasswordRule::Refused:
        return "Refused";
    }
    // Reached only by a value outside the enumeration. The switch has no default branch, so
    // compilers can warn when a new enumerator is not handled.
    return "?";
}

TEST(Login, TypedPasswordsAreComparedByDigest)
{
    // Only the user's own password is cleared; the default master password stays in force and is
    // the one text that still opens these settings.
    Settings emptyKey;
    emptyKey.PW.clear();

    Settings ownMaster = withPassword(u"Blumenwiese"_s);
    ownMaster.PW_MASTER = passwordDigest(u"Hausmeister"_s);

    // An empty master digest switches the master password off. It must not match empty typed text,
    // which the case near the end of the table checks.
    Settings noMaster = withPassword(u"Blumenwiese"_s);
    noMaster.PW_MASTER.clear();

    // The umlaut cases pin down that the digest does not tell ä, ö, ü, ß and a question mark
    // apart: it behaves as if each were replaced by a question mark first. Plain letters still
    // differ, so "Bar" does not open what "Bär" locked.
    const struct
    {
        const char *what;
        Settings settings;
        QString typed;
        bool accepted;
    } cases[] = {
        {"own password", withPassword(u"Blumenwiese"_s), u"Blumenwiese"_s, true},
        {"letter case counts", withPassword(u"Blumenwiese"_s), u"blumenwiese"_s, false},
        {"one letter more", withPassword(u"Blumenwiese"_s), u"Blumenwiesen"_s, false},
        {"empty typed text", withPassword(u"Blumenwiese"_s), QString(), false},
        {"ä for ö", withPassword(u"Bär"_s), u"Bör"_s, true},
        {"ß for ü", withPassword(u"Fuß"_s), u"Fuü"_s, true},
        {"question mark for umlaut", withPassword(u"Bär"_s), u"B?r"_s, true},
        {"umlaut is not its base letter", withPassword(u"Bär"_s), u"Bar"_s, false},
        {"default master password", withPassword(u"Blumenwiese"_s), FormerMasterPassword, true},
        {"master password in lower case", withPassword(u"Blumenwiese"_s), u"k20583"_s, false},
        {"empty key: empty text", emptyKey, QString(), false},
        {"empty key: any text", emptyKey, u"Blumenwiese"_s, false},
        {"empty key: master password", emptyKey, FormerMasterPassword, true},
        {"own master password", ownMaster, u"Hausmeister"_s, true},
        {"own master password replaces the default", ownMaster, FormerMasterPassword, false},
        {"own master password keeps the password", ownMaster, u"Blumenwiese"_s, true},
        {"no master password: former one", noMaster, FormerMasterPassword, false},
        {"no master password: empty text", noMaster, QString(), false},
        {"no master password: own password", noMaster, u"Blumenwiese"_s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Login::passwordAccepted(c.settings, c.typed), c.accepted) << c.what;
}

// Unlike passwords, the switch value is compared as text: another case, a leading blank, a plain
// letter or a question mark in place of the umlaut all leave the prompt on.
TEST(Login, OnlyTheExactSwitchValueTurnsThePromptOff)
{
    const struct
    {
        QString stored;
        bool off;
    } cases[] = {
        {QString(), false},       {u"3rulömpaz"_s, true},  {u"3rulompaz"_s, false},   {u"3RULÖMPAZ"_s, false},
        {u" 3rulömpaz"_s, false}, {u"3rul?mpaz"_s, false}, {u"irgendetwas"_s, false},
    };
    for (const auto &c : cases) {
        Settings s;
        s.PW_ABFRAGE = c.stored;
        EXPECT_EQ(Login::promptSwitchedOff(s), c.off) << c.stored.toStdString();
    }
}

TEST(Login, StoredSwitchValueSurvivesTheSettingsFile)
{
    for (const bool ticked : {false, true}) {
        testsupport::TempFolder folder;
        Settings written;
        // Ticked means that the prompt is wanted, which is stored as an empty text; unticked
        // stores the switch value. That value contains an umlaut, so going through the file also
        // shows that the encoding keeps it intact.
        written.PW_ABFRAGE = Login::promptSwitchValue(ticked);
        ASSERT_TRUE(schreibeconfig(written, folder.path()));
        Settings read;
        ASSERT_TRUE(leseconfig(read, folder.path(), 0).isEmpty());
        EXPECT_EQ(Login::promptSwitchedOff(read), !ticked) << "ticked " << ticked;
        EXPECT_EQ(read.PW_ABFRAGE.isEmpty(), ticked) << "ticked " << ticked;
    }
}

// The limit lies between five and six students: up to five a default password must be changed,
// from six on it is refused. A password of the user's own gives None at every count.
TEST(Login, DefaultPasswordRuleCountsEveryStudent)
{
    const struct
    {
        const char *what;
        Settings settings;
        bool defaultPassword;
    } passwords[] = {
        {"first default", withPassword(u"Gartenzwerg"_s), true},
        {"second default", withPassword(u"Tafeln"_s), true},
        {"default in other case", withPassword(u"tafeln"_s), false},
        {"own password", withPassword(u"Blumenwiese"_s), false},
    };
    const struct
    {
        int students;
        DefaultPasswordRule underDefault;
    } counts[] = {
        {3, DefaultPasswordRule::ChangeRequired},
        {4, DefaultPasswordRule::ChangeRequired},
        {5, DefaultPasswordRule::ChangeRequired},
        {6, DefaultPasswordRule::Refused},
    };

    // One database serves all counts and rows are only ever added, so the counts in the table must
    // ascend.
    testsupport::TestDatabase db;
    // Carries on across the counts: the first round adds three rows, each later one a single row.
    // At six rows half are archived, so a rule that counted only one kind would see three and
    // answer ChangeRequired instead of Refused.
    int added = 0;
    for (const auto &count : counts) {
        // Every other student archived: archived rows count as much as active ones.
        for (; added < count.students; ++added)
            db.addStudent(u"Kind"_s, QString::number(added), added % 2);
        for (const auto &password : passwords) {
            const Outcome<DefaultPasswordRule> rule = Login::defaultPasswordRule(password.settings, db.database());
            ASSERT_TRUE(testsupport::succeeded(rule));
            const DefaultPasswordRule expected =
                password.defaultPassword ? count.underDefault : DefaultPasswordRule::None;
            EXPECT_EQ(rule.value(), expected)
                << password.what << ", " << count.students << " students: " << ruleName(rule.value());
        }
    }
}

TEST(Login, UncountableStudentsNeverLetADefaultPasswordThrough)
{
    // A default-constructed QSqlDatabase is invalid, so no query on it can count students.
    const QSqlDatabase noDatabase;

    const Outcome<DefaultPasswordRule> uncounted =
        Login::defaultPasswordRule(withPassword(u"Gartenzwerg"_s), noDatabase);
    // The failure has to reach the caller as an error with a text. Taken for a count of zero, it
    // would give the milder rule for few students.
    EXPECT_FALSE(uncounted);
    EXPECT_FALSE(uncounted.text().isEmpty());

    // With a password of the user's own the database is not needed at all.
    const Outcome<DefaultPasswordRule> own = Login::defaultPasswordRule(withPassword(u"Blumenwiese"_s), noDatabase);
    ASSERT_TRUE(testsupport::succeeded(own));
    EXPECT_EQ(own.value(), DefaultPasswordRule::None);
}

TEST(Login, AnEmptyOrDifferentlyRepeatedNewPasswordIsRefused)
{
    // The check for an empty password comes first: an empty text repeated as "a" gets the message
    // about empty passwords, not the one about a mismatch. Nothing is trimmed, so a single blank
    // is a valid password and a trailing blank makes the two texts differ. An empty refusal means
    // accepted.
    const struct
    {
        QString typed;
        QString repeated;
        QString refusal;
    } cases[] = {
        {QString(), QString(), u"leere Passwörter sind nicht zulässig"_s},
        {QString(), u"a"_s, u"leere Passwörter sind nicht zulässig"_s},
        {u"Blumenwiese"_s, QString(), u"Die beiden Passwörter stimmen nicht überein."_s},
        {u"Blumenwiese"_s, u"blumenwiese"_s, u"Die beiden Passwörter stimmen nicht überein."_s},
        {u"Blumenwiese"_s, u"Blumenwiese "_s, u"Die beiden Passwörter stimmen nicht überein."_s},
        {u" "_s, u" "_s, QString()},
        {u"a"_s, u"a"_s, QString()},
        {u"Blumenwiese"_s, u"Blumenwiese"_s, QString()},
        {u"ä"_s, u"ä"_s, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Login::newPasswordError(c.typed, c.repeated), c.refusal)
            << c.typed.toStdString() << " / " << c.repeated.toStdString();
}

// Settings hold only the digest, so a default can be named only by comparing it with the digests
// of the known defaults. The master password is not one of these and gives an empty name, as does
// a default typed in another case.
TEST(Login, TheDefaultPasswordInUseIsNamedAndAnOwnOneIsNot)
{
    const struct
    {
        QString password;
        QString named;
    } cases[] = {
        {u"Gartenzwerg"_s, u"Gartenzwerg"_s}, {u"Tafeln"_s, u"Tafeln"_s}, {u"gartenzwerg"_s, QString()},
        {u"Blumenwiese"_s, QString()},        {u"K20583"_s, QString()},
    };
    for (const auto &c : cases) {
        Settings settings;
        settings.PW = passwordDigest(c.password);
        EXPECT_EQ(Login::defaultPasswordOf(settings), c.named) << c.password.toStdString();
        // Both functions must agree: a default is in use exactly when it can be named.
        EXPECT_EQ(Login::defaultPasswordInUse(settings), !c.named.isEmpty()) << c.password.toStdString();
    }
    // Settings as constructed, with no password set by the test, must not be reported as using a
    // default either.
    Settings empty;
    EXPECT_EQ(Login::defaultPasswordOf(empty), QString());
}

} // namespace
