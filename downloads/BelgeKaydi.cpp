#include "downloads/BelgeKaydi.h"

#include "downloads/BelgeHatasi.h"
#include "platform/ShellFolders.h"

#include <QDir>
#include <QSaveFile>

QString MasaustuKlasoru()
{
    const QString klasor = platform::desktopLocation();
    if (klasor.isEmpty())
        throw BelgeHatasi(QStringLiteral("SHGetPathFromIDList failed : invalid pidl"));
    if (!QDir().mkpath(klasor))
        throw BelgeHatasi(QStringLiteral("Masaüstü klasörü oluşturulamadı: ") + klasor);
    return klasor;
}

QString GuvenliBelgeAdi(const QString &sunucununAdi)
{
    // Both separators count: the server has always spoken of paths of the other system too.
    const qsizetype ayirac = std::max(sunucununAdi.lastIndexOf(QLatin1Char('/')), sunucununAdi.lastIndexOf(QLatin1Char('\\')));
    QString ad = sunucununAdi.mid(ayirac + 1);
    // No hidden file: the desktop folder may be the home folder, where ".bashrc", ".profile" and
    // the like would run at the next login. This also leaves nothing of "." and "..".
    qsizetype noktalar = 0;
    while (noktalar < ad.size() && ad.at(noktalar) == QLatin1Char('.'))
        ++noktalar;
    ad.remove(0, noktalar);
    if (ad.isEmpty() || ad.contains(QChar(0)))
        return {};
    return ad;
}

QString BelgeKaydet(const QString &klasor, const QString &sunucununAdi, const QByteArray &veri)
{
    const QString ad = GuvenliBelgeAdi(sunucununAdi);
    if (ad.isEmpty())
        throw BelgeHatasi(QStringLiteral("Geçersiz belge adı: \"%1\"").arg(QString(sunucununAdi).replace(QChar(0), QLatin1Char('?'))));
    const QString yol = QDir(klasor).filePath(ad);
    QSaveFile dosya(yol);
    if (!dosya.open(QIODevice::WriteOnly))
        throw BelgeHatasi(QStringLiteral("Dosya oluşturulamadı: %1 (%2)").arg(yol, dosya.errorString()));
    if (dosya.write(veri) != veri.size()) {
        const QString neden = dosya.errorString();
        dosya.cancelWriting();
        throw BelgeHatasi(QStringLiteral("Dosyaya yazılamadı: %1 (%2)").arg(yol, neden));
    }
    if (!dosya.commit())
        throw BelgeHatasi(QStringLiteral("Dosya kaydedilemedi: %1 (%2)").arg(yol, dosya.errorString()));
    return yol;
}
