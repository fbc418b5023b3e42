/*
 * Sends messages to the engine log at info, warning or error level after turning objects into text
 * and adding a context where one is given. The methods themselves log in every build; the switches
 * act only on the gate macros at the end, so a direct call that skips ZK_LOG ignores them. The
 * class is therefore the same in each source file, whichever switches that file is built with.
 */
#pragma once
// Plain (uncoloured) log lines with one build switch per level. Write calls through ZK_LOG
// (framework/ZKLog.h):
//
//   entry point                 switch
//   Log (three forms)           ZK_DEBUG_LOG
//   LogWarning (three forms)    ZK_DEBUG_LOG_WARNING
//   LogError (three forms)      ZK_DEBUG_LOG_ERROR
//   DBLog                       DEBUG_DB_LOG
//   AdLog                       DEBUG_Ad_LOG
//
// The object forms write the object's text form; the forms with a context name it after the
// line.

#include <string_view>

#include "framework/ZKLog.h"
#include "framework/ZKLogText.h"
#include "platform/core/Log.h"

class ZKAdvancedDebugLog {
public:
    static void Log(std::string_view Message) { eng::Log::Info(Message); }
    // The constraint keeps string-like arguments out: for a literal the template would otherwise
    // be an exact match and win over the string_view form, which needs a conversion.
    template <class T>
    requires(!ZKLogText::IsStringLike<T>) static void Log(const T& Message) {
        eng::Log::Info(ZKLogText::ToText(Message));
    }
    // The context form takes text alone, so an object's message has to be turned into text by the
    // caller first.
    static void Log(std::string_view Message, const eng::Object* Context) {
        eng::Log::Info(ZKLogText::WithContext(std::string(Message), Context));
    }

    static void LogWarning(std::string_view Message) { eng::Log::Warning(Message); }
    template <class T>
    requires(!ZKLogText::IsStringLike<T>) static void LogWarning(const T& Message) {
        eng::Log::Warning(ZKLogText::ToText(Message));
    }
    static void LogWarning(std::string_view Message, const eng::Object* context) {
        eng::Log::Warning(ZKLogText::WithContext(std::string(Message), context));
    }

    static void LogError(std::string_view Message) { eng::Log::Error(Message); }
    template <class T>
    requires(!ZKLogText::IsStringLike<T>) static void LogError(const T& Message) {
        eng::Log::Error(ZKLogText::ToText(Message));
    }
    static void LogError(std::string_view Message, const eng::Object* Context) {
        eng::Log::Error(ZKLogText::WithContext(std::string(Message), Context));
    }

    // Both write at info level and differ from Log just in the switch that governs them.
    static void DBLog(std::string_view Message) { eng::Log::Info(Message); }
    static void AdLog(std::string_view Message) { eng::Log::Info(Message); }
};

#if defined(ZK_DEBUG_LOG)
// The gate's name is built from class and method, not from the argument types, so one gate covers
// all three forms of Log. A new method needs a gate pair of its own.
#define ZK_LOG_GATE_ZKAdvancedDebugLog_Log(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_ZKAdvancedDebugLog_Log(call) ZK_LOG_DROP(call)
#endif
#if defined(ZK_DEBUG_LOG_WARNING)
#define ZK_LOG_GATE_ZKAdvancedDebugLog_LogWarning(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_ZKAdvancedDebugLog_LogWarning(call) ZK_LOG_DROP(call)
#endif
#if defined(ZK_DEBUG_LOG_ERROR)
#define ZK_LOG_GATE_ZKAdvancedDebugLog_LogError(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_ZKAdvancedDebugLog_LogError(call) ZK_LOG_DROP(call)
#endif
#if defined(DEBUG_DB_LOG)
#define ZK_LOG_GATE_ZKAdvancedDebugLog_DBLog(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_ZKAdvancedDebugLog_DBLog(call) ZK_LOG_DROP(call)
#endif
#if defined(DEBUG_Ad_LOG)
// Macro names are case-sensitive, so the switch has to be defined with this exact mixed spelling.
#define ZK_LOG_GATE_ZKAdvancedDebugLog_AdLog(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_ZKAdvancedDebugLog_AdLog(call) ZK_LOG_DROP(call)
#endif
