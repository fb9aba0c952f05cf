#pragma once

#include <QPointer>
#include <QWidget>

class DSConnection;
class TSonucBilgisi;
class Tbakiyesiparisler;

// "Bakiyeler": hosts an open-order balances window while the tab is shown; leaving the tab
// frees it, so every showing loads the account's balances afresh.
class BakiyelerSayfasi : public QWidget
{
    Q_OBJECT
public:
    BakiyelerSayfasi(DSConnection &bagc, TSonucBilgisi &sbilgi, QWidget *parent = nullptr);
    ~BakiyelerSayfasi() override;

    void goster(); // the tab became active
    void gizle(); // the tab was left
    Tbakiyesiparisler *benimbakiyesiparisler() const;

    // The same window opened modally from the menus, with its own column rules.
    static void modalAc(QWidget *owner, DSConnection &bagc, TSonucBilgisi &sbilgi);

private:
    DSConnection &m_bagc;
    TSonucBilgisi &m_sbilgi;
    QPointer<Tbakiyesiparisler> m_pencere;
};
