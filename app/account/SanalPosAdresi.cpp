/*
 * Builds the payment page's address: odemeSitesi settles the scheme of the configured site, and
 * sanalPosAdresi appends the page and its query.
 */
#include "SanalPosAdresi.h"

#include "platform/Deployment.h"

#include <QHostAddress>

QString odemeSitesi()
{
    QUrl site(platform::Deployment::webSite());
    const bool buMakine = site.host() == QLatin1String("localhost") || QHostAddress(site.host()).isLoopback();
    // Card payments never go over plain HTTP to another machine.
    if (site.scheme() == QLatin1String("http") && !buMakine)
        site.setScheme(QStringLiteral("https"));
    return site.toString(QUrl::StripTrailingSlash);
}

QUrl sanalPosAdresi(const QString &site, int carino, const QString &cariAdi, const QString &bakiye)
{
    const auto kodla = [](const QString &deger) { return QString::fromLatin1(QUrl::toPercentEncoding(deger)); };
    QString adres = site;
    while (adres.endsWith(QLatin1Char('/')))
        adres.chop(1);
    adres += QStringLiteral("/reradade.html?carino=") + QString::number(carino) + QStringLiteral("&sube=MERKEZ&firmasi=")
             + kodla(cariAdi) + QStringLiteral("&bakiye=") + kodla(bakiye);
    return QUrl(adres, QUrl::StrictMode);
}
