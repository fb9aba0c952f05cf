/*
 * Tests the stock-detail dialog Tstokayarinti and the add-to-basket and change-line calls that use
 * it, against an in-process SepetSunucusu that initTestCase redirects onto the shared connection
 * m_bagc. QTest key and mouse events drive the dialog's boxes. This happens either on a dialog the
 * test fills and shows itself, or through a lambda given to modaldaCalistir just before
 * StoktanSepeteEkle or SepetSatirDegistir is called. The server's recorded call strings, its
 * basket and the reloaded SahteSepet are then compared. Message boxes go to a scoped responder
 * that logs "type|text" into m_mesajlar. cleanup waits for every background task and clears both
 * logs, so each test starts with empty records.
 */
#include "ModaldaCalistir.h"
#include "SepetSunucusu.h"

#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "orders/AcilisDegerleri.h"
#include "orders/ResimGorevi.h"
#include "orders/SepetErisimi.h"
#include "orders/SepeteEkle.h"
#include "orders/Tstokayarinti.h"
#include "orders/UzakCagri.h"
#include "remote/DSConnection.h"
#include "remote/MemTable.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"
#include "widgets/AmountEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <condition_variable>

namespace {

// The basket side of the hand-overs: the basket table, reloaded from the server.
class SahteSepet : public SepetErisimi
{
public:
    // The connection is held by reference, so it must outlive this object; every test passes the
    // fixture's m_bagc.
    SahteSepet(DSConnection &bagc, int carino) : m_bagc(bagc), m_carino(carino) {}
    const MemTable &sepetTablosu() const override { return m_tablo; }
    // Loads into a fresh table and only then moves it into m_tablo, so a call that throws before
    // the move leaves the previous basket in place.
    void SepetAl() override
    {
        // Counted before the server call, so a load that fails still counts;
        // vazgecVeReddedilenEkleme compares this count to show that no reload happened.
        ++yuklemeler;
        MemTable yeni;
        UzakCagir(m_bagc, 1, [&](TServerMethods1Client &p) { CopyResultSet(p.SepetVer(m_carino), yeni); });
        FloatFormatla(yeni);
        m_tablo = std::move(yeni);
    }
    int yuklemeler = 0;

private:
    DSConnection &m_bagc;
    int m_carino;
    MemTable m_tablo;
};

// Builds a JPEG of the given size from a blue fill with every seventh column recoloured, saved at
// quality 90. When doldurBoyu is larger than the encoded size, zeros are appended up to it. For
// example, jpeg(60, 40, 4096) is exactly 4096 bytes, which is two 2048-byte blocks. A doldurBoyu
// at or below the natural size, including the default 0, adds nothing.
QByteArray jpeg(int genislik, int yukseklik, qsizetype doldurBoyu = 0)
{
    QImage resim(genislik, yukseklik, QImage::Format_RGB32);
    // The fill has red 30, which is why resim samples the red channel and expects it below 150 for
    // a shown picture.
    resim.fill(QColor(30, 90, 160));
    for (int y = 0; y < yukseklik; ++y)
        for (int x = 0; x < genislik; x += 7)
            resim.setPixel(x, y, qRgb((x * 13) % 255, (y * 7) % 255, 90));
    QByteArray bayt;
    QBuffer tampon(&bayt);
    tampon.open(QIODevice::WriteOnly);
    resim.save(&tampon, "JPEG", 90);
    // Bytes after the end marker are ignored by decoders: pads a picture to an exact size.
    if (doldurBoyu > bayt.size())
        bayt.append(QByteArray(doldurBoyu - bayt.size(), '\0'));
    return bayt;
}


// A gate the test opens to let a blocked server method answer.
struct Kapi
{
    std::mutex m;
    std::condition_variable cv;
    // Once set it is never cleared, so any bekle after ac returns at once.
    bool acik = false;
    // Set on the server thread as it enters bekle, so the test can cancel only once the picture
    // call is really blocked.
    bool girildi = false;
    // Marks entry and wakes girildiMi waiters before waiting. The predicate form also covers an ac
    // that came first and any spurious wakeup.
    void bekle()
    {
        std::unique_lock k(m);
        girildi = true;
        cv.notify_all();
        cv.wait(k, [this] { return acik; });
    }
    void ac()
    {
        std::lock_guard k(m);
        acik = true;
        cv.notify_all();
    }
    // Locks because girildi is written from the server's thread; QTRY_VERIFY polls this from the
    // test thread.
    bool girildiMi()
    {
        std::lock_guard k(m);
        return girildi;
    }
};

} // namespace

// Fixture state is shared by all test functions; cleanup resets the call and message logs between
// them, but not the server's baskets.
class TestStokAyrinti : public QObject
{
    Q_OBJECT

    std::unique_ptr<SepetSunucusu> m_sunucu;
    // The one connection redirected to the fake server; SahteSepet holds it by reference and
    // dialogs get its address through _bag.
    DSConnection m_bagc;
    // CARINO 5 reappears as the basket number in the expected call strings and in
    // m_sunucu->sepet(5).
    TSonucBilgisi m_bilgi;
    QStringList m_mesajlar;
    // Kept for the whole run so that every message box, including ones raised from picture tasks,
    // is answered and logged.
    std::unique_ptr<MesajYanitlayiciKapsami> m_yanitlayici;
    // Each data row of sepetSatirininMiktariKorunur takes the next number, so the first row uses
    // basket 701 and rows never share lines.
    int m_sonCari = 700;

    // Builds a one-row table; appendRow is positional, so the values must stay in the column order
    // above. For stock 77 the barcode is "86900077" and the prices are list 100, 10 % off, net 90
    // and 108 with 20 % VAT. The second argument fills the last column; bayiFiyatYazamaz passes 1
    // and then expects the campaign label.
    MemTable stokTablosu(int stokno, int k = 0)
    {
        MemTable t;
        const QList<QPair<const char *, ValueType>> kolonlar = {
            {"STOK_STOKNO", ValueType::Int32}, {"BARKOD", ValueType::Text}, {"ADI", ValueType::Text},
            {"MARKA", ValueType::Text},        {"FINISHKOD", ValueType::Text}, {"MODEL", ValueType::Text},
            {"FIYAT", ValueType::Double},      {"INDIRIM", ValueType::Double}, {"NETFIYAT", ValueType::Double},
            {"KDVDAHIL", ValueType::Double},   {"KDV", ValueType::Double},    {"K", ValueType::Int32}};
        for (const auto &[ad, tur] : kolonlar)
            t.addColumn({QLatin1String(ad), tur, 0});
        t.open();
        t.appendRow({stokno, QStringLiteral("869000%1").arg(stokno), QStringLiteral("FREN DİSKİ ÖN"),
                     QStringLiteral("BOSCAR"), QStringLiteral("FD-%1").arg(stokno), QStringLiteral("DOBLO 1.3"),
                     100.0, 10.0, 90.0, 108.0, 20.0, k});
        FloatFormatla(t);
        return t;
    }

    // Opening values are built by hand, always for stock 1 at 20 % VAT. The net is the price less
    // the rate in percent, and the VAT-inclusive price is that net times 1.2. So acilis(100, 10)
    // gives 90 and 108, and acilis(100, 0) gives 100 and 120. The 1.2 is written out, so changing
    // kdvoran alone does not change the amounts.
    AcilisDegerleri acilis(double fiyat, double oran)
    {
        AcilisDegerleri d;
        d.stokno = 1;
        d.birimfiyat = fiyat;
        d.indoran = oran;
        d.kdvoran = 20;
        d.indtutar = fiyat - fiyat * oran / 100;
        d.kdvdahiltutar = d.indtutar * 1.2;
        d.kdvlifiyat = d.kdvdahiltutar;
        return d;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Turkish locale makes every shown and typed number use a decimal comma, as in "120,00"
        // and "19,99".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_sunucu = std::make_unique<SepetSunucusu>();
        // Redirected before any test touches m_bagc, so every remote call in this file reaches the
        // in-process server.
        m_sunucu->yonlendir(m_bagc);
        m_bilgi.CARINO = 5;
        m_bilgi.Sirano = 9;
        m_bilgi.MusteriTipi = 1;
        // Answers every message with SonucTamam and ignores its last two arguments. An expected
        // entry therefore looks like "1|text".
        m_yanitlayici = std::make_unique<MesajYanitlayiciKapsami>([this](int tur, const QString &metin, int, int) {
            m_mesajlar.append(QString::number(tur) + QLatin1Char('|') + metin);
            return mesaj::SonucTamam;
        });
    }

    void cleanup()
    {
        // Runs after each test function and each data row. Pending picture tasks must finish here,
        // or their calls and messages would land in the next test's logs.
        QVERIFY(platform::Task::waitForAll());
        m_mesajlar.clear();
        m_sunucu->cagrilariTemizle();
    }

    // Typing into the real boxes: the rate gives the net, the net the VAT-inclusive price, that
    // and the quantity the total.
    void yazdikcaHesaplar()
    {
        Tstokayarinti d;
        d.doldur(acilis(100, 0), true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.geneltutar()->text(), QStringLiteral("120,00")); // TutarHesapla on show

        d.indoran()->setFocus();
        // Rate 10 on price 100 gives net 90, 108 with VAT, and 324 for quantity 3; the checks
        // below only hold once both boxes are typed.
        QTest::keyClicks(d.indoran(), QStringLiteral("10"));
        d.adet()->setFocus();
        d.adet()->selectAll();
        // The existing quantity is selected first, so "3" replaces it instead of being appended.
        QTest::keyClicks(d.adet(), QStringLiteral("3"));
        QCOMPARE(d.indtutar()->value(), 90.0);
        QCOMPARE(d.kdvdahiltutar()->value(), 108.0);
        QCOMPARE(d.geneltutar()->text(), QStringLiteral("324,00"));

        d.birimfiyat()->setFocus();
        d.birimfiyat()->selectAll();
        QTest::keyClicks(d.birimfiyat(), QStringLiteral("19,99"));
        d.indoran()->selectAll();
        d.indoran()->setFocus();
        // The old rate 10 is selected while the box has focus, so "12,5" replaces it.
        d.indoran()->selectAll();
        QTest::keyClicks(d.indoran(), QStringLiteral("12,5"));
        // 19,99 less 12,5 % is 17.49125, so the net box holds two decimals.
        QCOMPARE(d.indtutar()->value(), 17.49);

        // A figure typed into the net price is overwritten by the next recomputation.
        d.indtutar()->setFocus();
        QTest::keyClicks(d.indtutar(), QStringLiteral("1"));
        QCOMPARE(d.indtutar()->value(), 17.49);
    }

    // A dealer cannot type prices; a campaign row opens with its label and no rate.
    void bayiFiyatYazamaz()
    {
        MemTable stok = stokTablosu(3, 1);
        Tstokayarinti d;
        // The false flag is paired below with read-only price and rate boxes, while the tests that
        // type prices pass true.
        d.doldur(acilisDegerleriOku(SepetKaynagi::StokListesi, stok, 0), false);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Although the row has INDIRIM 10, the campaign row shows this label and rate 0.
        QCOMPARE(d.indirimoran()->text(), QStringLiteral("Kampanyalı"));
        QCOMPARE(d.indoran()->value(), 0.0);
        QVERIFY(d.birimfiyat()->isReadOnly());
        QVERIFY(d.indoran()->isReadOnly());
        d.birimfiyat()->setFocus();
        QTest::keyClicks(d.birimfiyat(), QStringLiteral("5"));
        // A key typed into the read-only box leaves the list price unchanged.
        QCOMPARE(d.birimfiyat()->value(), 100.0);
        // The recomputation then makes the net price the list price.
        QCOMPARE(d.indtutar()->value(), 100.0);
    }

    void klavye()
    {
        Tstokayarinti d;
        d.doldur(acilis(100, 10), true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.birimfiyat()->setFocus();
        // Return in the price box only moves focus to the rate; the dialog stays open.
        QTest::keyClick(d.birimfiyat(), Qt::Key_Return);
        QVERIFY(d.indoran()->hasFocus());
        QVERIFY(d.isVisible());
        // Enter in the rate box wraps focus back to the price with its whole text selected, ready
        // to be overwritten.
        QTest::keyClick(d.indoran(), Qt::Key_Enter);
        QVERIFY(d.birimfiyat()->hasFocus());
        QCOMPARE(d.birimfiyat()->selectedText(), d.birimfiyat()->text());

        // Enter in the quantity confirms with the text as typed, even one the box would correct.
        d.adet()->setFocus();
        d.adet()->selectAll();
        QTest::keyClicks(d.adet(), QStringLiteral("0"));
        QTest::keyClick(d.adet(), Qt::Key_Return);
        QCOMPARE(d.result(), int(Tstokayarinti::SiparisEkle));
        QVERIFY(!d.isVisible());
        QCOMPARE(d.okunanAdet(), 0.0);

        // Never filled: clearing the quantity and pressing Return still closes it, but reading the
        // quantity must then throw.
        Tstokayarinti bos;
        bos.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bos));
        bos.adet()->setFocus();
        bos.adet()->selectAll();
        QTest::keyClick(bos.adet(), Qt::Key_Delete);
        QTest::keyClick(bos.adet(), Qt::Key_Return);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, bos.okunanAdet());

        Tstokayarinti kacis;
        kacis.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kacis));
        // Escape closes with Vazgec.
        QTest::keyClick(&kacis, Qt::Key_Escape);
        QCOMPARE(kacis.result(), int(Tstokayarinti::Vazgec));
    }

    // The listed row goes to the server with the dialog's quantity, price and rate, and the
    // basket is reloaded; the next double-click on the same stock changes that line instead.
    void stoktanEkleVeDegistir()
    {
        SahteSepet sepet(m_bagc, m_bilgi.CARINO);
        MemTable stok = stokTablosu(77);

        modaldaCalistir<Tstokayarinti>([](Tstokayarinti &d) {
            QCOMPARE(d.barkod()->text(), QStringLiteral("86900077"));
            // The label is built from the row's INDIRIM 10, shown with a comma and two decimals.
            QCOMPARE(d.indirimoran()->text(), QStringLiteral("İndirim:  % 10,00"));
            d.adet()->setFocus();
            d.adet()->selectAll();
            QTest::keyClicks(d.adet(), QStringLiteral("3"));
            // Clicking ParcaliTus1 confirms in the same way as Return in the quantity box.
            QTest::mouseClick(d.ParcaliTus1(), Qt::LeftButton);
        });
        // Row 0 of the stock table is the one sent; the test expects the table's current row to be
        // left there.
        QVERIFY(StoktanSepeteEkle(nullptr, m_bagc, m_bilgi, sepet, stok, 0));
        QCOMPARE(m_sunucu->cagrilar().filter(QStringLiteral("SepetEkle")),
                 QStringList{QStringLiteral("SepetEkle|bilgi|5|77|86900077|FREN DİSKİ ÖN|3|20|100|10|9|0")});
        QCOMPARE(sepet.sepetTablosu().rowCount(), 1);
        QCOMPARE(stok.currentRow(), 0);

        // Cleared so that the second round's log holds only what the change sends.
        m_sunucu->cagrilariTemizle();
        modaldaCalistir<Tstokayarinti>([](Tstokayarinti &d) {
            // The dialog opens with the basket line's quantity 3 instead of 1, which shows that
            // the existing line was found.
            QCOMPARE(d.adet()->value(), 3.0);
            QCOMPARE(d.adi()->text(), QStringLiteral("FREN DİSKİ ÖN"));
            d.birimfiyat()->setFocus();
            d.birimfiyat()->selectAll();
            QTest::keyClicks(d.birimfiyat(), QStringLiteral("80"));
            // As in klavye, Return in the price only moves on, so the Return in the quantity below
            // is what confirms.
            QTest::keyClick(d.birimfiyat(), Qt::Key_Return);
            d.adet()->setFocus();
            d.adet()->selectAll();
            QTest::keyClicks(d.adet(), QStringLiteral("5"));
            QTest::keyClick(d.adet(), Qt::Key_Return);
        });
        QVERIFY(StoktanSepeteEkle(nullptr, m_bagc, m_bilgi, sepet, stok, 0));
        // The line number the server gave is read back to build the expected update string.
        const int sirano = m_sunucu->sepet(5).first().sirano;
        // The expected update is followed by the reload "SepetVer|5", with no second SepetEkle.
        QCOMPARE(m_sunucu->cagrilar().filter(QStringLiteral("Sepet")).filter(QStringLiteral("|")),
                 (QStringList{QStringLiteral("SepetGuncelle|bilgi|5|0|86900077|FREN DİSKİ ÖN|5|20|80|10|9|%1").arg(sirano),
                              QStringLiteral("SepetVer|5")}));
        QCOMPARE(m_sunucu->sepet(5).size(), 1);
        QCOMPARE(m_sunucu->sepet(5).first().miktar, 5.0);
    }

    // A basket line keeps the quantity it has, also one the quick order stored with decimals or
    // beyond what a new line may take: shown, totalled and sent back exactly, whether the user
    // confirms at once or changes only the discount.
    void sepetSatirininMiktariKorunur_data()
    {
        QTest::addColumn<double>("miktar");
        QTest::addColumn<QString>("gorunen");
        QTest::addColumn<bool>("indirimDegisir");
        QTest::addColumn<QString>("giden"); // quantity, VAT, price and rate as SepetGuncelle gets them
        QTest::newRow("decimals, Enter") << 2.5 << "2,5" << false << "2.5|20|10|0";
        QTest::newRow("below one, Enter") << 0.5 << "0,5" << false << "0.5|20|10|0";
        QTest::newRow("above 10000, discount changed") << 20000.0 << "20000" << true << "20000|20|10|5";
        QTest::newRow("server's largest, discount changed") << 1000000.0 << "1000000" << true << "1000000|20|10|5";
    }
    void sepetSatirininMiktariKorunur()
    {
        QFETCH(double, miktar);
        QFETCH(QString, gorunen);
        QFETCH(bool, indirimDegisir);
        QFETCH(QString, giden);
        const int carino = ++m_sonCari; // a basket of its own for each case
        // The line is seeded straight into the server, so quantities the dialog would refuse for a
        // new line, such as 0.5 or 1000000, can be stored.
        SepetSunucusu::Satir satir;
        satir.carino = carino;
        satir.stokno = 40;
        satir.barkod = QStringLiteral("8690040");
        satir.stokadi = QStringLiteral("YAĞ 5W30");
        satir.miktar = miktar;
        satir.birimfiyat = 10;
        const int sirano = m_sunucu->satirEkle(satir);
        TSonucBilgisi bilgi = m_bilgi;
        bilgi.CARINO = carino;
        SahteSepet sepet(m_bagc, carino);
        // Loaded so that SepetSatirDegistir can find the line. The log is then cleared so that
        // this load's SepetVer is not compared.
        sepet.SepetAl();
        m_sunucu->cagrilariTemizle();

        QString acilanMetin;
        // -1 cannot be a real total, so a lambda that never ran fails the comparison below.
        double acilanTutar = -1;
        modaldaCalistir<Tstokayarinti>([&](Tstokayarinti &d) {
            acilanMetin = d.adet()->text();
            acilanTutar = d.geneltutar()->value();
            if (indirimDegisir) {
                d.indoran()->setFocus();
                d.indoran()->selectAll();
                QTest::keyClicks(d.indoran(), QStringLiteral("5"));
                // The discount rows type rate 5 and confirm by button; the others only press
                // Return in the quantity box.
                QTest::mouseClick(d.ParcaliTus1(), Qt::LeftButton);
            } else {
                d.adet()->setFocus();
                QTest::keyClick(d.adet(), Qt::Key_Return);
            }
        });
        QVERIFY(SepetSatirDegistir(nullptr, m_bagc, bilgi, sepet, sirano));
        QCOMPARE(m_sunucu->cagrilar().filter(QStringLiteral("SepetGuncelle")),
                 QStringList{QStringLiteral("SepetGuncelle|bilgi|%1|0|8690040|YAĞ 5W30|%2|9|%3")
                                 .arg(carino)
                                 .arg(giden)
                                 .arg(sirano)});
        // The server's copy must equal the seeded quantity exactly, also on the rows where the
        // rate changed.
        QCOMPARE(m_sunucu->sepet(carino).first().miktar, miktar);
        QCOMPARE(acilanMetin, gorunen);
        // For example, 2.5 gives 30 and 1000000 gives 12000000.
        QCOMPARE(acilanTutar, miktar * 12); // 10 plus 20 % VAT for each
    }

    // A new line still starts at 1 and takes whole numbers from 1 to 10000 only.
    void yeniSatirTamSayidir()
    {
        MemTable stok = stokTablosu(41);
        Tstokayarinti d;
        d.doldur(acilisDegerleriOku(SepetKaynagi::StokListesi, stok, 0), false);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.adet()->text(), QStringLiteral("1"));
        QCOMPARE(d.adet()->minimum(), 1.0);
        QCOMPARE(d.adet()->maximum(), 10000.0);
        d.adet()->setFocus();
        d.adet()->selectAll();
        QTest::keyClicks(d.adet(), QStringLiteral("2,5"));
        // The comma is refused in a whole-number box, so "2,5" becomes "25".
        QCOMPARE(d.adet()->text(), QStringLiteral("25"));
        // One Up step adds 1.
        QTest::keyClick(d.adet(), Qt::Key_Up);
        QCOMPARE(d.adet()->text(), QStringLiteral("26"));
        d.adet()->selectAll();
        QTest::keyClicks(d.adet(), QStringLiteral("20000"));
        // The last 0 is refused because 20000 would exceed the maximum 10000.
        QCOMPARE(d.adet()->text(), QStringLiteral("2000"));
    }

    void vazgecVeReddedilenEkleme()
    {
        // Basket 6 keeps these lines apart from basket 5 used by stoktanEkleVeDegistir.
        SahteSepet sepet(m_bagc, 6);
        TSonucBilgisi bilgi = m_bilgi;
        bilgi.CARINO = 6;
        MemTable stok = stokTablosu(88);

        // ParcaliTus2 cancels: no SepetEkle is sent and the call returns false.
        modaldaCalistir<Tstokayarinti>([](Tstokayarinti &d) { QTest::mouseClick(d.ParcaliTus2(), Qt::LeftButton); });
        QVERIFY(!StoktanSepeteEkle(nullptr, m_bagc, bilgi, sepet, stok, 0));
        QVERIFY(m_sunucu->cagrilar().filter(QStringLiteral("SepetEkle")).isEmpty());

        // With the server answering 0, the add is sent once but counts as failed. The basket is
        // not reloaded and no message is shown.
        m_sunucu->sepetEkleSonucu(0);
        const int yuklemeler = sepet.yuklemeler;
        modaldaCalistir<Tstokayarinti>([](Tstokayarinti &d) { QTest::mouseClick(d.ParcaliTus1(), Qt::LeftButton); });
        QVERIFY(!StoktanSepeteEkle(nullptr, m_bagc, bilgi, sepet, stok, 0));
        // Restored right after the call, before the checks, so a failing comparison cannot leave
        // the server refusing adds in later tests.
        m_sunucu->sepetEkleSonucu(1);
        QCOMPARE(m_sunucu->cagrilar().filter(QStringLiteral("SepetEkle")).size(), 1);
        QCOMPARE(sepet.yuklemeler, yuklemeler);
        QVERIFY(m_mesajlar.isEmpty());

        // Row -1 returns false; no dialog action is prepared for it.
        QVERIFY(!StoktanSepeteEkle(nullptr, m_bagc, bilgi, sepet, stok, -1));

        // A quantity that is not a number: its error is shown and nothing is sent.
        m_sunucu->cagrilariTemizle();
        modaldaCalistir<Tstokayarinti>([](Tstokayarinti &d) {
            d.adet()->setFocus();
            d.adet()->selectAll();
            // Backspace on the selected text leaves the box empty.
            QTest::keyClick(d.adet(), Qt::Key_Backspace);
            QTest::keyClick(d.adet(), Qt::Key_Return);
        });
        QVERIFY(!StoktanSepeteEkle(nullptr, m_bagc, bilgi, sepet, stok, 0));
        QCOMPARE(m_mesajlar, QStringList{QStringLiteral("1|'' geçerli bir sayı değil")});
        QVERIFY(m_sunucu->cagrilar().filter(QStringLiteral("SepetEkle")).isEmpty());
    }

    // The picture arrives in 2048-byte blocks with progress and replaces the placeholder
    // only when exactly the announced size came.
    void resim_data()
    {
        QTest::addColumn<QByteArray>("bayt");
        // Bytes the server announces beyond those it sends, so a non-zero value makes the transfer
        // end short.
        QTest::addColumn<qint64>("boyFarki");
        QTest::addColumn<bool>("gosterilir");
        QTest::addColumn<int>("ilerlemeEnCok"); // progress maximum; 0 = never shown
        const QByteArray resim = jpeg(400, 300);
        // The progress maximum is the picture's own size; the "exactly two blocks" row pads to
        // 4096, which is two 2048-byte blocks.
        QTest::newRow("picture") << resim << qint64(0) << true << int(resim.size());
        QTest::newRow("exactly two blocks") << jpeg(60, 40, 4096) << qint64(0) << true << 4096;
        QTest::newRow("no picture") << QByteArray() << qint64(0) << false << 0;
        // The maximum is the announced size plus 10, while only the picture's own bytes arrive.
        QTest::newRow("shorter than announced") << resim << qint64(10) << false << int(resim.size()) + 10;
        // 3000 bytes all arrive but do not decode, so the placeholder stays.
        QTest::newRow("not a picture") << QByteArray(3000, 'x') << qint64(0) << false << 3000;
    }
    void resim()
    {
        QFETCH(QByteArray, bayt);
        QFETCH(qint64, boyFarki);
        QFETCH(bool, gosterilir);
        QFETCH(int, ilerlemeEnCok);
        // Picture data for stock 500; the dialog below opens on that stock.
        m_sunucu->resimKoy(500, bayt, boyFarki);

        Tstokayarinti d;
        // Set before doldur so that the picture request goes through the fake server.
        d._bag = &m_bagc;
        AcilisDegerleri a = acilis(100, 10);
        a.stokno = 500;
        a.barkod = QStringLiteral("8690500");
        a.adi = QStringLiteral("DEBRİYAJ SETİ");
        a.marka = QStringLiteral("VALERO");
        a.finishkod = QStringLiteral("DS-500");
        a.model = QStringLiteral("DOBLO 1.3 MJT");
        d.doldur(a, true);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Polled because the picture task finishes on another thread after the window is shown.
        QTRY_VERIFY(d.resimGorevi().isFinished());
        QCOMPARE(Tstokayarinti::sonResimGorevi().isFinished(), true);
        QCOMPARE(d.resimGeldi(), gosterilir);
        // The placeholder is light grey; the stock's picture is blue.
        const QImage gorunen = d.Image1()->pixmap().toImage();
        // The sample is taken at mid-width and a quarter of the height.
        QCOMPARE(gorunen.pixelColor(gorunen.width() / 2, gorunen.height() / 4).red() < 150, gosterilir);
        QVERIFY(d.ProgressBar1()->isHidden());
        // On the row with no picture the maximum is not read, so 0 is compared with 0.
        QCOMPARE(ilerlemeEnCok == 0 ? 0 : d.ProgressBar1()->maximum(), ilerlemeEnCok);
        if (ilerlemeEnCok > 0)
            QCOMPARE(d.ProgressBar1()->value(), ilerlemeEnCok - int(boyFarki));
        // Exactly one request per dialog, with the stock number 500.
        QCOMPARE(m_sunucu->cagrilar(), QStringList{QStringLiteral("ResimVer5|500")});

        // The "picture" row saves a screenshot to the build folder from the environment variable,
        // or to the temp folder when it is unset.
        if (QByteArrayView(QTest::currentDataTag()) == "picture") {
            const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR", QDir::tempPath()) + "/screenshots";
            QDir().mkpath(klasor);
            QVERIFY(d.grab().save(klasor + "/sepete_ekle.png"));
        }
    }

    // A dialog closed while its picture is on the way is never touched again.
    void kapananDiyalogaDokunulmaz()
    {
        m_sunucu->resimKoy(600, jpeg(200, 200));
        auto kapi = std::make_shared<Kapi>();
        // The hook runs inside the server's picture method. Capturing the shared_ptr keeps the
        // gate alive as long as the hook is installed.
        m_sunucu->resimKancasi([kapi] { kapi->bekle(); });

        // The task alone, with a window that lives on: after the cancel nothing reaches it.
        QObject pencere;
        int dokunma = 0;
        // Each callback only counts, so any call after the cancel shows up as a non-zero count.
        ResimGorevi::Hedef hedef{&pencere, [&](qint64) { ++dokunma; }, [&] { ++dokunma; },
                                 [&](const QImage &) { ++dokunma; }};
        const platform::TaskHandle gorev = ResimGorevi::baslat(m_bagc.clone(), 600, hedef);
        // Waits until the server is blocked in the gate, so the cancel lands while the picture
        // call is under way.
        QTRY_VERIFY(kapi->girildiMi());
        gorev.cancel();
        kapi->ac();
        // The task may end only after the gate opens; it has up to 10 seconds.
        QVERIFY(gorev.wait(10000));
        QCOMPARE(dokunma, 0);

        // The dialog itself: closed and destroyed while the server still holds the picture.
        auto kapi2 = std::make_shared<Kapi>();
        m_sunucu->resimKancasi([kapi2] { kapi2->bekle(); });
        // Created on the heap so that it can be destroyed while its picture task is still blocked.
        auto *d = new Tstokayarinti;
        d->_bag = &m_bagc;
        AcilisDegerleri a = acilis(10, 0);
        a.stokno = 600;
        d->doldur(a, false);
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTRY_VERIFY(kapi2->girildiMi());
        const platform::TaskHandle dGorevi = d->resimGorevi();
        // Closing the dialog must cancel its task, as checked next.
        d->reject();
        QVERIFY(dGorevi.isCancelled());
        // Deleted before the gate opens, so the task finishes with the dialog already gone.
        delete d;
        kapi2->ac();
        QVERIFY(dGorevi.wait(10000));
        // Cleared so that picture calls in later tests are not held.
        m_sunucu->resimKancasi({});
    }

    // An unreachable server: the picture task's connection message comes on the UI thread.
    void baglantiYokken()
    {
        DSConnection kapali;
        kapali.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        // Nothing is expected to answer on port 1, and the 200 ms timeouts make the connect fail
        // quickly.
        kapali.setParam(QStringLiteral("Port"), QStringLiteral("1"));
        kapali.setTimeouts(200, 200);
        int dokunma = 0;
        QObject pencere;
        ResimGorevi::Hedef hedef{&pencere, [&](qint64) { ++dokunma; }, [&] { ++dokunma; },
                                 [&](const QImage &) { ++dokunma; }};
        // The task must end within 20 seconds; the only visible effect should be the message, with
        // no callback run.
        QVERIFY(ResimGorevi::baslat(kapali.clone(), 1, hedef).wait(20000));
        QCOMPARE(m_mesajlar, QStringList{QStringLiteral("1|Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")});
        QCOMPARE(dokunma, 0);
    }
};

// A full QApplication is needed because the tests show real widgets and wait for windows.
QTEST_MAIN(TestStokAyrinti)
#include "tst_stokayarinti.moc"
