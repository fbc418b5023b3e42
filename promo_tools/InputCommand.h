#pragma once
// One step of a scripted playback (AutoInputPilot): tap a container or wait, with the text
// the operator sees for it. Scene files write a command as {"Type": 0, "floatParam": 3}.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/serialize/FieldListFwd.h"

/// What a command does (stored in files as these integers).
enum class InputCommandType : int { Tap = 0, Wait = 1 };

struct InputCommand {
    InputCommandType Type = InputCommandType::Tap;
    /// Tap: the number of the container (1 is the first of the list; the fraction is cut off).
    /// Wait: seconds of game time.
    float floatParam = 0;
};

/// The member name ("Tap", "Wait"), or the number of a value that names no member.
std::string InputCommandTypeName(InputCommandType type);

/// A float in its default decimal text: the shortest digits that read back as the same float,
/// without exponent from 0.0001 up to below 1e15 ("3", "1.9", "0.0005", "-2.25"), else with
/// an upper-case one ("1E-05", "1.5E+15"); "NaN", "Infinity" and "-Infinity" for the rest.
std::string FormatFloatParam(float value);

/// The operator's text for command number `index` (from 0): "Element0= Tap:3".
std::string DescribeCommand(size_t index, const InputCommand& command);

namespace eng {
template <>
struct FieldCodec<InputCommand> {
    static void Read(const nlohmann::json& j, InputCommand& v, LoadContext& ctx);
    static nlohmann::json Write(const InputCommand& v);
};
}  // namespace eng
