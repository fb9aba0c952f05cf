#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Value types as they travel on the wire; result-set columns use the scalar subset.
enum class ValueType : quint8 {
    Null = 0,
    Text = 1,
    Int32 = 2,
    Int64 = 3,
    Double = 4,
    Date = 5, // days since 30 December 1899, time as fraction
    Bool = 6,
    Object = 7, // the JSON object form, as UTF-8 text
    ResultSet = 8,
    Stream = 9,
};

enum class ParamDirection : quint8 { In = 0, Out = 1, Return = 2 };

struct ColumnDesc
{
    QString name;
    ValueType type = ValueType::Text;
    qint32 size = 0;
    bool operator==(const ColumnDesc &) const = default;
};

struct ParamSpec
{
    QString name;
    ValueType type = ValueType::Null;
    ParamDirection direction = ParamDirection::In;
    bool operator==(const ParamSpec &) const = default;
};

bool isScalarColumnType(ValueType type);
QString valueTypeName(ValueType type);
// Bytes one cell of a scalar column takes in a row batch; a text cell is its u32 end offset
// (its UTF-8 comes after the column's cells).
int rowBatchCellWidth(ValueType type);

// Hard limits checked before anything is allocated from a length read off the wire.
namespace WireLimits {
constexpr quint32 maxFramePayload = 16u * 1024u * 1024u; // one frame
// One message may span frames (a big object answer); its announced and accumulated size is
// capped here on the client, and at one frame's worth for the requests a server accepts.
constexpr quint32 maxMessagePayload = 256u * 1024u * 1024u;
constexpr quint32 maxRequestPayload = maxFramePayload;
constexpr quint32 maxColumns = 1024;
constexpr quint32 maxParams = 256;
constexpr quint32 rowBatchBytes = 256u * 1024u; // writers cut row batches near this size
// The most a result set's announced row count may make the client set aside before the rows
// arrive; a larger answer grows its table as its batches come.
constexpr qint64 maxAnnouncedReserve = 64 * 1024 * 1024;
constexpr quint32 streamChunkBytes = 64u * 1024u;
// The largest stream (document, banner, PDF) the client copies into memory; a larger
// announcement is refused before anything of it is read.
constexpr qint64 maxStreamBytes = 256 * 1024 * 1024;
} // namespace WireLimits
