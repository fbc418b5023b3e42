#include "platform/serialize/FieldLimits.h"

#include <sstream>

#include "platform/serialize/FieldCodec.h"

namespace eng {

std::string FormatFieldNumber(double v) {
    // Six significant digits: a float field's 0.1f reads back as "0.1", not 0.100000001.
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string FieldLimits::Describe() const {
    if (min && max) return FormatFieldNumber(*min) + " to " + FormatFieldNumber(*max);
    if (min) return "at least " + FormatFieldNumber(*min);
    if (max) return "at most " + FormatFieldNumber(*max);
    return {};
}

void FieldLimits::Check(double value) const {
    // Written as "not inside" so that NaN fails too.
    bool inside = (!min || value >= *min) && (!max || value <= *max);
    if (!inside)
        throw FieldError(FormatFieldNumber(value) + " is outside the field's range (" + Describe() +
                         ")");
}

}  // namespace eng
