#include "platform/backends/headless/HeadlessDriver.h"

#include <algorithm>

namespace eng::headless {

HeadlessDriver::HeadlessDriver(World& world, double fps)
    : world_(world), dt_(fps > 0 ? 1.0 / fps : 1.0 / 60) {}

void HeadlessDriver::SetScreenSize(int width, int height) {
    world_.GetScreen().SetSize(width, height);
}

void HeadlessDriver::HoldKey(Key k, bool held) {
    world_.Device().FeedKey(k, held);
}

void HeadlessDriver::PressKey(Key k) {
    // The same key pressed in the frame right after: its release is dropped and the press
    // counts as a new one (as with taps).
    auto& due = releaseNextFrame_;
    auto before = due.size();
    due.erase(std::remove_if(due.begin(), due.end(),
                             [&](const Pending& r) {
                                 return r.kind == Pending::KeyUp && r.value == static_cast<int>(k);
                             }),
              due.end());
    if (due.size() != before) HoldKey(k, false);
    HoldKey(k, true);
    releaseAfterNext_.push_back({Pending::KeyUp, static_cast<int>(k)});
}

void HeadlessDriver::SetMouse(bool held, Vec2 p) {
    world_.Device().mouseButton0 = held;
    world_.Device().pointer = p;
}

void HeadlessDriver::Tap(Vec2 p) {
    // A tap in the frame right after another: the earlier release would land in the same
    // frame as this press, so it is dropped and the press counts as a new one instead.
    bool device = world_.GetInput().Mode() == InputMode::Device;
    auto& due = releaseNextFrame_;
    due.erase(std::remove_if(due.begin(), due.end(),
                             [&](const Pending& r) {
                                 return device ? r.kind == Pending::TouchEnd && r.value == 0
                                               : r.kind == Pending::MouseUp;
                             }),
              due.end());
    if (device) {
        BeginTouch(0, p);
        releaseAfterNext_.push_back({Pending::TouchEnd, 0});
    } else {
        // Held still when its release was just dropped: count the press as an edge by hand.
        if (world_.Device().mouseButton0) world_.Device().mouseButton0Presses += 1;
        SetMouse(true, p);
        releaseAfterNext_.push_back({Pending::MouseUp, 0});
    }
}

void HeadlessDriver::FeedTouch(int fingerId, TouchPhase phase, std::optional<Vec2> p) {
    Vec2& last = touchPositions_[fingerId];
    if (p) last = *p;
    world_.Device().FeedTouch(fingerId, phase, last);
}

void HeadlessDriver::BeginTouch(int fingerId, Vec2 p) {
    FeedTouch(fingerId, TouchPhase::Began, p);
}
void HeadlessDriver::MoveTouch(int fingerId, Vec2 p) {
    FeedTouch(fingerId, TouchPhase::Moved, p);
}
void HeadlessDriver::EndTouch(int fingerId) {
    FeedTouch(fingerId, TouchPhase::Ended, std::nullopt);
}
void HeadlessDriver::CancelTouch(int fingerId) {
    FeedTouch(fingerId, TouchPhase::Canceled, std::nullopt);
}

void HeadlessDriver::Step() {
    // Releases scheduled "after next" become due once the press frame has been latched.
    auto due = std::move(releaseNextFrame_);
    releaseNextFrame_ = std::move(releaseAfterNext_);
    releaseAfterNext_.clear();
    for (auto& r : due) {
        switch (r.kind) {
            case Pending::KeyUp:
                HoldKey(static_cast<Key>(r.value), false);
                break;
            case Pending::MouseUp:
                world_.Device().mouseButton0 = false;
                break;
            case Pending::TouchEnd:
                EndTouch(r.value);
                break;
        }
    }
    world_.Tick(dt_);
}

void HeadlessDriver::Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

}  // namespace eng::headless
