#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class DSConnection;
class MesgulGostergesi;
class QVBoxLayout;
class TSonucBilgisi;

// "Sanal Pos": on every showing the account's balance is fetched in the background and the
// payment page opens in the browser embedded in the tab. Without a usable embedded engine the
// page goes to Chrome, or else to the desktop's default browser.
class SanalPosSayfasi : public QWidget
{
    Q_OBJECT
public:
    SanalPosSayfasi(const DSConnection &bagc, const TSonucBilgisi &sbilgi, QWidget *parent = nullptr);

    void SanalPosAc();
    MesgulGostergesi *gosterge() const { return m_gosterge; }
    // The embedded browser; made on the first page it shows.
    QWidget *sitem() const { return m_sitem; }
    QUrl sonAdres() const { return m_sonAdres; }

    // Set by the main window: back to "Stok Listesi" when there is no balance to pay.
    std::function<void()> stokListesineDon;

Q_SIGNALS:
    // The showing has been handled: the address opened somewhere, or the error was shown.
    void hazir(bool acildi);

private:
    void bakiyeGeldi(const QString &bakiye);
    void gomuluAc(const QUrl &adres);
    bool distaAc(const QUrl &adres);

    const DSConnection &m_bagc;
    const TSonucBilgisi &m_sbilgi;
    MesgulGostergesi *m_gosterge = nullptr;
    QVBoxLayout *m_duzen = nullptr;
    QWidget *m_sitem = nullptr;
    QUrl m_sonAdres;
    bool m_calisiyor = false;
};
