// The full stock search next to PostgreSQL: one search answering 100,000 of 200,000 items, through
// the order server on SQLite into the client's in-memory table (a whole call over loopback TCP),
// and the same search (the same catalogue, statement, trigram index and pricing) asked of
// PostgreSQL into libpq, timed until libpq holds every row. Interleaved rounds, medians and the
// ratio. A throw-away cluster is started with scripts/pgcluster unless --pg names one; without
// PostgreSQL the comparison is skipped with a message. Figures only.
//
//   bench_fullsearch [--pg CLUSTER] [--stock-count 200000] [--rows 100000] [--rounds 5] [--text 869]

#include "DemoUsers.h"
#include "MethodContext.h"
#include "OrderServer.h"
#include "StockPricing.h"
#include "StockSearch.h"
#include "Store.h"
#include "StoreDb.h"
#include "bench/BenchDatabase.h"
#include "bench/DemoServer.h"
#include "bench/Median.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A PostgreSQL cluster of this run (scripts/pgcluster), stopped and removed at the end.
class ThrowAwayCluster
{
public:
    // Empty address when PostgreSQL cannot be started here; `why` then says so.
    ThrowAwayCluster(QString &address, QString &why)
    {
        QProcess start;
        start.start(QStringLiteral(PGCLUSTER_SCRIPT), {QStringLiteral("start"), m_dir.path()});
        if (!start.waitForFinished(120000) || start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0) {
            why = QString::fromUtf8(start.readAllStandardError()).trimmed();
            if (why.isEmpty())
                why = start.errorString();
            return;
        }
        address = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
        m_started = true;
    }
    ~ThrowAwayCluster()
    {
        if (m_started)
            QProcess::execute(QStringLiteral(PGCLUSTER_SCRIPT), {QStringLiteral("stop"), m_dir.path()});
    }
    ThrowAwayCluster(const ThrowAwayCluster &) = delete;
    ThrowAwayCluster &operator=(const ThrowAwayCluster &) = delete;

private:
    QTemporaryDir m_dir;
    bool m_started = false;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Loopback TCP on both sides: libpq talks to the cluster over a unix socket, unencrypted.
    qputenv("PARVELA_SERVER_PLAIN", "1");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{QStringLiteral("pg"), QStringLiteral("PostgreSQL cluster address (default: a throw-away one)."),
                        QStringLiteral("address")},
                       {QStringLiteral("stock-count"), QStringLiteral("Stock items."), QStringLiteral("n"),
                        QStringLiteral("200000")},
                       {QStringLiteral("rows"), QStringLiteral("Rows the search answers (the server's limit)."),
                        QStringLiteral("n"), QStringLiteral("100000")},
                       {QStringLiteral("rounds"), QStringLiteral("Searches per side."), QStringLiteral("n"),
                        QStringLiteral("5")},
                       {QStringLiteral("text"), QStringLiteral("Search text (in every barcode by default)."),
                        QStringLiteral("text"), QStringLiteral("869")}});
    parser.process(app);
    const int stockCount = std::clamp(parser.value(QStringLiteral("stock-count")).toInt(), 100, 500000);
    const int rows = std::max(1, parser.value(QStringLiteral("rows")).toInt());
    const int rounds = std::max(1, parser.value(QStringLiteral("rounds")).toInt());
    const QString text = parser.value(QStringLiteral("text"));

    QString cluster = parser.value(QStringLiteral("pg"));
    std::optional<ThrowAwayCluster> throwAway;
    if (cluster.isEmpty()) {
        QString why;
        throwAway.emplace(cluster, why);
        if (cluster.isEmpty()) {
            std::printf("bench_fullsearch: PostgreSQL cannot be started here, comparison skipped (%s)\n",
                        qPrintable(why));
            return 0;
        }
    }
    try {
        QTemporaryDir dir;
        OrderServer::Config config;
        config.databasePath = dir.filePath(QStringLiteral("fullsearch.db"));
        config.port = 0;
        config.web = false;
        config.plain = true;
        config.settings.searchLimit = rows;
        OrderServer server(config);
        const QList<DemoUsers::Credential> credentials =
            DemoServer::generate(server.store().db(), stockCount, 60, "SQLite: ");
        server.store().releaseThreadConnection();
        server.start();
        const DemoServer::SignedIn dealer =
            DemoServer::signInAt(server.port(), *DemoUsers::find(credentials, QStringLiteral("BAYI")));
        const double discount = StockPricing::customerDiscount(server.store().db(), dealer.record.CARINO);
        server.store().releaseThreadConnection();

        BenchDatabase database(cluster, QStringLiteral("fullsearch"));
        Store pgStore(database.location());
        DemoServer::generate(pgStore.db(), stockCount, 60, "PostgreSQL: ");

        const auto ours = [&] { return DemoServer::timedSearch(server.port(), dealer, text); };
        // The statement the server would run on PostgreSQL, answered into libpq (its first step
        // executes it and holds every row); then stepped through for the count.
        const auto postgres = [&]() -> std::pair<double, int> {
            QElapsedTimer timer;
            timer.start();
            bool found = false;
            StoreStatement q = StockSearch::run(pgStore.db(), config.settings, discount, text, found);
            const double ms = timer.nsecsElapsed() / 1e6;
            int count = found ? 1 : 0;
            while (found && q.step())
                ++count;
            return {ms, count};
        };

        ours(); // both caches warm once
        postgres();
        std::vector<double> a, b;
        int rowsA = 0, rowsB = 0;
        for (int r = 0; r < rounds; ++r) {
            const auto [msA, nA] = ours();
            const auto [msB, nB] = postgres();
            a.push_back(msA);
            b.push_back(msB);
            rowsA = nA;
            rowsB = nB;
        }
        std::printf("\nsearch \"%s\" over %d items, %d rounds each (medians):\n", qPrintable(text), stockCount, rounds);
        std::printf("  order server on SQLite into the client's table: %8.1f ms  (%d rows)\n", median(a), rowsA);
        std::printf("  PostgreSQL into libpq:                          %8.1f ms  (%d rows)\n", median(b), rowsB);
        std::printf("  ratio (aim: 0.5 or less):                       %8.2f\n", median(a) / std::max(median(b), 1e-9));
        if (rowsA != rowsB) {
            std::printf("ROW COUNTS DIFFER\n");
            return 1;
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_fullsearch: %s\n", e.what());
        return 2;
    }
}
