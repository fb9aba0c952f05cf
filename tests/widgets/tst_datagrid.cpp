/*
 * Tests the data grid and its parts: the weight arithmetic that shares a width among columns,
 * header captions and filter buttons, drawn marks, row and header heights, filtering through the
 * value popup, sorting, type-ahead, footer totals, detaching and the column chooser. Most tests
 * fill a MemTable, attach it to a DataGrid with columns built by column(), show the grid, then
 * read the view's model, the header or a grabbed picture. HeaderRecorder is installed as the
 * header's style and records what each repaint draws, while pixelsOf counts exact colours in a
 * grabbed image. initTestCase sets the Turkish locale, so numbers read as 2.500,00 and text sorts
 * with Ç after C.
 */
#include "TableFixture.h"

#include "widgets/ColumnChooser.h"
#include "widgets/DataGrid.h"
#include "widgets/FilterHeaderView.h"
#include "widgets/FilterPopup.h"
#include "widgets/FilterValueModel.h"
#include "widgets/FlagPictures.h"
#include "widgets/GridFooter.h"
#include "widgets/GridTableView.h"
#include "widgets/WeightLayout.h"

#include <QAccessible>
#include <QLineEdit>
#include <QProxyStyle>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TstDataGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void weightedWidths_data();
    void weightedWidths();
    void thresholdDecides_data();
    void thresholdDecides();
    void gridAppliesTheRuleAtTheThreshold();
    void weightedWidthsWithMinimums_data();
    void weightedWidthsWithMinimums();
    void filledWidths_data();
    void filledWidths();
    void columnsKeepTheirCaptionsAndDatesWhole_data();
    void columnsKeepTheirCaptionsAndDatesWhole();
    void filterButtonSitsInsideItsSection();
    void marksDrawTicksPictureFlagsThePhoto();
    void rowsAndHeaderGrowToFitText();
    void contentWidthComesFromRowsInView();
    void filterPopupListsAndFilters();
    void filterButtonOpensListWithoutSorting();
    void sortsNumbersAsNumbersAndTextByCollation();
    void typeAheadMatches_data();
    void typeAheadMatches();
    void typeAheadSelectsNextMatchInFocusedColumn();
    void footerCountsAndSumsRowsInView();
    void detachEmptiesViewAttachRefills();
    void columnChooserShowsAndHides();
    void doubleClickAndEnterGiveSourceRow();

private:
    // Fills the five-row stock table shared by several tests; row 3 (ŞAL) has an empty brand and
    // null quantity and amount.
    void stockTable(MemTable &table);
};

namespace {

// Builds a column description that by default has weight 1, is visible and is offered in the
// column chooser.
GridColumn column(const char *field, const char *caption, int weight = 1, bool visible = true, bool inChooser = true)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.caption = QString::fromUtf8(caption);
    c.weight = weight;
    c.visible = visible;
    c.inChooser = inChooser;
    return c;
}

// Reads a column's display texts in the view's row order, so the result shows the effect of
// sorting and filtering; the column is found by field name.
QStringList viewColumnTexts(const DataGrid &grid, const QString &field)
{
    QStringList texts;
    const int c = grid.columnIndex(field);
    for (int r = 0; r < grid.view()->model()->rowCount(); ++r)
        texts.append(grid.view()->model()->index(r, c).data().toString());
    return texts;
}

// Notes what the header draws: every section frame and every caption with its room.
class HeaderRecorder : public QProxyStyle
{
public:
    // One caption as the style was asked to draw it, with the font metrics needed to check that it
    // fits.
    struct Caption
    {
        QString text;
        QRect rect;
        Qt::Alignment alignment;
        QFontMetrics metrics;
    };
    QList<QRect> frames;
    QList<Caption> captions;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        // drawControl is const in the style interface, so recording goes through a cast.
        auto *self = const_cast<HeaderRecorder *>(this);
        // Each section frame is recorded; a filter button drawn inside its section adds no frame
        // of its own.
        if (element == CE_HeaderSection)
            self->frames.append(option->rect);
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option); header && element == CE_HeaderLabel)
            self->captions.append({header->text, header->rect, header->textAlignment, header->fontMetrics});
        // Drawing is passed on unchanged, so the header looks as it would without the recorder.
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Pixels of exactly this colour inside a rectangle of the grid's picture.
int pixelsOf(const QImage &image, const QRect &rect, const QColor &colour)
{
    int n = 0;
    // Both edges are inclusive, matching QRect's bottom() and right(); rgb() compares the colour
    // with alpha forced opaque.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    }
    return n;
}

} // namespace

void TstDataGrid::initTestCase()
{
    // The Turkish locale decides number text such as 2.500,00 and the order CAM, ÇAM in the sort
    // tests.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Type-ahead words end after this pause; typeAheadSelectsNextMatchInFocusedColumn waits 100 ms
    // longer to start a new word.
    QApplication::setKeyboardInputInterval(400);
}

void TstDataGrid::stockTable(MemTable &table)
{
    fillTable(table,
              {{"DURUM", ValueType::Int32}, {"ADI", ValueType::Text}, {"MARKA", ValueType::Text},
               {"MIKTAR", ValueType::Int32}, {"NETTUTAR", ValueType::Double}},
              {{1, QStringLiteral("ZEBRA"), QStringLiteral("BOSCH"), 10, 1000.25},
               {0, QStringLiteral("ÇAM"), QStringLiteral("VALEO"), 9, 0.5},
               {3, QStringLiteral("CAM"), QStringLiteral("BOSCH"), 100, 2500.0},
               {1, QStringLiteral("ŞAL"), QString(), QVariant(), QVariant()},
               {5, QStringLiteral("SAL"), QStringLiteral("FEBI"), 1, 99.99}});
}

void TstDataGrid::weightedWidths_data()
{
    QTest::addColumn<QList<int>>("weights");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QList<int>>("widths");

    // (1300 - 30) / 6 truncates to 211, so weights 1, 2 and 3 give 211, 422 and 633.
    QTest::newRow("1,2,3 at 1300") << QList<int>{1, 2, 3} << 1300 << 30 << QList<int>{211, 422, 633};
    // Without a margin, 1299 / 6 truncates to 216, giving 216, 432 and 648.
    QTest::newRow("1,2,3 at 1299, no margin") << QList<int>{1, 2, 3} << 1299 << 0 << QList<int>{216, 432, 648};
    // A 1000-pixel grid with weights summing to 21: u = 46.
    QTest::newRow("weights 3,2 and sixteen 1s")
        << (QList<int>{3, 2} + QList<int>(16, 1)) << 1000 << 30 << (QList<int>{138, 92} + QList<int>(16, 46));
    // Weights summing to 0 give an empty list.
    QTest::newRow("zero weights leave widths alone") << QList<int>{0, 0} << 1000 << 30 << QList<int>{};
    QTest::newRow("no visible column") << QList<int>{} << 1000 << 30 << QList<int>{};
    // The room left, 20 - 30, is below zero, so every column gets 0.
    QTest::newRow("narrower than the margin") << QList<int>{1, 2} << 20 << 30 << QList<int>{0, 0};
}

void TstDataGrid::weightedWidths()
{
    QFETCH(QList<int>, weights);
    QFETCH(int, available);
    QFETCH(int, margin);
    QTEST(WeightLayout::weightedWidths(weights, available, margin), "widths");
}

void TstDataGrid::thresholdDecides_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("weights");
    // Weights apply from the threshold up: 1300 at threshold 1300 uses them, 1299 does not.
    QTest::newRow("at the threshold") << 1300 << 1300 << true;
    QTest::newRow("one below") << 1299 << 1300 << false;
    QTest::newRow("wider than 1152") << 1153 << 1153 << true;
    QTest::newRow("1152 itself") << 1152 << 1153 << false;
}

void TstDataGrid::thresholdDecides()
{
    QFETCH(int, width);
    QFETCH(int, threshold);
    QTEST(WeightLayout::usesWeights(width, threshold), "weights");
}

void TstDataGrid::gridAppliesTheRuleAtTheThreshold()
{
    MemTable table;
    stockTable(table);
    DataGrid grid;
    grid.setColumns({column("ADI", "Açıklama", 1), column("MARKA", "Marka", 2), column("NETTUTAR", "Net Tutar", 3),
                     column("MIKTAR", "Miktar", 5, false)});
    grid.attach(&table);
    grid.resize(1300, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    int reference = 1300;
    // The rule reads this callback's width, so changing reference switches the rule without
    // resizing the grid.
    grid.setReferenceWidth([&reference] { return reference; });
    // Threshold 1300, margin 30; MIKTAR is hidden, so its weight 5 is left out and the weights sum
    // to 6.
    grid.setWeightRule(1300, 30);

    grid.layoutColumns();
    QCOMPARE(grid.columnWidth(QStringLiteral("ADI")), 211);
    QCOMPARE(grid.columnWidth(QStringLiteral("MARKA")), 422);
    QCOMPARE(grid.columnWidth(QStringLiteral("NETTUTAR")), 633);

    // One pixel below the threshold, each visible column takes its content width instead, which
    // here makes NETTUTAR narrower than 633.
    reference = 1299;
    grid.layoutColumns();
    auto *view = qobject_cast<GridTableView *>(grid.view());
    for (const char *field : {"ADI", "MARKA", "NETTUTAR"}) {
        const int c = grid.columnIndex(QString::fromLatin1(field));
        QCOMPARE(grid.columnWidth(QString::fromLatin1(field)), view->visibleContentWidth(c));
    }
    QVERIFY(grid.columnWidth(QStringLiteral("NETTUTAR")) < 633);
}

void TstDataGrid::weightedWidthsWithMinimums_data()
{
    QTest::addColumn<QList<int>>("weights");
    QTest::addColumn<QList<int>>("minimums");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("widths");
    // A minimum of 200 lies under the rule's 211, so it changes nothing.
    QTest::newRow("no minimum bites: the plain rule") << QList<int>{1, 2, 3} << QList<int>{200, 0, 0} << 1300
                                                      << QList<int>{211, 422, 633};
    // U = 100: the raised column takes 50 pixels more than the rule, the others keep theirs.
    QTest::newRow("a raised column, the others keep the rule") << QList<int>{1, 1, 4} << QList<int>{150, 0, 0} << 630
                                                               << QList<int>{150, 100, 400};
    // Minimums wider than the available width are kept, so the grid scrolls.
    QTest::newRow("minimums wider than the grid") << QList<int>{1, 1} << QList<int>{500, 500} << 630
                                                  << QList<int>{500, 500};
}

void TstDataGrid::weightedWidthsWithMinimums()
{
    QFETCH(QList<int>, weights);
    QFETCH(QList<int>, minimums);
    QFETCH(int, available);
    QTEST(WeightLayout::weightedWidths(weights, minimums, available, 30), "widths");
}

void TstDataGrid::filledWidths_data()
{
    QTest::addColumn<QList<int>>("minimums");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("widths");
    // 100 / 3 gives 33 each, and the one spare pixel goes to the leftmost column.
    QTest::newRow("even, spare pixel to the left") << QList<int>{10, 10, 10} << 100 << QList<int>{34, 33, 33};
    // The wide column keeps 60, and the remaining 40 is split 20 and 20.
    QTest::newRow("a wide caption keeps its minimum") << QList<int>{60, 10, 10} << 100 << QList<int>{60, 20, 20};
    QTest::newRow("two wide ones") << QList<int>{40, 10, 40} << 100 << QList<int>{40, 20, 40};
    QTest::newRow("just enough") << QList<int>{50, 50} << 100 << QList<int>{50, 50};
    // When the minimums add up to more than the width, they are returned unchanged.
    QTest::newRow("too narrow: the minimums") << QList<int>{80, 30} << 100 << QList<int>{80, 30};
    QTest::newRow("no column") << QList<int>{} << 100 << QList<int>{};
}

void TstDataGrid::filledWidths()
{
    QFETCH(QList<int>, minimums);
    QFETCH(int, available);
    QTEST(WeightLayout::filledWidths(minimums, available), "widths");
}

// A narrow weight share never cuts a caption ("Kampanyalı" read as "ımpany") or a date
// ("10.12.202…"); wider shares stay as the rule gives them.
void TstDataGrid::columnsKeepTheirCaptionsAndDatesWhole_data()
{
    QTest::addColumn<bool>("fitToWidth");
    QTest::addColumn<int>("width");
    QTest::newRow("weight rule") << false << 700;
    QTest::newRow("fit to width") << true << 420;
}

void TstDataGrid::columnsKeepTheirCaptionsAndDatesWhole()
{
    QFETCH(bool, fitToWidth);
    QFETCH(int, width);
    MemTable table;
    fillTable(table, {{"ADI", ValueType::Text}, {"K", ValueType::Int32}, {"VERILISTARIHI", ValueType::Date},
                      {"INDIRIM", ValueType::Double}, {"KDVDAHIL", ValueType::Double}},
              {{QStringLiteral("FREN DİSKİ"), 1, 46000.6045, 5.0, 120.0}, {QStringLiteral("BALATA"), 0, 46001.25, 0.0, 80.0}});
    HeaderRecorder recorder;
    DataGrid grid;
    // The recorder is declared before the grid, so it is destroyed after the header that draws
    // with it.
    grid.header()->setStyle(&recorder);
    QFont arial(QStringLiteral("Arial"));
    // Font size and header height are set by the test, so the caption room checked below does not
    // depend on the desktop.
    arial.setPixelSize(11);
    grid.setFont(arial);
    grid.setHeaderHeight(40);
    grid.setColumns({column("ADI", "Açıklama", 12), column("K", "Kampanyalı", 1), column("VERILISTARIHI", "Sipariş Tarihi", 1),
                     column("INDIRIM", "İndirim Oran", 1), column("KDVDAHIL", "KDV Dahil Fiyat", 1)});
    grid.attach(&table);
    grid.resize(width, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    if (fitToWidth) {
        grid.setFitToWidth(true);
    } else {
        // Threshold 0 makes the weights apply at any width.
        grid.setWeightRule(0, 30);
        grid.applyWeights();
        // The description keeps the rule's width; the raised columns make the grid scroll.
        QCOMPARE(grid.columnWidth(QStringLiteral("ADI")), 12 * ((grid.view()->width() - 30) / 16));
    }
    auto *view = qobject_cast<GridTableView *>(grid.view());
    const int dates = grid.columnIndex(QStringLiteral("VERILISTARIHI"));
    // The date column is at least as wide as its visible cells need, so dates are not cut.
    QVERIFY(grid.columnWidth(QStringLiteral("VERILISTARIHI")) >= view->visibleCellsWidth(dates));

    recorder.captions.clear();
    grid.header()->viewport()->repaint();
    QStringList drawn;
    for (const HeaderRecorder::Caption &c : std::as_const(recorder.captions)) {
        // The box the caption needs when wrapped inside its rectangle must lie within that
        // rectangle; otherwise the caption is clipped.
        const QRect needed = c.metrics.boundingRect(c.rect, int(c.alignment | Qt::TextWordWrap), c.text);
        QVERIFY2(c.rect.contains(needed), qPrintable(c.text));
        drawn.append(c.text);
    }
    // Both long captions must actually have been drawn, so the loop cannot pass on an empty list.
    QVERIFY(drawn.contains(QStringLiteral("Kampanyalı")));
    QVERIFY(drawn.contains(QStringLiteral("Sipariş Tarihi")));
}

// The button is drawn inside its section's one frame, not as a frame of its own.
void TstDataGrid::filterButtonSitsInsideItsSection()
{
    MemTable table;
    stockTable(table);
    HeaderRecorder recorder;
    DataGrid grid;
    grid.header()->setStyle(&recorder);
    grid.setColumns({column("ADI", "Açıklama"), column("MARKA", "Marka")});
    grid.attach(&table);
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Sorted first, so the repaint draws the header in its sorted state.
    grid.sortBy(QStringLiteral("MARKA"));

    recorder.frames.clear();
    recorder.captions.clear();
    grid.header()->viewport()->repaint();
    // Two columns give exactly two frames and two captions; an extra frame would mean a button
    // drawn as a section of its own.
    QCOMPARE(recorder.frames.size(), 2);
    QCOMPARE(recorder.captions.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Frames are matched to columns by position, since the paint order need not follow the
        // logical order.
        const int c = grid.header()->logicalIndexAt(recorder.frames.at(i).center());
        QCOMPARE(recorder.frames.at(i).width(), grid.header()->sectionSize(c));
        // Each caption ends to the left of its column's filter button.
        QVERIFY(recorder.captions.at(i).rect.right() < grid.header()->filterButtonRect(c).left());
    }
}

void TstDataGrid::marksDrawTicksPictureFlagsThePhoto()
{
    MemTable table;
    fillTable(table, {{"Y", ValueType::Int32}, {"RESIM", ValueType::Int32}}, {{1, 1}, {0, 0}});
    DataGrid grid;
    GridColumn yeni = column("Y", "Yeni");
    yeni.kind = ColumnKind::Mark;
    GridColumn resim = column("RESIM", "Resim");
    resim.kind = ColumnKind::PictureFlag;
    grid.setColumns({yeni, resim});
    grid.attach(&table);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QTableView *view = grid.view();
    const QImage picture = view->viewport()->grab().toImage();
    // The exact colours looked for: the tick's green and the photo's sky.
    const QColor tickGreen(30, 140, 50);
    const QColor photoSky(200, 225, 250);
    const QRect mark = view->visualRect(view->model()->index(0, 0));
    const QRect flag = view->visualRect(view->model()->index(0, 1));
    // Row 0 holds 1 in both columns: the mark draws the tick and no photo, the flag draws the
    // photo and no tick.
    QVERIFY(pixelsOf(picture, mark, tickGreen) > 0);
    QCOMPARE(pixelsOf(picture, mark, photoSky), 0);
    QVERIFY(pixelsOf(picture, flag, photoSky) > 0);
    QCOMPARE(pixelsOf(picture, flag, tickGreen), 0);
    // A 0 draws nothing; screen readers hear words, not numbers.
    QCOMPARE(pixelsOf(picture, view->visualRect(view->model()->index(1, 0)), tickGreen), 0);
    QCOMPARE(view->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Evet"));
    QCOMPARE(view->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Hayır"));
    QCOMPARE(view->model()->index(0, 1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Var"));
}

// A grid of long texts: rows as high as their wrapped cells, the header as high as its
// wrapped captions (never under its minimum), the width shared out.
void TstDataGrid::rowsAndHeaderGrowToFitText()
{
    const QString uzun = QStringLiteral("ÖN FREN DİSKİ HAVALANDIRMALI 280 MM ÇAP, BEŞ BİJONLU, SOL VE SAĞ TAKIM HALİNDE");
    MemTable table;
    fillTable(table, {{"ADI", ValueType::Text}, {"MARKA", ValueType::Text}, {"KDVDAHIL", ValueType::Double}},
              {{uzun, QStringLiteral("BOSCH"), 10.0}, {QStringLiteral("BALATA"), QStringLiteral("FEBI"), 5.0}});
    DataGrid grid;
    grid.setColumns({column("ADI", "Açıklama"), column("MARKA", "Marka"), column("KDVDAHIL", "KDV Dahil Kampanyalı Liste Fiyatı Toplamı")});
    // The header is never lower than 55 pixels.
    grid.setHeaderFitsText(55);
    grid.setRowsFitText(true);
    grid.setFitToWidth(true);
    grid.attach(&table);
    grid.resize(600, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QTableView *view = grid.view();
    // Polled, since heights may change after further layout events.
    QTRY_VERIFY(grid.header()->height() >= 55);
    const int adi = grid.columnIndex(QStringLiteral("ADI"));
    int total = 0;
    for (int c : grid.visibleColumns())
        total += grid.header()->sectionSize(c);
    // With fit to width, the sections add up exactly to the viewport width.
    QCOMPARE(total, view->viewport()->width());
    // The height the long text needs when wrapped at ADI's section width; row 0 must be at least
    // this tall and taller than the short row 1.
    const int wrapped = view->fontMetrics()
                            .boundingRect(QRect(0, 0, grid.header()->sectionSize(adi), 10000), Qt::TextWordWrap, uzun)
                            .height();
    QTRY_VERIFY(view->rowHeight(0) >= wrapped);
    QVERIFY(view->rowHeight(0) > view->rowHeight(1));

    // Narrower: the long caption wraps onto more lines and the header grows with it.
    const int before = grid.header()->height();
    // At 250 pixels ADI is narrower, so the long text wraps onto more lines and row 0 grows past
    // the earlier wrapped height.
    grid.resize(250, 400);
    QTRY_VERIFY(grid.header()->height() > before);
    QTRY_VERIFY(view->rowHeight(0) > wrapped);
}

void TstDataGrid::contentWidthComesFromRowsInView()
{
    MemTable table;
    table.addColumn({QStringLiteral("ADI"), ValueType::Text, 0});
    table.open();
    for (int i = 0; i < 2000; ++i)
        table.appendRow({i == 1500 ? QString(200, QLatin1Char('W')) : QStringLiteral("KISA")});
    DataGrid grid;
    grid.attach(&table);
    // A fixed row height, so only the first rows of the 2000 fit in the 300-pixel view.
    grid.setRowHeight(30);
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Only rows in view are measured, so the long row far below does not widen the column.
    grid.fitColumnsToContent();
    const int narrow = grid.columnWidth(QStringLiteral("ADI"));
    QVERIFY(narrow < grid.fontMetrics().horizontalAdvance(QString(200, QLatin1Char('W'))));

    // Making row 1500 current brings it into view, and the next fit measures it.
    grid.setCurrentSourceRow(1500);
    grid.fitColumnsToContent();
    QVERIFY(grid.columnWidth(QStringLiteral("ADI")) >= grid.fontMetrics().horizontalAdvance(QString(200, QLatin1Char('W'))));
}

void TstDataGrid::filterPopupListsAndFilters()
{
    MemTable table;
    stockTable(table);
    DataGrid grid;
    grid.setColumns({[] { GridColumn c = column("DURUM", "Durum"); c.kind = ColumnKind::Status; return c; }(),
                     column("ADI", "Açıklama"), column("MARKA", "Marka")});
    grid.attach(&table);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int marka = grid.columnIndex(QStringLiteral("MARKA"));
    // Row 2 is CAM with BOSCH; BOSCH stays ticked, so the row stays current through the filter.
    grid.setCurrentSourceRow(2); // CAM, BOSCH

    grid.showFilterPopup(marka);
    FilterPopup *popup = grid.filterPopup();
    QVERIFY(popup);
    // Distinct values in sorted order, with the empty value first.
    QCOMPARE(popup->values(), (QStringList{QString(), QStringLiteral("BOSCH"), QStringLiteral("FEBI"), QStringLiteral("VALEO")}));
    // Model row 0 is the (Tümü) entry, so the values start at row 1, where the empty one reads
    // (Boş).
    QCOMPARE(popup->valueModel()->index(1).data().toString(), QStringLiteral("(Boş)"));
    QVERIFY(popup->allChecked());
    popup->setValueChecked(QStringLiteral("VALEO"), false);
    popup->setValueChecked(QString(), false);
    // Unticking VALEO and the empty value keeps ZEBRA, CAM and SAL.
    popup->apply();
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(viewColumnTexts(grid, QStringLiteral("MARKA")),
             (QStringList{QStringLiteral("BOSCH"), QStringLiteral("BOSCH"), QStringLiteral("FEBI")}));
    QVERIFY(grid.header()->isFilterActive(marka));
    QCOMPARE(grid.currentSourceRow(), 2); // the focused row stays focused

    // The list of another column offers only what the first filter keeps; status codes read as words.
    grid.showFilterPopup(grid.columnIndex(QStringLiteral("DURUM")));
    popup = grid.filterPopup();
    // Only the statuses of rows still shown: 1 (ZEBRA), 3 (CAM) and 5 (SAL).
    QCOMPARE(popup->values(), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")}));
    // Status 1 reads Var and status 5 reads Tedarik Sürecinde, and each entry has an icon.
    QCOMPARE(popup->valueModel()->index(1).data().toString(), QStringLiteral("Var"));
    QCOMPARE(popup->valueModel()->index(3).data().toString(), QStringLiteral("Tedarik Sürecinde"));
    QVERIFY(!popup->valueModel()->index(1).data(Qt::DecorationRole).value<QIcon>().isNull());
    popup->close();

    // Reopened, the list remembers what was cleared; "(Tümü)" ticks everything again.
    grid.showFilterPopup(marka);
    popup = grid.filterPopup();
    QCOMPARE(popup->checkedKeys(), (QSet<QString>{QStringLiteral("BOSCH"), QStringLiteral("FEBI")}));
    // With some values cleared, the (Tümü) box is partly checked.
    QCOMPARE(popup->valueModel()->index(0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::PartiallyChecked);
    const auto tickAll = [popup](Qt::CheckState state) {
        popup->valueModel()->setData(popup->valueModel()->index(0), state, Qt::CheckStateRole);
    };
    tickAll(Qt::Checked);
    QVERIFY(popup->allChecked());
    // With the search line narrowing the list, "(Tümü)" acts on what is in view only.
    QTest::keyClicks(popup->searchEdit(), QStringLiteral("va"));
    // "va" leaves (Tümü) and VALEO in view.
    QCOMPARE(popup->valueModel()->rowCount(), 2);
    QCOMPARE(popup->valueModel()->index(1).data().toString(), QStringLiteral("VALEO"));
    // Unticking through (Tümü) now clears VALEO only; the hidden values keep their ticks.
    tickAll(Qt::Unchecked);
    QCOMPARE(popup->checkedKeys(), (QSet<QString>{QString(), QStringLiteral("BOSCH"), QStringLiteral("FEBI")}));
    popup->searchEdit()->clear();
    // All four values and (Tümü) are back.
    QCOMPARE(popup->valueModel()->rowCount(), 5);
    tickAll(Qt::Checked);
    popup->apply();
    QCOMPARE(grid.rowCount(), 5);
    // With every value ticked there is no filter, so the header marks none.
    QVERIFY(!grid.header()->isFilterActive(marka));

    // Esc leaves the filter as it was.
    grid.setValueFilter(QStringLiteral("MARKA"), {QStringLiteral("FEBI")});
    grid.view()->setCurrentIndex(grid.view()->model()->index(0, marka));
    grid.view()->setFocus();
    // Alt+Down on a focused cell opens that column's popup.
    QTest::keyClick(grid.view(), Qt::Key_Down, Qt::AltModifier); // the keyboard way in
    popup = grid.filterPopup();
    QVERIFY(popup);
    popup->setValueChecked(QStringLiteral("BOSCH"), true);
    QTest::keyClick(popup->list(), Qt::Key_Escape);
    // Escape drops the BOSCH tick, which was never applied, so only the FEBI row remains.
    QCOMPARE(grid.rowCount(), 1);
    grid.clearFilters();
    QCOMPARE(grid.rowCount(), 5);
}

void TstDataGrid::filterButtonOpensListWithoutSorting()
{
    MemTable table;
    stockTable(table);
    DataGrid grid;
    grid.attach(&table);
    grid.resize(800, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    FilterHeaderView *header = grid.header();
    const int adi = grid.columnIndex(QStringLiteral("ADI"));

    // A click on the filter button opens the list and sets no sort (-1).
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->filterButtonRect(adi).center());
    QVERIFY(grid.filterPopup());
    QCOMPARE(header->sortIndicatorSection(), -1);
    grid.filterPopup()->close();

    // A point 8 pixels into the section, left of the button, lies on the caption.
    const QPoint caption(header->sectionViewportPosition(adi) + 8, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QCOMPARE(header->sortIndicatorSection(), adi);
    // The first click sorts ascending, so CAM heads the column.
    QCOMPARE(viewColumnTexts(grid, QStringLiteral("ADI")).first(), QStringLiteral("CAM"));
}

void TstDataGrid::sortsNumbersAsNumbersAndTextByCollation()
{
    MemTable table;
    stockTable(table);
    DataGrid grid;
    grid.attach(&table);

    grid.sortBy(QStringLiteral("ADI"));
    // Turkish collation places Ç right after C and Ş right after S.
    QCOMPARE(viewColumnTexts(grid, QStringLiteral("ADI")),
             (QStringList{QStringLiteral("CAM"), QStringLiteral("ÇAM"), QStringLiteral("SAL"), QStringLiteral("ŞAL"),
                          QStringLiteral("ZEBRA")}));
    grid.sortBy(QStringLiteral("MIKTAR"));
    // Numbers sort by value; as text, 10 and 100 would come before 9. ŞAL's null quantity comes
    // first.
    QCOMPARE(viewColumnTexts(grid, QStringLiteral("MIKTAR")),
             (QStringList{QString(), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}));
    grid.sortBy(QStringLiteral("NETTUTAR"), Qt::DescendingOrder);
    // In descending order the largest amount, 2500, comes first, in Turkish number format.
    QCOMPARE(viewColumnTexts(grid, QStringLiteral("NETTUTAR")).first(), QStringLiteral("2.500,00"));

    // An edited cell takes its new place.
    table.setValue(0, QStringLiteral("NETTUTAR"), 9000.0);
    // After refreshRow, the row edited to 9000 moves to the top.
    grid.refreshRow(0);
    QCOMPARE(viewColumnTexts(grid, QStringLiteral("NETTUTAR")).first(), QStringLiteral("9.000,00"));
}

void TstDataGrid::typeAheadMatches_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    // Only a prefix matches, compared with Turkish case rules.
    QTest::newRow("prefix") << "BETON" << "be" << true;
    QTest::newRow("not a prefix") << "ABETON" << "be" << false;
    QTest::newRow("dotted i finds İ") << "İSTANBUL" << "i" << true;
    QTest::newRow("dotless ı finds I") << "IŞIK" << "ı" << true;
    // Typed i stands for İ, so it does not find a plain I.
    QTest::newRow("dotted i does not find I") << "IŞIK" << "i" << false;
    QTest::newRow("number text") << "1.234,50" << "1.2" << true;
    QTest::newRow("empty cell") << "" << "a" << false;
}

void TstDataGrid::typeAheadMatches()
{
    QFETCH(QString, cell);
    QFETCH(QString, typed);
    QTEST(GridTableView::typeAheadMatches(cell, typed, QLocale(QLocale::Turkish, QLocale::Turkey)), "matches");
}

void TstDataGrid::typeAheadSelectsNextMatchInFocusedColumn()
{
    MemTable table;
    fillTable(table, {{"ADI", ValueType::Text}, {"KOD", ValueType::Text}},
              {{QStringLiteral("ALFA"), QStringLiteral("K9")}, {QStringLiteral("BETA"), QStringLiteral("B1")},
               {QStringLiteral("İSTANBUL"), QStringLiteral("K1")}, {QStringLiteral("BETON"), QStringLiteral("A1")},
               {QStringLiteral("IŞIK"), QStringLiteral("B2")}});
    DataGrid grid;
    grid.attach(&table);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTableView *view = grid.view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    // Pausing longer than the keyboard interval ends the word, so the next key starts a new one.
    const int wait = QApplication::keyboardInputInterval() + 100;

    QTest::keyClicks(view, QStringLiteral("bet"));
    QCOMPARE(grid.currentSourceRow(), 1);
    QTest::keyClicks(view, QStringLiteral("o"));
    QCOMPARE(grid.currentSourceRow(), 3); // "beto" moves on to BETON
    QTest::qWait(wait);
    QTest::keyClicks(view, QStringLiteral("b"));
    // From BETON (row 3) the search runs on to row 4, wraps to row 0 and stops at BETA, row 1.
    QCOMPARE(grid.currentSourceRow(), 1); // a new word searches on from below, wrapping
    QTest::qWait(wait);
    QTest::keyClicks(view, QStringLiteral("i"));
    // From BETA the next i match is İSTANBUL, row 2, and that row is selected, not only current.
    QCOMPARE(grid.currentSourceRow(), 2);
    QVERIFY(view->selectionModel()->isRowSelected(2, {}));

    // The focused column decides.
    QTest::qWait(wait);
    view->setCurrentIndex(view->model()->index(0, 1));
    QTest::keyClicks(view, QStringLiteral("b2"));
    // In the KOD column, "b2" narrows from B1 to B2, row 4.
    QCOMPARE(grid.currentSourceRow(), 4);
    QTest::qWait(wait);
    QTest::keyClicks(view, QStringLiteral("x"));
    // x matches no KOD value, so the focus stays on row 4.
    QCOMPARE(grid.currentSourceRow(), 4); // no match: stays
}

void TstDataGrid::footerCountsAndSumsRowsInView()
{
    MemTable table;
    stockTable(table);
    DataGrid grid;
    grid.setColumns({column("ADI", "Açıklama"), column("MARKA", "Marka"), column("MIKTAR", "Miktar"),
                     column("NETTUTAR", "Net Tutar")});
    grid.setFooterItems({{QStringLiteral("ADI"), DataGrid::FooterItem::Count},
                         {QStringLiteral("MIKTAR"), DataGrid::FooterItem::Sum},
                         {QStringLiteral("NETTUTAR"), DataGrid::FooterItem::Sum}});
    QCOMPARE(grid.footerText(QStringLiteral("ADI")), QStringLiteral("0")); // detached: nothing to count
    grid.attach(&table);
    // ADI counts five rows; MIKTAR sums 10+9+100+1 = 120, skipping ŞAL's null; NETTUTAR sums
    // 1000.25+0.5+2500+99.99 = 3600.74.
    QCOMPARE(grid.footerText(QStringLiteral("ADI")), QStringLiteral("5"));
    QCOMPARE(grid.footerText(QStringLiteral("MIKTAR")), QStringLiteral("120"));
    QCOMPARE(grid.footerText(QStringLiteral("NETTUTAR")), QStringLiteral("3.600,74"));

    // A screen reader reads the figures fresh, before anything has been painted or asked.
    grid.setValueFilter(QStringLiteral("MARKA"), {QStringLiteral("BOSCH")});
    // The footer is asked through its accessible interface with nothing painted first, so the
    // figures cannot come from an earlier paint.
    QAccessibleInterface *footer = QAccessible::queryAccessibleInterface(grid.findChild<GridFooter *>());
    QVERIFY(footer);
    QCOMPARE(footer->text(QAccessible::Description),
             QStringLiteral("Açıklama: 2, Miktar: 110, Net Tutar: 3.500,25"));
    QCOMPARE(grid.footerText(QStringLiteral("ADI")), QStringLiteral("2"));
    QCOMPARE(grid.footerText(QStringLiteral("NETTUTAR")), QStringLiteral("3.500,25"));

    // CAM's amount becomes 0.75, so once the row is refreshed the filtered sum is 1000.25 + 0.75 =
    // 1001.00.
    table.setValue(2, QStringLiteral("NETTUTAR"), 0.75);
    grid.refreshRow(2);
    QCOMPARE(grid.footerText(QStringLiteral("NETTUTAR")), QStringLiteral("1.001,00"));

    // A fixed text can be set for a column that has no footer item.
    grid.setFooterText(QStringLiteral("MARKA"), QStringLiteral("B"));
    QCOMPARE(grid.footerText(QStringLiteral("MARKA")), QStringLiteral("B"));
}

void TstDataGrid::detachEmptiesViewAttachRefills()
{
    MemTable table;
    stockTable(table);
    DataGrid grid;
    // OZELKOD is not a table field, yet the grid keeps it as a column.
    grid.setColumns({column("NETTUTAR", "Net Tutar"), column("ADI", "Açıklama"), column("OZELKOD", "Özel Kod")});
    grid.attach(&table);
    grid.sortBy(QStringLiteral("ADI"));
    QAbstractItemModel *shown = grid.view()->model();
    QCOMPARE(shown->rowCount(), 5);
    // The grid's order, not the table's: matched by name.
    QCOMPARE(shown->index(0, 0).data().toString(), QStringLiteral("2.500,00"));

    grid.detach();
    // Once detached, the view model has no rows but keeps its three columns, and no row is
    // current.
    QCOMPARE(shown->rowCount(), 0);
    QCOMPARE(shown->columnCount(), 3);
    QCOMPARE(grid.currentSourceRow(), -1);

    // A fill while detached, as a background task does it.
    table.clearRows();
    table.appendRow({2, QStringLiteral("YENİ"), QStringLiteral("BOSCH"), 4, 12.5});
    table.appendRow({2, QStringLiteral("ARA"), QStringLiteral("BOSCH"), 4, 1.5});
    // Reattaching rebuilds the rows from the table and keeps the ADI sort, so ARA comes before
    // YENİ.
    grid.attach(&table);
    QCOMPARE(shown->rowCount(), 2);
    QCOMPARE(viewColumnTexts(grid, QStringLiteral("ADI")), (QStringList{QStringLiteral("ARA"), QStringLiteral("YENİ")}));
}

void TstDataGrid::columnChooserShowsAndHides()
{
    MemTable table;
    stockTable(table);
    DataGrid grid;
    grid.setColumns({column("ADI", "Açıklama"), column("MARKA", "Marka", 1, false),
                     column("MIKTAR", "", 1, false, false), column("NETTUTAR", "Net Tutar")});
    grid.attach(&table);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    ColumnChooser *chooser = grid.showColumnChooser();
    // The chooser lists columns in grid order, without MIKTAR.
    QCOMPARE(chooser->fields(), (QStringList{QStringLiteral("ADI"), QStringLiteral("MARKA"), QStringLiteral("NETTUTAR")}));
    QCOMPARE(chooser->list()->item(1)->text(), QStringLiteral("Marka"));
    // Only the visible columns start ticked.
    QCOMPARE(chooser->checkedFields(), (QStringList{QStringLiteral("ADI"), QStringLiteral("NETTUTAR")}));
    chooser->setFieldChecked(QStringLiteral("MARKA"), true);
    chooser->setFieldChecked(QStringLiteral("ADI"), false);
    chooser->accept();
    QVERIFY(grid.isColumnVisible(QStringLiteral("MARKA")));
    QVERIFY(!grid.isColumnVisible(QStringLiteral("ADI")));
    QVERIFY(!grid.isColumnVisible(QStringLiteral("MIKTAR")));
    // The visible indexes are MARKA at 1 and NETTUTAR at 3.
    QCOMPARE(grid.visibleColumns(), (QList<int>{1, 3}));
}

void TstDataGrid::doubleClickAndEnterGiveSourceRow()
{
    MemTable table;
    stockTable(table);
    DataGrid grid;
    grid.setTitle(QStringLiteral("Stok Listesi"));
    grid.attach(&table);
    grid.sortBy(QStringLiteral("ADI"));
    grid.resize(800, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.view()->accessibleName(), QStringLiteral("Stok Listesi"));
    QSignalSpy clicked(&grid, &DataGrid::rowDoubleClicked);
    QSignalSpy current(&grid, &DataGrid::currentRowChanged);

    QTableView *view = grid.view();
    // With columns taken from the table's fields, column 1 is ADI.
    const QRect first = view->visualRect(view->model()->index(0, 1)); // CAM, table row 2
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(clicked.size(), 1);
    // The signal carries the table row, not the view row.
    QCOMPARE(clicked.first().first().toInt(), 2);
    // Waiting past the double-click interval keeps the next click from pairing with the earlier
    // ones.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect second = view->visualRect(view->model()->index(1, 1)); // ÇAM, table row 1
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    // currentRowChanged also reports table rows.
    QCOMPARE(current.last().first().toInt(), 1);
    QCOMPARE(clicked.size(), 1);

    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(clicked.size(), 2);
    // Down from ÇAM goes to SAL, and Return reports it through the same signal as a double-click.
    QCOMPARE(clicked.last().first().toInt(), 4); // SAL
    // The current column stays ADI.
    QCOMPARE(grid.currentField(), QStringLiteral("ADI"));
}

QTEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
