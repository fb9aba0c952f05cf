/*
 * Copies one row of the table into a BakiyeSatiri value by column name, so later changes to the
 * table do not reach the copy.
 */
#include "orders/BakiyeSatiri.h"

#include "remote/MemTable.h"

BakiyeSatiri BakiyeSatiri::oku(const MemTable &tablo, int satir)
{
    // Each helper looks the column up by name on every call; a column the table lacks gives 0, 0.0
    // or an empty string, so an index of -1 never reaches the table.
    const auto kolon = [&](const char *ad) { return tablo.columnIndex(QLatin1String(ad)); };
    const auto tamSayi = [&](const char *ad) {
        const int k = kolon(ad);
        return k < 0 ? 0 : int(tablo.integer(satir, k));
    };
    const auto sayi = [&](const char *ad) {
        const int k = kolon(ad);
        return k < 0 ? 0.0 : tablo.real(satir, k);
    };
    const auto metin = [&](const char *ad) {
        const int k = kolon(ad);
        return k < 0 ? QString() : tablo.text(satir, k);
    };
    BakiyeSatiri s;
    s.stokno = tamSayi("STOK_STOKNO");
    s.sirano = tamSayi("SIRANO");
    s.stokharNo = tamSayi("STOKHAR_NO");
    s.idno = tamSayi("IDNO");
    s.miktar = sayi("MIKTAR");
    s.teslimEdilen = sayi("TESLIMEDILEN");
    s.kalan = sayi("KALAN");
    s.eldeki = sayi("ELDEKI");
    s.birimFiyat = sayi("BIRIMFIYAT");
    s.indirimOrani = sayi("INDIRIMORANI1");
    s.barkod = metin("BARKOD");
    s.aciklama = metin("ACIKLAMA");
    s.finishKod = metin("FINISHKOD");
    s.marka = metin("MARKA");
    s.model = metin("MODEL");
    return s;
}
