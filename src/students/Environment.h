#pragma once

#include "base/Outcome.h"
#include "data/Record.h"
#include "data/StudentRowsModel.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>
#include <string_view>
#include <vector>

struct CurrentPair;

// The child-environment analysis: six free texts in the student's one UMFELD row and the
// student's life history (LEBENSLAUF). Both belong to the student, not to a half-year.
namespace Environment {

struct TextField
{
    std::u16string_view label;
    std::u16string_view column;
};

// The page's texts, top to bottom.
inline constexpr TextField TEXT_FIELDS[] = {
    {u"Familie (u.a. Herkunft, Sprache, Religion, Rollenverteilung...)", u"FAMILIE2"},
    {u"Wohnsituation etc.", u"WOHNSITUATION2"},
    {u"Zusammenarbeit mit den Eltern", u"ZUSAMMENARBEIT2"},
    {u"Freizeit etc.", u"FREIZEIT2"},
    {u"Außerschulische Förderung", u"FOERDERUNG_AS2"},
    {u"Testergebnisse", u"TESTERGEBNIS2"},
};

// The columns are unbounded text; the page keeps each text within this many characters.
inline constexpr int TEXT_MAX_LENGTH = 3000;

// Loads the student's UMFELD row into umfeld, whatever half-year created it; when the
// student has none, stores one with SCHUELER_ID and SCHULJAHR of the pair first. The value
// tells whether the row was created now. Pending changes in umfeld are dropped. A failure
// carries the database client's text.
Outcome<bool> Umfeld_showExecute(Record &umfeld, const CurrentPair &pair);

// The text columns hold ISO 8859-1 only.
bool fitsLatin1(QStringView text);

// The message for the first text of umfeld that its column cannot store, naming the
// field by its label; empty when every text can be stored.
QString unstorableTextMessage(const Record &umfeld);

} // namespace Environment

// The life history of one student (the LEBENSLAUF rows of a SCHUELER_ID) for the page's
// grid. Appended rows stay pending like edits until submitAll() or revertAll(); deleteRow()
// deletes at once.
class LifeHistoryModel : public StudentRowsModel
{
    Q_OBJECT

public:
    // The grid's columns in display order. The age column is wider in the table than the
    // page lets it be.
    static constexpr GridColumn COLUMNS[] = {
        {u"ALTER_", u"Alter", 4},
        {u"EREIGNIS", u"Ereignis", 0},
        {u"MASSNAHME", u"Maßnahme", 0},
    };

    explicit LifeHistoryModel(const QSqlDatabase &database, QObject *parent = nullptr);

    // "neues Ereignis hinzufügen": an empty row at the end, pending. Returns its position.
    int appendRow();
};
