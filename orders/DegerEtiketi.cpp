/*
 * A label that gives screen readers its caption as the name and its shown value as the
 * description.
 */
#include "orders/DegerEtiketi.h"

DegerEtiketi::DegerEtiketi(const QString &baslik, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // "Toplam:" is announced as "Toplam".
    QString ad = baslik.trimmed();
    if (ad.endsWith(QLatin1Char(':')))
        ad.chop(1);
    setAccessibleName(ad);
}

void DegerEtiketi::setDeger(const QString &deger)
{
    setText(deger);
    setAccessibleDescription(deger);
}
