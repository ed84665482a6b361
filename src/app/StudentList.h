#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <QSqlDatabase>
#include <QVariant>

#include <array>

// The main window's list of students who are not archived: every row of the student list
// statement held in memory, sorted ascending by one column. Read-only; a failed load
// returns false with the database client's error text and keeps the rows it had.
class StudentList : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The result columns of the statement, in its order.
    enum Column {
        ID,
        VORNAME,
        NAME,
        GEBURTSDATUM,
        GESCHLECHT,
        SCHULPFLICHTBEGINN,
        FOERDERSCHWERPUNKT,
        KLASSE,
        ColumnCount
    };

    // data() with this role gives the value as the database delivered it (QDate, int,
    // QString, or a null QVariant for NULL).
    static constexpr int ValueRole = Qt::UserRole;

    static const QString Statement;

    explicit StudentList(const QSqlDatabase &database, QObject *parent = nullptr);

    // Loads all rows and sorts them by the current sort column (NAME unless sortBy chose
    // another one).
    bool refresh(QString *error = nullptr);

    // Sorts ascending by column: dates as dates, NULL first, texts in German collation.
    // Rows that compare equal keep their previous order; selections follow their rows.
    void sortBy(int column);
    int sortColumn() const { return m_sortColumn; }

    // The student ID of a row; 0 for a row that does not exist.
    int idAt(int row) const;
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column titles can be replaced, as the grid shows "Vorname" where the field is VORNAME.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    using Row = std::array<QVariant, ColumnCount>;

    bool lessThan(const Row &a, const Row &b, int column) const;
    void sortRows(QList<Row> &rows) const;

    QSqlDatabase m_database;
    QList<Row> m_rows;
    std::array<QString, ColumnCount> m_titles;
    int m_sortColumn = NAME;
    QCollator m_collator;
};
