#pragma once

#include <QList>
#include <QString>

// The lines of a bulk basket addition as a client sends them: "stokno<TAB>miktar" separated by
// LF, the quantity with a '.' decimal point. A line may end in CR; blank lines are skipped and
// a final line end is allowed. The first bad line makes the whole text bad, with a Turkish
// message that names it (1-based); nothing here touches the store.
struct BasketLineList
{
    static constexpr int maxLines = 1000;
    static constexpr double maxQuantity = 1e6;

    struct Line
    {
        int number; // 1-based line of the text
        int stokno;
        double miktar;
    };

    QList<Line> lines;
    QString error; // empty when every line is good

    static BasketLineList parse(const QString &text);
};
