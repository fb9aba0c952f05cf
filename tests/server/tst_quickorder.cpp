// Quick order on the order server through the client's proxy: matching lists of part codes,
// adding many basket lines at once (all or nothing), ordering an earlier order again, and the
// stock search that finds parts by any of their codes and forgives a typo in a name.

#include "DSException.h"
#include "MemTable.h"
#include "ResultSetReader.h"
#include "MethodContext.h"
#include "ServerFixture.h"
#include "SqliteDb.h"
#include "StoreDb.h"
#include "Store.h"
#include "StoreSchema.h"
#include "ResultColumns.h"
#include "StockPricing.h"
#include "StockSearch.h"

#include <QHash>
#include <QTest>

#include <algorithm>
#include <bit>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

MemTable table(ResultSetReader *reader)
{
    MemTable t;
    CopyResultSet(reader, t);
    return t;
}

// One row of a matching answer, by the columns a client reads.
struct Match
{
    int sira;
    int tam;
    QString eslesen;
    int satista;
    int stokno;
};

QList<Match> matches(const MemTable &t)
{
    QList<Match> list;
    const auto v = [&](int r, const char *column) { return t.value(r, QLatin1String(column)); };
    for (int r = 0; r < t.rowCount(); ++r)
        list.append({v(r, "SIRA").toInt(), v(r, "TAM").toInt(), v(r, "ESLESEN").toString(), v(r, "SATISTA").toInt(),
                     v(r, "STOK_STOKNO").toInt()});
    return list;
}

using Body = std::function<void(TServerMethods1Client &)>;

// The message of the error a call raises; empty when it raises none.
QString errorOf(const Body &body, TServerMethods1Client &proxy)
{
    try {
        body(proxy);
    } catch (const DSException &e) {
        return e.message();
    }
    return {};
}

// Items the tests give codes of their own (unlike anything in the demo catalogue).
constexpr int itemA = 12; // OEM 1 "1K0 698 151 A", producer's code "ÇLK-7734"
constexpr int itemB = 15; // OEM 2 "1K0698151A"
constexpr int itemC = 23; // name holds "77012345"
constexpr int itemD = 26; // own code "770-123-45"
constexpr int withdrawn = 7; // one in fifty demo items is no longer sold (7, 57, 107, ...)

} // namespace

class TestQuickOrder : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_fixture;
    TSonucBilgisi m_dealer;
    TSonucBilgisi m_rep;

    StoreDb &db() { return m_fixture->db(); }
    qint64 count(const QString &sql) { return db().scalarInt(sql.toUtf8()); }
    TServerMethods1Client::Bilgi dealer() const { return ServerFixture::copy(m_dealer); }
    QString barcodeOf(int stokno)
    {
        StoreStatement q = db().prepare("SELECT barkod FROM stok WHERE stokno = ?");
        q.bind(1, stokno);
        q.step();
        return q.text(0);
    }
    // What the stock search shows for an item, found by its barcode, as `record` sees it.
    MemTable searched(TServerMethods1Client &proxy, int stokno, const TSonucBilgisi &record)
    {
        return table(proxy.StokAraKorven(barcodeOf(stokno), ServerFixture::copy(record)));
    }
    QList<Match> match(const QString &codes, int carino = 1)
    {
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        return matches(table(proxy.KodlariEslestir(dealer(), carino, codes)));
    }
    // The stock numbers of the first `limit` rows the stock search answers for `text`.
    QList<int> firstItems(const QString &text, int limit)
    {
        ServerSettings settings;
        settings.searchLimit = limit;
        bool found = false;
        StoreStatement q = StockSearch::run(db(), settings, 0, text, found);
        QList<int> got;
        for (bool row = found; row; row = q.step())
            got.append(q.int32(8)); // STOK_STOKNO
        return got;
    }
    QStringList searchNames(const QString &text)
    {
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        const MemTable t = table(proxy.StokAraKorven(text, dealer()));
        QStringList names;
        for (int r = 0; r < t.rowCount(); ++r)
            names.append(t.value(r, QStringLiteral("STOK_STOKNO")).toString() + QLatin1Char(' ')
                         + t.value(r, QStringLiteral("ADI")).toString());
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        m_fixture = std::make_unique<ServerFixture>();
        m_dealer = m_fixture->login(QStringLiteral("BAYI"));
        m_rep = m_fixture->login(QStringLiteral("TEMSILCI"));
        // Codes changed behind the server's back reach the code index through its triggers.
        db().exec("UPDATE stok SET oem1 = '1K0 698 151 A', ureticikodu = 'ÇLK-7734' WHERE stokno = 12;"
                  "UPDATE stok SET oem2 = '1K0698151A' WHERE stokno = 15;"
                  "UPDATE stok SET adi = 'TEST PARÇASI 77012345', arama = arama || ' 77012345' WHERE stokno = 23;"
                  "UPDATE stok SET finishkod = '770-123-45' WHERE stokno = 26;");
        QCOMPARE(count(QStringLiteral("SELECT satista FROM stok WHERE stokno = %1").arg(withdrawn)), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stok WHERE stokno IN (12, 15, 23, 26) AND satista = 1")),
                 qint64(4));
    }

    // How a typed code meets the item's codes: folded only (TAM 1) or after the normalisation
    // (TAM 0), and by which field.
    void codeNormalisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stokno");
        QTest::addColumn<int>("tam");
        QTest::addColumn<QString>("field");

        const QString ean = barcodeOf(itemA);
        QTest::newRow("OEM as stored") << "1K0 698 151 A" << itemA << 1 << "Oem No";
        QTest::newRow("OEM, small letters") << "1k0 698 151 a" << itemA << 1 << "Oem No";
        QTest::newRow("OEM with blanks around") << "  1K0 698 151 A \r" << itemA << 1 << "Oem No";
        QTest::newRow("OEM with dashes, dots, slashes") << "1k0-698.151/a" << itemA << 0 << "Oem No";
        QTest::newRow("producer's code, Turkish letters") << "çlk-7734" << itemA << 1 << "Üretici Kod";
        QTest::newRow("producer's code without dash") << "CLK 7734" << itemA << 0 << "Üretici Kod";
        QTest::newRow("barcode") << ean << itemA << 1 << "Barkod";
        QTest::newRow("barcode in groups") << ean.left(3) + " " + ean.mid(3, 5) + " " + ean.mid(8) << itemA << 0 << "Barkod";
        QTest::newRow("own code as stored") << "770-123-45" << itemD << 1 << "Kod";
        QTest::newRow("own code, bare") << "77012345" << itemD << 0 << "Kod";
        QTest::newRow("prefix of a long code") << "CLK773" << itemA << 0 << "Üretici Kod";
        QTest::newRow("short prefix: nothing") << "CLK7" << -1 << 0 << "";
        QTest::newRow("only separators: nothing") << " - . / " << -1 << 0 << "";
        QTest::newRow("unknown: nothing") << "ZZ-NO-SUCH-CODE-9" << -1 << 0 << "";
        QTest::newRow("over 64 characters: nothing") << QString(65, QLatin1Char('7')) << -1 << 0 << "";
    }

    void codeNormalisation()
    {
        QFETCH(QString, typed);
        QFETCH(int, stokno);
        QFETCH(int, tam);
        QFETCH(QString, field);
        const QList<Match> found = match(typed);
        if (stokno < 0) {
            QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size())));
            return;
        }
        const auto it = std::find_if(found.begin(), found.end(), [&](const Match &m) { return m.stokno == stokno; });
        QVERIFY(it != found.end());
        QCOMPARE(it->sira, 0);
        QCOMPARE(it->tam, tam);
        QCOMPARE(it->eslesen, field);
    }

    // Rows follow the codes' lines; within a code exact matches come first, then by item; codes
    // without a candidate have no row; items no longer sold come with SATISTA 0.
    void severalCodesInOrder()
    {
        const QList<Match> found =
            match(QStringLiteral("1K0698151A\n\nNO-SUCH-CODE\n%1\n770 123 45\n").arg(barcodeOf(withdrawn)));
        QCOMPARE(found.size(), 4);
        // "1K0698151A" is item B's code as typed and item A's after normalisation.
        QCOMPARE(found.at(0).sira, 0);
        QCOMPARE(found.at(0).stokno, itemB);
        QCOMPARE(found.at(0).tam, 1);
        QCOMPARE(found.at(1).sira, 0);
        QCOMPARE(found.at(1).stokno, itemA);
        QCOMPARE(found.at(1).tam, 0);
        QCOMPARE(found.at(2).sira, 3);
        QCOMPARE(found.at(2).stokno, withdrawn);
        QCOMPARE(found.at(2).satista, 0);
        QCOMPARE(found.at(3).sira, 4);
        QCOMPARE(found.at(3).stokno, itemD);
        QCOMPARE(found.at(0).satista, 1);
    }

    // At most twenty candidates for one code, the lowest item numbers first.
    void candidatesAreCapped()
    {
        db().exec("UPDATE stok SET oem4 = 'CAP 555 01' WHERE stokno BETWEEN 300 AND 324");
        const QList<Match> found = match(QStringLiteral("CAP55501"));
        QCOMPARE(found.size(), 20);
        for (int i = 0; i < found.size(); ++i)
            QCOMPARE(found.at(i).stokno, 300 + i);
        db().exec("UPDATE stok SET oem4 = '' WHERE stokno BETWEEN 300 AND 324");
        QVERIFY(match(QStringLiteral("CAP55501")).isEmpty()); // the index followed the change
    }

    // Prices are the stock search's for the same customer; a representative without a chosen
    // customer sees list prices.
    void pricesAreTheStockSearchs()
    {
        db().exec("UPDATE cari SET indirim = 12.5 WHERE carino = 1");
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        const int campaign = int(count(QStringLiteral("SELECT MIN(stokno) FROM stok WHERE kampanya > 0 AND satista = 1")));
        for (const int stokno : {itemD, campaign}) {
            const MemTable matched = table(proxy.KodlariEslestir(dealer(), 1, barcodeOf(stokno)));
            const MemTable listed = searched(proxy, stokno, m_dealer);
            QCOMPARE(matched.rowCount(), 1);
            QCOMPARE(listed.rowCount(), 1);
            for (const char *column : {"FIYAT", "INDIRIM", "NETFIYAT", "KDVDAHIL", "KDV", "DURUM", "ADI", "BIRIM"})
                QCOMPARE(matched.value(0, QLatin1String(column)), listed.value(0, QLatin1String(column)));
        }
        QCOMPARE(table(proxy.KodlariEslestir(dealer(), 1, barcodeOf(itemD))).value(0, QStringLiteral("INDIRIM")).toDouble(),
                 12.5);

        auto r = m_fixture->connect(QStringLiteral("TEMSILCI"));
        TServerMethods1Client rep(*r);
        const MemTable listPrices = table(rep.KodlariEslestir(ServerFixture::copy(m_rep), 0, barcodeOf(itemD)));
        QCOMPARE(listPrices.rowCount(), 1);
        QCOMPARE(listPrices.value(0, QStringLiteral("INDIRIM")).toDouble(), 0.0);
        db().exec("UPDATE cari SET indirim = 0 WHERE carino = 1");
    }

    // Every row of every stock list carries the net price and the price with VAT that the
    // store's SQL rounding gives for the row's price, discount and VAT rate, bit for bit: on
    // PostgreSQL the server computes them, and must not drift from what the statements gave.
    // VAT rates whose factor 1 + rate / 100.0 in doubles is one unit off (14, 57, 93) included.
    void listedPricesAreTheStoresRounding()
    {
        db().exec("UPDATE cari SET indirim = 12.5 WHERE carino = 1;"
                  "UPDATE stok SET kdv = CASE stokno % 4 WHEN 0 THEN 14 WHEN 1 THEN 57 WHEN 2 THEN 93 ELSE 8 END");
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        QStringList barcodes;
        for (int stokno = 1; stokno <= 40; ++stokno)
            barcodes.append(barcodeOf(stokno));
        const std::pair<const char *, MemTable> lists[] = {
            {"search", table(proxy.StokAraKorven(QStringLiteral("FREN"), dealer()))},
            {"new items", table(proxy.YenilerVer(1))},
            {"campaign", table(proxy.KampanyaliVer(1, 0))},
            {"code match", table(proxy.KodlariEslestir(dealer(), 1, barcodes.join(QLatin1Char('\n'))))},
        };
        StoreStatement sql = db().prepare(
            "SELECT ?1 - YUVARLA_HIZLI(?1 * ?2 / 100.0),"
            " YUVARLA_HIZLI((?1 - YUVARLA_HIZLI(?1 * ?2 / 100.0)) * CAST(1 + ?3 / 100.0 AS DOUBLE PRECISION))");
        int discounted = 0;
        for (const auto &[list, t] : lists) {
            QVERIFY2(t.rowCount() > 0, list);
            const auto v = [&t](int r, const char *column) { return t.value(r, QLatin1String(column)); };
            for (int r = 0; r < t.rowCount(); ++r) {
                sql.reset();
                sql.bind(1, v(r, "FIYAT").toDouble()).bind(2, v(r, "INDIRIM").toDouble());
                sql.bind(3, v(r, "KDV").toLongLong());
                QVERIFY(sql.step());
                const QString row = QStringLiteral("%1, item %2").arg(QLatin1String(list)).arg(v(r, "STOK_STOKNO").toInt());
                QVERIFY2(std::bit_cast<quint64>(v(r, "NETFIYAT").toDouble()) == std::bit_cast<quint64>(sql.real(0)),
                         qPrintable(row));
                QVERIFY2(std::bit_cast<quint64>(v(r, "KDVDAHIL").toDouble()) == std::bit_cast<quint64>(sql.real(1)),
                         qPrintable(row));
                discounted += v(r, "INDIRIM").toDouble() > 0;
            }
        }
        QVERIFY(discounted > 0);
        db().exec("UPDATE cari SET indirim = 0 WHERE carino = 1; UPDATE stok SET kdv = 20");
    }

    // A list that shows neither the price, the discount nor the VAT rate still gets the net
    // price and the price with VAT of a list that shows them (on PostgreSQL the statement reads
    // them along unseen), and only its own columns.
    void pricesWithoutTheirPartsShown()
    {
        using namespace ColumnType;
        const ResultColumns narrow{{"NETFIYAT", D, StockPricing::netPrice},
                                   {"STOK_STOKNO", I, "q.stokno"},
                                   {"KDVDAHIL", D, StockPricing::vatIncluded}};
        const ResultColumns &wide = StockSearch::columns();
        const auto position = [&wide](const char *name) {
            const auto &d = wide.descs();
            return int(std::find_if(d.begin(), d.end(), [&](const ColumnDesc &c) { return c.name == QLatin1String(name); })
                       - d.begin());
        };
        db().exec("UPDATE stok SET kdv = 14 WHERE stokno % 3 = 0");
        const QByteArray filter = "s.stokno <= 60";
        StoreStatement shown = StockPricing::query(db(), wide, filter, "ORDER BY q.stokno");
        StoreStatement unseen = StockPricing::query(db(), narrow, filter, "ORDER BY q.stokno");
        shown.bind(1, 12.5);
        unseen.bind(1, 12.5);
        QCOMPARE(unseen.columnCount(), 3);
        int rows = 0;
        while (shown.step()) {
            QVERIFY(unseen.step());
            QCOMPARE(unseen.int32(1), shown.int32(position("STOK_STOKNO")));
            QCOMPARE(unseen.real(0), shown.real(position("NETFIYAT")));
            QCOMPARE(unseen.real(2), shown.real(position("KDVDAHIL")));
            ++rows;
        }
        QVERIFY(!unseen.step());
        QCOMPARE(rows, 60);
        db().exec("UPDATE stok SET kdv = 20");
    }

    // A thousand codes (far over the usual text bound) are matched; more are refused.
    void codeListBounds()
    {
        QStringList codes;
        for (int i = 0; i < 1000; ++i)
            codes.append(i % 2 ? QStringLiteral("1K0698151A") : QStringLiteral("NO-SUCH-%1").arg(i));
        const QList<Match> found = match(codes.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QCOMPARE(found.size(), 1000); // two items for each of the 500 known codes
        QCOMPARE(found.last().sira, 999);

        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        codes.append(QStringLiteral("ONE-MORE"));
        const QString error = errorOf([&](TServerMethods1Client &p) { table(p.KodlariEslestir(dealer(), 1, codes.join(QLatin1Char('\n')))); }, proxy);
        QVERIFY2(error.contains(QStringLiteral("en çok 1000 kod")), qPrintable(error));
    }

    // The caller may match only for a customer it may act for; a dealer always names his own.
    void matchingTrust()
    {
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        for (const int carino : {2, 0}) {
            try {
                table(proxy.KodlariEslestir(dealer(), carino, QStringLiteral("1K0698151A")));
                QFAIL("another customer's prices were answered");
            } catch (const DSException &e) {
                QCOMPARE(e.className(), QStringLiteral("EYetkiHatasi"));
            }
        }
    }

    // Lines go in at the price list's prices (even for a caller who may set prices), quantities
    // with a decimal point, CR LF line ends and a final line end allowed.
    void bulkAddAddsEveryLine()
    {
        auto c = m_fixture->connect(QStringLiteral("MUDUR"));
        TServerMethods1Client proxy(*c);
        TSonucBilgisi manager = m_fixture->login(QStringLiteral("MUDUR"));
        manager.CARINO = 1;
        proxy.SepetHepsiniSil(dealer());
        db().exec("UPDATE cari SET indirim = 10 WHERE carino = 1");
        const int campaign = int(count(QStringLiteral("SELECT MIN(stokno) FROM stok WHERE kampanya > 0 AND satista = 1")));
        const QString lines = QStringLiteral("%1\t2\r\n%2\t1.5\n\n%1\t3\n").arg(itemD).arg(campaign);
        QCOMPARE(proxy.SepeteTopluEkle(ServerFixture::copy(manager), 1, lines), 3);

        const MemTable basket = table(proxy.SepetVer(1));
        QCOMPARE(basket.rowCount(), 3);
        const QList<std::pair<int, double>> expected = {{itemD, 2}, {campaign, 1.5}, {itemD, 3}};
        for (int r = 0; r < 3; ++r) {
            const int stokno = expected.at(r).first;
            QCOMPARE(basket.value(r, QStringLiteral("STOKNO")).toInt(), stokno);
            QCOMPARE(basket.value(r, QStringLiteral("MIKTAR")).toDouble(), expected.at(r).second);
            const MemTable listed = searched(proxy, stokno, m_dealer);
            QCOMPARE(basket.value(r, QStringLiteral("BIRIMFIYAT")).toDouble(), listed.value(0, QStringLiteral("FIYAT")).toDouble());
            QCOMPARE(basket.value(r, QStringLiteral("INDIRIMORANI1")).toDouble(),
                     listed.value(0, QStringLiteral("INDIRIM")).toDouble());
            QCOMPARE(basket.value(r, QStringLiteral("NETBIRIMFIYAT")).toDouble(),
                     listed.value(0, QStringLiteral("NETFIYAT")).toDouble());
            QCOMPARE(basket.value(r, QStringLiteral("BARKOD")).toString(), barcodeOf(stokno));
            QCOMPARE(basket.value(r, QStringLiteral("SEC")).toInt(), 1);
        }
        QCOMPARE(basket.value(0, QStringLiteral("INDIRIMORANI1")).toDouble(), 10.0);
        QCOMPARE(basket.value(1, QStringLiteral("INDIRIMORANI1")).toDouble(), 0.0); // campaign price, no discount
        db().exec("UPDATE cari SET indirim = 0 WHERE carino = 1");
        proxy.SepetHepsiniSil(dealer());
    }

    // A thousand lines (far over the usual text bound) go in at once.
    void bulkAddTakesAThousandLines()
    {
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        proxy.SepetHepsiniSil(dealer());
        QString lines;
        for (int i = 0; i < 1000; ++i)
            lines += QStringLiteral("%1\t%2\n").arg(i % 2 ? itemA : itemD).arg(i % 7 + 1);
        QCOMPARE(proxy.SepeteTopluEkle(dealer(), 1, lines), 1000);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1")), qint64(1000));
        proxy.SepetHepsiniSil(dealer());
    }

    // One bad line refuses the whole call, naming the line, and adds nothing.
    void bulkAddIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("message");
        const QString good = QStringLiteral("%1\t1\n").arg(itemD);
        QTest::newRow("unknown item") << good + "999999\t1" << "Satır 2: stok bulunamadı";
        QTest::newRow("no longer sold") << good + good + QString::number(withdrawn) + "\t1" << "Satır 3: stok no 7 satıştan kalktı";
        QTest::newRow("comma decimal") << good + "12\t1,5" << "Satır 2: miktar bir sayı değil";
        QTest::newRow("exponent") << good + "12\t1e3" << "Satır 2: miktar bir sayı değil";
        QTest::newRow("not a number") << "12\tiki" << "Satır 1: miktar bir sayı değil";
        QTest::newRow("zero") << good + "12\t0" << "Satır 2: miktar sıfırdan büyük";
        QTest::newRow("negative") << good + "\n12\t-2" << "Satır 3: miktar sıfırdan büyük";
        QTest::newRow("absurd") << good + "12\t2000000" << "Satır 2: miktar en çok 1000000";
        QTest::newRow("no tab") << good + "12 1" << "Satır 2: \"stok no<TAB>miktar\" biçiminde değil";
        QTest::newRow("three fields") << "12\t1\t5" << "Satır 1: \"stok no<TAB>miktar\" biçiminde değil";
        QTest::newRow("bad item number") << good + "-12\t1" << "Satır 2: stok numarası geçersiz";
        QTest::newRow("item number too big") << good + "99999999999\t1" << "Satır 2: stok numarası geçersiz";
        QTest::newRow("too many lines") << good.repeated(1001) << "en çok 1000 satır";
    }

    void bulkAddIsAllOrNothing()
    {
        QFETCH(QString, lines);
        QFETCH(QString, message);
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM sepet"));
        const QString error =
            errorOf([&](TServerMethods1Client &p) { p.SepeteTopluEkle(dealer(), 1, lines); }, proxy);
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sepet")), before);
    }

    // A dealer adds only to his own customer's basket.
    void bulkAddTrust()
    {
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM sepet"));
        try {
            proxy.SepeteTopluEkle(dealer(), 2, QStringLiteral("%1\t1").arg(itemD));
            QFAIL("added to another customer's basket");
        } catch (const DSException &e) {
            QCOMPARE(e.className(), QStringLiteral("EYetkiHatasi"));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sepet")), before);
    }

    // The demo dealer's oldest order of several lines holds an item no longer sold: the other
    // lines go into the basket at today's prices, that one is listed with its reason.
    void reorderListsWhatIsNoLongerSold()
    {
        const int order = int(count(QStringLiteral(
            "SELECT o.idno FROM siparis o WHERE o.carino = 1 AND (SELECT COUNT(*) FROM siparis_satir x"
            " WHERE x.idno = o.idno) >= 2 ORDER BY o.tarih, o.idno LIMIT 1")));
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM siparis_satir l JOIN stok s ON s.stokno = l.stokno"
                                     " WHERE l.idno = %1 AND s.satista = 0").arg(order))
                > 0);
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        proxy.SepetHepsiniSil(dealer());
        const MemTable answer = table(proxy.SiparisTekrarla(dealer(), order));
        const MemTable lines = table(proxy.SiparisAyrintisi(1, order));
        QCOMPARE(answer.rowCount(), lines.rowCount());
        const MemTable basket = table(proxy.SepetVer(1));
        int added = 0;
        for (int r = 0; r < answer.rowCount(); ++r) {
            const auto v = [&](const char *column) { return answer.value(r, QLatin1String(column)); };
            const int stokno = v("STOK_STOKNO").toInt();
            QCOMPARE(stokno, lines.value(r, QStringLiteral("STOKNO")).toInt());
            QCOMPARE(v("MIKTAR").toDouble(), lines.value(r, QStringLiteral("MIKTAR")).toDouble());
            QCOMPARE(v("STOKADI").toString(), lines.value(r, QStringLiteral("STOKADI")).toString());
            const bool sold = count(QStringLiteral("SELECT satista FROM stok WHERE stokno = %1").arg(stokno)) == 1;
            QCOMPARE(v("EKLENDI").toInt(), sold ? 1 : 0);
            QCOMPARE(v("NEDEN").toString(), sold ? QString() : QStringLiteral("Satıştan kalktı"));
            if (!sold)
                continue;
            QCOMPARE(basket.value(added, QStringLiteral("STOKNO")).toInt(), stokno);
            QCOMPARE(basket.value(added, QStringLiteral("MIKTAR")).toDouble(), v("MIKTAR").toDouble());
            QCOMPARE(basket.value(added, QStringLiteral("BIRIMFIYAT")).toDouble(),
                     searched(proxy, stokno, m_dealer).value(0, QStringLiteral("FIYAT")).toDouble());
            ++added;
        }
        QVERIFY(added > 0);
        QCOMPARE(basket.rowCount(), added);
        proxy.SepetHepsiniSil(dealer());
    }

    // Another customer's order reads exactly like one that does not exist, and changes nothing.
    void reorderOfSomeoneElsesOrder()
    {
        const int foreign = int(count(QStringLiteral("SELECT MAX(idno) FROM siparis WHERE carino = 2")));
        const int missing = int(count(QStringLiteral("SELECT MAX(idno) + 1000 FROM siparis")));
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM sepet"));
        const auto errorFor = [&](int order) {
            return errorOf([&](TServerMethods1Client &p) { table(p.SiparisTekrarla(dealer(), order)); }, proxy);
        };
        QCOMPARE(errorFor(foreign), QStringLiteral("Sipariş bulunamadı (sipariş no %1)").arg(foreign));
        QCOMPARE(errorFor(missing), QStringLiteral("Sipariş bulunamadı (sipariş no %1)").arg(missing));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sepet")), before);

        // The representative of that customer may.
        const int hisCustomer = int(count(QStringLiteral("SELECT MIN(c.carino) FROM cari c JOIN kullanici u"
                                                         " ON u.saticino = c.saticino WHERE u.adi = 'TEMSILCI'")));
        const int hisOrder = int(count(QStringLiteral("SELECT MAX(idno) FROM siparis WHERE carino = %1").arg(hisCustomer)));
        const QString hisBasket = QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = %1").arg(hisCustomer);
        const qint64 hisBefore = count(hisBasket);
        auto r = m_fixture->connect(QStringLiteral("TEMSILCI"));
        TServerMethods1Client rep(*r);
        const MemTable answer = table(rep.SiparisTekrarla(ServerFixture::copy(m_rep), hisOrder));
        QVERIFY(answer.rowCount() > 0);
        qint64 added = 0;
        for (int i = 0; i < answer.rowCount(); ++i)
            added += answer.value(i, QStringLiteral("EKLENDI")).toInt();
        QCOMPARE(count(hisBasket), hisBefore + added);
    }

    // A code, however it is written, finds its part first; the same digits in a name come after.
    void searchFindsCodesFirst()
    {
        for (const QString &text : {QStringLiteral("77012345"), QStringLiteral("770 123 45"), QStringLiteral("770.123-45")}) {
            const QStringList found = searchNames(text);
            QVERIFY2(!found.isEmpty() && found.first().startsWith(QString::number(itemD) + QLatin1Char(' ')),
                     qPrintable(text + QStringLiteral(": ") + found.join(QStringLiteral(", "))));
            if (text == QLatin1String("77012345")) // the name match, by substring
                QCOMPARE(found.size(), 2);
        }
        const QStringList oem = searchNames(QStringLiteral("1k0-698-151-a"));
        QCOMPARE(oem.size(), 2);
        QVERIFY(oem.at(0).startsWith(QString::number(itemA) + QLatin1Char(' ')));
        QVERIFY(oem.at(1).startsWith(QString::number(itemB) + QLatin1Char(' ')));
    }

    // A search answers the first rows by its limit: the code's items first, then every item that
    // holds all words, each in stock-number order; the same rows as a plain query of the store.
    void searchAnswersTheFirstRowsInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("queries"); // the expected stock numbers, one list after another
        // The code 555-0123 is item 250's; five other items hold it in their text only.
        const QString codeItems = QStringLiteral("SELECT stokno FROM stok_kod WHERE kod = '5550123'");
        QTest::newRow("one word") << QStringLiteral("fren")
                                  << QStringList{QStringLiteral("SELECT stokno FROM stok WHERE instr(arama, 'FREN') > 0")};
        QTest::newRow("two words") << QStringLiteral("BALATASI fren")
                                   << QStringList{QStringLiteral("SELECT stokno FROM stok WHERE instr(arama, 'FREN') > 0"
                                                                 " AND instr(arama, 'BALATASI') > 0")};
        QTest::newRow("a short word") << QStringLiteral("fren on")
                                      << QStringList{QStringLiteral("SELECT stokno FROM stok WHERE instr(arama, 'FREN') > 0"
                                                                    " AND instr(arama, 'ON') > 0")};
        QTest::newRow("digits no item has as a code")
            << QStringLiteral("869") << QStringList{QStringLiteral("SELECT stokno FROM stok WHERE instr(arama, '869') > 0")};
        QTest::newRow("a code") << QStringLiteral("5550123")
                                << QStringList{QStringLiteral("SELECT stokno FROM stok WHERE stokno IN (%1)").arg(codeItems),
                                               QStringLiteral("SELECT stokno FROM stok WHERE stokno NOT IN (%1)"
                                                              " AND instr(arama, '5550123') > 0")
                                                   .arg(codeItems)};
    }

    void searchAnswersTheFirstRowsInOrder()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, queries);
        db().exec("UPDATE stok SET arama = arama || ' 5550123' WHERE stokno IN (3, 30, 31, 200, 399)"
                  " AND instr(arama, '5550123') = 0;"
                  "UPDATE stok SET finishkod = '555-0123' WHERE stokno = 250");
        QList<int> all;
        for (const QString &sql : queries) {
            StoreStatement q = db().prepare(sql.toUtf8() + " ORDER BY stokno");
            while (q.step())
                all.append(q.int32(0));
        }
        QVERIFY2(all.size() > 3, qPrintable(text));
        for (int limit : {1, 3, int(all.size()) - 1, 5000})
            QCOMPARE(firstItems(text, limit), all.mid(0, limit));
    }

    // On PostgreSQL a wide search asks first for the part of the catalogue where a sample of it
    // shows the first rows. Items changed since that sample was read (here the first items holding
    // the word lose it) leave the part short: the rest of the catalogue makes up the answer.
    void searchAnswersTheFirstRowsAfterTheCatalogueChanged()
    {
        const QByteArray holders = "SELECT stokno FROM stok WHERE instr(arama, 'FREN') > 0 ORDER BY stokno";
        QCOMPARE(firstItems(QStringLiteral("fren"), 3).size(), 3); // reads the sample
        db().exec("UPDATE stok SET arama = replace(arama, 'FREN', 'FRXN') WHERE stokno IN"
                  " (SELECT stokno FROM stok WHERE instr(arama, 'FREN') > 0 ORDER BY stokno LIMIT 6)");
        QList<int> expected;
        for (StoreStatement q = db().prepare(holders); q.step() && expected.size() < 3;)
            expected.append(q.int32(0));
        const QList<int> got = firstItems(QStringLiteral("fren"), 3);
        db().exec("UPDATE stok SET arama = replace(arama, 'FRXN', 'FREN') WHERE instr(arama, 'FRXN') > 0");
        QCOMPARE(expected.size(), 3);
        QCOMPARE(got, expected);
    }

    // A mistyped word of a name is forgiven when nothing is found otherwise; codes never are.
    void searchForgivesOneTypo()
    {
        const qint64 pads = count(QStringLiteral("SELECT COUNT(*) FROM stok WHERE arama LIKE '%BALATASI%'"
                                                 " AND arama LIKE '%FREN%'"));
        QVERIFY(pads > 0);
        for (const QString &text : {QStringLiteral("fren balatsı"), QStringLiteral("FREM BALATASI"),
                                    QStringLiteral("FREN BALATTASI")}) {
            const QStringList found = searchNames(text);
            QCOMPARE(found.size(), int(pads));
            for (const QString &name : found)
                QVERIFY2(name.contains(QStringLiteral("BALATASI")), qPrintable(name));
        }
        QVERIFY(searchNames(QStringLiteral("BLTS")).isEmpty()); // two letters off
        QVERIFY(searchNames(QStringLiteral("77012346")).isEmpty()); // a digit off is another part
    }

    // Searches of the same shape at once each get their own rows, also when a search's rows are
    // sent after its call gave the database connection back to the pool and another call took it.
    void concurrentSearchesGetTheirOwnRows()
    {
        const QStringList texts = {QStringLiteral("FREN"), QStringLiteral("FILTRESI"), QStringLiteral("AMORTISOR"),
                                   QStringLiteral("BUJI")};
        QHash<QString, QStringList> expected;
        for (const QString &text : texts) {
            expected.insert(text, searchNames(text));
            QVERIFY2(!expected.value(text).isEmpty(), qPrintable(text));
        }
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < 15; ++round) {
                    const QString &text = texts.at((t + round) % texts.size());
                    try {
                        if (searchNames(text) != expected.value(text))
                            ++wrong;
                    } catch (const DSException &) {
                        ++wrong;
                    }
                }
            });
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
    }

    // A store of version 2 takes the new column and fills the code index and the dictionary
    // from the catalogue it holds.
    void olderStoreIsMigrated()
    {
        if (TestDatabase::postgres())
            QSKIP("a SQLite file of the second schema; PostgreSQL stores start at the current one");
        const QString path = m_fixture->databasePath() + QStringLiteral(".v2");
        const qint64 codes = count(QStringLiteral("SELECT COUNT(*) FROM stok_kod"));
        m_fixture->db().exec(QStringLiteral("VACUUM INTO '%1'").arg(path).toUtf8().constData());
        {
            SqliteDb old(path);
            ServerFixture::undoVersion3(old);
        }
        Store store(path);
        StoreDb &migrated = store.db();
        QCOMPARE(StoreSchema::version(migrated), StoreSchema::currentVersion);
        QCOMPARE(migrated.scalarInt("SELECT COUNT(*) FROM stok_kod"), codes);
        QVERIFY(migrated.scalarInt("SELECT COUNT(*) FROM stok_kelime") >= 10);
        QCOMPARE(migrated.scalarInt("SELECT COUNT(*) FROM stok_kelime WHERE kelime = 'BALATASI' AND uzunluk = 8"), qint64(1));
        QCOMPARE(migrated.scalarInt("SELECT COUNT(*) FROM stok WHERE satista <> 1"), qint64(0));
        QCOMPARE(migrated.scalarInt("SELECT stokno FROM stok_kod WHERE kod = '1K0698151A' AND katli = '1K0 698 151 A'"),
                 qint64(itemA));
    }
};

QTEST_MAIN(TestQuickOrder)
#include "tst_quickorder.moc"
