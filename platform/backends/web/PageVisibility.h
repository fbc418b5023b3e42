#pragma once
// The tab's visibility as the application's pause: a hidden tab (another tab in front, the
// browser minimised, the phone's screen off) sets World::SetApplicationPaused(true) and stops
// the page's sound; shown again, it sets false and lets the sound go on. A hidden tab also
// gets no frame callbacks, so the game does not tick meanwhile.

namespace eng {
class World;
}

namespace eng::web {

class PageVisibility {
public:
    /// Follows the page's visibility for `world` (which must outlive this object); a page
    /// that starts hidden pauses at once. One at a time.
    explicit PageVisibility(World& world);
    ~PageVisibility();
    PageVisibility(const PageVisibility&) = delete;
    PageVisibility& operator=(const PageVisibility&) = delete;

    /// The page was hidden (true) or shown (false). Public for the callback.
    void SetHidden(bool hidden);
    /// Whether the page is hidden now. A hidden tab gets no frame callbacks; a page that is
    /// told so while they still come (a browser that hides late, a test) ticks nothing either.
    bool Hidden() const { return hidden_; }

private:
    World& world_;
    bool hidden_ = false;
};

}  // namespace eng::web
