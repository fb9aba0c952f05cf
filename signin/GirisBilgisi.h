#pragma once

#include "identity/TSonucBilgisi.h"
#include "platform/CancelFlag.h"

#include <QString>

#include <optional>

class DSConnection;

// What the server answered to a sign-in: the login record (the user's on success, else only
// Varmi and Version), the result code of GirisYap, the seconds to wait before another attempt
// and, on success, the session secret.
struct GirisSonucu
{
    TSonucBilgisi kayit;
    int durum = 0;
    int bekle = 0;
    QString oturum;
};

// Sends the typed name and password with the workstation identifier to the server, on the
// worker of the sign-in, over a clone of `kaynak` (checked without its message). The record
// gets this machine's workstation fields and public address over the server's. Nothing when the
// connection cannot be opened, the call fails or the server returns no record.
std::optional<GirisSonucu> GirisBilgisiAl(const DSConnection &kaynak, const QString &idsi, const QString &adi,
                                          const QString &sifre, const platform::CancelFlag &iptal);
