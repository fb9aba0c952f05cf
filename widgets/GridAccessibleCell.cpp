/*
 * An accessible cell of a GridTableView: a model cell under the view's root index or, with row -1,
 * the header section of a model column. It keeps only a guarded pointer to the view and its (row,
 * logical column) and reads text, geometry and state live from the view, model and horizontal
 * header on every call. isValid is false once the view or model is gone, the column is out of
 * range or hidden, or the row is past the model's end. Header cells offer sorting and the filter
 * list as actions, and doAction checks actionNames before acting.
 */
#include "widgets/GridAccessibleCell.h"

#include "widgets/FilterHeaderView.h"
#include "widgets/GridAccessible.h"
#include "widgets/GridTableView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QWindow>

namespace {

// The class is no QObject, so this helper supplies the translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("GridAccessibleCell", text);
}

} // namespace

GridAccessibleCell::GridAccessibleCell(GridTableView *view, int row, int logicalColumn)
    : m_view(view)
    , m_row(row)
    , m_column(logicalColumn)
{
}

QModelIndex GridAccessibleCell::index() const
{
    // Header cells have no model index and get an invalid one.
    if (!m_view || !m_view->model() || isHeader())
        return {};
    return m_view->model()->index(m_row, m_column, m_view->rootIndex());
}

bool GridAccessibleCell::isValid() const
{
    if (!m_view || !m_view->model())
        return false;
    const QAbstractItemModel *model = m_view->model();
    if (m_column < 0 || m_column >= model->columnCount() || m_view->isColumnHidden(m_column))
        return false;
    // A header cell needs no row check.
    return isHeader() || (m_row < model->rowCount());
}

QWindow *GridAccessibleCell::window() const
{
    const QWidget *top = m_view ? m_view->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

QAccessibleInterface *GridAccessibleCell::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface *GridAccessibleCell::table() const
{
    return parent();
}

QString GridAccessibleCell::headerDescription() const
{
    QStringList parts;
    const QHeaderView *header = m_view->horizontalHeader();
    // m_view is used unchecked here, so this runs only for a valid cell, as text() ensures.
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == m_column)
        parts.append(header->sortIndicatorOrder() == Qt::AscendingOrder ? tr("Artan sıralı") : tr("Azalan sıralı"));
    if (const auto *filters = qobject_cast<const FilterHeaderView *>(header); filters && filters->filterButtonsShown()) {
        if (filters->isFilterActive(m_column))
            parts.append(tr("Filtre uygulanıyor"));
        parts.append(tr("Filtre listesi: Alt+Aşağı ok"));
    }
    return parts.join(QStringLiteral(", "));
}

QString GridAccessibleCell::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    const QAbstractItemModel *model = m_view->model();
    if (isHeader()) {
        if (t == QAccessible::Name) {
            // The accessible text role comes first; an empty one falls back to the shown header
            // text.
            const QString name = model->headerData(m_column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? model->headerData(m_column, Qt::Horizontal).toString() : name;
        }
        return t == QAccessible::Description ? headerDescription() : QString();
    }
    const QModelIndex cell = index();
    if (t == QAccessible::Name) {
        const QString name = cell.data(Qt::AccessibleTextRole).toString();
        // Same order as for the header: accessible text, then display text when that is empty.
        return name.isEmpty() ? cell.data(Qt::DisplayRole).toString() : name;
    }
    return t == QAccessible::Description ? cell.data(Qt::AccessibleDescriptionRole).toString() : QString();
}

QRect GridAccessibleCell::rect() const
{
    if (!isValid() || !m_view->isVisible())
        return {};
    if (isHeader()) {
        const QHeaderView *header = m_view->horizontalHeader();
        // The section's rect in header viewport coordinates, full header height, then moved to the
        // screen; a scrolled-away section still gets its off-viewport position.
        const QRect section(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column), header->height());
        return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
    }
    const QRect cell = m_view->visualRect(index());
    return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role GridAccessibleCell::role() const
{
    return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State GridAccessibleCell::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    if (isHeader()) {
        const QHeaderView *header = m_view->horizontalHeader();
        const int left = header->sectionViewportPosition(m_column);
        s.invisible = header->isHidden() || !m_view->isVisible();
        // Offscreen when the section ends at or left of the viewport's left edge or starts at or
        // past its width. Example: left -80, size 80 ends at 0, so it is offscreen.
        s.offscreen = left + header->sectionSize(m_column) <= 0 || left >= header->viewport()->width();
        return s;
    }
    const QModelIndex cell = index();
    const QModelIndex current = m_view->currentIndex();
    const QList<int> shown = m_view->shownColumns();
    // The same substitution as GridAccessible::focusChild, so the cell reporting focus is the one
    // focusChild returns.
    const int focusedColumn = shown.contains(current.column()) ? current.column() : shown.value(0, -1);
    s.selectable = m_view->selectionMode() != QAbstractItemView::NoSelection;
    s.selected = isSelected();
    s.focusable = m_view->focusPolicy() != Qt::NoFocus;
    s.focused = m_view->hasFocus() && current.isValid() && current.row() == m_row && focusedColumn == m_column;
    s.readOnly = m_view->editTriggers() == QAbstractItemView::NoEditTriggers;
    s.invisible = !m_view->isVisible();
    s.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(cell));
    return s;
}

void *GridAccessibleCell::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    // Only header cells expose actions; data cells return null for the action interface.
    if (type == QAccessible::ActionInterface && isHeader())
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

bool GridAccessibleCell::isSelected() const
{
    return isValid() && !isHeader() && m_view->selectionModel() && m_view->selectionModel()->isSelected(index());
}

QList<QAccessibleInterface *> GridAccessibleCell::columnHeaderCells() const
{
    if (!isValid() || isHeader())
        return {};
    // Going through the view's table interface returns the header cell cached by
    // GridAccessible::cell, not a fresh one per call; another kind of interface gives an empty
    // list.
    const auto *grid = dynamic_cast<GridAccessible *>(QAccessible::queryAccessibleInterface(m_view.data()));
    QAccessibleInterface *header = grid ? grid->cell(-1, m_column) : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

int GridAccessibleCell::columnIndex() const
{
    // -1 when the column is not among the shown columns.
    return m_view ? int(m_view->shownColumns().indexOf(m_column)) : -1;
}

int GridAccessibleCell::rowIndex() const
{
    return m_row;
}

QStringList GridAccessibleCell::actionNames() const
{
    QStringList names;
    if (!isValid() || !isHeader())
        return names;
    // Sorting is offered only when the view sorts; the filter action only when the header is a
    // FilterHeaderView showing its buttons.
    if (m_view->isSortingEnabled())
        names.append(pressAction());
    if (const auto *filters = qobject_cast<const FilterHeaderView *>(m_view->horizontalHeader());
        filters && filters->filterButtonsShown())
        names.append(showMenuAction());
    return names;
}

QString GridAccessibleCell::localizedActionName(const QString &name) const
{
    if (name == pressAction())
        return tr("Sırala");
    if (name == showMenuAction())
        return tr("Filtre");
    return QAccessibleActionInterface::localizedActionName(name);
}

void GridAccessibleCell::doAction(const QString &name)
{
    if (!actionNames().contains(name))
        return;
    QHeaderView *header = m_view->horizontalHeader();
    if (name == pressAction()) {
        // A column already sorted ascending goes descending; any other case, including descending
        // or another sorted column, goes ascending.
        const bool ascending = header->sortIndicatorSection() == m_column && header->sortIndicatorOrder() == Qt::AscendingOrder;
        m_view->sortByColumn(m_column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
    } else if (auto *filters = qobject_cast<FilterHeaderView *>(header)) {
        // The only other action actionNames can list is the filter one, which exists only for a
        // FilterHeaderView.
        filters->requestFilter(m_column);
    }
}

QStringList GridAccessibleCell::keyBindingsForAction(const QString &name) const
{
    if (name == showMenuAction())
        return {QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText)};
    return {};
}
