#pragma once

#include <QByteArray>
#include <QString>

class DSConnection;

// The check of a downloaded installer. The installer comes over plain HTTP, which anyone on the
// way can change; its SHA-256 comes from the order server over the verified connection, so an
// installer whose digest differs is never saved or started.

// The digest the order server publishes (KurulumOzeti), asked on a clone of `baglanti` after the
// connection check; runs on a worker. Empty when it cannot be had: no connection, a failed call,
// or an answer that is no SHA-256 in hex.
QString KurulumOzetiAl(const DSConnection &baglanti);

// Whether `govde` has the SHA-256 `ozet` (hex); an empty digest matches nothing.
bool KurulumOzetiTutar(const QByteArray &govde, const QString &ozet);
