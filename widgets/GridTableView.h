#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QLocale>
#include <QTableView>

// The table inside a DataGrid: type-ahead search in the focused column, Enter as the
// keyboard's double-click, content widths measured over the rows in view only, and an
// accessible table (GridAccessible) that offers the shown columns only.
class GridTableView : public QTableView
{
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);

    void keyboardSearch(const QString &search) override;
    QString typedText() const { return m_typed; }

    // Model columns that are not hidden, in the order the header shows them.
    QList<int> shownColumns() const;

    // Widest cell among the rows in view (and the header), so sizing never walks the table.
    int visibleContentWidth(int column) const;
    // The same without the header: 0 when no row is in view.
    int visibleCellsWidth(int column) const;

    // Type-ahead rule: the cell text starts with what was typed, letters compared in the
    // locale's upper case (so "i" finds "İ" in Turkish).
    static bool typeAheadMatches(const QString &cellText, const QString &typed, const QLocale &locale);

public Q_SLOTS:
    // Columns were shown, hidden or moved: assistive technology reads the table anew.
    void announceColumnsChanged();

Q_SIGNALS:
    void rowActivated(const QModelIndex &index);
    void contextMenuWanted(const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    int searchColumn() const;
    void announce(QAccessible::Event type, const QModelIndex &index);

    QString m_typed;
    QElapsedTimer m_typedAt;
};
