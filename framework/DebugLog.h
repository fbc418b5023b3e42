#pragma once
// General log wrapper of the game's own code: lines of any value's text form at info,
// warning and error level, numbered-placeholder formats and exceptions. Every entry point
// is governed by the switch ENGINE_DEBUG_LOG; write calls through ZK_LOG (framework/ZKLog.h):
//
//   ZK_LOG(DebugLog, LogFormat, "stage {0} of {1}", stage, total);
//
// A context (an engine object) is named after the line: " (context: Jar3)".

#include <exception>
#include <string>
#include <string_view>

#include "framework/ZKLog.h"
#include "framework/ZKLogText.h"
#include "platform/core/Log.h"

class DebugLog {
public:
    /// Info line of the message's text form.
    template <class M>
    static void Log(const M& Message) {
        eng::Log::Info(ZKLogText::ToText(Message));
    }
    /// Info line of the message's text form; the context is not passed on.
    template <class M>
    static void Log(const M& Message, const eng::Object* /*Context*/) {
        eng::Log::Info(ZKLogText::ToText(Message));
    }
    template <class M>
    static void LogError(const M& Message) {
        eng::Log::Error(ZKLogText::ToText(Message));
    }
    template <class M>
    static void LogError(const M& Message, const eng::Object* Context) {
        eng::Log::Error(ZKLogText::WithContext(ZKLogText::ToText(Message), Context));
    }
    template <class M>
    static void LogWarning(const M& Message) {
        eng::Log::Warning(ZKLogText::ToText(Message));
    }
    template <class M>
    static void LogWarning(const M& Message, const eng::Object* Context) {
        eng::Log::Warning(ZKLogText::WithContext(ZKLogText::ToText(Message), Context));
    }

    /// Does nothing: the condition is neither tested nor reported.
    static void Assert(bool /*Condition*/, const eng::Object* /*Context*/) {}
    static void Assert(bool /*Condition*/, std::string_view /*Context*/) {}
    template <class C>
    static void Assert(bool /*Condition*/, const C& /*Context*/) {}

    /// Info line: `format` with "{0}", "{1}", ... filled from the arguments' text forms.
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        eng::Log::Info(ZKLogText::FillNumbered(format, ZKLogText::Texts(args...)));
    }
    template <class... Args>
    static void LogFormat(const eng::Object* context, std::string_view format,
                          const Args&... args) {
        eng::Log::Info(ZKLogText::WithContext(
            ZKLogText::FillNumbered(format, ZKLogText::Texts(args...)), context));
    }

    /// Error line "exception: " and the exception's message (the engine log has no level of
    /// its own for exceptions).
    static void LogException(const std::exception& e) {
        eng::Log::Error(ZKLogText::ExceptionLine(e));
    }
    static void LogException(const std::exception_ptr& e) {
        eng::Log::Error(ZKLogText::ExceptionLine(e));
    }
};

#if defined(ENGINE_DEBUG_LOG)
#define ZK_LOG_GATE_DebugLog_Log(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_DebugLog_LogError(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_DebugLog_LogWarning(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_DebugLog_Assert(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_DebugLog_LogFormat(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_DebugLog_LogException(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_DebugLog_Log(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_DebugLog_LogError(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_DebugLog_LogWarning(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_DebugLog_Assert(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_DebugLog_LogFormat(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_DebugLog_LogException(call) ZK_LOG_DROP(call)
#endif
