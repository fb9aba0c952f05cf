/*
 * Tests for the value lists that the DataGrid header filter popup shows. They check LazyOrder
 * against a full std::sort, a 30,000-row text column with search, numbers that format alike
 * merging into one value, and keyboard use through to the applied filter. Each grid test fills a
 * MemTable, attaches it to a DataGrid and opens the popup for a column. It then checks the popup's
 * values, model rows or checked keys. The Turkish default locale set in initTestCase shapes every
 * number text and case mapping the tests expect.
 */
#include "TableFixture.h"

#include "widgets/DataGrid.h"
#include "widgets/FilterPopup.h"
#include "widgets/FilterValueModel.h"
#include "widgets/LazyOrder.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <numeric>

// Header filter lists of long columns: values put in order only as far as the list is looked
// at, a search over all of them, the keyboard all the way to the applied filter.
class TstFilterList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void lazyOrderMatchesAFullSort_data();
    void lazyOrderMatchesAFullSort();
    void longTextColumn();
    void numbersWrittenAlikeAreOneValue();
    void keyboardFromSearchToFilter();
};

void TstFilterList::initTestCase()
{
    // Turkish formats numbers with a decimal comma and a dot between thousands, and maps "i" to
    // "İ" and "ı" to "I", which the later expected strings depend on.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstFilterList::lazyOrderMatchesAFullSort_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("presorted");
    QTest::newRow("random 5000") << 5000 << false;
    QTest::newRow("already sorted 5000") << 5000 << true;
    QTest::newRow("shorter than a stretch") << 7 << false;
    QTest::newRow("one") << 1 << false;
}

// Looked at in any order, position by position, the order is the full sort's.
void TstFilterList::lazyOrderMatchesAFullSort()
{
    QFETCH(int, count);
    QFETCH(bool, presorted);
    // A fixed seed makes the weights and the shuffle the same on every run.
    QRandomGenerator random(27);
    std::vector<int> weights(static_cast<size_t>(count));
    for (int &w : weights)
        w = int(random.bounded(1000000));
    // Ties on weight are broken by index, so the order is strict and total, and any correct sort
    // gives exactly this sequence.
    const auto less = [&weights](int a, int b) { return weights[size_t(a)] != weights[size_t(b)] ? weights[size_t(a)] < weights[size_t(b)] : a < b; };
    std::vector<int> expected(static_cast<size_t>(count));
    std::iota(expected.begin(), expected.end(), 0);
    std::sort(expected.begin(), expected.end(), less);

    // The presorted case passes in the finished order itself; the other cases pass the identity
    // sequence 0..count-1.
    LazyOrder order(presorted ? expected : [&] {
        std::vector<int> items(static_cast<size_t>(count));
        std::iota(items.begin(), items.end(), 0);
        return items;
    }(), less);
    std::vector<int> positions(static_cast<size_t>(count));
    std::iota(positions.begin(), positions.end(), 0);
    // The shuffle asks at() for positions in scattered order rather than front to back.
    std::shuffle(positions.begin(), positions.end(), random);
    for (int p : positions)
        QCOMPARE(order.at(p), expected[size_t(p)]);
    QCOMPARE(order.all(), expected);
    // One past the last position yields -1.
    QCOMPARE(order.at(count), -1);
}

// 30,000 different codes: the list opens with all of them, in collation order, the same text
// in other letter case after the one found first, and the search finds one anywhere.
void TstFilterList::longTextColumn()
{
    constexpr int rows = 30000;
    const QStringList heads = {QStringLiteral("ŞAFT"), QStringLiteral("SAFT"), QStringLiteral("ıslak"), QStringLiteral("İNCE"),
                               QStringLiteral("çelik"), QStringLiteral("CEKET"), QStringLiteral("öz"), QStringLiteral("OZ")};
    MemTable table;
    table.addColumn({QStringLiteral("KOD"), ValueType::Text, 0});
    table.addColumn({QStringLiteral("MARKA"), ValueType::Text, 0});
    table.open();
    QStringList texts;
    for (int r = 0; r < rows; ++r) {
        // Codes scattered over the table; now and then a row repeats an earlier code in lower case.
        const QString code = r % 1000 == 998 ? QLocale().toLower(texts.at(r - 998))
                                             : heads.at((r * 7) % heads.size()) + QStringLiteral("-%1").arg((r * 7919) % rows, 5, 10, QLatin1Char('0'));
        texts.append(code);
        table.appendRow({code, r % 2 ? QStringLiteral("BOSCH") : QStringLiteral("FEBI")});
    }
    DataGrid grid;
    grid.attach(&table);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setValueFilter(QStringLiteral("MARKA"), {QStringLiteral("FEBI")}); // even rows only

    // What the list must hold: the even rows' different texts, sorted as the grid sorts.
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Ignoring case makes a lower-cased repeat compare equal to its source, so the row tie-break
    // below places it right after the source.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList expected;
    QHash<QString, int> firstRow;
    for (int r = 0; r < rows; r += 2) {
        // Only exact text is merged; a lower-cased repeat is a different string and stays a
        // separate entry.
        if (!firstRow.contains(texts.at(r))) {
            firstRow.insert(texts.at(r), r);
            expected.append(texts.at(r));
        }
    }
    std::sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : firstRow.value(a) < firstRow.value(b);
    });

    grid.showFilterPopup(grid.columnIndex(QStringLiteral("KOD")));
    FilterPopup *popup = grid.filterPopup();
    QVERIFY(popup);
    // The tester checks the value model's consistency on every change, including those caused by
    // the searches below.
    QAbstractItemModelTester tester(popup->valueModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(popup->valueCount(), int(expected.size()));
    for (int i = 0; i < 20; ++i)
        QCOMPARE(popup->valueModel()->index(1 + i).data().toString(), expected.at(i));
    // Asking for all values compares the whole order, not just the first twenty looked at.
    QCOMPARE(popup->values(), expected);

    const auto searchFinds = [&](const QString &text) {
        popup->searchEdit()->setText(text);
        QStringList shown;
        for (int r = 1; r < popup->valueModel()->rowCount(); ++r)
            shown.append(popup->valueModel()->index(r).data().toString());
        QStringList wanted;
        for (const QString &t : std::as_const(expected)) {
            // Matching compares Turkish upper case, so "i" matches "İ" but not "I".
            if (QLocale().toUpper(t).contains(QLocale().toUpper(text)))
                wanted.append(t);
        }
        // Each search text must match something, so an empty list cannot pass against an empty
        // expectation.
        QVERIFY(!wanted.isEmpty());
        QCOMPARE(shown, wanted);
    };
    // Taken from near the end, so the search must reach values far past the rows looked at.
    const QString late = expected.at(expected.size() - 3);
    searchFinds(late.left(3));
    searchFinds(QLocale().toLower(late)); // a longer text looks among what the shorter one left
    searchFinds(QStringLiteral("-1234"));
    searchFinds(QStringLiteral("i"));
}

void TstFilterList::numbersWrittenAlikeAreOneValue()
{
    MemTable table;
    // 1.004, 0.996 and 1.0 all format as "1,00", so they become one value; the null price shows as
    // the empty first value.
    fillTable(table, {{"FIYAT", ValueType::Double}, {"ADET", ValueType::Int32}},
              {{1.004, 3}, {QVariant(), 1}, {0.996, 2}, {-5.0, 3}, {1000.0, 2}, {1.0, QVariant()}});
    DataGrid grid;
    grid.attach(&table);
    grid.showFilterPopup(grid.columnIndex(QStringLiteral("FIYAT")));
    QCOMPARE(grid.filterPopup()->values(), (QStringList{QString(), QStringLiteral("-5,00"), QStringLiteral("1,00"),
                                                        QStringLiteral("1.000,00")}));
    grid.filterPopup()->setValueChecked(QStringLiteral("1,00"), false);
    grid.filterPopup()->apply();
    // Unticking "1,00" hides the three rows with that text, leaving 3 of 6.
    QCOMPARE(grid.rowCount(), 3);

    grid.showFilterPopup(grid.columnIndex(QStringLiteral("ADET")));
    // Only rows left by the price filter count, so the row with a null ADET is gone and no empty
    // value appears.
    QCOMPARE(grid.filterPopup()->values(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

// Search line, down into the values, Space to tick, Enter to apply; every part named.
void TstFilterList::keyboardFromSearchToFilter()
{
    MemTable table;
    fillTable(table, {{"MARKA", ValueType::Text}},
              {{QStringLiteral("BOSCH")}, {QStringLiteral("VALEO")}, {QStringLiteral("FEBI")}, {QStringLiteral("VALEO")}});
    DataGrid grid;
    // The caption "Marka" is what the accessible names checked below are built from.
    grid.setColumns({[] {
        GridColumn c;
        c.field = QStringLiteral("MARKA");
        c.caption = QStringLiteral("Marka");
        return c;
    }()});
    grid.attach(&table);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.view()->setFocus();
    grid.view()->setCurrentIndex(grid.view()->model()->index(0, 0));
    // Alt+Down on the current cell opens that column's filter popup.
    QTest::keyClick(grid.view(), Qt::Key_Down, Qt::AltModifier);
    FilterPopup *popup = grid.filterPopup();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QCOMPARE(popup->searchEdit()->accessibleName(), QStringLiteral("Marka değerlerinde ara"));
    QCOMPARE(popup->list()->accessibleName(), QStringLiteral("Marka değerleri"));

    popup->searchEdit()->setFocus();
    QTest::keyClicks(popup->searchEdit(), QStringLiteral("bo"));
    // "bo" leaves BOSCH as the only match, so Down moves focus into the list with BOSCH current.
    QTest::keyClick(popup->searchEdit(), Qt::Key_Down);
    QVERIFY(popup->list()->hasFocus());
    QCOMPARE(popup->list()->currentIndex().data().toString(), QStringLiteral("BOSCH"));
    QTest::keyClick(popup->list(), Qt::Key_Space);
    // Every value starts ticked; Space unticks BOSCH, and values hidden by the search keep their
    // ticks.
    QCOMPARE(popup->checkedKeys(), (QSet<QString>{QStringLiteral("FEBI"), QStringLiteral("VALEO")}));
    QTest::keyClick(popup->list(), Qt::Key_Return);
    QTRY_VERIFY(!grid.filterPopup());
    // Of 4 rows, only the BOSCH row is dropped; both VALEO rows stay.
    QCOMPARE(grid.rowCount(), 3);
}

QTEST_MAIN(TstFilterList)
#include "tst_filterlist.moc"
