#include "ChannelPool.h"
#include "DSConnection.h"
#include "DSException.h"
#include "DemoCertificates.h"
#include "ProtocolServer.h"
#include "WireFixtureServer.h"
#include "ServerChannel.h"
#include "SocketChannel.h"
#include "TServerMethods1Client.h"
#include "WireFixtureMethods.h"
#include "identity/BaglantiKontrol.h"
#include "tests/server/TestTls.h"

#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// TLS on the order-server port: whom the client believes, what it refuses, and that plain TCP
// is spoken only on loopback and only when asked for.
class TestTlsTransport : public QObject
{
    Q_OBJECT

    std::unique_ptr<WireFixtureServer> m_fixture;
    QTemporaryDir m_other;
    // Stands in for the system's trusted authorities (OpenSSL reads SSL_CERT_FILE for them),
    // which vouch for whatever domain a certificate's holder controls.
    QTemporaryDir m_public;

    static std::unique_ptr<DSConnection> connectionTo(quint16 port, const QString &host = QStringLiteral("127.0.0.1"))
    {
        return WireFixtureServer::connectionTo(port, host);
    }

    static QString echo(DSConnection &c)
    {
        c.open();
        TServerMethods1Client proxy(c);
        return proxy.EchoString(QStringLiteral("merhaba"));
    }

    // The client's error when it opens a connection to `port`; empty when it opened.
    static DSException refusal(quint16 port, const QString &host = QStringLiteral("127.0.0.1"))
    {
        auto c = connectionTo(port, host);
        try {
            c->open();
        } catch (const DSException &e) {
            return e;
        }
        return DSException(QString(), QString());
    }

    // A server certificate of another authority, or for another name, on its own port.
    std::unique_ptr<ProtocolServer> serverWith(const TlsFiles &files, quint16 &port)
    {
        auto server = std::make_unique<ProtocolServer>(m_fixture->registry());
        server->setTls(TlsContext::server(files.serverCertificate, files.serverKey));
        port = server->listen(QStringLiteral("127.0.0.1"), 0);
        return server;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<WireFixtureServer>();
        const TlsFiles publicAuthority = DemoCertificates::ensure(m_public.path(), {QStringLiteral("127.0.0.1")});
        qputenv("SSL_CERT_FILE", QFile::encodeName(publicAuthority.caCertificate));
    }

    void init()
    {
        ::TestTls::files(); // the test authority as the client's CA
        qunsetenv("PARVELA_SERVER_PIN");
        qunsetenv("PARVELA_SERVER_PLAIN");
        qunsetenv("PARVELA_SERVER_NAME");
        qunsetenv("PARVELA_WEB_SITE");
    }

    void trustedServerIsReachedOverTlsAndResumed()
    {
        // Without kept connections every call opens a new one; the later ones resume the first session.
        ChannelPool::shared().setKeepTimeMs(0);
        const auto keepAgain = qScopeGuard([] { ChannelPool::shared().setKeepTimeMs(ChannelPool::defaultKeepTimeMs); });
        auto c = connectionTo(m_fixture->port());
        QCOMPARE(echo(*c), QStringLiteral("merhaba"));
        QVERIFY(c->channel().isEncrypted());
        c->close();
        QCOMPARE(echo(*c), QStringLiteral("merhaba"));
        QVERIFY(c->channel().resumedTls());
        // A clone (worker tasks) shares the remembered session too.
        auto copy = c->clone();
        QVERIFY(copy->channel().resumedTls());
    }

    void untrustedServerIsRefused_data()
    {
        QTest::addColumn<QString>("serverNames");
        QTest::addColumn<bool>("trustOtherAuthority");
        QTest::addColumn<QString>("reason");
        // The server shows a certificate of an authority the client does not know.
        QTest::newRow("another authority") << QStringLiteral("127.0.0.1") << false << QStringLiteral("self-signed");
        // A certificate of the trusted authority, but for another server.
        QTest::newRow("another name") << QStringLiteral("siparis.example") << true << QStringLiteral("mismatch");
    }

    void untrustedServerIsRefused()
    {
        QFETCH(QString, serverNames);
        QFETCH(bool, trustOtherAuthority);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const TlsFiles other = DemoCertificates::ensure(folder.path(), {serverNames});
        quint16 port = 0;
        const auto server = serverWith(other, port);
        if (trustOtherAuthority)
            qputenv("PARVELA_SERVER_CA", QFile::encodeName(other.caCertificate));

        const DSException e = refusal(port);
        QCOMPARE(e.className(), QStringLiteral("ETlsError"));
        QVERIFY2(e.message().startsWith(QStringLiteral("Sunucunun kimliği doğrulanamadı")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));

        // The connection check asks a refused server once and hands the refusal on, so the
        // caller can tell the user why instead of retrying for seconds.
        int beklemeler = 0;
        auto c = connectionTo(port, QStringLiteral("127.0.0.1"));
        try {
            BaglantiKontrol(*c, 0, [&](int) { ++beklemeler; });
            QFAIL("the refused server was taken");
        } catch (const DSException &hata) {
            QCOMPARE(hata.message(), e.message());
        }
        QCOMPARE(beklemeler, 0);
    }

    // The client dials 127.0.0.1, the address the address file published. Which name the
    // certificate must carry depends on the trust and on the configured server name.
    void certificateNameFollowsTheTrust_data()
    {
        QTest::addColumn<QStringList>("certificateNames");
        QTest::addColumn<bool>("systemAuthorities"); // else the private test authority
        QTest::addColumn<QString>("serverName");     // PARVELA_SERVER_NAME; empty: not set
        QTest::addColumn<QString>("webSite");        // PARVELA_WEB_SITE; empty: the default
        QTest::addColumn<bool>("accepted");

        const QStringList published{QStringLiteral("127.0.0.1")};
        const QStringList distributor{QStringLiteral("siparis.example")};
        const QString site = QStringLiteral("https://siparis.example/odeme");
        // Anybody can hold a public certificate for a host he names in the address file.
        QTest::newRow("system: the published host's certificate is refused")
            << published << true << QString() << QString() << false;
        QTest::newRow("system: the web site's host is the name checked")
            << distributor << true << QString() << site << true;
        QTest::newRow("system: the configured server name is checked")
            << distributor << true << QStringLiteral("siparis.example") << QString() << true;
        QTest::newRow("system: with a server name the published host's certificate is refused")
            << published << true << QStringLiteral("siparis.example") << site << false;
        QTest::newRow("private authority: the published host is checked as before")
            << published << false << QString() << QString() << true;
        QTest::newRow("private authority: the web site's host does not replace it")
            << distributor << false << QString() << site << false;
        QTest::newRow("private authority: the configured server name is checked")
            << distributor << false << QStringLiteral("siparis.example") << QString() << true;
        QTest::newRow("private authority: a certificate without the server name is refused")
            << published << false << QStringLiteral("siparis.example") << QString() << false;
    }

    void certificateNameFollowsTheTrust()
    {
        QFETCH(QStringList, certificateNames);
        QFETCH(bool, systemAuthorities);
        QFETCH(QString, serverName);
        QFETCH(QString, webSite);
        QFETCH(bool, accepted);
        QTemporaryDir privateFolder;
        const TlsFiles files = DemoCertificates::ensure(systemAuthorities ? m_public.path() : privateFolder.path(), certificateNames);
        quint16 port = 0;
        const auto server = serverWith(files, port);
        if (systemAuthorities)
            qunsetenv("PARVELA_SERVER_CA");
        else
            qputenv("PARVELA_SERVER_CA", QFile::encodeName(files.caCertificate));
        if (!serverName.isEmpty())
            qputenv("PARVELA_SERVER_NAME", serverName.toUtf8());
        if (!webSite.isEmpty())
            qputenv("PARVELA_WEB_SITE", webSite.toUtf8());

        const DSException e = refusal(port);
        if (accepted) {
            QVERIFY2(e.message().isEmpty(), qPrintable(e.message()));
        } else {
            QCOMPARE(e.className(), QStringLiteral("ETlsError"));
            QVERIFY2(e.message().startsWith(QStringLiteral("Sunucunun kimliği doğrulanamadı")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("mismatch")), qPrintable(e.message()));
        }
    }

    void anotherNameGetsNeitherTheKeptConnectionNorTheSession_data()
    {
        QTest::addColumn<int>("keepTimeMs");
        QTest::newRow("kept connection") << ChannelPool::defaultKeepTimeMs;
        QTest::newRow("resumed session") << 0;
    }

    // A connection or session checked for one name says nothing about another.
    void anotherNameGetsNeitherTheKeptConnectionNorTheSession()
    {
        QFETCH(int, keepTimeMs);
        ChannelPool::shared().setKeepTimeMs(keepTimeMs);
        const auto keepAgain = qScopeGuard([] { ChannelPool::shared().setKeepTimeMs(ChannelPool::defaultKeepTimeMs); });
        QTemporaryDir folder;
        const TlsFiles files = DemoCertificates::ensure(folder.path(), {QStringLiteral("siparis.example")});
        quint16 port = 0;
        const auto server = serverWith(files, port);
        qputenv("PARVELA_SERVER_CA", QFile::encodeName(files.caCertificate));
        qputenv("PARVELA_SERVER_NAME", "siparis.example");
        auto c = connectionTo(port);
        QCOMPARE(echo(*c), QStringLiteral("merhaba"));
        c->close();
        QCOMPARE(echo(*c), QStringLiteral("merhaba"));
        QCOMPARE(c->channel().resumedTls(), keepTimeMs == 0);
        c->close();

        qputenv("PARVELA_SERVER_NAME", "baska.example");
        const DSException e = refusal(port);
        QCOMPARE(e.className(), QStringLiteral("ETlsError"));
        QVERIFY2(e.message().contains(QStringLiteral("mismatch")), qPrintable(e.message()));
    }

    void pinnedCertificateDecides()
    {
        QTemporaryDir folder;
        const TlsFiles other = DemoCertificates::ensure(folder.path(), {QStringLiteral("127.0.0.1")});
        quint16 port = 0;
        const auto server = serverWith(other, port);

        // Pinned to the other server's own certificate: it is accepted without its authority.
        qputenv("PARVELA_SERVER_PIN", QFile::encodeName(other.serverCertificate));
        auto c = connectionTo(port);
        QCOMPARE(echo(*c), QStringLiteral("merhaba"));
        // The pin is the whole trust: a server of the configured authority is refused now.
        const DSException e = refusal(m_fixture->port());
        QCOMPARE(e.className(), QStringLiteral("ETlsError"));
        QVERIFY2(e.message().startsWith(QStringLiteral("Sunucunun kimliği doğrulanamadı")), qPrintable(e.message()));

        qputenv("PARVELA_SERVER_PIN", QFile::encodeName(folder.filePath(QStringLiteral("yok.pem"))));
        QVERIFY(refusal(port).message().startsWith(QStringLiteral("Sabitlenmiş sunucu sertifikası okunamadı")));
    }

    void plainClientCannotTalkToTheTlsPort()
    {
        qputenv("PARVELA_SERVER_PLAIN", "1");
        QVERIFY(!refusal(m_fixture->port()).message().isEmpty());
        // Nor can a TLS client talk to a plain server.
        qunsetenv("PARVELA_SERVER_PLAIN");
        ProtocolServer plain(m_fixture->registry());
        const quint16 plainPort = plain.listen(QStringLiteral("127.0.0.1"), 0);
        const DSException e = refusal(plainPort);
        QCOMPARE(e.className(), QStringLiteral("ETlsError"));
        QVERIFY2(e.message().startsWith(QStringLiteral("Sunucuyla güvenli bağlantı kurulamadı")), qPrintable(e.message()));
        // Asked for, on loopback, plain TCP works; the TLS server took no harm from the plain client.
        qputenv("PARVELA_SERVER_PLAIN", "1");
        auto c = connectionTo(plainPort);
        QCOMPARE(echo(*c), QStringLiteral("merhaba"));
        QVERIFY(!c->channel().isEncrypted());
        qunsetenv("PARVELA_SERVER_PLAIN");
        auto secure = connectionTo(m_fixture->port());
        QCOMPARE(echo(*secure), QStringLiteral("merhaba"));
    }

    void plainIsRefusedOffLoopback()
    {
        // The client refuses before it dials; a documentation address would only time out.
        qputenv("PARVELA_SERVER_PLAIN", "1");
        const DSException e = refusal(m_fixture->port(), QStringLiteral("192.0.2.10"));
        QCOMPARE(e.className(), QStringLiteral("ETlsError"));
        QVERIFY(e.message().startsWith(QStringLiteral("Şifresiz bağlantı yalnızca")));
        // The server will not listen in the clear on a reachable address.
        ProtocolServer plain(m_fixture->registry());
        QVERIFY_THROWS_EXCEPTION(DSException, plain.listen(QStringLiteral("0.0.0.0"), 0));
    }

    void loopbackHosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("127.0.0.1") << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("127.8.9.10") << QStringLiteral("127.8.9.10") << true;
        QTest::newRow("::1") << QStringLiteral("::1") << true;
        QTest::newRow("localhost") << QStringLiteral("LocalHost") << true;
        QTest::newRow("lan") << QStringLiteral("192.168.1.2") << false;
        QTest::newRow("128.0.0.1") << QStringLiteral("128.0.0.1") << false;
        QTest::newRow("name") << QStringLiteral("localhost.example") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void loopbackHosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, loopback);
        QCOMPARE(isLoopbackHost(host), loopback);
    }

    void silentPeerEndsTheHandshakeWithAnError()
    {
        // A port that accepts the connection (backlog) and never says a word.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        QCOMPARE(::listen(fd, 4), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
        auto c = connectionTo(ntohs(addr.sin_port));
        c->setTimeouts(300, 300);
        try {
            c->open();
            QFAIL("a silent peer was taken for a server");
        } catch (const DSException &e) {
            QCOMPARE(e.className(), QStringLiteral("ETlsError"));
            QVERIFY2(e.message().contains(QStringLiteral("zaman aşımı")), qPrintable(e.message()));
        }
        ::close(fd);
    }

    void demoAuthorityIsKeptAndTheServerCertificateFollowsItsNames()
    {
        QTemporaryDir folder;
        const TlsFiles first = DemoCertificates::ensure(folder.path(), {QStringLiteral("127.0.0.1")});
        const auto read = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray ca = read(first.caCertificate);
        const QByteArray leaf = read(first.serverCertificate);
        QVERIFY(!(QFile::permissions(first.serverKey) & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));

        // Same names: nothing is made again.
        DemoCertificates::ensure(folder.path(), {QStringLiteral("127.0.0.1")});
        QCOMPARE(read(first.serverCertificate), leaf);
        // A new address: a new server certificate from the same authority, which clients keep trusting.
        const TlsFiles second = DemoCertificates::ensure(folder.path(), {QStringLiteral("127.0.0.1"), QStringLiteral("siparis.example")});
        QCOMPARE(read(second.caCertificate), ca);
        QVERIFY(read(second.serverCertificate) != leaf);
        quint16 port = 0;
        const auto server = serverWith(second, port);
        qputenv("PARVELA_SERVER_CA", QFile::encodeName(second.caCertificate));
        auto c = connectionTo(port);
        QCOMPARE(echo(*c), QStringLiteral("merhaba"));
    }
};

QTEST_GUILESS_MAIN(TestTlsTransport)
#include "tst_tls.moc"
