#pragma once

#include "DSConnection.h"
#include "DemoUsers.h"
#include "OrderServer.h"
#include "TServerMethods1Client.h"
#include "TestDatabase.h"
#include "identity/TSonucBilgisi.h"

#include <QHash>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

class StoreDb;

// A reference order server started in-process on ephemeral loopback ports, over a small demo
// database generated into a fresh TestDatabase (SQLite or PostgreSQL, see there). It speaks TLS with the test authority, which the
// client trusts through PARVELA_SERVER_CA.
class ServerFixture
{
public:
    // Changes a test makes to the server's configuration before every start.
    using ConfigChange = std::function<void(OrderServer::Config &)>;

    explicit ServerFixture(int stockCount = 400, int customerCount = 8, ConfigChange change = {});
    ~ServerFixture();

    OrderServer &server() { return *m_server; }
    // The test thread's own connection to the store, for checks behind the server's back.
    StoreDb &db();
    QString databasePath() const { return m_database.location(); }

    // Stops the server, closes the store and opens both again on the same file.
    void restart();
    // Moves the server's clock for sessions and sign-in throttling forward.
    void passTime(qint64 ms) { m_clockOffset += ms; }
    // The server's clock stands still until released: for waits a slow machine must not outlast.
    void holdTime(bool held);

    // An open connection to the order server, signed in as a demo user (none: no session).
    std::unique_ptr<DSConnection> connect(const QString &user = {}) const;
    // Signs a demo user in (a session of its own) and returns the login record the server answers.
    TSonucBilgisi login(const QString &user) const;
    // The session of a demo user, signed in once and kept (connect() uses it).
    QString session(const QString &user) const;
    // Signs a demo user in on `connection` (of this or another server on the same store) and
    // gives the connection the session; returns the record. Fails the test run on a refusal.
    TSonucBilgisi signIn(DSConnection &connection, const QString &user) const;

    // The demo users' credentials in this store: the fixed test passwords of the window tests
    // (BAYI 1234, TEMSILCI 1111, MUDUR 2222, DEPO 3333, MUHASEBE 4444, PASIF 5555) and the
    // workstations "DEMO-" + name.
    static const QList<DemoUsers::Credential> &credentials();
    // The same demo data as the fixture's own (these credentials, quick password hashes, seed 7)
    // generated into another empty store.
    static void generateDemoData(StoreDb &db, int stockCount, int customerCount);
    static QString password(const QString &user);
    static QString workstation(const QString &user) { return QStringLiteral("DEMO-") + user; }
    // Takes a store back to schema version 2 (before items could leave sale, before the code
    // index), keeping its data, for migration tests.
    static void undoVersion3(StoreDb &db);
    static TServerMethods1Client::Bilgi copy(const TSonucBilgisi &record)
    {
        return std::make_unique<TSonucBilgisi>(record);
    }

private:
    void start();

    ConfigChange m_configChange;
    TestDatabase m_database;
    std::unique_ptr<OrderServer> m_server;
    mutable QHash<QString, QString> m_sessions;
    std::atomic<qint64> m_clockOffset{0};
    std::atomic<qint64> m_heldAt{0}; // 0: the clock runs
};
