/*
 * Answers three questions about a value type: whether a result-set column may carry it, how many
 * bytes one of its cells takes in a row batch, and its name for messages.
 */
#include "WireTypes.h"

bool isScalarColumnType(ValueType type)
{
    switch (type) {
    case ValueType::Text:
    case ValueType::Int32:
    case ValueType::Int64:
    case ValueType::Double:
    case ValueType::Date:
    case ValueType::Bool:
        return true;
    default:
        return false;
    }
}

int rowBatchCellWidth(ValueType type)
{
    switch (type) {
    case ValueType::Int32:
    case ValueType::Text:
        return 4;
    case ValueType::Bool:
        return 1;
    // Int64, Double and Date take 8 bytes. Non-scalar types also land here, so a width says
    // nothing about whether a type may be a column.
    default:
        return 8;
    }
}

QString valueTypeName(ValueType type)
{
    switch (type) {
    case ValueType::Null: return QStringLiteral("null");
    case ValueType::Text: return QStringLiteral("text");
    case ValueType::Int32: return QStringLiteral("int32");
    case ValueType::Int64: return QStringLiteral("int64");
    case ValueType::Double: return QStringLiteral("double");
    case ValueType::Date: return QStringLiteral("date");
    case ValueType::Bool: return QStringLiteral("boolean");
    case ValueType::Object: return QStringLiteral("object");
    case ValueType::ResultSet: return QStringLiteral("result set");
    case ValueType::Stream: return QStringLiteral("stream");
    }
    // A value outside the listed enumerators falls out of the switch and is named with its number,
    // e.g. 12 becomes "unknown(12)".
    return QStringLiteral("unknown(%1)").arg(int(type));
}
