#pragma once

#include "widgets/FilterValues.h"

#include <QCollator>

#include <functional>
#include <vector>

class GridFilterProxy;
class MemTableModel;

// The values of one grid column for its filter list: the different display texts among the
// rows that the other columns' filters keep, ordered as a sort of the column orders them
// (numbers as numbers, text by collation, empty first; the same text in other letter case
// after the one found first).
//
// Opening costs one pass over the rows: text is grouped straight from the table (and the
// groups kept for the next list or sort), numbers are put in order and each different number
// is written once. A value's text is made when the list shows it.
class GridFilterValues : public FilterValues
{
public:
    using IconFor = std::function<QIcon(const QString &key)>;

    GridFilterValues(GridFilterProxy &proxy, int column, IconFor icon = {});

    int count() const override { return int(m_rows.size()); }
    QString key(int value) const override;
    QString label(int value) const override;
    QIcon icon(int value) const override;
    bool less(int left, int right) const override;
    bool numberedInOrder() const override { return m_numeric; }

private:
    void collectNumbers(GridFilterProxy &proxy);
    void collectTexts(GridFilterProxy &proxy);

    const MemTableModel *m_model = nullptr;
    int m_column = -1;
    IconFor m_icon;
    bool m_numeric = false;
    std::vector<int> m_rows; // a row showing each value
    std::vector<int> m_ranks; // text: the collation rank of each value, when a sort has ranked the column
    std::vector<QString> m_texts; // text: each value's text, when there are no ranks to compare
    QCollator m_collator;
};
