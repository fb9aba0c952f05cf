/*
 * Drives StokSayfasi against a WireFixtureServer in which the StokAraKorven search is rewrapped to
 * count arriving calls and sleep for a chosen time before the original handler answers.
 * initTestCase builds that server, points m_bagc at its port and installs a message responder that
 * collects shown texts into m_mesajlar, which init clears before each test. Each test builds a
 * page in a fresh window with pencere, searches with ara or yavasAramaBaslat, and checks the grid,
 * the title signal, the search box and the messages. The race cases overlap a held-back search
 * with a new search, a clear or a customer switch, repeated tekrar times.
 */
#include "AramaKutusu.h"
#include "StokSayfasi.h"
#include "ProtocolServer.h"
#include "ServerCall.h"
#include "WireFixtureServer.h"
#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

// The stock tab against a protocol server whose search answers as many rows as the text says.
class TestStokSayfasi : public QObject
{
    Q_OBJECT

    std::unique_ptr<WireFixtureServer> m_fixture;
    // Its port is set in initTestCase; every page except the one in baglantiYoksaListeBosalir
    // talks through it.
    DSConnection m_bagc;
    TSonucBilgisi m_sbilgi;
    // Each text the page would have shown as a message, in order; an empty list means the page
    // raised no message.
    QStringList m_mesajlar;
    // The search answer waits this long (read when the call arrives), so a test can have a
    // search still on its way while the user goes on.
    std::atomic<int> m_gecikmeMs{0};
    // Incremented by the wrapped handler when a search reaches the server; yavasAramaBaslat
    // compares it against its value before the call.
    std::atomic<int> m_gelenAramalar{0};

    // How many times the race cases run; a sanitizer build raises it.
    static int tekrar() { return qEnvironmentVariableIntValue("PARVELA_YARIS_TEKRAR") > 0 ? qEnvironmentVariableIntValue("PARVELA_YARIS_TEKRAR") : 1; }

    // Starts a search whose answer is held back and waits until the server has it.
    void yavasAramaBaslat(StokSayfasi &sayfa, const QString &metin)
    {
        // Taken before the search starts, so a call that arrived earlier is not mistaken for this
        // one.
        const int once = m_gelenAramalar;
        m_gecikmeMs = 400;
        sayfa.araedit()->setText(metin);
        sayfa.ara();
        QTRY_VERIFY(m_gelenAramalar > once);
        // Resetting is safe only here: the handler has already read the 400 ms for this call, so
        // this search still sleeps while the next ones answer at once.
        m_gecikmeMs = 0;
    }

    // The page is created as a child of the returned widget, which owns it; the raw pointer
    // written to *sayfa stays valid only while that widget lives.
    std::unique_ptr<QWidget> pencere(int genislik, StokSayfasi **sayfa, const DSConnection &bagc)
    {
        auto p = std::make_unique<QWidget>();
        *sayfa = new StokSayfasi(bagc, m_sbilgi, p.get());
        QList<QString> captions;
        p->resize(genislik, 700);
        (*sayfa)->resize(genislik, 700);
        p->show();
        return p;
    }

    static void ara(StokSayfasi &sayfa, const QString &metin)
    {
        // The spy is made before the search starts, so a finish emitted during ara() is still
        // caught; the wait gives up after 20 seconds.
        QSignalSpy bitti(&sayfa, &StokSayfasi::aramaBitti);
        sayfa.araedit()->setText(metin);
        sayfa.ara();
        QVERIFY(bitti.wait(20000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<WireFixtureServer>([this](MethodRegistry &registry, WireFixtureState &) {
            const MethodSpec *spec = registry.find(QStringLiteral("TServerMethods1.StokAraKorven"));
            const auto asil = spec->handler;
            QList<ParamSpec> girdiler = spec->params;
            girdiler.removeLast(); // the registry appends the result again
            // The wrapper takes the same inputs minus the trailing result and answers a result
            // set, so the page's call looks as before.
            registry.add(QStringLiteral("StokAraKorven"), girdiler, ValueType::ResultSet, [this, asil](ServerCall &c) {
                // The delay is read before the counter rises, so once a test sees the counter
                // grow, the delay it set has already been taken for that call.
                const int gecikme = m_gecikmeMs;
                ++m_gelenAramalar;
                std::this_thread::sleep_for(std::chrono::milliseconds(gecikme));
                asil(c);
            });
        });
        m_bagc.setParam(QStringLiteral("Port"), QString::number(m_fixture->port()));
        // Answering SonucTamam stands for the user pressing OK, so no message box waits for input
        // during a test.
        MesajYanitlayiciKur([this](int, const QString &metin, int, int) {
            m_mesajlar.append(metin);
            return mesaj::SonucTamam;
        });
    }
    void init() { m_mesajlar.clear(); }

    void turkceHarflerBuyukHarfeCevrilir()
    {
        AramaKutusu kutu;
        for (const QString &harf : {QStringLiteral("ç"), QStringLiteral("ğ"), QStringLiteral("ı"), QStringLiteral("ş"),
                                    QStringLiteral("a")}) {
            QKeyEvent basis(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, harf);
            QApplication::sendEvent(&kutu, &basis);
        }
        // Each Turkish letter comes out as its plain upper-case Latin letter: ç, ğ, ı, ş, a give
        // "CGISA".
        QCOMPARE(kutu.text(), QStringLiteral("CGISA"));
    }

    void kisaMetinAramaBitenceKutuyuKilitler_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QString>("gonderilen");
        QTest::addColumn<bool>("kilitli");
        QTest::newRow("two characters") << "ab" << "AB" << true;
        QTest::newRow("three characters") << "abc" << "ABC" << false;
        // "ab  " counts as short although it has four characters, and its blanks reach the server
        // unchanged.
        QTest::newRow("trailing blanks are sent") << "ab  " << "AB  " << true;
    }
    void kisaMetinAramaBitenceKutuyuKilitler()
    {
        QFETCH(QString, yazilan);
        QFETCH(QString, gonderilen);
        QFETCH(bool, kilitli);
        StokSayfasi *sayfa = nullptr;
        auto p = pencere(1300, &sayfa, m_bagc);
        QSignalSpy bitti(sayfa, &StokSayfasi::aramaBitti);
        sayfa->araedit()->setFocus();
        QTest::keyClicks(sayfa->araedit(), yazilan);
        QTest::keyClick(sayfa->araedit(), Qt::Key_Return);
        // Checked right after Return, while the search is still on its way, to see the box locked
        // for short texts only.
        QCOMPARE(sayfa->araedit()->isEnabled(), !kilitli);
        QVERIFY(bitti.wait(20000));
        QVERIFY(sayfa->araedit()->isEnabled());
        QCOMPARE(m_fixture->state().lastSearchText, gonderilen);
    }

    void satirSayisiBasligaYazilir()
    {
        StokSayfasi *sayfa = nullptr;
        auto p = pencere(1300, &sayfa, m_bagc);
        QSignalSpy baslik(sayfa, &StokSayfasi::baslikDegisti);
        // The fixture answers as many rows as the text says, so "37" gives 37 rows and the title
        // "37=Stok Listesi".
        ara(*sayfa, QStringLiteral("37"));
        QCOMPARE(baslik.last().at(0).toString(), QStringLiteral("37=Stok Listesi"));
        QCOMPARE(sayfa->grid()->rowCount(), 37);
        QVERIFY(m_mesajlar.isEmpty());
        // Clearing empties the grid and the search box and takes the row count out of the title.
        sayfa->SpeedButton1Click();
        QCOMPARE(baslik.last().at(0).toString(), QStringLiteral("Stok Listesi"));
        QCOMPARE(sayfa->grid()->rowCount(), 0);
        QVERIFY(sayfa->araedit()->text().isEmpty());
    }

    // A search while one runs replaces it: the older answer, arriving last, is never shown.
    void yeniAramaEskisininYerineGecer()
    {
        for (int i = 0; i < tekrar(); ++i) {
            StokSayfasi *sayfa = nullptr;
            auto p = pencere(1300, &sayfa, m_bagc);
            QSignalSpy bitti(sayfa, &StokSayfasi::aramaBitti);
            yavasAramaBaslat(*sayfa, QStringLiteral("009"));
            // The second search starts while the first one's answer is still held back for 400 ms.
            sayfa->araedit()->setText(QStringLiteral("004"));
            sayfa->ara();
            QVERIFY(bitti.wait(20000));
            // Waiting for every task lets the older answer arrive, so the checks below would see
            // it if it had been shown.
            QVERIFY(platform::Task::waitForAll());
            // Only one finish is reported: the replaced search never signals.
            QCOMPARE(bitti.count(), 1);
            // Four rows from "004", not nine from "009", even though the "009" answer came last.
            QCOMPARE(sayfa->stok().rowCount(), 4);
            QCOMPARE(sayfa->grid()->rowCount(), 4);
            QVERIFY(sayfa->grid()->isAttached());
            QVERIFY(m_mesajlar.isEmpty());
        }
    }

    // "Temizle" and a customer switch while a search loads: the list is emptied at once and
    // the answer that arrives afterwards (the old text, the old customer's prices) is dropped.
    void yuklenirkenBosaltmaGelenCevabiAtar_data()
    {
        QTest::addColumn<bool>("cariDegisir");
        QTest::addColumn<QString>("baslik");
        QTest::newRow("Temizle") << false << QStringLiteral("Stok Listesi");
        QTest::newRow("Başka Cari Seç") << true << QStringLiteral("0=Stok Listesi");
    }
    void yuklenirkenBosaltmaGelenCevabiAtar()
    {
        QFETCH(bool, cariDegisir);
        QFETCH(QString, baslik);
        for (int i = 0; i < tekrar(); ++i) {
            StokSayfasi *sayfa = nullptr;
            auto p = pencere(1300, &sayfa, m_bagc);
            // A finished search first, so there is a list and a title for the clear or switch to
            // replace.
            ara(*sayfa, QStringLiteral("006"));
            QSignalSpy basliklar(sayfa, &StokSayfasi::baslikDegisti);
            yavasAramaBaslat(*sayfa, QStringLiteral("009"));
            if (cariDegisir)
                sayfa->cariDegisti();
            else
                QTest::mouseClick(sayfa->temizleTusu(), Qt::LeftButton);
            // Checked before any waiting: the list is empty at once, not when the old answer
            // arrives.
            QCOMPARE(sayfa->stok().rowCount(), 0);
            QVERIFY(sayfa->grid()->isAttached());
            QVERIFY(platform::Task::waitForAll());
            QCOMPARE(sayfa->stok().rowCount(), 0);
            // After the held-back answer has come in, the grid is still empty, so that answer was
            // dropped.
            QCOMPARE(sayfa->grid()->rowCount(), 0);
            QCOMPARE(basliklar.last().at(0).toString(), baslik);
            QVERIFY(sayfa->araedit()->isEnabled());
            QVERIFY(m_mesajlar.isEmpty());
        }
    }

    // A type 4 user sees no campaign price, in the drawn price cell of narrow windows either.
    void fiyatBilgisindeTip4KampanyaGormez_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("kampanyaSatiri");
        QTest::newRow("dealer") << 0 << true;
        QTest::newRow("type 4") << 4 << false;
    }
    void fiyatBilgisindeTip4KampanyaGormez()
    {
        QFETCH(int, tip);
        QFETCH(bool, kampanyaSatiri);
        StokSayfasi *sayfa = nullptr;
        // A width of 1299 is used because the FIYATBILGISI column is shown only below 1300, as
        // genislikKurali checks.
        auto p = pencere(1299, &sayfa, m_bagc);
        sayfa->kullaniciTipiniUygula(tip);
        ara(*sayfa, QStringLiteral("60"));
        const MemTable &stok = sayfa->stok();
        const int kamp = stok.columnIndex(QStringLiteral("KAMPFIYAT"));
        int satir = 0;
        // Finds the first row with a positive campaign price; the test needs one to tell whether
        // that price is hidden.
        while (satir < stok.rowCount() && stok.real(satir, kamp) <= 0)
            ++satir;
        QVERIFY2(satir < stok.rowCount(), "the fixture has a campaign row");
        DataGrid *grid = sayfa->grid();
        QVERIFY(grid->isColumnVisible(QStringLiteral("FIYATBILGISI")));
        const QModelIndex hucre = grid->tableModel()->index(satir, grid->columnIndex(QStringLiteral("FIYATBILGISI")));
        const QString metin = hucre.data(Qt::DisplayRole).toString();
        QVERIFY2(metin.contains(QStringLiteral("Liste Fiyatı: ")), qPrintable(metin));
        QCOMPARE(metin.contains(QStringLiteral("Kampanyalı Fiyat:")), kampanyaSatiri);
    }

    void baglantiYoksaListeBosalir()
    {
        DSConnection kapali;
        kapali.setParam(QStringLiteral("Port"), QStringLiteral("1"));
        StokSayfasi *sayfa = nullptr;
        auto p = pencere(1300, &sayfa, kapali);
        // A row is put in beforehand so the test can see the failed search empty an old list.
        sayfa->stok().addColumn({QStringLiteral("KOD"), ValueType::Text, 10});
        sayfa->stok().open();
        sayfa->stok().appendRow({QStringLiteral("ESKI")});
        QSignalSpy baslik(sayfa, &StokSayfasi::baslikDegisti);
        ara(*sayfa, QStringLiteral("FREN"));
        // Exactly one message: the connection failure, with nothing else shown before or after it.
        QCOMPARE(m_mesajlar, QStringList{QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")});
        QCOMPARE(baslik.last().at(0).toString(), QStringLiteral("Stok Listesi"));
        QCOMPARE(sayfa->stok().rowCount(), 0);
        QVERIFY(sayfa->araedit()->isEnabled());
    }

    void genislikKurali_data()
    {
        QTest::addColumn<int>("genislik");
        QTest::addColumn<bool>("fiyatBilgisi");
        QTest::addColumn<int>("satir");
        QTest::newRow("1299") << 1299 << true << 100;
        // At 1299 the prices share one FIYATBILGISI column and rows are 100 tall; at 1300 each
        // price has its own column and rows are 60 tall.
        QTest::newRow("1300") << 1300 << false << 60;
    }
    void genislikKurali()
    {
        QFETCH(int, genislik);
        QFETCH(bool, fiyatBilgisi);
        QFETCH(int, satir);
        StokSayfasi *sayfa = nullptr;
        auto p = pencere(genislik, &sayfa, m_bagc);
        ara(*sayfa, QStringLiteral("5"));
        DataGrid *grid = sayfa->grid();
        QCOMPARE(grid->isColumnVisible(QStringLiteral("FIYATBILGISI")), fiyatBilgisi);
        // Each separate price column is shown exactly when the combined column is hidden.
        for (const char *f : {"LISTEFIYAT1", "KAMPFIYAT", "INDIRIM", "NETFIYAT", "KDVDAHIL"})
            QCOMPARE(grid->isColumnVisible(QLatin1String(f)), !fiyatBilgisi);
        QCOMPARE(grid->rowHeight(), satir);
        if (fiyatBilgisi) {
            const int s = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            // The combined column gives up the scroll bar's width, so with a 15-pixel bar it is
            // 135 wide.
            QCOMPARE(grid->columnWidth(QStringLiteral("FIYATBILGISI")), 150 - s);
        }
    }

    void cleanupTestCase()
    {
        // The collecting responder refers to this test object, so it is removed before the object
        // goes away.
        MesajYanitlayiciKur({});
        m_fixture->server().stop();
    }
};

QTEST_MAIN(TestStokSayfasi)
#include "tst_stoksayfasi.moc"
