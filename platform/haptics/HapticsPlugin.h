#pragma once
// The phone's haptics as the game reaches it: prepare the generators, three kinds of pulse,
// release. None answers anything the game waits for. It follows the shape of every outside
// SDK (docs/outside-sdks.md): this interface; LocalHaptics, the stand-in; NoHaptics for
// builds without haptics; HapticsService, which picks one at start-up from the deployment
// settings (HAPTICS_SDK, ...). A device backend implements it with the platform's API.

namespace eng {

class HapticsPlugin {
public:
    virtual ~HapticsPlugin() = default;
    /// Gets the haptic generators ready (before the first pulse).
    virtual void Prepare() = 0;
    virtual void HeavyImpact() = 0;
    virtual void MediumImpact() = 0;
    /// The light tick of a selection change.
    virtual void SelectionChanged() = 0;
    /// Frees the haptic generators.
    virtual void Release() = 0;
};

enum class HapticCall { Prepare, Heavy, Medium, Selection, Release };

/// "prepare", "heavy", "medium", "selection", "release": the names in the call record and
/// in HAPTICS_LOCAL_FAIL.
const char* HapticCallName(HapticCall call);

/// A build without haptics: every call does nothing.
class NoHaptics final : public HapticsPlugin {
public:
    void Prepare() override {}
    void HeavyImpact() override {}
    void MediumImpact() override {}
    void SelectionChanged() override {}
    void Release() override {}
};

}  // namespace eng
