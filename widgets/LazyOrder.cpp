#include "widgets/LazyOrder.h"

#include <algorithm>

namespace {
constexpr int sortedStretch = 24; // shorter stretches are sorted outright
constexpr int firstPage = 64; // more than a list shows at once
} // namespace

LazyOrder::LazyOrder(std::vector<int> items, Less less)
    : m_items(std::move(items))
    , m_placed(m_items.size(), false)
    , m_less(std::move(less))
{
}

LazyOrder LazyOrder::ordered(std::vector<int> items)
{
    LazyOrder order;
    order.m_items = std::move(items);
    order.m_placed.assign(order.m_items.size(), true);
    return order;
}

int LazyOrder::at(int position)
{
    const int n = size();
    if (position < 0 || position >= n)
        return -1;
    if (m_placed[size_t(position)])
        return m_items[size_t(position)];
    // The unordered stretch [low, high) around the position.
    int low = position;
    int high = position + 1;
    while (low > 0 && !m_placed[size_t(low - 1)])
        --low;
    while (high < n && !m_placed[size_t(high)])
        ++high;
    const auto item = [this](int i) { return m_items.begin() + i; };
    if (low == 0 && position < firstPage && high > firstPage) {
        // The top of the list, as it opens: one comparison for most items instead of the
        // quickselect's two.
        std::partial_sort(item(0), item(firstPage), item(high), m_less);
        for (int i = 0; i < firstPage; ++i)
            m_placed[size_t(i)] = true;
        return m_items[size_t(position)];
    }
    if (high - low > sortedStretch && (position == low || position == high - 1)) {
        // An end of the stretch (a list asks its last row for the size of all): one pass.
        const auto end = position == low ? std::min_element(item(low), item(high), m_less)
                                         : std::max_element(item(low), item(high), m_less);
        std::iter_swap(end, item(position));
        m_placed[size_t(position)] = true;
        return m_items[size_t(position)];
    }
    while (high - low > sortedStretch) {
        // Median of three as the pivot, parked at the end while the rest is split.
        const int middle = low + (high - low) / 2;
        const int last = high - 1;
        if (m_less(*item(middle), *item(low)))
            std::iter_swap(item(middle), item(low));
        if (m_less(*item(last), *item(low)))
            std::iter_swap(item(last), item(low));
        if (m_less(*item(middle), *item(last)))
            std::iter_swap(item(middle), item(last));
        const int pivot = *item(last);
        const auto split = std::partition(item(low), item(last), [&](int v) { return m_less(v, pivot); });
        std::iter_swap(split, item(last));
        const int at = int(split - m_items.begin());
        m_placed[size_t(at)] = true;
        if (at == position)
            return pivot;
        if (position < at)
            high = at;
        else
            low = at + 1;
    }
    std::sort(item(low), item(high), m_less);
    for (int i = low; i < high; ++i)
        m_placed[size_t(i)] = true;
    return m_items[size_t(position)];
}

const std::vector<int> &LazyOrder::all()
{
    for (int i = 0; i < size(); ++i)
        at(i);
    return m_items;
}
