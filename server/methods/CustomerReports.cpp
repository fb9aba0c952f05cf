/*
 * Builds the customer PDF reports. render picks summary, receivables or salesTable by report
 * number. Each of these queries the store, feeds fields, columns, rows and totals into one
 * PdfReport, and returns its rendered bytes. Day counts become half-open ranges by flooring and
 * adding one day, so a last day is included whole, whatever its time part. Running sums pass
 * through Yuvarla after every addition.
 */
#include "CustomerReports.h"

#include "AccountFigures.h"
#include "Checks.h"
#include "Formats.h"
#include "PdfReport.h"
#include "StoreDb.h"
#include "identity/AmountFormat.h"

#include <cmath>

namespace {

using Column = PdfReport::Column;

QString userName(StoreDb &db, int userId)
{
    StoreStatement q = db.cached("SELECT adi FROM kullanici WHERE sirano = ?");
    q.bind(1, userId);
    // An unknown user gives an empty name, and preparedBy then leaves out the "Hazırlayan" part.
    return q.step() ? q.text(0) : QString();
}

QString preparedBy(StoreDb &db, int userId)
{
    const QString name = userName(db, userId);
    return name.isEmpty() ? QString() : QStringLiteral("Hazırlayan: %1").arg(name);
}

// Customer summary on one day: account data, statement of the last 90 days with its running
// balance, totals up to that day and what is overdue.
QByteArray summary(StoreDb &db, const CustomerReports::Request &r)
{
    StoreStatement c = db.prepare("SELECT c.carikod, c.cariadi, c.yetkili, c.adres1 || ' ' || c.adres2, c.ilce || '/' || c.il,"
                                   " c.vergidairesi || ' / ' || c.vergino, c.tel1, c.vade, c.indirim, COALESCE(s.adi, '')"
                                   " FROM cari c LEFT JOIN satici s ON s.saticino = c.saticino WHERE c.carino = ?");
    c.bind(1, r.carino);
    // A missing customer fails before any report is built.
    if (!c.step())
        Checks::fail(QStringLiteral("Cari bulunamadı (cari no %1)").arg(r.carino));
    PdfReport report(QStringLiteral("Cari Özeti"));
    report.setSubtitle(QStringLiteral("%1 tarihi itibarıyla   %2").arg(Formats::date(r.from), preparedBy(db, r.userId)));
    report.addField(QStringLiteral("Cari Kodu"), c.text(0));
    report.addField(QStringLiteral("Cari Adı"), c.text(1));
    report.addField(QStringLiteral("Yetkili"), c.text(2));
    report.addField(QStringLiteral("Adres"), c.text(3) + QStringLiteral("  ") + c.text(4));
    report.addField(QStringLiteral("Vergi D. / No"), c.text(5));
    report.addField(QStringLiteral("Telefon"), c.text(6));
    // A representative name sent with the request wins over the one stored for the customer; a
    // blank or space-only name falls back to the stored one.
    report.addField(QStringLiteral("Satıcı"), r.salesRep.trimmed().isEmpty() ? c.text(9) : r.salesRep);
    report.addField(QStringLiteral("Vade (Gün)"), QString::number(c.int32(7)));
    report.addField(QStringLiteral("İndirim %"), Formats::amount(c.real(8)));

    report.setColumns({{QStringLiteral("Tarih"), 2}, {QStringLiteral("Tür"), 3}, {QStringLiteral("Evrak No"), 3},
                       {QStringLiteral("Borç"), 2, true}, {QStringLiteral("Alacak"), 2, true},
                       {QStringLiteral("Bakiye"), 2, true}});
    // The first day after r.from: for 45000.75 it is 45001, so every entry on day 45000 is
    // included.
    const double dayEnd = std::floor(r.from) + 1;
    StoreStatement e = db.prepare("SELECT TARIH, TURADI, EVRAK, BORC, ALACAK FROM cari_ekstre"
                                   " WHERE CARINO = ? AND TARIH < ? ORDER BY TARIH, SIRA, IDNO");
    e.bind(1, r.carino).bind(2, dayEnd);
    double debit = 0, credit = 0, running = 0;
    // Totals and the running balance cover all history before dayEnd, so the balance is right, but
    // only the last 90 days are printed; with dayEnd 45001, rows dated 44911 or later show.
    while (e.step()) {
        debit = Yuvarla(debit + e.real(3));
        credit = Yuvarla(credit + e.real(4));
        running = Yuvarla(running + e.real(3) - e.real(4));
        if (e.real(0) >= dayEnd - 90)
            report.addRow({Formats::date(e.real(0)), e.text(1), e.text(2), Formats::amount(e.real(3)),
                           Formats::amount(e.real(4)), Formats::amount(running)});
    }
    report.addTotal(QStringLiteral("Toplam Borç:"), Formats::amount(debit));
    report.addTotal(QStringLiteral("Toplam Alacak:"), Formats::amount(credit));
    report.addTotal(QStringLiteral("Bakiye:"), Formats::amount(running));
    const auto overdue = AccountFigures::overdue(db, r.carino, dayEnd);
    report.addTotal(QStringLiteral("Vadesi Geçmiş:"), Formats::amount(overdue.amount));
    // Counts every order line of the customer with a positive bakiye, regardless of the report
    // day.
    StoreStatement open = db.prepare("SELECT COUNT(*), COALESCE(SUM(l.bakiye), 0) FROM siparis_satir l"
                                      " JOIN siparis o ON o.idno = l.idno WHERE o.carino = ? AND l.bakiye > 0");
    open.bind(1, r.carino);
    // An aggregate without GROUP BY yields exactly one row, so step needs no check; COALESCE makes
    // the sum 0 when there are no open lines.
    open.step();
    report.addNote(QStringLiteral("Açık sipariş bakiyesi: %1 satır, %2 adet. Son 90 günün hareketleri listelenmiştir.")
                       .arg(open.int32(0))
                       .arg(open.real(1)));
    return report.render();
}

// Receivables of every customer (of one representative, unless "."), with what is overdue.
QByteArray receivables(StoreDb &db, const CustomerReports::Request &r)
{
    const QString rep = r.salesRep.trimmed();
    const bool byNumber = r.salesRepNo > 0;
    // A positive representative number takes precedence over the name. With neither, or with ".",
    // every representative is listed.
    const bool everyone = !byNumber && (rep.isEmpty() || rep == QLatin1String("."));
    PdfReport report(QStringLiteral("Cari Toplu Alacak Vadeleri"));
    report.setSubtitle(QStringLiteral("%1 tarihi itibarıyla   %2   %3")
                           .arg(Formats::date(r.from), everyone ? QStringLiteral("Tüm satıcılar") : rep,
                                preparedBy(db, r.userId)));
    report.setColumns({{QStringLiteral("Cari Kodu"), 2}, {QStringLiteral("Cari Adı"), 5}, {QStringLiteral("Satıcı"), 3},
                       {QStringLiteral("Bakiye"), 2, true}, {QStringLiteral("Vadesi Geçmiş"), 2, true},
                       {QStringLiteral("Gün"), 1, true}});
    StoreStatement q = db.prepare("SELECT c.carino, c.carikod, c.cariadi, COALESCE(s.adi, ''), b.BAKIYE FROM cari c"
                                   " JOIN cari_bakiye b ON b.CARINO = c.carino LEFT JOIN satici s ON s.saticino = c.saticino"
                                   " WHERE b.BAKIYE > 0.005 AND (?1 <> 0 OR s.adi = ?2) AND (?3 = 0 OR c.saticino = ?3)"
                                   " ORDER BY b.BAKIYE DESC");
    // ?1 is 1 to drop the name filter (everyone, or filtering by number), ?2 is the trimmed name,
    // and ?3 is the number, where 0 drops that filter. For example, a name with number 0 binds ?1
    // = 0 and matches s.adi exactly. Balances of 0.005 or less are left out.
    q.bind(1, everyone || byNumber ? 1 : 0).bind(2, rep).bind(3, r.salesRepNo);
    const double dayEnd = std::floor(r.from) + 1;
    double total = 0, overdueTotal = 0;
    // Rows come largest balance first, and each one runs its own overdue query; the day column
    // stays blank when nothing is overdue.
    while (q.step()) {
        const auto overdue = AccountFigures::overdue(db, q.int32(0), dayEnd);
        total = Yuvarla(total + q.real(4));
        overdueTotal = Yuvarla(overdueTotal + overdue.amount);
        report.addRow({q.text(1), q.text(2), q.text(3), Formats::amount(q.real(4)), Formats::amount(overdue.amount),
                       overdue.amount > 0 ? QString::number(overdue.days) : QString()});
    }
    report.addTotal(QStringLiteral("Toplam Alacak:"), Formats::amount(total));
    report.addTotal(QStringLiteral("Vadesi Geçmiş:"), Formats::amount(overdueTotal));
    return report.render();
}

// "2024-03" as the report shows a month: "03.2024".
QString monthText(const QString &yearMonth)
{
    // Relies on a fixed layout: the month from the sixth character on, the year from the first
    // four.
    return yearMonth.mid(5) + QLatin1Char('.') + yearMonth.left(4);
}

// Sales, returns and collections of one customer by month and representative between two days.
QByteArray salesTable(StoreDb &db, const CustomerReports::Request &r)
{
    // Equal days are allowed and give a table for that single day.
    if (r.from > r.to)
        Checks::fail(QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz"));
    StoreStatement c = db.prepare("SELECT carikod, cariadi FROM cari WHERE carino = ?");
    c.bind(1, r.carino);
    if (!c.step())
        Checks::fail(QStringLiteral("Cari bulunamadı (cari no %1)").arg(r.carino));
    PdfReport report(QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    report.setSubtitle(QStringLiteral("%1 %2   %3 - %4   %5")
                           .arg(c.text(0), c.text(1), Formats::date(r.from), Formats::date(r.to), preparedBy(db, r.userId)));
    report.setColumns({{QStringLiteral("Ay"), 2}, {QStringLiteral("Satıcı"), 3}, {QStringLiteral("Fatura"), 1, true},
                       {QStringLiteral("Satış"), 2, true}, {QStringLiteral("İade"), 2, true},
                       {QStringLiteral("Tahsilat"), 2, true}, {QStringLiteral("Net"), 2, true}});
    // Invoices and collections are stacked with UNION ALL, then grouped by month and seller.
    // Collection rows carry an empty seller, so they form their own group in each month, shown as
    // "-". A 'Tediye' entry counts as a negative collection.
    StoreStatement q = db.prepare(
        "WITH h AS ("
        " SELECT AY(f.tarih) AS ay, f.saticiadi AS satici, 1 AS fatura,"
        "  CASE WHEN f.iade <> 0 THEN 0 ELSE t.KDVDAHIL END AS satis, CASE WHEN f.iade <> 0 THEN t.KDVDAHIL ELSE 0 END AS iade,"
        "  0 AS tahsilat FROM fatura f JOIN fatura_toplami t ON t.IDNO = f.idno"
        "  WHERE f.carino = ?1 AND f.tarih >= ?2 AND f.tarih < ?3"
        " UNION ALL"
        " SELECT AY(h.tarih), '', 0, 0, 0, CASE WHEN h.turadi = 'Tediye' THEN -h.tutar ELSE h.tutar END"
        "  FROM tahsilat h WHERE h.carino = ?1 AND h.tarih >= ?2 AND h.tarih < ?3)"
        " SELECT ay, satici, SUM(fatura), YUVARLA(SUM(satis)), YUVARLA(SUM(iade)), YUVARLA(SUM(tahsilat))"
        " FROM h GROUP BY ay, satici ORDER BY ay, satici");
    // Half-open range from the start of from's day to the start of the day after to: 45000.4 to
    // 45030.9 binds 45000 and 45031.
    q.bind(1, r.carino).bind(2, std::floor(r.from)).bind(3, std::floor(r.to) + 1);
    double sales = 0, returns = 0, collected = 0;
    while (q.step()) {
        // The row's net is sales minus returns minus collections; the grand net below is computed
        // from the rounded totals, not by summing these.
        const double net = Yuvarla(q.real(3) - q.real(4) - q.real(5));
        sales = Yuvarla(sales + q.real(3));
        returns = Yuvarla(returns + q.real(4));
        collected = Yuvarla(collected + q.real(5));
        report.addRow({monthText(q.text(0)), q.text(1).isEmpty() ? QStringLiteral("-") : q.text(1), QString::number(q.int32(2)),
                       Formats::amount(q.real(3)), Formats::amount(q.real(4)), Formats::amount(q.real(5)),
                       Formats::amount(net)});
    }
    report.addTotal(QStringLiteral("Toplam Satış:"), Formats::amount(sales));
    report.addTotal(QStringLiteral("Toplam İade:"), Formats::amount(returns));
    report.addTotal(QStringLiteral("Toplam Tahsilat:"), Formats::amount(collected));
    report.addTotal(QStringLiteral("Net:"), Formats::amount(Yuvarla(sales - returns - collected)));
    return report.render();
}

} // namespace

QByteArray CustomerReports::render(StoreDb &db, const Request &request)
{
    // Report 6 serves both the single summary and the receivables list, chosen by carino > 0. Any
    // other number fails by throwing, so control never leaves the switch without a return.
    switch (request.report) {
    case 6:
        return request.carino > 0 ? summary(db, request) : receivables(db, request);
    case 7:
        return salesTable(db, request);
    default:
        Checks::fail(QStringLiteral("Rapor bulunamadı (rapor no %1)").arg(request.report));
    }
}
