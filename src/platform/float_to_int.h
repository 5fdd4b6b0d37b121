// Float to integer conversion for values that come from outside (description
// files, callers' scales and positions): truncated toward zero as a cast
// would, but clamped to the integer type's range, with NaN as 0. A plain cast
// of a value the type cannot hold is undefined behaviour.
#pragma once

#include <limits>

namespace platform {

template <typename Int = int>
constexpr Int TruncateToInt(double value)
{
    using Limits = std::numeric_limits<Int>;
    if (value != value)
        return 0; // NaN
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    // The largest value as a double may round up past it (2^63 for int64_t):
    // anything at or above that is clamped.
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return static_cast<Int>(value);
}

} // namespace platform
