/*
 * A loopback test server for the basket and order screens. It keeps basket lines, orders, pictures
 * and a log of calls in memory behind m_mutex, and it answers over TLS the remote methods that
 * kaydet registers. Tests seed it with satirEkle, teslimSecenekleri, bakiyeUyarisi, resimKoy and
 * the hooks, and point a DSConnection at it with yonlendir. They then read sepet, siparisler and
 * cagrilar to check what the client sent. Every handler logs its call as a '|'-joined string
 * before it touches state, and basket result sets follow sepetKolonlari's column order, with
 * discount, tax and net derived per line.
 */
#include "SepetSunucusu.h"

#include "MethodRegistry.h"
#include "ProtocolServer.h"
#include "ServerCall.h"
#include "identity/TSonucBilgisi.h"
#include "remote/DSConnection.h"
#include "tests/server/TestTls.h"

#include <cmath>

namespace {
using VT = ValueType;

// Rounds to two decimals half away from zero: 2.125 gives 212.5, which rounds to 213 and becomes
// 2.13.
double iki(double v)
{
    return std::round(v * 100) / 100;
}

// The basket result set, in the basket grid's order.
QList<ColumnDesc> sepetKolonlari()
{
    // RowBatchWriter takes values by position, so the add* calls in sepetSatirlari must follow
    // this order one for one.
    const QList<QPair<const char *, VT>> tanim = {
        {"SEC", VT::Int32}, {"VERILISTARIHI", VT::Date}, {"SIRANO", VT::Int32}, {"SIPARISNO", VT::Int32},
        {"CARINO", VT::Int32}, {"TARIH", VT::Date}, {"AKTAR", VT::Int32}, {"STOKNO", VT::Int32},
        {"BARKOD", VT::Text}, {"FINISHKOD", VT::Text}, {"OEMNO", VT::Text}, {"STOKADI", VT::Text},
        {"MIKTAR", VT::Double}, {"BIRIMFIYAT", VT::Double}, {"TUTAR", VT::Double}, {"INDIRIMORANI1", VT::Double},
        {"INDIRIMORANI2", VT::Double}, {"INDIRIMORANI3", VT::Double}, {"INDIRIMTUTAR", VT::Double},
        {"NETBIRIMFIYAT", VT::Double}, {"KDV", VT::Double}, {"VERGITUTARI", VT::Double}, {"NETTUTAR", VT::Double},
        {"KUR", VT::Text}, {"KURTL", VT::Double}, {"VERENIDNO", VT::Int32}, {"SAAT", VT::Text},
        {"TESLIMID", VT::Int32}, {"KARGOID", VT::Int32}, {"ACIKLAMA", VT::Text}, {"IDNO", VT::Int32},
        {"VERENSIRANO", VT::Int32}, {"VEREN", VT::Text}, {"CARIKOD", VT::Text}, {"CARIADI", VT::Text},
        {"OEM1", VT::Text}, {"OEM2", VT::Text}, {"OEM3", VT::Text}, {"OEM4", VT::Text},
        {"STOK_STOKNO", VT::Int32}, {"URETICIKODU", VT::Text}, {"DIGERADI", VT::Text}, {"DPKOD", VT::Text},
        {"MARKA", VT::Text}, {"MODEL", VT::Text}, {"ANAGRUP", VT::Text}, {"OZELKOD", VT::Text},
        {"PKOD", VT::Text}, {"DURUM", VT::Int32}, {"KALAN", VT::Double},
    };
    QList<ColumnDesc> kolonlar;
    for (const auto &[ad, tur] : tanim)
        kolonlar.append({QLatin1String(ad), tur, tur == VT::Text ? 100 : 0});
    return kolonlar;
}

RowBatchWriter sepetSatirlari(const QList<SepetSunucusu::Satir> &satirlar)
{
    RowBatchWriter w(sepetKolonlari());
    for (const SepetSunucusu::Satir &s : satirlar) {
        // A worked line: price 100 with a 12.5 discount gives 100 - 12.5 = 87.5 per unit. With
        // quantity 2 the total is 200, the discount amount is 200 - 175 = 25, net is 175, and 20
        // tax gives 35.
        const double netBirim = iki(s.birimfiyat - iki(s.birimfiyat * s.indirim / 100));
        // Only a negative tutar or indirimTutar is derived; a value of zero or more is served as
        // stored, even if it disagrees with the other figures.
        const double tutar = s.tutar >= 0 ? s.tutar : iki(s.miktar * s.birimfiyat);
        const double indirimTutar = s.indirimTutar >= 0 ? s.indirimTutar : iki(tutar - s.miktar * netBirim);
        const double net = iki(tutar - indirimTutar);
        w.beginRow();
        w.addInt32(s.sec);
        // Both date columns get the same fixed value.
        w.addDate(46000);
        w.addInt32(s.sirano);
        w.addInt32(0);
        w.addInt32(s.carino);
        w.addDate(46000);
        w.addInt32(0);
        w.addInt32(s.stokno);
        w.addText(s.barkod);
        w.addText(s.finishkod);
        w.addText(QStringLiteral("0986"));
        w.addText(s.stokadi);
        w.addDouble(s.miktar);
        w.addDouble(s.birimfiyat);
        w.addDouble(tutar);
        w.addDouble(s.indirim);
        // The second and third discount rates are always 0; only the first rate is served.
        w.addDouble(0);
        w.addDouble(0);
        w.addDouble(indirimTutar);
        w.addDouble(netBirim);
        w.addDouble(s.kdv);
        // The tax amount is computed on the rounded net, not on the gross total.
        w.addDouble(iki(net * s.kdv / 100));
        w.addDouble(net);
        w.addText(QStringLiteral("TL"));
        w.addDouble(1);
        w.addInt32(7);
        w.addText(QStringLiteral("10:15"));
        w.addInt32(0);
        w.addInt32(0);
        // ACIKLAMA is served as null.
        w.addNull();
        // IDNO repeats the line's sirano.
        w.addInt32(s.sirano);
        w.addInt32(0);
        w.addText(QStringLiteral("BAYİ KULLANICI"));
        w.addText(QStringLiteral("120.01.001"));
        w.addText(QStringLiteral("ÖRNEK OTOMOTİV"));
        // OEM1 to OEM4 are all served as null.
        for (int i = 0; i < 4; ++i)
            w.addNull();
        w.addInt32(s.stokno);
        w.addText(QStringLiteral("UR1"));
        w.addNull();
        w.addNull();
        w.addText(s.marka);
        w.addText(s.model);
        w.addText(QStringLiteral("FREN"));
        w.addNull();
        w.addNull();
        // DURUM is always 1 and KALAN is always 12.
        w.addInt32(1);
        w.addDouble(12);
        w.endRow();
    }
    return w;
}

// Builds a two-column set, the id under the caller's column name and ADI as text of width 50, with
// one row per pair in the given order.
RowBatchWriter secenekSatirlari(const QList<QPair<int, QString>> &secenekler, const char *idAdi)
{
    RowBatchWriter w({{QLatin1String(idAdi), VT::Int32, 0}, {QStringLiteral("ADI"), VT::Text, 50}});
    for (const auto &[id, metin] : secenekler) {
        w.beginRow();
        w.addInt32(id);
        w.addText(metin);
        w.endRow();
    }
    return w;
}

ParamSpec bilgiParam(const char *ad)
{
    return inParam(ad, VT::Object);
}

// True when the argument at konum decodes to a TSonucBilgisi; logs record this as bilgi or null,
// so tests can tell whether the client sent the object.
bool bilgiVar(const ServerCall &c, int konum)
{
    return c.object<TSonucBilgisi>(konum) != nullptr;
}

QString sayi(double v)
{
    // With 'g' and 15 significant digits, 2.5 logs as 2.5 and a computed 0.1 + 0.2 logs as 0.3.
    return QString::number(v, 'g', 15);
}

} // namespace

// The methods are registered before the ProtocolServer is built from the registry. Listening on
// port 0 lets the system pick a free port, which yonlendir hands on through m_port.
SepetSunucusu::SepetSunucusu() : m_registry(std::make_unique<MethodRegistry>())
{
    m_teslim = {{1, QStringLiteral("Depodan Teslim")}, {2, QStringLiteral("Adrese Teslim")}};
    m_uyari = QStringLiteral("Vadesi geçmiş 1.250,00 TL bakiyeniz bulunmaktadır.");
    kaydet(*m_registry);
    m_server = std::make_unique<ProtocolServer>(*m_registry);
    m_server->setTls(TestTls::server());
    m_port = m_server->listen(QStringLiteral("127.0.0.1"), 0);
}

SepetSunucusu::~SepetSunucusu()
{
    // Every registered handler captures this, so the server is stopped before the members go away.
    m_server->stop();
}

void SepetSunucusu::yonlendir(DSConnection &baglanti) const
{
    baglanti.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    baglanti.setParam(QStringLiteral("Port"), QString::number(m_port));
    baglanti.setTimeouts(2000, 10000);
}

int SepetSunucusu::satirEkle(Satir satir)
{
    std::lock_guard kilit(m_mutex);
    // Line numbers come from a counter that temizle never resets, so they keep growing across
    // clears; the first line ever added gets 1.
    satir.sirano = ++m_sonSirano;
    m_satirlar.append(satir);
    return satir.sirano;
}

void SepetSunucusu::temizle()
{
    // temizle leaves m_sonSirano, m_uyari, the pictures and the picture hook as they are.
    std::lock_guard kilit(m_mutex);
    m_satirlar.clear();
    m_siparisler.clear();
    m_cagrilar.clear();
    m_teslim = {{1, QStringLiteral("Depodan Teslim")}, {2, QStringLiteral("Adrese Teslim")}};
    // Puts the SepetEkle answer back to 1, the only value under which lines are stored.
    m_ekleSonucu = 1;
}

// Returns copies of one customer's lines in the order they were added.
QList<SepetSunucusu::Satir> SepetSunucusu::sepet(int carino) const
{
    std::lock_guard kilit(m_mutex);
    QList<Satir> liste;
    for (const Satir &s : m_satirlar) {
        if (s.carino == carino)
            liste.append(s);
    }
    return liste;
}

QList<SepetSunucusu::Siparis> SepetSunucusu::siparisler() const
{
    std::lock_guard kilit(m_mutex);
    return m_siparisler;
}

QStringList SepetSunucusu::cagrilar() const
{
    std::lock_guard kilit(m_mutex);
    return m_cagrilar;
}

void SepetSunucusu::cagrilariTemizle()
{
    std::lock_guard kilit(m_mutex);
    m_cagrilar.clear();
}

void SepetSunucusu::teslimSecenekleri(const QList<QPair<int, QString>> &secenekler)
{
    std::lock_guard kilit(m_mutex);
    m_teslim = secenekler;
}

void SepetSunucusu::bakiyeUyarisi(const QString &metin)
{
    std::lock_guard kilit(m_mutex);
    m_uyari = metin;
}

void SepetSunucusu::resimKoy(int stokno, const QByteArray &bayt, qint64 boyFarki)
{
    std::lock_guard kilit(m_mutex);
    m_resimler.insert(stokno, {bayt, boyFarki});
}

void SepetSunucusu::resimKancasi(std::function<void()> kanca)
{
    std::lock_guard kilit(m_mutex);
    m_resimKancasi = std::move(kanca);
}

void SepetSunucusu::sepetEkleSonucu(int sonuc)
{
    std::lock_guard kilit(m_mutex);
    m_ekleSonucu = sonuc;
}

void SepetSunucusu::logla(const QStringList &parcalar)
{
    std::lock_guard kilit(m_mutex);
    m_cagrilar.append(parcalar.join(QLatin1Char('|')));
}

void SepetSunucusu::kaydet(MethodRegistry &r)
{
    r.add(QStringLiteral("SepetVer"), {inParam("carino", VT::Int32)}, VT::ResultSet, [this](ServerCall &c) {
        logla({QStringLiteral("SepetVer"), QString::number(c.int32(0))});
        c.setResultSet(sepetSatirlari(sepet(c.int32(0))));
    });

    // Position 0 is the info object and positions 1 to 9 are the line fields. SepetEkle and
    // SepetGuncelle each append one more parameter, which lands at position 10.
    const QList<ParamSpec> satirParametreleri = {
        bilgiParam("bilgim"),       inParam("carino", VT::Int32), inParam("stokno", VT::Int32),
        inParam("barkod", VT::Text), inParam("stokadi", VT::Text), inParam("miktar", VT::Double),
        inParam("kdv", VT::Double),  inParam("fiyat", VT::Double), inParam("indirim", VT::Double),
        inParam("verenid", VT::Int32)};
    // satirLogu reads position 10, so it only fits the extended lists of SepetEkle and
    // SepetGuncelle.
    auto satirLogu = [](const QString &ad, const ServerCall &c) {
        return QStringList{ad,
                           bilgiVar(c, 0) ? QStringLiteral("bilgi") : QStringLiteral("null"),
                           QString::number(c.int32(1)),
                           QString::number(c.int32(2)),
                           c.text(3),
                           c.text(4),
                           sayi(c.real(5)),
                           sayi(c.real(6)),
                           sayi(c.real(7)),
                           sayi(c.real(8)),
                           QString::number(c.int32(9)),
                           QString::number(c.int32(10))};
    };

    r.add(QStringLiteral("SepetEkle"), satirParametreleri + QList<ParamSpec>{inParam("k", VT::Int32)}, VT::Int32,
          [this, satirLogu](ServerCall &c) {
              logla(satirLogu(QStringLiteral("SepetEkle"), c));
              int sonuc = 0;
              {
                  std::lock_guard kilit(m_mutex);
                  sonuc = m_ekleSonucu;
              }
              // Any other value set through sepetEkleSonucu is still returned to the client, but
              // no line is stored.
              if (sonuc == 1) {
                  Satir s;
                  s.carino = c.int32(1);
                  s.stokno = c.int32(2);
                  s.barkod = c.text(3);
                  s.stokadi = c.text(4);
                  s.miktar = c.real(5);
                  s.kdv = c.real(6);
                  s.birimfiyat = c.real(7);
                  // The fiyat parameter at position 7 becomes the unit price; verenid at position
                  // 9 is logged only.
                  s.indirim = c.real(8);
                  s.k = c.int32(10);
                  satirEkle(s);
              }
              c.setResult(Value::int32(sonuc));
          });

    r.add(QStringLiteral("SepetGuncelle"),
          satirParametreleri + QList<ParamSpec>{inParam("_sepetsirano", VT::Int32)}, VT::Int32,
          [this, satirLogu](ServerCall &c) {
              logla(satirLogu(QStringLiteral("SepetGuncelle"), c));
              // Only quantity, price and discount change, and every line with a matching sirano is
              // updated. The result is 1 even when nothing matched.
              std::lock_guard kilit(m_mutex);
              for (Satir &s : m_satirlar) {
                  if (s.sirano == c.int32(10)) {
                      s.miktar = c.real(5);
                      s.birimfiyat = c.real(7);
                      s.indirim = c.real(8);
                  }
              }
              c.setResult(Value::int32(1));
          });

    r.add(QStringLiteral("SepetSecimGuncelle"), {inParam("sirano", VT::Int32), inParam("secim", VT::Int32)}, VT::Null,
          [this](ServerCall &c) {
              logla({QStringLiteral("SepetSecimGuncelle"), QString::number(c.int32(0)), QString::number(c.int32(1))});
              std::lock_guard kilit(m_mutex);
              for (Satir &s : m_satirlar) {
                  if (s.sirano == c.int32(0))
                      s.sec = c.int32(1);
              }
          });

    r.add(QStringLiteral("SepetSatirSil"),
          {bilgiParam("bilgi"), inParam("satirno", VT::Int32), inParam("aciklamam", VT::Text)}, VT::Int32,
          [this](ServerCall &c) {
              logla({QStringLiteral("SepetSatirSil"), QString::number(c.int32(1)), c.text(2)});
              std::lock_guard kilit(m_mutex);
              // The line is chosen by satirno at position 1; aciklamam is logged only.
              m_satirlar.removeIf([&](const Satir &s) { return s.sirano == c.int32(1); });
              c.setResult(Value::int32(1));
          });

    r.add(QStringLiteral("SepetHepsiniSil"), {bilgiParam("bilgi")}, VT::Int32, [this](ServerCall &c) {
        const auto bilgi = c.object<TSonucBilgisi>(0);
        // Without an info object the customer is -1, so only lines stored with carino -1 would be
        // removed.
        const int cari = bilgi ? bilgi->CARINO : -1;
        logla({QStringLiteral("SepetHepsiniSil"), QString::number(cari)});
        std::lock_guard kilit(m_mutex);
        m_satirlar.removeIf([&](const Satir &s) { return s.carino == cari; });
        c.setResult(Value::int32(1));
    });

    r.add(QStringLiteral("SiparisKaydet"),
          {bilgiParam("BB"), inParam("_carino", VT::Int32), inParam("_teslim", VT::Int32), inParam("_kargo", VT::Int32),
           inParam("_aciklama", VT::Text), inParam("_verenid", VT::Int32), inParam("_kargoyeni", VT::Int32),
           inParam("_anahtar", VT::Text)},
          VT::Bool, [this](ServerCall &c) {
              logla({QStringLiteral("SiparisKaydet"), bilgiVar(c, 0) ? QStringLiteral("bilgi") : QStringLiteral("null"),
                     QString::number(c.int32(1)), QString::number(c.int32(2)), QString::number(c.int32(3)), c.text(4),
                     QString::number(c.int32(5)), QString::number(c.int32(6)), c.text(7)});
              std::lock_guard kilit(m_mutex);
              // _anahtar at position 7 is logged but not stored; the order's line list starts
              // empty.
              Siparis s{c.int32(1), c.int32(2), c.int32(3), c.int32(5), c.int32(6), c.text(4), {}};
              // The order takes this customer's selected lines (sec == 1). When there are none, no
              // order is stored, nothing is removed, and the result is false.
              for (const Satir &satir : std::as_const(m_satirlar)) {
                  if (satir.carino == s.carino && satir.sec == 1)
                      s.satirlar.append(satir);
              }
              const bool var = !s.satirlar.isEmpty();
              if (var) {
                  m_satirlar.removeIf([&](const Satir &x) { return x.carino == s.carino && x.sec == 1; });
                  m_siparisler.append(s);
              }
              c.setResult(Value::boolean(var));
          });

    r.add(QStringLiteral("TeslimVer"), {}, VT::ResultSet, [this](ServerCall &c) {
        logla({QStringLiteral("TeslimVer")});
        QList<QPair<int, QString>> teslim;
        {
            std::lock_guard kilit(m_mutex);
            // The options are copied under the lock, and the result set is built outside it.
            teslim = m_teslim;
        }
        c.setResultSet(secenekSatirlari(teslim, "ID"));
    });
    r.add(QStringLiteral("KargoVer"), {}, VT::ResultSet, [this](ServerCall &c) {
        logla({QStringLiteral("KargoVer")});
        c.setResultSet(secenekSatirlari({{1, QStringLiteral("Kargo")}, {2, QStringLiteral("Ambar")}}, "ID"));
    });
    r.add(QStringLiteral("KargolarVer"), {inParam("gn", VT::Int32)}, VT::ResultSet, [this](ServerCall &c) {
        logla({QStringLiteral("KargolarVer"), QString::number(c.int32(0))});
        RowBatchWriter w({{QStringLiteral("SIRANO"), VT::Int32, 0},
                          {QStringLiteral("ADI"), VT::Text, 50},
                          {QStringLiteral("UYARI"), VT::Text, 200}});
        // gn == 1 gives two carriers, the second with an empty warning; any other value gives a
        // single freight line.
        const QList<std::tuple<int, QString, QString>> firmalar =
            c.int32(0) == 1 ? QList<std::tuple<int, QString, QString>>{{11, QStringLiteral("ARAS KARGO"),
                                                                        QStringLiteral("Aras: 16.00'dan sonra ertesi gün")},
                                                                       {12, QStringLiteral("YURTİÇİ KARGO"), QString()}}
                            : QList<std::tuple<int, QString, QString>>{
                                  {21, QStringLiteral("ÖZLEM AMBAR"), QStringLiteral("Ambar teslimi 3 gün")}};
        for (const auto &[id, ad, uyari] : firmalar) {
            w.beginRow();
            w.addInt32(id);
            w.addText(ad);
            w.addText(uyari);
            w.endRow();
        }
        c.setResultSet(std::move(w));
    });

    r.add(QStringLiteral("CariVadeGunGecmismiBul"), {inParam("carino", VT::Int32)}, VT::Text, [this](ServerCall &c) {
        logla({QStringLiteral("CariVadeGunGecmismiBul"), QString::number(c.int32(0))});
        std::lock_guard kilit(m_mutex);
        c.setResult(Value::text(m_uyari));
    });

    r.add(QStringLiteral("ResimVer5"), {inParam("stokno", VT::Int32), outParam("boy", VT::Int64)}, VT::Stream,
          [this](ServerCall &c) {
              logla({QStringLiteral("ResimVer5"), QString::number(c.int32(0))});
              std::function<void()> kanca;
              QPair<QByteArray, qint64> resim;
              {
                  std::lock_guard kilit(m_mutex);
                  kanca = m_resimKancasi;
                  // An unknown stokno yields an empty pair, so the client gets size 0 and an empty
                  // stream.
                  resim = m_resimler.value(c.int32(0));
              }
              // The hook runs outside the lock before the reply is sent, so it can block or call
              // the server's setters.
              if (kanca)
                  kanca();
              // The announced size is the byte count plus boyFarki, so a nonzero difference makes
              // the size and the stream disagree.
              c.setOut(1, Value::int64(resim.first.size() + resim.second));
              c.setStream(resim.first);
          });
}
