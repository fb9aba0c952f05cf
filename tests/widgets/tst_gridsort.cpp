#include "TableFixture.h"

#include "widgets/DataGrid.h"
#include "widgets/GridFilterProxy.h"
#include "widgets/MemTableModel.h"

#include <QAbstractItemModelTester>
#include <QTableView>
#include <QtTest>

// The order a grid shows: Turkish collation of texts, ties in the order the rows had before
// the sort, and sort keys that follow every change of the table.
class TstGridSort : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void turkishOrder_data();
    void turkishOrder();
    void tiesKeepTheOrderBefore();
    void keysFollowTheTable();
    void editedRowsFollowFilterAndSort();
    void attachReadsOnlyTheRowsInView();
};

namespace {

struct Fixture
{
    MemTable table;
    MemTableModel model;
    GridFilterProxy proxy;
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest};

    Fixture() { proxy.setSourceModel(&model); }

    QStringList column(const char *field) const
    {
        const int c = model.columnOf(QString::fromLatin1(field));
        QStringList texts;
        for (int r = 0; r < proxy.rowCount(); ++r)
            texts.append(proxy.index(r, c).data().toString());
        return texts;
    }
    QList<int> sourceRows() const
    {
        QList<int> rows;
        for (int r = 0; r < proxy.rowCount(); ++r)
            rows.append(proxy.sourceRow(r));
        return rows;
    }
    void sortBy(const char *field, Qt::SortOrder order = Qt::AscendingOrder)
    {
        proxy.sort(model.columnOf(QString::fromLatin1(field)), order);
    }
};

// Words whose places only Turkish collation gets right: ç after c, ğ after g, dotless ı
// before i with I as its capital and İ as the capital of i, ö after o, ş after s, ü after u;
// case does not count, so "İncir" and "incir" tie.
void fillWords(MemTable &table)
{
    const QStringList words = {QStringLiteral("ZEYTİN"), QStringLiteral("ütü"), QStringLiteral("Dah"),
                               QStringLiteral("incir"), QStringLiteral("çorba"), QStringLiteral("ILGAZ"),
                               QStringLiteral("Sucuk"), QStringLiteral("ördek"), QStringLiteral("DAĞ"),
                               QStringLiteral("İncir"), QStringLiteral("ıhlamur"), QStringLiteral("Uçak"),
                               QStringLiteral("öküz"), QStringLiteral("şeftali"), QStringLiteral("dag"),
                               QStringLiteral("Cacık"), QStringLiteral("Ot"), QString()};
    table.clearColumns();
    table.addColumn({QStringLiteral("ADI"), ValueType::Text, 0});
    table.addColumn({QStringLiteral("SIRA"), ValueType::Int32, 0});
    table.open();
    for (int i = 0; i < words.size(); ++i)
        table.appendRow({words.at(i).isNull() ? QVariant() : QVariant(words.at(i)), i});
}

} // namespace

void TstGridSort::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstGridSort::turkishOrder_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("words");
    // incir (row 3) before İncir (row 9): a tie keeps the table's order, both ways.
    const QStringList ascending = {QString(), QStringLiteral("Cacık"), QStringLiteral("çorba"), QStringLiteral("dag"),
                                   QStringLiteral("DAĞ"), QStringLiteral("Dah"), QStringLiteral("ıhlamur"),
                                   QStringLiteral("ILGAZ"), QStringLiteral("incir"), QStringLiteral("İncir"),
                                   QStringLiteral("Ot"), QStringLiteral("öküz"), QStringLiteral("ördek"),
                                   QStringLiteral("Sucuk"), QStringLiteral("şeftali"), QStringLiteral("Uçak"),
                                   QStringLiteral("ütü"), QStringLiteral("ZEYTİN")};
    QStringList descending;
    for (auto it = ascending.crbegin(); it != ascending.crend(); ++it)
        descending.append(*it);
    descending.swapItemsAt(descending.indexOf(QStringLiteral("incir")), descending.indexOf(QStringLiteral("İncir")));
    QTest::newRow("ascending") << Qt::AscendingOrder << ascending;
    QTest::newRow("descending") << Qt::DescendingOrder << descending;
}

void TstGridSort::turkishOrder()
{
    QFETCH(Qt::SortOrder, order);
    Fixture f;
    fillWords(f.table);
    f.model.attach(&f.table);
    f.sortBy("ADI", order);
    QTEST(f.column("ADI"), "words");
}

void TstGridSort::tiesKeepTheOrderBefore()
{
    Fixture f;
    fillTable(f.table, {{"MARKA", ValueType::Text}, {"KOD", ValueType::Int32}},
              {{QStringLiteral("bosch"), 3}, {QStringLiteral("VALEO"), 1}, {QStringLiteral("BOSCH"), 2},
               {QStringLiteral("Bosch"), 1}, {QStringLiteral("valeo"), 2}});
    f.model.attach(&f.table);

    f.sortBy("MARKA");
    QCOMPARE(f.sourceRows(), (QList<int>{0, 2, 3, 1, 4})); // ties in the table's order
    f.sortBy("KOD", Qt::DescendingOrder);
    QCOMPARE(f.sourceRows(), (QList<int>{0, 2, 4, 3, 1})); // ties in the order on screen
    f.sortBy("MARKA", Qt::DescendingOrder);
    QCOMPARE(f.sourceRows(), (QList<int>{4, 1, 0, 2, 3}));
    f.sortBy("MARKA");
    QCOMPARE(f.sourceRows(), (QList<int>{0, 2, 3, 4, 1}));

    // No sort column: the table's order again.
    f.proxy.sort(-1);
    QCOMPARE(f.sourceRows(), (QList<int>{0, 1, 2, 3, 4}));

    // A table attached anew is sorted from its own order.
    f.sortBy("KOD");
    f.sortBy("MARKA");
    QCOMPARE(f.sourceRows(), (QList<int>{3, 2, 0, 1, 4}));
    f.model.detach();
    f.model.attach(&f.table);
    QCOMPARE(f.sourceRows(), (QList<int>{0, 2, 3, 1, 4}));
}

void TstGridSort::keysFollowTheTable()
{
    Fixture f;
    fillTable(f.table, {{"ADI", ValueType::Text}, {"FIYAT", ValueType::Double}},
              {{QStringLiteral("ŞAL"), 3.0}, {QStringLiteral("CAM"), 1.0}, {QStringLiteral("ÇAM"), 2.0}});
    f.model.attach(&f.table);
    f.sortBy("ADI");
    QCOMPARE(f.column("ADI"), (QStringList{QStringLiteral("CAM"), QStringLiteral("ÇAM"), QStringLiteral("ŞAL")}));
    f.sortBy("FIYAT");
    f.sortBy("ADI"); // the keys of ADI, kept from the first sort, still hold

    QCOMPARE(f.column("ADI"), (QStringList{QStringLiteral("CAM"), QStringLiteral("ÇAM"), QStringLiteral("ŞAL")}));

    // A cell edited in place.
    f.table.setValue(0, QStringLiteral("ADI"), QStringLiteral("BAL"));
    f.model.notifyRowChanged(0);
    QCOMPARE(f.column("ADI"), (QStringList{QStringLiteral("BAL"), QStringLiteral("CAM"), QStringLiteral("ÇAM")}));
    f.sortBy("FIYAT");
    f.sortBy("ADI", Qt::DescendingOrder);
    QCOMPARE(f.column("ADI"), (QStringList{QStringLiteral("ÇAM"), QStringLiteral("CAM"), QStringLiteral("BAL")}));

    // The table refilled while detached, as a background load does: new keys, new rows.
    f.model.detach();
    f.table.clearRows();
    f.table.appendRow({QStringLiteral("ıslak"), 1.0});
    f.table.appendRow({QStringLiteral("İpek"), 2.0});
    f.table.appendRow({QStringLiteral("hız"), 3.0});
    f.table.appendRow({QStringLiteral("ufuk"), 4.0});
    f.model.attach(&f.table);
    QCOMPARE(f.column("ADI"), (QStringList{QStringLiteral("ufuk"), QStringLiteral("İpek"), QStringLiteral("ıslak"),
                                           QStringLiteral("hız")}));
    f.table.setValue(3, QStringLiteral("ADI"), QStringLiteral("ağ"));
    f.model.notifyTableChanged();
    QCOMPARE(f.column("ADI"), (QStringList{QStringLiteral("İpek"), QStringLiteral("ıslak"), QStringLiteral("hız"),
                                           QStringLiteral("ağ")}));
}

// A tick or a quantity edited under an active filter and sort: the row leaves when the filter
// no longer keeps it, comes back when it does again, and an edited sort value moves the row
// after the rows it now ties with.
void TstGridSort::editedRowsFollowFilterAndSort()
{
    Fixture f;
    fillTable(f.table, {{"SEC", ValueType::Int32}, {"MIKTAR", ValueType::Int32}},
              {{1, 5}, {1, 2}, {0, 9}, {1, 7}, {1, 2}});
    f.model.attach(&f.table);
    const int sec = f.model.columnOf(QStringLiteral("SEC"));
    f.proxy.setValueFilter(sec, {QStringLiteral("1")});
    f.sortBy("MIKTAR");
    QCOMPARE(f.sourceRows(), (QList<int>{1, 4, 0, 3}));

    QSignalSpy removed(&f.proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&f.proxy, &QAbstractItemModel::rowsInserted);
    f.table.setValue(0, QStringLiteral("SEC"), 0);
    f.model.notifyRowChanged(0);
    QCOMPARE(f.sourceRows(), (QList<int>{1, 4, 3}));
    QCOMPARE(removed.size(), 1);

    f.table.setValue(2, QStringLiteral("SEC"), 1);
    f.model.notifyRowChanged(2);
    QCOMPARE(f.sourceRows(), (QList<int>{1, 4, 3, 2}));
    QCOMPARE(inserted.size(), 1);

    f.table.setValue(3, QStringLiteral("MIKTAR"), 2);
    f.model.notifyRowChanged(3);
    QCOMPARE(f.sourceRows(), (QList<int>{1, 4, 3, 2}));
    f.table.setValue(1, QStringLiteral("MIKTAR"), 9);
    f.model.notifyRowChanged(1);
    QCOMPARE(f.sourceRows(), (QList<int>{4, 3, 2, 1}));
    QCOMPARE(f.column("MIKTAR"), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("9")}));
    // A new value that still fits between its neighbours leaves the row where it is.
    QSignalSpy relaid(&f.proxy, &QAbstractItemModel::layoutChanged);
    f.table.setValue(3, QStringLiteral("MIKTAR"), 9);
    f.model.notifyRowChanged(3);
    QCOMPARE(f.sourceRows(), (QList<int>{4, 3, 2, 1}));
    QCOMPARE(relaid.size(), 0);

    f.proxy.clearFilters();
    QCOMPARE(f.sourceRows(), (QList<int>{4, 0, 1, 2, 3}));
}

// Attaching a large table and painting it asks for the cells in view, not for every row:
// no sizing, sum or sort pass walks the table while no sort or filter is on.
void TstGridSort::attachReadsOnlyTheRowsInView()
{
    constexpr int rows = 200000;
    MemTable table;
    table.addColumn({QStringLiteral("ADI"), ValueType::Text, 0});
    table.addColumn({QStringLiteral("FIYAT"), ValueType::Double, 0});
    table.open();
    table.reserveRows(rows);
    for (int r = 0; r < rows; ++r)
        table.appendRow({QStringLiteral("PARÇA"), double(r)});
    FloatFormatla(table);

    int asked = 0;
    GridColumn adi;
    adi.field = QStringLiteral("ADI");
    adi.caption = QStringLiteral("Açıklama");
    GridColumn sayac;
    sayac.field = QStringLiteral("SAYAC");
    sayac.caption = QStringLiteral("Sayaç");
    sayac.text = [&asked](const MemTable &t, int row) {
        ++asked;
        return t.text(row, 0);
    };
    GridColumn fiyat;
    fiyat.field = QStringLiteral("FIYAT");
    fiyat.caption = QStringLiteral("Fiyat");
    DataGrid grid;
    grid.setColumns({adi, sayac, fiyat});
    grid.setFooterItems({{QStringLiteral("ADI"), DataGrid::FooterItem::Count}});
    grid.setRowHeight(30);
    grid.resize(600, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    grid.attach(&table);
    grid.layoutColumns();
    grid.fitColumnsToContent();
    grid.view()->viewport()->repaint();
    QCOMPARE(grid.footerText(QStringLiteral("ADI")), QString::number(rows));
    const int inView = grid.view()->viewport()->height() / 30 + 2;
    QVERIFY2(asked <= 4 * inView, qPrintable(QString::number(asked)));

    // A sort is a pass over the rows, once.
    asked = 0;
    grid.sortBy(QStringLiteral("SAYAC"));
    QVERIFY2(asked <= rows + 4 * inView, qPrintable(QString::number(asked)));
    QCOMPARE(grid.sourceRow(0), 0);
}

QTEST_MAIN(TstGridSort)
#include "tst_gridsort.moc"
