// Tests of exporting students into exchange archives and importing them, on real databases,
// with archives also made and opened by the standard zip tools.
#include "students/StudentExchange.h"

#include "base/Session.h"
#include "base/Settings.h"
#include "data/Schema.h"
#include "students/ExchangeArchive.h"
#include "students/StudentAdmin.h"
#include "students/widgets/StudentAdminWindow.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;
using testsupport::FileDialogCapture;
using testsupport::MessageCapture;
using testsupport::TempFolder;
using testsupport::TestDatabase;

namespace {

const QString PASSWORD = u"mondx2b6"_s;
const QStringList YEARS = {u"2021/22-1"_s, u"2021/22-2"_s};

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

const Schema::Table &tableAt(int index)
{
    return *Schema::findTable(str(Schema::SDATENBANKEN[std::size_t(index)]));
}

int run(const QString &program, const QStringList &arguments, const QString &workingFolder = QString())
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// Every file below folder (relative path and bytes), to see that nothing was written.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(QDir(folder).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return files;
}

// A value for every kind of column, different for every tag and column.
QVariant sampleValue(const Schema::Column &column, int position, int tag)
{
    const QString type = ExchangeArchive::typeName(column);
    if (type == u"integer")
        return (tag + position) % 4 + 1;
    if (type == u"date")
        return QDate(2015, 1, 1).addDays(tag * 7 + position);
    if (type == u"binary")
        return QByteArray("\x00\xfe bin ", 6) + QByteArray::number(tag * 1000 + position);
    const QString text = u"%1 ä %2"_s.arg(tag).arg(position);
    return column.maxLength() > 0 ? text.left(column.maxLength()) : text;
}

// Inserts a row with every column after ID given or made from tag; returns its ID.
int insertRow(const QSqlDatabase &db, const Schema::Table &table, const QVariantMap &given, int tag)
{
    QStringList columns;
    QVariantList values;
    for (qsizetype i = 1; i < table.columns.size(); ++i) {
        const Schema::Column &c = table.columns.at(i);
        columns.append(c.name);
        values.append(given.contains(c.name) ? given.value(c.name) : sampleValue(c, int(i), tag));
    }
    QSqlQuery q(db);
    q.prepare(u"insert into %1 (%2) values (%3) returning ID"_s.arg(table.name, columns.join(u", "),
                                                                    QStringList(columns.size(), u"?"_s).join(u", ")));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next()) {
        ADD_FAILURE() << table.name.toStdString() << ": " << q.lastError().text().toStdString();
        return 0;
    }
    return q.value(0).toInt();
}

// A student with rows in every student table: two life events, two school-career rows, the
// environment analysis, and one row per half-year in every per-year table.
int addStudentWithData(const TestDatabase &db, const QString &vorname, const QString &name, int tag, int archiviert = 0)
{
    QSqlDatabase connection = db.database();
    connection.transaction();
    const QDate birth = QDate(2011, 1, 1).addDays(tag);
    const int id = insertRow(connection, tableAt(0),
                             {{u"HASHWERT"_s, StudentAdmin::identityHash(vorname, name, birth)},
                              {u"VORNAME"_s, vorname},
                              {u"NAME"_s, name},
                              {u"GEBURTSDATUM"_s, birth},
                              {u"ARCHIVIERT"_s, archiviert}},
                             tag);
    int row = 0;
    for (int i = 1; i < Schema::DATENBANKMAX; ++i) {
        const Schema::Table &table = tableAt(i);
        if (table.scope == Schema::Scope::PerYear) {
            for (const QString &year : YEARS)
                insertRow(connection, table, {{u"SCHUELER_ID"_s, id}, {u"SCHULJAHR"_s, year}}, tag * 100 + ++row);
        } else {
            const int rows = table.name == u"UMFELD" ? 1 : 2;
            for (int r = 0; r < rows; ++r)
                insertRow(connection, table, {{u"SCHUELER_ID"_s, id}, {u"SCHULJAHR"_s, YEARS.first()}},
                          tag * 100 + ++row);
        }
    }
    connection.commit();
    return id;
}

QList<QVariantList> select(const QSqlDatabase &db, const Schema::Table &table, const QString &condition = QString(),
                           const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(u"select %1 from %2 %3 order by ID"_s.arg(table.columnNames().join(u", "), table.name, condition));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            row.append(q.value(int(i)));
        rows.append(row);
    }
    return rows;
}

// Every row of every student table, keys included.
QMap<QString, QList<QVariantList>> snapshot(const TestDatabase &db)
{
    QMap<QString, QList<QVariantList>> tables;
    for (int i = 0; i < Schema::DATENBANKMAX; ++i)
        tables.insert(tableAt(i).name, select(db.database(), tableAt(i)));
    return tables;
}

// The rows of one student in every student table without the keys, which differ between
// databases.
QMap<QString, QList<QVariantList>> studentRows(const TestDatabase &db, int studentId)
{
    QMap<QString, QList<QVariantList>> tables;
    for (int i = 0; i < Schema::DATENBANKMAX; ++i) {
        const Schema::Table &table = tableAt(i);
        QList<QVariantList> rows =
            select(db.database(), table, i == 0 ? u"where ID = ?"_s : u"where SCHUELER_ID = ?"_s, {studentId});
        for (QVariantList &row : rows)
            row.remove(0, i == 0 ? 1 : 2);
        tables.insert(table.name, rows);
    }
    return tables;
}

class StudentExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The working folders go below a temporary folder of the test, where leftovers show.
        m_previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QDir::toNativeSeparators(temp.path()).toLocal8Bit());
    }

    void TearDown() override
    {
        EXPECT_TRUE(filesBelow(temp.path()).isEmpty()) << "left in the temporary folder";
        qputenv("TMPDIR", m_previousTemp);
    }

    QString exportArchive(const TestDatabase &db, int studentId, const QString &name = u"export.zfdb"_s)
    {
        const QString target = folder.file(name);
        const Outcome<StudentExchange::ExportResult> exported =
            StudentExchange::Export_Schueler(db.database(), studentId, target, PASSWORD, {});
        EXPECT_TRUE(testsupport::succeeded(exported));
        EXPECT_TRUE(exported && exported.value() == StudentExchange::ExportResult::Exported);
        return target;
    }

    bool import(const TestDatabase &db, const QString &archive, QString *error = nullptr,
                QStringList *versions = nullptr)
    {
        StudentExchange::ImportHooks hooks;
        hooks.versionDiffers = [versions](const QString &v) {
            if (versions)
                versions->append(v);
        };
        const Outcome<> imported = StudentExchange::importStudents(db.database(), archive, PASSWORD, hooks);
        if (error)
            *error = imported.text();
        else
            EXPECT_TRUE(testsupport::succeeded(imported));
        return imported.ok();
    }

    // Unpacks an archive with the standard tool into a new folder below the test folder.
    QString unpack(const QString &archive, const QString &into)
    {
        const QString target = folder.file(into);
        EXPECT_EQ(run(u"unzip"_s, {u"-q"_s, u"-P"_s, PASSWORD, archive, u"-d"_s, target}), 0);
        return target + u"/"_s;
    }

    // Packs the files of folder (the table files and version.txt) with the program's writer.
    QString repack(const QString &files, const QString &name, const QByteArray &password = "mondx2b6",
                   const std::function<QString(const QString &)> &entryName = {}, const QStringList &left = {})
    {
        QList<ExchangeArchive::Entry> entries;
        for (const QString &file : QDir(files).entryList(QDir::Files, QDir::Name)) {
            if (left.contains(file))
                continue;
            entries.append({entryName ? entryName(file) : file, files + file});
        }
        EXPECT_TRUE(testsupport::succeeded(ExchangeArchive::pack(folder.file(name), entries, password)));
        return folder.file(name);
    }

    static void editTable(const QString &files, const QString &table, const std::function<void(QJsonObject &)> &edit)
    {
        QFile f(files + table + u".json"_s);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QJsonObject object = QJsonDocument::fromJson(f.readAll()).object();
        edit(object);
        f.resize(0);
        f.write(QJsonDocument(object).toJson());
    }

    TempFolder temp;
    TempFolder folder;
    TestDatabase source;
    TestDatabase receiving;

private:
    QByteArray m_previousTemp;
};

TEST_F(StudentExchangeTest, oneStudentIntoAnEmptyDatabaseGetsNewKeysAndAllItsRows)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    addStudentWithData(source, u"Ben"_s, u"Berg"_s, 2);
    // The receiving generators are far ahead, so a key taken from the archive would show.
    for (int i = 0; i < Schema::DATENBANKMAX; ++i)
        receiving.exec(u"set generator GEN_%1_ID to 5000"_s.arg(tableAt(i).name));

    ASSERT_TRUE(import(receiving, exportArchive(source, anna)));

    ASSERT_EQ(receiving.count(u"SCHUELER"_s), 1);
    const int imported = receiving.exec(u"select ID from SCHUELER"_s).toInt();
    EXPECT_GT(imported, 5000);
    EXPECT_EQ(studentRows(receiving, imported), studentRows(source, anna));
    for (int i = 1; i < Schema::DATENBANKMAX; ++i) {
        EXPECT_EQ(receiving.count(tableAt(i).name), source.count(tableAt(i).name, u"SCHUELER_ID = ?"_s, {anna}))
            << tableAt(i).name.toStdString();
        EXPECT_EQ(receiving.count(tableAt(i).name, u"ID <= 5000"_s), 0) << tableAt(i).name.toStdString();
    }
}

TEST_F(StudentExchangeTest, oneStudentBackIntoTheSameDatabaseIsUpdatedInPlace)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const int ben = addStudentWithData(source, u"Ben"_s, u"Berg"_s, 2);
    const QString archive = exportArchive(source, anna);
    const auto exported = studentRows(source, anna);
    const auto benBefore = studentRows(source, ben);

    // Changes after the export: a new name (the hash stays), changed and added rows.
    source.exec(u"update SCHUELER set VORNAME = 'Anne', NAME = 'Neu' where ID = ?"_s, {anna});
    source.exec(u"update STAMMDATEN set KLASSE = '9z' where SCHUELER_ID = ?"_s, {anna});
    source.exec(u"update KONFLIKT set FELDL1 = 4, BEMERKUNG = 'geändert' where SCHUELER_ID = ?"_s, {anna});
    source.exec(u"insert into LEBENSLAUF (SCHUELER_ID, ALTER_, EREIGNIS) values (?, '9', 'nachgetragen')"_s, {anna});
    source.exec(u"delete from SCHULJAHRE where SCHUELER_ID = ? and ID = (select min(ID) from SCHULJAHRE "
                u"where SCHUELER_ID = ?)"_s,
                {anna, anna});
    const int laterYear = insertRow(source.database(), *Schema::findTable(u"MATHE56"),
                                    {{u"SCHUELER_ID"_s, anna}, {u"SCHULJAHR"_s, u"2022/23-1"_s}}, 77);
    const auto laterRow = select(source.database(), *Schema::findTable(u"MATHE56"), u"where ID = ?"_s, {laterYear});
    QMap<QString, int> perYearIds;
    for (int i = 4; i < Schema::DATENBANKMAX; ++i)
        perYearIds.insert(
            tableAt(i).name,
            source.exec(u"select min(ID) from %1 where SCHUELER_ID = ?"_s.arg(tableAt(i).name), {anna}).toInt());

    ASSERT_TRUE(import(source, archive));

    EXPECT_EQ(source.count(u"SCHUELER"_s), 2);
    auto now = studentRows(source, anna);
    // The half-year the archive does not hold stays as it was.
    const Schema::Table &mathe56 = *Schema::findTable(u"MATHE56");
    EXPECT_EQ(select(source.database(), mathe56, u"where ID = ?"_s, {laterYear}), laterRow);
    QVariantList later = laterRow.first();
    later.remove(0, 2);
    EXPECT_TRUE(now[mathe56.name].removeOne(later));
    EXPECT_EQ(now, exported);
    EXPECT_EQ(studentRows(source, ben), benBefore);
    // Updated rows keep their keys; no half-year row was added twice.
    for (auto it = perYearIds.cbegin(); it != perYearIds.cend(); ++it)
        EXPECT_EQ(source.exec(u"select min(ID) from %1 where SCHUELER_ID = ?"_s.arg(it.key()), {anna}).toInt(),
                  it.value())
            << it.key().toStdString();
}

TEST_F(StudentExchangeTest, exportOfAllLeavesArchivedStudentsAndTheirRowsOut)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    addStudentWithData(source, u"Ben"_s, u"Berg"_s, 2, 1);
    const int cora = addStudentWithData(source, u"Cora"_s, u"Corte"_s, 3);

    ASSERT_TRUE(import(receiving, exportArchive(source, 0)));

    ASSERT_EQ(receiving.count(u"SCHUELER"_s), 2);
    const int importedAnna = receiving.exec(u"select ID from SCHUELER where VORNAME = 'Anna'"_s).toInt();
    const int importedCora = receiving.exec(u"select ID from SCHUELER where VORNAME = 'Cora'"_s).toInt();
    EXPECT_EQ(studentRows(receiving, importedAnna), studentRows(source, anna));
    EXPECT_EQ(studentRows(receiving, importedCora), studentRows(source, cora));
    for (int i = 1; i < Schema::DATENBANKMAX; ++i)
        EXPECT_EQ(receiving.count(tableAt(i).name),
                  source.count(tableAt(i).name, u"SCHUELER_ID in (?, ?)"_s, {anna, cora}))
            << tableAt(i).name.toStdString();
}

TEST_F(StudentExchangeTest, onlyArchivedStudentsGiveNoArchive)
{
    addStudentWithData(source, u"Ben"_s, u"Berg"_s, 2, 1);
    const QString target = folder.file(u"alle.zfdb"_s);
    const Outcome<StudentExchange::ExportResult> exported =
        StudentExchange::Export_Schueler(source.database(), 0, target, PASSWORD, {});
    ASSERT_TRUE(testsupport::succeeded(exported));
    EXPECT_EQ(exported.value(), StudentExchange::ExportResult::NoStudents);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(StudentExchangeTest, anExportOntoAFullDiskSaysSoInGermanAndLeavesNoFile)
{
    testsupport::SmallDisk disk(256 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    for (int i = 0; i < 40; ++i)
        addStudentWithData(source, u"Vorname%1"_s.arg(i), u"Name%1"_s.arg(i), i % 4 + 1);
    disk.fill(16 * 1024);

    const QString target = disk.file(u"alle.zfdb"_s);
    const Outcome<StudentExchange::ExportResult> exported =
        StudentExchange::Export_Schueler(source.database(), 0, target, PASSWORD, {});
    const QString error = exported.text();
    EXPECT_FALSE(exported);
    EXPECT_TRUE(error.contains(u"Der Datenträger ist voll."_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"No space left on device"_s)) << error.toStdString();
    disk.unfill();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(StudentExchangeTest, anArchiveZippedByTheStandardToolImports)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const QString files = unpack(exportArchive(source, anna), u"files"_s);
    const QString zipped = folder.file(u"gezippt.zfdb"_s);
    ASSERT_EQ(
        run(u"zip"_s, QStringList {u"-q"_s, u"-P"_s, PASSWORD, zipped} + QDir(files).entryList(QDir::Files), files), 0);

    ASSERT_TRUE(import(receiving, zipped));

    ASSERT_EQ(receiving.count(u"SCHUELER"_s), 1);
    EXPECT_EQ(studentRows(receiving, receiving.exec(u"select ID from SCHUELER"_s).toInt()), studentRows(source, anna));
}

TEST_F(StudentExchangeTest, rowsOfReplacedTablesWithoutColumnTwoAreKeptAndYearRowsWithoutYearSkipped)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    source.exec(u"insert into LEBENSLAUF (SCHUELER_ID, ALTER_, EREIGNIS) values (?, null, 'ohne Alter')"_s, {anna});
    source.exec(u"insert into SCHULJAHRE (SCHUELER_ID, SBJ, SCHULE) values (?, '', 'ohne SPJ')"_s, {anna});
    source.exec(u"insert into STAMMDATEN (SCHUELER_ID, SCHULJAHR, KLASSE) values (?, null, 'xx')"_s, {anna});
    const QString archive = exportArchive(source, anna);

    // Into the same database: the student's former rows are replaced, the new ones kept.
    ASSERT_TRUE(import(source, archive));
    EXPECT_EQ(source.count(u"LEBENSLAUF"_s, u"SCHUELER_ID = ? and EREIGNIS = 'ohne Alter'"_s, {anna}), 1);
    EXPECT_EQ(source.count(u"SCHULJAHRE"_s, u"SCHUELER_ID = ? and SCHULE = 'ohne SPJ'"_s, {anna}), 1);
    EXPECT_EQ(source.count(u"LEBENSLAUF"_s, u"SCHUELER_ID = ?"_s, {anna}), 3);

    ASSERT_TRUE(import(receiving, archive));
    const int imported = receiving.exec(u"select ID from SCHUELER"_s).toInt();
    EXPECT_EQ(receiving.count(u"LEBENSLAUF"_s, u"SCHUELER_ID = ? and ALTER_ is null"_s, {imported}), 1);
    EXPECT_EQ(receiving.count(u"SCHULJAHRE"_s, u"SCHUELER_ID = ? and SCHULE = 'ohne SPJ'"_s, {imported}), 1);
    EXPECT_EQ(receiving.count(u"STAMMDATEN"_s, u"SCHULJAHR is null"_s), 0);
    EXPECT_EQ(receiving.count(u"STAMMDATEN"_s), YEARS.size());
}

TEST_F(StudentExchangeTest, studentsWithTheSameHashBecomeOneAndStudentsWithoutHashAreSkipped)
{
    const int first = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const int twin = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    source.exec(u"update SCHUELER set HASHWERT = (select HASHWERT from SCHUELER where ID = ?) where ID = ?"_s,
                {first, twin});
    addStudentWithData(source, u"Ohne"_s, u"Hash"_s, 3);
    source.exec(u"update SCHUELER set HASHWERT = null where VORNAME = 'Ohne'"_s);

    ASSERT_TRUE(import(receiving, exportArchive(source, 0)));

    EXPECT_EQ(receiving.count(u"SCHUELER"_s), 1);
    // The twins' half-year rows land on the same rows of the one student.
    EXPECT_EQ(receiving.count(u"STAMMDATEN"_s), YEARS.size());
    EXPECT_EQ(receiving.count(u"LEBENSLAUF"_s), 4);
}

TEST_F(StudentExchangeTest, receivingStudentsSharingAHashUpdateTheFirstStudentAndItsFirstHalfYearRow)
{
    // Two receiving students with the same identity hash; the first also has two rows of
    // the same half-year in STAMMDATEN.
    const int first = addStudentWithData(receiving, u"Anna"_s, u"Ärmel"_s, 1);
    const int twin = addStudentWithData(receiving, u"Anna"_s, u"Ärmel"_s, 1);
    const Schema::Table &stammdaten = *Schema::findTable(u"STAMMDATEN");
    const int firstYearRow =
        receiving
            .exec(u"select min(ID) from STAMMDATEN where SCHUELER_ID = ? and SCHULJAHR = ?"_s, {first, YEARS.first()})
            .toInt();
    const int laterYearRow =
        insertRow(receiving.database(), stammdaten, {{u"SCHUELER_ID"_s, first}, {u"SCHULJAHR"_s, YEARS.first()}}, 900);
    ASSERT_LT(first, twin);
    ASSERT_LT(firstYearRow, laterYearRow);
    const auto laterBefore = select(receiving.database(), stammdaten, u"where ID = ?"_s, {laterYearRow});
    const auto twinBefore = studentRows(receiving, twin);

    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    source.exec(u"update SCHUELER set KLASSE = '7q' where ID = ?"_s, {anna});
    source.exec(u"update STAMMDATEN set KLASSE = '7q' where SCHUELER_ID = ?"_s, {anna});

    ASSERT_TRUE(import(receiving, exportArchive(source, anna)));

    EXPECT_EQ(receiving.count(u"SCHUELER"_s), 2);
    EXPECT_EQ(receiving.exec(u"select KLASSE from SCHUELER where ID = ?"_s, {first}).toString(), u"7q"_s);
    EXPECT_EQ(studentRows(receiving, twin), twinBefore);
    EXPECT_EQ(receiving.exec(u"select KLASSE from STAMMDATEN where ID = ?"_s, {firstYearRow}).toString(), u"7q"_s);
    EXPECT_EQ(select(receiving.database(), stammdaten, u"where ID = ?"_s, {laterYearRow}), laterBefore);
    EXPECT_EQ(receiving.count(u"STAMMDATEN"_s, u"SCHUELER_ID = ?"_s, {first}), YEARS.size() + 1);
}

TEST_F(StudentExchangeTest, moreThanAThousandStudentsAreImportedCompletely)
{
    {
        QSqlDatabase db = source.database();
        db.transaction();
        QSqlQuery student(db);
        student.prepare(
            u"insert into SCHUELER (HASHWERT, VORNAME, NAME, ARCHIVIERT) values (?, ?, ?, 0) returning ID"_s);
        QSqlQuery event(db);
        event.prepare(u"insert into LEBENSLAUF (SCHUELER_ID, ALTER_, EREIGNIS) values (?, '7', ?)"_s);
        for (int i = 1; i <= 1001; ++i) {
            student.addBindValue(u"%1"_s.arg(i, 8, 16, QChar(u'0')));
            student.addBindValue(u"V%1"_s.arg(i));
            student.addBindValue(u"N%1"_s.arg(i));
            ASSERT_TRUE(student.exec() && student.next()) << student.lastError().text().toStdString();
            event.addBindValue(student.value(0));
            event.addBindValue(u"N%1"_s.arg(i));
            ASSERT_TRUE(event.exec()) << event.lastError().text().toStdString();
        }
        db.commit();
    }

    ASSERT_TRUE(import(receiving, exportArchive(source, 0)));

    EXPECT_EQ(receiving.count(u"SCHUELER"_s), 1001);
    EXPECT_EQ(receiving.count(u"LEBENSLAUF"_s), 1001);
    EXPECT_EQ(receiving.count(u"LEBENSLAUF"_s, u"EREIGNIS = (select NAME from SCHUELER where ID = SCHUELER_ID)"_s),
              1001);
}

TEST_F(StudentExchangeTest, anotherVersionIsReportedAndTheImportGoesOn)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const QString files = unpack(exportArchive(source, anna), u"files"_s);
    QStringList versions;
    ASSERT_TRUE(import(receiving, repack(files, u"same.zfdb"_s), nullptr, &versions));
    EXPECT_TRUE(versions.isEmpty());
    ASSERT_TRUE(
        import(receiving, repack(files, u"noversion.zfdb"_s, "mondx2b6", {}, {u"version.txt"_s}), nullptr, &versions));
    EXPECT_TRUE(versions.isEmpty());

    QFile version(files + u"version.txt"_s);
    ASSERT_TRUE(version.open(QIODevice::WriteOnly | QIODevice::Truncate));
    version.write("Version 1.3.9\r\nzweite Zeile\r\n");
    version.close();
    ASSERT_TRUE(import(receiving, repack(files, u"other.zfdb"_s), nullptr, &versions));
    EXPECT_EQ(versions, QStringList {u"Version 1.3.9"_s});
    EXPECT_EQ(receiving.count(u"SCHUELER"_s), 1);
}

TEST_F(StudentExchangeTest, hostileOrDamagedArchivesLeaveTheDatabaseAndTheDiskAsTheyWere)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const QString good = exportArchive(source, anna);
    // The receiving database already holds Anna (her rows would be replaced) and Ben.
    addStudentWithData(receiving, u"Anna"_s, u"Ärmel"_s, 1);
    addStudentWithData(receiving, u"Ben"_s, u"Berg"_s, 2);
    receiving.exec(u"update LEBENSLAUF set EREIGNIS = 'vorher'"_s);
    const auto before = snapshot(receiving);
    const QString absolute = folder.file(u"absolut/SCHUELER.json"_s);

    struct Case
    {
        const char *what;
        std::function<QString()> make;
        QStringList reported;
    };
    int n = 0;
    const auto files = [&] { return unpack(good, u"files%1"_s.arg(++n)); };
    const auto spoilt = [&](const QString &table, const std::function<void(QJsonObject &)> &edit) {
        const QString f = files();
        editTable(f, table, edit);
        return repack(f, u"case%1.zfdb"_s.arg(n));
    };
    const auto lastRowCell = [](const QString &table, const QString &column, const QJsonValue &value) {
        return [=](QJsonObject &o) {
            QJsonArray rows = o.value(u"rows").toArray();
            QJsonArray row = rows.last().toArray();
            row[Schema::findTable(table)->indexOf(column)] = value;
            rows[rows.size() - 1] = row;
            o[u"rows"_s] = rows;
        };
    };
    const Case cases[] = {
        {"student table only under a name with ..",
         [&] {
             return repack(files(), u"dotdot.zfdb"_s, "mondx2b6",
                           [](const QString &f) { return f == u"SCHUELER.json" ? u"../SCHUELER.json"_s : f; });
         },
         {u"SCHUELER"_s, u"fehlt"_s}},
        {"student table only under an absolute path",
         [&] {
             return repack(files(), u"absolute.zfdb"_s, "mondx2b6",
                           [&](const QString &f) { return f == u"SCHUELER.json" ? absolute : f; });
         },
         {u"SCHUELER"_s, u"fehlt"_s}},
        {"truncated archive",
         [&] {
             QFile f(good);
             f.open(QIODevice::ReadOnly);
             folder.writeFile(u"cut.zfdb"_s, f.readAll().chopped(200));
             return folder.file(u"cut.zfdb"_s);
         },
         {u"kann nicht gelesen werden"_s}},
        {"wrong password",
         [&] { return repack(files(), u"password.zfdb"_s, "geheim"); },
         {u"Archivpasswort passt nicht"_s}},
        {"missing table file",
         [&] { return repack(files(), u"missing.zfdb"_s, "mondx2b6", {}, {u"MATHE910.json"_s}); },
         {u"MATHE910"_s, u"fehlt"_s}},
        {"extra column",
         [&] {
             return spoilt(u"KONFLIKT"_s, [](QJsonObject &o) {
                 QJsonArray columns = o.value(u"columns").toArray();
                 columns.append(QJsonObject {{u"name"_s, u"NEU"_s}, {u"type"_s, u"text"_s}});
                 o[u"columns"_s] = columns;
                 QJsonArray rows = o.value(u"rows").toArray();
                 for (qsizetype i = 0; i < rows.size(); ++i) {
                     QJsonArray row = rows.at(i).toArray();
                     row.append(u"x"_s);
                     rows[i] = row;
                 }
                 o[u"rows"_s] = rows;
             });
         },
         {u"KONFLIKT"_s, u"Spalten"_s}},
        {"text where a number belongs in the last table",
         [&] { return spoilt(u"ENGLISCH7"_s, lastRowCell(u"ENGLISCH7"_s, u"FELD1_1"_s, u"3"_s)); },
         {u"ENGLISCH7"_s, u"FELD1_1"_s}},
        {"text too long for its column in the last table",
         [&] { return spoilt(u"ENGLISCH7"_s, lastRowCell(u"ENGLISCH7"_s, u"BEMERKUNG"_s, QString(700, u'x'))); },
         {u"ENGLISCH7"_s, u"kann nicht importiert werden"_s}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = c.make();
        const auto disk = filesBelow(folder.path());
        QString error;
        EXPECT_FALSE(import(receiving, archive, &error));
        for (const QString &part : c.reported)
            EXPECT_TRUE(error.contains(part)) << error.toStdString();
        EXPECT_TRUE(error.contains(u"Es wurde nichts importiert."_s)) << error.toStdString();
        EXPECT_EQ(snapshot(receiving), before);
        EXPECT_EQ(filesBelow(folder.path()), disk);
        EXPECT_TRUE(filesBelow(temp.path()).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(absolute));
}

TEST_F(StudentExchangeTest, entriesWithFolderPartsBesideTheTablesAreNeverWritten)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const QString files = unpack(exportArchive(source, anna), u"files"_s);
    const QString absolute = folder.file(u"absolut.json"_s);
    QList<ExchangeArchive::Entry> entries;
    for (const QString &file : QDir(files).entryList(QDir::Files))
        entries.append({file, files + file});
    entries.append({u"../../x.json"_s, files + u"SCHUELER.json"_s});
    entries.append({absolute, files + u"SCHUELER.json"_s});
    entries.append({u"unter/../../y.json"_s, files + u"SCHUELER.json"_s});
    ASSERT_TRUE(
        testsupport::succeeded(ExchangeArchive::pack(folder.file(u"extra.zfdb"_s), entries, PASSWORD.toLatin1())));
    const auto disk = filesBelow(folder.path());

    ASSERT_TRUE(import(receiving, folder.file(u"extra.zfdb"_s)));

    EXPECT_EQ(receiving.count(u"SCHUELER"_s), 1);
    EXPECT_EQ(filesBelow(folder.path()), disk);
    EXPECT_FALSE(QFile::exists(absolute));
    EXPECT_FALSE(QFile::exists(temp.path() + u"../x.json"_s));
    EXPECT_FALSE(QFile::exists(temp.path() + u"../../x.json"_s));
    EXPECT_FALSE(QFile::exists(temp.path() + u"../y.json"_s));
}

// An entry whose content is made while it is packed: head, then unit repeated, then tail,
// so an archive can carry a file far larger than the test would want to hold or write.
struct MadeEntry
{
    QString name;
    QByteArray head;
    QByteArray unit;
    qint64 repeat = 0;
    QByteArray tail;

    qint64 size() const { return head.size() + unit.size() * repeat + tail.size(); }
};

struct MadeSource
{
    const MadeEntry *entry;
    qint64 at = 0;
};

zip_int64_t madeSourceCallback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<MadeSource *>(userdata);
    const MadeEntry &e = *source->entry;
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        auto *out = static_cast<char *>(data);
        zip_uint64_t written = 0;
        while (written < length && source->at < e.size()) {
            const qint64 bodyEnd = e.head.size() + e.unit.size() * e.repeat;
            char c = 0;
            if (source->at < e.head.size())
                c = e.head.at(source->at);
            else if (source->at < bodyEnd)
                c = e.unit.at((source->at - e.head.size()) % e.unit.size());
            else
                c = e.tail.at(source->at - bodyEnd);
            out[written++] = c;
            ++source->at;
        }
        return zip_int64_t(written);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(e.size());
        // The traditional encryption's check byte of an entry written with a data
        // descriptor comes from its time.
        stat->mtime = std::time(nullptr);
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: {
        int *codes = static_cast<int *>(data);
        codes[0] = codes[1] = 0;
        return 2 * sizeof(int);
    }
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// Writes an encrypted archive of the files in folder, with the made entries in place of the
// files of their names.
void packWithMadeEntries(const QString &target, const QString &folder, const QList<MadeEntry> &made)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    std::list<MadeSource> sources;
    QStringList names;
    for (const MadeEntry &e : made) {
        sources.push_back({&e});
        zip_source_t *source = zip_source_function(archive, madeSourceCallback, &sources.back());
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(archive, e.name.toUtf8().constData(), source, 0);
        ASSERT_GE(index, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
        zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, PASSWORD.toLatin1().constData());
        names.append(e.name);
    }
    for (const QString &file : QDir(folder).entryList(QDir::Files)) {
        if (names.contains(file))
            continue;
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(folder + file).constData(), 0, -1);
        const zip_int64_t index = zip_file_add(archive, file.toUtf8().constData(), source, 0);
        ASSERT_GE(index, 0);
        zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, PASSWORD.toLatin1().constData());
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// The import of the archives named in the environment into the database named there, in a
// process of its own whose peak memory the parent reads. Runs only when the parent starts it.
TEST(StudentExchangeChild, importsTheArchivesNamedInTheEnvironment)
{
    const QString database = qEnvironmentVariable("KALVIO_CHILD_DATABASE");
    if (database.isEmpty())
        GTEST_SKIP() << "started by memoryStaysBoundedWhateverTheArchiveHolds";
    const QString connection = u"child"_s;
    {
        QSqlDatabase db = testsupport::openDatabase(connection, database);
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        for (const QString &archive : qEnvironmentVariable("KALVIO_CHILD_ARCHIVES").split(u';')) {
            const Outcome<> imported = StudentExchange::importStudents(db, archive, PASSWORD, {});
            const bool ok = imported.ok();
            const QString error = imported.text();
            qint64 rows = 0;
            for (int i = 0; i < Schema::DATENBANKMAX; ++i) {
                QSqlQuery q(db);
                q.exec(u"select count(*) from %1"_s.arg(tableAt(i).name));
                q.next();
                rows += q.value(0).toLongLong();
            }
            std::printf("import|%d|%lld|%s\n", ok ? 1 : 0, rows, error.simplified().toUtf8().constData());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QFile status(u"/proc/self/status"_s);
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            std::printf("peak|%s\n", line.mid(6).trimmed().split(' ').first().constData());
    std::fflush(stdout);
}

TEST_F(StudentExchangeTest, memoryStaysBoundedWhateverTheArchiveHolds)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const QString files = unpack(exportArchive(source, anna), u"files"_s);
    // Head and first row of a table file as the program writes it.
    const auto headOf = [&](const QString &table) {
        const QByteArray content = folder.readFile(u"files/"_s + table + u".json"_s);
        return content.left(content.indexOf("\"rows\":[\n") + 9);
    };
    const auto firstRowOf = [&](const QString &table) {
        const QByteArray content = folder.readFile(u"files/"_s + table + u".json"_s);
        const qsizetype start = content.indexOf("\"rows\":[\n") + 9;
        QByteArray row = content.mid(start, content.indexOf('\n', start) - start);
        if (row.endsWith(','))
            row.chop(1);
        return row;
    };
    const qint64 big = qint64(128) << 20;

    struct Case
    {
        const char *what;
        MadeEntry entry;
        QStringList reported;
    };
    const Case cases[] = {
        {"a student row of 0,0,0,… inflating to 128 MB",
         {u"SCHUELER.json"_s, headOf(u"SCHUELER"_s) + "[", "0,", big / 2, "0]]}"},
         {u"SCHUELER"_s, u"Zeile 1"_s}},
        {"a text of 128 MB",
         {u"SCHUELER.json"_s, headOf(u"SCHUELER"_s) + "[1,\"", "x", big, "\"]]}"},
         {u"SCHUELER"_s, u"länger als"_s}},
        {"after two students a row of three texts of 7 MB",
         {u"SCHUELER.json"_s,
          headOf(u"SCHUELER"_s) + firstRowOf(u"SCHUELER"_s) + ",\n" + firstRowOf(u"SCHUELER"_s) + ",\n[1,\"",
          QByteArray(7 << 20, 'x') + "\",\"", 3, "\"]]}"},
         {u"SCHUELER"_s, u"Zeile 3 ist größer als 16 MB"_s}},
        {"128 MB of spaces after one student",
         {u"SCHUELER.json"_s, headOf(u"SCHUELER"_s) + firstRowOf(u"SCHUELER"_s), " ", big, "]}"},
         {u"SCHUELER"_s, u"größer"_s}},
        {"a life history of 20,000 rows for one student",
         {u"LEBENSLAUF.json"_s, headOf(u"LEBENSLAUF"_s) + firstRowOf(u"LEBENSLAUF"_s),
          ",\n" + firstRowOf(u"LEBENSLAUF"_s), 20000, "]}"},
         {u"LEBENSLAUF"_s, u"mehr Zeilen"_s}},
        {"a per-year table of 128 MB for one student",
         {u"MATHE910.json"_s, headOf(u"MATHE910"_s) + firstRowOf(u"MATHE910"_s), " ", big, "]}"},
         {u"MATHE910"_s, u"zu groß"_s}},
    };
    QStringList archives;
    for (const Case &c : cases) {
        archives.append(folder.file(u"bomb%1.zfdb"_s.arg(archives.size())));
        packWithMadeEntries(archives.last(), files, {c.entry});
    }
    // The last archive is a good one: the child really imports.
    archives.append(folder.file(u"good.zfdb"_s));
    ASSERT_TRUE(QFile::copy(exportArchive(source, anna, u"anna.zfdb"_s), archives.last()));

    const QString database = folder.file(u"child.fdb"_s);
    testsupport::createDatabase(database);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"KALVIO_CHILD_DATABASE"_s, database);
    environment.insert(u"KALVIO_CHILD_ARCHIVES"_s, archives.join(u';'));
    // The database engine of the child keeps its files in a temporary folder of its own.
    ASSERT_TRUE(QDir().mkpath(folder.file(u"tmp"_s)));
    environment.insert(u"TMPDIR"_s, folder.file(u"tmp"_s));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=StudentExchangeChild.importsTheArchivesNamedInTheEnvironment"_s});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();

    QStringList imports;
    qint64 peakKb = -1;
    for (const QString &line : output.split(u'\n')) {
        if (line.startsWith(u"import|"))
            imports.append(line);
        else if (line.startsWith(u"peak|"))
            peakKb = line.section(u'|', 1).toLongLong();
    }
    ASSERT_EQ(imports.size(), std::size(cases) + 1) << output.toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QStringList parts = imports.at(qsizetype(i)).split(u'|');
        EXPECT_EQ(parts.at(1), u"0"_s);
        EXPECT_EQ(parts.at(2), u"0"_s) << "rows left in the database";
        for (const QString &part : cases[i].reported + QStringList {u"Es wurde nichts importiert."_s})
            EXPECT_TRUE(parts.at(3).contains(part)) << parts.at(3).toStdString();
    }
    EXPECT_TRUE(imports.last().startsWith(u"import|1|"_s)) << imports.last().toStdString();
    // The whole test process (Qt, the database engine, the import) stays within 300 MB
    // while the archives inflate to half a gigabyte.
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 300 * 1024);
    std::printf("peak memory of the importing process: %lld kB\n", peakKb);
}

TEST_F(StudentExchangeTest, anArchiveWithTwoEntriesOfOneNameIsRefused)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const int ben = addStudentWithData(source, u"Ben"_s, u"Berg"_s, 2);
    const QString files = unpack(exportArchive(source, anna), u"anna"_s);
    const QString other = unpack(exportArchive(source, ben, u"ben.zfdb"_s), u"ben"_s);
    // Zip tools refuse to write two entries of one name: the second gets a name of the same
    // length that is then patched in the local header and the central directory.
    QList<ExchangeArchive::Entry> entries;
    for (const QString &file : QDir(files).entryList(QDir::Files))
        entries.append({file, files + file});
    entries.append({u"SCHUELER.jsoX"_s, other + u"SCHUELER.json"_s});
    const QString target = folder.file(u"doppelt.zfdb"_s);
    ASSERT_TRUE(testsupport::succeeded(ExchangeArchive::pack(target, entries, PASSWORD.toLatin1())));
    QString error;
    QByteArray bytes = folder.readFile(u"doppelt.zfdb"_s);
    ASSERT_EQ(bytes.count("SCHUELER.jsoX"), 2);
    bytes.replace("SCHUELER.jsoX", "SCHUELER.json");
    ASSERT_TRUE(folder.writeFile(u"doppelt.zfdb"_s, bytes));
    QByteArray listing;
    {
        QProcess unzip;
        unzip.start(u"unzip"_s, {u"-l"_s, target});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        listing = unzip.readAllStandardOutput();
    }
    ASSERT_EQ(listing.count("SCHUELER.json"), 2) << listing.constData();

    EXPECT_FALSE(import(receiving, target, &error));
    EXPECT_TRUE(error.contains(u"SCHUELER.json mehrmals"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"Es wurde nichts importiert."_s)) << error.toStdString();
    EXPECT_EQ(receiving.count(u"SCHUELER"_s), 0);
}

// A progress that counts its calls and cancels at the call cancelAt (0: never).
class CancellingProgress final
{
public:
    explicit CancellingProgress(int cancelAt)
        : m_cancelAt(cancelAt)
    {
    }
    bool advance(qint64 done, qint64 total)
    {
        EXPECT_LE(done, total);
        EXPECT_GE(done, m_lastDone);
        m_lastDone = done;
        return ++calls != m_cancelAt;
    }
    int calls = 0;

private:
    int m_cancelAt;
    qint64 m_lastDone = 0;
};

TEST_F(StudentExchangeTest, aCancelAtAnyPointLeavesTheDatabaseUntouched)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    addStudentWithData(source, u"Ben"_s, u"Berg"_s, 2);
    const QString archive = exportArchive(source, 0);
    // The receiving database holds Anna, whose rows the import would replace and update.
    addStudentWithData(receiving, u"Anna"_s, u"Ärmel"_s, 1);
    receiving.exec(u"update LEBENSLAUF set EREIGNIS = 'vorher'"_s);
    const auto before = snapshot(receiving);

    CancellingProgress counting(0);
    StudentExchange::ImportHooks hooks;
    hooks.progress = [&counting](qint64 done, qint64 total) { return counting.advance(done, total); };
    {
        TestDatabase copy;
        ASSERT_TRUE(testsupport::succeeded(StudentExchange::importStudents(copy.database(), archive, PASSWORD, hooks)));
        EXPECT_EQ(copy.count(u"SCHUELER"_s), 2);
    }
    // At least one report per table, so a long import can always be cancelled.
    ASSERT_GE(counting.calls, Schema::DATENBANKMAX);

    for (const int cancelAt : {1, counting.calls / 2, counting.calls}) {
        SCOPED_TRACE(cancelAt);
        CancellingProgress cancelling(cancelAt);
        hooks.progress = [&cancelling](qint64 done, qint64 total) { return cancelling.advance(done, total); };
        const Outcome<> imported = StudentExchange::importStudents(receiving.database(), archive, PASSWORD, hooks);
        EXPECT_FALSE(imported);
        EXPECT_EQ(cancelling.calls, cancelAt);
        EXPECT_EQ(imported.text(), u"Der Import ist abgebrochen worden.\nEs wurde nichts importiert."_s);
        EXPECT_EQ(snapshot(receiving), before);
    }
    EXPECT_EQ(studentRows(source, anna).value(u"SCHUELER"_s).size(), 1);
}

TEST(StudentExchangeNames, proposedFileNames)
{
    const QDate day(2024, 2, 9);
    EXPECT_EQ(StudentExchange::proposedFileName(7, u"Anna"_s, u"Ärmel"_s, day), u"export_Ärmel_Anna_09.02.2024.zfdb"_s);
    EXPECT_EQ(StudentExchange::proposedFileName(0, QString(), QString(), day), u"export_09.02.2024.zfdb"_s);
}

// The buttons of the student administration with the file dialogs replaced.
class StudentExchangeWindowTest : public StudentExchangeTest
{
protected:
    StudentAdminWindow &open(const TestDatabase &db)
    {
        settings.PW = u"0CC175B9C0F1B6A831C399E269772661"_s;
        session.PFAD = folder.path();
        window = std::make_unique<StudentAdminWindow>(settings, session, db.database());
        // The export's save dialog notes the path it starts at; the import's open dialog
        // is answered with importSource.
        fileDialogs.answerWith([this](const FileDialogCapture::Dialog &dialog) {
            if (dialog.mode == FileDialogs::Mode::Open)
                return importSource.value_or(QString());
            proposals.append(dialog.start);
            return exportTarget.value_or(QString());
        });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    void TearDown() override
    {
        if (window)
            window->hide();
        window.reset();
        StudentExchangeTest::TearDown();
    }

    void click(const QString &button)
    {
        auto *b = window->findChild<QPushButton *>(button);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    Settings settings;
    Session session;
    std::unique_ptr<StudentAdminWindow> window;
    QStringList proposals;
    std::optional<QString> exportTarget;
    std::optional<QString> importSource;
    MessageCapture messages;
    FileDialogCapture fileDialogs;
};

TEST_F(StudentExchangeWindowTest, exportButtonsAskForTheTargetAndReport)
{
    addStudentWithData(source, u"Änne"_s, u"Adler"_s, 1);
    addStudentWithData(source, u"Ben"_s, u"Berg"_s, 2);
    settings.PW_ARCHIV = u"Schulamt7"_s;
    open(source);
    const QString today = QDate::currentDate().toString(u"dd.MM.yyyy"_s);

    // The first student of the list (by name) is selected.
    exportTarget = folder.file(u"einer.zfdb"_s);
    click(u"ButtonExportEinzeln"_s);
    // The proposed name, outside the working folder while no export was made yet.
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_EQ(QFileInfo(proposals.first()).fileName(), u"export_Adler_Änne_"_s + today + u".zfdb"_s);
    EXPECT_NE(QFileInfo(proposals.first()).absolutePath(), QDir::currentPath());
    EXPECT_EQ(messages.texts(),
              (QStringList {StudentExchange::EXPORT_WARNING, u"Schüler Adler ist exportiert worden"_s}));
    // The archive carries the password of the setting.
    const QString files = folder.file(u"einer"_s);
    ASSERT_EQ(run(u"unzip"_s, {u"-q"_s, u"-P"_s, u"Schulamt7"_s, *exportTarget, u"-d"_s, files}), 0);
    EXPECT_TRUE(QFile(files + u"/SCHUELER.json"_s).exists());

    messages.clear();
    proposals.clear();
    exportTarget = folder.file(u"alle.zfdb"_s);
    click(u"ButtonExportAlle"_s);
    // The next export starts in the folder of the last one.
    EXPECT_EQ(proposals, QStringList {QDir::toNativeSeparators(folder.file(u"export_"_s + today + u".zfdb"_s))});
    EXPECT_EQ(messages.texts(), (QStringList {StudentExchange::EXPORT_WARNING, StudentExchange::ALL_EXPORTED}));
    EXPECT_TRUE(QFile::exists(*exportTarget));

    messages.clear();
    exportTarget.reset();
    click(u"ButtonExportEinzeln"_s);
    EXPECT_EQ(messages.texts(), QStringList {StudentExchange::EXPORT_WARNING});
}

TEST_F(StudentExchangeWindowTest, exportOfAllWithOnlyArchivedStudentsSaysSo)
{
    addStudentWithData(source, u"Ben"_s, u"Berg"_s, 2, 1);
    open(source);
    exportTarget = folder.file(u"alle.zfdb"_s);
    click(u"ButtonExportAlle"_s);
    EXPECT_EQ(
        messages.texts(),
        (QStringList {StudentExchange::EXPORT_WARNING, u"Keine Schüler zum Export vorhanden(sind archiviert)"_s}));
    EXPECT_FALSE(QFile::exists(*exportTarget));
}

TEST_F(StudentExchangeWindowTest, abbrechenInTheImportProgressCancelsTheImport)
{
    // Many students, so that the import takes long enough to be stopped: the window is heard
    // at most every 50 ms, and the archive of a few students is read in less.
    QSqlDatabase connection = source.database();
    connection.transaction();
    QSqlQuery student(connection);
    student.prepare(u"insert into SCHUELER (HASHWERT, VORNAME, NAME, ARCHIVIERT) values (?, ?, ?, 0) returning ID"_s);
    QSqlQuery event(connection);
    event.prepare(u"insert into LEBENSLAUF (SCHUELER_ID, ALTER_, EREIGNIS) values (?, '7', ?)"_s);
    for (int i = 1; i <= 8000; ++i) {
        student.addBindValue(u"%1"_s.arg(i, 8, 16, QChar(u'0')));
        student.addBindValue(u"Anna%1"_s.arg(i));
        student.addBindValue(u"Ärmel"_s);
        ASSERT_TRUE(student.exec() && student.next()) << student.lastError().text().toStdString();
        event.addBindValue(student.value(0));
        event.addBindValue(u"Einschulung"_s);
        ASSERT_TRUE(event.exec()) << event.lastError().text().toStdString();
    }
    connection.commit();
    importSource = exportArchive(source, 0);
    open(receiving);

    // Clicks "Abbrechen" of the progress window as soon as it shows during the import. The
    // timer goes with the test, so nothing of it runs after.
    QString buttonText;
    QTimer clicker;
    clicker.setInterval(1);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QProgressDialog *dialog : window->findChildren<QProgressDialog *>()) {
            if (!dialog->isVisible())
                continue;
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                buttonText = button->text();
                clicker.stop();
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    });
    clicker.start();
    click(u"ButtonImport"_s);
    clicker.stop();

    EXPECT_EQ(buttonText, u"Abbrechen"_s);
    EXPECT_EQ(messages.texts(),
              (QStringList {StudentExchange::IMPORT_WARNING,
                            u"Der Import ist abgebrochen worden.\nEs wurde nichts importiert."_s}));
    EXPECT_EQ(messages.messages().last().kind, Messages::Kind::Information);
    EXPECT_EQ(receiving.count(u"SCHUELER"_s), 0);
    EXPECT_EQ(window->studentList()->rowCount(), 0);
}

TEST_F(StudentExchangeWindowTest, importButtonWarnsImportsAndListsTheStudents)
{
    const int anna = addStudentWithData(source, u"Anna"_s, u"Ärmel"_s, 1);
    const QString files = unpack(exportArchive(source, anna), u"files"_s);
    QFile version(files + u"version.txt"_s);
    ASSERT_TRUE(version.open(QIODevice::WriteOnly | QIODevice::Truncate));
    version.write("Version 1.3.9\r\n");
    version.close();
    open(receiving);
    EXPECT_EQ(window->studentList()->rowCount(), 0);

    importSource = repack(files, u"import.zfdb"_s);
    click(u"ButtonImport"_s);
    EXPECT_EQ(messages.texts(),
              (QStringList {u"ACHTUNG: Wenn Daten schon vorhanden sind, werden diese überschrieben!"_s,
                            u"ACHTUNG: Die Versionsnummern sind unterschiedlich(Version 1.3.9), der Import könnte "
                            u"nicht funktionieren!"_s,
                            u"Daten sind importiert worden"_s}));
    ASSERT_EQ(window->studentList()->rowCount(), 1);
    EXPECT_EQ(window->student().value(u"VORNAME").toString(), u"Anna"_s);

    messages.clear();
    ASSERT_TRUE(folder.writeFile(u"kaputt.zfdb"_s, "kein Archiv"));
    importSource = folder.file(u"kaputt.zfdb"_s);
    click(u"ButtonImport"_s);
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages().at(1).kind, Messages::Kind::Error);
    EXPECT_TRUE(messages.texts().at(1).contains(u"keine Zip-Datei"_s)) << messages.texts().at(1).toStdString();

    messages.clear();
    importSource.reset();
    click(u"ButtonImport"_s);
    EXPECT_EQ(messages.texts(), QStringList {StudentExchange::IMPORT_WARNING});
}

} // namespace
