#include "StockPricing.h"

#include "Checks.h"
#include "ResultColumns.h"
#include "StoreDb.h"

namespace {
// p carries every stok column but the search text, which no list shows and which would only be
// copied and sorted along; %k is its stock number, %t more columns and %r what it reads.
// %2 is "MATERIALIZED " on PostgreSQL: q is then made once, so the VAT column rounds a stored net
// price. Inlined, the net price's rounding is repeated inside the outer rounding for every use of
// its argument, and that outer rounding is too dear to inline and runs as a function call per row.
// kdvcarpani is the VAT factor as a double on both engines (PostgreSQL would otherwise repeat its
// decimal division wherever the inlined rounding reads its argument); its value is unchanged.
const char *const stockRows =
    " SELECT %k AS stokno,%t s.barkod, s.finishkod, s.adi, s.digeradi, s.oem1, s.oem2, s.oem3, s.oem4, s.oemno,"
    " s.ureticikodu, s.barkodno, s.dpkod, s.pkod, s.birim, s.marka, s.model, s.anagrup, s.altgrup, s.ozelkod,"
    " s.kdv, s.listefiyat, s.kampfiyat, s.yeni, s.kampanya, s.durum, s.kalan, s.alinansiparis, s.verilensiparis,"
    " s.resim, s.satista,"
    " CASE WHEN s.kampanya > 0 THEN s.kampfiyat ELSE s.listefiyat END AS fiyat,"
    " CASE WHEN s.kampanya > 0 THEN 0.0 ELSE ?1 END AS ind FROM %r";
const char *const pricedFromP =
    "), q AS %2(SELECT p.*, p.fiyat - YUVARLA_HIZLI(p.fiyat * p.ind / 100.0) AS net,"
    " CAST(1 + p.kdv / 100.0 AS DOUBLE PRECISION) AS kdvcarpani FROM p) ";
} // namespace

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
StoreStatement prepared(StoreDb &db, const QByteArray &sql, StockPricing::Statement kind)
{
    return kind == StockPricing::Statement::Kept ? db.cached(sql.constData()) : db.prepare(sql);
}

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
QByteArray pricedSql(StoreDb &db, const QByteArray &rows, const QByteArray &before = {})
{
    return "WITH " + before + "p AS (" + rows
           + QByteArray(pricedFromP).replace("%2", db.engine() == StoreEngine::Postgres ? "MATERIALIZED " : "");
}

// q over the items whose keys the query `keys` chose (PostgreSQL): only they are read and priced.
// `more`: columns of k that p carries along. Each key's item is looked up by its own index probe:
// as a plain join, the planner, which only knows the keys' limit, hashes the whole catalogue
// when it is small (20,000 items read for a search of 100 rows).
QByteArray pricedByKeys(StoreDb &db, const QByteArray &keys, const QByteArray &more = {})
{
    const char *const itemOfEachKey =
        "k CROSS JOIN LATERAL (SELECT * FROM stok WHERE stok.stokno = k.stokno OFFSET 0) s";
    return pricedSql(db, rowsOf({"s.stokno", itemOfEachKey, "TRUE"}, more),
                     "k AS MATERIALIZED (" + keys + "), ");
}
} // namespace

StoreStatement StockPricing::query(StoreDb &db, const ResultColumns &columns, const QByteArray &filter,
                                    const QByteArray &tail, Statement kind)
{
    return prepared(db, pricedSql(db, rowsOf(filter)) + "SELECT " + columns.selectList() + " FROM q " + tail, kind);
}

StoreStatement StockPricing::firstRows(StoreDb &db, const ResultColumns &columns, const QByteArray &filter,
                                        const FirstRows &first, Statement kind)
{
    const QByteArray select = "SELECT " + columns.selectList() + " FROM q ORDER BY " + first.orderOnPriced;
    // SQLite flattens p and q into one pass over the items in order and stops at the limit; an
    // order and limit inside p would make it sort the priced rows once more. PostgreSQL first
    // chooses the keys k of the first rows, sorting narrow rows, and reads and prices only them.
    if (db.engine() == StoreEngine::Postgres) {
        const QByteArray keys = "SELECT s.stokno FROM stok s WHERE " + filter + " ORDER BY " + first.orderOnStock
                                + " LIMIT " + first.limit;
        return prepared(db, pricedByKeys(db, keys) + select, kind);
    }
    return prepared(db, pricedSql(db, rowsOf(filter)) + select + " LIMIT " + first.limit, kind);
}

StoreStatement StockPricing::firstRowsInTurn(StoreDb &db, const ResultColumns &columns, const QList<Source> &sources,
                                             const QByteArray &limit, Statement kind)
{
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
        return prepared(db,
                        pricedByKeys(db, parts.join(" UNION ALL ") + " LIMIT " + limit, " k.sira,") + "SELECT "
                            + columns.selectList() + " FROM q ORDER BY q.sira, q.stokno",
                        kind);
    }
    // Each source's rows carry its turn, and p is ordered and limited inside: SQLite merges the
    // sources in stock-number order, and the rows leave q as p gives them. An order over q would
    // sort every priced row again.
    QByteArrayList turns;
    for (qsizetype turn = 0; turn < sources.size(); ++turn)
        turns.append(rowsOf(sources.at(turn), " " + QByteArray::number(turn) + " AS sira,"));
    const QByteArray order = sources.size() > 1 ? " ORDER BY sira, stokno" : " ORDER BY stokno";
    return prepared(db,
                    pricedSql(db, turns.join(" UNION ALL") + order + " LIMIT " + limit) + "SELECT "
                        + columns.selectList() + " FROM q",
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
