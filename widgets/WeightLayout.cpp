/*
 * Computes grid column widths in one of two ways. One gives each column its weight times a shared
 * truncated unit, optionally raised to per-column minimums. The other widens the minimums to fill
 * the space evenly. usesWeights decides which of the two a grid uses.
 */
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
    // Weights {2, 3}, width 1000 and margin 20 give 980 / 5 = 196 per weight, so the widths are
    // {392, 588}.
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
    QList<int> widths = weightedWidths(weights, availableWidth, margin);
    // Minimums whose count differs from the weights are ignored.
    if (widths.isEmpty() || minimums.size() != weights.size())
        return widths;
    for (int i = 0; i < widths.size(); ++i)
        widths[i] = qMax(widths.at(i), minimums.at(i));
    return widths;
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
    // Minimums {300, 50, 50} in 600: 300 exceeds 600 / 3 and keeps its width, so the other two
    // share 300 at level 150, giving {300, 150, 150}.
    const qint64 level = rest / sharing;
    qint64 spare = rest - level * sharing;
    QList<int> widths;
    widths.reserve(minimums.size());
    for (int m : minimums) {
        if (m > level) {
            widths.append(m);
        } else {
            // The division's remainder goes one pixel each to the first sharing columns in their
            // original order, so {10, 10, 10} in 100 gives {34, 33, 33}.
            widths.append(int(level + (spare > 0 ? 1 : 0)));
            if (spare > 0)
                --spare;
        }
    }
    return widths;
}

} // namespace WeightLayout
