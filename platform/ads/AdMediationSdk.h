#pragma once
// The ad-mediation SDK as the game sees it: the key, initialisation, the user's consent and
// age declarations, banners, rectangle banners (medium rectangles), interstitials and
// rewarded ads, and the SDK's events. It follows the shape of every outside SDK
// (docs/outside-sdks.md): this interface; LocalAdMediationSdk, the stand-in that draws its
// ads as UI; NoAdMediationSdk for builds without ads; AdMediationService, which picks one at
// start-up from the deployment settings (ADS_SDK, ...).
//
// Events are global: each fires for any ad unit of its kind and carries the unit id. They are
// published on the main thread, in the frame loop (SdkAnswerQueue), never within the call that
// caused them.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/flow/EventStream.h"

namespace eng {

/// The SDK's own screen positions of a banner or a rectangle, stored as these values.
enum class AdViewPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
/// Banners take the same positions.
using BannerPosition = AdViewPosition;

/// "TopLeft" ... "BottomRight"; "?" for a value outside 0 to 8.
const char* AdViewPositionName(AdViewPosition position);

/// An ad unit id as the game passes it: absent when the game has none yet (a banner shown
/// before it was created). Ids are deployment settings: never logged, never recorded as they are.
using AdUnitId = std::optional<std::string>;

/// Error codes of failed loads and displays. A real SDK has its own numbers; the game reads
/// none of them, the stand-in uses these.
namespace ad_error {
inline constexpr int32_t kNoFill = 204;             ///< no ad to show for that unit right now
inline constexpr int32_t kNotInitialized = -5601;   ///< asked before the SDK was initialised
inline constexpr int32_t kInvalidAdUnitId = -5603;  ///< absent or empty unit id
inline constexpr int32_t kNotReady = -5604;         ///< shown while none was loaded
inline constexpr int32_t kAlreadyShowing = -5605;   ///< a full-screen ad is on screen already
}  // namespace ad_error

/// What the SDK reports of itself when initialised; the game reads nothing of it.
struct AdSdkConfiguration {
    bool consentFlowShown = false;
};

struct AdUnitEvent {
    AdUnitId adUnitId;
};

struct AdErrorEvent {
    AdUnitId adUnitId;
    int32_t errorCode = 0;
    std::string message;  ///< never holds a key or an id
};

struct AdReward {
    std::string label;
    int32_t amount = 0;
};

struct AdRewardEvent {
    AdUnitId adUnitId;
    AdReward reward;
};

/// The SDK's events, one stream each.
struct AdMediationEvents {
    EventStream<AdSdkConfiguration> OnSdkInitialized;

    EventStream<AdUnitEvent> OnInterstitialLoaded;
    EventStream<AdErrorEvent> OnInterstitialLoadFailed;
    EventStream<AdErrorEvent> OnInterstitialDisplayFailed;
    EventStream<AdUnitEvent> OnInterstitialHidden;

    EventStream<AdUnitEvent> OnRewardedAdLoaded;
    EventStream<AdErrorEvent> OnRewardedAdLoadFailed;
    EventStream<AdErrorEvent> OnRewardedAdDisplayFailed;
    EventStream<AdUnitEvent> OnRewardedAdDisplayed;
    EventStream<AdUnitEvent> OnRewardedAdClicked;
    EventStream<AdUnitEvent> OnRewardedAdHidden;
    EventStream<AdRewardEvent> OnRewardedAdReceivedReward;
};

class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    // --- set-up ----------------------------------------------------------------------------
    /// The app's SDK key (a deployment setting); an empty key is passed on as it is.
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts initialisation; OnSdkInitialized follows in a later frame once it worked.
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

    // --- banners and rectangles: created at a position, then shown and hidden -----------------
    virtual void CreateBanner(const AdUnitId& unit, BannerPosition position) = 0;
    virtual void ShowBanner(const AdUnitId& unit) = 0;
    virtual void HideBanner(const AdUnitId& unit) = 0;
    virtual void CreateMRec(const AdUnitId& unit, AdViewPosition position) = 0;
    virtual void ShowMRec(const AdUnitId& unit) = 0;
    virtual void HideMRec(const AdUnitId& unit) = 0;

    // --- full-screen ads: loaded, asked whether ready, shown ----------------------------------
    /// The answer is OnInterstitialLoaded or OnInterstitialLoadFailed, in a later frame.
    virtual void LoadInterstitial(const AdUnitId& unit) = 0;
    virtual bool IsInterstitialReady(const AdUnitId& unit) = 0;
    /// Ends in OnInterstitialHidden once the player closed it, or OnInterstitialDisplayFailed.
    virtual void ShowInterstitial(const AdUnitId& unit, const std::optional<std::string>& placement,
                                  const std::optional<std::string>& customData) = 0;
    /// The answer is OnRewardedAdLoaded or OnRewardedAdLoadFailed, in a later frame.
    virtual void LoadRewardedAd(const AdUnitId& unit) = 0;
    virtual bool IsRewardedAdReady(const AdUnitId& unit) = 0;
    /// Ends in OnRewardedAdHidden once the player closed it (OnRewardedAdReceivedReward when
    /// it was watched to the end, before or after the close), or OnRewardedAdDisplayFailed.
    virtual void ShowRewardedAd(const AdUnitId& unit, const std::optional<std::string>& placement,
                                const std::optional<std::string>& customData) = 0;

    virtual AdMediationEvents& Events() = 0;
};

/// A build without ads: nothing initialises, nothing loads, nothing is ever ready.
class NoAdMediationSdk final : public IAdMediationSdk {
public:
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {}
    void SetHasUserConsent(bool) override {}
    void SetIsAgeRestrictedUser(bool) override {}
    void CreateBanner(const AdUnitId&, BannerPosition) override {}
    void ShowBanner(const AdUnitId&) override {}
    void HideBanner(const AdUnitId&) override {}
    void CreateMRec(const AdUnitId&, AdViewPosition) override {}
    void ShowMRec(const AdUnitId&) override {}
    void HideMRec(const AdUnitId&) override {}
    void LoadInterstitial(const AdUnitId&) override {}
    bool IsInterstitialReady(const AdUnitId&) override { return false; }
    void ShowInterstitial(const AdUnitId&, const std::optional<std::string>&,
                          const std::optional<std::string>&) override {}
    void LoadRewardedAd(const AdUnitId&) override {}
    bool IsRewardedAdReady(const AdUnitId&) override { return false; }
    void ShowRewardedAd(const AdUnitId&, const std::optional<std::string>&,
                        const std::optional<std::string>&) override {}
    AdMediationEvents& Events() override { return events_; }

private:
    AdMediationEvents events_;
};

}  // namespace eng
