/*
 * insert copies the barcode, name and VAT rate from the stok row, so an unknown stokno inserts no
 * row.
 */
#include "BasketLine.h"

#include "Dates.h"
#include "StoreDb.h"

void BasketLine::insert(StoreDb &db) const
{
    db.cached("INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, kdv, birimfiyat, indirim1, verenidno,"
              " kampanya, sec, tarih, saat)"
              " SELECT ?1, stokno, barkod, adi, ?2, kdv, ?3, ?4, ?5, ?6, 1, ?7, ?8 FROM stok WHERE stokno = ?9")
        .bindAll(carino, miktar, fiyat, indirim, giver, kampanya, Dates::now(), Dates::timeOfDay(), stokno)
        .run();
}
