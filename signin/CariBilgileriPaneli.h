#pragma once

#include <QGroupBox>
#include <QHash>

class DegerEtiketi;
class MemTable;

// "Cari Bilgileri": contact, tax and balance details of the focused customer of the list. Each
// value is read out under its caption, as every figure of the order windows is.
class CariBilgileriPaneli : public QGroupBox
{
    Q_OBJECT
public:
    explicit CariBilgileriPaneli(QWidget *parent = nullptr);

    // Fills every row from one record of the customer list.
    void goster(const MemTable &tablo, int satir);

    // The value shown after a caption such as "Bakiye:"; empty for an unknown caption.
    QString deger(const QString &baslik) const;

private:
    QHash<QString, DegerEtiketi *> m_degerler; // caption -> value label
};
