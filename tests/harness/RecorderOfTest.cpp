// A session that nobody asked for a report (the player's window, the web page) has no QA
// recorder; the first ask makes one, attached to the scene on show, whose events start there
// while the rest of the report reads the game as it is.
#include <gtest/gtest.h>

#include <vector>

#include "harness/PlayRecorder.h"
#include "harness/RecordedSession.h"
#include "session/HeadlessSession.h"

namespace {

TEST(RecorderOf, APlainSessionRecordsNothingUntilAskedAndThenFromTheAskOn) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    Deal deal = {{1, 1, 1, 2}, {2, 2, 2, 1}};
    deal.resize(14);
    HeadlessSession session(store, 1, deal);
    session.Load("Ingame");
    auto send = [&](ScriptEvent e, int frames) {
        session.Inject(e);
        session.Run(frames);
    };
    auto tap = [&](int container) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Tap;
        e.container = container;
        send(e, 30);
    };
    ScriptEvent start;
    start.key = eng::Key::S;
    send(start, 300);  // the opening: the cannon shoots the jars to their places
    tap(1);            // a move nobody records: jar 1's top candy into the empty jar 3
    tap(3);
    EXPECT_EQ(session.FindObserver<PlayRecorder>(), nullptr);

    PlayRecorder& recorder = RecorderOf(session);
    EXPECT_EQ(&RecorderOf(session), &recorder) << "one recorder per session";
    EXPECT_TRUE(recorder.Events().empty());
    tap(2);  // jar 2's top candy onto jar 1's three of its kind
    tap(1);
    std::vector<nlohmann::json> moves;
    for (const auto& e : recorder.Events())
        if (e["type"] == "lift" || e["type"] == "drop") moves.push_back(e);
    ASSERT_EQ(moves.size(), 2u) << nlohmann::json(recorder.Events()).dump();
    EXPECT_EQ(moves[0]["type"], "lift");
    EXPECT_EQ(moves[0]["container"], 2);
    EXPECT_EQ(moves[1]["type"], "drop");
    EXPECT_EQ(moves[1]["container"], 1);
    const nlohmann::json report = recorder.Report();
    EXPECT_EQ(report["containers"][2]["ids"], nlohmann::json({2})) << "the unrecorded move shows";
    EXPECT_EQ(report["moves"], 2);
}

}  // namespace
