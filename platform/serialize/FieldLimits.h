#pragma once
// The declared limits of a number field in a component's field table (Range, Min): what the
// scene loader enforces and what an inspector shows as the field's range. Limits are
// inclusive; a field without them takes any value its type can hold.

#include <optional>
#include <string>

namespace eng {

struct FieldLimits {
    std::optional<double> min;
    std::optional<double> max;

    bool Any() const { return min.has_value() || max.has_value(); }
    /// Throws FieldError naming the limits and `value` when `value` breaks them (NaN breaks
    /// any limit).
    void Check(double value) const;
    /// "0 to 1", "at least 0", "at most 5"; empty without limits.
    std::string Describe() const;
};

/// A limit or value as written in files and messages: "1.5", "0", "1e+09".
std::string FormatFieldNumber(double v);

}  // namespace eng
