#pragma once

#include <QAccessible>
#include <QModelIndex>
#include <QPointer>

class GridTableView;

// One cell of a grid for assistive technology: a data cell of a view row, or (row -1) the
// column's header cell. A header cell carries the column's filter button and sorting as its
// actions and says in its description whether a filter is on, so the button reads as part
// of its header.
class GridAccessibleCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface
{
public:
    GridAccessibleCell(GridTableView *view, int row, int logicalColumn);

    bool isHeader() const { return m_row < 0; }
    int viewRow() const { return m_row; }
    int logicalColumn() const { return m_column; }
    GridTableView *view() const { return m_view; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override; // among the shown columns
    int rowIndex() const override; // the view row; -1 for a header cell
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString &name) const override;
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override;

private:
    QModelIndex index() const;
    QString headerDescription() const;

    QPointer<GridTableView> m_view;
    int m_row;
    int m_column;
};
