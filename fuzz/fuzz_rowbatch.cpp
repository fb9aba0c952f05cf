// Row batches into the in-memory table, as a result set's rows arrive: the input is the
// answer's column list in its wire form, a byte that gives the table extra columns of its own
// (they stay null), then one Rows payload (laid out by column). A batch the table took is taken
// a second time after its own rows and must give the same cells there; the rows are written
// again with the server's row writer and must decode to the same cells; a refused batch leaves
// the table as it was, so a row appended after it reads as its own.
#include "FuzzCheck.h"

#include "remote/DSException.h"
#include "remote/MemTable.h"
#include "remote/ResultSetReader.h"
#include "remote/WireCodec.h"

#include <cstring>

namespace {

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void checkCellsReadable(const MemTable &table)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.columnCount(); ++col) {
            const QVariant v = table.value(row, col);
            FUZZ_CHECK(v.isValid() != table.isNull(row, col));
            (void)table.text(row, col);
            (void)table.real(row, col);
            (void)table.integer(row, col);
            (void)table.utf8(row, col);
        }
    }
}

QList<QByteArray> rewrite(const MemTable &table, const QList<ColumnDesc> &columns)
{
    RowBatchWriter writer(columns);
    for (int row = 0; row < table.rowCount(); ++row) {
        writer.beginRow();
        for (int col = 0; col < columns.size(); ++col) {
            if (table.isNull(row, col)) {
                writer.addNull();
                continue;
            }
            switch (columns.at(col).type) {
            case ValueType::Text: writer.addUtf8(table.utf8(row, col)); break;
            case ValueType::Int32: writer.addInt32(qint32(table.integer(row, col))); break;
            case ValueType::Int64: writer.addInt64(table.integer(row, col)); break;
            case ValueType::Bool: writer.addBool(table.integer(row, col) != 0); break;
            case ValueType::Date: writer.addDate(table.real(row, col)); break;
            default: writer.addDouble(table.real(row, col)); break;
            }
        }
        writer.endRow();
    }
    return writer.takeBatches();
}

void checkSameCells(const MemTable &a, const MemTable &b, int columns)
{
    FUZZ_CHECK(a.rowCount() == b.rowCount());
    for (int row = 0; row < a.rowCount(); ++row) {
        for (int col = 0; col < columns; ++col) {
            FUZZ_CHECK(a.isNull(row, col) == b.isNull(row, col));
            if (a.isNull(row, col))
                continue;
            switch (a.columnType(col)) {
            case ValueType::Text: FUZZ_CHECK(a.utf8(row, col) == b.utf8(row, col)); break;
            case ValueType::Double:
            case ValueType::Date: FUZZ_CHECK(sameBits(a.real(row, col), b.real(row, col))); break;
            default: FUZZ_CHECK(a.integer(row, col) == b.integer(row, col)); break;
            }
        }
    }
}

// Rows [n, 2n) hold the same cells as rows [0, n).
void checkRepeated(const MemTable &table, int n, int columns)
{
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < columns; ++col) {
            FUZZ_CHECK(table.isNull(row, col) == table.isNull(n + row, col));
            FUZZ_CHECK(table.utf8(row, col) == table.utf8(n + row, col));
            FUZZ_CHECK(sameBits(table.real(row, col), table.real(n + row, col)));
            FUZZ_CHECK(table.integer(row, col) == table.integer(n + row, col));
        }
    }
}

MemTable tableOf(const QList<ColumnDesc> &columns, int extra)
{
    MemTable table;
    for (const ColumnDesc &c : columns)
        table.addColumn(c);
    for (int i = 0; i < extra; ++i)
        table.addColumn({QStringLiteral("EK%1").arg(i), i % 2 ? ValueType::Int32 : ValueType::Text, 0});
    table.open();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    ByteReader r(input);
    QList<ColumnDesc> columns;
    int extra = 0;
    try {
        columns = WireCodec::readColumns(r);
        extra = r.u8() % 4;
    } catch (const DSException &) {
        return 0;
    }
    const QByteArrayView payload = QByteArrayView(input).sliced(input.size() - r.remaining());
    const int encoded = int(columns.size());

    MemTable table = tableOf(columns, extra);
    quint32 rows = 0;
    try {
        rows = appendRowBatch(table, payload, encoded);
    } catch (const DSException &) {
        // Nothing of the refused batch stays behind: a row of nulls appended now is row 0 and
        // holds no text left over from it.
        FUZZ_CHECK(table.rowCount() == 0);
        table.appendRow(QVariantList(table.columnCount()));
        FUZZ_CHECK(table.rowCount() == 1);
        for (int col = 0; col < table.columnCount(); ++col) {
            FUZZ_CHECK(table.isNull(0, col));
            FUZZ_CHECK(table.utf8(0, col).isEmpty());
        }
        return 0;
    }
    FUZZ_CHECK(quint32(table.rowCount()) == rows);
    // The same batch again lands after the rows there, mid-way through the null bitmaps' words.
    FUZZ_CHECK(appendRowBatch(table, payload, encoded) == rows);
    FUZZ_CHECK(quint32(table.rowCount()) == 2 * rows);
    checkRepeated(table, int(rows), encoded);
    checkCellsReadable(table);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = encoded; col < table.columnCount(); ++col)
            FUZZ_CHECK(table.isNull(row, col));
    }

    MemTable again = tableOf(columns, 0);
    try {
        for (const QByteArray &batch : rewrite(table, columns))
            appendRowBatch(again, batch, encoded);
    } catch (const DSException &e) {
        std::fprintf(stderr, "rewritten rows do not read back: %s\n", e.what());
        FUZZ_CHECK(false);
    }
    checkSameCells(table, again, encoded);
    return 0;
}
