// Reading and writing Einstellungen.ini, driven by one table of all settings keys.
#include "base/Settings.h"

#include "base/ErrorText.h"
#include "base/IniFile.h"
#include "base/SafeFile.h"
#include "base/SchoolYear.h"
#include "base/Utils.h"
#include "base/platform.h"

#include <QFile>
#include <QStringList>
#include <array>

using namespace Qt::StringLiterals;

namespace {

enum class ValueType { Text, WholeNumber, YesNo };

// Exactly one of the member pointers is set, the one that matches type.
struct SettingsKey
{
    const char16_t *section;
    const char16_t *key; // spelling written to the file; reading ignores case
    ValueType type;
    QString Settings::*text;
    int Settings::*number;
    bool Settings::*yesNo;
    // Default when the key is missing, in the file's notation; nullptr for "Drucker",
    // whose default is the system's default printer at the moment of reading, and for
    // "Schuljahr", whose default is the half-year of the day of reading.
    const char16_t *defaultValue;
    // What an empty stored value stands for; the file itself keeps the empty value,
    // because other installations read the same files.
    const char16_t *fallbackWhenEmpty = nullptr;
    // The default is a plain password; the key holds its digest, so the default does too.
    bool defaultIsPlainPassword = false;
};

constexpr const char16_t *SYSTEM = u"System";
constexpr const char16_t *SCHULE = u"Schule";
constexpr const char16_t *SYSTEM_DEFAULT_PRINTER = nullptr;
constexpr const char16_t *TODAYS_HALF_YEAR = nullptr;

constexpr SettingsKey text(const char16_t *section, const char16_t *key, QString Settings::*member,
                           const char16_t *defaultValue, const char16_t *fallbackWhenEmpty = nullptr)
{
    return {section, key, ValueType::Text, member, nullptr, nullptr, defaultValue, fallbackWhenEmpty};
}

constexpr SettingsKey passwordDigestOf(const char16_t *section, const char16_t *key, QString Settings::*member,
                                       const char16_t *plainDefault)
{
    return {section, key, ValueType::Text, member, nullptr, nullptr, plainDefault, nullptr, true};
}

constexpr SettingsKey number(const char16_t *section, const char16_t *key, int Settings::*member,
                             const char16_t *defaultValue)
{
    return {section, key, ValueType::WholeNumber, nullptr, member, nullptr, defaultValue};
}

constexpr SettingsKey yesNo(const char16_t *section, const char16_t *key, bool Settings::*member,
                            const char16_t *defaultValue)
{
    return {section, key, ValueType::YesNo, nullptr, nullptr, member, defaultValue};
}

// Every key of the file in the order it is read and written.
constexpr std::array SETTINGS_KEYS = {
    text(SYSTEM, u"Passwort", &Settings::PW, u""),
    text(SYSTEM, u"Convert", &Settings::CONVERT, u""),
    // A new installation starts at the half-year of its first day, not at one long past,
    // whose empty records the first look at a student would make.
    text(SYSTEM, u"Schuljahr", &Settings::SCHULJAHR_SYSTEM, TODAYS_HALF_YEAR),
    number(SYSTEM, u"Backup", &Settings::BACKUP_NR, u"0"),
    number(SYSTEM, u"Drucker", &Settings::IPRINTER, SYSTEM_DEFAULT_PRINTER),
    text(SYSTEM, u"Pfad_DB", &Settings::PFAD_DB, u""),
    text(SYSTEM, u"Datenbankserver", &Settings::DATENBANKSERVER, u""),
    text(SYSTEM, u"Username_DB", &Settings::USERNAME_DB, u"", u"sysdba"),
    text(SYSTEM, u"PW_DB", &Settings::PW_DB, u"", u"dbsecret1"),
    text(SYSTEM, u"PW_Abfrage", &Settings::PW_ABFRAGE, u""),
    passwordDigestOf(SYSTEM, u"Masterpasswort", &Settings::PW_MASTER, u"K20583"),
    // A zip password, so it cannot be kept as a digest.
    text(SYSTEM, u"Archivpasswort", &Settings::PW_ARCHIV, u"mondx2b6", u"mondx2b6"),

    text(SCHULE, u"Schule", &Settings::SCHULE, u""),
    text(SCHULE, u"Schultext1", &Settings::SCHULTEXT1, SAMPLE_SCHULTEXT1),
    text(SCHULE, u"Schultext2", &Settings::SCHULTEXT2, u"Förderschwerpunkte:"),
    text(SCHULE, u"Schultext3", &Settings::SCHULTEXT3, u"Lernen, Emotionale und soziale Entwicklung, Sprache"),
    text(SCHULE, u"Ort", &Settings::SCHULE_Ort, u"Musterstadt"),
    text(SCHULE, u"Logo", &Settings::LOGO, u"logo.png"),
    text(SCHULE, u"Lehrer1", &Settings::LEHRER1, u""),
    text(SCHULE, u"Lehrer2", &Settings::LEHRER2, u""),
    // Older installations wrote "Schulleitung"; matching ignores case, so both are read.
    text(SCHULE, u"SCHULLEITUNG", &Settings::SCHULLEITUNG, u""),
    text(SCHULE, u"Klasse", &Settings::KLASSE, u""),
    yesNo(SCHULE, u"Englisch", &Settings::ENGLISCH_Anzeigen, u"false"),
    yesNo(SCHULE, u"Klassenunterscheidung", &Settings::KLASSENUNTERSCHEIDUNG, u"false"),
    yesNo(SCHULE, u"Erstellt_am", &Settings::ERSTELLT_AM, u"false"),
    yesNo(SCHULE, u"Unterschrift_Schulleitung", &Settings::UNTERSCHRIFT_SCHULLEITUNG, u"true"),
    yesNo(SCHULE, u"Förderziel_ganze_Jahr", &Settings::FOERDERZIELE_JAHR, u"true"),
    yesNo(SCHULE, u"Selbstversorgung", &Settings::SELBSTVERSORGUNG_ANZEIGEN, u"true"),
    number(SCHULE, u"Farben_Fachbereich", &Settings::Farben_Fachbereich, u"3"),
};

QString settingsFilePath(const QString &pfad)
{
    return platform::withSeparator(pfad) + QString::fromUtf16(SETTINGS_FILE_NAME);
}

std::optional<int> parseWholeNumber(const QString &value)
{
    bool ok = false;
    const int result = value.toInt(&ok, 10);
    return ok ? std::optional<int>(result) : std::nullopt;
}

std::optional<bool> parseYesNo(const QString &value)
{
    if (const std::optional<int> n = parseWholeNumber(value))
        return *n != 0;
    if (value.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Stores value into the key's member; false when it does not convert to the key's type.
bool assign(Settings &settings, const SettingsKey &key, const QString &value)
{
    switch (key.type) {
    case ValueType::Text:
        settings.*key.text = value;
        return true;
    case ValueType::WholeNumber:
        if (const std::optional<int> n = parseWholeNumber(value)) {
            settings.*key.number = *n;
            return true;
        }
        return false;
    case ValueType::YesNo:
        if (const std::optional<bool> b = parseYesNo(value)) {
            settings.*key.yesNo = *b;
            return true;
        }
        return false;
    }
    return false;
}

QString format(const Settings &settings, const SettingsKey &key)
{
    switch (key.type) {
    case ValueType::Text:
        return settings.*key.text;
    case ValueType::WholeNumber:
        return QString::number(settings.*key.number);
    case ValueType::YesNo:
        return settings.*key.yesNo ? u"-1"_s : u"0"_s;
    }
    return {};
}

QString defaultValue(const SettingsKey &key, int defaultPrinterIndex, QDate today)
{
    // Only two keys have a default that depends on when the file is read: the number is the
    // printer, the text the half-year.
    if (!key.defaultValue)
        return key.type == ValueType::Text ? SchoolYear::halfYearOf(today) : QString::number(defaultPrinterIndex);
    const QString value = QString::fromUtf16(key.defaultValue);
    return key.defaultIsPlainPassword ? passwordDigest(value) : value;
}

constexpr std::size_t indexOf(QString Settings::*member)
{
    for (std::size_t i = 0; i < SETTINGS_KEYS.size(); ++i) {
        if (SETTINGS_KEYS[i].text == member)
            return i;
    }
    return SETTINGS_KEYS.size();
}

constexpr std::size_t USERNAME_DB_KEY = indexOf(&Settings::USERNAME_DB);
constexpr std::size_t PW_MASTER_KEY = indexOf(&Settings::PW_MASTER);
static_assert(PW_MASTER_KEY < SETTINGS_KEYS.size() && SETTINGS_KEYS[PW_MASTER_KEY].defaultIsPlainPassword);
constexpr std::size_t PW_DB_KEY = indexOf(&Settings::PW_DB);
static_assert(USERNAME_DB_KEY < SETTINGS_KEYS.size() && SETTINGS_KEYS[USERNAME_DB_KEY].fallbackWhenEmpty);
static_assert(PW_DB_KEY < SETTINGS_KEYS.size() && SETTINGS_KEYS[PW_DB_KEY].fallbackWhenEmpty);
constexpr std::size_t PW_ARCHIV_KEY = indexOf(&Settings::PW_ARCHIV);
static_assert(PW_ARCHIV_KEY < SETTINGS_KEYS.size() && SETTINGS_KEYS[PW_ARCHIV_KEY].fallbackWhenEmpty);

QString effectiveText(const Settings &settings, const SettingsKey &key)
{
    const QString &stored = settings.*key.text;
    return stored.isEmpty() && key.fallbackWhenEmpty ? QString::fromUtf16(key.fallbackWhenEmpty) : stored;
}

} // namespace

QString defaultMasterPasswordDigest()
{
    // Every Settings object asks for it; the digest is worked out once.
    static const QString digest = defaultValue(SETTINGS_KEYS[PW_MASTER_KEY], -1, QDate());
    return digest;
}

QString leseconfig(Settings &settings, const QString &pfad, int defaultPrinterIndex, QDate today)
{
    const QString path = settingsFilePath(pfad);
    QStringList problems;
    IniFile file;
    QFile input(path);
    if (input.exists()) {
        if (input.open(QIODevice::ReadOnly))
            file = IniFile::fromBytes(input.readAll());
        else
            problems.append(
                u"Die Datei %1 kann nicht gelesen werden (%2) – es werden die Standardwerte verwendet."_s.arg(
                    path, ErrorText::explained(input.errorString())));
    }

    for (const SettingsKey &key : SETTINGS_KEYS) {
        const QString fallback = defaultValue(key, defaultPrinterIndex, today);
        // Defaults are written in the file's notation, so they go through the same conversion.
        assign(settings, key, fallback);
        const std::optional<QString> stored = file.value(key.section, key.key);
        // Numbers and yes/no have no empty value of their own; for text, empty is a value.
        if (!stored || (stored->isEmpty() && key.type != ValueType::Text))
            continue;
        if (!assign(settings, key, *stored)) {
            problems.append(u"Ungültiger Wert in %1: \"%2=%3\" – es wird der Standardwert \"%4\" verwendet."_s.arg(
                QString::fromUtf16(SETTINGS_FILE_NAME), QString::fromUtf16(key.key), *stored, fallback));
        }
    }
    return problems.join(u'\n');
}

Outcome<> schreibeconfig(const Settings &settings, const QString &pfad)
{
    const QString path = settingsFilePath(pfad);
    const auto fail = [&](const QString &reason) {
        return Outcome<>::failure(u"Die Einstellungen konnten nicht in %1 gespeichert werden: %2"_s.arg(path, reason));
    };

    // The existing file is read first so that lines this program does not know survive;
    // a file that exists but cannot be read is not replaced, or those lines would be lost.
    IniFile file;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return fail(ErrorText::explained(existing.errorString()));
        file = IniFile::fromBytes(existing.readAll());
        existing.close();
    }

    for (const SettingsKey &key : SETTINGS_KEYS)
        file.setValue(QString::fromUtf16(key.section), QString::fromUtf16(key.key), format(settings, key));

    // On any failure the previous file stays: an emptied file would cost every setting and
    // make the next start take the database for one of the oldest layout.
    if (const Outcome<> written = SafeFile::write(path, file.toBytes()); !written)
        return fail(written.text());
    return {};
}

QString databaseUser(const Settings &settings)
{
    return effectiveText(settings, SETTINGS_KEYS[USERNAME_DB_KEY]);
}

QString databasePassword(const Settings &settings)
{
    return effectiveText(settings, SETTINGS_KEYS[PW_DB_KEY]);
}

QString archivePassword(const Settings &settings)
{
    return effectiveText(settings, SETTINGS_KEYS[PW_ARCHIV_KEY]);
}
