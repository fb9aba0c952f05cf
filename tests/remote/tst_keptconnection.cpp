#include "ChannelPool.h"
#include "DSConnection.h"
#include "DSException.h"
#include "MemTable.h"
#include "ProtocolServer.h"
#include "WireFixtureServer.h"
#include "ResultSetReader.h"
#include "TServerMethods1Client.h"
#include "WireFixtureMethods.h"
#include "tests/server/TestTls.h"

#include <QFile>
#include <QTest>

#include <functional>

// Connections kept between calls: a run of calls rides one connection, and a connection whose
// answer was not read to its end, that the server closed, or that belongs to another session or
// other trust settings never carries the next call.
class TestKeptConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<WireFixtureServer> m_fixture;

    std::unique_ptr<DSConnection> connection(const QString &secret = {}) const
    {
        return m_fixture->connection(QStringLiteral("127.0.0.1"), secret);
    }

    static QString echo(DSConnection &c, const QString &text)
    {
        c.open();
        QString answer;
        {
            TServerMethods1Client proxy(c);
            answer = proxy.EchoString(text);
        }
        c.close();
        return answer;
    }

    // Connections the server still serves, once the ones the client closed have ended there.
    bool serverSessionsSettleAt(int expected) const
    {
        return QTest::qWaitFor([&] { return m_fixture->server().activeSessions() == expected; }, 3000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<WireFixtureServer>();
    }

    void init()
    {
        ChannelPool::shared().clear();
        ChannelPool::shared().setKeepTimeMs(ChannelPool::defaultKeepTimeMs);
        QVERIFY(serverSessionsSettleAt(0));
    }

    void cleanupTestCase() { ChannelPool::shared().clear(); }

    // More calls than one connection may prepare commands: each command is prepared once there.
    void runOfCallsRidesOneConnection()
    {
        auto c = connection();
        for (int i = 0; i < 300; ++i)
            QCOMPARE(echo(*c, QString::number(i)), QString::number(i));
        QCOMPARE(ChannelPool::shared().keptCount(), 1);
        QCOMPARE(m_fixture->server().activeSessions(), 1);
        // A clone on another thread's behalf takes the same kept connection.
        auto copy = c->clone();
        QCOMPARE(echo(*copy, QStringLiteral("kopya")), QStringLiteral("kopya"));
        QCOMPARE(m_fixture->server().activeSessions(), 1);
    }

    void connectionNotKeptAfter_data()
    {
        QTest::addColumn<std::function<void(DSConnection &)>>("call");
        QTest::addColumn<bool>("kept");
        using Call = std::function<void(DSConnection &)>;
        QTest::newRow("result set read to its end") << Call([](DSConnection &c) {
            TServerMethods1Client proxy(c);
            ServerMethodCommand &command = proxy.command(QStringLiteral("SepetVer"));
            command.setParameter(0, Value::int32(7));
            command.execute();
            MemTable table;
            CopyResultSet(command.resultSet(), table);
            QCOMPARE(table.rowCount(), 7);
        }) << true;
        QTest::newRow("result set left unread") << Call([](DSConnection &c) {
            TServerMethods1Client proxy(c);
            ServerMethodCommand &command = proxy.command(QStringLiteral("SepetVer"));
            command.setParameter(0, Value::int32(7));
            command.execute();
        }) << false;
        QTest::newRow("stream left unread") << Call([](DSConnection &c) {
            TServerMethods1Client proxy(c);
            ServerMethodCommand &command = proxy.command(QStringLiteral("ResimVer5"));
            command.setParameter(0, Value::int32(300000));
            command.execute();
        }) << false;
        QTest::newRow("server error answered whole") << Call([](DSConnection &c) {
            TServerMethods1Client proxy(c);
            QVERIFY_THROWS_EXCEPTION(DSException, proxy.command(QStringLiteral("Hata")).execute());
        }) << true;
    }

    void connectionNotKeptAfter()
    {
        QFETCH(std::function<void(DSConnection &)>, call);
        QFETCH(bool, kept);
        auto c = connection();
        c->open();
        call(*c);
        c->close();
        QCOMPARE(ChannelPool::shared().keptCount(), kept ? 1 : 0);
        QVERIFY(serverSessionsSettleAt(kept ? 1 : 0));
        // Whatever was left on the wire, the next call reads its own answer.
        QCOMPARE(echo(*c, QStringLiteral("sonraki")), QStringLiteral("sonraki"));
    }

    void connectionClosedByTheServerIsNotHandedOut()
    {
        m_fixture->server().setIdleTimeout(100);
        auto c = connection();
        QCOMPARE(echo(*c, QStringLiteral("bir")), QStringLiteral("bir"));
        QCOMPARE(ChannelPool::shared().keptCount(), 1);
        QVERIFY(serverSessionsSettleAt(0)); // the server ended the idle connection
        m_fixture->server().setIdleTimeout(60000);
        QCOMPARE(echo(*c, QStringLiteral("iki")), QStringLiteral("iki"));
    }

    void keptOnlyWithinTheKeepTime()
    {
        ChannelPool::shared().setKeepTimeMs(50);
        auto c = connection();
        echo(*c, QStringLiteral("bir"));
        QTest::qWait(120);
        echo(*c, QStringLiteral("iki"));
        QVERIFY(serverSessionsSettleAt(1)); // the first connection was closed, not reused
        ChannelPool::shared().setKeepTimeMs(0);
        echo(*c, QStringLiteral("üç"));
        QCOMPARE(ChannelPool::shared().keptCount(), 0);
        QVERIFY(serverSessionsSettleAt(0));
    }

    // A connection greeted with one session's secret, or opened under other trust settings,
    // never serves another.
    void keptPerSessionAndSettings()
    {
        auto first = connection(QStringLiteral("oturum-a"));
        auto second = connection(QStringLiteral("oturum-b"));
        echo(*first, QStringLiteral("a"));
        echo(*second, QStringLiteral("b"));
        QCOMPARE(ChannelPool::shared().keptCount(), 2);
        QCOMPARE(m_fixture->server().activeSessions(), 2);
        echo(*first, QStringLiteral("a"));
        QCOMPARE(m_fixture->server().activeSessions(), 2);

        // Other trust settings: the kept TLS connections do not count as trusted by them.
        qputenv("PARVELA_SERVER_CA", QByteArrayLiteral("/nonexistent/ca.pem"));
        auto c = connection(QStringLiteral("oturum-a"));
        QVERIFY_THROWS_EXCEPTION(DSException, c->open());
        qputenv("PARVELA_SERVER_CA", QFile::encodeName(TestTls::files().caCertificate));
        QCOMPARE(echo(*c, QStringLiteral("yine")), QStringLiteral("yine"));
    }
};

QTEST_GUILESS_MAIN(TestKeptConnection)
#include "tst_keptconnection.moc"
