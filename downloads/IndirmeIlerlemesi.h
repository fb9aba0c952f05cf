#pragma once

#include <QLocale>
#include <QString>

// Progress line of a download: "Bilgi: %50,00  İndirilen: 1,25/2,50 Mb" — percent and
// megabytes with two decimals and the locale's decimal separator, no digit grouping.
// Only meaningful when the total is known (above 0).
QString IndirmeIlerlemeMetni(qint64 okunan, qint64 toplam, const QLocale &yerel = QLocale());

// The same line for a document from the order server, whose percent is a whole number
// (rounded down): "Bilgi: %34  İndirilen: 0,00/0,00 Mb".
QString BelgeIlerlemeMetni(qint64 okunan, qint64 toplam, const QLocale &yerel = QLocale());

class QProgressBar;

// Sets the bar to `okunan` of `toplam` bytes: counted in bytes while that fits its range, in
// KiB beyond; never past its end. An unknown total (0 or less) leaves the bar alone.
void IlerlemeCubugunuAyarla(QProgressBar &cubuk, qint64 okunan, qint64 toplam);
