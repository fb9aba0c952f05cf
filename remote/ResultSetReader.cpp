#include "ResultSetReader.h"

#include "ByteIo.h"
#include "DSConnection.h"
#include "DSException.h"
#include "MemTable.h"
#include "SocketChannel.h"

ResultSetReader::ResultSetReader(DSConnection &connection, const QList<ColumnDesc> &columns, qint64 announcedRows)
    : TrailerReader(connection), m_columns(columns), m_announcedRows(announcedRows)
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
    // Room for the announced rows at once, but never more than a lying count could make the
    // table set aside: beyond that it grows as the rows arrive.
    if (m_announcedRows > 0)
        table.reserveRows(std::min<qint64>(m_announcedRows, table.rowsWithin(WireLimits::maxAnnouncedReserve)));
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
            // The payload stays in the channel's buffer: rows are copied once, into the table.
            const FrameView frame = channel().readFrameView();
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
                // An answer that announced its rows with the reply delivers exactly those.
                if (m_announcedRows >= 0 && total != m_announcedRows)
                    throw DSException(QStringLiteral("Protocol error: the reply announced %1 rows, %2 came")
                                          .arg(m_announcedRows)
                                          .arg(total),
                                      QStringLiteral("EProtocolError"));
                finish();
                return;
            } else if (frame.type == FrameType::Error) {
                finish();
                WireCodec::raiseError(frame.payload.toByteArray());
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
    return table.appendRowBatch(payload, encodedColumns);
}

void CopyResultSet(ResultSetReader *reader, MemTable &table)
{
    if (!reader)
        throw DSException(QStringLiteral("No result set"));
    reader->copyInto(table);
}
