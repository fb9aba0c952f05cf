// Orders sent through a connection that breaks at a random point of the answer, each sent again
// by the basket's own send path until it is told the order is stored: the server ends up with
// exactly one order per submission, none lost and none doubled.

#include "FaultProxy.h"
#include "ServerFixture.h"

#include "app/basket/SepetServisi.h"
#include "identity/MesajGoster.h"
#include "platform/Task.h"
#include "remote/ChannelPool.h"
#include "remote/DSConnection.h"
#include "remote/TServerMethods1Client.h"
#include "SqliteDb.h"

#include <QRandomGenerator>
#include <QTest>

#include <atomic>

class TestSiparisTekrari : public QObject
{
    Q_OBJECT

    static constexpr int gonderimSayisi = 1000;

    std::unique_ptr<ServerFixture> m_fixture;
    // The same store served over plain TCP, so the proxy's offsets are the protocol's own bytes.
    std::unique_ptr<OrderServer> m_sunucu;
    std::unique_ptr<FaultProxy> m_vekil;
    // Where the next connection through the proxy is cut in the answer (after the greeting); -1: never.
    std::atomic<qint64> m_kesim{-1};
    DSConnection m_bagc;   // through the proxy: the client's path
    DSConnection m_dogrudan; // straight to the server: filling the basket
    TSonucBilgisi m_bilgi;
    QStringList m_mesajlar;
    std::unique_ptr<MesajYanitlayiciKapsami> m_yanitlayici;
    int m_kargoFirmasi = 0;

    static void yonlendir(DSConnection &c, quint16 port)
    {
        c.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        c.setParam(QStringLiteral("Port"), QString::number(port));
        c.setTimeouts(2000, 5000);
    }

    int satirEkle(int stokno, double miktar)
    {
        m_dogrudan.open();
        TServerMethods1Client p(m_dogrudan);
        const int sonuc = p.SepetEkle(ServerFixture::copy(m_bilgi), m_bilgi.CARINO, stokno, {}, {}, miktar, 20, 10, 0,
                                      m_bilgi.Sirano, 0);
        m_dogrudan.close();
        return sonuc == 1 ? int(m_fixture->db().scalarInt("SELECT MAX(sirano) FROM sepet")) : -1;
    }

    qint64 yanitBaytlari()
    {
        return m_vekil->answerBytes(m_vekil->connectionsAccepted() - 1, FaultProxy::Origin::AfterGreeting);
    }

    qint64 notluSiparisler(const QString &not_)
    {
        SqliteStatement q = m_fixture->db().prepare("SELECT COUNT(*) FROM siparis WHERE mesaj = ?");
        q.bind(1, not_);
        q.step();
        return q.int64(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("PARVELA_SERVER_PLAIN", "1");
        // One connection per call: each cut lands in the answer of the call it was meant for.
        ChannelPool::shared().setKeepTimeMs(0);
        m_fixture = std::make_unique<ServerFixture>(200, 6);
        OrderServer::Config config;
        config.databasePath = m_fixture->databasePath();
        config.port = 0;
        config.web = false;
        config.plain = true;
        m_sunucu = std::make_unique<OrderServer>(config);
        m_sunucu->start();
        m_vekil = std::make_unique<FaultProxy>(m_sunucu->port(), [this](int) {
            FaultProxy::Script s;
            const qint64 kesim = m_kesim.exchange(-1);
            if (kesim >= 0)
                s.answer = {FaultProxy::Action::Cut, kesim};
            return s;
        });

        yonlendir(m_dogrudan, m_sunucu->port());
        m_dogrudan.open();
        m_bilgi = m_fixture->signIn(m_dogrudan, QStringLiteral("BAYI"));
        yonlendir(m_bagc, m_vekil->port());
        m_bagc.setSessionSecret(m_dogrudan.sessionSecret());
        m_kargoFirmasi = int(m_fixture->db().scalarInt("SELECT MIN(sirano) FROM kargo_firma WHERE turid = 1"));
        m_yanitlayici = std::make_unique<MesajYanitlayiciKapsami>([this](int tur, const QString &metin, int, int) {
            m_mesajlar.append(QString::number(tur) + QLatin1Char('|') + metin);
            return mesaj::SonucTamam;
        });
    }

    void cleanupTestCase()
    {
        QVERIFY(platform::Task::waitForAll());
        m_vekil.reset();
        m_sunucu.reset();
    }

    void herGonderimBirSiparis()
    {
        m_dogrudan.open();
        TServerMethods1Client(m_dogrudan).SepetHepsiniSil(ServerFixture::copy(m_bilgi));
        m_dogrudan.close();
        SepetServisi servis(m_bagc, m_bilgi);

        // The answer's size, from one untouched submission: the prepared command, then the reply.
        m_bagc.open();
        TServerMethods1Client(m_bagc).command(QStringLiteral("SiparisKaydet"));
        m_bagc.close();
        const qint64 hazirlik = yanitBaytlari();
        const int ilk = satirEkle(1, 1);
        QCOMPARE(servis.SiparisKaydet({1, 1, m_kargoFirmasi, QStringLiteral("ölçüm"), {{ilk, 1.0}}}),
                 SepetServisi::SiparisSonucu::Gonderildi);
        const qint64 yanit = yanitBaytlari();
        QVERIFY2(hazirlik > 0 && yanit > hazirlik, qPrintable(QStringLiteral("%1 / %2").arg(hazirlik).arg(yanit)));

        const quint32 tohum = qEnvironmentVariableIntValue("PARVELA_KESINTI_TOHUM") + 1;
        QRandomGenerator rastgele(tohum);
        const qint64 oncekiSiparisler = m_fixture->db().scalarInt("SELECT COUNT(*) FROM siparis");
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
                    m_kesim = rastgele.bounded(4) == 0 ? hazirlik : rastgele.bounded(yanit);
                ++denemeler;
                const SepetServisi::SiparisSonucu sonuc = servis.SiparisKaydet(icerik);
                if (sonuc == SepetServisi::SiparisSonucu::Gonderildi)
                    break;
                QVERIFY2(sonuc == SepetServisi::SiparisSonucu::Belirsiz,
                         qPrintable(QStringLiteral("submission %1, try %2: not sent").arg(i).arg(deneme)));
                (notluSiparisler(not_) > 0 ? ulastiktan : ulasmadan)++;
                QVERIFY2(deneme < 8, qPrintable(QStringLiteral("submission %1 never went through").arg(i)));
            }
            m_kesim = -1;
            QCOMPARE(notluSiparisler(not_), qint64(1));
        }
        qInfo("%d submissions, %d tries (seed %u): %d cut before the order ran, %d after it was stored", gonderimSayisi,
              denemeler, tohum - 1, ulasmadan, ulastiktan);

        SqliteDb &db = m_fixture->db();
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
