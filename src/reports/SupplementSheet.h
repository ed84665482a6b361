#pragma once

#include "base/Outcome.h"
#include "reports/engine/Report.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <span>
#include <string_view>

#include <optional>

struct Settings;
struct Session;
struct CurrentPair;

// The supplement sheet of the school report (RBeiblatt, "Beiblatt Zeugnis"): two A4 pages
// that describe working behaviour and social behaviour in full sentences. Each area has a
// paragraph with gaps; the teacher's rating 1 to 4 of each item of the area picks the words
// of its gap, and the pronouns follow the student's gender. The remarks and the signature
// date come from the master-data record of the half-year (STAMMDATEN).
namespace report {

// The words of one item for the ratings 1, 2, 3 and 4.
using GapWords = std::array<std::u16string_view, 4>;

// One rating area of the sheet: its table, the prefix of its gap variables (ZuFeld gives
// ZuFeld1, ZuFeld2, … for FELDL1, FELDL2, …), their words, and its name in the request to
// fill it in when the student has no record of the area in the half-year.
struct SheetArea
{
    std::u16string_view table;
    std::u16string_view prefix;
    std::span<const GapWords> words;
    std::u16string_view name; // "Arbeitsverhalten/Zuverlässigkeit"
};

// The ten areas in the order the sheet checks them. Leistungsbereitschaft appears with the
// words of the levels above "Unterstufe"; sheetAreaWords() gives those of "Unterstufe".
extern const std::array<SheetArea, 10> SHEET_AREAS;

// The words of an area for the school level: only Leistungsbereitschaft (LEISTUNG) has its
// own six items for "Unterstufe".
std::span<const GapWords> sheetAreaWords(const SheetArea &area, const QString &stufe);

// The word of a rating: 1 to 4 pick the item's word, anything else (0, empty) gives none.
QString gapWord(const GapWords &words, const QVariant &rating);

// The request to fill in the areas named ("Bitte Arbeitsverhalten/Zuverlässigkeit
// ausfüllen"); several are named one per line.
QString missingAreasText(const QStringList &names);

// The text shown when the half-year's level is empty.
inline constexpr char16_t STUFE_FEHLT[] =
    u"Bitte Stufe bei Stammdaten auswählen, damit die richtigen Formulare gedruckt werden";

// The layout of the sheet; pfad completes a relative logo name. The paragraph of
// Leistungsbereitschaft (object Memo9) is set by fillSupplementSheet().
Report supplementSheetLayout(const QString &pfad);

// Sets the sheet's variables (header, student, remarks, place and date, pronouns, gap
// words) from the settings, the pair, the student's gender, the pair's master-data record
// and the pair's records of the ten rating areas, and picks the Leistungsbereitschaft
// paragraph of the level. Stops at the first area without a record of the pair: false, with
// the area's request to fill it in as the note. A failure when the database fails.
Outcome<bool> fillSupplementSheet(Report &report, const QSqlDatabase &db, const Settings &settings,
                                  const CurrentPair &pair);

// The name a save dialog proposes for the sheet of the pair, without extension:
// "Beiblatt_<Vorname>_<Name>_<Schuljahr>_<Halbjahr>" (see FileFolders::safeFileName).
QString supplementSheetFileName(const CurrentPair &pair);

// The filled sheet laid out, named by supplementSheetFileName(); none, with the note, when an
// area has no record.
Outcome<std::optional<PreparedReport>> prepareSupplementSheet(const QSqlDatabase &db, const Settings &settings,
                                                              const Session &session, const CurrentPair &pair);

} // namespace report
