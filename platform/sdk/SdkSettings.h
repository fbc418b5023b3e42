#pragma once
// What the deployment settings say about one outside SDK: which implementation runs and how
// its local stand-in behaves. Read once, when the SDK's World service starts. The settings
// of an SDK with the setting prefix NAME (see platform/settings/DeploymentSettings.h for
// where settings come from; the environment spells them SP_NAME_...):
//
//   NAME_SDK                     which implementation runs: "local" (the stand-in), "none"
//                                (no such SDK in this build) or a name a build registered in
//                                SdkRegistry. Unset: the SDK's default.
//   NAME_LOCAL_FAIL              the stand-in's operations that fail, comma-separated, as the
//                                record names them ("Connect"; any case), or "*" for all.
//   NAME_LOCAL_ANSWER_FRAMES     frames the stand-in takes to answer, 1 to 3600.
//
// All three are optional; a value of the wrong form is ignored with one warning (debug
// builds) that names the setting, never the value.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// How one outside SDK is named in code, in the call record and in the settings.
struct SdkInfo {
    std::string_view name;                   ///< "attribution": the record's and report's name
    std::string_view settingPrefix;          ///< "ATTRIBUTION": its settings are ATTRIBUTION_...
    std::string_view defaultImplementation;  ///< when NAME_SDK is not set: "local" or "none"
    int defaultAnswerFrames = 1;             ///< the stand-in's delay when not set
};

struct SdkSettings {
    /// The implementation names every SDK has.
    static constexpr std::string_view kLocal = "local", kNone = "none";
    static constexpr int kMaxAnswerFrames = 3600;

    std::string implementation{kLocal};
    int answerFrames = 1;
    std::vector<std::string> failing;  ///< operation names; "*" fails every operation

    /// Whether the stand-in's `operation` is set to fail.
    bool Fails(std::string_view operation) const;

    /// The settings of `sdk`, from the deployment settings.
    static SdkSettings Read(const SdkInfo& sdk);
};

}  // namespace eng
