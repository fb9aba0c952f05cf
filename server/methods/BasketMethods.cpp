// The server-side basket: lines added, changed, ticked and deleted persist per customer.

#include "BasketLine.h"
#include "Caller.h"
#include "Checks.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "ResultColumns.h"
#include "ServerCall.h"
#include "StoreDb.h"
#include "StockPricing.h"
#include "Store.h"
#include "Transaction.h"

namespace {
using namespace ColumnType;
using VT = ValueType;

const ResultColumns &basketColumns()
{
    static const ResultColumns columns{
        {"SEC", I}, {"VERILISTARIHI", DT}, {"SIRANO", I}, {"SIPARISNO", I}, {"CARINO", I}, {"TARIH", DT},
        {"AKTAR", I}, {"STOKNO", I}, {"BARKOD", T}, {"FINISHKOD", T}, {"OEMNO", T}, {"STOKADI", T},
        {"MIKTAR", D}, {"BIRIMFIYAT", D}, {"TUTAR", D}, {"INDIRIMORANI1", D}, {"INDIRIMORANI2", D},
        {"INDIRIMORANI3", D}, {"INDIRIMTUTAR", D}, {"NETBIRIMFIYAT", D}, {"KDV", D}, {"VERGITUTARI", D},
        {"NETTUTAR", D}, {"KUR", T}, {"KURTL", D}, {"VERENIDNO", I}, {"SAAT", T}, {"TESLIMID", I},
        {"KARGOID", I}, {"ACIKLAMA", T}, {"IDNO", I}, {"VERENSIRANO", I}, {"VEREN", T}, {"CARIKOD", T},
        {"CARIADI", T}, {"OEM1", T}, {"OEM2", T}, {"OEM3", T}, {"OEM4", T}, {"STOK_STOKNO", I},
        {"URETICIKODU", T}, {"DIGERADI", T}, {"DPKOD", T}, {"MARKA", T}, {"MODEL", T}, {"ANAGRUP", T},
        {"OZELKOD", T}, {"PKOD", T}, {"DURUM", I}, {"KALAN", D},
    };
    return columns;
}

// The line values both SepetEkle and SepetGuncelle carry at positions 1 to 9. The customer
// is checked against the caller; the giver is the session's user, whatever the client sent.
struct LineInput
{
    Caller caller;
    int carino;
    int stokno;
    double miktar;
    double fiyat;
    double indirim;

    static LineInput read(StoreDb &db, const ServerCall &c)
    {
        Checks::login(c, 0);
        // The barcode and name sent (3, 4) are not taken: the catalogue's are.
        LineInput in{Caller::of(db, c), c.int32(1), c.int32(2),
                     Checks::quantity(c.real(5), QStringLiteral("Miktar")),
                     Checks::amount(c.real(7), QStringLiteral("Fiyat")),
                     Checks::rate(c.real(8), QStringLiteral("İndirim oranı"))};
        Checks::rate(c.real(6), QStringLiteral("KDV oranı"));
        in.caller.requireCustomer(db, in.carino);
        return in;
    }
};

void sepetVer(MethodContext &ctx, ServerCall &c)
{
    Caller::of(ctx.store.db(), c).requireCustomer(ctx.store.db(), c.int32(0));
    StoreStatement q = ctx.store.db().prepare("SELECT " + basketColumns().selectList()
                                               + " FROM sepet_satiri WHERE CARINO = ? ORDER BY SIRANO");
    q.bind(1, c.int32(0));
    c.setResultSet(basketColumns().read(q));
}

void sepetEkle(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const LineInput in = LineInput::read(db, c);
    Checks::stock(db, in.stokno);
    const auto [price, discount] = in.caller.maySetLinePrices() ? std::pair(in.fiyat, in.indirim)
                                                            : StockPricing::listPrice(db, in.stokno, in.carino);
    Transaction tx(db, WriteScope::customer(in.carino));
    BasketLine{in.carino, in.stokno, in.miktar, price, discount, in.caller.userId, c.int32(10)}
        .insert(db);
    tx.commit();
    c.setResult(Value::int32(1));
}

void sepetGuncelle(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const LineInput in = LineInput::read(db, c);
    const int line = c.int32(10);
    Transaction tx(db, WriteScope::customer(in.carino));
    // Without the right to set prices the line keeps the price and discount it has. Its barcode
    // and name stay the catalogue's, whatever the client sends.
    db.cached("UPDATE sepet SET miktar = ?1,"
              " birimfiyat = CASE WHEN ?2 <> 0 THEN ?3 ELSE birimfiyat END, indirim1 = CASE WHEN ?2 <> 0 THEN ?4 ELSE indirim1 END"
              " WHERE sirano = ?5 AND carino = ?6 AND (?7 = 0 OR stokno = ?7)")
        .bindAll(in.miktar, in.caller.maySetLinePrices() ? 1 : 0, in.fiyat, in.indirim, line, in.carino, in.stokno)
        .run();
    if (db.changes() == 0)
        Checks::fail(QStringLiteral("Sepet satırı bulunamadı (satır %1, cari no %2)").arg(line).arg(in.carino));
    tx.commit();
    c.setResult(Value::int32(1));
}

void sepetHepsiniSil(MethodContext &ctx, ServerCall &c)
{
    const TSonucBilgisi record = Checks::login(c, 0);
    StoreDb &db = ctx.store.db();
    const int carino = Caller::of(db, c).customerOf(db, record);
    Transaction tx(db, WriteScope::customer(carino));
    db.cached("DELETE FROM sepet WHERE carino = ?").bind(1, carino).run();
    tx.commit();
    c.setResult(Value::int32(1));
}

void sepetSatirSil(MethodContext &ctx, ServerCall &c)
{
    const TSonucBilgisi record = Checks::login(c, 0);
    StoreDb &db = ctx.store.db();
    const int carino = Caller::of(db, c).customerOf(db, record);
    Transaction tx(db, WriteScope::customer(carino));
    db.cached("DELETE FROM sepet WHERE sirano = ? AND carino = ?").bindAll(c.int32(1), carino).run();
    const int deleted = db.changes();
    tx.commit();
    c.setResult(Value::int32(deleted)); // 0: the line was already gone
}

void sepetSecimGuncelle(MethodContext &ctx, ServerCall &c)
{
    // A line is ticked (1) or not (0); an order takes the lines ticked with 1, so any other mark
    // would show a tick in the list for a line the order leaves out.
    const int secim = c.int32(1);
    if (secim != 0 && secim != 1)
        Checks::fail(QStringLiteral("Seçim 0 ya da 1 olmalıdır (%1)").arg(secim));
    StoreDb &db = ctx.store.db();
    const std::optional<int> owner =
        Caller::of(db, c).requireOwner(db, "SELECT carino FROM sepet WHERE sirano = ?", c.int32(0));
    if (!owner)
        Checks::fail(QStringLiteral("Sepet satırı bulunamadı (satır %1)").arg(c.int32(0)));
    // Under the customer's lock, as every other change of a basket: an order reads the ticked
    // lines more than once (copies, counts, deletes them), and a tick between those reads would
    // leave a line both ordered and in the basket, or deleted without being ordered.
    Transaction tx(db, WriteScope::customer(*owner));
    db.cached("UPDATE sepet SET sec = ? WHERE sirano = ? AND carino = ?").bindAll(secim, c.int32(0), *owner).run();
    if (db.changes() == 0)
        Checks::fail(QStringLiteral("Sepet satırı bulunamadı (satır %1)").arg(c.int32(0)));
    tx.commit();
}

QList<ParamSpec> lineParams(const char *last)
{
    return {inParam("bilgim", VT::Object), inParam("carino", VT::Int32), inParam("stokno", VT::Int32),
            inParam("barkod", VT::Text),   inParam("stokadi", VT::Text), inParam("miktar", VT::Double),
            inParam("kdv", VT::Double),    inParam("fiyat", VT::Double), inParam("indirim", VT::Double),
            inParam("verenid", VT::Int32), inParam(last, VT::Int32)};
}

} // namespace

void addBasketMethods(MethodRegistry &registry, MethodContext &ctx)
{
    registry.add(QStringLiteral("SepetVer"), {inParam("carino", VT::Int32)}, VT::ResultSet,
                 [&ctx](ServerCall &c) { sepetVer(ctx, c); });
    registry.add(QStringLiteral("SepetEkle"), lineParams("k"), VT::Int32, [&ctx](ServerCall &c) { sepetEkle(ctx, c); });
    registry.add(QStringLiteral("SepetGuncelle"), lineParams("_sepetsirano"), VT::Int32,
                 [&ctx](ServerCall &c) { sepetGuncelle(ctx, c); });
    registry.add(QStringLiteral("SepetHepsiniSil"), {inParam("bilgi", VT::Object)}, VT::Int32,
                 [&ctx](ServerCall &c) { sepetHepsiniSil(ctx, c); });
    registry.add(QStringLiteral("SepetSatirSil"),
                 {inParam("bilgi", VT::Object), inParam("satirno", VT::Int32), inParam("aciklamam", VT::Text)},
                 VT::Int32, [&ctx](ServerCall &c) { sepetSatirSil(ctx, c); });
    registry.add(QStringLiteral("SepetSecimGuncelle"), {inParam("sirano", VT::Int32), inParam("secim", VT::Int32)},
                 VT::Null, [&ctx](ServerCall &c) { sepetSecimGuncelle(ctx, c); });
}
