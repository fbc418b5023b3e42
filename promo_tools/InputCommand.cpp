/*
 * Turns scripted commands into operator text and converts them to and from JSON. DescribeCommand
 * builds its line from InputCommandTypeName and FormatFloatParam, while the codec reads and writes
 * the same two members by key. Nothing here keeps state between calls.
 */
#include "promo_tools/InputCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/serialize/FieldCodec.h"

std::string InputCommandTypeName(InputCommandType type) {
    switch (type) {
        case InputCommandType::Tap:
            return "Tap";
        case InputCommandType::Wait:
            return "Wait";
    }
    return std::to_string(static_cast<int>(type));
}

std::string FormatFloatParam(float value) {
    // NaN and the infinities must leave here: their printed text has no 'e', so the strchr below
    // would return null.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const double v = static_cast<double>(value);
    // The fewest significant digits that read back as the same float (nine always do).
    char scientific[32] = {};
    // Tries one digit, then two, and so on: 1.9f fails as "2e+00" and passes as "1.9e+00", so
    // precision ends at 2.
    int precision = 1;
    for (;; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, v);
        if (precision == 9 || std::strtof(scientific, nullptr) == value) break;
    }
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char out[64] = {};
    // For 0.0005 the precision is 1 and the exponent -4, giving 1 - 1 + 4 = 4 decimals.
    if (exponent > -5 && exponent < 15) {
        // Fixed notation rounded at the same digit: as many decimals as those digits need.
        std::snprintf(out, sizeof out, "%.*f", std::max(0, precision - 1 - exponent), v);
    } else {
        std::snprintf(out, sizeof out, "%.*E", precision - 1, v);  // "1E-05", "1.5E+15"
    }
    return out;
}

std::string DescribeCommand(size_t index, const InputCommand& command) {
    return "Element" + std::to_string(index) + "= " + InputCommandTypeName(command.Type) + ":" +
           FormatFloatParam(command.floatParam);
}

namespace eng {

void FieldCodec<InputCommand>::Read(const nlohmann::json& j, InputCommand& v, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError(R"(expected {"Type": 0 or 1, "floatParam": number})");
    // Filled apart from v, so a throw leaves v untouched; an absent key keeps its default (Tap,
    // 0).
    InputCommand c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "Type")
            FieldCodec<InputCommandType>::Read(*it, c.Type, ctx);
        else if (it.key() == "floatParam")
            FieldCodec<float>::Read(*it, c.floatParam, ctx);
        else
            throw FieldError("unknown key \"" + it.key() + "\" in a command");
    }
    v = c;
}

nlohmann::json FieldCodec<InputCommand>::Write(const InputCommand& v) {
    return {{"Type", static_cast<int>(v.Type)}, {"floatParam", v.floatParam}};
}

}  // namespace eng
