#pragma once

#include <QString>

#include <stdexcept>

// An error of this machine while a document is saved (no desktop folder, a name that cannot be
// used, a file that cannot be written). It carries a class name, so the window reports it the
// way it reports an error of the server: "class: message".
class BelgeHatasi : public std::runtime_error
{
public:
    explicit BelgeHatasi(const QString &mesaj)
        : std::runtime_error(mesaj.toStdString()), m_mesaj(mesaj)
    {
    }

    static QString sinifAdi() { return QStringLiteral("EBelgeHatasi"); }
    const QString &mesaj() const { return m_mesaj; }

private:
    QString m_mesaj;
};
