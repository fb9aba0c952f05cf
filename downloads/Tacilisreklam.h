#pragma once

#include "identity/TSonucBilgisi.h"

#include <QDialog>
#include <QImage>

#include <memory>
#include <optional>

class DSConnection;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class TacilisreklamResmi;

// The opening advert viewer: pages through the server's opening adverts one at a time, each
// with its title, picture and search key. A click on the picture of an advert that carries a
// search key closes it with OK, and the opener reads the key from `arama`; every other way out
// (any key but the arrows, "Kapat", the frame) closes it without result.
class Tacilisreklam : public QDialog
{
    Q_OBJECT
public:
    // What one load brought: the count, and the advert when it was fetched and decoded whole.
    struct Reklam
    {
        QString baslik;
        QImage resim;
        QString arama;
    };
    struct Yukleme
    {
        std::optional<int> adet;
        std::optional<Reklam> reklam;
    };

    // Makes its own copies of the connection and the login record and starts loading the
    // first advert; the opener shows the window modally and releases it afterwards.
    static Tacilisreklam *Ac(QWidget *owner, const DSConnection &_c, const TSonucBilgisi &_b);
    ~Tacilisreklam() override;

    // The search key of the advert shown.
    QString arama() const { return m_arama; }
    // The count last reported by the server; 0 until the first load has ended.
    int adet() const { return m_adet; }
    // The number of the advert wanted, counted from 1.
    int sirasi() const { return m_sirasi; }
    bool yukleniyor() const { return m_yukleniyor; }

    QLabel *Label1() const { return m_Label1; }
    TacilisreklamResmi *cxImage1() const { return m_cxImage1; }
    QPushButton *Button1() const { return m_Button1; }
    QPushButton *Button2() const { return m_Button2; }
    QProgressBar *gifstokara() const { return m_gifstokara; }
    QLabel *Label2() const { return m_Label2; }
    QSlider *yakinlastirma() const { return m_yakinlastirma; }
    QPushButton *Button1xxx() const { return m_Button1xxx; }

    // Previous and next advert (also the Left and Right arrow keys).
    void Button1Click();
    void Button2Click();

Q_SIGNALS:
    // The loads have ended: the window shows what they brought, or keeps what it showed.
    void yuklemeBitti();

protected:
    // Key preview: no control takes the focus, so every key reaches the window, which reads it
    // before anything else does.
    bool event(QEvent *e) override;

private:
    Tacilisreklam(QWidget *owner, const DSConnection &c, const TSonucBilgisi &b);

    void kur();
    QHBoxLayout *altCubukKur();
    QPushButton *dugme(const QIcon &simge, const QString &ad);
    void REsimGoster(int i);
    void ReklamYuklendi(int i, const Yukleme &yukleme);
    void SayacYaz();
    void FormKeyDown(int tus);
    void cxImage1Click();

    // Shared with a load on its way, so the window may close while a load runs.
    std::shared_ptr<DSConnection> m_con;
    TSonucBilgisi m_Bilgim;
    int m_adet = 0;
    int m_sirasi = 1;
    QString m_arama;
    bool m_yukleniyor = false;

    QLabel *m_Label1 = nullptr;
    TacilisreklamResmi *m_cxImage1 = nullptr;
    QPushButton *m_Button1 = nullptr;
    QPushButton *m_Button2 = nullptr;
    QProgressBar *m_gifstokara = nullptr;
    QLabel *m_Label2 = nullptr;
    QSlider *m_yakinlastirma = nullptr;
    QPushButton *m_Button1xxx = nullptr;
};
