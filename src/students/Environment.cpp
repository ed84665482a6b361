#include "students/Environment.h"

#include "app/Session.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

void fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString text(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

} // namespace

namespace Environment {

bool Umfeld_showExecute(Record &umfeld, const Session &session, bool *created, QString *error)
{
    if (created)
        *created = false;
    umfeld.cancel();
    if (umfeld.loadByStudent(session.SCHUELER_ID))
        return true;
    if (!umfeld.lastError().isEmpty()) {
        fail(error, umfeld.lastError());
        return false;
    }
    umfeld.append();
    umfeld.setValue(u"SCHUELER_ID", session.SCHUELER_ID);
    umfeld.setValue(u"SCHULJAHR", session.SCHULJAHR);
    if (!umfeld.post()) {
        fail(error, umfeld.lastError());
        umfeld.cancel();
        return false;
    }
    if (created)
        *created = true;
    return true;
}

bool fitsLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QString unstorableTextMessage(const Record &umfeld)
{
    for (const TextField &field : TEXT_FIELDS) {
        if (!fitsLatin1(umfeld.value(field.column).toString()))
            return u"Das Feld \"%1\" enthält Zeichen, die nicht gespeichert werden können (zum Beispiel € oder "
                   u"Emojis). Bitte ändern Sie den Text; es wurde nichts gespeichert."_s
                .arg(text(field.label));
    }
    return {};
}

} // namespace Environment

LifeHistoryModel::LifeHistoryModel(const QSqlDatabase &database, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(database)
{
}

bool LifeHistoryModel::load(int schuelerId, QString *error)
{
    beginResetModel();
    m_schuelerId = schuelerId;
    m_rows.clear();
    bool ok = true;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT ID FROM LEBENSLAUF WHERE SCHUELER_ID = ? ORDER BY ID"_s);
    q.addBindValue(schuelerId);
    if (!q.exec()) {
        fail(error, q.lastError().text());
        ok = false;
    }
    QList<int> ids;
    while (ok && q.next())
        ids.append(q.value(0).toInt());
    q.finish();
    for (int id : std::as_const(ids)) {
        Record row(m_db, u"LEBENSLAUF"_s);
        if (!row.loadById(id)) {
            // A row deleted in between is simply gone; only a real error stops the load.
            if (row.lastError().isEmpty())
                continue;
            fail(error, row.lastError());
            ok = false;
            break;
        }
        m_rows.push_back(row);
    }
    endResetModel();
    return ok;
}

int LifeHistoryModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int LifeHistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(COLUMNS));
}

QVariant LifeHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Record &row = m_rows.at(std::size_t(index.row()));
    const GridColumn &column = COLUMNS[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.value(column.name).toString();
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

QVariant LifeHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return text(COLUMNS[section].caption);
}

Qt::ItemFlags LifeHistoryModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool LifeHistoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return false;
    Record &row = m_rows.at(std::size_t(index.row()));
    const QStringView name(COLUMNS[index.column()].name);
    QString text = value.toString();
    // An editor closed without a change would otherwise turn an empty (NULL) cell into a
    // pending edit and ask a needless question.
    if (text == row.value(name).toString())
        return true;
    if (const int limit = data(index, MaxLengthRole).toInt(); limit > 0)
        text.truncate(limit);
    row.setValue(name, text);
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

int LifeHistoryModel::rowId(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows.at(std::size_t(row)).id() : 0;
}

bool LifeHistoryModel::hasPendingChanges() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Record &r) { return r.hasPendingChanges(); });
}

bool LifeHistoryModel::submitAll(QString *error)
{
    bool ok = true;
    for (Record &row : m_rows) {
        if (!row.hasPendingChanges())
            continue;
        row.setValue(u"SCHUELER_ID", m_schuelerId);
        if (!row.post()) {
            fail(error, row.lastError());
            ok = false;
            break;
        }
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return ok;
}

void LifeHistoryModel::revertAll()
{
    for (int i = rowCount() - 1; i >= 0; --i) {
        Record &row = m_rows.at(std::size_t(i));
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

int LifeHistoryModel::appendRow()
{
    Record row(m_db, u"LEBENSLAUF"_s);
    row.append();
    row.setValue(u"SCHUELER_ID", m_schuelerId);
    const int position = rowCount();
    beginInsertRows(QModelIndex(), position, position);
    m_rows.push_back(row);
    endInsertRows();
    return position;
}

bool LifeHistoryModel::deleteRow(int row, QString *error)
{
    if (row < 0 || row >= rowCount())
        return false;
    if (!m_rows.at(std::size_t(row)).remove()) {
        fail(error, m_rows.at(std::size_t(row)).lastError());
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}
