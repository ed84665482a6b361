/*
 * Loads a whole query result into memory, keeps it ordered by one column and serves it to Qt item
 * views. refresh() builds a new row list aside and swaps it in within a model reset, while
 * sortBy() rearranges the rows already held within a layout change. Both order rows through
 * lessThan() and share m_sortColumn, so a column chosen once also orders the next load. The number
 * of titles fixes how many values are read per record, and the reading methods rely on that width
 * when they index a row.
 */
#include "data/SortedQueryModel.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

SortedQueryModel::SortedQueryModel(const QSqlDatabase &database, const QString &statement,
                                   const QStringList &columnTitles, int sortColumn, const QString &noConnectionText,
                                   QObject *parent)
    : QAbstractTableModel(parent)
    , m_database(database)
    , m_statement(statement)
    , m_titles(columnTitles)
    , m_noConnectionText(noConnectionText)
    , m_sortColumn(sortColumn)
    , m_collator(QLocale(QLocale::German, QLocale::Germany))
{
}

Outcome<> SortedQueryModel::refresh()
{
    QSqlQuery query(m_database);
    // The rows are read once from first to last, so the driver need not keep fetched records for
    // going back.
    query.setForwardOnly(true);
    // Qt reports some failures (a closed connection) only as a warning, with no error text.
    const auto fail = [&] {
        // The error is read when the lambda is called, so the same code serves a refused statement
        // and a fetch that breaks off later.
        const QString text = query.lastError().text();
        return text.trimmed().isEmpty() ? Outcome<>::failure(m_noConnectionText) : Outcome<>::failure(QString(), text);
    };
    if (!query.exec(m_statement))
        return fail();
    // Every row gets exactly one cell per title, which keeps the unchecked row[column] accesses in
    // sorting and data() within range.
    const int columns = columnCount();
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row.append(query.value(column));
        rows.append(std::move(row));
    }
    // next() returns false both at the end and on an error. Without this test, a read that broke
    // off would pass as a complete, shorter list.
    if (query.lastError().isValid())
        return fail();
    // A sort column outside the table leaves the rows in the order the statement delivered.
    if (m_sortColumn >= 0 && m_sortColumn < columns) {
        const int column = m_sortColumn;
        std::stable_sort(rows.begin(), rows.end(),
                         [this, column](const Row &a, const Row &b) { return lessThan(a[column], b[column]); });
    }

    // Reached only after a complete read, so the failure returns above leave the old rows
    // untouched.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return {};
}

void SortedQueryModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

bool SortedQueryModel::lessThan(const QVariant &left, const QVariant &right) const
{
    // Null sorts before every value, and two nulls count as equal: (null, 5) gives true, (5, null)
    // and (null, null) give false. Answering true for two nulls would break the strict ordering
    // std::stable_sort requires.
    if (left.isNull() || right.isNull())
        return left.isNull() && !right.isNull();
    const QMetaType text = QMetaType::fromType<QString>();
    if (left.metaType() == text && right.metaType() == text)
        return m_collator.compare(left.toString(), right.toString()) < 0;
    // A pair that cannot be ordered gives false in both directions and so counts as equal.
    return QVariant::compare(left, right) == QPartialOrdering::Less;
}

void SortedQueryModel::sortBy(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    m_sortColumn = column;

    // Must be sent before any row moves, so that views can store their state as persistent
    // indexes, which are remapped below.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Row numbers are sorted instead of the rows themselves, because the old position of each row
    // is needed afterwards. Rows C, A, B give the order 1, 2, 0.
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this, column](int a, int b) { return lessThan(m_rows[a][column], m_rows[b][column]); });

    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    // The inverse of order: old row to new row. For C, A, B it becomes 2, 0, 1, so a selection on
    // C moves from row 0 to row 2.
    QList<int> newRowOf(m_rows.size());
    for (int position = 0; position < order.size(); ++position) {
        // order holds each row number once, so no row is moved from twice.
        sorted.append(std::move(m_rows[order[position]]));
        newRowOf[order[position]] = position;
    }
    m_rows = std::move(sorted);

    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRowOf[index.row()], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int SortedQueryModel::idAt(int row) const
{
    return row >= 0 && row < m_rows.size() && !m_rows[row].isEmpty() ? m_rows[row][0].toInt() : 0;
}

int SortedQueryModel::rowOf(int id) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        if (idAt(int(row)) == id)
            return int(row);
    return -1;
}

QVariant SortedQueryModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= columnCount())
        return {};
    return m_rows[row][column];
}

int SortedQueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SortedQueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant SortedQueryModel::data(const QModelIndex &index, int role) const
{
    // Also rejects indexes of another model or beyond the current rows, so the cell access below
    // needs no range check of its own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant &cell = m_rows[index.row()][index.column()];
    switch (role) {
    case ValueRole:
        return cell;
    case Qt::DisplayRole:
        if (cell.isNull())
            return QString();
        if (cell.metaType() == QMetaType::fromType<QDate>())
            return cell.toDate().toString(u"dd.MM.yyyy"_s);
        return cell.toString();
    default:
        return {};
    }
}

QVariant SortedQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool SortedQueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Only the text of an existing title can change; the column count, and with it the width of
    // the loaded rows, stays the same.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= m_titles.size())
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags SortedQueryModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
