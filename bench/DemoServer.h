#pragma once

#include "OrderServer.h"
#include "DemoUsers.h"
#include "identity/TSonucBilgisi.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class MemTable;
class ResultSetReader;
class StoreDb;
class TServerMethods1Client;

// The reference order server in this process on a loopback port, over a demo database: the
// given file (generated when empty, used as it is otherwise, so a large catalogue is made once) or one generated into a temporary
// folder. The benchmarks' clients trust its authority through PARVELA_SERVER_CA.
class DemoServer
{
public:
    struct Options
    {
        QString databasePath; // empty: a temporary one
        int stockCount = 20000;
        int customerCount = 60;
        int connectionsPerAddress = 32;
    };
    struct SignedIn
    {
        TSonucBilgisi record;
        QString session;
    };

    // Generates what is missing and starts listening; prints how long the demo data took.
    explicit DemoServer(const Options &options);
    ~DemoServer();

    OrderServer &server() { return *m_server; }
    quint16 port() const { return m_server->port(); }
    // Signs a demo user in (in a database kept from an earlier run, with a new password set for
    // this run); throws DSException when the user cannot.
    SignedIn signIn(const QString &user);

    // The set-up pieces, for benchmarks that run servers of their own over the store:
    // demo data into an empty store (how long it took printed after `label`), with the users'
    // credentials; and a sign-in at a server on a loopback port.
    static QList<DemoUsers::Credential> generate(StoreDb &db, int stockCount, int customerCount,
                                                 const char *label = "");
    static SignedIn signInAt(quint16 port, const DemoUsers::Credential &credential);
    // One whole call as the client makes it: a new connection of `who` to the server on `port`,
    // the answer `fetch` asks for copied into a client table; its milliseconds and rows.
    struct Answer
    {
        double ms;
        int rows;
    };
    // `rows`, when given, receives the answer.
    static Answer timedCall(quint16 port, const SignedIn &who,
                            const std::function<ResultSetReader *(TServerMethods1Client &)> &fetch,
                            MemTable *rows = nullptr);
    // The same for the stock search of `text`.
    static Answer timedSearch(quint16 port, const SignedIn &who, const QString &text, MemTable *rows = nullptr);
    // A demo user of a database kept from an earlier run (whose passwords were not kept) gets
    // a new password and a workstation of this run.
    static DemoUsers::Credential renewCredential(StoreDb &db, const QString &user);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<OrderServer> m_server;
    QList<DemoUsers::Credential> m_credentials; // of the users this run knows
};
