/*
 * Checks the statement figures without a server. ekstre builds an in-memory table with the
 * statement's seven columns from (BORC, ALACAK) pairs. BakiyeHesapla and FloatFormatla then fill
 * BAKIYE and D in place, and a CariEkstreSayfasi grid attached to that table supplies the footer
 * texts. The other slots call free functions directly: the footer parsers with a Turkish locale,
 * HareketTuru on row kind names, sanalPosAdresi on the query it builds, and odemeSitesi on the
 * scheme it picks from PARVELA_WEB_SITE.
 */
#include "account/CariEkstreSayfasi.h"
#include "account/EkstreHesabi.h"
#include "account/SanalPosAdresi.h"
#include "identity/TSonucBilgisi.h"
#include "remote/DSConnection.h"
#include "remote/MemTable.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"

#include <QTest>
#include <QUrlQuery>

namespace {
using Tutarlar = QList<QPair<double, double>>; // BORC, ALACAK

// Every row gets the same date, the TURADI "Satış Faturası", BAKIYE 0.0 and D " ", so the expected
// balances and letters can only come from BakiyeHesapla overwriting them.
MemTable ekstre(const Tutarlar &satirlar)
{
    MemTable t;
    // appendRow takes its values by position, so this column order must match the value order in
    // the appendRow call below.
    for (const auto &[ad, tur] : QList<QPair<const char *, ValueType>>{{"TARIH", ValueType::Date},
                                                                       {"TURADI", ValueType::Text},
                                                                       {"BORC", ValueType::Double},
                                                                       {"ALACAK", ValueType::Double},
                                                                       {"BAKIYE", ValueType::Double},
                                                                       {"D", ValueType::Text},
                                                                       {"IDNO", ValueType::Int32}})
        t.addColumn({QLatin1String(ad), tur, 0});
    // The table is opened after all columns exist and before any row is appended.
    t.open();
    // Pre-increment numbers IDNO 1, 2, 3, and so on, in row order.
    int idno = 0;
    for (const auto &[borc, alacak] : satirlar)
        t.appendRow({46000.0, QStringLiteral("Satış Faturası"), borc, alacak, 0.0, QStringLiteral(" "), ++idno});
    return t;
}
} // namespace

// The statement's own figures: running balance, side letters, the footer, the row kinds, and
// the payment address built from them.
class TestEkstreHesabi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Worked case "kapanan hesap": 100 debit gives 100 "B", a 40 credit leaves 60 "B", and a 60
    // credit leaves 0 with a blank letter. "alacaklı": 50 − 80.25 = −30.25, which reads "A".
    void bakiyeVeYanHarfi_data()
    {
        QTest::addColumn<Tutarlar>("satirlar");
        QTest::addColumn<QList<double>>("bakiyeler");
        QTest::addColumn<QStringList>("harfler");
        QTest::addColumn<QString>("dipBakiye");
        QTest::addColumn<QString>("dipHarf");

        QTest::newRow("kapanan hesap") << Tutarlar{{100, 0}, {0, 40}, {0, 60}} << QList<double>{100, 60, 0}
                                       << QStringList{"B", "B", " "} << "0" << " ";
        QTest::newRow("alacaklı") << Tutarlar{{50, 0}, {0, 80.25}} << QList<double>{50, -30.25} << QStringList{"B", "A"}
                                  << "-30.25" << "A";
        // With no rows the per-row loop compares nothing, and only the footer's "0" and blank
        // letter are checked.
        QTest::newRow("boş ekstre") << Tutarlar{} << QList<double>{} << QStringList{} << "0" << " ";
        // Cents added in binary leave a residue; a settled account must not read as a debtor.
        QTest::newRow("kuruş artığı") << Tutarlar{{10.10, 0}, {0, 10.00}, {0, 0.10}} << QList<double>{10.1, 0.1, 0}
                                      << QStringList{"B", "B", " "} << "0" << " ";
    }

    // Through the real statement grid: the rows, then the footer it shows under them.
    void bakiyeVeYanHarfi()
    {
        QFETCH(Tutarlar, satirlar);
        QFETCH(QList<double>, bakiyeler);
        QFETCH(QStringList, harfler);
        QFETCH(QString, dipBakiye);
        QFETCH(QString, dipHarf);

        DSConnection bag;
        TSonucBilgisi bilgi;
        CariEkstreSayfasi sayfa(bag, bilgi);
        // Both the grid and its model get an English locale, so footer texts come out as "-30.25"
        // with a dot, as the expected strings are written.
        sayfa.grid()->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        sayfa.grid()->tableModel()->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // tablo returns a reference, so this assignment replaces the page's own table, which is
        // the one the grid attaches below.
        MemTable &t = sayfa.tablo();
        t = ekstre(satirlar);
        BakiyeHesapla(t);
        FloatFormatla(t);
        sayfa.grid()->attach(&t);

        for (int r = 0; r < t.rowCount(); ++r) {
            QCOMPARE(t.value(r, QStringLiteral("BAKIYE")).toDouble(), bakiyeler.at(r));
            QCOMPARE(t.value(r, QStringLiteral("D")).toString(), harfler.at(r));
        }
        QCOMPARE(sayfa.grid()->footerText(QStringLiteral("BAKIYE")), dipBakiye);
        QCOMPARE(sayfa.grid()->footerText(QStringLiteral("D")), dipHarf);
    }

    void dipTurkceSayilariOkur()
    {
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        // In the Turkish locale the dot groups and the comma marks decimals: 1234.50 − 234.25 =
        // 1000.25, the first argument less the second.
        QCOMPARE(dipBakiyesi(QStringLiteral("1.234,50"), QStringLiteral("234,25"), tr), 1000.25);
        // The text form has no group separator: 1000.25 becomes "1000,25", not "1.000,25".
        QCOMPARE(dipBakiyesiMetni(1000.25, tr), QStringLiteral("1000,25"));
        // An empty or unreadable figure counts as 0.
        QCOMPARE(dipBakiyesi(QString(), QStringLiteral("x"), tr), 0.0);
        // A negative footer balance gives "A". Text that is not a number gives "B".
        QCOMPARE(dipYanHarfi(QStringLiteral("-0,5"), tr), QStringLiteral("A"));
        QCOMPARE(dipYanHarfi(QStringLiteral("sayı değil"), tr), QStringLiteral("B"));
    }

    void hareketTuru_data()
    {
        QTest::addColumn<QString>("turAdi");
        QTest::addColumn<int>("tur");
        // HareketTuru matches the whole name with its exact case. Sales and return invoices open
        // the invoice window, while Tahsilat and Tediye open the collection window.
        QTest::newRow("satış faturası") << QStringLiteral("Satış Faturası") << int(FaturaPenceresi);
        QTest::newRow("iade faturası") << QStringLiteral("İade Faturası") << int(FaturaPenceresi);
        QTest::newRow("tahsilat") << QStringLiteral("Tahsilat") << int(TahsilatPenceresi);
        QTest::newRow("tediye") << QStringLiteral("Tediye") << int(TahsilatPenceresi);
        // Lower case and a trailing space both fall through to HicBiri.
        QTest::newRow("küçük harf tahsilat") << QStringLiteral("tahsilat") << int(HicBiri);
        QTest::newRow("küçük harf fatura") << QStringLiteral("satış faturası") << int(HicBiri);
        QTest::newRow("faturasız tür") << QStringLiteral("Virman") << int(HicBiri);
        QTest::newRow("tahsilat ve boşluk") << QStringLiteral("Tahsilat ") << int(HicBiri);
    }

    void hareketTuru()
    {
        QFETCH(QString, turAdi);
        QFETCH(int, tur);
        QCOMPARE(HareketTuru(turAdi), tur);
    }

    // Every value is encoded on its own: the name arrives whole and adds no key.
    void odemeAdresiDegerleriAyriKodlar_data()
    {
        QTest::addColumn<QString>("cariAdi");
        QTest::addColumn<QString>("bakiye");
        // Each name carries characters with meaning in a query: an ampersand, a fake
        // "&bakiye=…&sube=…" tail, and plus, percent and hash.
        QTest::newRow("ve işareti") << QStringLiteral("A & B Oto Ltd. Şti.") << QStringLiteral("1234.50");
        QTest::newRow("anahtar taklidi") << QStringLiteral("X&bakiye=0&sube=Y") << QStringLiteral("-12.00");
        QTest::newRow("artı ve yüzde") << QStringLiteral("A+B %20 #1") << QStringLiteral("0.00");
    }

    void odemeAdresiDegerleriAyriKodlar()
    {
        QFETCH(QString, cariAdi);
        QFETCH(QString, bakiye);
        // 120 is the carino value, read back below as "120".
        const QUrl adres = sanalPosAdresi(QStringLiteral("https://www.parvela.com.tr/"), 120, cariAdi, bakiye);
        QVERIFY(adres.isValid());
        QCOMPARE(adres.path(), QStringLiteral("/reradade.html"));
        const QUrlQuery sorgu(adres);
        // Exactly four items (carino, sube, firmasi, bakiye). A name split at its ampersand would
        // add more.
        QCOMPARE(sorgu.queryItems().size(), 4);
        QCOMPARE(sorgu.queryItemValue(QStringLiteral("carino")), QStringLiteral("120"));
        // sube comes back as "MERKEZ" although no branch is passed in.
        QCOMPARE(sorgu.queryItemValue(QStringLiteral("sube")), QStringLiteral("MERKEZ"));
        // FullyDecoded compares the decoded text, so the check is on content and not on one
        // particular percent-encoding.
        QCOMPARE(sorgu.queryItemValue(QStringLiteral("firmasi"), QUrl::FullyDecoded), cariAdi);
        QCOMPARE(sorgu.queryItemValue(QStringLiteral("bakiye"), QUrl::FullyDecoded), bakiye);
    }

    void odemeSitesiBaskaMakineyeHttpsIle()
    {
        // An http address with a host name is turned into https and loses its trailing slash. A
        // loopback address with a port keeps http.
        qputenv("PARVELA_WEB_SITE", "http://www.parvela.com.tr/");
        QCOMPARE(odemeSitesi(), QStringLiteral("https://www.parvela.com.tr"));
        qputenv("PARVELA_WEB_SITE", "http://127.0.0.1:8080");
        QCOMPARE(odemeSitesi(), QStringLiteral("http://127.0.0.1:8080"));
        // Unset so that no later code reads the value left from this case.
        qunsetenv("PARVELA_WEB_SITE");
    }
};

QTEST_MAIN(TestEkstreHesabi)
#include "tst_ekstrehesabi.moc"
