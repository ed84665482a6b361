#include "students/ExchangeArchive.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>
#include <optional>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace ExchangeArchive {

namespace {

enum class Kind { Integer, SmallInteger, Text, Date, Binary };

struct TypePrefix
{
    std::u16string_view prefix;
    Kind kind;
};

// Column types of the schema (domains included) and how their values travel.
constexpr TypePrefix TYPE_PREFIXES[] = {
    {u"INTEGER", Kind::Integer},
    {u"SMALLINT", Kind::SmallInteger},
    {u"D_BOOLEAN_N", Kind::SmallInteger},
    {u"DATE", Kind::Date},
    {u"D_DATE", Kind::Date},
    {u"BLOB SUB_TYPE 0", Kind::Binary},
    {u"BLOB SUB_TYPE TEXT", Kind::Text},
    {u"BLOB SUB_TYPE 1", Kind::Text},
    {u"VARCHAR", Kind::Text},
    {u"D_FOERDER", Kind::Text},
    {u"D_BEMERKUNG", Kind::Text},
    {u"D_STRING100", Kind::Text},
};

Kind kindOf(const Schema::Column &column)
{
    for (const TypePrefix &p : TYPE_PREFIXES)
        if (column.type.startsWith(QStringView(p.prefix.data(), qsizetype(p.prefix.size())), Qt::CaseInsensitive))
            return p.kind;
    Q_ASSERT_X(false, "ExchangeArchive", "column type without a JSON type");
    return Kind::Text;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Integer:
    case Kind::SmallInteger:
        return u"integer"_s;
    case Kind::Text:
        return u"text"_s;
    case Kind::Date:
        return u"date"_s;
    case Kind::Binary:
        return u"binary"_s;
    }
    return {};
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A value of the table file as it is bound to a statement, or an error text.
std::optional<QVariant> fromJson(const QJsonValue &value, Kind kind, QString *problem)
{
    if (value.isNull())
        return QVariant();
    switch (kind) {
    case Kind::Integer:
    case Kind::SmallInteger: {
        const double limit = kind == Kind::Integer ? 2147483647.0 : 32767.0;
        const double number = value.toDouble();
        if (!value.isDouble() || std::trunc(number) != number || number > limit || number < -limit - 1) {
            *problem = u"ganze Zahl erwartet"_s;
            return std::nullopt;
        }
        return QVariant(int(number));
    }
    case Kind::Text:
        if (!value.isString()) {
            *problem = u"Text erwartet"_s;
            return std::nullopt;
        }
        return QVariant(value.toString());
    case Kind::Date: {
        const QString text = value.toString();
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!value.isString() || text.size() != 10 || !date.isValid()) {
            *problem = u"Datum (JJJJ-MM-TT) erwartet"_s;
            return std::nullopt;
        }
        return QVariant(date);
    }
    case Kind::Binary: {
        const QByteArray::FromBase64Result bytes = QByteArray::fromBase64Encoding(
            value.toString().toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!value.isString() || !bytes) {
            *problem = u"Base64-Text erwartet"_s;
            return std::nullopt;
        }
        return QVariant(*bytes);
    }
    }
    return std::nullopt;
}

// libzip's error codes in the words of this program.
QString zipErrorText(int code, const QString &fallback)
{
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
        return fallback;
    }
}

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

// A JSON string of UTF-8 text.
void appendString(QByteArray *out, QByteArrayView utf8)
{
    static constexpr char HEX[] = "0123456789abcdef";
    out->append('"');
    const char *run = utf8.begin();
    for (const char *p = utf8.begin(); p != utf8.end(); ++p) {
        const uchar c = uchar(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out->append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out->append("\\\"");
            break;
        case '\\':
            out->append("\\\\");
            break;
        case '\n':
            out->append("\\n");
            break;
        case '\r':
            out->append("\\r");
            break;
        case '\t':
            out->append("\\t");
            break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 0xf]};
            out->append(escaped, sizeof escaped);
        }
        }
    }
    out->append(run, utf8.end() - run);
    out->append('"');
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

void appendNumber(QByteArray *out, qint64 number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out->append(digits, end - digits);
}

// A database value as it goes into the table file.
void appendJson(QByteArray *out, const QVariant &value, Kind kind)
{
    if (value.isNull()) {
        out->append("null");
        return;
    }
    switch (kind) {
    case Kind::Integer:
    case Kind::SmallInteger:
        appendNumber(out, value.toLongLong());
        return;
    case Kind::Text:
        // Text blobs arrive as bytes in the connection's character set (UTF-8); bytes that
        // are no valid UTF-8 go in as replacement characters, as any other text would.
        if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            appendString(out, isAscii(bytes) ? bytes : QString::fromUtf8(bytes).toUtf8());
        } else {
            appendString(out, value.toString().toUtf8());
        }
        return;
    case Kind::Date: {
        const QDate date = value.toDate();
        char text[16];
        const int length =
            std::snprintf(text, sizeof text, "\"%04d-%02d-%02d\"", date.year(), date.month(), date.day());
        out->append(text, length);
        return;
    }
    case Kind::Binary:
        out->append('"').append(value.toByteArray().toBase64()).append('"');
        return;
    }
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
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    const Producer *produce;
    time_t mtime;
    QByteArray chunk;
    qsizetype offset = 0;
    bool opened = false;
    bool ended = false;
    QString failure; // the producer's text
    zip_error_t error;
};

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
        while (done < length && !s.ended) {
            if (s.offset == s.chunk.size()) {
                s.offset = 0;
                if (!(*s.produce)(&s.chunk, &s.failure)) {
                    s.chunk.clear();
                    if (s.failure.isEmpty())
                        s.failure = u"unbekannter Fehler"_s;
                    zip_error_set(&s.error, ZIP_ER_READ, 0);
                    return -1;
                }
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
        stat->valid |= ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s.error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

QString tableEntryName(const QString &table)
{
    return table + u".json"_s;
}

QString typeName(const Schema::Column &column)
{
    return kindName(kindOf(column));
}

TableFileWriter::TableFileWriter(const Schema::Table &table, QSqlQuery &rows)
    : m_rows(rows)
    , m_onFirstRow(rows.isValid())
{
    QJsonArray columns;
    for (const Schema::Column &column : table.columns) {
        const Kind kind = kindOf(column);
        m_kinds.append(int(kind));
        columns.append(QJsonObject {{u"name"_s, column.name}, {u"type"_s, kindName(kind)}});
    }
    // The head is an object of its own whose closing brace gives way to the rows, which
    // follow one line each as they are read.
    m_head =
        QJsonDocument(QJsonObject {{u"table"_s, table.name}, {u"columns"_s, columns}}).toJson(QJsonDocument::Compact);
    m_head.chop(1);
    m_head += ",\"rows\":[\n";
}

bool TableFileWriter::next(QByteArray *chunk, QString *error)
{
    chunk->resize(0); // keeps the capacity for the next piece
    if (m_state == State::Done)
        return true;
    chunk->reserve(CHUNK_SIZE + 4096);
    if (m_state == State::Head) {
        chunk->append(m_head);
        m_state = State::Rows;
    }
    while (chunk->size() < CHUNK_SIZE) {
        const bool row = m_onFirstRow || m_rows.next();
        m_onFirstRow = false;
        if (!row) {
            if (m_rows.lastError().isValid()) {
                setError(error, m_rows.lastError().text());
                return false;
            }
            chunk->append("\n]}\n");
            m_state = State::Done;
            break;
        }
        if (m_count++ > 0)
            chunk->append(",\n");
        appendRow(chunk);
    }
    return true;
}

void TableFileWriter::appendRow(QByteArray *out) const
{
    out->append('[');
    for (qsizetype i = 0; i < m_kinds.size(); ++i) {
        if (i > 0)
            out->append(',');
        appendJson(out, m_rows.value(int(i)), Kind(m_kinds.at(i)));
    }
    out->append(']');
}

bool readTableFile(const QByteArray &json, const Schema::Table &table, QList<QVariantList> *rows, QString *error)
{
    rows->clear();
    const auto failed = [&](const QString &reason) {
        rows->clear();
        setError(error, reason);
        return false;
    };

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failed(u"kein gültiges JSON (%1 bei Zeichen %2)"_s.arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return failed(u"kein JSON-Objekt"_s);
    const QJsonObject object = document.object();
    if (object.value(u"table").toString().compare(table.name, Qt::CaseInsensitive) != 0)
        return failed(u"die Datei gehört zur Tabelle \"%1\""_s.arg(object.value(u"table").toString()));

    const QJsonArray columns = object.value(u"columns").toArray();
    if (columns.size() != table.columns.size())
        return failed(u"%1 Spalten statt %2"_s.arg(columns.size()).arg(table.columns.size()));
    QList<Kind> kinds;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Schema::Column &expected = table.columns.at(i);
        const QJsonObject column = columns.at(i).toObject();
        const QString name = column.value(u"name").toString();
        if (name.compare(expected.name, Qt::CaseInsensitive) != 0)
            return failed(u"Spalte %1 heißt \"%2\" statt \"%3\""_s.arg(i + 1).arg(name, expected.name));
        kinds.append(kindOf(expected));
        const QString type = column.value(u"type").toString();
        if (type != kindName(kinds.last()))
            return failed(
                u"Spalte %1 hat den Typ \"%2\" statt \"%3\""_s.arg(expected.name, type, kindName(kinds.last())));
    }

    const QJsonValue rowsValue = object.value(u"rows");
    if (!rowsValue.isArray())
        return failed(u"die Zeilen fehlen"_s);
    const QJsonArray source = rowsValue.toArray();
    rows->reserve(source.size());
    for (qsizetype r = 0; r < source.size(); ++r) {
        const QJsonValue rowValue = source.at(r);
        const QJsonArray row = rowValue.toArray();
        if (!rowValue.isArray() || row.size() != kinds.size())
            return failed(u"Zeile %1 hat nicht %2 Werte"_s.arg(r + 1).arg(kinds.size()));
        QVariantList values;
        values.reserve(kinds.size());
        for (qsizetype c = 0; c < kinds.size(); ++c) {
            QString problem;
            std::optional<QVariant> value = fromJson(row.at(c), kinds.at(c), &problem);
            if (!value)
                return failed(u"Zeile %1, Spalte %2: %3"_s.arg(r + 1).arg(table.columns.at(c).name, problem));
            values.append(std::move(*value));
        }
        rows->append(std::move(values));
    }
    return true;
}

bool pack(const QString &zipPath, const QList<Entry> &entries, const QByteArray &password, QString *error)
{
    const auto failed = [&](const QString &reason) {
        setError(error, u"Das Archiv %1 kann nicht geschrieben werden: %2"_s.arg(zipPath, reason));
        return false;
    };

    // libzip writes the archive into a temporary file beside zipPath and renames it over
    // zipPath only in zip_close, once every entry is complete.
    int code = ZIP_ER_OK;
    zip_t *archive = zip_open(zipFileName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString reason = zipErrorText(&e);
        zip_error_fini(&e);
        return failed(reason);
    }
    // Every stream lives until the archive is closed or discarded, when libzip reads them.
    std::list<Stream> streams;
    const time_t now = std::time(nullptr);
    const auto discard = [&](const QString &reason) {
        zip_discard(archive);
        for (const Stream &stream : streams)
            if (!stream.failure.isEmpty()) {
                setError(error, stream.failure);
                return false;
            }
        return failed(reason);
    };
    for (const Entry &entry : entries) {
        zip_source_t *source = nullptr;
        if (entry.produce) {
            Stream &stream = streams.emplace_back(&entry.produce, now);
            source = zip_source_function(archive, readStream, &stream);
        } else {
            source = zip_source_file(archive, zipFileName(entry.file).constData(), 0, -1);
        }
        zip_int64_t index = -1;
        if (source) {
            index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, COMPRESSION_LEVEL) < 0
            || zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password.constData()) < 0)
            return discard(entry.name + u": "_s + zipErrorText(zip_get_error(archive)));
    }
    if (zip_close(archive) < 0)
        return discard(zipErrorText(zip_get_error(archive)));
    return true;
}

struct Reader::Private
{
    QFile file;
    zip_t *archive = nullptr;
    QByteArray password;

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

Reader::~Reader() = default;

bool Reader::open(const QString &path, const QByteArray &password, QString *error)
{
    d = std::make_unique<Private>();
    d->password = password;
    const auto failed = [&](const QString &reason) {
        setError(error, u"Die Datei %1 kann nicht gelesen werden: %2."_s.arg(path, reason));
        d = std::make_unique<Private>();
        return false;
    };

    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly))
        return failed(d->file.errorString());
    if (d->file.size() == 0)
        return failed(zipErrorText(ZIP_ER_NOZIP, QString()));
    // The archive is mapped, not read: a large file costs no memory, and libzip needs no
    // file name in the system's spelling.
    const uchar *bytes = d->file.map(0, d->file.size());
    if (!bytes)
        return failed(d->file.errorString());

    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source = zip_source_buffer_create(bytes, zip_uint64_t(d->file.size()), 0, &zipError);
    if (source)
        d->archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (!d->archive) {
        const QString reason = zipErrorText(&zipError);
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return failed(reason);
    }
    zip_error_fini(&zipError);
    return true;
}

Reader::Result Reader::read(const QString &name, QByteArray *data, QString *error) const
{
    data->clear();
    if (!d->archive)
        return Result::Missing;
    const zip_int64_t index = zip_name_locate(d->archive, name.toUtf8().constData(), 0);
    if (index < 0)
        return Result::Missing;

    const auto failed = [&](const QString &reason) {
        data->clear();
        setError(error, reason);
        return Result::Failed;
    };
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(d->archive, zip_uint64_t(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
        return failed(zipErrorText(zip_get_error(d->archive)));
    if (stat.size > zip_uint64_t(MAX_ENTRY_SIZE))
        return failed(u"die Datei ist zu groß"_s);

    zip_file_t *file = zip_fopen_index_encrypted(d->archive, zip_uint64_t(index), 0, d->password.constData());
    if (!file)
        return failed(zipErrorText(zip_get_error(d->archive)));
    data->resize(qsizetype(stat.size));
    qint64 filled = 0;
    zip_int64_t got = 0;
    while (filled < data->size()
           && (got = zip_fread(file, data->data() + filled, zip_uint64_t(data->size() - filled))) > 0)
        filled += got;
    // One more read reaches the end, where the checksum is compared.
    char extra = 0;
    if (got >= 0)
        got = zip_fread(file, &extra, 1);
    const QString reason = zipErrorText(zip_file_get_error(file));
    zip_fclose(file);
    if (got < 0)
        return failed(reason);
    if (got > 0 || filled != data->size())
        return failed(zipErrorText(ZIP_ER_INCONS, QString()));
    return Result::Read;
}

} // namespace ExchangeArchive
