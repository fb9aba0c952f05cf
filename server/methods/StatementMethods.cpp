// The account statement and the documents behind its rows: invoices, collections and
// virtual-POS receipts.

#include "Caller.h"
#include "Checks.h"
#include "Formats.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "PdfReport.h"
#include "ResultColumns.h"
#include "ServerCall.h"
#include "StoreDb.h"
#include "Store.h"

namespace {
using namespace ColumnType;
using VT = ValueType;

// The rows come from the cari_ekstre view, so no column has an expression and each is selected by
// its own name.
const ResultColumns &statementColumns()
{
    static const ResultColumns columns{{"CARINO", I}, {"TARIH", DT}, {"TURADI", T}, {"EVRAK", T},
                                       {"BORC", D},   {"ALACAK", D}, {"KUR", T},    {"BAKIYE", D},
                                       {"D", T},      {"IDNO", I},   {"ACIKLAMA", T}};
    return columns;
}

// Lines of one invoice: f the invoice, l its lines, s the item, c the customer and o, by a left
// join, the order it came from. Without an order SIPARISTIPI is 0 and SIPARISEVRAKNO empty; order
// 42 gives SP000042. The net unit price divides NET by MIKTAR only for a positive quantity and is
// 0.0 otherwise; IRSALIYETIPINO is 2 for a return (f.iade not 0), else 1.
const ResultColumns &invoiceLineColumns()
{
    static const ResultColumns columns{
        {"OEMNO", T, "s.oemno"},
        {"STOKADI", T, "s.adi"},
        {"FINISHKOD", T, "s.finishkod"},
        {"MARKA", T, "s.marka"},
        {"MODEL", T, "s.model"},
        {"ANAGRUP", T, "s.anagrup"},
        {"OZELKOD", T, "s.ozelkod"},
        {"BIRIM", T, "s.birim"},
        {"BARKOD", T, "s.barkod"},
        {"STOKHAR_HAREKETTARIHI", DT, "f.tarih"},
        {"STOKHAR_HAREKETTIPI2", T, "f.turadi"},
        {"EVRAKNO", T, "f.evrakno"},
        {"STOKHAR_MIKTAR", D, "l.MIKTAR"},
        {"STOKHAR_TLBIRIMFIYATI", D, "l.BIRIMFIYAT"},
        {"STOKHAR_TLVERGI", D, "l.VERGI"},
        {"STOKHAR_TLTUTAR", D, "l.TUTAR"},
        {"STOKHAR_INDIRIM1", D, "l.INDIRIM1"},
        {"STOKHAR_INDIRIM2", D, "l.INDIRIM2"},
        {"STOKHAR_INDIRIM3", D, "0.0"},
        {"STOKHAR_INDIRIM4", D, "0.0"},
        {"STOKHAR_INDIRIM5", D, "0.0"},
        {"STOKHAR_INDIRIM6", D, "0.0"},
        {"STOKHAR_INDIRIM7", D, "0.0"},
        {"STOKHAR_INDIRIM8", D, "0.0"},
        {"STOKHAR_DOVIZBIRIMFIYATI", D, "0.0"},
        {"STOKHAR_DOVIZVERGI", D, "0.0"},
        {"STOKHAR_DOVIZTUTAR", D, "0.0"},
        {"IRSALIYEEVRAKNO", T, "f.irsaliyeno"},
        {"STOKHAR_IRSTARIHI", DT, "f.irsaliyetarihi"},
        {"KDV", D, "l.KDV"},
        {"STOKHAR_PARTI", T, "''"},
        {"STOKHAR_BEDEN", T, "''"},
        {"STOKHAR_RENK", T, "''"},
        {"SATIRACIKLMASI", T, "l.ACIKLAMA"},
        {"STOKHAR_TOPLAMINDIRIM", D, "l.INDIRIM"},
        {"STOKHAR_MASRAF1", D, "0.0"},
        {"STOKHAR_MASRAF2", D, "0.0"},
        {"STOKHAR_TOPLAMMASRAF", D, "0.0"},
        {"STOKHAR_DOVIZTOPLAMINDIRIM", D, "0.0"},
        {"STOKHAR_DOVIZTOPLAMMASRAF", D, "0.0"},
        {"STOKHAR_SAAT", T, "f.saat"},
        {"STOKHAR_NETTLBIRIMFIYATI", D, "CASE WHEN l.MIKTAR > 0 THEN YUVARLA(l.NET / l.MIKTAR) ELSE 0.0 END"},
        {"STOKHAR_NETDOVIZBIRIMFIYATI", D, "0.0"},
        {"STOKHAR_NETTLTUTAR", D, "l.NET"},
        {"STOKHAR_NETDOVIZTUTAR", D, "0.0"},
        {"STOKHAR_KURTL", D, "1.0"},
        {"STOKHAR_VADE", I, "f.vade"},
        {"SIPARISTIPI", I, "CASE WHEN o.idno IS NULL THEN 0 ELSE 1 END"},
        {"SIPARISEVRAKNO", T, "CASE WHEN o.idno IS NULL THEN '' ELSE 'SP' || printf('%06d', o.idno) END"},
        {"SIPARISTARIHI", DT, "o.tarih"},
        {"IRSALIYETIPINO", I, "CASE WHEN f.iade <> 0 THEN 2 ELSE 1 END"},
        {"IRSALIYETIP2", T, "CASE WHEN f.iade <> 0 THEN 'İade İrsaliyesi' ELSE 'Satış İrsaliyesi' END"},
        {"STOKCARIKOD", T, "c.carikod"},
        {"SUBE_NO", I, "0"},
        {"STOKHAR_CARINO", I, "f.carino"},
        {"KUR_KURSIMGE", T, "'TL'"},
        {"SATICIADI", T, "f.saticiadi"},
        {"URETICIKODU", T, "s.ureticikodu"},
        {"DPKOD", T, "s.dpkod"},
        {"ENADI", T, "s.digeradi"},
        {"PKOD", T, "s.pkod"},
        {"BELGENO", T, "f.evrakno"},
        {"IDNO", I, "f.idno"},
    };
    return columns;
}

// Totals are read by name from the fatura_toplami view.
const ResultColumns &invoiceTotalColumns()
{
    static const ResultColumns columns{{"TOPLAM", D}, {"TOPLAMINDIRIM", D}, {"MATRAH", D}, {"KDVTUTAR", D}, {"KDVDAHIL", D}};
    return columns;
}

// A collection's fields from h (tahsilat); the currency columns are fixed to TL, rate 1.0 and
// foreign amount 0.0.
const ResultColumns &collectionColumns()
{
    static const ResultColumns columns{
        {"Tarih", DT, "h.tarih"},     {"Türü", T, "h.turadi"},     {"Cins", T, "h.cins"},
        {"EvrakNo", T, "h.evrakno"},  {"Vade", DT, "h.vade"},       {"Tutar", D, "h.tutar"},
        {"Kur", T, "'TL'"},           {"KurTL", D, "1.0"},          {"Açıklama", T, "h.aciklama"},
        {"Döviz Tutar", D, "0.0"},    {"Ref", T, "h.ref"},          {"Saat", T, "h.saat"},
    };
    return columns;
}

// The owners of what the statement's rows point to, each selected for ?1 = its number.
constexpr const char *invoiceOwner = "SELECT carino FROM fatura WHERE idno = ?";
// Serves both Tahsilat and SanalposSiranoVer, whose argument is also a collection number.
constexpr const char *collectionOwner = "SELECT carino FROM tahsilat WHERE idno = ?";
// A receipt has no customer of its own; its owner is that of the collection it pays, found by the
// receipt's sirano.
constexpr const char *receiptOwner = "SELECT h.carino FROM sanalpos p JOIN tahsilat h ON h.idno = p.tahsilatidno WHERE p.sirano = ?";

// Refuses a call whose customer (at `position`) the caller may not act for.
void requireCustomerAt(MethodContext &ctx, const ServerCall &c, int position)
{
    // Reads the customer number from the call's argument at that position, so that parameter must
    // be an Int32.
    Caller::of(ctx.store.db(), c).requireCustomer(ctx.store.db(), c.int32(position));
}

// Refuses a call whose document (number at position 0) belongs to a customer the caller may
// not act for; an unknown number passes, and the method answers its own "nothing".
void requireOwnerAt(MethodContext &ctx, const ServerCall &c, const char *ownerSql)
{
    // The document number is always read from argument 0, so every method using this declares it
    // first.
    Caller::of(ctx.store.db(), c).requireOwner(ctx.store.db(), ownerSql, c.int32(0));
}

// Runs columns.selectList() over `from` and binds call arguments to ?1, ?2 and so on in order:
// positions {0, 1} binds argument 0 to the first ? and argument 1 to the second.
void resultSet(MethodContext &ctx, ServerCall &c, const ResultColumns &columns, const QByteArray &from,
               const QList<int> &positions)
{
    StoreStatement q = ctx.store.db().prepare("SELECT " + columns.selectList() + ' ' + from);
    // Only Int32 arguments are bound here.
    for (int i = 0; i < positions.size(); ++i)
        q.bind(i + 1, c.int32(positions.at(i)));
    // An empty result still answers with the column descriptions and no rows.
    c.setResultSet(columns.read(q));
}

// Renders the virtual-POS receipt of one sirano as a PDF; an unknown number fails the call.
QByteArray receipt(StoreDb &db, int sirano)
{
    // The report below reads this row by index, 0 for sirano through 12 for the description, so a
    // new column goes at the end or every later index shifts.
    StoreStatement q = db.prepare(
        "SELECT p.sirano, h.tarih, h.saat, c.carikod, c.cariadi, p.kartsahibi, p.kartno, p.banka, p.taksit,"
        " p.onaykodu, h.tutar, h.evrakno, h.aciklama FROM sanalpos p JOIN tahsilat h ON h.idno = p.tahsilatidno"
        " JOIN cari c ON c.carino = h.carino WHERE p.sirano = ?");
    q.bind(1, sirano);
    if (!q.step())
        Checks::fail(QStringLiteral("Sanal POS dekontu bulunamadı (%1)").arg(sirano));
    PdfReport report(QStringLiteral("Sanal POS Ödeme Dekontu"));
    report.setSubtitle(QStringLiteral("Dekont No: %1").arg(q.int32(0)));
    // Date and time are stored apart and joined with a space.
    report.addField(QStringLiteral("İşlem Tarihi"), Formats::date(q.real(1)) + QLatin1Char(' ') + q.text(2));
    report.addField(QStringLiteral("Cari Kodu"), q.text(3));
    report.addField(QStringLiteral("Cari Adı"), q.text(4));
    report.addField(QStringLiteral("Kart Sahibi"), q.text(5));
    report.addField(QStringLiteral("Kart No"), q.text(6));
    report.addField(QStringLiteral("Banka"), q.text(7));
    // 0 or 1 instalments print as a single payment; 3 prints as "3".
    report.addField(QStringLiteral("Taksit"), q.int32(8) <= 1 ? QStringLiteral("Tek Çekim") : QString::number(q.int32(8)));
    report.addField(QStringLiteral("Onay Kodu"), q.text(9));
    report.addField(QStringLiteral("Evrak No"), q.text(11));
    report.addField(QStringLiteral("Açıklama"), q.text(12));
    // The amount carries a fixed TL suffix, like the fixed TL columns above.
    report.addTotal(QStringLiteral("Tahsil Edilen Tutar:"), Formats::amount(q.real(10)) + QStringLiteral(" TL"));
    report.addNote(QStringLiteral("Bu dekont sanal POS üzerinden yapılan ödemenin bilgisi için düzenlenmiştir."));
    return report.render();
}

} // namespace

// Each handler runs its access check first and reads only after it, so a refused call touches no
// document data.
void addStatementMethods(MethodRegistry &registry, MethodContext &ctx)
{
    registry.add(QStringLiteral("CariEkstreVer"), {inParam("carino", VT::Int32)}, VT::ResultSet, [&ctx](ServerCall &c) {
        requireCustomerAt(ctx, c, 0);
        // Rows are ordered by date, then SIRA and IDNO, so rows of one day keep a stable order.
        resultSet(ctx, c, statementColumns(), "FROM cari_ekstre WHERE CARINO = ? ORDER BY TARIH, SIRA, IDNO", {0});
    });
    registry.add(QStringLiteral("FaturaGetir"), {inParam("carino", VT::Int32), inParam("idnosu", VT::Int32)},
                 VT::ResultSet, [&ctx](ServerCall &c) {
                     // Only the customer is checked; the invoice is then matched with f.carino =
                     // ?, so another customer's invoice number returns no rows instead of its
                     // lines.
                     requireCustomerAt(ctx, c, 0);
                     resultSet(ctx, c, invoiceLineColumns(),
                               "FROM fatura f JOIN fatura_satiri l ON l.IDNO = f.idno JOIN stok s ON s.stokno = l.STOKNO"
                               " JOIN cari c ON c.carino = f.carino LEFT JOIN siparis o ON o.idno = f.siparisidno"
                               " WHERE f.carino = ? AND f.idno = ? ORDER BY l.SATIRNO",
                               {0, 1});
                 });
    registry.add(QStringLiteral("FaturaAltGetir"), {inParam("idnosu", VT::Int32)}, VT::ResultSet,
                 [&ctx](ServerCall &c) {
                     requireOwnerAt(ctx, c, invoiceOwner);
                     // The view is filtered by IDNO only, so the ownership check on the invoice is
                     // what keeps other customers' totals out.
                     resultSet(ctx, c, invoiceTotalColumns(), "FROM fatura_toplami WHERE IDNO = ?", {0});
                 });
    registry.add(QStringLiteral("Tahsilat"), {inParam("idnosu", VT::Int32)}, VT::ResultSet,
                 [&ctx](ServerCall &c) {
                     requireOwnerAt(ctx, c, collectionOwner);
                     resultSet(ctx, c, collectionColumns(), "FROM tahsilat h WHERE h.idno = ?", {0});
                 });
    registry.add(QStringLiteral("SanalposSiranoVer"), {inParam("idnosu", VT::Int32)}, VT::Int32, [&ctx](ServerCall &c) {
        // The argument is a collection number, so the collection's owner is checked, not the
        // receipt's.
        requireOwnerAt(ctx, c, collectionOwner);
        StoreStatement q = ctx.store.db().cached("SELECT sirano FROM sanalpos WHERE tahsilatidno = ?");
        q.bind(1, c.int32(0));
        // 0 when the collection has no virtual-POS receipt.
        c.setResult(Value::int32(q.step() ? q.int32(0) : 0));
    });
    registry.add(QStringLiteral("SAnalPosPdfVer"), {inParam("sirano", VT::Int32), outParam("boy", VT::Int64)},
                 VT::Stream, [&ctx](ServerCall &c) {
                     requireOwnerAt(ctx, c, receiptOwner);
                     // receipt() fails the call itself when the sirano has no receipt.
                     const QByteArray pdf = receipt(ctx.store.db(), c.int32(0));
                     // The PDF's size goes out as the boy parameter alongside the byte stream.
                     c.setOut(1, Value::int64(pdf.size()));
                     c.setStream(pdf);
                 });
}
