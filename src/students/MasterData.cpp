#include "students/MasterData.h"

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

QVariant converted(const QVariant &value, MasterData::Conversion conversion)
{
    switch (conversion) {
    case MasterData::Conversion::AsIs:
        break;
    case MasterData::Conversion::Date:
        return value.isNull() ? QVariant() : QVariant(value.toDate());
    case MasterData::Conversion::Number:
        return value.isNull() ? 0 : value.toInt();
    }
    return value;
}

// A settings text is not the user's typing on this page: cutting it to the column keeps a
// long school name in the settings from blocking every yearly record.
QString fitted(const Schema::Table &table, QStringView column, const QString &text)
{
    const int position = table.indexOf(column);
    const int limit = position < 0 ? 0 : table.columns.at(position).maxLength();
    return limit > 0 ? text.left(limit) : text;
}

} // namespace

namespace MasterData {

bool uebernehme_Stammdaten(
    Record &stammdaten, const QSqlDatabase &database, const Settings &settings, const Session &session, QString *error)
{
    if (stammdaten.state() == Record::State::Inactive)
        stammdaten.append();
    stammdaten.setValue(u"SCHUELER_ID", session.SCHUELER_ID);
    stammdaten.setValue(u"SCHULJAHR", session.SCHULJAHR);

    Record student(database, u"SCHUELER"_s);
    if (!student.loadById(session.SCHUELER_ID)) {
        fail(error,
            student.lastError().isEmpty() ? u"Der Schüler ist in der Schülerverwaltung nicht mehr vorhanden."_s
                                          : student.lastError());
        return false;
    }

    const bool classDistinction = settings.KLASSENUNTERSCHEIDUNG;
    for (const CopiedColumn &column : COPIED_COLUMNS) {
        const QStringView name(column.name);
        bool fromStudent = false;
        bool fromSetting = false;
        switch (column.source) {
        case Source::Student:
            fromStudent = true;
            break;
        case Source::StudentOrSetting:
            fromStudent = classDistinction;
            fromSetting = !classDistinction;
            break;
        case Source::StudentOrKept:
            fromStudent = classDistinction;
            break;
        case Source::KeptOrSetting:
            fromSetting = !classDistinction;
            break;
        }
        if (fromStudent)
            stammdaten.setValue(name, converted(student.value(name), column.conversion));
        else if (fromSetting && column.setting)
            stammdaten.setValue(name, fitted(stammdaten.table(), name, settings.*column.setting));
    }

    stammdaten.setValue(u"BEIBLATT_DATUM", session.startedAt.date());
    stammdaten.setValue(u"GESPERRT", 0);
    if (!stammdaten.post()) {
        fail(error, stammdaten.lastError());
        return false;
    }
    return true;
}

bool Stammdaten_showExecute(
    Record &stammdaten, const QSqlDatabase &database, const Settings &settings, Session &session, QString *error)
{
    bool ok = true;
    if (!stammdaten.loadByPair(session.SCHUELER_ID, session.SCHULJAHR)) {
        if (!stammdaten.lastError().isEmpty()) {
            fail(error, stammdaten.lastError());
            ok = false;
        } else {
            stammdaten.append();
            ok = uebernehme_Stammdaten(stammdaten, database, settings, session, error);
        }
    }
    // A failed look-up leaves the previous pair's row in the buffer; no page may show it
    // for the new pair, nor take its lock.
    if (!ok)
        stammdaten = Record(database, u"STAMMDATEN"_s);

    session.GESPERRT = stammdaten.value(u"GESPERRT").toInt() == 1;
    session.STUFE = stammdaten.value(u"STUFE").toString();
    return ok;
}

RefreshResult Stammdaten_aktualisieren(
    Record &stammdaten, const QSqlDatabase &database, const Settings &settings, const Session &session, QString *error)
{
    if (session.GESPERRT) {
        fail(error, QString::fromUtf16(GESPERRT_MELDUNG));
        return RefreshResult::Locked;
    }
    return uebernehme_Stammdaten(stammdaten, database, settings, session, error) ? RefreshResult::Copied
                                                                                 : RefreshResult::Failed;
}

int nextSchulbesuchsjahr(const QString &sbj)
{
    bool ok = false;
    const int number = sbj.trimmed().toInt(&ok);
    return (ok ? number : 0) + 1;
}

QString schoolYearOf(const QString &halfYear) { return halfYear.left(7); }

} // namespace MasterData

SchoolCareerModel::SchoolCareerModel(const QSqlDatabase &database, QObject *parent)
    : QAbstractTableModel(parent)
    , m_db(database)
{
}

bool SchoolCareerModel::load(int schuelerId, QString *error)
{
    beginResetModel();
    m_schuelerId = schuelerId;
    m_rows.clear();
    bool ok = true;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT ID FROM SCHULJAHRE WHERE SCHUELER_ID = ? ORDER BY ID"_s);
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
        Record row(m_db, u"SCHULJAHRE"_s);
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

int SchoolCareerModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int SchoolCareerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(COLUMNS));
}

QVariant SchoolCareerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Record &row = m_rows.at(std::size_t(index.row()));
    const QStringView name(COLUMNS[index.column()].name);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.value(name).toString();
    case MaxLengthRole: {
        const int position = row.table().indexOf(name);
        return position < 0 ? 0 : row.table().columns.at(position).maxLength();
    }
    default:
        return {};
    }
}

QVariant SchoolCareerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf16(COLUMNS[section].caption.data(), qsizetype(COLUMNS[section].caption.size()));
}

Qt::ItemFlags SchoolCareerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool SchoolCareerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return false;
    Record &row = m_rows.at(std::size_t(index.row()));
    const QStringView name(COLUMNS[index.column()].name);
    const QString text = value.toString();
    // An editor closed without a change would otherwise turn an empty (NULL) cell into a
    // pending edit and ask a needless question.
    if (text == row.value(name).toString())
        return true;
    row.setValue(name, text);
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

int SchoolCareerModel::rowId(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows.at(std::size_t(row)).id() : 0;
}

QString SchoolCareerModel::sbj(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows.at(std::size_t(row)).value(u"SBJ").toString() : QString();
}

bool SchoolCareerModel::hasPendingChanges() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Record &r) { return r.hasPendingChanges(); });
}

bool SchoolCareerModel::submitAll(QString *error)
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

void SchoolCareerModel::revertAll()
{
    for (Record &row : m_rows)
        row.cancel();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int SchoolCareerModel::appendRow(int selectedRow, const Settings *settings, const Session &session, QString *error)
{
    Record row(m_db, u"SCHULJAHRE"_s);
    row.append();
    row.setValue(u"SCHUELER_ID", m_schuelerId);
    row.setValue(u"SCHULJAHR", MasterData::schoolYearOf(session.SCHULJAHR));
    row.setValue(u"SBJ", QString::number(MasterData::nextSchulbesuchsjahr(sbj(selectedRow))));
    if (settings) {
        row.setValue(u"KLASSE", fitted(row.table(), u"KLASSE", settings->KLASSE));
        row.setValue(u"LEHRER1", fitted(row.table(), u"LEHRER1", settings->LEHRER1));
        row.setValue(u"LEHRER2", fitted(row.table(), u"LEHRER2", settings->LEHRER2));
        row.setValue(u"SCHULE", fitted(row.table(), u"SCHULE", settings->SCHULE));
    }
    if (!row.post()) {
        fail(error, row.lastError());
        return -1;
    }
    const int position = rowCount();
    beginInsertRows(QModelIndex(), position, position);
    m_rows.push_back(row);
    endInsertRows();
    return position;
}

int SchoolCareerModel::addYear(int selectedRow, const Settings &settings, const Session &session, QString *error)
{
    return appendRow(selectedRow, &settings, session, error);
}

int SchoolCareerModel::addEmptyRow(int selectedRow, const Session &session, QString *error)
{
    return appendRow(selectedRow, nullptr, session, error);
}

bool SchoolCareerModel::deleteRow(int row, QString *error)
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
