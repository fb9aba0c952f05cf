#pragma once

#include <functional>
#include <vector>

// Items put in order only as far as someone looks: at(i) splits the unordered stretch around
// position i (quickselect) until i holds its item, so the first page of a list of 100,000
// values costs about one pass over them instead of a full sort. The order must be strict and
// total (no ties), so that it does not depend on how far it was worked out.
class LazyOrder
{
public:
    using Less = std::function<bool(int, int)>;

    LazyOrder() = default;
    LazyOrder(std::vector<int> items, Less less);
    // Items already in order.
    static LazyOrder ordered(std::vector<int> items);

    int size() const { return int(m_items.size()); }
    int at(int position);
    // Every item in order.
    const std::vector<int> &all();
    // The items, in no particular order.
    const std::vector<int> &items() const { return m_items; }

private:
    std::vector<int> m_items;
    std::vector<bool> m_placed; // the position holds its final item
    Less m_less;
};
