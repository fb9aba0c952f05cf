/*
 * Puts a filterable, sortable table with a footer row in one widget. Rows flow from an attached
 * MemTable through MemTableModel, then GridFilterProxy for value filters and sorting, into
 * GridTableView. Row numbers given to callers are source rows, mapped through the proxy. Column
 * definitions set the model's column specs, the per-column delegates and visibility, and every
 * change ends in columnsChanged, which refreshes the footer and widths. Widths come from weights,
 * content or filling the viewport. Filter popups, the column chooser and the header menu all work
 * on the proxy and the same definitions.
 */
#include "widgets/DataGrid.h"

#include "remote/MemTable.h"
#include "widgets/ColumnChooser.h"
#include "widgets/FilterHeaderView.h"
#include "widgets/FilterPopup.h"
#include "widgets/GridFilterProxy.h"
#include "widgets/GridFilterValues.h"
#include "widgets/GridFooter.h"
#include "widgets/GridItemDelegate.h"
#include "widgets/GridTableView.h"
#include "widgets/PictureCellDelegate.h"
#include "widgets/StatusPictures.h"
#include "widgets/WeightLayout.h"

#include <QAction>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Gives the stored-key-to-label map carried by each picture column's model spec; Plain and Custom
// columns get an empty map.
QHash<QString, QString> labelsFor(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Status:
        return StatusPictures::labels();
    case ColumnKind::Tick:
        return {{QStringLiteral("1"), DataGrid::tr("İşaretli")}, {QStringLiteral("0"), DataGrid::tr("İşaretsiz")}};
    case ColumnKind::PictureFlag:
        return {{QStringLiteral("1"), DataGrid::tr("Var")}, {QStringLiteral("0"), DataGrid::tr("Yok")}};
    case ColumnKind::Mark:
        return {{QStringLiteral("1"), DataGrid::tr("Evet")}, {QStringLiteral("0"), DataGrid::tr("Hayır")}};
    default:
        return {};
    }
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
    , m_model(new MemTableModel(this))
    , m_proxy(new GridFilterProxy(this))
    , m_view(new GridTableView(this))
    , m_header(new FilterHeaderView(m_view))
    , m_plainDelegate(new GridItemDelegate(this))
{
    // The model formats with this locale and the proxy sorts with it; changeEvent keeps both in
    // step when the locale changes.
    m_model->setLocale(locale());
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortLocale(locale());

    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_plainDelegate);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setMinimumSectionSize(4);
    m_header->setStretchLastSection(false);
    m_header->setSortIndicator(-1, Qt::AscendingOrder); // the table's own order until a header is clicked
    m_header->setSortIndicatorClearable(true);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The indicator was cleared just above, so switching sorting on sorts by column -1, which
    // keeps the table's own order.
    m_view->setSortingEnabled(true);
    setRowHeight(40);

    // The footer is built on the header so its cells can follow the sections; it stays hidden
    // until footer items or texts are given.
    m_footer = new GridFooter(m_header, this);
    m_footer->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    setFocusProxy(m_view);
    setTitle(tr("Liste"));

    // Double-click and row activation both report the source row, or -1 for an invalid index.
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT rowDoubleClicked(viewSourceRow(index)); });
    connect(m_view, &GridTableView::rowActivated, this,
            [this](const QModelIndex &index) { Q_EMIT rowDoubleClicked(viewSourceRow(index)); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Q_EMIT currentRowChanged(viewSourceRow(current)); });
    connect(m_view, &GridTableView::contextMenuWanted, this, [this](const QPoint &globalPos) {
        if (m_contextMenu)
            m_contextMenu->popup(globalPos);
    });
    connect(m_header, &FilterHeaderView::filterButtonClicked, this, &DataGrid::showFilterPopup);
    connect(m_header, &QWidget::customContextMenuRequested, this, &DataGrid::showHeaderMenu);
    // The footer is repainted on horizontal scrolling so its cells stay under their scrolled
    // columns.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_header, &QHeaderView::sectionMoved, m_view, &GridTableView::announceColumnsChanged);
    // Viewport resizes reach eventFilter, which refills the width when fit-to-width is on.
    m_view->viewport()->installEventFilter(this);
    // A filter change resets the view: the focused row stays focused if the filter keeps it.
    connect(m_proxy, &GridFilterProxy::filtersAboutToChange, this, [this] { m_keptRow = currentSourceRow(); });
    connect(m_proxy, &GridFilterProxy::filtersChanged, this, [this] {
        // Header marks are redrawn first. setCurrentSourceRow then does nothing if the kept row is
        // now filtered out.
        syncFilterMarks();
        setCurrentSourceRow(m_keptRow);
    });
    // Counts and sums change with the rows, not with their order.
    m_footer->setCellSource([this] {
        // The frame width is read on every request so footer cells line up with cells inside the
        // view's frame.
        m_footer->setLeftOffset(m_view->frameWidth());
        return footerCells();
    });
    connect(m_proxy, &QAbstractItemModel::modelReset, m_footer, &GridFooter::invalidate);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, m_footer, &GridFooter::invalidate);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, m_footer, &GridFooter::invalidate);
    connect(m_proxy, &QAbstractItemModel::dataChanged, m_footer, &GridFooter::invalidate);
    // A list of the old table's values goes with it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (m_popup)
            m_popup->close();
    });

    auto *filterAction = new QAction(tr("Filtre..."), this);
    filterAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    connect(filterAction, &QAction::triggered, this, [this] {
        const QModelIndex current = m_view->currentIndex();
        const QList<int> shown = visibleColumns();
        // Uses the current cell's column, else the first shown column, else -1, which
        // showFilterPopup rejects.
        showFilterPopup(current.isValid() ? current.column() : shown.value(0, -1));
    });
    auto *clearAction = new QAction(tr("Filtreleri Temizle"), this);
    connect(clearAction, &QAction::triggered, this, &DataGrid::clearFilters);
    auto *chooserAction = new QAction(tr("Kolon Seçici..."), this);
    // Ctrl+K belongs to the main window's command palette.
    chooserAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    connect(chooserAction, &QAction::triggered, this, &DataGrid::showColumnChooser);
    auto *fitAction = new QAction(tr("En Uygun Genişlik"), this);
    connect(fitAction, &QAction::triggered, this, &DataGrid::fitColumnsToContent);
    for (QAction *action : {filterAction, clearAction, chooserAction, fitAction})
        addGridAction(action);
}

DataGrid::~DataGrid() = default;

void DataGrid::addGridAction(QAction *action)
{
    // Shortcuts fire only while the focus is in this grid or its children, so grids on one window
    // don't share them.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    // m_actions also feeds the header's context menu.
    m_actions.append(action);
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_proxy->clearFilters(); // filters belong to the old columns
    m_columns = columns;
    // An empty column list makes attach build the columns from the table.
    m_autoColumns = columns.isEmpty();
    QList<MemTableModel::Column> specs;
    for (GridColumn &c : m_columns) {
        specs.append({c.field, c.caption, c.text, labelsFor(c.kind)});
        // Custom delegates that have no owner are given to the grid.
        if (c.delegate && !c.delegate->parent())
            c.delegate->setParent(this);
    }
    m_model->setColumns(specs);
    applyColumnSetup();
}

void DataGrid::applyColumnSetup()
{
    // Per-column delegates are unset over every model column before the picture delegates are
    // deleted, so the view never points at a deleted delegate.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->setItemDelegateForColumn(c, nullptr);
    qDeleteAll(m_pictureDelegates);
    m_pictureDelegates.clear();
    // Bounded by both lists, since definitions and model columns can differ in count.
    for (int c = 0; c < m_columns.size() && c < m_model->columnCount(); ++c) {
        const GridColumn &def = m_columns.at(c);
        switch (def.kind) {
        case ColumnKind::Status:
        case ColumnKind::Tick:
        case ColumnKind::PictureFlag:
        case ColumnKind::Mark: {
            auto *delegate = new PictureCellDelegate(def.kind, this);
            delegate->setFocusFrame(m_focusFrame);
            m_pictureDelegates.append(delegate);
            m_view->setItemDelegateForColumn(c, delegate);
            break;
        }
        case ColumnKind::Custom:
            if (def.delegate)
                m_view->setItemDelegateForColumn(c, def.delegate);
            break;
        case ColumnKind::Plain:
            break;
        }
        m_view->setColumnHidden(c, !def.visible);
    }
    columnsChanged();
}

void DataGrid::columnsChanged()
{
    m_footer->invalidate();
    // The visible set may have changed, so the widths are filled again when fit-to-width is on.
    if (m_fitToWidth)
        fillWidth();
    m_view->announceColumnsChanged();
}

int DataGrid::columnIndex(const QString &field) const
{
    return m_model->columnOf(field);
}

// Unknown fields are ignored. The definition is updated too, so a later applyColumnSetup keeps the
// choice.
void DataGrid::setColumnVisible(const QString &field, bool visible)
{
    const int c = columnIndex(field);
    if (c < 0)
        return;
    if (c < m_columns.size())
        m_columns[c].visible = visible;
    m_view->setColumnHidden(c, !visible);
    columnsChanged();
}

bool DataGrid::isColumnVisible(const QString &field) const
{
    const int c = columnIndex(field);
    return c >= 0 && !m_view->isColumnHidden(c);
}

void DataGrid::setColumnWidth(const QString &field, int width)
{
    const int c = columnIndex(field);
    // Negative widths are clamped to 0; unknown fields are ignored.
    if (c >= 0)
        m_header->resizeSection(c, qMax(0, width));
}

int DataGrid::columnWidth(const QString &field) const
{
    const int c = columnIndex(field);
    // 0 for an unknown field.
    return c >= 0 ? m_header->sectionSize(c) : 0;
}

QList<int> DataGrid::visibleColumns() const
{
    return m_view->shownColumns();
}

void DataGrid::attach(MemTable *table)
{
    m_model->attach(table);
    // Automatic columns are rebuilt on each attach, since each table may have other fields.
    if (m_autoColumns) {
        // Columns follow the table: names as captions, all shown, all offered.
        m_columns.clear();
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_columns.append(GridColumn{m_model->field(c), {}, 1, true, true, ColumnKind::Plain, {}, nullptr});
        applyColumnSetup();
    }
    if (m_fitToWidth)
        fillWidth(); // the dates in view may need more room
    // Listeners learn the current source row for the new data.
    Q_EMIT currentRowChanged(currentSourceRow());
}

void DataGrid::detach()
{
    // The popup's values come from the old table, so it is closed before the model lets go of it.
    if (m_popup)
        m_popup->close();
    m_model->detach();
    Q_EMIT currentRowChanged(-1);
}

MemTable *DataGrid::table() const
{
    return m_model->table();
}

void DataGrid::refreshRow(int sourceRow)
{
    m_model->notifyRowChanged(sourceRow);
}

void DataGrid::refresh()
{
    m_model->notifyTableChanged();
}

void DataGrid::setWeightRule(int threshold, int margin)
{
    m_threshold = threshold;
    m_margin = margin;
}

void DataGrid::setReferenceWidth(std::function<int()> width)
{
    m_referenceWidth = std::move(width);
}

// The given reference width is used when set, else the grid's own width; WeightLayout::usesWeights
// compares it with the threshold to choose weights or content widths.
void DataGrid::layoutColumns()
{
    const int reference = m_referenceWidth ? m_referenceWidth() : width();
    if (WeightLayout::usesWeights(reference, m_threshold))
        applyWeights();
    else
        fitColumnsToContent();
}

void DataGrid::applyWeights()
{
    const QList<int> shown = visibleColumns();
    QList<int> weights;
    for (int c : shown)
        weights.append(c < m_columns.size() ? m_columns.at(c).weight : 1);
    const QList<int> widths = WeightLayout::weightedWidths(weights, minimumWidths(shown), m_view->width(), m_margin);
    for (int i = 0; i < widths.size(); ++i)
        m_header->resizeSection(shown.at(i), widths.at(i));
}

int DataGrid::minimumColumnWidth(int column) const
{
    // The header's minimum is widened for date columns to the widest date in the visible cells.
    // With none in view, a sample date and time is measured, plus a focus margin (style margin +
    // 1) on both sides, plus 1. A 100-pixel sample with a style margin of 2 gives 100 + 6 + 1 =
    // 107.
    int minimum = m_header->minimumSectionWidth(column);
    if (m_model->isDate(column)) {
        int dates = m_view->visibleCellsWidth(column);
        if (dates == 0) {
            // Nothing in view yet: room for a date with its time.
            const QString sample = MemTableModel::dateText(36888.999, m_model->locale()); // 28.12.2000 23:58
            const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
            dates = m_view->fontMetrics().horizontalAdvance(sample) + 2 * margin + 1;
        }
        minimum = qMax(minimum, dates);
    }
    return minimum;
}

QList<int> DataGrid::minimumWidths(const QList<int> &columns) const
{
    QList<int> minimums;
    minimums.reserve(columns.size());
    for (int c : columns)
        minimums.append(minimumColumnWidth(c));
    return minimums;
}

void DataGrid::fillWidth()
{
    // Resizing sections can trigger fillWidth again, for example through the viewport Resize
    // filter; the flag makes that inner call return at once.
    if (m_filling)
        return;
    m_filling = true;
    const QList<int> shown = visibleColumns();
    const QList<int> widths = WeightLayout::filledWidths(minimumWidths(shown), m_view->viewport()->width());
    for (int i = 0; i < widths.size(); ++i)
        m_header->resizeSection(shown.at(i), widths.at(i));
    m_filling = false;
}

void DataGrid::fitColumnsToContent()
{
    // Each shown column takes the width of its content in the cells now in view.
    for (int c : visibleColumns())
        m_header->resizeSection(c, m_view->visibleContentWidth(c));
}

void DataGrid::setFitToWidth(bool on)
{
    m_fitToWidth = on;
    if (on)
        fillWidth();
}

void DataGrid::setRowHeight(int height)
{
    QHeaderView *rows = m_view->verticalHeader();
    rows->setMinimumSectionSize(qMin(height, 4));
    rows->setDefaultSectionSize(height);
}

int DataGrid::rowHeight() const
{
    return m_view->verticalHeader()->defaultSectionSize();
}

void DataGrid::setRowsFitText(bool on)
{
    // Wrapped text and rows sized to their contents go together; switching off returns to fixed
    // rows of the default height.
    m_view->setWordWrap(on);
    m_view->verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
}

void DataGrid::setHeaderHeight(int height)
{
    // A fixed height stops the header growing to fit its text.
    m_header->setGrowsToFit(false);
    m_header->setFixedHeight(height);
}

void DataGrid::setHeaderFitsText(int minimumHeight)
{
    m_header->setGrowsToFit(true);
    m_header->setMinimumHeight(minimumHeight);
    m_header->setMaximumHeight(QWIDGETSIZE_MAX);
}

void DataGrid::setFocusFrame(bool on)
{
    // Kept so picture delegates made later by applyColumnSetup start with the same setting.
    m_focusFrame = on;
    m_plainDelegate->setFocusFrame(on);
    for (GridItemDelegate *d : std::as_const(m_pictureDelegates))
        d->setFocusFrame(on);
    m_view->viewport()->update();
}

void DataGrid::setSortingEnabled(bool on)
{
    if (!on)
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(on);
    m_header->setSortIndicatorShown(on);
}

void DataGrid::setFilterButtonsShown(bool shown)
{
    m_header->setFilterButtonsShown(shown);
}

void DataGrid::setValueFilter(const QString &field, const QStringList &acceptedTexts)
{
    const int c = columnIndex(field);
    // Unknown fields are ignored; the accepted texts become a set, so duplicates count once.
    if (c >= 0)
        m_proxy->setValueFilter(c, QSet<QString>(acceptedTexts.cbegin(), acceptedTexts.cend()));
}

void DataGrid::clearFilters()
{
    m_proxy->clearFilters();
}

void DataGrid::syncFilterMarks()
{
    // All marks are cleared, then set again for each column the proxy still filters.
    m_header->clearFilterMarks();
    for (int c : m_proxy->filteredColumns())
        m_header->setFilterActive(c, true);
}

void DataGrid::showFilterPopup(int column)
{
    // Out-of-range or hidden columns get no popup. Only one popup is open at a time.
    if (column < 0 || column >= m_model->columnCount() || m_view->isColumnHidden(column))
        return;
    if (m_popup)
        m_popup->close();
    GridFilterValues::IconFor icon;
    // Status columns show each value with its status picture in the list.
    if (column < m_columns.size() && m_columns.at(column).kind == ColumnKind::Status)
        icon = [](const QString &key) { return StatusPictures::icon(key.toInt()); };
    auto *popup = new FilterPopup(m_model->caption(column), std::make_unique<GridFilterValues>(*m_proxy, column, icon),
                                  m_proxy->valueFilter(column), m_proxy->hasValueFilter(column), this);
    connect(popup, &FilterPopup::applied, this, [this, column](const QSet<QString> &keys, bool all) {
        // With every value accepted the column's filter is removed rather than kept as a full set.
        if (all)
            m_proxy->clearValueFilter(column);
        else
            m_proxy->setValueFilter(column, keys);
    });

    // Under the column's filter button, kept on the screen.
    QRect button = m_header->filterButtonRect(column);
    // Without a filter button the whole header section serves as the anchor.
    if (button.isEmpty())
        button = QRect(m_header->sectionViewportPosition(column), 0, m_header->sectionSize(column), m_header->height());
    QPoint pos = m_header->viewport()->mapToGlobal(QPoint(button.right() - popup->width() + 1, m_header->height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // The popup's right edge meets the button's right edge, just below the header, then is
        // kept on screen. A 250-wide popup at x 1800 on a screen whose area runs to 1919 moves to
        // 1669. The qMax puts a popup wider than the screen at the left edge.
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - popup->width())));
        pos.setY(qBound(area.top(), pos.y(), qMax(area.top(), area.bottom() - popup->height())));
    }
    popup->move(pos);
    popup->show();
    popup->list()->setFocus();
    m_popup = popup;
}

FilterPopup *DataGrid::filterPopup() const
{
    return m_popup;
}

void DataGrid::sortBy(const QString &field, Qt::SortOrder order)
{
    const int c = columnIndex(field);
    if (c >= 0)
        m_view->sortByColumn(c, order);
}

void DataGrid::setFooterItems(const QList<FooterItem> &items)
{
    m_footerItems = items;
    // The footer shows while there are footer items or fixed texts.
    m_footer->setVisible(!items.isEmpty() || !m_footerTexts.isEmpty());
    m_footer->invalidate();
}

void DataGrid::setFooterText(const QString &field, const QString &text)
{
    // Stored under the upper-cased field and written straight into the footer cell rather than
    // recomputing all cells.
    m_footerTexts.insert(field.toUpper(), text);
    m_footer->show();
    // The sums under the other columns stay as they are.
    const int c = columnIndex(field);
    if (c >= 0)
        m_footer->setCell(c, {text, Qt::AlignRight | Qt::AlignVCenter});
}

QString DataGrid::footerText(const QString &field) const
{
    const int c = columnIndex(field);
    return c >= 0 ? m_footer->text(c) : QString();
}

QHash<int, GridFooter::Cell> DataGrid::footerCells() const
{
    QHash<int, GridFooter::Cell> cells;
    // Counts and sums cover only the rows the filter lets through.
    const int rows = m_proxy->rowCount();
    for (const FooterItem &item : std::as_const(m_footerItems)) {
        const int c = columnIndex(item.field);
        if (c < 0)
            continue;
        const Qt::Alignment align = (m_model->isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        if (item.kind == FooterItem::Count) {
            // Count cells show the number of shown rows.
            cells.insert(c, {QString::number(rows), align});
            continue;
        }
        double sum = 0;
        for (int r = 0; r < rows; ++r) {
            // Sums skip null cells: shown values 2, null and 5 give 7.
            const int source = m_proxy->sourceRow(r);
            if (!m_model->isNull(source, c))
                sum += m_model->number(source, c);
        }
        cells.insert(c, {m_model->formatNumber(c, sum), align});
    }
    // Fixed texts are inserted last, so they replace an item's count or sum in the same column.
    for (auto it = m_footerTexts.cbegin(); it != m_footerTexts.cend(); ++it) {
        const int c = columnIndex(it.key());
        if (c >= 0)
            cells.insert(c, {it.value(), Qt::AlignRight | Qt::AlignVCenter});
    }
    return cells;
}

ColumnChooser *DataGrid::showColumnChooser()
{
    QList<ColumnChooser::Entry> entries;
    for (int c = 0; c < m_columns.size(); ++c) {
        const GridColumn &def = m_columns.at(c);
        // Only offered columns appear; each starts checked if it is shown now.
        if (def.inChooser)
            entries.append({def.field, def.header(), !m_view->isColumnHidden(c)});
    }
    auto *chooser = new ColumnChooser(entries, this);
    // The chooser deletes itself when closed and opens without blocking, so the caller gets it
    // back at once.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::accepted, this, [this, chooser] {
        const QStringList checked = chooser->checkedFields();
        for (const QString &field : chooser->fields())
            setColumnVisible(field, checked.contains(field));
        layoutColumns();
    });
    chooser->open();
    return chooser;
}

void DataGrid::showHeaderMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.addActions(m_actions);
    // Blocks until the menu closes; the menu lives only for this call.
    menu.exec(m_header->viewport()->mapToGlobal(pos));
}

void DataGrid::setTitle(const QString &name)
{
    m_view->setAccessibleName(name);
    m_header->setAccessibleName(tr("%1 başlıkları").arg(name));
    m_footer->setAccessibleName(tr("%1 alt toplamları").arg(name));
}

int DataGrid::rowCount() const
{
    return m_proxy->rowCount();
}

int DataGrid::sourceRow(int viewRow) const
{
    // -1 for a view row outside the shown rows.
    return viewRow >= 0 && viewRow < m_proxy->rowCount() ? m_proxy->sourceRow(viewRow) : -1;
}

int DataGrid::viewSourceRow(const QModelIndex &index) const
{
    return index.isValid() ? m_proxy->mapToSource(index).row() : -1;
}

int DataGrid::currentSourceRow() const
{
    return viewSourceRow(m_view->currentIndex());
}

QString DataGrid::currentField() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->field(current.column()) : QString();
}

void DataGrid::setCurrentSourceRow(int sourceRow)
{
    if (sourceRow < 0 || sourceRow >= m_model->rowCount())
        return;
    const QModelIndex current = m_view->currentIndex();
    const QList<int> shown = visibleColumns();
    // Keeps the current column, else the first shown column, else column 0. A row hidden by the
    // filter maps to an invalid index, and then nothing changes.
    const int column = current.isValid() ? current.column() : shown.value(0, 0);
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(sourceRow, column));
    if (index.isValid()) {
        m_view->setCurrentIndex(index);
        m_view->scrollTo(index);
    }
}

void DataGrid::setCurrentViewRow(int viewRow)
{
    setCurrentSourceRow(sourceRow(viewRow));
}

QTableView *DataGrid::view() const
{
    return m_view;
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Widths are laid out again only when that is switched on; resized is always emitted.
    if (m_layoutOnResize)
        layoutColumns();
    Q_EMIT resized();
}

void DataGrid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange) {
        // Locale changes are passed on before the base handler. A font change refits widths, since
        // text widths change.
        m_model->setLocale(locale());
        m_proxy->setSortLocale(locale());
    }
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_fitToWidth)
        fillWidth();
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_fitToWidth)
        fillWidth();
    return QWidget::eventFilter(watched, event);
}
