// The registry of the QA report's parts: registration order is kept, and registering a part
// again (every session registers the features) neither repeats nor replaces it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/report/ReportParts.h"
#include "platform/scene/World.h"

TEST(ReportParts, KeepsTheFirstPartOfEachNameInRegistrationOrder) {
    eng::ReportParts parts;
    auto fields = [](const char* key, int value) {
        return [key, value](eng::World&, nlohmann::json& report) { report[key] = value; };
    };
    parts.Add({"customers", nullptr, fields("coins", 1)});
    parts.Add({"feedback", nullptr, fields("settings", 2)});
    parts.Add({"customers", nullptr, fields("coins", 99)});  // a second session's registration

    ASSERT_EQ(parts.All().size(), 2u);
    EXPECT_EQ(parts.All()[0].name, "customers");
    EXPECT_EQ(parts.All()[1].name, "feedback");
    nlohmann::json report = nlohmann::json::object();
    eng::World world;
    for (const eng::ReportPart& part : parts.All()) part.addFields(world, report);
    EXPECT_EQ(report, (nlohmann::json{{"coins", 1}, {"settings", 2}}));
}
