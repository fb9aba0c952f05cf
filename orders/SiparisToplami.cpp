/*
 * Adds up two amount columns of an order-line table and derives the net total, tax and grand total
 * from them, rounding at each step.
 */
#include "orders/SiparisToplami.h"

#include "identity/AmountFormat.h"
#include "remote/MemTable.h"

SiparisToplamlari SiparisToplamHesapla(const MemTable &satirlar)
{
    SiparisToplamlari t;
    const int tutar = satirlar.columnIndex(QStringLiteral("TUTAR"));
    const int indirim = satirlar.columnIndex(QStringLiteral("INDIRIMTUTAR"));
    for (int satir = 0; satir < satirlar.rowCount(); ++satir) {
        // Each running sum is rounded as it grows; a null amount counts as 0.
        if (tutar >= 0)
            t.toplam = Yuvarla(t.toplam + satirlar.real(satir, tutar));
        if (indirim >= 0)
            t.indirim = Yuvarla(t.indirim + satirlar.real(satir, indirim));
    }
    t.araToplam = Yuvarla(t.toplam - t.indirim);
    // The tax is the rounded grossed-up total minus the net total: araToplam 100 gives 120 − 100,
    // so vergi 20 and genelToplam 120.
    t.vergi = Yuvarla(Yuvarla(t.araToplam * 1.2) - t.araToplam);
    t.genelToplam = Yuvarla(t.araToplam + t.vergi);
    return t;
}
