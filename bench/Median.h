#pragma once

#include <algorithm>
#include <vector>

// The middle of a benchmark's runs (the upper one of an even count); 0 without runs.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
