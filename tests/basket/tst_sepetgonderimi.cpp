// "Gönder" when the connection breaks after the server has the order: the basket tab says the
// order may have arrived, reloads the basket and the previous orders, and a second press with
// nothing changed repeats the same submission, so the server holds one order. Quick order's
// "Sepete Ekle" likewise: when its answer is lost the basket shows what the server holds. A tick
// that could not be stored says so once and leaves the marks and totals as the server has them.

#include "KesintiliSunucu.h"
#include "ModaldaCalistir.h"

#include "app/account/OncekiSiparislerSayfasi.h"
#include "app/basket/SecenekGrubu.h"
#include "app/basket/SepetSayfasi.h"
#include "app/basket/SepetToplami.h"
#include "app/basket/TONAYSIP.h"
#include "identity/AmountFormat.h"
#include "identity/MesajGoster.h"
#include "orders/EslesmeOnizlemesi.h"
#include "orders/THizliSiparis.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"
#include "StoreDb.h"
#include "StoreStatement.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {
const QString belirsizMetni = QStringLiteral(
    "Sipariş gönderilirken bağlantı kesildi. Siparişiniz sunucuya ulaşmış olabilir; sepetiniz ve önceki "
    "siparişleriniz yenileniyor, lütfen kontrol edip gerekirse yeniden gönderin.");
enum class SecimIslemi { Tik, SecimleriKaldir };
enum class SecimArizasi { SatirSilinmis, YanitKesildi, SunucuYok };

const QString eklemeBelirsizMetni = QStringLiteral(
    "Satırlar sepete eklenirken bağlantı kesildi. Satırlar sepetinize eklenmiş olabilir; sepetiniz yenileniyor, "
    "lütfen yeniden eklemeden önce sepetinizi kontrol edin.");
}

class TestSepetGonderimi : public QObject
{
    Q_OBJECT

    std::unique_ptr<KesintiliSunucu> m_sunucu;
    DSConnection m_bagc;
    TSonucBilgisi m_bilgi;
    QStringList m_mesajlar;
    std::unique_ptr<MesajYanitlayiciKapsami> m_yanitlayici;
    std::unique_ptr<SepetSayfasi> m_sayfa;
    std::unique_ptr<OncekiSiparislerSayfasi> m_onceki;

    qint64 siparisler() { return m_sunucu->db().scalarInt("SELECT COUNT(*) FROM siparis WHERE carino = 1"); }
    qint64 sepettekiler() { return m_sunucu->db().scalarInt("SELECT COUNT(*) FROM sepet WHERE carino = 1"); }

    void oncekileriBekle()
    {
        QSignalSpy bitti(m_onceki.get(), &HesapListesiSayfasi::yuklemeBitti);
        QVERIFY(bitti.wait(10000));
    }

    // Marks by line and the five totals.
    using Gorunum = QPair<QMap<int, int>, QStringList>;

    static Gorunum gorunum(const MemTable &sepet)
    {
        QMap<int, int> isaretler;
        for (int satir = 0; satir < sepet.rowCount(); ++satir)
            isaretler.insert(sepet.value(satir, QStringLiteral("SIRANO")).toInt(), sepet.value(satir, QStringLiteral("SEC")).toInt());
        const SepetToplamlari t = SepetToplamHesapla(sepet);
        return {isaretler, {formatAmount(t.toplam), formatAmount(t.indirim), formatAmount(t.araToplam),
                            formatAmount(t.vergi), formatAmount(t.genelToplam)}};
    }

    // The basket as the server holds it, read straight from the server.
    Gorunum sunucudaki()
    {
        const std::unique_ptr<DSConnection> dogrudan = m_bagc.clone(); // the session goes with it
        KesintiliSunucu::yonlendir(*dogrudan, m_sunucu->dogrudanPort());
        MemTable sepet;
        dogrudan->open();
        CopyResultSet(TServerMethods1Client(*dogrudan).SepetVer(m_bilgi.CARINO), sepet);
        dogrudan->close();
        FloatFormatla(sepet);
        return gorunum(sepet);
    }

    Gorunum sayfadaki() const
    {
        Gorunum g = gorunum(m_sayfa->sepetTablosu());
        g.second = {m_sayfa->aratoplaml()->text(), m_sayfa->indiriml()->text(), m_sayfa->nettutarl()->text(),
                    m_sayfa->vergil()->text(), m_sayfa->geneltoplaml()->text()};
        return g;
    }

    void secimHucresineCiftTikla(int satir)
    {
        QTableView *view = m_sayfa->grid()->view();
        const QModelIndex hucre = view->model()->index(satir, m_sayfa->grid()->columnIndex(QStringLiteral("SEC")));
        const QPoint orta = view->visualRect(hucre).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, orta);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, orta);
    }

    // Presses "Gönder" and says "Evet" in the confirmation window, after `onayda` (the basket has
    // been reloaded by then, so a fault armed there meets the order itself).
    void gonder(const std::function<void()> &onayda = {})
    {
        modaldaCalistir<TONAYSIP>([onayda](TONAYSIP &o) {
            if (onayda)
                onayda();
            QTest::mouseClick(o.evetTusu(), Qt::LeftButton);
        });
        QTest::mouseClick(m_sayfa->gonderTusu(), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        m_sunucu = std::make_unique<KesintiliSunucu>();
        KesintiliSunucu::yonlendir(m_bagc, m_sunucu->dogrudanPort());
        m_bilgi = m_sunucu->fixture().signIn(m_bagc, QStringLiteral("BAYI"));
        KesintiliSunucu::yonlendir(m_bagc, m_sunucu->vekilPort()); // everything the tab does goes through the proxy

        m_yanitlayici = std::make_unique<MesajYanitlayiciKapsami>([this](int tur, const QString &metin, int, int) {
            m_mesajlar.append(QString::number(tur) + QLatin1Char('|') + metin);
            return mesaj::SonucTamam;
        });
    }

    // Two ticked lines in the dealer's basket; the tab and the previous orders loaded; the
    // first cargo type, its first company and a note chosen.
    void init()
    {
        m_sunucu->hatKopuk(false);
        m_sunucu->erisilemez(false);
        m_bagc.open();
        {
            TServerMethods1Client p(m_bagc);
            p.SepetHepsiniSil(ServerFixture::copy(m_bilgi));
            for (int stokno : {3, 4})
                QCOMPARE(p.SepetEkle(ServerFixture::copy(m_bilgi), 1, stokno, {}, {}, 2, 20, 10, 0, m_bilgi.Sirano, 0), 1);
        }
        m_bagc.close();

        m_sayfa = std::make_unique<SepetSayfasi>(m_bagc, m_bilgi);
        m_onceki = std::make_unique<OncekiSiparislerSayfasi>(m_bagc, m_bilgi);
        // As the main window joins them.
        connect(m_sayfa.get(), &SepetSayfasi::siparisSonucuBelirsiz, m_onceki.get(), &OncekiSiparislerSayfasi::yukle);
        m_sayfa->resize(1300, 800);
        m_sayfa->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sayfa.get()));
        QSignalSpy uyari(m_sayfa.get(), &SepetSayfasi::bakiyeUyarisiGeldi);
        m_sayfa->activate();
        QVERIFY(uyari.count() == 1 || uyari.wait(10000));
        m_onceki->yukle();
        oncekileriBekle();
        QCOMPARE(m_sayfa->grid()->rowCount(), 2);

        QTest::mouseClick(m_sayfa->boxkargo()->dugme(0), Qt::LeftButton);
        m_sayfa->kargocombo()->setCurrentIndex(1);
        m_sayfa->aciklamagir()->setPlainText(QStringLiteral("Kesintide not %1").arg(QTest::currentTestFunction()));
        m_mesajlar.clear();
    }

    void cleanup()
    {
        m_sayfa.reset();
        m_onceki.reset();
        QVERIFY(platform::Task::waitForAll());
    }

    // The order is stored, its answer lost: the user is told so, and both lists show what the
    // server holds now.
    void kesilenYanittanSonraYenilenir()
    {
        const qint64 once = siparisler();
        const int oncekiSatirlar = m_onceki->tablo().rowCount();
        QSignalSpy yenilendi(m_onceki.get(), &HesapListesiSayfasi::yuklemeBitti);
        gonder([this] { m_sunucu->sonrakiniKes(m_sunucu->hazirlikBaytlari(QStringLiteral("SiparisKaydet"))); });

        QCOMPARE(m_mesajlar, QStringList{QStringLiteral("0|") + belirsizMetni});
        QCOMPARE(siparisler(), once + 1);
        QCOMPARE(m_sayfa->grid()->rowCount(), 0); // the lines went into the order
        QVERIFY(yenilendi.count() == 1 || yenilendi.wait(10000));
        QCOMPARE(yenilendi.first().first().toBool(), true);
        QCOMPARE(m_onceki->tablo().rowCount(), oncekiSatirlar + 1);
        QCOMPARE(m_onceki->tablo().value(0, QStringLiteral("VERENINNOTU")).toString(),
                 m_sayfa->aciklamagir()->toPlainText()); // the note stays, the order may need sending again
    }

    // The link stays down while the lists reload, so the basket still shows the sent lines; the
    // second "Gönder" with nothing changed repeats the open submission (no reload first) and is
    // told the order is stored, and it is stored once.
    void ikinciGonderAyniSiparistir()
    {
        const qint64 once = siparisler();
        gonder([this] {
            m_sunucu->sonrakiniKes(m_sunucu->hazirlikBaytlari(QStringLiteral("SiparisKaydet")));
            m_sunucu->hatKopuk(true);
        });
        QVERIFY(!m_mesajlar.isEmpty());
        QCOMPARE(m_mesajlar.first(), QStringLiteral("0|") + belirsizMetni);
        QCOMPARE(siparisler(), once + 1);
        QCOMPARE(m_sayfa->grid()->rowCount(), 2); // not reloaded: the link was down
        QVERIFY(platform::Task::waitForAll());

        m_sunucu->hatKopuk(false);
        m_mesajlar.clear();
        gonder();
        QCOMPARE(m_mesajlar, QStringList{QStringLiteral("2|Siparişiniz Gönderildi !")});
        QCOMPARE(siparisler(), once + 1);
        QCOMPARE(m_sunucu->db().scalarInt("SELECT COUNT(*) FROM siparis_satir WHERE idno = (SELECT MAX(idno) FROM siparis)"),
                 qint64(2));
        QCOMPARE(m_sayfa->grid()->rowCount(), 0);
        QVERIFY(m_sayfa->aciklamagir()->toPlainText().isEmpty());
    }

    // Quick order's lines are stored, the answer lost: the dealer is told they may be in the
    // basket, which shows them (ticked, so a second "Sepete Ekle" would order them twice); the
    // text stays for the case that nothing arrived.
    void hizliSiparisYanitiKesilinceSepetYenilenir()
    {
        QStringList satirlar;
        StoreStatement q = m_sunucu->db().prepare(
            "SELECT barkod FROM stok WHERE satista = 1 AND barkod <> '' ORDER BY stokno LIMIT 2");
        while (q.step())
            satirlar.append(q.text(0) + QStringLiteral(" 2"));
        const QString metin = satirlar.join(QLatin1Char('\n'));
        THizliSiparis pencere(m_bagc, m_bilgi, *m_sayfa);
        pencere.metinKutusu()->setPlainText(metin);
        QSignalSpy eslesti(&pencere, &THizliSiparis::eslesmeBitti);
        pencere.eslestir();
        QVERIFY(eslesti.wait(10000));
        QCOMPARE(pencere.onizleme().eklenecekSatirSayisi(), 2);
        QVERIFY(m_mesajlar.isEmpty());

        m_sunucu->sonrakiniKes(m_sunucu->hazirlikBaytlari(QStringLiteral("SepeteTopluEkle")));
        pencere.sepeteEkle();

        QCOMPARE(m_mesajlar, QStringList{QStringLiteral("0|") + eklemeBelirsizMetni});
        QCOMPARE(sepettekiler(), qint64(4)); // the server did add them
        QCOMPARE(m_sayfa->grid()->rowCount(), 4);
        QCOMPARE(m_sayfa->sepetTablosu().value(3, QStringLiteral("SEC")).toInt(), 1);
        QCOMPARE(pencere.metinKutusu()->toPlainText(), metin);
    }

    // Unticking the first line, alone or with "Seçimleri Kaldır", when the server lost that line
    // (another session deleted it), when the answer is lost after the mark was stored, or when the
    // server cannot be reached: one message, and the page shows what the server would order.
    void saklanamayanSecimSunucudakineDoner_data()
    {
        QTest::addColumn<SecimIslemi>("islem");
        QTest::addColumn<SecimArizasi>("ariza");
        for (const auto &[islem, islemAdi] : {std::pair{SecimIslemi::Tik, "tik"}, {SecimIslemi::SecimleriKaldir, "hepsi"}}) {
            QTest::addRow("%s, satır silinmiş", islemAdi) << islem << SecimArizasi::SatirSilinmis;
            QTest::addRow("%s, yanıt kesildi", islemAdi) << islem << SecimArizasi::YanitKesildi;
            QTest::addRow("%s, sunucu yok", islemAdi) << islem << SecimArizasi::SunucuYok;
        }
    }

    void saklanamayanSecimSunucudakineDoner()
    {
        QFETCH(SecimIslemi, islem);
        QFETCH(SecimArizasi, ariza);
        const int sirano = m_sayfa->sepetTablosu().value(0, QStringLiteral("SIRANO")).toInt();
        QString beklenen;
        switch (ariza) {
        case SecimArizasi::SatirSilinmis:
            m_sunucu->db().exec((QByteArray("DELETE FROM sepet WHERE sirano = ") + QByteArray::number(sirano)).constData());
            beklenen = QStringLiteral("1|Sepet satırı bulunamadı (satır %1)").arg(sirano);
            break;
        case SecimArizasi::YanitKesildi:
            m_sunucu->sonrakiniKes(m_sunucu->hazirlikBaytlari(QStringLiteral("SepetSecimGuncelle")));
            beklenen = QStringLiteral("1|Seçim kaydedilirken bağlantı kesildi; sepetiniz sunucudan yeniden yükleniyor.");
            break;
        case SecimArizasi::SunucuYok:
            m_sunucu->erisilemez(true);
            beklenen = QStringLiteral("1|Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
            break;
        }

        if (islem == SecimIslemi::Tik)
            secimHucresineCiftTikla(0);
        else
            QTest::mouseClick(m_sayfa->secimleriKaldirTusu(), Qt::LeftButton);

        QCOMPARE(m_mesajlar, QStringList{beklenen});
        const Gorunum sunucu = sunucudaki();
        QCOMPARE(sayfadaki().first, sunucu.first);
        QCOMPARE(sayfadaki().second, sunucu.second);
        if (ariza == SecimArizasi::YanitKesildi)
            QCOMPARE(sunucu.first.value(sirano), 0); // the mark was stored; only its answer was lost
    }
};

QTEST_MAIN(TestSepetGonderimi)
#include "tst_sepetgonderimi.moc"
