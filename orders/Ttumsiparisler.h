#pragma once

#include "orders/SiparisSatirPenceresi.h"
#include "remote/MemTable.h"

#include <memory>

class DSConnection;
class TSonucBilgisi;

// "Sipariş Hareketleri": every order line of the customer account, open or delivered, for all
// stocks or for one, with the same columns and status pictures as the open balances.
class Ttumsiparisler : public SiparisSatirPenceresi
{
    Q_OBJECT
public:
    explicit Ttumsiparisler(QWidget *owner = nullptr);
    ~Ttumsiparisler() override;

    // Set by the opener: a private copy of the main connection (released with the window),
    // the login record whose CARINO selects the account (not owned), the stock (0: all).
    std::unique_ptr<DSConnection> bagim;
    TSonucBilgisi *bilgi = nullptr;
    int stokno = 0;

    // "Eldeki" for user types 1 and 2; no "Durum" for type 3.
    void KolonKurallari(int musteriTipi);
    // Loads the lines; the window waits for the answer but keeps painting. False when the
    // call failed (the general error report has shown it): the window is not to be shown.
    bool Getir();
    // Left 50, top 50, the screen's width less 100 and height less 150.
    void Goster();

    // The whole opening, as the main window's menus do it: a private copy of `bagc`, the
    // column rules of `bilgi`'s user type, the lines of `stokno` (0: every stock), shown modally.
    static void Ac(QWidget *owner, const DSConnection &bagc, TSonucBilgisi &bilgi, int stokno);

    const MemTable &bakiyesepet() const { return m_bakiyesepet; }

private:
    MemTable m_bakiyesepet;
};
