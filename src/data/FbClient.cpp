/*
 * Runs prepared SQL through the Firebird C API on the attachment that an open Qt connection
 * already holds. Transaction borrows that attachment and adds a transaction handle; Statement
 * works through a reference to both, so the calls go in the order start, prepare, bind, execute,
 * and then next and value for a select. Parameters and columns live in slots whose buffers the
 * API's XSQLDA descriptors point into; bind() fills the first, the engine the second. A failing
 * call's status vector is turned into text before a later API call can overwrite it.
 */
#include "data/FbClient.h"

#include "base/DatabaseFailure.h"

#include <QDate>
#include <QSqlDriver>
#include <QStringEncoder>

#include <ibase.h>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace FbClient {

namespace {

// The engine's message lines for a failed call.
QString engineText(const ISC_STATUS *status)
{
    QStringList lines;
    char buffer[1024];
    // fb_interpret moves this cursor on by one message per call and returns 0 at the end; the
    // caller's status pointer stays put.
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines.append(QString::fromUtf8(buffer));
    return lines.isEmpty() ? u"Unbekannter Fehler der Datenbank."_s : lines.join(u'\n');
}

// The engine's failure, its text kept as the original.
Outcome<> engineFailure(const ISC_STATUS *status)
{
    return Outcome<>::failure(QString(), engineText(status));
}

// Null QVariants and null texts, byte arrays and dates are NULL, as Qt's driver binds them.
bool isNullValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    // In Qt 6 a QVariant holding a null QString does not itself count as null, so the contained
    // value is asked.
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(value.constData())->isNull();
    default:
        return false;
    }
}

// Days between the engine's day 0 (1858-11-17) and the Julian day 0.
constexpr qint64 DATE_OFFSET = 2400001;

// Blob segments are written in pieces the client library takes in one call.
constexpr qsizetype SEGMENT = 32768;

} // namespace

struct Transaction::Private
{
    QSqlDatabase database;
    isc_db_handle db = 0;
    // Zero means that no transaction is running; start(), commit(), rollback() and isActive() all
    // go by this.
    isc_tr_handle tr = 0;
    ISC_STATUS_ARRAY status {};
};

Transaction::Transaction(const QSqlDatabase &database)
    : d(std::make_unique<Private>())
{
    d->database = database;
}

Transaction::~Transaction()
{
    rollback();
}

Outcome<> Transaction::start()
{
    if (d->tr)
        return Outcome<>::failure(u"Die Transaktion läuft schon."_s);
    if (!d->database.isOpen() || !d->database.driver())
        return Outcome<>::failure(NO_CONNECTION);
    const QVariant handle = d->database.driver()->handle();
    // Qt's Firebird driver hands the attachment over as its underlying type (an unsigned int).
    if (d->database.driverName() != u"QIBASE" || !handle.isValid()
        || handle.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        return Outcome<>::failure(u"Die Verbindung ist keine Firebird-Verbindung."_s);
    // Only the handle's value is copied: the attachment still belongs to Qt's driver, so nothing
    // here detaches it.
    d->db = *static_cast<const isc_db_handle *>(handle.constData());
    if (isc_start_transaction(d->status, &d->tr, 1, &d->db, 0, nullptr)) {
        d->tr = 0;
        return engineFailure(d->status);
    }
    return {};
}

Outcome<> Transaction::commit()
{
    if (!d->tr)
        return Outcome<>::failure(u"Keine Transaktion aktiv."_s);
    // On success the client sets the handle to zero. After a failure it stays set, so the
    // transaction still counts as active and the destructor rolls it back.
    if (isc_commit_transaction(d->status, &d->tr))
        return engineFailure(d->status);
    return {};
}

void Transaction::rollback()
{
    if (!d->tr)
        return;
    // A rollback the engine refuses is undone by the engine itself when the attachment ends.
    if (isc_rollback_transaction(d->status, &d->tr))
        d->tr = 0;
}

bool Transaction::isActive() const
{
    return d->tr != 0;
}

struct Statement::Private
{
    // Picked by allocate() from the engine's description. bind() chooses its conversion by it, and
    // Unsupported makes bind() refuse values other than NULL.
    enum class Kind { Integer, Text, Date, Blob, Unsupported };

    // One value with its own storage; the XSQLVAR points into it.
    struct Slot
    {
        Kind kind = Kind::Unsupported;
        short described = 0; // the length the engine described for a text
        short blobSubtype = 0; // of a blob parameter
        // Negative means NULL. The XSQLVAR points here, so a Slot must not move once allocate()
        // has run.
        short nullIndicator = 0;
        std::vector<char> data;
        std::vector<char> overflow; // a text longer than its column, sent whole
    };

    Transaction::Private &transaction;
    isc_stmt_handle statement = 0;
    bool select = false;
    // True from a successful execute() of a select until the end of its rows; next() refuses to
    // fetch otherwise.
    bool cursorOpen = false;
    // Raw bytes, because an XSQLDA ends in an array whose length is known only at run time; an
    // empty area stands for no variables.
    std::vector<char> inArea;
    std::vector<char> outArea;
    std::vector<Slot> in;
    std::vector<Slot> out;
    QStringEncoder utf8 {QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    ISC_STATUS_ARRAY status {};

    explicit Private(Transaction::Private &t)
        : transaction(t)
    {
    }

    XSQLDA *inDa() { return inArea.empty() ? nullptr : reinterpret_cast<XSQLDA *>(inArea.data()); }
    XSQLDA *outDa() { return outArea.empty() ? nullptr : reinterpret_cast<XSQLDA *>(outArea.data()); }
    const XSQLDA *outDa() const { return outArea.empty() ? nullptr : reinterpret_cast<const XSQLDA *>(outArea.data()); }

    static std::vector<char> area(short count)
    {
        std::vector<char> bytes(XSQLDA_LENGTH(count), 0);
        auto *da = reinterpret_cast<XSQLDA *>(bytes.data());
        da->version = SQLDA_VERSION1;
        // sqln is the room in the area; the engine reports the number it needs in sqld, which may
        // be larger.
        da->sqln = count;
        return bytes;
    }

    // Gives every variable of da storage of its own and an indicator; integers go as BIGINT
    // so that the engine checks their range for the column.
    static void allocate(XSQLDA *da, std::vector<Slot> *storage, bool input)
    {
        // Sized once before any address is taken: the descriptors keep pointers into these slots,
        // which a later resize could leave dangling.
        storage->resize(std::size_t(da->sqld));
        for (short i = 0; i < da->sqld; ++i) {
            XSQLVAR &var = da->sqlvar[i];
            Slot &slot = (*storage)[std::size_t(i)];
            // The lowest bit of sqltype only says whether NULL is allowed, so it is masked out
            // before the type is compared.
            const int type = var.sqltype & ~1;
            switch (type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // NUMERIC columns with decimals arrive as integers with a negative scale, 12.34 as
                // 1234 with scale -2; without this test such a value would pass for a whole
                // number.
                slot.kind = var.sqlscale == 0 ? Kind::Integer : Kind::Unsupported;
                if (input && slot.kind == Kind::Integer) {
                    var.sqltype = SQL_INT64;
                    var.sqllen = sizeof(ISC_INT64);
                }
                break;
            case SQL_VARYING:
                slot.kind = Kind::Text;
                break;
            case SQL_TYPE_DATE:
                slot.kind = Kind::Date;
                break;
            case SQL_BLOB:
                slot.kind = Kind::Blob;
                break;
            default:
                slot.kind = Kind::Unsupported;
            }
            slot.described = var.sqllen;
            slot.blobSubtype = var.sqlsubtype;
            // sqllen leaves out the two-byte length in front of a VARCHAR: a text described as 30
            // bytes gets a buffer of 40.
            slot.data.assign(std::size_t(var.sqllen) + 2 + 8, 0);
            var.sqldata = slot.data.data();
            // Marks every variable as nullable, so that the engine heeds the indicator even where
            // the column is NOT NULL.
            var.sqltype = short((var.sqltype & ~1) | 1);
            var.sqlind = &slot.nullIndicator;
            slot.nullIndicator = input ? -1 : 0; // a parameter not bound is NULL
        }
    }

    Outcome<> writeBlob(ISC_QUAD *id, const char *bytes, qsizetype size)
    {
        isc_blob_handle blob = 0;
        if (isc_create_blob2(status, &transaction.db, &transaction.tr, &blob, id, 0, nullptr))
            return engineFailure(status);
        // 70,000 bytes go out as 32,768, 32,768 and 4,464. With no bytes the loop is skipped and
        // the result is an empty blob, not NULL.
        for (qsizetype at = 0; at < size; at += SEGMENT) {
            const auto length = static_cast<unsigned short>(qMin(SEGMENT, size - at));
            if (isc_put_segment(status, &blob, length, bytes + at)) {
                const QString text = engineText(status);
                isc_cancel_blob(status, &blob);
                return Outcome<>::failure(QString(), text);
            }
        }
        if (isc_close_blob(status, &blob))
            return engineFailure(status);
        return {};
    }

    Outcome<> bindText(XSQLVAR &var, Slot &slot, const QVariant &value)
    {
        char *target = slot.data.data() + 2;
        qsizetype length = 0;
        // Undoes what an earlier, overlong value of this parameter left behind, when the
        // descriptor was turned to the overflow buffer.
        var.sqldata = slot.data.data();
        var.sqllen = slot.described;
        // With 30 bytes described, a text of up to 10 units is encoded straight into the slot; one
        // of 12 goes the other way, where its real byte length decides.
        if (value.typeId() == QMetaType::QString && value.toString().size() * 3 <= slot.described) {
            // Every UTF-16 unit takes at most three bytes of UTF-8: the text fits in place.
            const QString text = value.toString();
            length = utf8.appendToBuffer(target, text) - target;
        } else {
            const QByteArray bytes = value.toString().toUtf8();
            length = bytes.size();
            if (length > slot.described) {
                // Forty bytes for a 30-byte column are described to the engine as 40, so that the
                // column's limit is judged there.
                slot.overflow.resize(std::size_t(length) + 2);
                target = slot.overflow.data() + 2;
                var.sqldata = slot.overflow.data();
                var.sqllen = short(qMin<qsizetype>(length, 32765));
                length = var.sqllen;
            }
            std::memcpy(target, bytes.constData(), std::size_t(length));
        }
        const auto size = short(length);
        std::memcpy(var.sqldata, &size, sizeof size);
        return {};
    }
};

Statement::Statement(Transaction &transaction)
    : d(std::make_unique<Private>(*transaction.d))
{
}

Statement::~Statement()
{
    if (d->statement)
        isc_dsql_free_statement(d->status, &d->statement, DSQL_drop);
}

Outcome<> Statement::prepare(const QString &sql)
{
    if (d->statement)
        return Outcome<>::failure(u"Die Anweisung ist schon vorbereitet."_s);
    if (!d->transaction.tr)
        return Outcome<>::failure(u"Keine Transaktion aktiv."_s);
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_allocate_statement(d->status, &d->transaction.db, &d->statement))
        return engineFailure(d->status);
    // The engine is first given room for one column. For a select of three it reports sqld 3, and
    // the description is fetched again into an area of that size.
    d->outArea = Private::area(1);
    if (isc_dsql_prepare(d->status, &d->transaction.tr, &d->statement, 0, text.constData(), SQL_DIALECT_V6,
                         d->outDa())) {
        // The text is taken first because freeing the statement overwrites the status; the zero
        // handle then lets prepare() be called again.
        const QString reason = engineText(d->status);
        isc_dsql_free_statement(d->status, &d->statement, DSQL_drop);
        d->statement = 0;
        return Outcome<>::failure(QString(), reason);
    }
    const short columns = d->outDa()->sqld;
    if (columns > 1) {
        d->outArea = Private::area(columns);
        if (isc_dsql_describe(d->status, &d->statement, SQL_DIALECT_V6, d->outDa()))
            return engineFailure(d->status);
    }
    if (columns == 0)
        d->outArea.clear();
    else
        Private::allocate(d->outDa(), &d->out, false);

    d->inArea = Private::area(1);
    if (isc_dsql_describe_bind(d->status, &d->statement, SQL_DIALECT_V6, d->inDa()))
        return engineFailure(d->status);
    const short parameters = d->inDa()->sqld;
    if (parameters > 1) {
        d->inArea = Private::area(parameters);
        if (isc_dsql_describe_bind(d->status, &d->statement, SQL_DIALECT_V6, d->inDa()))
            return engineFailure(d->status);
    }
    if (parameters == 0)
        d->inArea.clear();
    else
        Private::allocate(d->inDa(), &d->in, true);

    const char item = isc_info_sql_stmt_type;
    char info[16] {};
    // The statement type tells a select, which opens a cursor, from a statement that returns its
    // row at execution; both have output columns.
    if (isc_dsql_sql_info(d->status, &d->statement, 1, &item, sizeof info, info))
        return engineFailure(d->status);
    if (info[0] == isc_info_sql_stmt_type) {
        // The answer is an item byte, a two-byte length with the low byte first, and the number:
        // after 4, 0 the four bytes from info + 3 are read.
        const auto length = short(isc_vax_integer(info + 1, 2));
        const ISC_LONG type = isc_vax_integer(info + 3, length);
        d->select = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    }
    return {};
}

int Statement::parameterCount() const
{
    return int(d->in.size());
}

int Statement::columnCount() const
{
    return int(d->out.size());
}

Outcome<> Statement::bind(int position, const QVariant &value)
{
    if (position < 0 || std::size_t(position) >= d->in.size())
        return Outcome<>::failure(u"Die Anweisung hat keinen Parameter %1."_s.arg(position + 1));
    XSQLVAR &var = d->inDa()->sqlvar[position];
    Private::Slot &slot = d->in[std::size_t(position)];
    if (isNullValue(value)) {
        slot.nullIndicator = -1;
        return {};
    }
    slot.nullIndicator = 0;
    switch (slot.kind) {
    case Private::Kind::Integer: {
        bool ok = false;
        // No range check here: 70000 for a SMALLINT is sent as a BIGINT, and the engine refuses it
        // at execution.
        const ISC_INT64 number = value.typeId() == QMetaType::Int ? value.toInt(&ok) : value.toLongLong(&ok);
        if (!ok)
            return Outcome<>::failure(
                u"Der Wert „%1“ für Parameter %2 ist keine ganze Zahl."_s.arg(value.toString()).arg(position + 1));
        std::memcpy(var.sqldata, &number, sizeof number);
        return {};
    }
    case Private::Kind::Text:
        return d->bindText(var, slot, value);
    case Private::Kind::Date: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return Outcome<>::failure(
                u"Der Wert „%1“ für Parameter %2 ist kein Datum."_s.arg(value.toString()).arg(position + 1));
        // 2000-01-01 is Julian day 2451545 and goes to the engine as 51544.
        const auto day = ISC_DATE(date.toJulianDay() - DATE_OFFSET);
        std::memcpy(var.sqldata, &day, sizeof day);
        return {};
    }
    case Private::Kind::Blob: {
        const QByteArray bytes =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        // Written as a blob of the transaction and bound by its id. A text goes as UTF-8, the
        // connection's character set, which the engine turns into the column's. (Sending a
        // short value as a string for the engine to turn into a blob costs the engine a search
        // per row that grows with the rows of the transaction: a 10,000-student import took
        // a quarter longer.)
        var.sqldata = slot.data.data();
        var.sqltype = SQL_BLOB | 1;
        var.sqllen = sizeof(ISC_QUAD);
        var.sqlsubtype = slot.blobSubtype;
        // The blob is written now, not at execute(), so the transaction must still be active here,
        // and each bind makes a new blob.
        return d->writeBlob(reinterpret_cast<ISC_QUAD *>(var.sqldata), bytes.constData(), bytes.size());
    }
    case Private::Kind::Unsupported:
        break;
    }
    return Outcome<>::failure(u"Der Typ von Parameter %1 wird nicht unterstützt."_s.arg(position + 1));
}

Outcome<> Statement::execute()
{
    if (!d->statement)
        return Outcome<>::failure(u"Die Anweisung ist nicht vorbereitet."_s);
    // A select may be run again before its last row was read; DSQL_close ends the cursor but keeps
    // the statement prepared.
    if (d->cursorOpen) {
        isc_dsql_free_statement(d->status, &d->statement, DSQL_close);
        d->cursorOpen = false;
    }
    // A statement that is no select but gives a row back (INSERT ... RETURNING) hands its
    // one row over with the execution; value() reads it.
    const bool singleton = !d->select && !d->out.empty();
    if (singleton
            ? isc_dsql_execute2(d->status, &d->transaction.tr, &d->statement, SQL_DIALECT_V6, d->inDa(), d->outDa())
            : isc_dsql_execute(d->status, &d->transaction.tr, &d->statement, SQL_DIALECT_V6, d->inDa()))
        return engineFailure(d->status);
    d->cursorOpen = d->select;
    return {};
}

Outcome<bool> Statement::next()
{
    if (!d->cursorOpen)
        return Outcome<bool>::failure(u"Die Anweisung hat keine offenen Zeilen."_s);
    const ISC_STATUS result = isc_dsql_fetch(d->status, &d->statement, SQL_DIALECT_V6, d->outDa());
    if (result == 0)
        return true;
    // 100 is the API's sign for no more rows. With the cursor closed, a further next() gives a
    // failure, not false again.
    if (result == 100) {
        isc_dsql_free_statement(d->status, &d->statement, DSQL_close);
        d->cursorOpen = false;
        return false;
    }
    return Outcome<bool>::failure(QString(), engineText(d->status));
}

QVariant Statement::value(int column) const
{
    if (column < 0 || std::size_t(column) >= d->out.size())
        return {};
    const XSQLVAR &var = d->outDa()->sqlvar[column];
    const Private::Slot &slot = d->out[std::size_t(column)];
    if (slot.nullIndicator < 0)
        return {};
    const char *data = var.sqldata;
    // Columns keep the width the engine described, unlike integer parameters, which allocate()
    // widens, so each width is read on its own.
    switch (var.sqltype & ~1) {
    case SQL_SHORT: {
        short number = 0;
        std::memcpy(&number, data, sizeof number);
        return slot.kind == Private::Kind::Integer ? QVariant(int(number)) : QVariant();
    }
    case SQL_LONG: {
        ISC_LONG number = 0;
        std::memcpy(&number, data, sizeof number);
        return slot.kind == Private::Kind::Integer ? QVariant(int(number)) : QVariant();
    }
    case SQL_INT64: {
        ISC_INT64 number = 0;
        std::memcpy(&number, data, sizeof number);
        return slot.kind == Private::Kind::Integer ? QVariant(qint64(number)) : QVariant();
    }
    case SQL_VARYING: {
        short length = 0;
        std::memcpy(&length, data, sizeof length);
        // The text starts after its two-byte length and is not terminated, so the length must be
        // passed.
        return QString::fromUtf8(data + 2, length);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE day = 0;
        std::memcpy(&day, data, sizeof day);
        return QDate::fromJulianDay(qint64(day) + DATE_OFFSET);
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        isc_blob_handle blob = 0;
        // The id in the row is resolved through the transaction, so blobs must be read before
        // commit() or rollback().
        if (isc_open_blob2(d->status, &d->transaction.db, &d->transaction.tr, &blob, &id, 0, nullptr))
            return {};
        QByteArray bytes;
        char buffer[SEGMENT];
        unsigned short length = 0;
        for (;;) {
            // isc_segment means the segment was longer than the buffer: the bytes are good, and
            // the next call brings the rest.
            const ISC_STATUS result = isc_get_segment(d->status, &blob, &length, sizeof buffer, buffer);
            if (result != 0 && result != isc_segment)
                break;
            bytes.append(buffer, length);
        }
        // Read before the close, which overwrites the status. Any other code means the loop
        // stopped on an error, and the partial bytes are dropped.
        const bool complete = d->status[1] == isc_segstr_eof;
        isc_close_blob(d->status, &blob);
        if (!complete)
            return {};
        if (var.sqlsubtype == isc_blob_text)
            return QString::fromUtf8(bytes);
        return bytes;
    }
    default:
        return {};
    }
}

} // namespace FbClient
