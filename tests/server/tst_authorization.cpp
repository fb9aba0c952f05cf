// Who may do what on the order server: every method family as a table of calls by two dealers,
// a representative and the manager, on their own customer and on another; sessions that are
// missing, forged, expired or ended; throttled sign-ins; answers without passwords.

#include "DSException.h"
#include "MemTable.h"
#include "PasswordHash.h"
#include "RemoteStream.h"
#include "ResultSetReader.h"
#include "ServerFixture.h"
#include "SignInThrottle.h"
#include "SiparisAnahtari.h"
#include "StoreDb.h"

#include <QTest>

#include <atomic>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace {

// What the calls of one row aim at: a customer and its order, invoice, collection, open order
// line and a basket line made for the row.
struct Target
{
    // The customer every call of a row names; the other ids are looked up from that customer's
    // rows by target().
    int carino = 0;
    int order = 0;
    int invoice = 0;
    int collection = 0;
    // The open fields describe the customer's first order line with a balance still open; they
    // stay 0 when it has none.
    int openLine = 0;
    int openStock = 0;
    int openBasketLine = 0;
    double openQuantity = 0;
    int basketLine = 0;
};

using Call = std::function<void(TServerMethods1Client &, const Target &, const TSonucBilgisi &)>;

// Copies the reader's rows into a table; the calls below wrap list answers in it so each answer is
// read in full.
MemTable table(ResultSetReader *reader)
{
    MemTable t;
    reader->copyInto(t);
    return t;
}

} // namespace

// Lets QFETCH carry a Call lambda in the data table.
Q_DECLARE_METATYPE(Call)

class TestAuthorization : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_fixture;

    StoreDb &db() { return m_fixture->db(); }
    // Runs a one-value query on the test thread's own store connection and narrows the answer to
    // int.
    int scalar(const QString &sql) { return int(db().scalarInt(sql.toUtf8())); }

    Target target(int carino)
    {
        Target t;
        t.carino = carino;
        // Picks the customer's newest order and invoice and its oldest collection as the rows the
        // calls aim at.
        t.order = scalar(QStringLiteral("SELECT MAX(idno) FROM siparis WHERE carino = %1").arg(carino));
        t.invoice = scalar(QStringLiteral("SELECT MAX(idno) FROM fatura WHERE carino = %1").arg(carino));
        t.collection = scalar(QStringLiteral("SELECT MIN(idno) FROM tahsilat WHERE carino = %1").arg(carino));
        StoreStatement q = db().prepare("SELECT l.sirano, l.stokno, l.sepetsirano, l.bakiye FROM siparis_satir l"
                                         " JOIN siparis o ON o.idno = l.idno WHERE o.carino = ? AND l.bakiye > 0"
                                         " ORDER BY l.sirano LIMIT 1");
        q.bind(1, carino);
        if (q.step()) {
            t.openLine = q.int32(0);
            t.openStock = q.int32(1);
            t.openBasketLine = q.int32(2);
            t.openQuantity = q.real(3);
        }
        // A fresh basket line of the customer, ticked.
        db().exec(QStringLiteral("INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, kdv, birimfiyat, indirim1,"
                                 " verenidno, kampanya, sec, tarih, saat) SELECT %1, stokno, barkod, adi, 1, kdv, listefiyat,"
                                 " 0, 0, 0, 1, 0, '' FROM stok ORDER BY stokno LIMIT 1")
                      .arg(carino)
                      .toUtf8()
                      .constData());
        // The highest line number is read as the line just inserted.
        t.basketLine = scalar(QStringLiteral("SELECT MAX(sirano) FROM sepet"));
        return t;
    }

    // What a refused call must leave untouched of a customer.
    QString stateOf(int carino)
    {
        // Four numbers joined by slashes: basket line count, a basket checksum, order count and
        // the open order balance times 1000. The checksum folds quantity, tick and price together:
        // a line of 2 at 20.00 with its tick set adds 2000 + 1 + 20 = 2021, so a changed quantity,
        // price or tick shows.
        return QStringLiteral("%1/%2/%3/%4")
            .arg(db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = %1").arg(carino).toUtf8()))
            .arg(db().scalarInt(QStringLiteral("SELECT COALESCE(SUM(miktar * 1000 + sec + birimfiyat), 0.0) FROM sepet WHERE carino = %1")
                                    .arg(carino)
                                    .toUtf8()))
            .arg(db().scalarInt(QStringLiteral("SELECT COUNT(*) FROM siparis WHERE carino = %1").arg(carino).toUtf8()))
            .arg(db().scalarInt(QStringLiteral("SELECT COALESCE(SUM(l.bakiye * 1000), 0.0) FROM siparis_satir l JOIN siparis o"
                                               " ON o.idno = l.idno WHERE o.carino = %1")
                                    .arg(carino)
                                    .toUtf8()));
    }

    // Passes only if the call throws a DSException of exactly this class; a served call, or a
    // DSException of another class, fails the row.
    static void expectRefusal(const std::function<void()> &call, const QString &errorClass)
    {
        try {
            call();
        } catch (const DSException &e) {
            QCOMPARE(e.className(), errorClass);
            return;
        }
        QFAIL("the call was served");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skips the whole test where the PostgreSQL variant has no cluster, before any server
        // starts.
        QSKIP_WITHOUT_TEST_DATABASE();
        // One server with 300 stock items and 8 customers for all test functions, so later
        // functions see what earlier ones left in the store and the clock offsets they added.
        m_fixture = std::make_unique<ServerFixture>(300, 8);
        // The representative's customers are those of sales representative 1; customer 2 is another's.
        QCOMPARE(scalar(QStringLiteral("SELECT saticino FROM cari WHERE carino = 1")), 1);
        QVERIFY(scalar(QStringLiteral("SELECT saticino FROM cari WHERE carino = 2")) != 1);
    }

    void customerData_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("carino");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<Call>("call");

        using P = TServerMethods1Client &;
        using T = const Target &;
        using B = const TSonucBilgisi &;
        // Copies the signed-in record and points it at the row's customer, so the request names
        // that customer whether or not the session may reach it.
        const auto record = [](B who, T t) {
            auto r = ServerFixture::copy(who);
            r->CARINO = t.carino;
            return r;
        };
        const QList<std::pair<const char *, Call>> methods = {
            // Orders
            {"OncekiSiparisler2", [](P p, T t, B) { table(p.OncekiSiparisler2(t.carino)); }},
            {"SiparisAyrintisi", [](P p, T t, B) { table(p.SiparisAyrintisi(t.carino, t.order)); }},
            {"SiparisAytintisiDip by order", [](P p, T t, B) { p.SiparisAytintisiDip(0, t.order); }},
            {"TumSiparislerVer", [](P p, T t, B) { table(p.TumSiparislerVer(t.carino, 0)); }},
            {"SiparisKaydet", [record](P p, T t, B b) { p.SiparisKaydet(record(b, t), t.carino, 1, 1, {}, b.Sirano, 1, SiparisAnahtari::yeni()); }},
            // Statement, invoices, collections, receipts
            {"CariEkstreVer", [](P p, T t, B) { table(p.CariEkstreVer(t.carino)); }},
            {"FaturaGetir", [](P p, T t, B) { table(p.FaturaGetir(t.carino, t.invoice)); }},
            {"FaturaAltGetir", [](P p, T t, B) { table(p.FaturaAltGetir(t.invoice)); }},
            {"Tahsilat", [](P p, T t, B) { table(p.Tahsilat(t.collection)); }},
            {"SanalposSiranoVer", [](P p, T t, B) { p.SanalposSiranoVer(t.collection); }},
            // Balances and customer data
            {"BakiyelerVer", [](P p, T t, B) { table(p.BakiyelerVer(t.carino)); }},
            {"BakiyeDegistir", [record](P p, T t, B b) {
                 p.BakiyeDegistir(record(b, t), t.openStock, t.openBasketLine, t.openLine, t.openQuantity, t.openQuantity, {});
             }},
            {"CariDurumVer", [](P p, T t, B) { p.CariDurumVer(t.carino); }},
            {"CariVadeGunGecmismiBul", [](P p, T t, B) { p.CariVadeGunGecmismiBul(t.carino); }},
            {"MobilCariBilgisiGetir", [](P p, T t, B) { p.MobilCariBilgisiGetir(t.carino, {}); }},
            {"RaporGetir", [](P p, T t, B b) {
                 qint64 size = 0;
                 // The size out-parameter is not checked; only whether the call is served matters.
                 p.RaporGetir(6, 6, b.Sirano, t.carino, {}, QDate(2025, 6, 1), QDate(2025, 6, 1), size);
             }},
            // Basket
            {"SepetVer", [](P p, T t, B) { table(p.SepetVer(t.carino)); }},
            {"BalonGetir", [record](P p, T t, B b) { table(p.BalonGetir(record(b, t))); }},
            {"SepetEkle", [record](P p, T t, B b) {
                 p.SepetEkle(record(b, t), t.carino, 1, {}, {}, 1, 20, 10, 0, b.Sirano, 0);
             }},
            {"SepetGuncelle", [record](P p, T t, B b) {
                 p.SepetGuncelle(record(b, t), t.carino, 0, {}, {}, 2, 20, 10, 0, b.Sirano, t.basketLine);
             }},
            {"SepetSecimGuncelle", [](P p, T t, B) { p.SepetSecimGuncelle(t.basketLine, 0); }},
            {"SepetSatirSil", [record](P p, T t, B b) { p.SepetSatirSil(record(b, t), t.basketLine, {}); }},
            {"SepetHepsiniSil", [record](P p, T t, B b) { p.SepetHepsiniSil(record(b, t)); }},
        };
        // Two dealers (types 0 and 3), the representative of customer 1 and the manager.
        const QList<std::tuple<const char *, int, bool>> aims = {
            {"BAYI", 1, true}, {"BAYI", 2, false}, {"DEPO", 2, true}, {"DEPO", 1, false},
            {"TEMSILCI", 1, true}, {"TEMSILCI", 2, false}, {"MUDUR", 2, true},
        };
        // 23 methods times 7 aims give 161 rows. Each dealer is tried on its own customer and on
        // the other's, the representative on customer 1 (his) and 2 (another's), and the manager
        // on customer 2.
        for (const auto &[method, call] : methods)
            for (const auto &[user, carino, allowed] : aims)
                QTest::addRow("%s %s cari %d", method, user, carino) << QString::fromLatin1(user) << carino << allowed << call;
    }

    // A call on another's customer is refused and changes nothing; on one's own it is served.
    void customerData()
    {
        QFETCH(QString, user);
        QFETCH(int, carino);
        QFETCH(bool, allowed);
        QFETCH(Call, call);
        // The target is built before the call, so its fresh basket line exists for the basket
        // methods.
        const Target aim = target(carino);
        // The record comes from a separate sign-in, while the connection carries the user's kept
        // session.
        const TSonucBilgisi who = m_fixture->login(user);
        auto c = m_fixture->connect(user);
        TServerMethods1Client proxy(*c);
        // An allowed call passes simply by not throwing.
        if (allowed) {
            call(proxy, aim, who);
            return;
        }
        // The snapshot is taken after target() added its basket line, so only the refused call
        // could change it.
        const QString before = stateOf(carino);
        expectRefusal([&] { call(proxy, aim, who); }, QStringLiteral("EYetkiHatasi"));
        QCOMPARE(stateOf(carino), before);
    }

    // The representative's lists hold his own customers only; the manager's every customer.
    void customerLists()
    {
        // The representative must see exactly the customers of sales representative 1, and the
        // manager all of them.
        for (const auto &[user, expected] : {std::pair("TEMSILCI", "SELECT COUNT(*) FROM cari WHERE saticino = 1"),
                                             std::pair("MUDUR", "SELECT COUNT(*) FROM cari")}) {
            auto c = m_fixture->connect(QLatin1String(user));
            TServerMethods1Client proxy(*c);
            const MemTable customers = table(proxy.CariAra(ServerFixture::copy(m_fixture->login(QLatin1String(user))), {}));
            QCOMPARE(customers.rowCount(), scalar(QLatin1String(expected)));
        }
        // A dealer's record claiming to be the manager changes nothing: the session decides.
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        // MUDUR's record is sent over BAYI's session, and the answer must still be the dealer's
        // single customer, 1.
        TSonucBilgisi forged = m_fixture->login(QStringLiteral("MUDUR"));
        const MemTable customers = table(proxy.CariAra(ServerFixture::copy(forged), {}));
        QCOMPARE(customers.rowCount(), 1);
        QCOMPARE(customers.value(0, QStringLiteral("CARINO")).toInt(), 1);
    }

    // Without the right to set prices a basket line takes the price list's price and the
    // customer's discount; a change keeps them. The representatives' prices are taken as sent.
    // A line's barcode and name are the catalogue's whoever sends others.
    void pricesComeFromThePriceList()
    {
        const int stokno = scalar(QStringLiteral("SELECT MIN(stokno) FROM stok WHERE kampanya = 0"));
        // The price is cut to whole cents in SQL, so 12.349 becomes 1234 and then 12.34. Below it
        // is compared as qRound(x*100)/100.0, so both sides are the same double.
        const double listPrice = db().scalarInt(QStringLiteral("SELECT CAST(listefiyat * 100 AS INTEGER) FROM stok WHERE stokno = %1")
                                                    .arg(stokno)
                                                    .toUtf8())
            / 100.0;
        // The discount times 100 as an integer; lastLine() scales indirim1 the same way, so 7.5
        // compares as 750.
        const int discount = scalar(QStringLiteral("SELECT CAST(indirim * 100 AS INTEGER) FROM cari WHERE carino = 1"));
        const auto lastLine = [&] {
            StoreStatement q = db().prepare("SELECT birimfiyat, indirim1, verenidno FROM sepet ORDER BY sirano DESC LIMIT 1");
            q.step();
            return std::tuple(q.real(0), int(q.real(1) * 100), q.int32(2));
        };
        const QByteArray catalogueTexts = "SELECT COUNT(*) FROM sepet e JOIN stok s ON s.stokno = e.stokno"
                                          " WHERE e.sirano = (SELECT MAX(sirano) FROM sepet) AND e.barkod = s.barkod"
                                          " AND e.stokadi = s.adi";
        const TSonucBilgisi dealer = m_fixture->login(QStringLiteral("BAYI"));
        {
            auto c = m_fixture->connect(QStringLiteral("BAYI"));
            TServerMethods1Client proxy(*c);
            // The dealer sends another barcode and name, a 0.01 price, a 99 discount and giver
            // 9999; none of these may be stored.
            QCOMPARE(proxy.SepetEkle(ServerFixture::copy(dealer), 1, stokno, QStringLiteral("8690000000000"),
                                     QStringLiteral("BAŞKA PARÇA"), 2, 20, 0.01, 99, 9999, 0),
                     1);
            QCOMPARE(db().scalarInt(catalogueTexts), qint64(1));
            auto [price, rate, giver] = lastLine();
            QCOMPARE(price, qRound(listPrice * 100) / 100.0);
            QCOMPARE(rate, discount);
            QCOMPARE(giver, dealer.Sirano); // not the number sent
            const int line = scalar(QStringLiteral("SELECT MAX(sirano) FROM sepet"));
            // The change sends texts X and Y and the same low price; the price and catalogue texts
            // must stay, and only the quantity 3 is taken.
            proxy.SepetGuncelle(ServerFixture::copy(dealer), 1, 0, QStringLiteral("X"), QStringLiteral("Y"), 3, 20, 0.01,
                                99, dealer.Sirano, line);
            QCOMPARE(std::get<0>(lastLine()), price);
            QCOMPARE(db().scalarInt(catalogueTexts), qint64(1));
            QCOMPARE(scalar(QStringLiteral("SELECT miktar FROM sepet WHERE sirano = %1").arg(line)), 3);
        }
        for (const char *representative : {"MUDUR", "TEMSILCI"}) {
            auto c = m_fixture->connect(QLatin1String(representative));
            TServerMethods1Client proxy(*c);
            TSonucBilgisi record = m_fixture->login(QLatin1String(representative));
            record.CARINO = 1;
            // The representatives' price 12.34 and discount 7 are stored as sent; 7 reads back as
            // 700 through lastLine()'s scaling.
            QCOMPARE(proxy.SepetEkle(ServerFixture::copy(record), 1, stokno, {}, {}, 1, 20, 12.34, 7, 0, 0), 1);
            QCOMPARE(std::get<0>(lastLine()), 12.34);
            QCOMPARE(std::get<1>(lastLine()), 700);
            const int line = scalar(QStringLiteral("SELECT MAX(sirano) FROM sepet"));
            proxy.SepetGuncelle(ServerFixture::copy(record), 1, 0, {}, {}, 1, 20, 23.45, 8, 0, line);
            QCOMPARE(std::get<0>(lastLine()), 23.45);
            QCOMPARE(std::get<1>(lastLine()), 800);
        }
    }

    void sessionsThatDoNotCount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no session") << "none";
        QTest::newRow("forged") << "forged";
        QTest::newRow("expired") << "expired";
        QTest::newRow("after the exit notice") << "ended";
    }

    // Only the calls before sign-in are served without a live session; everything else is refused.
    void sessionsThatDoNotCount()
    {
        QFETCH(QString, kind);
        auto c = m_fixture->connect();
        const TSonucBilgisi record = m_fixture->signIn(*c, QStringLiteral("BAYI"));
        // signIn() left the connection closed, so the spoiled secret takes effect at the next
        // open().
        if (kind == QLatin1String("none"))
            c->setSessionSecret({});
        else if (kind == QLatin1String("forged"))
            c->setSessionSecret(QString(64, QLatin1Char('a')));
        else if (kind == QLatin1String("expired"))
            m_fixture->passTime(25LL * 3600 * 1000);
        c->open();
        TServerMethods1Client proxy(*c);
        // For the ended case the exit notice itself is served, and every call after it, including
        // a second notice, must be refused.
        if (kind == QLatin1String("ended"))
            proxy.CikisGonder(ServerFixture::copy(record));
        // Four calls that need a session; each must fail with the session class EOturumHatasi, not
        // the authorization class.
        for (const auto &call : QList<std::function<void()>>{
                 [&] { table(proxy.SepetVer(1)); },
                 [&] { proxy.BuyukGetir(ServerFixture::workstation(QStringLiteral("BAYI"))); },
                 [&] { table(proxy.DosyaListesi()); },
                 [&] { proxy.CikisGonder(ServerFixture::copy(record)); },
             })
            expectRefusal(call, QStringLiteral("EOturumHatasi"));
        // What comes before sign-in still works and tells nothing about anyone.
        QVERIFY(!proxy.MobilCariBilgisiGetir(0, ServerFixture::workstation(QStringLiteral("BAYI"))));
        QVERIFY(!proxy.MobilCariBilgisiGetir(1, {}));
        TServerMethods1Client::CariMailAlanlari request{QStringLiteral("YENI-ISTASYON")};
        // A request stored without a session is still answered with 1.
        QCOMPARE(proxy.MailGonserCari(request), 1);
    }

    // No answer carries a password or its hash.
    void noPasswordsInAnswers()
    {
        for (const QString &user : {QStringLiteral("BAYI"), QStringLiteral("MUDUR")}) {
            auto c = m_fixture->connect();
            const TSonucBilgisi record = m_fixture->signIn(*c, user);
            QVERIFY(record.SIFRE.isEmpty());
            // signIn() left the connection closed with the new session, so it is reopened before
            // use.
            c->open();
            TServerMethods1Client proxy(*c);
            // BuyukGetir with an empty workstation still answers a record, and its password field
            // must be empty.
            QVERIFY(proxy.BuyukGetir({})->SIFRE.isEmpty());
            const TMobilCariBilgisi *own = proxy.MobilCariBilgisiGetir(1, {});
            QVERIFY(own && own->SIFRE.isEmpty());
            const QList<std::function<ResultSetReader *()>> lists = {
                [&] { return proxy.CariAra(ServerFixture::copy(record), {}); }, [&] { return proxy.SepetVer(1); },
                [&] { return proxy.OncekiSiparisler2(1); }, [&] { return proxy.CariEkstreVer(1); }};
            for (const auto &list : lists) {
                const MemTable t = table(list());
                for (int r = 0; r < t.rowCount(); ++r)
                    for (int col = 0; col < t.columnCount(); ++col)
                        QVERIFY(!t.value(r, col).toString().contains(QLatin1String("$argon2id$")));
            }
        }
    }

    // Failed sign-ins make the workstation wait longer each time; the right password after the
    // wait signs in and clears the count.
    void failedSignInsSlowDown()
    {
        auto c = m_fixture->connect();
        TServerMethods1Client proxy(*c);
        const QString station = ServerFixture::workstation(QStringLiteral("DEPO"));
        QString secret;
        // One GirisYap call; wait receives how long the server says to wait, and secret receives
        // the session on success.
        const auto attempt = [&](const QString &password, int &wait) {
            int result = -1;
            proxy.GirisYap(station, QStringLiteral("DEPO"), password, secret, result, wait);
            return result;
        };
        int wait = 0;
        // The first wrong password is checked. The right one sent straight after is refused
        // untried with wait 1, which the clock then covers with 1000 ms.
        QCOMPARE(attempt(QStringLiteral("YANLIS"), wait), int(TServerMethods1Client::HataliGiris));
        QCOMPARE(attempt(QStringLiteral("3333"), wait), int(TServerMethods1Client::SonraDene));
        QCOMPARE(wait, 1);
        m_fixture->passTime(1000);
        // After that wait a wrong guess is checked again, and the next attempt is told to wait 2,
        // twice as long.
        QCOMPARE(attempt(QStringLiteral("YANLIS"), wait), int(TServerMethods1Client::HataliGiris));
        QCOMPARE(attempt(QStringLiteral("YANLIS"), wait), int(TServerMethods1Client::SonraDene));
        QCOMPARE(wait, 2);
        m_fixture->passTime(2000);
        // 2000 ms later the right password is accepted and hands out a 64-character secret.
        QCOMPARE(attempt(QStringLiteral("3333"), wait), int(TServerMethods1Client::GirisTamam));
        QCOMPARE(secret.size(), 64);
        QCOMPARE(attempt(QStringLiteral("YANLIS"), wait), int(TServerMethods1Client::HataliGiris));
        QCOMPARE(attempt(QStringLiteral("YANLIS"), wait), int(TServerMethods1Client::SonraDene));
        QCOMPARE(wait, 1); // the success started the count again

        // The failed attempts since then must have emptied the secret out-parameter.
        QVERIFY(secret.isEmpty());

        // The unknown workstation and the inactive account answer as the login window needs.
        int result = -1;
        const TSonucBilgisi *unknown = proxy.GirisYap(QStringLiteral("BILINMEYEN"), QStringLiteral("X"), QStringLiteral("Y"),
                                                      secret, result, wait);
        QCOMPARE(result, int(TServerMethods1Client::IstasyonYok));
        QVERIFY(unknown && !unknown->Varmi);
        // Even the refusal for an unknown workstation returns a record, with Varmi false and the
        // version field filled.
        QCOMPARE(unknown->Version, 27);
        const TSonucBilgisi *inactive = proxy.GirisYap(ServerFixture::workstation(QStringLiteral("PASIF")),
                                                       QStringLiteral("PASIF"), QStringLiteral("5555"), secret, result, wait);
        QCOMPARE(result, int(TServerMethods1Client::PasifKullanici));
        // The inactive account exists, but it gets no name and no session.
        QVERIFY(inactive && inactive->Varmi && inactive->ADI.isEmpty() && secret.isEmpty());
    }

    // Wrong passwords sent at once for one workstation: one is checked and the others are told to
    // wait, as they would be one after another. (Each used to pass the same check before the
    // first failure was counted.)
    void parallelGuessesTakeTurns()
    {
        // Two hours on, past any wait that failedSignInsSlowDown left for the same workstation.
        m_fixture->passTime(2LL * 3600 * 1000); // earlier failures are forgotten
        const QString station = ServerFixture::workstation(QStringLiteral("DEPO"));
        // A hash as dear as a real one (the fixture's are the cheapest): checks take long enough
        // to overlap.
        StoreStatement dear = m_fixture->db().prepare("UPDATE kullanici SET sifre = ? WHERE adi = 'DEPO'");
        // A hash at the default cost replaces the fixture's cheap one, in the store the server
        // reads.
        dear.bind(1, PasswordHash::hash(ServerFixture::password(QStringLiteral("DEPO")))).run();
        constexpr int guesses = 6;
        std::atomic<int> checked{0};
        std::atomic<int> toldToWait{0};
        // However slow the machine, the first guess's wait has not run out when the last arrives.
        m_fixture->holdTime(true);
        // Every thread connects first, and the latch then releases them together, so the six
        // guesses arrive close in time.
        std::latch connected(guesses);
        std::vector<std::thread> threads;
        for (int i = 0; i < guesses; ++i)
            threads.emplace_back([&] {
                // connect() without a user gives no session, as before sign-in.
                auto c = m_fixture->connect();
                c->open();
                TServerMethods1Client proxy(*c);
                connected.arrive_and_wait();
                QString secret;
                int result = -1;
                int wait = 0;
                proxy.GirisYap(station, QStringLiteral("DEPO"), QStringLiteral("YANLIS"), secret, result, wait);
                if (result == TServerMethods1Client::HataliGiris)
                    ++checked;
                else if (result == TServerMethods1Client::SonraDene)
                    ++toldToWait;
            });
        for (std::thread &thread : threads)
            thread.join();
        m_fixture->holdTime(false);
        // One guess checked and five told to wait; a result of any other kind counts in neither.
        QCOMPARE(checked.load(), 1);
        QCOMPARE(toldToWait.load(), guesses - 1);
    }

    // Requests stored without a session slow down per address after a few, so nobody fills the
    // outbox anonymously; a signed-in caller is not held up by them.
    void requestsBeforeSignInSlowDown()
    {
        m_fixture->passTime(2LL * 3600 * 1000); // earlier tests' requests are forgotten
        const auto outbox = [this] { return m_fixture->db().scalarInt("SELECT COUNT(*) FROM giden_kutusu"); };
        const qint64 before = outbox();
        auto c = m_fixture->connect();
        TServerMethods1Client anonymous(*c);
        const TServerMethods1Client::CariMailAlanlari request{QStringLiteral("YENI-ISTASYON"), QStringLiteral("B2B Yeni Kullanıcı İstek")};
        const auto refusal = [&] {
            try {
                anonymous.MailGonserCari(request);
            } catch (const DSException &e) {
                return e.message();
            }
            return QString();
        };
        // Those within the allowance, and one more: the wait starts after it.
        for (int i = 0; i <= SignInThrottle::anonymousRequestRule.freeFailures; ++i)
            QCOMPARE(anonymous.MailGonserCari(request), 1);
        // freeFailures+1 requests were served, and the next is refused with a one-minute wait.
        QCOMPARE(refusal(), QStringLiteral("Bu adresten kısa sürede çok sayıda istek gönderildi; lütfen 1 dakika sonra tekrar deneyiniz."));
        const auto dealer = m_fixture->connect();
        m_fixture->signIn(*dealer, QStringLiteral("BAYI"));
        dealer->open();
        // A signed-in dealer from the same address is served while the anonymous caller waits.
        QCOMPARE(TServerMethods1Client(*dealer).MailGonserCari(request), 1);

        // After the first wait one more anonymous request is served, and the next must wait two
        // minutes.
        m_fixture->passTime(SignInThrottle::anonymousRequestRule.firstWaitMs);
        QCOMPARE(anonymous.MailGonserCari(request), 1);
        QCOMPARE(refusal(), QStringLiteral("Bu adresten kısa sürede çok sayıda istek gönderildi; lütfen 2 dakika sonra tekrar deneyiniz."));
        // Stored are the freeFailures+1 first anonymous requests, the dealer's and the one after
        // the wait; with an allowance of 3 that makes 4 + 1 + 1 = 6 new rows.
        QCOMPARE(outbox(), before + SignInThrottle::anonymousRequestRule.freeFailures + 3);
    }
};

// QTest runs the slots in declaration order, which the shared fixture and the growing clock offset
// depend on.
QTEST_MAIN(TestAuthorization)
#include "tst_authorization.moc"
