// The order-line windows without a server: their columns and opener rules, the totals and the
// order data of the lower panel, the width rule, and the two balance dialogs.

#include "tests/widgets/TableFixture.h"

#include "orders/BakiyeSatiri.h"
#include "orders/DegerEtiketi.h"
#include "orders/SiparisAltPaneli.h"
#include "orders/SiparisSatirKolonlari.h"
#include "orders/Tayrinti_siparis.h"
#include "orders/Tbakiyedegistir.h"
#include "orders/Tbakiyesiparisler.h"
#include "orders/Tfiyatdegistir.h"
#include "orders/Ttumsiparisler.h"
#include "widgets/DataGrid.h"

#include <QAccessible>
#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using Tutarlar = QList<QPair<double, double>>; // TUTAR, INDIRIMTUTAR of each line

namespace {

// Visibility of a grid column as a letter: G shown, S offered in the chooser only, A hidden,
// "-" not a column of the grid.
QString durum(const DataGrid &grid, const QString &alan)
{
    // Each column is checked in turn and the first one whose field matches decides the letter; a
    // visible column that is not offered in the chooser gives "G!", which none of the expected
    // data uses, so such a column fails any row that expects "G".
    for (const GridColumn &k : grid.columns()) {
        if (k.field == alan)
            return k.visible ? (k.inChooser ? QStringLiteral("G") : QStringLiteral("G!"))
                             : (k.inChooser ? QStringLiteral("S") : QStringLiteral("A"));
    }
    // An empty column list, or one without the field, lands here as well.
    return QStringLiteral("-");
}

// Wraps a bare column list in a throwaway grid, so that a definition list is judged by the same
// letters as a live window's grid after setColumns.
QString durum(const QList<GridColumn> &kolonlar, const QString &alan)
{
    DataGrid grid;
    grid.setColumns(kolonlar);
    return durum(grid, alan);
}

// Gathers the five figures in panel order (subtotal, discount, net, tax, grand total), the same
// order the expected lists in toplamlar_data use.
QStringList toplamMetinleri(const SiparisAltPaneli &p)
{
    QStringList metinler;
    for (const DegerEtiketi *d : {p.aratoplaml(), p.indiriml(), p.nettutarl(), p.vergil(), p.geneltoplaml()}) {
        // What a screen reader reads is what the label shows.
        QAccessibleInterface *erisim = QAccessible::queryAccessibleInterface(const_cast<DegerEtiketi *>(d));
        // On the first label with no accessible interface, or with a description unlike its text,
        // a one-item list naming that label is returned, so the QTEST comparison fails and the
        // message shows which label it was.
        if (!erisim || erisim->text(QAccessible::Description) != d->text())
            return {QStringLiteral("erişilebilir değer eksik: ") + d->objectName()};
        metinler.append(d->text());
    }
    return metinler;
}

} // namespace

// QtTest runs these private slots in declaration order; each slot named X_data supplies the rows
// for the slot X.
class TestSiparisSatirlari : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts use a comma decimal and a dot thousands separator ("1.334,63"), so the
    // default locale is set to Turkish before any window formats a number.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // Each row gives a window kind, a field and the letter that durum should return for that field
    // in that window's column list.
    void kolonlar_data()
    {
        QTest::addColumn<SatirPenceresi>("pencere");
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("beklenen");
        const auto ayrinti = SatirPenceresi::SiparisAyrintisi;
        const auto bakiye = SatirPenceresi::BakiyeSiparisler;
        const auto tum = SatirPenceresi::TumSiparisler;
        // The same field can differ between windows: SIPARISNO is offered in the detail but hidden
        // in the balance window, and DURUM is not a column of the detail at all.
        QTest::newRow("ayrıntı: sipariş no sunulur") << ayrinti << "SIPARISNO" << "S";
        QTest::newRow("bakiye: sipariş no gizli") << bakiye << "SIPARISNO" << "A";
        QTest::newRow("ayrıntı: durum yok") << ayrinti << "DURUM" << "-";
        QTest::newRow("bakiye: durum görünür") << bakiye << "DURUM" << "G";
        QTest::newRow("tüm: durum görünür") << tum << "DURUM" << "G";
        QTest::newRow("ayrıntı: ilk fiyat yok") << ayrinti << "ILKFIYAT" << "-";
        QTest::newRow("bakiye: ilk fiyat gizli") << bakiye << "ILKFIYAT" << "A";
        QTest::newRow("tüm: eldeki gizli") << tum << "ELDEKI" << "A";
        QTest::newRow("tüm: özel kod sunulur") << tum << "OZELKOD" << "S";
        QTest::newRow("ayrıntı: kalan görünür") << ayrinti << "KALAN" << "G";
        QTest::newRow("bakiye: satır anahtarı gizli") << bakiye << "STOKHAR_NO" << "A";
    }

    // One definition list, three windows: what each shows, offers or hides.
    void kolonlar()
    {
        QFETCH(SatirPenceresi, pencere);
        QFETCH(QString, alan);
        QTEST(durum(siparisSatirKolonlari(pencere), alan), "beklenen");
    }

    // Only visibility is checked here, so visible columns appear whether or not they are in the
    // chooser; the comparison fixes both the captions and their left-to-right order.
    void kolonBasliklari()
    {
        const QList<GridColumn> kolonlar = siparisSatirKolonlari(SatirPenceresi::TumSiparisler);
        QStringList basliklar;
        for (const GridColumn &k : kolonlar) {
            if (k.visible)
                basliklar.append(k.header());
        }
        QCOMPARE(basliklar, (QStringList{"Sipariş Tarihi", "Barkod", "FinishKod", "OEMNo", "Stok Açıklama", "Miktar",
                                         "Birim Fiyat", "Tutar", "İn.Oranı%", "Net Fiyat", "KDV", "Vergi Tutarı",
                                         "Net Tutar", "Veren", "Teslim Edilen", "Kalan Bakiye", "Durum"}));
    }

    // Each row gives a user type number, an opening mode, the five column letters in the order of
    // the comment below, and whether the price-change control should show.
    void bakiyeKolonKurallari_data()
    {
        using A = Tbakiyesiparisler::Acilis;
        QTest::addColumn<int>("tip");
        QTest::addColumn<A>("acilis");
        // ILKFIYAT, ELDEKI, ALINANSIPARIS, VERILENSIPARIS, DURUM
        QTest::addColumn<QString>("kolonlar");
        QTest::addColumn<bool>("fiyatDegistir");
        QTest::newRow("bayi, sekme") << 0 << A::Sekme << "AAAAG" << false;
        QTest::newRow("temsilci, sekme") << 1 << A::Sekme << "AGGGG" << false;
        // Compared with the tab opening for the same type (AGGGG), the modal opening hides the two
        // order-quantity columns.
        QTest::newRow("temsilci, modal") << 1 << A::Modal << "AGAAG" << false;
        QTest::newRow("müdür, modal") << 2 << A::Modal << "GGAAG" << true;
        QTest::newRow("müdür, sekme") << 2 << A::Sekme << "GGGGG" << true;
        QTest::newRow("kısıtlı 3, sekme") << 3 << A::Sekme << "AAAAA" << false;
        QTest::newRow("kısıtlı 4, modal") << 4 << A::Modal << "AAAAG" << false;
        // The customer-selection opening gives the same letters as the tab opening for types 1 and
        // 2.
        QTest::newRow("temsilci, cari seçimi") << 1 << A::CariSecimi << "AGGGG" << false;
        QTest::newRow("müdür, cari seçimi") << 2 << A::CariSecimi << "GGGGG" << true;
    }

    void bakiyeKolonKurallari()
    {
        QFETCH(int, tip);
        QFETCH(Tbakiyesiparisler::Acilis, acilis);
        Tbakiyesiparisler p;
        p.KolonKurallari(tip, acilis);
        QString kolonlar;
        for (const char *alan : {"ILKFIYAT", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS", "DURUM"})
            kolonlar += durum(*p.cxGrid(), QLatin1String(alan));
        QTEST(kolonlar, "kolonlar");
        // Only type 2 is expected to show the price-change control, whatever the opening mode.
        QTEST(p.F1()->isVisible(), "fiyatDegistir");
    }

    // Letters are ELDEKI then DURUM: type 0 loses only ELDEKI, and type 3 loses both.
    void tumSiparisKolonKurallari_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("kolonlar"); // ELDEKI, DURUM
        QTest::newRow("bayi") << 0 << "AG";
        QTest::newRow("temsilci") << 1 << "GG";
        QTest::newRow("müdür") << 2 << "GG";
        QTest::newRow("kısıtlı 3") << 3 << "AA";
    }

    void tumSiparisKolonKurallari()
    {
        QFETCH(int, tip);
        Ttumsiparisler p;
        p.KolonKurallari(tip);
        QTEST(durum(*p.cxGrid(), QStringLiteral("ELDEKI")) + durum(*p.cxGrid(), QStringLiteral("DURUM")), "kolonlar");
    }

    // Worked example, "iki satır": TUTAR 100 + 50 = 150, discounts 10 + 5 = 15, net 135, 20 % tax
    // 27, grand total 162.
    void toplamlar_data()
    {
        QTest::addColumn<Tutarlar>("satirlar");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("iki satır") << Tutarlar{{100, 10}, {50, 5}}
                                   << QStringList{"150,00", "15,00", "135,00", "27,00", "162,00"};
        // A grand total of 0,12 is shown as "00,12" because the grand total is padded to two
        // integer digits, while the other figures are not.
        QTest::newRow("on kuruş") << Tutarlar{{0.10, 0}}
                                  << QStringList{"0,10", "0,00", "0,10", "0,02", "00,12"};
        QTest::newRow("satırsız sipariş") << Tutarlar{}
                                          << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
        // 100,125 + 1234,5 = 1334,625, shown 1.334,63; the discount 0,005 shows 0,01; 1334,63 −
        // 0,01 = 1334,62; 20 % of that is 266,924, shown 266,92; 1334,62 + 266,92 = 1601,54.
        QTest::newRow("yarım kuruşlar adım adım yuvarlanır")
            << Tutarlar{{100.125, 0}, {1234.5, 0.005}}
            << QStringList{"1.334,63", "0,01", "1.334,62", "266,92", "1.601,54"};
    }

    // The order detail's totals: gross, discounts, net, 20 % tax, grand total with at least
    // two integer digits; each figure readable by assistive technology.
    void toplamlar()
    {
        QFETCH(Tutarlar, satirlar);
        MemTable tablo;
        // The table gets the two Double columns with no rows, then one row is appended per pair,
        // so an empty Tutarlar leaves a table with columns but no lines.
        fillTable(tablo, {{"TUTAR", ValueType::Double}, {"INDIRIMTUTAR", ValueType::Double}}, {});
        for (const auto &[tutar, indirim] : satirlar)
            tablo.appendRow(QVariantList{tutar, indirim});
        Tayrinti_siparis p;
        // The table is moved into the form and is not used here after this.
        p.sepetiDoldur(std::move(tablo));
        p.SepetHesapla();
        QTEST(toplamMetinleri(*p.altPanel()), "beklenen");
        QCOMPARE(p.altPanel()->geneltoplaml()->accessibleName(), QStringLiteral("Genel Toplam"));
    }

    // Rows give our message, the seller note, and the text expected in our-message box after
    // SepetHesapla merges them.
    void siparisBilgileri_data()
    {
        QTest::addColumn<QString>("bizim");
        QTest::addColumn<QString>("saticiNotu");
        QTest::addColumn<QString>("beklenen");
        // A note of only spaces is dropped and the box keeps just our message.
        QTest::newRow("boşluklardan not") << "Hazırlanıyor" << "   " << "Hazırlanıyor";
        QTest::newRow("not olduğu gibi eklenir")
            << "Hazırlanıyor" << " ok " << "Hazırlanıyor\n----------------------\nSatıcı Notu:\n ok ";
        // With our message empty, the box starts directly with the dashed separator and has no
        // leading line break.
        QTest::newRow("yalnız satıcı notu") << "" << "ara" << "----------------------\nSatıcı Notu:\nara";
    }

    void siparisBilgileri()
    {
        QFETCH(QString, bizim);
        QFETCH(QString, saticiNotu);
        Tayrinti_siparis p;
        // The lower panel's order data is set straight on the form's field before SepetHesapla,
        // which copies it into the panel without any order lines loaded.
        p.asagi.Durumu = QStringLiteral("Onaylandı");
        p.asagi.TeslimCinsi = QStringLiteral("Kargo");
        p.asagi.KargoCinsi = QStringLiteral("Ambar");
        // The ampersand checks that the text arrives unchanged; the plain-text format checked
        // below keeps the label from reading it as rich text.
        p.asagi.Kargo = QStringLiteral("Yurt & Dünya");
        p.asagi.Veren = QStringLiteral("BAYI");
        p.asagi.SizinMesaj = QStringLiteral("Acele");
        p.asagi.BizimMesaj = bizim;
        p.asagi.SaticiNotu = saticiNotu;
        p.SepetHesapla();
        const SiparisAltPaneli &a = *p.altPanel();
        QTEST(a._bizim()->toPlainText(), "beklenen");
        QCOMPARE(a._sizin()->toPlainText(), QStringLiteral("Acele"));
        QCOMPARE(a._kargo()->text(), QStringLiteral("Yurt & Dünya"));
        QCOMPARE(a._kargo()->textFormat(), Qt::PlainText);
        QCOMPARE(a._sipdurun()->accessibleName(), QStringLiteral("Sipariş Durumu"));
        // The status label carries a fixed accessible name, and the status itself is its
        // accessible description.
        QCOMPARE(a._sipdurun()->accessibleDescription(), QStringLiteral("Onaylandı"));
    }

    // A 1000-pixel grid with the detail's visible columns (weights summing to 21): 46 per
    // weight. A column is never laid out narrower than its caption, so one-weight columns with
    // a long caption may come out wider.
    void kolonGenislikleri()
    {
        int agirlikToplami = 0;
        for (const GridColumn &k : siparisSatirKolonlari(SatirPenceresi::SiparisAyrintisi))
            agirlikToplami += k.visible ? k.weight : 0;
        QCOMPARE(agirlikToplami, 21);

        Tayrinti_siparis p;
        // The window is shown and exposed so the grid has real geometry, and the grid is pinned to
        // 1000 pixels inside the 1200-pixel window, before the widths are computed.
        p.resize(1200, 600);
        p.cxGrid()->setFixedWidth(1000);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        p.KolonGenislikleri();
        const DataGrid &grid = *p.cxGrid();
        QCOMPARE(grid.view()->width(), 1000);
        // STOKADI's 138 is three times 46, and the three code columns' 92 is twice 46.
        QCOMPARE(grid.columnWidth(QStringLiteral("STOKADI")), 138);
        for (const char *alan : {"BARKOD", "FINISHKOD", "OEMNO"})
            QCOMPARE(grid.columnWidth(QLatin1String(alan)), 92);
        // Weight-one columns are checked only against the 46-pixel floor, since a long caption may
        // widen them.
        for (const GridColumn &k : grid.columns()) {
            if (k.visible && k.weight == 1)
                QVERIFY2(grid.columnWidth(k.field) >= 46, qPrintable(k.field));
        }
    }

    // Worked example, "200, %15": 200 × 0,85 = 170,00, and adding 20 % tax gives 204,00; for 19,99
    // at 12,5 %, 19,99 × 0,875 = 17,49125, shown 17,49, and × 1,2 = 20,9895, shown 20,99.
    void netHesapla_data()
    {
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("oran");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("kdvDahil");
        QTest::newRow("200, %15") << "200" << "15" << "170,00" << "204,00";
        QTest::newRow("200, indirimsiz") << "200" << "0" << "200,00" << "240,00";
        QTest::newRow("5: iki tam hane") << "5" << "0" << "05,00" << "06,00";
        QTest::newRow("19,99, %12,5 yuvarlanmadan") << "19,99" << "12,5" << "17,49" << "20,99";
        // An empty price is read as 0, and both figures show the two-digit padding: "00,00".
        QTest::newRow("okunamayan fiyat 0 sayılır") << "" << "10" << "00,00" << "00,00";
    }

    // "Fiyat Değiştir" follows the keys the user releases in either box.
    void netHesapla()
    {
        QFETCH(QString, fiyat);
        QFETCH(QString, oran);
        Tfiyatdegistir d;
        d.doldur(1, 0);
        d.show();
        // After doldur and show, and before any key, both labels still hold the caption, so the
        // figures are computed only on key release.
        QCOMPARE(d.LBLNET()->text(), QStringLiteral("Net Fiyat:"));
        QCOMPARE(d.LABELKDV()->text(), QStringLiteral("Net Fiyat:"));
        // The existing text is selected so typed keys replace it; for the empty case a Backspace
        // clears the selection and leaves no readable price.
        d._fiyat()->selectAll();
        if (fiyat.isEmpty())
            QTest::keyClick(d._fiyat(), Qt::Key_Backspace);
        else
            QTest::keyClicks(d._fiyat(), fiyat);
        d._iskonto()->selectAll();
        QTest::keyClicks(d._iskonto(), oran);
        QTEST(d.LBLNET()->text(), "net");
        QTEST(d.LABELKDV()->text(), "kdvDahil");
        QCOMPARE(d.LABELKDV()->accessibleDescription(), d.LABELKDV()->text());
        // The price box keeps its " TL" suffix after the keys are typed.
        QCOMPARE(d._fiyat()->text().endsWith(QStringLiteral(" TL")), true);
    }

    void fiyatDialoguSonuclari()
    {
        Tfiyatdegistir d;
        d.doldur(19.99, 12.5);
        QCOMPARE(d.fiyat(), 19.99);
        QCOMPARE(d.oran(), 12.5);
        QCOMPARE(d._iskonto()->maximum(), 100.0);
        QCOMPARE(d.windowTitle(), QStringLiteral("Fiyat Değiştir"));
        // The spy records each finished emission: index 0 is the button click and index 1 is the
        // Escape press.
        QSignalSpy bitis(&d, &QDialog::finished);
        d.show();
        QTest::mouseClick(d.degistirTusu(), Qt::LeftButton);
        QCOMPARE(bitis.value(0).value(0).toInt(), Tfiyatdegistir::Degistir);
        // Finishing hides the dialog, so it is shown again before Escape is sent.
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(bitis.value(1).value(0).toInt(), Tfiyatdegistir::Vazgec);
    }

    // Only type 0 hides the on-hand quantity; types 1 and 3 show it.
    void bakiyeDegistirDialogu_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("elimizdeGorunur");
        QTest::newRow("bayi elimizdekini görmez") << 0 << false;
        QTest::newRow("temsilci görür") << 1 << true;
        QTest::newRow("kısıtlı 3 görür") << 3 << true;
    }

    // Opens at 1 whatever the old balance; Enter in the quantity accepts.
    void bakiyeDegistirDialogu()
    {
        QFETCH(int, tip);
        QFETCH(bool, elimizdeGorunur);
        BakiyeSatiri s;
        s.barkod = QStringLiteral("8690001");
        s.aciklama = QStringLiteral("acil");
        // The values are chosen to show the formatting: 2,5 shows without fixed decimals, and 1234
        // is expected without a thousands separator.
        s.miktar = 10;
        s.teslimEdilen = 2.5;
        s.kalan = 7;
        s.eldeki = 1234;
        Tbakiyedegistir d;
        d.doldur(s, tip);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Bakiye Değiştir"));
        QCOMPARE(d.adi()->text(), QStringLiteral("acil"));
        QCOMPARE(d.alinansiparis()->text(), QStringLiteral("10"));
        QCOMPARE(d.teslimedilen()->text(), QStringLiteral("2,5"));
        QCOMPARE(d.eskibakiye()->text(), QStringLiteral("7"));
        // The quantity starts at 1 even though the old balance is 7, and it is capped at 1000.
        QCOMPARE(d.adet()->value(), 1);
        QCOMPARE(d.adet()->maximum(), 1000);
        QCOMPARE(d.elimizde()->isVisible(), elimizdeGorunur);
        QCOMPARE(d.sLabel10()->isVisible(), elimizdeGorunur);
        QCOMPARE(d.sLabel10()->text(), QStringLiteral("Elimizde:"));
        // For type 0 the on-hand field is left empty as well as hidden.
        QCOMPARE(d.elimizde()->text(), elimizdeGorunur ? QStringLiteral("1234") : QString());
        QSignalSpy bitis(&d, &QDialog::finished);
        // Return pressed inside the quantity box ends the dialog with Accepted.
        QTest::keyClick(d.adet(), Qt::Key_Return);
        QCOMPARE(bitis.value(0).value(0).toInt(), int(QDialog::Accepted));
    }

    // The embedded form lives inside its tab: no "Kapat", and Escape does not hide it.
    void sekmedeGomulu()
    {
        QWidget sekme;
        sekme.resize(900, 600);
        // The form is owned by the tab widget and is deleted with it when sekme goes out of scope.
        auto *p = new Tbakiyesiparisler(&sekme);
        p->sekmeyeYerlestir(&sekme);
        sekme.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sekme));
        QVERIFY(!p->isWindow());
        QVERIFY(!p->Button1()->isVisible());
        QVERIFY(p->Button2()->isVisible());
        // Escape goes to the grid view, where a key that the view does not handle passes up to the
        // form.
        QTest::keyClick(p->cxGrid()->view(), Qt::Key_Escape);
        QVERIFY(p->isVisible());
        // After embedding, the form fills the whole tab.
        QCOMPARE(p->size(), sekme.size());
    }
};

// Creates the application object, runs the slots above, and needs the moc include because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestSiparisSatirlari)
#include "tst_siparissatirlari.moc"
