/*
 * Reads and writes the login window's settings file. coz turns file bytes into GirisAyarlari
 * through IniMetni, and guncelle writes the three keys into existing bytes. oku and kaydet wrap
 * these two with reading the file at m_yol and replacing it through QSaveFile.
 */
#include "signin/AyarDosyasi.h"

#include "identity/Folders.h"
#include "signin/IniMetni.h"

#include <QFile>
#include <QSaveFile>

namespace {
const QString Bolum = QStringLiteral("kullanici");
const QString Isim = QStringLiteral("isim");
const QString Sifre = QStringLiteral("sifre");
// A non-ASCII key: the bytes are decoded and encoded as UTF-8, so it matches the file as written.
const QString Hatirla = QStringLiteral("hatırla");

QByteArray dosyaIcerigi(const QString &yol)
{
    QFile dosya(yol);
    // A missing or unreadable file reads as empty bytes, so oku gives the defaults and kaydet
    // starts a new file.
    if (!dosya.open(QIODevice::ReadOnly))
        return QByteArray();
    return dosya.readAll();
}
} // namespace

AyarDosyasi::AyarDosyasi() : m_yol(varsayilanYol())
{
}

AyarDosyasi::AyarDosyasi(QString yol) : m_yol(std::move(yol))
{
}

QString AyarDosyasi::varsayilanYol()
{
    return AyarKlasoru() + QStringLiteral("/ayar.ini");
}

bool AyarDosyasi::varMi() const
{
    return QFile::exists(m_yol);
}

GirisAyarlari AyarDosyasi::oku() const
{
    return coz(dosyaIcerigi(m_yol));
}

GirisAyarlari AyarDosyasi::coz(const QByteArray &icerik)
{
    const IniMetni ini(QString::fromUtf8(icerik));
    GirisAyarlari ayarlar;
    ayarlar.isim = ini.deger(Bolum, Isim);
    ayarlar.sifre = ini.deger(Bolum, Sifre);
    bool sayi = false;
    const int hatirla = ini.deger(Bolum, Hatirla).toInt(&sayi);
    // e.g. "0" gives false and "2" gives true; a missing key or a non-numeric value fails toInt
    // and gives true.
    ayarlar.hatirla = sayi ? hatirla != 0 : true;
    return ayarlar;
}

QByteArray AyarDosyasi::guncelle(const QByteArray &icerik, const GirisAyarlari &ayarlar)
{
    IniMetni ini(QString::fromUtf8(icerik));
    ini.degerYaz(Bolum, Isim, ayarlar.isim);
    ini.degerYaz(Bolum, Sifre, ayarlar.sifre);
    ini.degerYaz(Bolum, Hatirla, ayarlar.hatirla ? QStringLiteral("1") : QStringLiteral("0"));
    return ini.metin().toUtf8();
}

bool AyarDosyasi::kaydet(const GirisAyarlari &ayarlar, QString *hata) const
{
    // The current bytes are read first, so sections and keys other than these three survive the
    // rewrite.
    const QByteArray bayt = guncelle(dosyaIcerigi(m_yol), ayarlar);
    QSaveFile dosya(m_yol);
    bool tamam = dosya.open(QIODevice::WriteOnly);
    if (tamam) {
        // Before any byte is written: the password must never be readable by others.
        tamam = dosya.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A short write counts as a failure, the same as an error.
        tamam = tamam && dosya.write(bayt) == bayt.size();
        tamam = tamam && dosya.commit();
    }
    if (!tamam && hata)
        *hata = dosya.errorString();
    return tamam;
}
