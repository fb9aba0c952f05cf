// Orders sent through a connection that breaks at a random point of the answer, each sent again
// by the basket's own send path until it is told the order is stored: the server ends up with
// exactly one order per submission, none lost and none doubled.

#include "KesintiliSunucu.h"

#include "app/basket/SepetServisi.h"
#include "identity/MesajGoster.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"
#include "remote/SiparisAnahtari.h"
#include "remote/TServerMethods1Client.h"
#include "StoreDb.h"

#include <QRandomGenerator>
#include <QTest>

class TestSiparisTekrari : public QObject
{
    Q_OBJECT

    static constexpr int gonderimSayisi = 1000;

    std::unique_ptr<KesintiliSunucu> m_sunucu;
    DSConnection m_bagc;   // through the proxy: the client's path
    DSConnection m_dogrudan; // straight to the server: filling the basket
    TSonucBilgisi m_bilgi;
    QStringList m_mesajlar;
    std::unique_ptr<MesajYanitlayiciKapsami> m_yanitlayici;
    int m_kargoFirmasi = 0;

    int satirEkle(int stokno, double miktar)
    {
        m_dogrudan.open();
        TServerMethods1Client p(m_dogrudan);
        const int sonuc = p.SepetEkle(ServerFixture::copy(m_bilgi), m_bilgi.CARINO, stokno, {}, {}, miktar, 20, 10, 0,
                                      m_bilgi.Sirano, 0);
        m_dogrudan.close();
        return sonuc == 1 ? int(m_sunucu->db().scalarInt("SELECT MAX(sirano) FROM sepet")) : -1;
    }

    qint64 notluSiparisler(const QString &not_)
    {
        StoreStatement q = m_sunucu->db().prepare("SELECT COUNT(*) FROM siparis WHERE mesaj = ?");
        q.bind(1, not_);
        q.step();
        return q.int64(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        m_sunucu = std::make_unique<KesintiliSunucu>();
        KesintiliSunucu::yonlendir(m_dogrudan, m_sunucu->dogrudanPort());
        m_dogrudan.open();
        m_bilgi = m_sunucu->fixture().signIn(m_dogrudan, QStringLiteral("BAYI"));
        KesintiliSunucu::yonlendir(m_bagc, m_sunucu->vekilPort());
        m_bagc.setSessionSecret(m_dogrudan.sessionSecret());
        m_kargoFirmasi = int(m_sunucu->db().scalarInt("SELECT MIN(sirano) FROM kargo_firma WHERE turid = 1"));
        m_yanitlayici = std::make_unique<MesajYanitlayiciKapsami>([this](int tur, const QString &metin, int, int) {
            m_mesajlar.append(QString::number(tur) + QLatin1Char('|') + metin);
            return mesaj::SonucTamam;
        });
    }

    void cleanupTestCase()
    {
        QVERIFY(platform::Task::waitForAll());
        m_sunucu.reset();
    }

    void herGonderimBirSiparis()
    {
        m_dogrudan.open();
        TServerMethods1Client(m_dogrudan).SepetHepsiniSil(ServerFixture::copy(m_bilgi));
        m_dogrudan.close();
        SepetServisi servis(m_bagc, m_bilgi);

        // The answer's size, from one untouched order on the client's connection: the prepared
        // command, then the reply (read before closing, after which the server says goodbye).
        const qint64 hazirlik = m_sunucu->hazirlikBaytlari(QStringLiteral("SiparisKaydet"));
        qint64 yanit = 0;
        const int olcum = satirEkle(1, 1);
        QVERIFY(olcum > 0);
        m_bagc.open();
        {
            TServerMethods1Client p(m_bagc);
            QVERIFY(p.SiparisKaydet(ServerFixture::copy(m_bilgi), 1, 1, 1, QStringLiteral("ölçüm"), m_bilgi.Sirano,
                                    m_kargoFirmasi, SiparisAnahtari::yeni()));
            FaultProxy &vekil = m_sunucu->vekil();
            const auto sayilan = [&] { return vekil.answerBytes(vekil.connectionsAccepted() - 1, FaultProxy::Origin::AfterGreeting); };
            QTRY_VERIFY(sayilan() > hazirlik); // the proxy counts what it forwarded just after the client read it
            yanit = sayilan();
        }
        m_bagc.close();

        const quint32 tohum = qEnvironmentVariableIntValue("PARVELA_KESINTI_TOHUM") + 1;
        QRandomGenerator rastgele(tohum);
        const qint64 oncekiSiparisler = m_sunucu->db().scalarInt("SELECT COUNT(*) FROM siparis");
        int ulasmadan = 0;  // cut before the server ran the order
        int ulastiktan = 0; // cut after it was stored: only the answer was lost
        int denemeler = 0;
        for (int i = 0; i < gonderimSayisi; ++i) {
            const double miktar = 1 + i % 7;
            const int satir = satirEkle(1 + i % 150, miktar);
            QVERIFY(satir > 0);
            const QString not_ = QStringLiteral("kesinti %1").arg(i);
            const SiparisIcerigi icerik{1, 1, m_kargoFirmasi, not_, {{satir, miktar}}};
            for (int deneme = 0;; ++deneme) {
                // Mostly cut: anywhere in the answer, or just as the reply starts (the request
                // went through whole and was run). The fifth try onwards passes.
                if (deneme < 4 && rastgele.bounded(3) != 0)
                    m_sunucu->sonrakiniKes(rastgele.bounded(4) == 0 ? hazirlik : rastgele.bounded(yanit));
                ++denemeler;
                const SepetServisi::SiparisSonucu sonuc = servis.SiparisKaydet(icerik);
                if (sonuc == SepetServisi::SiparisSonucu::Gonderildi)
                    break;
                QVERIFY2(sonuc == SepetServisi::SiparisSonucu::Belirsiz,
                         qPrintable(QStringLiteral("submission %1, try %2: not sent").arg(i).arg(deneme)));
                (notluSiparisler(not_) > 0 ? ulastiktan : ulasmadan)++;
                QVERIFY2(deneme < 8, qPrintable(QStringLiteral("submission %1 never went through").arg(i)));
            }
            QCOMPARE(notluSiparisler(not_), qint64(1));
        }
        qInfo("%d submissions, %d tries (seed %u): %d cut before the order ran, %d after it was stored", gonderimSayisi,
              denemeler, tohum - 1, ulasmadan, ulastiktan);

        StoreDb &db = m_sunucu->db();
        QCOMPARE(db.scalarInt("SELECT COUNT(*) FROM siparis") - oncekiSiparisler, qint64(gonderimSayisi));
        QCOMPARE(db.scalarInt("SELECT COUNT(DISTINCT mesaj) FROM siparis WHERE mesaj LIKE 'kesinti %'"),
                 qint64(gonderimSayisi));
        QCOMPARE(db.scalarInt("SELECT COUNT(DISTINCT anahtar) FROM siparis WHERE mesaj LIKE 'kesinti %'"),
                 qint64(gonderimSayisi));
        // Each order holds the one line of its submission, and the basket is empty.
        QCOMPARE(db.scalarInt("SELECT COUNT(*) FROM siparis o JOIN siparis_satir l ON l.idno = o.idno"
                              " WHERE o.mesaj LIKE 'kesinti %'"),
                 qint64(gonderimSayisi));
        QCOMPARE(db.scalarInt("SELECT COUNT(*) FROM sepet WHERE carino = 1"), qint64(0));
        QVERIFY(ulasmadan > 0);
        QVERIFY(ulastiktan > 0);
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSiparisTekrari)
#include "tst_siparistekrari.moc"
