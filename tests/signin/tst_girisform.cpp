/*
 * Drives the sign-in dialog Tgirisform from start to finish in a QtTest suite. Each test builds a
 * fresh window wired to a shared DSConnection and result record, then types credentials with
 * simulated keys. It then checks the dialog's finish code, the messages and exit codes captured by
 * TestOrtami, the calls recorded by the loopback sign-in server, and the hits on the HTTP address
 * routes. init resets the environment, server, routes, connection host, published address and
 * record before every test. cleanup waits for all background tasks, so one test's look-ups cannot
 * carry into the next. Data-driven tests pair a _data method with rows read through QFETCH or
 * compared through QTEST.
 */
#include "HttpStub.h"
#include "ModalBekleyici.h"
#include "SigninSunucusu.h"
#include "TestOrtami.h"

#include "downloads/Tdosyaindir.h"
#include "identity/WorkstationIdentity.h"
#include "remote/DSConnection.h"
#include "signin/AyarDosyasi.h"
#include "signin/GirisAkisi.h"
#include "signin/Tgirisform.h"
#include "signin/Tkullanicikayit.h"
#include "signin/Tseccari.h"
#include "widgets/DataGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Expected warning text for a refused sign-in, shared by aktifOlmayanHesap, yanlisSifre and
// surumFarkli.
const QString YanlisGiris = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");
// Expected error text when the public-address answer or the address file comes back empty, checked
// in bosAdres.
const QString AdresYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !");
// Timeout in milliseconds for the QTRY waits and platform::Task::waitForAll, so 20000 allows 20
// seconds.
constexpr int Bekleme = 20000;
} // namespace

// The sign-in window against the sign-in methods on loopback and an HTTP stand-in for the
// address file and the public-address service.
class TestGirisform : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestOrtami> m_ortam;
    // Loopback sign-in server whose port goes into m_bag. It records each call by method name, and
    // tests read those calls back through cagrilar and sayi.
    std::unique_ptr<SigninSunucusu> m_sunucu;
    // Serves the /ip and /prv.txt routes, and the installer path in surumFarkli, and counts hits
    // per path.
    std::unique_ptr<HttpStub> m_http;
    // Connection shared by every window in the suite. init clears its HostName, so a test can see
    // which address a sign-in chose.
    DSConnection m_bag;
    // Record that a successful sign-in fills; init resets it so fields from an earlier test cannot
    // pass a check.
    TSonucBilgisi m_bilgi;

    // Builds the record the server returns, with tip becoming MusteriTipi. The default 0 opens no
    // customer choice (see kullaniciTipi). BilgiSayarAdi and Icip deliberately differ from this
    // machine, so basariliGiris can show they are replaced. Version 27 is the value surumFarkli
    // compares against.
    static TSonucBilgisi sunucuKaydi(int tip = 0)
    {
        TSonucBilgisi k;
        k.ADI = QStringLiteral("BAYI1");
        k.SIFRE = QStringLiteral("SIFRE1");
        k.AKTIF = 1;
        k.Varmi = true;
        k.Version = 27;
        k.MusteriTipi = tip;
        k.CARINO = 7;
        k.carikod = QStringLiteral("120.01.007");
        k.CariAdi = QStringLiteral("DENEME BAYİ");
        k.Sirano = 3;
        k.BilgiSayarAdi = QStringLiteral("SUNUCUDAKI-PC");
        k.Icip = QStringLiteral("10.0.0.99");
        return k;
    }

    // Both routes answer 200 with the given bodies. The first is the public address seen from
    // outside; the second is the published address file.
    void adresler(const QByteArray &disip, const QByteArray &prv)
    {
        m_http->setRoute(QStringLiteral("/ip"), 200, disip);
        m_http->setRoute(QStringLiteral("/prv.txt"), 200, prv);
    }

    // Connection and record are set, and the flow is attached through GirisAkisi::bagla, before
    // open. open shows the dialog without blocking, so the test keeps running against the live
    // window.
    std::unique_ptr<Tgirisform> pencere()
    {
        auto p = std::make_unique<Tgirisform>(nullptr);
        p->bagim = &m_bag;
        p->Bilgim = &m_bilgi;
        GirisAkisi::bagla(*p);
        p->open();
        return p;
    }

    // Types the name and password as a user would and presses Enter in the password box.
    static void giris(Tgirisform &p, const QString &ad, const QString &sifre)
    {
        // Clearing first keeps the typed keys from appending to a name or password loaded from the
        // settings file.
        p.adi()->clear();
        p.sifre()->clear();
        QTest::keyClicks(p.adi(), ad);
        QTest::keyClicks(p.sifre(), sifre);
        QTest::keyClick(p.sifre(), Qt::Key_Return);
    }

    // Used where a failed attempt leaves the dialog open and no finished signal arrives. Done
    // means the window reports no attempt running and no platform task is still active.
    static bool bitti(const Tgirisform &p) { return !p.girisSuruyor() && platform::Task::activeCount() == 0; }

    // Creates the folder, then truncates so the given content replaces any earlier file. On
    // failure, QVERIFY returns only from this helper.
    void ayarYaz(const QByteArray &icerik)
    {
        QDir().mkpath(QFileInfo(m_ortam->ayarDosyasi()).absolutePath());
        QFile f(m_ortam->ayarDosyasi());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(icerik);
    }

private Q_SLOTS:
    // Runs once. The environment variables point the public-address look-up and the update base
    // URL at the HTTP server, and the connection keeps the server's port and these timeouts for
    // every test.
    void initTestCase()
    {
        m_ortam = std::make_unique<TestOrtami>();
        m_sunucu = std::make_unique<SigninSunucusu>();
        m_http = std::make_unique<HttpStub>();
        qputenv("PARVELA_PUBLIC_IP_URL", (m_http->baseUrl() + QStringLiteral("/ip")).toUtf8());
        qputenv("PARVELA_UPDATE_URL", m_http->baseUrl().toUtf8());
        m_bag.setParam(QStringLiteral("Port"), QString::number(m_sunucu->port()));
        m_bag.setTimeouts(2000, 5000);
    }

    void init()
    {
        m_ortam->temizle();
        m_sunucu->temizle();
        m_sunucu->setGirisKaydi(sunucuKaydi());
        m_http->clearRoutes();
        m_http->resetHits();
        adresler("198.51.100.7", "127.0.0.1");
        qputenv("PARVELA_LAN_SERVER", "192.0.2.1");
        m_bag.setParam(QStringLiteral("HostName"), QString());
        m_bilgi = TSonucBilgisi();
        setPublishedServerAddress(QString());
        QFile::remove(m_ortam->ayarDosyasi());
    }

    // Fails the test if background tasks outlive Bekleme, rather than letting them run into the
    // next test.
    void cleanup() { QVERIFY(platform::Task::waitForAll(Bekleme)); }

    // Rows cover Button2 while idle, Button2 while an attempt is connecting, and Escape on the
    // dialog.
    void vazgec_data()
    {
        QTest::addColumn<QString>("nasil");
        QTest::newRow("Vazgeç") << "vazgec";
        QTest::newRow("Vazgeç, bağlanırken") << "baglanirken";
        QTest::newRow("Escape") << "escape";
    }

    // Every way out other than a sign-in ends the program with exit code 0 at once.
    void vazgec()
    {
        QFETCH(QString, nasil);
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        if (nasil == QLatin1String("baglanirken")) {
            m_http->setRoute(QStringLiteral("/ip"), 500, {}); // retried every second, without end
            QTest::mouseClick(p->Button1(), Qt::LeftButton);
            // While an attempt runs, Button1 shows the connecting text and is disabled, and the
            // busy indicator is visible.
            QCOMPARE(p->Button1()->text(), QStringLiteral("Bağlanıyor..."));
            QVERIFY(!p->Button1()->isEnabled());
            QVERIFY(p->mesgulGostergesi()->isVisible());
            // Makes sure the look-up has really started before cancelling, so the row tests
            // cancellation mid-attempt.
            QTRY_VERIFY(m_http->hits(QStringLiteral("/ip")) >= 1);
        }
        if (nasil == QLatin1String("escape"))
            QTest::keyClick(p.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(p->Button2(), Qt::LeftButton);

        // TestOrtami captures the exit request in cikislar, so the test process keeps running.
        QCOMPARE(m_ortam->cikislar, QList<int>{0});
        QCOMPARE(bitis.count(), 1);
        // finished carries the dialog's result code as its first argument.
        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Rejected));
        QVERIFY(platform::Task::waitForAll(Bekleme)); // the address look-up stops too
        // Cancelling leaves the record untouched and shows no message.
        QVERIFY(m_bilgi.ADI.isEmpty());
        QVERIFY(m_ortam->mesajlar.isEmpty());
    }

    // With no file, both boxes are empty and remember is checked. hatırla=1 fills both boxes.
    // hatırla=0 leaves both empty and remember unchecked, even though the file holds a name and
    // password.
    void ayarlarOkunur_data()
    {
        QTest::addColumn<bool>("dosyaVar");
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<bool>("hatirla");
        QTest::newRow("dosya yok") << false << QByteArray() << "" << "" << true;
        QTest::newRow("hatırla 1") << true << QByteArray("[kullanici]\nisim=BAYI1\nsifre=SIFRE1\nhatırla=1\n")
                                   << "BAYI1" << "SIFRE1" << true;
        QTest::newRow("hatırla 0") << true << QByteArray("[kullanici]\nisim=BAYI1\nsifre=SIFRE1\nhatırla=0\n")
                                   << "" << "" << false;
    }

    void ayarlarOkunur()
    {
        QFETCH(bool, dosyaVar);
        QFETCH(QByteArray, icerik);
        if (dosyaVar)
            ayarYaz(icerik);
        auto p = pencere();
        // QTEST compares against the named column of the current data row.
        QTEST(p->adi()->text(), "ad");
        QTEST(p->sifre()->text(), "sifre");
        QTEST(p->benihatirla()->isChecked(), "hatirla");
        QCOMPARE(p->windowTitle(), QStringLiteral("Giriş"));
        QCOMPARE(p->sifre()->echoMode(), QLineEdit::Password);
    }

    // A lower-case name is shown and stored in upper case; the record is the server's with this
    // machine's workstation fields; the host is the published address seen from outside.
    void basariliGiris()
    {
        // Created before the window, so every modal window opened during the attempt is listed in
        // gorulenler.
        ModalBekleyici bekleyici;
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        giris(*p, QStringLiteral("bayi1"), QStringLiteral("sifre1"));
        // Upper-casing happens as the keys are typed, before any server call.
        QCOMPARE(p->adi()->text(), QStringLiteral("BAYI1"));
        QCOMPARE(p->sifre()->text(), QStringLiteral("SIFRE1"));
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, Bekleme);

        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Accepted));
        // On failure, prints every captured message joined with a bar.
        QVERIFY2(m_ortam->mesajlar.isEmpty(), qPrintable(m_ortam->metinler().join(QLatin1Char('|'))));
        QVERIFY(m_ortam->cikislar.isEmpty());
        // With the default type 0 and a matching version, neither the update window nor the
        // customer choice opens.
        QVERIFY(!bekleyici.gorulenler().contains(QStringLiteral("Tdosyaindir")));
        QVERIFY(!bekleyici.gorulenler().contains(QStringLiteral("Tseccari")));

        QCOMPARE(m_bilgi.ADI, QStringLiteral("BAYI1"));
        QCOMPARE(m_bilgi.CARINO, 7);
        // The workstation fields come from this machine, replacing the server's SUNUCUDAKI-PC and
        // 10.0.0.99.
        QCOMPARE(m_bilgi.BILGISAYARID, BilgisayarIdAl());
        QCOMPARE(m_bilgi.BilgiSayarAdi, BilgisayarAdiAl());
        QCOMPARE(m_bilgi.Icip, YerelIpAl());
        // Disip is the /ip answer, while the published address and the host both come from the
        // /prv.txt answer.
        QCOMPARE(m_bilgi.Disip, QStringLiteral("198.51.100.7"));
        QCOMPARE(publishedServerAddress(), QStringLiteral("127.0.0.1"));
        QCOMPARE(m_bag.param(QStringLiteral("HostName")), QStringLiteral("127.0.0.1"));

        // The typed name and password go to the server, which decides; the session it gives
        // rides on the connection from now on.
        const QList<SigninSunucusu::Cagri> cagrilar = m_sunucu->cagrilar(QStringLiteral("GirisYap"));
        QCOMPARE(cagrilar.size(), 1);
        // GirisYap receives the window's idsi followed by the upper-cased name and password.
        QCOMPARE(cagrilar.at(0).degerler, (QVariantList{p->idsi(), QStringLiteral("BAYI1"), QStringLiteral("SIFRE1")}));
        QCOMPARE(m_bag.sessionSecret(), QStringLiteral("TEST-OTURUMU"));
        // The password is not kept in the record after sign-in.
        QVERIFY(m_bilgi.SIFRE.isEmpty());

        // Read back through AyarDosyasi: remember was checked by default with no file, so the name
        // and password were both stored.
        const GirisAyarlari ayar = AyarDosyasi(m_ortam->ayarDosyasi()).oku();
        QCOMPARE(ayar.isim, QStringLiteral("BAYI1"));
        QCOMPARE(ayar.sifre, QStringLiteral("SIFRE1"));
        QVERIFY(ayar.hatirla);
    }

    // The program shows the window before its sign-in flow is loaded: an attempt pressed then
    // waits (nothing is asked of the servers, a second press is refused) and goes ahead once
    // the flow is handed to the window.
    void akisGelmedenBasilanGiris()
    {
        ModalBekleyici bekleyici;
        // Built by hand without GirisAkisi::bagla, so no flow is attached when Enter is pressed.
        Tgirisform p(nullptr);
        p.bagim = &m_bag;
        p.Bilgim = &m_bilgi;
        QSignalSpy bitis(&p, &QDialog::finished);
        p.open();
        giris(p, QStringLiteral("bayi1"), QStringLiteral("sifre1"));
        // The attempt already counts as running, with the button disabled and the busy indicator
        // shown.
        QVERIFY(p.girisSuruyor());
        QVERIFY(!p.Button1()->isEnabled());
        QVERIFY(p.mesgulGostergesi()->isVisible());
        // A second Enter while waiting must be refused.
        QTest::keyClick(p.sifre(), Qt::Key_Return);
        // Gives the event loop time, so any request wrongly sent would show up in the checks
        // below.
        QTest::qWait(100);
        QCOMPARE(m_http->hits(QStringLiteral("/ip")), 0);
        QVERIFY(m_sunucu->cagrilar(QStringLiteral("GirisYap")).isEmpty());

        // Attaching the flow after open starts the attempt that was already pending.
        GirisAkisi::bagla(p);
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, Bekleme);
        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Accepted));
        QVERIFY2(m_ortam->mesajlar.isEmpty(), qPrintable(m_ortam->metinler().join(QLatin1Char('|'))));
        QCOMPARE(m_sunucu->cagrilar(QStringLiteral("GirisYap")).size(), 1); // one attempt, not two
        QCOMPARE(m_bilgi.ADI, QStringLiteral("BAYI1"));
    }

    // The file is written before the active flag is looked at, with the box as it stands; a
    // password not to be remembered is not written.
    void aktifOlmayanHesap()
    {
        // An inactive record is refused with the wrong-login warning, even though the password
        // matches.
        TSonucBilgisi kayit = sunucuKaydi();
        kayit.AKTIF = 0;
        m_sunucu->setGirisKaydi(kayit);
        auto p = pencere();
        // Unchecking remember means the file keeps the name but neither the password nor the flag.
        p->benihatirla()->setChecked(false);
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("SIFRE1"));
        QTRY_VERIFY_WITH_TIMEOUT(bitti(*p), Bekleme);

        QCOMPARE(m_ortam->metinler(), QStringList{YanlisGiris});
        QCOMPARE(m_ortam->mesajlar.at(0).first, mesaj::Uyari);
        QVERIFY(p->isVisible());
        QVERIFY(p->Button1()->isEnabled());
        QCOMPARE(p->Button1()->text(), QStringLiteral("Giriş!"));
        const GirisAyarlari ayar = AyarDosyasi(m_ortam->ayarDosyasi()).oku();
        QCOMPARE(ayar.isim, QStringLiteral("BAYI1"));
        QCOMPARE(ayar.sifre, QString());
        QVERIFY(!ayar.hatirla);
    }

    // In the second row, the typed name is upper-cased to BAYI1, which does not equal the server's
    // bayi1, so it is refused like a wrong password.
    void yanlisSifre_data()
    {
        QTest::addColumn<QString>("sunucudakiAd");
        QTest::addColumn<QString>("sifre");
        QTest::newRow("yanlış şifre") << "BAYI1" << "BASKA";
        QTest::newRow("sunucuda küçük harfli ad") << "bayi1" << "SIFRE1";
    }

    void yanlisSifre()
    {
        QFETCH(QString, sunucudakiAd);
        QFETCH(QString, sifre);
        TSonucBilgisi kayit = sunucuKaydi();
        kayit.ADI = sunucudakiAd;
        m_sunucu->setGirisKaydi(kayit);
        auto p = pencere();
        giris(*p, QStringLiteral("bayi1"), sifre);
        QTRY_VERIFY_WITH_TIMEOUT(bitti(*p), Bekleme);
        QCOMPARE(m_ortam->metinler(), QStringList{YanlisGiris});
        // A refused sign-in writes no settings file.
        QVERIFY(!QFile::exists(m_ortam->ayarDosyasi()));
        QVERIFY(p->Button1()->isEnabled());
    }

    void sunucuAdresi_data()
    {
        QTest::addColumn<QByteArray>("disip");
        QTest::addColumn<QByteArray>("adresDosyasi");
        QTest::addColumn<QByteArray>("yerelAg");
        QTest::addColumn<QString>("host");
        // Only the right choice reaches the server; the other address is a documentation one.
        QTest::newRow("dışarıdan: yayınlanan adres") << QByteArray("198.51.100.7") << QByteArray("127.0.0.1")
                                                     << QByteArray("192.0.2.1") << "127.0.0.1";
        QTest::newRow("dağıtıcının ağında: yerel sunucu") << QByteArray("192.0.2.1") << QByteArray("192.0.2.1\r\n")
                                                          << QByteArray("127.0.0.1") << "127.0.0.1";
    }

    void sunucuAdresi()
    {
        QFETCH(QByteArray, disip);
        QFETCH(QByteArray, adresDosyasi);
        QFETCH(QByteArray, yerelAg);
        adresler(disip, adresDosyasi);
        qputenv("PARVELA_LAN_SERVER", yerelAg);
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("SIFRE1"));
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, Bekleme);
        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Accepted));
        QTEST(m_bag.param(QStringLiteral("HostName")), "host");
        // The published address is the file body with surrounding whitespace trimmed.
        QCOMPARE(publishedServerAddress(), QString::fromLatin1(adresDosyasi.trimmed()));
        QCOMPARE(m_bilgi.Disip, QString::fromLatin1(disip));
        // Choosing the host leaves the port set in initTestCase unchanged.
        QCOMPARE(m_bag.param(QStringLiteral("Port")), QString::number(m_sunucu->port()));
    }

    // An answer of only a space and CRLF counts as empty, as does an empty address file.
    void bosAdres_data()
    {
        QTest::addColumn<QByteArray>("disip");
        QTest::addColumn<QByteArray>("adresDosyasi");
        QTest::newRow("dış adres boş") << QByteArray(" \r\n") << QByteArray("127.0.0.1");
        QTest::newRow("adres dosyası boş") << QByteArray("198.51.100.7") << QByteArray();
    }

    void bosAdres()
    {
        QFETCH(QByteArray, disip);
        QFETCH(QByteArray, adresDosyasi);
        adresler(disip, adresDosyasi);
        auto p = pencere();
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("SIFRE1"));
        // Waits for the single error, then for the attempt to wind down.
        QTRY_COMPARE_WITH_TIMEOUT(m_ortam->mesajlar.size(), 1, Bekleme);
        QTRY_VERIFY(bitti(*p));
        QCOMPARE(m_ortam->mesajlar.at(0), qMakePair(mesaj::Hata, AdresYok));
        QVERIFY(p->Button1()->isEnabled());
        QVERIFY(!p->mesgulGostergesi()->isVisible());
        // Nothing is set when an address is missing, and the server is never asked to sign in.
        QVERIFY(publishedServerAddress().isEmpty());
        QVERIFY(m_bag.param(QStringLiteral("HostName")).isEmpty());
        QCOMPARE(m_sunucu->sayi(QStringLiteral("GirisYap")), 0);
    }

    // No record for the workstation: the error, with the host and public address already set.
    void kayitGelmedi()
    {
        // The server answers with no record at all.
        m_sunucu->setGirisKaydi(std::nullopt);
        auto p = pencere();
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("SIFRE1"));
        QTRY_VERIFY_WITH_TIMEOUT(bitti(*p), Bekleme);
        QCOMPARE(m_ortam->mesajlar, (QList<QPair<int, QString>>{{mesaj::Hata, QStringLiteral("Bağlantı Kurulamadı !")}}));
        QVERIFY(p->Button1()->isEnabled());
        QVERIFY(m_bilgi.ADI.isEmpty());
        QCOMPARE(m_bilgi.Disip, QStringLiteral("198.51.100.7"));
        QCOMPARE(m_bag.param(QStringLiteral("HostName")), QStringLiteral("127.0.0.1"));
    }

    // 28 is above and 26 below the record's 27; either difference starts the update.
    void surumFarkli_data()
    {
        QTest::addColumn<int>("surum");
        QTest::newRow("yeni sürüm") << 28;
        QTest::newRow("eski sürüm") << 26;
    }

    // The update comes before the password is compared, before any session: the window asks
    // the installer's digest on the login window's connection. Here the installer cannot be
    // fetched, so the update window reports it and (the process end being intercepted) the
    // checks go on.
    void surumFarkli()
    {
        QFETCH(int, surum);
        m_sunucu->setKurulumOzeti(QString(64, QLatin1Char('0')));
        TSonucBilgisi kayit = sunucuKaydi();
        kayit.Version = surum;
        m_sunucu->setGirisKaydi(kayit);
        ModalBekleyici bekleyici;
        QString guncellemeMetni;
        // Captures the update window's label text when it opens modally.
        bekleyici.uzerine<Tdosyaindir>([&](Tdosyaindir *d) { guncellemeMetni = d->sLabel1()->text(); });
        auto p = pencere();
        // The wrong password shows that the update runs before the password check.
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("YANLIS"));
        // Two messages are expected: the failed installer download, then the wrong-login warning.
        QTRY_VERIFY_WITH_TIMEOUT(bitti(*p) && m_ortam->mesajlar.size() == 2, Bekleme);

        QVERIFY(bekleyici.gorulenler().contains(QStringLiteral("Tdosyaindir")));
        // For row 28, the label must end in "Version: 28-27", the server version followed by the
        // record's 27.
        QVERIFY(guncellemeMetni.endsWith(QStringLiteral("Version: %1-27").arg(surum)));
        QVERIFY(m_ortam->mesajlar.at(0).second.startsWith(QStringLiteral("Hata Oluştu !\nHata: ")));
        QCOMPARE(m_ortam->mesajlar.at(1).second, YanlisGiris);
        // The update window requests exit code 0, and TestOrtami intercepts it so the attempt
        // continues.
        QCOMPARE(m_ortam->cikislar, QList<int>{0});
        // The installer is fetched once from the update URL.
        QCOMPARE(m_http->hits(QStringLiteral("/exe/ParvelaSetup.exe")), 1);
        QCOMPARE(m_sunucu->sayi(QStringLiteral("KurulumOzeti")), 1);
    }

    // An unknown workstation goes to the new-user request, and the program ends when it closes.
    void kayitsizIstasyon()
    {
        // Varmi false marks the workstation as unknown to the server.
        TSonucBilgisi kayit = sunucuKaydi();
        kayit.Varmi = false;
        m_sunucu->setGirisKaydi(kayit);
        ModalBekleyici bekleyici;
        QString baslik;
        bekleyici.uzerine<Tkullanicikayit>([&](Tkullanicikayit *k) {
            baslik = k->windowTitle();
            // Pressing Button1 on the request window closes it, after which the program ends.
            QTest::mouseClick(k->Button1(), Qt::LeftButton);
        });
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("YANLIS"));
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, Bekleme);
        // The sign-in dialog itself ends rejected.
        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Rejected));
        QCOMPARE(baslik, QStringLiteral("B2B İstek Formu"));
        QCOMPARE(m_ortam->cikislar, QList<int>{0});
        QVERIFY(m_ortam->mesajlar.isEmpty()); // the password was never compared
    }

    // A sign-in the server asks to wait for (its record knows no user yet) is told to wait; the
    // workstation is not taken for an unknown one, nor does the program end.
    void bekletilenGiris()
    {
        // The server asks the client to wait 5 seconds, and that number appears in the expected
        // message.
        m_sunucu->setBekle(5);
        bool istekFormu = false;
        ModalBekleyici bekleyici;
        bekleyici.uzerine<Tkullanicikayit>([&](Tkullanicikayit *k) {
            istekFormu = true;
            // Closes the request form if it wrongly opens, so the wait below cannot hang.
            k->reject();
        });
        auto p = pencere();
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("SIFRE1"));
        // Stops on whichever comes first, so a wrongly opened form fails fast instead of timing
        // out.
        QTRY_VERIFY_WITH_TIMEOUT(bitti(*p) || istekFormu, Bekleme);
        QVERIFY(!istekFormu);
        QCOMPARE(m_ortam->metinler(),
                 QStringList{QStringLiteral("Çok fazla hatalı giriş denemesi yapıldı. Lütfen 5 saniye sonra tekrar deneyiniz !")});
        QVERIFY(m_ortam->cikislar.isEmpty());
        QVERIFY(p->Button1()->isEnabled());
    }

    // Types 1 and 2 open the customer choice; 0, 3 and 4 do not. The third row closes the choice
    // without picking a customer.
    void kullaniciTipi_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("secimAcilir");
        QTest::addColumn<bool>("secer");
        QTest::newRow("tip 1") << 1 << true << true;
        QTest::newRow("tip 2") << 2 << true << true;
        QTest::newRow("tip 1, seçim kapatılır") << 1 << true << false;
        QTest::newRow("tip 0") << 0 << false << false;
        QTest::newRow("tip 3") << 3 << false << false;
        QTest::newRow("tip 4") << 4 << false << false;
    }

    void kullaniciTipi()
    {
        QFETCH(int, tip);
        QFETCH(bool, secimAcilir);
        QFETCH(bool, secer);
        m_sunucu->setGirisKaydi(sunucuKaydi(tip));
        ModalBekleyici bekleyici;
        // Either closes the choice untouched, or loads the list with sBitBtn2, waits for it,
        // selects view row 1 and confirms with Button1.
        bekleyici.uzerine<Tseccari>([secer](Tseccari *s) {
            if (!secer) {
                s->close();
                return;
            }
            QTest::mouseClick(s->sBitBtn2(), Qt::LeftButton);
            QVERIFY(platform::Task::waitForAll(Bekleme));
            // Row 1 of the server's list is the customer checked at the end: 121, 120.01.002.
            s->cxGrid1()->setCurrentViewRow(1);
            QTest::mouseClick(s->Button1(), Qt::LeftButton);
        });
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("SIFRE1"));
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, Bekleme);

        QCOMPARE(bekleyici.gorulenler().contains(QStringLiteral("Tseccari")), secimAcilir);
        // Entry succeeds unless the choice opened and was closed. For example, tip 1 with secer
        // false gives Rejected and exit 0.
        const bool girdi = !secimAcilir || secer;
        QCOMPARE(bitis.at(0).at(0).toInt(), int(girdi ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(m_ortam->cikislar, girdi ? QList<int>() : QList<int>{0});
        QVERIFY(platform::Task::waitForAll(Bekleme));
        if (secimAcilir) {
            // The counts were asked for before the window was shown, for the signed-in user.
            QCOMPARE(m_sunucu->sayi(QStringLiteral("SepetSayisi")), 1);
            // TusSonuclariVer must have been called with the signed-in user's record.
            QCOMPARE(m_sunucu->cagrilar(QStringLiteral("TusSonuclariVer")).value(0).bilgi->ADI, QStringLiteral("BAYI1"));
        }
        if (secer) {
            QCOMPARE(m_bilgi.CARINO, 121);
            QCOMPARE(m_bilgi.carikod, QStringLiteral("120.01.002"));
            QCOMPARE(m_bilgi.CariAdi, QStringLiteral("ÇAĞDAŞ OTOMOTİV"));
        } else {
            // Without a choice, the customer number stays the record's 7.
            QCOMPARE(m_bilgi.CARINO, 7);
        }
    }

    // Enter in the name box with an empty or blank name warns and keeps focus there; with a name,
    // it moves focus to the password without a message. Enter in the password box with an empty or
    // blank password warns. No row starts an attempt.
    void enterTusu_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<bool>("sifreKutusunda");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("odakSifrede");
        QTest::newRow("boş ad") << "" << "" << false << "Lütfen kullanıcı adını giriniz !" << false;
        QTest::newRow("yalnız boşluk ad") << "   " << "" << false << "Lütfen kullanıcı adını giriniz !" << false;
        QTest::newRow("ad dolu") << "BAYI1" << "" << false << "" << true;
        QTest::newRow("boş şifre") << "BAYI1" << "" << true << "Lütfen kullanıcı şifresini giriniz !" << true;
        QTest::newRow("yalnız boşluk şifre") << "BAYI1" << "  " << true << "Lütfen kullanıcı şifresini giriniz !"
                                             << true;
    }

    void enterTusu()
    {
        QFETCH(QString, ad);
        QFETCH(QString, sifre);
        QFETCH(bool, sifreKutusunda);
        QFETCH(QString, mesaj);
        QFETCH(bool, odakSifrede);
        auto p = pencere();
        // The window must be active for setFocus and key delivery to behave as a user's would.
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        p->adi()->setText(ad);
        p->sifre()->setText(sifre);
        QLineEdit *kutu = sifreKutusunda ? p->sifre() : p->adi();
        kutu->setFocus();
        QTest::keyClick(kutu, Qt::Key_Return);
        QCOMPARE(m_ortam->metinler(), mesaj.isEmpty() ? QStringList() : QStringList{mesaj});
        if (!mesaj.isEmpty())
            QCOMPARE(m_ortam->mesajlar.at(0).first, mesaj::Uyari);
        // Focus changes can arrive after the key event, hence the retrying check.
        QTRY_VERIFY((odakSifrede ? p->sifre() : p->adi())->hasFocus());
        QVERIFY(!p->girisSuruyor());
        // No address look-up means no attempt began.
        QCOMPARE(m_http->hits(QStringLiteral("/ip")), 0);
    }

    // Enter in the password box while an attempt runs does not start a second one.
    void ikinciDenemeYok()
    {
        auto p = pencere();
        giris(*p, QStringLiteral("BAYI1"), QStringLiteral("SIFRE1"));
        // A second Enter and a direct Button1Click during the running attempt must both be
        // ignored.
        QTest::keyClick(p->sifre(), Qt::Key_Return);
        p->Button1Click();
        QTRY_VERIFY_WITH_TIMEOUT(!p->isVisible() && bitti(*p), Bekleme);
        // The hidden dialog still ends accepted from the one attempt.
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QCOMPARE(m_sunucu->sayi(QStringLiteral("GirisYap")), 1);
        QCOMPARE(m_http->hits(QStringLiteral("/ip")), 2); // the look-up, then the record's own
    }

    // Saves an image of the window, filled from settings, under PARVELA_TEST_BUILD_DIR or the temp
    // folder.
    void ekranGoruntusu()
    {
        ayarYaz("[kullanici]\nisim=BAYI1\nsifre=SIFRE1\nhatırla=1\n");
        auto p = pencere();
        // Waiting for exposure ensures grab captures painted content.
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(klasor));
        const QPixmap resim = p->grab();
        QVERIFY(!resim.isNull());
        QVERIFY(resim.save(klasor + QStringLiteral("/login.png")));
    }
};

// Builds the application object and runs each private slot as a test. The moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestGirisform)
#include "tst_girisform.moc"
