/*
 * Turns a multi-line box into the order server's comma text: KutuSatirlari splits it into lines,
 * then VirgulluMetin quotes each line that needs it and joins them all.
 */
#include "downloads/VirgulluMetin.h"

#include <algorithm>

namespace {
bool tirnakGerekir(const QString &satir)
{
    return std::any_of(satir.cbegin(), satir.cend(), [](QChar c) {
        return c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"');
    });
}
} // namespace

QStringList KutuSatirlari(const QString &metin)
{
    QStringList satirlar = metin.split(QLatin1Char('\n'));
    // split always gives at least one part, so last() is safe here; for an empty text that single
    // empty part is dropped.
    if (satirlar.last().isEmpty())
        satirlar.removeLast();
    return satirlar;
}

QString VirgulluMetin(const QStringList &satirlar)
{
    if (satirlar.size() == 1 && satirlar.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parcalar;
    parcalar.reserve(satirlar.size());
    for (const QString &satir : satirlar) {
        // For example, the lines a b, x"y and z give "a b","x""y",z.
        if (tirnakGerekir(satir))
            parcalar.append(QLatin1Char('"') + QString(satir).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
        else
            parcalar.append(satir);
    }
    return parcalar.join(QLatin1Char(','));
}
