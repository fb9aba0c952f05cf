// An order sent again with its submission key is stored once; the key is the customer's own; a
// malformed key, a full disk or a read-only store is refused with a clear text and leaves the
// store as it was.

#include "ChannelPool.h"
#include "DSException.h"
#include "MemTable.h"
#include "ResultSetReader.h"
#include "ServerFixture.h"
#include "SiparisAnahtari.h"
#include "SqliteDb.h"
#include "StoreDb.h"
#include "Store.h"
#include "StoreSchema.h"

#include <QScopeGuard>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Runs on every SQLite connection opened while it is registered, so the server's own
// connections see the condition a test sets up.
using Kosul = void (*)(sqlite3 *);
Kosul t_kosul = nullptr;

int kosuluUygula(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    // This runs inside the open, before the store sets its busy time-out: without one, reading
    // the page count while another connection checkpoints would fail the open.
    if (t_kosul) {
        sqlite3_busy_timeout(db, 10000);
        t_kosul(db);
    }
    return SQLITE_OK;
}

// The file cannot grow beyond the pages it has: what a full disk looks like to the engine.
void diskDolu(sqlite3 *db)
{
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &q, nullptr);
    sqlite3_step(q);
    const QByteArray limit = "PRAGMA max_page_count = " + QByteArray::number(sqlite3_column_int64(q, 0));
    sqlite3_finalize(q);
    sqlite3_exec(db, limit.constData(), nullptr, nullptr, nullptr);
}

void saltOkunur(sqlite3 *db)
{
    sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
}

} // namespace

Q_DECLARE_METATYPE(Kosul)

class TestSiparisAnahtari : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_fixture;
    TSonucBilgisi m_dealer; // customer 1
    TSonucBilgisi m_depot;  // customer 2

    qint64 count(const QByteArray &sql) { return m_fixture->db().scalarInt(sql); }
    qint64 orders(int carino) { return count("SELECT COUNT(*) FROM siparis WHERE carino = " + QByteArray::number(carino)); }
    qint64 basket(int carino) { return count("SELECT COUNT(*) FROM sepet WHERE carino = " + QByteArray::number(carino)); }

    // Empties the basket of `who`'s customer and puts `lines` ticked lines in it.
    void fillBasket(const QString &user, const TSonucBilgisi &who, int lines)
    {
        auto c = m_fixture->connect(user);
        TServerMethods1Client proxy(*c);
        proxy.SepetHepsiniSil(ServerFixture::copy(who));
        for (int i = 0; i < lines; ++i)
            QCOMPARE(proxy.SepetEkle(ServerFixture::copy(who), who.CARINO, i + 1, {}, {}, i + 1, 20, 10, 0, who.Sirano, 0), 1);
    }

    bool order(const QString &user, const TSonucBilgisi &who, const QString &key, const QString &note = {})
    {
        auto c = m_fixture->connect(user);
        TServerMethods1Client proxy(*c);
        return proxy.SiparisKaydet(ServerFixture::copy(who), who.CARINO, 1, 1, note, who.Sirano, 1, key);
    }

    QString integrity()
    {
        StoreStatement check = m_fixture->db().prepare("PRAGMA integrity_check");
        check.step();
        return check.text(0);
    }

    // Once every session the server serves has ended, all its store connections are back with
    // the store; closing them has the next calls open new ones.
    bool reopenServerConnections()
    {
        ChannelPool::shared().clear();
        if (!QTest::qWaitFor([this] { return m_fixture->server().activeSessions() == 0; }, 10000))
            return false;
        m_fixture->server().store().closeIdleConnections();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        m_fixture = std::make_unique<ServerFixture>(200, 6);
        m_dealer = m_fixture->login(QStringLiteral("BAYI"));
        m_depot = m_fixture->login(QStringLiteral("DEPO"));
        QCOMPARE(m_dealer.CARINO, 1);
        QCOMPARE(m_depot.CARINO, 2);
    }

    // The repeat of a stored submission answers true and orders nothing, even when the basket
    // has changed since; another key is another order.
    void repeatAnswersTheFirstResult()
    {
        fillBasket(QStringLiteral("BAYI"), m_dealer, 2);
        const qint64 before = orders(1);
        const QString key = SiparisAnahtari::yeni();
        QVERIFY(order(QStringLiteral("BAYI"), m_dealer, key, QStringLiteral("ilk")));
        QCOMPARE(orders(1), before + 1);
        QCOMPARE(basket(1), qint64(0));
        QCOMPARE(m_fixture->db().scalarInt("SELECT idno FROM siparis WHERE anahtar = '" + key.toLatin1() + "'"),
                 m_fixture->db().scalarInt("SELECT MAX(idno) FROM siparis"));

        fillBasket(QStringLiteral("BAYI"), m_dealer, 1);
        QVERIFY(order(QStringLiteral("BAYI"), m_dealer, key, QStringLiteral("tekrar")));
        QVERIFY(order(QStringLiteral("BAYI"), m_dealer, key));
        QCOMPARE(orders(1), before + 1);
        QCOMPARE(basket(1), qint64(1)); // the line added later was not ordered under the old key
        QCOMPARE(count("SELECT COUNT(*) FROM siparis_satir WHERE idno = (SELECT MAX(idno) FROM siparis)"), qint64(2));

        QVERIFY(order(QStringLiteral("BAYI"), m_dealer, SiparisAnahtari::yeni()));
        QCOMPARE(orders(1), before + 2);
        QCOMPARE(basket(1), qint64(0));
    }

    // Many connections with one key at once: one order, and every one of them is told it is stored.
    void concurrentRepeatsStoreOneOrder()
    {
        fillBasket(QStringLiteral("BAYI"), m_dealer, 3);
        const qint64 before = orders(1);
        const QString key = SiparisAnahtari::yeni();
        constexpr int clients = 8;
        std::atomic<int> ready{0};
        std::atomic<int> stored{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&] {
                try {
                    auto c = m_fixture->connect(QStringLiteral("BAYI"));
                    TServerMethods1Client proxy(*c);
                    proxy.command(QStringLiteral("SiparisKaydet")); // prepared, so the executes meet
                    ++ready;
                    while (ready.load() < clients)
                        std::this_thread::yield();
                    if (proxy.SiparisKaydet(ServerFixture::copy(m_dealer), 1, 1, 1, {}, m_dealer.Sirano, 1, key))
                        ++stored;
                } catch (const DSException &) {
                    ++failures;
                }
            });
        for (auto &t : threads)
            t.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(stored.load(), clients);
        QCOMPARE(orders(1), before + 1);
        QCOMPARE(count("SELECT COUNT(*) FROM siparis_satir WHERE idno = (SELECT MAX(idno) FROM siparis)"), qint64(3));
    }

    // Another customer's key finds nothing of the first customer: with an empty basket the
    // answer is false, with a full one the second customer gets an order of its own.
    void keysBelongToTheirCustomer()
    {
        fillBasket(QStringLiteral("BAYI"), m_dealer, 1);
        fillBasket(QStringLiteral("DEPO"), m_depot, 0);
        const QString key = SiparisAnahtari::yeni();
        QVERIFY(order(QStringLiteral("BAYI"), m_dealer, key));
        const qint64 dealerOrders = orders(1);
        const qint64 depotOrders = orders(2);

        QVERIFY(!order(QStringLiteral("DEPO"), m_depot, key));
        QCOMPARE(orders(2), depotOrders);

        fillBasket(QStringLiteral("DEPO"), m_depot, 2);
        QVERIFY(order(QStringLiteral("DEPO"), m_depot, key));
        QCOMPARE(orders(2), depotOrders + 1);
        QCOMPARE(basket(2), qint64(0));
        QCOMPARE(orders(1), dealerOrders);
        QCOMPARE(count("SELECT COUNT(*) FROM siparis WHERE anahtar = '" + key.toLatin1() + "'"), qint64(2));

        // Nor may a dealer send for another customer with a key that customer holds.
        try {
            TSonucBilgisi other = m_dealer;
            other.CARINO = 2;
            order(QStringLiteral("BAYI"), other, key);
            QFAIL("a dealer ordered for another customer");
        } catch (const DSException &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Bu işlem için yetkiniz yok")), qPrintable(e.message()));
        }
    }

    void malformedKeyIsRefused_data()
    {
        QTest::addColumn<QString>("key");
        const QString good = SiparisAnahtari::yeni();
        QTest::newRow("empty") << QString();
        QTest::newRow("one digit short") << good.left(31);
        QTest::newRow("one digit more") << good + QLatin1Char('0');
        QTest::newRow("capitals") << good.toUpper().replace(0, 1, QLatin1Char('A'));
        QTest::newRow("not hexadecimal") << QString(good).replace(5, 1, QLatin1Char('g'));
        QTest::newRow("other digits") << QString(32, QChar(0x0663)); // ARABIC-INDIC DIGIT THREE
        QTest::newRow("quote") << QStringLiteral("0123456789abcdef0123456789abcd'-");
    }

    void malformedKeyIsRefused()
    {
        QFETCH(QString, key);
        fillBasket(QStringLiteral("BAYI"), m_dealer, 2);
        const qint64 before = orders(1);
        try {
            order(QStringLiteral("BAYI"), m_dealer, key);
            QFAIL("the key was accepted");
        } catch (const DSException &e) {
            QCOMPARE(e.message(), QStringLiteral("Sipariş anahtarı geçersiz: 32 haneli onaltılık bir sayı olmalıdır."));
        }
        QCOMPARE(orders(1), before);
        QCOMPARE(basket(1), qint64(2));
    }

    void storeThatCannotBeWritten_data()
    {
        QTest::addColumn<Kosul>("kosul");
        QTest::addColumn<QString>("message");
        QTest::newRow("full disk") << Kosul(diskDolu) << QStringLiteral("Sunucunun diski dolu: işlem kaydedilemedi");
        QTest::newRow("read-only") << Kosul(saltOkunur)
                                   << QStringLiteral("Sunucunun veritabanı şu anda yalnızca okunabilir: işlem kaydedilemedi");
    }

    // The order is refused with a text that names the cause and no SQL; once the cause is gone
    // the store is intact, holds what it held, and the same submission goes through.
    void storeThatCannotBeWritten()
    {
        if (TestDatabase::postgres())
            QSKIP("SQLite's own conditions; PostgreSQL's refusals are mapped in tst_pgstore");
        QFETCH(Kosul, kosul);
        QFETCH(QString, message);
        fillBasket(QStringLiteral("BAYI"), m_dealer, 3);
        m_fixture->db().exec("VACUUM"); // no free pages: an order must grow the file
        const qint64 before = orders(1);
        // A note longer than a page of the file.
        const QString note = QString(4000, QChar(0x015F)); // ş, two bytes each

        // The server's store connections are opened anew under the condition, and again once
        // the condition is gone, whatever the test found.
        t_kosul = kosul;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(kosuluUygula));
        const auto removeCondition = [this] {
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(kosuluUygula));
            t_kosul = nullptr;
            return reopenServerConnections();
        };
        auto conditionGone = qScopeGuard(removeCondition);
        QVERIFY(reopenServerConnections());
        // A server still starts on such a store: it is current, so opening it writes nothing.
        QVERIFY_THROWS_NO_EXCEPTION(Store{m_fixture->databasePath()});
        const QString key = SiparisAnahtari::yeni();
        try {
            order(QStringLiteral("BAYI"), m_dealer, key, note);
            QFAIL("the order was accepted");
        } catch (const DSException &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
            QCOMPARE(e.className(), QStringLiteral("EVeritabaniHatasi"));
            for (const char *sql : {"INSERT", "SELECT", "siparis", "sqlite"})
                QVERIFY2(!e.message().contains(QLatin1String(sql), Qt::CaseInsensitive), qPrintable(e.message()));
        }
        {
            // Reading goes on, searching too.
            auto c = m_fixture->connect(QStringLiteral("BAYI"));
            TServerMethods1Client proxy(*c);
            MemTable lines;
            CopyResultSet(proxy.SepetVer(1), lines);
            QCOMPARE(lines.rowCount(), 3);
            MemTable found;
            CopyResultSet(proxy.StokAraKorven(QStringLiteral("FREN BALATASI"), ServerFixture::copy(m_dealer)), found);
            QVERIFY(found.rowCount() > 0);
        }
        conditionGone.dismiss();
        QVERIFY(removeCondition());

        QCOMPARE(integrity(), QStringLiteral("ok"));
        QCOMPARE(orders(1), before);
        QCOMPARE(basket(1), qint64(3));
        QVERIFY(order(QStringLiteral("BAYI"), m_dealer, key, note));
        QCOMPARE(orders(1), before + 1);
        QCOMPARE(basket(1), qint64(0));
    }

    // A store made before orders kept keys takes the key column and its index when it opens,
    // and keeps its orders.
    void olderStoreIsMigrated()
    {
        if (TestDatabase::postgres())
            QSKIP("a SQLite file of the first schema; PostgreSQL stores start at the current one");
        const QString path = m_fixture->databasePath() + QStringLiteral(".v1");
        const qint64 stored = count("SELECT COUNT(*) FROM siparis");
        m_fixture->db().exec(QStringLiteral("VACUUM INTO '%1'").arg(path).toUtf8().constData());
        {
            SqliteDb old(path);
            ServerFixture::undoVersion3(old);
            old.exec("DROP INDEX siparis_anahtar; ALTER TABLE siparis DROP COLUMN anahtar;"
                     " DELETE FROM schema_version WHERE version > 1;");
            QCOMPARE(StoreSchema::version(old), 1);
        }
        Store store(path);
        StoreDb &db = store.db();
        QCOMPARE(StoreSchema::version(db), StoreSchema::currentVersion);
        QCOMPARE(db.scalarInt("SELECT COUNT(*) FROM siparis"), stored);
        QCOMPARE(db.scalarInt("SELECT COUNT(*) FROM pragma_table_info('siparis') WHERE name = 'anahtar'"), qint64(1));
        QCOMPARE(db.scalarInt("SELECT \"unique\" FROM pragma_index_list('siparis') WHERE name = 'siparis_anahtar'"), qint64(1));
    }
};

QTEST_MAIN(TestSiparisAnahtari)
#include "tst_siparisanahtari.moc"
