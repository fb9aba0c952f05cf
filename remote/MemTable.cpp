/*
 * Holds a query result in memory, one typed container per column, with text stored as UTF-8 bytes
 * in a single buffer plus the end offset of each cell, and a bitmap of null flags. Rows arrive
 * either one at a time through appendRow or in bulk through appendRowBatch, which decodes a wire
 * payload straight into the column containers and undoes itself if the payload turns out to be
 * malformed. The readers (value, text, real, integer, utf8) convert from whatever the column
 * stores. Every column must stay at the same row count as m_rows, and the reserve helpers size all
 * columns together so that batches copy earlier rows only a bounded number of times.
 */
#include "MemTable.h"

#include "ByteIo.h"
#include "DSException.h"

#include <QDateTime>
#include <QSysInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {
// A cell's bytes run from the previous cell's end to its own end. For example, with ends [3, 3,
// 8], row 1 is the empty span 3..3 and row 2 is the span 3..8.
quint32 cellStart(const MemTable::Column &c, int row)
{
    // Row 0 has no predecessor, so its cell starts at the beginning of the buffer.
    return row == 0 ? 0 : c.textEnds[size_t(row - 1)];
}

// The whole part of a real read as an integer. A real the server sent may lie beyond the 64-bit
// range, where a plain cast is undefined: it reads as the nearest end of the range, NaN as 0.
qint64 wholePart(double v)
{
    // NaN is tested first because it fails both range comparisons below and would otherwise reach
    // the cast.
    if (std::isnan(v))
        return 0;
    // 0x1p63 is exactly 2^63, one more than the largest qint64, so any value at or above it cannot
    // be cast. The value -2^63 itself fits, which is why the lower test is strict.
    if (v >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (v < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}
} // namespace

void MemTable::NullBits::set(size_t row, bool null)
{
    // Word row / 64 holds the row's flag at bit row % 64. For example, row 70 is bit 6 of word 1.
    const quint64 bit = quint64(1) << (row % 64);
    if (null)
        m_words[row / 64] |= bit;
    else
        m_words[row / 64] &= ~bit;
}

// The new words are zero-filled, and the bits past m_size are already zero, so a non-null append
// only has to grow the size. A null append sets bits singly up to the next word boundary, then
// whole words, then the remaining tail. For example, appending 70 null rows at size 60 sets bits
// 60 to 63 one by one, fills word 1 whole, then sets bits 128 and 129.
void MemTable::NullBits::append(size_t count, bool null)
{
    const size_t end = m_size + count;
    m_words.resize((end + 63) / 64, 0);
    if (null) {
        size_t i = m_size;
        for (; i < end && i % 64; ++i)
            m_words[i / 64] |= quint64(1) << (i % 64);
        for (; i + 64 <= end; i += 64)
            m_words[i / 64] = ~quint64(0);
        for (; i < end; ++i)
            m_words[i / 64] |= quint64(1) << (i % 64);
    }
    m_size = end;
}

// All the rows are first appended as non-null, so only the set bits of each wire byte need to be
// ORed in at offset at + 8k.
void MemTable::NullBits::appendBits(const char *bits, size_t count)
{
    const size_t at = m_size;
    append(count, false);
    for (size_t k = 0; k < (count + 7) / 8; ++k) {
        quint64 byte = quint8(bits[k]);
        // Only the last partial byte is masked. When count is a multiple of 8, the loop never
        // reaches k == count / 8.
        if (k == count / 8)
            byte &= (quint64(1) << (count % 8)) - 1; // the bits past the last row are ignored
        if (!byte)
            continue;
        const size_t position = at + k * 8;
        m_words[position / 64] |= byte << (position % 64);
        // A byte that starts past bit 56 of a word does not fit in it. For example, at bit 60 the
        // low 4 bits land in this word and the high 4 go to the next one, which append has already
        // created because the masked bits all lie below count.
        if (position % 64 > 56) {
            if (const quint64 high = byte >> (64 - position % 64))
                m_words[position / 64 + 1] |= high;
        }
    }
}

void MemTable::NullBits::truncate(size_t rows)
{
    if (rows >= m_size)
        return;
    m_size = rows;
    m_words.resize((rows + 63) / 64);
    // Clears the flags of the dropped rows in the last kept word, so that the zero-past-size rule
    // still holds and a later non-null append reads them as not null.
    if (rows % 64)
        m_words.back() &= (quint64(1) << (rows % 64)) - 1;
}

void MemTable::open()
{
    m_open = true;
}

// Empties the rows of every column but keeps the column definitions, including their display
// formats. Resetting m_rows makes rowCount() 0 and permits addColumn again.
void MemTable::close()
{
    for (Column &c : m_columns) {
        c.int32s = {};
        c.integers = {};
        c.reals = {};
        c.text = {};
        c.textEnds = {};
        c.nulls = {};
    }
    m_rows = 0;
    m_current = 0;
    m_open = false;
}

void MemTable::clearRows()
{
    // close() always clears m_open, so the previous state is restored afterwards.
    const bool wasOpen = m_open;
    close();
    m_open = wasOpen;
}

void MemTable::clearColumns()
{
    close();
    m_columns.clear();
}

int MemTable::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].desc.name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void MemTable::addColumn(const ColumnDesc &desc)
{
    if (!isScalarColumnType(desc.type))
        throw DSException(QStringLiteral("Column %1 has unsupported type").arg(desc.name));
    // A column added now would have no cells for the rows already present, and every column must
    // hold m_rows cells.
    if (m_rows > 0)
        throw DSException(QStringLiteral("Cannot add a column to a table with rows"));
    Column c;
    c.desc = desc;
    m_columns.push_back(std::move(c));
}

void MemTable::redefineColumn(int col, const ColumnDesc &desc)
{
    requireColumn(col);
    if (!isScalarColumnType(desc.type))
        throw DSException(QStringLiteral("Column %1 has unsupported type").arg(desc.name));
    if (m_rows > 0)
        throw DSException(QStringLiteral("Cannot change a column of a table with rows"));
    Column &c = m_columns[size_t(col)];
    // A format chosen for one type is dropped when the type changes, while a change that keeps the
    // type, such as a size change, keeps it.
    if (c.desc.type != desc.type)
        c.displayFormat.clear();
    c.desc = desc;
}

void MemTable::requireColumn(int col) const
{
    if (col < 0 || col >= columnCount())
        throw DSException(QStringLiteral("Field index out of range"));
}

QVariant MemTable::value(int row, int col) const
{
    requireColumn(col);
    // Out-of-range rows and null cells both read as an invalid QVariant, which is the same value
    // appendRow takes to mean null.
    if (row < 0 || row >= m_rows || isNull(row, col))
        return {};
    const Column &c = m_columns[size_t(col)];
    switch (c.desc.type) {
    case ValueType::Text:
        return text(row, col);
    case ValueType::Int32:
        return int(c.int32s[size_t(row)]);
    case ValueType::Int64:
        return c.integers[size_t(row)];
    // Bool cells are stored as 0 or 1 in the 64-bit container, so the result is turned back into a
    // bool here.
    case ValueType::Bool:
        return c.integers[size_t(row)] != 0;
    case ValueType::Double:
    case ValueType::Date:
        return c.reals[size_t(row)];
    default:
        return {};
    }
}

QVariant MemTable::value(int row, const QString &column) const
{
    const int col = columnIndex(column);
    if (col < 0)
        throw DSException(QStringLiteral("Field '%1' not found").arg(column));
    return value(row, col);
}

// Returns a view into the column's buffer without copying, so it is only valid until the next
// change to that column. Non-text columns give an empty view, and the row is not range-checked.
QByteArrayView MemTable::utf8(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    if (c.desc.type != ValueType::Text)
        return {};
    const quint32 start = cellStart(c, row);
    return QByteArrayView(c.text.constData() + start, c.textEnds[size_t(row)] - start);
}

QString MemTable::text(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    if (c.nulls.test(size_t(row)))
        return {};
    if (c.desc.type == ValueType::Text) {
        const QByteArrayView v = utf8(row, col);
        return QString::fromUtf8(v.data(), v.size());
    }
    // Non-text columns are converted through their QVariant, so an Int64 such as 42 reads as "42".
    return value(row, col).toString();
}

double MemTable::real(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    if (c.nulls.test(size_t(row)))
        return 0;
    switch (c.desc.type) {
    case ValueType::Double:
    case ValueType::Date:
        return c.reals[size_t(row)];
    case ValueType::Text:
        return text(row, col).toDouble();
    case ValueType::Int32:
        return double(c.int32s[size_t(row)]);
    default:
        // Int64 and Bool cells both live in the integers container.
        return double(c.integers[size_t(row)]);
    }
}

qint64 MemTable::integer(int row, int col) const
{
    const Column &c = m_columns[size_t(col)];
    if (c.nulls.test(size_t(row)))
        return 0;
    switch (c.desc.type) {
    case ValueType::Double:
    case ValueType::Date:
        // Dates are stored as reals, so they too are cut to their whole part, with clamping at the
        // ends of the 64-bit range.
        return wholePart(c.reals[size_t(row)]);
    case ValueType::Text:
        return text(row, col).toLongLong();
    case ValueType::Int32:
        return c.int32s[size_t(row)];
    default:
        return c.integers[size_t(row)];
    }
}

void MemTable::setValue(int row, const QString &column, const QVariant &v)
{
    const int col = columnIndex(column);
    if (col < 0)
        throw DSException(QStringLiteral("Field '%1' not found").arg(column));
    setValue(row, col, v);
}

void MemTable::setValue(int row, int col, const QVariant &v)
{
    requireColumn(col);
    if (row < 0 || row >= m_rows)
        throw DSException(QStringLiteral("Row index out of range"));
    Column &c = m_columns[size_t(col)];
    const size_t r = size_t(row);
    // The null flag is updated before the storage, and a null text cell is shrunk to zero length
    // below, in line with the batch rule that a null cell holds no text.
    c.nulls.set(r, !v.isValid());
    switch (c.desc.type) {
    case ValueType::Text: {
        // Rare local edit: splice the cell and shift the following offsets.
        const QByteArray bytes = v.isValid() ? v.toString().toUtf8() : QByteArray();
        const quint32 start = cellStart(c, row);
        // For example, with ends [3, 3, 8], writing "ab" to row 1 gives start 3, an old length of
        // 0 and a delta of +2. The buffer gets 2 bytes inserted at offset 3, and the ends become
        // [3, 5, 10].
        const qint64 delta = bytes.size() - qint64(c.textEnds[r] - start);
        c.text.replace(start, c.textEnds[r] - start, bytes);
        // A cell rewritten at its own length (a side letter per row) moves nothing after it.
        if (delta != 0) {
            // The shift starts at row r itself because that end moves by the same delta as all the
            // later ends.
            for (size_t i = r; i < c.textEnds.size(); ++i)
                c.textEnds[i] = quint32(qint64(c.textEnds[i]) + delta);
        }
        break;
    }
    case ValueType::Double:
    case ValueType::Date:
        c.reals[r] = v.toDouble();
        break;
    case ValueType::Bool:
        c.integers[r] = v.toBool() ? 1 : 0;
        break;
    case ValueType::Int32:
        c.int32s[r] = qint32(v.toLongLong());
        break;
    default:
        c.integers[r] = v.toLongLong();
        break;
    }
}

// A null text cell repeats the current end, so it spans zero bytes. Other types get a 0
// placeholder, which keeps every column at the same length.
void MemTable::appendNull(Column &c)
{
    c.nulls.push_back(true);
    switch (c.desc.type) {
    case ValueType::Text:
        c.textEnds.push_back(quint32(c.text.size()));
        break;
    case ValueType::Double:
    case ValueType::Date:
        c.reals.push_back(0);
        break;
    case ValueType::Int32:
        c.int32s.push_back(0);
        break;
    default:
        c.integers.push_back(0);
        break;
    }
}

void MemTable::appendRow(const QVariantList &values)
{
    // A row that does not match the column count is rejected before any column is touched.
    if (values.size() != columnCount())
        throw DSException(QStringLiteral("Row has %1 values for %2 columns").arg(values.size()).arg(columnCount()));
    for (int i = 0; i < columnCount(); ++i) {
        Column &c = m_columns[size_t(i)];
        const QVariant &v = values.at(i);
        if (!v.isValid()) {
            appendNull(c);
            continue;
        }
        c.nulls.push_back(false);
        switch (c.desc.type) {
        case ValueType::Text:
            c.text.append(v.toString().toUtf8());
            c.textEnds.push_back(quint32(c.text.size()));
            break;
        case ValueType::Double:
        case ValueType::Date:
            c.reals.push_back(v.toDouble());
            break;
        case ValueType::Bool:
            c.integers.push_back(v.toBool() ? 1 : 0);
            break;
        case ValueType::Int32:
            c.int32s.push_back(qint32(v.toLongLong()));
            break;
        default:
            c.integers.push_back(v.toLongLong());
            break;
        }
    }
    // The count is raised only after every column has received its cell.
    ++m_rows;
}

namespace {
// Raised with the EProtocolError code so that callers can tell a malformed payload apart from
// other failures.
[[noreturn]] void batchError(const QString &what)
{
    throw DSException(QStringLiteral("Protocol error: %1").arg(what), QStringLiteral("EProtocolError"));
}

// Bytes a cell takes in the table's storage, beside its null flag (texts not counted).
size_t storedWidth(ValueType type)
{
    // Bool and Date fall to 8 bytes because they are kept in the 64-bit and double containers.
    switch (type) {
    case ValueType::Int32:
    case ValueType::Text: // end offset
        return 4;
    default:
        return 8;
    }
}

// Little-endian cells of a column slice into the table's storage type.
template<class Wire, class Stored>
void copyCells(MemTable::Cells<Stored> &to, size_t at, QByteArrayView from, quint32 rows)
{
    to.resize(at + rows);
    // Returning early for an empty slice skips the copy and the pointer arithmetic on a container
    // that may have no storage yet.
    if (rows == 0)
        return;
    Stored *out = to.data() + at;
    // When the wire width matches the stored width on a little-endian host, the bytes can be
    // copied as they are. Otherwise each cell is decoded and converted to the stored type one by
    // one.
    if constexpr (sizeof(Wire) == sizeof(Stored) && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(out, from.data(), size_t(rows) * sizeof(Wire));
    } else {
        const char *in = from.data();
        for (quint32 k = 0; k < rows; ++k)
            out[k] = Stored(qFromLittleEndian<Wire>(in + size_t(k) * sizeof(Wire)));
    }
}
} // namespace

quint32 MemTable::appendRowBatch(QByteArrayView payload, int encodedColumns)
{
    const int n = encodedColumns;
    // Columns after the first n are filled with nulls below, so n may be less than the column
    // count but never more.
    if (n < 0 || n > columnCount() || quint32(n) > WireLimits::maxColumns)
        throw DSException(QStringLiteral("A row of %1 columns does not fit this table").arg(n));
    ByteReader r(payload);
    const quint32 rows = r.u32();
    // Checked before anything is set aside: every encoded column takes its flag byte and its
    // cells (a byte a row even for a batch of no columns, which no writer sends).
    quint64 rowBytes = 0;
    for (int i = 0; i < n; ++i)
        rowBytes += quint64(rowBatchCellWidth(m_columns[size_t(i)].desc.type));
    // A lower bound on the bytes the payload must hold: one flag byte per column plus rows times
    // the summed cell widths. For example, two columns whose widths sum to 12 and 1000 rows need
    // at least 12002 bytes after the count. An impossible count is therefore rejected before any
    // memory is reserved.
    if (quint64(n) + quint64(rows) * std::max<quint64>(1, rowBytes) > quint64(r.remaining()))
        batchError(QStringLiteral("row count exceeds the message"));
    // m_rows is an int, so the new total must stay within the int range.
    if (quint64(m_rows) + rows > quint64(std::numeric_limits<int>::max()))
        batchError(QStringLiteral("more rows than a table holds"));
    reserveMoreRows(rows);
    qsizetype textColumns = 0;
    for (int i = 0; i < n; ++i)
        textColumns += m_columns[size_t(i)].desc.type == ValueType::Text;
    // The announcement cap is split evenly across the text columns, so that together they cannot
    // set aside more than the cap ahead of their cells.
    const qsizetype textRoom = WireLimits::maxAnnouncedReserve / std::max<qsizetype>(1, textColumns);
    const size_t before = size_t(m_rows);
    try {
        for (int i = 0; i < n; ++i)
            appendCells(m_columns[size_t(i)], r, rows, textRoom);
        r.expectEnd();
    } catch (...) {
        // Any failure, including a short read inside appendCells or trailing bytes found by
        // expectEnd, cuts every column back to its former length. Because m_rows has not changed
        // yet, the table is exactly as before; only reserved capacity may remain.
        truncateColumns(before);
        throw;
    }
    for (int i = n; i < columnCount(); ++i)
        appendNulls(m_columns[size_t(i)], rows);
    // The count is raised only after every column, including the null-filled ones, holds the new
    // rows.
    m_rows += int(rows);
    return rows;
}

// A text column grows with the rows the table has room for, at the bytes per row seen so far,
// so that an answer whose rows were announced moves its texts once instead of at every doubling.
// What the estimate adds is capped by `textRoom` (a share of the announcement cap), so a first
// batch of huge texts cannot make the table set aside their size times the announced rows.
void MemTable::growText(Column &c, qsizetype needed, qsizetype textRoom)
{
    if (needed <= c.text.capacity())
        return;
    // Bytes per cell so far, applied to the row room the null flags have. For example, 10,000
    // bytes over 100 cells with room for 1024 rows estimates about 104,448 bytes.
    const double perRow = double(needed) / double(std::max<size_t>(1, c.textEnds.size()));
    const double forRoom = perRow * double(c.nulls.capacity()) * 1.02;
    // The estimate may exceed what is needed now by at most textRoom. For example, with textRoom
    // 50,000 and 10,000 bytes needed, the most it can reach is 60,000.
    const qsizetype estimate = qsizetype(std::min(forRoom, double(needed) + double(textRoom)));
    // Growing by at least half the current capacity keeps repeated growth to a bounded number of
    // copies even when the estimate is small.
    c.text.reserve(std::max({needed, estimate, c.text.capacity() + c.text.capacity() / 2}));
}

void MemTable::appendCells(Column &c, ByteReader &r, quint32 rows, qsizetype textRoom)
{
    // The null flags of a column are always one per stored row, so their size gives the offset
    // where this batch's cells start.
    const size_t at = c.nulls.size();
    const quint8 hasNulls = r.u8();
    if (hasNulls > 1)
        batchError(QStringLiteral("null bitmap flag %1").arg(hasNulls));
    if (hasNulls)
        c.nulls.appendBits(r.raw((quint64(rows) + 7) / 8).data(), rows);
    else
        c.nulls.append(rows, false);
    switch (c.desc.type) {
    case ValueType::Text: {
        const QByteArrayView ends = r.raw(quint64(rows) * 4);
        // The wire ends count from the start of this batch, so each one is shifted by the column's
        // previous last end. For example, a base of 100 and wire ends [2, 5] are stored as [102,
        // 105].
        const quint32 base = c.textEnds.empty() ? 0 : c.textEnds.back();
        c.textEnds.resize(at + rows);
        quint32 *out = c.textEnds.data() + at;
        quint32 previous = 0;
        for (quint32 k = 0; k < rows; ++k) {
            const quint32 end = qFromLittleEndian<quint32>(ends.data() + size_t(k) * 4);
            // Ends never go back, and a null cell holds no text.
            if (end < previous || (end != previous && c.nulls.test(at + k)))
                batchError(QStringLiteral("text offsets out of order in column %1").arg(c.desc.name));
            previous = end;
            out[k] = base + end;
        }
        // Stored ends are 32-bit, so the column's total text must fit in that range.
        if (quint64(base) + previous > 0xFFFFFFFFull)
            throw DSException(QStringLiteral("Text column %1 exceeds 4 GiB").arg(c.desc.name));
        // The last end of the batch is also its total text length, which is exactly the number of
        // bytes to read.
        const QByteArrayView utf8 = r.raw(previous);
        growText(c, c.text.size() + utf8.size(), textRoom);
        c.text.append(utf8.data(), utf8.size());
        break;
    }
    case ValueType::Int32:
        copyCells<qint32>(c.int32s, at, r.raw(quint64(rows) * 4), rows);
        break;
    case ValueType::Int64:
        copyCells<qint64>(c.integers, at, r.raw(quint64(rows) * 8), rows);
        break;
    case ValueType::Bool: {
        const QByteArrayView bytes = r.raw(rows);
        c.integers.resize(at + rows);
        for (quint32 k = 0; k < rows; ++k)
            c.integers[at + k] = bytes[k] != 0;
        break;
    }
    default:
        copyCells<double>(c.reals, at, r.raw(quint64(rows) * 8), rows);
        break;
    }
}

void MemTable::appendNulls(Column &c, quint32 rows)
{
    const size_t at = c.nulls.size();
    c.nulls.append(rows, true);
    switch (c.desc.type) {
    case ValueType::Text:
        // Every added text cell ends where the buffer already ends, which makes each one an empty
        // span.
        c.textEnds.resize(at + rows, quint32(c.text.size()));
        break;
    case ValueType::Double:
    case ValueType::Date:
        c.reals.resize(at + rows, 0);
        break;
    case ValueType::Int32:
        c.int32s.resize(at + rows, 0);
        break;
    default:
        c.integers.resize(at + rows, 0);
        break;
    }
}

void MemTable::truncateColumns(size_t rows)
{
    for (Column &c : m_columns) {
        c.nulls.truncate(rows);
        // Each column fills only the container for its own type, so the others are left at their
        // shorter size rather than grown.
        c.int32s.resize(std::min(c.int32s.size(), rows));
        c.integers.resize(std::min(c.integers.size(), rows));
        c.reals.resize(std::min(c.reals.size(), rows));
        c.textEnds.resize(std::min(c.textEnds.size(), rows));
        if (c.desc.type == ValueType::Text)
            c.text.truncate(c.textEnds.empty() ? 0 : qsizetype(c.textEnds.back()));
    }
}

qsizetype MemTable::rowsWithin(qsizetype bytes) const
{
    qsizetype perRowBits = 0;
    for (const Column &c : m_columns)
        perRowBits += 1 + 8 * qsizetype(storedWidth(c.desc.type));
    return qsizetype(quint64(bytes) * 8 / quint64(std::max<qsizetype>(1, perRowBits)));
}

void MemTable::reserveRows(qsizetype rows)
{
    for (Column &c : m_columns) {
        // Only the container that matches each column's type is reserved, together with its null
        // flags.
        c.nulls.reserve(size_t(rows));
        switch (c.desc.type) {
        case ValueType::Text:
            c.textEnds.reserve(size_t(rows));
            break;
        case ValueType::Double:
        case ValueType::Date:
            c.reals.reserve(size_t(rows));
            break;
        case ValueType::Int32:
            c.int32s.reserve(size_t(rows));
            break;
        default:
            c.integers.reserve(size_t(rows));
            break;
        }
    }
}

void MemTable::reserveMoreRows(qsizetype more)
{
    if (m_columns.empty())
        return;
    const qsizetype wanted = qsizetype(m_rows) + more;
    // All columns are reserved together, so the first column's null capacity, in multiples of 64
    // rows, stands for the room of the whole table.
    const auto room = qsizetype(m_columns.front().nulls.capacity());
    // For example, with 1000 rows, room for 1024 and 500 more wanted, it reserves max(1500, 1536),
    // which is 1536 rows.
    if (wanted > room)
        reserveRows(std::max(wanted, room + room / 2));
}

// Counts the capacity of the containers rather than their used size, so it reports the memory
// held, reserved room included.
qsizetype MemTable::memoryBytes() const
{
    qsizetype total = 0;
    for (const Column &c : m_columns) {
        total += qsizetype(c.int32s.capacity() * sizeof(qint32) + c.integers.capacity() * sizeof(qint64)
                           + c.reals.capacity() * sizeof(double)
                           + c.textEnds.capacity() * sizeof(quint32) + c.nulls.bytes())
                 + c.text.capacity();
    }
    return total;
}
