#include "ExchangeFixture.h"

#include "students/ExchangeArchive.h"
#include "students/StudentAdmin.h"
#include "students/StudentExchange.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ibase.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace exchangefixture {

static const QStringList YEARS = {u"2021/22-1"_s, u"2021/22-2"_s};

void fail(const QString &what)
{
    std::fprintf(stderr, "benchmark set-up failed: %s\n", what.toLocal8Bit().constData());
    std::exit(1);
}

const Schema::Table &tableAt(int index)
{
    const std::u16string_view name = Schema::SDATENBANKEN[std::size_t(index)];
    return *Schema::findTable(QString::fromUtf16(name.data(), qsizetype(name.size())));
}

static QVariant sampleValue(const Schema::Column &column, int position, int tag)
{
    const QString type = ExchangeArchive::typeName(column);
    if (type == u"integer")
        return (tag + position) % 4 + 1;
    if (type == u"date")
        return QDate(2015, 1, 1).addDays(tag % 1000 + position);
    if (type == u"binary")
        return QByteArray("Familie ") + QByteArray::number(tag);
    const QString text = u"Text %1 für Spalte %2"_s.arg(tag).arg(position);
    return column.maxLength() > 0 ? text.left(column.maxLength()) : text;
}

Connection::Connection(const QString &path)
    : m_name(u"bench-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, m_name);
    db.setDatabaseName(path);
    db.setUserName(u"SYSDBA"_s);
    db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
    if (!db.open())
        fail(db.lastError().text());
}

Connection::~Connection()
{
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void insertRows(const QSqlDatabase &db, const Schema::Table &table, const QList<QVariantList> &rows)
{
    const QStringList columns = table.columnNames().mid(1);
    QSqlQuery q(db);
    if (!q.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table.name, columns.join(u", "),
                                                            QStringList(columns.size(), u"?"_s).join(u", "))))
        fail(q.lastError().text());
    for (const QVariantList &row : rows) {
        for (int c = 1; c < row.size(); ++c)
            q.bindValue(c - 1, row.at(c));
        if (!q.exec())
            fail(table.name + u": "_s + q.lastError().text());
    }
}

// The rows of one table for every student: the students themselves, two rows of each
// per-student table, one row per half-year of each per-year table.
static QList<QVariantList> generatedRows(int index, const QList<int> &studentIds)
{
    const Schema::Table &table = tableAt(index);
    QList<QVariantList> rows;
    for (int s = 0; s < studentIds.size(); ++s) {
        const int rowsPerStudent = index == 0 ? 1 : 2;
        for (int r = 0; r < rowsPerStudent; ++r) {
            const int tag = s * 10 + r;
            QVariantList row {QVariant()};
            for (qsizetype c = 1; c < table.columns.size(); ++c)
                row.append(sampleValue(table.columns.at(c), int(c), tag));
            if (index == 0) {
                const QString vorname = u"Vorname %1"_s.arg(s);
                const QString name = u"Name %1"_s.arg(s);
                const QDate birth = QDate(2010, 1, 1).addDays(s);
                row[1] = StudentAdmin::identityHash(vorname, name, birth);
                row[2] = vorname;
                row[3] = name;
                row[4] = birth;
                row[table.indexOf(u"ARCHIVIERT")] = 0;
            } else {
                row[1] = studentIds.at(s);
                if (table.scope == Schema::Scope::PerYear || table.name == u"UMFELD")
                    row[2] = YEARS.at(r);
            }
            rows.append(row);
        }
    }
    return rows;
}

Fixture::Fixture(int students)
{
    emptyDatabase = folder.filePath(u"empty.fdb"_s);
    sourceDatabase = folder.filePath(u"source.fdb"_s);
    archive = folder.filePath(u"alle.zfdb"_s);
    if (const Outcome<> created = Schema::createDatabase(emptyDatabase); !created)
        fail(created.text());
    QFile::copy(emptyDatabase, sourceDatabase);
    Connection connection(sourceDatabase);
    QSqlDatabase db = connection.database();
    db.transaction();
    QList<int> ids;
    for (int s = 0; s < students; ++s)
        ids.append(s + 1); // the generator of a new database starts at 1
    for (int i = 0; i < Schema::DATENBANKMAX; ++i)
        insertRows(db, tableAt(i), generatedRows(i, ids));
    if (!db.commit())
        fail(db.lastError().text());
    const Outcome<StudentExchange::ExportResult> exported =
        StudentExchange::Export_Schueler(db, 0, archive, PASSWORD, {});
    if (!exported || exported.value() != StudentExchange::ExportResult::Exported)
        fail(exported.text());
}

Fixture &fixture(int students)
{
    static std::map<int, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture> &f = made[students];
    if (!f)
        f = std::make_unique<Fixture>(students);
    return *f;
}

QString entryAt(int index)
{
    const std::u16string_view name = Schema::SDATENBANKEN[std::size_t(index)];
    return ExchangeArchive::tableEntryName(QString::fromUtf16(name.data(), qsizetype(name.size())));
}

QList<QVariantList> readTable(const ExchangeArchive::Reader &reader, int index)
{
    QList<QVariantList> rows;
    const Outcome<ExchangeArchive::TableResult> read = reader.readTable(entryAt(index), tableAt(index), {},
                                                                        [&](const QVariantList &row) {
                                                                            rows.append(row);
                                                                            return true;
                                                                        },
                                                                        {});
    if (!read || read.value() != ExchangeArchive::TableResult::Read)
        fail(read.text());
    return rows;
}

QString copyOf(const QString &database, const QString &name)
{
    const QString path = QFileInfo(database).dir().filePath(name);
    QFile::remove(path);
    if (!QFile::copy(database, path))
        fail(u"copy "_s + path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

namespace {

void check(const ISC_STATUS *status, const QString &what)
{
    if (status[0] == 1 && status[1] != 0) {
        char text[512];
        const ISC_STATUS *vector = status;
        QString message = what + u": "_s;
        while (fb_interpret(text, sizeof text, &vector) > 0)
            message += QString::fromLocal8Bit(text) + u" "_s;
        fail(message);
    }
}

// One input value of a prepared statement with its own storage.
struct Parameter
{
    QByteArray data;
    short nullIndicator = 0;
};

} // namespace

void insertRowsClientApi(const QSqlDatabase &db, const QList<QList<QVariantList>> &tables)
{
    const QVariant handle = db.driver()->handle();
    // Qt 6 hands the handle over as its underlying type (isc_db_handle is an unsigned int).
    if (db.driverName() != u"QIBASE" || handle.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        fail(u"no Firebird handle: "_s + QString::fromLatin1(handle.typeName()));
    isc_db_handle database = *static_cast<const isc_db_handle *>(handle.constData());
    ISC_STATUS_ARRAY status;
    isc_tr_handle transaction = 0;
    isc_start_transaction(status, &transaction, 1, &database, 0, nullptr);
    check(status, u"start transaction"_s);

    for (qsizetype t = 0; t < tables.size(); ++t) {
        const Schema::Table &table = tableAt(int(t));
        const QStringList columns = table.columnNames().mid(1);
        const QString marks = QStringList(columns.size(), u"?"_s).join(u", ");
        const QByteArray sql =
            u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table.name, columns.join(u", "), marks).toUtf8();
        isc_stmt_handle statement = 0;
        isc_dsql_allocate_statement(status, &database, &statement);
        check(status, u"allocate"_s);
        isc_dsql_prepare(status, &transaction, &statement, 0, sql.constData(), SQL_DIALECT_V6, nullptr);
        check(status, table.name);
        const short count = short(columns.size());
        QByteArray area(XSQLDA_LENGTH(count), 0);
        auto *in = reinterpret_cast<XSQLDA *>(area.data());
        in->version = SQLDA_VERSION1;
        in->sqln = count;
        isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, in);
        check(status, u"describe"_s);
        std::vector<Parameter> parameters(static_cast<std::size_t>(count));
        for (short i = 0; i < count; ++i) {
            XSQLVAR &var = in->sqlvar[i];
            const int type = var.sqltype & ~1;
            const int size = type == SQL_VARYING ? var.sqllen + 2 : var.sqllen;
            parameters[std::size_t(i)].data.resize(qMax(size, 8));
            var.sqldata = parameters[std::size_t(i)].data.data();
            var.sqltype = short(type | 1);
            var.sqlind = &parameters[std::size_t(i)].nullIndicator;
        }

        for (const QVariantList &row : tables.at(t)) {
            for (short i = 0; i < count; ++i) {
                XSQLVAR &var = in->sqlvar[i];
                const QVariant &value = row.at(i + 1);
                *var.sqlind = value.isNull() ? -1 : 0;
                if (value.isNull())
                    continue;
                switch (var.sqltype & ~1) {
                case SQL_LONG:
                    *reinterpret_cast<ISC_LONG *>(var.sqldata) = value.toInt();
                    break;
                case SQL_SHORT:
                    *reinterpret_cast<short *>(var.sqldata) = short(value.toInt());
                    break;
                case SQL_TYPE_DATE:
                    *reinterpret_cast<ISC_DATE *>(var.sqldata) = ISC_DATE(value.toDate().toJulianDay() - 2400001);
                    break;
                case SQL_VARYING: {
                    const QByteArray text = value.toString().toUtf8();
                    const short length = short(qMin<qsizetype>(text.size(), var.sqllen));
                    *reinterpret_cast<short *>(var.sqldata) = length;
                    std::memcpy(var.sqldata + 2, text.constData(), std::size_t(length));
                    break;
                }
                case SQL_BLOB: {
                    const QByteArray bytes =
                        value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
                    isc_blob_handle blob = 0;
                    auto *id = reinterpret_cast<ISC_QUAD *>(var.sqldata);
                    isc_create_blob2(status, &database, &transaction, &blob, id, 0, nullptr);
                    check(status, u"create blob"_s);
                    for (qsizetype at = 0; at < bytes.size(); at += 32768) {
                        const auto length = static_cast<unsigned short>(qMin<qsizetype>(32768, bytes.size() - at));
                        isc_put_segment(status, &blob, length, bytes.constData() + at);
                        check(status, u"blob"_s);
                    }
                    isc_close_blob(status, &blob);
                    check(status, u"close blob"_s);
                    break;
                }
                default:
                    fail(u"column type %1 of %2"_s.arg(var.sqltype).arg(table.name));
                }
            }
            isc_dsql_execute(status, &transaction, &statement, SQL_DIALECT_V6, in);
            check(status, table.name);
        }
        isc_dsql_free_statement(status, &statement, DSQL_drop);
    }
    isc_commit_transaction(status, &transaction);
    check(status, u"commit"_s);
}

void PeakMemory::reset()
{
    // Memory that earlier work freed goes back to the system first; otherwise the measured
    // work would reuse it unseen and its peak would read too low.
    malloc_trim(0);
    // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one.
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    QFile status(u"/proc/self/status"_s);
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            m_startKb = line.mid(6).trimmed().split(' ').first().toLongLong();
}

double PeakMemory::mb() const
{
    QFile status(u"/proc/self/status"_s);
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return double(line.mid(6).trimmed().split(' ').first().toLongLong() - m_startKb) / 1024.0;
    return -1;
}

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace exchangefixture
