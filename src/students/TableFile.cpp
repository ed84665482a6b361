/*
 * Turns the rows of a database table into JSON text and reads such text back, a piece at a time in
 * both directions. For writing, TableFileWriter prepares a head from the schema, and next() then
 * pulls rows from the query until a chunk is full. For reading, TableParser fetches blocks from a
 * ByteSource through refill(), walks them with one shared cursor and one scratch text, and gives
 * each finished row to the RowSink. Both directions take a column's kind from kindOf(), so they
 * agree on how a value is spelled. The parser's methods return bool: the first failure is kept by
 * fail(), and parse() turns it into the result.
 */
#include "students/TableFile.h"

#include "base/DatabaseFailure.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <optional>

using namespace Qt::StringLiterals;

namespace ExchangeArchive {

namespace {
// How a value is written and checked. Integer and SmallInteger share one name in the file and
// differ only in the range that value() accepts. The order of the enumerators matters: value()
// uses the number of a kind as the index of its list of messages.
enum class Kind { Integer, SmallInteger, Text, Date, Binary };

// One row of the lookup for kindOf(). Only the start of a column type is given, so that a length
// or other suffix after it, as in VARCHAR(100), needs no entry of its own.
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

// The first matching prefix wins, letter case aside. A new entry that begins like a shorter one
// with another kind must therefore stand before it.
Kind kindOf(const Schema::Column &column)
{
    for (const TypePrefix &p : TYPE_PREFIXES)
        if (column.type.startsWith(QStringView(p.prefix.data(), qsizetype(p.prefix.size())), Qt::CaseInsensitive))
            return p.kind;
    // A type without an entry stops a build with assertions on; with assertions off the column is
    // handled as text. A new column type in the schema needs its prefix in the table above.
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

// A JSON string of UTF-8 text.
void appendString(QByteArray *out, QByteArrayView utf8)
{
    static constexpr char HEX[] = "0123456789abcdef";
    out->append('"');
    // Bytes that need no escape are gathered as a run and copied in one go. run marks the first
    // byte not yet copied, so it has to move past each escaped byte, and the last run is copied
    // after the loop.
    const char *run = utf8.begin();
    for (const char *p = utf8.begin(); p != utf8.end(); ++p) {
        const uchar c = uchar(*p);
        // Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 sequences stay whole. The
        // comparison is made on uchar because a signed char would put them below 0x20.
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
    // The longest qint64, -9223372036854775808, takes 20 characters, so 24 are enough.
    // std::to_chars writes no terminating zero; the length comes from the end pointer it returns.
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
            // Plain ASCII comes out of the way through QString unchanged, so it can skip both
            // conversions. Other bytes must take that way, since it is what replaces invalid
            // sequences.
            appendString(out, isAscii(bytes) ? bytes : QString::fromUtf8(bytes).toUtf8());
        } else {
            appendString(out, value.toString().toUtf8());
        }
        return;
    case Kind::Date: {
        const QDate date = value.toDate();
        char text[16];
        // A four-digit year gives 12 characters with the quotes, such as "2012-03-07" in quotes.
        // The zero padding is needed because isoDate() accepts exactly ten characters between the
        // quotes.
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

} // namespace

QString tableEntryName(const QString &table)
{
    return table + u".json"_s;
}

QString typeName(const Schema::Column &column)
{
    return kindName(kindOf(column));
}

// Notes whether the query already stands on a row: next() must then write that row before it moves
// the query on, or the first row would be lost.
TableFileWriter::TableFileWriter(const Schema::Table &table, QSqlQuery &rows)
    : m_rows(rows)
    , m_onFirstRow(rows.isValid())
{
    QJsonArray columns;
    for (const Schema::Column &column : table.columns) {
        const Kind kind = kindOf(column);
        // Kept as int because the enum is local to this source file and the class declaration
        // cannot name it; appendRow() casts it back.
        m_kinds.append(int(kind));
        columns.append(QJsonObject {{u"name"_s, column.name}, {u"type"_s, kindName(kind)}});
    }
    // The head is an object of its own whose closing brace gives way to the rows, which
    // follow one line each as they are read.
    m_head =
        QJsonDocument(QJsonObject {{u"table"_s, table.name}, {u"columns"_s, columns}}).toJson(QJsonDocument::Compact);
    // Cuts the closing brace off the compact object, so that the rows can follow as one more
    // member: {...} becomes {... ,"rows":[ and next() supplies the matching ]} at the end. The
    // rows have to come after the columns, as parseRows() refuses the other order.
    m_head.chop(1);
    m_head += ",\"rows\":[\n";
}

// Moves from Head through Rows to Done. The call that finds the end of the query still returns a
// piece, the closing brackets at least, so an empty piece appears only after the file is complete.
// A table without rows gives the head and the closing brackets in a single piece.
Outcome<QByteArray> TableFileWriter::next()
{
    QByteArray chunk;
    if (m_state == State::Done)
        return chunk;
    chunk.reserve(CHUNK_SIZE + 4096);
    if (m_state == State::Head) {
        chunk.append(m_head);
        m_state = State::Rows;
    }
    // The size is tested between rows only. A piece can thus exceed CHUNK_SIZE by the length of
    // its last row, and a row is never split over two pieces.
    while (chunk.size() < CHUNK_SIZE) {
        const bool row = m_onFirstRow || m_rows.next();
        m_onFirstRow = false;
        if (!row) {
            // QSqlQuery::next() returns false both at the end and on an error. Without this test a
            // broken read would be closed as a complete, but shorter, file.
            if (m_rows.lastError().isValid())
                return databaseFailure<QByteArray>(m_rows.lastError());
            chunk.append("\n]}\n");
            m_state = State::Done;
            break;
        }
        // The comma goes before every row but the first of the whole file, not of the piece, so
        // the last row has none after it, as JSON demands. That is why the count lives in the
        // writer and not in this call.
        if (m_count++ > 0)
            chunk.append(",\n");
        appendRow(&chunk);
    }
    return chunk;
}

// Takes the values by position: the query's columns must be in the order of the schema columns
// from which m_kinds was made.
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

namespace {

// A pull parser for exactly the table-file layout: it reads the bytes in blocks from the
// source and hands each row on as soon as its closing bracket is read, so neither the file
// nor a parsed document is ever held whole.
class TableParser
{
public:
    TableParser(const ByteSource &source, const Schema::Table &table, const Limits &limits, const RowSink &sink)
        : m_source(source)
        , m_table(table)
        , m_limits(limits)
        , m_sink(sink)
    {
        // Sized once and never again, as the cursor pointers of refill() point into this buffer.
        m_buffer.resize(BLOCK);
        for (const Schema::Column &column : table.columns)
            m_kinds.append(kindOf(column));
        m_row.resize(m_kinds.size());
    }

    // To be called once per parser, since the cursor, the counts and the flags are not reset. A
    // stop by the sink is a result of its own and no failure, so it carries no text.
    Outcome<TableResult> parse()
    {
        if (parseFile())
            return TableResult::Read;
        switch (m_result) {
        case Problem::Stopped:
            return TableResult::Stopped;
        case Problem::Unreadable:
            return Outcome<TableResult>::failure(u"kann nicht gelesen werden: "_s + m_problem);
        case Problem::Unfit:
            break;
        }
        return Outcome<TableResult>::failure(u"passt nicht zu dieser Datenbank: "_s + m_problem);
    }

private:
    static constexpr qsizetype BLOCK = 64 * 1024;
    static constexpr qsizetype MAX_COLUMNS = 4096;
    static constexpr int MAX_DEPTH = 64;

    // Why the parse ended early: the bytes could not be read, the file does not fit the table,
    // or the sink said stop.
    enum class Problem { Unreadable, Unfit, Stopped };

    // The errors of the parse; each returns false for the caller to pass on.
    bool fail(Problem result, const QString &problem)
    {
        // The first problem wins. Callers often answer a false from a nested call with syntax(),
        // and this test keeps the more exact message already stored, for instance that of a value
        // that is too long.
        if (m_problem.isEmpty()) {
            m_result = result;
            m_problem = problem;
        }
        return false;
    }
    bool invalid(const QString &problem) { return fail(Problem::Unfit, problem); }
    bool syntax()
    {
        // After a failed refill() the bytes seem to end in the middle of a value. The real cause
        // is stored already, so no JSON error is reported on top of it.
        if (m_readFailed)
            return false;
        return invalid(u"kein gültiges JSON (bei Zeichen %1)"_s.arg(position()));
    }

    // The next block from the source; false at the end or on a failure (then m_problem says so).
    bool refill()
    {
        // Once the source has reported its end or a failure it is not called again; repeated calls
        // here just return false.
        if (m_atEnd || m_readFailed)
            return false;
        // Counts the block now used up before it is overwritten. With full blocks m_offset goes 0,
        // 65536, 131072, which keeps position() right across blocks.
        m_offset += m_end - m_begin;
        // The source may deliver fewer bytes than asked for; only 0 means the end. The old content
        // of the buffer is gone after this call, so nothing may still point into it.
        const qint64 got = m_source(m_buffer.data(), BLOCK);
        if (got < 0) {
            m_readFailed = true;
            return fail(Problem::Unreadable, u"die Daten sind beschädigt"_s);
        }
        m_begin = m_pos = m_buffer.constData();
        m_end = m_begin + got;
        if (got == 0) {
            m_atEnd = true;
            return false;
        }
        // The whole new block is counted before any of its rows is parsed, while m_rows holds only
        // finished rows. maxBytes must therefore leave room for the head and for up to one block
        // read ahead. For example, 100000 bytes plus 1000 per row allow 120000 bytes after 20
        // rows.
        if (m_offset + got > allowedBytes()) {
            m_readFailed = true;
            return fail(Problem::Unfit, u"die Datei ist größer, als es %1 Zeilen rechtfertigen"_s.arg(m_rows));
        }
        return true;
    }

    // The bytes of the file before the current position.
    qint64 position() const { return m_offset + (m_pos - m_begin); }

    qint64 allowedBytes() const
    {
        const qint64 perRow = m_limits.bytesPerRow;
        // Tests by division whether the sum below would overflow. With the default maxBytes, the
        // largest qint64, the quotient is 0, so from the first row on the largest value is
        // returned instead of a wrapped negative one.
        if (perRow > 0 && m_rows > (std::numeric_limits<qint64>::max() - m_limits.maxBytes) / perRow)
            return std::numeric_limits<qint64>::max();
        return m_limits.maxBytes + perRow * m_rows;
    }

    // The next byte without taking it; -1 at the end of the file or after a failure.
    int peek()
    {
        // Can load a new block and so make pointers into the old one useless. Callers that hold a
        // run of bytes must copy it before they peek.
        if (m_pos == m_end && !refill())
            return -1;
        // As uchar the byte 0xFF is 255 and cannot be mistaken for the -1 of the end.
        return uchar(*m_pos);
    }
    int take()
    {
        const int c = peek();
        if (c >= 0)
            ++m_pos;
        return c;
    }
    // Like peek(), but first takes the four blanks that JSON allows between tokens, over block
    // borders if need be. The byte returned is not taken; a caller that has recognised it moves
    // m_pos on itself.
    int peekAfterSpace()
    {
        for (;;) {
            while (m_pos < m_end) {
                const char c = *m_pos;
                if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                    return uchar(c);
                ++m_pos;
            }
            if (!refill())
                return -1;
        }
    }
    bool expect(char wanted)
    {
        if (peekAfterSpace() != uchar(wanted))
            return syntax();
        ++m_pos;
        return true;
    }
    // Starts at the first letter, which the caller has only peeked at. What follows the word is
    // not looked at here: in nullx the x is refused by the caller, which expects a comma or a
    // bracket next.
    bool literal(const char *word)
    {
        for (const char *c = word; *c; ++c)
            if (take() != uchar(*c))
                return syntax();
        return true;
    }

    // A string at the current position (after its opening quote is seen), unescaped into
    // m_text as UTF-8 bytes; longer than limit bytes is refused.
    bool string(qsizetype limit)
    {
        m_text.clear();
        ++m_pos; // the opening quote
        for (;;) {
            const char *run = m_pos;
            while (run < m_end && *run != '"' && *run != '\\' && uchar(*run) >= 0x20)
                ++run;
            // Tested before the run is copied, so the text does not grow by a run that breaks the
            // limit. The size is that of the unescaped bytes; what an escape adds is counted on
            // the next turn.
            if (m_text.size() + (run - m_pos) > limit)
                return invalid(u"ein Wert ist länger als %1 MB"_s.arg(MAX_VALUE_SIZE >> 20));
            // The run must be copied before peek() below, which may replace the block. A string
            // that crosses a block border is thus put together from several runs in m_text.
            m_text.append(m_pos, run - m_pos);
            m_pos = run;
            const int c = peek();
            if (c == '"') {
                ++m_pos;
                return true;
            }
            // Covers the -1 of a missing closing quote as well as raw control characters, which
            // JSON allows only in escaped form. Any other byte means that a new block was loaded,
            // and the loop goes on with it.
            if (c < 0x20)
                return syntax();
            if (c == '\\') {
                ++m_pos;
                if (!escape())
                    return false;
            }
        }
    }

    // Exactly four hex digits in either letter case; each one shifts the value by a factor of 16,
    // so 00e4 gives 0xE4. A quote or the end of the file inside the four counts as an error.
    bool hex4(char32_t *value)
    {
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = take();
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return syntax();
            *value = *value * 16 + char32_t(digit);
        }
        return true;
    }

    // Called with the backslash already taken. Appends the character it stands for to m_text;
    // escapes outside JSON's list are refused.
    bool escape()
    {
        const int c = take();
        switch (c) {
        case '"':
        case '\\':
        case '/':
            m_text.append(char(c));
            return true;
        case 'b':
            m_text.append('\b');
            return true;
        case 'f':
            m_text.append('\f');
            return true;
        case 'n':
            m_text.append('\n');
            return true;
        case 'r':
            m_text.append('\r');
            return true;
        case 't':
            m_text.append('\t');
            return true;
        case 'u': {
            char32_t code = 0;
            if (!hex4(&code))
                return false;
            // A low surrogate may only follow a high one; alone it stands for no character.
            if (code >= 0xDC00 && code <= 0xDFFF)
                return syntax();
            if (code >= 0xD800 && code <= 0xDBFF) {
                char32_t low = 0;
                if (take() != '\\' || take() != 'u' || !hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                    return syntax();
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            m_text.append(QString::fromUcs4(&code, 1).toUtf8());
            return true;
        }
        default:
            return syntax();
        }
    }

    // A number at the current position in JSON's grammar, its text into m_text.
    bool number()
    {
        m_text.clear();
        // Takes a run of digits and returns how many there were: 0 when there is none, -1 when the
        // number's text has reached 64 characters. Both are refused by the callers, which bounds
        // the text of a number.
        const auto digits = [&] {
            qsizetype n = 0;
            for (int c = peek(); c >= '0' && c <= '9'; c = peek(), ++n) {
                if (m_text.size() >= 64)
                    return qsizetype(-1);
                m_text.append(char(take()));
            }
            return n;
        };
        if (peek() == '-')
            m_text.append(char(take()));
        const int first = peek();
        const qsizetype whole = digits();
        // JSON knows no leading zeros: 0 and 0.5 pass, 012 does not.
        if (whole <= 0 || (first == '0' && whole > 1))
            return syntax();
        if (peek() == '.') {
            m_text.append(char(take()));
            if (digits() <= 0)
                return syntax();
        }
        if (peek() == 'e' || peek() == 'E') {
            m_text.append(char(take()));
            if (peek() == '+' || peek() == '-')
                m_text.append(char(take()));
            if (digits() <= 0)
                return syntax();
        }
        return true;
    }

    // Passes over one value of any kind without keeping it.
    bool skipValue(int depth = 0)
    {
        // Each nested array or object costs one more recursive call, so the depth is bounded to
        // keep a deeply nested file from exhausting the stack. The outermost value has depth 0;
        // one at depth 65 is refused.
        if (depth > MAX_DEPTH)
            return invalid(u"zu tief verschachtelt"_s);
        const int c = peekAfterSpace();
        // Skipped strings and numbers still go through m_text and overwrite it. A caller that
        // needs an earlier text, such as a key, must copy it first.
        if (c == '"')
            return string(MAX_VALUE_SIZE);
        if (c == 'n')
            return literal("null");
        if (c == 't')
            return literal("true");
        if (c == 'f')
            return literal("false");
        if (c == '-' || (c >= '0' && c <= '9'))
            return number();
        if (c != '[' && c != '{')
            return syntax();
        const char close = c == '[' ? ']' : '}';
        ++m_pos;
        if (peekAfterSpace() == uchar(close)) {
            ++m_pos;
            return true;
        }
        for (;;) {
            if (close == '}') {
                // In an object a key must come here, also after a comma, so a trailing comma
                // before the closing brace is refused.
                if (peekAfterSpace() != '"' || !string(MAX_VALUE_SIZE) || !expect(':'))
                    return syntax();
            }
            if (!skipValue(depth + 1))
                return false;
            const int next = peekAfterSpace();
            ++m_pos;
            if (next == uchar(close))
                return true;
            if (next != ',')
                return syntax();
        }
    }

    // A value that should be a string: into m_text; isString false (and the value passed
    // over) when it is of another kind.
    bool stringOrOther(bool *isString)
    {
        *isString = peekAfterSpace() == '"';
        return *isString ? string(MAX_VALUE_SIZE) : skipValue();
    }

    bool parseColumns()
    {
        if (peekAfterSpace() != '[') {
            m_columnsSeen = true;
            return skipValue();
        }
        ++m_pos;
        bool first = true;
        for (;;) {
            const int c = peekAfterSpace();
            // Only an empty list may close at this point. After a comma the bracket falls through
            // to skipValue(), which refuses it as no value.
            if (c == ']' && first) {
                ++m_pos;
                break;
            }
            first = false;
            // Bounds the list before it is compared with the table, so that an endless column list
            // does not fill the memory.
            if (m_columns.size() >= MAX_COLUMNS)
                return invalid(u"mehr als %1 Spalten"_s.arg(MAX_COLUMNS));
            QString name;
            QString type;
            // An entry that is no object is passed over and still added with an empty name and
            // type. It keeps its place in the count, and checkColumns() then reports the
            // difference.
            if (c != '{') {
                if (!skipValue())
                    return false;
            } else {
                ++m_pos;
                bool firstKey = true;
                for (;;) {
                    const int k = peekAfterSpace();
                    if (k == '}' && firstKey) {
                        ++m_pos;
                        break;
                    }
                    firstKey = false;
                    if (k != '"' || !string(1024) || !expect(':'))
                        return syntax();
                    // A copy, since reading the value of this key reuses m_text.
                    const QByteArray key = m_text;
                    bool isString = false;
                    if (key == "name" || key == "type") {
                        if (!stringOrOther(&isString))
                            return false;
                        const QString text = isString ? QString::fromUtf8(m_text) : QString();
                        (key == "name" ? name : type) = text;
                    } else if (!skipValue()) {
                        return false;
                    }
                    const int next = peekAfterSpace();
                    ++m_pos;
                    if (next == '}')
                        break;
                    if (next != ',')
                        return syntax();
                }
            }
            m_columns.append({name, type});
            const int next = peekAfterSpace();
            ++m_pos;
            if (next == ']')
                break;
            if (next != ',')
                return syntax();
        }
        m_columnsSeen = true;
        return checkColumns();
    }

    // Compares by position, not by name, because the rows carry their values in the same order.
    // Names may differ in letter case; the type names must match exactly.
    bool checkColumns()
    {
        if (m_columns.size() != m_kinds.size())
            return invalid(u"%1 Spalten statt %2"_s.arg(m_columns.size()).arg(m_kinds.size()));
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const Schema::Column &expected = m_table.columns.at(i);
            const auto &[name, type] = m_columns.at(i);
            if (name.compare(expected.name, Qt::CaseInsensitive) != 0)
                return invalid(u"Spalte %1 heißt \"%2\" statt \"%3\""_s.arg(i + 1).arg(name, expected.name));
            if (type != kindName(m_kinds.at(i)))
                return invalid(
                    u"Spalte %1 hat den Typ \"%2\" statt \"%3\""_s.arg(expected.name, type, kindName(m_kinds.at(i))));
        }
        return true;
    }

    // One value of a row into m_row[column]; a value of the wrong kind is refused.
    bool value(qsizetype column)
    {
        const Kind kind = m_kinds.at(column);
        // The same list serves every row, so each successful path has to assign its cell. Null
        // must do so too, or the value of the row before would stay in it.
        QVariant &out = m_row[column];
        const int c = peekAfterSpace();
        const auto wrong = [&] {
            // One text per Kind, in the order of the enumerators; the first two are the two
            // integer kinds.
            static const QString expected[] = {u"ganze Zahl erwartet"_s, u"ganze Zahl erwartet"_s, u"Text erwartet"_s,
                                               u"Datum (JJJJ-MM-TT) erwartet"_s, u"Base64-Text erwartet"_s};
            return invalid(
                u"Zeile %1, Spalte %2: %3"_s.arg(m_rows + 1).arg(m_table.columns.at(column).name, expected[int(kind)]));
        };
        if (c == 'n') {
            if (!literal("null"))
                return false;
            out = QVariant();
            return true;
        }
        if (c == '"') {
            if (kind == Kind::Integer || kind == Kind::SmallInteger)
                return wrong();
            if (!string(MAX_VALUE_SIZE))
                return false;
            switch (kind) {
            case Kind::Text: {
                // Strict, unlike the writer: bytes that are no valid UTF-8 end the parse instead
                // of turning into replacement characters.
                QString text = m_utf8.decode(m_text);
                if (m_utf8.hasError())
                    return syntax();
                out = std::move(text);
                return true;
            }
            case Kind::Date: {
                const QDate date = isoDate(m_text);
                // Catches a wrong layout and impossible days alike: 2011-02-29 has the right form
                // but gives an invalid QDate.
                if (!date.isValid())
                    return wrong();
                out = date;
                return true;
            }
            case Kind::Binary: {
                // The abort option makes a character outside the Base64 alphabet an error; by
                // default Qt would skip it and return other bytes than were meant.
                QByteArray::FromBase64Result bytes = QByteArray::fromBase64Encoding(
                    m_text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
                if (!bytes)
                    return wrong();
                out = std::move(*bytes);
                return true;
            }
            default:
                return wrong();
            }
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            if (kind != Kind::Integer && kind != Kind::SmallInteger)
                return wrong();
            if (!number())
                return false;
            bool ok = false;
            const double number = m_text.toDouble(&ok);
            const double limit = kind == Kind::Integer ? 2147483647.0 : 32767.0;
            // A double holds every integer of this range exactly, so the comparison is exact. 12.0
            // and 1.2e3 count as whole numbers, 12 and 1200; 12.5 is refused. The lower bound is
            // one further from zero: -32768 fits a SmallInteger, 32768 does not.
            if (!ok || std::trunc(number) != number || number > limit || number < -limit - 1)
                return wrong();
            out = int(number);
            return true;
        }
        // Valid JSON of a kind that no column takes gets the message about the column; anything
        // else is reported as broken JSON.
        if (c == 't' || c == 'f' || c == '[' || c == '{')
            return wrong();
        return syntax();
    }

    // Accepts ten characters with dashes at places 4 and 7 and digits elsewhere. For 2012-03-07
    // the parts start at 0, 5 and 8 and give 2012, 3 and 7. The calendar is checked by QDate, so
    // the result can be invalid.
    static QDate isoDate(const QByteArray &text)
    {
        if (text.size() != 10 || text.at(4) != '-' || text.at(7) != '-')
            return {};
        int parts[3] = {0, 0, 0};
        const int starts[3] = {0, 5, 8};
        const int lengths[3] = {4, 2, 2};
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < lengths[p]; ++i) {
                const char c = text.at(starts[p] + i);
                if (c < '0' || c > '9')
                    return {};
                parts[p] = parts[p] * 10 + (c - '0');
            }
        return QDate(parts[0], parts[1], parts[2]);
    }

    bool parseRows()
    {
        if (!m_columnsSeen)
            return invalid(u"die Zeilen stehen vor den Spalten"_s);
        if (peekAfterSpace() != '[')
            return invalid(u"die Zeilen fehlen"_s);
        ++m_pos;
        const qsizetype columns = m_kinds.size();
        // Numbers the row from 1: m_rows counts finished rows, so the one being read is m_rows +
        // 1.
        const auto wrongCount = [&] { return invalid(u"Zeile %1 hat nicht %2 Werte"_s.arg(m_rows + 1).arg(columns)); };
        // No rows at all is a valid table, even with a maxRows of 0; the limit is tested only when
        // a row is about to begin.
        if (peekAfterSpace() == ']') {
            ++m_pos;
            m_rowsSeen = true;
            return true;
        }
        for (;;) {
            // Comes before the row is read, so no row beyond the limit reaches the sink. With
            // maxRows 2 the third row is refused after two have been handed over.
            if (m_rows >= m_limits.maxRows)
                return invalid(u"mehr Zeilen, als die Schüler des Archivs haben können (%1)"_s.arg(m_limits.maxRows));
            const int open = peekAfterSpace();
            if (open < 0)
                return syntax();
            if (open != '[')
                return wrongCount();
            const qint64 rowStart = position();
            ++m_pos;
            for (qsizetype c = 0; c < columns; ++c) {
                const int next = peekAfterSpace();
                // The row closes while values are still due. Too many values show up after the
                // loop instead, as a comma where the bracket should be.
                if (next == ']')
                    return wrongCount();
                if (c > 0) {
                    if (next != ',')
                        return syntax();
                    ++m_pos;
                }
                if (!value(c))
                    return false;
                // Measured in bytes of the file, blanks included, and after each value. A row can
                // thus pass the limit by one value before it is refused, and that value has its
                // own limit in string().
                if (position() - rowStart > MAX_ROW_SIZE)
                    return invalid(u"Zeile %1 ist größer als %2 MB"_s.arg(m_rows + 1).arg(MAX_ROW_SIZE >> 20));
            }
            const int close = peekAfterSpace();
            if (close == ',')
                return wrongCount();
            if (close != ']')
                return syntax();
            ++m_pos;
            // The sink sees the row only after its closing bracket, never half filled. A row at
            // which the sink stops is not counted in m_rows.
            if (!m_sink(m_row))
                return fail(Problem::Stopped, QString());
            // Also raises the bytes that allowedBytes() grants to the next blocks.
            ++m_rows;
            const int next = peekAfterSpace();
            ++m_pos;
            if (next == ']')
                break;
            if (next != ',')
                return syntax();
        }
        m_rowsSeen = true;
        return true;
    }

    bool parseFile()
    {
        const int open = peekAfterSpace();
        // Tells two failures apart: a file that begins like another JSON value is no object, while
        // any other start, an empty file included, is no JSON.
        if (open != '{')
            return open == '[' || open == '"' || open == 'n' || open == 't' || open == 'f' || open == '-'
                    || (open >= '0' && open <= '9')
                ? invalid(u"kein JSON-Objekt"_s)
                : syntax();
        ++m_pos;
        QString tableName;
        bool tableSeen = false;
        if (peekAfterSpace() == '}') {
            ++m_pos;
        } else {
            for (;;) {
                if (peekAfterSpace() != '"' || !string(1024) || !expect(':'))
                    return syntax();
                const QByteArray key = m_text;
                bool *seen = key == "table" ? &tableSeen
                    : key == "columns"      ? &m_columnsSeen
                    : key == "rows"         ? &m_rowsSeen
                                            : nullptr;
                // A second rows member would send more rows to the sink, and a second columns
                // member would add to the list already checked, so these keys may occur once.
                // Unknown keys may repeat; their values are skipped.
                if (seen && *seen)
                    return invalid(u"\"%1\" steht mehrmals in der Datei"_s.arg(QString::fromUtf8(key)));
                if (key == "table") {
                    bool isString = false;
                    if (!stringOrOther(&isString))
                        return false;
                    tableName = isString ? QString::fromUtf8(m_text) : QString();
                    tableSeen = true;
                    // Compared as soon as the name is read. If the name stands before the rows, a
                    // file of another table is refused before a row reaches the sink. A name that
                    // is no string counts as empty.
                    if (tableName.compare(m_table.name, Qt::CaseInsensitive) != 0)
                        return invalid(u"die Datei gehört zur Tabelle \"%1\""_s.arg(tableName));
                } else if (key == "columns") {
                    if (!parseColumns())
                        return false;
                } else if (key == "rows") {
                    if (!parseRows())
                        return false;
                } else if (!skipValue()) {
                    return false;
                }
                const int next = peekAfterSpace();
                ++m_pos;
                if (next == '}')
                    break;
                if (next != ',')
                    return syntax();
            }
        }
        // Only blanks may follow the closing brace. This also makes the parser read the source to
        // its end, so damage reported in the last bytes is still noticed.
        if (peekAfterSpace() != -1)
            return syntax();
        // A failed read gives the same -1 as the end of the file. Without this test a file whose
        // last block could not be read would count as complete.
        if (m_readFailed)
            return false;
        if (!tableSeen)
            return invalid(u"die Datei gehört zur Tabelle \"\""_s);
        if (!m_columnsSeen)
            return invalid(u"0 Spalten statt %1"_s.arg(m_kinds.size()));
        if (!m_rowsSeen)
            return invalid(u"die Zeilen fehlen"_s);
        return true;
    }

    // The source, the table and the sink are held by reference and must outlive the parser; the
    // limits are a copy.
    const ByteSource &m_source;
    const Schema::Table &m_table;
    const Limits m_limits;
    const RowSink &m_sink;
    QList<Kind> m_kinds;
    // The row being filled, reused for all rows and passed to the sink by reference.
    QVariantList m_row;
    // Name and type of each column as the file gives them, kept for checkColumns().
    QList<std::pair<QString, QString>> m_columns;
    bool m_columnsSeen = false;
    bool m_rowsSeen = false;
    // Rows the sink has accepted. The row limit, the byte allowance and the row numbers in
    // messages all rest on this count.
    qint64 m_rows = 0;

    QByteArray m_buffer;
    // The current block in m_buffer: its start, the next byte to read and the end of its bytes.
    // All three are equal at first, so the first peek() loads a block.
    const char *m_begin = nullptr;
    const char *m_pos = nullptr;
    const char *m_end = nullptr;
    qint64 m_offset = 0; // bytes of the file before m_begin
    bool m_atEnd = false;
    bool m_readFailed = false;
    QByteArray m_text; // the last string or number read
    // Stateless, so each value is decoded by itself: a sequence cut off at the end of one value is
    // an error there and does not run into the next.
    QStringDecoder m_utf8 {QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};

    Problem m_result = Problem::Unfit;
    QString m_problem;
};

} // namespace

Outcome<TableResult> readTableStream(const ByteSource &source, const Schema::Table &table, const Limits &limits,
                                     const RowSink &sink)
{
    // The parser lives for this one expression only, so the references it keeps stay valid
    // throughout.
    return TableParser(source, table, limits, sink).parse();
}

Outcome<QList<QVariantList>> readTableFile(const QByteArray &json, const Schema::Table &table)
{
    QList<QVariantList> rows;
    qsizetype at = 0;
    const ByteSource source = [&](char *buffer, qint64 size) {
        // Gives at most what is left; at the end that is 0, which the parser takes as the end of
        // the file.
        const qint64 n = qMin(size, qint64(json.size() - at));
        std::memcpy(buffer, json.constData() + at, size_t(n));
        at += n;
        return n;
    };
    const RowSink sink = [&](const QVariantList &row) {
        // The stored list shares its data with the parser's row until the parser writes the next
        // value, which detaches it. Rows collected earlier therefore do not change.
        rows.append(row);
        return true;
    };
    // The empty limits set no bound on the rows or bytes of the file; the bounds on a single value
    // and a single row still hold.
    const Outcome<TableResult> read = readTableStream(source, table, {}, sink);
    // Rows collected before the failure are dropped with the local list. A stop needs no case
    // here, as the sink above always returns true.
    if (!read)
        return Outcome<QList<QVariantList>>::failure(read);
    return rows;
}

} // namespace ExchangeArchive
