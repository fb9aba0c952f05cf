#include "HttpStub.h"
#include "SigninSunucusu.h"
#include "TestOrtami.h"

#include "downloads/IndirmeIlerlemesi.h"
#include "downloads/KurulumBaslatici.h"
#include "downloads/Tdosyaindir.h"
#include "remote/DSConnection.h"

#include <QAccessible>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <zlib.h>

namespace {
// The body as a server sends it under a Content-Encoding (windowBits 31: gzip, 15: zlib).
QByteArray sikistir(const QByteArray &duz, int pencereBitleri)
{
    z_stream z = {};
    deflateInit2(&z, 6, Z_DEFLATED, pencereBitleri, 8, Z_DEFAULT_STRATEGY);
    QByteArray cikti(int(deflateBound(&z, uLong(duz.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(duz.constData()));
    z.avail_in = uInt(duz.size());
    z.next_out = reinterpret_cast<Bytef *>(cikti.data());
    z.avail_out = uInt(cikti.size());
    deflate(&z, Z_FINISH);
    cikti.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return cikti;
}

QString ozetOf(const QByteArray &kurulum)
{
    return QString::fromLatin1(QCryptographicHash::hash(kurulum, QCryptographicHash::Sha256).toHex());
}
} // namespace

// The forced update against an HTTP stand-in of the update web server and the order server's
// digest of the installer.
class TestDosyaindir : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestOrtami> m_ortam;
    std::unique_ptr<HttpStub> m_http;
    std::unique_ptr<SigninSunucusu> m_sunucu;
    DSConnection m_bag;
    QStringList m_olaylar; // "baslat <program> <parameters>" and "cikis <code>", in order
    bool m_kurulumBaslar = true; // what starting the installer comes to

    QString hedef() const { return m_ortam->belgeler() + QStringLiteral("/ParvelaSetup.exe"); }

    void eskiDosya()
    {
        QVERIFY(QDir().mkpath(m_ortam->belgeler()));
        QFile f(hedef());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("eski kurulum");
    }

    // The update web server offers `kurulum`, and the order server vouches for it.
    void kurulumYayimla(const QByteArray &kurulum)
    {
        m_http->setRoute(QStringLiteral("/exe/ParvelaSetup.exe"), 200, kurulum);
        m_sunucu->setKurulumOzeti(ozetOf(kurulum));
    }

    std::unique_ptr<Tdosyaindir> pencere(int surum = 28)
    {
        return std::unique_ptr<Tdosyaindir>(Tdosyaindir::Yeni(nullptr, surum, m_bag));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_ortam = std::make_unique<TestOrtami>();
        m_http = std::make_unique<HttpStub>();
        m_sunucu = std::make_unique<SigninSunucusu>();
        m_bag.setParam(QStringLiteral("Port"), QString::number(m_sunucu->port()));
        m_bag.setTimeouts(2000, 5000);
        KurulumBaslaticisiKur([this](const QString &program, const QStringList &parametreler) {
            m_olaylar.append(QStringLiteral("baslat %1 %2").arg(program, parametreler.join(QLatin1Char(' '))));
            return m_kurulumBaslar;
        });
        platform::setEndProcessHook([this](int kod) {
            m_ortam->cikislar.append(kod);
            m_olaylar.append(QStringLiteral("cikis %1").arg(kod));
        });
    }

    void cleanupTestCase() { KurulumBaslaticisiKur({}); }

    void init()
    {
        qputenv("PARVELA_UPDATE_URL", m_http->baseUrl().toUtf8());
        m_ortam->temizle();
        m_olaylar.clear();
        m_kurulumBaslar = true;
        m_http->clearRoutes();
        m_http->resetHits();
        m_sunucu->setKurulumOzeti(std::nullopt);
        QFile::remove(hedef());
    }

    void cleanup() { QVERIFY(platform::Task::waitForAll()); }

    void metin_data()
    {
        QTest::addColumn<int>("surum");
        QTest::newRow("yeni sürüm") << 28;
        QTest::newRow("eski sürüm") << 26;
    }

    void metin()
    {
        QFETCH(int, surum);
        auto p = pencere(surum);
        QCOMPARE(p->windowTitle(), QStringLiteral("Dosya İndir"));
        QCOMPARE(p->sLabel1()->text(), QStringLiteral("Parvela Online Sipariş Programının\nYeni versiyonu "
                                                      "indirilecektir\nLütfen Bekleyiniz...!\nVersion: %1-27")
                                           .arg(surum));
        QVERIFY(!p->basladi());
        QCOMPARE(Tdosyaindir::kurulumAdresi().toString(), m_http->baseUrl() + QStringLiteral("/exe/ParvelaSetup.exe"));
    }

    // The installer is saved whole, started with "/silent", and only then the program ends.
    void basarili()
    {
        eskiDosya();
        QByteArray kurulum(300 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < kurulum.size(); ++i)
            kurulum[i] = char(i * 7 + 3);
        kurulumYayimla(kurulum);

        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        p->show();
        QVERIFY(p->basladi());
        QTRY_COMPARE(bitis.count(), 1);

        QFile f(hedef());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), kurulum);
        QVERIFY(f.permissions().testFlag(QFile::ExeOwner));
        QCOMPARE(m_olaylar, (QStringList{QStringLiteral("baslat %1 /silent").arg(hedef()), QStringLiteral("cikis 0")}));
        QVERIFY(m_ortam->mesajlar.isEmpty());
        QCOMPARE(p->ProgressBar1()->maximum(), kurulum.size());
        QCOMPARE(p->ProgressBar1()->value(), kurulum.size());
        QVERIFY(p->bilgi()->text().startsWith(QStringLiteral("Bilgi: %")));
        QVERIFY(p->bilgi()->text().endsWith(QStringLiteral(" Mb")));
        // A screen reader reads the figures, not only what the label is for.
        QAccessibleInterface *bilgi = QAccessible::queryAccessibleInterface(p->bilgi());
        QCOMPARE(bilgi->text(QAccessible::Name), p->bilgi()->text());
        QCOMPARE(bilgi->text(QAccessible::Description), QStringLiteral("İndirme bilgisi"));

        // A later activation starts nothing.
        p->show();
        QApplication::setActiveWindow(p.get());
        QTest::qWait(50);
        QCOMPARE(m_http->hits(QStringLiteral("/exe/ParvelaSetup.exe")), 1);
    }

    // The installer is asked for with the browser's headers and behind a redirect; the cookie
    // the redirect sets is not kept, so the second request goes without it.
    void istekBasliklariYonlendirmeVeCerezsiz()
    {
        m_http->setAnswerHeaders("Set-Cookie: oturum=abc123; Path=/\r\nLocation: /exe/gercek.exe\r\n");
        m_http->setRoute(QStringLiteral("/exe/ParvelaSetup.exe"), 302, {});
        m_http->setRoute(QStringLiteral("/exe/gercek.exe"), 200, QByteArray("kurulum"));
        m_sunucu->setKurulumOzeti(ozetOf("kurulum"));
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        p->show();
        QTRY_COMPARE(bitis.count(), 1);
        m_http->setAnswerHeaders({});

        QFile f(hedef());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kurulum"));
        const auto basliklar = m_http->lastHeaders(QStringLiteral("/exe/gercek.exe"));
        QCOMPARE(basliklar.value("accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"));
        QCOMPARE(basliklar.value("accept-encoding"), QByteArray("gzip, deflate"));
        QCOMPARE(basliklar.value("accept-language"), QByteArray("en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4"));
        QCOMPARE(basliklar.value("user-agent"),
                 QByteArray("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                            "Chrome/68.0.3440.106 Safari/537.36"));
        QVERIFY2(!basliklar.contains("cookie"), basliklar.value("cookie").constData());
    }

    // Asking with an encoding of our own, the body is decoded here: the file holds the installer,
    // never the compressed bytes; a broken stream is an error, not a saved file.
    void sikistirilmisCevap_data()
    {
        QTest::addColumn<QByteArray>("kodlama");
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<bool>("kaydedilir");
        const QByteArray kurulum = QByteArray("MZ kurulum ").repeated(5000);
        QTest::newRow("gzip") << QByteArray("gzip") << sikistir(kurulum, 31) << true;
        QTest::newRow("deflate") << QByteArray("deflate") << sikistir(kurulum, 15) << true;
        QTest::newRow("bozuk gzip") << QByteArray("gzip") << sikistir(kurulum, 31).left(100) << false;
        QTest::newRow("bilinmeyen") << QByteArray("compress") << kurulum << false;
    }
    void sikistirilmisCevap()
    {
        QFETCH(QByteArray, kodlama);
        QFETCH(QByteArray, govde);
        QFETCH(bool, kaydedilir);
        m_http->setAnswerHeaders("Content-Encoding: " + kodlama + "\r\n");
        m_http->setRoute(QStringLiteral("/exe/ParvelaSetup.exe"), 200, govde);
        m_sunucu->setKurulumOzeti(ozetOf(QByteArray("MZ kurulum ").repeated(5000)));
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        p->show();
        QTRY_COMPARE(bitis.count(), 1);
        m_http->setAnswerHeaders({});
        QCOMPARE(QFile::exists(hedef()), kaydedilir);
        if (kaydedilir) {
            QFile f(hedef());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("MZ kurulum ").repeated(5000));
        } else {
            QCOMPARE(m_ortam->mesajlar.size(), 1);
            QCOMPARE(m_ortam->mesajlar.at(0).first, mesaj::Hata);
        }
    }

    void hatalar_data()
    {
        QTest::addColumn<int>("durum"); // 0: no server at all
        QTest::addColumn<QByteArray>("govde");
        QTest::newRow("HTTP 404") << 404 << QByteArray("<html>bulunamadı</html>");
        QTest::newRow("HTTP 500") << 500 << QByteArray();
        QTest::newRow("boş gövde") << 200 << QByteArray();
        QTest::newRow("sunucu yok") << 0 << QByteArray();
    }

    // An error page or an empty answer is never saved or started: the error dialog, then the end.
    void hatalar()
    {
        QFETCH(int, durum);
        QFETCH(QByteArray, govde);
        eskiDosya();
        m_sunucu->setKurulumOzeti(ozetOf(govde));
        if (durum == 0) {
            QTcpServer kapali; // a port that was free a moment ago and is closed again
            QVERIFY(kapali.listen(QHostAddress::LocalHost, 0));
            const quint16 port = kapali.serverPort();
            kapali.close();
            qputenv("PARVELA_UPDATE_URL", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
        } else {
            m_http->setRoute(QStringLiteral("/exe/ParvelaSetup.exe"), durum, govde);
        }
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        p->show();
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, 20000);

        QCOMPARE(m_ortam->mesajlar.size(), 1);
        QCOMPARE(m_ortam->mesajlar.at(0).first, mesaj::Hata);
        QVERIFY2(m_ortam->mesajlar.at(0).second.startsWith(QStringLiteral("Hata Oluştu !\nHata: ")),
                 qPrintable(m_ortam->mesajlar.at(0).second));
        QVERIFY(m_ortam->mesajlar.at(0).second.size() > QStringLiteral("Hata Oluştu !\nHata: ").size());
        QCOMPARE(m_olaylar, QStringList{QStringLiteral("cikis 0")});
        QVERIFY(!QFile::exists(hedef()));
    }

    // An installer that does not start is reported, not passed over: the dealer reads which file
    // it was, and the program ends as after a failed download, without claiming success.
    void kurulumBaslamazsaSoyler()
    {
        m_kurulumBaslar = false;
        kurulumYayimla("kurulum");
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        p->show();
        QTRY_COMPARE(bitis.count(), 1);
        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Rejected));
        QCOMPARE(m_ortam->mesajlar.size(), 1);
        QCOMPARE(m_ortam->mesajlar.at(0).first, mesaj::Hata);
        QCOMPARE(m_ortam->mesajlar.at(0).second,
                 QStringLiteral("Hata Oluştu !\nHata: Kurulum programı başlatılamadı: ") + hedef());
        QCOMPARE(m_olaylar, (QStringList{QStringLiteral("baslat %1 /silent").arg(hedef()), QStringLiteral("cikis 0")}));
    }

    void dogrulanamayanKurulum_data()
    {
        QTest::addColumn<bool>("ozetVar"); // false: the digest call fails on the server
        QTest::addColumn<QString>("ozet");
        QTest::addColumn<int>("indirme"); // requests for the installer
        QTest::addColumn<QString>("neden");
        const QString degismis = QStringLiteral("İndirilen kurulum dosyası doğrulanamadı; dosya değiştirilmiş olabilir.");
        const QString ozetsiz = QStringLiteral("Kurulum dosyası doğrulanamadı; sunucudan dosyanın özeti alınamadı.");
        QTest::newRow("başka dosya") << true << ozetOf("asıl kurulum") << 1 << degismis;
        QTest::newRow("bir baytı değişmiş") << true << ozetOf("kurulun") << 1 << degismis;
        QTest::newRow("özet çağrısı hata verir") << false << QString() << 0 << ozetsiz;
        QTest::newRow("özet değil") << true << QStringLiteral("kurulum") << 0 << ozetsiz;
        QTest::newRow("boş özet") << true << QString() << 0 << ozetsiz;
    }

    // What the order server does not vouch for is neither saved nor started: anyone between
    // the dealer and the update web server could have sent it. The dealer reads why, and the
    // program ends as after a failed download.
    void dogrulanamayanKurulum()
    {
        QFETCH(bool, ozetVar);
        QFETCH(QString, ozet);
        QFETCH(int, indirme);
        QFETCH(QString, neden);
        eskiDosya();
        m_http->setRoute(QStringLiteral("/exe/ParvelaSetup.exe"), 200, QByteArray("kurulum"));
        m_sunucu->setKurulumOzeti(ozetVar ? std::optional<QString>(ozet) : std::nullopt);
        auto p = pencere();
        QSignalSpy bitis(p.get(), &QDialog::finished);
        p->show();
        QTRY_COMPARE_WITH_TIMEOUT(bitis.count(), 1, 20000);

        QCOMPARE(bitis.at(0).at(0).toInt(), int(QDialog::Rejected));
        QCOMPARE(m_ortam->mesajlar.size(), 1);
        QCOMPARE(m_ortam->mesajlar.at(0).first, mesaj::Hata);
        QCOMPARE(m_ortam->mesajlar.at(0).second, QStringLiteral("Hata Oluştu !\nHata: ") + neden);
        QCOMPARE(m_olaylar, QStringList{QStringLiteral("cikis 0")});
        QVERIFY(!QFile::exists(hedef()));
        QCOMPARE(m_http->hits(QStringLiteral("/exe/ParvelaSetup.exe")), indirme);
    }

    // While the installer is on its way the update cannot be skipped.
    void indirilirkenKapanmaz()
    {
        m_http->setRoute(QStringLiteral("/exe/ParvelaSetup.exe"), -1, {});
        m_sunucu->setKurulumOzeti(ozetOf("kurulum"));
        auto p = pencere();
        p->show();
        QTRY_COMPARE(m_http->hits(QStringLiteral("/exe/ParvelaSetup.exe")), 1);
        QTest::keyClick(p.get(), Qt::Key_Escape);
        p->close();
        QVERIFY(p->isVisible());
        QVERIFY(m_olaylar.isEmpty());
    }

    // A file that cannot be written starts nothing; the window may then be closed and the
    // login goes on.
    void yazilamayanDosya()
    {
        QVERIFY(QDir(m_ortam->belgeler()).removeRecursively());
        QFile engel(m_ortam->belgeler());
        QVERIFY(engel.open(QIODevice::WriteOnly)); // a file where the documents folder should be
        engel.close();
        kurulumYayimla("kurulum");
        auto p = pencere();
        p->show();
        QTRY_COMPARE(m_ortam->mesajlar.size(), 1);
        QCOMPARE(m_ortam->mesajlar.at(0).first, mesaj::Hata);
        QVERIFY(m_olaylar.isEmpty());
        QVERIFY(p->isVisible());
        p->close();
        QVERIFY(!p->isVisible());
        QFile::remove(m_ortam->belgeler());
    }

    void ilerlemeMetni_data()
    {
        QTest::addColumn<QLocale>("yerel");
        QTest::addColumn<qint64>("okunan");
        QTest::addColumn<qint64>("toplam");
        QTest::addColumn<QString>("metin");
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        QTest::newRow("ondalık virgül") << tr << qint64(1310720) << qint64(2621440)
                                        << "Bilgi: %50,00  İndirilen: 1,25/2,50 Mb";
        QTest::newRow("ondalık nokta") << QLocale(QLocale::English, QLocale::UnitedStates) << qint64(1310720)
                                       << qint64(2621440) << "Bilgi: %50.00  İndirilen: 1.25/2.50 Mb";
        QTest::newRow("basamak ayracı yok") << tr << qint64(1610612736) << qint64(2147483648LL)
                                            << "Bilgi: %75,00  İndirilen: 1536,00/2048,00 Mb";
        QTest::newRow("başlangıç") << tr << qint64(0) << qint64(1000) << "Bilgi: %0,00  İndirilen: 0,00/0,00 Mb";
    }

    void ilerlemeMetni()
    {
        QFETCH(QLocale, yerel);
        QFETCH(qint64, okunan);
        QFETCH(qint64, toplam);
        QTEST(IndirmeIlerlemeMetni(okunan, toplam, yerel), "metin");
    }
};

QTEST_MAIN(TestDosyaindir)
#include "tst_dosyaindir.moc"
