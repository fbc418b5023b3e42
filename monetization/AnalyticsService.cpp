/*
 * Turns game states and ad requests into colon-separated analytics event names, and looks up
 * remote values with a default to fall back on. The constructor initialises the SDK and subscribes
 * to its remote-value updates. The SDK is held weakly and locked for each use: once it is gone,
 * events are dropped and lookups return the default. Whether the wait for remote values is over is
 * a flag in a shared state object, set by the update handler or by a timer and watched by
 * RemoteConfigsReady.
 */
#include "monetization/AnalyticsService.h"

#include <cctype>
#include <cstdlib>

#include "platform/analytics/AnalyticsSdkService.h"
#include "platform/scene/World.h"

AnalyticsService::AnalyticsService()
    : sdk_(eng::World::Current().Service<eng::AnalyticsSdkService>().SharedSdk()) {
    InitAnalyticsSDK();
}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::InitAnalyticsSDK() {
    auto sdk = sdk_.lock();
    if (!sdk) return;
    sdk->Initialize();
    // Guards against a second subscription if the initialisation runs again.
    if (!updated_.Get().Active())
        updated_ = sdk->OnRemoteConfigsUpdated().Subscribe([this] { OnRemoteConfigsUpdate(); });
}

// --- events ----------------------------------------------------------------------------------

std::string AnalyticsService::D4(int64_t value) {
    // The sign is set aside while padding, so it does not count as a digit: 7 gives "0007", -7
    // gives "-0007", and 12345 stays whole.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string AnalyticsService::EnumText(GameState state) {
    const char* name = GameStateName(state);
    // A value without a name is sent as its number, so the event still goes out.
    return name ? name : std::to_string(static_cast<int32_t>(state));
}

std::string AnalyticsService::EnumText(AdsType type) {
    const char* name = AdsTypeName(type);
    return name ? name : std::to_string(static_cast<int32_t>(type));
}

// Accepts outer white space, one optional sign and decimal digits: " -12 " gives -12, while "1.5",
// "- 5" and a blank text throw EventValueFormatError.
int32_t AnalyticsService::ParseEventValue(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t digits = begin;
    const bool negative = digits < end && text[digits] == '-';
    if (digits < end && (text[digits] == '+' || text[digits] == '-')) ++digits;
    // False for a blank text or a lone sign, where no digit is left to read.
    bool ok = digits < end;
    for (size_t i = digits; ok && i < end; ++i) ok = text[i] >= '0' && text[i] <= '9';
    if (!ok) throw EventValueFormatError("\"" + text + "\" is not a whole number");
    // By value, not by digit count: leading zeros are as many as the text has.
    const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
    // Summed as a 64-bit magnitude and checked after each digit, so it cannot overflow before the
    // limit stops it. "2147483648" throws, but "-2147483648" passes, as the negative limit is one
    // larger.
    int64_t n = 0;
    for (size_t i = digits; i < end; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > limit)
            throw EventValueFormatError("\"" + text + "\" does not fit a 32-bit whole number");
    }
    // Negated while still 64 bits wide, since 2147483648 has no positive 32-bit form.
    return static_cast<int32_t>(negative ? -n : n);
}

std::string AnalyticsService::GetEventName(const std::string& name) {
    return name;
}

void AnalyticsService::AnalyticsLog(const std::string&) {
    // The service's log hook: what it is handed goes nowhere (every event is in the SDK's call
    // record and the QA report already).
}

void AnalyticsService::SendEvent(const std::string& name) {
    if (auto sdk = sdk_.lock()) sdk->NewDesignEvent(GetEventName(name));
}

void AnalyticsService::SendEvent(const std::string& name, const std::string& paramName,
                                 const std::string& paramVal) {
    // Parsed before the SDK is locked, so a malformed value throws whether or not the SDK is
    // there, and no event is sent for it.
    const int32_t value = ParseEventValue(paramVal);
    if (auto sdk = sdk_.lock()) sdk->NewDesignEvent(GetEventName(name), static_cast<float>(value));
    AnalyticsLog(name + ": " + paramName + "=" + paramVal);
}

void AnalyticsService::SendGameState(int orderId, GameState state) {
    SendEvent(EnumText(state) + ":" + D4(orderId));
}

void AnalyticsService::SendShowAds(AdsType type) {
    SendEvent(std::string(Ads) + ":" + EnumText(type));
}

void AnalyticsService::SendShowInterStitialInStage(int orderId) {
    SendEvent(std::string(Ads) + ":" + EnumText(AdsType::Interstitial) + ":" + D4(orderId));
}

// --- remote values ---------------------------------------------------------------------------

void AnalyticsService::OnRemoteConfigsUpdate() {
    AnalyticsLog("RemoteConfigsの値が変更された");
    // Nothing here clears the flag again, so once it is set, later waits find it set as well.
    state_->_isLoadRemoteConfig = true;
}

eng::AsyncTask AnalyticsService::RemoteConfigsReady() {
    std::shared_ptr<State> state = state_;  // the routine holds the state, never the service
    // Numbers the call so that its timer can tell whether the stored handle is still its own:
    // after two calls the count is 2, and the first timer, holding 1, leaves the second's handle
    // alone.
    const int run = ++state->timeoutRuns;
    state->_timeoutDisposable = eng::Timer(kRemoteConfigTimeoutSeconds, [state, run] {
        // The stored handle is let go only when it is still this run's: a later run's timer
        // keeps running, so every armed timer fires once.
        if (state->timeoutRuns == run && state->_timeoutDisposable) {
            state->_timeoutDisposable->Dispose();
            state->_timeoutDisposable.reset();
        }
        // The time-out sets the same flag as a real update, so waiting callers go on without
        // remote values; if the update came first, there is nothing left to do.
        if (!state->_isLoadRemoteConfig) {
            AnalyticsLog("remoteConfig取得でのタイムアウト");
            state->_isLoadRemoteConfig = true;
        }
    });
    while (!state->_isLoadRemoteConfig) co_await eng::NextFrame();
}

std::string AnalyticsService::GetRemoteConfigValue(const std::string& key,
                                                   const std::string& defaltValue) {
    auto sdk = sdk_.lock();
    // Asks the SDK itself rather than the shared flag, which a time-out also sets.
    if (sdk && sdk->IsRemoteConfigsReady()) {
        std::string value = sdk->GetRemoteConfigsValueAsString(key, defaltValue);
        AnalyticsLog("リモートのvalue:" + value);
        return value;
    }
    AnalyticsLog("リモートのkey:" + key + "が準備されていません");
    return defaltValue;
}
