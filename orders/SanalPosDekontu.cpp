/*
 * Builds the local path of a virtual POS receipt, fetches its PDF bytes from the server through a
 * remote stream, and writes them to disk with QSaveFile. indir runs the remote call through
 * ElVerilenCagri::bekleyerek and keeps the bytes in an optional. It hands them to yerineKoy only
 * when the fetch produced a value.
 */
#include "orders/SanalPosDekontu.h"

#include "identity/Folders.h"
#include "orders/ElVerilenCagri.h"
#include "remote/RemoteStream.h"
#include "remote/TServerMethods1Client.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace SanalPosDekontu {

QString yol(int sirano)
{
    return BelgelerKlasoru() + QStringLiteral("/sanalposodeme") + QString::number(sirano) + QStringLiteral(".pdf");
}

bool yerineKoy(const QString &hedef, const QByteArray &veri)
{
    QDir().mkpath(QFileInfo(hedef).absolutePath());
    QSaveFile dosya(hedef);
    if (!dosya.open(QIODevice::WriteOnly))
        return false;
    // A short write is cancelled, so the partial temporary file is dropped and any earlier receipt
    // of that name stays as it was.
    if (dosya.write(veri) != veri.size()) {
        dosya.cancelWriting();
        return false;
    }
    return dosya.commit();
}

bool indir(const DSConnection &con, int sirano, const QString &hedef, int *okumalar)
{
    std::optional<QByteArray> pdf;
    ElVerilenCagri::bekleyerek(con, [&](TServerMethods1Client &vekil) {
        // Once the connection is open, whatever goes wrong only means there is no receipt.
        try {
            qint64 boy = 0;
            RemoteStream *akis = vekil.SAnalPosPdfVer(sirano, boy);
            pdf = KopyalaAkis(akis, boy, 1024, {}, okumalar);
        } catch (const std::exception &) {
            pdf.reset();
        }
    });
    return pdf && yerineKoy(hedef, *pdf);
}

} // namespace SanalPosDekontu
