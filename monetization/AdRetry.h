#pragma once
// The back-off of the interstitial and rewarded wrappers after a failed load: 2 raised to
// min(6, attempt) seconds, so 2, 4, 8, 16, 32, 64 and 64 for every later failure.

#include <algorithm>
#include <cstdint>

/// Delay in seconds before the reload after failure number `retryAttempt` (from 1) since the
/// last successful load.
constexpr double AdRetryDelaySeconds(int32_t retryAttempt) {
    return static_cast<double>(int64_t{1} << std::clamp<int32_t>(retryAttempt, 0, 6));
}
