/*
 * Tests the opening advert viewer that comes up after sign-in, through the real main window
 * against the reference server. Each test trims or reads the server's type 1 rows of
 * `acilis_ekrani`, signs in with `anaPencereyeGir`, and lets a `ReklamIzleyici` catch each modal
 * viewer, wait for its advert to load, record its counter label and run the test's step on it.
 * `initTestCase` copies the type 1 rows into `reklam_yedek` once. `cleanup` waits for background
 * tasks and then restores those rows, so every data row starts from the full advert set.
 */
#include "AnaPencereGirisi.h"
#include "AramaKutusu.h"
#include "ProgramBaslangici.h"
#include "ServerFixture.h"
#include "StokSayfasi.h"
#include "TForm1.h"
#include "VitrinSayfasi.h"
#include "../signin/TestOrtami.h"

#include "DemoDataGenerator.h"
#include "StoreDb.h"
#include "StoreStatement.h"
#include "Store.h"
#include "downloads/Tacilisreklam.h"
#include "downloads/TacilisreklamResmi.h"
#include "identity/WorkstationIdentity.h"
#include "signin/Tgirisform.h"
#include "widgets/CountedTabWidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Returns true at once when nothing is loading; otherwise waits up to 20 seconds for
// `yuklemeBitti` and returns false on timeout.
bool yuklemeBekle(Tacilisreklam &v)
{
    if (!v.yukleniyor())
        return true;
    QSignalSpy bitti(&v, &Tacilisreklam::yuklemeBitti);
    return bitti.wait(20000);
}

// Every opening advert viewer that comes up: counted, and handed to the test once its first
// advert is shown.
class ReklamIzleyici : public QObject
{
public:
    // Polls for the active modal widget every 20 ms, because the viewer opens modally inside the
    // sign-in call and the test has no other hook into it.
    explicit ReklamIzleyici(std::function<void(Tacilisreklam &)> adim) : m_adim(std::move(adim))
    {
        connect(&m_zamanlayici, &QTimer::timeout, this, [this] {
            auto *v = qobject_cast<Tacilisreklam *>(QApplication::activeModalWidget());
            // `m_gorulenler` holds `QPointer`s, so a deleted viewer's entry turns null and cannot
            // match a later viewer at the same address.
            if (!v || !v->isVisible() || m_gorulenler.contains(v))
                return;
            m_gorulenler.append(v);
            // The step and `yuklemeBekle` spin the event loop; stopping the timer keeps the
            // handler from running again inside itself.
            m_zamanlayici.stop();
            if (yuklemeBekle(*v)) {
                // The counter is recorded and the step run only when loading finished in time.
                sayaclar.append(v->Label2()->text());
                m_adim(*v);
            }
            if (v->isVisible())
                v->reject(); // a step that left it open would keep the start-up waiting
            m_zamanlayici.start();
        });
        m_zamanlayici.start(20);
    }

    // The number of distinct viewers caught, whether or not they loaded.
    int gorulen() const { return int(m_gorulenler.size()); }
    QStringList sayaclar;

private:
    std::function<void(Tacilisreklam &)> m_adim;
    QList<QPointer<Tacilisreklam>> m_gorulenler;
    QTimer m_zamanlayici;
};

} // namespace

// The opening advert after sign-in, through the real main window against the reference server.
class TestAcilisReklami : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;

    // Keeps the first `adet` type 1 adverts in `sira, sirano` order and deletes the rest; with 0
    // the subquery is empty, so every type 1 advert goes.
    void reklamBirak(int adet)
    {
        StoreStatement q = m_sunucu->db().prepare(
            "DELETE FROM acilis_ekrani WHERE tur = 1 AND sirano NOT IN"
            " (SELECT sirano FROM acilis_ekrani WHERE tur = 1 ORDER BY sira, sirano LIMIT ?1)");
        q.bind(1, adet);
        q.run();
    }

    // `sira` counts from 1: `sira` 2 gives `OFFSET 1`, the second advert. Returns an empty string
    // when there is no such row.
    QString reklamAnahtari(int sira)
    {
        StoreStatement q = m_sunucu->db().prepare(
            "SELECT arama FROM acilis_ekrani WHERE tur = 1 ORDER BY sira, sirano LIMIT 1 OFFSET ?1");
        q.bind(1, sira - 1);
        return q.step() ? q.text(0) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        ProgramBaslangici::uygula(*qApp);
        m_sunucu = std::make_unique<ServerFixture>(300, 6);
        m_sunucu->db().exec("CREATE TABLE reklam_yedek AS SELECT * FROM acilis_ekrani WHERE tur = 1");
        istemciyiSunucuyaYonelt(*m_sunucu);
    }

    void cleanup()
    {
        // Background tasks must finish before the adverts are restored, so none of them reads the
        // table mid-change.
        QVERIFY(platform::Task::waitForAll());
        m_sunucu->db().exec("DELETE FROM acilis_ekrani WHERE tur = 1;"
                            "INSERT INTO acilis_ekrani SELECT * FROM reklam_yedek;");
    }

    void reklamSayisinaGore_data()
    {
        QTest::addColumn<int>("adet");
        QTest::addColumn<int>("gosterim");
        QTest::newRow("hiç reklam yok") << 0 << 0;
        // Two adverts give one viewer, whose counter reads "1 / 2".
        QTest::newRow("iki reklam") << 2 << 1;
    }
    void reklamSayisinaGore()
    {
        QFETCH(int, adet);
        QFETCH(int, gosterim);
        reklamBirak(adet);
        TestOrtami ortam;
        // Escape closes the viewer without a result, so the main window should not jump.
        ReklamIzleyici izleyici([](Tacilisreklam &v) { QTest::keyClick(v.windowHandle(), Qt::Key_Escape); });
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        QVERIFY(form->baslangicBitti());
        QCOMPARE(form->acilisAdet(), adet);
        QCOMPARE(izleyici.gorulen(), gosterim);
        if (gosterim)
            QCOMPARE(izleyici.sayaclar, QStringList{QStringLiteral("1 / %1").arg(adet)});
        // Closed without result: nothing jumped, and the viewer is gone.
        QCOMPARE(form->sekmeler()->currentIndex(), int(TForm1::StokListesi));
        QVERIFY(form->findChildren<Tacilisreklam *>().isEmpty());
        QVERIFY2(ortam.mesajlar.isEmpty(), qPrintable(ortam.metinler().join(QLatin1Char('|'))));
    }

    // A click on the picture of advert `sira` acts on its key once the viewer is gone.
    void reklamAnahtarinaGore_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<int>("sira");
        QTest::addColumn<int>("sekme");
        QTest::newRow("kampanya") << QStringLiteral("BAYI") << QStringLiteral("1234") << 1 << int(TForm1::KampanyaliStoklar);
        QTest::newRow("yeni") << QStringLiteral("BAYI") << QStringLiteral("1234") << 2 << int(TForm1::YeniStoklar);
        QTest::newRow("arama") << QStringLiteral("BAYI") << QStringLiteral("1234") << 3 << int(TForm1::StokListesi);
        // A type 4 user never sees campaign information: the hidden tab stays hidden.
        QTest::newRow("tip 4 kampanya") << QStringLiteral("MUHASEBE") << QStringLiteral("4444") << 1
                                        << int(TForm1::StokListesi);
    }
    void reklamAnahtarinaGore()
    {
        QFETCH(QString, kullanici);
        QFETCH(QString, sifre);
        QFETCH(int, sira);
        QFETCH(int, sekme);
        // The key is read in the same order the viewer shows adverts, so it matches the picture
        // that gets clicked.
        const QString anahtar = reklamAnahtari(sira);
        TestOrtami ortam;
        // Clicks `Button2` `sira` − 1 times, waiting for each load, to reach advert `sira`; `sira`
        // 3 means two clicks before the picture is clicked.
        ReklamIzleyici izleyici([sira](Tacilisreklam &v) {
            for (int i = 1; i < sira; ++i) {
                QTest::mouseClick(v.Button2(), Qt::LeftButton);
                yuklemeBekle(v);
            }
            QTest::mouseClick(v.cxImage1(), Qt::LeftButton);
        });
        auto form = anaPencereyeGir(*m_sunucu, kullanici, sifre);
        QCOMPARE(izleyici.gorulen(), 1);
        QVERIFY(form->findChildren<Tacilisreklam *>().isEmpty());
        QCOMPARE(form->sekmeler()->currentIndex(), sekme);
        QVERIFY(platform::Task::waitForAll());
        StokSayfasi *stok = form->stokSayfasi();
        // The expectation depends on the key: "#YENİ#" fills the new-products tab, "#KAMPANYA#"
        // shows the campaign tab only for BAYI and leaves the search box empty, and any other key
        // becomes the stock search text.
        if (anahtar == QStringLiteral("#YENİ#")) {
            // The new-products tab loaded on being shown.
            auto *yeniler = qobject_cast<VitrinSayfasi *>(form->sekmeler()->widget(TForm1::YeniStoklar));
            QVERIFY(yeniler->tablo().rowCount() > 0);
            QCOMPARE(form->sekmeler()->tabText(TForm1::YeniStoklar),
                     QString::number(yeniler->tablo().rowCount()) + QStringLiteral("=Yeni Stoklar"));
        } else if (anahtar == QStringLiteral("#KAMPANYA#")) {
            QCOMPARE(form->sekmeler()->isTabVisible(TForm1::KampanyaliStoklar), kullanici == QStringLiteral("BAYI"));
            QVERIFY(stok->araedit()->text().isEmpty());
        } else {
            QCOMPARE(stok->araedit()->text(), anahtar);
            QVERIFY(stok->stok().rowCount() > 0);
            QCOMPARE(form->sekmeler()->tabText(TForm1::StokListesi),
                     QString::number(stok->stok().rowCount()) + QStringLiteral("=Stok Listesi"));
        }
        QVERIFY2(ortam.mesajlar.isEmpty(), qPrintable(ortam.metinler().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestAcilisReklami)
#include "tst_acilisreklami.moc"
