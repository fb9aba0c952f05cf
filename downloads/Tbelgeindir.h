#pragma once

#include "identity/TSonucBilgisi.h"
#include "platform/Task.h"

#include "EtkinlesenPencere.h"

#include <memory>

class DSConnection;
class QLabel;
class QProgressBar;
class QPushButton;
struct BelgeIndirmeSonucu;

// One document of the "Dosyalar" tab: downloaded from the order server when the window is
// first activated, saved on the desktop under the server's name and opened with the program
// the desktop associates with it, after which the window closes. A failure stays on screen
// with "Kapat".
class Tbelgeindir : public EtkinlesenPencere
{
    Q_OBJECT
public:
    // _y: the document's number, _badi: its name for display, _s: the login record sent along.
    static Tbelgeindir *Yeni(QWidget *owner, int _y, const QString &_badi, const TSonucBilgisi &_s);
    // What the "Dosyalar" tab does: the window on a private copy of the main connection,
    // shown modally and freed when it closes.
    static void Goster(QWidget *owner, const DSConnection &bagc, const TSonucBilgisi &s, int sirano,
                       const QString &aciklama);
    ~Tbelgeindir() override;

    // A private copy of the main connection, set before the window is shown.
    void setBag(std::unique_ptr<DSConnection> bag);

    bool indirildi() const { return m_indirildi; }
    bool indiriliyor() const { return !m_gorev.isFinished(); }
    QLabel *sLabel1() const { return m_sLabel1; }
    QLabel *bilgi() const { return m_bilgi; }
    QProgressBar *ProgressBar1() const { return m_ProgressBar1; }
    QWidget *Panel1() const { return m_Panel1; }
    QPushButton *Button1() const { return m_Button1; }

public Q_SLOTS:
    void Button1Click();
    // Closing during the download gives it up: nothing is saved.
    void reject() override;

protected:
    void FormActivate() override;

private:
    Tbelgeindir(QWidget *owner, int y, const QString &badi, const TSonucBilgisi &s);

    void Indir();
    void ilerlemeGoster(qint64 alinan, qint64 boy);
    void indirmeBitti(const BelgeIndirmeSonucu &sonuc);
    void BelgeAc(const QString &yol);

    bool m_indirildi = false;
    int m_Siranosu = 0;
    TSonucBilgisi m_s;
    // Shared with the download, which may outlive a window closed under it.
    std::shared_ptr<DSConnection> m_bag;
    platform::TaskHandle m_gorev;

    QLabel *m_sLabel1 = nullptr;
    QLabel *m_bilgi = nullptr;
    QProgressBar *m_ProgressBar1 = nullptr;
    QWidget *m_Panel1 = nullptr;
    QPushButton *m_Button1 = nullptr;
};
