/*
 * Encodes and checks the protocol's frames and values. readFrameHeader validates each eight-byte
 * header before its payload is read. writeValue, readValue and the column and parameter helpers
 * serialise Value through ByteWriter and ByteReader, turning malformed input into an
 * EProtocolError DSException, and errorPayload with raiseError carries an exception's class and
 * message across. RowBatchWriter collects a result set row by row into per-column buffers and lays
 * them out as Rows payloads. Its calls must run beginRow, one add per column in order, then
 * endRow.
 */
#include "WireCodec.h"

#include "DSException.h"

#include <cstring>

namespace {
[[noreturn]] void protocolError(const QString &what)
{
    throw DSException(QStringLiteral("Protocol error: %1").arg(what), QStringLiteral("EProtocolError"));
}
} // namespace

bool isKnownFrameType(quint8 type)
{
    // The byte is cast before the check; a value matching no listed kind, such as 0x0B, leaves the
    // switch and is refused.
    switch (FrameType(type)) {
    case FrameType::Hello:
    case FrameType::Welcome:
    case FrameType::Prepare:
    case FrameType::Prepared:
    case FrameType::Execute:
    case FrameType::Reply:
    case FrameType::Rows:
    case FrameType::RowsEnd:
    case FrameType::Chunk:
    case FrameType::StreamEnd:
    case FrameType::Error:
        return true;
    }
    return false;
}

bool canSpanFrames(FrameType type)
{
    return type == FrameType::Execute || type == FrameType::Reply;
}

QByteArray encodeFrameHeader(FrameType type, quint32 payloadLength, quint8 flags)
{
    QByteArray h;
    h.reserve(frameHeaderSize);
    // Two marker bytes, type and flags, then the length that readFrameHeader reads back
    // little-endian: eight bytes in all.
    h.append(frameMagic0).append(frameMagic1).append(char(type)).append(char(flags));
    ByteWriter(h).u32(payloadLength);
    return h;
}

FrameHeader readFrameHeader(const char *header)
{
    // The checks run in order: marker, kind, unknown flag bits, whether the kind may span frames,
    // then length. A Rows header with flags 0x01 passes the first three and fails the fourth.
    if (header[0] != frameMagic0 || header[1] != frameMagic1)
        protocolError(QStringLiteral("bad frame marker"));
    const quint8 t = quint8(header[2]);
    if (!isKnownFrameType(t))
        protocolError(QStringLiteral("unknown message type %1").arg(t));
    const quint8 flags = quint8(header[3]);
    if (flags & ~frameContinues)
        protocolError(QStringLiteral("unknown frame flags %1").arg(flags));
    if ((flags & frameContinues) && !canSpanFrames(FrameType(t)))
        protocolError(QStringLiteral("message type %1 cannot span frames").arg(t));
    // The limit applies per frame; the whole size of a spanning message, prefixed in its first
    // payload, is not checked here.
    const quint32 length = qFromLittleEndian<quint32>(header + 4);
    if (length > WireLimits::maxFramePayload)
        protocolError(QStringLiteral("message of %1 bytes exceeds the limit of %2 bytes")
                          .arg(length)
                          .arg(WireLimits::maxFramePayload));
    return {FrameType(t), flags, length};
}

quint32 decodeFrameHeader(const char *header, FrameType *type)
{
    const FrameHeader h = readFrameHeader(header);
    *type = h.type;
    return h.length;
}

namespace WireCodec {

void writeValue(ByteWriter &w, const Value &v)
{
    // A value is its type byte followed by a body that depends on the type, with none for Null;
    // readValue mirrors each case.
    w.u8(quint8(v.type()));
    switch (v.type()) {
    case ValueType::Null:
        break;
    case ValueType::Text:
        w.text(v.toText());
        break;
    case ValueType::Int32:
        w.i32(v.toInt32());
        break;
    case ValueType::Int64:
    case ValueType::Stream:
        w.i64(v.toInt64());
        break;
    case ValueType::Double:
    case ValueType::Date:
        w.f64(v.toDouble());
        break;
    case ValueType::Bool:
        w.u8(v.toBool() ? 1 : 0);
        break;
    case ValueType::Object:
        w.bytes(v.json());
        break;
    case ValueType::ResultSet:
        // Columns come before the announced row count, which is -1 when not announced.
        writeColumns(w, v.columns());
        w.i64(v.announcedRows());
        break;
    }
}

Value readValue(ByteReader &r)
{
    const quint8 t = r.u8();
    switch (ValueType(t)) {
    case ValueType::Null:
        return {};
    case ValueType::Text:
        return Value::text(r.text());
    case ValueType::Int32:
        return Value::int32(r.i32());
    case ValueType::Int64:
        return Value::int64(r.i64());
    case ValueType::Double:
        return Value::real(r.f64());
    case ValueType::Date:
        return Value::date(r.f64());
    case ValueType::Bool: {
        const quint8 b = r.u8();
        // Only 0 and 1 are accepted, so a boolean has exactly one encoding.
        if (b > 1)
            protocolError(QStringLiteral("boolean byte %1").arg(b));
        return Value::boolean(b == 1);
    }
    case ValueType::Object: {
        const QByteArrayView json = r.bytes();
        // Value::object would turn empty bytes into Null, so an Object with an empty body is
        // malformed; writeValue never sends one.
        if (json.isEmpty())
            protocolError(QStringLiteral("empty object value"));
        return Value::object(json.toByteArray());
    }
    case ValueType::ResultSet: {
        QList<ColumnDesc> columns = readColumns(r);
        const qint64 announced = r.i64();
        // -1 means not announced; anything below is refused.
        if (announced < -1)
            protocolError(QStringLiteral("negative row count %1").arg(announced));
        return Value::resultSet(columns, announced);
    }
    case ValueType::Stream: {
        const qint64 size = r.i64();
        if (size < 0)
            protocolError(QStringLiteral("negative stream size"));
        return Value::stream(size);
    }
    }
    // Every case above returns or throws, so only a type byte outside them, such as 0x40, gets
    // here.
    protocolError(QStringLiteral("unknown value type %1").arg(t));
}

void writeColumns(ByteWriter &w, const QList<ColumnDesc> &columns)
{
    w.u16(quint16(columns.size()));
    for (const ColumnDesc &c : columns) {
        w.text(c.name);
        w.u8(quint8(c.type));
        w.i32(c.size);
    }
}

QList<ColumnDesc> readColumns(ByteReader &r)
{
    const quint16 n = r.u16();
    // The count is checked before reserve, so the reserved room never exceeds
    // WireLimits::maxColumns entries.
    if (n > WireLimits::maxColumns)
        protocolError(QStringLiteral("%1 columns exceed the limit").arg(n));
    QList<ColumnDesc> columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i) {
        ColumnDesc c;
        c.name = r.text();
        c.type = ValueType(r.u8());
        if (!isScalarColumnType(c.type))
            protocolError(QStringLiteral("column %1 has unsupported type %2").arg(c.name).arg(int(c.type)));
        c.size = r.i32();
        columns.append(c);
    }
    return columns;
}

void writeParams(ByteWriter &w, const QList<ParamSpec> &params)
{
    w.u16(quint16(params.size()));
    for (const ParamSpec &p : params) {
        w.text(p.name);
        w.u8(quint8(p.type));
        w.u8(quint8(p.direction));
    }
}

QList<ParamSpec> readParams(ByteReader &r)
{
    const quint16 n = r.u16();
    if (n > WireLimits::maxParams)
        protocolError(QStringLiteral("%1 parameters exceed the limit").arg(n));
    QList<ParamSpec> params;
    params.reserve(n);
    for (int i = 0; i < n; ++i) {
        ParamSpec p;
        p.name = r.text();
        const quint8 t = r.u8();
        // Type and direction bytes above those of Stream and Return are refused before the cast
        // into the enums.
        if (t > quint8(ValueType::Stream))
            protocolError(QStringLiteral("unknown parameter type %1").arg(t));
        p.type = ValueType(t);
        const quint8 d = r.u8();
        if (d > quint8(ParamDirection::Return))
            protocolError(QStringLiteral("unknown parameter direction %1").arg(d));
        p.direction = ParamDirection(d);
        params.append(p);
    }
    return params;
}

QByteArray errorPayload(const QString &className, const QString &message)
{
    QByteArray payload;
    ByteWriter w(payload);
    w.text(className);
    w.text(message);
    return payload;
}

void raiseError(const QByteArray &payload)
{
    ByteReader r(payload);
    const QString className = r.text();
    const QString message = r.text();
    // The peer's class name is kept, so an ETlsError raised on the other side is rethrown here
    // with that class.
    throw DSException(message, className);
}

} // namespace WireCodec

RowBatchWriter::RowBatchWriter(const QList<ColumnDesc> &columns) : m_columns(columns), m_cells(size_t(columns.size()))
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        m_cells[size_t(i)].type = columns.at(i).type;
        // Widths are fixed once per column; addNull uses them to fill a fixed-width null cell with
        // zeros.
        m_cells[size_t(i)].width = rowBatchCellWidth(columns.at(i).type);
    }
}

void RowBatchWriter::Bytes::grow(size_t n)
{
    // Room at least doubles and starts at 256 bytes: 300 used of 300 with 10 more needed grows to
    // 600.
    m_room.resize(std::max({m_size + n, m_room.size() * 2, size_t(256)}));
}

void RowBatchWriter::closeBatch()
{
    // Zero rows produce no batch, so takeBatches on a fresh writer returns an empty list.
    if (m_batchRows == 0)
        return;
    // One null bit per row, rounded up to whole bytes: 10 rows need 2.
    const size_t bitmapBytes = (m_batchRows + 7) / 8;
    size_t size = sizeof(quint32);
    for (const ColumnCells &c : m_cells)
        size += 1 + (c.nullBits.empty() ? 0 : bitmapBytes) + c.cells.size() + c.utf8.size();
    QByteArray batch(qsizetype(size), Qt::Uninitialized);
    char *out = batch.data();
    const auto put = [&out](const void *from, size_t n) {
        // An empty buffer may give a null data pointer, which memcpy must not receive even for 0
        // bytes.
        if (n)
            std::memcpy(out, from, n);
        out += n;
    };
    const quint32 rows = qToLittleEndian(m_batchRows);
    put(&rows, sizeof rows);
    for (ColumnCells &c : m_cells) {
        const char hasNulls = c.nullBits.empty() ? 0 : 1;
        put(&hasNulls, 1);
        if (hasNulls) {
            // addNull grows the bitmap only up to the byte of the last null row, so it is padded
            // here. With nulls only in row 2 of 20 rows there is 1 byte, padded to 3.
            c.nullBits.appendZeros(bitmapBytes - std::min(bitmapBytes, c.nullBits.size()));
            put(c.nullBits.data(), bitmapBytes);
        }
        put(c.cells.data(), c.cells.size());
        put(c.utf8.data(), c.utf8.size());
        // clear() keeps each buffer's room for the next batch.
        c.cells.clear();
        c.utf8.clear();
        c.nullBits.clear();
    }
    m_batches.append(std::move(batch));
    m_batchRows = 0;
    m_batchBytes = 0;
}

void RowBatchWriter::beginRow()
{
    // m_column is -1 outside a row, so any add before beginRow or after endRow throws.
    m_column = 0;
}

void RowBatchWriter::cellError(ValueType expected) const
{
    if (m_column < 0 || m_column >= m_columns.size())
        throw DSException(QStringLiteral("Row has more values than columns"));
    const ValueType actual = m_columns.at(m_column).type;
    throw DSException(QStringLiteral("Column %1 expects %2, got %3")
                          .arg(m_columns.at(m_column).name, valueTypeName(actual), valueTypeName(expected)));
}

void RowBatchWriter::addNull()
{
    // A null skips the type check of nextCell and fits a column of any type.
    if (m_column < 0 || m_column >= m_columns.size())
        throw DSException(QStringLiteral("Row has more values than columns"));
    ColumnCells &c = m_cells[size_t(m_column)];
    const size_t byte = m_batchRows / 8;
    if (c.nullBits.size() <= byte)
        c.nullBits.appendZeros(byte + 1 - c.nullBits.size());
    // Sets bit row % 8 of byte row / 8: row 10 sets bit 2 of byte 1.
    c.nullBits.data()[byte] = char(quint8(c.nullBits.data()[byte]) | (1u << (m_batchRows % 8)));
    // A null cell keeps its place: zeros, or a text that ends where the one before it did.
    if (c.type == ValueType::Text) {
        // A null text repeats the previous end offset and so has length zero: after an end of 12,
        // the null cell also stores 12.
        const quint32 end = qToLittleEndian(quint32(c.utf8.size()));
        c.cells.append(&end, sizeof end);
    } else {
        c.cells.appendZeros(size_t(c.width));
    }
    m_batchBytes += c.width;
    ++m_column;
}

void RowBatchWriter::addText(const QString &v)
{
    addUtf8(v.toUtf8());
}

void RowBatchWriter::textTooLong() const
{
    // nextCell has already moved m_column past the text's column, hence the minus one.
    throw DSException(QStringLiteral("Text of column %1 exceeds the frame limit").arg(m_columns.at(m_column - 1).name));
}

void RowBatchWriter::endRow()
{
    // Too few values throw here; too many already threw in nextCell or addNull.
    if (m_column != m_columns.size())
        throw DSException(QStringLiteral("Row has %1 values for %2 columns").arg(m_column).arg(m_columns.size()));
    m_column = -1;
    ++m_batchRows;
    ++m_totalRows;
    // The batch closes on the row that brings it to the byte budget, so that row stays inside and
    // a batch can pass the budget by one row.
    if (quint64(m_batchBytes) >= WireLimits::rowBatchBytes)
        closeBatch();
}

QList<QByteArray> RowBatchWriter::takeBatches()
{
    // Closes the partial batch first; the list is left empty for the next call.
    closeBatch();
    return std::exchange(m_batches, {});
}
