/*
 * Drives the invoice and collection detail windows. Tayrinti_fatura gets its tables filled
 * directly, and the tests check totals formatted in the default locale, accessible names, header
 * fields, grid rows and the Excel export. Tayrinti_tahsilat's "PDF Al" button is exercised against
 * DekontSunucusu, which serves receipt bytes over TLS on loopback. Opened file URLs are routed to
 * Acilanlar, so the tests see what would be opened. TestOrtami supplies the documents folder and
 * records messages, and the download tests check that a failed transfer leaves neither the target
 * file nor a leftover beside it.
 */
#include "../signin/TestOrtami.h"
#include "MethodRegistry.h"
#include "ProtocolServer.h"
#include "ServerCall.h"
#include "tests/server/TestTls.h"
#include "orders/DegerEtiketi.h"
#include "orders/SanalPosDekontu.h"
#include "orders/Tayrinti_fatura.h"
#include "orders/Tayrinti_tahsilat.h"
#include "remote/DSConnection.h"
#include "remote/DSException.h"
#include "widgets/DataGrid.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {
// Answers SAnalPosPdfVer with the bytes a test sets; `fark` makes the announced size differ.
class DekontSunucusu
{
public:
    DekontSunucusu()
    {
        // The handler runs on the server's side of the connection, and it records the requested
        // sirano in an atomic that the test thread reads afterwards.
        m_kayit.add(QStringLiteral("SAnalPosPdfVer"), {inParam("sirano", ValueType::Int32), outParam("boy", ValueType::Int64)},
                    ValueType::Stream, [this](ServerCall &c) {
                        sorulan = c.int32(0);
                        // The announced size is the byte count plus fark; a positive fark promises
                        // more than is sent, and -1 sends one byte more than announced.
                        c.setOut(1, Value::int64(bayt.size() + fark));
                        c.setStream(bayt);
                    });
        m_sunucu = std::make_unique<ProtocolServer>(m_kayit);
        m_sunucu->setTls(TestTls::server());
        m_port = m_sunucu->listen(QStringLiteral("127.0.0.1"), 0);
    }
    ~DekontSunucusu() { m_sunucu->stop(); }

    void yonlendir(DSConnection &b) const
    {
        b.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        b.setParam(QStringLiteral("Port"), QString::number(m_port));
        b.setTimeouts(2000, 10000);
    }

    QByteArray bayt;
    qint64 fark = 0;
    std::atomic<int> sorulan{0};

private:
    MethodRegistry m_kayit;
    std::unique_ptr<ProtocolServer> m_sunucu;
    quint16 m_port = 0;
};

// Records what the desktop was asked to open instead of opening it.
class Acilanlar : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> adresler;
public Q_SLOTS:
    void ac(const QUrl &adres) { adresler.append(adres); }
};

// Builds a PDF header padded with dolgu to exactly boy bytes, so boy must be at least the header's
// length.
QByteArray pdf(int boy, char dolgu)
{
    QByteArray b("%PDF-1.4\n");
    b.append(QByteArray(boy - b.size(), dolgu));
    return b;
}

MemTable tablo(const QList<QPair<const char *, ValueType>> &kolonlar, const QList<QVariantList> &satirlar)
{
    MemTable t;
    for (const auto &[ad, tur] : kolonlar)
        t.addColumn({QString::fromUtf8(ad), tur, 0});
    t.open();
    for (const QVariantList &s : satirlar)
        t.appendRow(s);
    return t;
}

MemTable faturaAlti(const QList<QVariantList> &satirlar)
{
    return tablo({{"TOPLAM", ValueType::Double}, {"TOPLAMINDIRIM", ValueType::Double}, {"MATRAH", ValueType::Double},
                  {"KDVTUTAR", ValueType::Double}, {"KDVDAHIL", ValueType::Double}},
                 satirlar);
}

// The two lines share a document number and a seller that both contain &, so the header labels can
// be checked for literal ampersands.
MemTable faturaSatirlari()
{
    return tablo({{"OEMNO", ValueType::Text}, {"STOKADI", ValueType::Text}, {"STOKHAR_HAREKETTARIHI", ValueType::Date},
                  {"STOKHAR_HAREKETTIPI2", ValueType::Text}, {"EVRAKNO", ValueType::Text}, {"STOKHAR_MIKTAR", ValueType::Double},
                  {"STOKHAR_VADE", ValueType::Int32}, {"SATICIADI", ValueType::Text}},
                 {{QStringLiteral("0986"), QStringLiteral("Fren Balatası"), 46000.0, QStringLiteral("Satış Faturası"),
                   QStringLiteral("A&B-000123"), 4.0, 30, QStringLiteral("Ayşe & Can")},
                  {QStringLiteral("0987"), QStringLiteral("Disk"), 46000.0, QStringLiteral("Satış Faturası"),
                   QStringLiteral("A&B-000123"), 2.5, 30, QStringLiteral("Ayşe & Can")}});
}
} // namespace

// The invoice and collection windows with the tables their opener fills, and "PDF Al" against
// a small server over loopback.
class TestEvrakPencereleri : public QObject
{
    Q_OBJECT

    Acilanlar m_acilanlar;

private Q_SLOTS:
    // file: URLs go to m_acilanlar.ac instead of the desktop, for every test in this class.
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_acilanlar, "ac"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init() { m_acilanlar.adresler.clear(); }
    // Tests change the default locale, so it is reset to C after each one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void faturaToplamlariKullanicininSayiBicimiyle_data()
    {
        QTest::addColumn<QLocale>("yerel");
        QTest::addColumn<QString>("genelToplam");
        QTest::addColumn<QString>("vergi");
        QTest::newRow("tr_TR") << QLocale(QLocale::Turkish, QLocale::Turkey) << "1.234,50" << "205,75";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "1,234.50" << "205.75";
    }

    void faturaToplamlariKullanicininSayiBicimiyle()
    {
        QFETCH(QLocale, yerel);
        QFETCH(QString, genelToplam);
        QFETCH(QString, vergi);
        QLocale::setDefault(yerel);
        Tayrinti_fatura pencere;
        pencere.fatura = faturaSatirlari();
        // KDVDAHIL 1234.5 shows as the grand total 1.234,50 or 1,234.50, and KDVTUTAR 205.75 shows
        // as the tax.
        pencere.alt = faturaAlti({{1100.0, 71.25, 1028.75, 205.75, 1234.5}});
        pencere.EnIyile();
        QCOMPARE(pencere.geneltoplaml()->text(), genelToplam);
        QCOMPARE(pencere.vergil()->text(), vergi);
        // Screen readers get the caption as the name and the figure with it.
        QCOMPARE(pencere.geneltoplaml()->accessibleName(), QStringLiteral("Genel Toplam"));
        QCOMPARE(pencere.geneltoplaml()->accessibleDescription(), genelToplam);
        // Document data from the first line, ampersands as they are.
        QCOMPARE(pencere._evrakno()->text(), QStringLiteral("A&B-000123"));
        QCOMPARE(pencere._saticiadi()->text(), QStringLiteral("Ayşe & Can"));
        QCOMPARE(pencere._vadegun()->text(), QStringLiteral("30"));
        QCOMPARE(pencere.cxGrid()->rowCount(), 2);
        // The OEMNO footer shows the row count, here 2.
        QCOMPARE(pencere.cxGrid()->footerText(QStringLiteral("OEMNO")), QStringLiteral("2"));
    }

    void satirsizAltSifirGosterir()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Tayrinti_fatura pencere;
        pencere.fatura = faturaSatirlari();
        // An opened totals table with no rows makes every total show 0.00 instead of failing.
        pencere.alt = faturaAlti({});
        pencere.EnIyile();
        for (DegerEtiketi *e : {pencere.aratoplaml(), pencere.indiriml(), pencere.nettutarl(), pencere.vergil(),
                                pencere.geneltoplaml()})
            QCOMPARE(e->text(), QStringLiteral("0.00"));
    }

    // Tables the opener never loaded: the window must not come up with made-up totals.
    void yuklenmemisAltHataVerir()
    {
        Tayrinti_fatura pencere;
        QVERIFY_THROWS_EXCEPTION(DSException, pencere.EnIyile());
    }

    void excelKaydetGorunenKolonlariYazar()
    {
        QTemporaryDir klasor;
        Tayrinti_fatura pencere;
        pencere.fatura = faturaSatirlari();
        pencere.alt = faturaAlti({{1, 0, 1, 0.2, 1.2}});
        pencere.EnIyile();
        const QString yol = klasor.filePath(QStringLiteral("fatura"));
        // The path asker is replaced so no dialog appears, and the window adds .xlsx to the path
        // it gets back.
        pencere.setKayitYoluSorucu([&] { return yol; });
        QTest::mouseClick(pencere.Button2(), Qt::LeftButton);
        QVERIFY(QFile::exists(yol + QStringLiteral(".xlsx")));

        // The workbook is read back with python3 and openpyxl, which must be available at that
        // path for this test.
        QProcess okuyucu;
        okuyucu.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), QStringLiteral("import json, sys, openpyxl\n"
                                                            "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                            "print(json.dumps([[c.value for c in r] for r in ws.iter_rows()], default=str))"),
                       yol + QStringLiteral(".xlsx")});
        QVERIFY(okuyucu.waitForFinished(30000));
        QCOMPARE(okuyucu.exitCode(), 0);
        const QJsonArray satirlar = QJsonDocument::fromJson(okuyucu.readAllStandardOutput()).array();
        // The sheet holds one header row plus the two invoice lines.
        QCOMPARE(satirlar.size(), 3);
        const QJsonArray baslik = satirlar.at(0).toArray();
        QVERIFY(baslik.contains(QStringLiteral("Oem No")));
        QVERIFY(baslik.contains(QStringLiteral("Miktar")));
        QVERIFY(!baslik.contains(QStringLiteral("Evrak No"))); // offered, not shown
        // The Miktar column is found by its header text, and the second invoice line's 2.5 is read
        // from it.
        const int miktar = int(std::find(baslik.begin(), baslik.end(), QJsonValue(QStringLiteral("Miktar"))) - baslik.begin());
        QCOMPARE(satirlar.at(2).toArray().at(miktar).toDouble(), 2.5);
    }

    void pdfAlYalnizDekontuOlanTahsilatta_data()
    {
        QTest::addColumn<int>("sirano");
        QTest::addColumn<bool>("gorunur");
        // Only a positive sirano shows the button; 0 and -4 keep it hidden.
        QTest::newRow("dekont yok") << 0 << false;
        QTest::newRow("eksi") << -4 << false;
        QTest::newRow("dekont 57") << 57 << true;
    }

    void pdfAlYalnizDekontuOlanTahsilatta()
    {
        QFETCH(int, sirano);
        QFETCH(bool, gorunur);
        DSConnection bag;
        Tayrinti_tahsilat pencere;
        pencere.EnIyile();
        pencere.dekontAyarla(&bag, sirano);
        QCOMPARE(pencere.belgeyaz()->isVisibleTo(&pencere), gorunur);
    }

    // A receipt of exactly two blocks is complete when the third read returns nothing.
    void dekontTamIkiBlok()
    {
        TestOrtami ortam;
        DekontSunucusu sunucu;
        sunucu.bayt = pdf(2048, 'x');
        DSConnection bag;
        sunucu.yonlendir(bag);
        int okumalar = 0;
        // indir writes to this path and reports through the last argument how many reads it made.
        const QString yol = SanalPosDekontu::yol(57);
        QVERIFY(SanalPosDekontu::indir(bag, 57, yol, &okumalar));
        QCOMPARE(okumalar, 3);
        QFile dosya(yol);
        QVERIFY(dosya.open(QIODevice::ReadOnly));
        QCOMPARE(dosya.readAll(), sunucu.bayt);
    }

    void pdfAlDekontuBelgelereYazipAcar()
    {
        TestOrtami ortam;
        DekontSunucusu sunucu;
        sunucu.bayt = pdf(3000, 'a');
        DSConnection bag;
        sunucu.yonlendir(bag);
        Tayrinti_tahsilat pencere;
        pencere.dekontAyarla(&bag, 57);
        QTest::mouseClick(pencere.belgeyaz(), Qt::LeftButton);

        // The receipt is saved in the documents folder as sanalposodeme followed by the sirano and
        // .pdf.
        const QString yol = ortam.belgeler() + QStringLiteral("/sanalposodeme57.pdf");
        QCOMPARE(sunucu.sorulan.load(), 57);
        QVERIFY(QFile::exists(yol));
        QCOMPARE(m_acilanlar.adresler, QList<QUrl>{QUrl::fromLocalFile(yol)});

        // A second click fetches it again and replaces the file.
        sunucu.bayt = pdf(1500, 'b');
        QTest::mouseClick(pencere.belgeyaz(), Qt::LeftButton);
        QFile dosya(yol);
        QVERIFY(dosya.open(QIODevice::ReadOnly));
        QCOMPARE(dosya.readAll(), sunucu.bayt);
        // Each successful click opens the file once, so two clicks give two recorded URLs.
        QCOMPARE(m_acilanlar.adresler.size(), 2);
    }

    // Fewer or more bytes than announced, or nothing at all: no file under the final name, no
    // half file beside it, the old receipt gone, nothing opened, nothing said.
    void eksikDekontHicDosyaBirakmaz_data()
    {
        QTest::addColumn<int>("boy");
        QTest::addColumn<int>("fark");
        QTest::newRow("eksik akış") << 2048 << 10;
        QTest::newRow("fazla akış") << 2048 << -1;
        QTest::newRow("boş cevap") << 0 << 0;
    }

    void eksikDekontHicDosyaBirakmaz()
    {
        QFETCH(int, boy);
        QFETCH(int, fark);
        TestOrtami ortam;
        DekontSunucusu sunucu;
        sunucu.bayt = boy > 0 ? pdf(boy, 'c') : QByteArray();
        sunucu.fark = fark;
        DSConnection bag;
        sunucu.yonlendir(bag);
        const QString yol = SanalPosDekontu::yol(57);
        // The old receipt placed here must be gone after a failed download.
        QVERIFY(SanalPosDekontu::yerineKoy(yol, "eski dekont"));

        Tayrinti_tahsilat pencere;
        pencere.dekontAyarla(&bag, 57);
        QTest::mouseClick(pencere.belgeyaz(), Qt::LeftButton);
        QCOMPARE(sunucu.sorulan.load(), 57);
        QVERIFY(!QFile::exists(yol));
        // Hidden files are listed too, so a partial file with a leading dot would still be caught.
        QCOMPARE(QDir(ortam.belgeler()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(m_acilanlar.adresler.isEmpty());
        // An incomplete receipt ends silently, unlike an unreachable server, which reports an
        // error.
        QVERIFY(ortam.mesajlar.isEmpty());
    }

    void ulasilamayanSunucuRaporlanir()
    {
        TestOrtami ortam;
        quint16 bosPort = 0;
        {
            // A server is started and destroyed in this block only to get a port that then refuses
            // connections.
            DekontSunucusu kapanan;
            DSConnection b;
            kapanan.yonlendir(b);
            bosPort = quint16(b.param(QStringLiteral("Port")).toUInt());
        }
        DSConnection bag;
        bag.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        bag.setParam(QStringLiteral("Port"), QString::number(bosPort));
        bag.setTimeouts(1000, 2000);
        Tayrinti_tahsilat pencere;
        pencere.dekontAyarla(&bag, 57);
        QTest::mouseClick(pencere.belgeyaz(), Qt::LeftButton);
        QCOMPARE(ortam.mesajlar.size(), 1);
        // A refused connection produces exactly one message, and it is of kind mesaj::Hata.
        QCOMPARE(ortam.mesajlar.first().first, mesaj::Hata);
        QVERIFY(!QFile::exists(SanalPosDekontu::yol(57)));
        QVERIFY(m_acilanlar.adresler.isEmpty());
    }
};

QTEST_MAIN(TestEvrakPencereleri)
#include "tst_evrakpencereleri.moc"
