#include "identity/AmountFormat.h"

#include "identity/DecimalText.h"

#include <cmath>

namespace {

QString formatDecimals(double value, const QLocale &locale, int minIntegerDigits)
{
    const DecimalText decimal(value, 2);
    QByteArray integer = decimal.integerDigits();
    if (integer.size() < minIntegerDigits)
        integer.prepend(QByteArray(minIntegerDigits - integer.size(), '0'));

    QString text;
    if (decimal.isNegative())
        text += locale.negativeSign();
    const QString group = locale.groupSeparator();
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            text += group;
        text += QLatin1Char(integer.at(i));
    }
    text += locale.decimalPoint();
    text += QString::fromLatin1(decimal.fractionDigits());
    return text;
}

} // namespace

double roundedByDigits(double value)
{
    return DecimalText(value, 2).toDouble();
}

double Yuvarla(double value)
{
    // Away from a half, the cents nearest to value * 100 are the cents of its 15-digit text, and
    // cents / 100 is the double that text reads back as (one correctly rounded division). The
    // margin covers the product's rounding and the 15-digit cut many times over; near a half,
    // and for amounts past a billion, the digits decide.
    const double scaled = std::fabs(value) * 100.0;
    if (scaled < 1e11) { // false for NaN
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-9 + scaled * 1e-13) {
            const double cents = fraction > 0.5 ? whole + 1 : whole;
            return cents == 0 ? 0.0 : std::copysign(cents / 100.0, value);
        }
    }
    return roundedByDigits(value);
}

QString formatAmount(double value, const QLocale &locale)
{
    return formatDecimals(value, locale, 1);
}

QString formatGrandTotal(double value, const QLocale &locale)
{
    return formatDecimals(value, locale, 2);
}
