// The report's "screen" point of each container and button is where a player taps it: a tap
// there (as a browser test or a QA script sends one) presses Start, lifts from that container
// and drops into another.
#include <gtest/gtest.h>

#include <vector>

#include "harness/RecordedSession.h"
#include "session/HeadlessSession.h"

namespace {

TEST(ReportScreenPoint, ATapAtAReportedPointReachesThatButtonOrContainer) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    Deal deal = {{1, 1, 1, 2}, {2, 2, 2, 1}};
    deal.resize(14);
    RecordedSession session(store, 1, deal);
    session.Load("Ingame");
    session.Run(5);

    // A headless screen is the whole window at one pixel per unit: the top-left origin of the
    // report is the lower-left origin of the screen turned over.
    auto tapAt = [&](const nlohmann::json& p) {
        ASSERT_TRUE(p.is_array()) << p.dump();
        session.Driver().Tap(
            {p[0].get<float>(), HeadlessSession::kDesignHeight - p[1].get<float>()});
        session.Run(30);
    };
    auto buttonNamed = [](const nlohmann::json& report, const char* name) {
        for (const auto& b : report["buttons"])
            if (b["name"] == name) return b;
        return nlohmann::json();
    };
    nlohmann::json report = session.Recorder().Report();
    ASSERT_FALSE(buttonNamed(report, "Start").is_null()) << report["buttons"].dump();
    tapAt(buttonNamed(report, "Start")["screen"]);
    session.Run(300);  // the opening: the cannon shoots the jars to their places
    report = session.Recorder().Report();
    EXPECT_TRUE(buttonNamed(report, "Start").is_null()) << "Start hides once pressed";

    ASSERT_EQ(report["containers"].size(), 14u);
    for (const auto& c : report["containers"]) {
        ASSERT_TRUE(c["screen"].is_array()) << c.dump();
        EXPECT_GE(c["screen"][0].get<float>(), 0);
        EXPECT_LE(c["screen"][0].get<float>(), HeadlessSession::kDesignWidth);
        EXPECT_GE(c["screen"][1].get<float>(), 0);
        EXPECT_LE(c["screen"][1].get<float>(), HeadlessSession::kDesignHeight);
    }
    tapAt(report["containers"][0]["screen"]);
    tapAt(report["containers"][2]["screen"]);
    std::vector<nlohmann::json> events;  // the taps' own events (the customers add theirs)
    for (const auto& e : session.Recorder().Events())
        if (e["type"] == "lift" || e["type"] == "drop") events.push_back(e);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "lift");
    EXPECT_EQ(events[0]["container"], 1);
    EXPECT_EQ(events[1]["type"], "drop");
    EXPECT_EQ(events[1]["container"], 3);
    EXPECT_EQ(report["applicationPaused"], false);
    EXPECT_TRUE(report["stage"].is_number_integer());
}

}  // namespace
