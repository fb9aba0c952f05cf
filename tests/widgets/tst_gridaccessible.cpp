#include "TableFixture.h"

#include "widgets/DataGrid.h"
#include "widgets/FilterHeaderView.h"
#include "widgets/FilterPopup.h"
#include "widgets/GridAccessible.h"
#include "widgets/GridTableView.h"

#include <QAccessible>
#include <QTableView>
#include <QtTest>

// A grid as a screen reader meets it: through QAccessible only.
class TstGridAccessible : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void offersTheShownColumnsInScreenOrder();
    void headerCellCarriesFilterButtonAndSorting();
    void focusedCellIsTheOneEventsName();

private:
    void fill(MemTable &table, DataGrid &grid);
};

namespace {

GridColumn column(const char *field, const char *caption, bool visible = true, ColumnKind kind = ColumnKind::Plain)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.caption = QString::fromUtf8(caption);
    c.visible = visible;
    c.kind = kind;
    return c;
}

QAccessibleInterface *tableOf(DataGrid &grid)
{
    return QAccessible::queryAccessibleInterface(grid.view());
}

} // namespace

void TstGridAccessible::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstGridAccessible::fill(MemTable &table, DataGrid &grid)
{
    fillTable(table,
              {{"DURUM", ValueType::Int32}, {"OEM1", ValueType::Text}, {"ADI", ValueType::Text},
               {"STOK_STOKNO", ValueType::Int32}, {"MARKA", ValueType::Text}, {"NETTUTAR", ValueType::Double}},
              {{1, QStringLiteral("X1"), QStringLiteral("FREN DİSKİ"), 11, QStringLiteral("BOSCH"), 1000.25},
               {0, QStringLiteral("X2"), QStringLiteral("BALATA"), 12, QStringLiteral("VALEO"), 0.5},
               {3, QStringLiteral("X3"), QStringLiteral("YAĞ FİLTRESİ"), 13, QStringLiteral("FEBI"), 99.99}});
    grid.setTitle(QStringLiteral("Stok listesi"));
    grid.setColumns({column("DURUM", "Durum", true, ColumnKind::Status), column("OEM1", "Oem1", false),
                     column("ADI", "Açıklama"), column("STOK_STOKNO", "", false), column("MARKA", "Marka"),
                     column("NETTUTAR", "Net Tutar")});
    grid.attach(&table);
    grid.resize(700, 300);
    grid.show();
}

// Six model columns, two of them hidden and one moved: the table has four columns in the
// order the user sees them, no row-header column and no corner.
void TstGridAccessible::offersTheShownColumnsInScreenOrder()
{
    MemTable rows;
    DataGrid grid;
    fill(rows, grid);
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.header()->moveSection(grid.header()->visualIndex(grid.columnIndex(QStringLiteral("MARKA"))),
                               grid.header()->visualIndex(grid.columnIndex(QStringLiteral("ADI"))));

    QAccessibleInterface *iface = tableOf(grid);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Stok listesi"));
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 4);
    const QStringList captions{QStringLiteral("Durum"), QStringLiteral("Marka"), QStringLiteral("Açıklama"),
                               QStringLiteral("Net Tutar")};
    QStringList described;
    for (int c = 0; c < table->columnCount(); ++c)
        described.append(table->columnDescription(c));
    QCOMPARE(described, captions);

    // Children: the header row, then row by row; each cell knows its place and header.
    QCOMPARE(iface->childCount(), 4 * 4);
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(iface->child(c)->role(), QAccessible::ColumnHeader);
        QCOMPARE(iface->child(c)->text(QAccessible::Name), captions.at(c));
    }
    const QStringList firstRow{QStringLiteral("Var"), QStringLiteral("BOSCH"), QStringLiteral("FREN DİSKİ"),
                               QStringLiteral("1.000,25")};
    for (int c = 0; c < 4; ++c) {
        QAccessibleInterface *cell = table->cellAt(0, c);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), firstRow.at(c));
        QCOMPARE(iface->child(4 + c), cell);
        QCOMPARE(iface->indexOfChild(cell), 4 + c);
        QCOMPARE(cell->parent(), iface);
        QAccessibleTableCellInterface *place = cell->tableCellInterface();
        QCOMPARE(place->rowIndex(), 0);
        QCOMPARE(place->columnIndex(), c);
        QCOMPARE(place->columnHeaderCells().value(0)->text(QAccessible::Name), captions.at(c));
    }
    QCOMPARE(table->cellAt(2, 2)->text(QAccessible::Name), QStringLiteral("YAĞ FİLTRESİ"));
    QVERIFY(!table->cellAt(0, 4));
    QVERIFY(!iface->child(16));

    // Hiding and showing columns, as the column chooser does, changes what is offered.
    grid.setColumnVisible(QStringLiteral("MARKA"), false);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("FREN DİSKİ"));
    grid.setColumnVisible(QStringLiteral("OEM1"), true);
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->columnDescription(1), QStringLiteral("Oem1"));

    // Sorting moves the rows under the same cell numbers.
    grid.sortBy(QStringLiteral("ADI"));
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("BALATA"));
    // The row the user is on is the selected one.
    grid.setCurrentViewRow(1);
    QCOMPARE(table->selectedRows(), QList<int>{1});
    QVERIFY(table->cellAt(1, 0)->state().selected);
    QVERIFY(table->selectRow(2));
    QCOMPARE(table->selectedRows(), QList<int>{2});
}

// The filter button is part of its column's header: named in the header cell's description,
// pressed as the header cell's menu action. Sorting is its press action.
void TstGridAccessible::headerCellCarriesFilterButtonAndSorting()
{
    MemTable rows;
    DataGrid grid;
    fill(rows, grid);
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QAccessibleInterface *marka = tableOf(grid)->child(2);
    QCOMPARE(marka->text(QAccessible::Name), QStringLiteral("Marka"));
    QVERIFY(marka->text(QAccessible::Description).contains(QStringLiteral("Filtre listesi")));
    QVERIFY(!marka->text(QAccessible::Description).contains(QStringLiteral("uygulanıyor")));
    QAccessibleActionInterface *actions = marka->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                  QAccessibleActionInterface::showMenuAction()}));

    actions->doAction(QAccessibleActionInterface::showMenuAction());
    FilterPopup *popup = grid.filterPopup();
    QVERIFY(popup);
    QCOMPARE(popup->values(), (QStringList{QStringLiteral("BOSCH"), QStringLiteral("FEBI"), QStringLiteral("VALEO")}));
    popup->setValueChecked(QStringLiteral("VALEO"), false);
    popup->apply();
    QVERIFY(marka->text(QAccessible::Description).contains(QStringLiteral("Filtre uygulanıyor")));
    QCOMPARE(tableOf(grid)->tableInterface()->rowCount(), 2);

    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(marka->text(QAccessible::Description).startsWith(QStringLiteral("Artan sıralı")));
    QCOMPARE(tableOf(grid)->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("BOSCH"));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(marka->text(QAccessible::Description).startsWith(QStringLiteral("Azalan sıralı")));
    QCOMPARE(tableOf(grid)->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("FEBI"));

    grid.setFilterButtonsShown(false);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
}

// A screen reader follows the focus through the table's focus child and through focus events
// that carry a child number; both lead to the cell the user is on, counted over the shown
// columns (a hidden column before it does not shift it).
void TstGridAccessible::focusedCellIsTheOneEventsName()
{
    MemTable rows;
    DataGrid grid;
    fill(rows, grid);
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    QTableView *view = grid.view();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    view->setCurrentIndex(view->model()->index(2, grid.columnIndex(QStringLiteral("MARKA"))));
    QTest::keyClick(view, Qt::Key_Up);

    QAccessibleInterface *iface = tableOf(grid);
    QAccessibleInterface *focused = iface->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("VALEO"));
    QVERIFY(focused->state().focused);
    QVERIFY(focused->state().selected);
    QCOMPARE(focused->tableCellInterface()->rowIndex(), 1);
    QCOMPARE(focused->tableCellInterface()->columnIndex(), 2);
    QCOMPARE(iface->child(GridAccessible::childIndex(qobject_cast<GridTableView *>(view), view->currentIndex())), focused);
    QVERIFY(!iface->child(4 * 2 + 1)->state().focused);

    // A current cell in a hidden column reads as its row's first shown cell.
    view->setCurrentIndex(view->model()->index(0, grid.columnIndex(QStringLiteral("OEM1"))));
    QCOMPARE(iface->focusChild()->text(QAccessible::Name), QStringLiteral("Var"));
    QCOMPARE(GridAccessible::childIndex(qobject_cast<GridTableView *>(view), view->currentIndex()), 4);
}

QTEST_MAIN(TstGridAccessible)
#include "tst_gridaccessible.moc"
