/*
 * The accessible table interface for a GridTableView: table columns are the view's shown columns
 * in on-screen order, table rows are model rows, and row -1 is the header row. Cell interfaces are
 * made lazily by cell() and registered with QAccessible, and their ids are cached in m_cells by
 * (view row, model column); forgetCells deletes them again. model() is reached from the counting
 * and lookup methods, notices a changed model, drops the old cells and wires the new model's row
 * and column signals to forgetCells through m_watcher. Selection calls go to the view's selection
 * model, a whole row at a time.
 */
#include "widgets/GridAccessible.h"

#include "widgets/GridAccessibleCell.h"
#include "widgets/GridTableView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QWindow>

namespace {

// Qt asks each installed factory with the object's class name; returning null for anything but a
// GridTableView lets Qt use its other factories.
QAccessibleInterface *gridFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("GridTableView")) {
        if (auto *view = qobject_cast<GridTableView *>(object))
            return new GridAccessible(view);
    }
    return nullptr;
}

} // namespace

GridAccessible::GridAccessible(GridTableView *view)
    : QAccessibleObject(view)
{
}

GridAccessible::~GridAccessible()
{
    // Deletes every cached cell interface, header cells included, so no registered cell outlives
    // its table.
    forgetCells(false);
}

void GridAccessible::installFactory()
{
    // A function-local static is initialised once even under concurrent calls, so the factory is
    // installed a single time however many grids call this.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

int GridAccessible::childIndex(const GridTableView *view, const QModelIndex &index)
{
    if (!view || !index.isValid())
        return -1;
    const QList<int> shown = view->shownColumns();
    if (shown.isEmpty())
        return -1;
    // A hidden column gives indexOf -1, which qMax turns into position 0. The row is offset by one
    // because the header row takes children 0 to shown-1. Example: shown columns [3, 0, 5], index
    // (row 2, column 0) gives position 1 and child (2+1)*3+1 = 10.
    const int position = qMax(0, int(shown.indexOf(index.column())));
    return (index.row() + 1) * int(shown.size()) + position;
}

GridTableView *GridAccessible::view() const
{
    return qobject_cast<GridTableView *>(object());
}

QAbstractItemModel *GridAccessible::model() const
{
    QAbstractItemModel *current = view() ? view()->model() : nullptr;
    // m_model is a QPointer, so a destroyed model reads as null here and a new model is seen as a
    // change.
    if (current == m_model)
        return current;
    forgetCells(false);
    // The old connections all have m_watcher as receiver, so disconnecting by receiver removes
    // exactly them.
    if (m_model)
        QObject::disconnect(m_model, nullptr, &m_watcher, nullptr);
    m_model = current;
    if (current) {
        // Rows that come, go or change places make every data cell stale; header cells stand
        // for a model column and stay until the columns themselves change.
        const auto forgetRows = [this] { forgetCells(true); };
        const auto forgetAll = [this] { forgetCells(false); };
        QObject::connect(current, &QAbstractItemModel::modelReset, &m_watcher, forgetRows);
        QObject::connect(current, &QAbstractItemModel::layoutChanged, &m_watcher, forgetRows);
        QObject::connect(current, &QAbstractItemModel::rowsInserted, &m_watcher, forgetRows);
        QObject::connect(current, &QAbstractItemModel::rowsRemoved, &m_watcher, forgetRows);
        QObject::connect(current, &QAbstractItemModel::rowsMoved, &m_watcher, forgetRows);
        // Inserting, removing or moving columns can change which model column a header key names,
        // so header cells go too.
        QObject::connect(current, &QAbstractItemModel::columnsInserted, &m_watcher, forgetAll);
        QObject::connect(current, &QAbstractItemModel::columnsRemoved, &m_watcher, forgetAll);
        QObject::connect(current, &QAbstractItemModel::columnsMoved, &m_watcher, forgetAll);
    }
    return current;
}

void GridAccessible::forgetCells(bool dataCellsOnly) const
{
    QList<QAccessible::Id> ids;
    // Header cells have row -1, the only negative key, so they are kept when only data cells are
    // asked for.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (dataCellsOnly && it.key().first < 0) {
            ++it;
            continue;
        }
        ids.append(it.value());
        it = m_cells.erase(it);
    }
    // Ids are gathered and erased from the hash before any interface is deleted, so m_cells never
    // holds the id of a deleted interface.
    for (QAccessible::Id id : std::as_const(ids))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *GridAccessible::cell(int row, int logicalColumn) const
{
    const QAbstractItemModel *m = model();
    // Row -1 passes for the header; the range is checked against the live model, so a request for
    // a row that no longer exists returns null instead of a cell.
    if (!m || row < -1 || row >= m->rowCount() || logicalColumn < 0 || logicalColumn >= m->columnCount())
        return nullptr;
    const QPair<int, int> key(row, logicalColumn);
    const auto found = m_cells.constFind(key);
    if (found != m_cells.constEnd())
        return QAccessible::accessibleInterface(found.value());
    auto *made = new GridAccessibleCell(view(), row, logicalColumn);
    // QAccessible owns the registered interface until deleteAccessibleInterface is called with its
    // id, which only forgetCells does.
    m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

bool GridAccessible::isValid() const
{
    return QAccessibleObject::isValid() && view();
}

QWindow *GridAccessible::window() const
{
    const QWidget *top = view() ? view()->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

QAccessibleInterface *GridAccessible::parent() const
{
    return view() ? QAccessible::queryAccessibleInterface(view()->parentWidget()) : nullptr;
}

QAccessibleInterface *GridAccessible::child(int index) const
{
    // childCount is 0 when no column is shown, so the division below only runs with at least one
    // shown column. Example: 3 shown, index 4 gives row 4/3-1 = 0 and shown column 1.
    if (!view() || index < 0 || index >= childCount())
        return nullptr;
    const QList<int> shown = view()->shownColumns();
    return cell(index / int(shown.size()) - 1, shown.at(index % shown.size()));
}

int GridAccessible::childCount() const
{
    const QAbstractItemModel *m = model();
    // One extra row for the header: 10 model rows with 3 shown columns give 33 children.
    return m ? (m->rowCount() + 1) * int(view()->shownColumns().size()) : 0;
}

int GridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *c = dynamic_cast<const GridAccessibleCell *>(child);
    if (!c || c->view() != view() || !c->isValid())
        return -1;
    const QList<int> shown = view()->shownColumns();
    // The inverse of child(); a header cell's view row -1 makes the first factor 0.
    return (c->viewRow() + 1) * int(shown.size()) + int(shown.indexOf(c->logicalColumn()));
}

QAccessibleInterface *GridAccessible::childAt(int x, int y) const
{
    GridTableView *v = view();
    if (!v)
        return nullptr;
    // x and y are global screen coordinates. The header is tried first because it lies outside the
    // view's viewport.
    const QPoint global(x, y);
    const QHeaderView *header = v->horizontalHeader();
    const QPoint inHeader = header->viewport()->mapFromGlobal(global);
    if (header->isVisible() && header->viewport()->rect().contains(inHeader)) {
        const int logical = header->logicalIndexAt(inHeader);
        return logical >= 0 ? cell(-1, logical) : nullptr;
    }
    const QPoint inView = v->viewport()->mapFromGlobal(global);
    if (!v->viewport()->rect().contains(inView))
        return nullptr;
    // indexAt gives a model index whose column is a logical column, as cell() expects.
    const QModelIndex index = v->indexAt(inView);
    return index.isValid() ? cell(index.row(), index.column()) : nullptr;
}

QAccessibleInterface *GridAccessible::focusChild() const
{
    GridTableView *v = view();
    if (!v || !v->hasFocus() || !v->currentIndex().isValid())
        return nullptr;
    const QModelIndex current = v->currentIndex();
    const QList<int> shown = v->shownColumns();
    // A current cell in a hidden column is reported as its row's first shown cell, as childIndex
    // does; with nothing shown, column -1 makes cell() return null.
    const int column = shown.contains(current.column()) ? current.column() : shown.value(0, -1);
    return cell(current.row(), column);
}

QString GridAccessible::text(QAccessible::Text t) const
{
    if (!view())
        return {};
    switch (t) {
    case QAccessible::Name:
        return view()->accessibleName();
    case QAccessible::Description:
        return view()->accessibleDescription();
    default:
        return {};
    }
}

QRect GridAccessible::rect() const
{
    const GridTableView *v = view();
    if (!v || !v->isVisible())
        return {};
    // The whole view widget, header included, in screen coordinates.
    return QRect(v->mapToGlobal(QPoint(0, 0)), v->size());
}

QAccessible::Role GridAccessible::role() const
{
    return QAccessible::Table;
}

QAccessible::State GridAccessible::state() const
{
    QAccessible::State s;
    const GridTableView *v = view();
    if (!v)
        return s;
    s.focusable = v->focusPolicy() != Qt::NoFocus;
    s.focused = v->hasFocus();
    s.invisible = !v->isVisible();
    s.disabled = !v->isEnabled();
    s.readOnly = v->editTriggers() == QAbstractItemView::NoEditTriggers;
    s.multiSelectable = v->selectionMode() == QAbstractItemView::MultiSelection;
    s.extSelectable = v->selectionMode() == QAbstractItemView::ExtendedSelection;
    return s;
}

void *GridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The static_cast adjusts the pointer to the QAccessibleTableInterface base, which with
    // multiple inheritance need not share this object's address.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return nullptr;
}

QAccessibleInterface *GridAccessible::cellAt(int row, int column) const
{
    const QList<int> shown = view() ? view()->shownColumns() : QList<int>();
    // column is a position among the shown columns and is turned into a logical column; negative
    // rows are rejected so the header is unreachable here, and cell() checks the upper row bound.
    if (column < 0 || column >= shown.size() || row < 0)
        return nullptr;
    return cell(row, shown.at(column));
}

QList<QAccessibleInterface *> GridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    const GridTableView *v = view();
    if (!v || !v->selectionModel())
        return cells;
    const QList<int> shown = v->shownColumns();
    const QModelIndexList selected = v->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        // Selected cells of hidden columns are left out, as they are not part of the table.
        if (shown.contains(index.column()))
            cells.append(cell(index.row(), index.column()));
    }
    return cells;
}

int GridAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QString GridAccessible::columnDescription(int column) const
{
    const QList<int> shown = view() ? view()->shownColumns() : QList<int>();
    if (!model() || column < 0 || column >= shown.size())
        return {};
    // The header text of the model column shown at that table position.
    return model()->headerData(shown.at(column), Qt::Horizontal).toString();
}

QString GridAccessible::rowDescription(int) const
{
    return {}; // the grid has no row header
}

int GridAccessible::rowCount() const
{
    const QAbstractItemModel *m = model();
    return m ? m->rowCount() : 0;
}

int GridAccessible::columnCount() const
{
    return view() ? int(view()->shownColumns().size()) : 0;
}

QList<int> GridAccessible::selectedRows() const
{
    QList<int> rows;
    const GridTableView *v = view();
    if (!v || !v->selectionModel())
        return rows;
    const QModelIndexList selected = v->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        // A row counts only when every shown cell is selected; rows come in the selection model's
        // order, hence the sort afterwards.
        if (!rows.contains(index.row()) && isRowSelected(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int GridAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

bool GridAccessible::isColumnSelected(int column) const
{
    const GridTableView *v = view();
    const QList<int> shown = v ? v->shownColumns() : QList<int>();
    if (!v || !v->selectionModel() || column < 0 || column >= shown.size())
        return false;
    return v->selectionModel()->isColumnSelected(shown.at(column), v->rootIndex());
}

bool GridAccessible::isRowSelected(int row) const
{
    const GridTableView *v = view();
    const QAbstractItemModel *m = model();
    if (!v || !m || !v->selectionModel() || row < 0 || row >= m->rowCount())
        return false;
    const QList<int> shown = v->shownColumns();
    // Hidden columns do not matter; with no shown column a row is never selected.
    for (int logical : shown) {
        if (!v->selectionModel()->isSelected(m->index(row, logical, v->rootIndex())))
            return false;
    }
    return !shown.isEmpty();
}

bool GridAccessible::selectRow(int row)
{
    GridTableView *v = view();
    const QAbstractItemModel *m = model();
    if (!v || !m || !v->selectionModel() || row < 0 || row >= m->rowCount()
        || v->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    const QList<int> shown = v->shownColumns();
    if (shown.isEmpty())
        return false;
    // In single selection the old row is cleared first so only one stays selected; the Rows flag
    // widens the one index to its whole row.
    if (v->selectionMode() == QAbstractItemView::SingleSelection)
        v->clearSelection();
    v->selectionModel()->select(m->index(row, shown.first(), v->rootIndex()),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool GridAccessible::unselectRow(int row)
{
    GridTableView *v = view();
    const QAbstractItemModel *m = model();
    if (!v || !m || !v->selectionModel() || !isRowSelected(row))
        return false;
    // A single-selection grid always keeps its one row, as it does for the mouse.
    if (v->selectionMode() == QAbstractItemView::SingleSelection)
        return false;
    // With the Rows flag, column 0 deselects the whole row whichever columns are shown.
    v->selectionModel()->select(m->index(row, 0, v->rootIndex()), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // A data change keeps every row and column in place, so cached cells stay; column changes drop
    // all cells and any other row change drops the data cells.
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::DataChanged:
        break;
    case QAccessibleTableModelChangeEvent::ColumnsInserted:
    case QAccessibleTableModelChangeEvent::ColumnsRemoved:
        forgetCells(false);
        break;
    default:
        forgetCells(true);
        break;
    }
}
