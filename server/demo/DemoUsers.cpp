/*
 * Holds the fixed table of demo users and makes their per-store secrets. Each user gets a random
 * password and a DEMO- workstation identifier; find looks these up by user name, and
 * writeCredentialsFile saves them for the operator.
 */
#include "DemoUsers.h"

#include "DSException.h"

#include <QFile>

namespace {
// The dealer and the restricted users point at customers 1 to 4, which is why generate demands at
// least four customers.
const DemoUsers::User users[] = {
    {"BAYI", 0, 1, 0, true, "bayi (cari 1)"},
    {"TEMSILCI", 1, 0, 1, true, "satış temsilcisi, kendi carilerini seçer"},
    {"MUDUR", 2, 0, 0, true, "satış müdürü, tüm carileri seçer, fiyat değiştirir"},
    {"DEPO", 3, 2, 0, true, "kısıtlı kullanıcı (durum sütunu gizli, cari 2)"},
    {"MUHASEBE", 4, 3, 0, true, "kısıtlı kullanıcı (kampanya fiyatı gizli, cari 3)"},
    {"PASIF", 0, 4, 0, false, "pasif hesap: giriş reddedilir"},
};
} // namespace

std::span<const DemoUsers::User> DemoUsers::all()
{
    return users;
}

QList<DemoUsers::Credential> DemoUsers::randomCredentials()
{
    // Upper-case letters and digits: the sign-in window turns what is typed to upper case.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QList<Credential> list;
    for (const User &u : users) {
        const QByteArray raw = QByteArray::fromHex(PasswordHash::randomHex(12).toLatin1());
        QString password;
        for (char byte : raw)
            password += QLatin1Char(alphabet[quint8(byte) % 32]);
        list.append({QString::fromLatin1(u.name), password,
                     QStringLiteral("DEMO-") + PasswordHash::randomHex(16).toUpper()});
    }
    return list;
}

const DemoUsers::Credential *DemoUsers::find(const QList<Credential> &credentials, const QString &user)
{
    // Returns the first exact, case-sensitive match. The pointer points into credentials and stays
    // valid only while that list is unchanged.
    for (const Credential &c : credentials)
        if (c.user == user)
            return &c;
    return nullptr;
}

void DemoUsers::writeCredentialsFile(const QString &path, const QList<Credential> &credentials)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw DSException(QStringLiteral("Demo giriş bilgileri yazılamadı: %1").arg(path));
    file.write("# kullanici sifre is-istasyonu\n");
    for (const Credential &c : credentials)
        file.write(QStringLiteral("%1 %2 %3\n").arg(c.user, c.password, c.workstation).toUtf8());
}
