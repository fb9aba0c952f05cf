#pragma once

#include <QAccessibleObject>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class GridTableView;
class QAbstractItemModel;

// What a screen reader gets of a grid's table view: a table of the columns the user sees, in
// their on-screen order, under one row of column headers. Hidden columns, the hidden row
// header and its corner are not offered. Children count row by row: the header cells first,
// then the cells of view row 0, and so on.
class GridAccessible : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(GridTableView *view);
    ~GridAccessible() override;

    // Registers the interface for every GridTableView (once per process).
    static void installFactory();
    // The child number of a view cell; a cell of a hidden column stands for its row's first
    // shown cell. -1 when nothing is shown.
    static int childIndex(const GridTableView *view, const QModelIndex &index);

    GridTableView *view() const;
    // The interface of a view cell; row -1 is the column header.
    QAccessibleInterface *cell(int row, int logicalColumn) const;

    bool isValid() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; } // the grid selects rows
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    QAbstractItemModel *model() const; // follows the view's model, forgetting old cells
    void forgetCells(bool dataCellsOnly) const;

    // Cell interfaces made so far, by (view row, model column); dropped whenever rows move.
    mutable QHash<QPair<int, int>, QAccessible::Id> m_cells;
    mutable QPointer<QAbstractItemModel> m_model;
    QObject m_watcher; // context of the model connections, gone with this interface
};
