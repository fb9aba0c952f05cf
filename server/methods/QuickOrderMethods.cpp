// Quick order: matching a list of part codes, adding many basket lines at once, and ordering
// an earlier order again.
//
// Matching. A code compares in its SearchText::code form against the item's barcodes, own code,
// OEM numbers and producer's code (the stok_kod index). TAM is 1 when the code as typed (folded
// only) is one of the item's codes, 0 when it needs the normalisation. A code that equals no
// item's code and has five characters or more also finds the items with a code that starts
// with it (TAM 0, the nearest codes first, so a typed "1K0698151" offers "1K0698151A" and
// "1K0698151B"); prefixes are never mixed with equal codes. Items no longer sold are returned
// too, with SATISTA 0, so a client can say so; adding refuses them.

#include "BasketLine.h"
#include "BasketLineList.h"
#include "Caller.h"
#include "Checks.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "ResultColumns.h"
#include "SearchText.h"
#include "ServerCall.h"
#include "StoreDb.h"
#include "StockPricing.h"
#include "Store.h"
#include "Transaction.h"

#include <QMap>

namespace {
using namespace ColumnType;
using VT = ValueType;

constexpr int maxCodes = 1000;
constexpr int maxCandidates = 20; // per code
constexpr int maxCodeLength = 64; // longer "codes" are no part's code: no candidate
constexpr int minPrefixLength = 5;
static_assert(BasketLineList::maxQuantity == Checks::maxQuantity, "bulk lines take the quantities SepetEkle takes");

// ?2 to ?4 are the code's line, TAM and field caption; ?5 the item (StockPricing numbering).
const ResultColumns &matchColumns()
{
    static const ResultColumns columns{
        {"SIRA", I, "?2"},
        {"TAM", I, "?3"},
        {"ESLESEN", T, "?4"},
        {"SATISTA", I, "q.satista"},
        {"STOK_STOKNO", I, "q.stokno"},
        {"BARKOD", T, "q.barkod"},
        {"FINISHKOD", T, "q.finishkod"},
        {"ADI", T, "q.adi"},
        {"MARKA", T, "q.marka"},
        {"BIRIM", T, "q.birim"},
        {"DURUM", I, "q.durum"},
        {"KDV", I, "q.kdv"},
        {"FIYAT", D, "q.fiyat"},
        {"INDIRIM", D, "q.ind"},
        {"NETFIYAT", D, StockPricing::netPrice},
        {"KDVDAHIL", D, StockPricing::vatIncluded},
    };
    return columns;
}

// The caption of a stok_kod field, as the matching list shows it.
QString fieldCaption(int alan)
{
    switch (alan) {
    case 1: return QStringLiteral("Barkod");
    case 2: return QStringLiteral("Kod");
    case 3: return QStringLiteral("Oem No");
    default: return QStringLiteral("Üretici Kod");
    }
}

struct Candidate
{
    int stokno;
    int alan;
    bool exact;
};

// Items whose codes start with `code` (no item has it whole), nearest codes first, then by item.
QList<Candidate> prefixCandidates(StoreDb &db, const QString &code)
{
    if (code.size() < minPrefixLength || code.back().unicode() == 0xFFFF)
        return {};
    QString after = code;
    after.back() = QChar(char16_t(code.back().unicode() + 1));
    StoreStatement q = db.cached("SELECT stokno, alan FROM stok_kod WHERE kod > ?1 AND kod < ?2 ORDER BY kod LIMIT ?3");
    q.bindAll(code, after, 2 * maxCandidates);
    QMap<int, int> items; // stokno -> field of its nearest code
    while (items.size() < maxCandidates && q.step())
        if (!items.contains(q.int32(0)))
            items.insert(q.int32(0), q.int32(1));
    QList<Candidate> found;
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        found.append({it.key(), it.value(), false});
    return found;
}

// The candidates of one typed code, exact ones first, then by item; at most maxCandidates.
QList<Candidate> candidates(StoreDb &db, const QString &typed)
{
    const QString code = SearchText::code(typed);
    if (code.isEmpty() || typed.size() > maxCodeLength)
        return {};
    // Per item its best field: one whose code is the typed text (r below 10) before the others.
    StoreStatement q = db.cached("SELECT stokno, r FROM (SELECT stokno,"
                                 " MIN(CASE WHEN katli = ?2 THEN alan ELSE alan + 10 END) AS r"
                                 " FROM stok_kod WHERE kod = ?1 GROUP BY stokno) b ORDER BY r >= 10, stokno LIMIT ?3");
    q.bindAll(code, SearchText::fold(typed), maxCandidates);
    QList<Candidate> found;
    while (q.step())
        found.append({q.int32(0), q.int32(1) % 10, q.int32(1) < 10});
    return found.isEmpty() ? prefixCandidates(db, code) : found;
}

void kodlariEslestir(MethodContext &ctx, ServerCall &c)
{
    Checks::login(c, 0);
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    const int carino = c.int32(1);
    // A representative who has not chosen a customer yet sees list prices, as in the stock search.
    if (carino != 0 || (caller.type != 1 && caller.type != 2))
        caller.requireCustomer(db, carino);
    const double discount = StockPricing::customerDiscount(db, carino);

    QStringList codes = c.text(2).split(QLatin1Char('\n'));
    if (codes.size() > 1 && codes.last().isEmpty())
        codes.removeLast(); // a final line end
    if (codes.size() > maxCodes)
        Checks::fail(QStringLiteral("Bir seferde en çok %1 kod eşleştirilebilir (%2 kod gönderildi)")
                         .arg(maxCodes)
                         .arg(codes.size()));

    const ResultColumns &columns = matchColumns();
    StoreStatement item = StockPricing::query(db, columns, "s.stokno = ?5", "");
    RowBatchWriter rows(columns.descs());
    for (int line = 0; line < codes.size(); ++line) {
        for (const Candidate &candidate : candidates(db, codes.at(line).trimmed())) {
            item.reset();
            item.bind(1, discount).bind(2, line).bind(3, candidate.exact ? 1 : 0);
            item.bind(4, fieldCaption(candidate.alan)).bind(5, candidate.stokno);
            columns.readInto(rows, item);
        }
    }
    c.setResultSet(std::move(rows));
}

// All lines or none, at the price list's prices whoever calls (the same rule as SepetEkle for
// a caller who may not set prices).
void sepeteTopluEkle(MethodContext &ctx, ServerCall &c)
{
    Checks::login(c, 0);
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    const int carino = c.int32(1);
    caller.requireCustomer(db, carino);
    const BasketLineList list = BasketLineList::parse(c.text(2));
    if (!list.error.isEmpty())
        Checks::fail(list.error);

    Transaction tx(db, WriteScope::customer(carino));
    for (const BasketLineList::Line &line : list.lines) {
        StoreStatement item = db.cached("SELECT satista, kampanya FROM stok WHERE stokno = ?");
        item.bind(1, line.stokno);
        if (!item.step())
            Checks::fail(QStringLiteral("Satır %1: stok bulunamadı (stok no %2)").arg(line.number).arg(line.stokno));
        if (item.int32(0) != 1)
            Checks::fail(QStringLiteral("Satır %1: stok no %2 satıştan kalktı").arg(line.number).arg(line.stokno));
        const int campaign = item.int32(1);
        const auto [price, discount] = StockPricing::listPrice(db, line.stokno, carino);
        BasketLine{carino, line.stokno, line.miktar, price, discount, caller.userId, campaign}.insert(db);
    }
    tx.commit();
    c.setResult(Value::int32(int(list.lines.size())));
}

// ?1 the order, ?2 the reason given for an item no longer sold.
const ResultColumns &reorderColumns()
{
    static const ResultColumns columns{
        {"STOK_STOKNO", I, "l.stokno"},
        {"BARKOD", T, "l.barkod"},
        {"STOKADI", T, "l.stokadi"},
        {"MIKTAR", D, "l.miktar"},
        {"EKLENDI", I, "CASE WHEN s.satista = 1 THEN 1 ELSE 0 END"},
        {"NEDEN", T, "CASE WHEN s.satista = 1 THEN '' ELSE ?2 END"},
    };
    return columns;
}

// The order's lines go into its customer's basket at today's prices, in one transaction; the
// answer lists every line of the order with what became of it. An order that does not exist
// and one of a customer the caller may not act for get the same answer.
void siparisTekrarla(MethodContext &ctx, ServerCall &c)
{
    Checks::login(c, 0);
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    const int idno = c.int32(1);
    StoreStatement owner = db.cached("SELECT carino FROM siparis WHERE idno = ?");
    owner.bind(1, idno);
    const int carino = owner.step() ? owner.int32(0) : 0;
    owner.reset();
    const bool allowed = carino != 0 && caller.mayActFor(db, carino);
    if (carino != 0 && !allowed)
        caller.logRefusal(QStringLiteral("sipariş no %1").arg(idno));
    if (!allowed)
        Checks::fail(QStringLiteral("Sipariş bulunamadı (sipariş no %1)").arg(idno));

    struct Line
    {
        int stokno;
        double miktar;
        int campaign;
    };
    QList<Line> lines;
    Transaction tx(db, WriteScope::customer(carino));
    {
        StoreStatement q = db.cached("SELECT l.stokno, l.miktar, s.kampanya FROM siparis_satir l"
                                      " JOIN stok s ON s.stokno = l.stokno WHERE l.idno = ? AND s.satista = 1"
                                      " ORDER BY l.sirano");
        q.bind(1, idno);
        while (q.step())
            lines.append({q.int32(0), q.real(1), q.int32(2)});
    }
    for (const Line &line : lines) {
        const auto [price, discount] = StockPricing::listPrice(db, line.stokno, carino);
        BasketLine{carino, line.stokno, line.miktar, price, discount, caller.userId, line.campaign}.insert(db);
    }
    StoreStatement q = db.prepare("SELECT " + reorderColumns().selectList()
                                   + " FROM siparis_satir l JOIN stok s ON s.stokno = l.stokno WHERE l.idno = ?1"
                                     " ORDER BY l.sirano");
    q.bind(1, idno).bind(2, QStringLiteral("Satıştan kalktı"));
    RowBatchWriter rows = reorderColumns().read(q);
    tx.commit();
    c.setResultSet(std::move(rows));
}

} // namespace

void addQuickOrderMethods(MethodRegistry &registry, MethodContext &ctx)
{
    registry.add(QStringLiteral("KodlariEslestir"),
                 {inParam("bilgi", VT::Object), inParam("carino", VT::Int32), inParam("kodlar", VT::Text)},
                 VT::ResultSet, [&ctx](ServerCall &c) { kodlariEslestir(ctx, c); });
    registry.allowListText(QStringLiteral("KodlariEslestir"));
    registry.add(QStringLiteral("SepeteTopluEkle"),
                 {inParam("bilgi", VT::Object), inParam("carino", VT::Int32), inParam("satirlar", VT::Text)},
                 VT::Int32, [&ctx](ServerCall &c) { sepeteTopluEkle(ctx, c); });
    registry.allowListText(QStringLiteral("SepeteTopluEkle"));
    registry.add(QStringLiteral("SiparisTekrarla"), {inParam("bilgi", VT::Object), inParam("idno", VT::Int32)},
                 VT::ResultSet, [&ctx](ServerCall &c) { siparisTekrarla(ctx, c); });
}
