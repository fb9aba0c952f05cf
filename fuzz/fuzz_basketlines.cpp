// The basket lines a client sends in one text ("stokno<TAB>miktar" a line): either every line is
// read, each with a positive item number and a quantity above 0 and at most the bound, in the
// order of the text, or there is an error and no line at all. The lines read, written again in
// the same form, read back the same.
#include "FuzzCheck.h"

#include "BasketLineList.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const BasketLineList list = BasketLineList::parse(text);
    if (!list.error.isEmpty()) {
        FUZZ_CHECK(list.lines.isEmpty());
        return 0;
    }
    FUZZ_CHECK(list.lines.size() <= BasketLineList::maxLines);
    QStringList again;
    int previous = 0;
    for (const BasketLineList::Line &line : list.lines) {
        FUZZ_CHECK(line.number > previous);
        previous = line.number;
        FUZZ_CHECK(line.stokno > 0);
        FUZZ_CHECK(line.miktar > 0 && line.miktar <= BasketLineList::maxQuantity);
        again.append(QString::number(line.stokno) + QLatin1Char('\t') + QString::number(line.miktar, 'f', 6));
    }
    const BasketLineList reread = BasketLineList::parse(again.join(QLatin1Char('\n')));
    FUZZ_CHECK(reread.error.isEmpty() && reread.lines.size() == list.lines.size());
    for (qsizetype i = 0; i < list.lines.size(); ++i) {
        FUZZ_CHECK(reread.lines.at(i).stokno == list.lines.at(i).stokno);
        FUZZ_CHECK(reread.lines.at(i).miktar == list.lines.at(i).miktar);
    }
    return 0;
}
