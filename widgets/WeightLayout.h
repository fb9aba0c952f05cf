#pragma once

#include <QList>

// The width rule of the grids: each visible column gets weight * U pixels, where
// U = truncate((available width - margin) / sum of the visible weights).
namespace WeightLayout {

// Widths for the given weights, in the same order. Empty when the weights sum to 0 or less:
// the widths then stay as they are. U never goes below 0.
QList<int> weightedWidths(const QList<int> &weights, int availableWidth, int margin);

// The same rule where no column may be narrower than its minimum (its caption, its dates): a
// column below its minimum is raised to it and the others keep the rule's widths, so a grid
// whose captions need more than the rule gives scrolls sideways rather than clipping them.
QList<int> weightedWidths(const QList<int> &weights, const QList<int> &minimums, int availableWidth, int margin);

// A grid whose reference width (window, screen or grid width, per grid) is at or above the
// threshold uses the weights; below it, its columns are sized to their content.
// "Wider than 1152" is threshold 1153.
bool usesWeights(int referenceWidth, int threshold);

// Widths that fill the available width as evenly as the minimums allow: every column gets
// at least its minimum, the rest share what is left equally (a spare pixel each to the
// leftmost). When the minimums alone are wider than the space, the minimums.
QList<int> filledWidths(const QList<int> &minimums, int availableWidth);

} // namespace WeightLayout
