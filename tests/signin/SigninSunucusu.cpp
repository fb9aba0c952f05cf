/*
 * Runs a TLS protocol server on loopback whose methods answer the sign-in windows from three fixed
 * customers and from values the test sets beforehand. Each handler first records its call (scalar
 * inputs plus any login record) and reads the settable values under one mutex, so setters,
 * handlers and the call log share that lock. Customer lists are built as result sets of a fixed
 * thirty-column layout, and RaporGetir streams a generated report larger than one copy piece.
 */
#include "SigninSunucusu.h"

#include "DSException.h"
#include "ServerCall.h"
#include "tests/server/TestTls.h"

namespace {
using VT = ValueType;

QList<ColumnDesc> cariSutunlari()
{
    // Column order here must match the order in which cariSatiri adds values; text columns get
    // width 60, all others 0.
    const QList<QPair<const char *, VT>> tanim = {
        {"CARINO", VT::Int32},        {"CARIKOD", VT::Text},      {"CARIADI", VT::Text},   {"SATICISI", VT::Text},
        {"TLBAKIYE", VT::Double},     {"DURUM", VT::Text},        {"SEPET", VT::Int32},    {"ALINDI", VT::Int32},
        {"ONAYLANDI", VT::Int32},     {"GORULDU", VT::Int32},     {"HAZIRLANDI", VT::Int32},
        {"PARCALIHAZIRLANDI", VT::Int32}, {"OZELKOD", VT::Text}, {"ANAGRUP", VT::Text},  {"ALTGRUP", VT::Text},
        {"YETKILI", VT::Text},        {"ADRES1", VT::Text},       {"ADRES2", VT::Text},    {"ILCE", VT::Text},
        {"IL", VT::Text},             {"VERGIDAIRESI", VT::Text}, {"VERGINO", VT::Text},   {"TEL1", VT::Text},
        {"TEL2", VT::Text},           {"FAX1", VT::Text},         {"FAX2", VT::Text},      {"GSM", VT::Text},
        {"EMAIL", VT::Text},          {"VADE", VT::Int32},        {"INDIRIM", VT::Double},
    };
    QList<ColumnDesc> sutunlar;
    for (const auto &[ad, tur] : tanim)
        sutunlar.append({QLatin1String(ad), tur, tur == VT::Text ? 60 : 0});
    return sutunlar;
}

// Fills one row of the layout in order: number, code, name, a fixed seller, balance, state, six
// flag columns, sixteen text columns, due days and discount. Example: customer 120 with state
// codes {1, 2} gets balance 1234687.5, SEPET and ALINDI set to 1, and the other four flags 0.
void cariSatiri(RowBatchWriter &satirlar, const SigninSunucusu::Cari &c)
{
    satirlar.beginRow();
    satirlar.addInt32(c.carino);
    satirlar.addText(c.kod);
    satirlar.addText(c.ad);
    satirlar.addText(QStringLiteral("AHMET YILMAZ"));
    satirlar.addDouble(1234567.5 + c.carino);
    satirlar.addText(QStringLiteral("B"));
    // State code 1 maps to SEPET, 2 to ALINDI and so on up to 6 for PARCALIHAZIRLANDI.
    for (int durum = 1; durum <= 6; ++durum)
        satirlar.addInt32(c.durumlar.contains(durum) ? 1 : 0);
    for (const char *metin : {"ÖZEL", "FREN", "BALATA", "Mehmet Demir", "Sanayi Sitesi 4. Blok", "No: 7", "Nilüfer",
                              "Bursa", "Nilüfer V.D.", "1234567890", "0224 111 11 11", "0224 111 11 12",
                              "0224 222 22 22", "", "0532 000 00 00", "info@ozoto.com.tr"})
        satirlar.addText(QString::fromUtf8(metin));
    satirlar.addInt32(60);
    satirlar.addDouble(12.5);
    satirlar.endRow();
}

// Keeps fixture order and adds only the customers the predicate accepts; none accepted gives a
// result set with columns but no rows.
RowBatchWriter cariListesi(const std::function<bool(const SigninSunucusu::Cari &)> &secim)
{
    RowBatchWriter satirlar(cariSutunlari());
    for (const SigninSunucusu::Cari &c : SigninSunucusu::cariler()) {
        if (secim(c))
            cariSatiri(satirlar, c);
    }
    return satirlar;
}

// Turns a wire value into a QVariant for the call log; dates are kept as their double value and
// types not listed give a null QVariant.
QVariant deger(const Value &v)
{
    switch (v.type()) {
    case VT::Text:
        return v.toText();
    case VT::Int32:
        return v.toInt32();
    case VT::Int64:
        return v.toInt64();
    case VT::Double:
    case VT::Date:
        return v.toDouble();
    case VT::Bool:
        return v.toBool();
    default:
        return {};
    }
}
} // namespace

// Size is 15 bytes of prefix, the decimal number, then 3000 filler bytes; report 7 gives 3016
// bytes.
QByteArray fixtureRaporu(int raporno)
{
    // Longer than one 1 KiB piece, so the copy reads several.
    return QByteArray("%PDF-1.4 rapor ") + QByteArray::number(raporno) + QByteArray(3000, 'x');
}

QList<SigninSunucusu::Cari> SigninSunucusu::cariler()
{
    // Customer 0 has no state codes, so no CariSepetVer call ever lists it.
    return {
        {120, QStringLiteral("120.01.001"), QStringLiteral("ÖZ OTO YEDEK PARÇA"), {1, 2}},
        {121, QStringLiteral("120.01.002"), QStringLiteral("ÇAĞDAŞ OTOMOTİV"), {1, 3}},
        {0, QStringLiteral("100.00.000"), QStringLiteral("MERKEZ DEPO"), {}},
    };
}

SigninSunucusu::SigninSunucusu()
{
    // Methods go into the registry before the server is built over it and starts listening.
    yontemleriEkle();
    m_server = std::make_unique<ProtocolServer>(m_registry);
    m_server->setTls(TestTls::server());
    // Port 0 lets the system choose; the port actually bound is kept for port().
    m_port = m_server->listen(QStringLiteral("127.0.0.1"), 0);
}

SigninSunucusu::~SigninSunucusu()
{
    // Stopping first means no handler runs while the members it locks and reads are being
    // destroyed.
    m_server->stop();
}

void SigninSunucusu::kaydet(Cagri cagri)
{
    std::lock_guard kilit(m_mutex);
    m_cagrilar.append(std::move(cagri));
}

// Returns copies in arrival order; an unknown method name gives an empty list.
QList<SigninSunucusu::Cagri> SigninSunucusu::cagrilar(const QString &yontem) const
{
    std::lock_guard kilit(m_mutex);
    QList<Cagri> sonuc;
    for (const Cagri &c : m_cagrilar) {
        if (c.yontem == yontem)
            sonuc.append(c);
    }
    return sonuc;
}

// Only the call log and the wait are reset; the login record, basket count, button results, mobile
// customer and installer digest keep their last values.
void SigninSunucusu::temizle()
{
    std::lock_guard kilit(m_mutex);
    m_cagrilar.clear();
    m_bekle = 0;
}

void SigninSunucusu::setBekle(int saniye)
{
    std::lock_guard kilit(m_mutex);
    m_bekle = saniye;
}

void SigninSunucusu::setGirisKaydi(std::optional<TSonucBilgisi> kayit)
{
    std::lock_guard kilit(m_mutex);
    m_girisKaydi = std::move(kayit);
}

void SigninSunucusu::setSepetSayisi(int sayi)
{
    std::lock_guard kilit(m_mutex);
    m_sepetSayisi = sayi;
}

void SigninSunucusu::setTusSonuclari(const TTusSonuclari &sayilar)
{
    std::lock_guard kilit(m_mutex);
    m_tusSonuclari = sayilar;
}

void SigninSunucusu::setMobilCari(const TMobilCariBilgisi &cari)
{
    std::lock_guard kilit(m_mutex);
    m_mobilCari = cari;
}

void SigninSunucusu::setKurulumOzeti(std::optional<QString> ozet)
{
    std::lock_guard kilit(m_mutex);
    m_kurulumOzeti = std::move(ozet);
}

void SigninSunucusu::yontemleriEkle()
{
    // Records the call: scalar arguments in order, the login record parsed.
    auto not_ = [this](ServerCall &c) {
        // Only input parameters are recorded; object inputs go to bilgi instead of degerler, so
        // degerler indexes differ from parameter positions (CariAra logs its search text at index
        // 0).
        Cagri cagri{c.method().name, {}, std::nullopt};
        for (int i = 0; i < c.method().params.size(); ++i) {
            const ParamSpec &p = c.method().params.at(i);
            if (p.direction != ParamDirection::In)
                continue;
            if (p.type == VT::Object) {
                // When the object input gives no login record, bilgi stays empty.
                if (auto bilgi = c.object<TSonucBilgisi>(i))
                    cagri.bilgi = *bilgi;
            } else {
                cagri.degerler.append(deger(c.in(i)));
            }
        }
        kaydet(std::move(cagri));
    };

    // Decides like the order server from the record it was given: its ADI and SIFRE are the
    // stored name and password, and the answer carries no password.
    m_registry.add(QStringLiteral("GirisYap"),
                   {inParam("idsi", VT::Text), inParam("adi", VT::Text), inParam("sifre", VT::Text),
                    outParam("oturum", VT::Text), outParam("durum", VT::Int32), outParam("bekle", VT::Int32)},
                   VT::Object, [this, not_](ServerCall &c) {
                       not_(c);
                       // The record and wait are copied under the lock and the decision is made on
                       // the copies, so the stored record is never altered by a call.
                       std::optional<TSonucBilgisi> kayit;
                       int bekle = 0;
                       {
                           std::lock_guard kilit(m_mutex);
                           kayit = m_girisKaydi;
                           bekle = m_bekle;
                       }
                       int durum = 0;
                       // With a wait set, the answer is state 4 before any name or password check:
                       // the record reports Varmi false, carries no password, no session is given
                       // and the wait seconds are returned.
                       if (kayit && bekle > 0) {
                           kayit->Varmi = false;
                           kayit->SIFRE.clear();
                           durum = 4;
                       } else if (kayit) {
                           kayit->BILGISAYARID = QStringLiteral("SUNUCUDAKI-ID");
                           // Checks run in order and the first failing one wins: 1 when the record
                           // says the workstation is unknown, 2 when name or password (inputs 1
                           // and 2) differ from ADI and SIFRE, 3 when AKTIF is not 1. Example: ADI
                           // X, SIFRE Y, called with X and Z gives 2.
                           if (!kayit->Varmi)
                               durum = 1;
                           else if (c.text(1) != kayit->ADI || c.text(2) != kayit->SIFRE)
                               durum = 2;
                           else if (kayit->AKTIF != 1)
                               durum = 3;
                           kayit->SIFRE.clear();
                       }
                       // A session is handed out only for state 0 with a record; with no record
                       // the state is also 0 but the session is empty and the result object is
                       // null.
                       c.setOut(3, Value::text(durum == 0 && kayit ? QStringLiteral("TEST-OTURUMU") : QString()));
                       c.setOut(4, Value::int32(durum));
                       // Output positions 3, 4 and 5 are the places of oturum, durum and bekle in
                       // the parameter list.
                       c.setOut(5, Value::int32(durum == 4 ? bekle : 0));
                       c.setResultObject(kayit ? &*kayit : nullptr);
                   });
    m_registry.add(QStringLiteral("CariAra"), {inParam("bil", VT::Object), inParam("aranan", VT::Text)}, VT::ResultSet,
                   [not_](ServerCall &c) {
                       not_(c);
                       // Input 0 is the login record, so the search text is input 1.
                       const QString aranan = c.text(1);
                       c.setResultSet(cariListesi([&](const Cari &cari) {
                           // Names match without regard to case, codes only exactly; an empty
                           // search text matches all three customers, and "oto" matches 120 and
                           // 121.
                           return cari.ad.contains(aranan, Qt::CaseInsensitive) || cari.kod.contains(aranan);
                       }));
                   });
    m_registry.add(QStringLiteral("CariSepetVer"), {inParam("bil", VT::Object), inParam("n", VT::Int32)},
                   VT::ResultSet, [not_](ServerCall &c) {
                       not_(c);
                       // Example: n 1 lists 120 and 121, n 3 lists only 121, and 0 or any code
                       // above 3 lists none.
                       const int n = c.int32(1);
                       c.setResultSet(cariListesi([n](const Cari &cari) { return cari.durumlar.contains(n); }));
                   });
    m_registry.add(QStringLiteral("SepetSayisi"), {inParam("bil", VT::Object)}, VT::Int32, [this, not_](ServerCall &c) {
        not_(c);
        std::lock_guard kilit(m_mutex);
        c.setResult(Value::int32(m_sepetSayisi));
    });
    m_registry.add(QStringLiteral("TusSonuclariVer"), {inParam("bil", VT::Object)}, VT::Object,
                   [this, not_](ServerCall &c) {
                       not_(c);
                       TTusSonuclari sayilar;
                       {
                           std::lock_guard kilit(m_mutex);
                           // Copied under the lock so the answer is built without holding it.
                           sayilar = m_tusSonuclari;
                       }
                       c.setResultObject(&sayilar);
                   });
    m_registry.add(QStringLiteral("MobilCariBilgisiGetir"), {inParam("sirano", VT::Int32), inParam("_idsi", VT::Text)},
                   VT::Object, [this, not_](ServerCall &c) {
                       not_(c);
                       TMobilCariBilgisi cari;
                       {
                           std::lock_guard kilit(m_mutex);
                           cari = m_mobilCari;
                       }
                       c.setResultObject(&cari);
                   });
    m_registry.add(QStringLiteral("KurulumOzeti"), {}, VT::Text, [this, not_](ServerCall &c) {
        not_(c);
        std::optional<QString> ozet;
        {
            std::lock_guard kilit(m_mutex);
            ozet = m_kurulumOzeti;
        }
        // An unset digest makes the call fail with a server error; an empty string that was set is
        // still answered.
        if (!ozet)
            throw DSException(QStringLiteral("Kurulum özeti yok"));
        c.setResult(Value::text(*ozet));
    });
    QList<ParamSpec> mail;
    // Sixteen text inputs in this order form the method's signature; the handler only records them
    // and always answers 1.
    for (const char *ad : {"idsi", "baslik", "firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax", "vd",
                           "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"})
        mail.append(inParam(ad, VT::Text));
    m_registry.add(QStringLiteral("MailGonserCari"), mail, VT::Int32, [not_](ServerCall &c) {
        not_(c);
        c.setResult(Value::int32(1));
    });
    m_registry.add(QStringLiteral("RaporGetir"),
                   {inParam("raporno", VT::Int32), inParam("bolum", VT::Int32), inParam("idno", VT::Int32),
                    inParam("carino", VT::Int32), inParam("saticiadi", VT::Text), inParam("tarih1", VT::Date),
                    inParam("tarih2", VT::Date), outParam("size", VT::Int64)},
                   VT::Stream, [not_](ServerCall &c) {
                       not_(c);
                       // Input 0 is the report number; the size output at position 7 equals the
                       // length of the streamed bytes.
                       const QByteArray pdf = fixtureRaporu(c.int32(0));
                       c.setOut(7, Value::int64(pdf.size()));
                       c.setStream(pdf);
                   });
}
