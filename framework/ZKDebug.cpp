/*
 * Wraps messages in a colour tag and passes them to the engine's log, with fixed colours for
 * error, database and ad lines.
 */
#include "framework/ZKDebug.h"

#include <iterator>

namespace {
// Indexed by the Color value, so the order must follow the enum: Lightblue is 7 and kColorNames[7]
// is "lightblue".
constexpr const char* kColorNames[] = {
    "black",   "blue",   "brown", "cyan",  "darkblue", "green",  "grey", "lightblue", "lime",
    "magenta", "maroon", "navy",  "olive", "orange",   "purple", "red",  "teal",      "yellow"};
}

const char* ZKDebug::ColorName(Color col) {
    auto i = static_cast<int32_t>(col);
    // Guards the array read: -1 or 18 cast to Color gives "black".
    if (i < 0 || i >= static_cast<int32_t>(std::size(kColorNames))) return kColorNames[0];
    return kColorNames[i];
}

std::string ZKDebug::Colored(std::string_view msg, Color col) {
    return "<color=" + std::string(ColorName(col)) + ">" + std::string(msg) + "</color>";
}

void ZKDebug::Log(std::string_view msg, Color col) {
    eng::Log::Info(Colored(msg, col));
}

void ZKDebug::LogError(std::string_view msg) {
    eng::Log::Error(Colored(msg, Color::Red));
}

void ZKDebug::DBLog(std::string_view msg) {
    eng::Log::Info(Colored(msg, Color::Maroon));
}

void ZKDebug::AdLog(std::string_view msg) {
    eng::Log::Info(Colored("[AdService] " + std::string(msg), Color::Olive));
}
