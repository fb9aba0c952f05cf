/*
 * Fetches the installer's published SHA-256 from the server and compares it with a downloaded
 * body. Both sides go through one hex check, so a malformed digest never matches.
 */
#include "downloads/KurulumDogrulama.h"

#include "remote/CallFrame.h"
#include "remote/TServerMethods1Client.h"

#include <QCryptographicHash>

namespace {

// Trims and lowercases the text, then keeps it only if it is exactly 64 hex digits; anything else
// gives an empty string.
QString gecerliOzet(const QString &metin)
{
    const QString ozet = metin.trimmed().toLower();
    if (ozet.size() != 64)
        return {};
    for (const QChar c : ozet) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return {};
    }
    return ozet;
}

} // namespace

QString KurulumOzetiAl(const DSConnection &baglanti)
{
    QString ozet;
    try {
        if (!CallFrame::onOwnClone(baglanti, 0, [&](TServerMethods1Client &vekil) { ozet = vekil.KurulumOzeti(); }))
            return {};
    } catch (...) {
        // Whatever went wrong, without the digest nothing downloaded may be started.
        return {};
    }
    return gecerliOzet(ozet);
}

bool KurulumOzetiTutar(const QByteArray &govde, const QString &ozet)
{
    const QString beklenen = gecerliOzet(ozet);
    if (beklenen.isEmpty())
        return false;
    // toHex gives lowercase, which matches the lowercased expected digest.
    return QCryptographicHash::hash(govde, QCryptographicHash::Sha256).toHex() == beklenen.toLatin1();
}
