/*
 * Simulates haptics as a small state machine whose calls are logged in SdkCallRecord and, except
 * for Release, settled later through SdkAnswerQueue. Prepare's answer moves the shared state on;
 * pulses only read it.
 */
#include "platform/haptics/LocalHaptics.h"

#include "platform/haptics/HapticsService.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkAnswerQueue.h"
#include "platform/sdk/SdkCallRecord.h"

namespace eng {

namespace {
constexpr const char* kConfiguredFailure = "set to fail (HAPTICS_LOCAL_FAIL)";
}

LocalHaptics::LocalHaptics(World& world, SdkSettings settings)
    : world_(world), settings_(std::move(settings)) {}

void LocalHaptics::Prepare() {
    const char* name = HapticCallName(HapticCall::Prepare);
    int id = world_.Service<SdkCallRecord>().Add(HapticsService::kInfo.name, name);
    bool ok = !settings_.Fails(name);
    // Ready stays Ready, so a repeated Prepare does not make Ready() drop to false.
    if (*state_ != State::Ready) *state_ = State::Preparing;
    // Captures the shared state rather than this, so the answer can still run after the plugin is
    // replaced.
    world_.Service<SdkAnswerQueue>().After(
        settings_.answerFrames, [w = &world_, state = state_, id, ok] {
            // After a Release in between, the state is no longer Preparing and stays Released.
            if (*state == State::Preparing) *state = ok ? State::Ready : State::Failed;
            w->Service<SdkCallRecord>().Settle(id, ok, ok ? "" : kConfiguredFailure);
        });
}

void LocalHaptics::Pulse(HapticCall call) {
    const char* name = HapticCallName(call);
    int id = world_.Service<SdkCallRecord>().Add(HapticsService::kInfo.name, name);
    // Decided at call time: a pulse made while Preparing succeeds even if that Prepare later
    // fails.
    std::string error;
    if (settings_.Fails(name))
        error = kConfiguredFailure;
    else if (*state_ != State::Ready && *state_ != State::Preparing)
        error = "generators not prepared";
    world_.Service<SdkAnswerQueue>().After(settings_.answerFrames, [w = &world_, id, error] {
        w->Service<SdkCallRecord>().Settle(id, error.empty(), error);
    });
}

void LocalHaptics::Release() {
    const char* name = HapticCallName(HapticCall::Release);
    bool ok = !settings_.Fails(name);
    world_.Service<SdkCallRecord>().AddAnswered(HapticsService::kInfo.name, name, nullptr, ok,
                                                ok ? "" : kConfiguredFailure);
    *state_ = State::Released;
}

}  // namespace eng
