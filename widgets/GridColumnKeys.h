#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>

#include <vector>

class MemTableModel;

// What sorting and the filter lists know of a grid's columns, by table row, built once per
// column when first needed and dropped when the table changes:
// - numbers of numeric columns, compared as numbers;
// - for the other columns, the rows grouped by their exact display text and, once a sort asks
//   for it, the rank of every row by the locale's collation (case ignored), so that a sort
//   compares whole numbers instead of collation keys.
// Empty cells come first. A few columns are kept; the least recently used one goes.
class GridColumnKeys
{
public:
    struct Column
    {
        bool numeric = false;
        std::vector<double> numbers; // numeric columns
        std::vector<quint8> nulls; // numeric columns
        std::vector<int> groupOfRow; // other columns: the row's display text as a group number
        std::vector<int> groupFirstRow; // other columns: the first row of each group
        std::vector<int> rowRank; // other columns, once sorted: the row's collation rank

        bool ranked() const { return numeric || !rowRank.empty(); }
        // The sort order of two rows; ranked() must hold.
        bool less(int leftRow, int rightRow) const
        {
            const size_t l = size_t(leftRow);
            const size_t r = size_t(rightRow);
            if (!numeric)
                return rowRank[l] < rowRank[r];
            if (nulls[l] != nulls[r])
                return nulls[l] != 0;
            return numbers[l] < numbers[r];
        }
    };

    GridColumnKeys();

    void setModel(const MemTableModel *model); // drops every key
    void setLocale(const QLocale &locale);
    const QCollator &collator() const { return m_collator; }

    // The table changed as a whole.
    void clear();
    // Rows edited in place: numbers follow, text groups and ranks of those columns are dropped.
    void rowsChanged(int firstRow, int lastRow);

    // Keys a sort compares (ranked()).
    const Column &sortKeys(int column);
    // The text groups of a column that is not numeric, ranked or not.
    const Column &textGroups(int column);
    bool isRanked(int column) const;

    // The sort order of two rows without building keys: for the few comparisons that place an
    // edited row.
    bool lessThan(int column, int leftRow, int rightRow) const;
    // Display texts in sort order: empty first, then by collation; -1, 0 or 1.
    static int compareTexts(const QCollator &collator, const QString &left, const QString &right);

private:
    struct Entry
    {
        int column = -1;
        Column keys;
    };
    Entry &entry(int column);
    void buildNumbers(int column, Column &keys) const;
    void buildGroups(int column, Column &keys) const;
    void buildRanks(int column, Column &keys) const;

    const MemTableModel *m_model = nullptr;
    QCollator m_collator;
    std::vector<Entry> m_entries; // most recently used first
};
