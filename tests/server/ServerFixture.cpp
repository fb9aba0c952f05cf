/*
 * Runs an order server in-process over a fresh TestDatabase, fills it with demo data and signs
 * demo users in for tests. start() builds the configuration, lets the test's ConfigChange alter it
 * and launches the server, and restart() repeats that on the same store. The server's clock reads
 * two atomics, an offset moved by passTime() and a held instant set by holdTime(), so tests can
 * move or freeze time while server threads read it. Sign-ins are kept per user in m_sessions, and
 * connect() attaches them.
 */
#include "ServerFixture.h"

#include "DemoDataGenerator.h"
#include "PasswordHash.h"
#include "StoreDb.h"
#include "Store.h"
#include "TestTls.h"

#include <QDateTime>

ServerFixture::ServerFixture(int stockCount, int customerCount, ConfigChange change) : m_configChange(std::move(change))
{
    // The server must be running first, because the demo data is written through its store's
    // connection.
    start();
    generateDemoData(m_server->store().db(), stockCount, customerCount);
}

void ServerFixture::generateDemoData(StoreDb &db, int stockCount, int customerCount)
{
    DemoDataGenerator::Options options{stockCount, customerCount, 7};
    options.credentials = credentials();
    options.hashCost = PasswordHash::Cost::minimal(); // fixtures are made by the dozen
    DemoDataGenerator(db).generate(options);
}

ServerFixture::~ServerFixture() = default;

void ServerFixture::holdTime(bool held)
{
    // Freezes the clock at the current offset-adjusted time: with a 1000 ms offset it reads
    // now+1000 until released, and passTime() has no effect meanwhile because the clock returns
    // the held value.
    m_heldAt = held ? QDateTime::currentMSecsSinceEpoch() + m_clockOffset.load() : 0;
}

void ServerFixture::start()
{
    OrderServer::Config config;
    config.databasePath = databasePath();
    // Port 0 lets the system pick free ports; connect() asks the server which one it got.
    config.port = 0;
    config.httpPort = 0;
    config.settings.clock = [this] {
        const qint64 held = m_heldAt.load();
        return held ? held : QDateTime::currentMSecsSinceEpoch() + m_clockOffset.load();
    };
    config.tlsCertificate = TestTls::files().serverCertificate;
    config.tlsKey = TestTls::files().serverKey;
    // The test's changes come last so they can override any setting above, and they apply again on
    // every restart.
    if (m_configChange)
        m_configChange(config);
    m_server = std::make_unique<OrderServer>(config);
    m_server->start();
}

StoreDb &ServerFixture::db()
{
    return m_server->store().db();
}

void ServerFixture::restart()
{
    // The old server is destroyed before a new one opens the same store.
    m_server.reset();
    m_sessions.clear(); // sessions live in the server's memory (on SQLite)
    start();
}

const QList<DemoUsers::Credential> &ServerFixture::credentials()
{
    // Built once per process; each entry pairs a demo user with its password and workstation name.
    static const QList<DemoUsers::Credential> list = [] {
        QList<DemoUsers::Credential> l;
        for (const auto &[user, password] : {std::pair("BAYI", "1234"), std::pair("TEMSILCI", "1111"),
                                             std::pair("MUDUR", "2222"), std::pair("DEPO", "3333"),
                                             std::pair("MUHASEBE", "4444"), std::pair("PASIF", "5555")})
            l.append({QLatin1String(user), QLatin1String(password), workstation(QLatin1String(user))});
        return l;
    }();
    return list;
}

QString ServerFixture::password(const QString &user)
{
    const DemoUsers::Credential *c = DemoUsers::find(credentials(), user);
    return c ? c->password : QString();
}

std::unique_ptr<DSConnection> ServerFixture::connect(const QString &user) const
{
    auto c = std::make_unique<DSConnection>();
    c->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c->setParam(QStringLiteral("Port"), QString::number(m_server->port()));
    c->setTimeouts(3000, 30000);
    if (!user.isEmpty())
        c->setSessionSecret(session(user));
    c->open();
    return c;
}

TSonucBilgisi ServerFixture::signIn(DSConnection &connection, const QString &user) const
{
    connection.close();
    // Any session is dropped first so the sign-in call runs without one, as before any sign-in.
    connection.setSessionSecret({});
    connection.open();
    QString secret;
    int result = -1;
    int wait = 0;
    TSonucBilgisi record;
    {
        TServerMethods1Client proxy(connection);
        const TSonucBilgisi *answer = proxy.GirisYap(workstation(user), user, password(user), secret, result, wait);
        // qFatal ends the whole test run, so a store whose demo users cannot sign in stops at
        // once.
        if (!answer || result != TServerMethods1Client::GirisTamam)
            qFatal("demo user %s cannot sign in (result %d)", qPrintable(user), result);
        record = *answer;
    }
    connection.close();
    // The connection is closed while the secret is set, so the caller's next open() carries the
    // new session.
    connection.setSessionSecret(secret);
    return record;
}

TSonucBilgisi ServerFixture::login(const QString &user) const
{
    auto c = connect();
    return signIn(*c, user);
}

QString ServerFixture::session(const QString &user) const
{
    // The first call per user signs in on a throw-away connection; later calls, and connect(),
    // reuse the kept secret until restart() clears it.
    if (!m_sessions.contains(user)) {
        auto c = connect();
        signIn(*c, user);
        m_sessions.insert(user, c->sessionSecret());
    }
    return m_sessions.value(user);
}

void ServerFixture::undoVersion3(StoreDb &db)
{
    db.exec("DROP TRIGGER stok_kod_ekle; DROP TRIGGER stok_kod_sil; DROP TRIGGER stok_kod_degis;"
            " DROP TRIGGER stok_kelime_degis; DROP VIEW stok_kod_kaynak; DROP TABLE stok_kod; DROP TABLE stok_kelime;"
            " ALTER TABLE stok DROP COLUMN satista; DELETE FROM schema_version WHERE version > 2;");
}
