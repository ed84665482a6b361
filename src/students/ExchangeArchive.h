#pragma once

#include "data/Schema.h"
#include "students/TableFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

// The exchange archive ".zfdb" that carries students from one installation to another: a zip
// archive whose entries all lie in its root and are encrypted with the traditional PKWARE
// method, holding "version.txt" (one line, the version text of the writing program) and one
// table file per student table (TableFile.h), named by the table and ".json". Here: the zip
// container, written and read by libzip.
namespace ExchangeArchive {

inline const QString VERSION_ENTRY = QStringLiteral("version.txt");

// Gives the bytes of an entry a piece at a time: the next piece, an empty one at the end. A
// failure with a German text when the bytes cannot be made.
using Producer = std::function<Outcome<QByteArray>()>;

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
// was and the failure is the failing producer's or a German text.
Outcome<> pack(const QString &zipPath, const QList<Entry> &entries, const QByteArray &password);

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

    // Opens the archive at path. A failure with a German text when the file cannot be read,
    // is no (undamaged) zip archive, or holds two entries of the same name (which of them a
    // reader takes differs between zip tools).
    Outcome<> open(const QString &path, const QByteArray &password);

    // Reads the entry called exactly name into memory; nothing when there is none. A failure
    // with a German text when it cannot be read (wrong password, damaged data, entry larger
    // than maxSize).
    Outcome<std::optional<QByteArray>> read(const QString &name, qint64 maxSize = MAX_ENTRY_SIZE) const;

    // The size the archive states for the inflated entry called exactly name; -1 when there
    // is none. Only a hint: the reading counts the bytes it really gets.
    qint64 statedSize(const QString &name) const;

    // Streams the table file called exactly name through readTableStream (Missing when there
    // is none). Before each block of inflated bytes goes to the parser, advance (if given)
    // learns its size; false stops the reading with Stopped.
    Outcome<TableResult> readTable(const QString &name, const Schema::Table &table, const Limits &limits,
                                   const RowSink &sink, const std::function<bool(qint64 bytes)> &advance) const;

    // The largest entry that read() takes into memory; a larger one counts as damaged.
    static constexpr qint64 MAX_ENTRY_SIZE = qint64(1) << 20;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ExchangeArchive
