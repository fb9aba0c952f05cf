// The order detail, open balances and all-orders windows through their real widgets against
// the reference order server on loopback.

#include "MethodContext.h"
#include "ModaldaCalistir.h"
#include "OrderServerMethods.h"
#include "ProtocolServer.h"
#include "ServerCall.h"
#include "ServerFixture.h"
#include "TestTls.h"
#include "StoreDb.h"
#include "tests/signin/ModalBekleyici.h"
#include "tests/signin/TestOrtami.h"

#include "identity/AmountFormat.h"
#include "orders/DegerEtiketi.h"
#include "orders/SiparisAltPaneli.h"
#include "orders/SiparisAyrintisiAcici.h"
#include "orders/Tayrinti_siparis.h"
#include "orders/Tbakiyedegistir.h"
#include "orders/Tbakiyesiparisler.h"
#include "orders/Tfiyatdegistir.h"
#include "orders/Ttumsiparisler.h"
#include "remote/DSConnection.h"
#include "widgets/DataGrid.h"
#include "widgets/MemTableModel.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>

namespace {

// Time limit in milliseconds (30 s) for waiting on background tasks.
constexpr int Bekleme = 30000;

// Waits until every platform task has finished; QVERIFY inside a helper records the failure but
// only returns from the helper, so the calling test goes on with its next line.
void bekle()
{
    QVERIFY(platform::Task::waitForAll(Bekleme));
}

// Saves a PNG of the widget under "screenshots" in PARVELA_TEST_BUILD_DIR, or in the system temp
// directory when that variable is unset; mkpath also succeeds when the folder already exists.
void ekranGoruntusu(QWidget &pencere, const QString &ad)
{
    const QString klasor =
        qEnvironmentVariable("PARVELA_TEST_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(klasor));
    QVERIFY(pencere.grab().save(klasor + QLatin1Char('/') + ad + QStringLiteral(".png")));
}

// The text the grid shows in a row and column of its table.
QString hucre(const DataGrid &grid, int satir, const char *alan)
{
    // The column is looked up by field name, so the result is the formatted text, such as "1,00"
    // under the Turkish locale.
    return grid.tableModel()->displayText(satir, grid.columnIndex(QLatin1String(alan)));
}

// Linear scan returning the first row whose integer in the named column equals the value, or -1
// when none does; callers test the result with >= 0 before trusting it.
int satirBul(const MemTable &tablo, const char *alan, qint64 deger)
{
    const int kolon = tablo.columnIndex(QLatin1String(alan));
    for (int satir = 0; satir < tablo.rowCount(); ++satir) {
        if (tablo.integer(satir, kolon) == deger)
            return satir;
    }
    return -1;
}

// A port nothing listens on.
quint16 kapaliPort()
{
    // Listening on port 0 lets the system pick a free loopback port; the server closes when it
    // goes out of scope on return, so the number it reports has no listener.
    QTcpServer gecici;
    gecici.listen(QHostAddress::LocalHost);
    return gecici.serverPort();
}

// Runs the reading script on the workbook and returns its "rows" array; a run that takes over 60 s
// or exits non-zero gives an empty array, which then fails the row count check. As excelKaydet
// reads it, each row is an array of cells, and each cell an array whose first element is the value
// and whose second is the cell type ("n" for a number).
QJsonArray excelOku(const QString &yol)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_XLSX_SCRIPT), yol});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("rows")).toArray();
}

// The reference server's methods on a port of their own, where the three balance changes note
// the arguments after the login record before they run.
class KayitliSunucu
{
public:
    // One recorded call: the method name and its arguments after the login record. The defaulted
    // == lets QCOMPARE compare whole lists of calls.
    struct Cagri
    {
        QString yontem;
        QVariantList degerler;
        bool operator==(const Cagri &) const = default;
    };

    // Registers the reference methods, then wraps three of them. Each spec's last ParamSpec is
    // taken off and its type becomes the result type, so the rest are the inputs. The method is
    // re-added under the same name with a handler that notes inputs 1 and up, skipping input 0,
    // and then runs the original handler. The lambda holds its own copy of the spec, so the
    // original handler stays reachable. find() is dereferenced unchecked, so each of the three
    // names must be registered.
    explicit KayitliSunucu(Store &depo) : m_baglam{depo, {}}
    {
        registerOrderServerMethods(m_kayit, m_baglam);
        for (const char *ad : {"BakiyeDuzenle", "BakiyeDegistir", "BakiyeFiyatDegistir"}) {
            const MethodSpec asil = *m_kayit.find(QLatin1String(MethodRegistry::classPrefix) + QLatin1String(ad));
            QList<ParamSpec> girdiler = asil.params;
            const ValueType sonuc = girdiler.takeLast().type;
            m_kayit.add(asil.name, girdiler, sonuc, [this, asil, sayi = int(girdiler.size())](ServerCall &c) {
                QVariantList degerler;
                for (int i = 1; i < sayi; ++i)
                    degerler.append(deger(c.in(i)));
                {
                    // The lock keeps the list consistent between the server's handler and
                    // cagrilar() on the test thread.
                    std::lock_guard kilit(m_kilit);
                    m_cagrilar.append({asil.name, degerler});
                }
                asil.handler(c);
            });
        }
        m_sunucu = std::make_unique<ProtocolServer>(m_kayit);
        m_sunucu->setTls(TestTls::server());
        m_port = m_sunucu->listen(QStringLiteral("127.0.0.1"), 0);
    }

    // Stops the server before the registry and call list it uses are destroyed.
    ~KayitliSunucu() { m_sunucu->stop(); }

    quint16 port() const { return m_port; }

    // Returns the calls recorded so far and empties the list, so each call sees only what happened
    // since the previous one; init() uses this to drop leftovers.
    QList<Cagri> cagrilar()
    {
        std::lock_guard kilit(m_kilit);
        return std::exchange(m_cagrilar, {});
    }

private:
    // Int32 and Double keep their numeric types and everything else becomes text, so a recorded
    // call equals a QVariantList built from ints, doubles and strings.
    static QVariant deger(const Value &v)
    {
        switch (v.type()) {
        case ValueType::Int32:
            return v.toInt32();
        case ValueType::Double:
            return v.toDouble();
        default:
            return v.toText();
        }
    }

    // Built on the fixture's store, so the changes made through this server show in the checks
    // that read the database.
    MethodContext m_baglam;
    MethodRegistry m_kayit;
    std::unique_ptr<ProtocolServer> m_sunucu;
    quint16 m_port = 0;
    // Guards m_cagrilar.
    std::mutex m_kilit;
    QList<Cagri> m_cagrilar;
};

// What the changes send of a balance line: stock, basket line, order line.
QVariantList satirAnahtarlari(const MemTable &t, int satir)
{
    // The three keys in the order the change methods take them: STOK_STOKNO, SIRANO, STOKHAR_NO.
    // Tests append the quantities and the barcode to build the expected call.
    return {int(t.integer(satir, t.columnIndex(QStringLiteral("STOK_STOKNO")))),
            int(t.integer(satir, t.columnIndex(QStringLiteral("SIRANO")))),
            int(t.integer(satir, t.columnIndex(QStringLiteral("STOKHAR_NO"))))};
}

// Reads a real value from the named column of the row.
double satirSayisi(const MemTable &t, int satir, const char *alan)
{
    return t.real(satir, t.columnIndex(QLatin1String(alan)));
}

QString barkod(const MemTable &t, int satir)
{
    return t.text(satir, t.columnIndex(QStringLiteral("BARKOD")));
}

} // namespace

// One fixture and one recording server serve every test. The windows reach the recording server
// through m_bag, while the checks read the same data through the fixture's database.
class TestSiparisPencereleri : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestOrtami> m_ortam;
    // Owns the database and the reference server; its store also backs m_kayitli.
    std::unique_ptr<ServerFixture> m_sunucu;
    std::unique_ptr<KayitliSunucu> m_kayitli;
    DSConnection m_bag;
    // The dealer's sign-in record, taken once in initTestCase; its CARINO is the account every
    // test works on.
    TSonucBilgisi m_bayi;

    // Runs SQL that yields a single integer. Money is read as rounded cents, because only integers
    // come back.
    qint64 sayi(const QString &sql) { return m_sunucu->db().scalarInt(sql.toUtf8()); }
    void calistir(const QString &sql) { m_sunucu->db().exec(sql.toUtf8().constData()); }

    // A user's record, signed in on the windows' connection: representatives work for the
    // dealer's account (customer 1), the others for their own.
    TSonucBilgisi kayit(const QString &kullanici)
    {
        // Signs the user in on m_bag; types 1 and 2 are moved onto the dealer's account, so their
        // windows show the dealer's orders.
        TSonucBilgisi bilgi = m_sunucu->signIn(m_bag, kullanici);
        if (bilgi.MusteriTipi == 1 || bilgi.MusteriTipi == 2)
            bilgi.CARINO = m_bayi.CARINO;
        return bilgi;
    }

    // The balances window of the dealer's account as the main window opens it modally.
    std::unique_ptr<Tbakiyesiparisler> bakiyeler(TSonucBilgisi &bilgi)
    {
        // The window keeps pointers to the connection and to the record, so callers pass a local
        // copy that outlives it. KolonKurallari comes before the load, and the load finishes in
        // the background; callers wait with bekle().
        auto p = std::make_unique<Tbakiyesiparisler>();
        p->bagim = &m_bag;
        p->bilgi = &bilgi;
        p->KolonKurallari(bilgi.MusteriTipi, Tbakiyesiparisler::Acilis::Modal);
        p->BakiyeAlalim();
        p->Goster();
        p->show();
        return p;
    }

    qint64 acikSatirSayisi()
    {
        // Open lines of the dealer: order lines with a balance above zero.
        return sayi(QStringLiteral("SELECT COUNT(*) FROM siparis_satir l JOIN siparis o ON o.idno = l.idno"
                                   " WHERE o.carino = %1 AND l.bakiye > 0")
                        .arg(m_bayi.CARINO));
    }

    // Focuses the open line with the given key and returns its row in the table.
    static int odakla(Tbakiyesiparisler &p, int anahtar)
    {
        // A missing key gives -1, which is passed on as it is; callers that need the row check it
        // afterwards.
        const int satir = satirBul(p.bakiyesepet(), "STOKHAR_NO", anahtar);
        p.cxGrid()->setCurrentSourceRow(satir);
        return satir;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The Turkish locale makes amounts and typed numbers use a decimal comma, as the expected
        // "1,00" and "19,99" do.
        QSKIP_WITHOUT_TEST_DATABASE();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_ortam = std::make_unique<TestOrtami>();
        m_sunucu = std::make_unique<ServerFixture>(300, 8);
        m_kayitli = std::make_unique<KayitliSunucu>(m_sunucu->server().store());
        m_bag.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        // Windows connect to the recording server's port, not the fixture's own listener.
        m_bag.setParam(QStringLiteral("Port"), QString::number(m_kayitli->port()));
        m_bayi = m_sunucu->signIn(m_bag, QStringLiteral("BAYI"));
        // The tests rely on BAYI being a dealer, type 0.
        QCOMPARE(m_bayi.MusteriTipi, 0);
    }

    void init()
    {
        // Each test starts signed in as BAYI, with collected messages cleared and no calls left
        // from earlier tests.
        m_sunucu->signIn(m_bag, QStringLiteral("BAYI"));
        m_ortam->temizle();
        m_kayitli->cagrilar();
    }

    void cleanup()
    {
        // Background work is allowed to finish before checking that no error was collected; tests
        // that expect an error clear hatalar themselves.
        bekle();
        QVERIFY2(m_ortam->hatalar.isEmpty(), qPrintable(m_ortam->hatalar.join(QLatin1Char('|'))));
    }

    void siparisAyrintisi_data()
    {
        // saticiNotuGorur: whether this user should see the seller's note.
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<bool>("saticiNotuGorur");
        QTest::newRow("bayi") << "BAYI" << false;
        QTest::newRow("kısıtlı 4") << "MUHASEBE" << false;
        QTest::newRow("müdür") << "MUDUR" << true;
    }

    // An order opened from the previous orders: its lines, the totals of all of them, the
    // order's data, and the seller's note only for users of types 1 and 2.
    void siparisAyrintisi()
    {
        QFETCH(QString, kullanici);
        QFETCH(bool, saticiNotuGorur);
        const TSonucBilgisi bilgi = kayit(kullanici);
        // The newest order of the account with status 2 that has at least one line.
        const int idno = int(sayi(QStringLiteral("SELECT MAX(o.idno) FROM siparis o WHERE o.carino = %1 AND o.durum = 2"
                                                 " AND EXISTS (SELECT 1 FROM siparis_satir l WHERE l.idno = o.idno)")
                                      .arg(bilgi.CARINO)));
        QVERIFY(idno > 0);
        // Notes are set here so that the expected text is known; the & and the Turkish letters
        // check that they are shown as written.
        calistir(QStringLiteral("UPDATE siparis SET saticinotu = 'Vade & ödeme', bizimmesaj = 'Hazır' WHERE idno = %1")
                     .arg(idno));
        const qint64 satirlar = sayi(QStringLiteral("SELECT COUNT(*) FROM siparis_satir WHERE idno = %1").arg(idno));
        // The total is summed as rounded cents and divided back, so it matches formatAmount of the
        // window's total without float drift.
        const double toplam = sayi(QStringLiteral("SELECT CAST(ROUND(SUM(TUTAR) * 100) AS INTEGER) FROM siparis_satiri"
                                                  " WHERE IDNO = %1").arg(idno)) / 100.0;

        bool goruldu = false;
        // Runs when the dialog is shown modally and closes it with Button1; goruldu proves that it
        // ran.
        modaldaCalistir<Tayrinti_siparis>([&](Tayrinti_siparis &p) {
            goruldu = true;
            const SiparisAltPaneli &a = *p.altPanel();
            QCOMPARE(p.windowTitle(), QStringLiteral("Sipariş Ayrıntısı"));
            QCOMPARE(p.cxGrid()->rowCount(), int(satirlar));
            QCOMPARE(p.cxGrid()->footerText(QStringLiteral("VERILISTARIHI")), QString::number(satirlar));
            QCOMPARE(a.aratoplaml()->text(), formatAmount(toplam));
            // Status 2 is shown as "Onaylandı", as in the durumlar list of bakiyeListesi.
            QCOMPARE(a._sipdurun()->text(), QStringLiteral("Onaylandı"));
            QCOMPARE(a._sipdurun()->accessibleDescription(), QStringLiteral("Onaylandı"));
            // Users who see the seller's note get our message, a dashed rule, a heading and then
            // the note; the others get our message only.
            QCOMPARE(a._bizim()->toPlainText(),
                     saticiNotuGorur ? QStringLiteral("Hazır\n----------------------\nSatıcı Notu:\nVade & ödeme")
                                     : QStringLiteral("Hazır"));
            if (saticiNotuGorur)
                ekranGoruntusu(p, QStringLiteral("order-detail"));
            QTest::mouseClick(p.Button1(), Qt::LeftButton);
        });
        SiparisAyrintisiGoster(nullptr, m_bag, bilgi, idno);
        QVERIFY(goruldu);
        QVERIFY(m_ortam->mesajlar.isEmpty());
    }

    // An order the server has no lines for opens with zero totals and empty order data.
    void satirsizSiparis()
    {
        Tayrinti_siparis p;
        // 999999 stands for an order with no lines; the load still returns true.
        QVERIFY(SiparisAyrintisiYukle(p, m_bag, m_bayi, 999999));
        QCOMPARE(p.cxGrid()->rowCount(), 0);
        QCOMPARE(p.cxGrid()->footerText(QStringLiteral("VERILISTARIHI")), QStringLiteral("0"));
        QCOMPARE(p.altPanel()->aratoplaml()->text(), QStringLiteral("0,00"));
        // The grand total's text here is "00,00", unlike the subtotal's "0,00"; both are checked
        // as they appear.
        QCOMPARE(p.altPanel()->geneltoplaml()->text(), QStringLiteral("00,00"));
        QCOMPARE(p.altPanel()->_sipdurun()->text(), QString());
    }

    // The list, its totals and the focused line's order data are the server's.
    void bakiyeListesi()
    {
        // A copy, because the window keeps a pointer to the record.
        TSonucBilgisi bilgi = m_bayi;
        auto p = bakiyeler(bilgi);
        bekle();
        QCOMPARE(p->windowTitle(), QStringLiteral("Bakiye Siparişler"));
        QCOMPARE(p->bakiyesepet().rowCount(), int(acikSatirSayisi()));
        QVERIFY(p->bakiyesepet().rowCount() > 0);
        QCOMPARE(p->cxGrid()->footerText(QStringLiteral("VERILISTARIHI")), QString::number(acikSatirSayisi()));
        // Open lines are those with KALAN > 0, summed in cents as in siparisAyrintisi.
        const double toplam = sayi(QStringLiteral("SELECT CAST(ROUND(SUM(TUTAR) * 100) AS INTEGER) FROM siparis_satiri"
                                                  " WHERE CARINO = %1 AND KALAN > 0").arg(bilgi.CARINO)) / 100.0;
        QCOMPARE(p->altPanel()->aratoplaml()->text(), formatAmount(toplam));

        // The focused (first) line's order.
        const int satir = p->cxGrid()->currentSourceRow();
        QCOMPARE(satir, 0);
        const int idno = int(p->bakiyesepet().integer(0, p->bakiyesepet().columnIndex(QStringLiteral("IDNO"))));
        const qint64 durum = sayi(QStringLiteral("SELECT durum FROM siparis WHERE idno = %1").arg(idno));
        // Status names by their number; value() gives an empty string for a number outside the
        // list.
        const QStringList durumlar = {"", "Alındı", "Onaylandı", "Görüldü", "Parçalı Hazırlandı", "Hazırlandı",
                                      "Sevk Edildi"};
        QCOMPARE(p->altPanel()->_sipdurun()->text(), durumlar.value(int(durum)));
        // A dealer sees neither the ELDEKI column nor F1; fiyatDegistir checks the opposite for
        // type 2.
        QVERIFY(!p->cxGrid()->isColumnVisible(QStringLiteral("ELDEKI")));
        QVERIFY(!p->F1()->isVisible());
        ekranGoruntusu(*p, QStringLiteral("open-balances"));
    }

    // "Bakiye Değiştir" from the keyboard: the dialog opens at 1, sends 1 as both quantities,
    // and the reloaded list shows the server's state with the same line focused.
    void bakiyeDegistir()
    {
        TSonucBilgisi bilgi = m_bayi;
        auto p = bakiyeler(bilgi);
        bekle();
        // A line of customer 1, the dealer, whose balance is at least 2, so that setting it to 1
        // really changes it.
        const int anahtar = int(sayi(QStringLiteral("SELECT MAX(l.sirano) FROM siparis_satir l JOIN siparis o"
                                                    " ON o.idno = l.idno WHERE o.carino = 1 AND l.bakiye >= 2")));
        QVERIFY(anahtar > 0);
        const int satir = odakla(*p, anahtar);
        QVERIFY(satir >= 0);
        const QString eski = Tbakiyedegistir::duzSayi(satirSayisi(p->bakiyesepet(), satir, "KALAN"));
        // The keys, then 1 as both quantities, then the barcode: the arguments BakiyeDegistir must
        // receive.
        const QVariantList gonderilecek =
            satirAnahtarlari(p->bakiyesepet(), satir) + QVariantList{1.0, 1.0, barkod(p->bakiyesepet(), satir)};

        ModalBekleyici bekleyici;
        QString acilisDegeri, eskiBakiye;
        bool elimizdeGorunur = true;
        // Runs when the dialog opens: notes its starting value, its old balance and whether the
        // "elimizde" label or field shows, then presses its change button.
        bekleyici.uzerine<Tbakiyedegistir>([&](Tbakiyedegistir *d) {
            acilisDegeri = d->adet()->text();
            eskiBakiye = d->eskibakiye()->text();
            elimizdeGorunur = d->sLabel10()->isVisible() || d->elimizde()->isVisible();
            ekranGoruntusu(*d, QStringLiteral("balance-change"));
            QTest::mouseClick(d->degistirTusu(), Qt::LeftButton);
        });
        // F2 on the grid view opens the dialog.
        QTest::keyClick(p->cxGrid()->view(), Qt::Key_F2);
        bekle();

        QCOMPARE(acilisDegeri, QStringLiteral("1"));
        QCOMPARE(eskiBakiye, eski);
        QVERIFY(!elimizdeGorunur); // a dealer
        // The confirmation question and then the success message, in that order.
        QCOMPARE(m_ortam->metinler(), (QStringList{"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?",
                                                   "Bakiye Değiştirildi !"}));
        QCOMPARE(m_kayitli->cagrilar(), (QList<KayitliSunucu::Cagri>{{"BakiyeDegistir", gonderilecek}}));
        QCOMPARE(sayi(QStringLiteral("SELECT bakiye FROM siparis_satir WHERE sirano = %1").arg(anahtar)), 1);
        // The row is found again by key after the reload, as its position may have changed.
        const int yeniSatir = satirBul(p->bakiyesepet(), "STOKHAR_NO", anahtar);
        QCOMPARE(hucre(*p->cxGrid(), yeniSatir, "KALAN"), QStringLiteral("1,00"));
        QCOMPARE(p->cxGrid()->currentSourceRow(), yeniSatir);
    }

    void bakiyeSil_data()
    {
        // evet: whether the question is answered yes.
        QTest::addColumn<bool>("evet");
        QTest::newRow("silinir") << true;
        QTest::newRow("Hayır: değişmez") << false;
    }

    // "Bakiyeyi Sil" with the Delete key: asks (default "Hayır"), closes the open quantity on
    // the server and reloads; no message follows.
    void bakiyeSil()
    {
        QFETCH(bool, evet);
        TSonucBilgisi bilgi = m_bayi;
        auto p = bakiyeler(bilgi);
        bekle();
        const int oncekiSatirlar = p->bakiyesepet().rowCount();
        // Takes the second row's key, so the list must hold at least two open lines.
        const int anahtar = int(p->bakiyesepet().integer(1, p->bakiyesepet().columnIndex(QStringLiteral("STOKHAR_NO"))));
        const int satir = odakla(*p, anahtar);
        // For a delete, the ordered and the remaining quantity are sent as they stand, after the
        // keys.
        const QVariantList gonderilecek = satirAnahtarlari(p->bakiyesepet(), satir)
                                          + QVariantList{satirSayisi(p->bakiyesepet(), satir, "MIKTAR"),
                                                         satirSayisi(p->bakiyesepet(), satir, "KALAN"),
                                                         barkod(p->bakiyesepet(), satir)};
        QStringList sorular;
        int varsayilan = -1;
        // Answers every question without a dialog: notes its text and its default button and
        // returns the chosen answer.
        MesajYanitlayiciKapsami yanit([&](int, const QString &metin, int, int v) {
            sorular.append(metin);
            varsayilan = v;
            return evet ? mesaj::SonucEvet : mesaj::SonucHayir;
        });
        QTest::keyClick(p->cxGrid()->view(), Qt::Key_Delete);
        bekle();

        QCOMPARE(sorular, QStringList{"Sipariş Bakiyesini Silmek İstiyor musunuz ?"});
        QCOMPARE(varsayilan, mesaj::DugmeHayir);
        const QList<KayitliSunucu::Cagri> silme{{"BakiyeDuzenle", gonderilecek}};
        // Answering no sends nothing, and the line stays open in the database and in the list.
        QCOMPARE(m_kayitli->cagrilar(), evet ? silme : QList<KayitliSunucu::Cagri>());
        QCOMPARE(sayi(QStringLiteral("SELECT bakiye > 0 FROM siparis_satir WHERE sirano = %1").arg(anahtar)), evet ? 0 : 1);
        QCOMPARE(satirBul(p->bakiyesepet(), "STOKHAR_NO", anahtar) >= 0, !evet);
        QCOMPARE(p->bakiyesepet().rowCount(), oncekiSatirlar - (evet ? 1 : 0));
    }

    // A user of type 2 changes price and discount; the list shows what the server stored.
    void fiyatDegistir()
    {
        // Type 2, moved onto the dealer's account by kayit.
        TSonucBilgisi bilgi = kayit(QStringLiteral("MUDUR"));
        auto p = bakiyeler(bilgi);
        bekle();
        QVERIFY(p->F1()->isVisible());
        QVERIFY(p->cxGrid()->isColumnVisible(QStringLiteral("ILKFIYAT")));
        QVERIFY(p->cxGrid()->isColumnVisible(QStringLiteral("ELDEKI")));
        const int anahtar = int(p->bakiyesepet().integer(0, p->bakiyesepet().columnIndex(QStringLiteral("STOKHAR_NO"))));
        const int odak = odakla(*p, anahtar);
        // No stock, the ordered quantity twice, the price and rate as typed.
        QVariantList gonderilecek = satirAnahtarlari(p->bakiyesepet(), odak);
        // The stock key is sent as 0 for a price change.
        gonderilecek[0] = 0;
        const double miktar = satirSayisi(p->bakiyesepet(), odak, "MIKTAR");
        // 19.99 and 12.5 are what "19,99" and "12,5" mean once they are parsed under the Turkish
        // locale.
        gonderilecek << miktar << miktar << barkod(p->bakiyesepet(), odak) << 19.99 << 12.5;

        ModalBekleyici bekleyici;
        bekleyici.uzerine<Tfiyatdegistir>([&](Tfiyatdegistir *d) {
            d->_fiyat()->selectAll();
            // selectAll followed by typing replaces the field's content.
            QTest::keyClicks(d->_fiyat(), QStringLiteral("19,99"));
            d->_iskonto()->selectAll();
            QTest::keyClicks(d->_iskonto(), QStringLiteral("12,5"));
            ekranGoruntusu(*d, QStringLiteral("price-change"));
            QTest::mouseClick(d->degistirTusu(), Qt::LeftButton);
        });
        p->F1()->trigger();
        bekle();

        QCOMPARE(m_ortam->metinler(), QStringList{"Fiyat Değiştirildi !"});
        QCOMPARE(m_kayitli->cagrilar(), (QList<KayitliSunucu::Cagri>{{"BakiyeFiyatDegistir", gonderilecek}}));
        // Compared as integers: 19.99 × 100 = 1999 and 12.5 × 10 = 125, so no float equality is
        // needed.
        QCOMPARE(sayi(QStringLiteral("SELECT CAST(ROUND(birimfiyat * 100) AS INTEGER) FROM siparis_satir WHERE sirano = %1")
                          .arg(anahtar)),
                 1999);
        QCOMPARE(sayi(QStringLiteral("SELECT CAST(ROUND(indirim1 * 10) AS INTEGER) FROM siparis_satir WHERE sirano = %1")
                          .arg(anahtar)),
                 125);
        const int satir = satirBul(p->bakiyesepet(), "STOKHAR_NO", anahtar);
        QCOMPARE(hucre(*p->cxGrid(), satir, "BIRIMFIYAT"), QStringLiteral("19,99"));
        // The grid shows the rate with two decimals, "12,50".
        QCOMPARE(hucre(*p->cxGrid(), satir, "INDIRIMORANI1"), QStringLiteral("12,50"));
    }

    // A dealer has no "Fiyat Değiştir", not even through its key.
    void bayiFiyatDegistiremez()
    {
        TSonucBilgisi bilgi = m_bayi;
        auto p = bakiyeler(bilgi);
        bekle();
        ModalBekleyici bekleyici;
        // Both the Ctrl+F2 key and a direct F1Click must do nothing for a dealer: no dialog is
        // seen and no call is made.
        QTest::keyClick(p->cxGrid()->view(), Qt::Key_F2, Qt::ControlModifier);
        p->F1Click();
        bekle();
        QVERIFY(bekleyici.gorulenler().isEmpty());
        QVERIFY(m_kayitli->cagrilar().isEmpty());
    }

    // On a screen of 1152 pixels or less the columns fit their contents; wider, the weights.
    void ekranGenisligi()
    {
        TSonucBilgisi bilgi = m_bayi;
        auto p = bakiyeler(bilgi);
        // Wide enough for every column, so neither mode is limited by the window.
        p->resize(1700, 700);
        bekle();
        DataGrid &grid = *p->cxGrid();
        QStringList alanlar;
        for (const GridColumn &k : grid.columns()) {
            if (grid.isColumnVisible(k.field))
                alanlar.append(k.field);
        }

        // Reference width 1024, which is 1152 or less: KolonGenislikleri must give the same widths
        // as fitColumnsToContent, which is run after it for comparison.
        grid.setReferenceWidth([] { return 1024; });
        p->KolonGenislikleri();
        QList<int> dar;
        for (const QString &a : alanlar)
            dar.append(grid.columnWidth(a));
        grid.fitColumnsToContent();
        for (int i = 0; i < alanlar.size(); ++i)
            QCOMPARE(grid.columnWidth(alanlar.at(i)), dar.at(i));

        // 1280, which is wider: the widths follow the weights.
        grid.setReferenceWidth([] { return 1280; });
        p->KolonGenislikleri();
        int agirliklar = 0;
        for (const GridColumn &k : grid.columns())
            agirliklar += grid.isColumnVisible(k.field) ? k.weight : 0;
        // Integer division over the visible weights only. For example a view 1630 wide and weights
        // summing to 16 give (1630 − 30) / 16 = 100, so STOKADI is 300 and BARKOD 200.
        const int birim = (grid.view()->width() - 30) / agirliklar;
        QCOMPARE(grid.columnWidth(QStringLiteral("STOKADI")), 3 * birim);
        QCOMPARE(grid.columnWidth(QStringLiteral("BARKOD")), 2 * birim);
        // Shows that the two modes really give different widths.
        QVERIFY(grid.columnWidth(QStringLiteral("STOKADI")) != dar.at(alanlar.indexOf(QStringLiteral("STOKADI"))));
    }

    // A reload that cannot reach the server is reported; the list keeps what it showed.
    void yuklemeHatasi()
    {
        TSonucBilgisi bilgi = m_bayi;
        auto p = bakiyeler(bilgi);
        bekle();
        const int satirlar = p->bakiyesepet().rowCount();
        DSConnection kapali;
        kapali.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        kapali.setParam(QStringLiteral("Port"), QString::number(kapaliPort()));
        // Points the window at a port with no listener; kapali is declared after p, so it is
        // destroyed first.
        p->bagim = &kapali;
        p->BakiyeAlalim();
        bekle();
        // Exactly one error is reported; clearing it keeps cleanup from failing.
        QCOMPARE(m_ortam->hatalar.size(), 1);
        m_ortam->hatalar.clear();
        // Both the table and the grid still hold the rows loaded before.
        QCOMPARE(p->bakiyesepet().rowCount(), satirlar);
        QCOMPARE(p->cxGrid()->rowCount(), satirlar);
    }

    void tumSiparisler_data()
    {
        QTest::addColumn<QString>("stok"); // "0", "sipariş edilen" or "hiç sipariş edilmeyen"
        QTest::newRow("tüm stoklar") << "0";
        QTest::newRow("odaktaki stok") << "sipariş edilen";
        QTest::newRow("siparişsiz stok") << "hiç sipariş edilmeyen";
    }

    // The window lists the lines of the stock it is given: 0 asks for every stock.
    void tumSiparisler()
    {
        QFETCH(QString, stok);
        // The FROM and WHERE shared by the stock lookups and the expected count.
        const QString hesap = QStringLiteral("FROM siparis_satir l JOIN siparis o ON o.idno = l.idno WHERE o.carino = %1")
                                  .arg(m_bayi.CARINO);
        int stokno = 0;
        // The highest stock the dealer has ordered, or the lowest stock the dealer never ordered,
        // for which no rows are expected.
        if (stok == u"sipariş edilen")
            stokno = int(sayi(QStringLiteral("SELECT MAX(l.stokno) ") + hesap));
        else if (stok != QLatin1String("0"))
            stokno = int(sayi(QStringLiteral("SELECT MIN(stokno) FROM stok WHERE stokno NOT IN (SELECT l.stokno ")
                              + hesap + QStringLiteral(")")));
        const qint64 beklenen = sayi(QStringLiteral("SELECT COUNT(*) ") + hesap
                                     + (stokno ? QStringLiteral(" AND l.stokno = %1").arg(stokno) : QString()));

        bool goruldu = false;
        modaldaCalistir<Ttumsiparisler>([&](Ttumsiparisler &p) {
            goruldu = true;
            QCOMPARE(p.windowTitle(), QStringLiteral("Sipariş Hareketleri"));
            const MemTable &t = p.bakiyesepet();
            QCOMPARE(t.rowCount(), int(beklenen));
            QCOMPARE(p.cxGrid()->footerText(QStringLiteral("VERILISTARIHI")), QString::number(beklenen));
            QSet<qint64> stoklar;
            for (int satir = 0; satir < t.rowCount(); ++satir)
                stoklar.insert(t.integer(satir, t.columnIndex(QStringLiteral("STOKNO"))));
            // With a stock, every row must have that stock, or there are no rows; with 0, more
            // than one stock must appear.
            if (stokno)
                QVERIFY(stoklar.isEmpty() || stoklar == QSet<qint64>{stokno});
            else
                QVERIFY(stoklar.size() > 1);
            QVERIFY(!p.cxGrid()->isColumnVisible(QStringLiteral("ELDEKI")));
            QVERIFY(p.cxGrid()->isColumnVisible(QStringLiteral("DURUM")));
            if (!stokno)
                ekranGoruntusu(p, QStringLiteral("all-orders"));
            // Escape closes the dialog so that Ac returns.
            QTest::keyClick(&p, Qt::Key_Escape);
        });
        TSonucBilgisi bilgi = m_bayi;
        Ttumsiparisler::Ac(nullptr, m_bag, bilgi, stokno);
        QVERIFY(goruldu);
    }

    // A load that fails is reported and the window is not shown.
    void tumSiparislerHatasi()
    {
        DSConnection kapali;
        kapali.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        kapali.setParam(QStringLiteral("Port"), QString::number(kapaliPort()));
        ModalBekleyici bekleyici;
        TSonucBilgisi bilgi = m_bayi;
        // No dialog may open, and the failure arrives as a single message of type Hata, not as a
        // collected error.
        Ttumsiparisler::Ac(nullptr, kapali, bilgi, 0);
        QVERIFY(bekleyici.gorulenler().isEmpty());
        QCOMPARE(m_ortam->mesajlar.size(), 1);
        QCOMPARE(m_ortam->mesajlar.at(0).first, mesaj::Hata);
    }

    void excelKaydet_data()
    {
        QTest::addColumn<QString>("pencere");
        QTest::newRow("sipariş ayrıntısı") << "ayrinti";
        QTest::newRow("bakiye siparişler") << "bakiye";
        QTest::newRow("sipariş hareketleri") << "tum";
    }

    // "Excel Kaydet" writes the shown columns and all rows into a workbook that another reader
    // opens, amounts as numbers.
    void excelKaydet()
    {
        QFETCH(QString, pencere);
        TSonucBilgisi bilgi = m_bayi;
        // All three windows are used through their common base, whose grid and Button2 do the
        // saving.
        std::unique_ptr<SiparisSatirPenceresi> p;
        if (pencere == QLatin1String("ayrinti")) {
            auto a = std::make_unique<Tayrinti_siparis>();
            const int idno = int(sayi(QStringLiteral("SELECT MAX(l.idno) FROM siparis_satir l JOIN siparis o"
                                                     " ON o.idno = l.idno WHERE o.carino = %1").arg(bilgi.CARINO)));
            QVERIFY(SiparisAyrintisiYukle(*a, m_bag, bilgi, idno));
            p = std::move(a);
        } else if (pencere == QLatin1String("bakiye")) {
            p = bakiyeler(bilgi);
            bekle();
        } else {
            auto t = std::make_unique<Ttumsiparisler>();
            t->bilgi = &bilgi;
            // This window gets its own copy of the connection, and Getir loads at once, returning
            // whether it succeeded.
            t->bagim = m_bag.clone();
            QVERIFY(t->Getir());
            p = std::move(t);
        }
        const DataGrid &grid = *p->cxGrid();
        QVERIFY(grid.rowCount() > 0);
        QTemporaryDir klasor;
        const QString yol = klasor.filePath(QStringLiteral("liste"));
        // The path is given without an extension, and the saved file is read with ".xlsx" added.
        p->setKayitYoluSorucu([&] { return yol; });
        QTest::mouseClick(p->Button2(), Qt::LeftButton);

        const QJsonArray satirlar = excelOku(yol + QStringLiteral(".xlsx"));
        // One header row plus one row for each grid row.
        QCOMPARE(satirlar.size(), 1 + grid.rowCount());
        QStringList basliklar, beklenen;
        for (const QJsonValue &h : satirlar.at(0).toArray())
            basliklar.append(h.toArray().at(0).toString());
        // Headers must be the captions of the visible columns, in the order shown.
        for (int kolon : grid.visibleColumns())
            beklenen.append(grid.tableModel()->caption(kolon));
        QCOMPARE(basliklar, beklenen);
        const int miktar = beklenen.indexOf(QStringLiteral("Miktar"));
        const QJsonArray ilk = satirlar.at(1).toArray().at(miktar).toArray();
        QCOMPARE(ilk.at(1).toString(), QStringLiteral("n"));
        // The first data row's quantity is stored as a number; its value is compared with the
        // model's value at the source row behind the grid's first row.
        QCOMPARE(ilk.at(0).toDouble(), grid.tableModel()->number(grid.sourceRow(0), grid.columnIndex(QStringLiteral("MIKTAR"))));
    }
};

// QTEST_MAIN rather than the GUI-less form, because these tests create real widgets.
QTEST_MAIN(TestSiparisPencereleri)
#include "tst_siparispencereleri.moc"
