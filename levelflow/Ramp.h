#pragma once
// The difficulty ramp: which board each stage deals (how many piece types, how many spare
// jars, how many customer orders, which opening), read from the designer's file
// content/levels/Ramp.json (format: docs/levels.md). The parser is a pure function over the
// file's text, so tools and fuzzers can feed it anything; every error names the file, the
// entry (by its stage) and the field.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialize/FieldListFwd.h"

/// How the board comes on screen at the start of a stage.
enum class RampOpening {
    DropIn,  ///< the pieces drop into the jars in waves
    Cannon,  ///< the cannon shoots the jars to their places, then the pieces drop in
    None,    ///< the board stands ready at once
};
/// "drop-in", "cannon", "none".
const char* RampOpeningName(RampOpening o);

/// One entry of the ramp: it holds from stage `from` until the next entry's `from`.
struct RampStage {
    int from = 1;
    int types = 2;   ///< piece types (at least 2), one full jar each
    int spares = 2;  ///< empty jars beside them
    int orders = 0;  ///< customer orders (distinct types of the board); 0: no orders
    RampOpening opening = RampOpening::DropIn;

    int Jars() const { return types + spares; }
};

/// What the scene can show; a ramp asking for more is refused. -1: not checked.
struct RampLimits {
    int looks = -1;  ///< piece looks (type ids 1..looks)
    int jars = -1;   ///< jars the scene holds
};

struct Ramp {
    /// Sorted by `from`, the first from stage 1; never empty once parsed.
    std::vector<RampStage> stages;

    /// The entry for `stage` (stages below 1 count as 1). Past the last entry the last one
    /// holds for every stage: the full board, each stage with its own deal.
    const RampStage& ForStage(int stage) const;
};

/// Limits of the file itself, far beyond any real ramp (a runaway file fails early).
inline constexpr int kMaxRampEntries = 1000;
inline constexpr int kMaxRampStage = 1000000;
inline constexpr int kMaxRampTypes = 255;  // what the solver can hold
inline constexpr int kMaxRampSpares = 255;

/// The parser's answer: a ramp, or one line saying what is wrong and where.
struct RampParseResult {
    std::optional<Ramp> ramp;
    std::string error;
};

/// Parses the text of a ramp file. `fileName` is only used in messages.
RampParseResult ParseRamp(std::string_view text, const RampLimits& limits,
                          const std::string& fileName);
/// As ParseRamp, from a parsed document; throws eng::FieldError (message without the file).
Ramp RampFromJson(const nlohmann::json& doc, const RampLimits& limits);
/// The ramp against what a scene can show; an empty string when it fits, else the error
/// (without the file), naming the first entry at fault.
std::string CheckRampLimits(const Ramp& ramp, const RampLimits& limits);

/// A ramp as a scene holds it: the parsed file and where it came from.
struct RampAsset {
    Ramp ramp;
    std::string path;         ///< resource path ("levels/Ramp")
    std::string displayName;  ///< the file for messages ("content/levels/Ramp.json")
};

namespace eng {
/// A ramp reference in a scene: {"asset": "levels/Ramp"} (a Json asset of
/// ResourceStore::Default()) or null. A missing or malformed file is an error of the scene;
/// the limits of the scene (looks, jars) are checked when the level starts (LevelStage).
template <>
struct FieldCodec<std::shared_ptr<const RampAsset>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<const RampAsset>& v,
                     LoadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<const RampAsset>& v);
};
}  // namespace eng
