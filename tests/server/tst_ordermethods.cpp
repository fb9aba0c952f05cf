// The order server through the client's own proxy over loopback: every method the client calls,
// with the columns its screens read, and the behaviour behind the basket, orders and balances.

#include "DSException.h"
#include "MemTable.h"
#include "RemoteStream.h"
#include "ResultSetReader.h"
#include "ServerFixture.h"
#include "SiparisAnahtari.h"
#include "SqliteDb.h"
#include "Store.h"
#include "StoreDb.h"
#include "StoreSchema.h"
#include "TransferRecords.h"
#include "Transaction.h"

#include <QImage>
#include <QImageReader>
#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

using Call = std::function<ResultSetReader *(TServerMethods1Client &)>;
// Lets each data row carry a callable: a Call issues one proxy method and hands back the reader
// that resultColumns inspects.
Q_DECLARE_METATYPE(Call)

namespace {

// Column lists as the client's screens read them ("NAME" or "NAME:type" where the type matters:
// i Int32, d Double, t Text, dt Date).
const QStringList stockColumns = {
    "DURUM:i", "OEM1", "OEM2", "OEM3", "BARKOD:t", "FINISHKOD:t", "ADI:t", "OEM4", "STOK_STOKNO:i", "URETICIKODU",
    "RESIM:i", "BARKOD_BARKODNO", "DIGERADI", "DPKOD", "OEMNO", "BIRIM", "MARKA:t", "MODEL:t", "ANAGRUP", "OZELKOD",
    "KALAN:d", "PKOD", "KDV", "ALINANSIPARIS:d", "VERILENSIPARIS:d", "LISTEFIYAT1:d", "KAMPFIYAT:d", "FIYAT:d", "Y:i",
    "K:i", "INDIRIM:d", "NETFIYAT:d", "KDVDAHIL:d"};
// Shared by SiparisAyrintisi, BakiyelerVer and TumSiparislerVer; the balance lists add
// balanceExtra after these columns.
const QStringList orderLineColumns = {
    "VERILISTARIHI:dt", "SIRANO:i", "SIPARISNO:i", "CARINO:i", "TARIH:dt", "AKTAR", "STOKNO:i", "BARKOD:t",
    "FINISHKOD:t", "OEMNO", "STOKADI:t", "MIKTAR:d", "BIRIMFIYAT:d", "TUTAR:d", "INDIRIMORANI1:d", "INDIRIMORANI2:d",
    "INDIRIMORANI3:d", "INDIRIMTUTAR:d", "NETBIRIMFIYAT:d", "KDV:d", "VERGITUTARI:d", "NETTUTAR:d", "KUR", "KURTL:d",
    "VERENIDNO:i", "TESLIMID:i", "KARGOID:i", "IDNO:i", "VERENSIRANO:i", "STOK_STOKNO:i", "URETICIKODU", "SAAT",
    "ACIKLAMA", "VEREN:t", "CARIKOD", "CARIADI", "OEM1", "OEM2", "OEM3", "OEM4", "DIGERADI", "DPKOD", "PKOD", "MARKA",
    "MODEL", "ANAGRUP", "OZELKOD", "TESLIM", "KARGO", "TESLIMEDILEN:d", "KALAN:d"};
// Columns only the balance lists carry, on top of orderLineColumns.
const QStringList balanceExtra = {"ILKFIYAT:d", "STOKHAR_NO:i", "ELDEKI:d", "DURUM:i", "ALINANSIPARIS:d",
                                  "VERILENSIPARIS:d"};

// Maps a type code from the column lists to a ValueType; an unknown code answers ValueType::Null,
// so a mistyped code fails the type check unless the column really is Null.
ValueType typeOf(const QString &code)
{
    static const QHash<QString, ValueType> types = {{"i", ValueType::Int32}, {"d", ValueType::Double},
                                                    {"t", ValueType::Text},  {"dt", ValueType::Date}};
    return types.value(code, ValueType::Null);
}

// Copies every row of the reader into an in-memory table so rows and columns can be read by index
// after the call.
MemTable table(ResultSetReader *reader)
{
    MemTable t;
    CopyResultSet(reader, t);
    return t;
}

// A copy that answers no value becomes an empty array, so callers can test isEmpty or startsWith
// directly.
QByteArray streamBytes(RemoteStream *stream, qint64 size)
{
    return KopyalaAkis(stream, size, 1024).value_or(QByteArray());
}

// Feeds the PDF to pdftotext on standard input and reads the text from standard output ("-" for
// both); without the tool it answers an empty string, so text checks then fail rather than pass.
QString pdfText(const QByteArray &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-"), QStringLiteral("-")});
    p.write(pdf);
    p.closeWriteChannel();
    // Waits at most 20 seconds; whatever output is there by then is returned.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// All slots share one fixture and its store, so each basket test first empties the dealer's
// basket; m_dealer and m_rep are the sign-in records taken once in initTestCase.
class TestOrderMethods : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_fixture;
    // The dealer BAYI's sign-in record; its CARINO and Sirano are the customer and user numbers
    // sent with basket and order calls.
    TSonucBilgisi m_dealer;
    // The manager MUDUR's sign-in record, used where a call needs a representative's session
    // record.
    TSonucBilgisi m_rep;

    // The sales manager may act for every customer and set prices, so the value checks below
    // run on his session; the dealer's own limits are checked on the dealer's.
    std::unique_ptr<DSConnection> connect(const QString &user = QStringLiteral("MUDUR")) const
    {
        // Defaults to MUDUR; tests that check a dealer's own limits pass BAYI.
        return m_fixture->connect(user);
    }
    // Each call gets a fresh copy of the dealer's record in the proxy's parameter type.
    TServerMethods1Client::Bilgi dealer() const { return ServerFixture::copy(m_dealer); }
    // Reads the fixture's store directly, bypassing the server, so checks see exactly what was
    // written.
    qint64 count(const char *sql) { return m_fixture->db().scalarInt(sql); }
    int firstStock(const char *condition)
    {
        // The condition is pasted into the statement as text; the answer is the lowest stock
        // number that meets it.
        return int(m_fixture->db().scalarInt(QByteArray("SELECT MIN(stokno) FROM stok WHERE ") + condition));
    }

    // Puts a line into the dealer's basket; returns its line number.
    int addLine(TServerMethods1Client &proxy, int stokno, double quantity, double price, double discount)
    {
        // Barcode and name go empty (the server fills them from the catalogue) and VAT is always
        // 20.
        const int result = proxy.SepetEkle(dealer(), m_dealer.CARINO, stokno, QString(), QString(), quantity, 20, price,
                                           discount, m_dealer.Sirano, 0);
        // Any answer other than 1 is reported as -1, which callers treat as no line.
        if (result != 1)
            return -1;
        // The new line's number is the highest in the basket, which holds while numbers only grow
        // and nothing else writes to the basket in between.
        return int(m_fixture->db().scalarInt("SELECT MAX(sirano) FROM sepet"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skips the whole class when no test database is set up.
        QSKIP_WITHOUT_TEST_DATABASE();
        m_fixture = std::make_unique<ServerFixture>();
        // Both sign-ins happen once; their records stay valid for every slot.
        m_dealer = m_fixture->login(QStringLiteral("BAYI"));
        m_rep = m_fixture->login(QStringLiteral("MUDUR"));
    }

    // The framework's test pair: the text back as sent, and reversed by character.
    void echoAndReverse()
    {
        auto c = m_fixture->connect(QStringLiteral("BAYI"));
        TServerMethods1Client proxy(*c);
        const QString text = QStringLiteral("Çığ \U0001F697 öğün");
        QCOMPARE(proxy.EchoString(text), text);
        // The emoji is one character of two UTF-16 units and must come back whole; reversing unit
        // by unit would break it apart.
        QCOMPARE(proxy.ReverseString(text), QStringLiteral("nüğö \U0001F697 ğıÇ"));
    }

    void resultColumns_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("minRows");

        // Record numbers are read now so each Call captures fixed values; the Calls run later, in
        // resultColumns, after this function has returned.
        StoreDb &db = m_fixture->db();
        const TSonucBilgisi who = m_dealer;
        const TSonucBilgisi rep = m_rep;
        const int carino = who.CARINO;
        const int order = int(db.scalarInt("SELECT MAX(idno) FROM siparis WHERE carino = 1"));
        // The newest invoice of customer 1 with iade = 0.
        const int invoice = int(db.scalarInt("SELECT MAX(idno) FROM fatura WHERE carino = 1 AND iade = 0"));
        const int collection = int(db.scalarInt("SELECT MIN(idno) FROM tahsilat"));
        const int cargoType = int(db.scalarInt("SELECT MIN(id) FROM kargo_turu"));

        // Each Call captures by value, since the locals of this function are gone by the time the
        // row runs.
        QTest::newRow("StokAraKorven") << Call([who](TServerMethods1Client &p) {
            return p.StokAraKorven(QStringLiteral("FREN"), ServerFixture::copy(who));
        }) << stockColumns << 1;
        QTest::newRow("YenilerVer") << Call([carino](TServerMethods1Client &p) { return p.YenilerVer(carino); })
                                    << stockColumns << 1;
        QTest::newRow("KampanyaliVer") << Call([carino](TServerMethods1Client &p) { return p.KampanyaliVer(carino, 0); })
                                       << (stockColumns + QStringList{"ESKIFIYAT:d"}) << 1;
        QTest::newRow("SepetVer") << Call([carino](TServerMethods1Client &p) { return p.SepetVer(carino); })
                                  << QStringList{"SEC:i", "VERILISTARIHI:dt", "SIRANO:i", "SIPARISNO", "CARINO:i",
                                                 "TARIH:dt", "AKTAR", "STOKNO:i", "BARKOD:t", "FINISHKOD:t", "OEMNO",
                                                 "STOKADI:t", "MIKTAR:d", "BIRIMFIYAT:d", "TUTAR:d", "INDIRIMORANI1:d",
                                                 "INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMTUTAR:d", "NETBIRIMFIYAT:d",
                                                 "KDV:d", "VERGITUTARI:d", "NETTUTAR:d", "KUR", "KURTL", "VERENIDNO",
                                                 "SAAT", "TESLIMID", "KARGOID", "ACIKLAMA", "IDNO", "VERENSIRANO",
                                                 "VEREN:t", "CARIKOD", "CARIADI", "OEM1", "OEM2", "OEM3", "OEM4",
                                                 "STOK_STOKNO", "URETICIKODU", "DIGERADI", "DPKOD", "MARKA:t", "MODEL:t",
                                                 "ANAGRUP", "OZELKOD", "PKOD", "DURUM:i", "KALAN:d"}
                                  << 1;
        // At least two delivery kinds must be listed.
        QTest::newRow("TeslimVer") << Call([](TServerMethods1Client &p) { return p.TeslimVer(); })
                                   << QStringList{"SIRANO:i", "ADI:t"} << 2;
        QTest::newRow("KargoVer") << Call([](TServerMethods1Client &p) { return p.KargoVer(); })
                                  << QStringList{"SIRANO:i", "ADI:t"} << 1;
        QTest::newRow("KargolarVer") << Call([cargoType](TServerMethods1Client &p) { return p.KargolarVer(cargoType); })
                                     << QStringList{"SIRANO:i", "ADI:t", "UYARI:t"} << 1;
        // Shared by CariAra and CariSepetVer, which feed the same customer screens.
        const QStringList customers = {"CARINO:i", "CARIKOD:t", "CARIADI:t", "SATICISI:t", "TLBAKIYE:d", "DURUM:t",
                                       "SEPET", "ALINDI", "ONAYLANDI", "GORULDU", "HAZIRLANDI", "PARCALIHAZIRLANDI",
                                       "OZELKOD", "ANAGRUP", "ALTGRUP", "YETKILI", "ADRES1", "ADRES2", "ILCE", "IL",
                                       "VERGIDAIRESI", "VERGINO", "TEL1", "TEL2", "FAX1", "FAX2", "GSM", "EMAIL",
                                       "VADE", "INDIRIM", "KOD1", "KOD2", "KOD3", "KOD4", "KOD5", "VADEKONTROLGUN",
                                       "VADEKONTROLAY"};
        // Runs with the manager's record, which reaches all customers; at least 8 must come back.
        QTest::newRow("CariAra") << Call([rep](TServerMethods1Client &p) {
            return p.CariAra(ServerFixture::copy(rep), QString());
        }) << customers << 8;
        QTest::newRow("CariSepetVer") << Call([rep](TServerMethods1Client &p) {
            return p.CariSepetVer(ServerFixture::copy(rep), 1);
        }) << customers << 1;
        QTest::newRow("OncekiSiparisler2")
            << Call([carino](TServerMethods1Client &p) { return p.OncekiSiparisler2(carino); })
            << QStringList{"CARINO:i", "IDNO:i", "TARIH:dt", "KUR", "KURTL", "VERENIDNO", "KARGO:t", "TESLIM:t",
                           "VEREN:t", "CARIKOD", "CARIADI", "VERGI:d", "NETTUTAR:d", "TUTAR:d", "DURUM:t", "KARGOADI:t",
                           "VERENINNOTU:t", "ALANNOTU:t", "SATICINOTU:t"}
            << 1;
        QTest::newRow("SiparisAyrintisi")
            << Call([carino, order](TServerMethods1Client &p) { return p.SiparisAyrintisi(carino, order); })
            << orderLineColumns << 1;
        // No row is required: the customer may have no open balance at this point.
        QTest::newRow("BakiyelerVer") << Call([carino](TServerMethods1Client &p) { return p.BakiyelerVer(carino); })
                                      << (orderLineColumns + balanceExtra) << 0;
        QTest::newRow("TumSiparislerVer")
            << Call([carino](TServerMethods1Client &p) { return p.TumSiparislerVer(carino, 0); })
            << (orderLineColumns + balanceExtra) << 1;
        QTest::newRow("CariEkstreVer") << Call([carino](TServerMethods1Client &p) { return p.CariEkstreVer(carino); })
                                       << QStringList{"CARINO:i", "TARIH:dt", "TURADI:t", "EVRAK:t", "BORC:d",
                                                      "ALACAK:d", "KUR", "BAKIYE:d", "D:t", "IDNO:i", "ACIKLAMA"}
                                       << 1;
        QTest::newRow("FaturaGetir")
            << Call([carino, invoice](TServerMethods1Client &p) { return p.FaturaGetir(carino, invoice); })
            << QStringList{"OEMNO", "STOKADI:t", "FINISHKOD", "MARKA", "MODEL", "ANAGRUP", "OZELKOD", "BIRIM", "BARKOD",
                           "STOKHAR_HAREKETTARIHI:dt", "STOKHAR_HAREKETTIPI2:t", "EVRAKNO:t", "STOKHAR_MIKTAR:d",
                           "STOKHAR_TLBIRIMFIYATI:d", "STOKHAR_TLVERGI:d", "STOKHAR_TLTUTAR:d", "STOKHAR_INDIRIM1:d",
                           "STOKHAR_INDIRIM2:d", "STOKHAR_INDIRIM3", "STOKHAR_INDIRIM4", "STOKHAR_INDIRIM5",
                           "STOKHAR_INDIRIM6", "STOKHAR_INDIRIM7", "STOKHAR_INDIRIM8", "STOKHAR_DOVIZBIRIMFIYATI",
                           "STOKHAR_DOVIZVERGI", "STOKHAR_DOVIZTUTAR", "IRSALIYEEVRAKNO", "STOKHAR_IRSTARIHI", "KDV",
                           "STOKHAR_PARTI", "STOKHAR_BEDEN", "STOKHAR_RENK", "SATIRACIKLMASI", "STOKHAR_TOPLAMINDIRIM:d",
                           "STOKHAR_MASRAF1", "STOKHAR_MASRAF2", "STOKHAR_TOPLAMMASRAF:d", "STOKHAR_DOVIZTOPLAMINDIRIM",
                           "STOKHAR_DOVIZTOPLAMMASRAF", "STOKHAR_SAAT", "STOKHAR_NETTLBIRIMFIYATI:d",
                           "STOKHAR_NETDOVIZBIRIMFIYATI", "STOKHAR_NETTLTUTAR:d", "STOKHAR_NETDOVIZTUTAR",
                           "STOKHAR_KURTL", "STOKHAR_VADE", "SIPARISTIPI", "SIPARISEVRAKNO", "SIPARISTARIHI",
                           "IRSALIYETIPINO", "IRSALIYETIP2", "STOKCARIKOD", "SUBE_NO", "STOKHAR_CARINO", "KUR_KURSIMGE",
                           "SATICIADI:t", "URETICIKODU", "DPKOD", "ENADI", "PKOD", "BELGENO", "IDNO"}
            << 1;
        QTest::newRow("FaturaAltGetir") << Call([invoice](TServerMethods1Client &p) { return p.FaturaAltGetir(invoice); })
                                        << QStringList{"TOPLAM:d", "TOPLAMINDIRIM:d", "MATRAH:d", "KDVTUTAR:d",
                                                       "KDVDAHIL:d"}
                                        << 1;
        QTest::newRow("Tahsilat") << Call([collection](TServerMethods1Client &p) { return p.Tahsilat(collection); })
                                  << QStringList{"Tarih:dt", "Türü:t", "Cins:t", "EvrakNo:t", "Vade:dt", "Tutar:d",
                                                 "Kur", "KurTL", "Açıklama:t", "Döviz Tutar", "Ref", "Saat"}
                                  << 1;
        QTest::newRow("DosyaListesi") << Call([](TServerMethods1Client &p) { return p.DosyaListesi(); })
                                      << QStringList{"SIRANO:i", "ACIKLAMA:t", "DOSYAYOL:t"} << 1;
        // Read by position: basket, new, campaign, announcements (integers), balances (real).
        QTest::newRow("BalonGetir") << Call([who](TServerMethods1Client &p) { return p.BalonGetir(ServerFixture::copy(who)); })
                                    << QStringList{"SEPET:i", "YENISTOK:i", "KAMPANYALI:i", "DUYURU:i", "BAKIYE:d"} << 1;
    }

    // Every result set carries the columns the client's screens read, under the exact names.
    void resultColumns()
    {
        QFETCH(Call, call);
        QFETCH(QStringList, expected);
        QFETCH(int, minRows);
        // Runs as MUDUR, the default user of connect.
        auto c = connect();
        TServerMethods1Client proxy(*c);
        ResultSetReader *reader = call(proxy);
        QHash<QString, ValueType> got;
        // Column names mapped to their types; names are looked up exactly, with no case folding.
        for (const ColumnDesc &d : reader->columns())
            got.insert(d.name, d.type);
        for (const QString &entry : expected) {
            // "KALAN:d" splits into name KALAN and type code d; an entry with no colon, such as
            // "OEM1", gives an empty code and only its presence is checked.
            const QString name = entry.section(QLatin1Char(':'), 0, 0);
            QVERIFY2(got.contains(name), qPrintable(QStringLiteral("column %1 is missing").arg(name)));
            const QString type = entry.section(QLatin1Char(':'), 1);
            if (!type.isEmpty())
                QVERIFY2(got.value(name) == typeOf(type), qPrintable(QStringLiteral("column %1 has type %2")
                                                                          .arg(name, valueTypeName(got.value(name)))));
        }
        // The client reads the badge row by position, so SEPET must be the first column, not just
        // present.
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("BalonGetir"))
            QCOMPARE(reader->columns().first().name, QStringLiteral("SEPET")); // read by position
        // Rows are counted only after the column checks, copying the whole result.
        QVERIFY(table(reader).rowCount() >= minRows);
    }

    // Badge counts are the row counts of the lists they stand for.
    void badgeCountsFollowTheLists()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        // One row: basket, new items, campaign items, announcements as integers, then balances as
        // a real.
        const MemTable badges = table(proxy.BalonGetir(dealer()));
        QCOMPARE(badges.rowCount(), 1);
        QCOMPARE(badges.integer(0, 0), qint64(table(proxy.SepetVer(m_dealer.CARINO)).rowCount()));
        QCOMPARE(badges.integer(0, 1), qint64(table(proxy.YenilerVer(m_dealer.CARINO)).rowCount()));
        QCOMPARE(badges.integer(0, 2), qint64(table(proxy.KampanyaliVer(m_dealer.CARINO, 0)).rowCount()));
        const TAcilisEkranlariki *screens = proxy.AcilisEkranlarVer2();
        QVERIFY(screens);
        QCOMPARE(badges.integer(0, 3), qint64(screens->Ekranlar.size()));
        // The balance badge is a double and is compared with the row count converted to double.
        QCOMPARE(badges.real(0, 4), double(table(proxy.BakiyelerVer(m_dealer.CARINO)).rowCount()));

        // A representative's counters agree with the customer lists of each state.
        const TTusSonuclari *counts = proxy.TusSonuclariVer(ServerFixture::copy(m_rep));
        QVERIFY(counts);
        // The six counters must sum to every order in the store, so each order falls under exactly
        // one counter.
        const int total = counts->Alindi + counts->Onaylandi + counts->Goruldu + counts->ParcaliHazirlandi
            + counts->Hazirlandi + counts->SevkEdildi;
        QCOMPARE(qint64(total), count("SELECT COUNT(*) FROM siparis"));
        // The basket count must equal the rows CariSepetVer gives for argument 1.
        QCOMPARE(proxy.SepetSayisi(ServerFixture::copy(m_rep)), table(proxy.CariSepetVer(ServerFixture::copy(m_rep), 1)).rowCount());
        // Argument 7 of CariSepetVer may list no more customers than the SevkEdildi counter.
        QVERIFY(table(proxy.CariSepetVer(ServerFixture::copy(m_rep), 7)).rowCount() <= counts->SevkEdildi);
    }

    void signInRecords()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        QCOMPARE(m_dealer.ADI, QStringLiteral("BAYI"));
        QVERIFY(m_dealer.SIFRE.isEmpty()); // the password never travels back
        QCOMPARE(m_dealer.MusteriTipi, 0);
        QCOMPARE(m_dealer.AKTIF, 1);
        // The version number the sign-in answers must be 27 exactly.
        QCOMPARE(m_dealer.Version, 27);
        QCOMPARE(m_dealer.CARINO, 1);
        QVERIFY(!m_dealer.CariAdi.isEmpty() && !m_dealer.SaticiAdi.isEmpty());
        // The manager's record carries customer type 2, the dealer's 0.
        QCOMPARE(m_rep.MusteriTipi, 2);

        {
            // A block of its own, so the dealer's connection closes before the manager's checks go
            // on.
            auto dealerConnection = connect(QStringLiteral("BAYI"));
            TServerMethods1Client own(*dealerConnection);
            // Looked up by the dealer's workstation ID; the record must be the signed-in user's,
            // again without the password.
            const TSonucBilgisi *self = own.BuyukGetir(QStringLiteral("DEMO-BAYI"));
            QVERIFY(self);
            QCOMPARE(self->Sirano, m_dealer.Sirano);
            QVERIFY(self->SIFRE.isEmpty());
            const TMobilCariBilgisi *customer = own.MobilCariBilgisiGetir(0, QStringLiteral("DEMO-BAYI"));
            QVERIFY(customer);
            QCOMPARE(customer->CARINO, 1);
            QCOMPARE(customer->CARIADI, m_dealer.CariAdi);
            QCOMPARE(customer->KULLANICIADI, QStringLiteral("BAYI"));
            QVERIFY(customer->SIFRE.isEmpty());
        }
        // A representative has no customer of his own: his own record says who he is, so his
        // mails can be sent.
        const TMobilCariBilgisi *representative = proxy.MobilCariBilgisiGetir(0, QStringLiteral("DEMO-MUDUR"));
        QVERIFY(representative);
        // A representative's record answers customer number 0 and an empty customer name but keeps
        // the user name.
        QCOMPARE(representative->CARINO, 0);
        QVERIFY(representative->CARIADI.isEmpty());
        QCOMPARE(representative->KULLANICIADI, QStringLiteral("MUDUR"));

        // The balance text is the statement's debit minus credit, as a plain number.
        const MemTable statement = table(proxy.CariEkstreVer(1));
        // Summing debit minus credit over the statement: rows 100/0 and 0/40 give 60, which
        // CariDurumVer's text must match within 0.01.
        double balance = 0;
        for (int r = 0; r < statement.rowCount(); ++r)
            balance += statement.value(r, QStringLiteral("BORC")).toDouble() - statement.value(r, QStringLiteral("ALACAK")).toDouble();
        QVERIFY(qAbs(proxy.CariDurumVer(1).toDouble() - balance) < 0.01);
        // The overdue warning is empty or names the days and the amount; some demo customer has one.
        const QRegularExpression warning(QStringLiteral("^Vadesi \\d+ gün geçmiş [\\d.]+,\\d\\d TL bakiyeniz"));
        int warned = 0;
        // Customers 1 to 8; at least one must draw a warning, so an always-empty answer would
        // fail.
        for (int carino = 1; carino <= 8; ++carino) {
            const QString text = proxy.CariVadeGunGecmismiBul(carino);
            QVERIFY2(text.isEmpty() || warning.match(text).hasMatch(), qPrintable(text));
            warned += !text.isEmpty();
        }
        QVERIFY(warned > 0);
    }

    // The exit notice is logged and ends the session it came on: a later call on the same
    // connection, or on a new one with the same secret, is refused.
    void exitNoticeEndsTheSession()
    {
        // A connection with no user given; signIn signs BAYI in on it, and open starts the session
        // that the calls below use.
        auto c = m_fixture->connect();
        const TSonucBilgisi record = m_fixture->signIn(*c, QStringLiteral("BAYI"));
        c->open();
        TServerMethods1Client proxy(*c);
        table(proxy.SepetVer(1)); // served while the session lives
        const qint64 before = count("SELECT COUNT(*) FROM oturum_olayi WHERE tur = 'cikis'");
        proxy.CikisGonder(ServerFixture::copy(record));
        QCOMPARE(count("SELECT COUNT(*) FROM oturum_olayi WHERE tur = 'cikis'"), before + 1);
        // The same connection is refused once the exit notice has ended its session.
        QVERIFY_THROWS_EXCEPTION(DSException, proxy.SepetVer(1));
        c->close();
        // Reopening the same connection object reuses the same secret, which must stay refused.
        c->open();
        TServerMethods1Client again(*c);
        QVERIFY_THROWS_EXCEPTION(DSException, again.SepetVer(1));
    }

    // Values land in the columns their parameter positions name; amounts are worked out by the
    // server, and the barcode and name are the catalogue's, not the ones sent.
    void basketLinesPersistWithTheirValues()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        proxy.SepetHepsiniSil(dealer());
        // The lowest item not on campaign.
        const int stokno = firstStock("kampanya = 0");
        // "BRK-1" and the name are sent only to show they are ignored; the line takes the
        // catalogue's values.
        QCOMPARE(proxy.SepetEkle(dealer(), 1, stokno, QStringLiteral("BRK-1"), QStringLiteral("Test parçası"), 3, 20, 100,
                                 10, m_dealer.Sirano, 0),
                 1);
        MemTable basket = table(proxy.SepetVer(1));
        QCOMPARE(basket.rowCount(), 1);
        // Reads row 0 of whatever basket holds at the time of the call, so reassigning basket
        // below changes what it reads.
        const auto v = [&](const char *column) { return basket.value(0, QLatin1String(column)); };
        QCOMPARE(v("STOKNO").toInt(), stokno);
        {
            // Gone before the server restarts below, with the connection it belongs to.
            StoreStatement item = m_fixture->db().prepare("SELECT barkod, adi FROM stok WHERE stokno = ?");
            item.bind(1, stokno);
            QVERIFY(item.step());
            QCOMPARE(v("BARKOD").toString(), item.text(0));
            QCOMPARE(v("STOKADI").toString(), item.text(1));
        }
        QCOMPARE(v("MIKTAR").toDouble(), 3.0);
        QCOMPARE(v("KDV").toDouble(), 20.0);
        QCOMPARE(v("BIRIMFIYAT").toDouble(), 100.0);
        QCOMPARE(v("INDIRIMORANI1").toDouble(), 10.0);
        // 3 × 100 = 300; 10% off is 30; net unit 90, net 270; VAT 20% of 270 is 54.
        QCOMPARE(v("TUTAR").toDouble(), 300.0);
        QCOMPARE(v("INDIRIMTUTAR").toDouble(), 30.0);
        QCOMPARE(v("NETBIRIMFIYAT").toDouble(), 90.0);
        QCOMPARE(v("NETTUTAR").toDouble(), 270.0);
        QCOMPARE(v("VERGITUTARI").toDouble(), 54.0);
        QCOMPARE(v("VEREN").toString(), QStringLiteral("MUDUR")); // the session's user, not the number sent
        // A new line comes ticked.
        QCOMPARE(v("SEC").toInt(), 1);

        const int line = v("SIRANO").toInt();
        // Stock number 0 is sent: the update finds the line by its number, the last argument.
        QCOMPARE(proxy.SepetGuncelle(dealer(), 1, 0, QStringLiteral("BRK-1"), QStringLiteral("Test parçası"), 2, 20, 19.99,
                                     12.5, m_dealer.Sirano, line),
                 1);
        proxy.SepetSecimGuncelle(line, 0);
        basket = table(proxy.SepetVer(1));
        QCOMPARE(v("MIKTAR").toDouble(), 2.0);
        // 19.99 × 12.5% = 2.49875, rounded to 2.50, leaves 17.49.
        QCOMPARE(v("NETBIRIMFIYAT").toDouble(), 17.49); // 19.99 less the rounded 2.50
        QCOMPARE(v("SEC").toInt(), 0);

        // After a restart the basket must still hold the updated line, read back through a new
        // connection.
        m_fixture->restart();
        auto again = connect();
        TServerMethods1Client after(*again);
        basket = table(after.SepetVer(1));
        QCOMPARE(basket.rowCount(), 1);
        QCOMPARE(v("BIRIMFIYAT").toDouble(), 19.99);
        // The first delete answers 1; deleting the same number again answers 0, since the line is
        // gone.
        QCOMPARE(after.SepetSatirSil(dealer(), line, QStringLiteral("BRK-1-Test parçası")), 1);
        QCOMPARE(after.SepetSatirSil(dealer(), line, QString()), 0);
        QCOMPARE(table(after.SepetVer(1)).rowCount(), 0);
    }

    // The ticked lines become one order with its choices; unticked lines stay in the basket.
    void orderTakesTheTickedLines()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        proxy.SepetHepsiniSil(dealer());
        const int a = addLine(proxy, firstStock("1 = 1"), 2, 50, 0);
        const int b = addLine(proxy, firstStock("stokno > 10"), 4, 25, 5);
        // Three lines on different items; the first two stay ticked as added and the third is
        // unticked next.
        const int kept = addLine(proxy, firstStock("stokno > 20"), 1, 10, 0);
        proxy.SepetSecimGuncelle(kept, 0);
        const int company = int(m_fixture->db().scalarInt("SELECT MIN(sirano) FROM kargo_firma WHERE turid = 2"));
        const qint64 ordersBefore = count("SELECT COUNT(*) FROM siparis");

        // Ticked lines: 2 × 50 + 4 × 25 = 200 gross; 5% off the 100 of line b is 5, so the net is
        // 195.
        QVERIFY(proxy.SiparisKaydet(dealer(), 1, 2, 2, QStringLiteral("Acil gönderin"), m_dealer.Sirano, company,
                                  SiparisAnahtari::yeni()));
        QCOMPARE(count("SELECT COUNT(*) FROM siparis"), ordersBefore + 1);
        const MemTable basket = table(proxy.SepetVer(1));
        QCOMPARE(basket.rowCount(), 1);
        // The unticked line is the only one left in the basket, under its old number.
        QCOMPARE(basket.value(0, QStringLiteral("SIRANO")).toInt(), kept);

        const MemTable orders = table(proxy.OncekiSiparisler2(1));
        // Row 0 is taken as the order just placed.
        const int order = orders.value(0, QStringLiteral("IDNO")).toInt();
        QCOMPARE(orders.value(0, QStringLiteral("VERENINNOTU")).toString(), QStringLiteral("Acil gönderin"));
        QCOMPARE(orders.value(0, QStringLiteral("DURUM")).toString(), QStringLiteral("Alındı"));
        QCOMPARE(orders.value(0, QStringLiteral("KARGO")).toString(), QStringLiteral("Ambar"));
        QCOMPARE(orders.value(0, QStringLiteral("TESLIM")).toString(), QStringLiteral("Kargo ile Gönderilsin"));
        QCOMPARE(orders.value(0, QStringLiteral("TUTAR")).toDouble(), 200.0);
        QCOMPARE(orders.value(0, QStringLiteral("NETTUTAR")).toDouble(), 195.0);

        const MemTable lines = table(proxy.SiparisAyrintisi(1, order));
        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.value(0, QStringLiteral("SIRANO")).toInt(), a);
        QCOMPARE(lines.value(1, QStringLiteral("SIRANO")).toInt(), b);
        QCOMPARE(lines.value(1, QStringLiteral("KALAN")).toDouble(), 4.0);
        // Asking with another customer's number gives no lines, even for a real order.
        QCOMPARE(table(proxy.SiparisAyrintisi(2, order)).rowCount(), 0); // another customer's order

        const TSiparisDipAyrinti *footer = proxy.SiparisAytintisiDip(0, order);
        QVERIFY(footer);
        QCOMPARE(footer->SizinMesaj, QStringLiteral("Acil gönderin"));
        QCOMPARE(footer->Veren, QStringLiteral("MUDUR"));
        QCOMPARE(footer->KargoCinsi, QStringLiteral("Ambar"));
        QCOMPARE(footer->TeslimCinsi, QStringLiteral("Kargo ile Gönderilsin"));
        QVERIFY(!footer->Kargo.isEmpty());
        // An unknown order number answers no footer.
        QVERIFY(!proxy.SiparisAytintisiDip(0, 999999));

        // Nothing ticked: no order.
        proxy.SepetSecimGuncelle(kept, 0);
        QVERIFY(!proxy.SiparisKaydet(dealer(), 1, 2, 2, QString(), m_dealer.Sirano, company, SiparisAnahtari::yeni()));
        QCOMPARE(count("SELECT COUNT(*) FROM siparis"), ordersBefore + 1);
    }

    // A line number is never given twice: a client still showing a deleted or ordered line must
    // not reach a newer line by its number, and order lines keep numbers of one line each.
    void basketLineNumbersAreNotReused()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        proxy.SepetHepsiniSil(dealer());
        const int stokno = firstStock("1 = 1");
        const int deleted = addLine(proxy, stokno, 1, 10, 0);
        // The deleted line's number must not come back: the next line gets a higher one and a
        // delete by the old number finds nothing.
        QCOMPARE(proxy.SepetSatirSil(dealer(), deleted, QString()), 1);
        const int added = addLine(proxy, stokno, 2, 10, 0);
        QVERIFY(added > deleted);
        QCOMPARE(proxy.SepetSatirSil(dealer(), deleted, QString()), 0);
        QCOMPARE(table(proxy.SepetVer(1)).rowCount(), 1);

        const int company = int(m_fixture->db().scalarInt("SELECT MIN(sirano) FROM kargo_firma WHERE turid = 2"));
        QVERIFY(proxy.SiparisKaydet(dealer(), 1, 2, 2, QString(), m_dealer.Sirano, company, SiparisAnahtari::yeni()));
        // The newest order line keeps the basket number of the line it came from.
        QCOMPARE(count("SELECT sepetsirano FROM siparis_satir ORDER BY sirano DESC LIMIT 1"), qint64(added));
        // After the order, numbering still goes on past the ordered line's number.
        QVERIFY(addLine(proxy, stokno, 1, 10, 0) > added);
    }

    // A store made before line numbers were kept apart counts on from the highest number an
    // order line keeps, and keeps its basket.
    void olderStoreCountsBasketLinesOn()
    {
        if (TestDatabase::postgres())
            QSKIP("a SQLite file of an earlier schema; PostgreSQL's sequences never went back");
        const QString path = m_fixture->databasePath() + QStringLiteral(".v7");
        // Copies the live store into a new SQLite file, which is then turned back into an earlier
        // schema.
        m_fixture->db().exec(QStringLiteral("VACUUM INTO '%1'").arg(path).toUtf8().constData());
        const qint64 ordered = 900000;
        qint64 lines = 0;
        {
            SqliteDb old(path);
            // Reads the statement that created the basket table, so it can be remade without
            // AUTOINCREMENT.
            const auto basketTable = [&] {
                StoreStatement q = old.prepare("SELECT sql FROM sqlite_schema WHERE name = 'sepet'");
                return q.step() ? q.utf8(0).toByteArray() : QByteArray();
            };
            // The table as version 7 made it: the same columns, numbers from the highest row.
            const QByteArray table = basketTable();
            QVERIFY(table.contains(" AUTOINCREMENT"));
            // Rebuilds the table without AUTOINCREMENT under legacy ALTER rules, so the rename
            // leaves references in views alone; clearing sqlite_sequence and the versions above 7
            // makes the file look like version 7 to the store.
            old.exec(("PRAGMA legacy_alter_table = ON; ALTER TABLE sepet RENAME TO sepet_v8;"
                      + QByteArray(table).replace(" AUTOINCREMENT", "")
                      + "; INSERT INTO sepet SELECT * FROM sepet_v8; DROP TABLE sepet_v8;"
                        " CREATE INDEX sepet_cari ON sepet(carino); DELETE FROM sqlite_sequence;"
                        " DELETE FROM schema_version WHERE version > 7;")
                         .constData());
            QVERIFY(!basketTable().contains("AUTOINCREMENT"));
            // Plants a high basket number on one order line, so the migration must count on from
            // it and not from the basket's own rows.
            old.exec(QByteArray("UPDATE siparis_satir SET sepetsirano = " + QByteArray::number(ordered)
                                + " WHERE sirano = (SELECT MIN(sirano) FROM siparis_satir)")
                         .constData());
            lines = old.scalarInt("SELECT COUNT(*) FROM sepet");
            QVERIFY(lines > 0);
        }
        // Opening the store brings the file up to the current schema.
        Store store(path);
        StoreDb &db = store.db();
        QCOMPARE(StoreSchema::version(db), StoreSchema::currentVersion);
        QCOMPARE(db.scalarInt("SELECT COUNT(*) FROM sepet"), lines);
        QCOMPARE(db.scalarInt("SELECT COUNT(*) FROM sepet_satiri"), lines); // the view reads the new table
        db.exec("INSERT INTO sepet (carino, stokno, miktar, kdv, birimfiyat, tarih, saat)"
                " SELECT carino, stokno, 1, 20, 10, tarih, saat FROM sepet LIMIT 1");
        // A new basket line must be numbered above the number planted in the order line.
        QVERIFY(db.lastInsertId() > ordered);
    }

    // A tick waits while an order of the same customer is being written: the order reads the
    // ticked lines more than once, and a tick between its reads would order a line and keep it in
    // the basket, or delete it unordered. (SQLite's writers always wait for each other.)
    void tickWaitsForTheCustomersOrder()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        proxy.SepetHepsiniSil(dealer());
        const int line = addLine(proxy, firstStock("1 = 1"), 1, 10, 0);
        QVERIFY(line > 0);

        // Holds the customer's write scope as an order would, so the tick from the other thread
        // has to wait until commit.
        Transaction order(m_fixture->db(), WriteScope::customer(m_dealer.CARINO));
        std::atomic<bool> ticked{false};
        // Ticking from another connection and thread; ticked turns true only when the call
        // returns.
        std::thread tick([&] {
            auto other = connect();
            TServerMethods1Client otherProxy(*other);
            otherProxy.SepetSecimGuncelle(line, 0);
            ticked = true;
        });
        // Time enough for a tick that does not wait.
        QTest::qWait(300);
        // Read before commit: a tick that had not waited would already show true here.
        const bool tickedDuringOrder = ticked;
        order.commit();
        tick.join();
        QVERIFY(!tickedDuringOrder);
        QVERIFY(ticked);
        // The tick still lands after the commit: the line ends unticked.
        QCOMPARE(m_fixture->db().scalarInt(QByteArray("SELECT sec FROM sepet WHERE sirano = ") + QByteArray::number(line)),
                 qint64(0));
    }

    // The representatives' note on an order reaches representatives only, never a dealer's session.
    void sellerNoteOnlyForRepresentatives_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("reads");
        QTest::newRow("dealer") << QStringLiteral("BAYI") << false;
        QTest::newRow("representative") << QStringLiteral("TEMSILCI") << true;
        QTest::newRow("manager") << QStringLiteral("MUDUR") << true;
    }

    void sellerNoteOnlyForRepresentatives()
    {
        QFETCH(QString, user);
        QFETCH(bool, reads);
        const QString note = QStringLiteral("Ödeme sözü alındı.");
        const int order = int(m_fixture->db().scalarInt("SELECT MAX(idno) FROM siparis WHERE carino = 1"));
        // The note is written into the store directly, so only the reading side is under test.
        m_fixture->db().prepare("UPDATE siparis SET saticinotu = ? WHERE idno = ?").bindAll(note, order).run();
        auto c = connect(user);
        TServerMethods1Client proxy(*c);
        const MemTable orders = table(proxy.OncekiSiparisler2(1));
        QString listed;
        for (int row = 0; row < orders.rowCount(); ++row)
            if (orders.value(row, QStringLiteral("IDNO")).toInt() == order)
                listed = orders.value(row, QStringLiteral("SATICINOTU")).toString();
        const TSiparisDipAyrinti *footer = proxy.SiparisAytintisiDip(1, order);
        QVERIFY(footer);
        // Both the order list and the footer give the note only to users whose row says reads; a
        // dealer gets an empty string.
        QCOMPARE(listed, reads ? note : QString());
        QCOMPARE(footer->SaticiNotu, reads ? note : QString());
    }

    // Open balances follow the order lines and the three changes.
    void balanceChanges()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        proxy.SepetHepsiniSil(dealer());
        addLine(proxy, firstStock("stokno > 30"), 5, 40, 0);
        const int company = int(m_fixture->db().scalarInt("SELECT MIN(sirano) FROM kargo_firma WHERE turid = 1"));
        // One line of 5 at 40 becomes an order whose open balance the checks below follow.
        QVERIFY(proxy.SiparisKaydet(dealer(), 1, 1, 1, QString(), m_dealer.Sirano, company, SiparisAnahtari::yeni()));
        // The open balance line with this key, by column; none when it is no longer open.
        const auto openLine = [&](int key) -> std::optional<QVariantMap> {
            const MemTable open = table(proxy.BakiyelerVer(1));
            for (int r = 0; r < open.rowCount(); ++r) {
                if (open.value(r, QStringLiteral("STOKHAR_NO")).toInt() != key)
                    continue;
                QVariantMap line;
                for (const char *column : {"KALAN", "BIRIMFIYAT", "INDIRIMORANI1", "ILKFIYAT"})
                    line.insert(QLatin1String(column), open.value(r, QLatin1String(column)));
                return line;
            }
            return std::nullopt;
        };
        const MemTable open = table(proxy.BakiyelerVer(1));
        // The first open line is taken as the one just ordered; its keys feed every change call
        // below.
        const int key = open.value(0, QStringLiteral("STOKHAR_NO")).toInt();
        const int basketLine = open.value(0, QStringLiteral("SIRANO")).toInt();
        const int stokno = open.value(0, QStringLiteral("STOK_STOKNO")).toInt();
        QCOMPARE(openLine(key)->value("KALAN").toDouble(), 5.0);

        // Changing the quantity to 2 leaves 2 open.
        QCOMPARE(proxy.BakiyeDegistir(dealer(), stokno, basketLine, key, 2, 2, QString()), 1);
        QCOMPARE(openLine(key)->value("KALAN").toDouble(), 2.0);
        // Only a user of type 2 changes prices; the dealer's own record is refused.
        {
            // Dealer's own connection: the price change must throw and leave the price at 40.
            auto own = connect(QStringLiteral("BAYI"));
            TServerMethods1Client refused(*own);
            QVERIFY_THROWS_EXCEPTION(DSException,
                                     refused.BakiyeFiyatDegistir(dealer(), 0, basketLine, key, 5, 5, QString(), 1, 0));
        }
        QCOMPARE(openLine(key)->value("BIRIMFIYAT").toDouble(), 40.0);
        TSonucBilgisi manager = m_rep;
        // The manager's record with customer 1 set, so he acts for that customer.
        manager.CARINO = 1;
        QCOMPARE(proxy.BakiyeFiyatDegistir(ServerFixture::copy(manager), 0, basketLine, key, 5, 5, QString(), 19.99, 12.5),
                 1);
        QCOMPARE(openLine(key)->value("BIRIMFIYAT").toDouble(), 19.99);
        QCOMPARE(openLine(key)->value("INDIRIMORANI1").toDouble(), 12.5);
        // The first price stays 40 after the price change.
        QCOMPARE(openLine(key)->value("ILKFIYAT").toDouble(), 40.0);
        // After this change the line is no longer open.
        QCOMPARE(proxy.BakiyeDuzenle(dealer(), stokno, basketLine, key, 5, 2, QString()), 1);
        QVERIFY(!openLine(key));
        // The full list for this item still holds the line once it is closed, and only lines of
        // this item.
        const MemTable all = table(proxy.TumSiparislerVer(1, stokno));
        QVERIFY(all.rowCount() >= 1);
        for (int r = 0; r < all.rowCount(); ++r)
            QCOMPARE(all.value(r, QStringLiteral("STOK_STOKNO")).toInt(), stokno);
    }

    void picturesAndDocuments()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        qint64 size = 0;
        RemoteStream *stream = nullptr; // read after the call: the call sets the size
        const int pictured = firstStock("resim = 1");
        // The size is written by the call itself, which is why the stream is read afterwards.
        stream = proxy.ResimVer5(pictured, size);
        QByteArray bytes = streamBytes(stream, size);
        QVERIFY(size > 1000);
        QImage picture;
        QVERIFY(picture.loadFromData(bytes, "JPEG"));
        stream = proxy.ResimVer5(firstStock("resim = 0"), size);
        // An item without a picture gives an empty stream and size 0.
        QVERIFY(streamBytes(stream, size).isEmpty());
        QCOMPARE(size, qint64(0));

        stream = proxy.BannerResimVer(size);
        bytes = streamBytes(stream, size);
        QBuffer buffer(&bytes);
        QImageReader gif(&buffer, "gif");
        // The banner must be an animated GIF with more than one frame, 400 × 116.
        QVERIFY(gif.supportsAnimation());
        QVERIFY(gif.imageCount() > 1);
        QCOMPARE(gif.size(), QSize(400, 116));

        const TAcilisEkranlariki *screens = proxy.AcilisEkranlarVer2();
        QVERIFY(screens && !screens->Ekranlar.isEmpty());
        // Screen pictures travel as hex text; HexCoz turns them back into image bytes.
        QVERIFY(QImage::fromData(HexCoz(screens->Ekranlar.first()->Resim)).size() == QSize(605, 405));
        const int adverts = proxy.AcilisReklamAdet();
        QVERIFY(adverts > 0);
        const TAcilisEkran *advert = proxy.AcilisREklamVer(0);
        QVERIFY(advert && !advert->Arama.isEmpty());
        QVERIFY(!QImage::fromData(HexCoz(advert->Resim)).isNull());
        // Adverts are numbered from 0 to count - 1; asking for the count itself answers none.
        QVERIFY(!proxy.AcilisREklamVer(adverts));
        QVERIFY(proxy.KayanYaziGetir().contains(QStringLiteral("Parvela")));

        QString name;
        const MemTable files = table(proxy.DosyaListesi());
        // The name parameter is filled in by the call and must be the file's path from the list.
        stream = proxy.BelgeIndir2(files.value(0, QStringLiteral("SIRANO")).toInt(), size, name, nullptr);
        bytes = streamBytes(stream, size);
        QVERIFY(bytes.startsWith("%PDF-"));
        QCOMPARE(name, files.value(0, QStringLiteral("DOSYAYOL")).toString());
    }

    // Reports and receipts are PDF files made for the request, showing what was asked.
    void reportsAndReceipts()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        qint64 size = 0;
        RemoteStream *stream = nullptr; // read after the call: the call sets the size
        const QDate from(2025, 1, 2);
        const QDate to(2025, 12, 30);
        stream = proxy.RaporGetir(6, 6, m_rep.Sirano, 1, QStringLiteral("AHMET YILMAZ"), from, from, size);
        QByteArray pdf = streamBytes(stream, size);
        QVERIFY(pdf.startsWith("%PDF-"));
        // Empty without pdftotext, which fails the text checks below.
        QString text = pdfText(pdf); // scripts/setup installs pdftotext (poppler-utils)
        QVERIFY(text.contains(QStringLiteral("Cari Özeti")));
        QVERIFY(text.contains(m_dealer.CariAdi));
        QVERIFY(text.contains(QStringLiteral("02.01.2025")));
        QVERIFY(text.contains(QStringLiteral("AHMET YILMAZ")));
        QVERIFY(text.contains(QStringLiteral("MUDUR")));
        stream = proxy.RaporGetir(7, 7, m_rep.Sirano, 1, QStringLiteral("."), from, to, size);
        pdf = streamBytes(stream, size);
        // A date range prints as "from - to" in day.month.year form.
        QVERIFY(pdfText(pdf).contains(QStringLiteral("02.01.2025 - 30.12.2025")));
        stream = proxy.RaporGetir(6, 6, m_rep.Sirano, 0, QStringLiteral("."), to, to, size);
        pdf = streamBytes(stream, size);
        QVERIFY(pdf.startsWith("%PDF-"));

        // A representative's receivables are his own customers', also where another
        // representative has the same name.
        StoreDb &db = m_fixture->db();
        const int ownRep = int(db.scalarInt("SELECT saticino FROM kullanici WHERE adi = 'TEMSILCI'"));
        QString strangerCode;
        int strangerRep = 0;
        QString strangerRepName;
        {
            StoreStatement stranger = db.prepare("SELECT c.carikod, s.saticino, s.adi FROM cari c"
                                                 " JOIN cari_bakiye b ON b.CARINO = c.carino JOIN satici s ON s.saticino = c.saticino"
                                                 " WHERE b.BAKIYE > 0.005 AND c.saticino <> ? ORDER BY c.carino LIMIT 1");
            stranger.bind(1, ownRep);
            QVERIFY(stranger.step());
            strangerCode = stranger.text(0);
            strangerRep = stranger.int32(1);
            strangerRepName = stranger.text(2);
        }
        // The other representative takes this representative's name for a moment, so a report that
        // matched representatives by name would show the other's customers.
        db.prepare("UPDATE satici SET adi = (SELECT adi FROM satici WHERE saticino = ?) WHERE saticino = ?")
            .bindAll(ownRep, strangerRep)
            .run();
        auto rep = m_fixture->connect(QStringLiteral("TEMSILCI"));
        TServerMethods1Client repProxy(*rep);
        stream = repProxy.RaporGetir(6, 6, 0, 0, QString(), to, to, size);
        const QString receivables = pdfText(streamBytes(stream, size));
        // The name is restored before the checks, so a failed check leaves the shared store as it
        // was.
        db.prepare("UPDATE satici SET adi = ? WHERE saticino = ?").bindAll(strangerRepName, strangerRep).run();
        QVERIFY(receivables.contains(QStringLiteral("Cari Toplu Alacak Vadeleri")));
        QVERIFY2(!receivables.contains(strangerCode), qPrintable(strangerCode));

        const int collection = int(m_fixture->db().scalarInt(
            "SELECT tahsilatidno FROM sanalpos ORDER BY sirano LIMIT 1"));
        // Finds the receipt number for a virtual-POS collection; a collection with no receipt
        // answers 0.
        const int receipt = proxy.SanalposSiranoVer(collection);
        QVERIFY(receipt > 0);
        QCOMPARE(proxy.SanalposSiranoVer(int(m_fixture->db().scalarInt(
                     "SELECT MIN(idno) FROM tahsilat WHERE idno NOT IN (SELECT tahsilatidno FROM sanalpos)"))),
                 0);
        stream = proxy.SAnalPosPdfVer(receipt, size);
        pdf = streamBytes(stream, size);
        QVERIFY(pdf.startsWith("%PDF-"));
        // The stream's byte count must equal the size the call reported.
        QCOMPARE(qint64(pdf.size()), size);
    }

    void mailsGoToTheOutbox()
    {
        auto c = connect();
        TServerMethods1Client proxy(*c);
        TServerMethods1Client::CariMailAlanlari a{"ID-1",   "baslik", "firma", "adres1", "adres2", "ilce",
                                                  "sehir",  "tel",    "fax",   "vd",     "vn",     "yetkili",
                                                  "kadi",   "sifre",  "mail",  "ambar"};
        // Each mail call answers 1 and puts one row into giden_kutusu, read back in insert order.
        QCOMPARE(proxy.MailGonserCari(a), 1);
        QCOMPARE(proxy.MailGonserCariNormal(a, QStringLiteral("satır 1,\"satır 2\"")), 1);
        StoreStatement q = m_fixture->db().prepare("SELECT tur, bilgisayarid, konu, alanlar FROM giden_kutusu ORDER BY sirano");
        QVERIFY(q.step());
        QCOMPARE(q.text(0), QStringLiteral("MailGonserCari"));
        QCOMPARE(q.text(1), QStringLiteral("ID-1"));
        const QJsonObject first = QJsonDocument::fromJson(q.text(3).toUtf8()).object();
        // JSON keys in the order of the struct's fields; each must hold the value sent in that
        // position.
        const QStringList order = {"idsi", "baslik", "firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon",
                                   "fax", "vd", "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"};
        const QStringList sent = {a.idsi, a.baslik, a.firmaadi, a.adres1, a.adres2, a.ilce, a.sehir, a.telefon,
                                  a.fax, a.vd, a.vn, a.yetkili, a.kullaniciadi, a.sifre, a.mail, a.kargoambar};
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(first.value(order.at(i)).toString(), sent.at(i));
        QVERIFY(q.step());
        QCOMPARE(q.text(0), QStringLiteral("MailGonserCariNormal"));
        // The free text keeps its comma and quotes intact under konu.
        QCOMPARE(QJsonDocument::fromJson(q.text(3).toUtf8()).object().value(QStringLiteral("konu")).toString(),
                 QStringLiteral("satır 1,\"satır 2\""));
    }
};

QTEST_MAIN(TestOrderMethods)
#include "tst_ordermethods.moc"
