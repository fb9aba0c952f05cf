#pragma once

#include "ByteIo.h"
#include "Value.h"
#include "WireTypes.h"

#include <QByteArray>
#include <QList>

#include <cstring>
#include <vector>

// Message kinds of the order-service protocol (see docs/protocol.md).
enum class FrameType : quint8 {
    Hello = 0x01,
    Welcome = 0x02,
    Prepare = 0x03,
    Prepared = 0x04,
    Execute = 0x05,
    Reply = 0x06,
    Rows = 0x07,
    RowsEnd = 0x08,
    Chunk = 0x09,
    StreamEnd = 0x0A,
    Error = 0x0F,
};

// 2: row batches laid out by column, result sets announce their row count.
constexpr quint32 protocolVersion = 2;
constexpr char frameMagic0 = 'P';
constexpr char frameMagic1 = 'V';
constexpr int frameHeaderSize = 8; // magic(2) type(1) flags(1) payload length(4)
// Flag of a frame that more frames of the same message follow. The first frame of such a
// message starts with the u32 size of the whole message (that prefix not counted).
constexpr quint8 frameContinues = 0x01;

struct Frame
{
    FrameType type = FrameType::Error;
    QByteArray payload;
};

// A received message whose payload still lies in the channel's read buffer: valid until the
// channel reads again.
struct FrameView
{
    FrameType type = FrameType::Error;
    QByteArrayView payload;
};

struct FrameHeader
{
    FrameType type = FrameType::Error;
    quint8 flags = 0;
    quint32 length = 0;
};

bool isKnownFrameType(quint8 type);
// Only the messages that carry values (a call's inputs, its answer) may span frames; rows and
// stream bytes come in small frames of their own.
bool canSpanFrames(FrameType type);
QByteArray encodeFrameHeader(FrameType type, quint32 payloadLength, quint8 flags = 0);
// Validates magic, type, flags and the per-frame length limit.
FrameHeader readFrameHeader(const char *header);
// The same, returning only the payload length.
quint32 decodeFrameHeader(const char *header, FrameType *type);

namespace WireCodec {
void writeValue(ByteWriter &w, const Value &v);
Value readValue(ByteReader &r);

void writeColumns(ByteWriter &w, const QList<ColumnDesc> &columns);
QList<ColumnDesc> readColumns(ByteReader &r);

void writeParams(ByteWriter &w, const QList<ParamSpec> &params);
QList<ParamSpec> readParams(ByteReader &r);

QByteArray errorPayload(const QString &className, const QString &message);
[[noreturn]] void raiseError(const QByteArray &payload);
} // namespace WireCodec

// Builds row batches, a row at a time, in the column layout of the wire (docs/protocol.md,
// "Row encoding"): each batch holds every column's cells back to back, so the reader copies
// whole column slices instead of decoding cell by cell.
class RowBatchWriter
{
public:
    explicit RowBatchWriter(const QList<ColumnDesc> &columns);

    void beginRow();
    void addNull();
    void addText(const QString &v);
    void addUtf8(QByteArrayView v)
    {
        ColumnCells &c = nextCell(ValueType::Text);
        if (quint64(c.utf8.size()) + quint64(v.size()) > WireLimits::maxFramePayload)
            textTooLong();
        c.utf8.appendText(v.data(), size_t(v.size()));
        const quint32 end = qToLittleEndian(quint32(c.utf8.size()));
        c.cells.append(&end, sizeof end);
        m_batchBytes += qsizetype(sizeof end) + v.size();
    }
    void addInt32(qint32 v) { putFixed(ValueType::Int32, v); }
    void addInt64(qint64 v) { putFixed(ValueType::Int64, v); }
    void addDouble(double v) { putFixed(ValueType::Double, v); }
    void addDate(double days) { putFixed(ValueType::Date, days); }
    void addBool(bool v) { putFixed(ValueType::Bool, quint8(v ? 1 : 0)); }
    void endRow();

    // Finished batches, each a complete Rows payload (row count + columns).
    QList<QByteArray> takeBatches();
    // Whether a batch is full and waits to be taken.
    bool hasFullBatch() const { return !m_batches.isEmpty(); }
    qint64 rowCount() const { return m_totalRows; }
    const QList<ColumnDesc> &columns() const { return m_columns; }

private:
    // Bytes appended without a library call per cell: a fixed-width cell compiles to a store.
    class Bytes
    {
    public:
        void append(const void *from, size_t n)
        {
            if (m_size + n > m_room.size())
                grow(n);
            std::memcpy(m_room.data() + m_size, from, n);
            m_size += n;
        }
        // The same for a text: short ones, the most of a result set, without a library call.
        void appendText(const char *from, size_t n)
        {
            if (m_size + n > m_room.size())
                grow(n);
            char *to = m_room.data() + m_size;
            if (n >= 8 && n <= 16) {
                std::memcpy(to, from, 8);
                std::memcpy(to + n - 8, from + n - 8, 8);
            } else if (n >= 4 && n < 8) {
                std::memcpy(to, from, 4);
                std::memcpy(to + n - 4, from + n - 4, 4);
            } else if (n > 0) {
                std::memcpy(to, from, n);
            }
            m_size += n;
        }
        void appendZeros(size_t n)
        {
            if (m_size + n > m_room.size())
                grow(n);
            std::memset(m_room.data() + m_size, 0, n);
            m_size += n;
        }
        char *data() { return m_room.data(); }
        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        void clear() { m_size = 0; } // keeps the room for the next batch

    private:
        void grow(size_t n);
        std::vector<char> m_room;
        size_t m_size = 0;
    };

    // The cells of one column in the batch being built.
    struct ColumnCells
    {
        ValueType type = ValueType::Text;
        int width = 0; // bytes per cell in `cells`; a text cell is its u32 end offset
        Bytes cells;
        Bytes utf8; // the texts of a text column
        Bytes nullBits; // bit per row, only once a null was added
    };

    void closeBatch();
    [[noreturn]] void cellError(ValueType expected) const;
    [[noreturn]] void textTooLong() const;
    ColumnCells &nextCell(ValueType expected)
    {
        if (m_column < 0 || m_column >= int(m_cells.size()))
            cellError(expected);
        ColumnCells &c = m_cells[size_t(m_column)];
        if (expected != c.type && !(expected == ValueType::Double && c.type == ValueType::Date))
            cellError(expected);
        ++m_column;
        return c;
    }
    template<class T>
    void putFixed(ValueType expected, T v)
    {
        ColumnCells &c = nextCell(expected);
        const T le = qToLittleEndian(v);
        c.cells.append(&le, sizeof le);
        m_batchBytes += qsizetype(sizeof le);
    }

    QList<ColumnDesc> m_columns;
    std::vector<ColumnCells> m_cells;
    QList<QByteArray> m_batches;
    quint32 m_batchRows = 0;
    qsizetype m_batchBytes = 0;
    qint64 m_totalRows = 0;
    int m_column = -1;
};
