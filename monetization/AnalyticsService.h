#pragma once
// The game's entry point to the analytics SDK: constructing it initialises the SDK; it sends
// design events (a name, optionally with a number) for the game's state per stage and for ad
// displays, and reads remotely configured values, with a routine that waits until they have
// arrived or 2 seconds of game time have passed.
//
// A plain object: whoever wants analytics constructs it inside a running World. In the game
// that is AnalyticsFlow (adflow/AnalyticsFlow.h), booted with the Ingame scene's first load,
// ads on or off; the Ads debug scene's panel (AdsDebugPanel.h) makes one of its own. Main
// thread only.
//
// Event names: "{state}:{order D4}" (Clear:0012), "Ads:{type}" (Ads:Reward),
// "Ads:Interstitial:{order D4}". D4 writes a number with at least four digits (12 gives 0012,
// 12345 gives 12345, -12 gives -0012); an enumeration value is its member name, or its number
// when no member has it.
//
// Lifetime: the service reaches the SDK of World::Current() when it is made and holds it
// weakly (once it is gone, sends do nothing and reads give the default). The wait routine and
// its timer share the service's small state, so they may outlive the service safely.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "monetization/AdsType.h"
#include "monetization/GameState.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/flow/AsyncTask.h"
#include "platform/flow/EventStream.h"
#include "platform/flow/FrameStreams.h"

/// The value text of the two-value SendEvent is not a 32-bit decimal integer. Nothing was sent.
class EventValueFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class AnalyticsService {
public:
    /// Published event names; no operation of the service uses the first three.
    static constexpr const char* PlayCount = "InGame_PlayCount";
    static constexpr const char* StartUpCount = "OutGame_StartUpCount";
    static constexpr const char* Reward = "Reward";
    /// First part of every ad event.
    static constexpr const char* Ads = "Ads";
    /// How long RemoteConfigsReady() waits at most, seconds of game time.
    static constexpr double kRemoteConfigTimeoutSeconds = 2;

    /// Calls InitAnalyticsSDK(). Needs a running World.
    AnalyticsService();
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    /// Initialises the SDK, then subscribes OnRemoteConfigsUpdate to its update event (once).
    void InitAnalyticsSDK();
    /// Sends the design event `name`.
    void SendEvent(const std::string& name);
    /// Sends the design event `name` with `paramVal` read as a 32-bit signed decimal integer
    /// (blanks around it and a sign allowed), as its float value; `paramName` is not sent.
    /// Throws EventValueFormatError, before anything is sent, when `paramVal` is not such a
    /// number (or does not fit 32 bits).
    void SendEvent(const std::string& name, const std::string& paramName,
                   const std::string& paramVal);
    /// "{state}:{orderId D4}".
    void SendGameState(int orderId, GameState state);
    /// "Ads:{type}".
    void SendShowAds(AdsType type);
    /// "Ads:Interstitial:{orderId D4}".
    void SendShowInterStitialInStage(int orderId);

    /// Handler of the SDK's update event: the remote values are there.
    void OnRemoteConfigsUpdate();
    /// The wait for remote values: arms a 2 s timer (each run its own), then checks once a
    /// frame, the first time at once, until they came or a timer ran out.
    eng::AsyncTask RemoteConfigsReady();
    /// The remote value of `key` as text once the SDK has its values; `defaltValue` before.
    std::string GetRemoteConfigValue(const std::string& key, const std::string& defaltValue);

    /// Starts 0; no operation reads or writes it.
    int64_t _playStartAt = 0;
    /// Set by the update event or a timeout of the wait; never cleared.
    bool IsLoadRemoteConfig() const { return state_->_isLoadRemoteConfig; }
    /// A wait's 2 s timer is running.
    bool TimeoutPending() const {
        return state_->_timeoutDisposable && state_->_timeoutDisposable->Pending();
    }

    /// A number in decimal with at least four digits, "-" before a negative one.
    static std::string D4(int64_t value);
    /// The name of a member, or the number when no member has that value.
    static std::string EnumText(GameState state);
    static std::string EnumText(AdsType type);
    /// The two-value SendEvent's reading of its value text (see there).
    static int32_t ParseEventValue(const std::string& text);

private:
    struct State {
        bool _isLoadRemoteConfig = false;
        std::optional<eng::TimerHandle> _timeoutDisposable;
        int timeoutRuns = 0;  // runs of the wait so far
    };

    std::string GetEventName(const std::string& name);
    static void AnalyticsLog(const std::string& txt);

    std::weak_ptr<eng::IAnalyticsSdk> sdk_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    eng::ScopedSubscription updated_;
};
