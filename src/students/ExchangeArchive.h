#pragma once

#include "data/Schema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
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

// The table file of table, made a piece at a time from rows while they are read, so that an
// archive entry can take it in as it grows. rows is an executed query whose columns are exactly
// the table's columns in the table's order; it may already stand on its first row. The query
// must outlive the writer.
class TableFileWriter
{
public:
    TableFileWriter(const Schema::Table &table, QSqlQuery &rows);

    // Replaces *chunk with the next piece of the file, whole rows of about CHUNK_SIZE bytes;
    // an empty chunk when the file is complete. False with the database's text when a row
    // cannot be read.
    bool next(QByteArray *chunk, QString *error);

    // The rows written so far.
    qsizetype rowCount() const { return m_count; }

    static constexpr qsizetype CHUNK_SIZE = 64 * 1024;

private:
    enum class State { Head, Rows, Done };

    void appendRow(QByteArray *out) const;

    QSqlQuery &m_rows;
    QList<int> m_kinds;
    QByteArray m_head;
    State m_state = State::Head;
    bool m_onFirstRow = false;
    qsizetype m_count = 0;
};

// Reads a table file for the receiving table. The file must name that table and list
// exactly its columns, in its order (names in any letter case), with their types; every
// row must have one value per column, each of the column's type. The values come back
// ready to bind: int, QString, QDate, QByteArray, or a null QVariant. On any difference
// returns false with a German text (without the table name) and no rows.
bool readTableFile(const QByteArray &json, const Schema::Table &table, QList<QVariantList> *rows, QString *error);

// Gives the bytes of an entry a piece at a time: replaces *chunk with the next piece, with an
// empty one at the end. False with a German text when the bytes cannot be made.
using Producer = std::function<bool(QByteArray *chunk, QString *error)>;

// One entry to be packed under its name inside the archive: the bytes of produce when it is
// set, otherwise those of file.
struct Entry
{
    QString name;
    QString file;
    Producer produce = {};
};

// The deflate level of every entry, the level the zip tool takes by default.
inline constexpr int COMPRESSION_LEVEL = 6;

// Writes a new archive to zipPath with the entries in the given order, every one encrypted
// with password (Windows-1252 bytes). The producers are called in entry order while the
// archive is written. The archive is written to a temporary file beside zipPath that
// replaces an existing file there only when it is complete: on failure zipPath stays as it
// was and false comes back with the failing producer's text or a German text.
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
