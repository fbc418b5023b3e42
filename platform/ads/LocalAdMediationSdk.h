#pragma once
// The ad-mediation SDK's stand-in: it behaves like a vendor's mediation SDK as far as the game
// can tell, and nothing leaves the process. Every call and every event goes into the World's
// SdkCallRecord as "ads" (unit ids and the key described, never written); the ads it "serves"
// are drawn by LocalAdOverlay.
//
// How it answers (frames at 60 a second; the ADS_LOCAL_... settings of LocalAdSettings::Read):
//  - InitializeSdk: OnSdkInitialized after ADS_LOCAL_ANSWER_FRAMES (30) frames; it fails
//    without a key ("no SDK key") or when set to fail, and then nothing is published, as a
//    real SDK stays silent. A second InitializeSdk answers again.
//  - Loads: answered after ADS_LOCAL_LOAD_FRAMES (60) frames with Loaded, or LoadFailed with
//    ADS_LOCAL_ERROR_CODE (204, no fill) when the fill rate says no or the load is set to fail.
//    The fill rate ADS_LOCAL_FILL_RATE (0 to 1, default 1) is spread evenly, not drawn: with
//    0.5 every second load fills, with 0.25 every fourth, so a run replays exactly and the
//    game's random numbers are left alone. Loads before initialisation fail
//    (ad_error::kNotInitialized), loads of an absent or empty unit id fail
//    (ad_error::kInvalidAdUnitId), both with the same delay.
//  - Readiness is per unit: a unit is ready from its Loaded event until it is shown.
//  - ShowInterstitial / ShowRewardedAd: a unit that is not ready, a card already on screen or
//    a show set to fail gives DisplayFailed in the next frame. Otherwise the card shows at once
//    and stays until the player closes it (its close button, or Escape); Hidden follows in the
//    next frame. A click on the ad gives OnRewardedAdClicked (rewarded only, as the game
//    listens to no interstitial click). The rewarded card publishes Displayed in the next frame
//    and counts down ADS_LOCAL_VIDEO_SECONDS (5) of real time; at zero it grants the reward
//    ("reward", 1), at once, or with ADS_LOCAL_REWARD_LATE_FRAMES (0) > 0 that many frames
//    after the close (some networks confirm a reward only after the ad is gone). A close before
//    zero grants nothing.
//  - Banners and rectangles: Create needs initialisation and a unit id; Show and Hide act on a
//    created unit (else they are recorded as failed and nothing shows). One banner strip and
//    one rectangle are on screen at most: the last shown unit of each kind.
//  - ADS_LOCAL_FAIL names the operations that fail ("LoadInterstitial,ShowRewardedAd", any
//    case, or "*"), as the record names them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/LocalAdOverlay.h"
#include "platform/sdk/SdkSettings.h"

namespace eng {

class World;

/// How the stand-in behaves (see the header comment for each setting).
struct LocalAdSettings {
    static constexpr int kDefaultLoadFrames = 60;
    static constexpr double kDefaultVideoSeconds = 5;

    SdkSettings sdk;  ///< ADS_SDK, ADS_LOCAL_FAIL, ADS_LOCAL_ANSWER_FRAMES
    int loadFrames = kDefaultLoadFrames;
    double fillRate = 1;
    int32_t errorCode = ad_error::kNoFill;
    double videoSeconds = kDefaultVideoSeconds;  ///< 1 to 600
    int rewardLateFrames = 0;                    ///< 0 to 3600

    /// `sdk` plus the stand-in's own settings; a value of the wrong form is ignored with one
    /// warning naming the setting.
    static LocalAdSettings Read(const SdkSettings& sdk);
};

class LocalAdMediationSdk final : public IAdMediationSdk {
public:
    /// `world` must outlive the SDK.
    explicit LocalAdMediationSdk(World& world, LocalAdSettings settings = {});
    ~LocalAdMediationSdk() override;
    LocalAdMediationSdk(const LocalAdMediationSdk&) = delete;
    LocalAdMediationSdk& operator=(const LocalAdMediationSdk&) = delete;

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool restricted) override;
    void CreateBanner(const AdUnitId& unit, BannerPosition position) override;
    void ShowBanner(const AdUnitId& unit) override;
    void HideBanner(const AdUnitId& unit) override;
    void CreateMRec(const AdUnitId& unit, AdViewPosition position) override;
    void ShowMRec(const AdUnitId& unit) override;
    void HideMRec(const AdUnitId& unit) override;
    void LoadInterstitial(const AdUnitId& unit) override;
    bool IsInterstitialReady(const AdUnitId& unit) override;
    void ShowInterstitial(const AdUnitId& unit, const std::optional<std::string>& placement,
                          const std::optional<std::string>& customData) override;
    void LoadRewardedAd(const AdUnitId& unit) override;
    bool IsRewardedAdReady(const AdUnitId& unit) override;
    void ShowRewardedAd(const AdUnitId& unit, const std::optional<std::string>& placement,
                        const std::optional<std::string>& customData) override;
    AdMediationEvents& Events() override { return events_; }

    // --- what a player does, for the harness and tests (the card's buttons do the same) -------
    /// Closes the full-screen card, as its close button does; false when none is up.
    bool CloseFullScreenAd();
    /// Clicks the ad on the full-screen card; false when none is up.
    bool ClickFullScreenAd();
    /// Changes the fill rate of the loads asked from now on (clamped to 0 to 1).
    void SetFillRate(double rate);

    // --- state, for tests and the debug scene ------------------------------------------------
    bool Initialized() const { return initialized_; }
    /// Consent and age declarations as last set (unset before the first call).
    std::optional<bool> HasUserConsent() const { return consent_; }
    std::optional<bool> IsAgeRestrictedUser() const { return ageRestricted_; }
    const LocalAdOverlay& Overlay() const { return overlay_; }
    const LocalAdSettings& Settings() const { return settings_; }

    /// How a unit id appears in the record: "absent", "not set" (empty) or "set (N characters)".
    static std::string DescribeUnit(const AdUnitId& unit);

private:
    enum class Kind { Interstitial, Rewarded };
    struct Placed {
        bool created = false;
        AdViewPosition position = AdViewPosition::BottomCenter;
    };
    struct Showing {
        Kind kind;
        AdUnitId unit;
        int callId;
        double endsAt;         // unscaled time the countdown reaches zero (rewarded)
        bool earned = false;   // the countdown reached zero
        bool granted = false;  // the reward event is out
    };

    void Load(Kind kind, const AdUnitId& unit);
    bool Ready(Kind kind, const AdUnitId& unit);
    void Show(Kind kind, const AdUnitId& unit, const std::optional<std::string>& placement,
              const std::optional<std::string>& customData);
    void CreateStrip(LocalAdOverlay::Strip strip, const AdUnitId& unit, AdViewPosition position);
    void ShowStrip(LocalAdOverlay::Strip strip, const AdUnitId& unit);
    void HideStrip(LocalAdOverlay::Strip strip, const AdUnitId& unit);
    void Tick();
    void UpdateCountdown();
    void GrantReward(const AdUnitId& unit);
    /// Runs `fn` `frames` frames from now unless the SDK is gone by then.
    void Later(int frames, std::function<void()> fn);
    void RecordEvent(const char* name, const AdUnitId& unit, nlohmann::json extra = nullptr);
    bool NextLoadFills();

    World& world_;
    LocalAdSettings settings_;
    AdMediationEvents events_;
    LocalAdOverlay overlay_;
    std::string key_;
    bool initialized_ = false;
    std::optional<bool> consent_, ageRestricted_;
    double fillCredit_ = 0;
    std::map<std::string, bool> readyInterstitials_, readyRewarded_;  // by unit id
    std::map<std::string, Placed> banners_, rectangles_;              // by unit id
    std::optional<std::string> bannerShown_, rectangleShown_;
    std::optional<Showing> showing_;
    int hook_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
