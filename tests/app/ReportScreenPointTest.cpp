// The report's "screen" point of each container is where a player taps it: a tap there (as a
// browser test or a QA script would send one) lifts from that container and drops into another.
#include <gtest/gtest.h>

#include "app/HeadlessSession.h"

namespace {

TEST(ReportScreenPoint, ATapAtAContainersReportedPointReachesThatContainer) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    Deal deal = {{1, 1, 1, 2}, {2, 2, 2, 1}};
    deal.resize(14);
    HeadlessSession session(store, 1, deal);
    session.Load("Ingame");
    session.Driver().PressKey(eng::Key::S);
    session.Run(10);

    nlohmann::json report = session.Recorder().Report();
    ASSERT_EQ(report["containers"].size(), 14u);
    for (const auto& c : report["containers"]) {
        ASSERT_TRUE(c["screen"].is_array()) << c.dump();
        EXPECT_GE(c["screen"][0].get<float>(), 0);
        EXPECT_LE(c["screen"][0].get<float>(), HeadlessSession::kDesignWidth);
        EXPECT_GE(c["screen"][1].get<float>(), 0);
        EXPECT_LE(c["screen"][1].get<float>(), HeadlessSession::kDesignHeight);
    }
    // A headless screen is the whole window at one pixel per unit: the top-left origin of the
    // report is the lower-left origin of the screen turned over.
    auto tapAt = [&](size_t index) {
        const auto& p = report["containers"][index]["screen"];
        session.Driver().Tap(
            {p[0].get<float>(), HeadlessSession::kDesignHeight - p[1].get<float>()});
        session.Run(30);
    };
    tapAt(0);
    tapAt(2);
    const auto& events = session.Recorder().Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "lift");
    EXPECT_EQ(events[0]["container"], 1);
    EXPECT_EQ(events[1]["type"], "drop");
    EXPECT_EQ(events[1]["container"], 3);
    EXPECT_EQ(report["applicationPaused"], false);
    EXPECT_TRUE(report["stage"].is_number_integer());
}

}  // namespace
