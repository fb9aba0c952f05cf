/*
 * Loads a previous order's lines and its footer into a Tayrinti_siparis with two separate remote
 * calls, then shows the window modally. Only the outcome of the lines call decides whether the
 * window appears; the footer call affects only what the lower panel shows.
 */
#include "orders/SiparisAyrintisiAcici.h"

#include "identity/TSonucBilgisi.h"
#include "orders/SiparisAltPaneli.h"
#include "orders/Tayrinti_siparis.h"
#include "orders/UzakCagri.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"

bool SiparisAyrintisiYukle(Tayrinti_siparis &pencere, const DSConnection &bagc, const TSonucBilgisi &bilgi, int idno)
{
    MemTable satirlar;
    const int carino = bilgi.CARINO;
    if (!UzakCagir(bagc, 1, [&](TServerMethods1Client &vekil) {
            CopyResultSet(vekil.SiparisAyrintisi(carino, idno), satirlar);
            FloatFormatla(satirlar);
        }))
        return false;
    // The table is moved into the window, so `satirlar` is not used after this line.
    pencere.sepetiDoldur(std::move(satirlar));

    TSiparisDipAyrinti dip;
    UzakCagir(bagc, 1, [&](TServerMethods1Client &vekil) {
        // A null answer also leaves `dip` default-built.
        if (const TSiparisDipAyrinti *gelen = vekil.SiparisAytintisiDip(0, idno))
            dip.Kopyala(*gelen);
    });
    if (!saticiNotunuGorur(bilgi.MusteriTipi))
        dip.SaticiNotu.clear();
    pencere.asagi.Kopyala(dip);
    // SepetHesapla runs last, once both the lines and the footer are in the window.
    pencere.SepetHesapla();
    return true;
}

void SiparisAyrintisiGoster(QWidget *owner, const DSConnection &bagc, const TSonucBilgisi &bilgi, int idno,
                            const std::function<void(int idno)> &tekrarla)
{
    HatalariRaporla([&] {
        Tayrinti_siparis pencere(owner);
        if (tekrarla)
            pencere.setTekrarla([&tekrarla, idno] { tekrarla(idno); });
        if (SiparisAyrintisiYukle(pencere, bagc, bilgi, idno))
            pencere.exec();
    });
}
