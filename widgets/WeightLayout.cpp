#include "widgets/WeightLayout.h"

#include <algorithm>
#include <cmath>

namespace WeightLayout {

QList<int> weightedWidths(const QList<int> &weights, int availableWidth, int margin)
{
    qint64 sum = 0;
    for (int w : weights)
        sum += w;
    if (sum <= 0)
        return {};
    const double quotient = double(availableWidth - margin) / double(sum);
    const int unit = quotient > 0 ? int(std::trunc(quotient)) : 0;
    QList<int> widths;
    widths.reserve(weights.size());
    for (int w : weights)
        widths.append(w * unit);
    return widths;
}

QList<int> weightedWidths(const QList<int> &weights, const QList<int> &minimums, int availableWidth, int margin)
{
    qint64 sum = 0;
    for (int w : weights)
        sum += w;
    if (sum <= 0 || minimums.size() != weights.size())
        return weightedWidths(weights, availableWidth, margin);
    const auto atUnit = [&](qint64 unit) {
        QList<int> widths;
        widths.reserve(weights.size());
        for (int i = 0; i < weights.size(); ++i)
            widths.append(int(qMax<qint64>(minimums.at(i), weights.at(i) * unit)));
        return widths;
    };
    const auto fits = [&](qint64 unit) {
        qint64 total = 0;
        for (int w : atUnit(unit))
            total += w;
        return total <= qint64(availableWidth) - margin;
    };
    const double quotient = double(availableWidth - margin) / double(sum);
    const qint64 fullUnit = quotient > 0 ? qint64(std::trunc(quotient)) : 0;
    if (fits(fullUnit) || !fits(0))
        return atUnit(fits(0) ? fullUnit : 0);
    // The widest U at which every column still fits: the total only grows with U.
    qint64 low = 0;
    qint64 high = fullUnit;
    while (low < high) {
        const qint64 middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return atUnit(low);
}

bool usesWeights(int referenceWidth, int threshold)
{
    return referenceWidth >= threshold;
}

QList<int> filledWidths(const QList<int> &minimums, int availableWidth)
{
    qint64 total = 0;
    for (int m : minimums)
        total += m;
    if (minimums.isEmpty() || total >= availableWidth)
        return minimums;
    // The columns whose minimum lies above the even share keep their minimum; the others
    // share the rest. Taking the widest out first only lowers the share of the others.
    QList<int> widest = minimums;
    std::sort(widest.begin(), widest.end(), std::greater<int>());
    qint64 rest = availableWidth;
    qint64 sharing = minimums.size();
    for (int m : std::as_const(widest)) {
        if (m <= rest / sharing)
            break;
        rest -= m;
        --sharing;
    }
    const qint64 level = rest / sharing;
    qint64 spare = rest - level * sharing;
    QList<int> widths;
    widths.reserve(minimums.size());
    for (int m : minimums) {
        if (m > level) {
            widths.append(m);
        } else {
            widths.append(int(level + (spare > 0 ? 1 : 0)));
            if (spare > 0)
                --spare;
        }
    }
    return widths;
}

} // namespace WeightLayout
