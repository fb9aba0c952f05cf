#pragma once

#include "DSException.h"
#include "identity/KaliciBaglantiHatasi.h"

#include <QString>

namespace tls {

// The class name of every TLS failure raised on either side.
inline QString errorClass()
{
    return QStringLiteral("ETlsError");
}

// The server's certificate was not accepted: asking again gives the same answer.
class SunucuKimlikHatasi : public DSException, public KaliciBaglantiHatasi
{
public:
    explicit SunucuKimlikHatasi(const QString &message) : DSException(message, errorClass()) {}
    QString kullaniciMetni() const override { return message(); }
};

// The oldest queued OpenSSL error as text (the queue is emptied), or "" when none.
QString lastErrorText();

} // namespace tls
