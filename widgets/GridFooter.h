#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHeaderView;

// The footer row under a grid: one text per column (row counts, sums), drawn under its
// column and following the header's widths, order and horizontal scrolling.
//
// The figures come from a source that the footer asks only when they are painted or read
// (text(), a screen reader) after a change: sums over a million rows are not added up at every
// attach, filter and edit, only once when someone looks.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    struct Cell
    {
        QString text;
        Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    };
    using CellSource = std::function<QHash<int, Cell>()>;

    explicit GridFooter(QHeaderView *header, QWidget *parent = nullptr);

    void setCellSource(CellSource source);
    // The figures changed: the source is asked again before they are next shown or read.
    void invalidate();
    // One figure changed and the others did not.
    void setCell(int logicalColumn, const Cell &cell);
    QString text(int logicalColumn);
    // Where the header's viewport starts inside the footer (the view's frame).
    void setLeftOffset(int offset);
    // Fresh figures, and the sentence screen readers get in the accessible description.
    void ensureCells();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    QPointer<QHeaderView> m_header;
    CellSource m_source;
    QHash<int, Cell> m_cells;
    bool m_stale = false;
    int m_leftOffset = 0;
};
