/*
 * Builds the progress line and sets the bar from the bytes read and the announced total; both
 * lines share one number format without digit grouping.
 */
#include "downloads/IndirmeIlerlemesi.h"

#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace {
QLocale gruplamasiz(const QLocale &yerel)
{
    QLocale bicim = yerel;
    bicim.setNumberOptions(QLocale::OmitGroupSeparator);
    return bicim;
}

QString ilerlemeMetni(const QString &yuzde, qint64 okunan, qint64 toplam, const QLocale &bicim)
{
    const double mb = 1024.0 * 1024.0;
    auto megabayt = [&](qint64 bayt) { return bicim.toString(double(bayt) / mb, 'f', 2); };
    return QStringLiteral("Bilgi: %") + yuzde + QStringLiteral("  İndirilen: ") + megabayt(okunan) + QLatin1Char('/')
           + megabayt(toplam) + QStringLiteral(" Mb");
}
} // namespace

QString IndirmeIlerlemeMetni(qint64 okunan, qint64 toplam, const QLocale &yerel)
{
    const QLocale bicim = gruplamasiz(yerel);
    // A fractional percent: 512 of 2048 bytes gives 25.00 in the locale's form.
    return ilerlemeMetni(bicim.toString(double(okunan) / double(toplam) * 100.0, 'f', 2), okunan, toplam, bicim);
}

QString BelgeIlerlemeMetni(qint64 okunan, qint64 toplam, const QLocale &yerel)
{
    const QLocale bicim = gruplamasiz(yerel);
    // Integer division rounds down: 1 of 3 bytes gives 33.
    return ilerlemeMetni(bicim.toString(okunan * 100 / toplam), okunan, toplam, bicim);
}

void IlerlemeCubugunuAyarla(QProgressBar &cubuk, qint64 okunan, qint64 toplam)
{
    if (toplam <= 0)
        return;
    // Above the int range the bar counts KiB: 3221225472 bytes gives a maximum of 3145728.
    const qint64 olcek = toplam > std::numeric_limits<int>::max() ? 1024 : 1;
    cubuk.setMaximum(int(toplam / olcek));
    // Clamped first, so a count past the total fills the bar and goes no further.
    cubuk.setValue(int(std::clamp<qint64>(okunan, 0, toplam) / olcek));
}
