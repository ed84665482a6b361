#include "app/StudentList.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Qt reports some failures (a closed connection) only as a warning, with no error text.
QString errorText(const QSqlQuery &query)
{
    const QString text = query.lastError().text();
    return text.trimmed().isEmpty() ? u"Die Schülerliste kann nicht gelesen werden: keine Verbindung zur Datenbank."_s
                                    : text;
}

} // namespace

const QString StudentList::Statement = u"select ID,Vorname,Name,Geburtsdatum,Geschlecht,SchulpflichtBeginn,"
                                       u"FOERDERSCHWERPUNKT,KLASSE from SCHUELER where archiviert=0"_s;

StudentList::StudentList(const QSqlDatabase &database, QObject *parent)
    : QAbstractTableModel(parent)
    , m_database(database)
    , m_titles{u"ID"_s,         u"VORNAME"_s,           u"NAME"_s,
               u"GEBURTSDATUM"_s, u"GESCHLECHT"_s,      u"SCHULPFLICHTBEGINN"_s,
               u"FOERDERSCHWERPUNKT"_s, u"KLASSE"_s}
    , m_collator(QLocale(QLocale::German, QLocale::Germany))
{
}

bool StudentList::refresh(QString *error)
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(Statement)) {
        if (error)
            *error = errorText(query);
        return false;
    }
    QList<Row> rows;
    while (query.next()) {
        Row row;
        for (int column = 0; column < ColumnCount; ++column)
            row[column] = query.value(column);
        rows.append(std::move(row));
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = errorText(query);
        return false;
    }
    sortRows(rows);

    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return true;
}

bool StudentList::lessThan(const Row &a, const Row &b, int column) const
{
    const QVariant &left = a[column];
    const QVariant &right = b[column];
    if (left.isNull() || right.isNull())
        return left.isNull() && !right.isNull();
    switch (column) {
    case ID:
        return left.toLongLong() < right.toLongLong();
    case GEBURTSDATUM:
        return left.toDate() < right.toDate();
    default:
        return m_collator.compare(left.toString(), right.toString()) < 0;
    }
}

void StudentList::sortRows(QList<Row> &rows) const
{
    const int column = m_sortColumn;
    std::stable_sort(rows.begin(), rows.end(),
                     [this, column](const Row &a, const Row &b) { return lessThan(a, b, column); });
}

void StudentList::sortBy(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this, column](int a, int b) { return lessThan(m_rows[a], m_rows[b], column); });

    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    QList<int> newRowOf(m_rows.size());
    for (int position = 0; position < order.size(); ++position) {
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

int StudentList::idAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return 0;
    return m_rows[row][ID].toInt();
}

QVariant StudentList::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return {};
    return m_rows[row][column];
}

int StudentList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StudentList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant StudentList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant &cell = m_rows[index.row()][index.column()];
    switch (role) {
    case ValueRole:
        return cell;
    case Qt::DisplayRole:
        if (cell.isNull())
            return QString();
        if (index.column() == GEBURTSDATUM)
            return cell.toDate().toString(u"dd.MM.yyyy"_s);
        return cell.toString();
    default:
        return {};
    }
}

QVariant StudentList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_titles[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool StudentList::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= ColumnCount)
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags StudentList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
