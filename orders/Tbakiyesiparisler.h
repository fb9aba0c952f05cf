#pragma once

#include "orders/SiparisSatirPenceresi.h"
#include "orders/SiradakiIs.h"
#include "remote/MemTable.h"
#include "remote/TransferRecords.h"

#include <memory>

class DSConnection;
class QAction;
class QMenu;
class SiparisAltPaneli;
class StatusLegend;
class TSonucBilgisi;

// "Bakiye Siparişler": the open balances of a customer account, with the quantities ordered,
// delivered and still open, a stock status picture, the money totals of all listed lines and
// the order data of the focused line's order. From its menu the user deletes or changes a
// line's open quantity and, as a user of type 2, its price and discount; every change goes to
// the server and the list is reloaded.
//
// Loads run in the background on a clone of `bagim`; a load asked for while one runs follows
// it (the list shows the newest answer). The order data of the focused line is fetched the
// same way. Changes are short calls the user waits for.
class Tbakiyesiparisler : public SiparisSatirPenceresi
{
    Q_OBJECT
public:
    // Where the window is opened from; the column rules differ.
    enum class Acilis {
        Sekme, // embedded in the main window's "Bakiyeler" tab
        Modal, // from the main window's menus
        CariSecimi, // from the customer selection, for another customer
    };

    explicit Tbakiyesiparisler(QWidget *owner = nullptr);
    ~Tbakiyesiparisler() override;

    // Set by the opener before loading: the connection to use (not owned) and the login record
    // whose CARINO selects the account and whose MusteriTipi decides what is shown (not owned).
    DSConnection *bagim = nullptr;
    TSonucBilgisi *bilgi = nullptr;

    // The columns and the "Fiyat Değiştir" item for the user type and the opener.
    void KolonKurallari(int musteriTipi, Acilis acilis);
    // Reloads the balances and the totals from the server.
    void BakiyeAlalim();
    // Left 50, top 50, the screen's width less 100 and height less 150 (the modal form).
    void Goster();
    // The embedded form: a borderless part of `sekme` that fills it, without "Kapat".
    void sekmeyeYerlestir(QWidget *sekme);
    // Weights on a screen wider than 1152 pixels, content widths otherwise (every resize).
    void KolonGenislikleri();

    void B1Click(); // "Bakiyeyi Sil"
    void B2Click(); // "Bakiye Değiştir"
    void F1Click(); // "Fiyat Değiştir"

    const MemTable &bakiyesepet() const { return m_bakiyesepet; }
    const TSiparisDipAyrinti &asagi() const { return m_asagi; }
    SiparisAltPaneli *altPanel() const { return m_alt; }
    StatusLegend *durumAciklamasi() const { return m_lejant; }
    QMenu *PopupMenu1() const { return m_menu; }
    QAction *B1() const { return m_B1; }
    QAction *B2() const { return m_B2; }
    QAction *F1() const { return m_F1; }

public Q_SLOTS:
    void reject() override;

Q_SIGNALS:
    // A load has put the server's answer into the list.
    void bakiyelerYuklendi();

private:
    void menuKur();
    void tabloyuKoy(MemTable tablo);
    void BakiyeOzeti();
    void SiparisOzetiGoster(int satir);
    void ozetiGoster(TSiparisDipAyrinti dip);
    int odaktakiSatir() const;
    std::unique_ptr<TSonucBilgisi> bilgiKopyasi() const;

    MemTable m_bakiyesepet;
    TSiparisDipAyrinti m_asagi;
    SiradakiIs m_yukleme;
    SiradakiIs m_ozet;
    bool m_gomulu = false;

    SiparisAltPaneli *m_alt = nullptr;
    StatusLegend *m_lejant = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_B1 = nullptr;
    QAction *m_B2 = nullptr;
    QAction *m_F1 = nullptr;
};
