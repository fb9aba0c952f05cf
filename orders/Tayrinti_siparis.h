#pragma once

#include "orders/SiparisSatirPenceresi.h"
#include "remote/MemTable.h"
#include "remote/TransferRecords.h"

#include <functional>

class QPushButton;
class SiparisAltPaneli;

// "Sipariş Ayrıntısı": one previous order with its lines, its money totals, its status and
// delivery data, the customer's message and the distributor's note. The window makes no remote
// call: its opener fills the lines and the footer record, then asks for SepetHesapla.
class Tayrinti_siparis : public SiparisSatirPenceresi
{
    Q_OBJECT
public:
    explicit Tayrinti_siparis(QWidget *owner = nullptr);
    ~Tayrinti_siparis() override;

    // The order's footer record, filled by the opener (seller's note already cleared for the
    // users who may not see it).
    TSiparisDipAyrinti asagi;

    // The order's lines, as the server sent them (amount columns formatted).
    void sepetiDoldur(MemTable satirlar);
    const MemTable &sepet() const { return m_sepet; }

    // Totals of all lines, the order data from `asagi`, and the window's size.
    void SepetHesapla();
    // Every visible column gets its weight times the width share (run on every resize).
    void KolonGenislikleri();

    SiparisAltPaneli *altPanel() const { return m_alt; }

    // "Tekrar Sipariş": shown only when the opener gives what it does (the lines of this order
    // into the basket again).
    void setTekrarla(std::function<void()> tekrarla);
    QPushButton *tekrarTusu() const { return m_tekrar; }

private:
    MemTable m_sepet;
    SiparisAltPaneli *m_alt = nullptr;
    QPushButton *m_tekrar = nullptr;
    std::function<void()> m_tekrarla;
};
