#pragma once

#include "data/Record.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>
#include <string_view>
#include <vector>

struct Session;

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
    { u"Familie (u.a. Herkunft, Sprache, Religion, Rollenverteilung...)", u"FAMILIE2" },
    { u"Wohnsituation etc.", u"WOHNSITUATION2" },
    { u"Zusammenarbeit mit den Eltern", u"ZUSAMMENARBEIT2" },
    { u"Freizeit etc.", u"FREIZEIT2" },
    { u"Außerschulische Förderung", u"FOERDERUNG_AS2" },
    { u"Testergebnisse", u"TESTERGEBNIS2" },
};

// The columns are unbounded text; the page keeps each text within this many characters.
inline constexpr int TEXT_MAX_LENGTH = 3000;

// Loads the student's UMFELD row into umfeld, whatever half-year created it; when the
// student has none, stores one with SCHUELER_ID and SCHULJAHR of the session first.
// created tells which happened. Pending changes in umfeld are dropped. On failure returns
// false with the database client's text in *error.
bool Umfeld_showExecute(Record &umfeld, const Session &session, bool *created = nullptr, QString *error = nullptr);

// The text columns hold ISO 8859-1 only.
bool fitsLatin1(QStringView text);

// The message for the first text of umfeld that its column cannot store, naming the
// field by its label; empty when every text can be stored.
QString unstorableTextMessage(const Record &umfeld);

} // namespace Environment

// The life history of one student (the LEBENSLAUF rows of a SCHUELER_ID, in the order of
// their ID) as an editable table model for the page's grid. Edits and appended rows stay
// pending until submitAll() or revertAll(); deleteRow() deletes at once. Each row is stored
// with the SCHUELER_ID the list was loaded for. Database failures come back as false with
// the client's text and leave the pending edits in place.
class LifeHistoryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The most characters a cell's editor may take (0: no limit).
    static constexpr int MaxLengthRole = Qt::UserRole + 1;

    struct GridColumn
    {
        std::u16string_view name;
        std::u16string_view caption;
        int maxLength; // 0: the column's own length
    };
    // The grid's columns in display order. The age column is wider in the table than the
    // page lets it be.
    static constexpr GridColumn COLUMNS[] = {
        { u"ALTER_", u"Alter", 4 },
        { u"EREIGNIS", u"Ereignis", 0 },
        { u"MASSNAHME", u"Maßnahme", 0 },
    };

    explicit LifeHistoryModel(const QSqlDatabase &database, QObject *parent = nullptr);

    // Reads the rows of the student, dropping whatever was pending.
    bool load(int schuelerId, QString *error = nullptr);
    int schuelerId() const { return m_schuelerId; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The stored key of a row, 0 for a row not yet stored.
    int rowId(int row) const;

    bool hasPendingChanges() const;
    // Saves every row with pending edits and every appended row.
    bool submitAll(QString *error = nullptr);
    // Drops pending edits and appended rows.
    void revertAll();

    // "neues Ereignis hinzufügen": an empty row at the end, pending. Returns its position.
    int appendRow();
    // Deletes the row from the database (an appended row is just dropped) and the list.
    bool deleteRow(int row, QString *error = nullptr);

private:
    QSqlDatabase m_db;
    int m_schuelerId = 0;
    std::vector<Record> m_rows;
};
