#pragma once

#include "identity/TSonucBilgisi.h"
#include "platform/Task.h"

#include <QDialog>

#include <memory>

class DSConnection;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Mail Gönder": a free-text message to the distributor. The order server delivers it,
// together with the customer data it holds for this workstation; the send runs in the
// background and any number of messages can be sent from one window.
class Tmailform : public QDialog
{
    Q_OBJECT
public:
    // The window works on its own copies of the connection and the login record.
    static Tmailform *Ac(QWidget *owner, const DSConnection &_c, const TSonucBilgisi &_b);
    ~Tmailform() override;

    const TSonucBilgisi &Bilgim() const { return m_Bilgim; }
    bool gonderiliyor() const { return !m_gorev.isFinished(); }
    QLineEdit *baslik() const { return m_baslik; }
    QPlainTextEdit *konu() const { return m_konu; }
    QPushButton *Button1() const { return m_Button1; }
    QPushButton *Button2() const { return m_Button2; }

public Q_SLOTS:
    void Button1Click();
    void Button2Click();

private:
    Tmailform(QWidget *owner, const DSConnection &c, const TSonucBilgisi &b);

    bool Kontrol();

    // Shared with a send still on its way: the window may be closed by its frame meanwhile.
    std::shared_ptr<DSConnection> m_con;
    TSonucBilgisi m_Bilgim;
    platform::TaskHandle m_gorev;

    QLineEdit *m_baslik = nullptr;
    QPlainTextEdit *m_konu = nullptr;
    QPushButton *m_Button1 = nullptr;
    QPushButton *m_Button2 = nullptr;
};
