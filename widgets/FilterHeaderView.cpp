/*
 * Draws and drives a horizontal header whose sections carry a filter button at their right edge,
 * inside the section's own frame. buttonSpace and buttonRectIn decide whether the button is there
 * and where it sits. paintSection draws the frame, caption, sort arrow and button. The mouse
 * handlers take presses, releases and double clicks on the button, so it emits filterButtonClicked
 * instead of sorting or dragging. minimumSectionWidth and sizeHint measure wrapped captions
 * through captionRect and captionHeight: the first gives column widths, the second the header's
 * height when it grows to fit. m_active only decides which buttons are drawn filled.
 */
#include "widgets/FilterHeaderView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {
// Sizes are in pixels. A button takes buttonWidth + buttonMargin, 18, from its section, and a
// section must be wider than buttonWidth + 2 * buttonMargin, 20, to get one at all.
constexpr int buttonWidth = 16;
constexpr int buttonMargin = 2;
} // namespace

FilterHeaderView::FilterHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    // Long captions wrap onto a second line of the header.
    setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
}

void FilterHeaderView::setFilterButtonsShown(bool shown)
{
    m_buttonsShown = shown;
    viewport()->update();
}

void FilterHeaderView::setFilterActive(int logicalIndex, bool active)
{
    if (active)
        m_active.insert(logicalIndex);
    else
        m_active.remove(logicalIndex);
    viewport()->update();
}

void FilterHeaderView::clearFilterMarks()
{
    m_active.clear();
    viewport()->update();
}

void FilterHeaderView::requestFilter(int logicalIndex)
{
    // Hidden, out-of-range sections and a header without buttons are ignored, so a keyboard
    // request can only open a list that a click could open.
    if (m_buttonsShown && logicalIndex >= 0 && logicalIndex < count() && !isSectionHidden(logicalIndex))
        Q_EMIT filterButtonClicked(logicalIndex);
}

int FilterHeaderView::buttonSpace(int sectionWidth) const
{
    // A section of 20 pixels or less gets no button and paints as a plain section; one of 21 gives
    // 18 of them to the button.
    return m_buttonsShown && sectionWidth > buttonWidth + 2 * buttonMargin ? buttonWidth + buttonMargin : 0;
}

QRect FilterHeaderView::buttonRectIn(const QRect &section) const
{
    if (!m_buttonsShown)
        return {};
    // The button is at most 18 high, centred vertically, with its right edge buttonMargin inside
    // the section: with section.right() at 99 it spans x 82 to 97.
    const int h = qMin(section.height() - 2 * buttonMargin, buttonWidth + 2);
    return QRect(section.right() - buttonWidth - buttonMargin + 1, section.top() + (section.height() - h) / 2, buttonWidth, h);
}

QRect FilterHeaderView::filterButtonRect(int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    // The rect is built in viewport coordinates, so scrolled and moved sections find their button
    // where it is drawn.
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonRectIn(section);
}

int FilterHeaderView::buttonAt(const QPoint &pos) const
{
    const int logical = logicalIndexAt(pos);
    // Only a point inside that section's button counts. Anywhere else gives -1, and the base
    // header handles the click.
    return logical >= 0 && filterButtonRect(logical).contains(pos) ? logical : -1;
}

QRect FilterHeaderView::captionRect(int logicalIndex, const QSize &section) const
{
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = QRect(QPoint(0, 0), section);
    // The caption area is measured with the button's space taken out, so the widths and heights
    // follow what paintSection draws.
    opt.rect.setWidth(section.width() - buttonSpace(section.width()));
    return style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
}

int FilterHeaderView::captionHeight(int logicalIndex, int width) const
{
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    if (caption.isEmpty())
        return 0;
    // The very tall box lets the text wrap freely, so only its height matters. A width of at least
    // 1 keeps the layout from getting a zero width.
    return fontMetrics().boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::AlignLeft | Qt::TextWordWrap, caption).height();
}

int FilterHeaderView::minimumSectionWidth(int logicalIndex) const
{
    if (!model() || logicalIndex < 0 || logicalIndex >= count())
        return 0;
    const int probeWidth = 1000;
    // 1000 only has to be wide enough for any label area; it is subtracted back out as the frame
    // below.
    const QRect probe = captionRect(logicalIndex, QSize(probeWidth, height()));
    const int frame = probeWidth - probe.width(); // margins, button and sort mark
    const QString caption = model()->headerData(logicalIndex, orientation()).toString();
    if (caption.isEmpty())
        return frame;
    const QFontMetrics metrics = fontMetrics();
    int word = 0;
    // The widest single word plus one pixel is the narrowest text width that wrapping can ever
    // reach.
    for (const QString &w : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = qMax(word, metrics.horizontalAdvance(w) + 1);
    // A header that grows can give each word its own line, so the widest word is enough.
    if (m_growsToFit)
        return word + frame;
    // The narrowest text width whose wrapped caption still fits the header's height: the
    // height only falls as the width grows, so halving finds it.
    int low = word;
    int high = qMax(word, metrics.horizontalAdvance(caption) + 1);
    if (captionHeight(logicalIndex, high) > probe.height())
        return high + frame; // even one line is too tall: the whole caption's width then
    // Example: with the widest word at 40 and the whole caption at 120, if 80 wraps within the
    // probe height and 79 does not, the loop settles on 80.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (captionHeight(logicalIndex, middle) <= probe.height())
            high = middle;
        else
            low = middle + 1;
    }
    return high + frame;
}

void FilterHeaderView::setGrowsToFit(bool on)
{
    m_growsToFit = on;
    updateGeometry();
}

QSize FilterHeaderView::sizeHint() const
{
    // A header nobody sees yet (every grid of the main window is built before the login
    // window shows) is measured when it is shown: measuring lays out every caption's text.
    if (!isVisible())
        return {0, minimumHeight()};
    QSize size = QHeaderView::sizeHint();
    if (!m_growsToFit || !model())
        return size;
    const int height = qMax(this->height(), minimumHeight());
    // Each shown section is measured at its current width and at the larger of the current and
    // minimum heights. The hint rises to the tallest wrapped caption plus the frame the style
    // leaves around it.
    for (int logical = 0; logical < count(); ++logical) {
        if (isSectionHidden(logical))
            continue;
        const QRect caption = captionRect(logical, QSize(sectionSize(logical), height));
        const int frame = height - caption.height();
        size.setHeight(qMax(size.height(), captionHeight(logical, caption.width()) + frame));
    }
    return size;
}

void FilterHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int button = buttonSpace(rect.width());
    if (!button) {
        // With no room for a button, the base class paints the section as usual.
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // One frame for the whole section, then caption and sort mark beside the button, so the
    // button never looks like a column of its own.
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    painter->save();
    // Clipping keeps the style's drawing inside this section.
    painter->setClipRect(rect, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    QStyleOptionHeaderV2 inner = opt;
    // inner is the section without the button strip, so the label and the arrow are laid out as if
    // the section ended there.
    inner.rect = rect.adjusted(0, 0, -button, 0);
    QStyleOptionHeaderV2 part = inner;
    part.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &inner, this);
    // A section too narrow for its label gets an invalid rect and is drawn without a caption.
    if (part.rect.isValid())
        style()->drawControl(QStyle::CE_HeaderLabel, &part, painter, this);
    if (opt.sortIndicator != QStyleOptionHeader::None) {
        part.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &inner, this);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &part, painter, this);
    }
    painter->restore();
    // Drawn after restore, with the clip and painter state back as they were, and filled when the
    // column has an active filter.
    paintFilterButton(painter, buttonRectIn(rect), m_active.contains(logicalIndex));
}

void FilterHeaderView::paintFilterButton(QPainter *painter, const QRect &button, bool active) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // An active button is filled with the highlight colour; an inactive one is only outlined, in
    // the palette's mid tone.
    const QColor ink = active ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid);
    painter->setPen(QPen(ink.darker(120), 1));
    painter->setBrush(active ? ink : Qt::transparent);
    // A funnel.
    const QRectF f = QRectF(button).adjusted(2.5, button.height() / 2.0 - 5.5, -2.5, -(button.height() / 2.0 - 5.5));
    const QPolygonF funnel({f.topLeft(), f.topRight(), QPointF(f.center().x() + 1.5, f.top() + f.height() * 0.55),
                            QPointF(f.center().x() + 1.5, f.bottom()), QPointF(f.center().x() - 1.5, f.bottom() - 1.5),
                            QPointF(f.center().x() - 1.5, f.top() + f.height() * 0.55)});
    painter->drawPolygon(funnel);
    painter->restore();
}

QSize FilterHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Room for the button is added so that content-fitted widths never let it cover the caption.
    if (m_buttonsShown)
        size.rwidth() += buttonWidth + buttonMargin;
    return size;
}

void FilterHeaderView::mousePressEvent(QMouseEvent *event)
{
    const int logical = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : -1;
    if (logical < 0) {
        m_pressedOnButton = false;
        QHeaderView::mousePressEvent(event);
        return;
    }
    // The button opens the value list and never sorts or starts a drag.
    m_pressedOnButton = true;
    event->accept();
    Q_EMIT filterButtonClicked(logical);
}

void FilterHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedOnButton) {
        m_pressedOnButton = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void FilterHeaderView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on the button is taken here and never reaches the base header.
    if (buttonAt(event->position().toPoint()) >= 0) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}
