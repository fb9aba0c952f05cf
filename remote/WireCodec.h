#pragma once

#include "ByteIo.h"
#include "Value.h"
#include "WireTypes.h"

#include <QByteArray>
#include <QList>

#include <string>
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

constexpr quint32 protocolVersion = 1;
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
    void addUtf8(QByteArrayView v);
    void addInt32(qint32 v);
    void addInt64(qint64 v);
    void addDouble(double v);
    void addDate(double days);
    void addBool(bool v);
    void endRow();

    // Finished batches, each a complete Rows payload (row count + columns).
    QList<QByteArray> takeBatches();
    // Whether a batch is full and waits to be taken.
    bool hasFullBatch() const { return !m_batches.isEmpty(); }
    qint64 rowCount() const { return m_totalRows; }
    const QList<ColumnDesc> &columns() const { return m_columns; }

private:
    // The cells of one column in the batch being built.
    struct ColumnCells
    {
        ValueType type = ValueType::Text;
        int width = 0; // bytes per cell in `cells`; a text cell is its u32 end offset
        std::string cells;
        std::string utf8; // the texts of a text column
        std::string nullBits; // bit per row, only once a null was added
    };

    void closeBatch();
    ColumnCells &nextCell(ValueType expected);
    template<class T>
    void putFixed(ValueType expected, T v)
    {
        ColumnCells &c = nextCell(expected);
        const T le = qToLittleEndian(v);
        c.cells.append(reinterpret_cast<const char *>(&le), sizeof le);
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
