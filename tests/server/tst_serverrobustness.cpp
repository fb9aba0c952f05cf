// Bad input, broken connections and concurrent orders leave the order store whole.

#include "ByteIo.h"
#include "ChannelPool.h"
#include "DSException.h"
#include "MemTable.h"
#include "RawSession.h"
#include "ResultSetReader.h"
#include "ServerFixture.h"
#include "SiparisAnahtari.h"
#include "StoreDb.h"

#include <QTest>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A TCP connection to the server that never says anything, not even the start of TLS.
int openSilentConnection(quint16 port)
{
    // SOCK_CLOEXEC keeps the descriptor out of any child process. If socket() fails, the check
    // below skips connect() because the || stops early.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // qFatal ends the whole test run, not only the current test, because no test can go on without
    // a connection to the server.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        qFatal("cannot connect to the test server");
    return fd;
}

// The caps test uses this to probe whether a new caller is served. It expects a DSException while
// every place is taken, and the echoed text once the places are free again.
QString echoAsDealer(const ServerFixture &fixture)
{
    auto c = fixture.connect(QStringLiteral("BAYI"));
    return TServerMethods1Client(*c).EchoString(QStringLiteral("yankı"));
}

} // namespace

using Call = std::function<void(TServerMethods1Client &, const TSonucBilgisi &)>;
// QTest::addColumn<Call> and QFETCH can only hold a std::function in the data table once it is
// declared as a metatype.
Q_DECLARE_METATYPE(Call)

class TestServerRobustness : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_fixture;
    // The BAYI login record, taken once in initTestCase. Each call gets a copy of it through
    // ServerFixture::copy.
    TSonucBilgisi m_dealer;

    // Reads the single integer that the query returns through the store's scalarInt.
    qint64 count(const char *sql) { return m_fixture->db().scalarInt(sql); }

    // Row counts of every table a write could touch, and the file's own check.
    QString storeState()
    {
        // The parts are joined with '/' into one string, so comparing the state before and after a
        // call compares every count and the check at once.
        QStringList parts;
        for (const char *table : {"sepet", "siparis", "siparis_satir", "giden_kutusu", "oturum_olayi"})
            parts << QString::number(m_fixture->db().scalarInt(QByteArray("SELECT COUNT(*) FROM ") + table));
        // The total balance of the order lines is included because a refused balance edit could
        // change a value without changing any row count.
        parts << QString::number(m_fixture->db().scalarInt("SELECT COALESCE(SUM(bakiye), 0.0) FROM siparis_satir"));
        if (!TestDatabase::postgres()) { // the file's own check
            StoreStatement check = m_fixture->db().prepare("PRAGMA integrity_check");
            // One step is enough: SQLite answers "ok" in a single row when the file is sound, and
            // the first row's text is what goes into the state.
            check.step();
            parts << check.text(0);
        }
        return parts.join(QLatin1Char('/'));
    }

    // Fills the dealer's basket with `lines` ticked lines.
    void fillBasket(int lines)
    {
        // A fresh connection is opened for each fill, so the basket work never shares a session
        // with the test's own calls.
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        // The basket is emptied first, so it holds exactly `lines` lines afterwards, whatever an
        // earlier test left in it.
        proxy.SepetHepsiniSil(ServerFixture::copy(m_dealer));
        // Line i gets stock number i+1 and quantity i+1. For example, fillBasket(3) gives stocks
        // 1, 2 and 3 with quantities 1, 2 and 3, all for customer 1.
        for (int i = 0; i < lines; ++i)
            proxy.SepetEkle(ServerFixture::copy(m_dealer), 1, i + 1, QString(), QString(), i + 1, 20, 10, 0,
                            m_dealer.Sirano, 0);
    }

    // The eight raw values of a SiparisKaydet call for RawSession, with the login record in its
    // JSON object form. Each call takes a new key from SiparisAnahtari::yeni(), so two lists are
    // two separate submissions.
    QList<Value> orderArguments() const
    {
        const QByteArray record = toJsonObjectForm(m_dealer);
        return {Value::object(record), Value::int32(1), Value::int32(1), Value::int32(1), Value::text(QStringLiteral("x")),
                Value::int32(m_dealer.Sirano), Value::int32(1), Value::text(SiparisAnahtari::yeni())};
    }

private Q_SLOTS:
    // QTest runs the private slots in their declared order, so this fixture, login and basket
    // serve every test after it.
    void initTestCase()
    {
        // Without a test database the whole test case is skipped, before any server starts.
        QSKIP_WITHOUT_TEST_DATABASE();
        m_fixture = std::make_unique<ServerFixture>(200, 6);
        m_dealer = m_fixture->login(QStringLiteral("BAYI"));
        // Two ticked lines make sure an order call in the rows below finds a non-empty basket.
        fillBasket(2);
    }

    // Each row is a call through the typed proxy and the start of the server's error text. The
    // test checks with startsWith, so a message may carry more detail after it.
    void badInputThroughTheProxy_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("message");
        using P = TServerMethods1Client;
        using B = const TSonucBilgisi &;
        // Going through command(...).execute() reaches a method name that the proxy has no typed
        // call for.
        QTest::newRow("unknown method") << Call([](P &p, B) { p.command(QStringLiteral("SiparisSil")).execute(); })
                                        << "Server method TServerMethods1.SiparisSil not found";
        QTest::newRow("wrong parameter type") << Call([](P &p, B) {
            ServerMethodCommand &c = p.command(QStringLiteral("SepetVer"));
            // Parameter 0 is sent as text where the server expects an integer.
            c.setParameter(0, Value::text(QStringLiteral("1")));
            c.execute();
        }) << "Parameter 0 (carino) of SepetVer must be";
        QTest::newRow("unknown customer") << Call([](P &p, B b) {
            p.SepetEkle(ServerFixture::copy(b), 99999, 1, {}, {}, 1, 20, 10, 0, b.Sirano, 0);
        }) << "Bu işlem için yetkiniz yok (cari no 99999)";
        QTest::newRow("unknown stock") << Call([](P &p, B b) {
            p.SepetEkle(ServerFixture::copy(b), 1, 99999, {}, {}, 1, 20, 10, 0, b.Sirano, 0);
        }) << "Stok bulunamadı (stok no 99999)";
        QTest::newRow("negative quantity") << Call([](P &p, B b) {
            p.SepetEkle(ServerFixture::copy(b), 1, 1, {}, {}, -2, 20, 10, 0, b.Sirano, 0);
        }) << "Miktar sıfırdan büyük olmalıdır";
        QTest::newRow("not a number") << Call([](P &p, B b) {
            p.SepetEkle(ServerFixture::copy(b), 1, 1, {}, {}, qQNaN(), 20, 10, 0, b.Sirano, 0);
        }) << "Miktar sıfırdan büyük olmalıdır";
        QTest::newRow("discount above 100") << Call([](P &p, B b) {
            p.SepetEkle(ServerFixture::copy(b), 1, 1, {}, {}, 1, 20, 10, 150, b.Sirano, 0);
        }) << "İndirim oranı 0 ile 100 arasında olmalıdır";
        // A null login record instead of a copy of the dealer's.
        QTest::newRow("missing login record") << Call([](P &p, B) { p.SepetHepsiniSil(nullptr); })
                                              << "Kullanıcı bilgisi gönderilmedi";
        QTest::newRow("tick other than 0 or 1") << Call([](P &p, B) { p.SepetSecimGuncelle(1, 7); })
                                                << "Seçim 0 ya da 1 olmalıdır (7)";
        QTest::newRow("unknown basket line") << Call([](P &p, B b) {
            p.SepetGuncelle(ServerFixture::copy(b), 1, 0, {}, {}, 1, 20, 10, 0, b.Sirano, 99999);
        }) << "Sepet satırı bulunamadı";
        QTest::newRow("cargo company of another type") << Call([](P &p, B b) {
            p.SiparisKaydet(ServerFixture::copy(b), 1, 1, 1, {}, b.Sirano, 4, SiparisAnahtari::yeni());
        }) << "Kargo firması seçilen kargo türüne ait değil";
        QTest::newRow("negative balance") << Call([](P &p, B b) {
            p.BakiyeDegistir(ServerFixture::copy(b), 0, 0, 1, 1, -1, {});
        }) << "Bakiye negatif olamaz";
        QTest::newRow("another customer's order line") << Call([](P &p, B b) {
            TSonucBilgisi other = b;
            other.CARINO = 2;
            const int line = 1; // the first demo order belongs to customer 1
            // The record now claims customer 2 while editing a line of customer 1's order.
            p.BakiyeDuzenle(ServerFixture::copy(other), 0, 0, line, 1, 1, {});
        }) << "Bu işlem için yetkiniz yok (cari no 2)";
        QTest::newRow("quantity beyond any order") << Call([](P &p, B b) {
            // 1e12 is far above the 1000000 that the message gives as the limit.
            p.SepetEkle(ServerFixture::copy(b), 1, 1, {}, {}, 1e12, 20, 10, 0, b.Sirano, 0);
        }) << "Miktar en çok 1000000 olabilir";
        QTest::newRow("text longer than any field") << Call([](P &p, B b) {
            // 5000 characters against the 4000 that the message gives as the field's limit.
            p.SepetSatirSil(ServerFixture::copy(b), 1, QString(5000, QLatin1Char('x')));
        }) << "aciklamam alanı çok uzun (5000 karakter; en çok 4000)";
        QTest::newRow("search of too many words") << Call([](P &p, B b) {
            // Fourteen words, two over the limit of 12.
            p.StokAraKorven(QStringLiteral("a b c d e f g h i j k l m n"), ServerFixture::copy(b));
        }) << "Arama metninde en çok 12 kelime olabilir";
        QTest::newRow("text holding U+0000") << Call([](P &p, B b) {
            // The null character sits in the middle, so the text does not simply end early.
            p.StokAraKorven(QStringLiteral("AB") + QChar(u'\0') + QStringLiteral("CD"), ServerFixture::copy(b));
        }) << "kod alanında geçersiz karakter (U+0000) var [StokAraKorven]";
        QTest::newRow("unknown report") << Call([](P &p, B) {
            qint64 size = 0;
            p.RaporGetir(9, 9, 1, 1, {}, QDate::currentDate(), QDate::currentDate(), size);
        }) << "Rapor bulunamadı (rapor no 9)";
    }

    // A clear error from the server, and the store exactly as before.
    void badInputThroughTheProxy()
    {
        QFETCH(Call, call);
        QFETCH(QString, message);
        // The snapshot is taken before connecting, so it cannot see anything the call writes.
        const QString before = storeState();
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        try {
            call(proxy, m_dealer);
            // QFAIL returns from the test, so when a call is accepted the store state is not
            // compared.
            QFAIL("the call was accepted");
        } catch (const DSException &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        QCOMPARE(storeState(), before);
        // The session goes on after a refused call.
        QCOMPARE(proxy.EchoString(QStringLiteral("hâlâ açık")), QStringLiteral("hâlâ açık"));
    }

    // An empty message means any non-empty error passes. It is used for rows whose exact text the
    // test does not fix.
    void badInputOnTheWire_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QList<Value>>("inputs");
        QTest::addColumn<QString>("message");
        const QList<Value> order = orderArguments();
        // The first six of the eight order values.
        QTest::newRow("too few parameters") << "SiparisKaydet" << order.mid(0, 6)
                                            << "SiparisKaydet expects 8 parameters, 6 were sent";
        QTest::newRow("too many parameters") << "SepetVer" << QList<Value>{Value::int32(1), Value::int32(2)}
                                             << "SepetVer expects 1 parameters, 2 were sent";
        QList<Value> broken = order;
        // The JSON is cut off after "FSirano":, so the object form cannot be parsed at all.
        broken[0] = Value::object("{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,\"fields\":{\"FSirano\":");
        QTest::newRow("malformed object form") << "SiparisKaydet" << broken << "";
        // Well-formed JSON, but naming a type other than TSonucBilgisi.
        broken[0] = Value::object("{\"type\":\"baglantiu.TBaskaSinif\",\"id\":1,\"fields\":{}}");
        QTest::newRow("object of another class") << "SiparisKaydet" << broken << "";
        // FSirano is given as a string where the record holds a number.
        broken[0] = Value::object("{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,\"fields\":{\"FSirano\":\"bir\"}}");
        QTest::newRow("field of the wrong type") << "SiparisKaydet" << broken << "";
        // Builds the eight RaporGetir values, with the two dates passed as doubles, so values no
        // date can hold (NaN, 1e300) reach the server.
        const auto report = [](double from, double to) {
            return QList<Value>{Value::int32(6), Value::int32(6), Value::int32(0), Value::int32(1), Value::text({}),
                                Value::date(from), Value::date(to), Value::int64(0)};
        };
        QTest::newRow("report from no date") << "RaporGetir" << report(qQNaN(), 46000)
                                             << "Başlangıç tarihi geçerli bir tarih değil";
        QTest::newRow("report to beyond any date") << "RaporGetir" << report(46000, 1e300)
                                                   << "Bitiş tarihi geçerli bir tarih değil";
    }

    void badInputOnTheWire()
    {
        QFETCH(QString, method);
        QFETCH(QList<Value>, inputs);
        QFETCH(QString, message);
        const QString before = storeState();
        // RawSession builds the frames itself, so the server's own parameter counting and decoding
        // are tested rather than the proxy's.
        RawSession session(m_fixture->server().port(), m_fixture->session(QStringLiteral("BAYI")));
        // The handle from prepare is used in the execute. An empty return means the server
        // accepted the call.
        const QString error = session.execute(session.prepare(method), inputs);
        QVERIFY2(!error.isEmpty(), "the call was accepted");
        if (!message.isEmpty())
            QCOMPARE(error, message);
        QCOMPARE(storeState(), before);
    }

    // A request cut off in the middle is never executed; one sent whole is executed whole,
    // also when the client is gone before the answer.
    void clientLeavesMidCall()
    {
        // Three lines, so the single order below must carry exactly three.
        fillBasket(3);
        // Pooled proxy connections would also count as active sessions, so they are closed first.
        ChannelPool::shared().clear(); // only the raw sessions below count
        const qint64 orders = count("SELECT COUNT(*) FROM siparis");
        // Greeting, prepare (handle 1) and half of the execute, then the connection closes.
        RawSession::sendAndLeave(m_fixture->server().port(), m_fixture->session(QStringLiteral("BAYI")), QStringLiteral("SiparisKaydet"), orderArguments(), 0.5);
        // Waiting until the server has dropped the session means the half-sent execute can no
        // longer run.
        QTRY_COMPARE(m_fixture->server().activeSessions(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM siparis"), orders);

        {
            // The whole request, and gone before the answer.
            RawSession session(m_fixture->server().port(), m_fixture->session(QStringLiteral("BAYI")));
            // The handle that the execute frame must name.
            const quint32 handle = session.prepare(QStringLiteral("SiparisKaydet"));
            session.channel().sendFrame(FrameType::Execute, RawSession::executePayload(handle, orderArguments()));
            // The channel closes right after sending, without reading any answer.
            session.channel().close();
        }
        // QTRY_COMPARE waits, because the server finishes the order after the client has gone.
        QTRY_COMPARE(count("SELECT COUNT(*) FROM siparis"), orders + 1);
        QTRY_COMPARE(m_fixture->server().activeSessions(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM siparis"), orders + 1); // the cut-off request never ran
        QCOMPARE(count("SELECT COUNT(*) FROM siparis_satir WHERE idno = (SELECT MAX(idno) FROM siparis)"), qint64(3));
        // The order took every line of customer 1's basket.
        QCOMPARE(count("SELECT COUNT(*) FROM sepet WHERE carino = 1"), qint64(0));
    }

    // Several clients send the same basket at once: one order takes every line, the others find none.
    void concurrentOrdersOfOneBasket()
    {
        fillBasket(4);
        const qint64 orders = count("SELECT COUNT(*) FROM siparis");
        constexpr int clients = 8;
        // The eight threads increment the counters at the same time, so they are atomic.
        std::atomic<int> stored{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&] {
                try {
                    auto c = m_fixture->connect(QStringLiteral("BAYI"));
                    TServerMethods1Client proxy(*c);
                    // Each thread sends a new key, so these are distinct submissions. A false
                    // answer (no lines left) counts as neither stored nor failed.
                    if (proxy.SiparisKaydet(ServerFixture::copy(m_dealer), 1, 1, 1, {}, m_dealer.Sirano, 1, SiparisAnahtari::yeni()))
                        ++stored;
                } catch (const DSException &) {
                    ++failures;
                }
            });
        for (auto &t : threads)
            t.join();
        // Losing the race must return false, not throw.
        QCOMPARE(failures.load(), 0);
        QCOMPARE(stored.load(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM siparis"), orders + 1);
        // All four lines ended up in the one order that was stored.
        QCOMPARE(count("SELECT COUNT(*) FROM siparis_satir WHERE idno = (SELECT MAX(idno) FROM siparis)"), qint64(4));
    }

    // In each row one cap is 3 and the other is 100, so each row tests one cap alone.
    void silentConnectionsCountAgainstTheCaps_data()
    {
        QTest::addColumn<int>("perAddress");
        QTest::addColumn<int>("total");
        QTest::newRow("per address") << 3 << 100;
        QTest::newRow("in all") << 100 << 3;
    }

    // Connections that never begin their TLS handshake hold their places under the caps, so a
    // crowd of them cannot take threads and descriptors without bound: the next caller is
    // turned away while they stay, and served again once they are gone.
    void silentConnectionsCountAgainstTheCaps()
    {
        QFETCH(int, perAddress);
        QFETCH(int, total);
        // A server of its own, because the caps are set through its Config before it starts.
        ServerFixture fixture(20, 4, [=](OrderServer::Config &config) {
            config.connectionsPerAddress = perAddress;
            config.connectionsTotal = total;
        });
        const quint16 port = fixture.server().port();
        fixture.session(QStringLiteral("BAYI"));
        // Otherwise the connection pooled by session() would hold one of the places.
        ChannelPool::shared().clear(); // no kept connection takes a place
        QTRY_COMPARE(fixture.server().activeSessions(), 0);

        std::vector<int> silent;
        // Both rows give 3 connections, which exactly fills the binding cap. All of them come from
        // the loopback address.
        for (int i = 0; i < std::min(perAddress, total); ++i)
            silent.push_back(openSilentConnection(port));
        // The server counts them as sessions, even though they never began TLS.
        QTRY_COMPARE(fixture.server().activeSessions(), int(silent.size()));
        // With every place taken, the next caller is turned away.
        QVERIFY_THROWS_EXCEPTION(DSException, echoAsDealer(fixture));

        for (int fd : silent)
            ::close(fd);
        // The places are given back only once the server has seen the connections close.
        QTRY_COMPARE(fixture.server().activeSessions(), 0);
        QCOMPARE(echoAsDealer(fixture), QStringLiteral("yankı"));
        ChannelPool::shared().clear(); // the fixture's server goes with this test
    }
};

// QTEST_MAIN builds the main function that runs the slots above in order.
QTEST_MAIN(TestServerRobustness)
#include "tst_serverrobustness.moc"
