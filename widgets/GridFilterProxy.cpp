/*
 * Shows a MemTableModel's rows filtered by exact display text and sorted by one column, in one of
 * two modes. With no sort and no filter it is the identity, where proxy row equals table row and
 * no vectors are kept. Otherwise m_rows maps proxy rows to table rows and m_proxyOf maps back;
 * every change to m_rows is followed by rebuildProxyOf. Filter changes reset the whole model,
 * while sort and locale changes go through relayout, which carries persistent indexes across by
 * table cell. Edits reported by dataChanged are applied as removals, then one reorder, then a
 * changed range, then insertions.
 */
#include "widgets/GridFilterProxy.h"

#include "widgets/MemTableModel.h"

#include <algorithm>
#include <numeric>

GridFilterProxy::GridFilterProxy(QObject *parent)
    : QAbstractProxyModel(parent)
{
}

void GridFilterProxy::setSourceModel(QAbstractItemModel *model)
{
    // The reset is opened before the old connections are dropped, so views see a single reset even
    // while the source is being swapped.
    beginResetModel();
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    // qobject_cast gives null for any other model type, and the assert only fires in debug builds.
    m_model = qobject_cast<MemTableModel *>(model);
    Q_ASSERT_X(m_model || !model, "GridFilterProxy", "the source must be a MemTableModel");
    QAbstractProxyModel::setSourceModel(model);
    m_keys.setModel(m_model);
    if (m_model) {
        m_keys.setLocale(m_model->locale());
        // modelAboutToBeReset opens a reset that sourceReset closes, so the two slots must stay
        // paired.
        m_sourceConnections = {
            connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); }),
            connect(m_model, &QAbstractItemModel::modelReset, this, &GridFilterProxy::sourceReset),
            connect(m_model, &QAbstractItemModel::dataChanged, this, &GridFilterProxy::sourceRowsChanged),
            connect(m_model, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged),
        };
    }
    // Filters and the sort column survive a change of model; the rows are rebuilt for the new
    // table under them.
    rebuildRows();
    endResetModel();
}

void GridFilterProxy::sourceReset()
{
    // A reset replaces the whole table, so every cached column key is stale.
    m_keys.clear();
    rebuildRows();
    endResetModel();
}

void GridFilterProxy::setValueFilter(int column, const QSet<QString> &accepted)
{
    // Replaces any earlier filter of the column. An empty set accepts no text, so it hides every
    // row.
    changeFilters([&] { m_filters.insert(column, accepted); });
}

void GridFilterProxy::clearValueFilter(int column)
{
    // Without a filter on the column there is nothing to change, so no reset or filter signals are
    // sent.
    if (m_filters.contains(column))
        changeFilters([&] { m_filters.remove(column); });
}

void GridFilterProxy::clearFilters()
{
    if (!m_filters.isEmpty())
        changeFilters([&] { m_filters.clear(); });
}

void GridFilterProxy::changeFilters(const std::function<void()> &change)
{
    // One reset instead of row-by-row removals: on a sorted 100,000-row list those are tens
    // of thousands of signals.
    Q_EMIT filtersAboutToChange();
    beginResetModel();
    change();
    rebuildRows();
    endResetModel();
    Q_EMIT filtersChanged();
}

bool GridFilterProxy::acceptsExcept(int sourceRow, int skipColumn) const
{
    // Filters combine with "and" over exact display text, so texts differing only in letter case
    // are different values. With no filters every row is accepted.
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        if (it.key() != skipColumn && !it.value().contains(m_model->displayText(sourceRow, it.key())))
            return false;
    }
    return true;
}

bool GridFilterProxy::hasFiltersExcept(int column) const
{
    // For filters on columns 2 and 5, asking about column 2 compares 2 > 1 (true). With only
    // column 2 filtered, it compares 1 > 1 (false).
    return m_filters.size() > (m_filters.contains(column) ? 1 : 0);
}

void GridFilterProxy::rebuildRows()
{
    m_rows = {};
    m_proxyOf = {};
    // A sort column at or past columnCount still leaves identity mode; sortRows then keeps the
    // table order.
    m_identity = !m_model || (m_filters.isEmpty() && m_sortColumn < 0);
    if (m_identity)
        return;
    const int rows = m_model->rowCount();
    m_rows.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        if (acceptsExcept(row, -1))
            m_rows.push_back(row);
    }
    // Rows are collected in table order, so the stable sort leaves tied rows in table order here.
    sortRows(m_rows.begin(), m_rows.end());
    rebuildProxyOf();
}

void GridFilterProxy::sortRows(std::vector<int>::iterator first, std::vector<int>::iterator last)
{
    if (m_sortColumn < 0 || m_sortColumn >= columnCount()) {
        // No usable sort column: sorting row numbers restores the table's own order.
        std::sort(first, last); // the table's order
        return;
    }
    const GridColumnKeys::Column &keys = m_keys.sortKeys(m_sortColumn);
    // Descending swaps the arguments instead of reversing the result. Because the sort is stable,
    // tied rows keep their present order in both directions.
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(first, last, [&keys](int a, int b) { return keys.less(a, b); });
    else
        std::stable_sort(first, last, [&keys](int a, int b) { return keys.less(b, a); });
}

void GridFilterProxy::rebuildProxyOf()
{
    // Each call walks the whole table and marks filtered rows -1.
    m_proxyOf.assign(size_t(m_model->rowCount()), -1);
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_proxyOf[size_t(m_rows[i])] = int(i);
}

void GridFilterProxy::setSortLocale(const QLocale &locale)
{
    m_keys.setLocale(locale);
    // In identity mode nothing is sorted, so only the keys need the new locale.
    if (!m_identity)
        relayout([this] { rebuildRows(); });
}

void GridFilterProxy::sort(int column, Qt::SortOrder order)
{
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    // The column and order are stored even without a model, so rebuildRows applies them when one
    // is attached. Identity with no sort has nothing to reorder.
    if (!m_model || (m_identity && column < 0))
        return;
    relayout([this] {
        if (m_identity) {
            m_identity = false;
            // Leaving identity starts from the table order 0..n-1. After that the current m_rows
            // is sorted, so the present filter and on-screen tie order carry over.
            m_rows.resize(size_t(m_model->rowCount()));
            std::iota(m_rows.begin(), m_rows.end(), 0);
        }
        // Rows that tie keep the order they have now.
        sortRows(m_rows.begin(), m_rows.end());
        // Removing the sort with no filters returns to identity and frees both vectors.
        if (m_sortColumn < 0 && m_filters.isEmpty()) {
            m_identity = true;
            m_rows = {};
            m_proxyOf = {};
        } else {
            rebuildProxyOf();
        }
    });
}

void GridFilterProxy::relayout(const std::function<void()> &change)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Persistent indexes are saved as table cells before the change, because proxy row numbers
    // mean something else afterwards.
    QList<QPair<int, int>> cells; // table row and column of each
    cells.reserve(before.size());
    for (const QModelIndex &index : before)
        cells.append(index.isValid() ? qMakePair(sourceRow(index.row()), index.column()) : qMakePair(-1, -1));
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto &[row, column] : std::as_const(cells)) {
        // The table itself does not change during a relayout, so the saved table row still indexes
        // m_proxyOf. A row that is no longer shown maps to an invalid index.
        const int proxyRow = row < 0 ? -1 : m_identity ? row : m_proxyOf[size_t(row)];
        after.append(proxyRow < 0 ? QModelIndex() : createIndex(proxyRow, column));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridFilterProxy::sourceRowsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const int first = topLeft.row();
    const int last = bottomRight.row();
    // Column keys are updated before any comparison below reads them.
    m_keys.rowsChanged(first, last);
    if (m_identity) {
        // In identity mode proxy rows equal table rows, so the range passes through unchanged.
        Q_EMIT dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
        return;
    }
    const bool sortValueChanged = m_sortColumn >= topLeft.column() && m_sortColumn <= bottomRight.column();
    std::vector<int> leaving, moving, changed, coming;
    for (int row = first; row <= last; ++row) {
        const bool shown = m_proxyOf[size_t(row)] >= 0;
        // Each row lands in one list: shown but rejected leaves; shown and kept moves if the sort
        // column was edited and is otherwise only changed; hidden but kept comes in; hidden and
        // rejected is ignored.
        const bool kept = acceptsExcept(row, -1);
        if (shown && !kept)
            leaving.push_back(row);
        else if (shown)
            (sortValueChanged ? moving : changed).push_back(row);
        else if (kept)
            coming.push_back(row);
    }
    // Removals go first, so moves and insertion points see only rows that stay.
    removeRows(leaving);
    moveRows(moving);
    // Moved rows are reported too, at their new positions. The range runs from the lowest to the
    // highest such proxy row and may include untouched rows in between.
    changed.insert(changed.end(), moving.begin(), moving.end());
    if (!changed.empty()) {
        int top = rowCount();
        int bottom = -1;
        for (int row : changed) {
            top = qMin(top, m_proxyOf[size_t(row)]);
            bottom = qMax(bottom, m_proxyOf[size_t(row)]);
        }
        Q_EMIT dataChanged(index(top, topLeft.column()), index(bottom, bottomRight.column()), roles);
    }
    // Insertions come last, so the dataChanged range above was computed before new rows shifted
    // positions.
    insertRows(coming);
}

bool GridFilterProxy::rowBefore(int left, int right) const
{
    // Without a usable sort column, rows follow table order.
    if (m_sortColumn < 0 || m_sortColumn >= columnCount())
        return left < right;
    return m_sortOrder == Qt::AscendingOrder ? m_keys.lessThan(m_sortColumn, left, right)
                                             : m_keys.lessThan(m_sortColumn, right, left);
}

size_t GridFilterProxy::insertionPoint(int sourceRow) const
{
    // upper_bound returns the first present row that the new row sorts before, so the new row
    // lands after every row it ties with. With present keys 1,2,2,3 a new 2 goes at index 3.
    // m_rows must already be in order and must not contain the row.
    const auto after = std::upper_bound(m_rows.cbegin(), m_rows.cend(), sourceRow,
                                        [this](int row, int present) { return rowBefore(row, present); });
    return size_t(after - m_rows.cbegin());
}

void GridFilterProxy::removeRows(const std::vector<int> &sourceRows)
{
    std::vector<int> positions;
    for (int row : sourceRows)
        positions.push_back(m_proxyOf[size_t(row)]);
    // Working upward from the largest position means each removal leaves the positions still to
    // remove unchanged. Positions 2,3,4,7 give two signals: 7, then 2..4.
    std::sort(positions.begin(), positions.end());
    // From the bottom, one signal per run of neighbouring rows.
    while (!positions.empty()) {
        const int last = positions.back();
        int first = last;
        positions.pop_back();
        while (!positions.empty() && positions.back() == first - 1) {
            first = positions.back();
            positions.pop_back();
        }
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        // m_proxyOf is rebuilt before endRemoveRows so the model is consistent when views react.
        rebuildProxyOf();
        endRemoveRows();
    }
}

bool GridFilterProxy::needsReorder(const std::vector<int> &sourceRows) const
{
    // A row whose new value still fits between its neighbours stays where it is.
    return std::any_of(sourceRows.cbegin(), sourceRows.cend(), [this](int row) {
        const size_t at = size_t(m_proxyOf[size_t(row)]);
        // A row is out of place when it now sorts before its upper neighbour, or its lower
        // neighbour sorts before it.
        return (at > 0 && rowBefore(row, m_rows[at - 1])) || (at + 1 < m_rows.size() && rowBefore(m_rows[at + 1], row));
    });
}

void GridFilterProxy::moveRows(std::vector<int> sourceRows)
{
    if (sourceRows.empty() || !needsReorder(sourceRows))
        return;
    relayout([&] {
        // The flags are indexed by table row, so all moving rows can be removed in one pass.
        std::vector<quint8> moving(m_proxyOf.size());
        for (int row : sourceRows)
            moving[size_t(row)] = 1;
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [&moving](int row) { return moving[size_t(row)] != 0; }),
                     m_rows.end());
        // The moving rows are placed in their own order first, so a later one that ties with an
        // earlier one is inserted after it. insertionPoint reads only m_rows, so m_proxyOf is
        // rebuilt once at the end.
        std::stable_sort(sourceRows.begin(), sourceRows.end(), [this](int a, int b) { return rowBefore(a, b); });
        for (int row : sourceRows)
            m_rows.insert(m_rows.begin() + std::ptrdiff_t(insertionPoint(row)), row);
        rebuildProxyOf();
    });
}

void GridFilterProxy::insertRows(std::vector<int> sourceRows)
{
    // Sorting first keeps tied newcomers in table order, because each one is inserted after the
    // rows it ties with.
    std::stable_sort(sourceRows.begin(), sourceRows.end(), [this](int a, int b) { return rowBefore(a, b); });
    for (int row : sourceRows) {
        const int at = int(insertionPoint(row));
        beginInsertRows({}, at, at);
        m_rows.insert(m_rows.begin() + at, row);
        // Each insertion is signalled on its own, with m_proxyOf current when endInsertRows is
        // sent.
        rebuildProxyOf();
        endInsertRows();
    }
}

QModelIndex GridFilterProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GridFilterProxy::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex GridFilterProxy::sibling(int row, int column, const QModelIndex &) const
{
    // The table is flat, so a sibling is just the index at that row and column.
    return index(row, column);
}

int GridFilterProxy::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_model)
        return 0;
    return m_identity ? m_model->rowCount() : int(m_rows.size());
}

int GridFilterProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_model ? 0 : m_model->columnCount();
}

bool GridFilterProxy::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QVariant GridFilterProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_model)
        return {};
    if (orientation == Qt::Vertical && section >= 0 && section < rowCount())
        section = sourceRow(section);
    return m_model->headerData(section, orientation, role);
}

QModelIndex GridFilterProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!m_model || !proxyIndex.isValid())
        return {};
    return m_model->index(sourceRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex GridFilterProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!m_model || !sourceIndex.isValid())
        return {};
    const int row = sourceIndex.row();
    // A table row past m_proxyOf, or one that is filtered out, has no proxy index.
    const int proxyRow = m_identity ? row : size_t(row) < m_proxyOf.size() ? m_proxyOf[size_t(row)] : -1;
    return proxyRow < 0 ? QModelIndex() : createIndex(proxyRow, sourceIndex.column());
}
