/*
 * Signs in to the main window once in initTestCase against the reference server, then keeps the
 * form, the TestOrtami and the dealer's carino for every slot; init clears the recorded messages
 * before each one. Tests switch tabs and wait for yuklemeBitti, then compare grids and detail
 * windows with SQL read straight from the server's database. Detail windows are opened by
 * double-click or Enter, with their handlers registered through modaldaCalistir beforehand.
 * Desktop opens of file URLs go to an Acilanlar recorder, so receipts are recorded rather than
 * launched. The last slot points the connection at port 1 and sets the saved port back at its end.
 */
#include "AnaPencereGirisi.h"
#include "../signin/TestOrtami.h"
#include "ModaldaCalistir.h"
#include "AramaKutusu.h"
#include "MesgulGostergesi.h"
#include "ProgramBaslangici.h"
#include "ServerFixture.h"
#include "StokSayfasi.h"
#include "TForm1.h"
#include "account/BakiyelerSayfasi.h"
#include "account/CariEkstreSayfasi.h"
#include "account/DosyalarSayfasi.h"
#include "account/OncekiSiparislerSayfasi.h"
#include "account/SanalPosSayfasi.h"

#include "DemoDataGenerator.h"
#include "Store.h"
#include "StoreDb.h"
#include "StoreStatement.h"
#include "identity/AmountFormat.h"
#include "identity/WebHelpers.h"
#include "identity/WorkstationIdentity.h"
#include "orders/DegerEtiketi.h"
#include "orders/SiparisAltPaneli.h"
#include "orders/SiparisAyrintisiAcici.h"
#include "orders/Tayrinti_fatura.h"
#include "orders/Tayrinti_siparis.h"
#include "orders/Tayrinti_tahsilat.h"
#include "orders/Tbakiyesiparisler.h"
#include "orders/Ttumsiparisler.h"
#include "signin/Tgirisform.h"
#include "widgets/CountedTabWidget.h"
#include "widgets/DataGrid.h"
#include "widgets/MemTableModel.h"
#include "widgets/GridFilterProxy.h"
#include "widgets/GridFooter.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// The exact text each list tab must show when the server cannot be reached.
const QString baglantiMesaji = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
// Written into the cari table in initTestCase. Its ampersand and Turkish letters must reach the
// payment page whole.
const QString cariAdi = QStringLiteral("A & B Oto Ltd. Şti.");

// The source row is mapped through the filter proxy before clicking, since the view shows proxy
// rows. The cell is scrolled into view, clicked, then double-clicked at its centre.
void hucreyeCiftTikla(DataGrid &grid, int kaynakSatir, const QString &alan)
{
    QTableView *view = grid.view();
    const QModelIndex hucre = grid.filterModel()->mapFromSource(grid.tableModel()->index(kaynakSatir, grid.columnIndex(alan)));
    view->scrollTo(hucre);
    const QPoint orta = view->visualRect(hucre).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, orta);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, orta);
}

// A PNG grab under PARVELA_TEST_BUILD_DIR/screenshots. A failed save fails the calling test.
void resimKaydet(QWidget *w, const QString &ad)
{
    const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(klasor);
    QVERIFY(w->grab().save(klasor + QLatin1Char('/') + ad));
}

// The first row whose field, read as text, equals deger, or -1 when none does. Callers verify the
// result is not negative.
int ilkSatir(const MemTable &t, const QString &alan, const QString &deger)
{
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.value(r, alan).toString() == deger)
            return r;
    }
    return -1;
}

// Records what the desktop was asked to open instead of opening it.
class Acilanlar : public QObject
{
    Q_OBJECT
public:
    // URLs in the order they were asked for. Tests clear the list when they count.
    QList<QUrl> adresler;
public Q_SLOTS:
    // setUrlHandler names this slot by the string "ac", so it must stay a slot taking a QUrl.
    void ac(const QUrl &adres) { adresler.append(adres); }
};
} // namespace

// The account tabs of the main window, through the real sign-in against the reference server.
class TestHesapSekmeleri : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;
    // Created in initTestCase before sign-in and reset in cleanupTestCase after the form is gone.
    std::unique_ptr<TestOrtami> m_ortam;
    std::unique_ptr<TForm1> m_form;
    Acilanlar m_acilanlar;
    // Filled from the BAYI login in initTestCase. It is 0 before that.
    int m_carino = 0;

    // Shows a list tab and waits until its grid shows the table again.
    void sekmeyiAcVeBekle(int sekme, HesapListesiSayfasi *sayfa)
    {
        // Moving to the stock list first makes the next switch a real change, so the page loads
        // again even when it was already the current tab.
        m_form->sekmeler()->setCurrentIndex(TForm1::StokListesi);
        // The spy exists before the switch, so a load that ends inside setCurrentIndex is still
        // counted.
        QSignalSpy bitti(sayfa, &HesapListesiSayfasi::yuklemeBitti);
        m_form->sekmeler()->setCurrentIndex(sekme);
        // Right after the switch either the busy indicator shows or the load has already ended.
        QVERIFY(sayfa->gosterge()->isVisible() || bitti.count() > 0);
        QVERIFY(bitti.count() > 0 || bitti.wait(30000));
        // Once loaded, the indicator is hidden and the grid is enabled again.
        QVERIFY(!sayfa->gosterge()->isVisible());
        QVERIFY(sayfa->grid()->isEnabled());
    }

    // Binds arg to the single placeholder and returns the first column of the first row, or -1
    // when there is no row.
    int sorgu(const QByteArray &sql, int arg)
    {
        StoreStatement q = m_sunucu->db().prepare(sql);
        q.bind(1, arg);
        return q.step() ? q.int32(0) : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        ProgramBaslangici::uygula(*qApp);
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_sunucu = anaPencereSunucusu();
        // The payment site is the reference server's HTTP port on loopback, which odemeSitesi
        // keeps as http.
        qputenv("PARVELA_WEB_SITE", QStringLiteral("http://127.0.0.1:%1").arg(m_sunucu->server().httpPort()).toUtf8());
        // file URLs are routed to m_acilanlar's "ac" slot until cleanupTestCase removes the
        // handler.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_acilanlar, "ac");

        // The dealer's account number, used for the rename and for every count below.
        m_carino = m_sunucu->login(QStringLiteral("BAYI")).CARINO;
        // A name that a payment address built by plain joining would cut at the ampersand.
        StoreStatement ad = m_sunucu->db().prepare("UPDATE cari SET cariadi = ? WHERE carino = ?");
        ad.bind(1, cariAdi);
        ad.bind(2, m_carino);
        ad.step();

        // The environment exists before the form signs in.
        m_ortam = std::make_unique<TestOrtami>();
        m_form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        m_form->resize(1400, 900);
        QVERIFY(m_form->isVisible());
    }

    // The form goes first, pending platform tasks are waited for, and only then are the URL
    // handler and the test environment removed.
    void cleanupTestCase()
    {
        m_form.reset();
        platform::Task::waitForAll();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_ortam.reset();
    }

    void init() { m_ortam->temizle(); }

    void oncekiSiparislerVeSiparisAyrintisi()
    {
        OncekiSiparislerSayfasi *sayfa = m_form->oncekiSiparisler();
        sekmeyiAcVeBekle(TForm1::OncekiSiparisler, sayfa);
        QVERIFY2(m_ortam->mesajlar.isEmpty(), qPrintable(m_ortam->metinler().join(QLatin1Char('|'))));
        // The list must show exactly the dealer's orders in the database, and there must be at
        // least one.
        const int adet = sorgu("SELECT COUNT(*) FROM siparis WHERE carino = ?", m_carino);
        QVERIFY(adet > 0);
        QCOMPARE(sayfa->tablo().rowCount(), adet);
        // A dealer never sees the seller's note, not even in the column chooser.
        for (const GridColumn &c : sayfa->grid()->columns()) {
            if (c.field == QLatin1String("SATICINOTU"))
                QVERIFY(!c.visible && !c.inChooser);
        }
        QCOMPARE(sayfa->grid()->columnWidth(QStringLiteral("VERENINNOTU")), 200);
        resimKaydet(m_form.get(), QStringLiteral("onceki_siparisler.png"));

        // The first row's order number is read before the detail opens, so its line count can be
        // checked against siparis_satir.
        const int idno = sayfa->tablo().value(0, QStringLiteral("IDNO")).toInt();
        int satirlar = -1;
        QString baslik;
        modaldaCalistir<Tayrinti_siparis>([&](Tayrinti_siparis &p) {
            baslik = p.windowTitle();
            satirlar = p.sepet().rowCount();
            resimKaydet(&p, QStringLiteral("siparis_ayrintisi.png"));
            QTest::mouseClick(p.Button1(), Qt::LeftButton);
        });
        hucreyeCiftTikla(*sayfa->grid(), 0, QStringLiteral("TARIH"));
        QCOMPARE(baslik, QStringLiteral("Sipariş Ayrıntısı"));
        QCOMPARE(satirlar, sorgu("SELECT COUNT(*) FROM siparis_satir WHERE idno = ?", idno));

        // "Tüm Siparişler" asks for every stock.
        int stokno = -1;
        // The handler reads the stokno the window received. The last action of poponceki is the
        // one that opens it.
        modaldaCalistir<Ttumsiparisler>([&](Ttumsiparisler &p) {
            stokno = p.stokno;
            p.close();
        });
        sayfa->poponceki()->actions().last()->trigger();
        QCOMPARE(stokno, 0);
    }

    // Only users of types 1 and 2 see the seller's note: in the list, and in the order detail
    // when it is more than blanks.
    void saticiNotuKullaniciTipine_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("not_");
        QTest::addColumn<bool>("gorunur");
        // Types 0 to 4 carry a real note, visible only for 1 and 2. A type-2 note of spaces must
        // count as no note.
        for (int tip = 0; tip <= 4; ++tip)
            QTest::addRow("tip %d", tip) << tip << QStringLiteral("Fiyat onaylandı") << (tip == 1 || tip == 2);
        QTest::newRow("tip 2, boşluklar") << 2 << QStringLiteral("   ") << false;
    }

    void saticiNotuKullaniciTipine()
    {
        QFETCH(int, tip);
        QFETCH(QString, not_);
        QFETCH(bool, gorunur);
        // A copy of the session data, so changing MusteriTipi leaves the form's own untouched.
        TSonucBilgisi bilgi = m_form->sbilgi();
        bilgi.MusteriTipi = tip;
        // The server sends the note to representatives' sessions only: types 1 and 2 ask on the
        // session of a representative of that type acting for the dealer's customer.
        const QString temsilci = tip == 1 ? QStringLiteral("TEMSILCI") : tip == 2 ? QStringLiteral("MUDUR") : QString();
        // Declared before the page, so this connection outlives the page and the detail window
        // that use it.
        const std::unique_ptr<DSConnection> temsilciBaglantisi = temsilci.isEmpty() ? nullptr : m_sunucu->connect(temsilci);
        const DSConnection &bag = temsilciBaglantisi ? *temsilciBaglantisi : m_form->bagc();
        OncekiSiparislerSayfasi sayfa(bag, bilgi);
        // The double-click opens the detail with this connection and this bilgi, not the form's.
        sayfa.siparisAc = [&](int idno) { SiparisAyrintisiGoster(&sayfa, bag, bilgi, idno); };
        sayfa.resize(1200, 600);
        sayfa.show();
        // Spy before yukle, so a load ending inside the call is caught.
        QSignalSpy bitti(&sayfa, &HesapListesiSayfasi::yuklemeBitti);
        sayfa.yukle();
        QVERIFY(bitti.wait(20000));
        QCOMPARE(sayfa.grid()->isColumnVisible(QStringLiteral("SATICINOTU")), tip == 1 || tip == 2);

        const int idno = sayfa.tablo().value(0, QStringLiteral("IDNO")).toInt();
        // The note is written after the list has loaded; the detail opened next is expected to
        // show it or hide it by type.
        StoreStatement yaz = m_sunucu->db().prepare("UPDATE siparis SET saticinotu = ? WHERE idno = ?");
        yaz.bind(1, not_);
        yaz.bind(2, idno);
        yaz.step();
        QString bizim;
        modaldaCalistir<Tayrinti_siparis>([&](Tayrinti_siparis &p) {
            bizim = p.altPanel()->_bizim()->toPlainText();
            p.close();
        });
        hucreyeCiftTikla(*sayfa.grid(), 0, QStringLiteral("TARIH"));
        QCOMPARE(bizim.contains(QStringLiteral("Satıcı Notu:")), gorunur);
        QCOMPARE(bizim.contains(not_), gorunur);
    }

    void ekstreBakiyesiVeEvraklar()
    {
        CariEkstreSayfasi *sayfa = m_form->cariEkstre();
        sekmeyiAcVeBekle(TForm1::CariEkstre, sayfa);
        QVERIFY2(m_ortam->mesajlar.isEmpty(), qPrintable(m_ortam->metinler().join(QLatin1Char('|'))));
        MemTable &t = sayfa->tablo();
        QVERIFY(t.rowCount() > 0);

        // The last running balance is the account's balance, and the footer says the same.
        StoreStatement bakiye = m_sunucu->db().prepare("SELECT BAKIYE FROM cari_bakiye WHERE CARINO = ?");
        bakiye.bind(1, m_carino);
        QVERIFY(bakiye.step());
        const double beklenen = bakiye.real(0);
        const double son = t.value(t.rowCount() - 1, QStringLiteral("BAKIYE")).toDouble();
        // Both sides are rounded with Yuvarla, so binary residue in the running sum does not fail
        // the match.
        QCOMPARE(Yuvarla(son), Yuvarla(beklenen));
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        // The footer is Turkish-formatted text, so it is parsed back with the Turkish locale.
        QCOMPARE(tr.toDouble(sayfa->grid()->footerText(QStringLiteral("BAKIYE"))), Yuvarla(beklenen));
        // The letter is "B" for a positive balance, "A" for a negative one and a blank for zero.
        QCOMPARE(sayfa->grid()->footerText(QStringLiteral("D")), beklenen > 0 ? QStringLiteral("B") : beklenen < 0 ? QStringLiteral("A") : QStringLiteral(" "));
        // Screen readers read the footer's figures, the balance among them.
        auto *dip = sayfa->grid()->findChild<GridFooter *>();
        QVERIFY(dip);
        QAccessibleInterface *okunan = QAccessible::queryAccessibleInterface(dip);
        QVERIFY(okunan);
        QVERIFY2(okunan->text(QAccessible::Description).contains(QStringLiteral("Bakiye: ")
                                                                 + sayfa->grid()->footerText(QStringLiteral("BAKIYE"))),
                 qPrintable(okunan->text(QAccessible::Description)));
        resimKaydet(m_form.get(), QStringLiteral("cari_ekstre.png"));

        // An invoice row opens the invoice with the server's totals.
        const int fatura = ilkSatir(t, QStringLiteral("TURADI"), QStringLiteral("Satış Faturası"));
        QVERIFY(fatura >= 0);
        const int faturaNo = t.value(fatura, QStringLiteral("IDNO")).toInt();
        StoreStatement toplam = m_sunucu->db().prepare("SELECT KDVDAHIL FROM fatura_toplami WHERE IDNO = ?");
        toplam.bind(1, faturaNo);
        QVERIFY(toplam.step());
        QString genelToplam;
        int faturaSatirlari = -1;
        modaldaCalistir<Tayrinti_fatura>([&](Tayrinti_fatura &p) {
            genelToplam = p.geneltoplaml()->text();
            faturaSatirlari = p.cxGrid()->rowCount();
            resimKaydet(&p, QStringLiteral("fatura_ayrintisi.png"));
            QTest::mouseClick(p.Button1(), Qt::LeftButton);
        });
        hucreyeCiftTikla(*sayfa->grid(), fatura, QStringLiteral("TURADI"));
        // The window's general total must equal the server's KDVDAHIL as formatAmount prints it in
        // Turkish.
        QCOMPARE(genelToplam, formatAmount(toplam.real(0), tr));
        QCOMPARE(faturaSatirlari, sorgu("SELECT COUNT(*) FROM fatura_satiri WHERE IDNO = ?", faturaNo));

        // A collection paid through the virtual POS opens with "PDF Al", which fetches its receipt.
        StoreStatement pos = m_sunucu->db().prepare(
            "SELECT h.idno, p.sirano FROM tahsilat h JOIN sanalpos p ON p.tahsilatidno = h.idno "
            "WHERE h.carino = ? AND h.turadi = 'Tahsilat' ORDER BY h.idno LIMIT 1");
        // The first virtual-POS collection of this account by idno. Column 1, sirano, names the
        // receipt file.
        pos.bind(1, m_carino);
        QVERIFY(pos.step());
        int tahsilat = -1;
        // A row must match both the IDNO and the "Tahsilat" kind. If several match, the last one
        // is kept.
        for (int r = 0; r < t.rowCount(); ++r) {
            if (t.value(r, QStringLiteral("IDNO")).toInt() == pos.int32(0) && t.value(r, QStringLiteral("TURADI")).toString() == QLatin1String("Tahsilat"))
                tahsilat = r;
        }
        QVERIFY(tahsilat >= 0);
        bool pdfGorunur = false;
        int tahsilatSatirlari = -1;
        // Cleared so that only the receipt opened here is counted.
        m_acilanlar.adresler.clear();
        // The handler checks that the PDF button shows, presses it to fetch the receipt, then
        // closes the window.
        modaldaCalistir<Tayrinti_tahsilat>([&](Tayrinti_tahsilat &p) {
            pdfGorunur = p.belgeyaz()->isVisible();
            tahsilatSatirlari = p.TAH.rowCount();
            resimKaydet(&p, QStringLiteral("tahsilat_ayrintisi.png"));
            QTest::mouseClick(p.belgeyaz(), Qt::LeftButton);
            QTest::mouseClick(p.Button1(), Qt::LeftButton);
        });
        // This time the row is opened with Enter on the current row instead of a double-click.
        sayfa->grid()->setCurrentSourceRow(tahsilat);
        sayfa->grid()->view()->setFocus();
        QTest::keyClick(sayfa->grid()->view(), Qt::Key_Return); // Enter opens it too
        QVERIFY(pdfGorunur);
        QCOMPARE(tahsilatSatirlari, 1);
        // The receipt is saved in TestOrtami's documents folder as sanalposodeme<sirano>.pdf and
        // opened exactly once through the desktop.
        const QString dekont = m_ortam->belgeler() + QStringLiteral("/sanalposodeme%1.pdf").arg(pos.int32(1));
        QVERIFY(QFile::exists(dekont));
        QCOMPARE(m_acilanlar.adresler, QList<QUrl>{QUrl::fromLocalFile(dekont)});
        QVERIFY2(m_ortam->mesajlar.isEmpty(), qPrintable(m_ortam->metinler().join(QLatin1Char('|'))));
    }

    void dosyalarSayilirVeSorulur()
    {
        DosyalarSayfasi *sayfa = m_form->dosyalar();
        sekmeyiAcVeBekle(TForm1::Dosyalar, sayfa);
        // Files with sirano above 0. The tab title must read "<count>=Dosyalar".
        const int adet = sorgu("SELECT COUNT(*) FROM dosya WHERE sirano > ?", 0);
        QVERIFY(adet > 1);
        QCOMPARE(m_form->sekmeler()->tabText(TForm1::Dosyalar), QString::number(adet) + QStringLiteral("=Dosyalar"));
        resimKaydet(m_form.get(), QStringLiteral("dosyalar.png"));

        // Paging down the list from the keyboard and Enter ask for the last file.
        QStringList sorular;
        // A scoped answerer records each question's text and always answers "Hayır", so nothing is
        // downloaded.
        MesajYanitlayiciKapsami hayir([&](int tur, const QString &metin, int, int) {
            if (tur == mesaj::Soru)
                sorular.append(metin);
            return mesaj::SonucHayir;
        });
        QTableView *view = sayfa->grid()->view();
        view->setFocus();
        // From view row 0, PageDown then Ctrl+End reach the last row, and Return asks for it. The
        // expected row adet − 1 relies on the grid showing exactly the counted files, in table
        // order.
        sayfa->grid()->setCurrentViewRow(0);
        QTest::keyClick(view, Qt::Key_PageDown);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Return);
        const int son = sayfa->grid()->currentSourceRow();
        QCOMPARE(son, adet - 1);
        const QString sonAciklama = sayfa->tablo().value(son, QStringLiteral("ACIKLAMA")).toString();
        QCOMPARE(sorular, QStringList{QStringLiteral("Belge: ") + sonAciklama + QStringLiteral("\nİndirmek İstiyor musunuz ?")});

        // The "İndir" button of the first row asks for the first file.
        const QModelIndex dugme = sayfa->grid()->filterModel()->mapFromSource(
            sayfa->grid()->tableModel()->index(0, sayfa->grid()->columnIndex(QStringLiteral("INDIR"))));
        view->scrollTo(dugme);
        // The button cell is read out as "İndir". One click on it asks a second question, this
        // time about the first row's file.
        QCOMPARE(dugme.data(Qt::AccessibleTextRole).toString(), QStringLiteral("İndir"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(dugme).center());
        QCOMPARE(sorular.size(), 2);
        QVERIFY(sorular.last().startsWith(QStringLiteral("Belge: ") + sayfa->tablo().value(0, QStringLiteral("ACIKLAMA")).toString() + QLatin1Char('\n')));
    }

    void bakiyelerSekmesiPencereyiBarindirir()
    {
        BakiyelerSayfasi *sayfa = m_form->bakiyeler();
        // The balances window exists only while its tab is shown: null before, created on the
        // switch, and deleted on leaving, which the QPointer then shows as null.
        m_form->sekmeler()->setCurrentIndex(TForm1::StokListesi);
        QVERIFY(!sayfa->benimbakiyesiparisler());
        m_form->sekmeler()->setCurrentIndex(TForm1::Bakiyeler);
        QPointer<Tbakiyesiparisler> pencere = sayfa->benimbakiyesiparisler();
        QVERIFY(pencere);
        QSignalSpy yuklendi(pencere.data(), &Tbakiyesiparisler::bakiyelerYuklendi);
        QVERIFY(yuklendi.wait(20000));
        QVERIFY(pencere->isVisible());
        // Button1 is hidden when the window sits inside the tab. Opened from the stock menu below,
        // the same window shows it.
        QVERIFY(!pencere->Button1()->isVisible());
        // The balance list has rows exactly when the dealer has any order in the database.
        QCOMPARE(pencere->bakiyesepet().rowCount() > 0, sorgu("SELECT COUNT(*) FROM siparis WHERE carino = ?", m_carino) > 0);
        resimKaydet(m_form.get(), QStringLiteral("bakiyeler.png"));
        m_form->sekmeler()->setCurrentIndex(TForm1::CariEkstre);
        QVERIFY(!pencere);
        QVERIFY(!sayfa->benimbakiyesiparisler());
        platform::Task::waitForAll();
    }

    void stokMenusuSiparisPencereleriniAcar()
    {
        m_form->sekmeler()->setCurrentIndex(TForm1::StokListesi);
        StokSayfasi *stok = m_form->stokSayfasi();
        QSignalSpy bitti(stok, &StokSayfasi::aramaBitti);
        stok->araedit()->setText(QStringLiteral("FREN"));
        stok->ara();
        QVERIFY(bitti.wait(20000));
        QVERIFY(stok->grid()->rowCount() > 1);
        // View row 1 is mapped to its source row to read the STOK_STOKNO that the order window
        // must receive.
        stok->grid()->setCurrentViewRow(1);
        const int satir = stok->grid()->currentSourceRow();
        const int beklenen = stok->stok().value(satir, QStringLiteral("STOK_STOKNO")).toInt();

        QAction *goster = nullptr;
        QAction *bakiyeler = nullptr;
        // Both actions are found by their exact text and must be enabled for the selected row.
        for (QAction *a : stok->popstok()->actions()) {
            if (a->text() == QStringLiteral("Siparişleri Göster"))
                goster = a;
            if (a->text() == QStringLiteral("Sipariş Bakiyeleriniz"))
                bakiyeler = a;
        }
        QVERIFY(goster && goster->isEnabled());
        QVERIFY(bakiyeler && bakiyeler->isEnabled());

        int stokno = -1;
        modaldaCalistir<Ttumsiparisler>([&](Ttumsiparisler &p) {
            stokno = p.stokno;
            resimKaydet(&p, QStringLiteral("tum_siparisler.png"));
            p.close();
        });
        goster->trigger();
        QCOMPARE(stokno, beklenen);

        bool acildi = false;
        modaldaCalistir<Tbakiyesiparisler>([&](Tbakiyesiparisler &p) {
            acildi = p.Button1()->isVisible();
            p.close();
        });
        bakiyeler->trigger();
        QVERIFY(acildi);
        platform::Task::waitForAll();
    }

    // The payment page opens inside the tab, with the account's name arriving whole.
    void sanalPosSayfasiGomuluTarayicida()
    {
        SanalPosSayfasi *sayfa = m_form->sanalPos();
        QSignalSpy hazir(sayfa, &SanalPosSayfasi::hazir);
        m_form->sekmeler()->setCurrentIndex(TForm1::SanalPos);
        QVERIFY(hazir.wait(20000));
        // The signal's argument must be true for a page that opened.
        QCOMPARE(hazir.first().first().toBool(), true);
        QVERIFY2(m_ortam->mesajlar.isEmpty(), qPrintable(m_ortam->metinler().join(QLatin1Char('|'))));
        QVERIFY(sayfa->sitem());
        auto *sitem = qobject_cast<QWebEngineView *>(sayfa->sitem());
        QVERIFY(sitem);
        // The program does not make Qt's shared GL context at start; the engine needs it.
        QVERIFY(QOpenGLContext::globalShareContext());
        QSignalSpy yuklendi(sitem, &QWebEngineView::loadFinished);
        // The load may have finished before the spy existed, so an earlier emission counts.
        QVERIFY(yuklendi.count() > 0 || yuklendi.wait(60000));
        QVERIFY(yuklendi.last().first().toBool());

        QString firma;
        QString bakiye;
        bool geldi = false;
        // runJavaScript answers asynchronously. The callback sets geldi, which QTRY polls for up
        // to 20 s.
        sitem->page()->runJavaScript(
            QStringLiteral("[document.getElementById('firmasi').textContent, document.getElementById('bakiye').textContent]"),
            [&](const QVariant &sonuc) {
                const QVariantList liste = sonuc.toList();
                firma = liste.value(0).toString();
                bakiye = liste.value(1).toString();
                geldi = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(geldi, 20000);
        QCOMPARE(firma, cariAdi);
        auto bag = m_sunucu->connect(QStringLiteral("BAYI"));
        // The page's balance must equal what CariDurumVer returns on a fresh BAYI connection.
        TServerMethods1Client vekil(*bag);
        QCOMPARE(bakiye, vekil.CariDurumVer(m_carino));
        resimKaydet(m_form.get(), QStringLiteral("sanal_pos.png"));
        m_form->sekmeler()->setCurrentIndex(TForm1::StokListesi);
    }

    // Without a usable embedded engine the page goes to the desktop's browser, never to a
    // message about updating the system.
    void sanalPosMotorsuzMasaustuTarayicisinda()
    {
        // With Chrome present the page would open there and never reach the desktop handler.
        if (!ChromeYolu().isEmpty())
            QSKIP("Chrome is installed here; the page would go to it");
        Acilanlar tarayici;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &tarayici, "ac");
        // The stored version is saved and set to 0 so that no embedded engine counts as usable. It
        // is set back right after the wait, before any check can end the slot.
        const int surum = IeSurumu();
        IeSurumuBildir(0);
        QSignalSpy hazir(m_form->sanalPos(), &SanalPosSayfasi::hazir);
        m_form->sekmeler()->setCurrentIndex(TForm1::SanalPos);
        const bool geldi = hazir.wait(20000);
        IeSurumuBildir(surum);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QVERIFY(geldi);
        QCOMPARE(hazir.first().first().toBool(), true);
        QVERIFY2(m_ortam->mesajlar.isEmpty(), qPrintable(m_ortam->metinler().join(QLatin1Char('|'))));
        // Exactly one address is opened: the payment page, with the firm name decoded whole.
        QCOMPARE(tarayici.adresler.size(), 1);
        QCOMPARE(tarayici.adresler.first().path(), QStringLiteral("/reradade.html"));
        QCOMPARE(QUrlQuery(tarayici.adresler.first()).queryItemValue(QStringLiteral("firmasi"), QUrl::FullyDecoded), cariAdi);
        m_form->sekmeler()->setCurrentIndex(TForm1::StokListesi);
    }

    // With the server gone every tab says so; "Sanal Pos" goes back to the stock list.
    void ulasilamayanSunucu()
    {
        // The real port is saved so it can be set back at the end. Port 1 makes each call fail.
        const QString port = m_form->bagc().param(QStringLiteral("Port"));
        m_form->bagc().setParam(QStringLiteral("Port"), QStringLiteral("1"));
        const QList<QPair<int, HesapListesiSayfasi *>> sekmeler = {
            {TForm1::OncekiSiparisler, m_form->oncekiSiparisler()},
            {TForm1::CariEkstre, m_form->cariEkstre()},
            {TForm1::Dosyalar, m_form->dosyalar()}};
        for (const auto &[sekme, sayfa] : sekmeler) {
            // Messages are cleared per tab, so each tab must show exactly one error of type Hata,
            // with the connection text.
            m_ortam->temizle();
            const int satirlar = sayfa->tablo().rowCount();
            sekmeyiAcVeBekle(sekme, sayfa);
            QCOMPARE(m_ortam->metinler(), QStringList{baglantiMesaji});
            QCOMPARE(m_ortam->mesajlar.first().first, mesaj::Hata);
            // The table must not grow from a failed call.
            QVERIFY(sayfa->tablo().rowCount() <= satirlar);
        }

        m_ortam->temizle();
        QSignalSpy hazir(m_form->sanalPos(), &SanalPosSayfasi::hazir);
        m_form->sekmeler()->setCurrentIndex(TForm1::SanalPos);
        QVERIFY(hazir.wait(30000));
        // The payment tab shows its own error text and sends the user back to the stock list.
        QCOMPARE(m_ortam->metinler(), QStringList{QStringLiteral("Bağlantı Hatası \nLütfen Sonra Tekrar Deneyiniz !")});
        QCOMPARE(m_form->sekmeler()->currentIndex(), int(TForm1::StokListesi));

        // A dealer who moved to another tab before the answer stays there: changing the tab under
        // him would end what he does in it.
        m_form->sekmeler()->setCurrentIndex(TForm1::SanalPos);
        m_form->sekmeler()->setCurrentIndex(TForm1::Dosyalar);
        QVERIFY(hazir.wait(30000));
        QCOMPARE(m_form->sekmeler()->currentIndex(), int(TForm1::Dosyalar));
        // The real port is set back so later slots reach the server.
        m_form->bagc().setParam(QStringLiteral("Port"), port);
    }
};

QTEST_MAIN(TestHesapSekmeleri)
#include "tst_hesapsekmeleri.moc"
