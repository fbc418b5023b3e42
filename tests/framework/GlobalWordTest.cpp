// The app's outside-account words: the attribution key's form, and none shipped.
#include <gtest/gtest.h>

#include "FrameworkTestEnv.h"
#include "framework/GlobalWord.h"

using eng::DeploymentSettings;
using frameworktest::ScopedEnv;

namespace {

// 26 letters and 6 digits make 32 characters. The rejected keys below are one character longer, or
// the same length with a hyphen at the end.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

class GlobalWordSettings : public ::testing::Test {
protected:
    void SetUp() override { DeploymentSettings::Reload(); }
    void TearDown() override { DeploymentSettings::Reload(); }
    // Members are built before SetUp runs, so the reload there already sees both variables cleared
    // and a developer's own environment cannot change the result.
    ScopedEnv keyEnv{"SP_ATTRIBUTION_API_KEY", nullptr};
    ScopedEnv fileEnv{"SP_SETTINGS_FILE", nullptr};
};

TEST_F(GlobalWordSettings, TheShippedSettingsCarryNoKey) {
    EXPECT_TRUE(GlobalWord::ATTRIBUTION_API_KEY.Value().empty());
    EXPECT_FALSE(GlobalWord::ATTRIBUTION_API_KEY.IsSet());
}

TEST(GlobalWord, AttributionKeyForm) {
    EXPECT_TRUE(GlobalWord::IsAttributionApiKey(kKey));
    EXPECT_FALSE(GlobalWord::IsAttributionApiKey(""));
    EXPECT_FALSE(GlobalWord::IsAttributionApiKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"));  // 33
    EXPECT_FALSE(GlobalWord::IsAttributionApiKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-"));
}

}  // namespace
