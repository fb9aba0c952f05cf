// The order server executable killed with SIGKILL at random moments while fifty clients order,
// then started again: the database passes its integrity check and holds every order a client
// was told is stored. Three rounds by default; PARVELA_KILL_ROUNDS asks for more.

#include "DSConnection.h"
#include "ServerFixture.h"
#include "SiparisAnahtari.h"
#include "StoreDb.h"
#include "Store.h"
#include "TServerMethods1Client.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Where the clients find the server now: its port and the manager's session there (both
// change with every start).
class Adres
{
public:
    void yaz(quint16 port, const QString &oturum)
    {
        std::lock_guard kilit(m_kilit);
        m_port = port;
        m_oturum = oturum;
    }
    std::pair<quint16, QString> oku() const
    {
        std::lock_guard kilit(m_kilit);
        return {m_port, m_oturum};
    }

private:
    mutable std::mutex m_kilit;
    quint16 m_port = 0;
    QString m_oturum;
};

struct Onaylanan
{
    int carino;
    QString anahtar;
};

} // namespace

class TestServerKill : public QObject
{
    Q_OBJECT

    static constexpr int clients = 50;
    static constexpr int customers = 60;

    std::unique_ptr<TestDatabase> m_database;
    QString m_path;
    int m_company = 0;
    QProcess m_server;
    Adres m_adres;
    TSonucBilgisi m_manager;
    std::mutex m_kilit;
    std::vector<Onaylanan> m_onaylanan; // orders the server answered true for
    std::atomic<int> m_onaySayisi{0};

    static void yonlendir(DSConnection &c, quint16 port, const QString &session = {})
    {
        c.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        c.setParam(QStringLiteral("Port"), QString::number(port));
        c.setTimeouts(2000, 10000);
        c.setSessionSecret(session);
    }

    // Starts the server on the store and signs the manager in there.
    void startServer()
    {
        m_server.setProgram(QStringLiteral(ORDER_SERVER_EXE));
        m_server.setArguments({QStringLiteral("--db"), m_path, QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--no-web"), QStringLiteral("--plain")});
        // Its log (refused connections above the per-address cap, above all) goes beside the store.
        m_server.setStandardErrorFile(m_database->folder() + QStringLiteral("/sunucu.log"), QIODevice::Append);
        m_server.start();
        QVERIFY(m_server.waitForStarted(10000));
        const QRegularExpression started(QStringLiteral("Sipariş sunucusu 127\\.0\\.0\\.1:(\\d+)"));
        QString output;
        quint16 port = 0;
        while (!port && m_server.waitForReadyRead(20000)) {
            output += QString::fromUtf8(m_server.readAllStandardOutput());
            const QRegularExpressionMatch m = started.match(output);
            if (m.hasMatch())
                port = quint16(m.captured(1).toUInt());
        }
        QVERIFY2(port, qPrintable(output));

        DSConnection c;
        yonlendir(c, port);
        c.open();
        TServerMethods1Client proxy(c);
        QString session;
        int result = -1;
        int wait = 0;
        const TSonucBilgisi *record = proxy.GirisYap(ServerFixture::workstation(QStringLiteral("MUDUR")),
                                                     QStringLiteral("MUDUR"), ServerFixture::password(QStringLiteral("MUDUR")),
                                                     session, result, wait);
        QVERIFY(record && result == TServerMethods1Client::GirisTamam);
        m_manager = *record;
        m_adres.yaz(port, session);
    }

    void killServer()
    {
        ::kill(pid_t(m_server.processId()), SIGKILL);
        QVERIFY(m_server.waitForFinished(10000));
        QCOMPARE(m_server.exitStatus(), QProcess::CrashExit);
        m_adres.yaz(0, {});
    }

    // One client: orders for its own customer again and again. An order whose answer was lost
    // is sent again with its key until the server answers, as the basket does.
    void client(int index, const std::atomic<bool> &stop)
    {
        QRandomGenerator random(quint32(index) + 1);
        const int carino = index % customers + 1;
        QString pending;
        while (!stop) {
            const auto [port, session] = m_adres.oku();
            if (!port) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            try {
                DSConnection c;
                yonlendir(c, port, session);
                c.open();
                TServerMethods1Client proxy(c);
                auto record = [&] {
                    auto r = ServerFixture::copy(m_manager);
                    r->CARINO = carino;
                    return r;
                };
                if (pending.isEmpty()) {
                    proxy.SepetEkle(record(), carino, int(random.bounded(200)) + 1, {}, {}, random.bounded(5) + 1, 20, 10,
                                    0, m_manager.Sirano, 0);
                    pending = SiparisAnahtari::yeni();
                }
                if (proxy.SiparisKaydet(record(), carino, 1, 1, QStringLiteral("sigkill"), m_manager.Sirano, m_company,
                                        pending)) {
                    std::lock_guard kilit(m_kilit);
                    m_onaylanan.push_back({carino, pending});
                    ++m_onaySayisi;
                }
                pending.clear();
                c.close();
            } catch (const std::exception &) {
                // The server is gone, refuses more connections, or does not know the session yet.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }

    // With the server dead: the file is sound and holds every order acknowledged so far.
    void checkStore()
    {
        std::vector<Onaylanan> onaylanan;
        {
            std::lock_guard kilit(m_kilit);
            onaylanan = m_onaylanan;
        }
        Store store(m_path);
        StoreDb &db = store.db();
        if (!TestDatabase::postgres()) {
            StoreStatement check = db.prepare("PRAGMA integrity_check");
            QVERIFY(check.step());
            QCOMPARE(check.text(0), QStringLiteral("ok"));
        }
        StoreStatement find = db.prepare("SELECT COUNT(*) FROM siparis o WHERE o.carino = ? AND o.anahtar = ?"
                                          " AND EXISTS (SELECT 1 FROM siparis_satir l WHERE l.idno = o.idno)");
        int missing = 0;
        for (const Onaylanan &o : onaylanan) {
            find.reset();
            find.bindAll(o.carino, o.anahtar);
            find.step();
            missing += find.int64(0) != 1;
        }
        QCOMPARE(missing, 0);
        qInfo("%zu acknowledged orders, all stored", onaylanan.size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        qputenv("PARVELA_SERVER_PLAIN", "1");
        m_database = std::make_unique<TestDatabase>();
        m_path = m_database->location();
        Store store(m_path);
        ServerFixture::generateDemoData(store.db(), 200, customers);
        m_company = int(store.db().scalarInt("SELECT MIN(sirano) FROM kargo_firma WHERE turid = 1"));
    }

    void acknowledgedOrdersSurviveKills()
    {
        const int asked = qEnvironmentVariableIntValue("PARVELA_KILL_ROUNDS");
        const int rounds = asked > 0 ? asked : 3;
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        QRandomGenerator random(27);
        startServer();
        QVERIFY(!QTest::currentTestFailed());
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([this, i, &stop] { client(i, stop); });
        auto stopClients = qScopeGuard([&] {
            stop = true;
            for (auto &t : threads)
                t.join();
        });
        for (int round = 0; round < rounds; ++round) {
            // Kill in the middle of the load: once orders are flowing, at a random moment.
            const int before = m_onaySayisi;
            QTRY_VERIFY_WITH_TIMEOUT(m_onaySayisi >= before + 20, 30000);
            QThread::msleep(random.bounded(300));
            killServer();
            if (round + 1 == rounds)
                break;
            checkStore();
            QVERIFY(!QTest::currentTestFailed());
            startServer();
            QVERIFY(!QTest::currentTestFailed());
        }
        stopClients.dismiss();
        stop = true;
        for (auto &t : threads)
            t.join();
        checkStore(); // every acknowledgement is in now
    }
};

QTEST_MAIN(TestServerKill)
#include "tst_serverkill.moc"
