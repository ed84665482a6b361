#pragma once

#include "base/Outcome.h"
#include "data/Schema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <limits>

class QSqlQuery;

// The table file of the exchange archive (see ExchangeArchive.h): one student table as
// JSON, written a piece at a time from a query and read back as a stream.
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

    // The next piece of the file, whole rows of about CHUNK_SIZE bytes; an empty piece when
    // the file is complete. A failure with the database's text when a row cannot be read.
    Outcome<QByteArray> next();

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

// The bounds of one table file. Every value is at most MAX_VALUE_SIZE bytes of JSON, every
// row at most MAX_ROW_SIZE; the file may hold at most maxRows rows and at most
// maxBytes + bytesPerRow * (rows read so far) bytes, so that a file out of proportion to the
// students it carries is refused while it is read, before it costs time or memory.
struct Limits
{
    qint64 maxRows = std::numeric_limits<qint64>::max();
    qint64 maxBytes = std::numeric_limits<qint64>::max();
    qint64 bytesPerRow = 0;
};

inline constexpr qint64 MAX_VALUE_SIZE = qint64(8) << 20;
// The most JSON one row may take: with one value at a time, what bounds the memory of a read.
inline constexpr qint64 MAX_ROW_SIZE = qint64(16) << 20;

// Gives the next bytes of a table file into buffer (at most size): their count, 0 at the end,
// -1 on a read failure.
using ByteSource = std::function<qint64(char *buffer, qint64 size)>;

// Takes one checked row of a table file; the list is valid during the call only. False
// stops the reading; the reason is the receiver's own.
using RowSink = std::function<bool(const QVariantList &row)>;

// How a reading of a table file ended when it did not fail. It fails when the bytes cannot
// be read (damaged archive, wrong password: "kann nicht gelesen werden: " and why) or the
// file does not fit the table or breaks its limits ("passt nicht zu dieser Datenbank: " and
// how).
enum class TableResult {
    Read, // every row went to the sink
    Missing, // no entry of that name (Reader only)
    Stopped, // the sink or the progress call said stop
};

// Reads a table file for the receiving table as a stream: the file must name that table and
// list exactly its columns, in its order (names in any letter case), with their types, before
// its rows; every row must have one value per column, each of the column's type. Each row goes
// to sink as soon as it is read, with values ready to bind: int, QString, QDate, QByteArray,
// or a null QVariant. Memory does not grow with the file: one row and one read buffer at a
// time. On a difference the result is a failure with a German text (without the table name);
// rows before it have already gone to the sink.
Outcome<TableResult> readTableStream(const ByteSource &source, const Schema::Table &table, const Limits &limits,
                                     const RowSink &sink);

// readTableStream over bytes in memory, collecting the rows; a failure, with no rows, when
// the file does not fit.
Outcome<QList<QVariantList>> readTableFile(const QByteArray &json, const Schema::Table &table);

} // namespace ExchangeArchive
