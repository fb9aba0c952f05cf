/*
 * Works out the statement figures on the client. For each row it fills in the running balance and
 * its side letter, and for the footer it derives the balance and letter from the sum texts the
 * grid shows. HareketTuru maps a row's kind name to the window that opens it.
 */
#include "EkstreHesabi.h"

#include "identity/AmountFormat.h"
#include "remote/MemTable.h"

void BakiyeHesapla(MemTable &ekstre)
{
    const int borc = ekstre.columnIndex(QStringLiteral("BORC"));
    const int alacak = ekstre.columnIndex(QStringLiteral("ALACAK"));
    const int bakiye = ekstre.columnIndex(QStringLiteral("BAKIYE"));
    const int d = ekstre.columnIndex(QStringLiteral("D"));
    if (borc < 0 || alacak < 0 || bakiye < 0 || d < 0)
        return;
    // The array is indexed 0 for zero, 1 for positive and 2 for negative, matching the choice made
    // for each row below.
    const QString harfler[] = {yanHarfi(0), yanHarfi(1), yanHarfi(-1)};
    double b = 0;
    for (int satir = 0; satir < ekstre.rowCount(); ++satir) {
        // Rounding at every step keeps residues from piling up: a debit of 100.10 followed by a
        // credit of 100.10 gives 100.1, then exactly 0 with " ".
        b = Yuvarla(b + (ekstre.real(satir, borc) - ekstre.real(satir, alacak)));
        ekstre.setValue(satir, bakiye, b);
        ekstre.setValue(satir, d, harfler[b > 0 ? 1 : b < 0 ? 2 : 0]);
    }
    ekstre.setCurrentRow(0);
}

QString yanHarfi(double bakiye)
{
    if (bakiye > 0)
        return QStringLiteral("B");
    if (bakiye < 0)
        return QStringLiteral("A");
    return QStringLiteral(" ");
}

double dipBakiyesi(const QString &borcToplami, const QString &alacakToplami, const QLocale &yerel)
{
    const auto oku = [&yerel](const QString &metin) {
        bool tamam = false;
        const double deger = yerel.toDouble(metin.trimmed(), &tamam);
        // Text that does not parse in the locale, including an empty sum, counts as 0.
        return tamam ? deger : 0.0;
    };
    return Yuvarla(oku(borcToplami) - oku(alacakToplami));
}

QString dipBakiyesiMetni(double bakiye, const QLocale &yerel)
{
    QLocale duz = yerel;
    duz.setNumberOptions(yerel.numberOptions() | QLocale::OmitGroupSeparator);
    return duz.toString(bakiye, 'f', QLocale::FloatingPointShortest);
}

QString dipYanHarfi(const QString &deger, const QLocale &yerel)
{
    bool tamam = false;
    const double sayi = yerel.toDouble(deger.trimmed(), &tamam);
    // A value text that does not parse gets "B", not a blank.
    return tamam ? yanHarfi(sayi) : QStringLiteral("B");
}

int HareketTuru(const QString &turAdi)
{
    if (turAdi == QLatin1String("Tediye") || turAdi == QLatin1String("Tahsilat"))
        return TahsilatPenceresi;
    // The match is case-sensitive, so a kind containing "fatura" in lower case maps to HicBiri.
    if (turAdi.contains(QLatin1String("Fatura"), Qt::CaseSensitive))
        return FaturaPenceresi;
    return HicBiri;
}
