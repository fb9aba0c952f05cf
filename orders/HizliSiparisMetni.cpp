/*
 * Splits pasted quick-order text into code and quantity lines, collecting a Turkish message for
 * each refused line instead of stopping. Each line is read on its own, with no state carried
 * between lines. After the last line, the number of distinct codes from farkliKodlar is checked
 * against enFazlaKod.
 */
#include "orders/HizliSiparisMetni.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

namespace {

QString satirAdi(int satirNo)
{
    return QStringLiteral("Satır %1").arg(satirNo);
}

// A tab or ";" separates the cells of a line wherever it stands; a comma only where it is not
// the decimal mark of a last, blank-separated quantity ("ABC 1,5" is 1.5 of "ABC").
QChar hucreAyiraci(const QString &satir)
{
    // The tab is tested first, so "A;B\t3" splits on the tab only.
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char(';')}) {
        if (satir.contains(c))
            return c;
    }
    return {};
}

QStringList hucreler(const QString &satir, QChar ayirac)
{
    QStringList sonuc;
    for (const QString &h : satir.split(ayirac)) {
        // simplified trims a cell and folds its inner white space; empty cells are dropped, so
        // "ABC\t\t2" gives two cells.
        const QString temiz = h.simplified();
        if (!temiz.isEmpty())
            sonuc.append(temiz);
    }
    return sonuc;
}

} // namespace

std::optional<double> HizliSiparisMetni::sayiOku(const QString &hucre)
{
    // Up to nine integer digits, one separator and up to six decimals, with no grouping: "1,5" is
    // 1.5, "1.000,5" is refused.
    static const QRegularExpression sayi(QStringLiteral("^[+-]?\\d{1,9}([.,]\\d{1,6})?$"));
    const QString temiz = hucre.trimmed();
    if (!sayi.match(temiz).hasMatch())
        return std::nullopt;
    QString noktali = temiz;
    noktali.replace(QLatin1Char(','), QLatin1Char('.'));
    bool tamam = false;
    const double deger = noktali.toDouble(&tamam);
    if (!tamam || !std::isfinite(deger))
        return std::nullopt;
    return deger;
}

HizliSiparisMetni::Sonuc HizliSiparisMetni::ayristir(const QString &metin)
{
    Sonuc sonuc;
    // satirNo counts blank lines too, so the line named in a message is the line of the pasted
    // text.
    static const QRegularExpression satirSonu(QStringLiteral("\r\n|\r|\n"));
    const QStringList satirlar = metin.split(satirSonu);
    for (int i = 0; i < satirlar.size(); ++i) {
        const int satirNo = i + 1;
        const QString satir = satirlar.at(i).trimmed();
        if (satir.isEmpty())
            continue;

        QString kod;
        std::optional<QString> miktarMetni;
        const QChar ayirac = hucreAyiraci(satir);
        // Any white space separates tokens, as it does in simplified() codes.
        QStringList parcalar = satir.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Cells are used for a tab or ';', or for a comma unless the last of two or more tokens is
        // a number. "ABC,2" is a single token, so it splits on the comma into ABC and 2, while
        // "ABC 1,5" ends in a number and takes the blank-separated path.
        if (!ayirac.isNull() || (satir.contains(QLatin1Char(',')) && !(parcalar.size() >= 2 && sayiOku(parcalar.last())))) {
            const QStringList h = hucreler(satir, ayirac.isNull() ? QLatin1Char(',') : ayirac);
            if (h.isEmpty())
                continue; // only separators: a blank row of a spreadsheet
            kod = h.first();
            if (h.size() >= 2)
                miktarMetni = h.last();
        } else if (parcalar.size() >= 2 && sayiOku(parcalar.last())) {
            miktarMetni = parcalar.takeLast();
            kod = parcalar.join(QLatin1Char(' '));
            // "ABC, 2" yields the tokens "ABC," and "2", so the code comes out with a trailing
            // comma.
            while (kod.endsWith(QLatin1Char(','))) // "ABC, 2"
                kod.chop(1);
            kod = kod.trimmed();
            if (kod.isEmpty()) { // ", 2": a quantity of nothing
                sonuc.hatalar.append(QStringLiteral("%1: kod yok.").arg(satirAdi(satirNo)));
                continue;
            }
        } else {
            kod = satir.simplified();
        }

        double miktar = 1;
        if (miktarMetni) {
            const std::optional<double> okunan = sayiOku(*miktarMetni);
            if (!okunan) {
                sonuc.hatalar.append(QStringLiteral("%1: miktar bir sayı değil (\"%2\").").arg(satirAdi(satirNo), *miktarMetni));
                continue;
            }
            // "0" and "-2" pass sayiOku and are refused here.
            if (*okunan <= 0) {
                sonuc.hatalar.append(
                    QStringLiteral("%1: miktar sıfırdan büyük olmalı (\"%2\").").arg(satirAdi(satirNo), *miktarMetni));
                continue;
            }
            miktar = *okunan;
        }
        sonuc.satirlar.append({satirNo, kod, miktar});
    }
    // The limit message is added after parsing, so satirlar still holds every line while gecerli()
    // is false.
    const int kodSayisi = int(farkliKodlar(sonuc.satirlar).size());
    if (kodSayisi > enFazlaKod)
        sonuc.hatalar.append(QStringLiteral("En fazla %1 farklı kod bir kerede eşleştirilebilir; metinde %2 kod var.")
                                 .arg(enFazlaKod)
                                 .arg(kodSayisi));
    return sonuc;
}

QStringList HizliSiparisMetni::farkliKodlar(const QList<HizliSiparisSatiri> &satirlar)
{
    QStringList kodlar;
    QSet<QString> gorulen;
    for (const HizliSiparisSatiri &s : satirlar) {
        // Codes compare exactly, with case: "abc" and "ABC" are two codes.
        if (!gorulen.contains(s.kod)) {
            gorulen.insert(s.kod);
            kodlar.append(s.kod);
        }
    }
    return kodlar;
}
