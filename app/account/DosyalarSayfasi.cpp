/*
 * Lists the documents the server returns, with a button column. The columns are built here, yukle
 * starts DosyaListesi, and a successful load focuses the first row. A button click and a row
 * double-click both lead to indir, which asks the user and passes SIRANO and ACIKLAMA to
 * belgeIndir.
 */
#include "DosyalarSayfasi.h"

#include "DugmeHucresi.h"
#include "identity/MesajGoster.h"
#include "orders/UzakCagri.h"
#include "remote/TServerMethods1Client.h"
#include "widgets/DataGrid.h"

namespace {
const QString indirYazisi = QStringLiteral("İndir");
}

DosyalarSayfasi::DosyalarSayfasi(const DSConnection &bagc, QWidget *parent)
    : HesapListesiSayfasi(QStringLiteral("Dosyalar"), bagc, ArkaPlanYukleyici::HataPolitikasi::HataMetniyle, parent)
{
    auto *dugme = new DugmeHucresi(indirYazisi);
    // The helper keeps every column out of the chooser; only ACIKLAMA is put back into it.
    const auto kolon = [](const char *alan, const QString &baslik, bool gorunur) {
        GridColumn c;
        c.field = QLatin1String(alan);
        c.caption = baslik;
        c.visible = gorunur;
        c.inChooser = false;
        return c;
    };
    GridColumn buton = kolon("INDIR", indirYazisi, true);
    // Not bound to the table: every row reads "İndir", which is also what a screen reader says.
    buton.kind = ColumnKind::Custom;
    buton.text = [](const MemTable &, int) { return indirYazisi; };
    buton.delegate = dugme;
    GridColumn aciklama = kolon("ACIKLAMA", QStringLiteral("Dosya Açıklama"), true);
    aciklama.weight = 4;
    aciklama.inChooser = true;
    // SIRANO and DOSYAYOL are hidden, but their values stay in the table; indir reads SIRANO.
    grid()->setColumns({kolon("SIRANO", {}, false), aciklama, buton, kolon("DOSYAYOL", {}, false)});
    grid()->setRowHeight(45);
    grid()->setHeaderHeight(40);
    grid()->setFitToWidth(true);
    connect(dugme, &DugmeHucresi::tiklandi, this, &DosyalarSayfasi::indir);
    connect(grid(), &DataGrid::rowDoubleClicked, this, &DosyalarSayfasi::indir);
}

void DosyalarSayfasi::yukle()
{
    yuklemeyiBaslat([](TServerMethods1Client &p) { return p.DosyaListesi(); });
}

void DosyalarSayfasi::yuklendi(bool basarili)
{
    if (basarili)
        tablo().setCurrentRow(0);
}

void DosyalarSayfasi::indir(int satir)
{
    // The row must still exist in the table and the grid must be attached to it. A click that
    // refers to a row no longer in the table is dropped.
    if (satir < 0 || satir >= tablo().rowCount() || !grid()->isAttached())
        return;
    HatalariRaporla([&] {
        const int sirano = tablo().value(satir, QStringLiteral("SIRANO")).toInt();
        const QString aciklama = tablo().value(satir, QStringLiteral("ACIKLAMA")).toString();
        const int cevap = MesajGoster(QStringLiteral("Belge: ") + aciklama + QStringLiteral("\nİndirmek İstiyor musunuz ?"),
                                      mesaj::Soru, mesaj::SetEvetHayir, mesaj::DugmeEvet);
        // Only a Yes answer with belgeIndir set starts the download.
        if (cevap == mesaj::SonucEvet && belgeIndir)
            belgeIndir(sirano, aciklama);
    });
}
