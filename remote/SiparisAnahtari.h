#pragma once

#include <QRandomGenerator>
#include <QString>

// The key of one order submission, the last argument of SiparisKaydet: 128 random bits written
// as 32 lower-case hexadecimal digits. The client makes it and sends it again when it repeats the
// same submission after a lost answer; the server keeps it with the order and answers a repeat
// with the first result instead of ordering twice. Shared by both sides, so they agree on the form.
namespace SiparisAnahtari {

constexpr int uzunluk = 32;

inline QString yeni()
{
    quint32 bitler[4];
    QRandomGenerator::system()->fillRange(bitler);
    QString anahtar;
    anahtar.reserve(uzunluk);
    for (const quint32 parca : bitler)
        anahtar += QStringLiteral("%1").arg(parca, 8, 16, QLatin1Char('0'));
    return anahtar;
}

inline bool gecerli(const QString &anahtar)
{
    if (anahtar.size() != uzunluk)
        return false;
    for (const QChar c : anahtar) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace SiparisAnahtari
