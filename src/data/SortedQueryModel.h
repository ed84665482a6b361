#pragma once

#include "base/Outcome.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// A read-only list of every row of one SELECT statement, held in memory and sorted ascending
// by one column, for the windows that let the user pick a student from a grid. The statement's
// first column is the row's ID. A failed load is a failure with the database client's error
// text and keeps the rows the list had.
class SortedQueryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // data() with this role gives the value as the database delivered it (QDate, int,
    // QString, or a null QVariant for NULL).
    static constexpr int ValueRole = Qt::UserRole;

    // columnTitles: the header titles of the statement's result columns, in its order; their
    // number is the column count. noConnectionText: the error when the client fails without
    // giving a text of its own, as it does for a closed connection.
    SortedQueryModel(const QSqlDatabase &database, const QString &statement, const QStringList &columnTitles,
                     int sortColumn, const QString &noConnectionText, QObject *parent = nullptr);

    // Loads all rows and sorts them by the current sort column.
    Outcome<> refresh();
    // Drops the rows, for a list that stays closed while its window is not shown.
    void clear();

    // Sorts ascending by column: dates as dates, numbers as numbers, NULL first, texts in
    // German collation. Rows that compare equal keep their previous order; selections follow
    // their rows. The column survives refresh(); a column that does not exist is ignored.
    void sortBy(int column);
    int sortColumn() const { return m_sortColumn; }

    // The ID of a row (0 for no such row), and the row of an ID (-1 for none).
    int idAt(int row) const;
    int rowOf(int id) const;
    // The value of a cell as the database delivered it; a null QVariant outside the table.
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column titles can be replaced, as a grid shows "Vorname" where the field is VORNAME.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    using Row = QVariantList;

    bool lessThan(const QVariant &left, const QVariant &right) const;

    QSqlDatabase m_database;
    QString m_statement;
    QStringList m_titles;
    QString m_noConnectionText;
    QList<Row> m_rows;
    int m_sortColumn;
    QCollator m_collator;
};
