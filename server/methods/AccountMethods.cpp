// Sign-in, account information and the mail/request outbox.

#include "AccountFigures.h"
#include "Caller.h"
#include "Checks.h"
#include "Dates.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "ServerCall.h"
#include "StoreDb.h"
#include "Store.h"
#include "Transaction.h"
#include "TransferRecords.h"
#include "identity/AmountFormat.h"
#include "identity/DecimalText.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {
using VT = ValueType;

constexpr const char *mailFields[] = {"idsi", "baslik", "firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon",
                                      "fax", "vd", "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"};

QList<ParamSpec> mailParams(bool withSubject)
{
    QList<ParamSpec> params;
    for (const char *name : mailFields)
        params.append(inParam(name, VT::Text));
    if (withSubject)
        params.append(inParam("konu", VT::Text));
    return params;
}

// Keeps a request or mail in the outbox with every field the client sent, in order.
void storeMail(StoreDb &db, const ServerCall &call, const QString &kind, bool withSubject)
{
    QJsonObject fields;
    for (int i = 0; i < int(std::size(mailFields)); ++i)
        fields.insert(QLatin1String(mailFields[i]), call.text(i));
    if (withSubject)
        fields.insert(QStringLiteral("konu"), call.text(16));
    Transaction tx(db);
    db.cached("INSERT INTO giden_kutusu (tarih, tur, bilgisayarid, konu, alanlar) VALUES (?, ?, ?, ?, ?)")
        .bindAll(Dates::now(), kind, call.text(0), call.text(1),
                 QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)))
        .run();
    tx.commit();
}

// Stores a request that may come before sign-in. From one address only a few are stored without
// a session; then the address waits, so nobody fills the outbox anonymously. A request counts when
// it is let through, before it is stored: requests sent at once each see the ones before them.
void storeNewUserRequest(MethodContext &ctx, const ServerCall &c)
{
    SignInThrottle *const throttle = c.caller().signedIn() ? nullptr : ctx.throttle.get();
    const QString &address = c.caller().address;
    if (throttle) {
        if (const qint64 wait = throttle->beginAnonymousRequest(address); wait > 0) {
            qWarning().noquote() << "Oturumsuz istek reddedildi, bu adresten çok sayıda istek:" << address;
            Checks::fail(QStringLiteral("Bu adresten kısa sürede çok sayıda istek gönderildi; lütfen %1 dakika sonra tekrar deneyiniz.")
                             .arg((wait + 59999) / 60000));
        }
    }
    storeMail(ctx.store.db(), c, QStringLiteral("MailGonserCari"), false);
}

void mobilCariBilgisiGetir(MethodContext &ctx, ServerCall &c)
{
    // Before sign-in (the new-user request) nothing about any account is told.
    if (!c.caller().signedIn()) {
        c.setResultObject<TMobilCariBilgisi>(nullptr);
        return;
    }
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    // A customer number when given, else the session user's own customer.
    const int carino = c.int32(0) > 0 ? c.int32(0) : caller.customer;
    if (carino > 0)
        caller.requireCustomer(db, carino);
    // The user's row, with his customer's when he has one. A user without a customer of his own
    // (a representative asking for "his own") gets who he is with the firm's fields empty, so
    // what he sends (a mail) still says who sent it; a customer number that names none, nothing.
    StoreStatement q = db.cached(
        "SELECT COALESCE(c.carino, 0), c.cariadi, c.carikod, c.il, c.ilce, c.ulke, c.adres1, c.adres2, c.tel1, c.tel2,"
        " c.fax1, c.fax2, c.gsm, c.email, c.vergidairesi, c.vergino, c.yetkili, c.anagrup, c.altgrup, c.ozelkod,"
        " COALESCE(s.adi, ''), COALESCE(s.mail, ''), COALESCE(s.telefon, ''), COALESCE(u.adi, ''),"
        " COALESCE(u.mail, ''), COALESCE(b.BORC, 0.0), COALESCE(b.ALACAK, 0.0), COALESCE(b.BAKIYE, 0.0)"
        " FROM kullanici u LEFT JOIN cari c ON c.carino = ?1"
        " LEFT JOIN cari_bakiye b ON b.CARINO = c.carino"
        " LEFT JOIN satici s ON s.saticino = CASE WHEN c.carino IS NULL THEN u.saticino ELSE c.saticino END"
        " WHERE u.sirano = ?2 AND (?1 <= 0 OR c.carino IS NOT NULL)");
    q.bind(1, carino).bind(2, caller.userId);
    if (!q.step()) {
        c.setResultObject<TMobilCariBilgisi>(nullptr);
        return;
    }
    TMobilCariBilgisi r;
    r.BILGISAYARID = c.text(1);
    r.CARINO = q.int32(0);
    r.CARIADI = q.text(1);
    r.CARIKOD = q.text(2);
    r.SEHIR = q.text(3);
    r.ILCE = q.text(4);
    r.ULKE = q.text(5);
    r.ADRES1 = q.text(6);
    r.ADRES2 = q.text(7);
    r.TEL1 = q.text(8);
    r.TEL2 = q.text(9);
    r.FAX1 = q.text(10);
    r.FAX2 = q.text(11);
    r.GSM = q.text(12);
    r.EMAIL = q.text(13);
    r.VERGIDAIRESI = q.text(14);
    r.VERGINO = q.text(15);
    r.YETKILI = q.text(16);
    r.AnaGrup = q.text(17);
    r.AltGrup = q.text(18);
    r.OzelKod = q.text(19);
    r.SATICIADI = q.text(20);
    r.SATICIMAIL = q.text(21);
    r.SATICITELEFON = q.text(22);
    r.KULLANICIADI = q.text(23);
    r.MAIL = q.text(24).isEmpty() ? r.EMAIL : q.text(24);
    r.TLBORC = q.real(25);
    r.TLALACAK = q.real(26);
    r.TLBAKIYE = q.real(27);
    // The password stays with the server: no screen needs it back.
    c.setResultObject(&r);
}

void cariDurumVer(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const int carino = c.int32(0);
    Caller::of(db, c).requireCustomer(db, carino);
    // Plain decimal text: the payment page takes it as the amount to pay.
    c.setResult(Value::text(QString::fromLatin1(DecimalText(AccountFigures::balance(db, carino), 2).toPlainText())));
}

void cariVadeGunGecmismiBul(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const int carino = c.int32(0);
    Caller::of(db, c).requireCustomer(db, carino);
    const auto overdue = AccountFigures::overdue(db, carino, Dates::now());
    if (overdue.amount < 0.01) {
        c.setResult(Value::text(QString()));
        return;
    }
    c.setResult(Value::text(QStringLiteral("Vadesi %1 gün geçmiş %2 TL bakiyeniz bulunmaktadır. Lütfen ödemenizi yapınız.")
                                .arg(overdue.days)
                                .arg(formatAmount(overdue.amount, QLocale(QLocale::Turkish, QLocale::Turkey)))));
}

} // namespace

void addAccountMethods(MethodRegistry &registry, MethodContext &ctx)
{
    registry.add(QStringLiteral("MobilCariBilgisiGetir"), {inParam("sirano", VT::Int32), inParam("_idsi", VT::Text)},
                 VT::Object, [&ctx](ServerCall &c) { mobilCariBilgisiGetir(ctx, c); });
    registry.allowBeforeSignIn(QStringLiteral("MobilCariBilgisiGetir"));
    registry.add(QStringLiteral("CariDurumVer"), {inParam("carino", VT::Int32)}, VT::Text,
                 [&ctx](ServerCall &c) { cariDurumVer(ctx, c); });
    registry.add(QStringLiteral("CariVadeGunGecmismiBul"), {inParam("carino", VT::Int32)}, VT::Text,
                 [&ctx](ServerCall &c) { cariVadeGunGecmismiBul(ctx, c); });
    registry.add(QStringLiteral("MailGonserCari"), mailParams(false), VT::Int32, [&ctx](ServerCall &c) {
        storeNewUserRequest(ctx, c);
        c.setResult(Value::int32(1));
    });
    // The new-user request comes from a workstation that cannot sign in yet.
    registry.allowBeforeSignIn(QStringLiteral("MailGonserCari"));
    registry.add(QStringLiteral("MailGonserCariNormal"), mailParams(true), VT::Int32, [&ctx](ServerCall &c) {
        Caller::of(ctx.store.db(), c);
        storeMail(ctx.store.db(), c, QStringLiteral("MailGonserCariNormal"), true);
        c.setResult(Value::int32(1));
    });
}
