#pragma once
// The phone's haptics as the game reaches it: prepare the generators, three kinds of pulse,
// release. A device backend implements it with the platform's haptics API; RecordingHaptics
// is the local one, which only writes down what it was asked.

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class HapticsPlugin {
public:
    virtual ~HapticsPlugin() = default;
    /// Gets the haptic generators ready (before the first pulse).
    virtual void Prepare() = 0;
    virtual void HeavyImpact() = 0;
    virtual void MediumImpact() = 0;
    /// The light tick of a selection change.
    virtual void SelectionChanged() = 0;
    /// Frees the haptic generators.
    virtual void Release() = 0;
};

enum class HapticCall { Prepare, Heavy, Medium, Selection, Release };

/// "prepare", "heavy", "medium", "selection", "release".
const char* HapticCallName(HapticCall call);

/// Records each call with the frame it came in; nothing leaves the process.
class RecordingHaptics final : public HapticsPlugin {
public:
    struct Entry {
        HapticCall call;
        int64_t frame;  ///< from the frame source, 0 without one
    };

    /// `frame` tells the current frame number (optional).
    explicit RecordingHaptics(std::function<int64_t()> frame = {}) : frame_(std::move(frame)) {}

    void Prepare() override { Add(HapticCall::Prepare); }
    void HeavyImpact() override { Add(HapticCall::Heavy); }
    void MediumImpact() override { Add(HapticCall::Medium); }
    void SelectionChanged() override { Add(HapticCall::Selection); }
    void Release() override { Add(HapticCall::Release); }

    const std::vector<Entry>& Entries() const { return entries_; }
    /// Just the calls, in order.
    std::vector<HapticCall> Calls() const;
    void Clear() { entries_.clear(); }

private:
    void Add(HapticCall c) { entries_.push_back({c, frame_ ? frame_() : 0}); }
    std::function<int64_t()> frame_;
    std::vector<Entry> entries_;
};

}  // namespace eng
