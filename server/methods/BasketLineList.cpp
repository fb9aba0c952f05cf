/*
 * Turns pasted bulk-basket text into numbered stock and quantity lines, or into a single error.
 * parse splits the text into rows, skips blank ones, and checks each row's two tab-separated
 * fields with the helpers above it. On the first bad row it empties the list and sets the message.
 * The helpers keep messages short and narrow the numeric forms before Qt's conversions run.
 */
#include "BasketLineList.h"

#include <QRegularExpression>

#include <algorithm>

#include <cmath>

namespace {
// Enough of a bad field to recognise it in the message, never the whole of a long one.
QString shown(QStringView field)
{
    // Cuts at 20 characters and adds an ellipsis: a 25-character field shows its first 20 followed
    // by "...", while a 20-character one is shown whole.
    return field.size() > 20 ? field.left(20).toString() + QStringLiteral("...") : field.toString();
}

bool allDigits(QStringView text)
{
    // True for an empty view too; an empty stock number is still rejected, because toInt then
    // reports failure.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "12", "1.5", "-3": digits with at most one '.', bounded so the number is always exact enough.
bool plainNumber(QStringView text)
{
    // Static, so the pattern is compiled once; anchored at both ends, so "1,5", "1e3" or "+2" do
    // not match.
    static const QRegularExpression form(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,6})?$"));
    return form.match(text).hasMatch();
}
} // namespace

BasketLineList BasketLineList::parse(const QString &text)
{
    BasketLineList list;
    QList<QStringView> rows = QStringView(text).split(u'\n');
    // Text ending in LF yields an empty last row, and dropping it keeps a final line end from
    // counting. Empty text gives one empty row, dropped here, so the result is an empty list with
    // no error.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    // Every row error goes through here, so the list never carries lines alongside an error; the
    // number is the row's 1-based position, blank rows included.
    const auto fail = [&list](int number, const QString &what) {
        list.lines.clear();
        list.error = QStringLiteral("Satır %1: %2").arg(number).arg(what);
        return list;
    };
    int count = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int number = int(i + 1);
        QStringView row = rows.at(i);
        if (row.endsWith(u'\r'))
            row.chop(1);
        if (row.trimmed().isEmpty())
            continue;
        // Only non-blank rows count toward maxLines; the 1001st filled row fails the whole text,
        // with no row number in the message.
        if (++count > maxLines) {
            list.lines.clear();
            list.error = QStringLiteral("Bir seferde en çok %1 satır eklenebilir").arg(maxLines);
            return list;
        }
        const QList<QStringView> fields = row.split(u'\t');
        if (fields.size() != 2)
            return fail(number, QStringLiteral("\"stok no<TAB>miktar\" biçiminde değil"));
        const QStringView stok = fields.at(0).trimmed();
        const QStringView quantity = fields.at(1).trimmed();
        bool ok = false;
        // At most 10 digits reach toInt, so a value past int range fails through ok rather than
        // wrapping; "0" converts and is then refused by the > 0 test.
        const int stokno = stok.size() <= 10 && allDigits(stok) ? stok.toInt(&ok) : 0;
        if (!ok || stokno <= 0)
            return fail(number, QStringLiteral("stok numarası geçersiz (\"%1\")").arg(shown(stok)));
        if (!plainNumber(quantity))
            return fail(number, QStringLiteral("miktar bir sayı değil (\"%1\"); ondalık ayırıcı nokta olmalıdır")
                                    .arg(shown(quantity)));
        const double miktar = quantity.toDouble(&ok);
        // The pattern admits "0" and "-3", which are refused here; with up to 9 integer digits,
        // "2000000" gets past this and fails the maxQuantity check below.
        if (!ok || !std::isfinite(miktar) || miktar <= 0)
            return fail(number, QStringLiteral("miktar sıfırdan büyük olmalıdır"));
        if (miktar > maxQuantity)
            return fail(number, QStringLiteral("miktar en çok %1 olabilir").arg(maxQuantity, 0, 'f', 0));
        list.lines.append({number, stokno, miktar});
    }
    return list;
}
