// Load on the reference order server: concurrent clients, each making whole calls (open,
// prepare, execute, read, close) of searches, basket changes and orders through the client's
// proxy. Prints calls per second and latencies, and checks afterwards that every order the
// clients were told about is stored exactly once with its lines. Figures only.
//
//   bench_load [--clients 50] [--calls 200] [--stock-count 20000] [--db PATH] [--seed 27]
//
// The server runs in this process on a loopback port, over a demo database generated into a
// temporary folder (or the given file, generated when empty).

#include "DSConnection.h"
#include "DSException.h"
#include "bench/DemoServer.h"
#include "MemTable.h"
#include "OrderServer.h"
#include "ResultSetReader.h"
#include "SiparisAnahtari.h"
#include "SqliteDb.h"
#include "Store.h"
#include "TServerMethods1Client.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Search texts for the search steps; each client picks one with its own seeded generator, so the
// same seed repeats the same run of searches.
const QStringList searches = {QStringLiteral("FREN BALATASI DOBLO"), QStringLiteral("YAG FILTRESI"),
                              QStringLiteral("AMORTISOR CLIO"),      QStringLiteral("PVFR00012"),
                              QStringLiteral("TRIGER SETI"),         QStringLiteral("8690000012"),
                              QStringLiteral("BUJI EGEA"),           QStringLiteral("RADYATOR FOCUS")};

// Indexes both ClientResult::byKind and kindNames, so kindNames must list the kinds in this order;
// KindCount must stay last because it sizes those arrays.
enum Kind { Search, BasketAdd, BasketList, Tick, Order, History, KindCount };
const char *const kindNames[KindCount] = {"search", "basket add", "basket list", "tick/new", "order", "history"};

// Filled by one client thread alone, moved out at the end of run, and merged by main only after
// every thread has joined.
struct ClientResult
{
    std::vector<double> latenciesMs;
    std::vector<double> byKind[KindCount];
    int errors = 0;
    QString firstError;
    int unexpected = 0; // order answers other than the basket's state implied
    std::vector<int> orderLines; // per stored order, in order, the lines it should hold
};

// One client: its own customer account, its own basket, whole calls one after another.
class LoadClient
{
public:
    // All clients share the manager's login record and session, but CARINO is overwritten with the
    // client's own customer number, so each client has a separate basket and separate orders.
    LoadClient(quint16 port, const TSonucBilgisi &login, const QString &session, int customer, int stockCount,
               quint32 seed)
        : m_port(port), m_login(login), m_session(session), m_random(seed), m_stockCount(stockCount)
    {
        m_login.CARINO = customer;
    }

    // The first call empties the basket so the server agrees with m_openLines starting at 0; calls
    // - 1 steps follow, so the client makes exactly `calls` timed calls. The result is moved out,
    // so run is meant to be called once.
    ClientResult run(int calls)
    {
        call([&](TServerMethods1Client &p) { p.SepetHepsiniSil(record()); });
        for (int i = 0; i < calls - 1; ++i)
            step(i);
        return std::move(m_result);
    }

private:
    // A new copy of the login record for every proxy call, since the proxy takes it as a
    // unique_ptr.
    TServerMethods1Client::Bilgi record() const { return std::make_unique<TSonucBilgisi>(m_login); }

    // Reads every row of the answer into `into`, or into a throwaway table when none is given, so
    // reading the rows counts in the call's time.
    static void drain(ResultSetReader *reader, MemTable *into = nullptr)
    {
        MemTable table;
        CopyResultSet(reader, into ? *into : table);
    }

    // One whole call, timed from opening the connection to closing it.
    template<class F>
    void call(F &&body, Kind kind = BasketAdd)
    {
        // The clock starts before the connection is made and stops after it closes or fails; a
        // failed call is still recorded in both latency lists.
        const auto start = Clock::now();
        try {
            DSConnection connection;
            connection.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
            connection.setParam(QStringLiteral("Port"), QString::number(m_port));
            connection.setTimeouts(5000, 60000);
            connection.setSessionSecret(m_session);
            connection.open();
            {
                TServerMethods1Client proxy(connection);
                body(proxy);
            }
            connection.close();
        } catch (const DSException &e) {
            // Every failure is counted, but only the first one's message is kept.
            if (m_result.errors++ == 0)
                m_result.firstError = e.message();
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        m_result.latenciesMs.push_back(ms);
        m_result.byKind[kind].push_back(ms);
    }

    // The call mix follows i % 10: in each ten steps there are four searches, two basket adds, one
    // basket list, one tick, one order and one history call.
    void step(int i)
    {
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3: {
            const QString text = searches.at(int(m_random() % searches.size()));
            call([&](TServerMethods1Client &p) { drain(p.StokAraKorven(text, record())); }, Search);
            break;
        }
        case 4:
        case 5: {
            // A stock number from 1 to the row count of stok, with a quantity from 1 to 5.
            const int stokno = int(m_random() % m_stockCount) + 1;
            const double quantity = double(m_random() % 5 + 1);
            call([&](TServerMethods1Client &p) {
                // An answer of 1 counts as a new basket line, which the next order should hold.
                if (p.SepetEkle(record(), m_login.CARINO, stokno, {}, {}, quantity, 20, 100, 5, m_login.Sirano, 0) == 1)
                    ++m_openLines;
            }, BasketAdd);
            break;
        }
        case 6:
            call([&](TServerMethods1Client &p) {
                // Keeps the SIRANO of each basket row, for the tick step to update.
                MemTable basket;
                drain(p.SepetVer(m_login.CARINO), &basket);
                m_knownLines.clear();
                for (int r = 0; r < basket.rowCount(); ++r)
                    m_knownLines.push_back(basket.value(r, QStringLiteral("SIRANO")).toInt());
            }, BasketList);
            break;
        case 7:
            // With no known lines, the tick step asks for new items; otherwise it updates the
            // selection of the first known line.
            if (m_knownLines.empty()) {
                call([&](TServerMethods1Client &p) { drain(p.YenilerVer(m_login.CARINO)); }, Tick);
            } else {
                const int line = m_knownLines.front();
                call([&](TServerMethods1Client &p) { p.SepetSecimGuncelle(line, 1); }, Tick);
            }
            break;
        case 8:
            // Each order call gets a new key from SiparisAnahtari::yeni().
            call([&](TServerMethods1Client &p) {
                const bool stored = p.SiparisKaydet(record(), m_login.CARINO, 2, 1, QStringLiteral("yük testi"),
                                                    m_login.Sirano, 1, SiparisAnahtari::yeni());
                // An order should be stored exactly when lines were added since the last order;
                // any other answer is counted as unexpected.
                if (stored != (m_openLines > 0))
                    ++m_result.unexpected;
                // Stored orders are recorded with their expected line counts, for main to check
                // against the database.
                if (stored)
                    m_result.orderLines.push_back(m_openLines);
                // Both counters are reset whether or not the order was stored, because the basket
                // is taken as emptied by the order call.
                m_openLines = 0;
                m_knownLines.clear();
            }, Order);
            break;
        default:
            call([&](TServerMethods1Client &p) {
                // History calls alternate: i = 9, 29, … ask for balances, and i = 19, 39, … ask
                // for previous orders.
                if (i % 20 == 9)
                    drain(p.BakiyelerVer(m_login.CARINO));
                else
                    drain(p.OncekiSiparisler2(m_login.CARINO));
            }, History);
        }
    }

    quint16 m_port;
    TSonucBilgisi m_login;
    QString m_session;
    std::mt19937 m_random;
    int m_stockCount;
    int m_openLines = 0;
    std::vector<int> m_knownLines;
    ClientResult m_result;
};

// Nearest rank with rounding on an already sorted copy: with 200 values and p = 0.99, 0.99 × 199 +
// 0.5 = 197.51 gives index 197. An empty list gives 0.
double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t at = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[at];
}

} // namespace

int main(int argc, char *argv[])
{
    // QGuiApplication needs a platform plugin; offscreen lets the tool run with no display unless
    // the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{QStringLiteral("clients"), QStringLiteral("Concurrent clients."), QStringLiteral("n"), QStringLiteral("50")},
                       {QStringLiteral("calls"), QStringLiteral("Whole calls per client."), QStringLiteral("n"), QStringLiteral("200")},
                       {QStringLiteral("stock-count"), QStringLiteral("Demo stock items."), QStringLiteral("n"), QStringLiteral("20000")},
                       {QStringLiteral("db"), QStringLiteral("Database file (generated when empty)."), QStringLiteral("path")},
                       {QStringLiteral("seed"), QStringLiteral("Seed of the clients' choices."), QStringLiteral("n"), QStringLiteral("27")}});
    parser.process(app);
    // toInt gives 0 for missing or bad text, so these floors set the smallest run: 1 client, 10
    // calls, 100 stock items.
    const int clients = std::max(1, parser.value(QStringLiteral("clients")).toInt());
    const int calls = std::max(10, parser.value(QStringLiteral("calls")).toInt());
    const int stockCount = std::max(100, parser.value(QStringLiteral("stock-count")).toInt());
    const quint32 seed = parser.value(QStringLiteral("seed")).toUInt();

    try {
        DemoServer::Options options;
        options.databasePath = parser.value(QStringLiteral("db"));
        options.stockCount = stockCount;
        options.customerCount = std::max(60, clients);
        options.connectionsPerAddress = std::max(32, clients * 4);
        DemoServer demo(options);
        OrderServer &server = demo.server();
        SqliteDb &db = server.store().db();
        // Read from the database rather than the option, because a database file given with --db
        // may hold a different number of items.
        const int stockItems = int(db.scalarInt("SELECT COUNT(*) FROM stok"));
        // Orders with a higher idno than this were made during the run; the check below relies on
        // idno increasing.
        const qint64 ordersBefore = db.scalarInt("SELECT COALESCE(MAX(idno), 0) FROM siparis");
        const DemoServer::SignedIn manager = demo.signIn(QStringLiteral("MUDUR"));
        const TSonucBilgisi &login = manager.record;
        const QString &session = manager.session;

        // Sized in advance so each thread writes only its own slot and no lock is needed.
        std::vector<ClientResult> results(size_t(clients), ClientResult{});
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                // Client i uses customer i + 1 and seed + i, so the clients make different choices
                // from each other while a whole run stays repeatable.
                results[size_t(i)] =
                    LoadClient(server.port(), login, session, i + 1, stockItems, seed + quint32(i)).run(calls);
            });
        for (auto &t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Stopped before the database is read, so the check sees only finished orders.
        server.stop();

        std::vector<double> latencies;
        std::vector<double> byKind[KindCount];
        int errors = 0;
        int unexpected = 0;
        int ordersTold = 0;
        int ordersWrong = 0;
        QString firstError;
        for (int i = 0; i < clients; ++i) {
            const ClientResult &r = results[size_t(i)];
            latencies.insert(latencies.end(), r.latenciesMs.begin(), r.latenciesMs.end());
            for (int k = 0; k < KindCount; ++k)
                byKind[k].insert(byKind[k].end(), r.byKind[k].begin(), r.byKind[k].end());
            errors += r.errors;
            unexpected += r.unexpected;
            if (firstError.isEmpty())
                firstError = r.firstError;
            // The customer's new orders, in order, must be exactly the ones its client was told
            // about, each with the lines it had put in the basket.
            SqliteStatement q = db.prepare("SELECT (SELECT COUNT(*) FROM siparis_satir l WHERE l.idno = o.idno) FROM siparis o"
                                           " WHERE o.carino = ? AND o.idno > ? ORDER BY o.idno");
            // Selects this customer's new orders in idno order, each with its count of stored
            // lines.
            q.bind(1, i + 1).bind(2, ordersBefore);
            std::vector<int> stored;
            while (q.step())
                stored.push_back(q.int32(0));
            ordersTold += int(r.orderLines.size());
            // Both the number of orders and each order's line count must match, in order; one
            // difference marks the customer as wrong.
            if (stored != r.orderLines)
                ++ordersWrong;
        }
        // Sorted once here for the percentiles, and so that back() is the maximum.
        std::sort(latencies.begin(), latencies.end());
        const double total = double(latencies.size());
        std::printf("clients %d, whole calls %.0f (%d each), stock items %d\n", clients, total, calls, stockItems);
        std::printf("wall time %.2f s, %.0f calls/s\n", seconds, total / seconds);
        std::printf("latency ms: median %.2f, p90 %.2f, p99 %.2f, max %.2f\n", percentile(latencies, 0.5),
                    percentile(latencies, 0.9), percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back());
        for (int k = 0; k < KindCount; ++k) {
            std::sort(byKind[k].begin(), byKind[k].end());
            std::printf("  %-12s %5zu calls, median %.2f ms, p99 %.2f ms\n", kindNames[k], byKind[k].size(),
                        percentile(byKind[k], 0.5), percentile(byKind[k], 0.99));
        }
        std::printf("errors %d%s%s\n", errors, firstError.isEmpty() ? "" : ", first: ", qPrintable(firstError));
        std::printf("orders: %d confirmed to clients, customers whose stored orders differ: %d, unexpected answers: %d\n",
                    ordersTold, ordersWrong, unexpected);
        std::printf("%s\n", errors == 0 && ordersWrong == 0 && unexpected == 0 ? "every order stored exactly once"
                                                                                 : "CHECK FAILED");
        // Exit codes: 0 when every check holds, 1 when a check fails, 2 when setup or the run
        // threw.
        return errors == 0 && ordersWrong == 0 && unexpected == 0 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_load: %s\n", e.what());
        return 2;
    }
}
