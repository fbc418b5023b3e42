#pragma once
// Colour-tagged log lines, with dedicated entry points for database and ad messages. A line
// reads "<color=NAME>MESSAGE</color>" with NAME the colour's name in lower case. Write calls
// through ZK_LOG (framework/ZKLog.h) so their build switch applies:
//
//   entry point             switch
//   Log (both forms)        DEBUG_ENGINE
//   LogError                DEBUG_ENGINE
//   DBLog                   DB_LOG
//   AdLog                   AD_LOG

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/ZKLog.h"
#include "framework/ZKLogText.h"
#include "platform/core/Log.h"

class ZKDebug {
public:
    enum class Color : int32_t {
        Black = 0,
        Blue = 1,
        Brown = 2,
        Cyan = 3,
        Darkblue = 4,
        Green = 5,
        Grey = 6,
        Lightblue = 7,
        Lime = 8,
        Magenta = 9,
        Maroon = 10,
        Navy = 11,
        Olive = 12,
        Orange = 13,
        Purple = 14,
        Red = 15,
        Teal = 16,
        Yellow = 17,
    };

private:
    // (text, Color): the coloured form of Log, not the list form.
    template <class... Args>
    struct ColoredForm : std::false_type {};
    template <class A, class B>
    struct ColoredForm<A, B>
        : std::bool_constant<ZKLogText::IsStringLike<A> && std::is_same_v<std::decay_t<B>, Color>> {
    };

public:
    /// The colour's name in lower case ("darkblue"); a value outside the enum reads "black".
    static const char* ColorName(Color col);
    /// "<color=NAME>msg</color>".
    static std::string Colored(std::string_view msg, Color col);

    /// Info line of `msg` coloured `col`.
    static void Log(std::string_view msg, Color col = Color::Black);
    /// Info line of the values' text forms joined with ", ", without colour. Taken for any
    /// arguments except one text, or one text and a colour (those are the coloured form).
    template <class... Args>
    requires(!(sizeof...(Args) == 1 && (ZKLogText::IsStringLike<Args> && ...)) &&
             !ColoredForm<Args...>::value) static void Log(const Args&... args) {
        eng::Log::Info(ZKLogText::Join(args...));
    }
    /// Error line of `msg` coloured red.
    static void LogError(std::string_view msg);
    /// Info line of `msg` coloured maroon.
    static void DBLog(std::string_view msg);
    /// Info line of "[AdService] " and `msg`, coloured olive.
    static void AdLog(std::string_view msg);
};

#if defined(DEBUG_ENGINE)
#define ZK_LOG_GATE_ZKDebug_Log(call) ZK_LOG_KEEP(call)
#define ZK_LOG_GATE_ZKDebug_LogError(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_ZKDebug_Log(call) ZK_LOG_DROP(call)
#define ZK_LOG_GATE_ZKDebug_LogError(call) ZK_LOG_DROP(call)
#endif
#if defined(DB_LOG)
#define ZK_LOG_GATE_ZKDebug_DBLog(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_ZKDebug_DBLog(call) ZK_LOG_DROP(call)
#endif
#if defined(AD_LOG)
#define ZK_LOG_GATE_ZKDebug_AdLog(call) ZK_LOG_KEEP(call)
#else
#define ZK_LOG_GATE_ZKDebug_AdLog(call) ZK_LOG_DROP(call)
#endif
