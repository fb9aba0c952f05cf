#include "StockPricing.h"

#include "Checks.h"
#include "ResultColumns.h"
#include "StoreDb.h"

namespace {
const char *const priced = "WITH p AS ("
                           " SELECT s.*, CASE WHEN s.kampanya > 0 THEN s.kampfiyat ELSE s.listefiyat END AS fiyat,"
                           " CASE WHEN s.kampanya > 0 THEN 0.0 ELSE ?1 END AS ind FROM stok s WHERE %1"
                           "), q AS (SELECT p.*, p.fiyat - YUVARLA(p.fiyat * p.ind / 100.0) AS net FROM p) ";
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

StoreStatement StockPricing::query(StoreDb &db, const ResultColumns &columns, const QByteArray &filter,
                                    const QByteArray &tail)
{
    return db.prepare(QByteArray(priced).replace("%1", filter) + "SELECT " + columns.selectList() + " FROM q " + tail);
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
