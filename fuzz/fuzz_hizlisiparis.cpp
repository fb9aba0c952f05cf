// The text a user pastes into the quick-order window (from a spreadsheet, a shop system's print,
// a mechanic's note): every line read has a code that is trimmed, blank-simplified and one line
// long, a quantity above 0, and comes in the order of the text; a line is read or refused, never
// both; and the lines read, written again as "code<TAB>quantity", read back the same.
#include "FuzzCheck.h"

#include "orders/HizliSiparisMetni.h"

#include <QStringList>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const HizliSiparisMetni::Sonuc read = HizliSiparisMetni::ayristir(text);
    QStringList again;
    int previous = 0;
    for (const HizliSiparisSatiri &line : read.satirlar) {
        FUZZ_CHECK(line.satirNo > previous);
        previous = line.satirNo;
        FUZZ_CHECK(!line.kod.isEmpty());
        FUZZ_CHECK(line.kod == line.kod.simplified());
        FUZZ_CHECK(!line.kod.contains(QLatin1Char('\t')));
        FUZZ_CHECK(std::isfinite(line.miktar) && line.miktar > 0);
        for (const QString &error : read.hatalar)
            FUZZ_CHECK(!error.startsWith(QStringLiteral("Satır %1:").arg(line.satirNo)));
        again.append(line.kod + QLatin1Char('\t') + QString::number(line.miktar, 'f', 6));
    }
    const HizliSiparisMetni::Sonuc reread = HizliSiparisMetni::ayristir(again.join(QLatin1Char('\n')));
    FUZZ_CHECK(reread.satirlar.size() == read.satirlar.size());
    for (qsizetype i = 0; i < read.satirlar.size(); ++i) {
        FUZZ_CHECK(reread.satirlar.at(i).kod == read.satirlar.at(i).kod);
        FUZZ_CHECK(reread.satirlar.at(i).miktar == read.satirlar.at(i).miktar);
    }
    return 0;
}
