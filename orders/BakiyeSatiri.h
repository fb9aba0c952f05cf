#pragma once

#include <QString>

class MemTable;

// One open balance line as the changes and their dialogs read it, taken from the table at
// once, so a reload that lands while a question is open cannot swap the line under the user.
struct BakiyeSatiri
{
    int stokno = 0; // "STOK_STOKNO"
    int sirano = 0; // "SIRANO", the basket line the order line came from
    int stokharNo = 0; // "STOKHAR_NO", the order line itself
    int idno = 0; // "IDNO", the order
    double miktar = 0; // "MIKTAR", ordered
    double teslimEdilen = 0; // "TESLIMEDILEN"
    double kalan = 0; // "KALAN", still open
    double eldeki = 0; // "ELDEKI", stock on hand
    double birimFiyat = 0; // "BIRIMFIYAT"
    double indirimOrani = 0; // "INDIRIMORANI1"
    QString barkod, aciklama, finishKod, marka, model;

    // Missing columns and nulls read as 0 or empty.
    static BakiyeSatiri oku(const MemTable &tablo, int satir);
};
