// The clear popup's delay is the game's own 1000 ms: the parameter table's "ClearPopupDelay"
// row does not change it (the shipped row's description says so).
#include <gtest/gtest.h>

#include <string>

#include "framework/Parameter.h"
#include "harness/RecordedSession.h"
#include "session/HeadlessSession.h"

namespace {

// Frames from the level's last landing to the clear popup, with the table's ClearPopupDelay
// row set to `rowValue` (unset: the shipped table).
int FramesToPopup(std::optional<float> rowValue) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    Deal deal = {{1, 1, 1}, {1}};
    deal.resize(14);
    RecordedSession session(store, 1, deal);
    session.Load("Ingame");
    session.Step();
    Parameter* parameter = Parameter::I();
    EXPECT_NE(parameter, nullptr);
    if (!parameter) return -1;
    if (rowValue)
        parameter->SetParam(std::make_shared<ParamMasterData>(
            std::vector<ParamDTO>{{"ClearPopupDelay", *rowValue, "test"}}));
    EXPECT_FLOAT_EQ(parameter->Param().GetFloat("ClearPopupDelay"), rowValue.value_or(1.0f));
    auto tap = [&](int container) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Tap;
        e.container = container;
        e.frame = static_cast<int>(session.World().GetTime().frameCount + 1);
        session.Inject(e);
        session.Step();
    };
    tap(2);
    tap(1);
    auto frameOf = [&](const std::string& type) -> int64_t {
        for (const auto& e : session.Recorder().Events())
            if (e["type"] == type) return e["frame"].get<int64_t>();
        return -1;
    };
    session.Driver().RunUntil([&] { return frameOf("popup") >= 0; }, 600);
    if (frameOf("landing") < 0 || frameOf("popup") < 0) return -1;
    return static_cast<int>(frameOf("popup") - frameOf("landing"));
}

}  // namespace

TEST(ClearPopupDelay, TheTablesRowLeavesThePopupAtOneSecond) {
    int shipped = FramesToPopup(std::nullopt);
    EXPECT_GE(shipped, 60);  // 1000 ms at 60 frames a second
    EXPECT_LE(shipped, 61);
    for (float row : {0.0f, 3.0f}) EXPECT_EQ(FramesToPopup(row), shipped) << "row value " << row;
}
