#pragma once

#include "app/basket/GonderimAnahtari.h"
#include "remote/MemTable.h"

#include <QList>
#include <QString>

#include <optional>

class DSConnection;
class TSonucBilgisi;

// The remote calls of the basket tab. Each runs off the UI thread on its own copy of the main
// connection (the window waits, drawn, without taking input), shows the connection message
// when the check fails, and hands a fresh copy of the login record to every call that takes
// one. An error raised by the server reaches the caller, except where noted.
class SepetServisi
{
public:
    struct Secenek
    {
        int id = 0;
        QString metin;
    };
    struct TeslimKargo
    {
        QList<Secenek> teslim;
        QList<Secenek> kargo;
    };

    SepetServisi(DSConnection &bagc, TSonucBilgisi &sbilgi);

    // nullopt: the connection check failed.
    std::optional<MemTable> SepetVer() const;
    std::optional<TeslimKargo> TeslimKargoVer() const;
    std::optional<MemTable> KargolarVer(int kargoTuru) const;
    // False when the check failed (nothing was sent).
    bool SecimKaydet(int sirano, int secim) const;
    bool SatirSil(int sirano, const QString &aciklama) const;
    bool HepsiniSil() const;

    enum class SiparisSonucu {
        Gonderildi,   // the server stored the order (now or at an earlier try of this submission)
        Gonderilmedi, // the check failed (nothing was sent) or the server stored nothing
        Belirsiz,     // the connection broke after the request may have gone out: it may be stored
    };
    // Sends the ticked lines as an order under the key of this submission (GonderimAnahtari):
    // the same content after a failure goes with the same key, so the server answers a repeat
    // with the first result. A refusal by the server (an error it answered) is raised.
    SiparisSonucu SiparisKaydet(const SiparisIcerigi &icerik);
    // Whether the last submission for this customer is still open (GonderimAnahtari::acik).
    bool gonderimAcik() const { return m_gonderim.acik(carino()); }

    // For the balance-warning worker: what it needs, taken on the UI thread.
    const DSConnection &baglanti() const { return m_bagc; }
    int carino() const;

private:
    DSConnection &m_bagc;
    TSonucBilgisi &m_sbilgi;
    GonderimAnahtari m_gonderim;
};
