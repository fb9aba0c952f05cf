// Quick order against a large catalogue: 500 pasted lines matched and previewed, as the user
// sees it (reading the text, the match call on a worker task, the preview's grouping, the grid
// attached and painted), next to the bare match call of the same codes (open, call, copy into a
// table, close) and the client's own share (reading the text and grouping the answer). Rounds
// take turns; medians and their ratio are printed. Figures only.
//
//   bench_hizlisiparis [--stock-count 500000] [--lines 500] [--rounds 7] [--db PATH]
//
// The reference server runs in this process on a loopback port (DemoServer); with --db the
// catalogue is generated into that file once and reused by later runs (bench_quickorder's too).

#include "DSConnection.h"
#include "DemoServer.h"
#include "MemTable.h"
#include "ResultSetReader.h"
#include "StoreDb.h"
#include "StoreStatement.h"
#include "Store.h"
#include "DSException.h"
#include "TServerMethods1Client.h"
#include "orders/DegerEtiketi.h"
#include "orders/EslesmeOnizlemesi.h"
#include "orders/HizliSiparisMetni.h"
#include "orders/SepetErisimi.h"
#include "orders/THizliSiparis.h"
#include "widgets/DataGrid.h"
#include "bench/Median.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// The basket the window reloads after an add; the benchmark never adds.
class KullanilmayanSepet : public SepetErisimi
{
public:
    const MemTable &sepetTablosu() const override { return m_tablo; }
    void SepetAl() override {}

private:
    MemTable m_tablo;
};

// Pasted lines: mostly barcodes as printed, some written with a dash (found only after
// normalising), some cut short (several items start so), some unknown codes, every tenth with a
// decimal quantity.
QString yapistirilanMetin(StoreDb &db, int satir, quint32 tohum)
{
    std::mt19937 rastgele(tohum);
    const qint64 stokSayisi = db.scalarInt("SELECT MAX(stokno) FROM stok");
    QStringList satirlar;
    StoreStatement q = db.prepare("SELECT barkod, finishkod FROM stok WHERE stokno = ?");
    for (int i = 0; i < satir; ++i) {
        QString kod;
        if (i % 20 == 19) {
            kod = QStringLiteral("YOK%1X").arg(rastgele() % 1000000);
        } else {
            q.reset();
            q.bind(1, qint64(rastgele() % quint64(stokSayisi)) + 1);
            if (!q.step())
                continue;
            kod = i % 7 == 3 ? q.text(1) : q.text(0);
            if (i % 10 == 5 && kod.size() > 4)
                kod = kod.left(3) + QLatin1Char('-') + kod.mid(3);
            else if (i % 25 == 12 && kod.size() > 9)
                kod.chop(3); // the start of a code only: several items to choose from
        }
        const QString miktar = i % 10 == 0 ? QStringLiteral("1,5") : QString::number(rastgele() % 9 + 1);
        satirlar.append(kod + (i % 2 ? QStringLiteral("\t") : QStringLiteral(" ")) + miktar);
    }
    return satirlar.join(QLatin1Char('\n'));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{QStringLiteral("stock-count"), QStringLiteral("Demo stock items."), QStringLiteral("n"),
                        QStringLiteral("500000")},
                       {QStringLiteral("lines"), QStringLiteral("Pasted lines."), QStringLiteral("n"), QStringLiteral("500")},
                       {QStringLiteral("rounds"), QStringLiteral("Rounds of each way."), QStringLiteral("n"), QStringLiteral("7")},
                       {QStringLiteral("db"), QStringLiteral("Database file, generated when empty and reused."),
                        QStringLiteral("path")}});
    parser.process(app);
    const int lines = std::clamp(parser.value(QStringLiteral("lines")).toInt(), 1, HizliSiparisMetni::enFazlaKod);
    const int rounds = std::max(1, parser.value(QStringLiteral("rounds")).toInt());

    try {
        DemoServer::Options options;
        options.databasePath = parser.value(QStringLiteral("db"));
        options.stockCount = std::max(100, parser.value(QStringLiteral("stock-count")).toInt());
        options.customerCount = 8;
        DemoServer demo(options);
        StoreDb &db = demo.server().store().db();
        const DemoServer::SignedIn bayi = demo.signIn(QStringLiteral("BAYI"));
        const TSonucBilgisi &bilgi = bayi.record;
        DSConnection bagc;
        bagc.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        bagc.setParam(QStringLiteral("Port"), QString::number(demo.port()));
        bagc.setTimeouts(5000, 60000);
        bagc.setSessionSecret(bayi.session);

        const QString metin = yapistirilanMetin(db, lines, 27);
        const HizliSiparisMetni::Sonuc okunan = HizliSiparisMetni::ayristir(metin);
        const QStringList kodlar = HizliSiparisMetni::farkliKodlar(okunan.satirlar);

        KullanilmayanSepet sepet;
        THizliSiparis pencere(bagc, bilgi, sepet);
        pencere.resize(1200, 720);
        pencere.show();
        pencere.metinKutusu()->setPlainText(metin);

        std::vector<double> gorunen, cagri, istemci;
        QString ozet;
        int adaySatiri = 0;
        for (int r = 0; r < rounds; ++r) {
            {   // As the user sees it: from "Eşleştir" to the painted preview.
                QEventLoop dongu;
                QObject::connect(&pencere, &THizliSiparis::eslesmeBitti, &dongu, &QEventLoop::quit);
                QElapsedTimer t;
                t.start();
                pencere.eslestir();
                dongu.exec();
                pencere.onizlemeGrid()->view()->viewport()->repaint();
                gorunen.push_back(t.nsecsElapsed() / 1e6);
                ozet = pencere.ozetEtiketi()->accessibleDescription();
            }
            MemTable cevap;
            {   // The bare call of the same codes.
                QElapsedTimer t;
                t.start();
                bagc.open();
                {
                    TServerMethods1Client proxy(bagc);
                    CopyResultSet(proxy.KodlariEslestir(std::make_unique<TSonucBilgisi>(bilgi), bilgi.CARINO,
                                                        kodlar.join(QLatin1Char('\n'))),
                                  cevap);
                }
                bagc.close();
                cagri.push_back(t.nsecsElapsed() / 1e6);
                adaySatiri = cevap.rowCount();
            }
            {   // The client's own work: reading the text and grouping the answer.
                QElapsedTimer t;
                t.start();
                const HizliSiparisMetni::Sonuc s = HizliSiparisMetni::ayristir(metin);
                const EslesmeOnizlemesi o(s.satirlar, HizliSiparisMetni::farkliKodlar(s.satirlar), cevap);
                istemci.push_back(t.nsecsElapsed() / 1e6);
                if (o.satirSayisi() != okunan.satirlar.size())
                    std::fprintf(stderr, "preview lost lines\n");
            }
        }

        std::printf("%d pasted lines (%lld distinct codes) against %lld stock items, %d rounds\n",
                    int(okunan.satirlar.size()), qint64(kodlar.size()), db.scalarInt("SELECT COUNT(*) FROM stok"), rounds);
        std::printf("preview: %s; %d candidate rows\n", qPrintable(ozet), adaySatiri);
        const double g = median(gorunen), c = median(cagri), i = median(istemci);
        std::printf("matched and previewed as the user sees it: median %.1f ms\n", g);
        std::printf("bare match call (open, call, copy, close):  median %.1f ms\n", c);
        std::printf("client's own reading and grouping:          median %.2f ms\n", i);
        std::printf("ratio shown / bare call: %.2f\n", c > 0 ? g / c : 0.0);
    } catch (const DSException &e) {
        std::fprintf(stderr, "bench_hizlisiparis: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_hizlisiparis: %s\n", e.what());
        return 1;
    }
    return 0;
}
