/*
 * Small helpers for web addresses and the external browser. The engine version sits in an atomic,
 * so the embedding layer can announce it from any thread while others read it.
 */
#include "identity/WebHelpers.h"

#include <QFileInfo>
#include <QUrl>

#include <atomic>

namespace {
std::atomic<int> gomuluMotorSurumu{0};
}

QString UrlKodla(const QString &url)
{
    return QUrl(url, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
}

int IeSurumu()
{
    return gomuluMotorSurumu.load();
}

void IeSurumuBildir(int surum)
{
    gomuluMotorSurumu.store(surum);
}

QStringList ChromeAdaylari()
{
    return {
        QStringLiteral("/usr/bin/google-chrome-stable"),
        QStringLiteral("/usr/bin/google-chrome"),
        QStringLiteral("/opt/google/chrome/google-chrome"),
        QStringLiteral("/opt/google/chrome/chrome"),
        QStringLiteral("/usr/bin/chromium"),
        QStringLiteral("/usr/bin/chromium-browser"),
        QStringLiteral("/snap/bin/chromium"),
    };
}

QString ChromeYolu()
{
    return ChromeYolu(ChromeAdaylari());
}

QString ChromeYolu(const QStringList &candidates)
{
    for (const QString &path : candidates) {
        // QFileInfo follows symbolic links, so a link to the browser counts, while a directory or
        // a missing path is passed over.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
