/*
 * Hosts the open-order balances window on a tab: goster builds a fresh Tbakiyesiparisler, points
 * it at the shared connection and account, embeds it and starts its load, and gizle deletes it.
 * modalAc builds a stack instance with modal column rules and runs it with exec, with errors
 * reported by HatalariRaporla.
 */
#include "BakiyelerSayfasi.h"

#include "identity/TSonucBilgisi.h"
#include "orders/Tbakiyesiparisler.h"
#include "orders/UzakCagri.h"

BakiyelerSayfasi::BakiyelerSayfasi(DSConnection &bagc, TSonucBilgisi &sbilgi, QWidget *parent)
    : QWidget(parent), m_bagc(bagc), m_sbilgi(sbilgi)
{
    setAccessibleName(QStringLiteral("Bakiyeler"));
}

BakiyelerSayfasi::~BakiyelerSayfasi()
{
    gizle();
}

Tbakiyesiparisler *BakiyelerSayfasi::benimbakiyesiparisler() const
{
    return m_pencere;
}

void BakiyelerSayfasi::goster()
{
    // Deleting any previous window first means a repeated goster never leaves two windows.
    gizle();
    m_pencere = new Tbakiyesiparisler(this);
    m_pencere->bagim = &m_bagc;
    m_pencere->bilgi = &m_sbilgi;
    m_pencere->KolonKurallari(m_sbilgi.MusteriTipi, Tbakiyesiparisler::Acilis::Sekme);
    m_pencere->sekmeyeYerlestir(this);
    setFocusProxy(m_pencere);
    m_pencere->BakiyeAlalim();
}

void BakiyelerSayfasi::gizle()
{
    // The focus proxy is cleared before the delete. m_pencere is a QPointer, so it reads null
    // afterwards, and a second gizle deletes nothing.
    setFocusProxy(nullptr);
    // The window's loads are bound to it: what is still under way is dropped with it.
    delete m_pencere.data();
}

void BakiyelerSayfasi::modalAc(QWidget *owner, DSConnection &bagc, TSonucBilgisi &sbilgi)
{
    HatalariRaporla([&] {
        Tbakiyesiparisler pencere(owner);
        pencere.bagim = &bagc;
        pencere.bilgi = &sbilgi;
        pencere.KolonKurallari(sbilgi.MusteriTipi, Tbakiyesiparisler::Acilis::Modal);
        pencere.BakiyeAlalim();
        pencere.Goster();
        pencere.exec();
    });
}
