#pragma once
// When an interstitial may follow a clear: from a first stage on, at most one per so many
// clears and per so many seconds of game time. Counts only; the ad flow asks it when Next is
// pressed and tells it when an ad went up.

#include <optional>

struct InterstitialRules {
    int firstStage = 4;           ///< no interstitial after the clears of earlier stages
    int clearsBetween = 3;        ///< clears from one interstitial to the next, at least
    double secondsBetween = 120;  ///< game time from one interstitial to the next, at least
};

class InterstitialCap {
public:
    explicit InterstitialCap(InterstitialRules rules = {}) : rules_(rules) {}

    /// A level was cleared.
    void CountClear() { ++clearsSince_; }
    /// Whether an interstitial may go up now, after the clear of `stage`, at game time `now`
    /// (seconds). Before the first one only the stage counts.
    bool Allows(int stage, double now) const {
        if (stage < rules_.firstStage) return false;
        if (!lastShown_) return true;
        return clearsSince_ >= rules_.clearsBetween && now - *lastShown_ >= rules_.secondsBetween;
    }
    /// An interstitial went up at `now`: the clears and the time count from here.
    void Shown(double now) {
        clearsSince_ = 0;
        lastShown_ = now;
    }
    const InterstitialRules& Rules() const { return rules_; }
    void SetRules(InterstitialRules rules) { rules_ = rules; }

private:
    InterstitialRules rules_;
    int clearsSince_ = 0;
    std::optional<double> lastShown_;
};
