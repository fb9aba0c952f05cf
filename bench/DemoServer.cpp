#include "DemoServer.h"

#include "DSConnection.h"
#include "DSException.h"
#include "DemoDataGenerator.h"
#include "PasswordHash.h"
#include "SqliteDb.h"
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
    DemoDataGenerator demo(m_server->store().db());
    if (demo.isEmpty()) {
        QElapsedTimer timer;
        timer.start();
        DemoDataGenerator::Options generate;
        generate.stockCount = options.stockCount;
        generate.customerCount = options.customerCount;
        generate.credentials = DemoUsers::randomCredentials();
        m_credentials = demo.generate(generate);
        std::printf("demo data: %d stock items, %d customers in %.1f s\n", options.stockCount, options.customerCount,
                    timer.elapsed() / 1000.0);
    }
    m_server->start();
    qputenv("PARVELA_SERVER_CA", QFile::encodeName(m_server->caCertificate()));
}

DemoServer::~DemoServer() = default;

DemoServer::SignedIn DemoServer::signIn(const QString &user)
{
    if (!DemoUsers::find(m_credentials, user)) {
        // A database kept from an earlier run: the user gets a password and workstation of this run.
        const QList<DemoUsers::Credential> made = DemoUsers::randomCredentials();
        const DemoUsers::Credential *found = DemoUsers::find(made, user);
        if (!found)
            throw DSException(QStringLiteral("%1 is no demo user").arg(user));
        const DemoUsers::Credential fresh = *found;
        SqliteDb &db = m_server->store().db();
        Transaction tx(db);
        db.prepare("UPDATE kullanici SET sifre = ? WHERE adi = ?").bindAll(PasswordHash::hash(fresh.password), user).run();
        tx.commit();
        DemoDataGenerator(db).registerWorkstation(fresh.workstation, user);
        m_credentials.append(fresh);
    }
    const DemoUsers::Credential *credential = DemoUsers::find(m_credentials, user);
    DSConnection c;
    c.setParam(QStringLiteral("Port"), QString::number(port()));
    c.open();
    TServerMethods1Client proxy(c);
    SignedIn signedIn;
    int result = -1;
    int wait = 0;
    const TSonucBilgisi *answer =
        proxy.GirisYap(credential->workstation, credential->user, credential->password, signedIn.session, result, wait);
    if (!answer || result != TServerMethods1Client::GirisTamam)
        throw DSException(QStringLiteral("%1 cannot sign in (result %2)").arg(user).arg(result));
    signedIn.record = *answer;
    return signedIn;
}
