// Notices: scrolling text, banner, tab badge counts, opening adverts and announcements.

#include "BannerAnimation.h"
#include "Caller.h"
#include "Checks.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "ResultColumns.h"
#include "ServerCall.h"
#include "StoreDb.h"
#include "Store.h"
#include "TransferRecords.h"

namespace {
using namespace ColumnType;
using VT = ValueType;

// Answers all the badge counts in one row, one subquery per column. ?1 is the customer number,
// used by both SEPET and BAKIYE, so a single bind fills both. BAKIYE counts that customer's order
// lines that still have an open balance.
const ResultColumns &badgeColumns()
{
    static const ResultColumns columns{
        {"SEPET", I, "(SELECT COUNT(*) FROM sepet WHERE carino = ?1)"},
        {"YENISTOK", I, "(SELECT COUNT(*) FROM stok WHERE yeni = 1)"},
        {"KAMPANYALI", I, "(SELECT COUNT(*) FROM stok WHERE kampanya > 0)"},
        {"DUYURU", I, "(SELECT COUNT(*) FROM acilis_ekrani WHERE tur = 2)"},
        {"BAKIYE", D, "(SELECT CAST(COUNT(*) AS DOUBLE PRECISION) FROM siparis_satir l JOIN siparis o ON o.idno = l.idno"
                      " WHERE o.carino = ?1 AND l.bakiye > 0)"},
    };
    return columns;
}

// Reads the current row of a statement built from screenColumns, in its order: sirano, baslik,
// arama, resim. The picture bytes travel as uppercase hex text; for example, bytes 0x1f 0xab
// become "1FAB".
std::shared_ptr<TAcilisEkran> screenFrom(const StoreStatement &q)
{
    auto screen = std::make_shared<TAcilisEkran>();
    screen->SiraNo = q.int32(0);
    screen->Baslik = q.text(1);
    screen->Arama = q.text(2);
    screen->Resim = QString::fromLatin1(q.blob(3).toHex().toUpper());
    return screen;
}

// The only unnamed parameter is the tur value. The advert methods bind 1, while AcilisEkranlarVer2
// binds 2, the same tur the DUYURU badge counts. Screens with equal sira fall back to sirano
// order.
constexpr const char *screenColumns = "SELECT sirano, baslik, arama, resim FROM acilis_ekrani WHERE tur = ? ORDER BY sira, sirano";

// Returns an empty string when the settings table has no 'banner' row.
QString bannerLines(StoreDb &db)
{
    StoreStatement q = db.cached("SELECT deger FROM ayar WHERE anahtar = 'banner'");
    return q.step() ? q.text(0) : QString();
}

} // namespace

void addNoticeMethods(MethodRegistry &registry, MethodContext &ctx)
{
    // Joins the texts in sira order with an HTML bullet between them. When there are no rows, the
    // result is empty text.
    registry.add(QStringLiteral("KayanYaziGetir"), {}, VT::Text, [&ctx](ServerCall &c) {
        StoreStatement q = ctx.store.db().cached("SELECT metin FROM kayan_yazi ORDER BY sira, sirano");
        QStringList items;
        while (q.step())
            items.append(q.text(0));
        c.setResult(Value::text(items.join(QStringLiteral(" &nbsp;&nbsp;&bull;&nbsp;&nbsp; "))));
    });
    registry.add(QStringLiteral("BannerResimVer"), {outParam("size", VT::Int64)}, VT::Stream, [&ctx](ServerCall &c) {
        // Each newline starts a banner line and blank lines are dropped; for example, "A\n\nB"
        // gives two lines.
        QStringList lines = bannerLines(ctx.store.db()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Applies when the setting is missing or holds only blank lines, so the GIF always carries
        // some text.
        if (lines.isEmpty())
            lines << QStringLiteral("PARVELA OTO YEDEK PARÇA");
        const QByteArray gif = BannerAnimation::gif(lines);
        c.setOut(0, Value::int64(gif.size()));
        c.setStream(gif);
    });
    registry.add(QStringLiteral("BalonGetir"), {inParam("bil", VT::Object)}, VT::ResultSet, [&ctx](ServerCall &c) {
        // The login record in position 0 and the caller together give the customer number bound as
        // ?1 below.
        const TSonucBilgisi record = Checks::login(c, 0);
        StoreDb &db = ctx.store.db();
        const Caller caller = Caller::of(db, c);
        const int carino = caller.customerOrNone(db, record);
        // There is no FROM clause, so the statement yields exactly one row built from the
        // subqueries.
        StoreStatement q = db.prepare("SELECT " + badgeColumns().selectList());
        q.bind(1, carino);
        c.setResultSet(badgeColumns().read(q));
    });
    registry.add(QStringLiteral("AcilisReklamAdet"), {}, VT::Int32, [&ctx](ServerCall &c) {
        // Counts the tur 1 adverts, which tells the client how many positions AcilisREklamVer can
        // answer.
        c.setResult(Value::int32(int(ctx.store.db().scalarInt("SELECT COUNT(*) FROM acilis_ekrani WHERE tur = 1"))));
    });
    // `sira` counts from 0; past the end there is no advert.
    registry.add(QStringLiteral("AcilisREklamVer"), {inParam("sira", VT::Int32)}, VT::Object, [&ctx](ServerCall &c) {
        // LIMIT 1 OFFSET picks the advert at that position in screenColumns order; for example,
        // sira 2 gives the third advert.
        StoreStatement q = ctx.store.db().prepare(QByteArray(screenColumns) + " LIMIT 1 OFFSET ?2");
        q.bind(1, 1).bind(2, c.int32(0));
        // A negative position is answered with a null object, the same answer as a position past
        // the end.
        if (c.int32(0) < 0 || !q.step()) {
            c.setResultObject<TAcilisEkran>(nullptr);
            return;
        }
        c.setResultObject(screenFrom(q).get());
    });
    registry.add(QStringLiteral("AcilisEkranlarVer2"), {}, VT::Object, [&ctx](ServerCall &c) {
        StoreStatement q = ctx.store.db().prepare(screenColumns);
        q.bind(1, 2);
        // The holder lives on this stack frame, and its address is handed to setResultObject
        // below.
        TAcilisEkranlariki holder;
        while (q.step())
            holder.Ekranlar.append(screenFrom(q));
        c.setResultObject(&holder);
    });
}
