// Matching a list of part codes against a large catalogue: 500 codes (as a mechanic or a shop
// system writes them: barcodes, OEM numbers with blanks, own codes in small letters, producer's
// codes without their dash, and some unknown ones) against 500,000 items, through the client's
// proxy on loopback TLS. Prints the time of each whole match call (open, prepare, execute, read,
// close) next to a call matching one code, and the rows answered; then the stock search by
// words, by a code and by words with a typo on the same catalogue. Figures only.
//
//   bench_quickorder [--stock-count 500000] [--codes 500] [--runs 5] [--db PATH]
//
// With --db the catalogue is generated into that file once and reused by later runs.

#include "DemoServer.h"
#include "StoreDb.h"
#include "Store.h"
#include "TServerMethods1Client.h"
#include "bench/Median.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The i-th code of the list, from item `stokno`, in one of the ways codes arrive.
QString codeOf(StoreDb &db, int i, int stokno)
{
    StoreStatement q = db.cached("SELECT barkod, oemno, finishkod, ureticikodu FROM stok WHERE stokno = ?");
    q.bind(1, stokno);
    q.step();
    switch (i % 5) {
    case 0:
        return q.text(0);
    case 1: { // an OEM number in groups of three
        QString grouped;
        const QString oem = q.text(1);
        for (int c = 0; c < oem.size(); ++c)
            grouped += (c > 0 && c % 3 == 0 ? QStringLiteral(" ") : QString()) + oem.at(c);
        return grouped;
    }
    case 2:
        return q.text(2).toLower();
    case 3:
        return q.text(3).remove(QLatin1Char('-'));
    default:
        return QStringLiteral("XQ-%1-NONE").arg(i);
    }
}

using Answer = DemoServer::Answer;

Answer matchCall(quint16 port, const DemoServer::SignedIn &who, const QString &codes)
{
    return DemoServer::timedCall(port, who, [&](TServerMethods1Client &p) {
        return p.KodlariEslestir(std::make_unique<TSonucBilgisi>(who.record), who.record.CARINO, codes);
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("stock-count"), QStringLiteral("catalogue size"), QStringLiteral("n"), QStringLiteral("500000")},
                       {QStringLiteral("codes"), QStringLiteral("codes per call"), QStringLiteral("n"), QStringLiteral("500")},
                       {QStringLiteral("runs"), QStringLiteral("timed calls"), QStringLiteral("n"), QStringLiteral("5")},
                       {QStringLiteral("db"), QStringLiteral("database kept between runs"), QStringLiteral("path")}});
    parser.process(app);
    const int codeCount = std::clamp(parser.value(QStringLiteral("codes")).toInt(), 1, 1000);
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());
    try {
        DemoServer::Options options;
        options.databasePath = parser.value(QStringLiteral("db"));
        options.stockCount = std::clamp(parser.value(QStringLiteral("stock-count")).toInt(), 1, 500000);
        DemoServer demo(options);
        StoreDb &db = demo.server().store().db();
        const int items = int(db.scalarInt("SELECT COUNT(*) FROM stok"));
        const DemoServer::SignedIn dealer = demo.signIn(QStringLiteral("BAYI"));

        QStringList codes;
        for (int i = 0; i < codeCount; ++i)
            codes.append(codeOf(db, i, 1 + int(qint64(i) * items / codeCount)));
        const QString list = codes.join(QLatin1Char('\n'));

        matchCall(demo.port(), dealer, list); // warms the caches and the TLS session
        std::vector<double> all;
        std::vector<double> one;
        int rows = 0;
        for (int r = 0; r < runs; ++r) {
            const Answer a = matchCall(demo.port(), dealer, list);
            all.push_back(a.ms);
            rows = a.rows;
            one.push_back(matchCall(demo.port(), dealer, codes.first()).ms);
        }
        std::printf("%d codes against %d items: match call median %.1f ms (runs:", codeCount, items, median(all));
        for (double ms : all)
            std::printf(" %.1f", ms);
        std::printf("), %d rows\n", rows);
        std::printf("one code: match call median %.1f ms; the list costs x%.1f a single code\n", median(one),
                    median(all) / std::max(0.001, median(one)));

        // The stock search on the same catalogue: by words, by a code written with blanks, and
        // by words with a typo (found only through the dictionary of words).
        const std::pair<const char *, QString> searches[] = {
            {"one broad word", QStringLiteral("FREN")},
            {"short code", QStringLiteral("123")},
            {"words", QStringLiteral("FREN BALATASI DOBLO")},
            {"code in groups", codeOf(db, 1, items / 2)},
            {"words with a typo", QStringLiteral("FREN BALATSI DOBLO")},
        };
        for (const auto &[kind, text] : searches) {
            std::vector<double> ms;
            int found = 0;
            for (int r = 0; r < runs; ++r) {
                const Answer a = DemoServer::timedSearch(demo.port(), dealer, text);
                ms.push_back(a.ms);
                found = a.rows;
            }
            std::printf("stock search, %-17s \"%s\": median %.1f ms, %d rows\n", kind, qPrintable(text), median(ms), found);
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_quickorder: %s\n", e.what());
        return 2;
    }
}
