#pragma once

#include "HesapListesiSayfasi.h"

#include <functional>

class QMenu;
class TSonucBilgisi;

// "Önceki Siparişler": the account's orders; a double-click or "Siparişi İncele" opens the
// focused order's detail, the popup also opens the open balances and all order lines.
class OncekiSiparislerSayfasi : public HesapListesiSayfasi
{
    Q_OBJECT
public:
    OncekiSiparislerSayfasi(const DSConnection &bagc, const TSonucBilgisi &sbilgi, QWidget *parent = nullptr);

    void yukle();
    QMenu *poponceki() const { return m_poponceki; }

    void S1Click(); // "Siparişi İncele"
    void SipariBakiyeleriniz1Click(); // "Sipariş Bakiyeleriniz"
    void T1Click(); // "Tüm Siparişler"
    // "Tekrar Sipariş" (Ctrl+R in the list): the focused order's lines into the basket again.
    void tekrarSiparisClick();

    // Set by the main window: the windows these items open.
    std::function<void(int idno)> siparisAc;
    std::function<void()> bakiyeleriAc;
    std::function<void(int stokno)> tumSiparisleriAc;
    std::function<void(int idno)> siparisTekrarla;

protected:
    void gosterildi() override;

private:
    const TSonucBilgisi &m_sbilgi;
    QMenu *m_poponceki = nullptr;
};
