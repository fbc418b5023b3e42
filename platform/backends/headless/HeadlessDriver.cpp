#include "platform/backends/headless/HeadlessDriver.h"

#include <algorithm>

namespace eng::headless {

HeadlessDriver::HeadlessDriver(World& world, double fps) : world_(world), dt_(fps > 0 ? 1.0 / fps : 1.0 / 60) {}

void HeadlessDriver::SetScreenSize(int width, int height) { world_.GetScreen().SetSize(width, height); }

void HeadlessDriver::HoldKey(Key k, bool held) {
    auto& keys = world_.Device().keysHeld;
    int code = static_cast<int>(k);
    auto it = std::find(keys.begin(), keys.end(), code);
    if (held && it == keys.end()) keys.push_back(code);
    if (!held && it != keys.end()) keys.erase(it);
}

void HeadlessDriver::PressKey(Key k) {
    HoldKey(k, true);
    releaseAfterNext_.push_back({Pending::KeyUp, static_cast<int>(k)});
}

void HeadlessDriver::SetMouse(bool held, Vec2 p) {
    world_.Device().mouseButton0 = held;
    world_.Device().pointer = p;
}

void HeadlessDriver::Tap(Vec2 p) {
    if (world_.GetInput().Mode() == InputMode::Device) {
        BeginTouch(0, p);
        releaseAfterNext_.push_back({Pending::TouchEnd, 0});
    } else {
        // A tap in the frame right after another: the earlier release would land in the same
        // frame as this press, so it is dropped and the press counts as a new edge instead.
        auto& due = releaseNextFrame_;
        due.erase(std::remove_if(due.begin(), due.end(), [](const Pending& r) { return r.kind == Pending::MouseUp; }),
                  due.end());
        if (world_.Device().mouseButton0) world_.Device().mouseButton0Presses += 1;
        SetMouse(true, p);
        releaseAfterNext_.push_back({Pending::MouseUp, 0});
    }
}

void HeadlessDriver::BeginTouch(int fingerId, Vec2 p) {
    auto& t = world_.Device().touches;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Touch& x) { return x.fingerId == fingerId; }), t.end());
    t.push_back({fingerId, p, TouchPhase::Began});
}

void HeadlessDriver::EndTouch(int fingerId) {
    for (auto& t : world_.Device().touches)
        if (t.fingerId == fingerId) t.phase = TouchPhase::Ended;
}

void HeadlessDriver::Step() {
    // Releases scheduled "after next" become due once the press frame has been latched.
    auto due = std::move(releaseNextFrame_);
    releaseNextFrame_ = std::move(releaseAfterNext_);
    releaseAfterNext_.clear();
    for (auto& r : due) {
        switch (r.kind) {
            case Pending::KeyUp: HoldKey(static_cast<Key>(r.value), false); break;
            case Pending::MouseUp: world_.Device().mouseButton0 = false; break;
            case Pending::TouchEnd: EndTouch(r.value); break;
        }
    }
    world_.Tick(dt_);
}

void HeadlessDriver::Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

}  // namespace eng::headless
