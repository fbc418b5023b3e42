// The QA report's fields that tools and scripts already read: each later feature adds fields
// beside them, never renames or drops one. Played on the scripted two-jar level, so every
// kind of entry is there (a lift, drops, landings, cleared jars, the popup, SDK calls).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/PlayScript.h"
#include "harness/RecordedSession.h"
#include "session/HeadlessSession.h"

namespace {

void ExpectFields(const nlohmann::json& object, const std::vector<std::string>& names,
                  const std::string& where) {
    ASSERT_TRUE(object.is_object()) << where << ": " << object.dump();
    for (const auto& name : names)
        EXPECT_TRUE(object.contains(name)) << where << " lost \"" << name << "\"";
}

TEST(ReportFields, TheFirstFormatsFieldsAreAllStillWritten) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    std::string error;
    auto deal = ParseDeal("1,1,1,2;2,2,2,1;;;;;;;;;;;;", error);
    ASSERT_TRUE(deal) << error;
    std::ifstream file(SP_SOURCE_DIR "/docs/qa/two-jar-level.json");
    std::stringstream text;
    text << file.rdbuf();
    auto script = ParsePlayScript(text.str(), error);
    ASSERT_TRUE(script) << error;
    RecordedSession session(store, 1, deal);
    session.Load("Ingame");
    session.Play(*script, script->back().frame + 600);
    const nlohmann::json r = session.Recorder().Report();

    ExpectFields(r,
                 {"frame", "time", "scene", "seed", "containers", "picking", "clearPopupVisible",
                  "events", "sdk"},
                 "the report");
    ExpectFields(r["containers"][0], {"ids", "isMax", "isClear", "active"}, "a container");
    ExpectFields(r["sdk"], {"attribution", "haptics"}, "\"sdk\"");
    ExpectFields(r["sdk"]["attribution"][0], {"call", "client", "key"}, "an attribution call");

    std::vector<std::string> kinds;
    for (const auto& e : r["events"]) {
        ExpectFields(e, {"frame", "time", "type"}, "an event");
        kinds.push_back(e["type"]);
    }
    for (const char* kind : {"lift", "drop", "landing", "cleared", "levelClear", "popup"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end())
            << "no \"" << kind << "\" event";
    for (const auto& e : r["events"]) {
        if (e["type"] == "lift" || e["type"] == "drop" || e["type"] == "landing") {
            EXPECT_TRUE(e.contains("container")) << e.dump();
        }
    }
}

}  // namespace
