#include "orders/MiktarKutusu.h"

#include <algorithm>
#include <cmath>

MiktarKutusu::MiktarKutusu(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(0);
    setRange(1, 10000);
    setValue(1);
}

void MiktarKutusu::sigdir(double miktar)
{
    if (!std::isfinite(miktar) || miktar <= 0)
        return;
    // The fewest decimals that give back exactly this number.
    const QString kisa = QString::number(miktar, 'f', QLocale::FloatingPointShortest);
    const qsizetype nokta = kisa.indexOf(QLatin1Char('.'));
    if (nokta >= 0)
        setDecimals(std::max(decimals(), int(kisa.size() - nokta - 1)));
    setRange(std::min(minimum(), miktar), std::max(maximum(), miktar));
}

QValidator::State MiktarKutusu::validate(QString &metin, int &konum) const
{
    // A whole number takes no decimal mark at all, not even one waiting for its digits.
    if (decimals() == 0 && metin.contains(locale().decimalPoint()))
        return QValidator::Invalid;
    return QDoubleSpinBox::validate(metin, konum);
}
