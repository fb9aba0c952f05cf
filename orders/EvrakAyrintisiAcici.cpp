/*
 * Loads invoice and collection details into their windows through UzakCagir; the Goster functions
 * wrap creating, loading and showing the modal window in HatalariRaporla.
 */
#include "orders/EvrakAyrintisiAcici.h"

#include "identity/TSonucBilgisi.h"
#include "orders/Tayrinti_fatura.h"
#include "orders/Tayrinti_tahsilat.h"
#include "orders/UzakCagri.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"

bool FaturaAyrintisiYukle(Tayrinti_fatura &pencere, const DSConnection &bagc, const TSonucBilgisi &bilgi, int idno)
{
    const int carino = bilgi.CARINO;
    // The header is fetched first; if that call fails, the lines are not fetched and the window is
    // not sized.
    if (!UzakCagir(bagc, 1, [&](TServerMethods1Client &v) { CopyResultSet(v.FaturaGetir(carino, idno), pencere.fatura); }))
        return false;
    if (!UzakCagir(bagc, 1, [&](TServerMethods1Client &v) { CopyResultSet(v.FaturaAltGetir(idno), pencere.alt); }))
        return false;
    pencere.EnIyile();
    return true;
}

void TahsilatAyrintisiYukle(Tayrinti_tahsilat &pencere, const DSConnection &bagc, int idno)
{
    int sirano = 0;
    // The result of UzakCagir is ignored: on failure sirano stays 0 and the window is still sized
    // and shown.
    UzakCagir(bagc, 1, [&](TServerMethods1Client &v) {
        CopyResultSet(v.Tahsilat(idno), pencere.TAH);
        sirano = v.SanalposSiranoVer(idno);
    });
    pencere.EnIyile();
    pencere.dekontAyarla(&bagc, sirano);
}

void FaturaAyrintisiGoster(QWidget *owner, const DSConnection &bagc, const TSonucBilgisi &bilgi, int idno)
{
    HatalariRaporla([&] {
        // The window lives inside the lambda, so it is freed when exec returns or when loading
        // throws.
        Tayrinti_fatura pencere(owner);
        if (FaturaAyrintisiYukle(pencere, bagc, bilgi, idno))
            pencere.exec();
    });
}

void TahsilatAyrintisiGoster(QWidget *owner, const DSConnection &bagc, int idno)
{
    HatalariRaporla([&] {
        Tayrinti_tahsilat pencere(owner);
        TahsilatAyrintisiYukle(pencere, bagc, idno);
        pencere.exec();
    });
}
