#pragma once

class MemTable;

// The money totals of every line of an order-line table, worked out by the client. The tax is
// always 20 % of the net total; the lines' own VAT rates and amounts take no part.
struct SiparisToplamlari
{
    double toplam = 0; // gross ("Toplam:")
    double indirim = 0; // discounts ("İndirim Toplam:")
    double araToplam = 0; // toplam - indirim ("Ara Toplam:")
    double vergi = 0; // "Vergi:"
    double genelToplam = 0; // araToplam + vergi ("Genel Toplam:")
};

// Over the "TUTAR" and "INDIRIMTUTAR" of all rows; a table without rows gives zeros.
SiparisToplamlari SiparisToplamHesapla(const MemTable &satirlar);
