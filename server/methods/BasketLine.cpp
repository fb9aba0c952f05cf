#include "BasketLine.h"

#include "Dates.h"
#include "StoreDb.h"

void BasketLine::insert(StoreDb &db) const
{
    db.cached("INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, kdv, birimfiyat, indirim1, verenidno,"
              " kampanya, sec, tarih, saat)"
              " SELECT ?1, stokno, CASE WHEN ?2 = '' THEN barkod ELSE ?2 END, CASE WHEN ?3 = '' THEN adi ELSE ?3 END,"
              " ?4, kdv, ?5, ?6, ?7, ?8, 1, ?9, ?10 FROM stok WHERE stokno = ?11")
        .bindAll(carino, barkod, stokadi, miktar, fiyat, indirim, giver, kampanya, Dates::now(), Dates::timeOfDay(),
                 stokno)
        .run();
}
