/*
 * Runs the basket tab's server calls. Each method wraps one or two calls on TServerMethods1Client
 * in UzakCagir and turns its false result into nullopt, false or Gonderilmedi. Calls that take the
 * login record get a fresh copy from bilgiKopyasi, which is moved into the request. SiparisKaydet
 * is the only method with state: it gets the submission key from m_gonderim before sending and
 * marks the submission sent only once the server says the order is stored.
 */
#include "app/basket/SepetServisi.h"

#include "identity/TSonucBilgisi.h"
#include "orders/UzakCagri.h"
#include "remote/DSException.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"

#include <memory>

namespace {

// Passed as the second argument of every UzakCagir call in this file.
constexpr int mesajla = 1;

// Column 0 the id, column 1 the text, in the order received.
QList<SepetServisi::Secenek> secenekler(ResultSetReader *okuyucu)
{
    MemTable tablo;
    CopyResultSet(okuyucu, tablo);
    QList<SepetServisi::Secenek> liste;
    // A result with fewer than two columns gives an empty list, so reading the id and text columns
    // never goes past the table.
    if (tablo.columnCount() < 2)
        return liste;
    for (int satir = 0; satir < tablo.rowCount(); ++satir)
        liste.append({int(tablo.integer(satir, 0)), tablo.text(satir, 1)});
    return liste;
}

} // namespace

SepetServisi::SepetServisi(DSConnection &bagc, TSonucBilgisi &sbilgi) : m_bagc(bagc), m_sbilgi(sbilgi)
{
}

int SepetServisi::carino() const
{
    return m_sbilgi.CARINO;
}

std::optional<MemTable> SepetServisi::SepetVer() const
{
    MemTable tablo;
    // Read before the call, so the lambda works on a plain copy and never reads m_sbilgi itself.
    const int cari = m_sbilgi.CARINO;
    if (!UzakCagir(m_bagc, mesajla, [&](TServerMethods1Client &p) { CopyResultSet(p.SepetVer(cari), tablo); }))
        return std::nullopt;
    // Applied only when the call succeeded; the delivery, cargo and firm tables are returned as
    // received.
    FloatFormatla(tablo);
    return tablo;
}

std::optional<SepetServisi::TeslimKargo> SepetServisi::TeslimKargoVer() const
{
    TeslimKargo sonuc;
    if (!UzakCagir(m_bagc, mesajla, [&](TServerMethods1Client &p) {
            sonuc.teslim = secenekler(p.TeslimVer());
            sonuc.kargo = secenekler(p.KargoVer());
        }))
        return std::nullopt;
    return sonuc;
}

std::optional<MemTable> SepetServisi::KargolarVer(int kargoTuru) const
{
    MemTable tablo;
    if (!UzakCagir(m_bagc, mesajla, [&](TServerMethods1Client &p) { CopyResultSet(p.KargolarVer(kargoTuru), tablo); }))
        return std::nullopt;
    return tablo;
}

bool SepetServisi::SecimKaydet(int sirano, int secim) const
{
    return UzakCagir(m_bagc, mesajla, [&](TServerMethods1Client &p) { p.SepetSecimGuncelle(sirano, secim); });
}

bool SepetServisi::SatirSil(int sirano, const QString &aciklama) const
{
    auto bilgi = bilgiKopyasi(m_sbilgi);
    return UzakCagir(m_bagc, mesajla,
                     [&](TServerMethods1Client &p) { p.SepetSatirSil(std::move(bilgi), sirano, aciklama); });
}

bool SepetServisi::HepsiniSil() const
{
    auto bilgi = bilgiKopyasi(m_sbilgi);
    return UzakCagir(m_bagc, mesajla, [&](TServerMethods1Client &p) { p.SepetHepsiniSil(std::move(bilgi)); });
}

SepetServisi::SiparisSonucu SepetServisi::SiparisKaydet(const SiparisIcerigi &icerik)
{
    auto bilgi = bilgiKopyasi(m_sbilgi);
    const int cari = m_sbilgi.CARINO;
    const int veren = m_sbilgi.Sirano;
    // Taken before sending. If this submission failed, the same customer and content give the same
    // key, so a resend can be matched to the first try.
    const QString anahtar = m_gonderim.anahtar(cari, icerik);
    bool kaydedildi = false;
    try {
        if (!UzakCagir(m_bagc, mesajla, [&](TServerMethods1Client &p) {
                kaydedildi = p.SiparisKaydet(std::move(bilgi), cari, icerik.teslim, icerik.kargo, icerik.aciklama, veren,
                                             icerik.kargoFirmasi, anahtar);
            }))
            return SiparisSonucu::Gonderilmedi;
    } catch (const DSException &hata) {
        // A DSException that aktarimHatasi accepts means the request may already have reached the
        // server, so the result is Belirsiz rather than a failure. Any other server error goes on
        // to the caller.
        if (aktarimHatasi(hata))
            return SiparisSonucu::Belirsiz;
        throw;
    }
    // The server answered but stored nothing. The submission is not marked sent, so a retry reuses
    // the same key.
    if (!kaydedildi)
        return SiparisSonucu::Gonderilmedi;
    // Reached only after a confirmed store. For Gonderilmedi and Belirsiz, m_gonderim is left
    // unchanged.
    m_gonderim.gonderildi();
    return SiparisSonucu::Gonderildi;
}
