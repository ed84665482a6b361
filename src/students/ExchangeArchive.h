#pragma once

#include "data/Schema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QSqlQuery;

// The exchange archive ".zfdb" that carries students from one installation to another: a zip
// archive whose entries all lie in its root and are encrypted with the traditional PKWARE
// method, holding "version.txt" (one line, the version text of the writing program) and one
// table file per student table, named by the table and ".json".
//
// A table file is UTF-8 JSON, one object:
//
//   {"table": "SCHUELER",
//    "columns": [{"name": "ID", "type": "integer"}, {"name": "HASHWERT", "type": "text"}, ...],
//    "rows": [
//   [12, "1a2b3c4d", "Anna", "Beispiel", "2012-03-07", ..., null],
//   [15, ...]
//   ]}
//
// "columns" lists every column of the table in the table's order. "type" is one of
//   "integer"  a JSON number without fraction (INTEGER, SMALLINT and their domains),
//   "text"     a JSON string (VARCHAR columns and text blobs),
//   "date"     a JSON string yyyy-MM-dd,
//   "binary"   a JSON string holding the bytes in Base64 (binary blobs).
// "rows" holds one array per row with one value per column in column order, ordered by ID;
// null is SQL NULL in every type. Nothing else is read from the file.
namespace ExchangeArchive {

inline const QString VERSION_ENTRY = QStringLiteral("version.txt");

// The entry name of a table: the table's name as the student table list spells it + ".json".
QString tableEntryName(const QString &table);

// The JSON type of a column ("integer", "text", "date", "binary").
QString typeName(const Schema::Column &column);

// Writes the table file of table to path from rows, a query whose columns are exactly the
// table's columns in the table's order; *rowCount (if given) receives the number of rows.
// False with a German text on a write or read failure.
bool writeTableFile(const Schema::Table &table, QSqlQuery &rows, const QString &path, QString *error,
                    qsizetype *rowCount = nullptr);

// Reads a table file for the receiving table. The file must name that table and list
// exactly its columns, in its order (names in any letter case), with their types; every
// row must have one value per column, each of the column's type. The values come back
// ready to bind: int, QString, QDate, QByteArray, or a null QVariant. On any difference
// returns false with a German text (without the table name) and no rows.
bool readTableFile(const QByteArray &json, const Schema::Table &table, QList<QVariantList> *rows, QString *error);

// One file to be packed, under its name inside the archive.
struct Entry
{
    QString name;
    QString file;
};

// Writes a new archive to zipPath with the entries in the given order, every one encrypted
// with password (Windows-1252 bytes). An existing file at zipPath is replaced. False with a
// German text on failure; a half-written archive is removed.
bool pack(const QString &zipPath, const QList<Entry> &entries, const QByteArray &password, QString *error);

// Reads single entries of an archive by their exact name, into memory only: nothing of the
// archive is ever written to disk, so entry names with folders, ".." or absolute paths can do
// no harm; an entry is found only by the name asked for.
class Reader
{
public:
    Reader();
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Opens the archive at path. False with a German text when the file cannot be read or
    // is no (undamaged) zip archive.
    bool open(const QString &path, const QByteArray &password, QString *error);

    enum class Result { Read, Missing, Failed };
    // Reads the entry called exactly name. Missing when there is none; Failed with a German
    // text (wrong password, damaged data, entry too large) otherwise.
    Result read(const QString &name, QByteArray *data, QString *error) const;

    // The largest entry that is read into memory; a larger one counts as damaged.
    static constexpr qint64 MAX_ENTRY_SIZE = qint64(1) << 30;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ExchangeArchive
