#include "students/StudentAdmin.h"

#include "app/Login.h"
#include "config/Settings.h"
#include "config/Utils.h"
#include "data/Record.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace StudentAdmin {

namespace {

// Qt reports some failures (a closed connection) only as a warning, with no error text.
QString errorText(const QSqlError &error)
{
    const QString text = error.text();
    return text.trimmed().isEmpty() ? u"Keine Verbindung zur Datenbank."_s : text;
}

void setText(QString *target, const QString &text)
{
    if (target)
        *target = text;
}

void setFlag(bool *target, bool value)
{
    if (target)
        *target = value;
}

// The conditions are fixed texts of this file, never input.
enum class Students { All, NotArchived };

int countStudents(const QSqlDatabase &database, Students which, QString *error)
{
    QSqlQuery q(database);
    q.setForwardOnly(true);
    const QString sql = which == Students::All ? u"SELECT COUNT(*) FROM SCHUELER"_s
                                               : u"SELECT COUNT(*) FROM SCHUELER WHERE ARCHIVIERT = 0"_s;
    if (!q.exec(sql) || !q.next()) {
        setText(error, errorText(q.lastError()));
        return -1;
    }
    return q.value(0).toInt();
}

// Runs work inside one transaction of the connection: committed when work succeeds,
// rolled back otherwise.
template<typename Work>
bool inTransaction(const QSqlDatabase &connection, QString *error, Work work)
{
    QSqlDatabase db = connection;
    if (!db.transaction()) {
        setText(error, errorText(db.lastError()));
        return false;
    }
    QString failure;
    if (!work(&failure)) {
        db.rollback();
        setText(error, failure);
        return false;
    }
    if (!db.commit()) {
        setText(error, errorText(db.lastError()));
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

QString identityHash(const QString &vorname, const QString &name, QDate birth)
{
    const QString date = birth.isValid() ? birth.toString(u"dd.MM.yyyy"_s) : QString();
    return Hashwert_8(QString(vorname + name + date));
}

QStringList dependentTables()
{
    QStringList tables;
    for (int i = 1; i < Schema::DATENBANKMAX; ++i)
        tables.append(QString::fromUtf16(Schema::SDATENBANKEN[i].data(), qsizetype(Schema::SDATENBANKEN[i].size())));
    tables.append(u"SPRACHE8"_s);
    return tables;
}

bool namesMissing(const Record &student)
{
    return student.value(u"VORNAME").toString().trimmed().isEmpty()
        || student.value(u"NAME").toString().trimmed().isEmpty();
}

bool mayAddStudent(const Settings &settings, const QSqlDatabase &database, QString *error, bool *refused)
{
    setFlag(refused, false);
    if (!Login::defaultPasswordInUse(settings))
        return true;
    const int count = countStudents(database, Students::All, error);
    if (count < 0)
        return false;
    if (count >= DEFAULT_PASSWORD_STUDENT_LIMIT) {
        setText(error, CHANGE_PASSWORD_FIRST);
        setFlag(refused, true);
        return false;
    }
    return true;
}

bool startNewStudent(Record &student, const Settings &settings, const QSqlDatabase &database, QString *error,
                     bool *refused)
{
    if (!mayAddStudent(settings, database, error, refused))
        return false;
    student.append();
    student.setValue(u"ARCHIVIERT", 0);
    return true;
}

bool saveStudent(Record &student, QDate birth, QString *error)
{
    if (!student.hasPendingChanges())
        return true;
    if (namesMissing(student)) {
        setText(error, NAMES_REQUIRED);
        return false;
    }
    student.setValue(u"GEBURTSDATUM", birth.isValid() ? QVariant(birth) : QVariant());
    const QVariant previousHash = student.value(u"HASHWERT");
    if (student.state() == Record::State::Insert || previousHash.toString().isEmpty())
        student.setValue(u"HASHWERT", identityHash(student.value(u"VORNAME").toString(),
                                                   student.value(u"NAME").toString(), birth));
    if (!student.post()) {
        // A later attempt must hash the names as they are then, not as they were now.
        student.setValue(u"HASHWERT", previousHash);
        setText(error, student.lastError());
        return false;
    }
    return true;
}

bool deleteStudent(const QSqlDatabase &database, int studentId, QString *error)
{
    return inTransaction(database, error, [&](QString *failure) {
        QSqlQuery q(database);
        q.prepare(u"DELETE FROM SCHUELER WHERE ID = ?"_s);
        q.addBindValue(studentId);
        if (!q.exec()) {
            *failure = errorText(q.lastError());
            return false;
        }
        for (const QString &table : dependentTables()) {
            q.prepare(u"DELETE FROM %1 WHERE SCHUELER_ID = ?"_s.arg(table));
            q.addBindValue(studentId);
            if (!q.exec()) {
                *failure = errorText(q.lastError());
                return false;
            }
        }
        return true;
    });
}

bool regenerateHashes(const QSqlDatabase &database, QString *error)
{
    return inTransaction(database, error, [&](QString *failure) {
        struct Student
        {
            QVariant id;
            QString hash;
        };
        QList<Student> students;
        {
            QSqlQuery read(database);
            read.setForwardOnly(true);
            if (!read.exec(u"SELECT ID, VORNAME, NAME, GEBURTSDATUM FROM SCHUELER ORDER BY ID"_s)) {
                *failure = errorText(read.lastError());
                return false;
            }
            while (read.next())
                students.append({read.value(0),
                                 identityHash(read.value(1).toString(), read.value(2).toString(), read.value(3).toDate())});
            if (read.lastError().isValid()) {
                *failure = errorText(read.lastError());
                return false;
            }
        }
        QSqlQuery write(database);
        write.prepare(u"UPDATE SCHUELER SET HASHWERT = ? WHERE ID = ?"_s);
        for (const Student &s : students) {
            write.addBindValue(s.hash);
            write.addBindValue(s.id);
            if (!write.exec()) {
                *failure = errorText(write.lastError());
                return false;
            }
        }
        return true;
    });
}

bool mayExportAll(const QSqlDatabase &database, QString *error, bool *refused)
{
    setFlag(refused, false);
    const int count = countStudents(database, Students::NotArchived, error);
    if (count < 0)
        return false;
    if (count > EXPORT_ALL_LIMIT) {
        setText(error, TOO_MANY_FOR_EXPORT);
        setFlag(refused, true);
        return false;
    }
    return true;
}

} // namespace StudentAdmin

StudentAdminList::StudentAdminList(const QSqlDatabase &database, QObject *parent)
    : QAbstractTableModel(parent)
    , m_database(database)
    , m_collator(QLocale(QLocale::German, QLocale::Germany))
{
}

bool StudentAdminList::refresh(QString *error)
{
    QList<Row> rows;
    {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.exec(u"SELECT ID, VORNAME, NAME, GEBURTSDATUM FROM SCHUELER ORDER BY NAME"_s)) {
            if (error)
                *error = StudentAdmin::errorText(query.lastError());
            return false;
        }
        while (query.next()) {
            Row row;
            for (int column = 0; column < ColumnCount; ++column)
                row[column] = query.value(column);
            rows.append(std::move(row));
        }
        if (query.lastError().isValid()) {
            if (error)
                *error = StudentAdmin::errorText(query.lastError());
            return false;
        }
    }
    const int column = m_sortColumn;
    std::stable_sort(rows.begin(), rows.end(), [this, column](const Row &a, const Row &b) { return lessThan(a, b, column); });

    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return true;
}

void StudentAdminList::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

bool StudentAdminList::lessThan(const Row &a, const Row &b, int column) const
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

void StudentAdminList::sortBy(int column)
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

int StudentAdminList::idAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row][ID].toInt() : 0;
}

int StudentAdminList::rowOf(int id) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        if (m_rows[row][ID].toInt() == id)
            return int(row);
    return -1;
}

int StudentAdminList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StudentAdminList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant StudentAdminList::data(const QModelIndex &index, int role) const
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

QVariant StudentAdminList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case ID:
            return u"ID"_s;
        case VORNAME:
            return u"Vorname"_s;
        case NAME:
            return u"Name"_s;
        case GEBURTSDATUM:
            return u"Geburtsdatum"_s;
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags StudentAdminList::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
