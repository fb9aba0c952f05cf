/*
 * Runs one translated statement through PgDb. Bind calls fill one slot per $N with the value's
 * text and its type. The first step, or columnCount, sends everything and takes the whole answer,
 * and later steps only move a row index over it. Column reads turn PostgreSQL's text form into
 * what SQLite would answer. Binding after a run drops the answer, so the next step runs the
 * statement again.
 */
#include "PgStatement.h"

#include "PgDb.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace {
// Type numbers of PostgreSQL's catalogue (pg_type.oid), fixed since ever.
constexpr Oid int8Oid = 20;
constexpr Oid textOid = 25;
constexpr Oid float8Oid = 701;
constexpr Oid byteaOid = 17;

// NaN and the infinities are spelled as float8 input accepts them; otherwise to_chars gives the
// shortest text that reads back as the same double, which fits well within 32 bytes.
QByteArray shortest(double value)
{
    if (std::isnan(value))
        return QByteArrayLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, result.ptr - buffer);
}
} // namespace

// One parameter slot for each number up to the highest in the text; every slot starts as null with
// no type.
PgStatement::PgStatement(PgDb &db, PgSql::Translated sql, bool keep)
    : m_db(db), m_sql(std::move(sql)), m_keep(keep), m_params(m_sql.used.size())
{
}

PgStatement::~PgStatement()
{
    dropResult();
}

PgStatement::Param &PgStatement::slot(int position)
{
    if (m_result)
        reset(); // new values for the next run
    // Valid positions run from 1 to the highest $N in the text.
    if (position < 1 || position > int(m_params.size()))
        PgDb::failWithLog(QStringLiteral("no parameter %1").arg(position), QString::fromUtf8(m_sql.sql.left(80)));
    return m_params[size_t(position - 1)];
}

void PgStatement::bindInt(int position, qint64 value)
{
    Param &p = slot(position);
    p = {int8Oid, false, false, QByteArray::number(value)};
}

void PgStatement::bindDouble(int position, double value)
{
    Param &p = slot(position);
    p = {float8Oid, false, false, shortest(value)};
}

void PgStatement::bindText(int position, QByteArrayView utf8)
{
    Param &p = slot(position);
    p = {textOid, false, false, utf8.toByteArray()};
}

void PgStatement::bindBlob(int position, QByteArrayView bytes)
{
    Param &p = slot(position);
    // bytea is sent in binary format as the raw bytes, so it needs no escaping; its length comes
    // from lengths.
    p = {byteaOid, false, true, bytes.toByteArray()};
}

void PgStatement::bindNull(int position)
{
    Param &p = slot(position);
    // A null with type 0 leaves the type for the server to infer from the text.
    p = {};
}

void PgStatement::execute()
{
    const int count = int(m_params.size());
    std::vector<Oid> types(static_cast<size_t>(count));
    std::vector<const char *> values(static_cast<size_t>(count));
    std::vector<int> lengths(static_cast<size_t>(count));
    std::vector<int> formats(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Param &p = m_params[size_t(i)];
        // A number the text does not use still needs a type; SQLite leaves it unused too.
        types[size_t(i)] = m_sql.used[size_t(i)] ? p.type : (p.type ? p.type : textOid);
        values[size_t(i)] = p.null ? nullptr : p.value.constData();
        lengths[size_t(i)] = int(p.value.size());
        formats[size_t(i)] = p.binary ? 1 : 0;
    }
    m_result = m_db.run(m_sql.sql, count, types.data(), values.data(), lengths.data(), formats.data(),
                        m_keep);
    m_rows = PQntuples(m_result);
    // Starts at -1, so the first step moves to row 0.
    m_row = -1;
}

bool PgStatement::step()
{
    if (!m_result)
        execute();
    // Stops at m_rows, so further steps after the last row keep returning false without running
    // the statement again.
    if (m_row < m_rows)
        ++m_row;
    return m_row < m_rows;
}

void PgStatement::dropResult()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    m_rows = 0;
}

void PgStatement::reset()
{
    // Keeps the bound values, so the next step runs with the same ones; clear also nulls them.
    dropResult();
}

void PgStatement::clear()
{
    dropResult();
    for (Param &p : m_params)
        p = {};
}

int PgStatement::columnCount() const
{
    // The columns are known once the statement ran; a caller asks before the first row.
    if (!m_result)
        const_cast<PgStatement *>(this)->execute();
    return PQnfields(m_result);
}

const char *PgStatement::columnName(int column) const
{
    return m_result ? PQfname(m_result, column) : nullptr;
}

bool PgStatement::isNull(int column) const
{
    // Also reads as null before the first step and after the last row.
    return !m_result || m_row < 0 || m_row >= m_rows || PQgetisnull(m_result, m_row, column);
}

QByteArrayView PgStatement::utf8(int column) const
{
    if (isNull(column))
        return {};
    return QByteArrayView(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
}

namespace {
// The number of an empty value (0) or a truth value (1 or 0); nothing for any other text.
std::optional<int> emptyOrTruth(QByteArrayView v)
{
    // PostgreSQL writes truth values as t and f; an empty text reads as 0, as it does in SQLite.
    if (v.isEmpty() || v == "f")
        return 0;
    if (v == "t")
        return 1;
    return std::nullopt;
}
} // namespace

// Truth values read as 1 and 0, and a number with a fraction as its whole part: what SQLite
// answers for the same column.
qint64 PgStatement::int64(int column) const
{
    const QByteArrayView v = utf8(column);
    if (const auto fixed = emptyOrTruth(v))
        return *fixed;
    qint64 value = 0;
    const auto result = std::from_chars(v.data(), v.data() + v.size(), value);
    if (result.ec == std::errc() && result.ptr == v.data() + v.size())
        return value;
    // For a fraction, "12.7" fails the whole-text check, reads as 12.7 and truncates to 12; a
    // non-finite value gives 0.
    const double d = real(column);
    return std::isfinite(d) ? qint64(d) : 0;
}

double PgStatement::real(int column) const
{
    const QByteArrayView v = utf8(column);
    if (const auto fixed = emptyOrTruth(v))
        return *fixed;
    double value = 0;
    // Text that is not a number leaves value at 0.
    std::from_chars(v.data(), v.data() + v.size(), value);
    return value;
}

QByteArray PgStatement::blob(int column) const
{
    if (isNull(column))
        return {};
    // A column of any other type is handed back as its text bytes.
    if (PQftype(m_result, column) != byteaOid)
        return utf8(column).toByteArray();
    size_t length = 0;
    // The text form of bytea is escaped; the bytes unescaped by libpq are copied and then freed
    // with PQfreemem.
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(m_result, m_row, column)),
                                           &length);
    if (!bytes)
        PgDb::failWithLog(QStringLiteral("bytea"), QString::fromUtf8(m_sql.sql.left(80)));
    QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return out;
}
