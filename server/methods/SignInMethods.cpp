// Sign-in on the server: the typed name and password are checked against the stored Argon2id
// hash, a session is opened, and the exit notice ends it. No answer carries a password or hash.

#include "Caller.h"
#include "Checks.h"
#include "Dates.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "PasswordHash.h"
#include "ServerCall.h"
#include "SessionStore.h"
#include "SignInThrottle.h"
#include "StoreDb.h"
#include "Store.h"
#include "Transaction.h"
#include "identity/TSonucBilgisi.h"

#include <QDebug>

namespace {
using VT = ValueType;

// What GirisYap answers in `durum`.
enum SignInResult { Success = 0, UnknownWorkstation = 1, WrongCredentials = 2, Inactive = 3, TryLater = 4 };

int programVersion(StoreDb &db)
{
    return int(db.scalarInt("SELECT CAST(deger AS INTEGER) FROM ayar WHERE anahtar = 'surum'", 27));
}

// The user row with everything the login record shows, by workstation or by user number.
StoreStatement userQuery(StoreDb &db, const char *where)
{
    return db.prepare(QByteArray("SELECT u.sirano, u.adi, u.sifre, u.tip, u.aktif, u.mail, COALESCE(u.carino, 0),"
                                 " COALESCE(c.carikod, ''), COALESCE(c.cariadi, ''), COALESCE(s.saticino, 0),"
                                 " COALESCE(s.adi, ''), COALESCE(s.mail, ''), COALESCE(s.telefon, '')"
                                 " FROM kullanici u LEFT JOIN cari c ON c.carino = u.carino"
                                 " LEFT JOIN satici s ON s.saticino = COALESCE(u.saticino, c.saticino) WHERE ")
                      + where);
}

// The record of the user in `q`'s current row; the password field stays empty.
void fillRecord(TSonucBilgisi &record, const StoreStatement &q)
{
    record.Varmi = true;
    record.Sirano = q.int32(0);
    record.ADI = q.text(1);
    record.MusteriTipi = q.int32(3);
    record.AKTIF = q.int32(4);
    record.Kullanicimail = q.text(5);
    record.CARINO = q.int32(6);
    record.carikod = q.text(7);
    record.CariAdi = q.text(8);
    record.SaticiNo = q.int32(9);
    record.SaticiAdi = q.text(10);
    record.SaticiMail = q.text(11);
    record.SaticiTelefon = q.text(12);
}

void logEvent(StoreDb &db, const char *kind, int userId, const QString &workstation)
{
    Transaction tx(db);
    db.cached("INSERT INTO oturum_olayi (tarih, tur, kullanici, bilgisayarid) VALUES (?, ?, ?, ?)")
        .bindAll(Dates::now(), QString::fromLatin1(kind), userId, workstation)
        .run();
    tx.commit();
}

// A password that matches no stored hash, checked when the user is unknown, so every failure
// costs the same time.
const QString &decoyHash()
{
    static const QString hash = PasswordHash::hash(PasswordHash::randomHex(16));
    return hash;
}

void girisYap(MethodContext &ctx, ServerCall &c)
{
    if (!ctx.sessions || !ctx.throttle)
        Checks::fail(QStringLiteral("Bu sunucu oturum açmaz"));
    StoreDb &db = ctx.store.db();
    const QString workstation = c.text(0);
    const QString name = c.text(1);
    const QString password = c.text(2);
    const QString address = c.caller().address;

    TSonucBilgisi record;
    record.BILGISAYARID = workstation;
    record.Version = programVersion(db);
    const auto answer = [&](SignInResult result, const QString &secret = {}, qint64 waitMs = 0) {
        c.setOut(3, Value::text(secret));
        c.setOut(4, Value::int32(result));
        c.setOut(5, Value::int32(int((waitMs + 999) / 1000)));
        c.setResultObject(&record);
    };

    // From here the attempt counts as a failure of the workstation until the password proves right.
    if (const qint64 wait = ctx.throttle->beginAttempt(workstation, address); wait > 0) {
        qWarning().noquote() << "Giriş denemesi erken:" << workstation << address << wait << "ms";
        answer(TryLater, {}, wait);
        return;
    }

    StoreStatement q = userQuery(db, "u.sirano = (SELECT kullanici FROM istasyon WHERE bilgisayarid = ?)");
    q.bind(1, workstation);
    if (!q.step()) {
        PasswordHash::verify(decoyHash(), password);
        ctx.throttle->failed(address);
        qWarning().noquote() << "Giriş: bilinmeyen iş istasyonu, adres" << address;
        answer(UnknownWorkstation);
        return;
    }
    record.Varmi = true;
    const int userId = q.int32(0);
    const bool passwordOk = PasswordHash::verify(q.text(2), password);
    if (!passwordOk || name != q.text(1)) {
        ctx.throttle->failed(address);
        qWarning().noquote() << "Giriş: hatalı kullanıcı adı ya da şifre, iş istasyonu" << workstation << "adres" << address;
        logEvent(db, "hatali_giris", userId, workstation);
        answer(WrongCredentials);
        return;
    }
    ctx.throttle->succeeded(workstation);
    if (q.int32(4) != 1) {
        record.AKTIF = q.int32(4);
        answer(Inactive);
        return;
    }
    fillRecord(record, q);
    q.reset();
    logEvent(db, "giris", userId, workstation);
    answer(Success, ctx.sessions->open(userId, workstation));
}

// The session user's own record (the workstation argument is only echoed back).
void buyukGetir(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    TSonucBilgisi record;
    record.BILGISAYARID = c.text(0);
    record.Version = programVersion(db);
    StoreStatement q = userQuery(db, "u.sirano = ?");
    q.bind(1, caller.userId);
    if (q.step())
        fillRecord(record, q);
    c.setResultObject(&record);
}

void cikisGonder(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    if (ctx.sessions)
        ctx.sessions->close(c.caller().secret);
    logEvent(db, "cikis", caller.userId, c.caller().workstation);
}

} // namespace

void addSignInMethods(MethodRegistry &registry, MethodContext &ctx)
{
    registry.add(QStringLiteral("GirisYap"),
                 {inParam("idsi", VT::Text), inParam("adi", VT::Text), inParam("sifre", VT::Text),
                  outParam("oturum", VT::Text), outParam("durum", VT::Int32), outParam("bekle", VT::Int32)},
                 VT::Object, [&ctx](ServerCall &c) { girisYap(ctx, c); });
    registry.allowBeforeSignIn(QStringLiteral("GirisYap"));
    registry.add(QStringLiteral("BuyukGetir"), {inParam("idsi", VT::Text)}, VT::Object,
                 [&ctx](ServerCall &c) { buyukGetir(ctx, c); });
    registry.add(QStringLiteral("CikisGonder"), {inParam("bilgi", VT::Object)}, VT::Null,
                 [&ctx](ServerCall &c) { cikisGonder(ctx, c); });
}
