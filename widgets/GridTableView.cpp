/*
 * Extends the table view with type-ahead over the focused or first shown column, Enter and
 * context-menu signals, column widths measured over the rows on screen only, and accessibility
 * events renumbered for GridAccessible's shown-columns table. keyboardSearch keeps the typed text
 * and a timer between keystrokes. The accessibility overrides send events only while assistive
 * technology is active.
 */
#include "widgets/GridTableView.h"

#include "widgets/GridAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>

GridTableView::GridTableView(QWidget *parent)
    : QTableView(parent)
{
    GridAccessible::installFactory();
}

QList<int> GridTableView::shownColumns() const
{
    QList<int> shown;
    const QHeaderView *header = horizontalHeader();
    // Walks visual positions and maps each one to its logical column, so the list follows moved
    // sections and skips hidden ones.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown.append(logical);
    }
    return shown;
}

bool GridTableView::typeAheadMatches(const QString &cellText, const QString &typed, const QLocale &locale)
{
    if (typed.isEmpty())
        return false;
    // Upper case can lengthen a text (ß -> SS): compare a little more than the typed length.
    const QString head = locale.toUpper(cellText.left(typed.size() + 2));
    return head.startsWith(locale.toUpper(typed));
}

int GridTableView::searchColumn() const
{
    const QModelIndex current = currentIndex();
    // A current cell in a hidden column falls back to the first shown column in visual order; the
    // result is -1 when every column is hidden.
    if (current.isValid() && !isColumnHidden(current.column()))
        return current.column();
    return shownColumns().value(0, -1);
}

void GridTableView::keyboardSearch(const QString &search)
{
    QAbstractItemModel *m = model();
    if (!m || search.isEmpty())
        return;
    const int rows = m->rowCount();
    const int column = searchColumn();
    if (rows == 0 || column < 0)
        return;

    // Keys typed within the platform's keyboard input interval extend the previous text, and a
    // longer pause starts over. The text is kept even when no row matches.
    const bool fresh = !m_typedAt.isValid() || m_typedAt.elapsed() > QApplication::keyboardInputInterval();
    m_typedAt.start();
    m_typed = fresh ? search : m_typed + search;

    // A new word searches below the current row; a longer one may stay on it.
    const QModelIndex current = currentIndex();
    int start = 0;
    if (current.isValid())
        start = fresh ? current.row() + 1 : current.row();
    // Each row is tried once, wrapping past the end: with 10 rows and a fresh search from row 9,
    // the start of 10 becomes row 0.
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        const QModelIndex candidate = m->index(row, column);
        if (typeAheadMatches(candidate.data(Qt::DisplayRole).toString(), m_typed, locale())) {
            setCurrentIndex(candidate);
            scrollTo(candidate);
            return;
        }
    }
}

int GridTableView::visibleContentWidth(int column) const
{
    return qMax(horizontalHeader()->sectionSizeHint(column), visibleCellsWidth(column));
}

int GridTableView::visibleCellsWidth(int column) const
{
    int width = 0;
    QAbstractItemModel *m = model();
    if (!m || m->rowCount() == 0)
        return width;
    const int rowHeight = qMax(1, verticalHeader()->defaultSectionSize());
    int first = rowAt(0);
    if (first < 0)
        first = 0;
    // Below the last row rowAt gives -1, so the last row in view is estimated from the default row
    // height and clamped to the table: a 200 px viewport with 30 px rows, starting at row 0,
    // reaches row 6 at most.
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = qMin(m->rowCount() - 1, first + viewport()->height() / rowHeight);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m->index(row, column);
        QAbstractItemDelegate *delegate = itemDelegateForIndex(index);
        width = qMax(width, delegate->sizeHint(option, index).width() + (showGrid() ? 1 : 0));
    }
    return width;
}

void GridTableView::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is ignored so that keypad Enter counts as plain; Enter with Shift, Control
    // or Alt goes to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        if (currentIndex().isValid())
            Q_EMIT rowActivated(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTableView::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint pos = event->pos();
    // A right-click on a cell makes that cell current first; on empty space the click position is
    // kept.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = indexAt(pos);
        if (index.isValid())
            setCurrentIndex(index);
    } else if (currentIndex().isValid()) {
        // From the keyboard the menu opens at the focused cell.
        pos = visualRect(currentIndex()).center();
    }
    Q_EMIT contextMenuWanted(viewport()->mapToGlobal(pos));
    event->accept();
}

void GridTableView::announce(QAccessible::Event type, const QModelIndex &index)
{
    const int child = GridAccessible::childIndex(this, index);
    // A negative child means the index is not among the cells the accessible table offers, so no
    // event is sent.
    if (child < 0)
        return;
    QAccessibleEvent event(this, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

// QTableView numbers the child of these events over every model column plus a row-header
// column; the grid's accessible table counts the shown columns only, so the events are sent
// here with its numbers.
void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (QAccessible::isActive() && current.isValid())
        announce(QAccessible::Focus, current);
    // The base call goes to QAbstractItemView and not QTableView, so events with QTableView's
    // numbering are not sent as well.
    QAbstractItemView::currentChanged(current, previous);
}

void GridTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (QAccessible::isActive()) {
        const QModelIndexList added = selected.indexes();
        // Only the first added index and the first removed index are announced, however large the
        // change is.
        if (!added.isEmpty())
            announce(QAccessible::SelectionAdd, added.first());
        const QModelIndexList removed = deselected.indexes();
        if (!removed.isEmpty())
            announce(QAccessible::SelectionRemove, removed.first());
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

void GridTableView::announceColumnsChanged()
{
    if (!QAccessible::isActive())
        return;
    // A model-reset change makes assistive technology rebuild the table, because column numbers
    // shift with every show, hide or move.
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}
