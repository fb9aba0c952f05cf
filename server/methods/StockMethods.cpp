// Stock search, new and campaign products, stock pictures (the search itself: StockSearch).

#include "Caller.h"
#include "Checks.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "ResultColumns.h"
#include "ServerCall.h"
#include "StoreDb.h"
#include "StockPicture.h"
#include "StockPricing.h"
#include "StockSearch.h"
#include "Store.h"

namespace {
using namespace ColumnType;
using VT = ValueType;

// The campaign list names the former list price ESKIFIYAT; FIYAT is the campaign price.
const ResultColumns &campaignColumns()
{
    // The search's columns with the former list price appended; built once on first use, so the
    // statement's select list and the reading of its rows come from the same object.
    static const ResultColumns columns(StockSearch::columns(), {{"ESKIFIYAT", D, "q.listefiyat"}});
    return columns;
}

void stokAraKorven(MethodContext &ctx, ServerCall &c)
{
    const TSonucBilgisi record = Checks::login(c, 1);
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    // customerDiscount gives 0 for customer 0, so a caller acting for no customer searches at list
    // and campaign prices.
    const int carino = caller.customerOrNone(db, record);
    const double discount = StockPricing::customerDiscount(db, carino);
    bool found = false;
    // run leaves q already stepped onto its first row and reports in found whether there is one;
    // the stream starts from that row instead of stepping again.
    StoreStatement q = StockSearch::run(db, ctx.settings, discount, c.text(0), found);
    // A wide search answers thousands of rows: the first are sent while the query still steps.
    c.streamResultSet(StockSearch::columns().descs(), StockSearch::columns().stream(std::move(q), found));
}

// The customer's discount, for a customer the caller may act for (0: no customer, no discount).
double allowedDiscount(StoreDb &db, const ServerCall &c, int carino)
{
    const Caller caller = Caller::of(db, c);
    // Customer 0 skips the check and gets discount 0.
    if (carino != 0)
        caller.requireCustomer(db, carino);
    return StockPricing::customerDiscount(db, carino);
}

void yenilerVer(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const double discount = allowedDiscount(db, c, c.int32(0));
    // The filter and tail bind nothing of their own, so ?1, the discount, is the only parameter;
    // the newest stock numbers come first.
    StoreStatement q = StockPricing::query(db, StockSearch::columns(), "s.yeni = 1", "ORDER BY q.stokno DESC");
    q.bind(1, discount);
    c.setResultSet(StockSearch::columns().read(q));
}

void kampanyaliVer(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const double discount = allowedDiscount(db, c, c.int32(0));
    // Every row this filter passes has kampanya > 0, so its ind is 0.0 and FIYAT is kampfiyat; ?1
    // is still bound because the statement names it.
    StoreStatement q = StockPricing::query(db, campaignColumns(), "s.kampanya > 0", "ORDER BY q.anagrup, q.adi, q.stokno");
    q.bind(1, discount);
    c.setResultSet(campaignColumns().read(q));
}

void resimVer5(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    Caller::of(db, c);
    StoreStatement q = db.cached("SELECT resim, stokno, adi, marka, model, finishkod, anagrup FROM stok WHERE stokno = ?");
    q.bind(1, c.int32(0));
    // An unknown stock number fails the call.
    if (!q.step())
        Checks::fail(QStringLiteral("Stok bulunamadı (stok no %1)").arg(c.int32(0)));
    QByteArray jpeg;
    // A resim of 0 leaves jpeg empty: boy is 0 and the stream is empty.
    if (q.int32(0) != 0)
        jpeg = StockPicture::jpeg({q.int32(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6)});
    // boy is the byte count of the stream that follows.
    c.setOut(1, Value::int64(jpeg.size()));
    c.setStream(jpeg);
}

} // namespace

void addStockMethods(MethodRegistry &registry, MethodContext &ctx)
{
    // The handlers read their parameters by position in these lists, and each captures ctx by
    // reference, so ctx must outlive the registry.
    registry.add(QStringLiteral("StokAraKorven"), {inParam("kod", VT::Text), inParam("bilgi", VT::Object)},
                 VT::ResultSet, [&ctx](ServerCall &c) { stokAraKorven(ctx, c); });
    registry.add(QStringLiteral("YenilerVer"), {inParam("carino", VT::Int32)}, VT::ResultSet,
                 [&ctx](ServerCall &c) { yenilerVer(ctx, c); });
    registry.add(QStringLiteral("KampanyaliVer"), {inParam("cario", VT::Int32), inParam("satici", VT::Int32)},
                 VT::ResultSet, [&ctx](ServerCall &c) { kampanyaliVer(ctx, c); });
    registry.add(QStringLiteral("ResimVer5"), {inParam("stokno", VT::Int32), outParam("boy", VT::Int64)}, VT::Stream,
                 [&ctx](ServerCall &c) { resimVer5(ctx, c); });
}
