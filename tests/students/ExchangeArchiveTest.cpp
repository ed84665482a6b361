// Tests of the exchange archive's container and table files: what the program writes opens
// with the standard zip clients, and what it reads is only ever the expected, well-formed data.
#include "students/ExchangeArchive.h"

#include "data/Schema.h"
#include "students/StudentAdmin.h"
#include "students/StudentExchange.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::TempFolder;
using testsupport::TestDatabase;

namespace {

// The export takes this as text, while pack() and the reader take its Latin-1 bytes. The
// wrong-password case differs from it in the last character only.
const QString PASSWORD = u"mondx2b6"_s;

QString str(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Runs a command line tool; its exit code, or -1 when it could not run.
int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started or needs more than 60
    // seconds. After a crash the exit code means nothing, hence the separate check of the exit
    // status. The output is left untouched in these cases.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitCode();
}

// Every file below folder by its path relative to folder, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // The map sorts by path, so two extractions can be compared directly, whatever order the
    // folders were listed in.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

// The order matters: the version entry comes first, then the tables as listed in the schema. One
// test compares this with the order inside the archive.
QStringList expectedEntries()
{
    QStringList names {ExchangeArchive::VERSION_ENTRY};
    for (std::u16string_view table : Schema::SDATENBANKEN)
        names.append(str(table) + u".json"_s);
    return names;
}

class ExchangeArchiveTest : public ::testing::Test
{
protected:
    // One student with rows that use every kind of value: text with umlauts, a date, a
    // NULL, a text blob and a binary blob.
    int addStudent()
    {
        const QDate birth(2012, 3, 7);
        // The class is written as an explicit NULL and the archive flag as 0, which lets a test
        // check that the two are kept apart in the file.
        const int id = db.exec(u"insert into SCHUELER (HASHWERT, VORNAME, NAME, GEBURTSDATUM, ARCHIVIERT, KLASSE) "
                               u"values (?, ?, ?, ?, 0, null) returning ID"_s,
                               {StudentAdmin::identityHash(u"Jörg"_s, u"Weiß"_s, birth), u"Jörg"_s, u"Weiß"_s, birth})
                           .toInt();
        // The length is given because the bytes begin with a zero; without it the array would end
        // there and be empty.
        db.exec(u"insert into UMFELD (SCHUELER_ID, SCHULJAHR, FAMILIE, FAMILIE2) values (?, ?, ?, ?)"_s,
                {id, u"2021/22-1"_s, QByteArray("\x00\x01\xff", 3), u"Familie mit \"Zitat\"\nund Zeile"_s});
        // FELDL2 is not mentioned and stays NULL, next to FELDL1 with a number.
        db.exec(u"insert into KONFLIKT (SCHUELER_ID, SCHULJAHR, FELDL1, ENTWICKLUNGSVERLAUF) values (?, ?, 3, ?)"_s,
                {id, u"2021/22-1"_s, u"Verlauf €"_s});
        return id;
    }

    // Returns the path even if the export failed; the failure is recorded, and the following steps
    // of the test then fail on the archive itself. The target name is fixed, so a second call in
    // one test would write to the same path.
    QString exportOne(int id)
    {
        const QString target = folder.file(u"schueler.zfdb"_s);
        const Outcome<StudentExchange::ExportResult> exported =
            StudentExchange::Export_Schueler(db.database(), id, target, PASSWORD, {});
        EXPECT_TRUE(testsupport::succeeded(exported));
        EXPECT_TRUE(exported && exported.value() == StudentExchange::ExportResult::Exported);
        return target;
    }

    TestDatabase db;
    TempFolder folder;
};

TEST_F(ExchangeArchiveTest, programArchiveOpensWithUnzipAnd7zAsTheSameEncryptedFilesInTheRoot)
{
    const QString archive = exportOne(addStudent());

    QByteArray listing;
    // -Z1 prints the bare names, one per line in archive order, so the list is compared unsorted.
    ASSERT_EQ(run(u"unzip"_s, {u"-Z1"_s, archive}, &listing), 0);
    EXPECT_EQ(QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts), expectedEntries());

    const QString byUnzip = folder.file(u"unzip"_s);
    const QString by7z = folder.file(u"7z"_s);
    // unzip takes the password and the folder as separate arguments, whereas 7z wants both
    // attached to their switches. -y answers questions of 7z, which nobody could answer here.
    ASSERT_EQ(run(u"unzip"_s, {u"-q"_s, u"-P"_s, PASSWORD, archive, u"-d"_s, byUnzip}), 0);
    ASSERT_EQ(run(u"7z"_s, {u"x"_s, u"-y"_s, u"-p"_s + PASSWORD, u"-o"_s + by7z, archive}), 0);
    const QMap<QString, QByteArray> unzipped = filesBelow(byUnzip);
    // The map's keys are in sorted order, unlike the archive's, so the expected names are sorted
    // to match.
    QStringList sorted = expectedEntries();
    sorted.sort();
    EXPECT_EQ(unzipped.keys(), sorted);
    EXPECT_EQ(unzipped, filesBelow(by7z));
    EXPECT_EQ(unzipped.size(), Schema::DATENBANKMAX + 1);
    EXPECT_EQ(unzipped.value(ExchangeArchive::VERSION_ENTRY), QByteArray("Version 1.4.2\r\n"));

    // The program's own reader gives the same bytes.
    ExchangeArchive::Reader reader;
    ASSERT_TRUE(testsupport::succeeded(reader.open(archive, PASSWORD.toLatin1())));
    for (auto it = unzipped.cbegin(); it != unzipped.cend(); ++it) {
        // There are two levels of result: the outcome says whether reading worked, the optional
        // inside says whether the entry exists. Both are checked before the bytes are used.
        const Outcome<std::optional<QByteArray>> bytes = reader.read(it.key());
        ASSERT_TRUE(testsupport::succeeded(bytes)) << it.key().toStdString();
        ASSERT_TRUE(bytes.value()) << it.key().toStdString();
        EXPECT_EQ(*bytes.value(), it.value()) << it.key().toStdString();
    }

    QByteArray details;
    // The technical listing has one block per entry, so counting the lines shows that each entry
    // is encrypted, the version entry included, and by the method that unzip understands too.
    ASSERT_EQ(run(u"7z"_s, {u"l"_s, u"-slt"_s, archive}, &details), 0);
    EXPECT_EQ(details.count("Encrypted = +"), Schema::DATENBANKMAX + 1);
    EXPECT_EQ(details.count("ZipCrypto"), Schema::DATENBANKMAX + 1);
    // A wrong password has to end in an error code. -o keeps unzip from asking about existing
    // files.
    EXPECT_NE(run(u"unzip"_s, {u"-q"_s, u"-P"_s, u"falsch"_s, u"-o"_s, archive, u"-d"_s, folder.file(u"x"_s)}), 0);
}

TEST_F(ExchangeArchiveTest, tableFileKeepsColumnNamesTypesNullsDatesAndBlobs)
{
    const int id = addStudent();
    const QString archive = exportOne(id);
    const QString out = folder.file(u"out"_s);
    ASSERT_EQ(run(u"unzip"_s, {u"-q"_s, u"-P"_s, PASSWORD, archive, u"-d"_s, out}), 0);

    // A missing or unreadable file yields an empty object, which the checks that follow report as
    // a failure.
    const auto object = [&](const QString &name) {
        QFile f(out + u"/"_s + name);
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    };
    const QJsonObject schueler = object(u"SCHUELER.json"_s);
    EXPECT_EQ(schueler.value(u"table").toString(), u"SCHUELER"_s);
    const QJsonArray columns = schueler.value(u"columns").toArray();
    const Schema::Table *table = Schema::findTable(u"SCHUELER");
    // Fatal, because the loop and the lookups by index below need both lists to be equally long.
    ASSERT_EQ(columns.size(), table->columns.size());
    // The file lists the columns in schema order. Only because of this can indexOf() of the schema
    // be used as a position in the JSON rows.
    for (qsizetype i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns.at(i).toObject().value(u"name").toString(), table->columns.at(i).name);
    const auto typeOf = [&](const QString &column) {
        return columns.at(table->indexOf(column)).toObject().value(u"type").toString();
    };
    EXPECT_EQ(typeOf(u"ID"_s), u"integer"_s);
    EXPECT_EQ(typeOf(u"ARCHIVIERT"_s), u"integer"_s);
    EXPECT_EQ(typeOf(u"VORNAME"_s), u"text"_s);
    EXPECT_EQ(typeOf(u"GEBURTSDATUM"_s), u"date"_s);

    const QJsonArray rows = schueler.value(u"rows").toArray();
    ASSERT_EQ(rows.size(), 1);
    const QJsonArray row = rows.at(0).toArray();
    EXPECT_EQ(row.at(0).toInt(), id);
    EXPECT_EQ(row.at(table->indexOf(u"VORNAME")).toString(), u"Jörg"_s);
    EXPECT_EQ(row.at(table->indexOf(u"GEBURTSDATUM")).toString(), u"2012-03-07"_s);
    // A NULL stays in the row as a JSON null. Leaving it out would shift the values behind it to
    // the wrong columns.
    EXPECT_TRUE(row.at(table->indexOf(u"KLASSE")).isNull());
    // toInt() gives its default for anything that is not a number. With -1 as default, a null or a
    // string cannot pass for the stored 0.
    EXPECT_EQ(row.at(table->indexOf(u"ARCHIVIERT")).toInt(-1), 0);

    const QJsonObject umfeld = object(u"UMFELD.json"_s);
    const Schema::Table *umfeldTable = Schema::findTable(u"UMFELD");
    const QJsonArray umfeldRow = umfeld.value(u"rows").toArray().at(0).toArray();
    // Bytes that are not text travel as Base64 and the column says so by its type. The three bytes
    // 00 01 ff become "AAH/".
    EXPECT_EQ(umfeld.value(u"columns").toArray().at(umfeldTable->indexOf(u"FAMILIE")).toObject().value(u"type"),
              u"binary"_s);
    EXPECT_EQ(umfeldRow.at(umfeldTable->indexOf(u"FAMILIE")).toString(),
              QString::fromLatin1(QByteArray("\x00\x01\xff", 3).toBase64()));
    EXPECT_EQ(umfeldRow.at(umfeldTable->indexOf(u"FAMILIE2")).toString(), u"Familie mit \"Zitat\"\nund Zeile"_s);

    const QJsonObject konflikt = object(u"KONFLIKT.json"_s);
    const Schema::Table *konfliktTable = Schema::findTable(u"KONFLIKT");
    const QJsonArray konfliktRow = konflikt.value(u"rows").toArray().at(0).toArray();
    EXPECT_EQ(konfliktRow.at(konfliktTable->indexOf(u"FELDL1")).toInt(), 3);
    EXPECT_EQ(konfliktRow.at(konfliktTable->indexOf(u"ENTWICKLUNGSVERLAUF")).toString(), u"Verlauf €"_s);
    EXPECT_TRUE(konfliktRow.at(konfliktTable->indexOf(u"FELDL2")).isNull());

    // A table without rows of the student still has its file, with its columns and no rows.
    const QJsonObject english = object(u"ENGLISCH7.json"_s);
    EXPECT_EQ(english.value(u"columns").toArray().size(), Schema::findTable(u"ENGLISCH7")->columns.size());
    // toArray() also gives an empty array for a missing key, so the presence of the rows is
    // checked separately.
    EXPECT_TRUE(english.value(u"rows").isArray());
    EXPECT_TRUE(english.value(u"rows").toArray().isEmpty());
}

// A valid table file of SCHUELER with one row, as a JSON object to be spoilt by a test case.
QJsonObject studentFile()
{
    // Builds the columns from the schema itself, so the file stays valid when the table changes.
    // The single row gets 1 for an integer, a fixed date for a date and "x" for other types.
    const Schema::Table *table = Schema::findTable(u"SCHUELER");
    QJsonArray columns;
    QJsonArray row;
    for (const Schema::Column &c : table->columns) {
        const QString type = ExchangeArchive::typeName(c);
        columns.append(QJsonObject {{u"name"_s, c.name}, {u"type"_s, type}});
        row.append(type == u"integer"    ? QJsonValue(1)
                       : type == u"date" ? QJsonValue(u"2012-03-07"_s)
                                         : QJsonValue(u"x"_s));
    }
    return {{u"table"_s, table->name}, {u"columns"_s, columns}, {u"rows"_s, QJsonArray {row}}};
}

// QJsonArray hands out copies, so the changed cell has to be put back level by level: into the
// row, the row into the rows, the rows into the file. The file must have a first row.
void setCell(QJsonObject &file, const QString &column, const QJsonValue &value)
{
    QJsonArray rows = file.value(u"rows").toArray();
    QJsonArray row = rows.at(0).toArray();
    row[Schema::findTable(u"SCHUELER")->indexOf(column)] = value;
    rows[0] = row;
    file[u"rows"_s] = rows;
}

// Changes the column list only. A case that adds or removes a column and wants the row to keep
// fitting has to call editRow() as well.
void editColumns(QJsonObject &file, const std::function<void(QJsonArray &)> &edit)
{
    QJsonArray columns = file.value(u"columns").toArray();
    edit(columns);
    file[u"columns"_s] = columns;
}

// Works on the first row and leaves the columns alone, so used by itself it makes a row whose
// length no longer fits.
void editRow(QJsonObject &file, const std::function<void(QJsonArray &)> &edit)
{
    QJsonArray rows = file.value(u"rows").toArray();
    QJsonArray row = rows.at(0).toArray();
    edit(row);
    rows[0] = row;
    file[u"rows"_s] = rows;
}

// The content comes from a function, so the schema is consulted when the test runs and not while
// static objects are being set up. The reported text is only a part of the expected message.
struct BadFile
{
    const char *what;
    std::function<QByteArray()> make;
    const char16_t *reported;
};

// QJsonObject keeps its keys sorted, so files written here have columns, rows and table in that
// order. The case with the rows in front therefore has to be spelled out as raw text.
QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson();
}

// Each case spoils one thing and names the words of the message for it, so that a refusal for some
// other reason does not count as a pass.
const BadFile BAD_FILES[] = {
    {"no JSON", [] { return QByteArray("{\"table\": \"SCHUELER\", "); }, u"kein gültiges JSON"},
    {"an array", [] { return QByteArray("[]"); }, u"kein JSON-Objekt"},
    {"another table",
     [] {
         auto f = studentFile();
         f[u"table"_s] = u"STAMMDATEN"_s;
         return json(f);
     },
     u"STAMMDATEN"},
    {"one column more",
     [] {
         // Column list and row grow together to 45, so the row fits its own file and only the
         // comparison with the 44 columns of the schema can fail.
         auto f = studentFile();
         editColumns(f, [](QJsonArray &c) { c.append(QJsonObject {{u"name"_s, u"EXTRA"_s}, {u"type"_s, u"text"_s}}); });
         editRow(f, [](QJsonArray &r) { r.append(u"x"_s); });
         return json(f);
     },
     u"45 Spalten statt 44"},
    {"one column less",
     [] {
         // The mirror image: 43 columns with 43 values.
         auto f = studentFile();
         editColumns(f, [](QJsonArray &c) { c.removeLast(); });
         editRow(f, [](QJsonArray &r) { r.removeLast(); });
         return json(f);
     },
     u"43 Spalten statt 44"},
    {"a renamed column",
     [] {
         auto f = studentFile();
         // Index 2 is reported as column 3, since the message counts from one.
         editColumns(f, [](QJsonArray &c) { c[2] = QJsonObject {{u"name"_s, u"RUFNAME"_s}, {u"type"_s, u"text"_s}}; });
         return json(f);
     },
     u"Spalte 3 heißt \"RUFNAME\" statt \"VORNAME\""},
    {"a column of another type",
     [] {
         auto f = studentFile();
         // The name at index 4 is right, so only the type can be the reason.
         editColumns(f, [](QJsonArray &c) {
             c[4] = QJsonObject {{u"name"_s, u"GEBURTSDATUM"_s}, {u"type"_s, u"text"_s}};
         });
         return json(f);
     },
     u"GEBURTSDATUM hat den Typ \"text\" statt \"date\""},
    {"text where a number belongs",
     [] {
         auto f = studentFile();
         // A string of digits is not converted; the cell has to be a JSON number.
         setCell(f, u"ARCHIVIERT"_s, u"0"_s);
         return json(f);
     },
     u"Spalte ARCHIVIERT: ganze Zahl"},
    {"a fraction",
     [] {
         auto f = studentFile();
         // JSON knows a single kind of number, so a fraction gets past the parser and has to be
         // caught against the column type.
         setCell(f, u"ID"_s, 1.5);
         return json(f);
     },
     u"Spalte ID: ganze Zahl"},
    {"a number beyond SMALLINT",
     [] {
         auto f = studentFile();
         // SMALLINT ends at 32767. The value would fit an ordinary integer, so the limit of this
         // column has to be known.
         setCell(f, u"PARAGRAPH15"_s, 40000);
         return json(f);
     },
     u"PARAGRAPH15: ganze Zahl"},
    {"a number where text belongs",
     [] {
         auto f = studentFile();
         setCell(f, u"NAME"_s, 5);
         return json(f);
     },
     u"Spalte NAME: Text erwartet"},
    {"an impossible date",
     [] {
         auto f = studentFile();
         // Has the right form, but February has no 30th day, so checking the pattern alone would
         // let it through.
         setCell(f, u"GEBURTSDATUM"_s, u"2012-02-30"_s);
         return json(f);
     },
     u"Datum"},
    {"a German date",
     [] {
         auto f = studentFile();
         setCell(f, u"GEBURTSDATUM"_s, u"07.03.2012"_s);
         return json(f);
     },
     u"Datum"},
    {"a short row",
     [] {
         auto f = studentFile();
         // The column list keeps its 44 entries, so the error lies in the row. Rows are counted
         // from one in the message.
         editRow(f, [](QJsonArray &r) { r.removeLast(); });
         return json(f);
     },
     u"Zeile 1 hat nicht 44 Werte"},
    {"a long row",
     [] {
         auto f = studentFile();
         editRow(f, [](QJsonArray &r) { r.append(1); });
         return json(f);
     },
     u"Zeile 1 hat nicht 44 Werte"},
    {"rows missing",
     [] {
         auto f = studentFile();
         f.remove(u"rows"_s);
         return json(f);
     },
     u"die Zeilen fehlen"},
    {"rows before the columns", [] { return QByteArray(R"({"table": "SCHUELER", "rows": [], "columns": []})"); },
     u"die Zeilen stehen vor den Spalten"},
    {"a key twice",
     [] {
         // QJsonObject cannot hold a key twice, so the second one is put in front of the last
         // brace as text. It repeats the correct table name, which leaves the repetition as the
         // only error.
         QByteArray file = json(studentFile());
         return file.insert(file.lastIndexOf('}'), QByteArray(R"(, "table": "SCHUELER")"));
     },
     u"\"table\" steht mehrmals"},
    {"bytes that are no UTF-8",
     [] {
         // ß is c3 9f in UTF-8. The byte ff that replaces it cannot occur in UTF-8 at all.
         auto f = studentFile();
         setCell(f, u"NAME"_s, u"Weiß"_s);
         return json(f).replace("Wei\xc3\x9f", "Wei\xff");
     },
     u"kein gültiges JSON"},
    {"something after the object", [] { return json(studentFile()) + "{}"; }, u"kein gültiges JSON"},
};

TEST(ExchangeTableFile, aFileThatDoesNotFitItsTableIsRefusedWithTheReason)
{
    // The unspoilt file has to be accepted first. Otherwise the refusals below could come from a
    // mistake in studentFile() and would prove nothing about the cases.
    const Schema::Table *table = Schema::findTable(u"SCHUELER");
    const Outcome<QList<QVariantList>> rows = ExchangeArchive::readTableFile(json(studentFile()), *table);
    ASSERT_TRUE(testsupport::succeeded(rows));
    ASSERT_EQ(rows->size(), 1);

    for (const BadFile &bad : BAD_FILES) {
        SCOPED_TRACE(bad.what);
        // The message is checked along with the refusal, since the user learns from it what is
        // wrong with the file.
        const Outcome<QList<QVariantList>> refused = ExchangeArchive::readTableFile(bad.make(), *table);
        EXPECT_FALSE(refused);
        EXPECT_TRUE(refused.text().contains(QString::fromUtf16(bad.reported))) << refused.text().toStdString();
    }
}

TEST(ExchangeTableFile, valuesComeBackReadyToBind)
{
    const Schema::Table *table = Schema::findTable(u"UMFELD");
    QJsonArray columns;
    // Column names are written in lower case, and so is the table name below: both must be matched
    // to the schema without regard to case.
    for (const Schema::Column &c : table->columns)
        columns.append(QJsonObject {{u"name"_s, c.name.toLower()}, {u"type"_s, ExchangeArchive::typeName(c)}});
    // Covers the first four columns by hand: a number, a NULL, a text and a binary value.
    QJsonArray row {7, QJsonValue::Null, u"2021/22-1"_s, QString::fromLatin1(QByteArray("\x00\xff", 2).toBase64())};
    // The binary blobs of the older layout, then the text blobs.
    while (row.size() < columns.size())
        row.append(ExchangeArchive::typeName(table->columns.at(row.size())) == u"binary" ? u"AQI="_s : u"Text ä"_s);
    const QJsonObject file {{u"table"_s, u"umfeld"_s}, {u"columns"_s, columns}, {u"rows"_s, QJsonArray {row}}};

    const Outcome<QList<QVariantList>> read = ExchangeArchive::readTableFile(json(file), *table);
    ASSERT_TRUE(testsupport::succeeded(read));
    const QList<QVariantList> &rows = read.value();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QVariant(7));
    EXPECT_TRUE(rows[0][1].isNull());
    EXPECT_EQ(rows[0][2], QVariant(u"2021/22-1"_s));
    // Binary columns come back decoded, not as Base64 text, so they can be bound directly. The
    // filler "AQI=" in the next column accordingly becomes the bytes 01 02.
    EXPECT_EQ(rows[0][3], QVariant(QByteArray("\x00\xff", 2)));
    EXPECT_EQ(rows[0][4], QVariant(QByteArray("\x01\x02", 2)));
    EXPECT_EQ(rows[0].last(), QVariant(u"Text ä"_s));
}

// Packs four near misses, namely a parent path, an absolute path, a subfolder and a different
// case, beside one exact name. Asking for SCHUELER.json must match none of them.
TEST_F(ExchangeArchiveTest, readerFindsOnlyEntriesOfExactlyTheNameAskedFor)
{
    ASSERT_TRUE(folder.writeFile(u"data.json"_s, "{}"));
    const QString archive = folder.file(u"names.zfdb"_s);
    const QString absolute = folder.file(u"elsewhere/SCHUELER.json"_s);
    ASSERT_TRUE(testsupport::succeeded(ExchangeArchive::pack(archive,
                                                             {{u"../SCHUELER.json"_s, folder.file(u"data.json"_s)},
                                                              {absolute, folder.file(u"data.json"_s)},
                                                              {u"sub/SCHUELER.json"_s, folder.file(u"data.json"_s)},
                                                              {u"schueler.JSON"_s, folder.file(u"data.json"_s)},
                                                              {u"LEBENSLAUF.json"_s, folder.file(u"data.json"_s)}},
                                                             PASSWORD.toLatin1())));

    ExchangeArchive::Reader reader;
    ASSERT_TRUE(testsupport::succeeded(reader.open(archive, PASSWORD.toLatin1())));
    const Outcome<std::optional<QByteArray>> missing = reader.read(u"SCHUELER.json"_s);
    // An absent entry is a successful read with an empty optional. Only damage or a wrong password
    // is a failure, so callers can tell the two apart.
    ASSERT_TRUE(testsupport::succeeded(missing));
    EXPECT_FALSE(missing.value());
    const Outcome<std::optional<QByteArray>> found = reader.read(u"LEBENSLAUF.json"_s);
    ASSERT_TRUE(testsupport::succeeded(found));
    EXPECT_EQ(found.value(), std::optional<QByteArray>(QByteArray("{}")));
    // The entry named by an absolute path must not have appeared on disk at that place.
    EXPECT_FALSE(QFile::exists(absolute));
}

TEST_F(ExchangeArchiveTest, damagedArchivesAndWrongPasswordsAreReportedNotRead)
{
    const QString archive = exportOne(addStudent());
    QFile original(archive);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // The first entry's data follow its local header (name and extra field of the lengths
    // at offsets 26 and 28) and the 12 bytes of the encryption header.
    const auto word = [&](int at) { return int(uchar(bytes.at(at))) | int(uchar(bytes.at(at + 1))) << 8; };
    // 30 bytes is the fixed part of a zip local header. With a name of 11 bytes and no extra
    // field, for example, the data would start at 30 + 11 + 0 + 12 = 53.
    const int dataStart = 30 + word(26) + word(28) + 12;

    struct Case
    {
        const char *what;
        QByteArray content;
        QByteArray password;
        // Tells where the error is expected: false if open() already refuses the file, true if
        // only reading an entry shows it.
        bool opens;
        const char16_t *reported;
    };
    QByteArray flipped = bytes;
    // XOR with a value other than zero is sure to change the byte. The headers and the encryption
    // header stay intact, so the archive opens with the right password and the damage is noticed
    // only in the data.
    flipped[dataStart + 2] = char(flipped.at(dataStart + 2) ^ 0x55);
    // A zip file keeps its directory at the end, so half a file has lost it and is refused like
    // one that is no archive at all.
    const Case cases[] = {
        {"empty file", QByteArray(), PASSWORD.toLatin1(), false, u"keine Zip-Datei"},
        {"no zip", QByteArray("Das ist kein Archiv, nur Text."), PASSWORD.toLatin1(), false, u"keine Zip-Datei"},
        {"cut in half", bytes.left(bytes.size() / 2), PASSWORD.toLatin1(), false, u"keine Zip-Datei"},
        {"wrong password", bytes, QByteArray("mondx2b7"), true, u"Archivpasswort passt nicht"},
        {"damaged data", flipped, PASSWORD.toLatin1(), true, u"beschädigt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder.writeFile(u"bad.zfdb"_s, c.content));
        ExchangeArchive::Reader reader;
        const Outcome<> opened = reader.open(folder.file(u"bad.zfdb"_s), c.password);
        EXPECT_EQ(opened.ok(), c.opens) << opened.text().toStdString();
        QString error = opened.text();
        if (c.opens) {
            // The version entry is the first in the archive, and so the one whose data was changed
            // above.
            const Outcome<std::optional<QByteArray>> read = reader.read(ExchangeArchive::VERSION_ENTRY);
            EXPECT_FALSE(read);
            error = read.text();
        }
        EXPECT_TRUE(error.contains(QString::fromUtf16(c.reported))) << error.toStdString();
    }
}

// Text that JSON must escape, in the 8-bit character set of the older text blobs, and with
// text beyond it and beyond the 16-bit plane.
const QString AWKWARD_LATIN1 = u"Zitat \" Backslash \\ Tab \t CR \r LF \n Steuer \x01\x1f Ende ßä /"_s;
// Built from the constant above it, which works because objects in one source file are initialised
// in the order of their definition. The euro sign takes one UTF-16 unit, the emoji two.
const QString AWKWARD_UNICODE = AWKWARD_LATIN1 + u" €😀"_s;

TEST_F(ExchangeArchiveTest, largeTablesOpenWithUnzipAnd7zAsTheProgramReadsThem)
{
    // Enough students that the large tables run through many pieces of the stream.
    QSqlDatabase connection = db.database();
    connection.transaction();
    QSqlQuery fill(connection);
    // A single Firebird block inserts 1200 students with one UMFELD row each. MOD(i, 7) / 6 is an
    // integer division: it gives 1 for remainder 6 and otherwise 0, so every seventh student is
    // archived. The text goes straight to exec(), because prepare() would take ":i" for a
    // placeholder.
    ASSERT_TRUE(fill.exec(u"EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE id INTEGER; BEGIN "
                          u"WHILE (:i < 1200) DO BEGIN "
                          u"INSERT INTO SCHUELER (HASHWERT, VORNAME, NAME, GEBURTSDATUM, ARCHIVIERT) "
                          u"VALUES ('h' || :i, 'Vorname ' || :i, 'Name ' || :i, DATEADD(:i DAY TO DATE '2010-01-01'), "
                          u"MOD(:i, 7) / 6) RETURNING ID INTO :id; "
                          u"INSERT INTO UMFELD (SCHUELER_ID, SCHULJAHR, FAMILIE2) VALUES (:id, '2021/22-1', "
                          u"'Familie ' || :i || ' mit einem Text, der länger ist als eine kurze Zeile'); "
                          u"i = :i + 1; END END"_s))
        << fill.lastError().text().toStdString();
    fill.finish();
    ASSERT_TRUE(connection.commit());
    // Comes after the bulk rows and so gets the highest ID, which is why this student is expected
    // at the end of the table later on.
    const int awkward = db.exec(u"insert into SCHUELER (HASHWERT, VORNAME, NAME, GEBURTSDATUM, ARCHIVIERT) "
                                u"values ('x', ?, ?, ?, 0) returning ID"_s,
                                {u"J\"ö\\r\tg😀"_s, u"Weiß"_s, QDate(2012, 3, 7)})
                            .toInt();
    // FAMILIE2 gets the text limited to the 8-bit set, ENTWICKLUNGSVERLAUF below the one that goes
    // beyond it.
    db.exec(u"insert into UMFELD (SCHUELER_ID, SCHULJAHR, FAMILIE, FAMILIE2) values (?, ?, ?, ?)"_s,
            {awkward, u"2021/22-2"_s, QByteArray("\x00\x01\xff", 3), AWKWARD_LATIN1});
    db.exec(u"insert into KONFLIKT (SCHUELER_ID, SCHULJAHR, ENTWICKLUNGSVERLAUF) values (?, ?, ?)"_s,
            {awkward, u"2021/22-2"_s, AWKWARD_UNICODE});

    QList<std::pair<int, int>> progress;
    const QString archive = folder.file(u"alle.zfdb"_s);
    // The ID 0 asks for all students who are not archived, instead of a single one.
    const Outcome<StudentExchange::ExportResult> exported =
        StudentExchange::Export_Schueler(db.database(), 0, archive, PASSWORD, [&](qint64 done, qint64 total) {
            progress.append({int(done), int(total)});
            return true;
        });
    ASSERT_TRUE(testsupport::succeeded(exported));
    ASSERT_EQ(exported.value(), StudentExchange::ExportResult::Exported);
    // Progress comes once per step, counting from 1 up to the total, which is the number of tables
    // plus one and stays the same throughout.
    ASSERT_EQ(progress.size(), Schema::DATENBANKMAX + 1);
    for (qsizetype i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress.at(i), std::make_pair(int(i) + 1, Schema::DATENBANKMAX + 1));

    const QString byUnzip = folder.file(u"unzip"_s);
    const QString by7z = folder.file(u"7z"_s);
    ASSERT_EQ(run(u"unzip"_s, {u"-q"_s, u"-P"_s, PASSWORD, archive, u"-d"_s, byUnzip}), 0);
    ASSERT_EQ(run(u"7z"_s, {u"x"_s, u"-y"_s, u"-p"_s + PASSWORD, u"-o"_s + by7z, archive}), 0);
    const QMap<QString, QByteArray> unzipped = filesBelow(byUnzip);
    EXPECT_EQ(unzipped.size(), Schema::DATENBANKMAX + 1);
    EXPECT_EQ(unzipped, filesBelow(by7z));
    // Makes sure that the data really fill several chunks. With smaller files the joins between
    // chunks would go untested and the comparisons below would say little.
    ASSERT_GT(unzipped.value(u"SCHUELER.json"_s).size(), 3 * ExchangeArchive::TableFileWriter::CHUNK_SIZE);
    ASSERT_GT(unzipped.value(u"UMFELD.json"_s).size(), 2 * ExchangeArchive::TableFileWriter::CHUNK_SIZE);

    ExchangeArchive::Reader reader;
    ASSERT_TRUE(testsupport::succeeded(reader.open(archive, PASSWORD.toLatin1())));
    for (std::u16string_view name : Schema::SDATENBANKEN) {
        const Schema::Table &table = *Schema::findTable(str(name));
        SCOPED_TRACE(table.name.toStdString());
        const Outcome<std::optional<QByteArray>> entry = reader.read(ExchangeArchive::tableEntryName(str(name)));
        ASSERT_TRUE(testsupport::succeeded(entry));
        ASSERT_TRUE(entry.value());
        const QByteArray &bytes = *entry.value();
        // The program's reader and unzip must agree byte for byte before the content is parsed.
        EXPECT_EQ(bytes, unzipped.value(ExchangeArchive::tableEntryName(str(name))));
        const Outcome<QList<QVariantList>> read = ExchangeArchive::readTableFile(bytes, table);
        ASSERT_TRUE(testsupport::succeeded(read));
        const QList<QVariantList> &rows = read.value();
        const bool students = table.name == u"SCHUELER";
        // The expected number comes from the database: for the students by their own flag, for the
        // other tables by the flag of the student each row belongs to.
        EXPECT_EQ(rows.size(),
                  db.count(table.name,
                           students ? u"ARCHIVIERT = 0"_s
                                    : u"SCHUELER_ID IN (SELECT ID FROM SCHUELER "
                                      u"WHERE ARCHIVIERT = 0)"_s));
        // The first column has to rise strictly, so a row repeated or moved at a chunk boundary
        // would be noticed.
        for (qsizetype r = 1; r < rows.size(); ++r)
            ASSERT_LT(rows.at(r - 1).at(0).toInt(), rows.at(r).at(0).toInt());
        if (students) {
            // 1200 / 7 is 171 in integers, and the remainders 6 up to number 1196 are just as
            // many. That leaves 1029 bulk students, plus the awkward one: 1030.
            EXPECT_EQ(rows.size(), 1200 - 1200 / 7 + 1);
            EXPECT_EQ(rows.last().at(0), QVariant(awkward));
            EXPECT_EQ(rows.last().at(2), QVariant(u"J\"ö\\r\tg😀"_s));
            EXPECT_EQ(rows.last().at(4), QVariant(QDate(2012, 3, 7)));
        }
        if (table.name == u"UMFELD") {
            EXPECT_EQ(rows.last().at(1), QVariant(awkward));
            EXPECT_EQ(rows.last().at(table.indexOf(u"FAMILIE")), QVariant(QByteArray("\x00\x01\xff", 3)));
            EXPECT_EQ(rows.last().at(table.indexOf(u"FAMILIE2")), QVariant(AWKWARD_LATIN1));
            // The bulk insert did not set this blob, so the first row must give NULL and not an
            // empty array.
            EXPECT_TRUE(rows.first().at(table.indexOf(u"FAMILIE")).isNull());
        }
        if (table.name == u"KONFLIKT") {
            // Only the awkward student has a row in this table.
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows.last().at(table.indexOf(u"ENTWICKLUNGSVERLAUF")), QVariant(AWKWARD_UNICODE));
        }
    }
}

// The names in folder, hidden ones too.
QStringList namesIn(const QString &folder)
{
    // Listing hidden files as well matters for the test below, where a temporary file left behind
    // must not go unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_F(ExchangeArchiveTest, aFailureHalfWayThroughLeavesTheTargetAsItWas)
{
    // Bytes that do not compress, so that the archive has grown well past its first entry.
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(QRandomGenerator::global()->bounded(256));
    // Runs once with an archive to preserve and once with an empty folder, where the failure must
    // not leave a file at all.
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "an archive at the target" : "nothing at the target");
        // A new folder for each round, so that its listing shows only what this round has left.
        const TempFolder into;
        const QString target = into.file(u"ziel.zfdb"_s);
        if (existing) {
            ASSERT_TRUE(into.writeFile(u"ziel.zfdb"_s, "das alte Archiv"));
        }
        // One counter serves both sources. A delivers four blocks and ends with an empty one on
        // the fifth call; B delivers three more, with the counter at 5, 6 and 7, and fails on the
        // ninth call. By then 1792 KiB have gone through.
        int pieces = 0;
        const Outcome<> packed = ExchangeArchive::pack(
            target,
            {{u"A.json"_s, {}, [&] { return Outcome<QByteArray>(pieces++ < 4 ? noise : QByteArray()); }},
             {u"B.json"_s,
              {},
              [&] {
                  if (pieces++ < 8)
                      return Outcome<QByteArray>(noise);
                  return Outcome<QByteArray>::failure(u"Zeile 7 kann nicht gelesen werden"_s);
              }}},
            PASSWORD.toLatin1());
        EXPECT_FALSE(packed);
        // Nine calls also mean that pack() asked for nothing more after the failure.
        EXPECT_EQ(pieces, 9);
        EXPECT_EQ(packed.text(), u"Zeile 7 kann nicht gelesen werden"_s);
        EXPECT_EQ(namesIn(into.path()), existing ? QStringList {u"ziel.zfdb"_s} : QStringList {});
        if (existing) {
            EXPECT_EQ(into.readFile(u"ziel.zfdb"_s), QByteArray("das alte Archiv"));
        }
    }

    // The export of a database whose last table lacks a column fails only at that table.
    const int id = addStudent();
    // Taking the last table lets the export get through the others first, so it fails late, with
    // most of the work already done.
    const Schema::Table &last = *Schema::findTable(str(Schema::SDATENBANKEN.back()));
    // Has to follow the insertion of the student and comes before the export, which still expects
    // the column according to the schema.
    db.exec(u"ALTER TABLE %1 DROP %2"_s.arg(last.name, last.columns.last().name));
    ASSERT_TRUE(folder.writeFile(u"ziel.zfdb"_s, "das alte Archiv"));
    QList<int> done;
    const Outcome<StudentExchange::ExportResult> exported = StudentExchange::Export_Schueler(
        db.database(), id, folder.file(u"ziel.zfdb"_s), PASSWORD, [&](qint64 step, qint64) {
            done.append(int(step));
            return true;
        });
    EXPECT_FALSE(exported);
    EXPECT_TRUE(exported.text().contains(last.columns.last().name)) << exported.text().toStdString();
    // A complete export reports DATENBANKMAX + 1 steps. The failing table and the step after it
    // are missing here, which leaves DATENBANKMAX - 1.
    EXPECT_EQ(done.size(), Schema::DATENBANKMAX - 1);
    // The old archive must be the only file in the folder, with its content unchanged, so no
    // partly written file may remain beside it.
    EXPECT_EQ(namesIn(folder.path()), QStringList {u"ziel.zfdb"_s});
    EXPECT_EQ(folder.readFile(u"ziel.zfdb"_s), QByteArray("das alte Archiv"));
}

} // namespace
