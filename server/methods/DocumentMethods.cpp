// Published documents and the customer reports.

#include "Caller.h"
#include "Checks.h"
#include "CustomerReports.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "ResultColumns.h"
#include "ServerCall.h"
#include "StoreDb.h"
#include "Store.h"

namespace {
using namespace ColumnType;
using VT = ValueType;

// Each entry pairs a result column name and type with the SQL expression that fills it. BOYUT is
// computed by the database as the length of the stored content, so the listing reports sizes
// without returning any file bytes.
const ResultColumns &fileColumns()
{
    // Built once on the first call and reused. DosyaListesi takes both its select list and its
    // reader from this one object, so the column order and the read order stay in step.
    static const ResultColumns columns{{"SIRANO", I, "sirano"},
                                       {"ACIKLAMA", T, "aciklama"},
                                       {"DOSYAYOL", T, "dosyaadi"},
                                       {"TARIH", DT, "tarih"},
                                       {"BOYUT", I, "length(icerik)"}};
    return columns;
}

// Looks up one document by the number in position 0 and answers with its size in position 1, its
// file name in position 2 and its bytes as the stream. An unknown number fails the call with a
// message that repeats the number.
void belgeIndir2(MethodContext &ctx, ServerCall &c)
{
    // The login record may be missing: documents are public to every signed-in workstation.
    c.object<TSonucBilgisi>(3);
    StoreStatement q = ctx.store.db().prepare("SELECT dosyaadi, icerik FROM dosya WHERE sirano = ?");
    q.bind(1, c.int32(0));
    if (!q.step())
        Checks::fail(QStringLiteral("Belge bulunamadı (%1)").arg(c.int32(0)));
    // The size sent in position 1 is taken from this same byte array, so it always equals the
    // length of the stream.
    const QByteArray content = q.blob(1);
    c.setOut(1, Value::int64(content.size()));
    c.setOut(2, Value::text(q.text(0)));
    c.setStream(content);
}

// Fills a CustomerReports::Request from the call's positions and decides whether this caller may
// have it. It then renders the report as a PDF and returns the byte count in position 7 and the
// bytes as the stream.
void raporGetir(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    CustomerReports::Request r;
    r.report = c.int32(0); // the section (position 1) always repeats the report number
    r.userId = caller.userId; // the report names who asked: the session's user
    r.carino = c.int32(3);
    r.salesRep = c.text(4);
    r.from = Checks::date(c.real(5), QStringLiteral("Başlangıç tarihi"));
    r.to = Checks::date(c.real(6), QStringLiteral("Bitiş tarihi"));
    // A nonzero customer must be one the caller may reach. Customer 0 is allowed only to a type 1
    // caller whose representative number exists in satici, or to a caller that may set prices.
    if (r.carino != 0) {
        caller.requireCustomer(db, r.carino);
    } else if (caller.type == 1) {
        // Customer 0 lists every customer's receivables: a representative sees his own, chosen by
        // his number (another may have the same name); the report shows his name.
        StoreStatement rep = db.cached("SELECT adi FROM satici WHERE saticino = ?");
        rep.bind(1, caller.salesRep);
        // When the number is 0 or below, the lookup never steps and the caller is refused. For
        // example, salesRep 0 is refused before the database is read.
        if (caller.salesRep <= 0 || !rep.step())
            caller.refuse(QStringLiteral("tüm carilerin alacak raporu"));
        // The stored name replaces whatever text the client sent in position 4, and the number
        // travels with it.
        r.salesRep = rep.text(0);
        r.salesRepNo = caller.salesRep;
    } else if (!caller.maySetPrices()) {
        caller.refuse(QStringLiteral("tüm carilerin alacak raporu"));
    }
    const QByteArray pdf = CustomerReports::render(db, r);
    c.setOut(7, Value::int64(pdf.size()));
    c.setStream(pdf);
}

} // namespace

// Registers DosyaListesi, BelgeIndir2 and RaporGetir. Each handler holds `ctx` by reference, so
// `ctx` must outlive the registry.
void addDocumentMethods(MethodRegistry &registry, MethodContext &ctx)
{
    registry.add(QStringLiteral("DosyaListesi"), {}, VT::ResultSet, [&ctx](ServerCall &c) {
        StoreStatement q = ctx.store.db().prepare("SELECT " + fileColumns().selectList() + " FROM dosya ORDER BY sirano");
        c.setResultSet(fileColumns().read(q));
    });
    // The parameter positions here are the ones belgeIndir2 reads and writes: 0 sirano, 1 size, 2
    // adi, 3 bilgi.
    registry.add(QStringLiteral("BelgeIndir2"),
                 {inParam("sirano", VT::Int32), outParam("size", VT::Int64), outParam("adi", VT::Text),
                  inParam("bilgi", VT::Object)},
                 VT::Stream, [&ctx](ServerCall &c) { belgeIndir2(ctx, c); });
    // Positions 0 to 7 match raporGetir's reads: 0 raporno, 3 carino, 4 saticiadi, 5 and 6 the
    // dates, and 7 the size it writes back.
    registry.add(QStringLiteral("RaporGetir"),
                 {inParam("raporno", VT::Int32), inParam("bolum", VT::Int32), inParam("idno", VT::Int32),
                  inParam("carino", VT::Int32), inParam("saticiadi", VT::Text), inParam("tarih1", VT::Date),
                  inParam("tarih2", VT::Date), outParam("size", VT::Int64)},
                 VT::Stream, [&ctx](ServerCall &c) { raporGetir(ctx, c); });
}
