#pragma once

#include <QString>

class StoreDb;

// One new line of a customer's basket, ticked, dated now. Empty texts take the catalogue's
// barcode and name; the VAT rate is always the catalogue's. The caller has checked the
// customer, the item and the values, and holds the write transaction.
struct BasketLine
{
    int carino = 0;
    int stokno = 0;
    QString barkod;
    QString stokadi;
    double miktar = 0;
    double fiyat = 0;
    double indirim = 0;
    int giver = 0; // the session's user
    int kampanya = 0;

    void insert(StoreDb &db) const;
};
