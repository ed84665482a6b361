/*
 * Writes and reads password-protected zip archives through libzip. pack turns each entry into a
 * libzip source, either a file on disk or a producer served by readStream, and the contents are
 * pulled when zip_close runs. Reader::open maps an archive and refuses repeated names; after that
 * entries are looked up by name, read returning one whole in memory and readTable streaming it
 * through readTableStream. A Reader without an open archive treats entries as missing.
 */
#include "students/ExchangeArchive.h"

#include "base/ErrorText.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace ExchangeArchive {

namespace {

// libzip's error codes in the words of this program.
QString zipErrorText(int code, const QString &fallback)
{
    // A code without its own case uses fallback, so callers that pass a listed code may leave
    // fallback empty.
    switch (code) {
    case ZIP_ER_NOZIP:
        return u"keine Zip-Datei"_s;
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return u"das Archiv ist unvollständig oder beschädigt"_s;
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
        // The password check of the traditional encryption lets one wrong password in 256
        // through; the data then fail like damaged ones.
        return u"die Daten sind beschädigt oder das Archivpasswort passt nicht"_s;
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
        return u"das Archivpasswort passt nicht"_s;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return u"das Verfahren der Datei wird nicht unterstützt"_s;
    case ZIP_ER_MEMORY:
        return u"zu wenig Arbeitsspeicher"_s;
    default:
        return ErrorText::explained(fallback);
    }
}

// The text from zip_error_strerror belongs to error. It is copied into the result, so callers may
// finish error afterwards.
QString zipErrorText(zip_error_t *error)
{
    return zipErrorText(zip_error_code_zip(error), QString::fromLocal8Bit(zip_error_strerror(error)));
}

// libzip takes file names as UTF-8 on Windows and as the system's 8-bit names elsewhere.
QByteArray zipFileName(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

// An entry fed by a producer while libzip compresses and encrypts it.
struct Stream
{
    Stream(const Producer *produce, time_t mtime)
        : produce(produce)
        , mtime(mtime)
    {
        zip_error_init(&error);
    }
    ~Stream() { zip_error_fini(&error); }
    // libzip keeps the address of this object as userdata, so it must not be copied or moved. The
    // std::list in pack keeps addresses stable while it grows.
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    // Borrowed from the Entry given to pack, whose list must outlive the writing.
    const Producer *produce;
    time_t mtime;
    // The producer's latest bytes, with offset marking how many were handed on. When offset equals
    // the size, as at the start with both 0, the next chunk is due.
    QByteArray chunk;
    qsizetype offset = 0;
    bool opened = false;
    bool ended = false;
    std::optional<Outcome<>> failure; // the producer's
    zip_error_t error;
};

// The callback libzip drives, where command decides what data and length mean. Before each return
// of -1 the error is set, because libzip then asks for it with ZIP_SOURCE_ERROR.
zip_int64_t readStream(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    Stream &s = *static_cast<Stream *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // A producer gives its bytes once.
        if (s.opened) {
            zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
        s.opened = true;
        return 0;
    case ZIP_SOURCE_READ: {
        char *target = static_cast<char *>(data);
        zip_uint64_t done = 0;
        // With a chunk of 10 bytes and requests of 4, two requests copy 4 bytes each; the third
        // copies the last 2 and asks for a new chunk to fill the rest. Once the producer has
        // ended, the next request returns 0, which tells libzip that the data are complete.
        while (done < length && !s.ended) {
            if (s.offset == s.chunk.size()) {
                s.offset = 0;
                Outcome<QByteArray> produced = (*s.produce)();
                if (!produced) {
                    s.chunk.clear();
                    s.failure = Outcome<>::failure(produced);
                    zip_error_set(&s.error, ZIP_ER_READ, 0);
                    return -1;
                }
                s.chunk = std::move(produced.value());
                // An empty chunk is the end mark, so a producer must not return one in between.
                s.ended = s.chunk.isEmpty();
                continue;
            }
            const qsizetype piece = std::min(qsizetype(length - done), s.chunk.size() - s.offset);
            std::memcpy(target + done, s.chunk.constData() + s.offset, std::size_t(piece));
            done += zip_uint64_t(piece);
            s.offset += piece;
        }
        return zip_int64_t(done);
    }
    // Nothing is freed here, since the stream belongs to the list in pack.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&s.error, ZIP_ER_INVAL, 0);
            return -1;
        }
        // The size is known only at the end. The time must be known: the check byte of the
        // encryption header is taken from it.
        zip_stat_t *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->mtime = s.mtime;
        // Without this bit libzip would ignore mtime.
        stat->valid |= ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s.error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        // The list ends at -1. Seeking is not offered, as a producer cannot go back.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

Outcome<> pack(const QString &zipPath, const QList<Entry> &entries, const QByteArray &password)
{
    const auto failed = [&](const QString &reason) {
        return Outcome<>::failure(u"Das Archiv %1 kann nicht geschrieben werden: %2"_s.arg(zipPath, reason));
    };

    // libzip writes the archive into a temporary file beside zipPath and renames it over
    // zipPath only in zip_close, once every entry is complete.
    int code = ZIP_ER_OK;
    zip_t *archive = zip_open(zipFileName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        // There is no archive to ask for its error, so an error object is built from the code
        // alone.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString reason = zipErrorText(&e);
        zip_error_fini(&e);
        return failed(reason);
    }
    // Every stream lives until the archive is closed or discarded, when libzip reads them.
    std::list<Stream> streams;
    const time_t now = std::time(nullptr);
    // reason arrives as finished text because zip_discard frees the archive together with its
    // error. A producer's own failure takes precedence, since libzip knows it only as a read
    // error.
    const auto discard = [&](const QString &reason) {
        zip_discard(archive);
        for (const Stream &stream : streams)
            if (stream.failure)
                return *stream.failure;
        return failed(reason);
    };
    for (const Entry &entry : entries) {
        zip_source_t *source = nullptr;
        // Without a producer the file is read from disk, where 0 and -1 mean from its start to its
        // end.
        if (entry.produce) {
            Stream &stream = streams.emplace_back(&entry.produce, now);
            source = zip_source_function(archive, readStream, &stream);
        } else {
            source = zip_source_file(archive, zipFileName(entry.file).constData(), 0, -1);
        }
        zip_int64_t index = -1;
        if (source) {
            // libzip takes over source only when adding succeeds; after a failure it must be freed
            // here.
            index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0)
                zip_source_free(source);
        }
        // index is also -1 when no source could be made, so all setup failures of an entry end
        // here. The password is passed as a C string and counts up to its first zero byte.
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, COMPRESSION_LEVEL) < 0
            || zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password.constData()) < 0)
            return discard(entry.name + u": "_s + zipErrorText(zip_get_error(archive)));
    }
    // A failed zip_close leaves the archive allocated, so discard still has to release it.
    if (zip_close(archive) < 0)
        return discard(zipErrorText(zip_get_error(archive)));
    return {};
}

struct Reader::Private
{
    QFile file;
    zip_t *archive = nullptr;
    QByteArray password;

    // The archive reads from the mapping of file, so it goes first, before the members are
    // destroyed.
    ~Private()
    {
        if (archive)
            zip_discard(archive);
    }
};

Reader::Reader()
    : d(std::make_unique<Private>())
{
}

// Defined where Private is complete, which unique_ptr needs to delete it.
Reader::~Reader() = default;

Outcome<> Reader::open(const QString &path, const QByteArray &password)
{
    d = std::make_unique<Private>();
    // Only stored at this point: a wrong password shows when an encrypted entry is read, not when
    // the archive is opened.
    d->password = password;
    const auto failed = [&](const QString &reason) {
        // Drops whatever was half opened, so that the Reader counts as not open after a failure.
        d = std::make_unique<Private>();
        return Outcome<>::failure(u"Die Datei %1 kann nicht gelesen werden: %2."_s.arg(path, reason));
    };

    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly))
        return failed(ErrorText::explained(d->file.errorString()));
    // Zero bytes cannot be mapped, so an empty file gets a clearer answer here.
    if (d->file.size() == 0)
        return failed(zipErrorText(ZIP_ER_NOZIP, QString()));
    // The archive is mapped, not read: a large file costs no memory, and libzip needs no
    // file name in the system's spelling.
    const uchar *bytes = d->file.map(0, d->file.size());
    if (!bytes)
        return failed(ErrorText::explained(d->file.errorString()));

    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 leaves the bytes with the caller, so libzip does not try to free the mapping.
    zip_source_t *source = zip_source_buffer_create(bytes, zip_uint64_t(d->file.size()), 0, &zipError);
    if (source)
        d->archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (!d->archive) {
        const QString reason = zipErrorText(&zipError);
        // A failed zip_open_from_source has not taken over source.
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return failed(reason);
    }
    zip_error_fini(&zipError);

    // libzip finds the first of two entries of one name, other zip tools the last: such an
    // archive has no one meaning.
    const zip_int64_t count = zip_get_num_entries(d->archive, 0);
    QSet<QByteArray> names;
    names.reserve(qsizetype(qMax<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(d->archive, zip_uint64_t(i), 0);
        if (!name)
            return failed(zipErrorText(zip_get_error(d->archive)));
        // Names are compared byte by byte, so Daten.csv and daten.csv are two entries.
        const QByteArray key(name);
        if (names.contains(key))
            return failed(u"das Archiv enthält die Datei %1 mehrmals"_s.arg(QString::fromUtf8(key)));
        names.insert(key);
    }
    return {};
}

// A success without a value means that no archive is open or that it has no such entry; a failure
// means that the entry exists but could not be read.
Outcome<std::optional<QByteArray>> Reader::read(const QString &name, qint64 maxSize) const
{
    using Read = Outcome<std::optional<QByteArray>>;
    if (!d->archive)
        return std::optional<QByteArray>();
    const zip_int64_t index = zip_name_locate(d->archive, name.toUtf8().constData(), 0);
    if (index < 0)
        return std::optional<QByteArray>();

    const auto failed = [](const QString &reason) { return Read::failure(reason); };
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(d->archive, zip_uint64_t(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
        return failed(zipErrorText(zip_get_error(d->archive)));
    // Checked before the buffer is allocated, so an oversized entry costs no memory. maxSize must
    // not be negative, because the cast would make it a huge bound.
    if (stat.size > zip_uint64_t(maxSize))
        return failed(u"die Datei ist zu groß"_s);

    zip_file_t *file = zip_fopen_index_encrypted(d->archive, zip_uint64_t(index), 0, d->password.constData());
    if (!file)
        return failed(zipErrorText(zip_get_error(d->archive)));
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    qint64 filled = 0;
    zip_int64_t got = 0;
    // zip_fread may deliver less than asked, so it is repeated until the buffer is full, the data
    // end or an error occurs.
    while (filled < data.size()
           && (got = zip_fread(file, data.data() + filled, zip_uint64_t(data.size() - filled))) > 0)
        filled += got;
    // One more read reaches the end, where the checksum is compared.
    char extra = 0;
    // After an error this read is skipped, so got stays negative. For an empty entry it is the
    // only read.
    if (got >= 0)
        got = zip_fread(file, &extra, 1);
    // Fetched before zip_fclose, which frees the error along with file.
    const QString reason = zipErrorText(zip_file_get_error(file));
    zip_fclose(file);
    if (got < 0)
        return failed(reason);
    // With 100 bytes stated, an entry that ends after 80 or still delivers a 101st is refused.
    if (got > 0 || filled != data.size())
        return failed(zipErrorText(ZIP_ER_INCONS, QString()));
    return std::optional<QByteArray>(std::move(data));
}

// Reads the size from the archive's directory without inflating anything. No open archive, no such
// entry and an entry without a size all give -1.
qint64 Reader::statedSize(const QString &name) const
{
    if (!d->archive)
        return -1;
    const zip_int64_t index = zip_name_locate(d->archive, name.toUtf8().constData(), 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(d->archive, zip_uint64_t(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    // Capped so that a size beyond qint64 cannot turn negative and look like an unknown one.
    return qint64(qMin<zip_uint64_t>(stat.size, zip_uint64_t(std::numeric_limits<qint64>::max())));
}

Outcome<TableResult> Reader::readTable(const QString &name, const Schema::Table &table, const Limits &limits,
                                       const RowSink &sink, const std::function<bool(qint64 bytes)> &advance) const
{
    using Result = Outcome<TableResult>;
    if (!d->archive)
        return TableResult::Missing;
    const zip_int64_t index = zip_name_locate(d->archive, name.toUtf8().constData(), 0);
    if (index < 0)
        return TableResult::Missing;
    // A file that says it is larger than its bounds allow is refused before it is inflated.
    const qint64 stated = statedSize(name);
    // An unknown size of -1 passes this test. The shift gives whole megabytes rounded down, so
    // 5500000 bytes are shown as 5 MB.
    if (limits.bytesPerRow == 0 && stated > limits.maxBytes)
        return Result::failure(u"passt nicht zu dieser Datenbank: die Datei ist für die Schüler des Archivs zu groß "
                               u"(%1 MB)"_s.arg(stated >> 20));
    zip_file_t *file = zip_fopen_index_encrypted(d->archive, zip_uint64_t(index), 0, d->password.constData());
    if (!file)
        return Result::failure(u"kann nicht gelesen werden: "_s + zipErrorText(zip_get_error(d->archive)));
    // The byte source can only answer -1 for both a read error and a stop, so these two variables
    // keep the reason.
    QString readProblem;
    bool stopped = false;
    const ByteSource source = [&](char *buffer, qint64 size) -> qint64 {
        const zip_int64_t got = zip_fread(file, buffer, zip_uint64_t(size));
        if (got < 0) {
            readProblem = zipErrorText(zip_file_get_error(file));
            return -1;
        }
        // advance is optional and receives the size of each piece, not a running total; returning
        // false ends the reading.
        if (got > 0 && advance && !advance(got)) {
            stopped = true;
            return -1;
        }
        return got;
    };
    const Result result = readTableStream(source, table, limits, sink);
    zip_fclose(file);
    // A stop or a read error replaces the result of readTableStream, which saw nothing but the -1.
    if (stopped)
        return TableResult::Stopped;
    if (!readProblem.isEmpty())
        return Result::failure(u"kann nicht gelesen werden: "_s + readProblem);
    return result;
}

} // namespace ExchangeArchive
