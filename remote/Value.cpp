/*
 * Builds and converts the tagged value of remote calls. Each factory sets the type tag and fills
 * one storage field: integers and booleans share m_integer, reals and dates share m_real, and a
 * result set or stream reuses m_integer for its announced row count or size. Each to* conversion
 * switches on the tag, gives a neutral value for Null, and throws an EConvertError DSException for
 * unrelated types or numbers that do not fit.
 */
#include "Value.h"

#include "DSException.h"

#include <limits>

namespace {
[[noreturn]] void conversionError(ValueType from, const char *to)
{
    throw DSException(QStringLiteral("Cannot convert %1 value to %2").arg(valueTypeName(from), QLatin1String(to)),
                      QStringLiteral("EConvertError"));
}

[[noreturn]] void rangeError(const QString &value, const char *to)
{
    throw DSException(QStringLiteral("%1 is out of range for a %2").arg(value, QLatin1String(to)),
                      QStringLiteral("EConvertError"));
}
} // namespace

Value Value::text(const QString &v)
{
    Value r;
    r.m_type = ValueType::Text;
    r.m_text = v;
    return r;
}

Value Value::int32(qint32 v)
{
    Value r;
    r.m_type = ValueType::Int32;
    r.m_integer = v;
    return r;
}

Value Value::int64(qint64 v)
{
    Value r;
    r.m_type = ValueType::Int64;
    r.m_integer = v;
    return r;
}

Value Value::real(double v)
{
    Value r;
    r.m_type = ValueType::Double;
    r.m_real = v;
    return r;
}

Value Value::date(double days)
{
    Value r;
    r.m_type = ValueType::Date;
    r.m_real = days;
    return r;
}

Value Value::boolean(bool v)
{
    Value r;
    r.m_type = ValueType::Bool;
    r.m_integer = v ? 1 : 0;
    return r;
}

Value Value::object(const QByteArray &jsonUtf8)
{
    Value r;
    // An empty JSON gives a Null value, so an Object value never has empty bytes.
    if (jsonUtf8.isEmpty())
        return r;
    r.m_type = ValueType::Object;
    r.m_bytes = jsonUtf8;
    return r;
}

Value Value::resultSet(const QList<ColumnDesc> &columns, qint64 announcedRows)
{
    Value r;
    r.m_type = ValueType::ResultSet;
    r.m_columns = columns;
    // Any negative count collapses to -1, so -5 is stored as -1.
    r.m_integer = announcedRows < 0 ? -1 : announcedRows;
    return r;
}

Value Value::stream(qint64 announcedSize)
{
    Value r;
    r.m_type = ValueType::Stream;
    r.m_integer = announcedSize;
    return r;
}

QString Value::toText() const
{
    switch (m_type) {
    case ValueType::Null:
        return {};
    case ValueType::Text:
        return m_text;
    case ValueType::Int32:
    case ValueType::Int64:
        return QString::number(m_integer);
    case ValueType::Double:
    case ValueType::Date:
        // 15 significant digits: 0.1 prints as "0.1", not as its 17-digit binary expansion.
        return QString::number(m_real, 'g', 15);
    case ValueType::Bool:
        return m_integer ? QStringLiteral("True") : QStringLiteral("False");
    case ValueType::Object:
        return QString::fromUtf8(m_bytes);
    default:
        // Result sets and streams have no text form.
        conversionError(m_type, "text");
    }
}

qint64 Value::toInt64() const
{
    switch (m_type) {
    case ValueType::Null:
        return 0;
    case ValueType::Int32:
    case ValueType::Int64:
    case ValueType::Bool:
    // A stream yields its announced size.
    case ValueType::Stream:
        return m_integer;
    case ValueType::Double:
    case ValueType::Date:
        // Whole part of an in-range number; -2^63 and 2^63 are exact doubles, so this is sharp.
        if (!(m_real >= -0x1p63 && m_real < 0x1p63))
            rangeError(QString::number(m_real, 'g', 17), "64-bit integer");
        // The negated test also rejects NaN, where both comparisons are false. The cast then
        // truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
        return qint64(m_real);
    default:
        conversionError(m_type, "integer");
    }
}

qint32 Value::toInt32() const
{
    // Goes through the 64-bit checks first, so a real such as 3e9 passes them and is then refused
    // here.
    const qint64 v = toInt64();
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        rangeError(QString::number(v), "32-bit integer");
    return qint32(v);
}

double Value::toDouble() const
{
    switch (m_type) {
    case ValueType::Null:
        return 0;
    case ValueType::Double:
    case ValueType::Date:
        return m_real;
    case ValueType::Int32:
    case ValueType::Int64:
        return double(m_integer);
    default:
        conversionError(m_type, "double");
    }
}

bool Value::toBool() const
{
    switch (m_type) {
    case ValueType::Null:
        return false;
    case ValueType::Bool:
    case ValueType::Int32:
    case ValueType::Int64:
        return m_integer != 0;
    default:
        conversionError(m_type, "boolean");
    }
}
