#include "ResultSetReader.h"

#include "ByteIo.h"
#include "DSConnection.h"
#include "DSException.h"
#include "MemTable.h"
#include "SocketChannel.h"

ResultSetReader::ResultSetReader(DSConnection &connection, const QList<ColumnDesc> &columns)
    : TrailerReader(connection), m_columns(columns)
{
}

void ResultSetReader::copyInto(MemTable &table)
{
    if (isFinished())
        throw DSException(QStringLiteral("The result set has already been read"));
    table.close();
    const int kept = std::min(table.columnCount(), int(m_columns.size()));
    for (int i = 0; i < kept; ++i) {
        if (table.columnName(i) != m_columns.at(i).name)
            throw DSException(QStringLiteral("Additional columns must be added after the prescribed columns."));
    }
    // Rows are decoded in the answer's own column types: a kept column takes the server's
    // type (the table has no rows now), and columns the answer lacks stay null.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (i >= kept)
            table.addColumn(m_columns.at(i));
        else if (table.columnDesc(i) != m_columns.at(i))
            table.redefineColumn(i, m_columns.at(i));
    }
    table.open();
    try {
        readRows(&table);
    } catch (...) {
        // Never leave half a result behind: the table holds all rows of the answer or none.
        table.clearRows();
        throw;
    }
}

void ResultSetReader::skipRest()
{
    readRows(nullptr);
}

void ResultSetReader::readRows(MemTable *table)
{
    MemTable scratch;
    if (!table) {
        for (const ColumnDesc &c : m_columns)
            scratch.addColumn(c);
        scratch.open();
    }
    MemTable &target = table ? *table : scratch;
    try {
        for (;;) {
            const Frame frame = channel().readFrame();
            if (frame.type == FrameType::Rows) {
                m_rowsRead += appendRowBatch(target, frame.payload, int(m_columns.size()));
                if (!table)
                    scratch.clearRows();
            } else if (frame.type == FrameType::RowsEnd) {
                ByteReader r(frame.payload);
                const qint64 total = r.i64();
                if (total != m_rowsRead)
                    throw DSException(QStringLiteral("Protocol error: %1 rows announced, %2 received").arg(total).arg(m_rowsRead),
                                      QStringLiteral("EProtocolError"));
                finish();
                return;
            } else if (frame.type == FrameType::Error) {
                finish();
                WireCodec::raiseError(frame.payload);
            } else {
                throw DSException(QStringLiteral("Protocol error: unexpected message in a result set"),
                                  QStringLiteral("EProtocolError"));
            }
        }
    } catch (const DSException &) {
        if (!isFinished())
            abandonConnection();
        throw;
    }
}

quint32 appendRowBatch(MemTable &table, QByteArrayView payload, int encodedColumns)
{
    ByteReader r(payload);
    const quint32 rows = r.u32();
    // Every row takes at least its null bitmap (a byte even for a row of no columns, which no
    // writer sends), so the count cannot exceed the bytes.
    const quint64 leastRowBytes = std::max(1, (encodedColumns + 7) / 8);
    if (rows * leastRowBytes > quint64(r.remaining()))
        throw DSException(QStringLiteral("Protocol error: row count exceeds the message"), QStringLiteral("EProtocolError"));
    table.reserveMoreRows(rows);
    for (quint32 i = 0; i < rows; ++i)
        table.appendEncodedRow(r, encodedColumns);
    r.expectEnd();
    return rows;
}

void CopyResultSet(ResultSetReader *reader, MemTable &table)
{
    if (!reader)
        throw DSException(QStringLiteral("No result set"));
    reader->copyInto(table);
}
