#pragma once

#include "data/Record.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>

#include <span>
#include <string_view>
#include <vector>

// The rows one student has in a list table (LEBENSLAUF, SCHULJAHRE …), in the order of
// their ID, as an editable table model for a page's grid. Edits stay pending until
// submitAll() or revertAll(); each row is stored with the SCHUELER_ID the list was loaded
// for. Database failures come back as failed outcomes with the client's text and leave the
// pending edits in place. The model does not own the database connection.
class StudentRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The most characters a cell's editor may take (0: no limit).
    static constexpr int MaxLengthRole = Qt::UserRole + 1;

    struct GridColumn
    {
        std::u16string_view name;
        std::u16string_view caption;
        int maxLength = 0; // 0: the column's own length
    };

    StudentRowsModel(const QSqlDatabase &database, const QString &table, std::span<const GridColumn> columns,
                     QObject *parent = nullptr);

    // Reads the rows of the student, dropping whatever was pending.
    Outcome<> load(int schuelerId);
    int schuelerId() const { return m_schuelerId; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The stored key of a row, 0 for a row not yet stored.
    int rowId(int row) const;
    // A column's value in a row, null for no such row.
    QVariant value(int row, QStringView column) const;

    bool hasPendingChanges() const;
    // Saves every row with pending edits and every appended row.
    Outcome<> submitAll();
    // Drops pending edits and appended rows.
    void revertAll();

    // Deletes the row from the database (a row not yet stored is just dropped) and the list.
    Outcome<> deleteRow(int row);

protected:
    // A new row of the table for the loaded student, not yet stored.
    Record newRow() const;
    // Puts row at the end of the list, stored or pending. Returns its position.
    int appendToList(const Record &row);

private:
    QSqlDatabase m_db;
    QString m_table;
    std::span<const GridColumn> m_columns;
    int m_schuelerId = 0;
    std::vector<Record> m_rows;
};
