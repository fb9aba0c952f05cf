// The stock search of the order server over a large catalogue (500,000 items by default) on
// SQLite (FTS5 trigram table) and on PostgreSQL (pg_trgm GIN index): the same demo catalogue
// in both, each search text asked of both in turn through the client's proxy, medians printed
// side by side with the rows each answered, which must agree value for value (the prices bit for
// bit: PostgreSQL's are computed by the server, SQLite's in its statement). Figures only.
//
//   bench_storesearch --pg ADDRESS [--stock-count 500000] [--rounds 7]
//   bench_storesearch --sqlite-db FILE --pg-db DATABASE-ADDRESS [...]
//
// ADDRESS is a cluster (e.g. from scripts/pgcluster); a database is made in it and dropped. With
// --sqlite-db and --pg-db the catalogues are kept: made when empty, used as they are otherwise.

#include "DemoDataGenerator.h"
#include "MemTable.h"
#include "OrderServer.h"
#include "Store.h"
#include "bench/BenchDatabase.h"
#include "bench/DemoServer.h"
#include "bench/Median.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char *const texts[] = {"FREN BALATASI", "YAG FILTRESI DOBLO", "AMORTISOR", "PVFR00012", "BUJI EGEA",
                             "8690000012",    "ON TAMPON",          "KX",        "ZZQQXX",    "RADYATOR FOCUS 1.6"};

// One engine: its store with the demo catalogue and a server on a loopback port, signed in.
class Engine
{
public:
    Engine(const char *name, const QString &location, int stockCount)
    {
        OrderServer::Config config;
        config.databasePath = location;
        config.port = 0;
        config.web = false;
        config.plain = true;
        config.settings.searchLimit = 5000;
        m_server = std::make_unique<OrderServer>(config);
        StoreDb &db = m_server->store().db();
        QList<DemoUsers::Credential> credentials;
        if (DemoDataGenerator(db).isEmpty()) {
            credentials = DemoServer::generate(db, stockCount, 60, (QByteArray(name) + ": ").constData());
        } else {
            credentials.append(DemoServer::renewCredential(db, QStringLiteral("BAYI")));
            std::printf("%s: kept catalogue of %lld stock items\n", name, db.scalarInt("SELECT COUNT(*) FROM stok"));
        }
        m_server->store().releaseThreadConnection();
        std::fflush(stdout);
        m_server->start();
        m_dealer = DemoServer::signInAt(m_server->port(), *DemoUsers::find(credentials, QStringLiteral("BAYI")));
    }

    // Milliseconds of one whole search call, and the rows it answered (into `rows` when given).
    DemoServer::Answer search(const QString &text, MemTable *rows = nullptr)
    {
        return DemoServer::timedSearch(m_server->port(), m_dealer, text, rows);
    }

private:
    std::unique_ptr<OrderServer> m_server;
    DemoServer::SignedIn m_dealer;
};

// Where two answers first differ ("" when they agree in every row and column): texts and
// whole numbers as they are, real numbers bit for bit.
QByteArray firstDifference(const MemTable &a, const MemTable &b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return "shape";
    for (int col = 0; col < a.columnCount(); ++col) {
        for (int row = 0; row < a.rowCount(); ++row) {
            bool same = a.isNull(row, col) == b.isNull(row, col);
            if (same && !a.isNull(row, col)) {
                switch (a.columnType(col)) {
                case ValueType::Double:
                case ValueType::Date:
                    same = std::bit_cast<quint64>(a.real(row, col)) == std::bit_cast<quint64>(b.real(row, col));
                    break;
                case ValueType::Text:
                    same = a.utf8(row, col) == b.utf8(row, col);
                    break;
                default:
                    same = a.integer(row, col) == b.integer(row, col);
                }
            }
            if (!same)
                return a.columnName(col).toUtf8() + " of row " + QByteArray::number(row);
        }
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PARVELA_SERVER_PLAIN", "1");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{QStringLiteral("pg"), QStringLiteral("PostgreSQL cluster address."), QStringLiteral("address")},
                       {QStringLiteral("sqlite-db"), QStringLiteral("Kept SQLite catalogue (made when empty)."),
                        QStringLiteral("file")},
                       {QStringLiteral("pg-db"), QStringLiteral("Kept PostgreSQL catalogue database (made when empty)."),
                        QStringLiteral("address")},
                       {QStringLiteral("stock-count"), QStringLiteral("Stock items."), QStringLiteral("n"),
                        QStringLiteral("500000")},
                       {QStringLiteral("rounds"), QStringLiteral("Times each text is searched per engine."),
                        QStringLiteral("n"), QStringLiteral("7")}});
    parser.process(app);
    const bool kept = parser.isSet(QStringLiteral("sqlite-db")) && parser.isSet(QStringLiteral("pg-db"));
    if (!parser.isSet(QStringLiteral("pg")) && !kept) {
        std::fprintf(stderr, "bench_storesearch needs --pg (a cluster address, see scripts/pgcluster),"
                             " or --sqlite-db and --pg-db\n");
        return 2;
    }
    const int stockCount = std::clamp(parser.value(QStringLiteral("stock-count")).toInt(), 100, 500000);
    const int rounds = std::max(1, parser.value(QStringLiteral("rounds")).toInt());
    try {
        QTemporaryDir dir;
        std::optional<BenchDatabase> database;
        if (!kept)
            database.emplace(parser.value(QStringLiteral("pg")), QStringLiteral("search"));
        Engine sqlite("SQLite", kept ? parser.value(QStringLiteral("sqlite-db")) : dir.filePath(QStringLiteral("search.db")),
                      stockCount);
        Engine pg("PostgreSQL", kept ? parser.value(QStringLiteral("pg-db")) : database->location(), stockCount);
        for (Engine *e : {&sqlite, &pg}) // warm both caches once
            for (const char *text : texts)
                e->search(QString::fromLatin1(text));

        std::printf("\n%-22s %8s %12s %12s %8s\n", "search text", "rows", "SQLite ms", "PG ms", "PG/SQL");
        std::vector<double> allSqlite, allPg;
        bool agree = true;
        for (const char *text : texts) {
            std::vector<double> a, b;
            int rowsA = 0, rowsB = 0;
            for (int r = 0; r < rounds; ++r) { // interleaved, so both see the same machine
                const auto [msA, nA] = sqlite.search(QString::fromLatin1(text));
                const auto [msB, nB] = pg.search(QString::fromLatin1(text));
                a.push_back(msA);
                b.push_back(msB);
                rowsA = nA;
                rowsB = nB;
            }
            MemTable answerA, answerB; // compared once more, outside the timed rounds
            sqlite.search(QString::fromLatin1(text), &answerA);
            pg.search(QString::fromLatin1(text), &answerB);
            const QByteArray difference = firstDifference(answerA, answerB);
            if (!difference.isEmpty())
                std::printf("%s: the engines differ first in %s\n", text, difference.constData());
            agree = agree && rowsA == rowsB && difference.isEmpty();
            allSqlite.insert(allSqlite.end(), a.begin(), a.end());
            allPg.insert(allPg.end(), b.begin(), b.end());
            const QByteArray rows = rowsA == rowsB ? QByteArray::number(rowsA)
                                                   : QByteArray::number(rowsA) + "/" + QByteArray::number(rowsB);
            std::printf("%-22s %8s %12.2f %12.2f %8.2f\n", text, rows.constData(), median(a), median(b),
                        median(b) / std::max(median(a), 1e-9));
        }
        std::printf("%-22s %8s %12.2f %12.2f %8.2f\n", "all searches", "", median(allSqlite), median(allPg),
                    median(allPg) / std::max(median(allSqlite), 1e-9));
        std::printf("%s\n", agree ? "both engines answered the same rows, value for value" : "ANSWERS DIFFER");
        return agree ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_storesearch: %s\n", e.what());
        return 2;
    }
}
