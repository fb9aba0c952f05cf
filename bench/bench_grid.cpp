// The stock grid (35 columns), offscreen. Figures only, never a verdict:
// - attach and first paint of 1,000,000 rows;
// - sorting 100,000 rows by Turkish text through the grid next to std::sort of precomputed
//   collation keys of the same texts, interleaved, medians and their ratio;
// - a header filter list over 100,000 different values, opened on a table whose kept keys
//   were just dropped, and a search in it;
// - the rest of the grid's work on 100,000 rows (filters, sizing, re-attach).
// Machines are shared and noisy: compare the ratios of one run, not figures across runs.

#include "remote/MemTable.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"
#include "widgets/FilterPopup.h"
#include "widgets/GridFilterProxy.h"
#include "widgets/MemTableModel.h"
#include "bench/Median.h"

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace {

// A million rows only for the first-paint figure; all other figures use rowCount.
constexpr int paintRows = 1000000;
constexpr int rowCount = 100000;
// Timed runs per figure; the median of 7 is the 4th value after sorting.
constexpr int repeats = 7;

// One column of the stock grid: name and type for the table, caption, weight and visibility for
// the grid column.
struct Field
{
    const char *name;
    ValueType type;
    const char *caption;
    int weight;
    bool visible;
};

// The stock search's columns, and two more text columns to make 35.
const Field fields[] = {
    {"DURUM", ValueType::Int32, "Durum", 1, true}, {"OEM1", ValueType::Text, "Oem1", 2, false},
    {"OEM2", ValueType::Text, "Oem2", 2, false}, {"OEM3", ValueType::Text, "Oem3", 2, false},
    {"BARKOD", ValueType::Text, "Barkod", 2, true}, {"FINISHKOD", ValueType::Text, "Kod", 2, true},
    {"ADI", ValueType::Text, "Açıklama", 3, true}, {"OEM4", ValueType::Text, "Oem4", 2, false},
    {"STOK_STOKNO", ValueType::Int32, "", 1, false}, {"URETICIKODU", ValueType::Text, "Üretici Kod", 2, false},
    {"RESIM", ValueType::Int32, "Resim", 1, true}, {"BARKOD_BARKODNO", ValueType::Text, "", 1, false},
    {"DIGERADI", ValueType::Text, "Diğer Adı", 3, false}, {"DPKOD", ValueType::Text, "", 2, false},
    {"OEMNO", ValueType::Text, "Oem No", 2, false}, {"BIRIM", ValueType::Text, "Birim", 1, false},
    {"MARKA", ValueType::Text, "Marka", 2, true}, {"MODEL", ValueType::Text, "Model", 2, false},
    {"ANAGRUP", ValueType::Text, "Ana Grup", 2, false}, {"OZELKOD", ValueType::Text, "Özel Kod", 2, false},
    {"KALAN", ValueType::Double, "", 1, false}, {"PKOD", ValueType::Text, "", 1, false},
    {"KDV", ValueType::Int32, "", 1, false}, {"ALINANSIPARIS", ValueType::Double, "", 1, false},
    {"VERILENSIPARIS", ValueType::Double, "", 1, false}, {"LISTEFIYAT1", ValueType::Double, "Liste Fiyatı", 2, true},
    {"KAMPFIYAT", ValueType::Double, "Kampanyalı Fiyat", 2, true}, {"FIYAT", ValueType::Double, "Liste Fiyatı", 2, false},
    {"Y", ValueType::Int32, "Yeni", 1, true}, {"K", ValueType::Int32, "Kampanyalı", 1, true},
    {"INDIRIM", ValueType::Double, "İndirim Oran", 1, true}, {"NETFIYAT", ValueType::Double, "Net Fiyatı", 2, true},
    {"KDVDAHIL", ValueType::Double, "KDV Dahil Fiyat", 3, true}, {"DEPO", ValueType::Text, "Depo", 1, false},
    {"RAF", ValueType::Text, "Raf", 1, false},
};

// Fills `table` with `rows` generated rows in the columns of `fields`. The generator is seeded
// with 27, so every run builds the same data. ADI joins two random words and a number below 1000,
// MARKA picks one of ten brands, and the other text columns take their name's first three letters
// and a seven-digit number.
void fill(MemTable &table, int rows)
{
    for (const Field &f : fields)
        table.addColumn(ColumnDesc{QString::fromUtf8(f.name), f.type, 0});
    table.open();
    table.reserveRows(rows);
    std::mt19937 random(27);
    const QStringList brands = {QStringLiteral("BOSCH"), QStringLiteral("VALEO"), QStringLiteral("FEBI"),
                                QStringLiteral("SACHS"), QStringLiteral("MAHLE"), QStringLiteral("ÇELİK OTO"),
                                QStringLiteral("ŞAHİN"), QStringLiteral("LEMFÖRDER"), QStringLiteral("MANN"),
                                QStringLiteral("İZMİR YEDEK")};
    const QStringList words = {QStringLiteral("FREN"), QStringLiteral("BALATA"), QStringLiteral("DİSK"),
                               QStringLiteral("ŞANZIMAN"), QStringLiteral("YAĞ"), QStringLiteral("FİLTRE"),
                               QStringLiteral("AMORTİSÖR"), QStringLiteral("ÖN"), QStringLiteral("ARKA"),
                               QStringLiteral("SAĞ"), QStringLiteral("SOL"), QStringLiteral("CONTA")};
    QVariantList row;
    for (int r = 0; r < rows; ++r) {
        row.clear();
        // Price from 0.00 to 4999.99 and a discount of 0, 5, 10 or 15 percent, drawn once per row
        // so INDIRIM, NETFIYAT and KDVDAHIL agree: price 100 with discount 10 gives net 90 and 108
        // with VAT.
        const double price = (random() % 500000) / 100.0;
        const double discount = (random() % 4) * 5.0;
        for (const Field &f : fields) {
            const QString name = QString::fromUtf8(f.name);
            switch (f.type) {
            case ValueType::Text:
                // BARKOD is 869 followed by (r * 7919) mod rows, padded to nine digits. 7919
                // shares no factor with 100,000 or 1,000,000, so each row gets a different
                // barcode; row 1 gives 869000007919.
                if (name == QLatin1String("ADI"))
                    row.append(words[random() % words.size()] + QLatin1Char(' ') + words[random() % words.size()]
                               + QLatin1Char(' ') + QString::number(random() % 1000));
                else if (name == QLatin1String("MARKA"))
                    row.append(brands[random() % brands.size()]);
                else if (name == QLatin1String("BARKOD")) // one barcode per row, in no order
                    row.append(QStringLiteral("869%1").arg((qint64(r) * 7919) % rows, 9, 10, QLatin1Char('0')));
                else
                    row.append(QStringLiteral("%1-%2").arg(name.left(3)).arg(random() % 1000000, 7, 10, QLatin1Char('0')));
                break;
            case ValueType::Int32:
                // DURUM takes 0 to 5, KDV is always 20, and every other integer column is 0 or 1.
                row.append(name == QLatin1String("DURUM") ? int(random() % 6) : name == QLatin1String("KDV") ? 20 : int(random() % 2));
                break;
            default:
                if (name == QLatin1String("INDIRIM"))
                    row.append(discount);
                else if (name == QLatin1String("NETFIYAT"))
                    row.append(price * (1 - discount / 100));
                else if (name == QLatin1String("KDVDAHIL"))
                    row.append(price * (1 - discount / 100) * 1.2);
                else
                    row.append(price);
                break;
            }
        }
        table.appendRow(row);
    }
    FloatFormatla(table);
}

// Grid columns follow the order of `fields`; DURUM is drawn as a status and RESIM, Y and K as
// picture flags, while the rest keep GridColumn's default kind.
QList<GridColumn> stockColumns()
{
    QList<GridColumn> columns;
    for (const Field &f : fields) {
        GridColumn c;
        c.field = QString::fromUtf8(f.name);
        c.caption = QString::fromUtf8(f.caption);
        c.weight = f.weight;
        c.visible = f.visible;
        if (c.field == QLatin1String("DURUM"))
            c.kind = ColumnKind::Status;
        else if (c.field == QLatin1String("RESIM") || c.field == QLatin1String("Y") || c.field == QLatin1String("K"))
            c.kind = ColumnKind::PictureFlag;
        columns.append(c);
    }
    return columns;
}

// The stock grid as the stock page sets it up, shown.
void setUp(DataGrid &grid)
{
    grid.setColumns(stockColumns());
    grid.setRowHeight(60);
    grid.setWeightRule(0, 30);
    grid.resize(1400, 800);
    grid.show();
    // Processing events here lets showing and the first layout finish before any timing starts.
    QApplication::processEvents();
}

// Paint events of the grid's rows, so a figure says whether the rows were drawn in it.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Counts paint events on the viewport and returns false, so each one is still delivered.
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Times `work` together with the events it posts, so a figure includes the repaint it causes, and
// anything already pending as well.
double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    QApplication::processEvents(); // includes the repaint
    return t.nsecsElapsed() / 1e6;
}

void closePopup(DataGrid &grid)
{
    // No popup may be open, so it is checked before closing.
    if (grid.filterPopup())
        grid.filterPopup()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // gone before the next figure
}

// Fills a million rows, then detaches and re-attaches them 7 times, timing each attach with the
// column layout and the events it triggers. The paint counter is reset before each run, so a run
// with no paint is reported instead of passing as fast.
void firstPaintOfAMillion()
{
    MemTable table;
    const double fillMs = timed([&] { fill(table, paintRows); });
    DataGrid grid;
    setUp(grid);
    PaintCounter counter;
    grid.view()->viewport()->installEventFilter(&counter);

    std::vector<double> attach;
    int unpainted = 0;
    for (int i = 0; i < repeats; ++i) {
        // Events are processed after detach so that its repaint falls outside the next timing.
        grid.detach();
        QApplication::processEvents();
        counter.paints = 0;
        attach.push_back(timed([&] {
            grid.attach(&table);
            grid.layoutColumns();
        }));
        unpainted += counter.paints == 0;
    }
    grid.setFooterItems({{QStringLiteral("NETFIYAT"), DataGrid::FooterItem::Sum}});
    const double sumMs = timed([&] { grid.footerText(QStringLiteral("NETFIYAT")); });

    std::printf("bench_grid: stock grid, %d columns\n", table.columnCount());
    std::printf("First paint of %d rows (table %.0f MiB, filled in %.0f ms)\n", table.rowCount(),
                table.memoryBytes() / 1048576.0, fillMs);
    std::printf("  attach + weight layout + paint, first     %8.1f ms\n", attach.front());
    std::printf("  attach + weight layout + paint, median    %8.1f ms (%d runs%s)\n", median(attach), repeats,
                unpainted ? ", SOME WITHOUT A PAINT" : ", each painted");
    std::printf("  footer sum of NETFIYAT, when first read   %8.1f ms\n", sumMs);
}

// Compares the grid's sort by ADI with std::sort of row indices over collation keys built once,
// case-insensitive and Turkish. Before each timed ADI sort the grid is sorted by MARKA, and the
// direction alternates, so no run starts from rows already in ADI order.
void sortingByTurkishText(DataGrid &grid, MemTable &table)
{
    const int adi = table.columnIndex(QStringLiteral("ADI"));
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    const double keysMs = timed([&] {
        keys.reserve(size_t(table.rowCount()));
        for (int r = 0; r < table.rowCount(); ++r)
            keys.push_back(collator.sortKey(table.text(r, adi)));
    });
    const auto baseline = [&] {
        std::vector<int> order(size_t(table.rowCount()));
        std::iota(order.begin(), order.end(), 0);
        // A fresh index 0..n-1 is built on each call, so every run sorts the same input; key
        // building sits outside this timing and is timed once as keysMs.
        return timed([&] { std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; }); });
    };

    grid.sortBy(QStringLiteral("MARKA"));
    // The first ADI sort is timed apart, as it includes what the grid builds for that column the
    // first time, which later runs reuse.
    const double firstMs = timed([&] { grid.sortBy(QStringLiteral("ADI")); });
    std::vector<double> viaGrid, viaKeys, viaNumbers;
    for (int i = 0; i < repeats; ++i) {
        grid.sortBy(QStringLiteral("MARKA")); // the rows in an order unrelated to ADI
        viaGrid.push_back(timed([&] { grid.sortBy(QStringLiteral("ADI"), i % 2 ? Qt::AscendingOrder : Qt::DescendingOrder); }));
        viaKeys.push_back(baseline());
        viaNumbers.push_back(timed([&] { grid.sortBy(QStringLiteral("NETFIYAT"), i % 2 ? Qt::AscendingOrder : Qt::DescendingOrder); }));
    }
    std::printf("Sorting %d rows by ADI (Turkish collation), %d interleaved runs, medians\n", table.rowCount(), repeats);
    std::printf("  via the grid (keys kept), with repaint    %8.1f ms\n", median(viaGrid));
    std::printf("  std::sort of precomputed collation keys   %8.1f ms\n", median(viaKeys));
    std::printf("  ratio grid / std::sort                    %8.2f\n", median(viaGrid) / median(viaKeys));
    std::printf("  first sort via the grid, keys built       %8.1f ms (building the keys alone: %.1f ms)\n", firstMs, keysMs);
    // Ratio of the first sort to key building plus a median std::sort: 300 ms against 200 + 100 ms
    // prints 1.00.
    std::printf("  first sort / (keys built + std::sort)     %8.2f\n", firstMs / (keysMs + median(viaKeys)));
    std::printf("  sort by NETFIYAT (number) via the grid    %8.1f ms\n", median(viaNumbers));
}

// Times the header filter list of BARKOD, whose rows all hold different values. refresh before
// each opening drops what the grid keeps, so each run builds the list from nothing. Then it times
// typing in the search box, opening after a sort by BARKOD, and the NETFIYAT list.
void filterLists(DataGrid &grid, MemTable &table)
{
    const int barkod = grid.columnIndex(QStringLiteral("BARKOD"));
    std::vector<double> open;
    int values = 0;
    for (int i = 0; i < repeats; ++i) {
        grid.refresh(); // the table "changed": no kept groups or keys
        QApplication::processEvents();
        open.push_back(timed([&] { grid.showFilterPopup(barkod); }));
        // valueCount is read only when the popup exists; otherwise 0 is reported.
        values = grid.filterPopup() ? grid.filterPopup()->valueCount() : 0;
        closePopup(grid);
    }
    grid.refresh();
    grid.showFilterPopup(barkod);
    QApplication::processEvents();
    QLineEdit *search = grid.filterPopup()->searchEdit();
    // Every barcode of 100,000 rows starts with 8690000, so both "8" and "869000" appear in all of
    // them, and these figures measure a search over the whole list.
    const double firstKeyMs = timed([&] { search->setText(QStringLiteral("8")); });
    const double moreKeysMs = timed([&] { search->setText(QStringLiteral("869000")); });
    closePopup(grid);
    grid.sortBy(QStringLiteral("BARKOD"));
    const double rankedMs = timed([&] { grid.showFilterPopup(barkod); });
    closePopup(grid);
    grid.refresh();
    const double numbersMs = timed([&] { grid.showFilterPopup(grid.columnIndex(QStringLiteral("NETFIYAT"))); });
    const int numberValues = grid.filterPopup() ? grid.filterPopup()->valueCount() : 0;
    closePopup(grid);

    std::printf("Header filter list of BARKOD over %d rows\n", table.rowCount());
    std::printf("  open and show, nothing kept, median       %8.1f ms (%d values, %d runs)\n", median(open), values, repeats);
    std::printf("  open after a sort of the column           %8.1f ms\n", rankedMs);
    std::printf("  search, first letter                      %8.1f ms\n", firstKeyMs);
    std::printf("  search, longer text                       %8.1f ms\n", moreKeysMs);
    std::printf("  list of NETFIYAT (numbers), nothing kept  %8.1f ms (%d values)\n", numbersMs, numberValues);
}

// Reads the brand list from a MARKA filter popup, filters to its first and fourth entries, then
// times clearing the filter, sizing to content, and a detach and attach while sorted by NETFIYAT.
void theRest(DataGrid &grid)
{
    const int marka = grid.columnIndex(QStringLiteral("MARKA"));
    grid.showFilterPopup(marka);
    const QStringList brands = grid.filterPopup()->values();
    closePopup(grid);
    const double filterMs = timed([&] { grid.setValueFilter(QStringLiteral("MARKA"), {brands.value(0), brands.value(3)}); });
    // The row count after the filter is the rows kept, about a fifth of the table with ten brands
    // drawn evenly.
    const int kept = grid.rowCount();
    const double clearMs = timed([&] { grid.clearFilters(); });
    const double fitMs = timed([&] { grid.fitColumnsToContent(); });
    grid.sortBy(QStringLiteral("NETFIYAT"), Qt::DescendingOrder);
    const double reattachMs = timed([&] {
        MemTable *table = grid.table();
        grid.detach();
        grid.attach(table); // sorted by NETFIYAT: sorted again on attach
        grid.layoutColumns();
    });
    std::printf("Other work on %d rows\n", grid.rowCount());
    std::printf("  header filter on MARKA                    %8.1f ms (%d rows kept)\n", filterMs, kept);
    std::printf("  clear filter                              %8.1f ms\n", clearMs);
    std::printf("  size to content (rows in view)            %8.1f ms\n", fitMs);
    std::printf("  detach + attach, kept sorted              %8.1f ms\n", reattachMs);
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set only when none is given, so a run can still choose its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before any grid exists, so everything that reads the default locale sees Turkish.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    // The million-row figure uses its own table and grid, which are gone before the 100,000-row
    // ones are built.
    firstPaintOfAMillion();

    MemTable table;
    fill(table, rowCount);
    DataGrid grid;
    setUp(grid);
    grid.attach(&table);
    grid.layoutColumns();
    // Attach and layout settle here, before the first timed sort.
    QApplication::processEvents();
    sortingByTurkishText(grid, table);
    filterLists(grid, table);
    theRest(grid);
    return 0;
}
