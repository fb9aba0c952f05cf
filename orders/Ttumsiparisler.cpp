/*
 * Opens the order movements window for one customer account. Ac builds the window on its own stack
 * frame, gives it a private connection clone, applies the column rules and loads the rows with
 * Getir, and shows it modally only when the load succeeded. The grid is bound to m_bakiyesepet
 * from construction on. Every replacement of that table is bracketed by detach and attach, and the
 * destructor detaches before the table is destroyed.
 */
#include "orders/Ttumsiparisler.h"

#include "identity/TSonucBilgisi.h"
#include "orders/ElVerilenCagri.h"
#include "orders/UzakCagri.h"
#include "remote/DSConnection.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"

Ttumsiparisler::Ttumsiparisler(QWidget *owner)
    : SiparisSatirPenceresi(SatirPenceresi::TumSiparisler, QStringLiteral("Sipariş Hareketleri"), owner)
{
    setObjectName(QStringLiteral("tumsiparisler"));
    yerlesimiKur(nullptr, nullptr);
    cxGrid()->setFitToWidth(true);
    // The grid gets the still empty table as its source, so it has one before the first Getir.
    cxGrid()->attach(&m_bakiyesepet);
}

Ttumsiparisler::~Ttumsiparisler()
{
    // Unbinds the grid before the m_bakiyesepet member is destroyed after this body.
    cxGrid()->detach();
}

void Ttumsiparisler::KolonKurallari(int musteriTipi)
{
    // For example, type 3 hides both columns, and type 0 hides ELDEKI but keeps DURUM.
    kolonGorunsun(*cxGrid(), QStringLiteral("ELDEKI"), musteriTipi == 1 || musteriTipi == 2);
    kolonGorunsun(*cxGrid(), QStringLiteral("DURUM"), musteriTipi != 3);
}

bool Ttumsiparisler::Getir()
{
    if (!bagim || !bilgi)
        return false;
    const int carino = bilgi->CARINO;
    const int stok = stokno;
    MemTable satirlar;
    try {
        // Rows go into a local table, so a failed call leaves the grid showing the rows it had
        // before.
        ElVerilenCagri::bekleyerek(*bagim, [&](TServerMethods1Client &vekil) {
            CopyResultSet(vekil.TumSiparislerVer(carino, stok), satirlar);
            FloatFormatla(satirlar);
        });
    } catch (const std::exception &hata) {
        HataRaporla(hata);
        return false;
    }
    // The grid is unbound while the new table is moved into the member it reads.
    cxGrid()->detach();
    m_bakiyesepet = std::move(satirlar);
    cxGrid()->attach(&m_bakiyesepet);
    return true;
}

void Ttumsiparisler::Goster()
{
    ekranaYerlestir();
}

void Ttumsiparisler::Ac(QWidget *owner, const DSConnection &bagc, TSonucBilgisi &bilgi, int stokno)
{
    Ttumsiparisler pencere(owner);
    pencere.bilgi = &bilgi;
    pencere.stokno = stokno;
    pencere.bagim = bagc.clone();
    pencere.KolonKurallari(bilgi.MusteriTipi);
    // The failure has already been reported, and the window is destroyed without being shown.
    if (!pencere.Getir())
        return;
    pencere.Goster();
    pencere.exec();
}
