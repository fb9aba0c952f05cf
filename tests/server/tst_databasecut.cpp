// The order server while PostgreSQL ends its connections now and then (a restart, an
// administrator, a failover): two dealers fill their baskets and send orders, repeating a
// failed call as the program lets its user do, while another thread ends every other
// connection to the database every few milliseconds. A call may fail, saying that the database
// cannot be reached; none may be reported done and lost, or done twice, and nothing may be
// stored in part. Once the cuts stop, the next calls succeed at once. PostgreSQL only (the _pg run).

#include "DSException.h"
#include "ServerFixture.h"
#include "SiparisAnahtari.h"
#include "Store.h"
#include "StoreDb.h"

#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int ordersPerDealer = 25;

// Ends every connection to the test's database but the one that asks; answers how many.
const QByteArray cutEveryOtherConnection = "SELECT COUNT(*) FROM (SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                           " WHERE datname = current_database() AND pid <> pg_backend_pid()"
                                           " AND backend_type = 'client backend') t";

// Runs `check` on a connection of its own made for it, so a cut never reaches the checks
// themselves.
template<class Check>
auto onOwnConnection(const QString &location, Check check)
{
    Store store(location);
    auto value = check(store.db());
    store.releaseThreadConnection();
    return value;
}

qint64 scalar(const QString &location, const QByteArray &sql)
{
    return onOwnConnection(location, [&sql](StoreDb &db) { return db.scalarInt(sql); });
}

// The first value the statement answers as text; empty for none.
QByteArray text(const QString &location, const QByteArray &sql)
{
    return onOwnConnection(location, [&sql](StoreDb &db) {
        StoreStatement q = db.prepare(sql);
        return q.step() && !q.isNull(0) ? q.text(0).toUtf8() : QByteArray();
    });
}

// What a dealer did: the order keys the server confirmed, and the calls that failed on the way.
struct DealerRun
{
    QStringList confirmedKeys;
    int failedCalls = 0;
    QStringList unexpected; // failures other than the database's connection ending
};

} // namespace

class TestDatabaseCut : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_fixture;

    // Repeats `call` until it succeeds, as a user presses the button again after an error; a
    // failure must say that the database could not be reached. Gives up after many tries.
    bool untilDone(DealerRun &run, const std::function<void()> &call)
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            try {
                call();
                return true;
            } catch (const DSException &e) {
                ++run.failedCalls;
                if (!e.message().startsWith(u"Sunucu şu anda veritabanına ulaşamıyor"))
                    run.unexpected.append(e.message());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return false;
    }

    DealerRun orderRepeatedly(const QString &user, const TSonucBilgisi &who)
    {
        DealerRun run;
        for (int order = 0; order < ordersPerDealer; ++order) {
            std::unique_ptr<DSConnection> c;
            if (!untilDone(run, [&] { c = m_fixture->connect(user); }))
                break;
            TServerMethods1Client proxy(*c);
            // Adding a line is no keyed call: a repeat after a failed answer may add it twice,
            // which the order then carries; the key keeps the order itself single.
            const bool filled = untilDone(run, [&] { proxy.SepetHepsiniSil(ServerFixture::copy(who)); })
                                && untilDone(run, [&] {
                                       proxy.SepetEkle(ServerFixture::copy(who), who.CARINO, order % 50 + 1, {}, {},
                                                       1 + order % 3, 20, 10, 0, who.Sirano, 0);
                                   });
            const QString key = SiparisAnahtari::yeni();
            bool confirmed = false;
            const bool sent = filled && untilDone(run, [&] {
                confirmed = proxy.SiparisKaydet(ServerFixture::copy(who), who.CARINO, 1, 1, {}, who.Sirano, 1, key);
            });
            if (sent && confirmed)
                run.confirmedKeys.append(key);
            else
                run.unexpected.append(QStringLiteral("order %1 of %2 never confirmed").arg(order).arg(user));
        }
        return run;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        if (!TestDatabase::postgres())
            QSKIP("PostgreSQL only: a SQLite store has no connections to end (tst_databasecut_pg)");
        m_fixture = std::make_unique<ServerFixture>(200, 6);
    }

    void ordersAreStoredOnceWhileConnectionsAreCut()
    {
        const QString location = m_fixture->databasePath();
        const TSonucBilgisi dealer = m_fixture->login(QStringLiteral("BAYI"));
        const TSonucBilgisi depot = m_fixture->login(QStringLiteral("DEPO"));
        // Signed in before the cuts; the kept sessions serve every call after.
        m_fixture->session(QStringLiteral("BAYI"));
        m_fixture->session(QStringLiteral("DEPO"));
        const QByteArray ordersOfBoth = "SELECT COUNT(*) FROM siparis WHERE carino IN (1, 2)";
        const qint64 ordersBefore = scalar(location, ordersOfBoth);

        std::atomic<bool> cutting{true};
        std::atomic<qint64> cuts{0};
        std::thread cutter([&] {
            QRandomGenerator random(20261213);
            while (cutting.load()) {
                cuts += scalar(location, cutEveryOtherConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(5 + random.bounded(25)));
            }
        });
        DealerRun dealerRun;
        DealerRun depotRun;
        std::thread second([&] { depotRun = orderRepeatedly(QStringLiteral("DEPO"), depot); });
        dealerRun = orderRepeatedly(QStringLiteral("BAYI"), dealer);
        second.join();
        cutting = false;
        cutter.join();

        for (const DealerRun *run : {&dealerRun, &depotRun})
            QVERIFY2(run->unexpected.isEmpty(), qPrintable(run->unexpected.join(QLatin1String("; "))));
        // The cuts reached the calls; otherwise this showed nothing.
        QVERIFY(cuts.load() > 0);
        QVERIFY2(dealerRun.failedCalls + depotRun.failedCalls > 0, "no call met a cut connection");

        // Every confirmed order once, and nothing stored that was not confirmed.
        for (const QString &key : dealerRun.confirmedKeys + depotRun.confirmedKeys)
            QCOMPARE(scalar(location, "SELECT COUNT(*) FROM siparis WHERE anahtar = '" + key.toLatin1() + "'"), qint64(1));
        QCOMPARE(scalar(location, ordersOfBoth), ordersBefore + 2 * ordersPerDealer);
        // Nothing in part: every order has its lines, and every item's quantity on order is
        // the sum of its open order lines, as each order's transaction keeps it.
        QCOMPARE(scalar(location, "SELECT COUNT(*) FROM siparis s WHERE NOT EXISTS"
                                  " (SELECT 1 FROM siparis_satir l WHERE l.idno = s.idno)"),
                 qint64(0));
        QCOMPARE(scalar(location, "SELECT COUNT(*) FROM stok s WHERE abs(s.verilensiparis - COALESCE("
                                  "(SELECT SUM(l.bakiye) FROM siparis_satir l WHERE l.stokno = s.stokno), 0)) > 1e-6"),
                 qint64(0));

        qInfo("%lld connections ended, %d calls failed and were repeated, %lld orders confirmed", qint64(cuts),
              dealerRun.failedCalls + depotRun.failedCalls, qint64(dealerRun.confirmedKeys.size() + depotRun.confirmedKeys.size()));

        // As after a restart of the database: the server's pooled connections are ended while
        // they wait. The next calls of both succeed the first time, on new connections.
        const auto basketCalls = [&] {
            for (const auto &[user, who] : {std::pair{QStringLiteral("BAYI"), dealer}, std::pair{QStringLiteral("DEPO"), depot}}) {
                auto c = m_fixture->connect(user);
                TServerMethods1Client proxy(*c);
                try {
                    proxy.SepetHepsiniSil(ServerFixture::copy(who));
                    proxy.SepetEkle(ServerFixture::copy(who), who.CARINO, 7, {}, {}, 1, 20, 10, 0, who.Sirano, 0);
                } catch (const DSException &e) {
                    return user + QLatin1String(": ") + e.message();
                }
            }
            return QString();
        };
        QTRY_COMPARE(basketCalls(), QString()); // the pool holds connections again
        // Waits until the ended connections are gone, and so have said their farewell.
        const QByteArray ended = text(location, "WITH o AS MATERIALIZED (SELECT pid FROM pg_stat_activity"
                                                " WHERE datname = current_database() AND pid <> pg_backend_pid()"
                                                " AND backend_type = 'client backend')"
                                                " SELECT string_agg(pid::text, ',') FROM o WHERE pg_terminate_backend(pid)");
        QVERIFY(!ended.isEmpty());
        QTRY_COMPARE(scalar(location, "SELECT COUNT(*) FROM pg_stat_activity WHERE pid IN (" + ended + ")"), qint64(0));
        QCOMPARE(basketCalls(), QString());
    }
};

QTEST_MAIN(TestDatabaseCut)
#include "tst_databasecut.moc"
