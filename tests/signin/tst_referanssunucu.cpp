/*
 * Runs the sign-in windows against a ServerFixture started in this process with a test database,
 * and skips the whole suite when no test database is available. initTestCase points the update,
 * public-address and LAN-server settings at the fixture's web port and loopback. It also routes
 * file URLs opened through QDesktopServices to DosyaKaydi, so reports are recorded instead of
 * launched. Tests register this workstation for a user with buIstasyonuKaydet. They then drive
 * windows with simulated clicks, while ModalBekleyici callbacks act inside modal windows as they
 * open.
 */
#include "AnaPencereSunucusu.h"
#include "ModalBekleyici.h"
#include "ServerFixture.h"
#include "TestOrtami.h"

#include "downloads/KurulumBaslatici.h"
#include "downloads/Tdosyaindir.h"
#include "remote/DSConnection.h"
#include "remote/MemTable.h"
#include "signin/CariBilgileriPaneli.h"
#include "signin/GirisAkisi.h"
#include "signin/Tgirisform.h"
#include "signin/Tkullanicikayit.h"
#include "signin/Tseccari.h"
#include "signin/Ttarihsec.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
constexpr int Bekleme = 30000;
} // namespace

// Records the files the windows hand to the desktop to open.
class DosyaKaydi : public QObject
{
    Q_OBJECT
public:
    // File URLs in the order the windows handed them over.
    QList<QUrl> acilanlar;
public Q_SLOTS:
    // setUrlHandler finds this slot by the name "ac", so renaming it breaks the hook.
    void ac(const QUrl &adres) { acilanlar.append(adres); }
};

// The sign-in windows against the reference order server started in-process, with its web
// side serving the address file, the public-address answer and the installer.
class TestReferansSunucu : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestOrtami> m_ortam;
    std::unique_ptr<ServerFixture> m_sunucu;
    DSConnection m_bag;
    TSonucBilgisi m_bilgi;
    DosyaKaydi m_dosyalar;

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping in initTestCase skips every test in the suite.
        QSKIP_WITHOUT_TEST_DATABASE();
        m_ortam = std::make_unique<TestOrtami>();
        m_sunucu = std::make_unique<ServerFixture>(200, 8);
        const QString web = QStringLiteral("http://127.0.0.1:%1").arg(m_sunucu->server().httpPort());
        qputenv("PARVELA_UPDATE_URL", web.toUtf8());
        qputenv("PARVELA_PUBLIC_IP_URL", (web + QStringLiteral("/ip")).toUtf8());
        qputenv("PARVELA_LAN_SERVER", "127.0.0.1");
        m_bag.setParam(QStringLiteral("Port"), QString::number(m_sunucu->server().port()));
        // Routes file URLs here instead of launching them; cleanupTestCase removes the handler
        // before the object goes away.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_dosyalar, "ac");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init() { m_ortam->temizle(); }

    void cleanup() { QVERIFY(platform::Task::waitForAll(Bekleme)); }

    // A representative signs in, sees the counts and the customer list the server gives,
    // opens a report and chooses a customer.
    void temsilciGirisiVeCariSecimi()
    {
        // Ties this workstation to TEMSILCI on the server so sign-in finds its record.
        buIstasyonuKaydet(*m_sunucu, QStringLiteral("TEMSILCI"));
        ModalBekleyici bekleyici;
        int secilen = 0;
        QString secilenAd;
        QString detaydakiAd;
        // Confirms the date window that the report asks for.
        bekleyici.uzerine<Ttarihsec>([](Ttarihsec *d) { QTest::mouseClick(d->Button1(), Qt::LeftButton); });
        bekleyici.uzerine<Tseccari>([&](Tseccari *s) {
            QVERIFY(platform::Task::waitForAll(Bekleme));
            // Every status button from 2 to DurumSayisi must show an integer count.
            for (int kod = 2; kod <= Tseccari::DurumSayisi; ++kod) {
                bool sayi = false;
                s->durumTusu(kod)->text().toInt(&sayi);
                QVERIFY2(sayi, qPrintable(s->durumTusu(kod)->objectName()));
            }
            QTest::mouseClick(s->sBitBtn2(), Qt::LeftButton);
            QVERIFY(platform::Task::waitForAll(Bekleme));
            const MemTable *cariler = s->CARILER();
            QVERIFY(cariler && cariler->rowCount() > 0);
            // Columns the customer list must carry.
            for (const char *sutun : {"CARINO", "CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "DURUM", "SEPET",
                                      "ALINDI", "ONAYLANDI", "GORULDU", "HAZIRLANDI", "PARCALIHAZIRLANDI", "ADRES1",
                                      "IL", "VADE", "INDIRIM"})
                QVERIFY2(cariler->columnIndex(QLatin1String(sutun)) >= 0, sutun);
            detaydakiAd = s->GroupBox1()->deger(QStringLiteral("Cari Adı:"));

            // Produces rapor6.pdf, which is handed to the desktop and recorded in m_dosyalar.
            s->CariTopluAlacakVadeleri1()->trigger();
            QVERIFY(platform::Task::waitForAll(Bekleme));

            const int satir = s->cxGrid1()->currentSourceRow();
            secilen = int(cariler->integer(satir, cariler->columnIndex(QStringLiteral("CARINO"))));
            secilenAd = cariler->text(satir, cariler->columnIndex(QStringLiteral("CARIADI")));
            QTest::mouseClick(s->Button1(), Qt::LeftButton);
        });

        Tgirisform giris(nullptr);
        giris.bagim = &m_bag;
        giris.Bilgim = &m_bilgi;
        GirisAkisi::bagla(giris);
        QSignalSpy bitis(&giris, &QDialog::finished);
        giris.open();
        // Typed in lower case; the record must come back with the upper-cased name.
        QTest::keyClicks(giris.adi(), QStringLiteral("temsilci"));
        QTest::keyClicks(giris.sifre(), QStringLiteral("1111"));
        QTest::keyClick(giris.sifre(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, Bekleme);

        QVERIFY2(m_ortam->mesajlar.isEmpty(), qPrintable(m_ortam->metinler().join(QLatin1Char('|'))));
        QVERIFY(m_ortam->hatalar.isEmpty());
        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Accepted));
        QCOMPARE(m_bilgi.ADI, QStringLiteral("TEMSILCI"));
        QCOMPARE(m_bilgi.MusteriTipi, 1);
        QVERIFY(secilen > 0);
        QCOMPARE(m_bilgi.CARINO, secilen);
        QCOMPARE(m_bilgi.CariAdi, secilenAd);
        QCOMPARE(detaydakiAd, secilenAd);
        QCOMPARE(m_bag.param(QStringLiteral("HostName")), QStringLiteral("127.0.0.1"));

        const QString rapor = m_ortam->belgeler() + QStringLiteral("/rapor6.pdf");
        // Exactly one file was opened, and its first five bytes below carry the PDF signature.
        QCOMPARE(m_dosyalar.acilanlar, QList<QUrl>{QUrl::fromLocalFile(rapor)});
        QFile pdf(rapor);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // Both request kinds reach the server, the password change filled from its customer data.
    void istekler()
    {
        // The server answers with the customer of the user this workstation belongs to.
        buIstasyonuKaydet(*m_sunucu, QStringLiteral("BAYI"));
        m_bag.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        // Signs in directly to get the customer record that fills the request window.
        TSonucBilgisi bilgi = m_sunucu->signIn(m_bag, QStringLiteral("BAYI"));
        std::unique_ptr<Tkullanicikayit> p(Tkullanicikayit::Ac(nullptr, bilgi, m_bag));
        QVERIFY(platform::Task::waitForAll(Bekleme));
        QVERIFY(!p->adres1()->text().isEmpty());
        QCOMPARE(p->kullaniciadi()->text(), QStringLiteral("BAYI"));
        // Fills the three boxes before Button2 sends the request.
        for (QLineEdit *k : {p->yetkili(), p->sifre(), p->mail()})
            k->setText(QStringLiteral("X"));
        QTest::mouseClick(p->Button2(), Qt::LeftButton);
        QVERIFY(platform::Task::waitForAll(Bekleme));
        QCOMPARE(m_ortam->metinler(), QStringList{QStringLiteral("İsteğiniz Gönderildi!")});
        QVERIFY(m_ortam->hatalar.isEmpty());
    }

    // The installer the update web server offers matches the digest the order server tells
    // before sign-in; it is saved and started silently.
    void guncelleme()
    {
        QStringList baslatilan;
        // Replaces installer starting with a lambda that records the program and its arguments and
        // reports success; it is cleared again after the window finishes.
        KurulumBaslaticisiKur([&](const QString &program, const QStringList &parametreler) {
            baslatilan << program << parametreler;
            return true;
        });
        m_bag.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        // No session, since the digest is asked for before sign-in.
        m_bag.setSessionSecret({});
        std::unique_ptr<Tdosyaindir> p(Tdosyaindir::Yeni(nullptr, 28, m_bag));
        QSignalSpy bitis(p.get(), &QDialog::finished);
        p->show();
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, Bekleme);
        KurulumBaslaticisiKur({});
        // The saved installer is started with /silent, and the exit request is intercepted with
        // code 0.
        QCOMPARE(baslatilan, (QStringList{p->hedefDosya(), QStringLiteral("/silent")}));
        QVERIFY(QFileInfo(p->hedefDosya()).size() > 0);
        QCOMPARE(m_ortam->cikislar, QList<int>{0});
        QVERIFY(m_ortam->mesajlar.isEmpty());
    }
};

// Builds the application and runs the slots; the moc include serves the Q_OBJECT classes in this
// file.
QTEST_MAIN(TestReferansSunucu)
#include "tst_referanssunucu.moc"
