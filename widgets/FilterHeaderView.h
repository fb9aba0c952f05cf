#pragma once

#include <QHeaderView>
#include <QSet>

// The grid's column header: sorting by click, and a filter button at the right of every
// section that opens the column's value list. The button sits inside its section's frame, so
// it reads as part of the header; a column with an active filter shows a filled button.
// Long captions wrap at word boundaries.
class FilterHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit FilterHeaderView(QWidget *parent = nullptr);

    void setFilterButtonsShown(bool shown);
    bool filterButtonsShown() const { return m_buttonsShown; }
    void setFilterActive(int logicalIndex, bool active);
    bool isFilterActive(int logicalIndex) const { return m_active.contains(logicalIndex); }
    void clearFilterMarks();
    // What the button does, for the keyboard and assistive technology.
    void requestFilter(int logicalIndex);

    // In header coordinates; empty when the section is not shown.
    QRect filterButtonRect(int logicalIndex) const;

    // The header grows in height until every caption fits its section, wrapped.
    void setGrowsToFit(bool on);
    bool growsToFit() const { return m_growsToFit; }
    // The narrowest section that still shows its whole caption beside the button: wrapped
    // within the header's height, or one word a line when the header grows.
    int minimumSectionWidth(int logicalIndex) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void filterButtonClicked(int logicalIndex);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QRect buttonRectIn(const QRect &section) const;
    int buttonAt(const QPoint &pos) const;
    int buttonSpace(int sectionWidth) const;
    // The style's caption area for a section of the given size, button left out.
    QRect captionRect(int logicalIndex, const QSize &section) const;
    int captionHeight(int logicalIndex, int width) const; // wrapped at word boundaries
    void paintFilterButton(QPainter *painter, const QRect &button, bool active) const;

    QSet<int> m_active;
    bool m_buttonsShown = true;
    bool m_growsToFit = false;
    bool m_pressedOnButton = false;
};
