#pragma once
// The engine-level log wrapper: the operations of DebugLog plus two formats whose first
// argument is the format text. Every entry point is governed by the switch DEBUG_ENGINE;
// write calls through ZK_LOG (framework/ZKLog.h):
//
//   ZK_LOG(Debug, LogWarningFormat, node, "{1} jars, {2} pieces", jars, pieces);
//
// In those two formats the arguments after the context are numbered from 0 with the format
// text itself as {0}, so the first value after it is {1}.

#include "framework/DebugLog.h"

class Debug : public DebugLog {
public:
    /// Warning line: the first argument's text form is the format, filled from all arguments.
    template <class... Args>
    static void LogWarningFormat(const eng::Object* context, const Args&... args) {
        eng::Log::Warning(ZKLogText::WithContext(FormatFromFirst(args...), context));
    }
    /// Error line: the first argument's text form is the format, filled from all arguments.
    template <class... Args>
    static void LogErrorFormat(const eng::Object* context, const Args&... args) {
        eng::Log::Error(ZKLogText::WithContext(FormatFromFirst(args...), context));
    }

private:
    template <class... Args>
    static std::string FormatFromFirst(const Args&... args) {
        std::vector<std::string> texts = ZKLogText::Texts(args...);
        if (texts.empty()) return {};
        return ZKLogText::FillNumbered(texts.front(), texts);
    }
};

#if defined(DEBUG_ENGINE)
#define ZK_LOG_GATE_Debug_Log(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_Debug_LogError(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_Debug_LogWarning(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_Debug_Assert(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_Debug_LogFormat(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_Debug_LogException(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_Debug_LogWarningFormat(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_Debug_LogErrorFormat(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_Debug_Log(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_Debug_LogError(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_Debug_LogWarning(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_Debug_Assert(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_Debug_LogFormat(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_Debug_LogException(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_Debug_LogWarningFormat(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_Debug_LogErrorFormat(call) ZK_LOG_DROP(call)
#endif
