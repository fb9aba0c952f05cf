#include "StockPricing.h"

#include "Checks.h"
#include "PricedRows.h"
#include "ResultColumns.h"
#include "StoreDb.h"
#include "identity/AmountFormat.h"

#include <charconv>
#include <iterator>
#include <memory>
#include <optional>

namespace {
// p carries every stok column but the search text, which no list shows and which would only be
// copied and sorted along; %k is its stock number, %t more columns and %r what it reads.
// kdvcarpani is the VAT factor as a double on both engines (PostgreSQL would otherwise repeat its
// decimal division wherever the inlined rounding reads its argument); its value is unchanged.
// PostgreSQL inlines q into the query, so net and kdvcarpani, which its statements leave to the
// server, are not computed there at all. (q was once made MATERIALIZED there, so that the VAT
// rounding read a stored net price; a 5,000-row search then copied every row once more.)
const char *const stockRows =
    " SELECT %k AS stokno,%t s.barkod, s.finishkod, s.adi, s.digeradi, s.oem1, s.oem2, s.oem3, s.oem4, s.oemno,"
    " s.ureticikodu, s.barkodno, s.dpkod, s.pkod, s.birim, s.marka, s.model, s.anagrup, s.altgrup, s.ozelkod,"
    " s.kdv, s.listefiyat, s.kampfiyat, s.yeni, s.kampanya, s.durum, s.kalan, s.alinansiparis, s.verilensiparis,"
    " s.resim, s.satista,"
    " CASE WHEN s.kampanya > 0 THEN s.kampfiyat ELSE s.listefiyat END AS fiyat,"
    " CASE WHEN s.kampanya > 0 THEN 0.0 ELSE ?1 END AS ind FROM %r";
const char *const pricedFromP =
    "), q AS (SELECT p.*, p.fiyat - YUVARLA_HIZLI(p.fiyat * p.ind / 100.0) AS net,"
    " CAST(1 + p.kdv / 100.0 AS DOUBLE PRECISION) AS kdvcarpani FROM p) ";

// What the net price and the price with VAT are made of, in the order PricedRows::Columns
// names them.
const char *const pricedParts[] = {"q.fiyat", "q.ind", "q.kdv"};

// PostgreSQL leaves a row's net price and price with VAT to the server (PricedRows): the two
// roundings per row, as SQL, took about a third of a 5,000-row search in the database. SQLite's
// rounding is a C++ function already, and its statements stay as they are.
bool pricedByServer(StoreDb &db, const ResultColumns &columns)
{
    return db.engine() == StoreEngine::Postgres
           && (columns.indexOf(StockPricing::netPrice) >= 0 || columns.indexOf(StockPricing::vatIncluded) >= 0);
}

// The select list of `columns` over q and, where the server prices the rows, where PricedRows
// finds what it computes: NULL stands for the two prices, and the parts the columns do not show
// follow the columns. One pass makes both, so the list and the positions cannot disagree.
struct Select
{
    QByteArray list;
    std::optional<PricedRows::Columns> priced;
};

Select selectOver(StoreDb &db, const ResultColumns &columns)
{
    if (!pricedByServer(db, columns))
        return {columns.selectList(), std::nullopt};
    Select select{columns.selectListLeavingOut({StockPricing::netPrice, StockPricing::vatIncluded}), std::nullopt};
    const int shown = int(columns.descs().size());
    int next = shown;
    int parts[std::size(pricedParts)];
    for (size_t i = 0; i < std::size(pricedParts); ++i) {
        parts[i] = columns.indexOf(pricedParts[i]);
        if (parts[i] < 0) {
            parts[i] = next++;
            select.list += QByteArray(", ") + pricedParts[i];
        }
    }
    select.priced = PricedRows::Columns{parts[0],
                                        parts[1],
                                        parts[2],
                                        columns.indexOf(StockPricing::netPrice),
                                        columns.indexOf(StockPricing::vatIncluded),
                                        shown};
    return select;
}

// The statement over `sql`, made with `select`'s list, as the caller reads it.
StoreStatement prepared(StoreDb &db, const Select &select, const QByteArray &sql, StockPricing::Statement kind)
{
    StoreStatement rows = kind == StockPricing::Statement::Kept ? db.cached(sql.constData()) : db.prepare(sql);
    if (!select.priced)
        return rows;
    return StoreStatement(std::make_unique<PricedRows>(std::move(rows), *select.priced));
}

} // namespace

double StockPricing::net(double price, double discount)
{
    return price - Yuvarla(price * discount / 100.0);
}

// PostgreSQL's CAST(1 + kdv / 100.0 AS DOUBLE PRECISION): the decimal sum is exact, so the
// factor is (100 + kdv) / 100 correctly rounded. That is one division while 100 + kdv is a
// whole double; past that, the decimal text read back.
double StockPricing::vatFactor(qint64 vat)
{
    constexpr qint64 exactWhole = (qint64(1) << 53) - 100;
    if (vat > -exactWhole && vat < exactWhole)
        return (100.0 + double(vat)) / 100.0;
    const __int128 hundredths = __int128(vat) + 100;
    const auto magnitude = static_cast<unsigned __int128>(hundredths < 0 ? -hundredths : hundredths);
    QByteArray text = hundredths < 0 ? "-" : "";
    text += QByteArray::number(quint64(magnitude / 100)) + '.';
    text += QByteArray::number(quint64(magnitude % 100)).rightJustified(2, '0');
    double factor = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), factor);
    return factor;
}

double StockPricing::withVat(double net, qint64 vat)
{
    return Yuvarla(net * vatFactor(vat));
}

double StockPricing::customerDiscount(StoreDb &db, int carino)
{
    if (carino == 0)
        return 0;
    StoreStatement q = db.cached("SELECT indirim FROM cari WHERE carino = ?");
    q.bind(1, carino);
    if (!q.step())
        Checks::fail(QStringLiteral("Cari bulunamadı (cari no %1)").arg(carino));
    return q.real(0);
}

namespace {
// The rows of one source as p reads them, with `more` columns.
QByteArray rowsOf(const StockPricing::Source &source, const QByteArray &more = {})
{
    return QByteArray(stockRows)
        .replace("%k", source.key)
        .replace("%t", more)
        .replace("%r", source.from + " WHERE " + source.filter);
}

QByteArray rowsOf(const QByteArray &filter)
{
    return rowsOf({"s.stokno", "stok s", filter});
}

// The priced items q of `rows`, after the common table expressions `before`.
QByteArray pricedSql(const QByteArray &rows, const QByteArray &before = {})
{
    return "WITH " + before + "p AS (" + rows + pricedFromP;
}

// q over the items whose keys the query `keys` chose (PostgreSQL): only they are read and priced.
// `more`: columns of k that p carries along. Each key's item is looked up by its own index probe:
// as a plain join, the planner, which only knows the keys' limit, hashes the whole catalogue
// when it is small (20,000 items read for a search of 100 rows).
QByteArray pricedByKeys(const QByteArray &keys, const QByteArray &more = {})
{
    const char *const itemOfEachKey =
        "k CROSS JOIN LATERAL (SELECT * FROM stok WHERE stok.stokno = k.stokno OFFSET 0) s";
    return pricedSql(rowsOf({"s.stokno", itemOfEachKey, "TRUE"}, more),
                     "k AS MATERIALIZED (" + keys + "), ");
}
} // namespace

StoreStatement StockPricing::query(StoreDb &db, const ResultColumns &columns, const QByteArray &filter,
                                    const QByteArray &tail, Statement kind)
{
    const Select select = selectOver(db, columns);
    return prepared(db, select, pricedSql(rowsOf(filter)) + "SELECT " + select.list + " FROM q " + tail, kind);
}

StoreStatement StockPricing::firstRows(StoreDb &db, const ResultColumns &columns, const QByteArray &filter,
                                        const FirstRows &first, Statement kind)
{
    const Select select = selectOver(db, columns);
    const QByteArray selected = "SELECT " + select.list + " FROM q ORDER BY " + first.orderOnPriced;
    // SQLite flattens p and q into one pass over the items in order and stops at the limit; an
    // order and limit inside p would make it sort the priced rows once more. PostgreSQL first
    // chooses the keys k of the first rows, sorting narrow rows, and reads and prices only them.
    if (db.engine() == StoreEngine::Postgres) {
        const QByteArray keys = "SELECT s.stokno FROM stok s WHERE " + filter + " ORDER BY " + first.orderOnStock
                                + " LIMIT " + first.limit;
        return prepared(db, select, pricedByKeys(keys) + selected, kind);
    }
    return prepared(db, select, pricedSql(rowsOf(filter)) + selected + " LIMIT " + first.limit, kind);
}

StoreStatement StockPricing::firstRowsInTurn(StoreDb &db, const ResultColumns &columns, const QList<Source> &sources,
                                             const QByteArray &limit, Statement kind)
{
    const Select select = selectOver(db, columns);
    // PostgreSQL chooses the keys first, each source's first rows in turn: the limit over the
    // sources' union stops before a source is read once the ones before it gave enough (without
    // parallel workers, a union runs its parts in order).
    if (db.engine() == StoreEngine::Postgres) {
        QByteArrayList parts;
        for (qsizetype turn = 0; turn < sources.size(); ++turn) {
            const Source &source = sources.at(turn);
            parts.append("(SELECT " + QByteArray::number(turn) + " AS sira, " + source.key + " AS stokno FROM "
                         + source.from + " WHERE " + source.filter + " ORDER BY " + source.key + " LIMIT " + limit
                         + ")");
        }
        return prepared(db, select,
                        pricedByKeys(parts.join(" UNION ALL ") + " LIMIT " + limit, " k.sira,") + "SELECT "
                            + select.list + " FROM q ORDER BY q.sira, q.stokno",
                        kind);
    }
    // Each source's rows carry its turn, and p is ordered and limited inside: SQLite merges the
    // sources in stock-number order, and the rows leave q as p gives them. An order over q would
    // sort every priced row again.
    QByteArrayList turns;
    for (qsizetype turn = 0; turn < sources.size(); ++turn)
        turns.append(rowsOf(sources.at(turn), " " + QByteArray::number(turn) + " AS sira,"));
    const QByteArray order = sources.size() > 1 ? " ORDER BY sira, stokno" : " ORDER BY stokno";
    return prepared(db, select,
                    pricedSql(turns.join(" UNION ALL") + order + " LIMIT " + limit) + "SELECT " + select.list
                        + " FROM q",
                    kind);
}

std::pair<double, double> StockPricing::listPrice(StoreDb &db, int stokno, int carino)
{
    StoreStatement q = db.cached("SELECT CASE WHEN s.kampanya > 0 THEN s.kampfiyat ELSE s.listefiyat END,"
                                  " CASE WHEN s.kampanya > 0 THEN 0.0 ELSE c.indirim END"
                                  " FROM stok s JOIN cari c ON c.carino = ?2 WHERE s.stokno = ?1");
    q.bind(1, stokno).bind(2, carino);
    if (!q.step())
        Checks::fail(QStringLiteral("Stok bulunamadı (stok no %1)").arg(stokno));
    return {q.real(0), q.real(1)};
}
