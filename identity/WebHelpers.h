#pragma once

#include <QString>
#include <QStringList>

// Percent-encodes a complete address: path and query characters outside the URL-safe set
// become UTF-8 bytes written as %XX; scheme, host and port stay as they are.
QString UrlKodla(const QString &url);

// Major version of the browser engine built into the program; 0 until the layer that embeds
// one announces it (this layer links no browser).
int IeSurumu();
void IeSurumuBildir(int surum);

// Where the browser is looked for, in order: Chrome first, then Chromium.
QStringList ChromeAdaylari();

// First candidate that exists as a file, "" when none does.
QString ChromeYolu();
QString ChromeYolu(const QStringList &candidates);
