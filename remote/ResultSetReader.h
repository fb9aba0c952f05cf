#pragma once

#include "TrailerReader.h"
#include "WireTypes.h"

#include <QByteArrayView>
#include <QList>

class MemTable;

// Forward-only reader over the rows that follow a reply. The rows are decoded straight into
// the target table's column storage, batch by batch, without an intermediate copy.
class ResultSetReader : public TrailerReader
{
public:
    // `announcedRows`: the rows the answer announced (-1: none), a hint for reserving room.
    ResultSetReader(DSConnection &connection, const QList<ColumnDesc> &columns, qint64 announcedRows = -1);

    const QList<ColumnDesc> &columns() const { return m_columns; }
    qint64 rowsRead() const { return m_rowsRead; }

    // The reader-to-table copy: existing column definitions are kept by position and must
    // match by name; missing ones are appended; then all rows are appended in order.
    void copyInto(MemTable &table);

private:
    void skipRest() override;
    // Reads frames until the end marker; rows go to `table` when given, else are dropped.
    void readRows(MemTable *table);

    QList<ColumnDesc> m_columns;
    qint64 m_announcedRows = -1;
    qint64 m_rowsRead = 0;
};

// The copy every screen uses: the reader's rows into the table.
void CopyResultSet(ResultSetReader *reader, MemTable &table);

// Appends the rows of one Rows payload to `table`, decoding its first `encodedColumns` columns
// (the columns after them get null); returns the number of rows. A payload that does not hold
// the rows it counts raises and leaves the table as it was.
quint32 appendRowBatch(MemTable &table, QByteArrayView payload, int encodedColumns);
