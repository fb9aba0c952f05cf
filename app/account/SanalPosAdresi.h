#pragma once

#include <QString>
#include <QUrl>

// The product web site the payment page is taken from: the configured site, over HTTPS unless
// it is this machine (the reference server of a test or a demo).
QString odemeSitesi();

// The payment page of an account: "reradade.html" with carino, sube=MERKEZ, firmasi and bakiye.
// Each value is percent-encoded on its own, so a name such as "A & B Oto Ltd. Şti." arrives
// whole and never adds a key of its own.
QUrl sanalPosAdresi(const QString &site, int carino, const QString &cariAdi, const QString &bakiye);
