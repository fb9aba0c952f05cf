/*
 * Paints one text per logical column under a grid's header, aligned with the header sections.
 * Cells are pulled lazily from a CellSource: invalidate only marks them stale and requests a
 * repaint, and ensureCells fetches them when painting, when text() is called or when a screen
 * reader reads the description. setCell patches a single cell only while the cells are fresh. An
 * accessibility factory is installed once, so a screen reader's request for the description
 * triggers ensureCells first.
 */
#include "widgets/GridFooter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPainter>

namespace {

// Reads the figures fresh, so a screen reader never gets sums that were not added up yet.
class FooterAccessible : public QAccessibleWidget
{
public:
    explicit FooterAccessible(GridFooter *footer)
        : QAccessibleWidget(footer)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // The description is built by describe() inside ensureCells, so fetching first means a
        // screen reader never reads stale figures.
        if (t == QAccessible::Description)
            static_cast<GridFooter *>(widget())->ensureCells();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *footerFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("GridFooter")) {
        if (auto *footer = qobject_cast<GridFooter *>(object))
            return new FooterAccessible(footer);
    }
    // Returning null for other objects leaves them with their default accessible interfaces.
    return nullptr;
}

} // namespace

GridFooter::GridFooter(QHeaderView *header, QWidget *parent)
    : QWidget(parent)
    , m_header(header)
{
    // A function-local static runs its initializer once, so the factory is installed once however
    // many footers are created.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(footerFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAccessibleName(tr("Alt toplamlar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Cells are placed from section positions and sizes, so any change in the header's geometry
    // needs a repaint.
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(header, &QHeaderView::sectionCountChanged, this, repaint);
}

void GridFooter::setCellSource(CellSource source)
{
    m_source = std::move(source);
    invalidate();
}

void GridFooter::invalidate()
{
    m_stale = true;
    update();
    // The event only tells a screen reader that the description changed. Reading it afterwards
    // goes through FooterAccessible, which fetches the cells then.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void GridFooter::ensureCells()
{
    if (!m_stale)
        return;
    m_stale = false;
    // Without a source every cell is empty.
    m_cells = m_source ? m_source() : QHash<int, Cell>();
    describe();
}

void GridFooter::setCell(int logicalColumn, const Cell &cell)
{
    // While stale, the next ensureCells replaces every cell, so a single insert here would be
    // overwritten.
    if (m_stale)
        return; // the source gives it with the rest
    m_cells.insert(logicalColumn, cell);
    describe();
    update();
}

void GridFooter::describe()
{
    // Screen readers get the figures as one sentence, column by column.
    QStringList parts;
    // Cells are walked in visual order, so the sentence follows the columns as shown; hidden and
    // empty cells are skipped. A column captioned "Total" showing "1,250" contributes "Total:
    // 1,250".
    for (int visual = 0; m_header && visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        const QString text = m_cells.value(logical).text;
        if (text.isEmpty() || m_header->isSectionHidden(logical))
            continue;
        const QString caption = m_header->model() ? m_header->model()->headerData(logical, Qt::Horizontal).toString() : QString();
        parts.append(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
    }
    setAccessibleDescription(parts.join(QStringLiteral(", ")));
}

QString GridFooter::text(int logicalColumn)
{
    // Fetching first means a caller never sees figures that are out of date.
    ensureCells();
    return m_cells.value(logicalColumn).text;
}

void GridFooter::setLeftOffset(int offset)
{
    if (offset == m_leftOffset)
        return;
    m_leftOffset = offset;
    update();
}

QSize GridFooter::sizeHint() const
{
    // One line of text plus 10 px. Combined with the fixed vertical policy, this keeps the strip's
    // height constant.
    return {100, fontMetrics().height() + 10};
}

QSize GridFooter::minimumSizeHint() const
{
    return sizeHint();
}

void GridFooter::paintEvent(QPaintEvent *)
{
    ensureCells();
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    if (!m_header)
        return;
    // Drawing is clipped to the span under the header viewport, so sections scrolled out of view
    // do not paint over the left offset area.
    p.setClipRect(QRect(m_leftOffset, 0, m_header->viewport()->width(), height()));
    p.setPen(palette().color(QPalette::ButtonText));
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const int logical = it.key();
        if (logical < 0 || logical >= m_header->count() || m_header->isSectionHidden(logical) || it->text.isEmpty())
            continue;
        // sectionViewportPosition follows scrolling and moved sections. Cells whose column is out
        // of range, hidden or empty are skipped above.
        const QRect cell(m_leftOffset + m_header->sectionViewportPosition(logical), 0, m_header->sectionSize(logical), height());
        p.drawText(cell.adjusted(4, 1, -4, 0), int(it->alignment), it->text);
    }
}
