/*
 * Starts an order server over a demo database and offers the steps the benchmarks build on:
 * generating demo data, signing a user in over a fresh connection, and timing one whole client
 * call. Signing in needs a user's password, so credentials made in this run are kept in
 * m_credentials. A user missing from them, as in a database kept from an earlier run, first gets a
 * new password written to the store. timedCall and timedSearch open, use and close a connection of
 * their own on every call.
 */
#include "DemoServer.h"

#include "DSConnection.h"
#include "DSException.h"
#include "DemoDataGenerator.h"
#include "MemTable.h"
#include "PasswordHash.h"
#include "ResultSetReader.h"
#include "StoreDb.h"
#include "Store.h"
#include "TServerMethods1Client.h"
#include "Transaction.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

DemoServer::DemoServer(const Options &options)
{
    OrderServer::Config config;
    config.databasePath = options.databasePath.isEmpty() ? m_dir.filePath(QStringLiteral("demo.db")) : options.databasePath;
    config.port = 0;
    config.web = false;
    config.tlsFolder = m_dir.filePath(QStringLiteral("tls"));
    config.connectionsPerAddress = options.connectionsPerAddress;
    m_server = std::make_unique<OrderServer>(config);
    // Data is generated only into an empty database; a kept one is used as it is, and its users
    // then have no credentials until signIn renews them.
    if (DemoDataGenerator(m_server->store().db()).isEmpty())
        m_credentials = generate(m_server->store().db(), options.stockCount, options.customerCount);
    m_server->start();
    qputenv("PARVELA_SERVER_CA", QFile::encodeName(m_server->caCertificate()));
}

DemoServer::~DemoServer() = default;

DemoServer::SignedIn DemoServer::signIn(const QString &user)
{
    if (!DemoUsers::find(m_credentials, user))
        m_credentials.append(renewCredential(m_server->store().db(), user));
    return signInAt(port(), *DemoUsers::find(m_credentials, user));
}

DemoUsers::Credential DemoServer::renewCredential(StoreDb &db, const QString &user)
{
    // A fresh random set is drawn and only the entry for `user` is used; an unknown name throws
    // before anything is written.
    const QList<DemoUsers::Credential> made = DemoUsers::randomCredentials();
    const DemoUsers::Credential *found = DemoUsers::find(made, user);
    if (!found)
        throw DSException(QStringLiteral("%1 is no demo user").arg(user));
    // The new password's hash is committed in its own transaction before the workstation is
    // registered.
    Transaction tx(db);
    db.prepare("UPDATE kullanici SET sifre = ? WHERE adi = ?").bindAll(PasswordHash::hash(found->password), user).run();
    tx.commit();
    DemoDataGenerator(db).registerWorkstation(found->workstation, user);
    return *found;
}

QList<DemoUsers::Credential> DemoServer::generate(StoreDb &db, int stockCount, int customerCount, const char *label)
{
    QElapsedTimer timer;
    timer.start();
    DemoDataGenerator::Options options;
    options.stockCount = stockCount;
    options.customerCount = customerCount;
    options.credentials = DemoUsers::randomCredentials();
    const QList<DemoUsers::Credential> credentials = DemoDataGenerator(db).generate(options);
    std::printf("%sdemo data: %d stock items, %d customers in %.1f s\n", label, stockCount, customerCount,
                timer.elapsed() / 1000.0);
    return credentials;
}

DemoServer::SignedIn DemoServer::signInAt(quint16 port, const DemoUsers::Credential &credential)
{
    DSConnection c;
    c.setParam(QStringLiteral("Port"), QString::number(port));
    c.open();
    TServerMethods1Client proxy(c);
    SignedIn signedIn;
    int result = -1;
    int wait = 0;
    const TSonucBilgisi *answer =
        proxy.GirisYap(credential.workstation, credential.user, credential.password, signedIn.session, result, wait);
    // A null answer or any result other than GirisTamam counts as a failed sign-in, and the result
    // code goes into the message.
    if (!answer || result != TServerMethods1Client::GirisTamam)
        throw DSException(QStringLiteral("%1 cannot sign in (result %2)").arg(credential.user).arg(result));
    signedIn.record = *answer;
    return signedIn;
}

DemoServer::Answer DemoServer::timedCall(quint16 port, const SignedIn &who,
                                         const std::function<ResultSetReader *(TServerMethods1Client &)> &fetch,
                                         MemTable *rows)
{
    QElapsedTimer timer;
    timer.start();
    DSConnection c;
    c.setParam(QStringLiteral("Port"), QString::number(port));
    c.setTimeouts(5000, 120000);
    c.setSessionSecret(who.session);
    c.open();
    MemTable table;
    {
        TServerMethods1Client proxy(c);
        CopyResultSet(fetch(proxy), table);
    }
    c.close();
    // Nanoseconds become milliseconds, so 3,500,000 ns gives 3.5; the row count is read before the
    // table may be moved into `rows`.
    const Answer answer{timer.nsecsElapsed() / 1e6, table.rowCount()};
    if (rows)
        *rows = std::move(table);
    return answer;
}

DemoServer::Answer DemoServer::timedSearch(quint16 port, const SignedIn &who, const QString &text, MemTable *rows)
{
    return timedCall(
        port, who,
        [&](TServerMethods1Client &p) { return p.StokAraKorven(text, std::make_unique<TSonucBilgisi>(who.record)); },
        rows);
}
