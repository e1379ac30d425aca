/*
 * Reads query results through the Firebird client API instead of the driver's QVariant per value.
 * The constructor lets the driver run the statement, takes its native statement handle, describes
 * the columns into an XSQLDA, and points every column at a buffer and a null indicator of its own.
 * next() fetches each row into those buffers, and the typed readers interpret the bytes of the
 * current row in place.
 */
#include "store/DirectRows.h"

#include <vector>

#include <ibase.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include "store/Database.h"
#include "store/FirebirdStatus.h"

namespace
{

// ISC_DATE counts days from 17 November 1858, Julian day 2400001.
constexpr qint64 kDateEpochJulianDay = 2400001;

} // namespace

// Owns everything the XSQLDA points into; the vectors must keep their size after the constructor,
// or sqldata and sqlind would point at freed memory.
struct DirectRows::Data {
    Database& db;
    QSqlQuery query; // owns the statement, which it frees with itself
    isc_stmt_handle statement = 0;
    // Raw bytes of a variable-length XSQLDA; area() views them as one.
    std::vector<char> sqlda;
    std::vector<std::vector<char>> buffers;
    std::vector<short> nulls;

    explicit Data(Database& database) : db(database) {}
    XSQLDA* area() { return reinterpret_cast<XSQLDA*>(sqlda.data()); }
    const XSQLVAR& var(int column) const
    {
        return reinterpret_cast<const XSQLDA*>(sqlda.data())->sqlvar[column];
    }
    // Wraps the engine's status text as a statement error through the database, so fetch failures
    // arrive as DatabaseError like the driver's own.
    DatabaseError failure(const ISC_STATUS* status)
    {
        return db.failure(QSqlError(QString(), FirebirdStatusText(status), QSqlError::StatementError));
    }
};

DirectRows::DirectRows(Database& db, const QString& sql, const QVariantList& values)
    : d(std::make_unique<Data>(db))
{
    d->query = Exec(db, sql, values);
    const QVariant native = d->query.result()->handle();
    if (native.metaType() != QMetaType::fromType<isc_stmt_handle>())
        throw DatabaseError(QStringLiteral("The driver gives no statement handle."));
    d->statement = *static_cast<const isc_stmt_handle*>(native.constData());

    ISC_STATUS_ARRAY status{};
    short columns = 1;
    // Describes with room for one column first; if the statement has more (sqld above sqln), it is
    // described again with room for all. A five-column select: pass one sees sqld 5, and pass two
    // with sqln 5 fits and breaks.
    for (int pass = 0; pass < 2; ++pass) {
        d->sqlda.assign(XSQLDA_LENGTH(columns), 0);
        d->area()->version = SQLDA_VERSION1;
        d->area()->sqln = columns;
        isc_dsql_describe(status, &d->statement, SQL_DIALECT_V6, d->area());
        if (FirebirdCallFailed(status))
            throw d->failure(status);
        if (d->area()->sqld <= columns)
            break;
        columns = d->area()->sqld;
    }
    const int count = d->area()->sqld;
    d->buffers.resize(size_t(count));
    d->nulls.assign(size_t(count), 0);
    // Each column gets a buffer of its declared length and is marked nullable (type | 1), so the
    // engine writes its indicator even for NOT NULL columns.
    for (int i = 0; i < count; ++i) {
        XSQLVAR& var = d->area()->sqlvar[i];
        // A varying text carries its length in two bytes before it.
        const int type = var.sqltype & ~1;
        d->buffers[size_t(i)].assign(size_t(var.sqllen) + (type == SQL_VARYING ? 2 : 0), 0);
        var.sqldata = d->buffers[size_t(i)].data();
        var.sqlind = &d->nulls[size_t(i)];
        var.sqltype = short(type | 1);
    }
}

DirectRows::~DirectRows() = default;

bool DirectRows::next()
{
    ISC_STATUS_ARRAY status{};
    // 100 is the engine's end-of-cursor result; any other non-zero value is an error described in
    // status.
    const ISC_STATUS result = isc_dsql_fetch(status, &d->statement, SQL_DIALECT_V6, d->area());
    if (result == 100)
        return false;
    if (result != 0)
        throw d->failure(status);
    return true;
}

bool DirectRows::isNull(int column) const
{
    // The engine sets the indicator negative for NULL.
    return d->nulls[size_t(column)] < 0;
}

qint64 DirectRows::units(int column) const
{
    if (isNull(column))
        return 0;
    const XSQLVAR& var = d->var(column);
    // No scale is applied: 12.34 in a decimal(7,2) comes back as 1234.
    switch (var.sqltype & ~1) {
    case SQL_SHORT:
        return *reinterpret_cast<const short*>(var.sqldata);
    case SQL_LONG:
        return *reinterpret_cast<const ISC_LONG*>(var.sqldata);
    case SQL_INT64:
        return *reinterpret_cast<const ISC_INT64*>(var.sqldata);
    default:
        throw DatabaseError(QStringLiteral("Column %1 holds no whole numbers.").arg(column));
    }
}

QDate DirectRows::date(int column) const
{
    if (isNull(column))
        return {};
    const XSQLVAR& var = d->var(column);
    if ((var.sqltype & ~1) != SQL_TYPE_DATE)
        throw DatabaseError(QStringLiteral("Column %1 holds no dates.").arg(column));
    // A stored day 0 gives Julian day 2400001, 17 November 1858.
    return QDate::fromJulianDay(*reinterpret_cast<const ISC_DATE*>(var.sqldata) + kDateEpochJulianDay);
}

bool DirectRows::timestamp(int column, QDate& day, QTime& time) const
{
    if (isNull(column))
        return false;
    const XSQLVAR& var = d->var(column);
    if ((var.sqltype & ~1) != SQL_TIMESTAMP)
        throw DatabaseError(QStringLiteral("Column %1 holds no timestamps.").arg(column));
    // A time of 123456789 tenths of a millisecond becomes 12345678 ms, 03:25:45.678; the last
    // tenth is dropped.
    const auto* stamp = reinterpret_cast<const ISC_TIMESTAMP*>(var.sqldata);
    day = QDate::fromJulianDay(stamp->timestamp_date + kDateEpochJulianDay);
    // ISC_TIME counts tenths of a millisecond.
    time = QTime::fromMSecsSinceStartOfDay(int(stamp->timestamp_time / 10));
    return true;
}

QByteArrayView DirectRows::bytes(int column) const
{
    if (isNull(column))
        return {};
    const XSQLVAR& var = d->var(column);
    // The driver attaches with the UTF-8 character set.
    switch (var.sqltype & ~1) {
    case SQL_VARYING:
        // Varying text: the two-byte length, then that many bytes; char text spans its whole
        // declared length, padding included.
        return {var.sqldata + 2, *reinterpret_cast<const short*>(var.sqldata)};
    case SQL_TEXT:
        return {var.sqldata, var.sqllen};
    default:
        throw DatabaseError(QStringLiteral("Column %1 holds no text.").arg(column));
    }
}

QString DirectRows::text(int column) const
{
    return isNull(column) ? QString() : QString::fromUtf8(bytes(column));
}
