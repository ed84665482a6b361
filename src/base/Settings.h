#pragma once

#include "base/Outcome.h"
#include "base/SchoolYear.h"

#include <QDate>
#include <QString>

// The default of "Masterpasswort": the digest of the built-in master password, taken
// from the key table so that the plain password is written down in one place only.
QString defaultMasterPasswordDigest();

// The school text of a new installation, a sample that stands until the school enters its
// own; a print whose header still shows it asks first (report::headerPlaceholders).
inline constexpr char16_t SAMPLE_SCHULTEXT1[] = u"Förderschule der Stadt XXX";

// The program's settings: one member per key of the settings file Einstellungen.ini,
// named like the variables the rest of the program uses. Created once by the program
// entry and handed by reference; leseconfig fills it, schreibeconfig writes it back whole.
// The member initialisers are the defaults for a missing key (except IPRINTER, whose
// default is the system's default printer at the moment of reading, and SCHULJAHR_SYSTEM,
// whose default is the half-year of the day of reading).
struct Settings
{
    // Section "System"
    QString PW; // "Passwort": MD5 digest of the login password
    QString CONVERT; // "Convert": schema version of the database
    QString SCHULJAHR_SYSTEM = SchoolYear::halfYearOf(QDate::currentDate()); // "Schuljahr"
    int BACKUP_NR = 0; // "Backup": start counter of the rotating backup
    int IPRINTER = -1; // "Drucker": printer index, -1 = no printer known
    QString PFAD_DB; // "Pfad_DB": folder of the database on the server
    QString DATENBANKSERVER; // "Datenbankserver": empty = local database file
    QString USERNAME_DB; // "Username_DB": empty = the fallback user
    QString PW_DB; // "PW_DB": empty = the fallback database password
    QString PW_ABFRAGE; // "PW_Abfrage": login prompt switch
    QString PW_MASTER = defaultMasterPasswordDigest(); // "Masterpasswort": digest, like "Passwort"
    QString PW_ARCHIV = QStringLiteral("mondx2b6"); // "Archivpasswort": password of the exchange archives

    // Section "Schule"
    QString SCHULE;
    QString SCHULTEXT1 = QString::fromUtf16(SAMPLE_SCHULTEXT1);
    QString SCHULTEXT2 = QStringLiteral("Förderschwerpunkte:");
    QString SCHULTEXT3 = QStringLiteral("Lernen, Emotionale und soziale Entwicklung, Sprache");
    QString SCHULE_Ort = QStringLiteral("Musterstadt");
    QString LOGO = QStringLiteral("logo.png");
    QString LEHRER1;
    QString LEHRER2;
    QString SCHULLEITUNG;
    QString KLASSE;
    bool ENGLISCH_Anzeigen = false;
    bool KLASSENUNTERSCHEIDUNG = false;
    bool ERSTELLT_AM = false;
    bool UNTERSCHRIFT_SCHULLEITUNG = true;
    bool FOERDERZIELE_JAHR = true;
    bool SELBSTVERSORGUNG_ANZEIGEN = true;
    int Farben_Fachbereich = 3;

    bool operator==(const Settings &) const = default;
};

// The settings file's name inside the data folder.
inline const char16_t *const SETTINGS_FILE_NAME = u"Einstellungen.ini";

// Reads pfad + "Einstellungen.ini" into settings: every key from the file, or its default
// when the key is missing (a missing file counts as empty). defaultPrinterIndex is the
// default of "Drucker" (-1 when the system has no default printer), the half-year of today
// the default of "Schuljahr".
// An empty number or yes/no counts as missing; an empty text is read as empty.
// A value that cannot be converted leaves the default in place; the result is then one
// German message naming every such key and value (one line each), otherwise it is empty.
// A file that exists but cannot be read gives the defaults and a message as well.
// Reading never changes the file.
QString leseconfig(Settings &settings, const QString &pfad, int defaultPrinterIndex,
                   QDate today = QDate::currentDate());

// Writes every setting to pfad + "Einstellungen.ini" in the documented order, creating the
// file and its sections when missing and keeping every other line of the file as it was.
// The file is replaced atomically. A failure names the file and the reason in German.
Outcome<> schreibeconfig(const Settings &settings, const QString &pfad);

// The database login that the connection uses: the stored value, or the fallback
// ("sysdba" and the default database password) when the stored value is empty.
QString databaseUser(const Settings &settings);
QString databasePassword(const Settings &settings);

// The password that encrypts and opens exchange archives: the stored value, or the one every
// installation has used so far when the stored value is empty, so archives keep travelling.
QString archivePassword(const Settings &settings);
