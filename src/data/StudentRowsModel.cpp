/*
 * Holds one student's rows of a table as Record objects and lets a grid edit them in memory before
 * they are written. load() fills the list, setData() changes only the record behind a cell, and
 * submitAll() or revertAll() then settles the pending edits. Subclasses add rows in two steps,
 * newRow() and appendToList(). The column descriptions decide which fields appear and in what
 * order, and the student ID kept by load() is written into each row that is saved.
 */
#include "data/StudentRowsModel.h"

#include "base/DatabaseFailure.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The length is passed along because a string view need not end in a zero character.
QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

} // namespace

// columns is a span and is not copied, so the array behind it must outlive the model.
StudentRowsModel::StudentRowsModel(const QSqlDatabase &database, const QString &table,
                                   std::span<const GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(database)
    , m_table(table)
    , m_columns(columns)
{
}

Outcome<> StudentRowsModel::load(int schuelerId)
{
    // The old rows go before the query runs, so the reset encloses the whole load. After a failure
    // the list holds just the rows read up to then, none if the statement itself was refused.
    beginResetModel();
    m_schuelerId = schuelerId;
    m_rows.clear();
    Outcome<> outcome;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The table name comes from the program's own constant tables, never from input.
    q.prepare(u"SELECT ID FROM %1 WHERE SCHUELER_ID = ? ORDER BY ID"_s.arg(m_table));
    q.addBindValue(schuelerId);
    if (!q.exec())
        outcome = databaseFailure(q.lastError());
    // The IDs are gathered first and the query is finished before each record loads itself over
    // the same connection.
    QList<int> ids;
    while (outcome && q.next())
        ids.append(q.value(0).toInt());
    q.finish();
    for (int id : std::as_const(ids)) {
        Record row(m_db, m_table);
        const Outcome<bool> found = row.loadById(id);
        if (!found) {
            outcome = Outcome<>::failure(found);
            break;
        }
        // A row deleted in between is simply gone.
        if (found.value())
            m_rows.push_back(row);
    }
    endResetModel();
    return outcome;
}

int StudentRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StudentRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant StudentRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Record &row = m_rows.at(std::size_t(index.row()));
    const GridColumn &column = m_columns[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.value(column.name).toString();
    // A positive limit in the grid column wins; otherwise the table's own column length applies. A
    // name the table does not have gives 0, which means no limit.
    case MaxLengthRole: {
        if (column.maxLength > 0)
            return column.maxLength;
        const int position = row.table().indexOf(column.name);
        return position < 0 ? 0 : row.table().columns.at(position).maxLength();
    }
    default:
        return {};
    }
}

QVariant StudentRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return text(m_columns[std::size_t(section)].caption);
}

Qt::ItemFlags StudentRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool StudentRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return false;
    Record &row = m_rows.at(std::size_t(index.row()));
    const std::u16string_view name = m_columns[std::size_t(index.column())].name;
    QString text = value.toString();
    // An editor closed without a change would otherwise turn an empty (NULL) cell into a
    // pending edit and ask a needless question.
    if (text == row.value(name).toString())
        return true;
    // Enforces the limit for values that do not come from a length-limited editor: with a limit of
    // 20, a text of 25 characters keeps its first 20.
    if (const int limit = data(index, MaxLengthRole).toInt(); limit > 0)
        text.truncate(limit);
    row.setValue(name, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

int StudentRowsModel::rowId(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows.at(std::size_t(row)).id() : 0;
}

QVariant StudentRowsModel::value(int row, QStringView column) const
{
    return row >= 0 && row < rowCount() ? m_rows.at(std::size_t(row)).value(column) : QVariant();
}

bool StudentRowsModel::hasPendingChanges() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Record &r) { return r.hasPendingChanges(); });
}

Outcome<> StudentRowsModel::submitAll()
{
    Outcome<> outcome;
    for (Record &row : m_rows) {
        if (!row.hasPendingChanges())
            continue;
        // Set after the pending test, so that it cannot itself turn an untouched row into one to
        // be saved.
        row.setValue(u"SCHUELER_ID", m_schuelerId);
        // The first failure ends the loop: rows posted before it are not taken back here, and the
        // rows after it keep their pending edits.
        outcome = row.post();
        if (!outcome)
            break;
    }
    // Sent after a failure too, since earlier rows may already have been posted. An empty list has
    // no last cell to name, hence the test.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return outcome;
}

void StudentRowsModel::revertAll()
{
    // Runs backwards because erasing a row shifts those after it. With new rows at 1 and 2, going
    // forwards would erase 1, move 2 into its place and skip it.
    for (int i = rowCount() - 1; i >= 0; --i) {
        Record &row = m_rows.at(std::size_t(i));
        // A row still being inserted has no stored values to return to, so it leaves the list;
        // other rows just give up their edits.
        if (row.state() == Record::State::Insert) {
            beginRemoveRows(QModelIndex(), i, i);
            m_rows.erase(m_rows.begin() + i);
            endRemoveRows();
        } else {
            row.cancel();
        }
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

Outcome<> StudentRowsModel::deleteRow(int row)
{
    // The message counts rows from one, as a reader of the grid does: index 4 in a list of three
    // is reported as row 5.
    if (row < 0 || row >= rowCount())
        return Outcome<>::failure(u"Die Zeile %1 gibt es nicht."_s.arg(row + 1));
    // The database comes first, so a refused deletion leaves the row visible in the list.
    if (const Outcome<> removed = m_rows.at(std::size_t(row)).remove(); !removed)
        return removed;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return {};
}

// The record is not in the list yet, so a subclass can fill it in or store it before handing it to
// appendToList().
Record StudentRowsModel::newRow() const
{
    Record row(m_db, m_table);
    row.append();
    row.setValue(u"SCHUELER_ID", m_schuelerId);
    return row;
}

int StudentRowsModel::appendToList(const Record &row)
{
    // The row count before the insertion is also the index the new last row gets, which views must
    // be told before the list grows.
    const int position = rowCount();
    beginInsertRows(QModelIndex(), position, position);
    m_rows.push_back(row);
    endInsertRows();
    return position;
}
