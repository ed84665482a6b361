#include "ExchangeFixture.h"

#include "students/ExchangeArchive.h"
#include "students/StudentAdmin.h"
#include "students/StudentExchange.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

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

Fixture::Fixture()
{
    emptyDatabase = folder.filePath(u"empty.fdb"_s);
    sourceDatabase = folder.filePath(u"source.fdb"_s);
    archive = folder.filePath(u"alle.zfdb"_s);
    QString error;
    if (!Schema::createDatabase(emptyDatabase, &error))
        fail(error);
    QFile::copy(emptyDatabase, sourceDatabase);
    Connection connection(sourceDatabase);
    QSqlDatabase db = connection.database();
    db.transaction();
    QList<int> ids;
    for (int s = 0; s < STUDENTS; ++s)
        ids.append(s + 1); // the generator of a new database starts at 1
    for (int i = 0; i < Schema::DATENBANKMAX; ++i)
        insertRows(db, tableAt(i), generatedRows(i, ids));
    if (!db.commit())
        fail(db.lastError().text());
    if (StudentExchange::Export_Schueler(db, 0, archive, PASSWORD, {}, &error)
        != StudentExchange::ExportResult::Exported)
        fail(error);
}

Fixture &fixture()
{
    static Fixture f;
    return f;
}

QList<QVariantList> readTable(const ExchangeArchive::Reader &reader, int index)
{
    const std::u16string_view name = Schema::SDATENBANKEN[std::size_t(index)];
    QList<QVariantList> rows;
    QString error;
    if (reader.readTable(ExchangeArchive::tableEntryName(QString::fromUtf16(name.data(), qsizetype(name.size()))),
                         tableAt(index), {},
                         [&](const QVariantList &row) {
                             rows.append(row);
                             return true;
                         },
                         {}, &error)
        != ExchangeArchive::TableResult::Read)
        fail(error);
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

} // namespace exchangefixture
