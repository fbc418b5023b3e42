#pragma once
// Test fixture of the scene-level suites: the real "Ingame" level in a headless session,
// played in simulated frames at 60 a second through the same touch path as a script's taps.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/InGameRootView.h"
#include "harness/RecordedSession.h"
#include "puzzle/InGamePresenter.h"
#include "session/HeadlessSession.h"

namespace testsupport {

/// The first containers as given, the rest of the level's 14 empty.
inline Deal BoardOf(std::vector<std::vector<int>> first) {
    first.resize(14);
    return first;
}

class IngameLevel : public ::testing::Test {
protected:
    /// Loads the level with `deal` (the random deal when none) and runs the presenter's start
    /// step, which builds the board.
    void Start(std::optional<Deal> deal, uint64_t seed = 7) {
        session_ = std::make_unique<RecordedSession>(store_, seed, std::move(deal));
        session_->Load("Ingame");
        session_->Step();
    }
    eng::World& World() { return session_->World(); }
    InGameRootView& Root() { return *World().FindFirstObjectOfType<InGameRootView>(); }
    Brisk::SortPuzzle::InGamePresenter& Presenter() {
        return *World().FindFirstObjectOfType<Brisk::SortPuzzle::InGamePresenter>();
    }
    PieceContainerView& Jar(int n) { return *Root().ContainerView(static_cast<size_t>(n - 1)); }
    int64_t FrameCount() { return World().GetTime().frameCount; }

    /// Taps container n (from 1) in the next frame through the touch ray, and runs it.
    void Tap(int n) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Tap;
        e.container = n;
        e.frame = static_cast<int>(FrameCount() + 1);
        session_->Inject(e);
        session_->Step();
    }
    /// Presses `k` in the next frame and runs it.
    void Key(eng::Key k) {
        session_->Driver().PressKey(k);
        session_->Step();
    }
    /// Presses the active UI button of that name in the next frame and runs that frame (the
    /// click lands when the press is released, in the frame after).
    void PressButton(const std::string& name) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Button;
        e.button = name;
        e.frame = static_cast<int>(FrameCount() + 1);
        session_->Inject(e);
        session_->Step();
    }
    /// PressButton and the frame after it, when the click happens.
    void Click(const std::string& name) {
        PressButton(name);
        session_->Step();
    }
    /// The report's events of one type, in order.
    std::vector<nlohmann::json> Events(const std::string& type) {
        std::vector<nlohmann::json> out;
        for (auto& e : session_->Recorder().Events())
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    void RunSeconds(double s) { session_->Run(static_cast<int>(s * 60 + 0.5)); }

    eng::ResourceStore store_{SP_SOURCE_DIR "/content"};
    std::unique_ptr<RecordedSession> session_;
};

}  // namespace testsupport
