/*
 * Plays the part of an ad network inside the process: calls are checked against the settings and
 * the current state, written to the World's call record, and slow answers are queued for a later
 * frame through Later. InitializeSdk has to succeed before units can be created or loaded, and a
 * full-screen unit then passes from Load to Show to CloseFullScreenAd. The ready maps and showing_
 * carry that state, so one full-screen ad at most is up. A frame hook drives the Escape key and
 * the rewarded countdown, whose end grants the reward or leaves it to the close.
 */
#include "platform/ads/LocalAdMediationSdk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ads/AdMediationService.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkAnswerQueue.h"
#include "platform/sdk/SdkCallRecord.h"
#include "platform/settings/DeploymentSettings.h"

namespace eng {

namespace {

// Goes into the call record and, for loads and shows, also into AdErrorEvent::message, so it must
// not contain an id or a key.
constexpr const char* kConfiguredFailure = "set to fail (ADS_LOCAL_FAIL)";
constexpr const char* kRewardLabel = "reward";
constexpr int32_t kRewardAmount = 1;

bool IsWhole(std::string_view v, long min, long max) {
    // Eleven characters is the length of -2147483648, the longest number a whole setting may have
    // here.
    if (v.empty() || v.size() > 11) return false;
    size_t i = (v[0] == '-') ? 1 : 0;
    // A lone minus sign has no digits and is refused.
    if (i == v.size()) return false;
    for (size_t k = i; k < v.size(); ++k)
        if (v[k] < '0' || v[k] > '9') return false;
    long n = std::strtol(std::string(v).c_str(), nullptr, 10);
    return n >= min && n <= max;
}

// Accepts plain digits with at most one point, so signs, exponents and spaces are refused. ".5"
// and "5." pass; "." fails because it has no digit.
bool IsDecimal(std::string_view v, double min, double max) {
    if (v.empty() || v.size() > 16) return false;
    bool digits = false, point = false;
    for (char c : v) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits) return false;
    double d = std::strtod(std::string(v).c_str(), nullptr);
    return d >= min && d <= max;
}

// An empty string from GetOptional selects the fallback. The cast to int relies on the range
// inside `check` fitting an int, as the ranges used in Read do.
int ReadWhole(const char* name, DeploymentSettings::FormatCheck check, int fallback) {
    const std::string& v = DeploymentSettings::GetOptional(name, check);
    return v.empty() ? fallback : static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
}

double ReadDecimal(const char* name, DeploymentSettings::FormatCheck check, double fallback) {
    const std::string& v = DeploymentSettings::GetOptional(name, check);
    return v.empty() ? fallback : std::strtod(v.c_str(), nullptr);
}

// Absent and empty ids count alike as no id; a true result also means that *unit may be read.
bool HasId(const AdUnitId& unit) {
    return unit && !unit->empty();
}

// The same name goes to the record and to the Fails lookup, so a failure is configured under the
// name the record shows.
const char* LoadCall(bool interstitial) {
    return interstitial ? "LoadInterstitial" : "LoadRewardedAd";
}

}  // namespace

const char* AdViewPositionName(AdViewPosition position) {
    // There is no default case, so a compiler with switch warnings on can point out a position
    // added later; a number outside the enum falls through to the last return.
    switch (position) {
        case AdViewPosition::TopLeft:
            return "TopLeft";
        case AdViewPosition::TopCenter:
            return "TopCenter";
        case AdViewPosition::TopRight:
            return "TopRight";
        case AdViewPosition::Centered:
            return "Centered";
        case AdViewPosition::CenterLeft:
            return "CenterLeft";
        case AdViewPosition::CenterRight:
            return "CenterRight";
        case AdViewPosition::BottomLeft:
            return "BottomLeft";
        case AdViewPosition::BottomCenter:
            return "BottomCenter";
        case AdViewPosition::BottomRight:
            return "BottomRight";
    }
    return "?";
}

LocalAdSettings LocalAdSettings::Read(const SdkSettings& sdk) {
    LocalAdSettings s;
    s.sdk = sdk;
    s.loadFrames = ReadWhole(
        "ADS_LOCAL_LOAD_FRAMES",
        [](std::string_view v) { return IsWhole(v, 1, SdkSettings::kMaxAnswerFrames); },
        kDefaultLoadFrames);
    s.fillRate = ReadDecimal(
        "ADS_LOCAL_FILL_RATE", [](std::string_view v) { return IsDecimal(v, 0, 1); }, 1);
    // The lower bound is written as a subtraction because 2147483648 does not fit a 32-bit long
    // before the minus is applied.
    s.errorCode = ReadWhole(
        "ADS_LOCAL_ERROR_CODE",
        [](std::string_view v) { return IsWhole(v, -2147483647L - 1, 2147483647L); },
        ad_error::kNoFill);
    // With at least one second, the countdown call inside Show still finds time left, so the
    // reward event comes from a later Tick and not from within ShowRewardedAd.
    s.videoSeconds = ReadDecimal(
        "ADS_LOCAL_VIDEO_SECONDS", [](std::string_view v) { return IsDecimal(v, 1, 600); },
        kDefaultVideoSeconds);
    s.rewardLateFrames = ReadWhole(
        "ADS_LOCAL_REWARD_LATE_FRAMES",
        [](std::string_view v) { return IsWhole(v, 0, SdkSettings::kMaxAnswerFrames); }, 0);
    return s;
}

std::string LocalAdMediationSdk::DescribeUnit(const AdUnitId& unit) {
    return unit ? SdkCallRecord::DescribeSecret(*unit) : std::string("absent");
}

LocalAdMediationSdk::LocalAdMediationSdk(World& world, LocalAdSettings settings)
    : world_(world), settings_(std::move(settings)), overlay_(world) {
    // The hook captures this, so its id is kept for the destructor to remove it.
    hook_ = world_.AddFrameHook(frame_order::LocalAdPlayback, [this] { Tick(); });
}

LocalAdMediationSdk::~LocalAdMediationSdk() {
    *alive_ = false;
    // Without this the World would go on calling Tick on a destroyed object. Queued answers and
    // card buttons are covered differently: their weak pointers expire when alive_ is destroyed
    // with the other members.
    world_.RemoveFrameHook(hook_);
}

void LocalAdMediationSdk::Later(int frames, std::function<void()> fn) {
    // The queue belongs to the World and can outlive this SDK, so the entry holds only a weak
    // pointer to alive_ and skips `fn` once that has expired. `fn` must capture its data by value,
    // since the caller's references are gone when it runs.
    world_.Service<SdkAnswerQueue>().After(frames, [alive = std::weak_ptr<bool>(alive_), fn] {
        if (!alive.expired()) fn();
    });
}

// Callers record an event before they publish it, so the record shows the event ahead of any calls
// its listeners make in reply.
void LocalAdMediationSdk::RecordEvent(const char* name, const AdUnitId& unit,
                                      nlohmann::json extra) {
    nlohmann::json detail = {{"unit", DescribeUnit(unit)}};
    // The default `extra` is null, not an object, and adds nothing; a key that is already in
    // `detail` would be overwritten.
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it) detail[it.key()] = it.value();
    world_.Service<SdkCallRecord>().AddAnswered(AdMediationService::kInfo.name, name, detail);
}

// --- set-up ----------------------------------------------------------------------------------

void LocalAdMediationSdk::SetSdkKey(const std::string& key) {
    auto& record = world_.Service<SdkCallRecord>();
    nlohmann::json detail = {{"key", SdkCallRecord::DescribeSecret(key)}};
    // A configured failure returns before key_ is stored, so if no earlier key was set,
    // InitializeSdk later fails as well.
    if (settings_.sdk.Fails("SetSdkKey")) {
        record.AddAnswered(AdMediationService::kInfo.name, "SetSdkKey", detail, false,
                           kConfiguredFailure);
        return;
    }
    key_ = key;
    record.AddAnswered(AdMediationService::kInfo.name, "SetSdkKey", detail);
}

// The outcome is fixed at the time of the call and only reported later: a key set while the answer
// is pending does not rescue this attempt, and InitializeSdk has to be called again.
void LocalAdMediationSdk::InitializeSdk() {
    int id = world_.Service<SdkCallRecord>().Add(AdMediationService::kInfo.name, "InitializeSdk");
    std::string error;
    if (settings_.sdk.Fails("InitializeSdk"))
        error = kConfiguredFailure;
    else if (key_.empty())
        error = "no SDK key";
    Later(settings_.sdk.answerFrames, [this, id, error] {
        world_.Service<SdkCallRecord>().Settle(id, error.empty(), error);
        if (!error.empty()) return;  // a real SDK without a usable key says nothing more
        // Set before publishing, so a listener of OnSdkInitialized can create banners and load ads
        // right inside its handler.
        initialized_ = true;
        RecordEvent("OnSdkInitialized", std::nullopt);
        events_.OnSdkInitialized.Publish(AdSdkConfiguration{});
    });
}

// The value is kept for HasUserConsent() and the record; it does not influence which loads fill.
// The age declaration below works the same way.
void LocalAdMediationSdk::SetHasUserConsent(bool consent) {
    consent_ = consent;
    world_.Service<SdkCallRecord>().AddAnswered(AdMediationService::kInfo.name, "SetHasUserConsent",
                                                {{"consent", consent}});
}

void LocalAdMediationSdk::SetIsAgeRestrictedUser(bool restricted) {
    ageRestricted_ = restricted;
    world_.Service<SdkCallRecord>().AddAnswered(
        AdMediationService::kInfo.name, "SetIsAgeRestrictedUser", {{"restricted", restricted}});
}

// --- banners and rectangles ------------------------------------------------------------------

void LocalAdMediationSdk::CreateBanner(const AdUnitId& unit, BannerPosition position) {
    CreateStrip(LocalAdOverlay::Strip::Banner, unit, position);
}
void LocalAdMediationSdk::ShowBanner(const AdUnitId& unit) {
    ShowStrip(LocalAdOverlay::Strip::Banner, unit);
}
void LocalAdMediationSdk::HideBanner(const AdUnitId& unit) {
    HideStrip(LocalAdOverlay::Strip::Banner, unit);
}
void LocalAdMediationSdk::CreateMRec(const AdUnitId& unit, AdViewPosition position) {
    CreateStrip(LocalAdOverlay::Strip::Rectangle, unit, position);
}
void LocalAdMediationSdk::ShowMRec(const AdUnitId& unit) {
    ShowStrip(LocalAdOverlay::Strip::Rectangle, unit);
}
void LocalAdMediationSdk::HideMRec(const AdUnitId& unit) {
    HideStrip(LocalAdOverlay::Strip::Rectangle, unit);
}

// Banners and rectangles share the three strip functions; `strip` picks the map, the shown unit
// and the recorded call name. The first failing check gives the reason, and a refused call changes
// neither the map nor the screen.
void LocalAdMediationSdk::CreateStrip(LocalAdOverlay::Strip strip, const AdUnitId& unit,
                                      AdViewPosition position) {
    const bool banner = strip == LocalAdOverlay::Strip::Banner;
    const char* call = banner ? "CreateBanner" : "CreateMRec";
    nlohmann::json detail = {{"unit", DescribeUnit(unit)},
                             {"position", AdViewPositionName(position)}};
    std::string error;
    if (settings_.sdk.Fails(call))
        error = kConfiguredFailure;
    else if (!initialized_)
        error = "not initialised";
    else if (!HasId(unit))
        error = "no ad unit id";
    world_.Service<SdkCallRecord>().AddAnswered(AdMediationService::kInfo.name, call, detail,
                                                error.empty(), error);
    // From here on the unit has an id, so reading *unit is valid. Creating the same unit again
    // replaces its stored position.
    if (!error.empty()) return;
    (banner ? banners_ : rectangles_)[*unit] = Placed{true, position};
    const auto& shown = banner ? bannerShown_ : rectangleShown_;
    if (shown == unit) overlay_.ShowStrip(strip, position);  // a shown one moves
}

void LocalAdMediationSdk::ShowStrip(LocalAdOverlay::Strip strip, const AdUnitId& unit) {
    const bool banner = strip == LocalAdOverlay::Strip::Banner;
    const char* call = banner ? "ShowBanner" : "ShowMRec";
    auto& placed = banner ? banners_ : rectangles_;
    // An absent unit is treated like an unknown one by starting from end(). Initialisation needs
    // no check of its own, as units enter the maps only through a successful CreateStrip.
    auto it = unit ? placed.find(*unit) : placed.end();
    std::string error;
    if (settings_.sdk.Fails(call))
        error = kConfiguredFailure;
    else if (it == placed.end())
        error = banner ? "no banner created for that unit" : "no rectangle created for that unit";
    world_.Service<SdkCallRecord>().AddAnswered(
        AdMediationService::kInfo.name, call, {{"unit", DescribeUnit(unit)}}, error.empty(), error);
    if (!error.empty()) return;
    (banner ? bannerShown_ : rectangleShown_) = unit;
    // Showing a second unit of the same kind takes the strip over: after showing A and then B, the
    // shown unit is B, while A stays created with its position.
    overlay_.ShowStrip(strip, it->second.position);
}

void LocalAdMediationSdk::HideStrip(LocalAdOverlay::Strip strip, const AdUnitId& unit) {
    const bool banner = strip == LocalAdOverlay::Strip::Banner;
    const char* call = banner ? "HideBanner" : "HideMRec";
    const auto& placed = banner ? banners_ : rectangles_;
    std::string error;
    if (settings_.sdk.Fails(call))
        error = kConfiguredFailure;
    else if (!unit || placed.find(*unit) == placed.end())
        error = banner ? "no banner created for that unit" : "no rectangle created for that unit";
    world_.Service<SdkCallRecord>().AddAnswered(
        AdMediationService::kInfo.name, call, {{"unit", DescribeUnit(unit)}}, error.empty(), error);
    if (!error.empty()) return;
    auto& shown = banner ? bannerShown_ : rectangleShown_;
    // Hiding a created unit that is not the shown one succeeds without touching the screen: with B
    // shown, hiding A leaves B in place.
    if (shown == unit) {
        shown.reset();
        overlay_.HideStrip(strip);
    }
}

// --- full-screen ads -------------------------------------------------------------------------

void LocalAdMediationSdk::SetFillRate(double rate) {
    settings_.fillRate = std::clamp(rate, 0.0, 1.0);
    // Credit gathered at the old rate is dropped, so the pattern starts afresh: after
    // SetFillRate(0.5) the first load that gets as far as the fill check fails and the second
    // fills.
    fillCredit_ = 0;
}

bool LocalAdMediationSdk::NextLoadFills() {
    // Spread evenly: the credit grows by the rate on every load and a load fills when a whole
    // ad's worth is there.
    fillCredit_ += settings_.fillRate;
    // The tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1 in doubles,
    // and the tenth load would otherwise miss its fill.
    if (fillCredit_ >= 1 - 1e-9) {
        // Subtracting one instead of resetting to zero keeps the remainder. At a rate of 0.4 the
        // credit runs 0.4, 0.8, 1.2 (fills, 0.2 left), 0.6, 1.0 (fills), which is two fills in
        // five loads.
        fillCredit_ -= 1;
        return true;
    }
    return false;
}

// Decides the outcome now and reports it after loadFrames. With the default delays, a load asked
// in the same frame as InitializeSdk still fails as not initialised, although the SDK is ready
// after 30 frames and the load answers after 60.
void LocalAdMediationSdk::Load(Kind kind, const AdUnitId& unit) {
    const bool interstitial = kind == Kind::Interstitial;
    const char* call = LoadCall(interstitial);
    int id = world_.Service<SdkCallRecord>().Add(AdMediationService::kInfo.name, call,
                                                 {{"unit", DescribeUnit(unit)}});
    int32_t code = 0;
    std::string error;
    // The fill check comes last because NextLoadFills changes the credit; loads refused for
    // another reason leave the even spread undisturbed.
    if (!initialized_) {
        code = ad_error::kNotInitialized;
        error = "not initialised";
    } else if (!HasId(unit)) {
        code = ad_error::kInvalidAdUnitId;
        error = "no ad unit id";
    } else if (settings_.sdk.Fails(call)) {
        code = settings_.errorCode;
        error = kConfiguredFailure;
    } else if (!NextLoadFills()) {
        code = settings_.errorCode;
        error = "no fill";
    }
    Later(settings_.loadFrames, [this, id, interstitial, unit, code, error] {
        world_.Service<SdkCallRecord>().Settle(id, error.empty(),
                                               error + " (" + std::to_string(code) + ")");
        // An empty error means the id check passed, so *unit is valid. The unit becomes ready
        // before the event goes out, so a listener can show it at once. Readiness is a flag, not a
        // count: two loads answered before a show still allow one show.
        if (error.empty()) {
            (interstitial ? readyInterstitials_ : readyRewarded_)[*unit] = true;
            RecordEvent(interstitial ? "OnInterstitialLoaded" : "OnRewardedAdLoaded", unit);
            (interstitial ? events_.OnInterstitialLoaded : events_.OnRewardedAdLoaded)
                .Publish(AdUnitEvent{unit});
        } else {
            RecordEvent(interstitial ? "OnInterstitialLoadFailed" : "OnRewardedAdLoadFailed", unit,
                        {{"errorCode", code}});
            (interstitial ? events_.OnInterstitialLoadFailed : events_.OnRewardedAdLoadFailed)
                .Publish(AdErrorEvent{unit, code, error});
        }
    });
}

bool LocalAdMediationSdk::Ready(Kind kind, const AdUnitId& unit) {
    const bool interstitial = kind == Kind::Interstitial;
    const auto& ready = interstitial ? readyInterstitials_ : readyRewarded_;
    // Looking up with find keeps a query from adding an entry to the map; an absent or unknown
    // unit is simply not ready.
    auto it = unit ? ready.find(*unit) : ready.end();
    bool is = it != ready.end() && it->second;
    world_.Service<SdkCallRecord>().AddAnswered(
        AdMediationService::kInfo.name, interstitial ? "IsInterstitialReady" : "IsRewardedAdReady",
        {{"unit", DescribeUnit(unit)}, {"ready", is}});
    return is;
}

void LocalAdMediationSdk::LoadInterstitial(const AdUnitId& unit) {
    Load(Kind::Interstitial, unit);
}
bool LocalAdMediationSdk::IsInterstitialReady(const AdUnitId& unit) {
    return Ready(Kind::Interstitial, unit);
}
void LocalAdMediationSdk::ShowInterstitial(const AdUnitId& unit,
                                           const std::optional<std::string>& placement,
                                           const std::optional<std::string>& customData) {
    Show(Kind::Interstitial, unit, placement, customData);
}
void LocalAdMediationSdk::LoadRewardedAd(const AdUnitId& unit) {
    Load(Kind::Rewarded, unit);
}
bool LocalAdMediationSdk::IsRewardedAdReady(const AdUnitId& unit) {
    return Ready(Kind::Rewarded, unit);
}
void LocalAdMediationSdk::ShowRewardedAd(const AdUnitId& unit,
                                         const std::optional<std::string>& placement,
                                         const std::optional<std::string>& customData) {
    Show(Kind::Rewarded, unit, placement, customData);
}

void LocalAdMediationSdk::Show(Kind kind, const AdUnitId& unit,
                               const std::optional<std::string>& placement,
                               const std::optional<std::string>& customData) {
    const bool interstitial = kind == Kind::Interstitial;
    const char* call = interstitial ? "ShowInterstitial" : "ShowRewardedAd";
    nlohmann::json detail = {{"unit", DescribeUnit(unit)}};
    // Placements and custom data are the game's own words (not secrets): shown as they are.
    if (placement) detail["placement"] = *placement;
    if (customData) detail["customData"] = *customData;
    // The entry stays open while the ad is on screen; CloseFullScreenAd settles it through the id
    // kept in showing_.
    int id = world_.Service<SdkCallRecord>().Add(AdMediationService::kInfo.name, call, detail);
    auto& ready = interstitial ? readyInterstitials_ : readyRewarded_;
    auto it = unit ? ready.find(*unit) : ready.end();
    int32_t code = 0;
    std::string error;
    // The order decides which code is reported: with a card up, a unit that is not ready gets
    // kAlreadyShowing, not kNotReady.
    if (settings_.sdk.Fails(call)) {
        code = settings_.errorCode;
        error = kConfiguredFailure;
    } else if (showing_) {
        code = ad_error::kAlreadyShowing;
        error = "a full-screen ad is showing already";
    } else if (it == ready.end() || !it->second) {
        code = ad_error::kNotReady;
        error = "not ready";
    }
    if (!error.empty()) {
        // Waits one frame so that the failure event never fires inside the game's own call. A
        // refused show leaves the ready flag as it was, so a loaded unit can be shown later
        // without a new load.
        Later(1, [this, id, interstitial, unit, code, error] {
            world_.Service<SdkCallRecord>().Settle(id, false,
                                                   error + " (" + std::to_string(code) + ")");
            RecordEvent(interstitial ? "OnInterstitialDisplayFailed" : "OnRewardedAdDisplayFailed",
                        unit, {{"errorCode", code}});
            (interstitial ? events_.OnInterstitialDisplayFailed : events_.OnRewardedAdDisplayFailed)
                .Publish(AdErrorEvent{unit, code, error});
        });
        return;
    }
    it->second = false;  // shown ads are used up: the next show needs a new load
    // The end is measured in unscaled time, so slowing or pausing the game's scaled clock does not
    // hold up the countdown: an ad shown at 12.0 with 5 seconds ends at 17.0. showing_ is set
    // before the card goes up because the button handlers test it.
    showing_ = Showing{kind, unit, id, world_.GetTime().unscaledTime + settings_.videoSeconds};
    // The buttons run the same functions as the test harness; this token turns a press that
    // arrives after the SDK is gone into nothing.
    std::weak_ptr<bool> alive = alive_;
    overlay_.ShowFullScreen(
        interstitial ? LocalAdOverlay::FullScreen::Interstitial
                     : LocalAdOverlay::FullScreen::Rewarded,
        [this, alive] {
            if (!alive.expired()) CloseFullScreenAd();
        },
        [this, alive] {
            if (!alive.expired()) ClickFullScreenAd();
        });
    // Interstitials have neither a Displayed event nor a countdown.
    if (!interstitial) {
        Later(1, [this, unit] {
            RecordEvent("OnRewardedAdDisplayed", unit);
            events_.OnRewardedAdDisplayed.Publish(AdUnitEvent{unit});
        });
        // Called here so that the card has its text at once and does not wait for the next Tick.
        UpdateCountdown();  // its first line
    }
}

bool LocalAdMediationSdk::CloseFullScreenAd() {
    if (!showing_) return false;
    // The copy is needed because showing_ is cleared next, while the queued answer and the reward
    // check still need the unit, the call id and the flags.
    Showing s = *showing_;
    // Cleared at once, not with the Hidden event: a second close returns false, and another ready
    // unit can be shown straight away.
    showing_.reset();
    overlay_.HideFullScreen();
    const bool interstitial = s.kind == Kind::Interstitial;
    // The call counts as successful even when the player closed the ad early; only the missing
    // reward event tells the difference.
    Later(1, [this, s, interstitial] {
        world_.Service<SdkCallRecord>().Settle(s.callId, true);
        RecordEvent(interstitial ? "OnInterstitialHidden" : "OnRewardedAdHidden", s.unit);
        (interstitial ? events_.OnInterstitialHidden : events_.OnRewardedAdHidden)
            .Publish(AdUnitEvent{s.unit});
    });
    // Applies when the countdown finished but rewardLateFrames held the reward back. With 30,
    // Hidden comes one frame after the close and the reward 30 frames after it. A close before
    // zero leaves `earned` false, so nothing is queued.
    if (s.earned && !s.granted) {
        Later(settings_.rewardLateFrames, [this, unit = s.unit] { GrantReward(unit); });
    }
    return true;
}

// A click is recorded for both kinds and leaves the card open.
bool LocalAdMediationSdk::ClickFullScreenAd() {
    if (!showing_) return false;
    world_.Service<SdkCallRecord>().AddAnswered(AdMediationService::kInfo.name, "Click",
                                                {{"unit", DescribeUnit(showing_->unit)}});
    if (showing_->kind == Kind::Rewarded) {
        // The unit is copied into the answer because the card may be closed, and showing_ empty,
        // by the next frame.
        Later(1, [this, unit = showing_->unit] {
            RecordEvent("OnRewardedAdClicked", unit);
            events_.OnRewardedAdClicked.Publish(AdUnitEvent{unit});
        });
    }
    return true;
}

// Reached from UpdateCountdown when the countdown ends, or from the delayed answer of
// CloseFullScreenAd; the `granted` flag keeps one ad from taking both ways.
void LocalAdMediationSdk::GrantReward(const AdUnitId& unit) {
    RecordEvent("OnRewardedAdReceivedReward", unit,
                {{"label", kRewardLabel}, {"amount", kRewardAmount}});
    events_.OnRewardedAdReceivedReward.Publish(
        AdRewardEvent{unit, AdReward{kRewardLabel, kRewardAmount}});
}

void LocalAdMediationSdk::Tick() {
    if (!showing_) return;
    // Escape stands in for the phone's back gesture, which closes a full-screen ad.
    if (world_.GetInput().GetKeyDown(Key::Escape)) {
        CloseFullScreenAd();
        // The card is gone, so there is no countdown left to update in this frame.
        return;
    }
    UpdateCountdown();
}

void LocalAdMediationSdk::UpdateCountdown() {
    // Once `earned` is set the later ticks stop here, so the reward is not granted again in every
    // frame until the close.
    if (!showing_ || showing_->kind != Kind::Rewarded || showing_->earned) return;
    const double left = showing_->endsAt - world_.GetTime().unscaledTime;
    // A remainder of a millionth of a second or less counts as zero; otherwise rounding could keep
    // "Reward in 1 s" up for another frame.
    if (left > 1e-6) {
        // Rounding up keeps the text from reaching 0 before the reward is earned: 4.2 seconds left
        // reads as 5, and 0.3 as 1.
        overlay_.SetFullScreenLine("Reward in " +
                                   std::to_string(static_cast<int>(std::ceil(left))) + " s");
        return;
    }
    showing_->earned = true;
    overlay_.SetFullScreenLine("Reward earned: close the ad");
    if (settings_.rewardLateFrames == 0) {
        // Set before the event goes out because a listener may close the ad from its handler, and
        // CloseFullScreenAd would then queue a second reward.
        showing_->granted = true;
        GrantReward(showing_->unit);
    }
}

}  // namespace eng
