/*
 * Sends the typed name and password to the server over a clone of the connection. Any failure,
 * except the server refusing the connection, becomes an empty result. A returned record is then
 * given this workstation's fields and public address.
 */
#include "signin/GirisBilgisi.h"

#include "identity/KaliciBaglantiHatasi.h"
#include "identity/WorkstationIdentity.h"
#include "remote/CallFrame.h"
#include "remote/DSConnection.h"
#include "remote/TServerMethods1Client.h"
#include "signin/GirisAdresleri.h"

std::optional<GirisSonucu> GirisBilgisiAl(const DSConnection &kaynak, const QString &idsi, const QString &adi,
                                          const QString &sifre, const platform::CancelFlag &iptal)
{
    std::optional<GirisSonucu> sonuc;
    try {
        const bool acildi = CallFrame::onOwnClone(kaynak, 0, [&](TServerMethods1Client &vekil) {
            GirisSonucu gelen;
            // A null record leaves `sonuc` empty, so the check after the try returns nothing, and
            // the code, wait time and session secret read into `gelen` are dropped with it.
            if (const TSonucBilgisi *kayit = vekil.GirisYap(idsi, adi, sifre, gelen.oturum, gelen.durum, gelen.bekle)) {
                gelen.kayit.Kopyala(*kayit);
                sonuc = std::move(gelen);
            }
        });
        if (!acildi)
            return std::nullopt;
    } catch (const KaliciBaglantiHatasi &) {
        throw; // a refused server: the login window tells the user why
    } catch (...) {
        return std::nullopt;
    }
    if (!sonuc)
        return std::nullopt;
    IstasyonAlanlariniDoldur(sonuc->kayit);
    sonuc->kayit.Disip = DisIpAl(iptal);
    return sonuc;
}
