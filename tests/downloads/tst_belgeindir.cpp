/*
 * Tests the Tbelgeindir window together with BelgeIlerlemeMetni and GuvenliBelgeAdi, against the
 * reference ServerFixture and a BetikliSunucu whose BelgeIndir2 answer each case scripts. The home
 * folder comes from TestOrtami. Acilanlar takes the desktop's file URL handler, so opening a saved
 * document only records its URL, and a beep hook collects the sounds played. init removes the
 * desktop folder and resets these records, so each case starts with an empty home, and cleanup
 * waits for every background task. basarisizIndir holds the checks shared by every download that
 * ends with an error on screen.
 */
#include "../signin/TestOrtami.h"
#include "MethodRegistry.h"
#include "ProtocolServer.h"
#include "ServerCall.h"
#include "ServerFixture.h"
#include "StoreDb.h"
#include "StoreStatement.h"
#include "Store.h"
#include "tests/server/TestTls.h"

#include "downloads/BelgeKaydi.h"
#include "downloads/IndirmeIlerlemesi.h"
#include "downloads/Tbelgeindir.h"
#include "platform/Beep.h"
#include "remote/DSConnection.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <mutex>

namespace {
// Title shown while downloading; %1 gets the description given to the window.
const QString IndirmeBasligi = QStringLiteral("Belge: %1\nİndiriliyor\nLütfen Bekleyiniz...!");
// Title shown once the file is saved; %1 gets the file name, not the description.
const QString IndirildiBasligi = QStringLiteral("Belge: %1\nMasaüstüne\nİndirildi");

// Saves a picture of the window into the screenshot folder under the build directory named by the
// environment variable.
void resimKaydet(QWidget *w, const QString &ad)
{
    const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(klasor);
    QVERIFY(w->grab().save(klasor + QLatin1Char('/') + ad));
}

// Bytes that differ from position to position, so a wrong order or a lost piece shows up: i = 0
// gives 7, i = 1 gives 38, and larger values wrap to char.
QByteArray icerik(int boy)
{
    QByteArray b(boy, Qt::Uninitialized);
    for (int i = 0; i < boy; ++i)
        b[i] = char(i * 31 + 7);
    return b;
}

// The whole text, as a pattern.
QRegularExpression tam(const QString &metin)
{
    // Escaped and anchored, so the whole text must equal metin; an empty metin matches only an
    // empty text.
    return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(metin)));
}

QString okunan(QWidget *w)
{
    // What a screen reader reads as the widget's name.
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// Records what the desktop was asked to open instead of opening it, and lets the test look at
// the window at that moment (it closes right after).
class Acilanlar : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> adresler;
    // Runs inside the handler, while the window is still on screen with its final title and the
    // file in place.
    std::function<void()> acilirken;
public Q_SLOTS:
    void ac(const QUrl &adres)
    {
        adresler.append(adres);
        if (acilirken)
            acilirken();
    }
};

// A protocol server whose BelgeIndir2 answers what the test sets: an announced size, a name
// and the bytes of the stream, which need not agree.
class BetikliSunucu
{
public:
    // BelgeIndir2 takes sirano and bilgi and gives out size and adi plus a stream; the sirano is
    // never read, so every call gets what belge() last set.
    BetikliSunucu()
    {
        m_kayit.add(QStringLiteral("BelgeIndir2"),
                    {inParam("sirano", ValueType::Int32), outParam("size", ValueType::Int64),
                     outParam("adi", ValueType::Text), inParam("bilgi", ValueType::Object)},
                    ValueType::Stream, [this](ServerCall &c) {
                        // Same mutex as belge(), so one answer never mixes a size from one setting
                        // with bytes from another.
                        std::lock_guard kilit(m_mutex);
                        ++cagrilar;
                        // Out slots 1 and 2 are size and adi in the parameter list above; slot 0
                        // is the sirano.
                        c.setOut(1, Value::int64(m_boy));
                        c.setOut(2, Value::text(m_adi));
                        // The stream is sent as set, whether or not its length matches the
                        // announced size.
                        c.setStream(m_icerik);
                    });
        m_sunucu = std::make_unique<ProtocolServer>(m_kayit);
        // TLS is switched on before listening.
        m_sunucu->setTls(TestTls::server());
        // Port 0 gives a free port chosen at listen time, read back in baglanti().
        m_port = m_sunucu->listen(QStringLiteral("127.0.0.1"), 0);
    }
    ~BetikliSunucu() { m_sunucu->stop(); }

    void belge(qint64 boy, const QString &adi, const QByteArray &icerik)
    {
        std::lock_guard kilit(m_mutex);
        m_boy = boy;
        m_adi = adi;
        m_icerik = icerik;
    }

    // A new, unopened connection to this server on each call, so each window owns its own.
    std::unique_ptr<DSConnection> baglanti() const
    {
        auto bag = std::make_unique<DSConnection>();
        bag->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        bag->setParam(QStringLiteral("Port"), QString::number(m_port));
        return bag;
    }

    // Calls to BelgeIndir2 so far; atomic because the handler may increment it away from the test
    // thread. init sets it back to 0.
    std::atomic_int cagrilar = 0;

private:
    MethodRegistry m_kayit;
    std::unique_ptr<ProtocolServer> m_sunucu;
    quint16 m_port = 0;
    std::mutex m_mutex;
    qint64 m_boy = 0;
    QString m_adi;
    QByteArray m_icerik;
};
} // namespace

// The document download window against the reference server and a scripted protocol server.
class TestBelgeindir : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestOrtami> m_ortam;
    // The reference server with its dosya table, for the cases that need real documents and real
    // server errors.
    std::unique_ptr<ServerFixture> m_sunucu;
    // Made once in initTestCase; cases set its answer with belge().
    std::unique_ptr<BetikliSunucu> m_betikli;
    // Opened and closed once in initTestCase; windows get clones of it.
    std::unique_ptr<DSConnection> m_bag;
    // Login result passed to every window made here.
    TSonucBilgisi m_bayi;
    Acilanlar m_acilanlar;
    // Sounds played, in order, through the hook set in initTestCase.
    QList<platform::BeepKind> m_sesler;

    // The desktop folder under the temporary home; init removes it before each case.
    QString masaustu() const { return m_ortam->ev() + QStringLiteral("/Desktop"); }

    // Adds a document and returns its sirano, taken from the last insert id, for a window to ask
    // for.
    int belgeEkle(const QString &aciklama, const QString &adi, const QByteArray &veri)
    {
        m_sunucu->db()
            .prepare("INSERT INTO dosya (aciklama, dosyaadi, icerik, tarih) VALUES (?, ?, ?, 0)")
            .bind(1, aciklama)
            .bind(2, adi)
            .bindBlob(3, veri)
            .run();
        return int(m_sunucu->db().lastInsertId());
    }

    std::unique_ptr<Tbelgeindir> pencere(int sirano, const QString &aciklama, std::unique_ptr<DSConnection> bag)
    {
        // The window is made first and given its connection afterwards, taking ownership of it.
        std::unique_ptr<Tbelgeindir> p(Tbelgeindir::Yeni(nullptr, sirano, aciklama, m_bayi));
        p->setBag(std::move(bag));
        return p;
    }

    // Every file under the temporary home, relative to it.
    QStringList evdekiDosyalar() const
    {
        QStringList dosyalar;
        // Hidden and system files are listed too, in every subfolder, so a leftover temporary file
        // cannot escape the check; the list is sorted for a stable comparison.
        QDirIterator it(m_ortam->ev(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            dosyalar.append(QDir(m_ortam->ev()).relativeFilePath(it.next()));
        dosyalar.sort();
        return dosyalar;
    }

    // Runs a download that ends with an error on screen and checks what every failure shares:
    // nothing saved or opened, "Kapat" offered and working from the keyboard.
    void basarisizIndir(std::unique_ptr<Tbelgeindir> p, const QRegularExpression &beklenen, const QString &resim = {})
    {
        p->show();
        // indirildi turns true when the download ends, failed or not, so it is polled for up to 20
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(p->indirildi(), 20000);
        QVERIFY2(beklenen.match(p->bilgi()->text()).hasMatch(), qPrintable(p->bilgi()->text()));
        // The error line is read by a screen reader exactly as shown.
        QCOMPARE(okunan(p->bilgi()), p->bilgi()->text());
        QVERIFY(p->isVisible());
        QVERIFY(p->Panel1()->isVisible());
        // The focus is on Button1, so the keyboard can close the window at once.
        QCOMPARE(QApplication::focusWidget(), p->Button1());
        QVERIFY(evdekiDosyalar().isEmpty());
        QVERIFY(m_acilanlar.adresler.isEmpty());
        if (!resim.isEmpty())
            resimKaydet(p.get(), resim);
        QSignalSpy bitti(p.get(), &QDialog::finished);
        // Space on the focused button closes the window with Accepted, which finished reports
        // once.
        QTest::keyClick(p->Button1(), Qt::Key_Space);
        QCOMPARE(bitti.count(), 1);
        QCOMPARE(bitti.first().first().toInt(), int(QDialog::Accepted));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        m_ortam = std::make_unique<TestOrtami>();
        // The Turkish locale gives the decimal comma in the progress texts, e.g. "1,50".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_sunucu = std::make_unique<ServerFixture>(20, 4);
        m_betikli = std::make_unique<BetikliSunucu>();
        m_bag = m_sunucu->connect(QStringLiteral("BAYI"));
        m_bag->close();
        m_bayi = m_sunucu->login(QStringLiteral("BAYI"));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_acilanlar, "ac");
        // Beeps are recorded instead of played; cleanupTestCase removes the hook.
        platform::setBeepHook([this](platform::BeepKind tur) { m_sesler.append(tur); });
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        platform::setBeepHook({});
    }

    void init()
    {
        // Every case starts as a fresh account: no desktop folder yet.
        QVERIFY(QDir(masaustu()).removeRecursively());
        m_ortam->temizle();
        m_acilanlar.adresler.clear();
        // A callback left from an earlier case would capture that case's dead locals.
        m_acilanlar.acilirken = {};
        m_sesler.clear();
        m_betikli->cagrilar = 0;
    }

    void cleanup() { QVERIFY(platform::Task::waitForAll()); }

    void ilerlemeMetni_data()
    {
        // Bytes received, announced size and the expected progress line.
        QTest::addColumn<qint64>("alinan");
        QTest::addColumn<qint64>("boy");
        QTest::addColumn<QString>("metin");
        // 1024 of 3000 bytes is 34.13 percent, shown as 34; 1024 bytes is under 0.005 MB, so both
        // amounts read 0,00.
        QTest::newRow("ilk parça") << qint64(1024) << qint64(3000) << QStringLiteral("Bilgi: %34  İndirilen: 0,00/0,00 Mb");
        // 2999 of 3000 is 99.97 percent, cut down to 99 rather than rounded to 100.
        QTest::newRow("aşağı yuvarlanır") << qint64(2999) << qint64(3000) << QStringLiteral("Bilgi: %99  İndirilen: 0,00/0,00 Mb");
        // 1536 KiB is 1,50 MB of 1024 * 1024 bytes; 3 MiB plus one byte still reads 3,00, and
        // 1572864 * 100 / 3145729 is 49.99, shown as 49.
        QTest::newRow("megabaytlar") << qint64(1536 * 1024) << qint64(3 * 1024 * 1024 + 1)
                                     << QStringLiteral("Bilgi: %49  İndirilen: 1,50/3,00 Mb");
        // 1500 and 3000 MB are written without a thousands separator, though the locale would
        // group them.
        QTest::newRow("gruplamasız") << qint64(1500) * 1024 * 1024 << qint64(3000) * 1024 * 1024
                                     << QStringLiteral("Bilgi: %50  İndirilen: 1500,00/3000,00 Mb");
    }

    void ilerlemeMetni()
    {
        QFETCH(qint64, alinan);
        QFETCH(qint64, boy);
        QFETCH(QString, metin);
        QCOMPARE(BelgeIlerlemeMetni(alinan, boy), metin);
    }

    // Server names and what remains of them: only the part after the last slash or backslash, with
    // leading dots removed, e.g. "../../.bashrc" gives "bashrc" and "..profile" gives "profile". A
    // name with nothing usable left, a trailing separator or a NUL gives an empty name.
    void guvenliAd_data()
    {
        QTest::addColumn<QString>("sunucununAdi");
        QTest::addColumn<QString>("ad");
        QTest::newRow("düz") << QStringLiteral("Fiyat Listesi 2024.xlsx") << QStringLiteral("Fiyat Listesi 2024.xlsx");
        QTest::newRow("yukarı") << QStringLiteral("../../.bashrc") << QStringLiteral("bashrc");
        QTest::newRow("gizli") << QStringLiteral("..profile") << QStringLiteral("profile");
        QTest::newRow("mutlak") << QStringLiteral("/etc/passwd") << QStringLiteral("passwd");
        QTest::newRow("ters bölü") << QStringLiteral("a\\b") << QStringLiteral("b");
        QTest::newRow("ters bölüyle gizli") << QStringLiteral("C:\\Belgeler\\.bash_profile") << QStringLiteral("bash_profile");
        QTest::newRow("sürücü") << QStringLiteral("C:\\Belgeler\\katalog.pdf") << QStringLiteral("katalog.pdf");
        QTest::newRow("boş") << QString() << QString();
        QTest::newRow("nokta") << QStringLiteral(".") << QString();
        QTest::newRow("iki nokta") << QStringLiteral("..") << QString();
        QTest::newRow("yalnız noktalar") << QStringLiteral("a/...") << QString();
        QTest::newRow("sonda ayraç") << QStringLiteral("belgeler/") << QString();
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b.pdf") << QString();
    }

    void guvenliAd()
    {
        QFETCH(QString, sunucununAdi);
        QFETCH(QString, ad);
        QCOMPARE(GuvenliBelgeAdi(sunucununAdi), ad);
    }

    // A document arrives whole: saved on the desktop under the server's name (made when the
    // account has none yet), announced with the information sound, opened, and the window
    // closes. Progress is shown after every piece and read by screen readers as it changes.
    void indirir_data()
    {
        // Size of the document, whether an older file of that name is already there, and the first
        // and last progress lines.
        QTest::addColumn<int>("boy");
        QTest::addColumn<bool>("eskisiVar");
        QTest::addColumn<QString>("ilkIlerleme");
        QTest::addColumn<QString>("sonIlerleme");
        // 1024 bytes: the first read fills a piece, the second returns none and ends the copy.
        QTest::newRow("1024 bayt") << 1024 << false << QStringLiteral("Bilgi: %100  İndirilen: 0,00/0,00 Mb")
                                   << QStringLiteral("Bilgi: %100  İndirilen: 0,00/0,00 Mb");
        // With 1024-byte pieces, 3000 bytes first show 1024 of 3000, 34 percent, and end at 100.
        QTest::newRow("3000 bayt") << 3000 << false << QStringLiteral("Bilgi: %34  İndirilen: 0,00/0,00 Mb")
                                   << QStringLiteral("Bilgi: %100  İndirilen: 0,00/0,00 Mb");
        // 2 MiB plus 5 bytes is 2097157; the first line reads 0 percent and 0,00/2,00, and the
        // full size still shows as 2,00.
        QTest::newRow("eskisinin yerine") << 2 * 1024 * 1024 + 5 << true << QStringLiteral("Bilgi: %0  İndirilen: 0,00/2,00 Mb")
                                          << QStringLiteral("Bilgi: %100  İndirilen: 2,00/2,00 Mb");
    }

    void indirir()
    {
        QFETCH(int, boy);
        QFETCH(bool, eskisiVar);
        QFETCH(QString, ilkIlerleme);
        QFETCH(QString, sonIlerleme);
        const QByteArray veri = icerik(boy);
        const QString hedef = masaustu() + QStringLiteral("/fiyat listesi.pdf");
        if (eskisiVar) {
            // The test makes the desktop here only to hold the older file that the download must
            // replace.
            QVERIFY(QDir().mkpath(masaustu()));
            QFile eski(hedef);
            QVERIFY(eski.open(QIODevice::WriteOnly));
            eski.write("eski fiyat listesi");
        }
        const int sirano = belgeEkle(QStringLiteral("Güncel Fiyatlar"), QStringLiteral("fiyat listesi.pdf"), veri);
        // A clone, so the window owns its connection and m_bag stays for later cases.
        auto p = pencere(sirano, QStringLiteral("Güncel Fiyatlar"), m_bag->clone());
        QCOMPARE(p->windowTitle(), QStringLiteral("Dosya İndir"));

        QStringList ilerlemeler;
        // Every progress step is recorded, and each time the screen reader's name must already
        // match the new text.
        connect(p->ProgressBar1(), &QProgressBar::valueChanged, this, [&] {
            QCOMPARE(okunan(p->bilgi()), p->bilgi()->text());
            ilerlemeler.append(p->bilgi()->text());
            if (ilerlemeler.size() == 1 && qstrcmp(QTest::currentDataTag(), "3000 bayt") == 0)
                resimKaydet(p.get(), QStringLiteral("belgeindir-indiriliyor.png"));
        });
        QString acilirkenBaslik;
        // Records the title at the moment of opening and checks that the file is already on disk
        // by then.
        m_acilanlar.acilirken = [&] {
            acilirkenBaslik = p->sLabel1()->text();
            QVERIFY(QFile::exists(hedef));
            if (qstrcmp(QTest::currentDataTag(), "3000 bayt") == 0)
                resimKaydet(p.get(), QStringLiteral("belgeindir-indirildi.png"));
        };
        QSignalSpy bitti(p.get(), &QDialog::finished);
        p->show();
        // The window starts its download when shown, so the first title is set by then, and Panel1
        // with the close button is still hidden.
        QCOMPARE(p->sLabel1()->text(), IndirmeBasligi.arg(QStringLiteral("Güncel Fiyatlar")));
        QVERIFY(!p->Panel1()->isVisible());
        // The window closes by itself after opening the file; finished marks that end.
        QVERIFY(bitti.wait(20000));

        QVERIFY(!ilerlemeler.isEmpty());
        QCOMPARE(ilerlemeler.first(), ilkIlerleme);
        QCOMPARE(ilerlemeler.last(), sonIlerleme);
        // The bar ends full for every size.
        QCOMPARE(p->ProgressBar1()->value(), p->ProgressBar1()->maximum());
        QCOMPARE(acilirkenBaslik, IndirildiBasligi.arg(QStringLiteral("fiyat listesi.pdf")));
        QVERIFY(p->indirildi());
        // Exactly one sound, the information one, for a good download.
        QCOMPARE(m_sesler, QList<platform::BeepKind>{platform::BeepKind::Asterisk});
        QCOMPARE(m_acilanlar.adresler, QList<QUrl>{QUrl::fromLocalFile(hedef)});
        QFile kaydedilen(hedef);
        QVERIFY(kaydedilen.open(QIODevice::ReadOnly));
        QCOMPARE(kaydedilen.readAll(), veri);
        // Only the document itself: no temporary file left beside it.
        QCOMPARE(evdekiDosyalar(), QStringList{QStringLiteral("Desktop/fiyat listesi.pdf")});
    }

    // Size 0, fewer or more bytes than announced, an unknown document: the reason in the
    // progress line, nothing saved, "Kapat" shown.
    void basarisiz_data()
    {
        // Announced size, bytes actually streamed and the exact error line expected; size 0
        // expects an empty line.
        QTest::addColumn<qint64>("boy");
        QTest::addColumn<int>("gelen");
        QTest::addColumn<QString>("metin");
        QTest::newRow("boyu 0") << qint64(0) << 0 << QString();
        QTest::newRow("kısa akış") << qint64(3000) << 2000 << QStringLiteral("Belge İndirimede Hata");
        // 2048 is two whole 1024-byte pieces, so the shortness is found at the end of the stream
        // rather than in a part-filled piece.
        QTest::newRow("tam parçada kısa") << qint64(3000) << 2048 << QStringLiteral("Belge İndirimede Hata");
        // More bytes than announced fail as well.
        QTest::newRow("uzun akış") << qint64(1000) << 3000 << QStringLiteral("Belge İndirimede Hata");
    }

    void basarisiz()
    {
        QFETCH(qint64, boy);
        QFETCH(int, gelen);
        QFETCH(QString, metin);
        m_betikli->belge(boy, QStringLiteral("katalog.pdf"), icerik(gelen));
        auto p = pencere(7, QStringLiteral("Katalog"), m_betikli->baglanti());
        // Only the "kısa akış" row saves a screenshot.
        basarisizIndir(std::move(p), tam(metin), qstrcmp(QTest::currentDataTag(), "kısa akış") == 0
                                                ? QStringLiteral("belgeindir-hata.png")
                                                : QString());
        // One download, one server call.
        QCOMPARE(m_betikli->cagrilar.load(), 1);
    }

    void sunucuHatasiGosterilir()
    {
        // No document has sirano 987654, so the reference server answers with its own error.
        auto p = pencere(987654, QStringLiteral("Kaldırılmış Belge"), m_bag->clone());
        // The class name is the server's.
        basarisizIndir(std::move(p), QRegularExpression(QStringLiteral("^Hata: E\\w+: Belge bulunamadı \\(987654\\)$")));
    }

    // Whatever name the server gives, the file is written on the desktop and nowhere else; a
    // name with nothing usable left is refused with the error line.
    void sunucununAdinaGuvenilmez_data()
    {
        // Name the scripted server gives and the file expected on the desktop; empty when the name
        // must be refused.
        QTest::addColumn<QString>("adi");
        QTest::addColumn<QString>("kaydedilen");
        QTest::newRow("yukarı") << QStringLiteral("../../.bashrc") << QStringLiteral("bashrc");
        QTest::newRow("mutlak") << QStringLiteral("/etc/passwd") << QStringLiteral("passwd");
        QTest::newRow("ters bölü") << QStringLiteral("a\\b") << QStringLiteral("b");
        QTest::newRow("yalnız noktalar") << QStringLiteral("...") << QString();
        QTest::newRow("boş") << QString() << QString();
        QTest::newRow("iki nokta") << QStringLiteral("..") << QString();
        QTest::newRow("NUL") << QStringLiteral("../x") + QChar(0) + QStringLiteral("y") << QString();
    }

    void sunucununAdinaGuvenilmez()
    {
        QFETCH(QString, adi);
        QFETCH(QString, kaydedilen);
        const QByteArray veri = icerik(1500);
        m_betikli->belge(veri.size(), adi, veri);
        auto p = pencere(3, QStringLiteral("Belge"), m_betikli->baglanti());
        if (kaydedilen.isEmpty()) {
            // A NUL in the name is shown as '?' in the error line.
            const QString gosterilen = QString(adi).replace(QChar(0), QLatin1Char('?'));
            basarisizIndir(std::move(p), tam(QStringLiteral("Hata: EBelgeHatasi: Geçersiz belge adı: \"%1\"").arg(gosterilen)));
            return;
        }
        QSignalSpy bitti(p.get(), &QDialog::finished);
        p->show();
        QVERIFY(bitti.wait(20000));
        // Whatever the name, the one file written lies directly under Desktop.
        QCOMPARE(evdekiDosyalar(), QStringList{QStringLiteral("Desktop/") + kaydedilen});
        QCOMPARE(m_acilanlar.adresler, QList<QUrl>{QUrl::fromLocalFile(masaustu() + QLatin1Char('/') + kaydedilen)});
    }

    // A stream cut short, or a file that cannot be put in place (a folder of that name): the
    // reason shown, what was there before left as it was, no temporary file behind.
    void oncekiDosyaKorunur_data()
    {
        // Whether a folder takes the target's name, the bytes sent against an announced 1500, and
        // a pattern the error line must match.
        QTest::addColumn<bool>("klasor");
        QTest::addColumn<int>("gelen");
        QTest::addColumn<QString>("metin");
        QTest::newRow("kısa akış") << false << 1000 << QStringLiteral("^Belge İndirimede Hata$");
        // The target name is a folder, so putting the file in place fails and the error names the
        // path.
        QTest::newRow("yazılamaz") << true << 1500 << QStringLiteral("^Hata: EBelgeHatasi: Dosya \\S+: .*/Desktop/katalog\\.pdf ");
    }

    void oncekiDosyaKorunur()
    {
        QFETCH(bool, klasor);
        QFETCH(int, gelen);
        QFETCH(QString, metin);
        const QString hedef = masaustu() + QStringLiteral("/katalog.pdf");
        // With klasor, the older content is a file inside a folder called katalog.pdf; otherwise
        // it is katalog.pdf itself.
        const QString oncekiDosya = klasor ? hedef + QStringLiteral("/içindeki.txt") : hedef;
        QVERIFY(QDir().mkpath(QFileInfo(oncekiDosya).absolutePath()));
        QFile onceki(oncekiDosya);
        QVERIFY(onceki.open(QIODevice::WriteOnly));
        onceki.write("eski katalog");
        onceki.close();
        m_betikli->belge(1500, QStringLiteral("katalog.pdf"), icerik(gelen));
        auto p = pencere(4, QStringLiteral("Katalog"), m_betikli->baglanti());
        p->show();
        QTRY_VERIFY_WITH_TIMEOUT(p->indirildi(), 20000);
        QVERIFY2(QRegularExpression(metin).match(p->bilgi()->text()).hasMatch(), qPrintable(p->bilgi()->text()));
        QVERIFY(p->Panel1()->isVisible());
        // Only the older file remains, under its own path, with nothing beside it.
        QCOMPARE(evdekiDosyalar(), QStringList{QDir(m_ortam->ev()).relativeFilePath(oncekiDosya)});
        QVERIFY(onceki.open(QIODevice::ReadOnly));
        // Its bytes are unchanged.
        QCOMPARE(onceki.readAll(), QByteArray("eski katalog"));
        QVERIFY(m_acilanlar.adresler.isEmpty());
    }

    // Activating the window again, after an error, does not download again.
    void tekrarEtkinlesmeIndirmez()
    {
        // Announced size 0 makes the first download fail at once.
        m_betikli->belge(0, QStringLiteral("katalog.pdf"), {});
        auto p = pencere(5, QStringLiteral("Katalog"), m_betikli->baglanti());
        p->show();
        QTRY_VERIFY_WITH_TIMEOUT(p->indirildi(), 20000);
        // Another window takes the activation and gives it back, and the window is hidden and
        // shown again; none of these may start a second call.
        QWidget baska;
        baska.show();
        QApplication::setActiveWindow(&baska);
        QApplication::setActiveWindow(p.get());
        p->hide();
        p->show();
        // Any download these steps had started would finish before the count is read.
        QVERIFY(platform::Task::waitForAll());
        QCOMPARE(m_betikli->cagrilar.load(), 1);
    }

    // Closed by its frame while the download runs: the window goes at once and is freed, the
    // download is given up on its own; no half file, nothing opened, no crash.
    void indirirkenKapatilir()
    {
        // 4 MiB, large enough that the download is still running when the window is closed just
        // after show().
        const QByteArray veri = icerik(4 * 1024 * 1024);
        m_betikli->belge(veri.size(), QStringLiteral("büyük.pdf"), veri);
        auto p = pencere(6, QStringLiteral("Büyük"), m_betikli->baglanti());
        QSignalSpy bitti(p.get(), &QDialog::finished);
        p->show();
        QVERIFY(p->indiriliyor());
        // close() returns true: closing is not refused while downloading, and finished carries
        // Rejected.
        QVERIFY(p->close());
        QCOMPARE(bitti.count(), 1);
        QCOMPARE(bitti.first().first().toInt(), int(QDialog::Rejected));
        // The window is freed while its download may still run; the download ends without it.
        p.reset();
        QVERIFY(platform::Task::waitForAll());
        const QStringList dosyalar = evdekiDosyalar();
        // The download may have finished before it noticed the close, so either no file or the
        // complete one is accepted, never a part.
        QVERIFY2(dosyalar.isEmpty() || dosyalar == QStringList{QStringLiteral("Desktop/büyük.pdf")}, qPrintable(dosyalar.join(',')));
        if (!dosyalar.isEmpty()) {
            QFile f(masaustu() + QStringLiteral("/büyük.pdf"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.size(), qint64(veri.size()));
        }
        // A document is never opened after a close, and no error is reported.
        QVERIFY(m_acilanlar.adresler.isEmpty());
        QVERIFY(m_ortam->hatalar.isEmpty());
    }

    // A server that cannot be reached: the error goes to the general error report and the
    // window can be closed.
    void baglantiAcilamaz()
    {
        auto bag = std::make_unique<DSConnection>();
        bag->setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        // Port 1 on loopback, where the test expects nothing to listen.
        bag->setParam(QStringLiteral("Port"), QStringLiteral("1"));
        auto p = pencere(1, QStringLiteral("Katalog"), std::move(bag));
        p->show();
        QTRY_VERIFY_WITH_TIMEOUT(p->indirildi(), 20000);
        QVERIFY(platform::Task::waitForAll());
        // Exactly one error goes to the general error report, and the window still offers its
        // close button.
        QCOMPARE(m_ortam->hatalar.size(), 1);
        QVERIFY(p->Panel1()->isVisible());
        QVERIFY(evdekiDosyalar().isEmpty());
    }

    void erisilebilirlik()
    {
        auto p = pencere(1, QStringLiteral("Katalog"), m_betikli->baglanti());
        // Fixed accessible names for the bar and the button; the title's name follows its text.
        QCOMPARE(okunan(p->ProgressBar1()), QStringLiteral("İndirme durumu"));
        QCOMPARE(okunan(p->Button1()), QStringLiteral("Kapat"));
        QCOMPARE(okunan(p->sLabel1()), p->sLabel1()->text());
        // The info line also carries a fixed description besides its changing name.
        QCOMPARE(QAccessible::queryAccessibleInterface(p->bilgi())->text(QAccessible::Description),
                 QStringLiteral("İndirme bilgisi"));
        // A name from the server is shown as it is, never read as markup.
        std::unique_ptr<Tbelgeindir> isaretli(Tbelgeindir::Yeni(nullptr, 1, QStringLiteral("<b>Kalın</b>"), m_bayi));
        // A description holding tags is shown as plain text.
        QCOMPARE(isaretli->sLabel1()->textFormat(), Qt::PlainText);
    }
};

// Expands to main(), which runs every private slot in turn.
QTEST_MAIN(TestBelgeindir)
#include "tst_belgeindir.moc"
