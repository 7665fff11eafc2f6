#pragma once

// The median of a set of figures: the middle one, or the mean of the two
// middle ones.

#include <algorithm>
#include <vector>

namespace zelvo::bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace zelvo::bench
