#pragma once
// What the ad-mediation stand-in shows on screen: a banner strip and a rectangle at the SDK's
// screen positions, and one full-screen card at a time (an interstitial, or a rewarded video
// with its countdown), each with a close button. They are UI nodes of a canvas of their own in
// the persistent scene (sort order kSortOrder, above the game's UI and its popups), so they
// draw in the window and on the web page like any UI and survive level reloads; headless they
// exist all the same, and a script closes a card by clicking the button kCloseButton (or the
// stand-in's Escape key). Built on first use; nothing of it exists in a game that shows no ad.

#include <functional>
#include <string>

#include "platform/ads/AdMediationSdk.h"
#include "platform/core/Object.h"

namespace eng {

class World;
class SceneNode;
class TextLabel;

class LocalAdOverlay {
public:
    /// Above every canvas of the game (its UI is 0, the load error card 100).
    static constexpr int kSortOrder = 1000;
    /// Node names a script or a test clicks: the full-screen card's close button, its body
    /// (a click on the ad), and the canvas root.
    static constexpr const char* kCloseButton = "AdClose";
    static constexpr const char* kBodyButton = "AdBody";
    static constexpr const char* kRootName = "LocalAds";

    enum class Strip { Banner, Rectangle };
    enum class FullScreen { Interstitial, Rewarded };

    /// `world` must outlive the overlay.
    explicit LocalAdOverlay(World& world);
    ~LocalAdOverlay();
    LocalAdOverlay(const LocalAdOverlay&) = delete;
    LocalAdOverlay& operator=(const LocalAdOverlay&) = delete;

    /// Shows the banner strip or the rectangle at `position` (moving it when shown already).
    void ShowStrip(Strip strip, AdViewPosition position);
    void HideStrip(Strip strip);
    bool StripVisible(Strip strip) const;

    /// Shows the full-screen card of `kind`. `onClose` runs when its close button is clicked,
    /// `onClick` when the ad itself is; both from the UI pass of the frame, on the main thread.
    void ShowFullScreen(FullScreen kind, std::function<void()> onClose,
                        std::function<void()> onClick);
    /// The line under the card's title (the rewarded video's countdown).
    void SetFullScreenLine(const std::string& text);
    const std::string& FullScreenLine() const { return line_; }
    /// Hides the card; its callbacks are dropped.
    void HideFullScreen();
    bool FullScreenVisible() const;

private:
    void Build();
    SceneNode* StripNode(Strip strip) const;

    World& world_;
    Handle<SceneNode> root_, banner_, rectangle_, card_;
    Handle<TextLabel> title_, lineLabel_;
    std::string line_;
    std::function<void()> onClose_, onClick_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
