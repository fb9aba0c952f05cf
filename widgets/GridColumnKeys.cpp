/*
 * Caches per-column sort and filter keys of a MemTableModel so sorting and filter lists do not
 * rebuild a string per comparison. At most keptColumns entries are kept, the latest used first:
 * entry() moves a hit to the front and drops the last when full. A numeric column keeps a number
 * and a null flag per row; a text column keeps a group per row, one per different text, and once
 * sorted a collator rank per row where equal-collating texts share a rank and empty texts come
 * first. setModel and setLocale drop everything, rowsChanged refreshes numeric entries in place
 * and drops text ones.
 */
#include "widgets/GridColumnKeys.h"

#include "remote/MemTable.h"
#include "widgets/MemTableModel.h"

#include <QByteArrayView>
#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <numeric>

namespace {
// Enough for the columns a user sorts and filters by in turn; a million-row table costs a few
// megabytes per kept column.
constexpr size_t keptColumns = 4;

// The different UTF-8 texts of a text column, found by open addressing over the table's own
// bytes: no node or string is allocated per row, which a general hash table would do.
class Utf8Groups
{
public:
    explicit Utf8Groups(size_t rows)
    {
        // A power of two at least 16 and at least twice the rows, so the mask replaces a modulo
        // and the table is at most half full: 1000 rows give 2048 slots.
        size_t size = 16;
        while (size < rows * 2)
            size <<= 1;
        m_slots.assign(size, -1);
        m_mask = size - 1;
    }

    // The group of the text; a new group starts at `row`.
    int groupOf(QByteArrayView text, int row, std::vector<int> &firstRows)
    {
        // Linear probing. As groupOf is called once per row, groups never exceed half the slots,
        // so an empty slot is always reached and the loop ends.
        for (size_t slot = hash(text) & m_mask;; slot = (slot + 1) & m_mask) {
            const int group = m_slots[slot];
            if (group < 0) {
                const int fresh = int(m_texts.size());
                m_slots[slot] = fresh;
                // The views point into the table's bytes, so the table must outlive this object;
                // buildGroups keeps it local to one pass.
                m_texts.push_back(text);
                firstRows.push_back(row);
                return fresh;
            }
            if (m_texts[size_t(group)] == text)
                return group;
        }
    }

private:
    static size_t hash(QByteArrayView text)
    {
        quint64 h = 14695981039346656037ull; // FNV-1a, then a final mix of the bits
        for (const char c : text)
            h = (h ^ quint8(c)) * 1099511628211ull;
        // Only the low bits choose a slot through the mask, so the high bits are folded down into
        // them.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return size_t(h);
    }

    std::vector<int> m_slots;
    size_t m_mask = 0;
    std::vector<QByteArrayView> m_texts;
};
} // namespace

GridColumnKeys::GridColumnKeys()
{
    // Texts differing only in case compare equal, so they share a rank.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void GridColumnKeys::setModel(const MemTableModel *model)
{
    m_model = model;
    // Every key depends on the model, so all entries are dropped.
    clear();
}

void GridColumnKeys::setLocale(const QLocale &locale)
{
    m_collator.setLocale(locale);
    // Ranks come from the collator's locale, so they are stale after a change.
    clear();
}

void GridColumnKeys::clear()
{
    m_entries.clear();
}

void GridColumnKeys::rowsChanged(int firstRow, int lastRow)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Column &keys = it->keys;
        if (!keys.numeric) {
            it = m_entries.erase(it); // a new text may need a group and a rank of its own
            continue;
        }
        // The changed range is clipped to 0 and to the kept arrays' length.
        for (int row = qMax(0, firstRow); row <= lastRow && size_t(row) < keys.numbers.size(); ++row) {
            keys.nulls[size_t(row)] = m_model->isNull(row, it->column);
            keys.numbers[size_t(row)] = m_model->number(row, it->column);
        }
        ++it;
    }
}

GridColumnKeys::Entry &GridColumnKeys::entry(int column)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [column](const Entry &e) { return e.column == column; });
    if (found != m_entries.end()) {
        // rotate moves the hit to the front and keeps the others in order: [A, B, C, D] asked for
        // C becomes [C, A, B, D]; asked for a new E when full it becomes [E, C, A, B].
        std::rotate(m_entries.begin(), found, found + 1);
        return m_entries.front();
    }
    if (m_entries.size() >= keptColumns)
        m_entries.pop_back();
    Entry fresh;
    fresh.column = column;
    // Whether a column is numeric is decided once, when its entry is made.
    fresh.keys.numeric = m_model->isNumeric(column);
    m_entries.insert(m_entries.begin(), std::move(fresh));
    return m_entries.front();
}

const GridColumnKeys::Column &GridColumnKeys::sortKeys(int column)
{
    Entry &e = entry(column);
    // Keys are built lazily; an empty model leaves the arrays empty. Text groups already made by
    // textGroups are reused before the ranks are built.
    if (e.keys.numeric) {
        if (e.keys.numbers.empty() && m_model->rowCount() > 0)
            buildNumbers(column, e.keys);
    } else if (e.keys.rowRank.empty() && m_model->rowCount() > 0) {
        if (e.keys.groupOfRow.empty())
            buildGroups(column, e.keys);
        buildRanks(column, e.keys);
    }
    return e.keys;
}

const GridColumnKeys::Column &GridColumnKeys::textGroups(int column)
{
    Entry &e = entry(column);
    // Filter lists group text columns only; numeric columns have no groups here.
    Q_ASSERT(!e.keys.numeric);
    if (e.keys.groupOfRow.empty() && m_model->rowCount() > 0)
        buildGroups(column, e.keys);
    return e.keys;
}

bool GridColumnKeys::isRanked(int column) const
{
    // Tells whether sort keys exist without building them.
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [column](const Entry &e) {
        return e.column == column && (e.keys.numeric ? !e.keys.numbers.empty() : !e.keys.rowRank.empty());
    });
}

void GridColumnKeys::buildNumbers(int column, Column &keys) const
{
    const int rows = m_model->rowCount();
    keys.numbers.resize(size_t(rows));
    keys.nulls.resize(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        keys.nulls[size_t(row)] = m_model->isNull(row, column);
        keys.numbers[size_t(row)] = m_model->number(row, column);
    }
}

void GridColumnKeys::buildGroups(int column, Column &keys) const
{
    const int rows = m_model->rowCount();
    keys.groupOfRow.resize(size_t(rows));
    keys.groupFirstRow.clear();
    const MemTable *table = m_model->table();
    const int tc = m_model->tableColumn(column);
    // Only a model column bound to a text column of the table takes this path, and it groups by
    // the stored text, not by the displayed text.
    if (table && tc >= 0 && table->columnType(tc) == ValueType::Text) {
        // Straight from the table's UTF-8: no string is made per row.
        Utf8Groups groups(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            // A null becomes an empty view, which compares equal to an empty text, so both share
            // one group.
            const QByteArrayView text = table->isNull(row, tc) ? QByteArrayView() : table->utf8(row, tc);
            keys.groupOfRow[size_t(row)] = groups.groupOf(text, row, keys.groupFirstRow);
        }
        return;
    }
    // Other columns are grouped by their displayed text, one QString per row.
    QHash<QString, int> groups;
    for (int row = 0; row < rows; ++row) {
        const QString text = m_model->displayText(row, column);
        auto found = groups.constFind(text);
        if (found == groups.cend()) {
            found = groups.insert(text, int(keys.groupFirstRow.size()));
            keys.groupFirstRow.push_back(row);
        }
        keys.groupOfRow[size_t(row)] = found.value();
    }
}

void GridColumnKeys::buildRanks(int column, Column &keys) const
{
    // One collation key per different text, the groups sorted by them, equal keys one rank.
    const size_t groups = keys.groupFirstRow.size();
    std::vector<QCollatorSortKey> sortKeys;
    std::vector<quint8> empty(groups);
    sortKeys.reserve(groups);
    for (size_t g = 0; g < groups; ++g) {
        const QString text = m_model->displayText(keys.groupFirstRow[g], column);
        empty[g] = text.isEmpty();
        sortKeys.push_back(m_collator.sortKey(text));
    }
    const auto less = [&](int a, int b) {
        // Empty texts sort before any non-empty text whatever the collator says.
        if (empty[size_t(a)] != empty[size_t(b)])
            return empty[size_t(a)] != 0;
        return sortKeys[size_t(a)].compare(sortKeys[size_t(b)]) < 0;
    };
    std::vector<int> order(groups);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), less);
    std::vector<int> groupRank(groups);
    int rank = 0;
    for (size_t i = 0; i < groups; ++i) {
        // The rank rises only when the previous group is strictly less, so equal keys share one:
        // "a", "B", "b" case-insensitively get ranks 0, 1, 1.
        if (i > 0 && less(order[i - 1], order[i]))
            ++rank;
        groupRank[size_t(order[i])] = rank;
    }
    keys.rowRank.resize(keys.groupOfRow.size());
    for (size_t row = 0; row < keys.groupOfRow.size(); ++row)
        keys.rowRank[row] = groupRank[size_t(keys.groupOfRow[row])];
}

bool GridColumnKeys::lessThan(int column, int leftRow, int rightRow) const
{
    // Uncached comparison: nulls first among numbers, texts through compareTexts.
    if (m_model->isNumeric(column)) {
        const bool leftNull = m_model->isNull(leftRow, column);
        const bool rightNull = m_model->isNull(rightRow, column);
        if (leftNull != rightNull)
            return leftNull;
        return m_model->number(leftRow, column) < m_model->number(rightRow, column);
    }
    return compareTexts(m_collator, m_model->displayText(leftRow, column), m_model->displayText(rightRow, column)) < 0;
}

int GridColumnKeys::compareTexts(const QCollator &collator, const QString &left, const QString &right)
{
    // Empty before non-empty as in buildRanks; the collator's result is reduced to -1, 0 or 1.
    if (left.isEmpty() != right.isEmpty())
        return left.isEmpty() ? -1 : 1;
    const int c = collator.compare(left, right);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
