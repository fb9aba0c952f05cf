#pragma once

#include "identity/TSonucBilgisi.h"

#include <QDialog>

class DSConnection;
class GirisAkisi;
class GirisIslemi;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The sign-in window shown once before the main window. It returns Accepted only after a
// successful sign-in, with *Bilgim filled from the server and bagim's "HostName" set; every
// other way out ends the process.
//
// The window holds the fields, the remembered user and the checks of empty boxes; an attempt
// itself is the work of the GirisIslemi handed to it (GirisAkisi::bagla). An attempt started
// before that (the program shows this window while it loads the rest) begins once it is handed.
class Tgirisform : public QDialog
{
    Q_OBJECT
public:
    explicit Tgirisform(QWidget *owner);
    ~Tgirisform() override;

    // Set by the opener before the first attempt: the main connection (only its host is changed
    // by the attempt) and the main login record (filled in place).
    DSConnection *bagim = nullptr;
    TSonucBilgisi *Bilgim = nullptr;

    // Takes `islem` (a child of this window, deleted with it) as the one that carries out the
    // attempts.
    void islemiBagla(GirisIslemi *islem);

    // The workstation identifier the last attempt sent (read by the attempt, off the UI thread).
    const QString &idsi() const { return m_idsi; }
    // True from the start of an attempt until its last check.
    bool girisSuruyor() const { return m_girisSuruyor; }

    QLineEdit *adi() const { return m_adi; }
    QLineEdit *sifre() const { return m_sifre; }
    QCheckBox *benihatirla() const { return m_benihatirla; }
    QPushButton *Button1() const { return m_Button1; }
    QPushButton *Button2() const { return m_Button2; }
    QProgressBar *mesgulGostergesi() const { return m_mesgul; }

public Q_SLOTS:
    void Button1Click();
    void Button2Click();
    // Escape and the close box end the process like "Vazgeç".
    void reject() override;

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The attempt's steps report to the window through these.
    friend class GirisAkisi;

    void kur();
    void AyarOku();
    bool adiKeyDown();
    bool sifreKeyDown();
    void mesgul(bool goster);
    void girisiBirak();
    void adiSec();
    void bitir();

    QString m_idsi;
    bool m_girisSuruyor = false;
    bool m_bitti = false;
    GirisIslemi *m_islem = nullptr;

    QLabel *m_RxLabel1 = nullptr;
    QLineEdit *m_adi = nullptr;
    QLineEdit *m_sifre = nullptr;
    QCheckBox *m_benihatirla = nullptr;
    QPushButton *m_Button1 = nullptr;
    QPushButton *m_Button2 = nullptr;
    QProgressBar *m_mesgul = nullptr;
};
