#pragma once

#include "WireTypes.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class ByteReader;

// The in-memory table of a screen: typed columns under the server's names, stored by column
// (text as UTF-8 in one buffer with end offsets, a QString made only when a cell is read), so
// a large result set lands here without a per-cell allocation.
//
// Not thread-safe and not a QObject: a worker fills it only while its grid is detached.
class MemTable
{
public:
    // Storage whose resize leaves new cells unset: a batch writes every cell it adds, so the
    // memory is touched once, by the copy, not first by zeros.
    template<class T>
    struct UnsetCells : std::allocator<T>
    {
        template<class U>
        struct rebind
        {
            using other = UnsetCells<U>;
        };
        using std::allocator<T>::allocator;
        template<class U>
        void construct(U *p) noexcept
        {
            ::new (static_cast<void *>(p)) U;
        }
        template<class U, class... A>
        void construct(U *p, A &&...a)
        {
            ::new (static_cast<void *>(p)) U(std::forward<A>(a)...);
        }
    };
    template<class T>
    using Cells = std::vector<T, UnsetCells<T>>;

    // A bit a row, set where the cell is null.
    class NullBits
    {
    public:
        bool test(size_t row) const { return (m_words[row / 64] >> (row % 64)) & 1; }
        void set(size_t row, bool null);
        void push_back(bool null) { append(1, null); }
        // `count` more rows, all null or all not.
        void append(size_t count, bool null);
        // `count` more rows from a wire bitmap: bit k in byte k / 8, least significant first.
        void appendBits(const char *bits, size_t count);
        void truncate(size_t rows);
        void reserve(size_t rows) { m_words.reserve((rows + 63) / 64); }
        size_t size() const { return m_size; }
        size_t capacity() const { return m_words.capacity() * 64; }
        size_t bytes() const { return m_words.capacity() * sizeof(quint64); }

    private:
        Cells<quint64> m_words; // the bits past m_size are 0
        size_t m_size = 0;
    };

    struct Column
    {
        ColumnDesc desc;
        QString displayFormat; // set on floating-point columns by FloatFormatla
        Cells<qint32> int32s; // Int32, as the wire has them
        Cells<qint64> integers; // Int64, Bool
        Cells<double> reals; // Double, Date
        QByteArray text; // Text: all cells back to back
        Cells<quint32> textEnds; // Text: end offset of each cell
        NullBits nulls;
    };

    // Column definitions survive close(); the result-set copy checks against them.
    bool isOpen() const { return m_open; }
    void open();
    void close();
    void clearRows(); // empties an open table, keeping it open
    void clearColumns(); // drops definitions and rows

    int columnCount() const { return int(m_columns.size()); }
    const ColumnDesc &columnDesc(int col) const { return m_columns[size_t(col)].desc; }
    QString columnName(int col) const { return columnDesc(col).name; }
    ValueType columnType(int col) const { return columnDesc(col).type; }
    int columnIndex(const QString &name) const; // -1 when absent (case-insensitive, as field lookups are)
    void addColumn(const ColumnDesc &desc);
    // Gives an existing column another type or size, on a table without rows; a column that
    // changes its type loses its display format.
    void redefineColumn(int col, const ColumnDesc &desc);

    QString displayFormat(int col) const { return m_columns[size_t(col)].displayFormat; }
    void setDisplayFormat(int col, const QString &format) { m_columns[size_t(col)].displayFormat = format; }

    int rowCount() const { return m_open ? m_rows : 0; }
    bool isNull(int row, int col) const { return m_columns[size_t(col)].nulls.test(size_t(row)); }
    QVariant value(int row, int col) const;
    QString text(int row, int col) const;
    double real(int row, int col) const;
    qint64 integer(int row, int col) const;
    QByteArrayView utf8(int row, int col) const;
    QVariant value(int row, const QString &column) const;

    void setValue(int row, int col, const QVariant &v);
    void setValue(int row, const QString &column, const QVariant &v);

    // Building rows (tests, local edits): values in column order; invalid QVariant = null.
    void appendRow(const QVariantList &values);
    // Appends the rows of one Rows payload (docs/protocol.md, "Row encoding"), which carries the
    // first `encodedColumns` columns in this table's types; the columns after them get null.
    // Returns the number of rows. All or nothing: a payload that does not hold what it counts
    // raises EProtocolError and leaves the table as it was.
    quint32 appendRowBatch(QByteArrayView payload, int encodedColumns);
    void reserveRows(qsizetype rows);
    // How many rows `bytes` of column storage hold (texts not counted): what a reserve made on
    // the word of a peer may take.
    qsizetype rowsWithin(qsizetype bytes) const;
    // Room for `more` rows after the present ones, growing by half again when it must grow, so
    // that an answer arriving in batches copies its earlier rows a bounded number of times.
    void reserveMoreRows(qsizetype more);

    // The dataset cursor, as SeciliVarmi moves it; rowCount() means past the end.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row) { m_current = row; }

    qsizetype memoryBytes() const;

private:
    void requireColumn(int col) const;
    void appendNull(Column &c);
    void appendNulls(Column &c, quint32 rows);
    // `textRoom`: the most a text column may set aside ahead of its cells (see growText).
    static void appendCells(Column &c, ByteReader &r, quint32 rows, qsizetype textRoom);
    static void growText(Column &c, qsizetype needed, qsizetype textRoom);
    // Cuts every column back to its first `rows` cells (undoing a batch that failed midway).
    void truncateColumns(size_t rows);

    std::vector<Column> m_columns;
    int m_rows = 0;
    int m_current = 0;
    bool m_open = false;
};
