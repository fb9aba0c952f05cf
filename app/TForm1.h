#pragma once

#include "identity/TSonucBilgisi.h"
#include "platform/Task.h"
#include "remote/DSConnection.h"

#include <QMainWindow>

#include <memory>

class AnimatedPicture;
class CountedTabWidget;
class QLabel;
class QMenu;
class QToolButton;
class ScrollingNotice;
class StokSayfasi;
class Tgirisform;
class SepetSayfasi;
class VitrinSayfasi;
class DuyurularSayfasi;
class OncekiSiparislerSayfasi;
class CariEkstreSayfasi;
class BakiyelerSayfasi;
class SanalPosSayfasi;
class DosyalarSayfasi;

// The main window: owns the one connection and the one login record for the whole run,
// puts the login window in front of everything, adapts to the user type and carries the tabs.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Creation sequence: login, the tabs, user-type adaptation, start-up task. The window is
    // shown by it; before a successful login the pages below are null.
    void FormCreate();
    // The same sequence around a login window the program start has already shown: returns at
    // once, and the rest follows when `giris` (deleted then) is accepted.
    void acikGirisPenceresiyleBasla(Tgirisform *giris);

    DSConnection &bagc() { return m_bagc; }
    TSonucBilgisi &sbilgi() { return m_sbilgi; }
    int acilisAdet() const { return m_acilisadet; }

    CountedTabWidget *sekmeler() const { return m_sekmeler; }
    StokSayfasi *stokSayfasi() const { return m_stok; }
    SepetSayfasi *sepetSayfasi() const { return m_sepet; }
    OncekiSiparislerSayfasi *oncekiSiparisler() const { return m_onceki; }
    CariEkstreSayfasi *cariEkstre() const { return m_ekstre; }
    BakiyelerSayfasi *bakiyeler() const { return m_bakiyeler; }
    SanalPosSayfasi *sanalPos() const { return m_sanalpos; }
    DosyalarSayfasi *dosyalar() const { return m_dosyalar; }
    DuyurularSayfasi *duyurularSayfasi() const { return m_duyurular; }
    QLabel *kullaniciEtiketi() const { return m_kullanicilbl; }
    QLabel *cariEtiketi() const { return m_cariadilbl; }
    QLabel *saticiEtiketi() const { return m_saticilbl; }
    QToolButton *musteriTusu() const { return m_musteritus; }
    ScrollingNotice *kayanYazi() const { return m_kayanyazi; }
    QMenu *genelMenu() const { return m_genelmenu; }

    // Tab indexes in their fixed order.
    enum Sekme { StokListesi, Sepet, OncekiSiparisler, CariEkstre, YeniStoklar, KampanyaliStoklar, Duyurular,
                 Bakiyeler, SanalPos, Dosyalar, SekmeSayisi };
    void sekmeBasligiYaz(int sekme, const QString &baslik);

    void AnaBilgiAl();
    void CariDegistir();
    // The start-up task finished (tests wait for it).
    bool baslangicBitti() const { return m_baslangicBitti; }

Q_SIGNALS:
    void baslangicTamamlandi();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void kur();
    void hesapSekmeleriniBagla();
    QWidget *ustSeritKur();
    QWidget *aramaCubuguKur();
    void menuKur();
    void girisHazirla();
    void girisPenceresiniBagla(Tgirisform &giris);
    void girisSonrasi();
    void kullaniciTipineUyarla();
    void baslangicGoreviniBaslat();
    void KayanYaziAl(const DSConnection &kopya);
    void BannerREsimAl(const DSConnection &kopya);
    void AcilisReklamAdetAl(const DSConnection &kopya);
    void BalonYaz(const DSConnection &kopya);
    void AcilisReklamGoster();
    void CikisGonder();
    void sekmeGosterildi(int index);
    void aramayaOdaklan();

    DSConnection m_bagc;
    TSonucBilgisi m_sbilgi;
    int m_acilisadet = 0;
    bool m_cikisOnaylandi = false;
    bool m_baslangicBitti = false;
    platform::TaskHandle m_baslangicGorevi;

    QLabel *m_kullanicilbl = nullptr;
    QLabel *m_cariadilbl = nullptr;
    QLabel *m_saticilbl = nullptr;
    AnimatedPicture *m_banner = nullptr;
    QToolButton *m_genelMenuTusu = nullptr;
    QMenu *m_genelmenu = nullptr;
    QToolButton *m_musteritus = nullptr;
    CountedTabWidget *m_sekmeler = nullptr;
    ScrollingNotice *m_kayanyazi = nullptr;
    StokSayfasi *m_stok = nullptr;
    SepetSayfasi *m_sepet = nullptr;
    VitrinSayfasi *m_yeniler = nullptr;
    VitrinSayfasi *m_kampanyali = nullptr;
    DuyurularSayfasi *m_duyurular = nullptr;
    OncekiSiparislerSayfasi *m_onceki = nullptr;
    CariEkstreSayfasi *m_ekstre = nullptr;
    BakiyelerSayfasi *m_bakiyeler = nullptr;
    SanalPosSayfasi *m_sanalpos = nullptr;
    DosyalarSayfasi *m_dosyalar = nullptr;
};
