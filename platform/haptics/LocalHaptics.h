#pragma once
// The haptics plugin's stand-in: it behaves like the device's haptics as far as the game can
// tell, and nothing moves. Each call goes into the World's SdkCallRecord as "haptics" and is
// answered a few frames later (HAPTICS_LOCAL_ANSWER_FRAMES, 1 by default): Prepare gets the
// generators ready; a pulse plays while they are ready or being prepared and fails
// ("generators not prepared") before Prepare, after Release or after a failed Prepare;
// Release answers at once. Any call can be set to fail (HAPTICS_LOCAL_FAIL, the names of
// HapticCallName).

#include <memory>

#include "platform/haptics/HapticsPlugin.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

class LocalHaptics final : public HapticsPlugin {
public:
    /// `world` must outlive the plugin.
    explicit LocalHaptics(World& world, SdkSettings settings = {});

    void Prepare() override;
    void HeavyImpact() override { Pulse(HapticCall::Heavy); }
    void MediumImpact() override { Pulse(HapticCall::Medium); }
    void SelectionChanged() override { Pulse(HapticCall::Selection); }
    void Release() override;

    /// Whether the generators are ready (a Prepare was answered and no Release came since).
    bool Ready() const { return *state_ == State::Ready; }

private:
    enum class State { Released, Preparing, Ready, Failed };
    void Pulse(HapticCall call);

    World& world_;
    SdkSettings settings_;
    std::shared_ptr<State> state_ =
        std::make_shared<State>(State::Released);  // shared with answers in flight
};

}  // namespace eng
