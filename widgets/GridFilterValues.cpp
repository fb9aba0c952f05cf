/*
 * Lists the distinct display texts of one column among the rows the other columns' filters keep,
 * giving one table row per value. Numbers are sorted by the column's sort keys and deduplicated,
 * so value indexes are already in order. Text comes from the column's exact-text groups and is
 * compared by collation rank when a sort has ranked the column, or else by texts made once here.
 * key, label and icon all derive the text from the stored row.
 */
#include "widgets/GridFilterValues.h"

#include "widgets/GridFilterProxy.h"
#include "widgets/MemTableModel.h"

#include <algorithm>

GridFilterValues::GridFilterValues(GridFilterProxy &proxy, int column, IconFor icon)
    : m_model(proxy.tableModel())
    , m_column(column)
    , m_icon(std::move(icon))
    , m_numeric(m_model->isNumeric(column))
    , m_collator(proxy.columnKeys().collator())
{
    if (m_numeric)
        collectNumbers(proxy);
    else
        collectTexts(proxy);
}

void GridFilterValues::collectNumbers(GridFilterProxy &proxy)
{
    const GridColumnKeys::Column &keys = proxy.columnKeys().sortKeys(m_column);
    // When no other column is filtered, the per-row filter check is skipped.
    const bool others = proxy.hasFiltersExcept(m_column);
    const int rowCount = m_model->rowCount();
    std::vector<int> rows;
    rows.reserve(size_t(rowCount));
    for (int row = 0; row < rowCount; ++row) {
        if (!others || proxy.acceptsExcept(row, m_column))
            rows.push_back(row);
    }
    // Breaking ties by row number gives a total order, so equal numbers end up adjacent with their
    // lowest row first.
    std::sort(rows.begin(), rows.end(), [&keys](int a, int b) { return keys.less(a, b) || (!keys.less(b, a) && a < b); });
    // Written in order, equal texts are neighbours: each different number is written once.
    QString previous;
    bool emptySeen = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (i > 0 && !keys.less(rows[i - 1], row))
            continue;
        const QString text = m_model->displayText(row, m_column);
        // Empty cells sort first, so one empty entry is kept. Different numbers that display the
        // same text keep only the first of them.
        if (text.isEmpty() ? emptySeen : (!m_rows.empty() && text == previous))
            continue;
        emptySeen = emptySeen || text.isEmpty();
        previous = text;
        m_rows.push_back(row);
    }
}

void GridFilterValues::collectTexts(GridFilterProxy &proxy)
{
    GridColumnKeys &columnKeys = proxy.columnKeys();
    // This is read before textGroups is called, and decides whether values compare by rank or by
    // stored text.
    const bool ranked = columnKeys.isRanked(m_column);
    const GridColumnKeys::Column &keys = columnKeys.textGroups(m_column);
    if (!proxy.hasFiltersExcept(m_column)) {
        m_rows = keys.groupFirstRow;
    } else {
        std::vector<quint8> seen(keys.groupFirstRow.size());
        for (size_t row = 0; row < keys.groupOfRow.size(); ++row) {
            quint8 &group = seen[size_t(keys.groupOfRow[row])];
            // Rows are walked in table order, so each group is represented by its first accepted
            // row. The filter check runs only for groups not yet seen.
            if (!group && proxy.acceptsExcept(int(row), m_column)) {
                group = 1;
                m_rows.push_back(int(row));
            }
        }
    }
    if (ranked) {
        m_ranks.reserve(m_rows.size());
        for (int row : m_rows)
            m_ranks.push_back(keys.rowRank[size_t(row)]);
    } else {
        // The list's first page compares every value about twice: make each text once.
        m_texts.reserve(m_rows.size());
        for (int row : m_rows)
            m_texts.push_back(m_model->displayText(row, m_column));
    }
}

QString GridFilterValues::key(int value) const
{
    // m_texts is empty for numeric columns and ranked text, so the text is made on demand.
    return m_texts.empty() ? m_model->displayText(m_rows[size_t(value)], m_column) : m_texts[size_t(value)];
}

QString GridFilterValues::label(int value) const
{
    return m_model->valueLabel(m_column, key(value));
}

QIcon GridFilterValues::icon(int value) const
{
    return m_icon ? m_icon(key(value)) : QIcon();
}

bool GridFilterValues::less(int left, int right) const
{
    // Numeric values were written in sort order, so their indexes compare directly.
    if (m_numeric)
        return left < right;
    const size_t l = size_t(left);
    const size_t r = size_t(right);
    if (!m_ranks.empty()) {
        if (m_ranks[l] != m_ranks[r])
            return m_ranks[l] < m_ranks[r];
    } else if (const int c = GridColumnKeys::compareTexts(m_collator, m_texts[l], m_texts[r])) {
        return c < 0;
    }
    // Equal ranks or collation-equal texts fall back to table order, so the spelling found first
    // comes first.
    return m_rows[l] < m_rows[r];
}
