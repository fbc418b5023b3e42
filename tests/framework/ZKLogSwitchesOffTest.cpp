// Built with every log switch off, whatever the build configures: each entry point's call
// vanishes with its arguments (a side effect in an argument never happens) and writes nothing.
// (clang even notices that Built below is never emitted.)
#undef DEBUG_ENGINE
#undef DB_LOG
#undef AD_LOG
#undef ZK_DEBUG_LOG
#undef ZK_DEBUG_LOG_WARNING
#undef ZK_DEBUG_LOG_ERROR
#undef DEBUG_DB_LOG
#undef DEBUG_Ad_LOG
#undef ENGINE_DEBUG_LOG

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/Debug.h"
#include "framework/ZKAdvancedDebugLog.h"
#include "framework/ZKDebug.h"
#include "platform/scene/SceneNode.h"

namespace {

int built = 0;
[[maybe_unused]] std::string Built(const char* text) {
    ++built;
    return text;
}

TEST(ZKLogSwitchesOff, NoCallRunsItsArgumentsOrWritesALine) {
    eng::LogCapture capture;
    eng::Log::SetEnabled(true);
    built = 0;
    eng::SceneNode* context = nullptr;
    ZK_LOG(ZKDebug, Log, Built("a"));
    ZK_LOG(ZKDebug, Log, Built("a"), ZKDebug::Color::Red);
    ZK_LOG(ZKDebug, Log, 1, Built("a"), 2.5);
    ZK_LOG(ZKDebug, LogError, Built("e"));
    ZK_LOG(ZKDebug, DBLog, Built("db"));
    ZK_LOG(ZKDebug, AdLog, Built("Load-completed"));
    ZK_LOG(ZKAdvancedDebugLog, Log, Built("a"));
    ZK_LOG(ZKAdvancedDebugLog, Log, Built("a"), context);
    ZK_LOG(ZKAdvancedDebugLog, LogWarning, Built("w"));
    ZK_LOG(ZKAdvancedDebugLog, LogError, Built("e"));
    ZK_LOG(ZKAdvancedDebugLog, DBLog, Built("db"));
    ZK_LOG(ZKAdvancedDebugLog, AdLog, Built("ad"));
    ZK_LOG(Debug, Log, Built("a"));
    ZK_LOG(Debug, LogWarning, Built("w"), context);
    ZK_LOG(Debug, Assert, Built("x").empty(), Built("c"));
    ZK_LOG(Debug, LogFormat, "{0}", Built("a"));
    ZK_LOG(Debug, LogException, std::runtime_error(Built("boom")));
    ZK_LOG(Debug, LogWarningFormat, context, Built("{1}"), 1);
    ZK_LOG(Debug, LogErrorFormat, context, Built("{1}"), 1);
    ZK_LOG(DebugLog, Log, Built("a"));
    ZK_LOG(DebugLog, LogError, Built("e"), context);
    ZK_LOG(DebugLog, LogFormat, context, "{0}", Built("a"));
    ZK_LOG(DebugLog, Assert, false, Built("c"));
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(ZKLogSwitchesOff, ADroppedCallIsAStatementLikeAnyOther) {
    // Bodies without braces and the else branch of a condition keep their meaning.
    eng::LogCapture capture;
    built = 0;
    bool ran = false;
    if (built == 0)
        ZK_LOG(ZKDebug, AdLog, Built("x"));
    else
        ran = true;
    EXPECT_FALSE(ran);
    EXPECT_EQ(built, 0);
}

}  // namespace
