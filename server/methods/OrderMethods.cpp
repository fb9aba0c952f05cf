// Delivery and cargo choices, sending the basket as an order, and the customer's orders.

#include "Caller.h"
#include "Checks.h"
#include "Dates.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "OrderLineColumns.h"
#include "ResultColumns.h"
#include "ServerCall.h"
#include "SiparisAnahtari.h"
#include "StoreDb.h"
#include "Store.h"
#include "Transaction.h"
#include "TransferRecords.h"

namespace {
using namespace ColumnType;
using VT = ValueType;

// Shared by listChoices for both the teslim and kargo_turu tables, each read by id and adi.
const ResultColumns &choiceColumns()
{
    static const ResultColumns columns{{"SIRANO", I, "id"}, {"ADI", T, "adi"}};
    return columns;
}

// TURID ties each firm to a cargo type. checkDelivery relies on this link, and KargolarVer filters
// on it.
const ResultColumns &cargoCompanyColumns()
{
    static const ResultColumns columns{{"SIRANO", I, "sirano"}, {"ADI", T, "adi"}, {"UYARI", T, "uyari"},
                                       {"TURID", I, "turid"}};
    return columns;
}

// ?1 is the customer number and ?2 the note flag bound in oncekiSiparisler2. The t totals come
// from that query's subquery, and COALESCE turns them into 0.0 for an order with no lines.
const ResultColumns &previousOrderColumns()
{
    static const ResultColumns columns{
        {"CARINO", I, "o.carino"},
        {"IDNO", I, "o.idno"},
        {"TARIH", DT, "o.tarih"},
        {"KUR", T, "o.kur"},
        {"KURTL", D, "o.kurtl"},
        {"VERENIDNO", I, "o.verenidno"},
        {"KARGO", T, "k.adi"},
        {"TESLIM", T, "d.adi"},
        {"VEREN", T, "o.veren"},
        {"CARIKOD", T, "c.carikod"},
        {"CARIADI", T, "c.cariadi"},
        {"VERGI", D, "COALESCE(t.vergi, 0.0)"},
        {"NETTUTAR", D, "COALESCE(t.net, 0.0)"},
        {"TUTAR", D, "COALESCE(t.tutar, 0.0)"},
        {"DURUM", T, OrderLineColumns::stateText},
        {"KARGOADI", T, "f.adi"},
        {"VERENINNOTU", T, "o.mesaj"},
        {"ALANNOTU", T, "o.bizimmesaj"},
        // The representatives' note on the order: only they read it (?2, Caller::readsSellerNotes).
        {"SATICINOTU", T, "CASE WHEN ?2 <> 0 THEN o.saticinotu ELSE '' END"},
    };
    return columns;
}

// Runs a single-parameter existence query and fails the call with `message` when it returns no
// row.
void requireRow(StoreDb &db, const char *sql, int id, const QString &message)
{
    StoreStatement q = db.cached(sql);
    q.bind(1, id);
    if (!q.step())
        Checks::fail(message);
}

// The delivery method and cargo type must both exist, and the cargo firm must exist and belong to
// that type. For example, a firm with turid 3 sent with kargo 2 fails.
void checkDelivery(StoreDb &db, int teslim, int kargo, int company)
{
    requireRow(db, "SELECT 1 FROM teslim WHERE id = ?", teslim, QStringLiteral("Teslim şekli bulunamadı (%1)").arg(teslim));
    requireRow(db, "SELECT 1 FROM kargo_turu WHERE id = ?", kargo, QStringLiteral("Kargo türü bulunamadı (%1)").arg(kargo));
    StoreStatement firm = db.cached("SELECT turid FROM kargo_firma WHERE sirano = ?");
    firm.bind(1, company);
    if (!firm.step())
        Checks::fail(QStringLiteral("Kargo firması bulunamadı (%1)").arg(company));
    if (firm.int32(0) != kargo)
        Checks::fail(QStringLiteral("Kargo firması seçilen kargo türüne ait değil"));
}

int tickedLines(StoreDb &db, int carino)
{
    // COUNT always yields one row, so the result of step() is not checked.
    StoreStatement q = db.cached("SELECT COUNT(*) FROM sepet WHERE carino = ? AND sec = 1");
    q.bind(1, carino);
    q.step();
    return q.int32(0);
}

// Whether this customer already holds an order made with `key`: a repeat of a submission whose
// answer the client never got.
bool orderWithKeyExists(StoreDb &db, int carino, const QString &key)
{
    StoreStatement q = db.cached("SELECT 1 FROM siparis WHERE carino = ? AND anahtar = ?");
    q.bindAll(carino, key);
    return q.step();
}

// The stock's ordered-by-customers figure grows by the ticked lines, item by item in stock
// number order: concurrent orders of different customers then take the rows' locks in the same
// order.
void addOrderedQuantities(StoreDb &db, int carino)
{
    // The select is read to the end and reset before any update runs, so the cached statement is
    // free again. The stock updates then go out in stokno order.
    QList<std::pair<qint64, double>> items;
    StoreStatement q = db.cached("SELECT stokno, SUM(miktar) FROM sepet WHERE carino = ? AND sec = 1"
                                 " GROUP BY stokno ORDER BY stokno");
    q.bind(1, carino);
    while (q.step())
        items.append({q.int64(0), q.real(1)});
    q.reset();
    StoreStatement add = db.cached("UPDATE stok SET verilensiparis = verilensiparis + ?1 WHERE stokno = ?2");
    // SUM merges several basket lines of one stock; for example, lines of 2 and 3 for stokno 7 add
    // 5.
    for (const auto &[stokno, quantity] : items)
        add.bind(1, quantity).bind(2, stokno).run();
}

// The ticked basket lines become one order; the lines leave the basket in the same transaction.
// The submission's key is looked up in that transaction too: a repeat gets the first answer
// (true, the order already stored) and changes nothing, however many repeats arrive at once.
void siparisKaydet(MethodContext &ctx, ServerCall &c)
{
    // The login record must be valid before anything else is read.
    Checks::login(c, 0);
    const int carino = c.int32(1);
    const int teslim = c.int32(2);
    const int kargo = c.int32(3);
    const QString note = c.text(4);
    const int company = c.int32(6);
    const QString key = c.text(7);
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    caller.requireCustomer(db, carino);
    // The key's format is checked before any write, and the message states the required digit
    // count.
    if (!SiparisAnahtari::gecerli(key))
        Checks::fail(QStringLiteral("Sipariş anahtarı geçersiz: %1 haneli onaltılık bir sayı olmalıdır.")
                         .arg(SiparisAnahtari::uzunluk));
    // The giver is the session's user, whatever number the client sent.
    const int verenid = caller.userId;
    const QString giver = caller.name;

    // The customer's writers wait for each other; orders of other customers go on beside it (the
    // stock rows they share are changed in one order, so they never wait for each other in a ring).
    Transaction tx(db, WriteScope::customer(carino));
    // Checked inside the transaction, so of two identical submissions that arrive together, only
    // one can insert.
    if (orderWithKeyExists(db, carino, key)) {
        c.setResult(Value::boolean(true));
        return;
    }
    // The delivery choices are checked only after the repeat check, so a repeat still answers true
    // even if those choices have since gone.
    checkDelivery(db, teslim, kargo, company);
    // With no ticked lines the answer is false and nothing has been written.
    if (tickedLines(db, carino) == 0) {
        c.setResult(Value::boolean(false));
        return;
    }
    const double now = Dates::now();
    const QString time = Dates::timeOfDay();
    // Every new order starts in state 1.
    db.cached("INSERT INTO siparis (carino, tarih, saat, teslimid, kargoid, kargofirmaid, durum, verenidno, veren, mesaj,"
              " anahtar) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)")
        .bindAll(carino, now, time, teslim, kargo, company, verenid, giver, note, key)
        .run();
    // The new order's number becomes the idno of every line copied below.
    const qint64 order = db.lastInsertId();
    // Copies each ticked basket line. ilkfiyat starts equal to the unit price and bakiye equal to
    // the quantity. The giver's name is taken from kullanici, and is empty when that user no
    // longer exists.
    db.cached("INSERT INTO siparis_satir (idno, sepetsirano, stokno, barkod, stokadi, miktar, kdv, birimfiyat, ilkfiyat,"
              " indirim1, indirim2, indirim3, bakiye, verenidno, veren, tarih, saat, aciklama)"
              " SELECT ?1, b.sirano, b.stokno, b.barkod, b.stokadi, b.miktar, b.kdv, b.birimfiyat, b.birimfiyat,"
              " b.indirim1, b.indirim2, b.indirim3, b.miktar, b.verenidno, COALESCE(u.adi, ''), ?2, ?3, b.aciklama"
              " FROM sepet b LEFT JOIN kullanici u ON u.sirano = b.verenidno"
              " WHERE b.carino = ?4 AND b.sec = 1 ORDER BY b.sirano")
        .bindAll(order, now, time, carino)
        .run();
    // Must run before the delete, because it reads the ticked lines that the delete removes.
    addOrderedQuantities(db, carino);
    db.cached("DELETE FROM sepet WHERE carino = ? AND sec = 1").bind(1, carino).run();
    tx.commit();
    c.setResult(Value::boolean(true));
}

// Lists one customer's orders, newest first, with tax, net and gross totals summed per order from
// its lines.
void oncekiSiparisler2(MethodContext &ctx, ServerCall &c)
{
    const Caller caller = Caller::of(ctx.store.db(), c);
    caller.requireCustomer(ctx.store.db(), c.int32(0));
    StoreStatement q = ctx.store.db().prepare(
        "SELECT " + previousOrderColumns().selectList()
        + " FROM siparis o JOIN cari c ON c.carino = o.carino JOIN teslim d ON d.id = o.teslimid"
          " JOIN kargo_turu k ON k.id = o.kargoid JOIN kargo_firma f ON f.sirano = o.kargofirmaid"
          " LEFT JOIN (SELECT IDNO, YUVARLA(SUM(TUTAR)) AS tutar, YUVARLA(SUM(NETTUTAR)) AS net,"
          " YUVARLA(SUM(VERGITUTARI)) AS vergi FROM siparis_satiri WHERE CARINO = ?1 GROUP BY IDNO) t ON t.IDNO = o.idno"
          " WHERE o.carino = ?1 ORDER BY o.idno DESC");
    // Binds ?2 as 1 only for callers who read seller notes; for everyone else, SATICINOTU comes
    // back empty.
    q.bindAll(c.int32(0), caller.readsSellerNotes() ? 1 : 0);
    c.setResultSet(previousOrderColumns().read(q));
}

// Returns one order's lines for the given customer in STOKHAR_NO order. Because both numbers must
// match, an order of another customer yields no rows.
void siparisAyrintisi(MethodContext &ctx, ServerCall &c)
{
    Caller::of(ctx.store.db(), c).requireCustomer(ctx.store.db(), c.int32(0));
    const ResultColumns &columns = OrderLineColumns::detail();
    StoreStatement q = ctx.store.db().prepare("SELECT " + columns.selectList()
                                               + " FROM siparis_satiri WHERE CARINO = ? AND IDNO = ? ORDER BY STOKHAR_NO");
    q.bindAll(c.int32(0), c.int32(1));
    c.setResultSet(columns.read(q));
}

void siparisAytintisiDip(MethodContext &ctx, ServerCall &c)
{
    // Customer 0 asks by order number alone; the order's own customer is checked then.
    const Caller caller = Caller::of(ctx.store.db(), c);
    // The owner check looks up the order's own customer from its number in position 1.
    if (c.int32(0) != 0)
        caller.requireCustomer(ctx.store.db(), c.int32(0));
    else
        caller.requireOwner(ctx.store.db(), "SELECT carino FROM siparis WHERE idno = ?", c.int32(1));
    StoreStatement q = ctx.store.db().prepare(
        QByteArray("SELECT o.mesaj, ") + OrderLineColumns::stateText
        + ", o.veren, f.adi, o.bizimmesaj, d.adi, k.adi, o.saticinotu FROM siparis o"
          " JOIN teslim d ON d.id = o.teslimid JOIN kargo_turu k ON k.id = o.kargoid"
          " JOIN kargo_firma f ON f.sirano = o.kargofirmaid WHERE o.idno = ?2 AND (?1 = 0 OR o.carino = ?1)");
    // With ?1 = 0 the customer filter drops out, and the order number alone picks the row.
    q.bindAll(c.int32(0), c.int32(1));
    // An order that does not exist is answered with a null object.
    if (!q.step()) {
        c.setResultObject<TSiparisDipAyrinti>(nullptr);
        return;
    }
    TSiparisDipAyrinti footer;
    footer.SizinMesaj = q.text(0);
    footer.Durumu = q.text(1);
    footer.Veren = q.text(2);
    footer.Kargo = q.text(3);
    footer.BizimMesaj = q.text(4);
    footer.TeslimCinsi = q.text(5);
    footer.KargoCinsi = q.text(6);
    // For other callers SaticiNotu keeps its default value.
    if (caller.readsSellerNotes())
        footer.SaticiNotu = q.text(7);
    c.setResultObject(&footer);
}

// Lists the customer's order lines, newest order first. A stokno of 0 lists every stock item; any
// other value keeps only that item.
void tumSiparislerVer(MethodContext &ctx, ServerCall &c)
{
    Caller::of(ctx.store.db(), c).requireCustomer(ctx.store.db(), c.int32(0));
    const ResultColumns &columns = OrderLineColumns::balance();
    StoreStatement q = ctx.store.db().prepare("SELECT " + columns.selectList()
                                               + " FROM siparis_satiri WHERE CARINO = ?1 AND (?2 = 0 OR STOKNO = ?2)"
                                                 " ORDER BY IDNO DESC, STOKHAR_NO");
    q.bindAll(c.int32(0), c.int32(1));
    c.setResultSet(columns.read(q));
}

// The table name is joined into the SQL as given. The callers below pass fixed names, and rows
// come back in sira order, then by id.
void listChoices(MethodContext &ctx, ServerCall &c, const char *table)
{
    StoreStatement q = ctx.store.db().prepare("SELECT " + choiceColumns().selectList() + " FROM " + table
                                               + " ORDER BY sira, id");
    c.setResultSet(choiceColumns().read(q));
}

} // namespace

// Every handler holds `ctx` by reference, so `ctx` must outlive the registry.
void addOrderMethods(MethodRegistry &registry, MethodContext &ctx)
{
    // Positions 0 to 7 match siparisKaydet's reads: the login record, then carino, teslim, kargo,
    // the note, position 6 for the firm and position 7 for the key.
    registry.add(QStringLiteral("SiparisKaydet"),
                 {inParam("BB", VT::Object), inParam("_carino", VT::Int32), inParam("_teslim", VT::Int32),
                  inParam("_kargo", VT::Int32), inParam("_aciklama", VT::Text), inParam("_verenid", VT::Int32),
                  inParam("_kargoyeni", VT::Int32), inParam("_anahtar", VT::Text)},
                 VT::Bool, [&ctx](ServerCall &c) { siparisKaydet(ctx, c); });
    registry.add(QStringLiteral("TeslimVer"), {}, VT::ResultSet,
                 [&ctx](ServerCall &c) { listChoices(ctx, c, "teslim"); });
    registry.add(QStringLiteral("KargoVer"), {}, VT::ResultSet,
                 [&ctx](ServerCall &c) { listChoices(ctx, c, "kargo_turu"); });
    // gn is the cargo type's id, and the firms of that type come back sorted by name.
    registry.add(QStringLiteral("KargolarVer"), {inParam("gn", VT::Int32)}, VT::ResultSet, [&ctx](ServerCall &c) {
        StoreStatement q = ctx.store.db().prepare("SELECT " + cargoCompanyColumns().selectList()
                                                   + " FROM kargo_firma WHERE turid = ? ORDER BY adi");
        q.bind(1, c.int32(0));
        c.setResultSet(cargoCompanyColumns().read(q));
    });
    registry.add(QStringLiteral("OncekiSiparisler2"), {inParam("carino", VT::Int32)}, VT::ResultSet,
                 [&ctx](ServerCall &c) { oncekiSiparisler2(ctx, c); });
    registry.add(QStringLiteral("SiparisAyrintisi"), {inParam("carino", VT::Int32), inParam("idnosu", VT::Int32)},
                 VT::ResultSet, [&ctx](ServerCall &c) { siparisAyrintisi(ctx, c); });
    registry.add(QStringLiteral("SiparisAytintisiDip"), {inParam("carino", VT::Int32), inParam("siranosu", VT::Int32)},
                 VT::Object, [&ctx](ServerCall &c) { siparisAytintisiDip(ctx, c); });
    registry.add(QStringLiteral("TumSiparislerVer"), {inParam("carino", VT::Int32), inParam("stokno", VT::Int32)},
                 VT::ResultSet, [&ctx](ServerCall &c) { tumSiparislerVer(ctx, c); });
}
