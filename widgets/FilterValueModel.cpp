/*
 * Serves a filter's values as a checkable list: row 0 is "(Tümü)" and every later row is one value
 * of the FilterValues source. Ticks are kept per value index in m_checked, with a running count in
 * m_checkedCount, so the "(Tümü)" state needs no scan. narrow builds a smaller LazyOrder of the
 * values whose upper-cased text contains the search, and the rows are read through shown(). Value
 * indexes stay fixed whatever the order or search, so ticks survive narrowing and widening.
 */
#include "widgets/FilterValueModel.h"

#include <numeric>

FilterValueModel::FilterValueModel(std::unique_ptr<FilterValues> values, const QSet<QString> &accepted, bool filtered,
                                   const QLocale &locale, QObject *parent)
    : QAbstractListModel(parent)
    , m_values(std::move(values))
    , m_locale(locale)
{
    const int n = m_values->count();
    std::vector<int> all{};
    all.resize(size_t(n));
    std::iota(all.begin(), all.end(), 0);
    m_order = orderOf(std::move(all));
    // Every value starts ticked with the count at n. When the column is filtered, each value
    // missing from accepted is cleared, so 5 values with 2 of them accepted end at a count of 2.
    m_checked.assign(size_t(n), 1);
    m_checkedCount = n;
    if (filtered) {
        for (int v = 0; v < n; ++v) {
            if (!accepted.contains(m_values->key(v))) {
                m_checked[size_t(v)] = 0;
                --m_checkedCount;
            }
        }
    }
}

LazyOrder FilterValueModel::orderOf(std::vector<int> values) const
{
    if (m_values->numberedInOrder())
        return LazyOrder::ordered(std::move(values)); // a subset of ordered numbers stays ordered
    const FilterValues *source = m_values.get();
    // The comparator captures the raw source pointer, which m_values keeps alive for as long as
    // the model exists.
    return LazyOrder(std::move(values), [source](int a, int b) { return source->less(a, b); });
}

int FilterValueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + shown().size();
}

int FilterValueModel::valueAt(int row) const
{
    // Row 0 maps to -1, the "(Tümü)" marker that every role below tests for; row 3 maps to the
    // third shown value.
    return row <= 0 ? -1 : shown().at(row - 1);
}

QString FilterValueModel::shownText(int value) const
{
    const QString label = m_values->label(value);
    return label.isEmpty() ? tr("(Boş)") : label;
}

Qt::CheckState FilterValueModel::allState() const
{
    // The count covers every value, even those the search hides: 10 values with 4 ticked give
    // PartiallyChecked.
    return m_checkedCount == valueCount() ? Qt::Checked : m_checkedCount == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
}

QVariant FilterValueModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int value = valueAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return value < 0 ? tr("(Tümü)") : shownText(value);
    case Qt::CheckStateRole:
        return value < 0 ? allState() : m_checked[size_t(value)] ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        return value < 0 ? QVariant() : QVariant(m_values->icon(value));
    case KeyRole:
        return value < 0 ? QVariant() : QVariant(m_values->key(value));
    default:
        return {};
    }
}

Qt::ItemFlags FilterValueModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool FilterValueModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const int v = valueAt(index.row());
    if (v >= 0) {
        // Any state other than Checked clears a single value, while "(Tümü)" below treats a
        // partial state as ticked.
        setChecked(v, value.value<Qt::CheckState>() == Qt::Checked);
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    } else {
        // "(Tümü)" ticks or clears the values that the search text leaves in view.
        const bool checked = value.value<Qt::CheckState>() != Qt::Unchecked;
        for (int shownValue : shown().items())
            setChecked(shownValue, checked);
        if (rowCount() > 1)
            Q_EMIT dataChanged(this->index(1), this->index(rowCount() - 1), {Qt::CheckStateRole});
    }
    // Row 0 is refreshed after every change, because any tick can move the "(Tümü)" state.
    Q_EMIT dataChanged(this->index(0), this->index(0), {Qt::CheckStateRole});
    return true;
}

void FilterValueModel::setChecked(int value, bool checked)
{
    quint8 &mark = m_checked[size_t(value)];
    // Setting a value to the state it already has leaves the count alone, so repeated ticks cannot
    // make it drift.
    if (bool(mark) == checked)
        return;
    mark = checked;
    m_checkedCount += checked ? 1 : -1;
}

QStringList FilterValueModel::keys()
{
    QStringList keys;
    keys.reserve(valueCount());
    for (int v : m_order.all())
        keys.append(m_values->key(v));
    return keys;
}

void FilterValueModel::setKeyChecked(const QString &key, bool checked)
{
    // A linear search over all values. Only the first matching key changes, and the whole list is
    // reported as changed.
    for (int v = 0; v < valueCount(); ++v) {
        if (m_values->key(v) == key) {
            setChecked(v, checked);
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
            return;
        }
    }
}

QSet<QString> FilterValueModel::checkedKeys() const
{
    QSet<QString> keys;
    keys.reserve(m_checkedCount);
    for (int v = 0; v < valueCount(); ++v) {
        if (m_checked[size_t(v)])
            keys.insert(m_values->key(v));
    }
    return keys;
}

void FilterValueModel::narrow(const QString &text)
{
    // The text is trimmed and upper-cased with the popup's locale, so "  ank" after "ANK" gives
    // the same search and no reset.
    const QString wanted = m_locale.toUpper(text.trimmed());
    if (wanted == m_search)
        return;
    beginResetModel();
    if (wanted.isEmpty()) {
        // An empty search drops the narrowed set altogether.
        m_narrowed.reset();
    } else {
        // The upper-cased texts are built once, on the first non-empty search, and reused after
        // that.
        if (m_upperTexts.empty()) {
            m_upperTexts.reserve(size_t(valueCount()));
            for (int v = 0; v < valueCount(); ++v)
                m_upperTexts.push_back(m_locale.toUpper(shownText(v)));
        }
        // A longer text can only leave fewer values: look among those the shorter one left.
        const bool longer = m_narrowed && wanted.contains(m_search);
        const std::vector<int> &candidates = longer ? m_narrowed->items() : m_order.items();
        std::vector<int> matches;
        for (int v : candidates) {
            if (m_upperTexts[size_t(v)].contains(wanted))
                matches.push_back(v);
        }
        m_narrowed = std::make_unique<LazyOrder>(orderOf(std::move(matches)));
    }
    // Stored only after narrowing, so the containment test above compares with the previous
    // search.
    m_search = wanted;
    endResetModel();
}
