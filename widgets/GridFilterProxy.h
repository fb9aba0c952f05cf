#pragma once

#include "widgets/GridColumnKeys.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class MemTableModel;

// Sorting and header filters of a grid over a MemTableModel.
//
// A value filter keeps the rows whose display text in that column is one of the accepted
// texts; filters of several columns combine with "and". Sorting compares numbers as numbers
// and text by the locale's collation (GridColumnKeys); a sort is stable, so rows that tie keep
// the order they had on screen.
//
// With no sort and no filter the rows are the table's own, one to one: attaching a table of
// a million rows costs nothing here. Otherwise the proxy keeps its row order, and follows an
// edited row the way a dynamic sort filter proxy does: it leaves when the filters no longer
// keep it, comes in when they do, and an edited sort value moves it after the rows it ties
// with. The source changes only by resets and by rows edited in place.
class GridFilterProxy : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit GridFilterProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    MemTableModel *tableModel() const { return m_model; }

    void setValueFilter(int column, const QSet<QString> &accepted);
    void clearValueFilter(int column);
    void clearFilters();
    bool hasValueFilter(int column) const { return m_filters.contains(column); }
    QSet<QString> valueFilter(int column) const { return m_filters.value(column); }
    QList<int> filteredColumns() const { return m_filters.keys(); }
    // Whether the other columns' filters keep the row (a column's own list offers what they keep).
    bool acceptsExcept(int sourceRow, int skipColumn) const;
    bool hasFiltersExcept(int column) const;

    int sourceRow(int proxyRow) const { return m_identity ? proxyRow : m_rows[size_t(proxyRow)]; }
    void setSortLocale(const QLocale &locale);
    GridColumnKeys &columnKeys() { return m_keys; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

Q_SIGNALS:
    void filtersAboutToChange();
    void filtersChanged();

private:
    void changeFilters(const std::function<void()> &change);
    void sourceReset();
    void sourceRowsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    // The rows from the table's order: filtered, then sorted if a column is chosen.
    void rebuildRows();
    void sortRows(std::vector<int>::iterator first, std::vector<int>::iterator last);
    void rebuildProxyOf();
    // Whether table row `left` goes before `right` in the present order (compared directly,
    // for the few rows of an edit).
    bool rowBefore(int left, int right) const;
    void removeRows(const std::vector<int> &sourceRows);
    bool needsReorder(const std::vector<int> &sourceRows) const;
    void moveRows(std::vector<int> sourceRows);
    void insertRows(std::vector<int> sourceRows);
    // Where a row goes among the present ones: after the rows it ties with.
    size_t insertionPoint(int sourceRow) const;
    void relayout(const std::function<void()> &change);

    MemTableModel *m_model = nullptr;
    QList<QMetaObject::Connection> m_sourceConnections;
    QHash<int, QSet<QString>> m_filters;
    GridColumnKeys m_keys;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    bool m_identity = true; // no sort and no filter: proxy row = table row
    std::vector<int> m_rows; // otherwise: the table row of each proxy row
    std::vector<int> m_proxyOf; // and the proxy row of each table row, -1 when filtered out
};
