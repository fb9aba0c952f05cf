#pragma once

class StoreDb;

// One new line of a customer's basket, ticked, dated now. Its barcode, name and VAT rate are
// the catalogue's, whatever a client sent. The caller has checked the customer, the item and
// the values, and holds the write transaction.
struct BasketLine
{
    int carino = 0;
    int stokno = 0;
    double miktar = 0;
    double fiyat = 0;
    double indirim = 0;
    int giver = 0; // the session's user
    int kampanya = 0;

    void insert(StoreDb &db) const;
};
