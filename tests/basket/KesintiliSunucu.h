#pragma once

#include "FaultProxy.h"
#include "ServerFixture.h"

#include <atomic>
#include <memory>

class DSConnection;
class StoreDb;

// The reference order server on a small demo store, served over plain TCP (so the proxy's
// offsets are the protocol's own bytes) behind a fault proxy. A test says where the answer of
// the next connection through the proxy is cut, or that the link is down: every new connection
// is then cut right after its greeting. Calls are not kept open between calls, so each cut
// meets the call it was meant for.
class KesintiliSunucu
{
public:
    KesintiliSunucu();
    ~KesintiliSunucu();

    ServerFixture &fixture() { return *m_fixture; }
    StoreDb &db();
    FaultProxy &vekil() { return *m_vekil; }
    quint16 dogrudanPort() const; // straight to the server
    quint16 vekilPort() const { return m_vekil->port(); }

    void sonrakiniKes(qint64 yanitBayti) { m_kesim = yanitBayti; }
    void hatKopuk(bool kopuk) { m_kopuk = kopuk; }
    // The server cannot be reached: every new connection is cut before its greeting, so none opens.
    void erisilemez(bool erisilemez) { m_erisilemez = erisilemez; }
    // Bytes of the answer to preparing method `yontem` (as "SiparisKaydet"): a cut there falls
    // just after the call ran, so only its answer is lost.
    qint64 hazirlikBaytlari(const QString &yontem) const;

    // Points `c` at `port` on loopback with short time-outs.
    static void yonlendir(DSConnection &c, quint16 port);

private:
    std::unique_ptr<ServerFixture> m_fixture;
    std::unique_ptr<OrderServer> m_sunucu;
    std::unique_ptr<FaultProxy> m_vekil;
    std::atomic<qint64> m_kesim{-1};
    std::atomic<bool> m_kopuk{false};
    std::atomic<bool> m_erisilemez{false};
};
