#pragma once

#include <QString>

namespace tls {

// The class name of every TLS failure raised on either side.
inline QString errorClass()
{
    return QStringLiteral("ETlsError");
}

// The oldest queued OpenSSL error as text (the queue is emptied), or "" when none.
QString lastErrorText();

} // namespace tls
