/*
 * Drives the basket tab through its real widgets against a fake order server, and checks labels,
 * server rows, the server's call log and the messages shown. initTestCase points the shared
 * connection at the server, sets the signed-in identity and installs one message responder for the
 * whole run. Before each test, init empties the server, loads three lines and builds a fresh page.
 * It then activates the page and waits for its balance warning. Each test acts by mouse, keyboard
 * or a page method, and cleanup destroys the page and then requires every background task to
 * finish.
 */
#include "ModaldaCalistir.h"
#include "SepetSunucusu.h"

#include "app/basket/SecenekGrubu.h"
#include "app/basket/SepetSayfasi.h"
#include "app/basket/TONAYSIP.h"
#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "orders/Tstokayarinti.h"
#include "orders/UzakCagri.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"
#include "remote/TServerMethods1Client.h"
#include "widgets/DataGrid.h"
#include "widgets/FilterHeaderView.h"
#include "widgets/GridTableView.h"
#include "widgets/MemTableModel.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>


// The basket tab through its real widgets against a small order server.
class TestSepetSayfasi : public QObject
{
    Q_OBJECT

    std::unique_ptr<SepetSunucusu> m_sunucu;
    // The connection both the page and the test's own UzakCagir calls use; yonlendir points it at
    // the fake server, and one test breaks its port and a scope guard points it back.
    DSConnection m_bagc;
    // Signed-in identity: CARINO 5 selects the basket the lines are stored under, and Sirano 9
    // comes back as an order's verenid.
    TSonucBilgisi m_bilgi;
    // Every message shown, recorded in order as "type|text" by the responder, so tests compare
    // exact texts and their types.
    QStringList m_mesajlar;
    // The answer the responder gives to every question; read at call time, so a test sets it just
    // before the page asks, and init puts it back to "Evet".
    int m_yanit = mesaj::SonucEvet;
    // Kept for the whole run so the lambda installed in initTestCase records the messages of every
    // test.
    std::unique_ptr<MesajYanitlayiciKapsami> m_yanitlayici;
    // Rebuilt in init and destroyed in cleanup, so no widget state carries from one test to the
    // next.
    std::unique_ptr<SepetSayfasi> m_sayfa;
    // Captions emitted through captionChanged, such as "3=Sepet" for three lines.
    QStringList m_basliklar;

    // Two lines of the totals example (both ticked) and one unticked line.
    void sepetiDoldur()
    {
        // Line a costs 100,125 with 10 off. With b ticked too, the subtotal is 150,125 and shows
        // as "150,13". The net is 140,125 and shows as "140,13". Tax at 20% is 28,025 and shows as
        // "28,03". The grand total is expected as 168,16, the sum of the shown 140,13 and 28,03.
        SepetSunucusu::Satir a;
        a.carino = 5;
        a.stokno = 11;
        a.barkod = QStringLiteral("8690011");
        a.stokadi = QStringLiteral("FREN DİSKİ ÖN");
        a.miktar = 1;
        a.birimfiyat = 100.125;
        a.tutar = 100.125;
        a.indirimTutar = 10;
        a.sec = 1;
        m_sunucu->satirEkle(a);
        // Copying a carries over carino and the tick, so b is also ticked and in the same basket.
        SepetSunucusu::Satir b = a;
        b.stokno = 12;
        b.barkod = QStringLiteral("8690012");
        b.stokadi = QStringLiteral("BALATA ARKA");
        b.miktar = 2;
        b.birimfiyat = 25;
        b.tutar = 50;
        b.indirimTutar = 0;
        m_sunucu->satirEkle(b);
        // Copying b carries over quantity 2 and unit price 25, but tutar is overridden to 30 and
        // the tick cleared, so c is left out of the totals until something ticks it.
        SepetSunucusu::Satir c = b;
        c.stokno = 13;
        c.barkod = QStringLiteral("8690013");
        c.stokadi = QStringLiteral("YAĞ FİLTRESİ");
        c.sec = 0;
        c.tutar = 30;
        m_sunucu->satirEkle(c);
    }

    // Subtotal, discount, net, tax and grand total, as shown, in that fixed order.
    QStringList toplamlar() const
    {
        return {m_sayfa->aratoplaml()->text(), m_sayfa->indiriml()->text(), m_sayfa->nettutarl()->text(),
                m_sayfa->vergil()->text(), m_sayfa->geneltoplaml()->text()};
    }

    // Double-clicks a cell of the basket grid, as the user would.
    void hucreyeCiftTikla(int satir, const QString &alan)
    {
        // Scrolling first guarantees visualRect is the cell's real place in the viewport, not an
        // empty rectangle for a row out of view.
        QTableView *view = m_sayfa->grid()->view();
        const QModelIndex hucre = view->model()->index(satir, m_sayfa->grid()->columnIndex(alan));
        view->scrollTo(hucre);
        const QPoint orta = view->visualRect(hucre).center();
        // The single click makes the cell current before the double-click arrives, as the first
        // press of a real double-click would.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, orta);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, orta);
    }

    // What a screen reader reads for a widget: its accessible name and description.
    static QString okunan(QWidget *w, QAccessible::Text ne = QAccessible::Name)
    {
        // A widget with no accessible interface reads as an empty string rather than failing.
        QAccessibleInterface *arayuz = QAccessible::queryAccessibleInterface(w);
        return arayuz ? arayuz->text(ne) : QString();
    }

    // Index 0 of the company combo is the blank " " entry and index 1 is "ARAS KARGO", so
    // firmaIndeksi 0 leaves the company unchosen.
    void kargoSec(int turIndeksi, int firmaIndeksi)
    {
        // The type is clicked, so the page loads that type's companies before the index is set.
        QTest::mouseClick(m_sayfa->boxkargo()->dugme(turIndeksi), Qt::LeftButton);
        m_sayfa->kargocombo()->setCurrentIndex(firmaIndeksi);
    }

    // Presses "Gönder" and says "Hayır" to the confirmation window if it comes up; gives back
    // the summary it showed, empty when it did not come up.
    QString gonderVeOnaydaVazgec()
    {
        // Pressing "Gönder" blocks in the confirmation's own event loop, so the timer is what acts
        // while the dialog is up.
        QString ozet;
        // Destroyed on return, so the lambda's reference to ozet never outlives this call.
        QTimer bekci; // lives only as long as this press
        connect(&bekci, &QTimer::timeout, this, [&] {
            // Polls every 20 ms for a visible confirmation; if none ever appears, the click
            // returns and ozet stays empty, which callers read as "no confirmation came up".
            if (auto *onay = qobject_cast<TONAYSIP *>(QApplication::activeModalWidget()); onay && onay->isVisible()) {
                ozet = onay->Label2()->text();
                QTest::mouseClick(onay->hayirTusu(), Qt::LeftButton);
            }
        });
        bekci.start(20);
        QTest::mouseClick(m_sayfa->gonderTusu(), Qt::LeftButton);
        return ozet;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Turkish locale makes the expected numbers use a comma for decimals and a dot for
        // thousands, as in "1.250,00".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_sunucu = std::make_unique<SepetSunucusu>();
        m_sunucu->yonlendir(m_bagc);
        m_bilgi.CARINO = 5;
        m_bilgi.Sirano = 9;
        m_bilgi.ADI = QStringLiteral("AHMET YILMAZ");
        m_bilgi.CariAdi = QStringLiteral("ÖRNEK OTOMOTİV");
        // Records type and text joined by "|", so a warning and an information with the same text
        // stay distinguishable.
        m_yanitlayici = std::make_unique<MesajYanitlayiciKapsami>([this](int tur, const QString &metin, int, int) {
            m_mesajlar.append(QString::number(tur) + QLatin1Char('|') + metin);
            return m_yanit;
        });
    }

    void init()
    {
        // Emptying the server also resets anything a previous test ticked, deleted or ordered, and
        // refilling gives each test the same three lines.
        m_sunucu->temizle();
        sepetiDoldur();
        m_mesajlar.clear();
        m_yanit = mesaj::SonucEvet;
        m_basliklar.clear();
        // A new page per test; it reads the basket only once activate is called below.
        m_sayfa = std::make_unique<SepetSayfasi>(m_bagc, m_bilgi);
        // Connected before activate, so the caption emitted by the first load is caught.
        connect(m_sayfa.get(), &SepetSayfasi::captionChanged, this, [this](const QString &b) { m_basliklar.append(b); });
        m_sayfa->resize(1300, 800);
        m_sayfa->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sayfa.get()));
        // The spy exists before activate, so the warning counts whether it is emitted inside
        // activate or later from a background load; the wait allows up to 10 s for the latter.
        QSignalSpy uyari(m_sayfa.get(), &SepetSayfasi::bakiyeUyarisiGeldi);
        m_sayfa->activate();
        QVERIFY(uyari.count() == 1 || uyari.wait(10000));
    }

    void cleanup()
    {
        // The page goes first, and then waitForAll must report every background task finished, so
        // no task from this test runs into the next.
        m_sayfa.reset();
        QVERIFY(platform::Task::waitForAll());
    }

    void acilistaYuklenir()
    {
        // One caption only: the initial load, with its three lines.
        QCOMPARE(m_basliklar, QStringList{QStringLiteral("3=Sepet")});
        QCOMPARE(m_sayfa->grid()->rowCount(), 3);
        // Only ticked lines a and b count, as traced at sepetiDoldur.
        QCOMPARE(toplamlar(), (QStringList{"150,13", "10,00", "140,13", "28,03", "168,16"}));
        QCOMPARE(m_sayfa->lbluyarbakiye()->text(), QStringLiteral("Vadesi geçmiş 1.250,00 TL bakiyeniz bulunmaktadır."));
        // Two delivery options with the second selected on load, while no cargo type is selected
        // until the user picks one.
        QCOMPARE(m_sayfa->teslimbox()->sayi(), 2);
        QCOMPARE(m_sayfa->teslimbox()->seciliIndeks(), 1);
        QCOMPARE(m_sayfa->boxkargo()->sayi(), 2);
        QCOMPARE(m_sayfa->boxkargo()->seciliIndeks(), -1);
        // The quantity footer sums every line, ticked or not: 1 + 2 + 2 = 5,00.
        QCOMPARE(m_sayfa->grid()->footerText(QStringLiteral("MIKTAR")), QStringLiteral("5,00"));
        // The default view shows DURUM and hides KALAN.
        QVERIFY(m_sayfa->grid()->isColumnVisible(QStringLiteral("DURUM")));
        QVERIFY(!m_sayfa->grid()->isColumnVisible(QStringLiteral("KALAN")));

        // Screenshot goes under PARVELA_TEST_BUILD_DIR when set, else under the temp dir; mkpath
        // tolerates an existing folder.
        const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR", QDir::tempPath()) + "/screenshots";
        QDir().mkpath(klasor);
        QVERIFY(m_sayfa->grab().save(klasor + "/sepet.png"));
    }

    void kullaniciTipleri()
    {
        // Type 3 hides DURUM, type 2 shows both DURUM and KALAN, and neither change reloads or
        // drops rows.
        m_sayfa->kullaniciTipineUyarla(3);
        QVERIFY(!m_sayfa->grid()->isColumnVisible(QStringLiteral("DURUM")));
        m_sayfa->kullaniciTipineUyarla(2);
        QVERIFY(m_sayfa->grid()->isColumnVisible(QStringLiteral("KALAN")));
        QVERIFY(m_sayfa->grid()->isColumnVisible(QStringLiteral("DURUM")));
        QCOMPARE(m_sayfa->grid()->rowCount(), 3);
    }

    // The totals, the balance warning and the cargo note are heard, not only seen: each value
    // label reads its value, labelled by its caption, and follows every change.
    void degerlerEkranOkuyucuylaOkunur()
    {
        // The accessible name of each value label must equal its shown text.
        const QList<QLabel *> degerler{m_sayfa->aratoplaml(), m_sayfa->indiriml(), m_sayfa->nettutarl(),
                                       m_sayfa->vergil(), m_sayfa->geneltoplaml()};
        QStringList okunanlar;
        for (QLabel *d : degerler)
            okunanlar.append(okunan(d));
        QCOMPARE(okunanlar, (QStringList{"150,13", "10,00", "140,13", "28,03", "168,16"}));
        // The grand total is labelled by exactly one caption widget, which is what a screen reader
        // announces with it.
        const auto etiketler = QAccessible::queryAccessibleInterface(m_sayfa->geneltoplaml())->relations(QAccessible::Label);
        QCOMPARE(etiketler.size(), 1);
        QCOMPARE(etiketler.first().first->text(QAccessible::Name), QStringLiteral("Genel Toplam:"));
        QCOMPARE(okunan(m_sayfa->geneltoplaml(), QAccessible::Description), QStringLiteral("Genel Toplam"));

        // Unticking line a leaves line b alone: 50,00 plus 10,00 tax reads as 60,00, so the
        // accessible name follows the change.
        hucreyeCiftTikla(0, QStringLiteral("SEC"));
        QCOMPARE(okunan(m_sayfa->geneltoplaml()), QStringLiteral("60,00"));

        QCOMPARE(okunan(m_sayfa->lbluyarbakiye()), QStringLiteral("Vadesi geçmiş 1.250,00 TL bakiyeniz bulunmaktadır."));
        QCOMPARE(okunan(m_sayfa->lbluyarbakiye(), QAccessible::Description), QStringLiteral("Bakiye uyarısı"));
        // First cargo type and "ARAS KARGO", whose note must be read as well as shown.
        kargoSec(0, 1);
        QCOMPARE(okunan(m_sayfa->uyarikargo()), QStringLiteral("Aras: 16.00'dan sonra ertesi gün"));
        QCOMPARE(okunan(m_sayfa->uyarikargo(), QAccessible::Description), QStringLiteral("Kargo uyarısı"));
    }

    // A cargo type chosen any way but a click loads its companies all the same.
    void kargoTuruHerYoldanSecilir_data()
    {
        // Three ways of choosing the first cargo type other than a mouse click.
        QTest::addColumn<QString>("yol");
        QTest::newRow("assistive technology's action") << "eylem";
        QTest::newRow("arrow key") << "ok";
        QTest::newRow("code") << "kod";
    }
    void kargoTuruHerYoldanSecilir()
    {
        QFETCH(QString, yol);
        // No companies are listed before a cargo type is chosen.
        QCOMPARE(m_sayfa->kargocombo()->count(), 0);
        if (yol == QLatin1String("eylem")) {
            // The toggle action is what assistive technology triggers on a radio button.
            QAccessibleActionInterface *eylemler =
                QAccessible::queryAccessibleInterface(m_sayfa->boxkargo()->dugme(0))->actionInterface();
            QVERIFY(eylemler->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            eylemler->doAction(QAccessibleActionInterface::toggleAction());
        } else if (yol == QLatin1String("ok")) {
            // Selecting type 1 first and then clearing the combo means the count of 3 checked
            // below can only come from the reload caused by the arrow key.
            m_sayfa->boxkargo()->secIndeks(1);
            m_sayfa->kargocombo()->clear();
            m_sayfa->boxkargo()->dugme(1)->setFocus();
            // Up from the second radio button is expected to select the first one in the same
            // group.
            QTest::keyClick(m_sayfa->boxkargo()->dugme(1), Qt::Key_Up);
        } else {
            // Selecting by code must load companies just as a click does.
            m_sayfa->boxkargo()->secIndeks(0);
        }
        QCOMPARE(m_sayfa->boxkargo()->seciliIndeks(), 0);
        // Three entries: the blank entry, "ARAS KARGO" at index 1, and a third company.
        QCOMPARE(m_sayfa->kargocombo()->count(), 3);
        QCOMPARE(m_sayfa->kargocombo()->itemText(1), QStringLiteral("ARAS KARGO"));
    }

    // Tab walks the page as it is laid out: the buttons under the grid ("Hızlı Sipariş" last), the
    // delivery and cargo-type choices, the company, the note, "Gönder", "Excel Kaydet".
    void sekmeSirasiGorunenSiradadir()
    {
        // Keyboard focus only moves in the active window, so Tab presses would do nothing before
        // this.
        m_sayfa->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_sayfa.get()));
        // Only one widget per radio group is reached by Tab, so every button is listed and those
        // not visited are filtered out below.
        QList<QWidget *> beklenen{m_sayfa->secimleriKaldirTusu(), m_sayfa->hizliSiparisTusu()};
        for (SecenekGrubu *grup : {m_sayfa->teslimbox(), m_sayfa->boxkargo()}) {
            for (int i = 0; i < grup->sayi(); ++i)
                beklenen.append(grup->dugme(i));
        }
        beklenen << m_sayfa->kargocombo() << m_sayfa->aciklamagir() << m_sayfa->gonderTusu() << m_sayfa->excelTusu();

        // Tab walking starts from "Hepsini Seç", just before the expected order.
        m_sayfa->hepsiniSecTusu()->setFocus();
        QTRY_VERIFY(m_sayfa->hepsiniSecTusu()->hasFocus());
        QList<QWidget *> gezilen;
        // Stops at "Excel Kaydet", or after two presses more than the expected count, so a focus
        // chain that never reaches it cannot loop forever.
        while (gezilen.size() < beklenen.size() + 2 && !gezilen.contains(m_sayfa->excelTusu())) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            gezilen.append(QApplication::focusWidget());
        }
        // Tab enters a radio group once (the arrow keys move inside it); the order is what counts.
        QList<QWidget *> sirali;
        // Keeps the expected widgets that were visited, in the expected order; comparing it to the
        // visited list fails on a wrong order, a repeat or a widget not listed at all.
        for (QWidget *w : std::as_const(beklenen)) {
            if (gezilen.contains(w))
                sirali.append(w);
        }
        QCOMPARE(gezilen, sirali);
        // After the two buttons, one delivery button and then one cargo-type button must come,
        // whichever button of each group holds the focus.
        QCOMPARE(gezilen.at(2)->parentWidget(), m_sayfa->teslimbox());
        QCOMPARE(gezilen.at(3)->parentWidget(), m_sayfa->boxkargo());
        QCOMPARE(gezilen.last(), m_sayfa->excelTusu());
    }

    // In a narrow basket the date column keeps its dates and its caption whole.
    void tarihKolonuKesilmez()
    {
        // A narrow window makes the columns compete for width.
        m_sayfa->resize(1000, 800);
        DataGrid *grid = m_sayfa->grid();
        // With the reference width fixed at 1920, the column weights alone decide the widths and
        // the test's screen size does not matter.
        grid->setReferenceWidth([] { return 1920; }); // a wide screen: the weights decide
        grid->layoutColumns();
        const int tarih = grid->columnIndex(QStringLiteral("VERILISTARIHI"));
        auto *view = qobject_cast<GridTableView *>(grid->view());
        // The date column must be at least as wide as its widest visible cell and its header's
        // minimum, so neither dates nor caption are cut.
        QVERIFY(grid->columnWidth(QStringLiteral("VERILISTARIHI")) >= view->visibleCellsWidth(tarih));
        QVERIFY(grid->columnWidth(QStringLiteral("VERILISTARIHI")) >= grid->header()->minimumSectionWidth(tarih));
    }

    void tekTeslimSecenegiSecilir()
    {
        // With a single delivery option, id 4, reloading the options must select it without asking
        // the user.
        m_sunucu->teslimSecenekleri({{4, QStringLiteral("Gel Al")}});
        m_sayfa->TeslimKargoAl();
        QCOMPARE(m_sayfa->teslimbox()->seciliIndeks(), 0);
        QCOMPARE(m_sayfa->teslimbox()->seciliId(), 4);
    }

    // A tick is stored at once and moves the totals; any other cell opens the change dialog.
    void secimIsaretleri()
    {
        // Unticking line a on the grid both stores sec 0 on the server and recomputes the totals
        // to line b only: 50,00, tax 10,00, total 60,00.
        hucreyeCiftTikla(0, QStringLiteral("SEC"));
        QCOMPARE(toplamlar(), (QStringList{"50,00", "0,00", "50,00", "10,00", "60,00"}));
        QCOMPARE(m_sunucu->sepet(5).at(0).sec, 0);

        // The call log is cleared so the check below sees only what the double-click on a name
        // causes.
        m_sunucu->cagrilariTemizle();
        // Handles the next change dialog: it must show line b's name, and Escape closes it without
        // changing anything.
        modaldaCalistir<Tstokayarinti>([](Tstokayarinti &d) {
            QCOMPARE(d.adi()->text(), QStringLiteral("BALATA ARKA"));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        hucreyeCiftTikla(1, QStringLiteral("STOKADI"));
        // Closing the dialog with Escape must not send any update.
        QVERIFY(m_sunucu->cagrilar().filter(QStringLiteral("SepetGuncelle")).isEmpty());

        // The page asks the search box if it is idle; the lambda answers from bos, so the test
        // decides.
        bool bos = true;
        m_sayfa->setSearchIdle([&] { return bos; });
        QSignalSpy odak(m_sayfa.get(), &SepetSayfasi::searchFocusRequested);
        // "Hepsini Seç" ticks all three lines on the server; the subtotal becomes 100,125 + 50 +
        // 30 = 180,125, shown "180,13", and one focus request goes to the idle search box.
        QTest::mouseClick(m_sayfa->hepsiniSecTusu(), Qt::LeftButton);
        for (const SepetSunucusu::Satir &s : m_sunucu->sepet(5))
            QCOMPARE(s.sec, 1);
        QCOMPARE(m_sayfa->aratoplaml()->text(), QStringLiteral("180,13"));
        QCOMPARE(odak.count(), 1);

        // With the search box busy, clearing the ticks must not ask for its focus, so the count
        // stays at 1.
        bos = false;
        QTest::mouseClick(m_sayfa->secimleriKaldirTusu(), Qt::LeftButton);
        for (const SepetSunucusu::Satir &s : m_sunucu->sepet(5))
            QCOMPARE(s.sec, 0);
        QCOMPARE(m_sayfa->geneltoplaml()->text(), QStringLiteral("0,00"));
        QCOMPARE(odak.count(), 1);
    }

    void siparisDenetimleri_data()
    {
        // Each missing piece's exact warning, including the trailing space and the double space in
        // the texts.
        QTest::addColumn<QString>("eksik");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("no ticked line") << "secim" << "Gönderilecek Parça Yok ";
        QTest::newRow("no delivery") << "teslim" << "Lütfen Teslim Durumu Seçiniz !";
        QTest::newRow("no cargo type") << "kargo" << "Lütfen Kargo Türünü Seçiniz !";
        QTest::newRow("blank cargo company") << "firma" << "Lütfen Kargo  Seçiniz !";
    }
    void siparisDenetimleri()
    {
        QFETCH(QString, eksik);
        QFETCH(QString, mesaj);
        // Unticking every line leaves nothing to send.
        if (eksik == QLatin1String("secim"))
            QTest::mouseClick(m_sayfa->secimleriKaldirTusu(), Qt::LeftButton);
        if (eksik == QLatin1String("teslim")) {
            // An empty option list leaves no delivery selected after the reload.
            m_sunucu->teslimSecenekleri({});
            m_sayfa->TeslimKargoAl();
        }
        // Every case but "kargo" picks the first cargo type; "firma" leaves the blank company
        // entry selected.
        if (eksik != QLatin1String("kargo"))
            kargoSec(0, eksik == QLatin1String("firma") ? 0 : 1);
        m_mesajlar.clear();
        m_sunucu->cagrilariTemizle();
        QTest::mouseClick(m_sayfa->gonderTusu(), Qt::LeftButton);
        // Exactly one warning, with that exact text, and no confirmation.
        QCOMPARE(m_mesajlar, QStringList{QString::number(mesaj::Uyari) + QLatin1Char('|') + mesaj});
        // The only call is the basket reload that precedes the checks; no order is saved.
        QCOMPARE(m_sunucu->cagrilar(), QStringList{QStringLiteral("SepetVer|5")}); // the reload, no order
        // A blank company also puts the focus on the company combo.
        if (eksik == QLatin1String("firma"))
            QTRY_VERIFY(m_sayfa->kargocombo()->hasFocus());
    }

    // The road of one order: tick, delivery, cargo type and company, note, "Gönder", "Evet".
    void siparisGonderilir()
    {
        // Only line a stays ticked: 100,125 − 10 = 90,125, shown as 90,13, plus tax 18,025, shown
        // as 18,03, gives the "Tutar" of 108,16 expected below.
        hucreyeCiftTikla(1, QStringLiteral("SEC")); // untick the 50,00 line: one line goes
        // The first delivery button is "Depodan Teslim", sent as teslim 1.
        QTest::mouseClick(m_sayfa->teslimbox()->dugme(0), Qt::LeftButton);
        QTest::mouseClick(m_sayfa->boxkargo()->dugme(0), Qt::LeftButton);
        QCOMPARE(m_sayfa->kargocombo()->count(), 3);
        QCOMPARE(m_sayfa->kargocombo()->itemText(0), QStringLiteral(" "));
        m_sayfa->kargocombo()->setFocus();
        // Down moves from the blank entry to "ARAS KARGO", which shows its note.
        QTest::keyClick(m_sayfa->kargocombo(), Qt::Key_Down);
        QCOMPARE(m_sayfa->kargocombo()->currentText(), QStringLiteral("ARAS KARGO"));
        QCOMPARE(m_sayfa->uyarikargo()->text(), QStringLiteral("Aras: 16.00'dan sonra ertesi gün"));
        m_sayfa->aciklamagir()->setFocus();
        QTest::keyClicks(m_sayfa->aciklamagir(), QStringLiteral("Acil, 2 koli"));

        // "Hayır" sends nothing.
        m_sunucu->cagrilariTemizle();
        // The next confirmation is answered "Hayır".
        modaldaCalistir<TONAYSIP>([](TONAYSIP &o) { QTest::mouseClick(o.hayirTusu(), Qt::LeftButton); });
        QTest::mouseClick(m_sayfa->gonderTusu(), Qt::LeftButton);
        QCOMPARE(m_sunucu->cagrilar(), QStringList{QStringLiteral("SepetVer|5")}); // the reload, no order

        m_sunucu->cagrilariTemizle();
        QString ozet, uyari, duyulanOzet, duyulanUyari;
        // The next confirmation is answered "Evet" after its texts are recorded, both as shown and
        // as read aloud.
        modaldaCalistir<TONAYSIP>([&](TONAYSIP &o) {
            ozet = o.Label2()->text();
            uyari = o.Label3()->text();
            // A blind dealer hears the order, amount included, before saying yes.
            duyulanOzet = okunan(o.Label2());
            duyulanUyari = okunan(o.Label3());
            QCOMPARE(o.windowTitle(), QStringLiteral("Sipariş Onay"));
            QTest::mouseClick(o.evetTusu(), Qt::LeftButton);
        });
        QTest::mouseClick(m_sayfa->gonderTusu(), Qt::LeftButton);
        QCOMPARE(ozet, QStringLiteral("Kullanıcı: AHMET YILMAZ\r\n"
                                      "Cari     : ÖRNEK OTOMOTİV\r\n"
                                      "Teslim   : Depodan Teslim\r\n"
                                      "Kargo    : Kargo\r\n"
                                      "Tutar    : 108,16\r\n"
                                      "Kargo    : ARAS KARGO\r\n"
                                      "Açıklama : Acil, 2 koli"));
        // The confirmation repeats the page's balance warning.
        QCOMPARE(uyari, m_sayfa->lbluyarbakiye()->text());
        QCOMPARE(duyulanOzet, ozet);
        QCOMPARE(duyulanUyari, uyari);

        const QList<SepetSunucusu::Siparis> siparisler = m_sunucu->siparisler();
        QCOMPARE(siparisler.size(), 1);
        const SepetSunucusu::Siparis &s = siparisler.first();
        QCOMPARE(s.aciklama, QStringLiteral("Acil, 2 koli"));
        QCOMPARE(s.satirlar.size(), 1);
        QCOMPARE(s.satirlar.first().stokadi, QStringLiteral("FREN DİSKİ ÖN"));
        // Customer 5, delivery 1, cargo type 1, company 11 and giver 9, the signed-in Sirano.
        QCOMPARE((QList<int>{s.carino, s.teslim, s.kargo, s.kargoFirmasi, s.verenid}), (QList<int>{5, 1, 1, 11, 9}));
        // A fresh reload precedes the save, so the order goes by the basket as the server holds
        // it.
        QCOMPARE(m_sunucu->cagrilar().first(), QStringLiteral("SepetVer|5"));
        QVERIFY(m_sunucu->cagrilar().at(1).startsWith(QStringLiteral("SiparisKaydet|bilgi|")));
        // One information message confirms the order.
        QCOMPARE(m_mesajlar, QStringList{QStringLiteral("2|Siparişiniz Gönderildi !")});
        // The two unsent lines stay: caption and grid show 2, and the note is cleared for the next
        // order.
        QCOMPARE(m_basliklar.last(), QStringLiteral("2=Sepet"));
        QCOMPARE(m_sayfa->grid()->rowCount(), 2);
        QVERIFY(m_sayfa->aciklamagir()->toPlainText().isEmpty());
    }

    // The server orders what its basket holds when "Gönder" is pressed, and someone else working
    // for the same customer may have changed it since the tab was loaded: the checks and the
    // confirmation go by the basket as the server holds it then.
    void gonderirkenSepetYenilenir_data()
    {
        QTest::addColumn<QString>("degisiklik");
        // The "Tutar" line of the confirmation; empty when no confirmation came up.
        QTest::addColumn<QString>("tutar"); // "Tutar" of the confirmation; empty: none came up
        // The number of lines the tab shows afterwards.
        QTest::addColumn<int>("satirlar");  // lines the tab shows afterwards
        QTest::addColumn<QStringList>("mesajlar");
        // A new ticked line at 100 raises the confirmed total by 100 plus 20 tax, from 168,16 to
        // 288,16, and the reload shows 4 lines.
        QTest::newRow("line ticked meanwhile") << "ekle" << "288,16" << 4 << QStringList{};
        // Unticked on the server, so the reloaded basket has nothing to send and a warning of type
        // 0 comes up.
        QTest::newRow("lines unticked meanwhile")
            << "kaldir" << QString() << 3 << QStringList{QStringLiteral("0|Gönderilecek Parça Yok ")};
        // Failed reload: an error message of type 1, and the tab keeps its 3 lines.
        QTest::newRow("server unreachable")
            << "baglantiYok" << QString() << 3
            << QStringList{QStringLiteral("1|Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")};
    }
    void gonderirkenSepetYenilenir()
    {
        QFETCH(QString, degisiklik);
        QFETCH(QString, tutar);
        QFETCH(int, satirlar);
        QFETCH(QStringList, mesajlar);
        kargoSec(0, 1);
        // Before the change behind the page's back, the page still shows its loaded total.
        QCOMPARE(m_sayfa->geneltoplaml()->text(), QStringLiteral("168,16"));

        // Points the connection back at the server however the test ends, since the "baglantiYok"
        // row breaks its port.
        const auto baglantiyiGeriVer = qScopeGuard([this] { m_sunucu->yonlendir(m_bagc); });
        if (degisiklik == QLatin1String("ekle")) {
            SepetSunucusu::Satir yeni;
            yeni.carino = 5;
            yeni.stokno = 14;
            yeni.barkod = QStringLiteral("8690014");
            yeni.stokadi = QStringLiteral("HAVA FİLTRESİ");
            yeni.birimfiyat = 100;
            yeni.sec = 1;
            m_sunucu->satirEkle(yeni);
        } else if (degisiklik == QLatin1String("kaldir")) {
            for (const SepetSunucusu::Satir &s : m_sunucu->sepet(5)) {
                // Unticks through a separate call, so the page's grid still shows the lines ticked
                // when "Gönder" is pressed.
                QVERIFY(UzakCagir(m_bagc, 1,
                                  [&](TServerMethods1Client &p) { p.SepetSecimGuncelle(s.sirano, 0); }));
            }
        } else {
            // Port 1 makes every following connection attempt fail.
            m_bagc.setParam(QStringLiteral("Port"), QStringLiteral("1"));
        }
        m_mesajlar.clear();
        m_sunucu->cagrilariTemizle();

        // Every row answers "Hayır", so no row sends an order.
        const QString ozet = gonderVeOnaydaVazgec();
        QCOMPARE(ozet.split(QStringLiteral("\r\n")).filter(QStringLiteral("Tutar")),
                 tutar.isEmpty() ? QStringList{} : QStringList{QStringLiteral("Tutar    : ") + tutar});
        QCOMPARE(m_mesajlar, mesajlar);
        QCOMPARE(m_sayfa->grid()->rowCount(), satirlar);
        // Neither a save call nor a stored order.
        QVERIFY(m_sunucu->cagrilar().filter(QStringLiteral("SiparisKaydet")).isEmpty());
        QVERIFY(m_sunucu->siparisler().isEmpty());
    }

    void silme()
    {
        // Row 0, line a, is current.
        m_sayfa->grid()->setCurrentSourceRow(0);
        m_yanit = mesaj::SonucHayir;
        // A "Hayır" answer leaves all three lines in place.
        m_sayfa->SatrSil1Click();
        QCOMPARE(m_sunucu->sepet(5).size(), 3);

        m_yanit = mesaj::SonucEvet;
        m_sayfa->SatrSil1Click();
        QCOMPARE(m_sunucu->sepet(5).size(), 2);
        // The deleted line is logged by sirano and "barcode-name"; either sirano 101 or any sirano
        // with that text is accepted.
        QVERIFY(m_sunucu->cagrilar().contains(QStringLiteral("SepetSatirSil|101|8690011-FREN DİSKİ ÖN"))
                || m_sunucu->cagrilar().filter(QStringLiteral("SepetSatirSil|")).first().endsWith(
                    QStringLiteral("|8690011-FREN DİSKİ ÖN")));
        QCOMPARE(m_mesajlar.last(), QStringLiteral("2|Satır silindi !"));
        QCOMPARE(m_basliklar.last(), QStringLiteral("2=Sepet"));

        // Closing the question counts as no: the basket is kept.
        m_yanit = mesaj::SonucVazgec; // the question's close box
        m_sayfa->HepsiniSil1Click();
        QCOMPARE(m_sunucu->sepet(5).size(), 2);

        m_yanit = mesaj::SonucEvet;
        // Deleting all empties the basket, the caption becomes "0=Sepet" and every total reads
        // 0,00.
        m_sayfa->HepsiniSil1Click();
        QVERIFY(m_sunucu->sepet(5).isEmpty());
        QCOMPARE(m_mesajlar.last(), QStringLiteral("2|Sepet Silindi !"));
        QCOMPARE(m_basliklar.last(), QStringLiteral("0=Sepet"));
        QCOMPARE(toplamlar(), (QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"}));

        m_mesajlar.clear();
        // On an empty basket nothing is asked, so no message is recorded.
        m_sayfa->HepsiniSil1Click(); // an empty basket asks nothing
        QVERIFY(m_mesajlar.isEmpty());
    }

    // The exported workbook, read back by an independent reader, holds the grid's values
    // with their types.
    void excelKaydet()
    {
        QTemporaryDir klasor;
        // Given without extension; the page adds ".xlsx".
        const QString yol = klasor.filePath(QStringLiteral("sepet"));
        // Replaces the save dialog with a fixed path.
        m_sayfa->setKayitYoluSorucu([&] { return yol; });
        QTest::mouseClick(m_sayfa->excelTusu(), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(yol + QStringLiteral(".xlsx")));

        QProcess okuyucu;
        // openpyxl prints each row as a list of [type name, value] pairs, with dates as ISO text
        // so JSON can hold them.
        okuyucu.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[[type(c.value).__name__, c.value if not hasattr(c.value, 'isoformat') else c.value.isoformat()]
                   for c in row] for row in ws.iter_rows()]))
)"),
                       yol + QStringLiteral(".xlsx")});
        // Waits up to 30 s for python3 to finish, then a zero exit code is required.
        QVERIFY(okuyucu.waitForFinished(30000));
        QCOMPARE(okuyucu.exitCode(), 0);
        const QJsonArray satirlar = QJsonDocument::fromJson(okuyucu.readAllStandardOutput()).array();

        const DataGrid *grid = m_sayfa->grid();
        const MemTableModel *model = grid->tableModel();
        const QList<int> kolonlar = grid->visibleColumns();
        // One header row and then one row per grid row, in the grid's visible order.
        QCOMPARE(satirlar.size(), 1 + grid->rowCount());
        const QJsonArray baslik = satirlar.at(0).toArray();
        // Only visible columns are exported, with the model's captions as headers.
        QCOMPARE(baslik.size(), kolonlar.size());
        for (int i = 0; i < kolonlar.size(); ++i)
            QCOMPARE(baslik.at(i).toArray().at(1).toString(), model->caption(kolonlar.at(i)));

        for (int satir = 0; satir < grid->rowCount(); ++satir) {
            const QJsonArray hucreler = satirlar.at(satir + 1).toArray();
            // Maps the grid row to its model row, so the comparison holds even when the grid's
            // order differs from the model's.
            const int kaynak = grid->sourceRow(satir);
            for (int i = 0; i < kolonlar.size(); ++i) {
                const int kolon = kolonlar.at(i);
                const QString tur = hucreler.at(i).toArray().at(0).toString();
                const QJsonValue deger = hucreler.at(i).toArray().at(1);
                const QString alan = model->field(kolon);
                // The date column must hold a real datetime, not text.
                if (alan == QLatin1String("VERILISTARIHI")) {
                    QCOMPARE(tur, QStringLiteral("datetime"));
                    QVERIFY(deger.toString().startsWith(QStringLiteral("2025-12-09")));
                } else if (model->isNumeric(kolon)) {
                    QVERIFY2(tur == QLatin1String("int") || tur == QLatin1String("float"), qPrintable(alan + tur));
                    QCOMPARE(deger.toDouble(), model->number(kaynak, kolon));
                } else {
                    // Every other column is text equal to what the grid displays.
                    QCOMPARE(tur, QStringLiteral("str"));
                    QCOMPARE(deger.toString(), model->displayText(kaynak, kolon));
                }
            }
        }
    }
};

// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(TestSepetSayfasi)
#include "tst_sepetsayfasi.moc"
